// The colour list of the fill editors: raised numbers "1.", "2." over one colour cell per column.
#pragma once

#include "platform/wintypes.h"

#include <QTableWidget>

#include <functional>

class TColorListGrid : public QTableWidget {
public:
    // Color answers the colour of a column (list index).
    TColorListGrid(QWidget* Parent, std::function<TARGB(int Column)> Color);

    // One column per colour, always in list order: a dragged column has moved its colour already.
    void SetColumns(int Count);
    // The colour row gives the horizontal scroll bar its room while not every column shows.
    void LayoutRows();
    int NumberRowHeight() const;
    int ColorRowHeight() const;

    // Without the number row, a colour is dragged by its cell onto another cell instead of by its number.
    void SetCellDragging(bool Value);

    // The user dragged a column from one position to another; afterwards the moved column is current.
    std::function<void(int From, int To)> OnColumnMoved;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void moved(int From, int To);

    bool FMovingColumns = false;
    bool FCellDragging = false;
    int FDragColumn = -1;
    QPoint FDragStart;
    bool FDragging = false;
};
