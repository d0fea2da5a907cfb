// Preset catalogue: warping into every deformable preset, and the pictures of all built presets.
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/polygonbitmaps.h"
#include "vectorshapes/presets/presetcatalogue.h"

#include "tests/vectorshapes/vectorshapes_test_support.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

using namespace shapetest;

namespace {

// Taking the path by value means Flatten works on a copy and the caller's curves stay as they are.
// Once flattened, the path holds only start points and line points, so moveTo and lineTo cover
// every case.
QPainterPath painterPathOf(TGPGraphicsPath path)
{
    path.Flatten(nullptr, 0.1f);
    QPainterPath out;
    const auto& points = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF p(points[i].X, points[i].Y);
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            out.moveTo(p);
        else
            out.lineTo(p);
        // The close flag shares the type byte with the point kind, which is why the kind is masked
        // out above and the flag is tested on its own, after its point has been added.
        if (types[i] & PathPointTypeCloseSubpath)
            out.closeSubpath();
    }
    return out;
}

// A source figure made of closely spaced points, so that a warp can bend every part of it.
void addDensePolygon(TGPGraphicsPath& path, const QPolygonF& polygon)
{
    std::vector<TGPPointF> points;
    for (const QPointF& p : polygon)
        points.push_back(TGPPointF(float(p.x()), float(p.y())));
    // Starting and closing a figure around each polygon lets callers collect many polygons in one
    // path without a line joining one to the next.
    path.StartFigure();
    AddPixelLines(path, points.data(), int(points.size()), true);
    path.CloseFigure();
}

// Both ends of the range are included, and ordinal 0 is left out by default. Ordinals for which
// ParsedPreset gives null are dropped, so every returned form can go straight to label().
std::vector<int> builtOrdinals(int first = 1, int last = ShapeFormCount - 1)
{
    std::vector<int> forms;
    for (int form = first; form <= last; ++form)
        if (ParsedPreset(form))
            forms.push_back(form);
    return forms;
}

// The entry is dereferenced unchecked, so the form must be one that ParsedPreset knows; callers
// take theirs from builtOrdinals or test them the same way.
QString label(int form)
{
    const TParsedPreset* entry = ParsedPreset(form);
    return QStringLiteral("%1 %2").arg(form).arg(QString::fromLatin1(entry->row->name));
}

} // namespace

