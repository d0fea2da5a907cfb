// The tab row: tab painting and layout, image height, scrolling by the arrows and by the wheel, rows of tabs.
#include "widgets/tabbar.h"

#include "widgets/myimagelist.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

// Lays out, paints and scrolls a row of tabs on top of QTabBar. For a single row the base class
// keeps the geometry, the mouse handling and the scroll arrows; for horizontal multi-line tabs
// RowRects works out the places, and TabRect, TabAt, the mouse handlers and the painting go by
// them. An empty list from RowRects is the signal to fall back on the base class. tabSizeHint
// feeds both layouts, so the image size counts in either.
TOrvTabBar::TOrvTabBar(QWidget* Parent) : QTabBar(Parent)
{
    setUsesScrollButtons(true);
    // Captions are neither shortened nor stretched to the row, so tabs that are too long for it
    // overflow and need scrolling.
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setDrawBase(false);
}

void TOrvTabBar::SetTabPosition(TTabPosition Value)
{
    FTabPosition = Value;
    static constexpr QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                                QTabBar::RoundedEast};
    // The shapes stand in the order of TTabPosition, whose value is the index; the two orders must
    // change together.
    setShape(shapes[Value]);
}

void TOrvTabBar::SetImages(TCustomImageList* Value)
{
    FImages = Value;
    // The row's height follows the images; a new hint makes the bar lay its tabs out again.
    setIconSize(Value ? QSize(Value->Width(), Value->Height()) : QSize());
    updateGeometry();
    update();
}

void TOrvTabBar::SetMultiLine(bool Value)
{
    FMultiLine = Value;
    setUsesScrollButtons(!Value);
    updateGeometry();
    update();
}

// Breaks the visible tabs into rows, moves the selected tab's row to the end of the list and then
// gives each tab its rectangle.
QList<QRect> TOrvTabBar::RowRects(int Width) const
{
    QList<QRect> rects;
    if (!FMultiLine || Vertical() || count() == 0)
        return rects;
    // Tabs fill a row while they fit; a tab wider than the whole row gets a row of its own.
    QList<QList<int>> rows{{}};
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const int w = tabSizeHint(i).width();
        // At Width 100, tabs of 40, 50 and 30 break before the third, as 90 + 30 is too much. The
        // isEmpty test keeps an over-wide first tab from leaving an empty row ahead of it.
        if (!rows.last().isEmpty() && used + w > Width) {
            rows.append(QList<int>());
            used = 0;
        }
        rows.last().append(i);
        used += w;
    }
    // Sized for hidden tabs too, so that the tab index works as the list index; a hidden tab keeps
    // a null rectangle.
    rects.resize(count());
    if (rows.size() > 1) {
        // The row of the selected tab lies next to the pane, as the rows of a multi-line control swap.
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].contains(currentIndex())) {
                // The last row in the list is the one placed next to the pane. The others keep
                // their order, and the loop must end here because the list has just been
                // rearranged.
                rows.append(rows.takeAt(r));
                break;
            }
    }
    int rowHeight = 0;
    for (int i = 0; i < count(); ++i)
        rowHeight = std::max(rowHeight, tabSizeHint(i).height());
    for (int r = 0; r < rows.size(); ++r) {
        // Rows of several lines take the whole width, each tab its share of what is left over.
        const int row = FTabPosition == tpTop ? r : int(rows.size()) - 1 - r;
        int natural = 0;
        for (int i : rows[r])
            natural += tabSizeHint(i).width();
        // A row that holds one over-wide tab has a negative remainder; it counts as 0, so the tab
        // keeps its own width.
        const int spare = rows.size() > 1 ? std::max(0, Width - natural) : 0;
        int x = 0;
        for (int k = 0; k < rows[r].size(); ++k) {
            const int i = rows[r][k];
            // The difference of two running totals hands out every pixel despite the integer
            // division: a spare of 10 over three tabs gives 3, 3 and 4.
            const int share = spare * (k + 1) / int(rows[r].size()) - spare * k / int(rows[r].size());
            const int w = tabSizeHint(i).width() + share;
            rects[i] = QRect(x, row * rowHeight, w, rowHeight);
            x += w;
        }
    }
    return rects;
}

