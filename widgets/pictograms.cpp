// Button pictograms and message symbols: flat shapes in a 100-unit box, scaled to the size asked.
#include "widgets/pictograms.h"

#include "platform/straightargb.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Draws the pictograms for buttons and dialogs as vector shapes and returns them as images. The
// public functions at the end call Paint, which makes a transparent canvas, scales the painter so
// that 100 units span it, and hands a TPictoPainter to DrawKind, DrawSymbol or a small lambda.
// Those choose shapes by number, and later shapes cover earlier ones, so the order of the calls is
// part of the picture. A disabled button image takes one more step through Greyed.
const QColor Green(0x2E, 0x9E, 0x3E);
const QColor Red(0xD8, 0x3A, 0x32);
const QColor Blue(0x2F, 0x6F, 0xCF);
const QColor LightBlue(0x4F, 0xAE, 0xE8);
const QColor Yellow(0xF2, 0xC2, 0x30);
const QColor Orange(0xE8, 0x89, 0x2B);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Outline(0x4A, 0x4A, 0x4A);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor FolderYellow(0xE8, 0xB8, 0x4A);
const QColor Brown(0x9A, 0x6A, 0x3A);
const QColor Purple(0x8A, 0x4F, 0xC8);

// The values are degrees for QTransform::rotate, which turns clockwise because y grows downwards.
// Right is 0 since the arrow shapes are drawn pointing right before Turned is applied, so the
// values cannot be renumbered freely.
enum TDirection { dirRight = 0, dirDown = 90, dirLeft = 180, dirUp = 270 };

// Drawing helpers in the 100-unit box; every shape gets a thin darker outline.
class TPictoPainter {
public:
    explicit TPictoPainter(QPainter& painter) : P(painter) {}

