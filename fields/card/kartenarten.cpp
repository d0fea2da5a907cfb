// The 24 card kinds: sheet, pages, areas and fold separators of each, and the layout of the card for a kind.
#include "document/fieldbase/fieldmath.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "platform/printer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Describes each card kind as one constant table row and turns a row into a laid-out card or a
// small scheme picture. kindRow finds the row; TLayoutKarte::SetDefault and DrawKartenArtBitmap
// then walk its areas in order and collect their sizes. Offsets are not stored as numbers but as
// bits naming earlier areas, which sumOf adds up, so an area may refer only to areas listed before
// it. The card sums sizes with bleed, the picture sums the bare ones. The letters of the constants
// below name the sides that get bleed: left, top, right, bottom.
constexpr TAnschnSeiten LR{asLinks, asRechts};
constexpr TAnschnSeiten LU{asLinks, asUnten};
constexpr TAnschnSeiten OR{asOben, asRechts};
constexpr TAnschnSeiten OU{asOben, asUnten};
constexpr TAnschnSeiten RU{asRechts, asUnten};
constexpr TAnschnSeiten LOR{asLinks, asOben, asRechts};
constexpr TAnschnSeiten LOU{asLinks, asOben, asUnten};
constexpr TAnschnSeiten LRU{asLinks, asRechts, asUnten};
constexpr TAnschnSeiten ORU{asOben, asRechts, asUnten};
constexpr TAnschnSeiten LORU{asLinks, asOben, asRechts, asUnten};

// Sets of page kinds for TPageRow. Not to be confused with S0 and S01 further down, which are step
// bits for offsets.
constexpr TSeiten S1{stSeite1};
constexpr TSeiten S123{stSeite1, stSeite2, stSeite3};
constexpr TSeiten S14{stSeite1, stSeite4};
constexpr TSeiten S23{stSeite2, stSeite3};

// The names hold "ß", so they must go through fromUtf8, as SetDefault does.
const char* const Aussen = "Außenseite (4 + 1)";
const char* const Innen = "Innenseite (2 + 3)";

struct TPageRow {
    const char* Name; // nullptr: the page is not laid out
    // The index of the page's last area, not their number: 0 for a single card, 1 for folding
    // cards, 2 for the cards in thirds.
    int MaxBereich;
    TSeiten Seiten;
    // Lengths are tenths of a millimetre without bleed: an A4 sheet is 2100 by 2970. Links and
    // Oben place the page on the sheet.
    float Breite, Hoehe, Links, Oben;
    bool Flip;
    TAnschnSeiten Anschn;
};

// An offset given by the sizes (after bleed) of areas laid out before: the widths (for X) or heights (for Y) of
// the steps whose bits are set are summed.
struct TAreaRow {
    int Seite; // 0 outside, 1 inside; -1 ends the list
    int Index;
    const char* Name;
    TSeitenTyp Typ;
    float Breite, Hoehe;
    unsigned OffXSteps, OffYSteps;
    bool FlipShow, FlipPrint, Rueckseite, Aussen;
    TAnschnSeiten Anschn;
    int MarkX, MarkY;
};

// Fold separators: horizontal (height sums) or vertical (width sums), up to two, each given by step bits.
struct TTrennerRow {
    // Also selects the list SetDefault fills, FTrennerH or FTrennerV. A step value of 0 means no
    // separator.
    bool Horizontal;
    unsigned Steps[2];
};

// The areas end at the first one with Seite -1 or after the fourth; loops over them have to test
// both, because a folding card fills all four places and has no end mark.
struct TKindRow {
    float Breite, Hoehe;
    bool Doppelseitig;
    int SeitenAnz;
    const char* Bitmap;
    TPageRow Pages[2];
    // The order here is the order of laying out, not of page numbers, and it gives the step bits
    // their meaning: bit 0 is the first entry, whatever page it shows.
    TAreaRow Areas[4];
    TTrennerRow Trenner;
};

