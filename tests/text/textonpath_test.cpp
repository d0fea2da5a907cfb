// Tests of text laid along a path: arc-length placement, dropping by alignment, closed figures, bounded pushes.
#include "text/glyphs/charpaths.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Built on first use and shared by all tests. Callers pass its address, so it has to be a lasting
// object and not a temporary.
const TGPFontFamily& arial()
{
    static const TGPFontFamily family(QStringLiteral("Arial"));
    return family;
}

TGPGraphicsPath line(float x1, float y1, float x2, float y2)
{
    TGPGraphicsPath p;
    p.AddLine(x1, y1, x2, y2);
    return p;
}

// The straight layout of a text: cell centres, as the placement sees them before it moves anything.
std::vector<float> straightCentres(const QString& text, float size)
{
    TGPGraphicsPath empty;
    TGPGraphicsPath far = line(0, 0, 1e6f, 0);
    // On a path a million units long no character is dropped for lack of room. Center() keeps the
    // position from the straight layout even after placement, so these values can later tell which
    // characters of a shortened text were kept.
    TGPTextCharPaths chars(nullptr, &far, text, &arial(), size, FontStyleRegular, false, taLeftJustify);
    std::vector<float> centres;
    for (int i = 0; i < chars.Count(); ++i)
        centres.push_back(chars.Items(i)->Center().X);
    return centres;
}

// CharRect() tells where the character ended up on the path, while Center() tells where it stood
// in the straight layout. The tests compare the two.
TGPPointF placed(const TGPTextCharPaths& chars, int i)
{
    return RectFCenter(chars.Items(i)->CharRect());
}

} // namespace

TEST(TextOnPath, StraightPathPutsCentresAtTheirArcLengths)
{
    // The double spaces keep the letters far enough apart that none has to be pushed along. Blanks
    // get no item of their own, so ten characters give a count of four.
    const QString text = QStringLiteral("I  I  W  I");
    const TGPGraphicsPath path = line(100, 50, 1100, 50);
    TGPTextCharPaths chars(nullptr, &path, text, &arial(), 40, FontStyleRegular, true, taLeftJustify);
    ASSERT_EQ(chars.Count(), 4);
    const float firstLeft = chars.Items(0)->Center().X - chars.Items(0)->CharRect().Width / 2;
    for (int i = 0; i < 4; ++i) {
        const TGPPointF p = placed(chars, i);
        // The text's left edge goes to the start of the path at 100. A letter whose centre lies 30
        // units right of that edge in the straight layout must have its centre at x = 130.
        EXPECT_NEAR(p.X, 100 + chars.Items(i)->Center().X - firstLeft, 0.05) << i;
        EXPECT_NEAR(p.Y, 50, 0.05);
        EXPECT_NEAR(chars.Items(i)->Rotate(), 0, 1e-4);
    }
}

TEST(TextOnPath, TooLongTextDropsTailHeadOrBothByAlignment)
{
    const QString text = QStringLiteral("ABCDEFGHIJKLMNOP");
    const std::vector<float> centres = straightCentres(text, 40);
    ASSERT_EQ(centres.size(), 16u);
    const TGPGraphicsPath path = line(0, 0, 200, 0); // about a third of the text
    TGPTextCharPaths left(nullptr, &path, text, &arial(), 40, FontStyleRegular, true, taLeftJustify);
    TGPTextCharPaths right(nullptr, &path, text, &arial(), 40, FontStyleRegular, true, taRightJustify);
    TGPTextCharPaths centre(nullptr, &path, text, &arial(), 40, FontStyleRegular, true, taCenter);
    for (const TGPTextCharPaths* c : {&left, &right, &centre}) {
        ASSERT_GT(c->Count(), 2);
        ASSERT_LT(c->Count(), 16);
        for (int i = 0; i < c->Count(); ++i) {
            const TGPRectF r = c->Items(i)->CharRect();
            EXPECT_GE(r.X, -1.0f);
            EXPECT_LE(r.X + r.Width, 201.0f);
        }
    }
    // The straight centre identifies a letter, since items are renumbered from 0 after dropping.
    // Exact comparison works because both layouts start from the same text, font and size.
    EXPECT_EQ(left.Items(0)->Center().X, centres.front());
    EXPECT_NE(left.Items(left.Count() - 1)->Center().X, centres.back());
    EXPECT_EQ(right.Items(right.Count() - 1)->Center().X, centres.back());
    EXPECT_NE(right.Items(0)->Center().X, centres.front());
    EXPECT_NE(centre.Items(0)->Center().X, centres.front());
    EXPECT_NE(centre.Items(centre.Count() - 1)->Center().X, centres.back());
    // The kept middle of the text lies about the middle of the path.
    const float mid = (centre.Items(0)->CharRect().X + centre.Items(centre.Count() - 1)->CharRect().X
                       + centre.Items(centre.Count() - 1)->CharRect().Width)
                      / 2;
    // Whole letters are dropped, so the rest cannot be centred exactly. The tolerance is about one
    // letter: an Arial "A" at size 40 is some 27 units wide.
    EXPECT_NEAR(mid, 100, 30);
}

