// Tests of the character layout for effects: the choice of layout, turned, vertical, path, circle and form text.
#include "texteffects/schriftinfo.h"

#include "tests/texteffects/effect_canvas.h"
#include "text/glyphs/charpaths.h"

#include "tests/common/test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct TLaidOut {
    std::unique_ptr<TGPTextCharPaths> chars;
    TGPGraphicsPath path;
    TGPRectF bounds;
    TGPRectF pathBounds() const
    {
        TGPRectF r;
        path.GetBounds(r);
        return r;
    }
    int markerSections() const
    {
        TGPGraphicsPathIterator it(&path);
        TGPGraphicsPath sub;
        int n = 0;
        while (it.NextMarker(&sub) > 0)
            ++n;
        return n;
    }
};

class CharLayoutTest : public ::testing::Test {
protected:
    TLaidOut layOut(const QString& text, const TGPRectF& rect, const TGPPointF& rotCenter = TGPPointF(0, 0),
                    float fldAngle = 0)
    {
        TLaidOut out;
        out.chars = FSchrift.CreateTextChars(&FCanvas.g, text, rect, FFont.get(), &FText, fldAngle, &out.path,
                                             TGPPointF(0, 0), rotCenter, out.bounds);
        return out;
    }
    TEffectCanvas FCanvas{800, 600};
    std::unique_ptr<TFontInfo> FFont = effectFont();
    TTextInfo FText;
    TSchriftInfo FSchrift;
};

// Where a character sits: the centre of its cell.
TGPPointF centreOf(const TGPTextCharPaths& chars, int i)
{
    return RectFCenter(chars.Items(i)->CharRect());
}

void expectSameRect(const TGPRectF& a, const TGPRectF& b)
{
    EXPECT_NEAR(a.X, b.X, 0.01);
    EXPECT_NEAR(a.Y, b.Y, 0.01);
    EXPECT_NEAR(a.Width, b.Width, 0.01);
    EXPECT_NEAR(a.Height, b.Height, 0.01);
}

} // namespace

TEST_F(CharLayoutTest, VerticalAndPathTextFallBackWithTwoLines)
{
    const TGPRectF rect(-300, -250, 600, 500);
    FText.SetTextRichtung(trSenkrecht);
    const TLaidOut vertical = layOut(QStringLiteral("ABC"), rect);
    ASSERT_EQ(vertical.chars->Count(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(centreOf(*vertical.chars, i).Y, centreOf(*vertical.chars, i - 1).Y + 30);
        EXPECT_NEAR(centreOf(*vertical.chars, i).X, centreOf(*vertical.chars, 0).X, 15);
    }
    const TLaidOut verticalTwo = layOut(QStringLiteral("AB\r\nCD"), rect);
    FText.SetTextRichtung(trNormal);
    const TLaidOut normalTwo = layOut(QStringLiteral("AB\r\nCD"), rect);
    expectSameRect(verticalTwo.pathBounds(), normalTwo.pathBounds());

    // Path text on one line follows the arc; with two lines it is laid out like straight text.
    FText.SetTextRichtung(trGeschwungen);
    const TLaidOut curved = layOut(QStringLiteral("Bogen entlang"), rect);
    ASSERT_GT(curved.chars->Count(), 5);
    const float firstY = centreOf(*curved.chars, 0).Y;
    const float middleY = centreOf(*curved.chars, curved.chars->Count() / 2).Y;
    EXPECT_LT(middleY, firstY - 20);
    const TLaidOut curvedTwo = layOut(QStringLiteral("AB\r\nCD"), rect);
    expectSameRect(curvedTwo.pathBounds(), normalTwo.pathBounds());

    FText.SetTextRichtung(trDeformiert);
    expectSameRect(layOut(QStringLiteral("AB\r\nCD"), rect).pathBounds(), normalTwo.pathBounds());
}

TEST_F(CharLayoutTest, CentredPathTextKeepsEveryCharacterOnEveryPathKind)
{
    // A field of the effect sheet: on the half circles the text pushed apart on the bend is a little longer than
    // the arc, so its first and last letters hang over the ends.
    const TGPRectF rect(-230, -137.5f, 460, 275);
    FFont = effectFont(14, true);
    FText.SetTextRichtung(trGeschwungen);
    FText.SetJustification(btjustCenter);
    const QString text = QStringLiteral("Text auf dem Pfad");
    for (int kind = tptEllipseObenO; kind <= tptKreisUntenU; ++kind) {
        SCOPED_TRACE(kind);
        FText.SetTextPfadTyp(TTextPfadTyp(kind));
        const TLaidOut out = layOut(text, rect);
        EXPECT_EQ(out.chars->Count(), 14); // the three spaces draw nothing
    }
}

// Where a point lies along a flattened path: the arc length of its nearest point and its distance from it.
struct TAlongPath {
    double arc = 0;
    double off = 0;
};

TAlongPath alongPath(const std::vector<TGPPointF>& p, const TGPPointF& q)
{
    TAlongPath best{0, INFINITY};
    double arc = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        const double dx = p[i].X - p[i - 1].X, dy = p[i].Y - p[i - 1].Y, len = std::hypot(dx, dy);
        const double t =
            len > 0 ? std::clamp(((q.X - p[i - 1].X) * dx + (q.Y - p[i - 1].Y) * dy) / (len * len), 0.0, 1.0) : 0;
        const double off = std::hypot(p[i - 1].X + t * dx - q.X, p[i - 1].Y + t * dy - q.Y);
        if (off < best.off)
            best = {arc + t * len, off};
        arc += len;
    }
    return best;
}