constexpr unsigned S0 = 1;  // the first area laid out
constexpr unsigned S01 = 3; // the first and the second
constexpr TTrennerRow NoTrenner{false, {0, 0}};
constexpr TPageRow NoPage{nullptr, 0, {}, 0, 0, 0, 0, false, {}};
constexpr TAreaRow End{-1, 0, nullptr, stSeite1, 0, 0, 0, 0, false, false, false, false, {}, 0, 0};

// clang-format off
// Folding cards of four panels: inside 0 and 1, then outside 0 and 1, the second and third beside or below the first.
constexpr TKindRow folding(float W, float H, bool Doppel, const char* Bitmap, TPageRow Aussenseite, TPageRow Innenseite,
                           float AW, float AH, bool Horizontal, bool Flip4, bool FlipPrintInnen, bool RueckInnen,
                           TAnschnSeiten A2, TAnschnSeiten A3, TAnschnSeiten A1, TAnschnSeiten A4, int M2X, int M2Y,
                           int M3X, int M3Y, int M1X, int M1Y, int M4X, int M4Y)
{
    // A horizontal fold stacks the panels, so the second one is offset in Y by the first one's
    // height; a vertical fold sets them side by side and offsets in X by its width. The other
    // offset stays 0.
    const unsigned offX = Horizontal ? 0 : S0;
    const unsigned offY = Horizontal ? S0 : 0;
    // Inside, page 2 comes first and page 3 second; outside, page 4 takes the first place and page
    // 1 the second. Flip4 turns page 4 both on screen and in print. In the table it is true
    // exactly where Horizontal is: page 4 then lies above page 1, head to head. The bleed sets and
    // marks are passed in the order of the areas, pages 2, 3, 1, 4.
    return TKindRow{W, H, Doppel, 2, Bitmap, {Aussenseite, Innenseite},
                    {{1, 0, "Seite 2", stSeite2, AW, AH, 0, 0, false, FlipPrintInnen, RueckInnen, false, A2, M2X, M2Y},
                     {1, 1, "Seite 3", stSeite3, AW, AH, offX, offY, false, FlipPrintInnen, RueckInnen, false, A3, M3X,
                      M3Y},
                     {0, 0, "Seite 1", stSeite1, AW, AH, offX, offY, false, false, false, true, A1, M1X, M1Y},
                     {0, 1, "Seite 4", stSeite4, AW, AH, 0, 0, Flip4, Flip4, false, true, A4, M4X, M4Y}},
                    {Horizontal, {S0, 0}}};
}

// The same with the back panel laid out first (its width places the two panels beside it).
constexpr TKindRow foldingBackFirst(float W, float H, const char* Bitmap, TPageRow Aussenseite, TPageRow Innenseite,
                                    float AW, float AH, int M4X, int M4Y, int M3X, int M3Y, int M2X, int M2Y,
                                    int M1X, int M1Y)
{
    // Each area still names its own Seite and Index, so the changed order only affects which size
    // S0 stands for, here that of page 4. The marks are passed in this order too: pages 4, 3, 2,
    // 1.
    return TKindRow{W, H, true, 2, Bitmap, {Aussenseite, Innenseite},
                    {{0, 1, "Seite 4", stSeite4, AW, AH, 0, 0, false, false, false, true, LOU, M4X, M4Y},
                     {1, 1, "Seite 3", stSeite3, AW, AH, S0, 0, false, false, false, false, ORU, M3X, M3Y},
                     {1, 0, "Seite 2", stSeite2, AW, AH, 0, 0, false, false, false, false, LOU, M2X, M2Y},
                     {0, 0, "Seite 1", stSeite1, AW, AH, S0, 0, false, false, false, true, ORU, M1X, M1Y}},
                    {false, {S0, 0}}};
}

// A card of one area filling its page.
constexpr TKindRow single(float W, float H, const char* Bitmap, int MX, int MY)
{
    // The page has a name that is not nullptr, so SetDefault lays it out, unlike the NoPage beside
    // it.
    return TKindRow{W, H, false, 1, Bitmap, {{"", 0, S1, W, H, 0, 0, false, LORU}, NoPage},
                    {{0, 0, "Seite", stSeite1, W, H, 0, 0, false, false, false, true, LORU, MX, MY}, End, End, End},
                    NoTrenner};
}

