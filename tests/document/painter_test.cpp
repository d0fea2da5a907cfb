// The workspace painter: composed drag frames, cached pictures, helpers and markers, modes and keys, text editing.
#include "tests/common/canvas.h"
#include "tests/document/layer_fixtures.h"

#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/painter/painter.h"
#include "drawing/mygraphics.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// A field that records how the painter asks for its text editor.
class EditFeld : public TestFeld {
public:
    using TestFeld::TestFeld;
    void DrawEditTextPath(TMyGraphics& Graphics, float Scale, bool ShowText) override
    {
        Calls << ShowText;
        Origin = Graphics.worldToDevice().map(QPointF(0, 0));
    }
    QList<bool> Calls;
    QPointF Origin;
};

bool nearPainted(QRgb a, QRgb b, int tolerance = 12)
{
    return fwktest::nearRgb(a, b, tolerance);
}

struct PainterTest : ::testing::Test {
    LayerEnv env;
    TestPreview preview{100, 1, QSize(500, 360)};
    std::unique_ptr<TLayoutSeite> seite;
    std::unique_ptr<TPainter> painter;
    TestFeld* bottom = nullptr;
    TestFeld* moved = nullptr;
    TestFeld* top = nullptr;
    const TCurrentDocumentGuard document;

    void SetUp() override
    {
        seite = std::make_unique<TLayoutSeite>(&preview, &env.layout, env.layout.GetBlatt(0), 0, QStringLiteral("S"));
        seite->FLinien()->UpdatePosition(TGPRectF(0, 0, 2000, 1500));
        AktSeite = seite.get();
        AktLayers = seite->Layers();
        AktGitter = seite->Gitter();
        AktFuehrungslinien = seite->FLinien();
        painter = std::make_unique<TPainter>(&preview);
        Painter = painter.get();
    }
    void TearDown() override
    {
        Painter = nullptr;
        painter.reset();
        AktSeite = nullptr;
    }

    TestFeld* add(TestFeld* f, uint32_t Color)
    {
        f->FColor = Color;
        f->SetPreview(&preview);
        seite->Layers()->AktLayer()->AddFeld(f, nullptr);
        return f;
    }

    // Blue behind, red moved, green in front overlapping the red one's old place; the red one is selected.
    void scene()
    {
        TLayoutBereich* area = env.layout.Area(0, 0);
        bottom = add(env.Field(area, 100, 100, 300, 200), 0xFF0000FF);
        moved = add(env.Field(area, 500, 100, 300, 200), 0xFFFF0000);
        top = add(env.Field(area, 700, 200, 300, 200), 0xFF00FF00);
        env.helper.AddSelBuffer(moved, true);
        AktFeld = moved;
    }
};

} // namespace

