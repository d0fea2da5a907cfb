// The tab row of the tab and page controls: tabs drawn with the style's elements, the selected one last with a
// gradient, image-list glyphs, rotated captions on the sides, and scrolling by its arrows.
#pragma once

#include "widgets/myimagelist.h"
#include "widgets/wheelnotches.h"

#include <QPointer>
#include <QTabBar>

#include <functional>

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

class TOrvTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TOrvTabBar(QWidget* Parent = nullptr);

    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    // With an image list the tabs are its height + 8 high; without, as high as the style makes them.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Multi-line rows do not scroll: tabs that the width does not hold go on in further rows (the selected tab's
    // row next to the pane), LeftTab reads -1 and the wheel goes on to others.
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    // The bar's extent across its rows at Width: the height of a top or bottom row (more rows where multi-line
    // tabs need them), the width of a side row.
    int RowsExtent(int Width) const;
    // Where the tab lies in the bar, in whichever row it is; tabRect is the place of a single row.
    QRect TabRect(int Index) const;
    // The tab at Pos (bar coordinates); -1 for none.
    int TabAt(const QPoint& Pos) const;

    // The first tab whose start is in view; -1 in multi-line rows or when none is.
    int LeftTab() const;
    // Clamped to the tabs; scrolls with the row's arrows until that tab is the first in view or the end is reached.
    void SetLeftTab(int Value);
    // Some tab lies outside the row.
    bool TabsDontFit() const;
    // Clicks the row's right (Delta > 0) or left arrow once per step; at the ends the arrows do nothing.
    void ScrollTabs(int Delta);
    // The wheel at Pos (bar coordinates): scrolls one tab per whole notch (a touchpad's fractions add up), towards
    // later tabs for a negative delta, while the row does not fit and the pointer is over it. Answers whether the
    // wheel is used up: always while the row does not fit.
    bool WheelScroll(const QPoint& Pos, int Delta);

    // The glyph and caption rectangles of a tab inside Layout.
    void CalcTabLayout(int Index, const QRect& Layout, QRect& Glyph, QRect& Text) const;

    // Set by the owning control.
    std::function<int(int Index)> ImageIndexOf;
    std::function<void(int Index, QFont& Font)> TabFont;
    std::function<void(int Index, const QRect& Rect, bool Active)> BeforeDrawTab;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    QSize tabSizeHint(int Index) const override;
    QSize minimumTabSizeHint(int Index) const override;

    virtual void DrawTab(QPainter& Painter, int Index);
    // Draws what a derived row adds to a tab, after the caption.
    virtual void DrawTabExtra(QPainter& Painter, int Index, const QRect& Layout)
    {
        Q_UNUSED(Painter)
        Q_UNUSED(Index)
        Q_UNUSED(Layout)
    }
    bool Vertical() const { return FTabPosition == tpLeft || FTabPosition == tpRight; }
    int ImageIndex(int Index) const;

private:
    // The tabs' places in rows Width wide, by tab index; empty unless the row is multi-line and horizontal.
    QList<QRect> RowRects(int Width) const;

    TTabPosition FTabPosition = tpTop;
    QPointer<TCustomImageList> FImages;
    bool FMultiLine = false;
    TWheelNotches FWheel;
};