    // The pen is centred on the path, so the 4-unit rim adds 2 units outside it: a disc of radius
    // 44 reaches 46. The width does not follow the rectangle a shape was mapped to, so a gear in a
    // 50-unit box has as thick a rim as one in the full box.
    void Fill(const QPainterPath& path, const QColor& color)
    {
        P.setPen(QPen(color.darker(160), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.setBrush(color);
        P.drawPath(path);
    }

    void Stroke(const QPainterPath& path, const QColor& color, qreal width)
    {
        // The painter keeps its brush between calls. Without clearing it, an open path such as a
        // check mark would be filled with the colour of the shape before it.
        P.setBrush(Qt::NoBrush);
        P.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.drawPath(path);
    }

    // A stroke with a darker rim, so light colours stand out on light buttons.
    void RimmedStroke(const QPainterPath& path, const QColor& color, qreal width)
    {
        // The wide stroke must come first, as the narrow one covers its middle and leaves 2.5
        // units of rim on each side: width 14 is drawn over 19. Both run along the whole path, so
        // where two lines of one path cross, as in Cross, no rim cuts through the joint.
        Stroke(path, color.darker(160), width + 5);
        Stroke(path, color, width);
    }

    void Disc(QPointF centre, qreal radius, const QColor& color)
    {
        QPainterPath path;
        path.addEllipse(centre, radius, radius);
        Fill(path, color);
    }

    // Has no rim, unlike Disc, so the radius is the size that appears. With the pen of Fill, a dot
    // of radius 4 would grow to 6.
    void Dot(QPointF centre, qreal radius, const QColor& color)
    {
        P.setPen(Qt::NoPen);
        P.setBrush(color);
        P.drawEllipse(centre, radius, radius);
    }

    void Box(const QRectF& rect, qreal radius, const QColor& color)
    {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        Fill(path, color);
    }

    static QPainterPath Line(QPointF a, QPointF b)
    {
        QPainterPath path(a);
        path.lineTo(b);
        return path;
    }

    // Leave closed off for lines that are stroked. For Fill it should be on: a fill closes the
    // area by itself, but the rim would lack the edge from the last point back to the first.
    static QPainterPath Poly(std::initializer_list<QPointF> points, bool closed = false)
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        if (closed)
            path.closeSubpath();
        return path;
    }

    // Marks drawn in a box of the given rectangle (the whole pictogram is 0..100).
    static QPainterPath CheckMark(const QRectF& r) { return Poly({Map(r, 14, 52), Map(r, 40, 76), Map(r, 86, 24)}); }
    // Two separate lines in one path, so that a rimmed stroke treats them as one shape. The ends
    // stay 22 units inside the box to leave room for the round caps: at width 14 with its rim the
    // cap takes 9.5 units and reaches 12.5.
    static QPainterPath Cross(const QRectF& r)
    {
        QPainterPath path = Line(Map(r, 22, 22), Map(r, 78, 78));
        path.addPath(Line(Map(r, 78, 22), Map(r, 22, 78)));
        return path;
    }
    static QPainterPath Plus(const QRectF& r)
    {
        QPainterPath path = Line(Map(r, 50, 18), Map(r, 50, 82));
        path.addPath(Line(Map(r, 18, 50), Map(r, 82, 50)));
        return path;
    }
    static QPainterPath Minus(const QRectF& r) { return Line(Map(r, 18, 50), Map(r, 82, 50)); }

    // Turns percentages of the rectangle into box coordinates: (50, 84) in a rectangle at (20, 20)
    // of size 60 by 60 gives (50, 70.4). Width and height scale separately, so a rectangle that is
    // not square stretches the shape.
    static QPointF Map(const QRectF& r, qreal x, qreal y)
    {
        return QPointF(r.x() + r.width() * x / 100, r.y() + r.height() * y / 100);
    }

    // Two curves form the hook, from the left end over the top and down to the stem at 64, and a
    // dot sits below at 84. Line width and dot follow the rectangle's width alone: at 60 wide the
    // line is 7.8 and the dot's radius 4.8, whatever the height.
    void QuestionMark(const QRectF& r, const QColor& color)
    {
        QPainterPath path;
        path.moveTo(Map(r, 30, 34));
        path.cubicTo(Map(r, 30, 8), Map(r, 72, 8), Map(r, 70, 34));
        path.cubicTo(Map(r, 68, 48), Map(r, 50, 48), Map(r, 50, 64));
        Stroke(path, color, r.width() * 0.13);
        Dot(Map(r, 50, 84), r.width() * 0.08, color);
    }

    // The dot is a little wider than the stem, 17 against 14 percent of the width. ExclamationMark
    // uses the same measures with the dot at the bottom.
    void InfoMark(const QRectF& r, const QColor& color)
    {
        Dot(Map(r, 50, 24), r.width() * 0.085, color);
        Stroke(Line(Map(r, 50, 44), Map(r, 50, 80)), color, r.width() * 0.14);
    }

    void ExclamationMark(const QRectF& r, const QColor& color)
    {
        Stroke(Line(Map(r, 50, 20), Map(r, 50, 60)), color, r.width() * 0.14);
        Dot(Map(r, 50, 80), r.width() * 0.085, color);
    }

    // A block arrow across the box, pointing in the direction.
    void Arrow(const QRectF& r, TDirection dir, const QColor& color)
    {
        // One outline pointing right serves all four directions. The path is turned and fitted
        // into the rectangle before Fill draws it, so the rim keeps its thickness in small or
        // stretched rectangles.
        Fill(Turned(Poly({{14, 40}, {52, 40}, {52, 20}, {88, 50}, {52, 80}, {52, 60}, {14, 60}}, true), r, dir), color);
    }

    // An arrow against a bar at its tip.
    void ArrowToBar(TDirection dir, const QColor& color)
    {
        // The tip ends at 74 and the bar starts at 78; the 2 units of rim on either side meet in
        // that gap. Both parts are in one path so that they turn together.
        QPainterPath path = Poly({{12, 40}, {44, 40}, {44, 20}, {74, 50}, {44, 80}, {44, 60}, {12, 60}}, true);
        path.addRect(QRectF(78, 16, 10, 68));
        Fill(Turned(path, QRectF(0, 0, 100, 100), dir), color);
    }

    void DoubleArrow(TDirection dir, const QColor& color)
    {
        // The second chevron is the first moved 36 units to the right. The pair spans 14 to 82 and
        // is turned about the centre of the box, so pointing left it spans 18 to 86.
        QPainterPath path = Poly({{14, 18}, {46, 50}, {14, 82}});
        path.addPath(Poly({{50, 18}, {82, 50}, {50, 82}}));
        RimmedStroke(Turned(path, QRectF(0, 0, 100, 100), dir), color, 12);
    }

    // A bent arrow as used for undo (pointing left) and redo (pointing right).
    void BentArrow(bool left, const QColor& color)
    {
        QPainterPath path;
        path.moveTo(80, 80);
        path.cubicTo(84, 40, 60, 28, 30, 36);
        QPainterPath head = Poly({{14, 40}, {38, 18}, {42, 56}}, true);
        if (!left) {
            // Maps x to 100 - x and leaves y alone, so the tip at (14, 40) moves to (86, 40).
            // Shaft and head need the same mirror to stay joined.
            const QTransform mirror(-1, 0, 0, 1, 100, 0);
            path = mirror.map(path);
            head = mirror.map(head);
        }
        RimmedStroke(path, color, 12);
        // The head comes after the shaft because it hides the shaft's round end, which lies inside
        // the triangle at (30, 36).
        Fill(head, color);
    }

    // Two arcs chasing each other round the centre.
    void Refresh(const QColor& color)
    {
        QPainterPath a;
        // Qt counts arc angles counter-clockwise from three o'clock. This arc runs over the top
        // from 20 to 160 degrees, the other under the bottom from 200 to 340, and the arrowheads
        // sit at the gaps left and right. Without arcMoveTo the path would begin with a line from
        // (0, 0) to the arc's start.
        a.arcMoveTo(QRectF(22, 22, 56, 56), 20);
        a.arcTo(QRectF(22, 22, 56, 56), 20, 140);
        QPainterPath b;
        b.arcMoveTo(QRectF(22, 22, 56, 56), 200);
        b.arcTo(QRectF(22, 22, 56, 56), 200, 140);
        RimmedStroke(a, color, 10);
        RimmedStroke(b, color, 10);
        Fill(Poly({{4, 44}, {34, 44}, {19, 64}}, true), color);
        Fill(Poly({{66, 56}, {96, 56}, {81, 36}}, true), color);
    }

    void Document(const QRectF& r)
    {
        // The page leaves out its upper right corner, and the grey triangle drawn next fills part
        // of that cut as the folded corner. The text lines come last, on top of the paper. Their
        // width scales with the rectangle, while the rims of the page do not.
        QPainterPath page = Poly({Map(r, 18, 6), Map(r, 62, 6), Map(r, 84, 28), Map(r, 84, 94), Map(r, 18, 94)}, true);
        Fill(page, Paper);
        Fill(Poly({Map(r, 62, 6), Map(r, 62, 28), Map(r, 84, 28)}, true), QColor(0xDD, 0xDD, 0xDD));
        for (int y : {44, 58, 72})
            Stroke(Line(Map(r, 30, y), Map(r, 72, y)), QColor(0x9A, 0x9A, 0x9A), r.width() * 0.05);
    }

    void Folder(bool open)
    {
        // The darker back with its tab goes first, and the front is laid over its lower part. For
        // an open folder the front leans to the right, to 96 at the top, and the back shows above
        // it.
        Fill(Poly({{8, 24}, {36, 24}, {44, 32}, {88, 32}, {88, 82}, {8, 82}}, true), FolderYellow.darker(115));
        if (open)
            Fill(Poly({{20, 46}, {96, 46}, {84, 82}, {8, 82}}, true), FolderYellow);
        else
            Box(QRectF(8, 40, 80, 42), 2, FolderYellow);
    }

    void Disk()
    {
        Box(QRectF(12, 12, 76, 76), 6, Blue);
        Box(QRectF(26, 12, 48, 30), 2, Paper);
        Box(QRectF(30, 60, 40, 28), 2, QColor(0x30, 0x30, 0x30));
        Box(QRectF(56, 64, 8, 18), 1, QColor(0xC0, 0xC0, 0xC0));
    }

    void Printer()
    {
        Box(QRectF(28, 10, 44, 30), 2, Paper);
        Box(QRectF(10, 36, 80, 34), 6, QColor(0x9A, 0x9A, 0xA4));
        Box(QRectF(26, 60, 48, 30), 2, Paper);
        Dot(QPointF(78, 46), 4, Green);
    }

    void Scissors()
    {
        Stroke(Line({30, 10}, {62, 66}), QColor(0x70, 0x70, 0x78), 9);
        Stroke(Line({70, 10}, {38, 66}), QColor(0x90, 0x90, 0x98), 9);
        // The rings are drawn over the blades to hide their lower ends: the blade ending at (62,
        // 66) is 11.7 units from the ring centre (68, 76), so it ends under the stroke of the ring
        // of radius 13.
        QPainterPath rings;
        rings.addEllipse(QPointF(32, 76), 13, 13);
        rings.addEllipse(QPointF(68, 76), 13, 13);
        RimmedStroke(rings, Red, 7);
    }

    void Clipboard()
    {
        Box(QRectF(14, 12, 72, 84), 6, Brown);
        Box(QRectF(24, 24, 52, 64), 2, Paper);
        Box(QRectF(36, 6, 28, 14), 4, QColor(0xA8, 0xA8, 0xB0));
    }

    void Magnifier(const QRectF& r)
    {
        // The handle goes first, so that the lens covers its inner round end. The lens is centred
        // at 40 percent, not in the middle; a mark placed on it has to use that centre.
        Stroke(Line(Map(r, 62, 62), Map(r, 88, 88)), Outline, r.width() * 0.14);
        Disc(Map(r, 40, 40), r.width() * 0.28, QColor(0xCF, 0xE8, 0xF8));
    }

    void Star(const QRectF& r, const QColor& color)
    {
        QPolygonF star;
        // Ten corners 36 degrees apart, starting at the top, with radius 46 for the points and 19
        // for the notches: corner 0 is (50, 7), corner 1 about (61.2, 37.6). The centre lies at 53
        // because the lower points reach just 37 units down, which puts the star between 7 and
        // about 90.
        for (int i = 0; i < 10; ++i) {
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const double radius = (i % 2 == 0) ? 46 : 19;
            star << Map(r, 50 + radius * std::cos(angle), 53 + radius * std::sin(angle));
        }
        QPainterPath path;
        path.addPolygon(star);
        path.closeSubpath();
        Fill(path, color);
    }

    void Thumb(bool up, const QColor& color)
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(12, 44, 18, 44), 3, 3);
        QPainterPath hand;
        hand.moveTo(34, 46);
        hand.lineTo(48, 14);
        hand.cubicTo(58, 10, 62, 20, 58, 40);
        hand.lineTo(84, 40);
        hand.cubicTo(92, 42, 92, 52, 86, 54);
        hand.lineTo(80, 86);
        hand.lineTo(34, 86);
        hand.closeSubpath();
        path.addPath(hand);
        // Mirrored top to bottom by y to 100 - y, not turned by 180 degrees, so the cuff stays on
        // the left.
        if (!up)
            path = QTransform(1, 0, 0, -1, 0, 100).map(path);
        Fill(path, color);
    }

    void Gear(const QRectF& r, const QColor& color)
    {
        QPainterPath teeth;
        // Each tooth is made above the origin, then turned by a multiple of 45 degrees and moved
        // to the centre; QTransform applies the last call first. The teeth begin at radius 24,
        // inside the body's 30, so they overlap it and leave no gap.
        for (int i = 0; i < 8; ++i) {
            QPainterPath tooth;
            tooth.addRect(QRectF(-7, -44, 14, 20));
            teeth.addPath(QTransform().translate(50, 50).rotate(i * 45).map(tooth));
        }
        QPainterPath body;
        body.addEllipse(QPointF(50, 50), 30, 30);
        QPainterPath hole;
        hole.addEllipse(QPointF(50, 50), 11, 11);
        // The parts are united to get one outline. Simply added to one path, the overlaps of teeth
        // and body would be left unfilled under the path's default odd-even rule, and the rim
        // would run across the body. The hole is cut last, from the joined shape.
        QPainterPath gear = teeth.united(body).subtracted(hole);
        const QTransform toBox = QTransform().translate(r.x(), r.y()).scale(r.width() / 100, r.height() / 100);
        Fill(toBox.map(gear), color);
    }

    void Wrench(const QColor& color)
    {
        QPainterPath handle = Line({28, 74}, {62, 40});
        RimmedStroke(handle, color, 14);
        QPainterPath head;
        head.addEllipse(QPointF(68, 32), 20, 20);
        QPainterPath jaw;
        jaw.addRect(QRectF(64, 4, 14, 28));
        // The jaw is an upright slot, turned 45 degrees clockwise about the head's centre (68, 32)
        // so that it opens to the upper right, away from the handle. The transform reads from the
        // end: move the centre to the origin, turn, move back.
        Fill(head.subtracted(QTransform().translate(68, 32).rotate(45).translate(-68, -32).map(jaw)), color);
    }

    void Picture(const QRectF& r)
    {
        Box(QRectF(Map(r, 8, 16), Map(r, 92, 84)), 3, Paper);
        Box(QRectF(Map(r, 16, 24), Map(r, 84, 76)), 1, QColor(0xBF, 0xE2, 0xF8));
        // The hills stand on the sky's lower edge at 76 and run from 16 to 84, the sky's full
        // width, so they must be drawn after it.
        Fill(Poly({Map(r, 16, 76), Map(r, 40, 44), Map(r, 56, 62), Map(r, 66, 52), Map(r, 84, 76)}, true), Green);
        Dot(Map(r, 70, 36), r.width() * 0.07, Yellow);
    }

    void Smiley(const QRectF& r)
    {
        Box(QRectF(Map(r, 8, 8), Map(r, 92, 92)), 6, Paper);
        Disc(Map(r, 50, 50), r.width() * 0.32, Yellow);
        Dot(Map(r, 39, 42), r.width() * 0.05, Outline);
        Dot(Map(r, 61, 42), r.width() * 0.05, Outline);
        QPainterPath smile;
        smile.moveTo(Map(r, 36, 58));
        // With y growing downwards, a control point below the two ends bends the mouth into a
        // smile: the ends are at 58, the control point at 72, and the curve's lowest point at 65.
        smile.quadTo(Map(r, 50, 72), Map(r, 64, 58));
        Stroke(smile, Outline, r.width() * 0.05);
    }

    void LetterA(const QRectF& r, const QColor& color)
    {
        QPainterPath path = Poly({Map(r, 18, 90), Map(r, 50, 10), Map(r, 82, 90)});
        // At height 62 the legs are at 29.2 and 70.8, so the bar from 31 to 69 ends under their
        // strokes. It joins the same path so that no rim separates it from the legs.
        path.addPath(Line(Map(r, 31, 62), Map(r, 69, 62)));
        RimmedStroke(path, color, r.width() * 0.13);
    }

    void LetterZ(const QRectF& r, const QColor& color)
    {
        RimmedStroke(Poly({Map(r, 20, 12), Map(r, 80, 12), Map(r, 20, 88), Map(r, 80, 88)}), color, r.width() * 0.13);
    }

    void Sliders(const QColor& knob)
    {
        for (int row = 0; row < 3; ++row) {
            // The rows lie at 22, 50 and 78, with knobs starting at 24, 56 and 40. y is a qreal
            // because an int variable inside the braces of a QPointF would be a narrowing
            // conversion, which does not compile.
            const qreal y = 22 + row * 28;
            Stroke(Line({12, y}, {88, y}), Outline, 6);
            Box(QRectF(row == 1 ? 56 : (row == 0 ? 24 : 40), y - 10, 14, 20), 3, knob);
        }
    }

    // A small round badge in the lower right corner with a mark on it.
    void Badge(const QColor& color, const QPainterPath& mark)
    {
        // The mark is stroked, never filled, and must already be in box coordinates around the
        // disc's centre (72, 72). The rectangle (56, 56, 32, 32) of the helpers below has that
        // centre. A badge has to be drawn after the picture it marks.
        Disc(QPointF(72, 72), 24, color);
        Stroke(mark, Paper, 9);
    }
    void PlusBadge() { Badge(Green, Plus(QRectF(56, 56, 32, 32))); }
    void CrossBadge() { Badge(Red, Cross(QRectF(56, 56, 32, 32))); }
    void CheckBadge() { Badge(Green, CheckMark(QRectF(56, 56, 32, 32))); }

    void PencilBadge()
    {
        QPainterPath pencil = Poly({{58, 96}, {62, 80}, {90, 52}, {100, 62}, {72, 90}}, true);
        Fill(pencil, Orange);
        // These three points are the lower end of the pencil's own outline, so the light tip
        // covers that end exactly and has to follow the body.
        Fill(Poly({{58, 96}, {62, 80}, {72, 90}}, true), QColor(0xF0, 0xD8, 0xA8));
    }

    void Pencil()
    {
        // The pencil is built upright with its point at (50, 96) and turned 45 degrees clockwise
        // about the centre, which brings the point to about (17.5, 82.5), lower left. The three
        // parts share the transform, or they would come apart.
        const QTransform t = QTransform().translate(50, 50).rotate(45).translate(-50, -50);
        Fill(t.map(Poly({{40, 4}, {60, 4}, {60, 74}, {50, 96}, {40, 74}}, true)), Orange);
        Fill(t.map(Poly({{40, 74}, {60, 74}, {50, 96}}, true)), QColor(0xF0, 0xD8, 0xA8));
        Fill(t.map(Poly({{40, 4}, {60, 4}, {60, 16}, {40, 16}}, true)), Red);
    }

    void Lightning(const QColor& color)
    {
        Fill(Poly({{58, 4}, {22, 56}, {46, 56}, {36, 96}, {80, 38}, {54, 38}, {68, 4}}, true), color);
    }

    void Palette()
    {
        const QColor colors[4] = {Red, Yellow, Green, Blue};
        // i % 2 is the column and i / 2 the row: i = 2, green, lands at (10, 52). Squares of 38 at
        // steps of 42 leave 4 units between them, which the two rims fill.
        for (int i = 0; i < 4; ++i)
            Box(QRectF(10 + (i % 2) * 42, 10 + (i / 2) * 42, 38, 38), 4, colors[i]);
    }

    void Exit()
    {
        Box(QRectF(14, 8, 44, 86), 2, Brown);
        Dot(QPointF(50, 52), 4, Yellow);
        Arrow(QRectF(40, 28, 58, 46), dirRight, Green);
    }

    void CloseWindow()
    {
        Box(QRectF(8, 12, 84, 76), 4, Paper);
        Box(QRectF(8, 12, 84, 16), 3, Blue);
        Stroke(Cross(QRectF(30, 34, 40, 48)), Red, 10);
    }

    void StopSign()
    {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees instead of 0 gives the octagon flat sides at the top,
            // bottom, left and right; the first corner is at about (90.7, 66.8).
            const double angle = M_PI / 8 + i * M_PI / 4;
            octagon << QPointF(50 + 44 * std::cos(angle), 50 + 44 * std::sin(angle));
        }
        QPainterPath path;
        path.addPolygon(octagon);
        path.closeSubpath();
        Fill(path, Red);
        Stroke(Line({26, 50}, {74, 50}), Paper, 14);
    }

    void Trash()
    {
        Box(QRectF(18, 14, 64, 12), 3, Grey);
        Box(QRectF(40, 6, 20, 10), 3, Grey);
        Fill(Poly({{24, 28}, {76, 28}, {70, 94}, {30, 94}}, true), QColor(0xB8, 0xB8, 0xC0));
        // The cast to qreal is needed because the braces build a QPointF, and a conversion from an
        // int variable there counts as narrowing.
        for (int x : {38, 50, 62})
            Stroke(Line({qreal(x), 40}, {qreal(x), 84}), Grey.darker(130), 5);
    }

    void Book()
    {
        Box(QRectF(14, 8, 70, 86), 4, Blue);
        Box(QRectF(22, 8, 6, 86), 0, Blue.darker(140));
        QuestionMark(QRectF(34, 22, 44, 56), Paper);
    }

    void Scanner()
    {
        Fill(Poly({{8, 40}, {88, 24}, {92, 34}, {12, 50}}, true), QColor(0xA8, 0xA8, 0xB0));
        Box(QRectF(8, 50, 84, 34), 5, QColor(0x90, 0x90, 0x9A));
        Box(QRectF(18, 58, 64, 6), 2, LightBlue);
    }

    void Tray(const QColor& color)
    {
        Stroke(Poly({{12, 62}, {12, 90}, {88, 90}, {88, 62}}), Outline, 9);
        // The arrow's tip comes to 2 + 0.88 * 74, about 67, so it stops above the tray's floor at
        // 90.
        Arrow(QRectF(20, 2, 60, 74), dirDown, color);
    }

    void SelectAll()
    {
        // Draws directly, as Fill and Stroke know just solid lines. The brush has to be cleared
        // first or the frame would be filled. Qt measures dashes in pen widths, so they scale with
        // the pictogram.
        P.setBrush(Qt::NoBrush);
        P.setPen(QPen(Outline, 5, Qt::DashLine));
        P.drawRect(QRectF(10, 10, 80, 80));
        RimmedStroke(CheckMark(QRectF(28, 26, 48, 48)), Green, 10);
    }

    // Read the transform from the end: the path is turned about the centre of the 100-unit box,
    // then scaled and moved into r. As turning comes before scaling, an arrow pointing down uses
    // the rectangle's height for its length: in (46, 6, 52, 88) its tip (88, 50) becomes (50, 88)
    // and then about (72, 83.4).
    static QPainterPath Turned(const QPainterPath& path, const QRectF& r, TDirection dir)
    {
        const QTransform t = QTransform()
                                 .translate(r.x(), r.y())
                                 .scale(r.width() / 100, r.height() / 100)
                                 .translate(50, 50)
                                 .rotate(dir)
                                 .translate(-50, -50);
        return t.map(path);
    }

    // Held by reference, so the painter must outlive this object. Its pen and brush are whatever
    // the last shape left, which is why Fill, Stroke, Dot and SelectAll set both before they draw.
    QPainter& P;
};