TEST_F(CharLayoutTest, PathTextThatFitsStaysWithinThePathOnEveryPathKind)
{
    // A field of the effect sheet. The text is narrower than every path, but with a bar width between neighbours
    // it would be longer than the half circles: it must still come out whole and on the path.
    const TGPRectF rect(-230, -137.5f, 460, 275);
    FFont = effectFont(14, true);
    FText.SetTextRichtung(trGeschwungen);
    const QString text = QStringLiteral("Text auf dem Pfad");
    const TGPFontFamily family(FFont->Name());
    const float offset = 0.6f * FCanvas.g.TextSize(text, &family, FFont->SizeMM(), FFont->GPStyle()).Height;
    TGPGraphicsPath bar;
    bar.AddString(QStringLiteral("|"), 1, &family, FFont->GPStyle(), FFont->SizeMM(), TGPPointF(0, 0),
                  WordTrimFormat());
    TGPRectF barBounds;
    bar.GetBounds(barBounds);
    const float barWidth = barBounds.Width;
    for (TBTJustification justification : {btjustLeft, btjustCenter, btjustRight}) {
        FText.SetJustification(justification);
        for (int kind = tptEllipseObenO; kind <= tptKreisUntenU; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", justification " << int(justification));
            FText.SetTextPfadTyp(TTextPfadTyp(kind));
            const std::unique_ptr<TGPGraphicsPath> path = FText.CreatePath(rect, offset);
            ASSERT_TRUE(path);
            TGPGraphicsPath flat(*path);
            flat.Flatten(nullptr, 0.01f);
            const std::vector<TGPPointF> points = flat.Points();
            double length = 0;
            for (size_t i = 1; i < points.size(); ++i)
                length += PointsDistance(points[i - 1], points[i]);
            // The band the characters may cover: centred on the path, as high as the line cell, cut square at the
            // path's ends. Each glyph counts with its outline widened by half a bar width, which also takes in how
            // far a straight glyph stands out from a bent band.
            const TLaidOut out = layOut(text, rect);
            ASSERT_EQ(out.chars->Count(), 14); // the three spaces draw nothing
            const float cellHeight = out.chars->Items(0)->CharRect().Height;
            TGPPen bandPen(0xFF000000, cellHeight);
            TGPGraphicsPath band(*path);
            band.Widen(&bandPen, nullptr, 0.1f);
            TGPRectF extent;
            band.GetBounds(extent);
            const float bendTolerance = barWidth / 2;
            for (int i = 0; i < out.chars->Count(); ++i) {
                const TGPRectF& cell = out.chars->Items(i)->CharRect();
                const TAlongPath at = alongPath(points, RectFCenter(cell));
                EXPECT_LT(at.off, 0.5) << i; // the centre lies on the path
                EXPECT_GE(at.arc - cell.Width / 2, -0.1) << i;
                EXPECT_LE(at.arc + cell.Width / 2, length + 0.1) << i;
                TGPRectF ink;
                out.chars->Items(i)->CharPath()->GetBounds(ink);
                EXPECT_GE(ink.X, extent.X - bendTolerance) << i;
                EXPECT_GE(ink.Y, extent.Y - bendTolerance) << i;
                EXPECT_LE(ink.X + ink.Width, extent.X + extent.Width + bendTolerance) << i;
                EXPECT_LE(ink.Y + ink.Height, extent.Y + extent.Height + bendTolerance) << i;
            }
        }
    }
}

