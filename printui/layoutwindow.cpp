// The layout window: parts arranged by hand, rulers with their markers, scroll bars in step with the view, zoom.
#include "printui/layoutwindow.h"

#include "document/fieldbase/fieldmath.h"
#include "widgets/scrollbar95.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

TLayoutWindow::TLayoutWindow(QWidget* Parent, bool PrinterPage) : QWidget(Parent)
{
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself before it draws anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FColor = palette().color(QPalette::Button);
    FRulerFont = font();
    FRulerFont.setPixelSize(10);
    resize(185, 41);
    resize(100, 100);

    FHorzScrollBar = new TScrollBar95(Qt::Horizontal, this);
    FHorzScrollBar->OnScroll = [this](QObject* s, TScrollCode c, int& p) { hScroll(s, c, p); };
    FVertScrollBar = new TScrollBar95(Qt::Vertical, this);
    FVertScrollBar->OnScroll = [this](QObject* s, TScrollCode c, int& p) { vScroll(s, c, p); };

    // ArrangeParts takes a non-null FPreview as the sign that all three parts exist, so the view
    // has to be created after both scroll bars.
    FPreview = new TPreview(this, PrinterPage);
    FPreview->setObjectName(objectName());
    FPreview->SetOffsetH(0);
    FPreview->SetOffsetV(0);
    FPreview->OnClick = [this](QObject*) {
        if (OnClick)
            OnClick(this);
    };
    FPreview->OnDblClick = [this](QObject*) {
        if (OnLayoutDblClick)
            OnLayoutDblClick(this);
    };
    // Positions arrive counted from the sheet's corner and are passed on counted from the ruler
    // origin. With FOriginX at 20, an x of 250 reaches the handler as 50. The release and move
    // events are shifted the same way.
    FPreview->OnMouseDown = [this](QObject*, Qt::MouseButton b, TShiftState s, int x, int y) {
        if (OnLayoutMouseDown)
            OnLayoutMouseDown(this, b, s, x - 10 * FOriginX, y - 10 * FOriginY);
    };
    FPreview->OnMouseUp = [this](QObject*, Qt::MouseButton b, TShiftState s, int x, int y) {
        if (OnLayoutMouseUp)
            OnLayoutMouseUp(this, b, s, x - 10 * FOriginX, y - 10 * FOriginY);
    };
    FPreview->OnMouseMove = [this](QObject* sender, TShiftState s, int x, int y) { layoutMouseMove(sender, s, x, y); };
    FPreview->OnMouseLeaving = [this](QObject*) { layoutMouseLeaving(); };
    FPreview->OnPaint = [this](QObject*) {
        if (OnPaint)
            OnPaint(this);
    };
    FPreview->OnAcceptFiles = [this](QObject*, const QStringList& files, bool& accept) {
        if (OnAcceptFiles)
            OnAcceptFiles(this, files, accept);
    };
    FPreview->OnDropFiles = [this](QObject*, const QStringList& files, const TPoint& pos) {
        if (OnDropFiles)
            OnDropFiles(this, files, pos);
    };
    ArrangeParts();
}

TLayoutWindow::~TLayoutWindow() = default;

// --- Arranging

