// A scroll bar with a page size: the thumb shows the visible share and the position never passes the last page.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/wheelnotches.h"

#include <QScrollBar>

class TScrollBar95 : public QScrollBar {
    Q_OBJECT
public:
    explicit TScrollBar95(Qt::Orientation Orientation, QWidget* Parent = nullptr);

    // Keeps Min <= Position <= Max - PageSize + 1, and Position 0 while Max < PageSize.
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    // A lower maximum first pulls the position back to the new last page.
    void SetMax(int Value);
    int PageSize() const { return FPageSize; }
    // A larger page may pull the position back; Position then follows.
    void SetPageSize(int Value);
    int Position() const { return value(); }
    // Runs the scroll handling with scPosition (OnScroll is raised), then shows the result.
    void SetPosition(int Value);
    int SmallChange() const { return singleStep(); }
    void SetSmallChange(int Value) { setSingleStep(Value); }
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);
    // Whether the bar takes the keyboard focus; off by default.
    bool Focus() const { return FFocus; }
    void SetFocus(bool Value);

    TScrollEvent OnScroll;

protected:
    // Corrects the position to the range, then raises OnScroll, whose handler may change it again.
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    void updateRange();
    void onAction(int Action);
    void onSliderReleased();
    // The scroll handling for a user step, then the position the handler left.
    void userScroll(TScrollCode Code, int Pos);
    int lastPosition() const { return FMax < FPageSize ? 0 : FMax - FPageSize + 1; }

    int FMin = 0;
    int FMax = 100;
    int FPageSize = 0;
    int FLargeChange = 1;
    bool FFocus = false;
    bool FStepped = false; // an arrow or page click happened during this press
    bool FApplying = false;
    TWheelNotches FWheel;
};