// The numbers are the interface to the callers of KindPictogram, so a picture can change but not
// its number. A number without a case draws nothing and leaves the canvas transparent.
void DrawKind(TPictoPainter& d, int kind)
{
    const QRectF all(0, 0, 100, 100);
    // The corners of this square are 42.4 units from the centre, so it fits wholly within the disc
    // of radius 44 used with it.
    const QRectF inDisc(20, 20, 60, 60);
    // clang-format off
    switch (kind) {
    case 1: d.RimmedStroke(TPictoPainter::CheckMark(all), Green, 14); break;                       // OK
    case 2: d.RimmedStroke(TPictoPainter::Cross(all), Red, 14); break;                             // Cancel
    case 3: d.Disc({50, 50}, 44, Blue); d.QuestionMark(inDisc, Paper); break;                      // Help
    case 4: d.Disc({50, 50}, 44, Green); d.Stroke(TPictoPainter::CheckMark(inDisc), Paper, 12); break; // Yes
    case 5: d.Disc({50, 50}, 44, Red); d.Stroke(TPictoPainter::Cross(inDisc), Paper, 12); break;   // No
    case 6: d.CloseWindow(); break;
    case 7: d.StopSign(); break;                                                                    // Abort
    case 8: d.Refresh(Purple); break;                                                               // Retry
    case 9: d.Arrow(all, dirRight, Grey); break;                                                    // Ignore
    case 10:                                                                                        // All
        d.RimmedStroke(TPictoPainter::CheckMark(QRectF(0, -10, 80, 80)), Green, 11);
        d.RimmedStroke(TPictoPainter::CheckMark(QRectF(20, 24, 80, 80)), Green, 11);
        break;
    case 11: d.BentArrow(true, Blue); break;                                                        // Back
    case 12: d.Exit(); break;
    case 13: d.Disc({50, 50}, 44, Red); d.Stroke(TPictoPainter::Minus(inDisc), Paper, 14); break;   // Delete
    case 14: d.Trash(); break;                                                                      // Erase
    case 15: d.Document(all); d.PlusBadge(); break;                                                 // New
    case 16: d.Pencil(); break;                                                                     // Edit
    case 17: d.Disc({50, 50}, 44, Blue); d.InfoMark(inDisc, Paper); break;                          // Info
    case 18: d.Disc({50, 50}, 44, Green); d.QuestionMark(inDisc, Paper); break;                     // HelpNew
    case 19: d.Palette(); break;                                                                    // Color
    case 20: d.Disc({50, 50}, 44, Yellow); d.QuestionMark(inDisc, Outline); break;                  // Question
    case 21: d.RimmedStroke(TPictoPainter::CheckMark(all), Green, 16); break;
    case 22: d.RimmedStroke(TPictoPainter::CheckMark(all), Yellow, 16); break;
    case 23: d.Arrow(all, dirUp, Blue); break;
    case 24: d.Arrow(all, dirDown, Blue); break;
    case 25: d.Arrow(all, dirLeft, Blue); break;
    case 26: d.Arrow(all, dirRight, Blue); break;
    case 27: d.Printer(); break;
    case 28: d.Printer(); d.CheckBadge(); break;                                                    // PrntChoise
    case 29: d.Printer(); d.Gear(QRectF(48, 48, 50, 50), Grey); break;                              // PrntProp
    case 30: d.Printer(); d.Badge(Green, TPictoPainter::Poly({{66, 60}, {84, 72}, {66, 84}}, true)); break;
    case 31: d.Sliders(Blue); break;                                                                // Options
    case 32: d.LetterA(all, Blue); break;                                                           // Font
    case 33: d.ArrowToBar(dirUp, Blue); break;
    case 34: d.ArrowToBar(dirDown, Blue); break;
    case 35: d.Document(all); d.Star(QRectF(48, 48, 52, 52), Yellow); break;                        // FileNew
    case 36: d.Folder(true); break;                                                                 // FileOpen
    case 37: d.Disk(); break;                                                                       // FileSave
    case 38: d.Disk(); d.PencilBadge(); break;                                                      // FileAs
    case 39: d.BentArrow(true, Orange); break;                                                      // Undo
    case 40: d.Scissors(); break;                                                                   // Cut
    // The page starts at 18 percent of its rectangle's width, so the rectangle can begin outside
    // the box: -8 with width 80 puts the left edge at 6.4. The second sheet overlaps the first and
    // must come after it.
    case 41: d.Document(QRectF(-8, -6, 80, 80)); d.Document(QRectF(26, 24, 80, 80)); break;         // Copy
    case 42: d.Clipboard(); break;                                                                  // Paste
    case 43: d.ArrowToBar(dirLeft, Blue); break;
    case 44: d.ArrowToBar(dirRight, Blue); break;
    case 45: d.Document(all); d.CrossBadge(); break;                                                // EditDelete
    case 46: d.BentArrow(false, Orange); break;                                                     // Redo
    case 47: d.Refresh(Green); break;
    case 48:                                                                                        // AlphaSort
        d.LetterA(QRectF(4, 4, 40, 44), Blue);
        d.LetterZ(QRectF(6, 54, 36, 40), Blue);
        d.Arrow(QRectF(46, 6, 52, 88), dirDown, Green);
        break;
    case 49: d.Folder(false); d.PlusBadge(); break;                                                 // FolderNew
    case 50: d.Folder(false); d.Magnifier(QRectF(44, 44, 56, 56)); break;                           // FolderFind
    case 51: d.Book(); break;                                                                       // HelpContext
    case 52: d.Gear(all, Grey); break;                                                              // Options2
    case 53: d.Sliders(Orange); break;                                                              // Options3
    case 54: d.Disc({50, 50}, 44, Blue); d.Arrow(inDisc, dirLeft, Paper); break;                    // GoBack
    case 55: d.Picture(all); break;                                                                 // Image
    case 56: d.Picture(all); d.PlusBadge(); break;
    case 57: d.Picture(all); d.CrossBadge(); break;
    case 58: d.Picture(all); d.PencilBadge(); break;
    case 59: d.Scanner(); break;
    case 60: d.DoubleArrow(dirLeft, Blue); break;
    case 61: d.DoubleArrow(dirRight, Blue); break;
    case 62: d.DoubleArrow(dirUp, Blue); break;
    case 63: d.DoubleArrow(dirDown, Blue); break;
    // The mark's rectangle is centred at (40, 40), the centre of the lens.
    case 64: d.Magnifier(all); d.Stroke(TPictoPainter::Plus(QRectF(24, 24, 32, 32)), Blue, 8); break;  // ZoomIn
    case 65: d.Magnifier(all); d.Stroke(TPictoPainter::Minus(QRectF(24, 24, 32, 32)), Blue, 8); break; // ZoomOut
    case 66: d.Star(all, Yellow); break;
    case 67: d.RimmedStroke(TPictoPainter::CheckMark(all), Blue, 16); break;
    case 68: d.Refresh(Blue); break;
    case 69: d.Refresh(Orange); break;
    case 70:                                                                                        // Replace
        // The rectangles overlap between 44 and 56, but an arrow takes up 20 to 80 percent of its
        // height. The upper one ends at 44.8 and the lower one starts at 55.2, so they do not
        // touch.
        d.Arrow(QRectF(4, 0, 92, 56), dirRight, Blue);
        d.Arrow(QRectF(4, 44, 92, 56), dirLeft, Orange);
        break;
    case 71: d.Refresh(Yellow); break;
    case 72: d.Tray(Green); break;
    case 73: d.Tray(Blue); break;
    case 74: d.Thumb(true, Green); break;
    case 75: d.Thumb(false, Red); break;
    case 76: d.Wrench(Grey); break;                                                                 // Tools
    case 77: d.Lightning(Yellow); break;                                                            // Action
    case 78: d.Disc({50, 50}, 44, Green); d.Arrow(inDisc, dirRight, Paper); break;
    case 79: d.Disc({50, 50}, 44, Blue); d.Arrow(inDisc, dirRight, Paper); break;
    case 80: d.Disc({50, 50}, 44, LightBlue); d.Arrow(inDisc, dirRight, Paper); break;
    case 81: d.Gear(all, Blue); break;                                                              // Tools2
    case 82: d.Smiley(all); break;                                                                  // Picture
    case 83: d.Smiley(all); d.PlusBadge(); break;
    case 84: d.Smiley(all); d.CrossBadge(); break;
    case 85: d.Smiley(all); d.PencilBadge(); break;
    case 86: d.Smiley(all); d.Badge(Blue, TPictoPainter::Poly({{72, 58}, {72, 86}}).united(TPictoPainter::Poly({{62, 76}, {72, 86}, {82, 76}}))); break;
    case 87: d.SelectAll(); break;
    default: break;
    }
    // clang-format on
}

