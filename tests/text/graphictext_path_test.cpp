// Graphic text along a path: alignments, dropped characters, turning and where the centres lie.
#include "graphicfont_support.h"

#include "common/test_support.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gppen.h"
#include "text/graphicfonts/graphictext.h"

#include <QPolygonF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

using namespace gftest;

namespace {

// Ten distinct glyphs "A" … "J", 10 × 20 pictures: at size 20 each is 10 wide, spacing 1.
std::unique_ptr<TGraphicFont> tenGlyphs()
{
    // The slots 0 to 9 stand for "A" to "J", so CharInfo(0) is the entry of "A" and CharInfo(9)
    // that of "J" in the tests below.
    return fontWithSlots({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 20, QStringLiteral("Zehn"));
}

// The rectangle starts at the origin, so a centre relative to it can be compared directly with
// path coordinates.
const TGPRectF TextRect(0, 0, 400, 300);

// Runs to the right along y = 150 from x = 50, so line(60) ends at x = 110 and line(300) at x =
// 350.
TGPGraphicsPath line(float length)
{
    TGPGraphicsPath path;
    path.AddLine(50, 150, 50 + length, 150);
    return path;
}

// The upper half of a circle around (200, 200), left to right.
TGPGraphicsPath arc(float radius)
{
    // AddArc takes the bounding box and then angles in degrees, clockwise from the right with y
    // pointing down. Starting at 180 and sweeping 180 goes from the left end over the top to the
    // right end.
    TGPGraphicsPath path;
    path.AddArc(200 - radius, 200 - radius, 2 * radius, 2 * radius, 180, 180);
    return path;
}

// Character centres are stored relative to the text rectangle, so its origin is added to get a
// point in the path's coordinates.
TGPPointF absoluteCenter(const TGraphicTextChar* ch)
{
    return TGPPointF(TextRect.X + ch->CenterX(), TextRect.Y + ch->CenterY());
}

} // namespace

TEST(GraphicTextPath, AlignmentsDropTailBothEndsOrHead)
{
    auto font = tenGlyphs();
    const QString text = QStringLiteral("ABCDEFGHIJ"); // 109 wide
    struct Case {
        int alignment;
        bool keepsFirst;
        bool keepsLast;
    } const cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    // At 11 units per character a 60 unit path cannot hold 109 units of text. Alignment 0 starts
    // at the path's beginning and loses the tail, 2 ends at its end and loses the head, and 1
    // loses characters on both sides.
    for (const Case& c : cases) {
        auto chars = font->CreateTextChars(line(60), TextRect, text, 20, true, c.alignment);
        ASSERT_GT(chars->Count(), 3) << c.alignment;
        EXPECT_LT(chars->Count(), 10) << c.alignment;
        EXPECT_EQ(chars->Items(0)->CharInfo() == font->CharInfo(0), c.keepsFirst) << c.alignment;
        EXPECT_EQ(chars->Items(chars->Count() - 1)->CharInfo() == font->CharInfo(9), c.keepsLast) << c.alignment;
        for (int i = 1; i < chars->Count(); ++i) {
            // In text order, never overlapping, no further apart than on the straight line.
            EXPECT_GE(chars->Items(i)->LeftSide(), chars->Items(i - 1)->RightSide() - 1e-3) << c.alignment;
            // Centre to centre is one glyph width plus the spacing, 10 + 1 = 11, since a straight
            // path must not stretch the text.
            EXPECT_NEAR(chars->Items(i)->CenterX() - chars->Items(i - 1)->CenterX(), 11, 0.05) << c.alignment;
        }
        for (int i = 0; i < chars->Count(); ++i) {
            // Only the centre has to lie on the path, from 50 to 110. A character's outer half may
            // reach past either end.
            EXPECT_GE(chars->Items(i)->CenterX(), 50 - 1e-3);
            EXPECT_LE(chars->Items(i)->CenterX(), 110 + 1e-3);
        }
    }
    // Centred on a long enough path: the text's middle lies on the path's middle.
    auto centred = font->CreateTextChars(line(300), TextRect, text, 20, true, 1);
    ASSERT_EQ(centred->Count(), 10);
    // The path runs from 50 to 350, so its middle is at 200.
    EXPECT_NEAR((centred->Items(0)->LeftSide() + centred->Items(9)->RightSide()) / 2, 200, 0.2);
    auto fromEnd = font->CreateTextChars(line(300), TextRect, text, 20, true, 2);
    ASSERT_EQ(fromEnd->Count(), 10);
    EXPECT_NEAR(fromEnd->Items(9)->RightSide(), 350, 1e-3);
}

TEST(GraphicTextPath, CentredTextALittleTooLongHangsOverBothEndsAlike)
{
    auto font = tenGlyphs();
    // 109 wide on 100: each end's character keeps its centre on the path and hangs its outer half over the end.
    auto chars = font->CreateTextChars(line(100), TextRect, QStringLiteral("ABCDEFGHIJ"), 20, true, 1);
    // The excess of 9 is shared, 4.5 at each end, which is less than half a glyph. The first
    // centre is then at 50 - 4.5 + 5 = 50.5 and the last at 149.5, so no character is dropped.
    ASSERT_EQ(chars->Count(), 10);
    EXPECT_EQ(chars->Items(0)->CharInfo(), font->CharInfo(0));
    EXPECT_EQ(chars->Items(9)->CharInfo(), font->CharInfo(9));
    EXPECT_NEAR(50 - chars->Items(0)->LeftSide(), chars->Items(9)->RightSide() - 150, 0.2);
    EXPECT_GT(chars->Items(0)->CenterX(), 50);
    EXPECT_LT(chars->Items(9)->CenterX(), 150);
}

TEST(GraphicTextPath, ShortEmptyAndZeroLengthPathsPlaceNothing)
{
    auto font = tenGlyphs();
    // Shorter than half the last character: nothing from the end.
    EXPECT_EQ(font->CreateTextChars(line(4), TextRect, QStringLiteral("AB"), 20, true, 2)->Count(), 0);
    TGPGraphicsPath point;
    // A line from a point to itself gives a path that has points but no length, unlike the empty
    // path, which has no points.
    point.AddLine(80, 80, 80, 80);
    TGPGraphicsPath empty;
    for (int alignment : {0, 1, 2}) {
        EXPECT_EQ(font->CreateTextChars(point, TextRect, QStringLiteral("AB"), 20, true, alignment)->Count(), 0);
        EXPECT_EQ(font->CreateTextChars(empty, TextRect, QStringLiteral("AB"), 20, true, alignment)->Count(), 0);
        // The font has pictures for "A" to "J" only, so neither the spaces nor "é" yields a
        // character, however long the path is.
        EXPECT_EQ(font->CreateTextChars(line(100), TextRect, QStringLiteral("  é"), 20, true, alignment)->Count(), 0);
    }
    // Another alignment value leaves the straight layout.
    auto straight = font->CreateTextChars(line(100), TextRect, QStringLiteral("AB"), 20, true, 7);
    // The centre at 5 is half a glyph from the rectangle's left edge. Had the path been used, it
    // would lie beyond 50.
    ASSERT_EQ(straight->Count(), 2);
    EXPECT_FLOAT_EQ(straight->Items(0)->CenterX(), 5);
}

TEST(GraphicTextPath, CentresLieOnTheCurveAndTurnOnlyWhenAsked)
{
    auto font = tenGlyphs();
    const float radius = 80;
    for (bool rotate : {true, false}) {
        for (int alignment : {0, 1, 2}) {
            auto chars =
                font->CreateTextChars(arc(radius), TextRect, QStringLiteral("ABCDEFGHIJ"), 20, rotate, alignment);
            // The half circle is about 3.1416 × 80 = 251 units long, so all 109 units of text fit
            // at each alignment.
            ASSERT_EQ(chars->Count(), 10) << rotate << alignment;
            for (int i = 0; i < chars->Count(); ++i) {
                const TGPPointF c = absoluteCenter(chars->Items(i));
                EXPECT_NEAR(std::hypot(c.X - 200, c.Y - 200), radius, 0.11) << rotate << alignment << i;
                if (!rotate) {
                    EXPECT_EQ(chars->Items(i)->Rotate(), 0) << alignment << i;
                } else {
                    // Turned to the tangent: on top of the circle the angle is about 0, on its left side positive.
                    const double expected = -std::atan2(c.X - 200, -(c.Y - 200)) * 57.29577951308232;
                    // At the left end (120, 200) the formula gives 90 degrees, at the top 0 and at
                    // the right end -90, so a positive angle turns counter-clockwise.
                    EXPECT_NEAR(chars->Items(i)->Rotate(), expected, 2.5) << alignment << i;
                }
            }
        }
    }
}

namespace {

QPolygonF turnedOutline(const TGraphicTextChar* ch)
{
    QTransform t;
    const TGPPointF c = absoluteCenter(ch);
    // QTransform applies the step added last first. The outline, which is given around the
    // character's centre, is therefore turned about that centre and then moved into place.
    t.translate(c.X, c.Y);
    // QTransform turns clockwise for positive angles when y points down, the opposite of Rotate(),
    // hence the minus sign.
    t.rotate(-ch->Rotate());
    const TGPRectF& r = ch->OutRect();
    return t.map(QPolygonF(QRectF(r.X, r.Y, r.Width, r.Height)));
}

// Sums the cross products of neighbouring corners (shoelace formula). The modulo joins the last
// corner to the first, which adds nothing if the polygon is already closed, and an empty
// intersection gives 0.
double area(const QPolygonF& polygon)
{
    double sum = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& p = polygon[i];
        const QPointF& q = polygon[(i + 1) % polygon.size()];
        sum += p.x() * q.y() - q.x() * p.y();
    }
    return std::abs(sum) / 2;
}

} // namespace

