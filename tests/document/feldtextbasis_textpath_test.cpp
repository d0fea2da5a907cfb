// Text field base: editing the text's curve under the mouse (cursor table, adding, deleting and dragging points,
// rotated fields) and drawing the field in that mode; the default points are shared until a field changes one.
#include "tests/document/document_fixtures.h"
#include "tests/document/textpath_support.h"

#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/fieldbase/feldtextbasis.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/basics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gppath.h"
#include "texteffects/textinfo.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace doctest;

namespace {

class PathTextFeld : public TFeldTextBasis {
public:
    PathTextFeld(TLayoutBereich* Bereich, TPreviewBasis* Preview, float X, float Y)
        : TFeldTextBasis(Bereich, Preview, X, Y)
    {
        SetFeldType(ftText);
    }
};

const TTextPointList Curve4{{0, 0.5f}, {0.33f, 0.2f}, {0.66f, 0.8f}, {1, 0.5f}};

struct TextPathTest : AreaPaintTest {
    std::unique_ptr<PathTextFeld> feld;

    // Rotate in degrees.
    void make(TPreviewBasis* Preview = nullptr, double Rotate = 0)
    {
        feld = std::make_unique<PathTextFeld>(area(), Preview, 300, 250);
        feld->SetWidth(600);
        feld->SetHeight(400);
        feld->EndChanging();
        feld->SetIstNeu(false);
        feld->SetTextRect(TGPRectF(-300, -200, 600, 400));
        TTextInfo* info = feld->TextInfo();
        info->SetTextRichtung(trGeschwungen);
        info->SetTextPfadTyp(tptKurve);
        info->SetCurvePts(Curve4);
        if (Rotate != 0)
            feld->SetRotate(Rotate * std::numbers::pi / 180);
    }

    TGPPointF at(float fx, float fy) const { return textpathtest::At(*feld, feld->TextRect(), fx, fy); }
    TGPPointF onCurve() const { return textpathtest::OnCurve(*feld, *feld->TextInfo(), feld->TextRect()); }

    int move(const TGPPointF& p, bool add = false, bool del = false)
    {
        return feld->EditTextPathMouseMove(p, add, del);
    }
};

} // namespace

TEST_F(TextPathTest, CursorTableOfTheFreeCurve)
{
    make();
    EXPECT_TRUE(feld->CanEditTextPath());
    EXPECT_FALSE(feld->CanEditTextRect());
    // End points can be moved, never deleted.
    EXPECT_EQ(move(at(0, 0.5f), true, true), CR_VertCtrlPtr);
    EXPECT_EQ(feld->AktCtrlPoint(), 0);
    EXPECT_EQ(move(at(1, 0.5f), true, true), CR_VertCtrlPtr);
    EXPECT_EQ(feld->AktCtrlPoint(), -1);
    // Inner points: deleted with the delete button while more than three remain, else moved.
    EXPECT_EQ(move(at(0.33f, 0.2f)), CR_MoveCtrlPtr);
    EXPECT_EQ(feld->AktCtrlPoint(), 1);
    EXPECT_EQ(move(at(0.66f, 0.8f), false, true), CR_DelCtrlPtr);
    EXPECT_EQ(feld->AktCtrlPoint(), 2);
    // Between the points: a new point on the curve with the add button, else the default cursor.
    EXPECT_EQ(move(onCurve(), true), CR_AddCtrlPtr);
    EXPECT_EQ(feld->AktCtrlPoint(), -2);
    EXPECT_EQ(move(onCurve()), crDefault);
    EXPECT_EQ(move(at(0.5f, 0.05f), true), crDefault);

    // Three points: the inner one is only moved.
    feld->TextInfo()->SetCurvePts({{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}});
    EXPECT_EQ(move(at(0.5f, 0.2f), false, true), CR_MoveCtrlPtr);
}

TEST_F(TextPathTest, CursorTableOfTheFixedBeziers)
{
    make();
    for (const textpathtest::TFixedBezier& c : textpathtest::FixedBeziers) {
        SCOPED_TRACE(int(c.typ));
        TTextInfo* info = feld->TextInfo();
        const TTextPointList pts = textpathtest::SetZigZag(*info, c);
        EXPECT_TRUE(feld->CanEditTextPath());
        EXPECT_EQ(move(at(0, 0.8f), true, true), CR_VertCtrlPtr);
        EXPECT_EQ(move(at(pts.back().X, pts.back().Y), true, true), CR_VertCtrlPtr);
        EXPECT_EQ(move(at(pts[1].X, pts[1].Y), true, true), CR_MoveCtrlPtr);
        EXPECT_EQ(move(at(0.5f, 0.5f), true, true), crDefault);
        // No click changes the number of points of a fixed curve.
        EXPECT_FALSE(feld->EditTextPathMouseDown(at(0.5f, 0.5f), true, false));
        move(at(pts[1].X, pts[1].Y));
        EXPECT_FALSE(feld->EditTextPathMouseDown(at(pts[1].X, pts[1].Y), false, true));
        EXPECT_EQ(info->CurvePts().size(), 4u);
    }
    feld->TextInfo()->SetTextRichtung(trNormal);
    EXPECT_FALSE(feld->CanEditTextPath());
}