void TLayoutWindow::ArrangeParts()
{
    // A size event can call this while the parts do not exist yet; there is nothing to place then.
    if (!FPreview)
        return;
    // The outer bevel takes room only when there is one: a border of 2 and a bevel of 1 give 3
    // pixels on each side, but 2 with bvNone.
    const int b = FBorderWidth + (FBevelOuter != bvNone ? FBevelWidth : 0);
    TRect cr{b, b, width() - b, height() - b};
    // Only the thickness of the rulers is fixed here. Their length follows further down from the
    // geometry of the view, so that ruler and view cover the same stretch.
    FHRulerRect.Top = cr.Top + 1;
    FHRulerRect.Bottom = cr.Top + FRulerHeight - 2;
    FVRulerRect.Left = cr.Left + 1;
    FVRulerRect.Right = cr.Left + FRulerWidth - 2;

    int x0 = cr.Left, y0 = cr.Top;
    if (FShowRuler) {
        x0 += FRulerWidth;
        y0 += FRulerHeight;
    }
    if (FBevelInner != bvNone) {
        x0 += FBevelWidth;
        y0 += FBevelWidth;
    }
    // The horizontal bar runs to 2 pixels before the right edge and so takes the corner; the
    // vertical one ends at cr.Bottom - 15, exactly where the horizontal one begins.
    FHorzScrollBar->setGeometry(x0, cr.Bottom - 15, cr.Right - x0 - 2, 13);
    FVertScrollBar->setGeometry(cr.Right - 15, y0, 13, cr.Bottom - y0 - 15);

    if (FShowRuler) {
        cr.Left += FRulerWidth;
        cr.Top += FRulerHeight;
    }
    // The bars' space stays reserved when they are hidden.
    cr.Right -= 17;
    cr.Bottom -= 17;
    if (FBevelInner != bvNone) {
        cr.Left += FBevelWidth;
        cr.Top += FBevelWidth;
        cr.Right -= FBevelWidth;
        cr.Bottom -= FBevelWidth;
    }
    FClientRect = cr;
    // The view lies one pixel inside FClientRect on each side. The marker code relies on that
    // pixel, and the lower limit of 0 keeps a very small window from giving a negative size.
    FPreview->setGeometry(cr.Left + 1, cr.Top + 1, std::max(0, cr.Right - cr.Left - 2),
                          std::max(0, cr.Bottom - cr.Top - 2));
    // A hidden view gets its size event only when shown; its sheet is laid out now all the same.
    if (FPreview->testAttribute(Qt::WA_PendingResizeEvent))
        FPreview->Relayout();
    const QRect view = FPreview->geometry();
    FHRulerRect.Left = view.x();
    FHRulerRect.Right = view.x() + view.width();
    FVRulerRect.Top = view.y();
    FVRulerRect.Bottom = view.y() + view.height();
    // The bars hold the scroll position; the view takes its offsets from them again after each
    // arrangement.
    FPreview->SetOffsetH(FHorzScrollBar->Position());
    FPreview->SetOffsetV(FVertScrollBar->Position());
}

void TLayoutWindow::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    ArrangeParts();
}

// The range of each bar is the extent of the printed sheet in the view, and its page is the
// visible part. A bar is enabled only when the sheet is larger than the view.
void TLayoutWindow::UpdateScrollBars()
{
    const TRect& print = FPreview->PrintRect();
    const auto setUp = [](TScrollBar95* bar, int max, int page) {
        bar->SetMax(max);
        bar->SetPageSize(page);
        bar->setEnabled(max > page);
        // The steps follow the page size: a page of 400 gives 40 and 200. The lower limit of 1
        // matters for tiny views, as a page of 7 would otherwise give a small step of 0.
        bar->SetSmallChange(std::max(page / 10, 1));
        bar->SetLargeChange(std::max(page / 2, 1));
    };
    setUp(FHorzScrollBar, print.Width(), FPreview->width());
    setUp(FVertScrollBar, print.Height(), FPreview->height());
}

// Makes the user-defined sheet a tenth of the client area, height first: a client area 503 high
// and 420 wide gives 50 and 42, the remainder being dropped.
void TLayoutWindow::UpdateUserSize()
{
    FPreview->SetUserSize(FClientRect.Height() / 10, FClientRect.Width() / 10);
    UpdateScrollBars();
}

// --- Properties

void TLayoutWindow::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    ArrangeParts();
    update();
}

void TLayoutWindow::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    ArrangeParts();
    update();
}

void TLayoutWindow::SetBevelWidth(int Value)
{
    FBevelWidth = std::max(Value, 1);
    ArrangeParts();
    update();
}

void TLayoutWindow::SetBorderWidth(int Value)
{
    FBorderWidth = std::max(Value, 0);
    ArrangeParts();
    update();
}

void TLayoutWindow::SetRulerWidth(int Value)
{
    // Limiting comes before the comparison, so asking for 200 when the width is already 64 changes
    // nothing and causes no new arrangement.
    Value = std::clamp(Value, 12, 64);
    if (Value == FRulerWidth)
        return;
    FRulerWidth = Value;
    ArrangeParts();
    update();
}