constexpr TPageRow page(const char* Name, TSeiten Seiten, float W, float H, float X = 0, float Y = 0,
                        bool Flip = false, TAnschnSeiten Anschn = LORU)
{
    // MaxBereich is fixed at 1, so this helper suits only pages of two areas.
    return TPageRow{Name, 1, Seiten, W, H, X, Y, Flip, Anschn};
}

// Row k - 1 belongs to the kind with ordinal k, and KartenArtName lists its names in the same
// order: kind 4 is the fourth row, "BM_KlappHoch", and names[4]. Inserting or moving a row means
// changing the enumeration and the names alike. A missing row would be filled with zeros without a
// compiler error. The sizes must add up by hand: three thirds of 990 make 2970, and a centred page
// takes 495 + 1980 + 495 = 2970.
const TKindRow Kinds[KartenArtCount] = {
    single(2100, 2970, "BM_Hochformat", 124, 30),
    single(2970, 2100, "BM_Querformat", 119, 29),
    {2100, 2970, false, 1, "BM_GedritteltH",
     {{"Komplette Seite", 2, S123, 2100, 2970, 0, 0, false, LORU}, NoPage},
     {{0, 0, "Bereich Oben (1)", stSeite1, 2100, 990, 0, 0, false, false, false, true, LOR, 124, 12},
      {0, 1, "Bereich Mitte (2)", stSeite2, 2100, 990, 0, S0, false, false, false, true, LR, 124, 29},
      {0, 2, "Bereich Unten (3)", stSeite3, 2100, 990, 0, S01, false, false, false, true, LRU, 124, 47},
      End},
     {true, {S0, S01}}},
    folding(2970, 2100, true, "BM_KlappHoch", page(Aussen, S14, 2970, 2100), page(Innen, S23, 2970, 2100), 1485,
            2100, false, false, false, true, LOU, ORU, ORU, LOU, 119, 32, 143, 32, 88, 32, 64, 32),
    folding(2100, 2970, true, "BM_KlappQuer", page(Aussen, S14, 2100, 2970), page(Innen, S23, 2100, 2970), 2100,
            1485, true, true, false, true, LOR, LRU, LRU, LRU, 132, 21, 132, 46, 85, 46, 85, 21),
    folding(2970, 2100, true, "BM_KlappHochZ", page(Aussen, S14, 1980, 2100, 495, 0),
            page(Innen, S23, 1980, 2100, 495, 0), 990, 2100, false, false, false, true, LOU, ORU, ORU, LOU, 121, 32,
            140, 32, 85, 32, 66, 32),
    folding(2100, 2970, true, "BM_KlappQuerZ", page(Aussen, S14, 2100, 1980, 0, 495),
            page(Innen, S23, 2100, 1980, 0, 495), 2100, 990, true, true, false, true, LOR, LRU, LRU, LRU, 132, 24,
            132, 43, 85, 43, 85, 24),
    folding(2100, 2970, false, "BM_FaltKHoch", page(Aussen, S14, 2100, 1485, 0, 1485, false, LRU),
            page(Innen, S23, 2100, 1485, 0, 0, true, LRU), 1050, 1485, false, false, true, false, LU, RU, RU, LU, 136,
            18, 116, 18, 136, 43, 116, 43),
    folding(2970, 2100, false, "BM_FaltKQuer", page(Aussen, S14, 1485, 2100, 1485, 0, false, ORU),
            page(Innen, S23, 1485, 2100, 0, 0, true, ORU), 1485, 1050, true, true, true, false, OR, RU, RU, LU, 118,
            44, 118, 24, 142, 44, 142, 24),
    folding(2100, 2970, false, "BM_FaltLHoch", page(Aussen, S14, 1050, 2970, 1050, 0, false, ORU),
            page(Innen, S23, 1050, 2970, 0, 0, true, ORU), 1050, 1485, true, true, true, false, OR, RU, RU, LU, 116,
            41, 116, 16, 136, 41, 136, 16),
    folding(2970, 2100, false, "BM_FaltLQuer", page(Aussen, S14, 2970, 1050, 0, 1050, false, LRU),
            page(Innen, S23, 2970, 1050, 0, 0, true, LRU), 1485, 1050, false, false, true, false, LU, RU, RU, LU, 141,
            20, 117, 20, 141, 40, 117, 40),
    {2970, 2100, false, 1, "BM_GedritteltQ",
     {{"Komplette Seite", 2, S123, 2970, 2100, 0, 0, false, LORU}, NoPage},
     {{0, 0, "Bereich Links (1)", stSeite1, 990, 2100, 0, 0, false, false, false, true, LOU, 105, 29},
      {0, 1, "Bereich Mitte (2)", stSeite2, 990, 2100, S0, 0, false, false, false, true, OU, 122, 29},
      {0, 2, "Bereich Rechts (3)", stSeite3, 990, 2100, S01, 0, false, false, false, true, ORU, 139, 29},
      End},
     {false, {S0, S01}}},
    // The back panel's mark lies outside the scheme picture on purpose: that panel gets no mark.
    folding(2970, 2100, true, "BM_KlappHochN", page(Aussen, S14, 1980, 2100), page(Innen, S23, 1980, 2100), 990,
            2100, false, false, false, true, LOU, ORU, ORU, LOU, 126, 32, 145, 32, 80, 32, 614, 32),
    folding(2100, 2970, true, "BM_KlappQuerN", page(Aussen, S14, 2100, 1980), page(Innen, S23, 2100, 1980), 2100,
            990, true, true, false, true, LOR, LRU, LRU, LRU, 132, 19, 132, 38, 85, 38, 85, 19),
    foldingBackFirst(2100, 2970, "BM_KlappKHoch", page(Aussen, S14, 2100, 1485), page(Innen, S23, 2100, 1485), 1050,
                     1485, 59, 18, 135, 18, 116, 18, 79, 18),
    folding(2970, 2100, true, "BM_KlappKQuer", page(Aussen, S14, 1485, 2100), page(Innen, S23, 1485, 2100), 1485,
            1050, true, true, false, false, LOR, LRU, LRU, LRU, 120, 24, 120, 42, 67, 42, 67, 24),
    folding(2100, 2970, true, "BM_KlappLHoch", page(Aussen, S14, 1050, 2970), page(Innen, S23, 1050, 2970), 1050,
            1485, true, true, false, false, LOR, LRU, LRU, LRU, 136, 20, 136, 42, 65, 42, 65, 20),
    foldingBackFirst(2970, 2100, "BM_KlappLQuer", page(Aussen, S14, 2970, 1050), page(Innen, S23, 2970, 1050), 1485,
                     1050, 66, 22, 142, 22, 120, 22, 90, 22),
    single(1485, 2100, "BM_Hochformat2", 104, 27),
    single(2100, 1485, "BM_Querformat2", 123, 15),
    single(1485, 2100, "BM_Hochformat", 124, 30),
    single(2100, 1485, "BM_Querformat", 119, 29),
    folding(2100, 1485, true, "BM_KlappHoch", page(Aussen, S14, 2100, 1485), page(Innen, S23, 2100, 1485), 1050,
            1485, false, false, false, true, LOU, ORU, ORU, LOU, 119, 32, 143, 32, 88, 32, 64, 32),
    folding(1485, 2100, true, "BM_KlappQuer", page(Aussen, S14, 1485, 2100), page(Innen, S23, 1485, 2100), 1485,
            1050, true, true, false, false, LOR, LRU, LRU, LRU, 132, 21, 132, 46, 85, 46, 85, 21),
};
// clang-format on

