// Picture sheet of the outline generators for a person to look at: rounded, concave, convex and dented
// forms, stars, gears, saw blades with their inner rectangles, and paths warped into outlines.
#include "vectorshapes/extpolygons.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <numbers>

using namespace shapetest;

namespace {

// Draws fifteen generated outlines and three warped paths into one image, a cell each, saves it as
// a PNG and then samples pixels of it. A list of lambdas sets up the forms; one loop updates each,
// fits its path into the rectangle of its cell, fills and strokes it, and hands it to a common
// set. The place of a lambda in the list is its cell number, and the pixel checks at the end name
// cells by that number. The warped paths follow in the fourth row.
constexpr int Cell = 170, Columns = 5, Margin = 20;
// The colours are opaque, alpha byte first, so the premultiplied image keeps their exact values
// and the checks can compare for equality.
constexpr TARGB FillColor = 0xFF9FD3F0;
constexpr TARGB LineColor = 0xFF10406A;
constexpr TARGB InnerColor = 0xFFE03020;
constexpr TARGB TextColor = 0xFF203020;

// Cells count row by row and the margin is taken off on every side. Index 7 is column 2, row 1: x
// = 2 × 170 + 20 = 360, y = 170 + 20 = 190, with 130 pixels left each way.
TGPRectF cellRect(int index)
{
    return TGPRectF(float(index % Columns * Cell + Margin), float(index / Columns * Cell + Margin), Cell - 2 * Margin,
                    Cell - 2 * Margin);
}

QPoint cellCentre(int index)
{
    const TGPRectF r = cellRect(index);
    return QPoint(int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
}

// A ring of four arcs clockwise from the top left, control points on the middle of the sides.
void addArcSquare(TGPExtPolygon& polygon, const TGPPointF (&controls)[4])
{
    // Corners of the unit square with y pointing down. The index modulo 4 leads the last arc back
    // to corner 0, so the ring is closed, and parts 0 to 3 are the top, right, bottom and left
    // sides.
    const TGPPointF corners[] = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
    for (int i = 0; i < 4; ++i)
        polygon.Parts().Add(new TGPPolyBezier3Part(corners[i], controls[i], corners[(i + 1) % 4], &polygon));
    polygon.SetTLParts({0});
    polygon.SetRLParts({1});
    polygon.SetBLParts({2});
    polygon.SetLLParts({3});
}

using TBuild = std::function<void(TGPExtPolygon&)>;

} // namespace

TEST(Sheets, EveryGeneratedFormCoversItsCellAsDrawn)
{
    // Keep the order: cells 4, 5, 8 and 12 are sampled by number below, and the warped paths take
    // cells 15 to 17, so an entry put in front or a sixteenth one would upset both.
    const std::vector<TBuild> shapes = {
        [](TGPExtPolygon& p) {
            p.SetAlterValues(40, 60, 80, 20);
            p.MakeRoundRect(true);
        },
        [](TGPExtPolygon& p) {
            p.SetAlterValues(60, 0, 60, 0);
            p.MakeRoundRect1(true);
        },
        [](TGPExtPolygon& p) {
            p.SetAlterValues(0, 60, 0, 60);
            p.MakeRoundRect2(true);
        },
        [](TGPExtPolygon& p) {
            p.SetAlterValues(50);
            p.MakeInvRoundRect(true);
        },
        [](TGPExtPolygon& p) {
            // These control points lie on the straight sides, so the ring starts as a plain
            // square. The bend comes only from the values and the call that follow, here and in
            // the next entry.
            addArcSquare(p, {P(0.5f, 0), P(1, 0.5f), P(0.5f, 1), P(0, 0.5f)});
            p.SetAlterValues(40, 60, 40, 60);
            p.MakeRectKoncav();
            p.CalcInnerRect();
        },
        [](TGPExtPolygon& p) {
            addArcSquare(p, {P(0.5f, 0), P(1, 0.5f), P(0.5f, 1), P(0, 0.5f)});
            p.SetAlterValues(40, 40, 40, 40);
            p.MakeRectKonvex();
            p.CalcInnerRect();
        },
        [](TGPExtPolygon& p) {
            p.MakeRegularPolygon(6, 90);
            // The ring must exist before its parts can be asked for. Parts 1 and 4 are three
            // apart, opposite each other in a ring of six, just as 4 and 10 are in the ring of
            // twelve below.
            p.SetInnerRectPoints(p.Part(1)->Ps(), p.Part(4)->Ps());
            p.SetAlterValues(30);
            p.ApplyDellungPolygon();
        },
        [](TGPExtPolygon& p) {
            p.MakeRegularPolygon(12, 0);
            p.SetInnerRectParts(4, 10);
            p.SetAlterValues(60);
            p.ApplyDellungPolygon();
        },
        [](TGPExtPolygon& p) {
            p.SetDellung(0.7f);
            p.MakeStar(5, 0);
        },
        [](TGPExtPolygon& p) {
            p.SetDellung(0.5f);
            p.MakeStar(8, 0);
            p.SetAlterValues(30);
            p.ApplyDellungStar();
        },
        [](TGPExtPolygon& p) {
            p.SetDellung(0.3f);
            p.MakeStar(30, 0);
        },
        [](TGPExtPolygon& p) {
            p.SetDellung(0.4f);
            p.MakeGear(12, 0);
        },
        [](TGPExtPolygon& p) {
            p.SetDellung(0.5f);
            p.MakeGear(8, 0);
        },
        [](TGPExtPolygon& p) {
            p.SetDellung(0.45f);
            p.MakeSawBlade(15, 0);
        },
        [](TGPExtPolygon& p) {
            p.SetDellung(0.4f);
            p.MakeSawBlade(40, 0);
        },
    };

    // 850 by 680 pixels: three rows for the fifteen forms and a fourth for the warped paths.
    QImage image(Columns * Cell, 4 * Cell, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. White is also what the checks expect wherever a form
    // leaves its cell free.
    image.fill(Qt::white);
    TGPExtPolygons set;
    // Declared outside the drawing block because the last check still needs the place of the
    // unwarped text.
    TGPRectF textBounds;
    {
        // The block ends the drawing object before the image is saved and read.
        TMyGraphics g(&image, false, true);
        // Smoothed edges get mixed colours, so the exact comparisons below must sample away from
        // any outline.
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        const TGPSolidBrush fill(FillColor);
        const TGPPen line(LineColor, 1.5f);
        TGPPen inner(InnerColor, 1);
        inner.SetDashStyle(DashStyleDash);
        for (size_t i = 0; i < shapes.size(); ++i) {
            auto polygon = std::make_unique<TGPExtPolygon>(&set);
            shapes[i](*polygon);
            polygon->Update();
            TGPGraphicsPath path;
            const TGPRectF rect = cellRect(int(i));
            polygon->AddPath(path, rect);
            // Fill first, then stroke, or the fill would cover the inner half of the line.
            g.FillPath(&fill, &path);
            g.DrawPath(&line, &path);
            g.DrawRectangle(&inner, polygon->GetInnerRect(rect));
            // Comes last in the loop, since the move leaves the local pointer empty.
            set.AddPolygon(std::move(polygon));
        }

        // Warped: text under an arch, and a grid bent between four curved sides.
        const TGPFontFamily family(QStringLiteral("Arial"));
        const TGPSolidBrush ink(TextColor);
        TGPExtPolygons arch;
        auto arched = std::make_unique<TGPExtPolygon>(&arch);
        // The top control point lies 0.8 of the height above the rectangle, which makes the arch;
        // the bottom one at 0.9 lifts the lower side slightly and the left and right sides stay
        // straight.
        addArcSquare(*arched, {P(0.5f, -0.8f), P(1, 0.5f), P(0.5f, 0.9f), P(0, 0.5f)});
        arched->SetDeformKind(edkHorz);
        arched->CloseFigure();
        arch.AddPolygon(std::move(arched));
        const TGPRectF textCell = cellRect(15);
        TGPGraphicsPath text, warped, outline;
        text.AddString(QStringLiteral("Bogen"), -1, &family, FontStyleBold, 44, P(textCell.X, textCell.Y + 30),
                       TGPStringFormat::GenericTypographic());
        // Measured before the warp. The same bounds then serve the deformation and the arch's own
        // outline, so the two fit together.
        text.GetBounds(textBounds);
        ASSERT_TRUE(arch.DeformPath(textBounds, text, warped));
        arch.GetPath(outline, textBounds);
        g.DrawPath(&line, &outline);
        g.FillPath(&ink, &warped);

        TGPExtPolygons pillow;
        auto bulged = std::make_unique<TGPExtPolygon>(&pillow);
        // Top and bottom are drawn inwards (0.3 and 0.7) while the sides swell outwards (1.3 and
        // -0.3).
        addArcSquare(*bulged, {P(0.5f, 0.3f), P(1.3f, 0.5f), P(0.5f, 0.7f), P(-0.3f, 0.5f)});
        bulged->SetDeformKind(edkBoth);
        bulged->CloseFigure();
        pillow.AddPolygon(std::move(bulged));
        for (int k = 0; k < 2; ++k) {
            // For the second grid 0.45 × 130 = 58.5 pixels stay free above a rectangle 71.5 high.
            // The arch's top control point is 0.8 × 71.5 = 57.2 above it, and a Bézier curve never
            // leaves the hull of its control points.
            TGPRectF gridCell = cellRect(16 + k);
            // The arch rises above the rectangle it is given: leave it room in the cell.
            if (k == 1)
                gridCell =
                    TGPRectF(gridCell.X, gridCell.Y + 0.45f * gridCell.Height, gridCell.Width, 0.55f * gridCell.Height);
            TGPGraphicsPath grid, bent;
            for (int j = 0; j <= 8; ++j) {
                const float f = float(j) / 8;
                // Without a new figure AddLine would join each line to the end of the one before.
                grid.StartFigure();
                grid.AddLine(gridCell.X, gridCell.Y + f * gridCell.Height, gridCell.Right(),
                             gridCell.Y + f * gridCell.Height);
                grid.StartFigure();
                grid.AddLine(gridCell.X + f * gridCell.Width, gridCell.Y, gridCell.X + f * gridCell.Width,
                             gridCell.Bottom());
            }
            if (k == 0) {
                ASSERT_TRUE(pillow.DeformPath(gridCell, grid, bent));
            } else {
                arch.DeformPath(gridCell, grid, bent);
            }
            g.DrawPath(&line, &bent);
        }
    }
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(fwktest::savePng(image, "outline-generators.png"));

    // Every generated form covers its cell's centre (the dented ones, stars and gears around it).
    for (int i = 0; i < int(shapes.size()); ++i)
        EXPECT_EQ(image.pixel(cellCentre(i)), QColor(FillColor).rgb()) << i;
    // A five-pointed star leaves the corners of its cell, a gear the gaps between its teeth.
    const TGPRectF star = cellRect(8);
    EXPECT_EQ(image.pixel(int(star.X + 3), int(star.Bottom() - 3)), qRgb(255, 255, 255));
    const TGPRectF gear = cellRect(12);
    // Between the first two teeth, just inside the outer circle.
    const double gap = (-90 + 22.5) * std::numbers::pi / 180;
    EXPECT_EQ(image.pixel(int(gear.X + gear.Width * (0.5 + 0.47 * std::cos(gap))),
                          int(gear.Y + gear.Height * (0.5 + 0.47 * std::sin(gap)))),
              qRgb(255, 255, 255));
    // The concave cell leaves its sides' middles; the convex one fills beyond its pulled-in corners.
    const TGPRectF concave = cellRect(4);
    EXPECT_EQ(image.pixel(int(concave.X + concave.Width / 2), int(concave.Y + 4)), qRgb(255, 255, 255));
    const TGPRectF convex = cellRect(5);
    EXPECT_EQ(image.pixel(int(convex.X + 10), int(convex.Y + convex.Height / 2)), QColor(FillColor).rgb());
    EXPECT_EQ(image.pixel(int(convex.X + 4), int(convex.Y + 4)), qRgb(255, 255, 255));
    // The warped text rises into the arch above its own top, most in the middle.
    int inkAbove = 0;
    // Takes 17 rows, 25 to 9 pixels above the old top of the text, over the middle fifth of its
    // width. Only pure text colour counts, so neither the arch's line nor smoothed edges add to
    // the sum.
    for (int y = int(textBounds.Y) - 25; y < int(textBounds.Y) - 8; ++y)
        for (int x = int(textBounds.X + textBounds.Width * 0.4f); x < int(textBounds.X + textBounds.Width * 0.6f); ++x)
            inkAbove += QColor(image.pixel(x, y)) == QColor(TextColor);
    EXPECT_GT(inkAbove, 20);
}