void TLayoutWindow::SetRulerHeight(int Value)
{
    Value = std::clamp(Value, 12, 64);
    if (Value == FRulerHeight)
        return;
    FRulerHeight = Value;
    ArrangeParts();
    update();
}

void TLayoutWindow::SetShowRuler(bool Value)
{
    if (Value == FShowRuler)
        return;
    FShowRuler = Value;
    ArrangeParts();
    update();
}

void TLayoutWindow::SetShowScrollBars(bool Value)
{
    if (Value == FShowScrollBars)
        return;
    // No new arrangement is needed, because the client area is the same with and without visible
    // bars.
    FShowScrollBars = Value;
    FHorzScrollBar->setVisible(Value);
    FVertScrollBar->setVisible(Value);
}

void TLayoutWindow::SetUnitText(const QString& Value)
{
    if (Value == FUnitText)
        return;
    FUnitText = Value;
    update();
}

void TLayoutWindow::SetColor(const QColor& Value)
{
    FColor = Value;
    update();
}

void TLayoutWindow::SetRulerFont(const QFont& Value)
{
    FRulerFont = Value;
    update();
}

void TLayoutWindow::SetZoom(int Value)
{
    // Zoom is a percentage with a lower limit of 50 and no upper limit here.
    Value = std::max(Value, 50);
    if (Value == FZoom)
        return;
    FZoom = Value;
    update();
    // The order counts: the view needs the new zoom before UpdateScrollBars reads its print
    // rectangle, and the offsets are fetched from the bars only after these have their new range.
    FPreview->SetZoom(Value);
    UpdateScrollBars();
    FPreview->SetOffsetH(FHorzScrollBar->Position());
    FPreview->SetOffsetV(FVertScrollBar->Position());
    if (FShowRuler)
        updateRulers();
}

void TLayoutWindow::SetUserSize(int Height, int Width, int BorderX, int BorderY)
{
    FPreview->SetUserSize(Height, Width, BorderX, BorderY);
    // The bars are adjusted at once here. The single-value setters below only ask for a repaint,
    // and paintEvent then brings the bars up to date.
    UpdateScrollBars();
}

void TLayoutWindow::SetUserBorderX(int Value)
{
    FPreview->SetUserBorderX(Value);
    update();
}

void TLayoutWindow::SetUserBorderY(int Value)
{
    FPreview->SetUserBorderY(Value);
    update();
}

void TLayoutWindow::SetUserHeight(int Value)
{
    FPreview->SetUserHeight(Value);
    update();
}

void TLayoutWindow::SetUserWidth(int Value)
{
    FPreview->SetUserWidth(Value);
    update();
}

void TLayoutWindow::SetCentered(bool Value)
{
    FPreview->SetCentered(Value);
    update();
}

void TLayoutWindow::SetViewport(double Width, double Height, double OffsetX, double OffsetY)
{
    FPreview->SetViewport(Width, Height, OffsetX, OffsetY);
}

TRect TLayoutWindow::VisibleRect() const
{
    // Shifted by the origin just like the mouse positions, so that a handler can compare the two
    // directly.
    TRect r = FPreview->VisibleRect();
    r.Left -= 10 * FOriginX;
    r.Right -= 10 * FOriginX;
    r.Top -= 10 * FOriginY;
    r.Bottom -= 10 * FOriginY;
    return r;
}

int TLayoutWindow::OptimalZoom(double Breite, double Hoehe) const
{
    // The smaller of the two percentages wins, so that the area fits in both directions. A sheet
    // of 210 x 297 with an area of 105 x 99 gives 200 and 300, hence 200. Both arguments must be
    // greater than zero.
    return std::min(RoundClamped(FPreview->PrintWidth() / Breite * 100),
                    RoundClamped(FPreview->PrintHeight() / Hoehe * 100));
}

bool TLayoutWindow::PtInLayoutRect(int X, int Y) const
{
    return X >= 0 && X <= FPreview->PrintWidth() * 100 && Y >= 0 && Y <= FPreview->PrintHeight() * 100;
}

