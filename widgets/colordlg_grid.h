// The colour chooser's palette grid: headers A to M and 0 to 9, "-", cells separated by gaps.
#pragma once

#include <QWidget>

class TDlgColors;

// 27 columns and 23 rows: index 0 the header, then gap and cell alternating; cells at even indexes from 2.
class TPaletteGrid : public QWidget {
public:
    TPaletteGrid(TDlgColors* Owner, QWidget* Parent);

    static int HeaderSize();
    static int GapSize();
    static int CellSize();
    // Left (or top) and width (or height) of a grid column or row.
    static int Offset(int Index);
    static int Extent(int Index);
    static QRect CellRect(int Col, int Row);
    // The cell of a palette entry.
    static QRect PaletteCellRect(int Row, int Col);
    // The grid column or row at a pixel position, of Count columns or rows; -1 beyond the grid.
    static int IndexAt(int Pos, int Count);
    static constexpr int Columns = 27;
    static constexpr int Rows = 23;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    TDlgColors* FOwner;
};