const TKindRow* kindRow(TKartenArt KartenArt)
{
    // Ordinal 0 and values beyond the table give null, which callers have to test before using the
    // row.
    const int k = int(KartenArt);
    return k >= 1 && k <= KartenArtCount ? &Kinds[k - 1] : nullptr;
}

// Adds the widths or heights of the areas whose bits are set. For the third panel of the card in
// thirds, Steps is 3, and the bare heights give 990 + 990 = 1980. Only slots with a set bit are
// read, so the array may be partly filled as long as the bits name areas already entered.
float sumOf(const TGPSizeF* Sizes, unsigned Steps, bool Widths)
{
    float sum = 0;
    for (int i = 0; i < 4; ++i)
        if (Steps & (1u << i))
            sum += Widths ? Sizes[i].Width : Sizes[i].Height;
    return sum;
}

} // namespace

namespace {

// The scheme picture is small enough for the main window's pictogram box; its pixel positions are those of the
// areas' marks.
constexpr int SchemeWidth = 160;
constexpr int SchemeHeight = 72;

// The borders themselves do not count as inside. The 614 of page 4 in "BM_KlappHochN" fails the
// width test.
bool markInPicture(const TAreaRow& Area)
{
    return Area.MarkX > 0 && Area.MarkX < SchemeWidth && Area.MarkY > 0 && Area.MarkY < SchemeHeight;
}

// Pixels per layout unit: neighbouring panels (marks in one row or one column) touch in the picture, none overlap.
double schemeScale(const TKindRow& Row)
{
    // Tries each pair of marks in one row or column: their distance divided by the mean of the two
    // panel sizes is the scale at which both just touch. The smallest wins, so the tightest pair
    // decides. For "BM_KlappHoch" the closest marks are 24 pixels apart and the panels 1485 wide,
    // which gives 24 / 1485, about 0.0162, and panels of 24 by 34 pixels. Inside and outside
    // panels are compared as well, so the two pages do not overlap either.
    double scale = 0;
    for (int i = 0; i < 4 && Row.Areas[i].Seite >= 0; ++i)
        for (int j = i + 1; j < 4 && Row.Areas[j].Seite >= 0; ++j) {
            const TAreaRow& a = Row.Areas[i];
            const TAreaRow& b = Row.Areas[j];
            if (!markInPicture(a) || !markInPicture(b))
                continue;
            // Stays 0 for marks that share neither row nor column; such a pair sets no limit.
            double fit = 0;
            if (a.MarkY == b.MarkY && a.MarkX != b.MarkX)
                fit = std::abs(a.MarkX - b.MarkX) / ((a.Breite + b.Breite) / 2);
            else if (a.MarkX == b.MarkX && a.MarkY != b.MarkY)
                fit = std::abs(a.MarkY - b.MarkY) / ((a.Hoehe + b.Hoehe) / 2);
            // A scale of 0 means that no pair has been found yet, so the first fit is taken as it
            // is.
            if (fit > 0)
                scale = scale > 0 ? std::min(scale, fit) : fit;
        }
    // A card of one panel: an A5 side is 34 pixels high.
    return scale > 0 ? scale : 34.0 / 2100;
}

} // namespace