int TLayoutWindow::SheetXToPixel(double MM) const
{
    // The scroll offset is already subtracted, so the result is negative for places scrolled out
    // to the left. At 4 pixels per unit, zoom 150 and offset 25, position 10 becomes 60 - 25 = 35.
    // Where the sheet lies inside the view is not included; callers add viewSheetLeft for that.
    return RoundClamped(MM * FPreview->ScaleX() * FZoom / 100.0) - FPreview->OffsetH();
}

int TLayoutWindow::SheetYToPixel(double MM) const
{
    return RoundClamped(MM * FPreview->ScaleY() * FZoom / 100.0) - FPreview->OffsetV();
}

int TLayoutWindow::viewSheetLeft() const
{
    // Only a gap in front of the sheet counts. A negative left edge is taken as 0, since
    // SheetXToPixel has already allowed for the scrolling.
    return std::max(FPreview->SheetRect().Left, 0);
}

int TLayoutWindow::viewSheetTop() const
{
    return std::max(FPreview->SheetRect().Top, 0);
}

// --- Scrolling

void TLayoutWindow::hScroll(QObject* Sender, TScrollCode Code, int& Pos)
{
    // Without FUpdateRuler the view stays put while the thumb is dragged and jumps when
    // scEndScroll arrives. OnHorzScroll is told of each step in either case, after the view has
    // moved.
    if (FUpdateRuler || Code == scEndScroll) {
        FPreview->SetOffsetH(Pos);
        // The 5 extra pixels on the left belong to the clip of paintHRuler, where a label centred
        // on the first tick may stick out.
        if (FShowRuler)
            update(FHRulerRect.toQRect().adjusted(-5, 0, 0, 0));
    }
    if (OnHorzScroll)
        OnHorzScroll(Sender, Code, Pos);
}

void TLayoutWindow::vScroll(QObject* Sender, TScrollCode Code, int& Pos)
{
    if (FUpdateRuler || Code == scEndScroll) {
        FPreview->SetOffsetV(Pos);
        // The extra 10 pixels at the top match the clip of paintVRuler, as a label reaches 10
        // pixels above its tick.
        if (FShowRuler)
            update(FVRulerRect.toQRect().adjusted(0, -10, 0, 0));
    }
    if (OnVertScroll)
        OnVertScroll(Sender, Code, Pos);
}

void TLayoutWindow::wheel(bool Down, TShiftState Shift)
{
    TScrollBar95* bar = (Shift & ssShift) ? FHorzScrollBar : FVertScrollBar;
    bar->SetPosition(bar->Position() + (Down ? bar->SmallChange() : -bar->SmallChange()));
    // The position is read back because the bar decides what it accepts. Sending scEndScroll makes
    // the view follow even when FUpdateRuler is off.
    int pos = bar->Position();
    if (bar == FHorzScrollBar)
        hScroll(bar, scEndScroll, pos);
    else
        vScroll(bar, scEndScroll, pos);
}

void TLayoutWindow::MouseWheelDown(TShiftState Shift, const QPoint&)
{
    wheel(true, Shift);
}

void TLayoutWindow::MouseWheelUp(TShiftState Shift, const QPoint&)
{
    wheel(false, Shift);
}

// --- Mouse and markers

void TLayoutWindow::updateMarkers()
{
    // INT_MAX means that there is no marker. Only the one-pixel strip under the marker is
    // repainted, and its + 1 has to agree with paintMarkers.
    if (FOldMousePosX != INT_MAX)
        update(QRect(FOldMousePosX + 1, FHRulerRect.Top, 1, FHRulerRect.Height()));
    if (FOldMousePosY != INT_MAX)
        update(QRect(FVRulerRect.Left, FOldMousePosY + 1, FVRulerRect.Width(), 1));
}