TEST_F(TextPathTest, MouseDownAnswersTrueForEveryClickThatAsksForAChange)
{
    // At 400 % a control point's square is 33 layout units wide on each side.
    TestPreview preview(400, 1);
    make(&preview);
    const TGPPointF mid = onCurve();
    // A point is added on the curve.
    feld->EditTextPathMouseMove(mid, true, false);
    preview.Invalidated.clear();
    EXPECT_TRUE(feld->EditTextPathMouseDown(mid, true, false));
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 5u);
    EXPECT_FALSE(preview.Invalidated.empty());

    // A click beside the curve adds nothing, but it asked for a point: the caller records and repaints.
    feld->EditTextPathMouseMove(at(0.5f, 0.02f), true, false);
    EXPECT_TRUE(feld->EditTextPathMouseDown(at(0.5f, 0.02f), true, false));
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 5u);

    // On a control point with both buttons: the inner point is deleted, an end point never.
    feld->EditTextPathMouseMove(at(0.33f, 0.2f), true, true);
    EXPECT_TRUE(feld->EditTextPathMouseDown(at(0.33f, 0.2f), true, true));
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 4u);
    feld->EditTextPathMouseMove(at(0, 0.5f), true, true);
    EXPECT_FALSE(feld->EditTextPathMouseDown(at(0, 0.5f), true, true));
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 4u);

    // Three points stay three; the click still answers True.
    feld->TextInfo()->SetCurvePts({{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}});
    feld->EditTextPathMouseMove(at(0.5f, 0.2f), false, true);
    EXPECT_TRUE(feld->EditTextPathMouseDown(at(0.5f, 0.2f), false, true));
    // Neither button down: no change asked, none made.
    EXPECT_FALSE(feld->EditTextPathMouseDown(at(0.5f, 0.2f), false, false));
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 3u);
}

TEST_F(TextPathTest, ARotatedFieldFindsThePointAtTheSamePlace)
{
    make(nullptr, 30);
    ASSERT_NE(feld->Angle(), 0);
    EXPECT_EQ(move(at(0.33f, 0.2f)), CR_MoveCtrlPtr);
    EXPECT_EQ(feld->AktCtrlPoint(), 1);
    EXPECT_EQ(move(at(1, 0.5f)), CR_VertCtrlPtr);
    EXPECT_EQ(feld->AktCtrlPoint(), -1);

    // Dragging puts the point under the mouse, in the field's own coordinates.
    move(at(0.66f, 0.8f));
    feld->EditTextPathPointMove(at(0.7f, 0.9f));
    const TGPPointF moved = feld->TextInfo()->CurvePts()[2];
    EXPECT_NEAR(moved.X, 0.7f, 1e-3);
    EXPECT_NEAR(moved.Y, 0.9f, 1e-3);
    // With no point under the mouse nothing moves.
    move(at(0.5f, 0.02f));
    feld->EditTextPathPointMove(at(0.2f, 0.2f));
    EXPECT_EQ(feld->TextInfo()->CurvePts()[2].X, moved.X);
}

namespace {

bool isBlue(QColor c)
{
    return c.blue() > 180 && c.red() < 120 && c.green() < 120;
}

bool isBlack(QRgb c)
{
    return qRed(c) < 70 && qGreen(c) < 70 && qBlue(c) < 70;
}

} // namespace

// Control points keep one size on the screen at every zoom and pixel ratio, and the mouse finds them within it.
TEST_F(TextPathTest, ControlPointsHaveOneScreenSizeAtEveryZoom)
{
    for (const int zoom : {50, 100, 250})
        for (const double dpr : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " dpr " << dpr);
            TestPreview preview(zoom, dpr, QSize(700, 500));
            make(&preview);
            auto g = WindowGraphics(preview);
            feld->DrawEditTextPath(*g, float(zoom) / 100, false);
            g.reset();
            // The inner point's dot: its black pixels around the point's place on the frame.
            const QPointF centre = preview.LayoutToDevice().map(QPointF(at(0.33f, 0.2f).X, at(0.33f, 0.2f).Y));
            const int reach = int(30 * dpr);
            QRect dot;
            for (int y = int(centre.y()) - reach; y <= int(centre.y()) + reach; ++y)
                for (int x = int(centre.x()) - reach; x <= int(centre.x()) + reach; ++x)
                    if (preview.FFrame.rect().contains(x, y) && isBlack(preview.FFrame.pixel(x, y)))
                        dot |= QRect(x, y, 1, 1);
            EXPECT_NEAR(dot.width() / dpr, 11, 2);
            EXPECT_NEAR(dot.height() / dpr, 11, 2);
            // The mouse finds the point 4 screen pixels away, not 8.
            const double unitsPerPixel = dpr / preview.Scale();
            const TGPPointF p = at(0.33f, 0.2f);
            move(TGPPointF(p.X + float(4 * unitsPerPixel), p.Y));
            EXPECT_EQ(feld->AktCtrlPoint(), 1);
            move(TGPPointF(p.X + float(8 * unitsPerPixel), p.Y));
            EXPECT_NE(feld->AktCtrlPoint(), 1);
            if (zoom == 250 && dpr == 1.0)
                fwktest::savePng(preview.FFrame, QStringLiteral("textpath-edit-zoom250.png"));
        }
}