TEST(PresetWarp, EveryDeformablePresetWarpsAGridTheRightWayRound)
{
    const TGPRectF out(0, 0, 200, 200);
    for (int form : builtOrdinals()) {
        const TGPExtPolygons set{TGPExtShapeForm(form)};
        const TGPExtPolygon& polygon = *set.Polygon(0);
        if (polygon.DeformKind() == edkNone)
            continue;
        // Adds the form's number and name to every failure in this pass of the loop, including
        // those raised inside the lambda below.
        SCOPED_TRACE(label(form).toStdString());
        TGPGraphicsPath grid, warpedGrid;
        // Eleven horizontal and eleven vertical lines, 20 apart, span the same 200 by 200 square
        // as the target, borders included. For k = 3 they lie at y = 60 and x = 60. Each is a
        // closed two-point polygon, running out and back.
        for (int k = 0; k <= 10; ++k) {
            addDensePolygon(grid, QPolygonF({QPointF(0, 20 * k), QPointF(200, 20 * k)}));
            addDensePolygon(grid, QPolygonF({QPointF(20 * k, 0), QPointF(20 * k, 200)}));
        }
        ASSERT_TRUE(polygon.DeformPath(out, grid, warpedGrid));
        // Inside the drawn outline's extent (the stored bounds leave out the curves' bulges).
        TGPGraphicsPath outline;
        // The outline is laid into the same rectangle as the warp, so the two can be compared
        // without converting coordinates.
        polygon.AddPath(outline, out);
        const QRectF b = painterPathOf(outline).boundingRect();
        // 5% of the side plus half a unit, 10.5 in all: an outline reaching from 0 to 200 accepts
        // points from -10.5 to 210.5.
        const double slack = 0.05 * 200 + 0.5;
        for (const TGPPointF& p : warpedGrid.Points())
            ASSERT_TRUE(p.X >= b.left() - slack && p.X <= b.right() + slack && p.Y >= b.top() - slack
                        && p.Y <= b.bottom() + slack)
                << p.X << "," << p.Y;
        // The marked top-left cell stays left of the top-right one and above the bottom-left one:
        // nothing comes out turned or mirrored, whichever way the outline narrows.
        const auto markCentre = [&](double x, double y) {
            TGPGraphicsPath mark, warped;
            addDensePolygon(
                mark, QPolygonF({QPointF(x, y), QPointF(x + 36, y), QPointF(x + 36, y + 36), QPointF(x, y + 36)}));
            // This has to be an EXPECT, because gtest's ASSERT macros return without a value and
            // the lambda returns a point.
            EXPECT_TRUE(polygon.DeformPath(out, mark, warped));
            QPointF sum;
            for (const TGPPointF& p : warped.Points())
                sum += QPointF(p.X, p.Y);
            // The centre is the plain mean of the warped points, not an area centroid. The lower
            // limit of 1 avoids dividing by zero when the warp yields no points; the result is
            // then (0, 0).
            return sum / double(std::max<size_t>(1, warped.Points().size()));
        };
        // The marks are 36 wide and cover 2 to 38 or 162 to 198, so each stays 2 units inside the
        // square's edges. Y grows downwards, so the top mark must have the smaller y.
        const QPointF topLeft = markCentre(2, 2), topRight = markCentre(162, 2), bottomLeft = markCentre(2, 162);
        EXPECT_LT(topLeft.x(), topRight.x());
        EXPECT_LT(topLeft.y(), bottomLeft.y());
    }
}