void TLayoutWindow::layoutMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    // The strips at the old position are marked for repainting before the position changes, and
    // those at the new one afterwards; without the first call the old marker would stay on the
    // ruler.
    if (FShowRuler)
        updateMarkers();
    const int scale = FPreview->PrintScale();
    // Outside the sheet the markers are switched off, but OnLayoutMouseMove is still called below.
    if (X < 0 || X > FPreview->PrintWidth() * scale || Y < 0 || Y > FPreview->PrintHeight() * scale) {
        FOldMousePosX = INT_MAX;
        FOldMousePosY = INT_MAX;
    } else {
        // Converts to window coordinates: with a scale of 10, an X of 250 is position 25 on the
        // sheet. The view starts at FClientRect.Left + 1, and the marker functions add that last
        // pixel.
        FOldMousePosX = SheetXToPixel(double(X) / scale) + FClientRect.Left + viewSheetLeft();
        FOldMousePosY = SheetYToPixel(double(Y) / scale) + FClientRect.Top + viewSheetTop();
        if (FShowRuler)
            updateMarkers();
        FPreview->SetCapture();
    }
    if (OnLayoutMouseMove)
        OnLayoutMouseMove(this, Shift, X - 10 * FOriginX, Y - 10 * FOriginY);
}

void TLayoutWindow::layoutMouseLeaving()
{
    // Has to come before the reset, since updateMarkers skips positions that are INT_MAX.
    if (FShowRuler)
        updateMarkers();
    FOldMousePosX = INT_MAX;
    FOldMousePosY = INT_MAX;
    if (OnLayoutMouseLeaving)
        OnLayoutMouseLeaving(this);
}

// --- Rulers

TLayoutWindow::TRulerScale TLayoutWindow::HRulerScale() const
{
    const QFontMetrics fm(FRulerFont);
    TRulerScale s;
    // Distances are taken as differences of two pixel positions, so the scroll offset contained in
    // both cancels out.
    const int d10 = SheetXToPixel(10);
    int w = fm.horizontalAdvance(QStringLiteral("00000"));
    // On sheets wider than 500, the coarse scale takes over as soon as 20 units are narrower than
    // a five-digit text.
    if (FPreview->PrintWidth() > 500 && SheetXToPixel(30) - d10 < w) {
        s = TRulerScale{10, 50, 100, 50};
        // Picks the closest label spacing whose gap still holds the text. In the last case Major
        // drops to 50, because rulerTicks looks at Label only on multiples of Major.
        if (SheetXToPixel(200) - SheetXToPixel(100) < w)
            s.Label = 200;
        else if (SheetXToPixel(100) - SheetXToPixel(50) < w)
            s.Label = 100;
        else
            s.Major = 50;
        return s;
    }
    w = fm.horizontalAdvance(QStringLiteral("000"));
    // If 10 units are too narrow for three digits, labels go to every 20 or 50. With a text width
    // of 18 and 1.5 pixels per unit, 10 units are 15 pixels and 20 units are 30, so every 20 is
    // labelled; at 0.8 pixels per unit, 20 units are only 16 and it becomes 50.
    if (SheetXToPixel(20) - d10 < w)
        s.Label = SheetXToPixel(30) - d10 < w ? 50 : 20;
    return s;
}

TLayoutWindow::TRulerScale TLayoutWindow::VRulerScale() const
{
    // Labels stand above one another here, so the text height plus 4 pixels of air decides the
    // spacing, not the text width.
    const int measure = QFontMetrics(FRulerFont).height() + 4;
    TRulerScale s;
    const int d10 = SheetYToPixel(10);
    if (FPreview->PrintHeight() > 500 && SheetYToPixel(30) - d10 < measure) {
        s = TRulerScale{10, 50, 100, 100};
        if (SheetYToPixel(200) - SheetYToPixel(100) < measure)
            s.Label = 200;
        return s;
    }
    if (SheetYToPixel(20) - d10 < measure)
        s.Label = SheetYToPixel(30) - d10 < measure ? 50 : 20;
    return s;
}