TEST_F(TextPathTest, EditModeDrawsRectangleAndPathAndTheTextOnlyWhenItIsNotBlank)
{
    TestPreview preview(200, 1);
    make(&preview, 20);
    feld->SetText(QStringLiteral("Hallo Welt"));
    auto draw = [&](bool ShowText) {
        preview.FFrame.fill(Qt::white);
        auto g = WindowGraphics(preview);
        feld->DrawEditTextPath(*g, float(preview.Scale()), ShowText);
        return preview.FFrame.copy();
    };
    const QImage released = draw(true);
    EXPECT_GT(textpathtest::CountPixels(released, isBlue), 50);
    EXPECT_GT(textpathtest::CountPixels(released, textpathtest::IsOutlineRed), 50);

    // Button held: the point is dragged and the curve follows; drawn without the text.
    move(at(0.66f, 0.8f));
    feld->EditTextPathPointMove(at(0.6f, 0.95f));
    const QImage held = draw(false);
    EXPECT_EQ(textpathtest::CountPixels(held, isBlue), 0);
    EXPECT_GT(textpathtest::CountPixels(held, textpathtest::IsOutlineRed), 50);

    QImage both(held.width() * 2, held.height(), QImage::Format_ARGB32);
    QPainter p(&both);
    p.drawImage(0, 0, held);
    p.drawImage(held.width(), 0, released);
    p.end();
    fwktest::savePng(both, QStringLiteral("textpath-edit.png"));

    // A text of blanks: no outline of the text, but the rectangle and the path.
    feld->SetText(QStringLiteral("   "));
    const QImage blank = draw(true);
    EXPECT_EQ(textpathtest::CountPixels(blank, isBlue), 0);
    EXPECT_GT(textpathtest::CountPixels(blank, textpathtest::IsOutlineRed), 50);
    EXPECT_GT(
        textpathtest::CountPixels(blank, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }),
        50);
}

TEST_F(TextPathTest, FieldsShareTheDefaultPointsUntilOneIsEdited)
{
    TFileVersionGuard guard(19, 37);
    PathTextFeld a(area(), nullptr, 300, 250), b(area(), nullptr, 300, 250);
    const TTextPointList defaults = b.TextInfo()->Bezier4Pts();
    // New fields, and fields read back with the default points, hold no copy of their own.
    EXPECT_EQ(&a.TextInfo()->Bezier4Pts(), &b.TextInfo()->Bezier4Pts());
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer);
        a.TextInfo()->Write(writer);
    }
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    TTextInfo read;
    {
        TReader reader(&buffer);
        read.Read(reader);
    }
    EXPECT_EQ(&read.Bezier4Pts(), &b.TextInfo()->Bezier4Pts());

    // Dragging a point of one field moves it there alone.
    a.SetTextRect(TGPRectF(-300, -200, 600, 400));
    a.TextInfo()->SetTextRichtung(trGeschwungen);
    a.TextInfo()->SetTextPfadTyp(tptBezier4);
    a.TextInfo()->PointMove(TGPPointF(0, 0), a.TextRect(), 1);
    EXPECT_NE(a.TextInfo()->Bezier4Pts(), defaults);
    EXPECT_EQ(a.TextInfo()->Bezier4Pts()[1].X, 0.5f);
    EXPECT_EQ(b.TextInfo()->Bezier4Pts(), defaults);
    EXPECT_EQ(read.Bezier4Pts(), defaults);
    EXPECT_EQ(TTextInfo().Bezier4Pts(), defaults);
    // So does adding or deleting a point of the free curve, and a copy keeps the edited points.
    a.TextInfo()->SetTextPfadTyp(tptKurve);
    b.TextInfo()->SetCurvePts(Curve4);
    TTextInfo copy(b.TextInfo());
    b.TextInfo()->PointDel(1);
    EXPECT_EQ(b.TextInfo()->CurvePts().size(), Curve4.size() - 1);
    EXPECT_EQ(copy.CurvePts(), Curve4);
    EXPECT_EQ(a.TextInfo()->CurvePts(), TTextInfo().CurvePts());
}
