// Graphic-text field: editing its text path on the page (cursor table, points added, deleted and dragged, turned
// fields), the edit-mode drawing and the cached picture after a move or a size change.
#include "tests/common/test_support.h"
#include "tests/fields/grafiktext_fixtures.h"

#include "document/docstate.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpbitmap.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace grafiktexttest;

namespace {

constexpr float EditScale = 0.4f; // pixels per tenth of a millimetre

struct GrafikTextEditTest : GrafikTextTest {
    QImage frame{480, 280, QImage::Format_ARGB32_Premultiplied};

    // The edit mode as the layout window draws it; sets the rectangle the mouse operations work in.
    QImage draw(bool ShowText)
    {
        frame.fill(Qt::white);
        TMyGraphics g(&frame, false, true);
        g.ScaleTransform(EditScale, EditScale);
        feld->DrawEditTextPath(g, 1, ShowText); // at zoom 100
        return frame.copy();
    }
    int move(const TGPPointF& p, bool add = false, bool del = false)
    {
        return feld->EditTextPathMouseMove(p, add, del);
    }
    bool down(const TGPPointF& p, bool add = false, bool del = false)
    {
        move(p, add, del);
        return feld->EditTextPathMouseDown(p, add, del);
    }
    size_t points() const { return feld->TextInfo()->CurvePts().size(); }
};

bool isGlyph(QColor c)
{
    return std::abs(c.red() - 40) < 12 && std::abs(c.green() - 160) < 12 && c.blue() < 80;
}

} // namespace

TEST_F(GrafikTextEditTest, CursorTableOfTheFreeCurveUprightAndTurned)
{
    struct Case {
        const char* what;
        float fx, fy;
        bool add, del;
        int cursor;
        int ctrlPoint;
    };
    const Case cases[] = {
        {"first point", 0, 0.5f, true, true, CR_VertCtrlPtr, 0},
        {"last point", 1, 0.5f, true, true, CR_VertCtrlPtr, -1},
        {"inner point", 0.33f, 0.2f, false, false, CR_MoveCtrlPtr, 1},
        {"inner point, add button", 0.33f, 0.2f, true, false, CR_MoveCtrlPtr, 1},
        {"inner point, delete button", 0.66f, 0.8f, false, true, CR_DelCtrlPtr, 2},
        {"nothing near", 0.5f, 0.05f, true, true, crDefault, -2},
    };
    for (float angle : {0.0f, 30.0f}) {
        make(QStringLiteral("WELLE"), angle);
        draw(true);
        EXPECT_TRUE(feld->CanEditTextPath());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(angle));
            EXPECT_EQ(move(at(c.fx, c.fy), c.add, c.del), c.cursor);
            EXPECT_EQ(feld->AktCtrlPoint(), c.ctrlPoint);
        }
        SCOPED_TRACE(angle);
        // On the curve between the points: a new point with the add button, else the default cursor.
        EXPECT_EQ(move(onCurve(), true), CR_AddCtrlPtr);
        EXPECT_EQ(move(onCurve()), crDefault);
        // Three points: the inner one is only moved.
        feld->TextInfo()->SetCurvePts({{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}});
        EXPECT_EQ(move(at(0.5f, 0.2f), false, true), CR_MoveCtrlPtr);
    }
}

TEST_F(GrafikTextEditTest, FixedBeziersMoveTheirPointsButNeverGainOrLoseOne)
{
    make(QStringLiteral("BOGEN"));
    draw(false);
    for (const textpathtest::TFixedBezier& form : textpathtest::FixedBeziers) {
        SCOPED_TRACE(int(form.typ));
        const TTextPointList pts = textpathtest::SetZigZag(*feld->TextInfo(), form);
        EXPECT_TRUE(feld->CanEditTextPath());
        EXPECT_EQ(move(at(0, 0.8f), true, true), CR_VertCtrlPtr);
        EXPECT_EQ(move(at(pts.back().X, pts.back().Y), true, true), CR_VertCtrlPtr);
        EXPECT_EQ(move(at(pts[1].X, pts[1].Y), true, true), CR_MoveCtrlPtr);
        EXPECT_EQ(move(at(0.5f, 0.5f), true, true), crDefault);
        EXPECT_FALSE(down(at(0.5f, 0.5f), true, false));
        EXPECT_FALSE(down(at(pts[1].X, pts[1].Y), false, true));
        EXPECT_EQ(points(), 4u); // the hidden free curve is left alone too
    }
    feld->TextInfo()->SetTextRichtung(trNormal);
    EXPECT_FALSE(feld->CanEditTextPath());
}