// Works in three passes: places on the page, rectangles in the picture, then drawing. A kind
// without a row leaves the canvas untouched.
void DrawKartenArtBitmap(QPainter& Canvas, TKartenArt KartenArt)
{
    const TKindRow* row = kindRow(KartenArt);
    if (!row)
        return;
    const double scale = schemeScale(*row);
    // Each panel's place on its page, in layout units, and its rectangle in the picture around its mark; a panel
    // without a mark in the picture takes its place beside a panel of the same page that has one.
    TGPSizeF sizes[4];
    QPointF onPage[4];
    QRectF panels[4];
    int count = 0;
    for (; count < 4 && row->Areas[count].Seite >= 0; ++count) {
        const TAreaRow& a = row->Areas[count];
        const TPageRow& page = row->Pages[a.Seite];
        // The centre of the panel in layout units. It is computed before the panel's own size is
        // entered, since its step bits refer to earlier panels only.
        onPage[count] = QPointF(page.Links + sumOf(sizes, a.OffXSteps, true) + a.Breite / 2,
                                page.Oben + sumOf(sizes, a.OffYSteps, false) + a.Hoehe / 2);
        sizes[count] = TGPSizeF{a.Breite, a.Hoehe};
    }
    for (int i = 0; i < count; ++i) {
        const TAreaRow& a = row->Areas[i];
        QPointF centre(a.MarkX, a.MarkY);
        // Takes the first panel of the same page that has a mark and moves from it by the scaled
        // distance on the page. For page 4 of "BM_KlappHochN" this is page 1 with its mark at 80:
        // the centres lie 990 apart, the scale is 19 / 990, so page 4 lands at 80 - 19 = 61.
        if (!markInPicture(a)) {
            int sibling = -1;
            for (int j = 0; j < count && sibling < 0; ++j)
                if (j != i && row->Areas[j].Seite == a.Seite && markInPicture(row->Areas[j]))
                    sibling = j;
            // The rectangle then stays null, and the drawing loop passes over it.
            if (sibling < 0)
                continue;
            centre =
                QPointF(row->Areas[sibling].MarkX, row->Areas[sibling].MarkY) + (onPage[i] - onPage[sibling]) * scale;
        }
        const QSizeF size(a.Breite * scale, a.Hoehe * scale);
        panels[i] = QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
    }
    // Saved and restored around the drawing so that the caller's font, pen, brush and render hints
    // are kept.
    Canvas.save();
    // Without antialiasing the one-pixel frames stay sharp instead of being spread over two
    // pixels.
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    QFont font = Canvas.font();
    font.setPixelSize(9);
    font.setBold(false);
    Canvas.setFont(font);
    for (int i = 0; i < count; ++i) {
        if (panels[i].isNull())
            continue;
        const TAreaRow& a = row->Areas[i];
        // With a one-pixel pen drawRect reaches one pixel further right and down than the
        // rectangle's size; taking that pixel off keeps touching panels from painting over each
        // other's frame.
        const QRectF box = panels[i].adjusted(0, 0, -1, -1);
        Canvas.setPen(QPen(QColor(0, 0, 128), 1));
        // Outside panels are light yellow and inside panels light blue, by the row's own flag
        // rather than by the page index.
        Canvas.setBrush(a.Aussen ? QColor(255, 240, 200) : QColor(210, 230, 255));
        Canvas.drawRect(box);
        // The panel's page number in its top left corner, clear of the mark.
        Canvas.setPen(Qt::black);
        Canvas.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                        QString::number(int(a.Typ) - int(stSeite1) + 1));
    }
    Canvas.restore();
}

