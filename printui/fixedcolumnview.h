// The import wizard's view of fixed-width lines: a character ruler, the lines, and the red column marks the user
// sets, moves and deletes with the mouse.
#pragma once

#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>

class TDataFileLines;

class TFixedColumnView : public QWidget {
    Q_OBJECT
public:
    static constexpr int RulerHeight = 25;

    explicit TFixedColumnView(QWidget* Parent = nullptr);

    // The lines are shown, not copied: the wizard keeps them while the view lives.
    void SetLines(const TDataFileLines* Lines);
    const QList<int>& Marks() const { return FMarks; }
    void SetMarks(const QList<int>& Marks);
    int HorzOffset() const { return FHorzOffset; }
    void SetHorzOffset(int Value);
    int VertOffset() const { return FVertOffset; }
    void SetVertOffset(int Value);

    // One character cell of the lines' font.
    int CharWidth() const { return FCharWidth; }
    int CharHeight() const { return FCharHeight; }
    // The character boundary nearest to the view's x position.
    int BoundaryAt(int X) const;
    // The x position of a boundary on the view.
    int BoundaryX(int Boundary) const { return (Boundary - FHorzOffset) * FCharWidth; }
    // The position the dragged mark would take; -1 while nothing is dragged.
    int DragPosition() const { return FDragPos; }

signals:
    void MarksChanged();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    void paintRuler(QPainter& Painter);

    const TDataFileLines* FLines = nullptr;
    QList<int> FMarks;
    QFont FTextFont;
    QFont FRulerFont;
    int FCharWidth = 8;
    int FCharHeight = 16;
    int FHorzOffset = 0;
    int FVertOffset = 0;
    // Dragging: the position shown, the bounds it must stay strictly between (-1: none above), and the mark's index,
    // which stays after the drag for a double click.
    int FDragPos = -1;
    int FDragLow = 0;
    int FDragHigh = -1;
    int FDragIndex = -1;
};