TEST(GraphicTextPath, WideGlyphsOnASharpBendDoNotOverlap)
{
    // 40 × 20 at size 20, spacing 4: B would sit 44 after A's centre, on the way back.
    auto font = fontWithSlots({0, 1}, 40, 20, QStringLiteral("Breit"));
    TGPGraphicsPath bend;
    // A's centre lies at 70, which leaves 30 units to the corner at 100. A distance of 44 along
    // the path would put B only 44 - 30 = 14 units up the second segment, on top of A.
    bend.AddLine(50, 200, 100, 200);
    bend.AddLine(100, 200, 20, 140);
    for (bool rotate : {true, false}) {
        auto chars = font->CreateTextChars(bend, TextRect, QStringLiteral("AB"), 20, rotate, 0);
        ASSERT_EQ(chars->Count(), 2);
        const QPolygonF a = turnedOutline(chars->Items(0));
        const QPolygonF b = turnedOutline(chars->Items(1));
        EXPECT_LT(area(a.intersected(b)), 1.0) << rotate;
        // B moved on along the second segment: beyond the 14 units the straight distance gives.
        const TGPPointF c = absoluteCenter(chars->Items(1));
        const double along = std::hypot(c.X - 100, c.Y - 200);
        EXPECT_GT(along, 14.5) << rotate;
        // This is the distance from the line through the corner in direction (-80, -60), whose
        // length is 100. It is 0 for a point on that line.
        EXPECT_NEAR(((c.Y - 200) * 80 - (c.X - 100) * 60) / 100, 0, 1e-2) << "on the segment";
        EXPECT_LT(along, 90) << rotate;
    }
}

