// Character grid: painting into a buffer, arrow keys that wrap inside 32..255, picking by mouse.
#include "editors/charlistbox.h"

#include "drawing/mygraphics.h"
#include "editors/fontclasses.h"
#include "foundation/systemservices.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The 224 codes fill the 32 by 7 grid exactly, so these four values must change together.
// CharListStep also holds two numbers derived from them: 192, six rows of 32, and 224, the first
// code of the last row.
constexpr int CharFirst = 32;
constexpr int CharLast = 255;
constexpr int CharColumns = 32;
constexpr int CharRows = 7;
// The grid starts inside a 10-pixel margin and a 2-pixel sunken edge.
constexpr int CharMargin = 10;
// The 24 added to both sides of the widget's size in the constructor is twice this value.
constexpr int CharGridOrigin = CharMargin + 2;

TARGB argbOf(const QColor& c, int alpha)
{
    // The alpha comes from the parameter; the colour's own alpha is ignored.
    return (uint32_t(alpha) << 24) | (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue());
}

} // namespace

int CharListStep(int Code, int Key)
{
    // With nothing picked every arrow starts at the first code.
    if (Code < CharFirst && (Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down))
        return CharFirst;
    switch (Key) {
    // Left and right run through the codes in order and cross row ends, joining 255 to 32.
    case Qt::Key_Left: return Code == CharFirst ? CharLast : Code - 1;
    case Qt::Key_Right: return Code == CharLast ? CharFirst : Code + 1;
    // Up and down stay in their column: up from 40 in the first row gives 232 in the last, and
    // down from 232 gives 40 again.
    case Qt::Key_Up: return Code < CharFirst + CharColumns ? Code + 192 : Code - CharColumns;
    case Qt::Key_Down: return Code < 224 ? Code + CharColumns : Code - 192;
    default: return Code;
    }
}

TCharListBox::TCharListBox(QWidget* Parent) : QWidget(Parent), FCellWidth(ScaleToDpi(20)), FCellHeight(ScaleToDpi(25))
{
    // With unscaled cells of 20 by 25 the widget is 664 by 199 pixels. The size is fixed because
    // CellRect and CodeAt rely on constant cells.
    setFixedSize(FCellWidth * CharColumns + 24, FCellHeight * CharRows + 24);
    setFocusPolicy(Qt::StrongFocus);
}

void TCharListBox::SetSelChar(QChar Value)
{
    // An unchanged value sends no signal, so a slot that sets the same character again cannot
    // start a loop. The new value is stored before the signal, so slots already read it.
    if (Value == FSelChar)
        return;
    FSelChar = Value;
    update();
    emit selCharChanged();
}

void TCharListBox::SetFontname(const QString& Value)
{
    if (Value == FFontName)
        return;
    FFontName = Value;
    update();
}

QRect TCharListBox::CellRect(int Code) const
{
    // Code 65 has index 33, thus column 1 and row 1; with cells of 20 by 25 its corner is at 32,
    // 37. The code is not checked for its range.
    const int index = Code - CharFirst;
    return {CharGridOrigin + (index % CharColumns) * FCellWidth, CharGridOrigin + (index / CharColumns) * FCellHeight,
            FCellWidth, FCellHeight};
}

int TCharListBox::CodeAt(const QPoint& Pos) const
{
    // A click in the margin outside the cells picks nothing.
    const int x = Pos.x() - CharGridOrigin;
    const int y = Pos.y() - CharGridOrigin;
    // This has to come before the division: integer division rounds towards zero, so an x of -5
    // would otherwise count as column 0.
    if (x < 0 || y < 0 || x >= FCellWidth * CharColumns || y >= FCellHeight * CharRows)
        return 0;
    // The inverse of CellRect: the point 32, 37 gives 1 * 32 + 1 + 32 = 65.
    return (y / FCellHeight) * CharColumns + x / FCellWidth + CharFirst;
}

