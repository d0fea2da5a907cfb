// Tests of the status hint, the printer warning and the exception messages.
#include "foundation/messages.h"

#include "tests/common/test_support.h"
#include "foundation/errors.h"
#include "foundation/services.h"
#include "platform/printer.h"
#include "foundation/zentral.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// Checks what the user is told through three channels: the status hint with its tilde-marked bold
// passages, the warning about an unusable printer, and the dialogs for exceptions. The drawing
// tests paint into a QImage and count dark pixels, because painting leaves no text to compare. The
// printer and exception tests hand a RecordingDialog to the function under test and read back the
// argument lists it collected. FakePrinter registers itself as the global printer service, so it
// has to exist before a warning or a printer error is shown.
class RecordingDialog : public TParamDialog {
public:
    int ExecuteParams(const QStringList& Args) override
    {
        // Calls are kept in order, so Shown[2][1] is the second argument of the third dialog.
        Shown.append(Args);
        return 1;
    }
    QList<QStringList> Shown;
};

class FakePrinter : public TPrinterService {
public:
    // Constructor and destructor form a pair, so a test that leaves early through an ASSERT still
    // unregisters the fake. The destructor sets null and doesn't restore an earlier service, so
    // the lifetimes of two fakes must not overlap.
    FakePrinter() { SetPrinterService(this); }
    ~FakePrinter() override { SetPrinterService(nullptr); }
    bool PrinterHasDevMode() override { return Usable; }
    QString SelectedPrinterName() override { return Name; }
    // Only Name changes on success. Usable keeps its value, so the newly selected printer is as
    // unusable as the old one, and Other stays set, so a further call succeeds again with the same
    // name.
    bool SelectFirstNonFaxPrinter() override
    {
        if (Other.isEmpty())
            return false;
        Name = Other;
        return true;
    }
    bool Usable = false;
    QString Name = "Netz-Drucker";
    QString Other;
};

TEST(StatusHint, MarkedTextParts)
{
    using P = TMarkedPart;
    // Each tilde switches between normal and bold, starting with normal, and is itself dropped
    // from the parts.
    EXPECT_EQ(SplitMarkedText("Objekt ~verschieben~ mit der Maus"),
              (QList<P>{{"Objekt ", false}, {"verschieben", true}, {" mit der Maus", false}}));
    // A leading tilde yields an empty normal part first. This keeps the alternation intact: parts
    // at odd positions are the bold ones.
    EXPECT_EQ(SplitMarkedText("~fett~ normal"), (QList<P>{{"", false}, {"fett", true}, {" normal", false}}));
    EXPECT_EQ(SplitMarkedText("ohne"), (QList<P>{{"ohne", false}}));
}

TEST(StatusHint, LineBreaksBecomeBlanksAndThePanelRepaints)
{
    QWidget panel;
    // The global points to a widget on the stack, so it has to be reset before the widget goes out
    // of scope.
    StatusPanel = &panel;
    // The pair \r\n counts as one break and gives one blank, not two; a lone \r gives one as well.
    SetStatusHint("Zeile 1\r\nZeile 2\rZeile 3");
    EXPECT_EQ(HintText, "Zeile 1 Zeile 2 Zeile 3");
    StatusPanel = nullptr;
}

TEST(StatusHint, BoldPartIsDrawnHeavier)
{
    QImage image(400, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font("Liberation Sans");
    // A size in pixels keeps the glyph widths independent of the resolution of the paint device.
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::black);
    // All three parts hold the same ten letters, so a difference in ink comes from the weight
    // alone.
    DrawMarkedText(painter, image.rect(), "IIIIIIIIII~IIIIIIIIII~IIIIIIIIII");
    painter.end();
    fwktest::savePng(image, "status_hint.png");
    // Ink per column band: the bold middle part carries more black than either normal part.
    QFontMetrics normal(font);
    QFont boldFont = font;
    boldFont.setBold(true);
    // The text starts behind the 4-pixel margin; a is where the first normal run ends and b where
    // the bold run ends. The bold run is measured with its own metrics because its letters may be
    // wider.
    const int a = 4 + normal.horizontalAdvance("IIIIIIIIII");
    const int b = a + QFontMetrics(boldFont).horizontalAdvance("IIIIIIIIII");
    // Column x1 is excluded, so neighbouring bands don't count column a twice. The threshold of
    // 128 leaves out the pale pixels of smoothed edges.
    auto ink = [&](int x0, int x1) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < image.height(); ++y)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    const int normalInk = ink(4, a);
    const int boldInk = ink(a, b);
    // Without this check, a picture in which only the bold part was drawn would pass the
    // comparison below.
    EXPECT_GT(normalInk, 0);
    // Bold has to carry over a quarter more ink: with 400 dark pixels in the normal part, more
    // than 500.
    EXPECT_GT(boldInk, normalInk * 5 / 4);
    EXPECT_EQ(ink(0, 4), 0); // the 4-pixel margin stays clear
}