TEST(GraphicTextPath, DrawsTextOnABezierArcForALook)
{
    auto font = tenGlyphs();
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TGPGraphicsPath curve;
    curve.AddBezier(30, 250, 120, 40, 280, 40, 370, 250);
    {
        TGPGraphics graphics(&image);
        TGPPen pen(0xFFB0B0B0, 1);
        graphics.DrawPath(&pen, &curve);
        for (bool rotate : {true, false}) {
            // Path and rectangle are moved down by the same 40 units. Centres are relative to the
            // rectangle, so DrawChar must get the same rectangle as CreateTextChars.
            const TGPRectF rect(0, rotate ? 0 : 40, 400, 300);
            TGPGraphicsPath moved(curve);
            TGPMatrix down;
            down.Translate(0, rotate ? 0 : 40);
            moved.Transform(&down);
            if (!rotate)
                graphics.DrawPath(&pen, &moved);
            auto chars = font->CreateTextChars(moved, rect, QStringLiteral("ABCDEFGHIJ"), 20, rotate, 1);
            EXPECT_EQ(chars->Count(), 10);
            for (int i = 0; i < chars->Count(); ++i)
                chars->Items(i)->DrawChar(graphics, rect);
        }
    }
    fwktest::savePng(image, QStringLiteral("graphicfont_text_on_curve.png"));
}