QList<TLayoutWindow::TTick> TLayoutWindow::rulerTicks(bool Horizontal) const
{
    QList<TTick> ticks;
    const QFontMetrics fm(FRulerFont);
    const int base = (Horizontal ? FClientRect.Top : FClientRect.Left) - FBevelWidth;
    const int shortStart = base - 5, longStart = base - 8;
    const TRulerScale s = Horizontal ? HRulerScale() : VRulerScale();
    const int origin = Horizontal ? FOriginX : FOriginY;
    const int length = Horizontal ? FPreview->PrintWidth() : FPreview->PrintHeight();
    const auto toPixel = [&](double mm) { return Horizontal ? SheetXToPixel(mm) : SheetYToPixel(mm); };
    // Adding the offset back gives the plain pixel width of one minor step, whatever the scroll
    // position.
    const int step = toPixel(s.Minor) + (Horizontal ? FPreview->OffsetH() : FPreview->OffsetV());
    const int start = (Horizontal ? FClientRect.Left : FClientRect.Top) + 1;
    const int sheetStart = Horizontal ? viewSheetLeft() : viewSheetTop();
    // The loop counts from the ruler origin, so that 0 falls on it: an origin of 20 on a length of
    // 210 runs from -20 to 190. The remainder tests below also work for negative values, as a
    // multiple still leaves 0.
    for (int v = -origin; v <= length - origin; v += s.Minor) {
        int pos = toPixel(v + origin) + start;
        // The horizontal ruler stops at its end; the vertical one leaves that to its clip.
        if (Horizontal && pos > FHRulerRect.Right)
            break;
        pos += sheetStart;
        // Ticks thin out as they get closer: below 4 pixels per minor step the minor ticks are
        // dropped and the middle ones take over the short form.
        if (v % s.Middle != 0) {
            if (step > 3)
                ticks.append(TTick{pos, shortStart, QRect(), QString()});
            continue;
        }
        if (v % s.Major != 0) {
            ticks.append(TTick{pos, step < 4 ? shortStart : longStart, QRect(), QString()});
            continue;
        }
        TTick tick{pos, longStart, QRect(), QString()};
        if (v % s.Label == 0) {
            // The ruler counts in units of 10, so the tick at 50 reads 5.
            const QString text = QString::number(v / 10);
            if (!Horizontal) {
                // The rectangle is only an anchor one pixel wide; paintVRuler extends it 40 pixels
                // to the left and aligns the text to its right edge.
                tick.Label = QRect(longStart - 3, pos - 10, 1, 20);
                tick.Text = text;
            } else if (const int tw = fm.horizontalAdvance(text), left = pos - tw / 2;
                       left >= FHRulerRect.Left - 5 && left + tw <= FHRulerRect.Right) {
                // Only a label wholly inside the ruler's clip is drawn.
                tick.Label = QRect(left, longStart - 2, tw, 1);
                tick.Text = text;
            }
        }
        ticks.append(tick);
    }
    return ticks;
}

QList<QPair<QRect, QString>> TLayoutWindow::HRulerLabels() const
{
    QList<QPair<QRect, QString>> labels;
    // Uses the same ticks as paintHRuler, so the list holds exactly the labels that are painted.
    for (const TTick& t : rulerTicks(true))
        if (!t.Text.isEmpty())
            labels.append({t.Label, t.Text});
    return labels;
}

void TLayoutWindow::paintHRuler(QPainter& P, bool Erase)
{
    const QRect clip(FHRulerRect.Left - 5, FHRulerRect.Top, FHRulerRect.Width() + 5, FHRulerRect.Height());
    P.save();
    P.setClipRect(clip, Qt::IntersectClip);
    if (Erase)
        P.fillRect(clip, FColor);
    P.setPen(QPen(Qt::black, 1));
    P.setFont(FRulerFont);
    // Ticks end 2 pixels before the bevel. With FClientRect.Top at 30 and a bevel of 1, they end
    // before 27: a short tick starts at 24 and is 3 pixels long, a long one starts at 21 and has
    // 6.
    const int tickEnd = FClientRect.Top - FBevelWidth - 2;
    for (const TTick& t : rulerTicks(true)) {
        // The label rectangle is one pixel high and marks the bottom of the text; the box is
        // extended 40 pixels upwards to make room for the font.
        if (!t.Text.isEmpty())
            P.drawText(QRect(t.Label.x(), t.Label.bottom() - 40, t.Label.width(), 41),
                       Qt::AlignBottom | Qt::AlignHCenter | Qt::TextSingleLine | Qt::TextDontClip, t.Text);
        // The end point is left out, as a line to it leaves it out.
        if (tickEnd > t.Start)
            P.drawLine(t.Pos, t.Start, t.Pos, tickEnd - 1);
    }
    P.restore();
}

