// Test-side harness of the print runs: the main window on fake printers or the PDF printer, cards with a coloured
// square in every area, and where those squares land on printed pages.
#pragma once

#include "tests/app/app_fixtures.h"
#include "tests/platform/fake_printer.h"

#include <QImage>
#include <QRect>

namespace apptest {

// The square of each card panel: Seite 1 red, 2 blue, 3 green, 4 magenta.
constexpr QRgb PanelColours[4] = {0xFFFF0000, 0xFF0000FF, 0xFF00C000, 0xFFFF00FF};

// The pixels of a colour (within 40 a channel) in a picture, and their box.
int countInk(const QImage& Image, QRgb Colour);
QRect inkBoxOf(const QImage& Image, QRgb Colour);

struct PrintWindowTest : MainWindowTest {
    fakeprinter::TFakePrinterBackend* backend = nullptr;

    void SetUp() override;
    void TearDown() override;
    // The program's printer over fake queues at 254 dpi (a pixel a tenth of a millimetre), in tenths of a
    // millimetre: "Laser" with the copy function, "Tinte" without.
    void useFakePrinters(const QString& Selected = QStringLiteral("Laser"));
    // The program's printer of the system with its PDF printer selected.
    void usePdfPrinter();
    // The program's printer set up for Dpi dots per inch, as the printer setup does it.
    static void setResolution(int Dpi);
    // The action Action runs with its card-kind dialog answered: Kind taken with "Übernehmen", and Answer to its
    // question.
    void withKind(const QString& Action, TKartenArt Kind, int Answer);
    // "Komplette Karte": another kind taken with "Übernehmen", and "Ja" to the question it asks.
    void changeKind(TKartenArt Kind);
    // A new card of the kind in the window, a 100 × 100 square at (100, 100) in each of its panels.
    // Panels of a kind: those whose area is its own (the others fall back on one of them).
    bool hasPanel(TSeitenTyp Typ) const;
    void newCard(TKartenArt Kind);
    // The window painted, as a user sees it, and the passes that wait for its first paint run.
    void paintWindow();
    // A square of the colour at (X, Y) of the area of a page type.
    void addSquare(TSeitenTyp Typ, QRgb Colour, float X = 100, float Y = 100, float Size = 100);
};

} // namespace apptest