TEST_F(PainterTest, MovingFrameLayersBackgroundMovedFieldsForegroundAndGrid)
{
    scene();
    painter->StartMoving(true);
    EXPECT_TRUE(painter->Moving());
    EXPECT_EQ(HintText,
              QStringLiteral("~Ein~ Objekt mit der Maus verschieben. Mit ~Strg~ nur horizontal oder vertikal. "
                             "~Umschalt~ + Ziehen löst Objekt von diagonalen Linien."));
    moved->StartMoving();
    moved->ChangePos(0, 400, false); // now 500..800 × 500..700
    painter->Paint(true);
    fwktest::savePng(preview.Frame(), QStringLiteral("painter_moving.png"));

    EXPECT_TRUE(nearPainted(Probe(preview, 1225, 875), qRgb(0xF0, 0xF0, 0xF0))); // workspace grey between grid lines
    EXPECT_TRUE(nearPainted(Probe(preview, 225, 225), qRgb(0, 0, 255)));         // behind the selection
    EXPECT_TRUE(nearPainted(Probe(preview, 625, 625), qRgb(255, 0, 0)));         // the moved field at its new place
    // In front, at alpha 128 at most: green over the workspace grey, not pure green.
    const QRgb front = Probe(preview, 925, 325);
    EXPECT_GT(qGreen(front), 180);
    EXPECT_GT(qRed(front), 90);
    EXPECT_LT(qRed(front), 150);
    // The moved field's old place shows the workspace (green half over it where they overlap).
    EXPECT_TRUE(nearPainted(Probe(preview, 525, 125), qRgb(0xF0, 0xF0, 0xF0)));
    // A grid line darkens its column.
    int dark = 0;
    for (int y = 0; y < 300; ++y)
        if (qRed(preview.Frame().pixel(int(1150 * 96 / 254), y)) < 200
            || qRed(preview.Frame().pixel(int(1150 * 96 / 254) + 1, y)) < 200)
            ++dark;
    EXPECT_GT(dark, 20);

    // Ending the move frees background and foreground but keeps the grid; the next move makes all three again.
    painter->EndMoving();
    EXPECT_TRUE(painter->BmpBackground().isNull());
    EXPECT_TRUE(painter->BmpForeground().isNull());
    EXPECT_FALSE(painter->BmpGitter().isNull());
    EXPECT_EQ(moved->MoveBitmap(), nullptr);
    painter->StartMoving(false);
    painter->Paint(true);
    EXPECT_FALSE(painter->BmpBackground().isNull());
    EXPECT_FALSE(painter->BmpForeground().isNull());
    EXPECT_NE(moved->MoveBitmap(), nullptr);
}

TEST_F(PainterTest, ZoomDuringAMoveRebuildsTheWorkspaceButKeepsTheMovePictures)
{
    scene();
    painter->StartMoving(false);
    painter->Paint(true);
    const TGPBitmap* picture = moved->MoveBitmap();
    preview.FZoom = 200;
    painter->AfterZooming();
    painter->Paint(true);
    EXPECT_EQ(moved->MoveBitmap(), picture);
    EXPECT_TRUE(nearPainted(Probe(preview, 225, 225), qRgb(0, 0, 255)));
    EXPECT_TRUE(nearPainted(Probe(preview, 390, 280), qRgb(0, 0, 255)));

    // A size drag makes its move pictures again after scrolling.
    painter->EndMoving();
    painter->StartSizing(false);
    painter->Paint(true);
    // Mark the picture: one made again does not carry the mark (comparing addresses would not show
    // it, as a new picture may well be allocated where the freed one was).
    ASSERT_NE(moved->MoveBitmap(), nullptr);
    const TARGB mark = 0xFF123456;
    moved->MoveBitmap()->SetPixel(0, 0, mark);
    painter->AfterScrolling();
    painter->Paint(true);
    ASSERT_NE(moved->MoveBitmap(), nullptr);
    TARGB corner = 0;
    moved->MoveBitmap()->GetPixel(0, 0, corner);
    EXPECT_NE(corner, mark);
}

