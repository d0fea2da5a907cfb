// Picture chooser: a grid whose cells each show one item of a list of integer values, drawn by the owner.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/wheelnotches.h"

#include <QTableWidget>

#include <functional>

class QPainter;

class TBitmapGrid;
using TDrawBmpCellEvent = std::function<void(TBitmapGrid* Sender, int ACol, int ARow, qintptr Data, QPainter& Canvas,
                                             const QRect& OutRect, bool Selected)>;
using TSelectBmpCellEvent = std::function<void(TBitmapGrid* Sender, int ACol, int ARow, qintptr Data)>;

class TBitmapGrid : public QTableWidget {
public:
    explicit TBitmapGrid(QWidget* parent = nullptr);

    qintptr NoValue = -1;
    TDrawBmpCellEvent OnDrawCell;
    TSelectBmpCellEvent OnSelectCell;
    TNotifyEvent OnClick;

    int ColCount() const { return columnCount(); }
    void SetColCount(int value);
    int RowCount() const { return rowCount(); }

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    int Value() const;
    void SetValue(int value);
    qintptr GetData(int col, int row) const;
    void SetData(int col, int row, qintptr value);
    int ItemCount() const { return static_cast<int>(FData.size()); }

    void Add(qintptr value);
    void Clear();
    void Fill(const QList<qintptr>& values);

    // Draws one cell: white with a red frame round the chosen one while an item is chosen, then the owner's picture.
    void DrawCell(QPainter& canvas, int col, int row, QRect rect) const;

    // Asked before the current cell moves: refuses empty cells after the last item.
    bool SelectCell(int col, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A navigation key that moves by rows, pages or to the row's ends chooses its cell through SelectCell; false
    // for other keys.
    bool KeyMove(int key, bool ctrl);
    void UpdateRows();
    void FocusCell(int index);

    QList<qintptr> FData;
    int FItemIndex = -1;
    bool FNotClicked = false;
    TWheelNotches FWheel;
};