QImage NewCanvas(int size)
{
    // Sizes of zero or less become one pixel, since a QImage without pixels is null and cannot be
    // painted on. The fill is needed because the memory of a new QImage is not initialised.
    QImage image(std::max(size, 1), std::max(size, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Runs draw with a painter on which 100 units equal size pixels, so the shapes need not know the
// size. At size 24 the factor is 0.24 and the 4-unit rim comes out just under one pixel wide,
// which is why antialiasing is on.
template <typename Draw>
QImage Paint(int size, Draw draw)
{
    QImage image = NewCanvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 100.0, size / 100.0);
    TPictoPainter d(painter);
    draw(d);
    return image;
}

// The classic disabled look: a flat grey with the shape's own shading kept faintly.
QImage Greyed(const QImage& source)
{
    QImage image = StraightArgb32(source);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // qGray gives 0 to 255, so the result lies between 150 for black and 235 for white;
            // Green has a grey value of 104 and becomes 150 + 34 = 184. Alpha is kept, so soft
            // edges and the transparent surroundings survive.
            const int grey = 150 + qGray(c) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    // The greys were written as straight colour, independent of alpha. In the premultiplied format
    // no channel may exceed alpha, so a grey of 150 at alpha 40 is valid only after this
    // conversion has scaled it.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A speech bubble, the look of a plain message; the mark (if any) is drawn on it by the caller.
void Bubble(TPictoPainter& d, const QColor& color)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(6, 10, 88, 64), 16, 16);
    bubble.addPolygon(QPolygonF({QPointF(24, 66), QPointF(20, 94), QPointF(48, 70)}));
    // The tail overlaps the body between 66 and 74. simplified() merges the two into one outline;
    // otherwise the odd-even rule would leave the overlap empty and the rim would cross it.
    d.Fill(bubble.simplified(), color);
}

// The named constants share the switch with the plain numbers, so giving one of them a number
// already in use fails to compile. An index without a case leaves the image transparent.
void DrawSymbol(TPictoPainter& d, int index)
{
    const QRectF inner(22, 20, 56, 60);
    // Fits the bubble's body, which spans 10 to 74 in height, and keeps the mark clear of the tail
    // below it.
    const QRectF inBubble(32, 16, 36, 52);
    const QRectF inBox(24, 20, 52, 60);
    auto disc = [&d](const QColor& color) { d.Disc({50, 50}, 46, color); };
    auto box = [&d](const QColor& color) { d.Box(QRectF(6, 6, 88, 88), 14, color); };
    // The triangle is narrow at the top, so its marks use a rectangle that places them lower than
    // on a disc: in (26, 24, 48, 66) the exclamation mark's line starts at 37.2, where the
    // triangle is about 33 units wide.
    auto triangle = [&d](const QColor& color) {
        d.Fill(TPictoPainter::Poly({{50, 6}, {95, 92}, {5, 92}}, true), color);
    };
    // clang-format off
    switch (index) {
    case 0: disc(Green); d.Stroke(TPictoPainter::CheckMark(QRectF(24, 24, 52, 52)), Paper, 12); break;
    case 1: d.StopSign(); break;
    case 2: disc(Orange); d.ExclamationMark(inner, Paper); break;
    case 3: Bubble(d, QColor(0xB4, 0xBC, 0xC8)); for (int x : {30, 50, 70}) d.Dot(QPointF(x, 42), 6, Paper); break;
    case 4: Bubble(d, LightBlue); d.QuestionMark(inBubble, Paper); break;
    case 5: Bubble(d, Orange); d.ExclamationMark(inBubble, Paper); break;
    case 6: Bubble(d, Blue); d.InfoMark(inBubble, Paper); break;
    case 7: triangle(Red); d.ExclamationMark(QRectF(26, 24, 48, 66), Paper); break;
    case SymbolError: disc(Red); d.Stroke(TPictoPainter::Cross(QRectF(24, 24, 52, 52)), Paper, 12); break;
    case 9: disc(Grey); d.InfoMark(inner, Paper); break;
    case 10: disc(Green); d.QuestionMark(inner, Paper); break;
    case 11: box(Blue); d.InfoMark(inBox, Paper); break;
    case 12: box(Green); d.Stroke(TPictoPainter::CheckMark(QRectF(22, 22, 56, 56)), Paper, 12); break;
    case 13: box(Red); d.Stroke(TPictoPainter::Cross(QRectF(22, 22, 56, 56)), Paper, 12); break;
    case 14: box(Yellow); d.ExclamationMark(inBox, Outline); break;
    case 15: box(Purple); d.QuestionMark(inBox, Paper); break;
    case 16: d.Document(QRectF(0, 0, 100, 100)); d.CrossBadge(); break;
    case 17: d.Document(QRectF(0, 0, 100, 100)); d.CheckBadge(); break;
    case 18: d.Document(QRectF(0, 0, 100, 100)); d.PlusBadge(); break;
    case SymbolInformation: disc(Blue); d.InfoMark(inner, Paper); break;
    case 20: d.Document(QRectF(0, 0, 100, 100)); d.Badge(Red, TPictoPainter::Minus(QRectF(56, 56, 32, 32))); break;
    case 21: d.Folder(false); d.CrossBadge(); break;
    case 22: d.Folder(true); d.CheckBadge(); break;
    case 23: d.Folder(false); d.PlusBadge(); break;
    case 24: d.Disk(); d.CheckBadge(); break;
    case SymbolWarning: triangle(Yellow); d.ExclamationMark(QRectF(26, 24, 48, 66), Outline); break;
    case 26: d.Disk(); d.CrossBadge(); break;
    case 27: d.Printer(); d.CrossBadge(); break;
    case 28: d.Printer(); d.CheckBadge(); break;
    case 29: d.Picture(QRectF(0, 0, 100, 100)); d.CrossBadge(); break;
    case 30: d.Picture(QRectF(0, 0, 100, 100)); d.CheckBadge(); break;
    case 31: d.Trash(); break;
    case 32: d.Magnifier(QRectF(4, 4, 92, 92)); break;
    case 33: d.Gear(QRectF(4, 4, 92, 92), Grey); break;
    case 34: d.Wrench(Grey); break;
    case 35: d.Lightning(Yellow); break;
    case 36: d.Star(QRectF(0, 0, 100, 100), Yellow); break;
    case 37: d.Thumb(true, Green); break;
    case 38: d.Thumb(false, Red); break;
    case 39: d.Smiley(QRectF(0, 0, 100, 100)); break;
    case 40: d.Refresh(Blue); break;
    case 41: d.Clipboard(); break;
    case 42: d.Book(); break;
    case 43: d.Scissors(); break;
    case 44: d.Palette(); break;
    case SymbolQuestion: disc(Blue); d.QuestionMark(inner, Paper); break;
    case 46: d.Exit(); break;
    case 47: disc(Blue); d.Arrow(QRectF(14, 14, 72, 72), dirDown, Paper); break;
    case 48: disc(Green); d.Arrow(QRectF(14, 14, 72, 72), dirRight, Paper); break;
    case 49: triangle(Orange); d.QuestionMark(QRectF(30, 30, 40, 58), Paper); break;
    default: break;
    }
    // clang-format on
}

} // namespace

// The shape is drawn in colour first and greyed afterwards, so both states have the same outline
// and transparency. An unknown Kind gives a transparent image of the asked size in either state.
QImage KindPictogram(int Kind, int Size, bool Disabled)
{
    const QImage image = Paint(Size, [Kind](TPictoPainter& d) { DrawKind(d, Kind); });
    return Disabled ? Greyed(image) : image;
}

QImage DialogSymbol(int Index, int Size)
{
    return Paint(Size, [Index](TPictoPainter& d) { DrawSymbol(d, Index); });
}

// Index 0 is the cross, and any other value, negative ones included, gives the check mark. Both
// use Stroke, so unlike the button marks they have no rim.
QImage SmallPictogram(int Index, int Size)
{
    return Paint(Size, [Index](TPictoPainter& d) {
        if (Index == 0)
            d.Stroke(TPictoPainter::Cross(QRectF(8, 8, 84, 84)), Outline, 14);
        else
            d.Stroke(TPictoPainter::CheckMark(QRectF(4, 4, 92, 92)), Green, 16);
    });
}