// Without row rectangles the size hint answers; otherwise it is the lowest edge of them, so three
// rows of 30 give 90.
int TOrvTabBar::RowsExtent(int Width) const
{
    const QSize hint = sizeHint();
    const QList<QRect> rects = RowRects(Width);
    if (rects.isEmpty())
        return Vertical() ? hint.width() : hint.height();
    int bottom = 0;
    for (const QRect& r : rects)
        bottom = std::max(bottom, r.y() + r.height());
    return bottom;
}

QRect TOrvTabBar::TabRect(int Index) const
{
    const QList<QRect> rects = RowRects(width());
    if (rects.isEmpty())
        return tabRect(Index);
    // An index out of range gives a null rectangle, which DrawTab skips as empty.
    return Index >= 0 && Index < rects.size() ? rects[Index] : QRect();
}

int TOrvTabBar::TabAt(const QPoint& Pos) const
{
    const QList<QRect> rects = RowRects(width());
    if (rects.isEmpty())
        return tabAt(Pos);
    for (int i = 0; i < rects.size(); ++i)
        if (isTabVisible(i) && rects[i].contains(Pos))
            return i;
    return -1;
}

void TOrvTabBar::mousePressEvent(QMouseEvent* Event)
{
    if (RowRects(width()).isEmpty()) {
        QTabBar::mousePressEvent(Event);
        return;
    }
    // The base class knows only a single row: tabs in other rows are hit here.
    if (Event->button() == Qt::LeftButton) {
        const int hit = TabAt(Event->position().toPoint());
        if (hit >= 0 && isTabEnabled(hit))
            setCurrentIndex(hit);
    }
    // Accepted for every button and also between tabs, so a press on the rows does not go on to
    // the parent.
    Event->accept();
}

void TOrvTabBar::mouseMoveEvent(QMouseEvent* Event)
{
    // While there are several rows the base class has not seen the press and knows other tab
    // places, so moves and releases are kept from it as well.
    if (RowRects(width()).isEmpty())
        QTabBar::mouseMoveEvent(Event);
    else
        Event->accept();
}

void TOrvTabBar::mouseReleaseEvent(QMouseEvent* Event)
{
    if (RowRects(width()).isEmpty())
        QTabBar::mouseReleaseEvent(Event);
    else
        Event->accept();
}

int TOrvTabBar::ImageIndex(int Index) const
{
    return ImageIndexOf ? ImageIndexOf(Index) : Index;
}

QSize TOrvTabBar::tabSizeHint(int Index) const
{
    QSize size = QTabBar::tabSizeHint(Index);
    if (!FImages)
        return size;
    // A tab without a valid image gets no extra length but still takes the list's height, which
    // keeps the row even. With 22 × 22 images, a top tab with a glyph becomes 25 wider and is 30
    // high.
    const int glyph = FImages->ValidIndex(ImageIndex(Index)) ? FImages->Width() + 3 : 0;
    // In a side row the tabs run downwards, so the glyph adds to the height and the image height
    // sets the width.
    if (Vertical())
        return QSize(FImages->Height() + 8, size.height() + glyph);
    return QSize(size.width() + glyph, FImages->Height() + 8);
}

// The same as the full hint, so the base layout has no smaller size to squeeze a tab to.
QSize TOrvTabBar::minimumTabSizeHint(int Index) const
{
    return tabSizeHint(Index);
}

int TOrvTabBar::LeftTab() const
{
    if (FMultiLine)
        return -1;
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        // tabRect includes the scroll offset, so tabs scrolled out before the start have a
        // negative position.
        if ((Vertical() ? r.top() : r.left()) >= 0)
            return i;
    }
    return -1;
}

void TOrvTabBar::SetLeftTab(int Value)
{
    if (FMultiLine || count() == 0)
        return;
    Value = std::clamp(Value, 0, count() - 1);
    // Moves one step at a time and reads the position again after each. The count bounds the loop,
    // so it ends even if the steps never land exactly on the wanted tab.
    for (int guard = 0; guard < count(); ++guard) {
        const int current = LeftTab();
        if (current == Value)
            return;
        ScrollTabs(Value > current ? 1 : -1);
        if (LeftTab() == current)
            return; // the row's end is reached
    }
}

