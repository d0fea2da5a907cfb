// The print table's harness: the panels of each card kind on the printed sheet, the fields in them, and the
// checks of a printed file against them.
#include "tests/app/print_table.h"

#include "document/fieldbase/feldflaeche.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "tests/platform/pdf_tools.h"
#include "widgets/numinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <cmath>

using apptest::PanelColours;
using printmeasure::TPatch;

namespace printtable {

namespace {

// Where the print puts what, written out from the rules of each card kind: on a sheet of W × H, a rectangle
// centred when the sheet is larger, in a half of it for the kinds two to a sheet.
QTransform placing(float W, float H, const QRectF& R, TPlacing P, int Half)
{
    // The shift is worked out in tenths of a millimetre and is added to R's own top left. For two
    // cards side by side on a sheet of 2970 × 2100 with R 1050 × 1480, dx is (1485 - 1050) / 2 =
    // 217.5 and dy is (2100 - 1480) / 2 = 310.
    double dx = 0, dy = 0;
    bool centred = false;
    switch (P) {
    case plGanz:
        // One direction with room to spare is enough to centre both, so the shift in the other
        // direction can be negative and the rectangle then overhangs the sheet equally at both
        // ends.
        centred = W > R.width() || H > R.height();
        dx = (W - R.width()) / 2;
        dy = (H - R.height()) / 2;
        break;
    case plNebeneinander:
        centred = W > 2 * R.width() || H > R.height();
        dx = (W / 2 - R.width()) / 2;
        dy = (H - R.height()) / 2;
        break;
    case plUntereinander:
        centred = W > R.width() || H > 2 * R.height();
        dx = (W - R.width()) / 2;
        dy = (H / 2 - R.height()) / 2;
        break;
    }
    // A rectangle that leaves no room in either direction stays at the top left instead of being
    // pulled out over the edges by a negative shift.
    if (!centred)
        dx = dy = 0;
    // The second card moves by half the sheet whether or not it was centred, so this has to come
    // after the reset above. In the example of 2970 × 2100 its dx becomes 217.5 + 1485 = 1702.5.
    if (Half == 1 && P == plNebeneinander)
        dx += W / 2;
    if (Half == 1 && P == plUntereinander)
        dy += H / 2;
    return QTransform::fromTranslate(dx, dy);
}

// Half a turn that keeps the area in place: a point (x, y) goes to (Breite - x, Hoehe - y). In an
// area of 1050 × 1480 the point (60, 60) lands on (990, 1420), so the size given must be that of
// the area being turned.
QTransform turned(float Breite, float Hoehe)
{
    return QTransform(-1, 0, 0, -1, Breite, Hoehe);
}

// The default branch of SidesOf asks this to choose the rectangle its panels are placed by and to
// decide whether the back carries fold edge lines.
bool thirdOfA4(TKartenArt A)
{
    return A == kaA4_A4_GedritteltH || A == kaA4_DL_KlappHochZ || A == kaA4_DL_KlappQuerZ || A == kaA4_A4_GedritteltQ
           || A == kaA4_DL_KlappHochN || A == kaA4_DL_KlappQuerN;
}

QRectF rectF(const TGPRectF& R)
{
    return QRectF(R.X, R.Y, R.Width, R.Height);
}

} // namespace

// The sheet sides of a card in print order, front first.
std::vector<TSheetSide> SidesOf(const TLayoutKarte& K, float W, float H)
{
    const TKartenArt art = K.KartenArt();
    const QRectF page = rectF(K.GetPageRect());
    TKartenSeite* aussen = K.AussenS();
    TKartenSeite* innen = K.InnenS();
    const QRectF aussenFill = rectF(aussen->FillRect());
    const QRectF innenFill = rectF(innen->FillRect());
    std::vector<TSheetSide> sides;
    // One rectangle on the whole sheet, with all its panels sharing the same transform. An empty
    // list of panels is allowed and gives just the placed rectangle, which the folded A6 kinds use
    // to fill in their panels themselves.
    const auto whole = [&](const QRectF& R, std::initializer_list<TSeitenTyp> Typen) {
        TSheetSide side;
        const QTransform t = placing(W, H, R, plGanz, 0);
        side.Placed.push_back({R, t, QRectF(0, 0, W, H)});
        for (TSeitenTyp typ : Typen)
            side.Panels.push_back({typ, false, t});
        return side;
    };
    // The same panels twice, once in each half of the sheet. TurnW and TurnH are read only when
    // Turn is set, which is why callers without a turn pass 0.
    const auto halves = [&](const QRectF& R, TPlacing P, std::initializer_list<TSeitenTyp> Typen, bool Turn,
                            float TurnW, float TurnH) {
        TSheetSide side;
        for (int half = 0; half < 2; ++half) {
            const QTransform t = placing(W, H, R, P, half);
            // The share is the half of the sheet this card may use. CheckPages measures the room
            // for crop marks against it, so a mark is not expected to reach into the neighbouring
            // card.
            const QRectF share =
                P == plNebeneinander ? QRectF(half * W / 2, 0, W / 2, H) : QRectF(0, half * H / 2, W, H / 2);
            side.Placed.push_back({R, t, share});
            // Qt applies the left factor of a product first: the page is turned within its own
            // size and then moved to its half. The Turn flag also goes in as NoFlip, so that
            // CheckPages does not turn the panel a second time.
            for (TSeitenTyp typ : Typen)
                side.Panels.push_back({typ, Turn, Turn ? turned(TurnW, TurnH) * t : t});
        }
        return side;
    };
    switch (art) {
    case kaA4_A4_Hochformat:
    case kaA4_A4_Querformat:
    case kaA5_A5_Hochformat:
    case kaA5_A5_Querformat: sides.push_back(whole(page, {stSeite1})); break;
    case kaA4_A4_GedritteltH:
    case kaA4_A4_GedritteltQ: sides.push_back(whole(page, {stSeite1, stSeite2, stSeite3})); break;
    case kaA4_A6_FaltKHoch:
    case kaA4_A6_FaltLQuer:
    case kaA4_A6_FaltKQuer:
    // All four panels are on one side of the paper here, so these kinds give a single sheet side
    // with one placed rectangle around everything.
    case kaA4_A6_FaltLHoch: {
        // The inside page turned, the outside page moved to its place below or beside it.
        TSheetSide side = whole(page, {});
        const QTransform t = side.Placed[0].PageToSheet;
        const bool below = art == kaA4_A6_FaltKHoch || art == kaA4_A6_FaltLQuer;
        // The panels' offsets count from the outside page, so its own place on the whole page is
        // added before the shift to the sheet. The bleed is added only in the direction in which
        // the two pages follow each other.
        const QTransform outside = QTransform::fromTranslate(aussen->Links() + (below ? 0 : K.GetAnschnittLinks()),
                                                             aussen->Oben() + (below ? K.GetAnschnittOben() : 0))
                                   * t;
        // The inside page is turned within its own size, not that of the whole page, and its
        // panels are marked NoFlip because the turn is already in the transform.
        const QTransform inside = turned(innen->Breite(), innen->Hoehe()) * t;
        for (TSeitenTyp typ : {stSeite2, stSeite3})
            side.Panels.push_back({typ, true, inside});
        for (TSeitenTyp typ : {stSeite1, stSeite4})
            side.Panels.push_back({typ, false, outside});
        sides.push_back(side);
        break;
    }
    case kaA4_A5_Hochformat:
    case kaA4_A5_Querformat:
        sides.push_back(
            halves(page, art == kaA4_A5_Hochformat ? plNebeneinander : plUntereinander, {stSeite1}, false, 0, 0));
        break;
    case kaA4_A6_KlappKHoch:
    case kaA4_A6_KlappLQuer:
    case kaA4_A6_KlappKQuer:
    case kaA4_A6_KlappLHoch: {
        // Front and back are split in the same direction, so one placing serves both sides. Only
        // the inside of kaA4_A6_KlappKQuer is turned.
        const TPlacing p = art == kaA4_A6_KlappKHoch || art == kaA4_A6_KlappLQuer ? plUntereinander : plNebeneinander;
        sides.push_back(halves(aussenFill, p, {stSeite4, stSeite1}, false, 0, 0));
        sides.push_back(
            halves(innenFill, p, {stSeite2, stSeite3}, art == kaA4_A6_KlappKQuer, innen->Breite(), innen->Hoehe()));
        break;
    }
    default: {
        // Two panels a side; the third-of-A4 cards without bleed lie where they are, the centred ones on the
        // outside page's rectangle.
        const bool third = thirdOfA4(art);
        const bool centredDL = art == kaA4_DL_KlappHochZ || art == kaA4_DL_KlappQuerZ;
        TSheetSide front, back;
        if (!third) {
            front = whole(page, {stSeite4, stSeite1});
            back = whole(page, {stSeite2, stSeite3});
        } else if (K.Anschnitte() || centredDL) {
            front = whole(aussenFill, {stSeite4, stSeite1});
            back = whole(aussenFill, {stSeite2, stSeite3});
        } else {
            // With the identity transform the page's coordinates are the sheet's. Placed stays
            // empty, which the fold edge lines below have to allow for when they look for the
            // back's transform.
            for (TSeitenTyp typ : {stSeite4, stSeite1})
                front.Panels.push_back({typ, false, QTransform()});
            for (TSeitenTyp typ : {stSeite2, stSeite3})
                back.Panels.push_back({typ, false, QTransform()});
        }
        if (third && !K.Anschnitte()) {
            const TFWKBereich* s2 = K.GetBereich(stSeite2);
            const TFWKBereich* s3 = K.GetBereich(stSeite3);
            const QTransform t = back.Placed.empty() ? QTransform() : back.Placed[0].PageToSheet;
            back.Vertical = art == kaA4_DL_KlappHochZ || art == kaA4_DL_KlappHochN;
            // At is the line's place across its direction, From and To are its ends along it, all
            // on the page. Because t only shifts, both ends keep the same place across, and
            // reading it from the first end is enough.
            const auto add = [&](double At, double From, double To) {
                const QPointF a = t.map(back.Vertical ? QPointF(At, From) : QPointF(From, At));
                const QPointF b = t.map(back.Vertical ? QPointF(At, To) : QPointF(To, At));
                back.EdgeLines.push_back(back.Vertical ? a.x() : a.y());
                back.EdgeSpans.push_back(back.Vertical ? std::pair(a.y(), b.y()) : std::pair(a.x(), b.x()));
            };
            if (back.Vertical) {
                // The line at the start of stSeite2 is expected only where that edge lies inside
                // the sheet. At 0 or less it would coincide with the paper's edge or fall off it.
                if (t.map(QPointF(s2->OffsetX(), 0)).x() > 0)
                    add(s2->OffsetX(), s2->OffsetY(), s2->OffsetY() + s2->Hoehe());
                add(s3->OffsetX() + s3->Breite(), s3->OffsetY(), s3->OffsetY() + s3->Hoehe());
            } else {
                if (t.map(QPointF(0, s2->OffsetY())).y() > 0)
                    add(s2->OffsetY(), s2->OffsetX(), s2->OffsetX() + s2->Breite());
                add(s3->OffsetY() + s3->Hoehe(), s3->OffsetX(), s3->OffsetX() + s3->Breite());
            }
        }
        sides.push_back(front);
        sides.push_back(back);
        break;
    }
    }
    return sides;
}

// The five fields of every panel: one at each corner, 6 mm in, and a larger one in the middle.
std::vector<QRectF> FieldsOf(const TFWKBereich& B)
{
    // Sizes are in tenths of a millimetre. In a panel of 1050 × 1480 the right corner fields run
    // from 870 to 990, 60 short of the edge, and the middle one starts at (425, 680). The fields
    // have to stay apart, since touching pixels of one colour are measured as a single patch.
    const float w = B.Breite(), h = B.Hoehe();
    return {QRectF(60, 60, 120, 80), QRectF(w - 180, 60, 120, 80), QRectF(60, h - 140, 120, 80),
            QRectF(w - 180, h - 140, 120, 80), QRectF(w / 2 - 100, h / 2 - 60, 200, 120)};
}

// Cards and sheets are laid out in tenths of a millimetre while patches are measured in
// millimetres, so a corner field of 120 × 80 is compared as 12 × 8.
QRectF ToMm(const QRectF& Tenths)
{
    return QRectF(Tenths.x() / 10, Tenths.y() / 10, Tenths.width() / 10, Tenths.height() / 10);
}

QString Describe(const QRectF& R)
{
    return QStringLiteral("(%1, %2) %3 × %4 mm")
        .arg(R.x(), 0, 'f', 2)
        .arg(R.y(), 0, 'f', 2)
        .arg(R.width(), 0, 'f', 2)
        .arg(R.height(), 0, 'f', 2);
}

bool Near(const QRectF& A, const QRectF& B, double Tolerance)
{
    // Edge by edge: poppler takes a clipped field's top and bottom edge out to whole pixels, so its place is known to
    // a pixel there and its size to two.
    return std::abs(A.left() - B.left()) <= Tolerance && std::abs(A.right() - B.right()) <= Tolerance
           && std::abs(A.top() - B.top()) <= Tolerance && std::abs(A.bottom() - B.bottom()) <= Tolerance;
}

// The patch of a colour closest to an expected rectangle, or nothing within 3 mm.
const TPatch* Closest(const std::vector<TPatch>& Patches, QRgb Colour, const QRectF& Mm)
{
    const TPatch* best = nullptr;
    // The starting distance is also the limit: a patch whose centre is 3 mm away or more never
    // becomes the best one. Of two equally close patches the first wins. The answer points into
    // Patches and is valid only as long as that vector is unchanged.
    double bestDistance = 3;
    for (const TPatch& p : Patches) {
        if (p.Colour != Colour)
            continue;
        const double d = std::hypot(p.Mm.center().x() - Mm.center().x(), p.Mm.center().y() - Mm.center().y());
        if (d < bestDistance) {
            bestDistance = d;
            best = &p;
        }
    }
    return best;
}

QSizeF SheetOf(const TLayoutKarte& K)
{
    const TSheetSizeEntry sheet = SheetSizeEntry(K.AktBlattFormat());
    return K.GetOrientation() == poLandscape ? QSizeF(sheet.Height, sheet.Width) : QSizeF(sheet.Width, sheet.Height);
}

namespace {

// R is in the panel's own coordinates, in tenths of a millimetre. The panel's offset on the page
// is not added here; CheckPages adds it when it works out where the field should be printed.
void addField(apptest::PrintWindowTest& T, TSeitenTyp Typ, QRgb Colour, const QRectF& R)
{
    TFWKBereich* bereich = T.form->Karte()->GetBereich(Typ);
    auto* feld = new TFeldFlaeche(bereich, T.form->LWPreview->Preview(), 0, 0);
    feld->SetPosX(float(R.x()));
    feld->SetPosY(float(R.y()));
    feld->SetWidth(float(R.width()));
    feld->SetHeight(float(R.height()));
    feld->EndChanging();
    feld->SetIstNeu(false);
    feld->InnerFill()->SetBGColor(Colour);
    T.form->FelderList()->Add(feld);
    T.form->FelderList()->AddToLayer(feld);
}

} // namespace

void LayCard(apptest::PrintWindowTest& T, TKartenArt Kind, bool Bleed, bool Fields)
{
    // The window is made once per test and reused, so a test can lay several cards one after the
    // other.
    if (!T.form) {
        T.makeForm();
        T.start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
    }
    // Cleared before the new card is asked for and again after the fields are added, so neither
    // the previous card nor the harness's own fields count as a change to the layout.
    LayoutModified = false;
    T.runner->Answer = [Kind, Bleed](QDialog* Dialog) {
        auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog);
        // Only the card dialog is filled in; any other dialog that opens meanwhile is answered
        // with -1.
        if (!card)
            return -1;
        // The entry is found by the kind stored with it and not by its position, so the order of
        // the list in the dialog does not matter.
        card->CBKartenArt->setCurrentIndex(card->CBKartenArt->findData(int(Kind)));
        card->CPAnschnitte->setChecked(Bleed);
        if (Bleed) {
            card->CBAddAnschnitte->setChecked(true);
            for (TIntInput* side : {card->IILinks, card->IIRechts, card->IIOben, card->IIUnten})
                side->SetValue(BleedMm);
        }
        return 6;
    };
    T.form->AcDateiNeuExecute();
    // The answer belongs to this one dialog run. Left in place, it would also fill in a card
    // dialog that a test opens later.
    T.runner->Answer = nullptr;
    // Panel t gets the colour PanelColours[t], the same index by which CheckPages looks for its
    // patches. Panels the card kind does not have are passed over, and without Fields the loop
    // does not run at all.
    for (int t = 0; t < 4 && Fields; ++t)
        if (T.hasPanel(TSeitenTyp(t)))
            for (const QRectF& r : FieldsOf(*T.form->Karte()->GetBereich(TSeitenTyp(t))))
                addField(T, TSeitenTyp(t), PanelColours[t], r);
    LayoutModified = false;
    LayoutName = QStringLiteral("Tabelle");
    // Whatever was recorded while the card was laid is dropped, so a test finds only what its own
    // steps bring up.
    T.runner->Titles.clear();
    T.runner->Texts.clear();
}