void TCharListBox::paintBuffer()
{
    FBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FBuffer.fill(palette().color(QPalette::Window));
    QPainter painter(&FBuffer);
    // The sunken edge, 2 pixels.
    const QRect edge = rect().adjusted(CharMargin, CharMargin, -CharMargin, -CharMargin);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(QColor(105, 105, 105));
    painter.drawLine(edge.topLeft() + QPoint(1, 1), edge.topRight() + QPoint(-1, 1));
    painter.drawLine(edge.topLeft() + QPoint(1, 1), edge.bottomLeft() + QPoint(1, -1));
    // The light lines come after the dark ones and so own the bottom left and top right corners,
    // which both pairs touch.
    painter.setPen(Qt::white);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
    painter.setPen(QColor(227, 227, 227));
    painter.drawLine(edge.bottomLeft() + QPoint(1, -1), edge.bottomRight() + QPoint(-1, -1));
    painter.drawLine(edge.topRight() + QPoint(-1, 1), edge.bottomRight() + QPoint(-1, -1));
    // Its top left corner is at CharGridOrigin, so the grid lines below match the cells of
    // CellRect.
    const QRect inner = edge.adjusted(2, 2, -2, -2);

    TMyGraphics graphics(&painter, false, true);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    const TGPSolidBrush white(0xFFFFFFFF);
    graphics.FillRectangle(&white, float(inner.x()), float(inner.y()), float(inner.width() + 1),
                           float(inner.height() + 1));
    const TGPPen grey(0xFF808080);
    // Starts at 1 because the sunken edge already bounds the grid on the outside.
    for (int row = 1; row < CharRows; ++row) {
        const float y = float(inner.y() + row * FCellHeight);
        graphics.DrawLine(&grey, TGPPointF(float(inner.x()), y), TGPPointF(float(inner.right() + 1), y));
    }
    for (int column = 1; column < CharColumns; ++column) {
        const float x = float(inner.x() + column * FCellWidth);
        graphics.DrawLine(&grey, TGPPointF(x, float(inner.y())), TGPPointF(x, float(inner.bottom() + 1)));
    }

    const TGPFontFamily family(FFontName);
    TGPStringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    const float charPixels = float(ScaleToDpi(16));
    const int selected = FSelChar.unicode();
    for (int code = CharFirst; code <= CharLast; ++code) {
        // The picked character is left for last, since its enlarged box covers parts of the
        // neighbouring cells.
        if (code == selected)
            continue;
        const QRect cell = CellRect(code);
        DrawFamilyText(graphics, QString(QChar(code)), family, charPixels, 0, 0xFF000000,
                       TGPRectF(float(cell.x()), float(cell.y()), float(cell.width()), float(cell.height())), &centred);
    }
    if (selected >= CharFirst && selected <= CharLast) {
        // Ten pixels more on each side turn a cell of 20 by 25 into a box of 40 by 45. For cells
        // at the border it reaches into the margin.
        const QRect big = CellRect(selected).adjusted(-10, -10, 10, 10);
        const TGPRectF box(float(big.x()), float(big.y()), float(big.width()), float(big.height()));
        // Mostly opaque white fades the characters under the box so that the large one stays
        // readable.
        const TGPSolidBrush veil(0xA0FFFFFF);
        graphics.FillRectangle(&veil, box);
        // The mark shows the focus: half transparent highlight colour with it, pale yellow
        // without.
        const TGPSolidBrush mark(hasFocus() ? argbOf(palette().color(QPalette::Active, QPalette::Highlight), 128)
                                            : 0x40FFFF00);
        graphics.FillRectangle(&mark, box);
        // One pixel less in width and height keeps the right and bottom lines inside the box.
        graphics.DrawRectangle(&grey, TGPRectF(box.X, box.Y, box.Width - 1, box.Height - 1));
        DrawFamilyText(graphics, QString(QChar(selected)), family, float(ScaleToDpi(32)), 0, 0xFF000000, box, &centred);
    }
}

void TCharListBox::paintEvent(QPaintEvent*)
{
    // The buffer is rebuilt on every paint, so the setters need only call update().
    paintBuffer();
    QPainter painter(this);
    painter.drawImage(0, 0, FBuffer);
}

void TCharListBox::keyPressEvent(QKeyEvent* Event)
{
    const int key = Event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        SetSelChar(QChar(CharListStep(FSelChar.unicode(), key)));
        update();
        return;
    }
    // Other keys go to the base class, which ignores them, so that Enter or Escape can reach the
    // dialog.
    QWidget::keyPressEvent(Event);
}

void TCharListBox::mousePressEvent(QMouseEvent* Event)
{
    const int code = CodeAt(Event->position().toPoint());
    // A click in the margin keeps the current pick but still takes the focus.
    if (code != 0)
        SetSelChar(QChar(code));
    setFocus(Qt::MouseFocusReason);
    update();
}

void TCharListBox::mouseDoubleClickEvent(QMouseEvent* Event)
{
    const int code = CodeAt(Event->position().toPoint());
    if (code != 0) {
        SetSelChar(QChar(code));
        // Sent after the pick is set, so a slot reads the clicked character; in the margin no
        // signal goes out.
        emit doubleClicked();
    }
}

void TCharListBox::focusInEvent(QFocusEvent* Event)
{
    QWidget::focusInEvent(Event);
    // The colour of the mark depends on hasFocus(), so gaining the focus needs a repaint.
    update();
}

void TCharListBox::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    // Repaints so that the mark changes to its colour without focus.
    update();
}