bool TOrvTabBar::TabsDontFit() const
{
    if (count() == 0 || FMultiLine)
        return false;
    const int extent = Vertical() ? height() : width();
    // A first tab before the start means the row is scrolled and therefore too long, even if the
    // last tab now ends inside.
    if ((Vertical() ? tabRect(0).top() : tabRect(0).left()) < 0)
        return true;
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        if ((Vertical() ? r.y() + r.height() : r.x() + r.width()) > extent)
            return true;
    }
    return false;
}

void TOrvTabBar::ScrollTabs(int Delta)
{
    // The arrows are children that the base class creates, so they are found by Qt's object names.
    // The names stay the same in a side row, where the right arrow leads downwards.
    auto* button =
        findChild<QToolButton*>(Delta > 0 ? QStringLiteral("ScrollRightButton") : QStringLiteral("ScrollLeftButton"));
    if (!button)
        return;
    // The base class disables an arrow at the end of the row, which stops the remaining steps.
    for (int i = 0; i < std::abs(Delta) && button->isEnabled(); ++i)
        button->click();
}

bool TOrvTabBar::WheelScroll(const QPoint& Pos, int Delta)
{
    if (FMultiLine || !TabsDontFit())
        return false;
    const QRect first = tabRect(0);
    const bool overRow = Vertical() ? Pos.x() <= first.x() + first.width() : Pos.y() <= first.y() + first.height();
    // Away from the row the wheel is still used up, but it neither scrolls nor adds to the
    // collected notches. The sign turns round: a notch of -120 becomes one step to a later tab,
    // and a part of a notch gives 0 steps.
    if (overRow)
        ScrollTabs(-FWheel.Add(Delta));
    return true;
}

void TOrvTabBar::wheelEvent(QWheelEvent* Event)
{
    // The wheel never switches tabs here; it scrolls the row or goes on to the parent.
    const QPoint delta = Event->angleDelta();
    // The sideways delta counts only when there is no vertical one, so horizontal wheels and
    // swipes scroll the row too.
    if (WheelScroll(Event->position().toPoint(), delta.y() != 0 ? delta.y() : delta.x()))
        Event->accept();
    else
        Event->ignore();
}

// Without a valid image Glyph comes back null and the caption has the layout to itself. Widths are
// measured in the bar's own font.
void TOrvTabBar::CalcTabLayout(int Index, const QRect& Layout, QRect& Glyph, QRect& Text) const
{
    // Rectangles as left, top, right, bottom with the right and bottom edges outside.
    int tl = Layout.left(), tt = Layout.top(), tr = Layout.left() + Layout.width(), tb = Layout.top() + Layout.height();
    const int lw = Layout.width();
    // Rounded up: a caption cut by a fraction of a pixel would be drawn with an ellipsis.
    const int textWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(tabText(Index))));
    const int image = ImageIndex(Index);
    if (FImages && FImages->ValidIndex(image)) {
        const int iw = FImages->Width();
        const int ih = FImages->Height();
        int gl = tl, gt = tt, gr = tr, gb = tb;
        switch (FTabPosition) {
        case tpTop:
        case tpBottom: {
            gl = tl + 3;
            gr = gl + iw;
            tl = gr + 3;
            tr = std::min(tl + textWidth, Layout.left() + lw - 3);
            gt = gt + (gb - gt) / 2 - ih / 2;
            gb = gt + ih;
            // The selected tab's glyph moves one pixel away from the pane; DrawTab shifts the
            // caption by the same amount.
            if (Index == currentIndex()) {
                const int shift = FTabPosition == tpTop ? -1 : 1;
                gt += shift;
                gb += shift;
            }
            // Glyph and caption move as one block. In a layout 100 wide starting at 0, with a
            // glyph of 22 and a caption of 40, the block runs from 3 to 68; move is 17, so it ends
            // up from 20 to 85.
            const int move = (lw - (tr - gl)) / 2;
            gl += move;
            gr += move;
            tl += move;
            tr += move;
            break;
        }
        // The caption reads upwards here, so the glyph sits at the bottom, where reading begins,
        // and the caption gets the space above it.
        case tpLeft:
            gb = tb - 3;
            gt = gb - ih;
            tb = gt;
            gl = gl + (gr - gl) / 2 - iw / 2;
            gr = gl + iw;
            break;
        // The mirror of the left side: the glyph comes first at the top and the caption runs down
        // from it.
        case tpRight:
            gt = tt + 3;
            gb = gt + ih;
            tt = gb;
            gl = gl + (gr - gl) / 2 - iw / 2;
            gr = gl + iw;
            break;
        }
        Glyph = QRect(gl, gt, gr - gl, gb - gt);
        Text = QRect(tl, tt, tr - tl, tb - tt);
        return;
    }
    tl = Layout.left() + 2;
    tr = tl + textWidth;
    // A caption that is too wide is held 2 pixels inside both edges, and in a horizontal row
    // DrawTab then shortens it; a shorter one is centred.
    if (tr > Layout.left() + lw - 2) {
        tr = Layout.left() + lw - 2;
    } else {
        const int move = (lw - (tr - tl)) / 2;
        tl += move;
        tr += move;
    }
    Glyph = QRect();
    Text = QRect(tl, tt, tr - tl, tb - tt);
}