TEST_F(GrafikTextEditTest, PointsAreAddedDeletedNotBelowFourAndDragged)
{
    make(QStringLiteral("PUNKTE"), 20);
    draw(false);
    // A point is added where the curve passes; a click beside it adds nothing, though it answers True.
    EXPECT_TRUE(down(onCurve(), true));
    EXPECT_EQ(points(), 5u);
    EXPECT_TRUE(down(at(0.5f, 0.02f), true));
    EXPECT_EQ(points(), 5u);
    // Inner points go with the delete button down to three points, end points never.
    EXPECT_FALSE(down(at(0, 0.5f), false, true));
    EXPECT_FALSE(down(at(1, 0.5f), false, true));
    const TGPPointF second = feld->TextInfo()->CurvePts()[1];
    EXPECT_TRUE(down(at(second.X, second.Y), false, true));
    EXPECT_EQ(points(), 4u);
    const TGPPointF next = feld->TextInfo()->CurvePts()[1];
    EXPECT_TRUE(down(at(next.X, next.Y), false, true));
    EXPECT_EQ(points(), 3u);
    const TGPPointF last = feld->TextInfo()->CurvePts()[1];
    EXPECT_EQ(move(at(last.X, last.Y), false, true), CR_MoveCtrlPtr);
    EXPECT_TRUE(feld->EditTextPathMouseDown(at(last.X, last.Y), false, true));
    EXPECT_EQ(points(), 3u);

    // Dragging puts the point under the mouse, in the field's own coordinates; an end point only moves up or down.
    move(at(last.X, last.Y));
    feld->EditTextPathPointMove(at(0.7f, 0.9f));
    EXPECT_NEAR(feld->TextInfo()->CurvePts()[1].X, 0.7f, 1e-3);
    EXPECT_NEAR(feld->TextInfo()->CurvePts()[1].Y, 0.9f, 1e-3);
    move(at(1, 0.5f));
    feld->EditTextPathPointMove(at(0.8f, 0.3f));
    EXPECT_FLOAT_EQ(feld->TextInfo()->CurvePts()[2].X, 1);
    EXPECT_NEAR(feld->TextInfo()->CurvePts()[2].Y, 0.3f, 1e-3);
    // With no point under the mouse nothing moves.
    move(at(0.5f, 0.02f));
    feld->EditTextPathPointMove(at(0.2f, 0.2f));
    EXPECT_NEAR(feld->TextInfo()->CurvePts()[1].X, 0.7f, 1e-3);
}

TEST_F(GrafikTextEditTest, EditModeDrawsTheGlyphsOnThePathTheRectangleAndThePoints)
{
    make(QStringLiteral("WELLE"), 15);
    feld->CharRotate = true;
    const QImage shown = draw(true);
    EXPECT_GT(textpathtest::CountPixels(shown, isGlyph), 400);
    EXPECT_GT(textpathtest::CountPixels(shown, textpathtest::IsOutlineRed), 100);
    // The glyphs lie inside the field: none in the frame's corners outside it.
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::white));

    // While the mouse drags a point, no glyphs, but the rectangle and the reshaped path.
    move(at(0.66f, 0.8f));
    feld->EditTextPathPointMove(at(0.6f, 0.95f));
    const QImage held = draw(false);
    EXPECT_EQ(textpathtest::CountPixels(held, isGlyph), 0);
    EXPECT_GT(textpathtest::CountPixels(held, textpathtest::IsOutlineRed), 100);

    // Blank text or no font: the frame only.
    feld->Text = QStringLiteral("   ");
    EXPECT_EQ(textpathtest::CountPixels(draw(true), isGlyph), 0);
    feld->Text = QStringLiteral("WELLE");
    feld->SetGraphicFont(nullptr);
    const QImage noFont = draw(true);
    EXPECT_EQ(textpathtest::CountPixels(noFont, isGlyph), 0);
    EXPECT_GT(textpathtest::CountPixels(noFont, textpathtest::IsOutlineRed), 100);

    QImage both(shown.width(), shown.height() * 2, QImage::Format_ARGB32);
    QPainter p(&both);
    p.drawImage(0, 0, shown);
    p.drawImage(0, shown.height(), held);
    p.end();
    fwktest::savePng(both, QStringLiteral("graphic-text-edit.png"));
}

TEST_F(GrafikTextEditTest, TheCachedPictureSurvivesAMoveButNotASizeChange)
{
    make(QStringLiteral("BILD"));
    feld->SetShowBitmap(std::make_unique<TGPBitmap>(10, 10));
    feld->ChangePos(20, 0, false);
    feld->FreeMoveBitmap();
    EXPECT_NE(feld->ShowBitmap(), nullptr);
    feld->EndChanging();
    feld->SetShowBitmap(std::make_unique<TGPBitmap>(10, 10));
    feld->ChangeSize(30, 0, TSizeTypeSet{stRight}, false);
    feld->SetShowBitmap(std::make_unique<TGPBitmap>(10, 10)); // as when the layout window drew it meanwhile
    feld->FreeMoveBitmap();
    EXPECT_EQ(feld->ShowBitmap(), nullptr);
}