// Gives an empty string for a kind without a row.
QString KartenArtBitmapName(TKartenArt KartenArt)
{
    const TKindRow* row = kindRow(KartenArt);
    return row ? QString::fromLatin1(row->Bitmap) : QString();
}

// Lays out the card for the kind: sheet first, then pages, areas and separators, each step using
// results of the one before. For a kind without a row the kind and the printer's orientation are
// still set, while sizes, pages and separators keep their former state.
void TLayoutKarte::SetDefault(TKartenArt KartenArt)
{
    FKartenArt = KartenArt;
    OrvPrinters::Printer()->SetOrientation(GetOrientation());
    const TKindRow* row = kindRow(KartenArt);
    if (!row)
        return;
    FDoppelseitig = row->Doppelseitig;
    FSeitenAnz = row->SeitenAnz;
    // The sheet gets bleed on its four sides, whatever sides the single areas have.
    const TAnschnSeiten all = LORU;
    SetBreite(TLayoutBasis::AddAnschnittBreite(row->Breite, all));
    SetHoehe(TLayoutBasis::AddAnschnittHoehe(row->Hoehe, all));
    // Both pages get their turned flag, even if the kind uses only one, so no flag is left over
    // from an earlier kind; GetSeite must therefore answer for 0 and 1 in each case. This has to
    // be done before the areas, which read the flag of their page.
    for (int p = 0; p < 2; ++p) {
        const TPageRow& pr = row->Pages[p];
        // The print turns these pages as a whole (the folded sheets' inside, the inside of the landscape A6
        // cards two to a sheet): their sides take the bleed of the sheet's sides they lie on.
        GetSeite(p)->SetAufBlattGedreht(pr.Flip || (p == 1 && KartenArt == kaA4_A6_KlappKQuer));
        if (pr.Name)
            GetSeite(p)->SetDefault(QString::fromUtf8(pr.Name), TBereichTyp(pr.MaxBereich), pr.Seiten, pr.Breite,
                                    pr.Hoehe, pr.Links, pr.Oben, pr.Flip, pr.Anschn);
    }
    // Sizes after bleed, filled area by area; the separators below need them too.
    TGPSizeF sizes[4];
    for (int i = 0; i < 4 && row->Areas[i].Seite >= 0; ++i) {
        const TAreaRow& a = row->Areas[i];
        TFWKBereich* bereich = GetSeite(a.Seite)->Bereich(a.Index);
        // An area is turned on the sheet if it is turned itself or if its whole page is. The flag
        // is set before SetDefault because the bleed is worked out there.
        bereich->SetAufBlattGedreht(a.FlipPrint || GetSeite(a.Seite)->AufBlattGedreht());
        // The offsets are summed from the earlier areas before this one's size is entered. For the
        // card in thirds, the first area has bleed at the top and the middle one at neither top
        // nor bottom, so the third starts at 1980 plus the top bleed.
        sizes[i] = bereich->SetDefault(QString::fromUtf8(a.Name), a.Typ, a.Breite, a.Hoehe,
                                       sumOf(sizes, a.OffXSteps, true), sumOf(sizes, a.OffYSteps, false), a.FlipShow,
                                       a.FlipPrint, a.Rueckseite, a.Aussen, a.Anschn, a.MarkX, a.MarkY);
    }
    // Both lists are cleared because the previous kind may have used the other direction; only one
    // of them is filled again.
    FTrennerH.clear();
    FTrennerV.clear();
    TIntegers& trenner = row->Trenner.Horizontal ? FTrennerH : FTrennerV;
    // Separators lie where the second and third panels begin, since they use the same sums: S0 and
    // S01 give two lines for the cards in thirds, S0 alone gives the fold of a folding card.
    // Horizontal separators add heights, vertical ones widths.
    for (unsigned steps : row->Trenner.Steps)
        if (steps)
            trenner.append(RoundClamped(sumOf(sizes, steps, !row->Trenner.Horizontal)));
}