TEST_F(PainterTest, AlignmentLinesAndMarkerSizes)
{
    TLayoutBereich* area = env.layout.Area(0, 0);
    add(env.Field(area, 300, 300, 200, 100), 0xFF0000FF); // above, the same left edge, top at 300
    TestFeld* akt = add(env.Field(area, 300, 500, 400, 200), 0xFFFF0000);
    AktFeld = akt;
    for (int zoom : {100, 200}) {
        QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            TMyGraphics g(&image, false, true);
            // Two pixels per layout unit, the field's left edge at pixel 100.
            const TGPMatrix m(QTransform::fromScale(2, 2) * QTransform::fromTranslate(-500, -500));
            g.SetTransform(&m);
            painter->PaintAlignLines(g, zoom);
            painter->PaintTouchPos(g, zoom, tpMiddleCenter, nullptr);
        }
        fwktest::savePng(image, QStringLiteral("painter_alignlines_%1.png").arg(zoom));
        const double f = 100.0 / zoom;
        // The left line runs at x 300 (pixel 100) from y 300 to 700 (pixels 100 to 900).
        auto lit = [&](int x, int y) { return qRed(image.pixel(x, y)) > 60 || qGreen(image.pixel(x, y)) > 60; };
        EXPECT_TRUE(lit(100, 150));
        EXPECT_TRUE(lit(100, 850));
        EXPECT_FALSE(lit(100, 80));
        // Its width: 3 units, 6 pixels at zoom 100.
        int width = 0;
        for (int x = 90; x < 110; ++x)
            width += lit(x, 150) ? 1 : 0;
        EXPECT_NEAR(width, 6 * f, 1.5) << zoom;
        // The "+" at the field's centre (500, 600) = pixel (500, 700): arms of 10 units, red 4 over white 8.
        int arm = 0, red = 0, stroke = 0;
        for (int x = 400; x < 600; ++x)
            arm += lit(x, 700) ? 1 : 0;
        // A column through the horizontal arm, clear of the vertical one.
        const int column = 500 + int(14 * f);
        for (int y = 680; y < 720; ++y) {
            const QRgb p = image.pixel(column, y);
            red += qRed(p) > 200 && qGreen(p) < 60 ? 1 : 0;
            stroke += qRed(p) > 60 ? 1 : 0;
        }
        EXPECT_NEAR(arm, 40 * f, 2) << zoom;
        EXPECT_NEAR(red, 8 * f, 2) << zoom;
        EXPECT_NEAR(stroke, 16 * f, 2) << zoom;
    }
}

TEST_F(PainterTest, KeysNeedASelectionAndNoButton)
{
    int ctrl = 17, shift = 16;
    painter->KeyDown(ctrl, {});
    EXPECT_FALSE(painter->Moving());
    scene();
    painter->KeyDown(ctrl, ssLeft);
    EXPECT_FALSE(painter->Moving());
    painter->KeyDown(ctrl, {});
    EXPECT_TRUE(painter->Moving());
    painter->KeyUp(ctrl, {});
    EXPECT_FALSE(painter->Moving());
    painter->KeyDown(shift, {});
    EXPECT_TRUE(painter->Sizing());
    painter->KeyUp(shift, {});
    EXPECT_FALSE(painter->Sizing());
}

TEST_F(PainterTest, TextEditingHidesTheTextWhileTheButtonIsHeldAndTurnsFlippedAreas)
{
    TLayoutBereich* area = env.layout.Area(0, 0);
    auto* feld = new EditFeld(area, &preview, 100, 100);
    env.felder.Add(feld);
    seite->Layers()->AktLayer()->AddFeld(feld, nullptr);
    AktFeld = feld;
    EditTextPathAktiv = true;
    painter->Paint(true);
    painter->Paint(false);
    EXPECT_EQ(feld->Calls, (QList<bool>{false, true}));
    const QPointF plain = feld->Origin;

    area->SetFlipShow(true);
    painter->Paint(false);
    const QPointF turned = preview.LayoutToDevice().map(QPointF(area->Breite(), area->Hoehe()));
    EXPECT_NEAR(feld->Origin.x(), turned.x(), 0.5);
    EXPECT_NEAR(feld->Origin.y(), turned.y(), 0.5);
    // Shown alone, the area is not turned.
    AktBereich = area;
    painter->Paint(false);
    EXPECT_NEAR(feld->Origin.x(), plain.x(), 0.5);
    area->SetFlipShow(false);
}

TEST_F(PainterTest, LineDraggingShowsTheWorkspaceGreyUnderTheLines)
{
    scene();
    seite->FLinien()->SetSichtbar(true);
    seite->FLinien()->CreateNewLine(seite->SeitenID(), 0, 800, 0);
    painter->StartLineMoving(true);
    EXPECT_TRUE(painter->LineMoving());
    painter->Paint(true);
    fwktest::savePng(preview.Frame(), QStringLiteral("painter_linemoving.png"));
    const QRgb blue = Probe(preview, 225, 225);
    EXPECT_EQ(qRed(blue), qGreen(blue));
    EXPECT_EQ(qGreen(blue), qBlue(blue));
    const QRgb line = Probe(preview, 1000, 800);
    EXPECT_GT(qRed(line), qBlue(line) + 60) << std::hex << line; // the active line in its red
    painter->EndLineMoving();
    EXPECT_FALSE(painter->LineMoving());
    EXPECT_TRUE(painter->BmpLineMoving().isNull());
}

