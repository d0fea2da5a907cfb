// A strip of equal cells in one or two rows with a horizontal scroll bar, painted by its owner; a cell dragged onto
// another reports the move.
#pragma once

#include "widgets/controlevents.h"

#include <QAbstractScrollArea>
#include <QPoint>

#include <functional>

class TCellStrip;
using TDrawStripCell = std::function<void(TCellStrip* Sender, QPainter& Canvas, int Col, int Row, const QRect& Rect)>;
using TSelectStripCell = std::function<void(TCellStrip* Sender, int Col, int Row)>;
using TMoveStripCell = std::function<void(TCellStrip* Sender, int FromCol, int ToCol)>;

// The extent of a horizontal scroll bar, which the cell rows give up while one shows.
int ScrollBarExtent(const QWidget* Widget);

class TCellStrip : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCellStrip(QWidget* Parent = nullptr);

    int ColCount() const { return FColCount; }
    // The current column is kept inside the new count.
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int ColWidth() const { return FColWidth; }
    void SetColWidth(int Value);
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value);
    // The strip's outer height; the rows and, when shown, the scroll bar share it.
    void SetStripHeight(int Value);

    // The current cell; setting it scrolls it into view and reports nothing. -1 while the strip has no columns.
    int Col() const { return FCol; }
    void SetCol(int Value);
    int Row() const { return FRow; }

    // Fewer columns fit than the strip has: the scroll bar shows.
    bool Overflows() const;
    // Viewport coordinates.
    QRect CellRect(int Col, int Row) const;
    int ColAt(const QPoint& Pos) const;
    int RowAt(const QPoint& Pos) const;
    bool Dragging() const { return FDragging; }

    TDrawStripCell OnDrawCell;
    // The user made a cell current (click or arrow key).
    TSelectStripCell OnSelectCell;
    TNotifyEvent OnDblClick;
    // The current column was dropped onto another; the target is current already.
    TMoveStripCell OnMoveCell;
    // The strip changed its size, so the visible columns may have changed.
    TNotifyEvent OnResize;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void updateScrollRange();
    void scrollToCol(int Col);
    void selectCell(int Col, int Row);
    void endDrag();

    int FColCount = 0;
    int FRowCount = 1;
    int FColWidth = 40;
    int FRowHeight = 40;
    int FCol = -1;
    int FRow = 0;
    // The press that may become a drag: where and on which column.
    QPoint FPressPos;
    int FPressCol = -1;
    bool FDragging = false;
};