QString KartenArtName(TKartenArt KartenArt)
{
    // Indexed by the ordinal of the kind itself, without the shift by one that Kinds needs,
    // because entry 0 is the name for an unknown kind.
    static const char* const names[] = {
        "unbekannt",
        "DIN A4 Hochformat",
        "DIN A4 Querformat",
        "DIN A4 Hochformat \"gedrittelt\"",
        "DIN A5 Klappkarte Hochformat",
        "DIN A5 Klappkarte Querformat",
        "DIN Lang Klappkarte Hochformat (zentriert)",
        "DIN Lang Klappkarte Querformat (zentriert)",
        "DIN A6 Faltkarte kurz Hochformat",
        "DIN A6 Faltkarte kurz Querformat",
        "DIN A6 Faltkarte lang Hochformat",
        "DIN A6 Faltkarte lang Querformat",
        "DIN A4 Querformat \"gedrittelt\"",
        "DIN Lang Klappkarte Hochformat (bündig)",
        "DIN Lang Klappkarte Querformat (bündig)",
        "DIN A6 Klappkarte kurz Hochformat (2 pro Blatt)",
        "DIN A6 Klappkarte kurz Querformat (2 pro Blatt)",
        "DIN A6 Klappkarte lang Hochformat (2 pro Blatt)",
        "DIN A6 Klappkarte lang Querformat (2 pro Blatt)",
        "DIN A5 Karte im Hochformat (2 pro Blatt)",
        "DIN A5 Karte im Querformat (2 pro Blatt)",
        "DIN A5 Hochformat",
        "DIN A5 Querformat",
        "DIN A6 Klappkarte Hochformat",
        "DIN A6 Klappkarte Querformat",
    };
    // Stops the build if a kind is added without its name; the extra one is entry 0.
    static_assert(std::size(names) == KartenArtCount + 1);
    // Kinds beyond the table fall back to entry 0.
    const int index = int(KartenArt) <= KartenArtCount ? int(KartenArt) : 0;
    return QString::fromUtf8(names[index]);
}
