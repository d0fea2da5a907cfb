// The object overview's pictures: flat shapes in a 100-unit box, scaled to the size asked.
#include "app/overviewpictures.h"

#include "widgets/myimagelist.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws the overview's small pictures in code, so that one description serves different pixel
// sizes. Each picture takes a fresh TOvCanvas, draws on it from back to front and ends with Done,
// which gives up the image. A number picks the shapes: one function serves the object fields, one
// the layer commands and one the layer states. The public functions either draw anew on each call
// or keep 16-pixel results in static caches and image lists that are filled at first use.
const QColor OvOutline(0x4A, 0x4A, 0x4A);
const QColor OvPaper(0xFF, 0xFF, 0xFF);
const QColor OvBlue(0x2F, 0x6F, 0xCF);
const QColor OvGreen(0x2E, 0x9E, 0x3E);
const QColor OvRed(0xD8, 0x3A, 0x32);
const QColor OvYellow(0xF2, 0xC2, 0x30);
const QColor OvOrange(0xE8, 0x89, 0x2B);
const QColor OvPurple(0x8A, 0x4F, 0xC8);
const QColor OvGrey(0x90, 0x90, 0x90);

// A painter on a Size × Size image whose coordinates run from 0 to 100.
class TOvCanvas {
public:
    explicit TOvCanvas(int Size) : Image(Size, Size, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage has undefined pixels, so it is cleared before anything is drawn.
        Image.fill(Qt::transparent);
        P.begin(&Image);
        P.setRenderHint(QPainter::Antialiasing);
        // Pen widths and font sizes scale along with the coordinates: at Size 16 the factor is
        // 0.16, and the usual pen of 6 becomes 0.96 pixel.
        P.scale(Size / 100.0, Size / 100.0);
    }
    QImage Done()
    {
        // The painter has to let go of the image before it is handed out, so nothing can be drawn
        // after Done.
        P.end();
        return Image;
    }
    void Shape(const QPainterPath& Path, const QColor& Fill, qreal Pen = 6)
    {
        // White gets the fixed dark outline; other fills get a darker tone of their own, with the
        // brightness divided by 1.6, so grey 144 is edged with 90.
        P.setPen(QPen(Fill == OvPaper ? OvOutline : Fill.darker(160), Pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.setBrush(Fill);
        P.drawPath(Path);
    }
    void Line(QPointF A, QPointF B, const QColor& Color, qreal Width)
    {
        P.setPen(QPen(Color, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.drawLine(A, B);
    }
    void Rect(const QRectF& R, const QColor& Fill, qreal Pen = 6)
    {
        QPainterPath path;
        path.addRect(R);
        Shape(path, Fill, Pen);
    }
    void Text(const QRectF& R, const QString& S, const QColor& Color, int Pixel)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(Pixel);
        font.setBold(true);
        P.setFont(font);
        P.setPen(Color);
        P.drawText(R, Qt::AlignCenter, S);
    }
    QImage Image;
    QPainter P;
};

QPainterPath polygonPath(std::initializer_list<QPointF> Points)
{
    QPainterPath path;
    // addPolygon leaves the outline open; closing it gives the last corner a proper join.
    path.addPolygon(QPolygonF(QList<QPointF>(Points)));
    path.closeSubpath();
    return path;
}

// An arrow up or down in the box, with an optional bar at its tip (to the top or bottom).
void arrow(TOvCanvas& C, bool Up, bool Bar, const QColor& Color)
{
    // The bar moves the tip inwards to make room. Up with a bar: tip 24, head down to 60, shaft to
    // 90, bar from 6 to 16, which leaves a gap of 8. Down mirrors this about 50.
    const qreal tip = Up ? (Bar ? 24 : 10) : (Bar ? 76 : 90);
    const qreal base = Up ? 90 : 10;
    const qreal head = Up ? tip + 36 : tip - 36;
    C.Shape(polygonPath({{50, tip}, {88, head}, {64, head}, {64, base}, {36, base}, {36, head}, {12, head}}), Color, 5);
    if (Bar)
        C.Rect(QRectF(10, Up ? 6 : 84, 80, 10), OvOutline, 3);
}

void page(TOvCanvas& C, const QRectF& R)
{
    QPainterPath path;
    path.moveTo(R.left(), R.top());
    path.lineTo(R.right() - 18, R.top());
    path.lineTo(R.right(), R.top() + 18);
    path.lineTo(R.right(), R.bottom());
    path.lineTo(R.left(), R.bottom());
    path.closeSubpath();
    C.Shape(path, OvPaper);
}

void eye(TOvCanvas& C)
{
    QPainterPath lid;
    lid.moveTo(6, 50);
    // A quadratic curve reaches only halfway to its control point: with 4 and 96 the lid spans 27
    // to 73, which leaves room for the iris from 32 to 68.
    lid.quadTo(50, 4, 94, 50);
    lid.quadTo(50, 96, 6, 50);
    C.Shape(lid, OvPaper);
    QPainterPath iris;
    iris.addEllipse(QPointF(50, 50), 18, 18);
    C.Shape(iris, OvBlue);
}

void printer(TOvCanvas& C)
{
    C.Rect(QRectF(26, 8, 48, 30), OvPaper);
    C.Rect(QRectF(8, 36, 84, 38), OvGrey);
    // Drawn after the body, so that this sheet lies in front of it while the upper one is tucked
    // behind.
    C.Rect(QRectF(26, 60, 48, 32), OvPaper);
    C.Line({34, 72}, {66, 72}, OvOutline, 4);
    C.Line({34, 82}, {60, 82}, OvOutline, 4);
}

void strike(TOvCanvas& C)
{
    // The wider dark line goes first and stays visible as a rim of 3.5 units on either side.
    C.Line({10, 90}, {90, 10}, OvRed.darker(140), 18);
    C.Line({10, 90}, {90, 10}, OvRed, 11);
}

QImage fieldPicture(int Index, int Size)
{
    TOvCanvas c(Size);
    switch (Index) {
    case 0: { // the selection mark: a tick on blue
        QPainterPath box;
        box.addRoundedRect(QRectF(6, 6, 88, 88), 16, 16);
        c.Shape(box, OvBlue);
        QPainterPath tick;
        tick.moveTo(24, 52);
        tick.lineTo(42, 72);
        tick.lineTo(78, 28);
        // Drawn without Shape, which would give white a dark outline and fill the open tick as a
        // triangle; here only the white stroke is wanted.
        c.P.setBrush(Qt::NoBrush);
        c.P.setPen(QPen(OvPaper, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.P.drawPath(tick);
        break;
    }
    case 19: // text
        c.Text(QRectF(0, 0, 100, 100), QStringLiteral("T"), OvOutline, 92);
        break;
    case 6: // graphic text
        c.Text(QRectF(0, 0, 100, 100), QStringLiteral("A"), OvPurple, 92);
        break;
    case 10: // quantity text: lines of text
    case 11:
        c.Rect(QRectF(8, 8, 84, 84), OvPaper);
        // Gives lines at 26, 42, 58 and 74. The step must hit 74 exactly, as that line is the one
        // drawn shorter.
        for (int y = 26; y <= 74; y += 16)
            c.Line({22, qreal(y)}, {y == 74 ? 56.0 : 78.0, qreal(y)}, OvOutline, 7);
        break;
    case 1: { // picture: hills under a sun
        c.Rect(QRectF(6, 12, 88, 76), OvPaper);
        c.Shape(polygonPath({{10, 84}, {38, 44}, {58, 70}, {70, 56}, {90, 84}}), OvGreen, 4);
        QPainterPath sun;
        sun.addEllipse(QPointF(72, 32), 10, 10);
        c.Shape(sun, OvYellow, 4);
        break;
    }
    case 3: // area
        c.Rect(QRectF(8, 18, 84, 64), OvOrange);
        break;
    case 4: { // form
        c.Rect(QRectF(8, 8, 56, 56), OvBlue);
        QPainterPath disc;
        disc.addEllipse(QRectF(40, 40, 52, 52));
        c.Shape(disc, OvOrange);
        break;
    }
    case 9: // line
        c.Line({12, 88}, {88, 12}, OvOutline, 12);
        break;
    case 5: { // clip-art graphic: a leaf
        QPainterPath leaf;
        leaf.moveTo(12, 88);
        leaf.cubicTo(10, 30, 50, 8, 90, 10);
        leaf.cubicTo(88, 56, 60, 90, 12, 88);
        c.Shape(leaf, OvGreen);
        break;
    }
    case 12: // OLE object
        c.Rect(QRectF(10, 10, 80, 80), OvGrey);
        c.Text(QRectF(0, 0, 100, 100), QStringLiteral("O"), OvPaper, 60);
        break;
    case 13: { // frame
        QPainterPath ring;
        ring.addRect(QRectF(6, 6, 88, 88));
        // With the path's default odd-even filling, the inner rectangle in the same path becomes a
        // transparent hole. The ellipse in case 54 works the same way.
        ring.addRect(QRectF(24, 24, 52, 52));
        c.Shape(ring, OvOrange.darker(120));
        break;
    }
    case 15: { // shape: a star
        c.Shape(polygonPath(
                    {{50, 4}, {62, 36}, {96, 38}, {70, 60}, {80, 94}, {50, 74}, {20, 94}, {30, 60}, {4, 38}, {38, 36}}),
                OvYellow);
        break;
    }
    case 23: // group
        c.Rect(QRectF(6, 6, 58, 50), OvBlue);
        c.Rect(QRectF(36, 40, 58, 52), OvGreen);
        break;
    case 54: { // passe-partout
        QPainterPath mat;
        mat.addRect(QRectF(6, 6, 88, 88));
        mat.addEllipse(QRectF(26, 22, 48, 56));
        c.Shape(mat, OvPurple);
        break;
    }
    default:
        // The bounds also guard the table below: 30 gives "1", 33 gives "4", 35 gives "I". Other
        // unlisted numbers get a plain grey box.
        if (Index >= 30 && Index <= 35) {
            // A page area: the panel's number, or A (outside) and I (inside) for the whole pages.
            static const char* const names[] = {"1", "2", "3", "4", "A", "I"};
            page(c, QRectF(12, 4, 76, 92));
            c.Text(QRectF(12, 20, 76, 76), QLatin1String(names[Index - 30]), OvBlue.darker(130), 60);
        } else {
            QPainterPath box;
            box.addRoundedRect(QRectF(10, 10, 80, 80), 14, 14);
            c.Shape(box, OvGrey);
        }
        break;
    }
    return c.Done();
}

QImage commandPicture(int Command, int Size)
{
    TOvCanvas c(Size);
    switch (Command) {
    case lcNew:
        page(c, QRectF(10, 6, 64, 86));
        c.Line({70, 52}, {70, 92}, OvGreen, 14);
        c.Line({50, 72}, {90, 72}, OvGreen, 14);
        break;
    case lcEdit:
        c.Shape(polygonPath({{18, 66}, {66, 18}, {82, 34}, {34, 82}}), OvYellow);
        c.Shape(polygonPath({{18, 66}, {34, 82}, {10, 90}}), OvOutline, 3);
        break;
    case lcDup:
        page(c, QRectF(6, 4, 56, 70));
        page(c, QRectF(38, 26, 56, 70));
        break;
    case lcUp: arrow(c, true, false, OvBlue); break;
    case lcDown: arrow(c, false, false, OvBlue); break;
    case lcTop: arrow(c, true, true, OvBlue); break;
    case lcBottom: arrow(c, false, true, OvBlue); break;
    case lcDel:
        c.Line({18, 18}, {82, 82}, OvRed, 18);
        c.Line({82, 18}, {18, 82}, OvRed, 18);
        break;
    // An unlisted command yields a fully transparent picture, so a new one needs its own case
    // above.
    default: break;
    }
    return c.Done();
}

QImage statePicture(int Index, int Size)
{
    TOvCanvas c(Size);
    // Two base pictures and an optional strike make the four states. A number that is not one of
    // them would come out as a printer.
    if (Index == ImgSichtbar || Index == ImgUnsichtbar)
        eye(c);
    else
        printer(c);
    if (Index == ImgUnsichtbar || Index == ImgNichtDruckbar)
        strike(c);
    return c.Done();
}

} // namespace

QImage OverviewPicture(int Index, int Size)
{
    return fieldPicture(Index, Size);
}

const QPixmap& OverviewPixmap(int Index)
{
    // Filled on demand rather than at start-up, because a QPixmap needs the application object to
    // exist first.
    static QHash<int, QPixmap> cache;
    auto it = cache.find(Index);
    if (it == cache.end())
        it = cache.insert(Index, QPixmap::fromImage(fieldPicture(Index, 16)));
    return *it;
}

const QIcon& OverviewIcon(int Index)
{
    static QHash<int, QIcon> cache;
    auto it = cache.find(Index);
    if (it == cache.end())
        it = cache.insert(Index, QIcon(OverviewPixmap(Index)));
    return *it;
}

TCustomImageList* LayerStateImages()
{
    // The buttons address their pictures by the program's image numbers; the numbers below stay empty.
    static TCustomImageList* list = [] {
        auto* l = new TCustomImageList(16, 16);
        QImage empty(16, 16, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        // The blanks keep position and image number equal: with ImgDruckbar blanks in front, its
        // picture lands at exactly that position. The next loop includes ImgUnsichtbar.
        for (int i = 0; i < ImgDruckbar; ++i)
            l->Add(empty);
        for (int i = ImgDruckbar; i <= ImgUnsichtbar; ++i)
            l->Add(statePicture(i, 16));
        return l;
    }();
    return list;
}

TCustomImageList* LayerCommandImages()
{
    static TCustomImageList* list = [] {
        auto* l = new TCustomImageList(16, 16);
        // The loop value is both the command and its position in the list, so the lc numbers must
        // run from 0 without gaps.
        for (int i = 0; i < lcCount; ++i)
            l->Add(commandPicture(i, 16));
        return l;
    }();
    return list;
}

QImage ArrowPicture(bool Up, int Size)
{
    TOvCanvas c(Size);
    arrow(c, Up, false, OvOutline);
    return c.Done();
}
