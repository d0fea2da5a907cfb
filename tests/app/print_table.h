// The print table's harness: where the print puts the panels of each card kind on the sheet (written out from
// the rules of each kind), five fields in every panel, and a printed file checked page by page against them in
// millimetres: fields, paper, crop marks and fold edge lines.
#pragma once

#include "tests/app/print_fixtures.h"
#include "tests/app/print_measure.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <vector>

class TFWKBereich;
class TLayoutKarte;

namespace printtable {

// Pages are rasterised at this resolution: a pixel is a quarter millimetre, measured to a fraction of it.
constexpr int RasterDpi = 100;
constexpr double ToleranceMm = 0.3;
// Bleed of every side in the card dialog, millimetres.
constexpr int BleedMm = 3;

enum TPlacing { plGanz, plNebeneinander, plUntereinander };

// One area as one job prints it: the area, whether it is kept from turning on its own, and where its page lies on
// the printed sheet (tenths of a millimetre).
struct TPanelOnSheet {
    TSeitenTyp Typ;
    bool NoFlip;
    QTransform PageToSheet;
};

// A placed rectangle (crop marks go around it when the card has bleed, within its share of the sheet: the whole
// sheet, or its half of a sheet of two cards).
struct TPlaced {
    QRectF Rect;
    QTransform PageToSheet;
    QRectF Share;
};

struct TSheetSide {
    std::vector<TPanelOnSheet> Panels;
    std::vector<TPlaced> Placed;
    // The fold edge lines of the back of the third-of-A4 cards: x (Vertical) or y of each, on the sheet.
    bool Vertical = false;
    std::vector<double> EdgeLines;
    std::vector<std::pair<double, double>> EdgeSpans;
};

// The sheet sides of a card in print order, front first, on a sheet of W × H.
std::vector<TSheetSide> SidesOf(const TLayoutKarte& K, float W, float H);
// The five fields of every panel: one at each corner, 6 mm in, and a larger one in the middle.
std::vector<QRectF> FieldsOf(const TFWKBereich& B);
QRectF ToMm(const QRectF& Tenths);
QString Describe(const QRectF& R);
// Every edge within Tolerance millimetres.
bool Near(const QRectF& A, const QRectF& B, double Tolerance = ToleranceMm);
// The patch of a colour closest to an expected rectangle, or nothing within 3 mm.
const printmeasure::TPatch* Closest(const std::vector<printmeasure::TPatch>& Patches, QRgb Colour, const QRectF& Mm);
// The card's paper in tenths of a millimetre, turned as the card prints.
QSizeF SheetOf(const TLayoutKarte& K);
// A new card of the kind from the card dialog, a bleed of 3 mm a side added to the paper when asked; five fields
// in each of its panels.
void LayCard(apptest::PrintWindowTest& T, TKartenArt Kind, bool Bleed, bool Fields = true);
// The pages of File from FilePage on against Count of the card's sheet sides from First on (0: all of them):
// paper, every field's place and size, no other coloured ink, no stripe across a fill, crop marks and fold edge
// lines. FilePage 0: the file holds exactly those sides. Answers the pages.
std::vector<QImage> CheckPages(const TLayoutKarte& K, const QString& File, size_t First, size_t Count,
                               int FilePage = 0);

} // namespace printtable