// A dragged line over the page's height is filled in slabs of device rows. On a screen of twice the pixel density it
// shows where it does on a plain one, and nothing shows at twice its place.
TEST_F(PainterTest, LineDraggingShowsTheLinesInTheirPlaceAtTwiceTheDensity)
{
    scene();
    seite->FLinien()->SetSichtbar(true);
    seite->FLinien()->CreateNewLine(seite->SeitenID(), 600, 0, 90);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        TestPreview screen{100, ratio, QSize(500, 360)};
        TPainter onScreen(&screen);
        Painter = &onScreen;
        onScreen.StartLineMoving(true);
        onScreen.Paint(true);
        fwktest::savePng(screen.Frame(), QStringLiteral("painter_linemoving_ratio_%1.png").arg(ratio));
        for (const float y : {50.0f, 500.0f, 900.0f}) {
            const QRgb line = Probe(screen, 600, y), beside = Probe(screen, 650, y), twice = Probe(screen, 1200, y);
            EXPECT_GT(qRed(line), qBlue(line) + 60) << y << " " << std::hex << line;
            EXPECT_EQ(qRed(beside), qBlue(beside)) << y << " " << std::hex << beside;
            EXPECT_EQ(qRed(twice), qBlue(twice)) << y << " " << std::hex << twice;
        }
        onScreen.EndLineMoving();
    }
    Painter = painter.get();
}

TEST_F(PainterTest, PaintRunsNoEvents)
{
    scene();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    painter->StartMoving(false);
    painter->Paint(true);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(PainterTest, WorkspacePicture)
{
    scene();
    TFuehrungslinien* linien = seite->FLinien();
    linien->SetSichtbar(true);
    linien->CreateNewLine(seite->SeitenID(), 0, 500, 0);
    linien->CreateNewLine(seite->SeitenID(), 1200, 0, 90);
    linien->CreateNewLine(seite->SeitenID(), 200, 1400, -30);
    linien->ClearAktLinie();
    AktGitter->Einfangen = true;
    // A field above the moved one with the same left edge gives an alignment line.
    add(env.Field(env.layout.Area(0, 0), 500, 800, 250, 150), 0xFFFFA000);

    QImage sheet;
    for (int zoom : {100, 200}) {
        preview.FZoom = zoom;
        preview.FOrigin = zoom == 100 ? QPointF(0, 0) : QPointF(300, 300);
        linien->UpdateZoom(zoom);
        painter->AfterZooming();
        painter->StartMoving(false);
        moved->StartMoving();
        linien->StartObjMoving();
        // Dragged down in small steps until the horizontal guide line at 500 holds it.
        const float startY = moved->RotBounds().Y;
        for (int step = 0; step < 100 && linien->TouchPos() == tpNone; ++step) {
            float dx = 0, dy = 5;
            linien->FeldEinfangen(moved, dx, dy, false);
            moved->ChangePos(dx, dy, false);
        }
        // The bottom edge reaches the band first.
        EXPECT_EQ(moved->RotBounds().Y + moved->RotBounds().Height, 500);
        EXPECT_EQ(linien->TouchPos(), tpBottomLeft);
        painter->Paint(true);
        if (sheet.isNull()) {
            sheet = QImage(preview.Frame().width() * 2 + 10, preview.Frame().height(), QImage::Format_RGB32);
            sheet.fill(Qt::black);
        }
        QPainter(&sheet).drawImage(zoom == 100 ? 0 : preview.Frame().width() + 10, 0, preview.Frame());
        linien->EndObjMoving();
        painter->EndMoving();
        moved->ChangePos(0, startY - moved->RotBounds().Y, false);
    }
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("workspace.png")));
}