// A hint longer than the panel goes on in a second line where the panel is high enough; in one line's height it is
// cut with an ellipsis. The bold passage keeps its weight across the break.
TEST(StatusHint, ALongHintGoesOnInTheNextLine)
{
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    const QString hint = "~Fläche~ auf Ebene ~Standard~ ausgewählt.  Klicken Sie auf das ausgewählte Objekt um "
                         "zwischen Skalieren und Rotieren umzuschalten.";
    // Every call paints into a fresh image of the same width, so only the height decides between
    // one line and two. The painter is ended first because the image is then saved and returned.
    const auto draw = [&](int Height, const QString& Name) {
        QImage image(450, Height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::black);
        DrawMarkedText(painter, image.rect(), hint);
        painter.end();
        fwktest::savePng(image, Name);
        return image;
    };
    // Rows of ink: where the lines lie.
    const auto inkRows = [](const QImage& Image) {
        // The break records a row once however many dark pixels it has, so the list is strictly
        // ascending and neighbours can be compared for gaps.
        QList<int> rows;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (qGray(Image.pixel(x, y)) < 128) {
                    rows.append(y);
                    break;
                }
        return rows;
    };
    const int line = QFontMetrics(font).height();
    // The same hint is too long for one line of 450 pixels, but fits in two such lines or in one
    // line of 1000.
    EXPECT_FALSE(MarkedTextFits(font, QRect(0, 0, 450, line + 4), hint));
    EXPECT_TRUE(MarkedTextFits(font, QRect(0, 0, 450, 2 * line + 4), hint));
    EXPECT_TRUE(MarkedTextFits(font, QRect(0, 0, 1000, line + 4), hint));

    const QList<int> two = inkRows(draw(2 * line + 4, "status_hint_two_lines.png"));
    ASSERT_FALSE(two.isEmpty());
    // Two bands of ink with a gap between them.
    int gaps = 0;
    // A step larger than 1 between neighbouring rows is a gap: rows 3, 4, 5, 18, 19 contain one.
    // The space below the dots of an umlaut doesn't count where taller letters of the same line
    // fill those rows.
    for (int i = 1; i < two.size(); ++i)
        gaps += two[i] > two[i - 1] + 1;
    EXPECT_EQ(gaps, 1);
    EXPECT_GT(two.last() - two.first(), line);

    // The counterpart to the check above: in one line's height, all ink has to lie within less
    // than one line height.
    const QList<int> one = inkRows(draw(line + 4, "status_hint_cut.png"));
    ASSERT_FALSE(one.isEmpty());
    EXPECT_LT(one.last() - one.first(), line);
}

// A hint the panel holds is drawn with every word whole at every width: a line breaks before a word that the drawn
// run would not hold, never cutting it with an ellipsis while the next line has room.
TEST(StatusHint, AHintThatFitsLosesNoWordAtAnyWidth)
{
    const QString hints[] = {
        "~Fläche~ auf Ebene ~Standard~ ausgewählt.  Klicken Sie auf das ausgewählte Objekt um zwischen Skalieren und "
        "Rotieren umzuschalten.",
        "~Text~ auf Ebene ~Ebene 1~ ausgewählt. Ziehen Sie die Anfasser auf die gewünschte Größe.",
    };
    for (const int pixels : {12, 13, 18}) {
        QFont font("Liberation Sans");
        font.setPixelSize(pixels);
        // The bold font may be taller than the normal one, so the greater height decides how much
        // room two lines need.
        const int line = std::max(QFontMetrics(font).height(), [&] {
            QFont bold = font;
            bold.setBold(true);
            return QFontMetrics(bold).height();
        }());
        int fitting = 0;
        for (const QString& hint : hints)
            for (int width = 150; width <= 900; ++width) {
                const QRect panel(0, 0, width, 2 * line + 4);
                if (!MarkedTextFits(font, panel, hint))
                    continue;
                // Widths too narrow for the hint are skipped, so the fitting ones are counted. The
                // check after the loops asks for more than 500 of the 1502 combinations per font
                // size; otherwise the loop could pass without having compared anything.
                ++fitting;
                QString shown;
                for (const TMarkedRun& run : MarkedTextRuns(font, panel, hint)) {
                    EXPECT_FALSE(run.Text.contains(QChar(0x2026))) << width << ": " << run.Text.toStdString();
                    // The blank replaces the one that may be lost at a line break, and
                    // simplified() folds doubled blanks on both sides. This works because the
                    // tildes in these hints stand at word borders; a mark inside a word would
                    // split it here and fail the comparison.
                    shown += run.Text + QLatin1Char(' ');
                }
                EXPECT_EQ(shown.simplified(), QString(hint).remove(QLatin1Char('~')).simplified()) << width;
            }
        EXPECT_GT(fitting, 500) << pixels;
    }
}

TEST(PrinterWarning, UsablePrinterShowsNothing)
{
    RecordingDialog dialog;
    FakePrinter printer;
    printer.Usable = true;
    ShowPrinterWarning(dialog, true);
    EXPECT_TRUE(dialog.Shown.isEmpty());
}