std::vector<QImage> CheckPages(const TLayoutKarte& karte, const QString& file, size_t First, size_t Count, int FilePage)
{
    const QSizeF paper = SheetOf(karte);
    const float W = float(paper.width()), H = float(paper.height());
    const std::vector<TSheetSide> all = SidesOf(karte, W, H);
    std::vector<QImage> pages;
    // A start beyond the card's last side gives no pages and no failure.
    if (First >= all.size())
        return pages;
    // A Count of 0, or one that is too large, is cut to the sides there are: with two sides, First
    // 1 and Count 0 the end is min(2, 1 + 2) = 2, which leaves the back alone.
    const std::vector<TSheetSide> sides(all.begin() + long(First),
                                        all.begin() + long(std::min(all.size(), First + (Count ? Count : all.size()))));
    const std::vector<QSizeF> sizes = pdftools::pageSizes(file);
    // The whole file is the card's sides; a part of a longer file has them from FilePage on.
    const size_t from = size_t(std::max(1, FilePage)) - 1;
    if (FilePage == 0)
        EXPECT_EQ(sizes.size(), sides.size()) << "front and back, each on a page of its own";
    else
        EXPECT_GE(sizes.size(), from + sides.size());
    // The expectations above only record a failure and carry on, so this return is what keeps
    // sizes from being read past its end.
    if (sizes.size() < from + sides.size())
        return pages;
    // Every page is searched for the colours of all panels, not just its own, so a field printed
    // on the wrong side turns up as an extra patch in the count below.
    std::vector<QRgb> colours(std::begin(PanelColours), std::end(PanelColours));
    for (size_t s = 0; s < sides.size(); ++s) {
        SCOPED_TRACE(First + s == 0 ? "front" : "back");
        // The paper in whole points, as the PDF gives it.
        EXPECT_NEAR(sizes[from + s].width(), W / 254.0 * 72, 0.6);
        // Tenths of a millimetre become points by way of 254 to the inch: 2100 gives 595.3, and
        // the tolerance of 0.6 lets a paper size of 595 pass.
        EXPECT_NEAR(sizes[from + s].height(), H / 254.0 * 72, 0.6);
        const QImage page = pdftools::rasterise(file, RasterDpi, int(from + s) + 1);
        pages.push_back(page);
        const std::vector<TPatch> patches = printmeasure::Patches(page, colours, RasterDpi);
        size_t expected = 0;
        for (const TPanelOnSheet& panel : sides[s].Panels) {
            const TFWKBereich& b = *karte.GetBereich(panel.Typ);
            const bool turn = b.FlipPrint() && !panel.NoFlip;
            // Read from left to right: turn the panel within its own size, move it to its place on
            // the page, then put the page on the sheet. In a panel of 1050 × 1480 the turn takes
            // the field at (60, 60) to (870, 1340), still 120 × 80.
            const QTransform toSheet = (turn ? turned(b.Breite(), b.Hoehe()) : QTransform())
                                       * QTransform::fromTranslate(b.OffsetX(), b.OffsetY()) * panel.PageToSheet;
            for (const QRectF& field : FieldsOf(b)) {
                // Counted before the search, so a missing field is also noticed by the patch count
                // at the end of the page.
                ++expected;
                const QRectF want = ToMm(toSheet.mapRect(field));
                const TPatch* got = Closest(patches, PanelColours[panel.Typ], want);
                if (!got) {
                    ADD_FAILURE() << "Seite " << int(panel.Typ) + 1 << ": no field near "
                                  << Describe(want).toStdString();
                    continue;
                }
                EXPECT_TRUE(Near(got->Mm, want))
                    << "Seite " << int(panel.Typ) + 1 << ": expected " << Describe(want).toStdString() << ", printed "
                    << Describe(got->Mm).toStdString();
                EXPECT_LE(printmeasure::FillDeviation(page, *got, RasterDpi), 10)
                    << "a stripe across the fill at " << Describe(got->Mm).toStdString();
            }
        }
        EXPECT_EQ(patches.size(), expected) << "no other coloured ink on the page";
        // Crop marks around every placed rectangle of a card with bleed, on the trim lines, pointing away from it
        // as far as its share of the sheet goes (5 mm at most): ink halfway along each, and none where less than
        // 2.5 mm is left, as a stub at the paper's edge or in the neighbouring card's half would be; none at all
        // while the layout's switch is off.
        if (karte.Anschnitte())
            for (const TPlaced& placed : sides[s].Placed) {
                const QRectF r = placed.PageToSheet.mapRect(placed.Rect);
                // The trim lines lie inside the placed rectangle by the bleed of each side: with a
                // left edge at 210 and a bleed of 30, l is 240.
                const double l = r.left() + karte.AnschnLinks(), rr = r.right() - karte.AnschnRechts();
                const double t = r.top() + karte.AnschnOben(), b = r.bottom() - karte.AnschnUnten();
                const QRectF& room = placed.Share;
                struct TMark {
                    QPointF From, Dir;
                    double Room;
                };
                // Two marks per edge, each starting on the rectangle's edge in line with a trim
                // line and pointing outwards. Room is the distance in tenths of a millimetre from
                // that edge to the end of the card's share.
                const TMark marks[8] = {{{l, r.top()}, {0, -1}, r.top() - room.top()},
                                        {{rr, r.top()}, {0, -1}, r.top() - room.top()},
                                        {{l, r.bottom()}, {0, 1}, room.bottom() - r.bottom()},
                                        {{rr, r.bottom()}, {0, 1}, room.bottom() - r.bottom()},
                                        {{r.left(), t}, {-1, 0}, r.left() - room.left()},
                                        {{r.right(), t}, {1, 0}, room.right() - r.right()},
                                        {{r.left(), b}, {-1, 0}, r.left() - room.left()},
                                        {{r.right(), b}, {1, 0}, room.right() - r.right()}};
                for (const TMark& m : marks) {
                    // With 0.2 mm or less the point to look at would be within a pixel of the
                    // rectangle's own edge, and nothing could be told apart there.
                    if (m.Room <= 2)
                        continue;
                    // A room of 100 is looked at 25 out, the middle of a 5 mm mark. A room of 30
                    // is looked at 15 out and still needs ink, while one of 20 is looked at 10 out
                    // and must be blank.
                    const QPointF at = m.From + m.Dir * std::min(25.0, m.Room / 2);
                    EXPECT_EQ(printmeasure::DarkNear(page, at.x() / 10, at.y() / 10, RasterDpi),
                              m.Room >= 25 && karte.Schnittmarken())
                        << "crop mark at " << at.x() / 10 << ", " << at.y() / 10 << " mm, room " << m.Room / 10
                        << " mm";
                }
            }
        // The fold edge lines: dashed grey along the whole edge.
        for (size_t i = 0; i < sides[s].EdgeLines.size(); ++i) {
            const double at = sides[s].EdgeLines[i] / 10;
            const auto [from, to] = sides[s].EdgeSpans[i];
            int samples = 0, inked = 0;
            // One sample per millimetre, keeping 2 mm off both ends. A line from 0 to 2100 is
            // sampled from 2 to 207 mm, which makes 206 samples; between 52 and 205 of them must
            // show ink.
            for (double along = from / 10 + 2; along < to / 10 - 2; along += 1.0, ++samples) {
                const double x = sides[s].Vertical ? at : along, y = sides[s].Vertical ? along : at;
                const int px = int(x * RasterDpi / 25.4), py = int(y * RasterDpi / 25.4);
                bool ink = false;
                // Three pixels across the line are looked at, because rounding down to whole
                // pixels can miss a thin line by one.
                for (int d = -1; d <= 1; ++d) {
                    const int qx = sides[s].Vertical ? px + d : px, qy = sides[s].Vertical ? py : py + d;
                    // The neighbouring pixel can lie off the picture when a line runs close to the
                    // paper's edge, so the bounds are tested before it is read.
                    if (qx >= 0 && qy >= 0 && qx < page.width() && qy < page.height())
                        ink = ink || qGray(page.pixel(qx, qy)) < 235;
                }
                inked += ink ? 1 : 0;
            }
            EXPECT_GT(inked, samples / 4) << "fold edge line at " << at << " mm";
            // A solid line would show ink at every sample, so at least one has to fall into a gap.
            EXPECT_LT(inked, samples) << "the fold edge line is dashed";
        }
    }
    return pages;
}

} // namespace printtable