namespace {

// Each preset of a range (and of the extra forms that belong with it) as the chooser shows it (48 px) and at
// 160 px with its edge lists (top red, right green, bottom blue, left orange), text rectangle (dashed), start
// point and direction.
void writePresetSheet(int first, int last, const QString& fileName, const std::vector<int>& extra = {})
{
    std::vector<int> forms = builtOrdinals(first, last);
    for (int form : extra)
        if (ParsedPreset(form))
            forms.push_back(form);
    constexpr int CellW = 240, CellH = 196, Columns = 6;
    // Rounds up so that a part-filled last row gets its space: 13 forms give (13 + 5) / 6 = 3
    // rows.
    const int rows = (int(forms.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * CellW, rows * CellH, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QColor edgeColors[4] = {QColor(220, 0, 0), QColor(0, 160, 0), QColor(0, 0, 230), QColor(230, 140, 0)};
    for (size_t i = 0; i < forms.size(); ++i) {
        const int form = forms[i];
        // Cells fill row by row: i = 8 falls in column 2 of row 1, at (480, 196).
        const QPointF cell((int(i) % Columns) * CellW, (int(i) / Columns) * CellH);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(cell + QPointF(4, 2), QSizeF(CellW - 8, 14)), label(form));
        PolygonBitmaps().DrawClipForm(painter, QRectF(cell + QPointF(4, 20), QSizeF(48, 48)), form);

        const TGPExtPolygons set{TGPExtShapeForm(form)};
        const TGPExtPolygon& polygon = *set.Polygon(0);
        // The large picture starts right of the 48 px one, which ends at x = 52, and takes up 64
        // to 224 of the cell's 240 px width and 20 to 180 of its 196 px height.
        const QPointF origin = cell + QPointF(64, 20);
        const TGPRectF box(float(origin.x()), float(origin.y()), 160, 160);
        painter.setPen(QPen(QColor(210, 210, 210), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(origin, QSizeF(160, 160)));
        TGPGraphicsPath outline;
        polygon.AddPath(outline, box);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(230, 236, 250));
        painter.drawPath(painterPathOf(outline));
        painter.setBrush(Qt::NoBrush);
        const TIntegerDynArray* lists[4] = {&polygon.TLParts(), &polygon.RLParts(), &polygon.BLParts(),
                                            &polygon.LLParts()};
        for (int e = 0; e < 4; ++e)
            for (int32_t index : *lists[e]) {
                TGPGraphicsPath part;
                polygon.Part(index)->AddPath(part, box);
                // The pens narrow from list to list, 4, 3.3, 2.6 and 1.9 px, so a part named in
                // several lists shows the earlier colours as a rim around the later ones. Flat
                // caps keep a stripe from running past the ends of its part.
                painter.setPen(QPen(edgeColors[e], 4 - e * 0.7, Qt::SolidLine, Qt::FlatCap));
                painter.drawPath(painterPathOf(part));
            }
        // The text rectangle is held as fractions of the shape's box: an X of 0.25 is drawn 40 px
        // from the left edge of the 160 px box.
        const TGPRectF& t = polygon.InnerRect();
        painter.setPen(QPen(QColor(200, 0, 200), 1, Qt::DashLine));
        painter.drawRect(QRectF(origin.x() + t.X * 160, origin.y() + t.Y * 160, t.Width * 160, t.Height * 160));
        // Start point and the direction of part 0.
        const auto at = [&](const TGPPointF& p) { return origin + QPointF(p.X * 160, p.Y * 160); };
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(at(polygon.Part(0)->Ps()), 4, 4);
        TGPGraphicsPath first;
        polygon.Part(0)->AddPath(first, box);
        // Flattening turns a curved part into short straight segments, whose lengths can be summed
        // to find the halfway point.
        first.Flatten(nullptr, 0.1f);
        // The arrow sits halfway along the flattened part, pointing along it.
        const auto& pts = first.Points();
        double total = 0;
        for (size_t k = 1; k < pts.size(); ++k)
            total += std::hypot(pts[k].X - pts[k - 1].X, pts[k].Y - pts[k - 1].Y);
        double walked = 0;
        for (size_t k = 1; k < pts.size(); ++k) {
            const QPointF a(pts[k - 1].X, pts[k - 1].Y), b(pts[k].X, pts[k].Y);
            const double step = std::hypot(b.x() - a.x(), b.y() - a.y());
            // Skips zero-length segments, which have no direction to divide out, and those ending
            // before the halfway point. With segments of 30, 50 and 20 the half is 50: the first
            // is passed, and the second holds the point 20 along it.
            if (step <= 0 || walked + step < total / 2) {
                walked += step;
                continue;
            }
            const QPointF dir = (b - a) / step, normal(-dir.y(), dir.x());
            // The tip lies 6 px past the halfway point and the base 12 px behind the tip, so the
            // arrow is centred on that point.
            const QPointF tip = a + dir * (total / 2 - walked) + dir * 6;
            painter.drawPolygon(QPolygonF({tip, tip - dir * 12 + normal * 5, tip - dir * 12 - normal * 5}));
            break;
        }
    }
    painter.end();
    EXPECT_TRUE(fwktest::savePng(sheet, fileName));
}

// The diamond's edge lists as earlier builds set them, each naming the opposite side backwards.
void setDiamondListsBeforeTheMend(TGPExtPolygon& polygon)
{
    // The indices run round the outline's parts 0 to 11, the top list wrapping from 11 to 0.
    // Neighbouring lists share two parts at each corner, such as 1 and 2 for top and right.
    polygon.SetTLParts({10, 11, 0, 1, 2});
    polygon.SetRLParts({1, 2, 3, 4, 5});
    polygon.SetBLParts({4, 5, 6, 7, 8});
    polygon.SetLLParts({7, 8, 9, 10, 11});
}

// The word "Text" warped into each deformable preset of a range; a negative entry shows that form with the
// edge lists it had before a mend.
void writeWarpedSheet(int first, int last, const QString& fileName)
{
    std::vector<int> forms;
    for (int form : builtOrdinals(first, last))
        if (TGPExtPolygons(TGPExtShapeForm(form)).Polygon(0)->DeformKind() != edkNone) {
            // The diamond goes in twice, negated first, so its two versions come one after the
            // other on the sheet. The sign can serve as a marker because the ranges passed in
            // start at 1 or above.
            if (form == esfDiamant1)
                forms.push_back(-form);
            forms.push_back(form);
        }
    constexpr int Cell = 180, Columns = 6;
    const int rows = (int(forms.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * Cell, rows * Cell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont labelFont = painter.font();
    labelFont.setPixelSize(11);
    painter.setFont(labelFont);

    QFont textFont(QStringLiteral("DejaVu Sans"));
    textFont.setPixelSize(100);
    textFont.setBold(true);
    QPainterPath text;
    text.addText(0, 0, textFont, QStringLiteral("Text"));
    for (size_t i = 0; i < forms.size(); ++i) {
        const int form = std::abs(forms[i]);
        const QPointF cell((int(i) % Columns) * Cell, (int(i) / Columns) * Cell);
        const TGPRectF box(float(cell.x() + 10), float(cell.y() + 20), 150, 150);
        // QTransform applies the last call first: the text's bounding box moves to the origin, is
        // scaled to 150 by 150, then moves to the cell's box. Width and height scale separately,
        // so the word fills the box whatever its proportions. The first shift matters because text
        // placed on baseline 0 lies mostly at negative y.
        QTransform fit;
        const QRectF tb = text.boundingRect();
        fit.translate(box.X, box.Y);
        fit.scale(box.Width / tb.width(), box.Height / tb.height());
        fit.translate(-tb.left(), -tb.top());
        TGPGraphicsPath source, warped;
        // Each contour of a letter becomes a figure of its own, including inner ones such as the
        // hole in the "e".
        for (const QPolygonF& polygon : fit.map(text).toSubpathPolygons())
            addDensePolygon(source, polygon);
        const TGPExtPolygons set{TGPExtShapeForm(form)};
        if (forms[i] < 0)
            setDiamondListsBeforeTheMend(*set.Polygon(0));
        set.Polygon(0)->DeformPath(box, source, warped);
        TGPGraphicsPath outline;
        set.Polygon(0)->AddPath(outline, box);
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(painterPathOf(outline));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 60, 160));
        QPainterPath fill = painterPathOf(warped);
        // With odd-even filling the inner contours stay open whichever way round they run after
        // the warp.
        fill.setFillRule(Qt::OddEvenFill);
        painter.drawPath(fill);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(cell + QPointF(4, 2), QSizeF(Cell - 8, 14)),
                         forms[i] < 0 ? label(form) + QStringLiteral(" (before the mend)") : label(form));
    }
    painter.end();
    EXPECT_TRUE(fwktest::savePng(sheet, fileName));
}

} // namespace