TEST(TextOnPath, CentreAlignmentCentresTheText)
{
    const TGPGraphicsPath path = line(0, 0, 1000, 0);
    TGPTextCharPaths one(nullptr, &path, QStringLiteral("W"), &arial(), 40, FontStyleRegular, true, taCenter);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_NEAR(placed(one, 0).X, 500, 0.05);

    // "I  WWW" has a narrow letter at one end and a wide one at the other. Centring by the centres
    // of the end letters instead of their outer edges would shift it by about (19 - 5.5) / 2,
    // roughly 7 units, far over the tolerance of 1.
    for (const QString& text : {QStringLiteral("AB"), QStringLiteral("I  WWW"), QStringLiteral("Hallo Welt")}) {
        TGPTextCharPaths chars(nullptr, &path, text, &arial(), 40, FontStyleRegular, true, taCenter);
        ASSERT_GT(chars.Count(), 1);
        const TGPRectF first = chars.Items(0)->CharRect();
        const TGPRectF last = chars.Items(chars.Count() - 1)->CharRect();
        EXPECT_NEAR((first.X + last.X + last.Width) / 2, 500, 1.0) << text.toStdString();
    }
}

TEST(TextOnPath, UprightCharactersAndTurnedOnes)
{
    // y grows downwards, so this path runs down the page. The two layouts differ only in the flag
    // before the alignment: false keeps the letters upright, true turns them with the path.
    const TGPGraphicsPath down = line(0, 0, 0, 1000);
    TGPTextCharPaths upright(nullptr, &down, QStringLiteral("ABC"), &arial(), 40, FontStyleRegular, false,
                             taLeftJustify);
    TGPTextCharPaths turned(nullptr, &down, QStringLiteral("ABC"), &arial(), 40, FontStyleRegular, true, taLeftJustify);
    ASSERT_EQ(upright.Count(), 3);
    ASSERT_EQ(turned.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(upright.Items(i)->Rotate(), 0);
        EXPECT_NEAR(turned.Items(i)->Rotate(), -90, 1e-3); // running down the page: turned clockwise
        EXPECT_NEAR(placed(turned, i).X, 0, 0.05);
    }
}

TEST(TextOnPath, DegeneratePathsAndBlankTextPlaceNothing)
{
    TGPGraphicsPath empty;
    TGPGraphicsPath point = line(5, 5, 5, 5);
    TGPGraphicsPath zero;
    const TGPPointF same[] = {{3, 3}, {3, 3}, {3, 3}};
    zero.AddLines(same, 3);
    // These paths have no points, one segment without length, and three points in one place. None
    // offers room or a direction, and each alignment must cope with that.
    for (const TGPGraphicsPath* p : {&empty, &point, &zero})
        for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
            TGPTextCharPaths chars(nullptr, p, QStringLiteral("Text"), &arial(), 40, FontStyleRegular, true, a);
            EXPECT_EQ(chars.Count(), 0);
        }
    const TGPGraphicsPath path = line(0, 0, 1000, 0);
    TGPTextCharPaths blank(nullptr, &path, QStringLiteral("   "), &arial(), 40, FontStyleRegular, true, taCenter);
    // Here the path has plenty of room; the text is what yields nothing, as blanks make no items.
    EXPECT_EQ(blank.Count(), 0);
}

TEST(TextOnPath, ClosedFigureNeverUsesItsClosingSegment)
{
    // A closed triangle whose closing side is the diagonal back to the start.
    TGPGraphicsPath triangle;
    const TGPPointF pts[] = {{0, 0}, {300, 0}, {300, 300}};
    triangle.AddPolygon(pts, 3);
    // Sixty letters H at size 30 take about 1300 units, but the two usable sides offer only 300 +
    // 300 = 600. The text therefore fills the path under each alignment and would run onto the
    // diagonal if that side were open to it.
    const QString text(60, QChar(u'H'));
    for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
        TGPTextCharPaths chars(nullptr, &triangle, text, &arial(), 30, FontStyleRegular, true, a);
        ASSERT_GT(chars.Count(), 0);
        ASSERT_LT(chars.Count(), 60);
        for (int i = 0; i < chars.Count(); ++i) {
            const TGPPointF p = placed(chars, i);
            // On the closing diagonal x equals y, so a centre there meets one of these two
            // conditions only close to a corner.
            const bool onTop = std::abs(p.Y) < 0.5f;
            const bool onRight = std::abs(p.X - 300) < 0.5f;
            EXPECT_TRUE(onTop || onRight) << "alignment " << a << " char " << i << " at " << p.X << ',' << p.Y;
        }
    }
}