TEST_F(CharLayoutTest, TurnedTextUsesTheTurnedRectangle)
{
    FText.SetTextRichtung(trNachOben);
    FText.SetJustification(btjustLeft);
    // 100 wide, 40 high: laid out 40 wide and 100 high about the same centre, then turned upwards.
    const TGPRectF rect(-50, -20, 100, 40);
    FFont = effectFont(4);
    const TLaidOut up = layOut(QStringLiteral("Hoch"), rect);
    const TGPRectF b = up.pathBounds();
    EXPECT_GT(b.Height, b.Width);
    // Turned counter-clockwise: the first letter ends up at the bottom.
    EXPECT_GT(up.chars->Count(), 3);
    TGPRectF firstChar;
    up.chars->Items(0)->CharPath()->GetBounds(firstChar);
    EXPECT_LE(firstChar.X, -20 + 0.2); // unturned: the first character starts at the left of the 40-wide rectangle
}

TEST_F(CharLayoutTest, MergedOutlineExceptPerCharacterColours)
{
    const TGPRectF rect(-300, -100, 600, 200);
    FSchrift.FTextFuellung = tfMehrfarbig;
    const TLaidOut multi = layOut(QStringLiteral("Farben"), rect);
    EXPECT_EQ(multi.markerSections(), 6);
    FSchrift.FTextFuellung = tfSchriftFarbe;
    FSchrift.FTextOutline = toMultiColor;
    EXPECT_EQ(layOut(QStringLiteral("Farben"), rect).markerSections(), 6);
    FSchrift.FTextOutline = toNormal;
    EXPECT_EQ(layOut(QStringLiteral("Farben"), rect).markerSections(), 1);
}

TEST_F(CharLayoutTest, SoftHyphenMarkOnlyTheStringLayoutRemoves)
{
    // Narrow: the block layout breaks at the mark and draws a hyphen; the string layout drops the mark.
    FFont = effectFont(20);
    const TGPRectF narrow(-60, -200, 120, 400);
    const QString text = QStringLiteral("Wort\u00A6teil");
    const TLaidOut block = layOut(text, narrow);
    EXPECT_EQ(block.chars->Count(), 9);
    FText.SetNeueAusricht(false);
    FText.SetWordBreak(true);
    const TLaidOut string = layOut(text, TGPRectF(-400, -200, 800, 400));
    EXPECT_EQ(string.chars->Count(), 8);
}

