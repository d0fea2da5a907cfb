// A drop-down list whose entries are drawn samples, not texts: the open list and the closed box paint each entry
// through one callback.
#pragma once

#include <QComboBox>

#include <functional>

class QPainter;

// Draws entry Index into Rect in FontColor (the background is already filled).
using TSamplePaint = std::function<void(QPainter& Canvas, int Index, const QRect& Rect, const QColor& FontColor)>;

class TSampleCombo : public QComboBox {
public:
    // Count entries of ItemHeight pixels; the closed box is as high as one entry and its frame.
    TSampleCombo(QWidget* Parent, TSamplePaint Paint, int ItemHeight, int Count);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TSamplePaint FPaint;
};