TEST(TextOnPath, PushesOnTightCurvesEndOnAnyPath)
{
    // A tiny circle and big text: characters touch at once and are pushed until the path runs out.
    TGPGraphicsPath circle;
    circle.AddEllipse(0, 0, 4, 4);
    TGPTextCharPaths tight(nullptr, &circle, QStringLiteral("WWWWWWWW"), &arial(), 40, FontStyleRegular, true,
                           taLeftJustify);
    // The circle is about 12.6 units round and a W at size 40 about 38 wide, so there is no room
    // for a second letter. None at all is accepted too; what counts is that the constructor
    // returns.
    EXPECT_LE(tight.Count(), 1);

    // Far from the origin the push step still advances.
    const TGPGraphicsPath far = line(1e6f, 0, 1e6f + 400, 1);
    // Near 1e6 neighbouring float values lie 0.0625 apart. A smaller step added to such a
    // coordinate would be lost, and a push loop relying on it would never end.
    TGPTextCharPaths distant(nullptr, &far, QStringLiteral("MMMMMMMMMM"), &arial(), 40, FontStyleRegular, true,
                             taRightJustify);
    EXPECT_GT(distant.Count(), 0);

    // Outside of a curve the spacing grows; the characters never overlap their predecessor.
    TGPGraphicsPath arc;
    // Start angle 180 and sweep 180 give the upper half of a circle of radius 60, about 188 units
    // long, with the letters on its outer side.
    arc.AddArc(0, 0, 120, 120, 180, 180);
    TGPTextCharPaths outside(nullptr, &arc, QStringLiteral("MMMM"), &arial(), 40, FontStyleRegular, true,
                             taLeftJustify);
    ASSERT_GE(outside.Count(), 2);
    const double natural = outside.Items(1)->Center().X - outside.Items(0)->Center().X;
    // The distance is measured straight across the curve and is a little shorter than the arc
    // between the letters, hence the factor 0.9.
    EXPECT_GT(PointsDistance(placed(outside, 0), placed(outside, 1)), natural * 0.9);
}

TEST(TextOnPath, PictureOfCurvedSplitTwistedAndColouredText)
{
    TGPBitmap bitmap(900, 520);
    TGPGraphicsPath* firstLetter = nullptr;
    {
        // The inner block ends the graphics object before the bitmap's pixels are read below.
        TMyGraphics g(&bitmap);
        g.Clear(0xFFFFFFFF);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPGraphicsPath curve;
        const TGPPointF wave[] = {{40, 200}, {250, 40}, {450, 200}, {650, 360}, {860, 200}};
        curve.AddCurve(wave, 5);
        TGPPen grey(0xFFC0C0C0, 1);
        g.DrawPath(&grey, &curve);
        TGPTextCharPaths along(&g, &curve, QStringLiteral("Text entlang einer Kurve, Zeichen für Zeichen"), &arial(),
                               40, FontStyleBold, true, taCenter);
        TGPSolidBrush navy(0xFF000080);
        TGPGraphicsPath placedText;
        along.GetTextPath(&placedText);
        g.FillPath(&navy, &placedText);
        EXPECT_GT(along.Count(), 20);

        TGPGraphicsPath straight;
        // 19 is the length of the string and has to change with it.
        straight.AddString(QStringLiteral("Tanzende Buchstaben"), 19, &arial(), FontStyleBold, 60, TGPPointF(40, 380),
                           TGPStringFormat::GenericTypographic());
        TGPGraphicsPath twisted;
        // This constructor takes a finished outline instead of a text and a path to follow. It
        // writes the turned and shifted letters into twisted, so the bounds may be read only after
        // it.
        TGPTextCharPaths dancing(&straight, true, true, {-12, 0, 12}, {TGPPointF(0, -8), TGPPointF(0, 8)}, &twisted,
                                 TGPRectF(), 0);
        TGPRectF textRect;
        twisted.GetBounds(textRect);
        // The glow has to be drawn first, so that the coloured letters lie on top of it.
        dancing.DrawGlowChars(&g, textRect, 0xFFFFC000, 3, 0);
        dancing.FillMultiColors(&g, &twisted, {0xFFD00000, 0xFF00A000, 0xFF0000D0}, true);
        // dancing is gone at the end of this block, so the outline needed for the pixel check is
        // copied.
        firstLetter = dancing.Items(0)->CharPath()->Clone();
    }
    // The coloured text really shows: the first letter is red where its outline has ink.
    int red = 0, inside = 0;
    TGPRectF r;
    firstLetter->GetBounds(r);
    const QImage image = bitmap.toStraightImage();
    for (int y = int(r.Y); y < int(r.Y + r.Height); ++y)
        for (int x = int(r.X); x < int(r.X + r.Width); ++x)
            if (firstLetter->IsVisible(x + 0.5f, y + 0.5f)) {
                ++inside;
                const QColor c = image.pixelColor(x, y);
                // The comparison adds 0 or 1. The limits accept the first fill colour, whose red
                // is 208, and reject the green and the blue one.
                red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            }
    // A minimum number of pixels is needed, as a share taken from almost none would prove nothing.
    ASSERT_GT(inside, 50);
    // Smoothed edge pixels mix with what lies beneath and may miss the limits, so 80 % is enough:
    // of 200 pixels more than 160 must be red.
    EXPECT_GT(red, inside * 8 / 10);
    delete firstLetter;
    EXPECT_TRUE(fwktest::savePng(bitmap.toStraightImage(), QStringLiteral("text_along_curve.png")));
}