TEST_F(CharLayoutTest, CircleTextCentresOnTheRectangleAndKeepsMiddleGlyphsUpright)
{
    FText.SetTextRichtung(trKreisfoermig);
    FText.SetJustification(btjustCenter);
    // The text rectangle's centre is not the field's centre.
    const TGPRectF rect(-100, -150, 400, 400);
    const TGPPointF c(100, 50);
    const float h = FCanvas.g.TextSize(QStringLiteral("Xy"), FFont->CreateFont(&FCanvas.g).get()).Height;
    const float middleRadius = 200 - h / 2;
    struct TArc {
        TKreisTextArt kind;
        bool above;
    };
    for (const TArc& arc : {TArc{ktaHalbOben, true}, TArc{ktaHalbUnten, false}}) {
        SCOPED_TRACE(int(arc.kind));
        FText.SetKreisTextArt(arc.kind);
        const TLaidOut out = layOut(QStringLiteral("Rund herum"), rect);
        ASSERT_EQ(out.chars->Count(), 9); // the space adds no character
        float sumX = 0;
        for (int i = 0; i < out.chars->Count(); ++i) {
            const TGPPointF p = centreOf(*out.chars, i);
            EXPECT_NEAR(PointsDistance(p, c), middleRadius, 0.5);
            EXPECT_EQ(p.Y < c.Y, arc.above);
            sumX += p.X;
        }
        // Centred on the top or the bottom, read from left to right, the middle glyphs upright.
        EXPECT_NEAR(sumX / 9, c.X, 25);
        EXPECT_LT(centreOf(*out.chars, 0).X, centreOf(*out.chars, 8).X);
        const float middleTurn = std::fmod(out.chars->Items(4)->Rotate() + 720.0f, 360.0f);
        EXPECT_TRUE(middleTurn < 15 || middleTurn > 345) << middleTurn;
    }
    const TLaidOut blanks = layOut(QStringLiteral("   "), rect);
    EXPECT_EQ(blanks.chars->Count(), 0);
    EXPECT_EQ(blanks.path.GetPointCount(), 0);
}

TEST_F(CharLayoutTest, FormTextFillsTheOutline)
{
    FText.SetTextRichtung(trFormFuellung);
    TGPGraphicsPath form;
    form.AddEllipse(TGPRectF(-250, -200, 500, 400));
    TLaidOut out;
    out.chars =
        FSchrift.CreateTextChars(&FCanvas.g, QStringLiteral("Ein Text füllt die Ellipse ganz aus, Zeile für Zeile"),
                                 TGPRectF(-250, -200, 500, 400), &form, FFont.get(), &FText, 0, &out.path, out.bounds);
    EXPECT_GT(out.chars->Count(), 30);
    for (int i = 0; i < out.chars->Count(); ++i) {
        const TGPPointF p = centreOf(*out.chars, i);
        EXPECT_TRUE(form.IsVisible(p.X, p.Y)) << i;
    }
    expectSameRect(out.bounds, out.pathBounds());
}

// A field form's own text angle replaces the arrangement's angle.
TEST_F(CharLayoutTest, OwnTextAngleReplacesTheArrangement)
{
    const TGPRectF rect(-200, -100, 400, 200);
    FText.SetTextRichtung(trNachOben);
    const TLaidOut up = layOut(QStringLiteral("Winkel"), rect);
    FText.SetTextRichtung(trNormal);
    TLaidOut own;
    own.chars = FSchrift.CreateTextChars(&FCanvas.g, QStringLiteral("Winkel"), rect, FFont.get(), &FText, 0, 90,
                                         &own.path, TGPPointF(0, 0), TGPPointF(0, 0), own.bounds);
    // The own-angle form skips the merging outline step, so compare the bounds only.
    expectSameRect(own.pathBounds(), up.pathBounds());
}