void TOrvTabBar::DrawTab(QPainter& Painter, int Index)
{
    QRect r = TabRect(Index);
    // A tab that begins before the edge of the row is left out whole instead of being drawn cut
    // off.
    if (r.isEmpty() || (Vertical() ? r.top() : r.left()) < 0)
        return;
    const bool selected = Index == currentIndex();
    QFont tabFont = font();
    if (TabFont)
        TabFont(Index, tabFont);
    const QRect layout = r;

    QStyleOptionTab option;
    initStyleOption(&option, Index);
    if (FMultiLine) {
        // The base class's hover and place belong to its single row.
        option.rect = r;
        option.state &= ~QStyle::State_MouseOver;
    }
    // The style supplies just the tab's shape; glyph and caption are painted below at the places
    // CalcTabLayout gives.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_TabBarTabShape, &option, &Painter, this);
    if (selected) {
        // The selected tab fades from white at the top to the panel colour.
        const QRect fill = r.adjusted(2, 2, -2, 0);
        QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, palette().color(QPalette::Window));
        Painter.fillRect(fill, gradient);
    }

    QRect glyph;
    QRect text;
    CalcTabLayout(Index, layout, glyph, text);
    const int image = ImageIndex(Index);
    if (FImages && FImages->ValidIndex(image))
        FImages->Draw(Painter, glyph.x(), glyph.y(), image, isEnabled());

    Painter.save();
    Painter.setFont(tabFont);
    Painter.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    // Runs once shape and glyph are painted, but before the caption.
    if (BeforeDrawTab)
        BeforeDrawTab(Index, r, selected);
    const QFontMetrics metrics(tabFont);
    const QString caption = tabText(Index);
    if (FTabPosition == tpLeft || FTabPosition == tpRight) {
        // Read upwards on the left, downwards on the right.
        const QPoint centre(text.x() + text.width() / 2, text.y() + text.height() / 2);
        // With the origin in the middle of the text rectangle, the caption can be laid out around
        // (0, 0) as if it were horizontal.
        Painter.translate(centre);
        Painter.rotate(FTabPosition == tpLeft ? -90 : 90);
        const int w = metrics.horizontalAdvance(caption);
        Painter.drawText(QRect(-w / 2, -metrics.height() / 2, w, metrics.height()), Qt::AlignCenter, caption);
    } else {
        if (selected)
            text.translate(0, FTabPosition == tpTop ? -1 : 1);
        Painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(caption, Qt::ElideRight, std::max(text.width(), 1)));
    }
    Painter.restore();
    // Comes after the restore, so a derived row does not inherit the caption's font, pen or
    // rotation.
    DrawTabExtra(Painter, Index, layout);
}

void TOrvTabBar::paintEvent(QPaintEvent*)
{
    // The base class's painting is not called. The scroll arrows are child widgets and paint
    // themselves.
    QPainter painter(this);
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            DrawTab(painter, i);
    // The selected tab last, so it lies over its neighbours.
    if (currentIndex() >= 0)
        DrawTab(painter, currentIndex());
}