void TLayoutWindow::paintVRuler(QPainter& P, bool Erase)
{
    const QRect clip(FVRulerRect.Left, FVRulerRect.Top - 10, FVRulerRect.Width(), FVRulerRect.Height() + 10);
    P.save();
    P.setClipRect(clip, Qt::IntersectClip);
    if (Erase)
        P.fillRect(clip, FColor);
    P.setPen(QPen(Qt::black, 1));
    P.setFont(FRulerFont);
    const int tickEnd = FClientRect.Left - FBevelWidth - 2;
    for (const TTick& t : rulerTicks(false)) {
        if (!t.Text.isEmpty())
            P.drawText(QRect(t.Label.right() - 40, t.Label.y(), 41, t.Label.height()),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, t.Text);
        if (tickEnd > t.Start)
            P.drawLine(t.Start, t.Pos, tickEnd - 1, t.Pos);
    }
    P.restore();
}

void TLayoutWindow::paintMarkers(QPainter& P)
{
    P.save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    P.setPen(pen);
    if (FOldMousePosX != INT_MAX)
        P.drawLine(FOldMousePosX + 1, FHRulerRect.Top, FOldMousePosX + 1, FHRulerRect.Bottom - 1);
    if (FOldMousePosY != INT_MAX)
        P.drawLine(FVRulerRect.Left, FOldMousePosY + 1, FVRulerRect.Right - 1, FOldMousePosY + 1);
    P.restore();
}

void TLayoutWindow::updateRulers()
{
    // These two areas have to stay equal to the clips in paintHRuler and paintVRuler, or the ends
    // of labels would be left behind.
    update(QRect(FHRulerRect.Left - 5, FHRulerRect.Top, FHRulerRect.Width() + 5, FHRulerRect.Height()));
    update(QRect(FVRulerRect.Left, FVRulerRect.Top - 10, FVRulerRect.Width(), FVRulerRect.Height() + 10));
}

void TLayoutWindow::draw3DFrame(QPainter& P, QRect R, TBevelCut Cut)
{
    // bvSpace draws nothing but still takes up the bevel width in ArrangeParts, which leaves an
    // empty margin.
    if (Cut == bvNone || Cut == bvSpace)
        return;
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    const QColor& topLeft = Cut == bvRaised ? light : dark;
    const QColor& bottomRight = Cut == bvRaised ? dark : light;
    // Draws one ring per pixel of bevel width, moving inwards. The bottom and right edges come
    // second and so own the corners they share with the top and left ones.
    for (int i = 0; i < FBevelWidth; ++i) {
        P.fillRect(QRect(R.left(), R.top(), R.width(), 1), topLeft);
        P.fillRect(QRect(R.left(), R.top(), 1, R.height()), topLeft);
        P.fillRect(QRect(R.left(), R.bottom(), R.width(), 1), bottomRight);
        P.fillRect(QRect(R.right(), R.top(), 1, R.height()), bottomRight);
        R.adjust(1, 1, -1, -1);
    }
}

void TLayoutWindow::paintEvent(QPaintEvent*)
{
    // Every paint of the frame refreshes the scroll bars.
    UpdateScrollBars();
    QPainter p(this);
    // Everything else is drawn over this fill, which is why the rulers are called with Erase off;
    // the markers come last so that the ticks do not cover them.
    p.fillRect(rect(), FColor);
    draw3DFrame(p, rect(), FBevelOuter);
    // The inner frame lies just outside FClientRect, in the strip ArrangeParts left free for it.
    if (FBevelInner != bvNone)
        draw3DFrame(p, FClientRect.toQRect().adjusted(-FBevelWidth, -FBevelWidth, FBevelWidth, FBevelWidth),
                    FBevelInner);
    if (!FShowRuler)
        return;
    if (!FUnitText.isEmpty()) {
        p.setFont(FRulerFont);
        p.setPen(palette().color(QPalette::ButtonText));
        // drawText with a point expects the baseline, so the ascent is added to bring the top of
        // the text into the ruler corner.
        p.drawText(QPoint(FVRulerRect.Left + 1, FHRulerRect.Top + 1 + QFontMetrics(FRulerFont).ascent()), FUnitText);
    }
    paintHRuler(p, false);
    paintVRuler(p, false);
    paintMarkers(p);
}