// The only thing checked here is that each PNG gets written; the drawings themselves are for
// looking at. The ranges adjoin, so no ordinal from 1 to 437 is passed over or drawn twice.
TEST(PresetPictures, EveryBuiltPresetAsTheChooserAndInDetail)
{
    writePresetSheet(1, 107, QStringLiteral("presets-001-107.png"));
    writePresetSheet(108, 217, QStringLiteral("presets-108-217.png"));
    // The last snowflake, 438, belongs to the symbols of 230-236.
    writePresetSheet(218, 317, QStringLiteral("presets-218-317.png"), {esfSchneeflocke4});
    writePresetSheet(318, 437, QStringLiteral("presets-318-437.png"));
}

// Uses the same four ranges as the sheets above, but presets whose deform kind is edkNone are left
// out, so a form's place in the grid differs between the two sets.
TEST(PresetPictures, TextWarpedIntoEveryDeformablePreset)
{
    writeWarpedSheet(1, 107, QStringLiteral("presets-001-107-warped.png"));
    writeWarpedSheet(108, 217, QStringLiteral("presets-108-217-warped.png"));
    writeWarpedSheet(218, 317, QStringLiteral("presets-218-317-warped.png"));
    writeWarpedSheet(318, 437, QStringLiteral("presets-318-437-warped.png"));
}