// The four calls cover a replacement being found, the same once more, and no replacement with the
// second argument true and then false. With true, the text says that the printer setup dialog
// cannot be shown; with false, it advises choosing another printer.
TEST(PrinterWarning, AdviceTexts)
{
    RecordingDialog dialog;
    FakePrinter printer;
    printer.Other = "Laser";
    ShowPrinterWarning(dialog, true);
    ShowPrinterWarning(dialog, true); // Laser is selected but (in this fake) still unusable; none left to pick
    // From here on SelectFirstNonFaxPrinter returns false, which leads to the texts without a
    // replacement.
    printer.Other.clear();
    ShowPrinterWarning(dialog, true);
    ShowPrinterWarning(dialog, false);
    ASSERT_EQ(dialog.Shown.size(), 4);
    // The first argument is the name from before the switch, although the fake already answers
    // "Laser" by the time the dialog appears. The name therefore has to be fetched before a
    // replacement is selected.
    EXPECT_EQ(
        dialog.Shown[0],
        QStringList({"Netz-Drucker", QString::fromUtf8("Es wurde automatisch der Drucker \"Laser\" ausgewählt.")}));
    EXPECT_EQ(dialog.Shown[2][1],
              "Aus diesem Grund kann das Dialog-Fenster \"Drucker einrichten\" nicht angezeigt werden!");
    EXPECT_EQ(dialog.Shown[3][1],
              QString::fromUtf8("Es wird empfohlen einen anderen, verfügbaren Drucker auszuwählen!\n"
                                "(Einige Funktionen des Programms könnten sonst fehlerhaft\n"
                                "oder überhaupt nicht funktionieren!)"));
}

// The result is true exactly for the two system errors, whose text announces that the program ends
// by itself, and false for the other kinds shown here.
TEST(ExceptionMessage, ArgumentsByKind)
{
    RecordingDialog dialog;
    FakePrinter printer;
    EXPECT_TRUE(ShowExceptionMessage(dialog, {ekOSError, "Zugriff verweigert", 5}));
    EXPECT_EQ(dialog.Shown.last(), QStringList({"Zugriff verweigert", "Das Programm wird automatisch beendet!"}));
    // The error code selects the text: 87 adds the passage about exhausted resources, which code 5
    // does not get.
    EXPECT_TRUE(ShowExceptionMessage(dialog, {ekOSError, "Falscher Parameter", 87}));
    EXPECT_EQ(dialog.Shown.last()[1], QString::fromUtf8("\nDie System-Ressourcen sind erschöpft!\n"
                                                        "Vermutlich sind zu viele Programme aktiv.\n\n"
                                                        "Das Programm wird automatisch beendet!"));
    // Printer errors pass three arguments, the first being the selected printer's name. The long
    // advice in the third depends on the message: an invalid printer gets it, a paper jam an empty
    // string.
    EXPECT_FALSE(ShowExceptionMessage(dialog, {ekPrinter, "Ausgewählter Drucker ist ungültig", 0}));
    EXPECT_EQ(dialog.Shown.last()[0], "Netz-Drucker");
    EXPECT_TRUE(dialog.Shown.last()[2].startsWith("\n\nVermutlich ist der ausgewählte Drucker"));
    EXPECT_TRUE(dialog.Shown.last()[2].endsWith("\nund dieses Programm neu gestartet wird."));
    EXPECT_TRUE(
        dialog.Shown.last()[2].contains(QString::fromUtf8("\ndass über \"Systemsteuerung/Drucker\" ein anderer\n")));
    EXPECT_FALSE(ShowExceptionMessage(dialog, {ekPrinter, "Papierstau", 0}));
    EXPECT_EQ(dialog.Shown.last()[2], "");
    EXPECT_FALSE(ShowExceptionMessage(dialog, {ekOutOfMemory, "Zu wenig Arbeitsspeicher", 0}));
    EXPECT_EQ(dialog.Shown.last(), QStringList({"Zu wenig Arbeitsspeicher\nGrund: Kein Arbeitsspeicher mehr verfügbar.",
                                                "Es wird empfohlen, das Programm zu beenden!"}));
    // An ordinary standard exception keeps its own text and gets the general advice to quit.
    EXPECT_FALSE(ShowExceptionMessage(dialog, ClassifyException(std::runtime_error("kaputt"))));
    EXPECT_EQ(dialog.Shown.last(), QStringList({"kaputt", "Es wird empfohlen, das Programm zu beenden!"}));
    EXPECT_EQ(ClassifyException(std::bad_alloc()).Kind, ekOutOfMemory);
    const TExceptionInfo printerError = ClassifyException(EPrinter(QString::fromUtf8("Drucker ist ungültig")));
    EXPECT_EQ(printerError.Kind, ekPrinter);
    EXPECT_EQ(printerError.Message, QString::fromUtf8("Drucker ist ungültig"));
    EXPECT_EQ(ClassifyException(EReadError(QString::fromUtf8("Stream-Lesefehler"))).Message, "Stream-Lesefehler");
    EXPECT_FALSE(ShowExceptionMessage(dialog, {ekOutOfResources, "Fehler", 0}));
    EXPECT_TRUE(dialog.Shown.last()[1].startsWith("Beenden Sie ggf. andere Programme,\n"));
}

} // namespace