// A circle text as the layout window lays it out: pixels as the page unit and the window's scale in the world
// transform, so a font made for the window is measured in pixels, not in the layout's tenths of a millimetre.
TEST_F(CharLayoutTest, CircleTextKeepsItsNaturalWidthOnBothHalvesAndStaysInItsField)
{
    FText.SetTextRichtung(trKreisfoermig);
    FText.SetJustification(btjustCenter);
    FText.SetWordBreak(true);
    FFont = effectFont(10);
    FFont->SetName(QStringLiteral("Arial"));
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    // A field of 34 mm: each half circle offers about 45 mm along the line's middle.
    const TGPRectF field(-170, -170, 340, 340);
    const float dpi = 300, scale = dpi / 254;
    const int side = int(std::ceil(field.Width * scale)) + 20;
    const QStringList texts{QStringLiteral("Alles Gute"), QStringLiteral("Viel Glück und Gesundheit"),
                            QStringLiteral("Herzlichen Glückwunsch zum Geburtstag")};
    QImage sheet(2 * side, int(texts.size()) * side, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    for (int row = 0; row < texts.size(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const TKreisTextArt kind = column == 0 ? ktaHalbOben : ktaHalbUnten;
            SCOPED_TRACE(texts[row].toStdString() + (column == 0 ? ", upper half" : ", lower half"));
            FText.SetKreisTextArt(kind);
            QImage cell(side, side, QImage::Format_ARGB32_Premultiplied);
            TMyGraphics g(&cell, true, true);
            const TGPMatrix window(scale, 0, 0, scale, float(side) / 2, float(side) / 2);
            g.SetTransform(&window);
            TLaidOut out;
            out.chars = FSchrift.CreateTextChars(&g, texts[row], field, FFont.get(), &FText, 0, &out.path,
                                                 TGPPointF(0, 0), TGPPointF(0, 0), out.bounds);
            ASSERT_GT(out.chars->Count(), 0);
            TGPPen frame(0xFFFF0000, 1);
            g.DrawRectangle(&frame, field);
            g.DrawEllipse(&frame, field);
            TGPSolidBrush ink(0xFF1E2A78);
            g.FillPath(&ink, &out.path);
            g.endPainting();
            QPainter(&sheet).drawImage(column * side, row * side, cell);

            // Every glyph lies within the field, the bottoms of the lower half's letters too.
            const TGPRectF drawn = out.pathBounds();
            EXPECT_GE(drawn.X, field.X - 0.5f);
            EXPECT_GE(drawn.Y, field.Y - 0.5f);
            EXPECT_LE(drawn.X + drawn.Width, field.X + field.Width + 0.5f);
            EXPECT_LE(drawn.Y + drawn.Height, field.Y + field.Height + 0.5f);
            // Only the first line counts: its characters are those at the largest radius.
            const TGPPointF c(0, 0);
            const float outer = PointsDistance(centreOf(*out.chars, 0), c);
            int n = 0;
            while (n < out.chars->Count() && std::abs(PointsDistance(centreOf(*out.chars, n), c) - outer) < 5)
                ++n;
            ASSERT_GE(n, 2);
            // The turn from the first to the last character's middle.
            const auto angleOf = [&](int i) {
                const TGPPointF p = centreOf(*out.chars, i);
                return std::atan2(double(p.Y - c.Y), double(p.X - c.X));
            };
            double turn = std::abs(angleOf(n - 1) - angleOf(0));
            if (turn > std::numbers::pi)
                turn = 2 * std::numbers::pi - turn;
            QString line;
            for (int i = 0, k = 0; k < n && i < texts[row].size(); ++i) {
                if (texts[row][i] != u' ')
                    ++k;
                if (k > 0)
                    line += texts[row][i];
            }
            // Against the same line written straight in the same font: the middles of its first and last glyph lie
            // as far apart as the arc the characters take along their baseline's circle, on which their advances are
            // laid out. The baseline lies below the middle of a line set centred on it by the foot of its first
            // letter (a capital standing flat on it), towards the centre on the upper half, outwards on the lower.
            TGPStringFormat centred;
            centred.SetAlignment(StringAlignmentCenter);
            centred.SetLineAlignment(StringAlignmentCenter);
            TGPGraphicsPath first;
            first.AddString(line.left(1), 1, &family, FFont->GPStyle(), FFont->SizeMM(), TGPPointF(0, 0), &centred);
            TGPRectF foot;
            first.GetBounds(foot);
            const double baseline = kind == ktaHalbOben ? outer - foot.Bottom() : outer + foot.Bottom();
            TGPGraphicsPath straight;
            straight.AddString(line, -1, &family, FFont->GPStyle(), FFont->SizeMM(), TGPPointF(0, 0),
                               TGPStringFormat::GenericTypographic());
            std::vector<float> middles;
            TGPGraphicsPathIterator glyphs(&straight);
            TGPGraphicsPath glyph;
            while (glyphs.NextMarker(&glyph) > 0) {
                TGPRectF box;
                glyph.GetBounds(box);
                middles.push_back(box.X + box.Width / 2);
            }
            ASSERT_EQ(int(middles.size()), n);
            EXPECT_NEAR(turn * baseline / (middles.back() - middles.front()), 1.0, 0.03) << line.toStdString();
        }
    }
    fwktest::savePng(sheet, "circle_text_halves.png");
}
