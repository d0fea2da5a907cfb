// The card program's painter on a real sheet view: the turned back panel of a folded card's outside spread, draft
// view, text editing, fold separators and the view without an area.
#include "app/fwkpainter.h"

#include "app/mainstate.h"
#include "tests/common/test_support.h"
#include "tests/platform/fake_printer.h"

#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/felder.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpmatrix.h"
#include "drawing/mygraphics.h"
#include "printui/preview.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// The test colours lie far apart in at least one channel, so the default tolerance of 40 cannot
// take one for another: Red and Green differ by 255 in red, Green and Navy by 192 in green.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00C000;
constexpr QRgb Navy = 0xFF000080;

// Compares channel by channel and ignores alpha. With tolerance 40, (220, 30, 30) counts as Red,
// being off by 35, 30 and 30; (200, 0, 0) does not, being off by 55.
bool nearColour(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The area is cut to the image first, so pixel() is not asked for points outside. An area that
// misses the image gives an empty rectangle and the count 0.
int countColour(const QImage& image, QRgb colour, const QRect& area, int tolerance = 40)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += nearColour(image.pixel(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// Members are built from top to bottom and destroyed the other way round. The card and the field
// list hold the view's address, so the view stands before them; the painter is made in SetUp, once
// the view has its size.
struct FWKPainterTest : ::testing::Test {
    fakeprinter::TProgramPrinter printer{50};
    TPreview view;
    TLayoutKarte karte{&view};
    TFelder felder{&view};
    TFWKEditHelper helper;
    std::unique_ptr<TFWKPainter> painter;
    // The program-wide state the tests install comes back before the card and the fields go.
    const TMainStateGuard mainState;
    const TPaintModeGuard paintMode;

    // Puts the card, the field list and the edit helper into the program-wide pointers before the
    // painter is made, and picks the spread last, when the card has its pages.
    void SetUp() override
    {
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A5_KlappQuer);
        Layout = &karte;
        SetLayoutKarte(&karte);
        Felder = &felder;
        EditHelper = &helper;
        // Grid lines would add pixels of their own to the colour counts.
        for (int i = 0; i < 2; ++i)
            karte.GetSeite(i)->Gitter()->Sichtbar = false;
        view.SetPrinterPage(false);
        view.SetCentered(false);
        view.SetTransparent(true);
        view.SetPrintScale(10);
        view.resize(640, 900);
        const TKartenSeite* s = karte.AussenS();
        // The sheet's extent is divided by the print scale of 10 and rounded up, the vertical one
        // first: 2105 gives 211, where cutting off would give 210 and lose the edge.
        view.SetUserSize(int(std::ceil((s->Oben() + s->Hoehe()) / 10)), int(std::ceil((s->Links() + s->Breite()) / 10)),
                         0, 0);
        painter = std::make_unique<TFWKPainter>(&view);
        Painter = painter.get();
        showSpread(stAussenS);
    }
    // Ends a move that a failed test may have left running, while painter and helper still exist.
    // The global pointers to painter and page are cleared before the objects behind them go.
    void TearDown() override
    {
        painter->EndMoving();
        helper.ClearSelBuffer();
        Painter = nullptr;
        painter.reset();
        AktSeite = nullptr;
        karte.Clear();
        felder.ClearList();
        SetLayoutKarte(nullptr);
        SetFeldSchattenFactory(nullptr);
    }

    // Switches the current page together with its layers, grid and guide lines. All four must
    // belong to the same page. A type other than stInnenS selects the outside spread.
    void showSpread(TSeitenTyp Typ)
    {
        AktSeitenTyp = Typ;
        TKartenSeite* s = Typ == stInnenS ? karte.InnenS() : karte.AussenS();
        AktSeite = s;
        AktLayers = s->Layers();
        AktGitter = s->Gitter();
        AktFuehrungslinien = s->FLinien();
    }
    // Page 0 is the outside spread, page 1 the inside one. On page 0, index 0 is the front panel
    // and index 1 the back panel.
    TFWKBereich* area(int Index, int Seite = 0) const { return karte.GetSeite(Seite)->Bereich(Index); }

    // A red 100 × 100 field at (100, 100) of the area, on the page's active layer.
    TFeldFlaeche* redField(TLayoutBereich* Bereich)
    {
        auto* feld = new TFeldFlaeche(Bereich, &view, 0, 0);
        feld->SetPosX(100);
        feld->SetPosY(100);
        feld->SetWidth(100);
        feld->SetHeight(100);
        // Position and size are set before the change is closed, so the field is complete when it
        // enters the list and the layer.
        feld->EndChanging();
        feld->SetIstNeu(false);
        feld->InnerFill()->SetBGColor(Red);
        felder.Add(feld);
        felder.AddToLayer(feld);
        return feld;
    }
    // Paints the full picture. The frame is filled with gray first so that nothing from an earlier
    // picture is counted, and a copy is returned so that the next paint leaves the result alone.
    QImage paint()
    {
        view.Frame().fill(Qt::gray);
        painter->Paint(false);
        return view.Frame().copy();
    }
    // The frame pixel of a point given relative to where the area was painted last.
    QPoint pixelOf(const TLayoutBereich* Bereich, float X, float Y) const
    {
        // PaintRect comes from the last paint, so a point has to be looked up after the picture it
        // is meant for.
        const QPointF p = view.LayoutToDevice().map(QPointF(Bereich->PaintRect().X + X, Bereich->PaintRect().Y + Y));
        return p.toPoint();
    }
    bool redAt(const QImage& Frame, const TLayoutBereich* Bereich, float X, float Y) const
    {
        return nearColour(Frame.pixel(pixelOf(Bereich, X, Y)), Red);
    }
};

} // namespace

// The field covers 100 to 200 both ways, so its middle is (150, 150). Turned by 180 degrees within
// its panel, the middle lands at (w - 150, h - 150). Both points are checked, which also rules out
// a field painted twice.
TEST_F(FWKPainterTest, BackPanelOfTheOutsideSpreadShowsUpsideDown)
{
    TFWKBereich* back = area(1);
    TFWKBereich* front = area(0);
    ASSERT_EQ(back->SeitenTyp(), stSeite4);
    ASSERT_EQ(front->SeitenTyp(), stSeite1);
    ASSERT_TRUE(back->FlipShow());
    redField(back);
    redField(front);
    const float w = back->Breite(), h = back->Hoehe();

    const QImage frame = paint();
    EXPECT_TRUE(redAt(frame, back, w - 150, h - 150)) << "turned onto the far corner of its panel";
    EXPECT_FALSE(redAt(frame, back, 150, 150));
    EXPECT_TRUE(redAt(frame, front, 150, 150)) << "the front stays upright";
    EXPECT_FALSE(redAt(frame, front, front->Breite() - 150, front->Hoehe() - 150));

    // Without the flag both panels are upright.
    back->SetFlipShow(false);
    const QImage upright = paint();
    EXPECT_TRUE(redAt(upright, back, 150, 150));
    EXPECT_FALSE(redAt(upright, back, w - 150, h - 150));
    EXPECT_TRUE(redAt(upright, front, 150, 150));
}

TEST_F(FWKPainterTest, MovingFrameOfTheBackPanelIsTurnedToo)
{
    TFWKBereich* back = area(1);
    TFeldFlaeche* feld = redField(back);
    helper.AddSelBuffer(feld, true);
    AktFeld = feld;
    painter->StartMoving(false);
    feld->StartMoving();
    // A move by nothing: the dragged field must appear exactly where the still picture shows it,
    // so the same two points can be checked.
    feld->ChangePos(0, 0, false);
    // The frame is cleared by hand, because paint() makes the full picture and this test needs the
    // one of a running move.
    view.Frame().fill(Qt::gray);
    painter->Paint(true);
    const QImage frame = view.Frame().copy();
    EXPECT_TRUE(redAt(frame, back, back->Breite() - 150, back->Hoehe() - 150));
    EXPECT_FALSE(redAt(frame, back, 150, 150));
    painter->EndMoving();
}

TEST_F(FWKPainterTest, DraftViewPaintsNoBackgroundInAnyPicture)
{
    karte.AussenS()->Fuellung()->SetBGColor(Green);
    karte.AussenS()->Fuellung()->SetDoFill(true);
    const QRect all(0, 0, view.Frame().width(), view.Frame().height());
    // Shows first that the fill can be seen at all; without this the zeros below would prove
    // nothing.
    ASSERT_GT(countColour(paint(), Green, all), 1000) << "the page fill shows outside draft view";

    ViewSwitches.Entwurf = true;
    EXPECT_EQ(countColour(paint(), Green, all), 0);
    // The pictures of a move and of a guide-line drag.
    TFeldFlaeche* feld = redField(area(0));
    helper.AddSelBuffer(feld, true);
    AktFeld = feld;
    painter->StartMoving(false);
    painter->Paint(true);
    // The background buffer is checked apart from the frame, since a fill kept in it would return
    // with each step of the move.
    EXPECT_EQ(countColour(painter->BmpBackground(), Green, all), 0);
    EXPECT_EQ(countColour(view.Frame(), Green, all), 0);
    painter->EndMoving();
    painter->StartLineMoving(false);
    painter->Paint(true);
    EXPECT_EQ(countColour(painter->BmpLineMoving(), Green, all, 60), 0);
    EXPECT_EQ(countColour(view.Frame(), Green, all), 0);
    painter->EndLineMoving();
}

TEST_F(FWKPainterTest, TextEditingHidesMarksBleedAndHatching)
{
    karte.SetAnschnitt(50, 50, 50, 50);
    // The bleed has to be given a size and switched on before its lines can show.
    karte.SetAnschnitte(true);
    // Paints just the work space onto a white image with the view's own transform, so whatever is
    // not white is marks, bleed or hatching. The inner scope ends the graphics object before the
    // image is handed out.
    const auto workspace = [&] {
        QImage image(view.Frame().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            TMyGraphics g(&image, false, true);
            const TGPMatrix m(view.LayoutToDevice());
            g.SetTransform(&m);
            painter->PaintWorkSpace(g);
        }
        return image;
    };
    const QRect all(0, 0, view.Frame().width(), view.Frame().height());
    // All pixels less the exactly white ones; tolerance 0 lets even a faint line count.
    const int furniture = all.width() * all.height() - countColour(workspace(), 0xFFFFFFFF, all, 0);
    ASSERT_GT(furniture, 100) << "margin marks, bleed lines and hatching show normally";
    EditTextPathAktiv = true;
    EXPECT_EQ(countColour(workspace(), 0xFFFFFFFF, all, 0), all.width() * all.height());
    // The first flag is cleared before the second is set, so each is shown to hide the marks by
    // itself.
    EditTextPathAktiv = false;
    EditTextRectAktiv = true;
    EXPECT_EQ(countColour(workspace(), 0xFFFFFFFF, all, 0), all.width() * all.height());
}

TEST_F(FWKPainterTest, FoldSeparatorsOnlyInSpreadsWithTheSwitchOn)
{
    const QRect all(0, 0, view.Frame().width(), view.Frame().height());
    ASSERT_GT(countColour(paint(), Navy, all, 10), 20);
    ViewSwitches.MarkTrenner = false;
    EXPECT_EQ(countColour(paint(), Navy, all, 10), 0);
    // The move feedback draws them too, and leaves them out alike.
    TFeldFlaeche* feld = redField(area(0));
    helper.AddSelBuffer(feld, true);
    AktFeld = feld;
    painter->StartMoving(false);
    painter->Paint(true);
    EXPECT_EQ(countColour(view.Frame(), Navy, all, 10), 0);
    // The switch is turned back on while the move is still running; the next picture must follow
    // it without a new start.
    ViewSwitches.MarkTrenner = true;
    painter->Paint(true);
    EXPECT_GT(countColour(view.Frame(), Navy, all, 10), 20);
    painter->EndMoving();
    // Never in the view of one area.
    AktSeitenTyp = stSeite1;
    // The separators are switched on again at this point, so the zero below comes from the
    // single-area view and not from the switch.
    AktBereich = area(0);
    EXPECT_EQ(countColour(paint(), Navy, all, 10), 0);
}

TEST_F(FWKPainterTest, WithoutAreaOrSpreadOnlyHandlesOnWhite)
{
    TFeldFlaeche* feld = redField(area(0));
    AktSeitenTyp = stSeite1;
    AktBereich = nullptr;
    // One pixel less at the right and bottom keeps the edge of the clip out of the count.
    const QRect sheet = view.PaintClip().adjusted(0, 0, -1, -1);
    QImage frame = paint();
    EXPECT_EQ(countColour(frame, 0xFFFFFFFF, sheet, 3), sheet.width() * sheet.height());

    helper.AddSelBuffer(feld, true);
    frame = paint();
    // The field's corners in pixels, widened by 12 on each side to make room for the handles
    // around it.
    const QRect fieldBox = QRect(pixelOf(area(0), 100, 100), pixelOf(area(0), 200, 200)).adjusted(-12, -12, 12, 12);
    int outside = 0, inside = 0;
    // Sorts the pixels that are not white by whether they lie in the widened field box; the
    // conditional picks which counter to raise.
    for (int y = sheet.top(); y <= sheet.bottom(); ++y)
        for (int x = sheet.left(); x <= sheet.right(); ++x)
            if (!nearColour(frame.pixel(x, y), 0xFFFFFFFF, 3))
                ++(fieldBox.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 0) << "the handles";
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(countColour(frame, Red, fieldBox, 10), 0) << "no field painted";
}

TEST_F(FWKPainterTest, SpreadPicture)
{
    karte.AussenS()->Fuellung()->SetBGColor(0xFFE8F0FF);
    karte.AussenS()->Fuellung()->SetDoFill(true);
    redField(area(1));
    redField(area(0));
    TFeldFlaeche* inner = redField(area(1, 1));
    inner->InnerFill()->SetBGColor(0xFF3060C0);
    // Room for two frames side by side with a gap of 10 pixels, saved for a look by eye.
    QImage picture(view.Frame().width() * 2 + 10, view.Frame().height(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.drawImage(0, 0, paint());
    showSpread(stInnenS);
    p.drawImage(view.Frame().width() + 10, 0, paint());
    p.end();
    fwktest::savePng(picture, QStringLiteral("spread-klappquer.png"));
    // The frame still holds the inside spread, painted last, so the blue field's middle can be
    // checked without painting again.
    EXPECT_TRUE(nearColour(view.Frame().pixel(pixelOf(area(1, 1), 150, 150)), 0xFF3060C0));
}
