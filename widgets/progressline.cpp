// The progress driver: counted and endless progress on the status bar or as a line on a window's top edge.
#include "widgets/progressline.h"

#include "platform/colors.h"
#include "widgets/extprogressbar.h"
#include "widgets/processmessages.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
// Shows one progress at a time, either on the registered status bar or, without one, as an overlay
// two pixels high on a window's top edge. InitLine resets the state and calls Start, which chooses
// the display; PaintLine and OneStep advance it and RemoveLine ends it. Counted progress reaches
// the display as a rounded percentage and is redrawn only when that changes. Showing a new
// percentage also processes pending events, so timers and repaints can run inside these calls.
QPointer<TExtProgressBar> gStatusProgressBar;
constexpr int LineHeight = 2;
} // namespace

void SetStatusProgressBar(TExtProgressBar* Bar)
{
    // The guarded pointer turns null when the bar is destroyed, and later calls then use the
    // overlay.
    gStatusProgressBar = Bar;
}
TExtProgressBar* StatusProgressBar()
{
    return gStatusProgressBar;
}

// The overlay is a child of the target, so it dies with it, and it lets mouse events through to
// what lies below. Its pixels live in FLine, kept at least one pixel wide because an image of
// width 0 would be null.
TProgressLineOverlay::TProgressLineOverlay(QWidget* Target) : QWidget(Target)
{
    setObjectName(QStringLiteral("ProgressLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, Target->width(), LineHeight);
    FLine = QImage(std::max(1, Target->width()), LineHeight, QImage::Format_ARGB32_Premultiplied);
    FLine.fill(Qt::transparent);
    Target->installEventFilter(this);
    raise();
    show();
}

// X2 is exclusive and both ends are clipped to the image: on a width of 300, -5 to 400 paints 0 to
// 300. An empty range paints nothing.
void TProgressLineOverlay::DrawSegment(int X1, int X2, const QColor& Color)
{
    X1 = std::max(X1, 0);
    X2 = std::min(X2, FLine.width());
    if (X2 <= X1)
        return;
    QPainter painter(&FLine);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(X1, 0, X2 - X1, LineHeight), Color);
    painter.end();
    // Painted right away: endless progress moves its block without processing any messages.
    repaint(QRect(X1, 0, X2 - X1, LineHeight));
}

void TProgressLineOverlay::paintEvent(QPaintEvent* Event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(Event->rect(), FLine, Event->rect());
}

bool TProgressLineOverlay::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Resize && Watched == parent()) {
        const int width = std::max(1, parentWidget()->width());
        setGeometry(0, 0, width, LineHeight);
        // The copy keeps the pixels already drawn; columns gained by widening start transparent.
        FLine = FLine.copy(0, 0, width, LineHeight);
    }
    return false;
}

TProgressLine::TProgressLine() : FColor(clRed), FOldColor(ARGBToQColor(ColorToARGB(clBtnFace))) {}

TProgressLine::~TProgressLine()
{
    // Unregisters only itself, so another service registered since stays in place.
    if (ProgressService() == this)
        SetProgressService(nullptr);
}

TExtProgressBar* TProgressLine::Bar() const
{
    return gStatusProgressBar;
}

void TProgressLine::Process(bool ProcessMessages)
{
    if (ProcessMessages)
        ProcessPendingMessages();
}

// Gives the percentage from 0 to 100. Doubles keep the product from overflowing, and halves round
// to the even number by default: 1 of 200 gives 0, 3 of 200 gives 2.
int TProgressLine::RelPos() const
{
    if (FAbsPos >= FMaxValue)
        return 100;
    if (FAbsPos <= 0 || FMaxValue <= 0)
        return 0;
    return int(std::nearbyint(double(FAbsPos) * 100.0 / double(FMaxValue)));
}

void TProgressLine::InitLine(bool ActiveScreen, bool ProcessMessages)
{
    FInfinite = true;
    FPosS = FPosE = 0;
    Start(nullptr, true, ActiveScreen, ProcessMessages);
}

void TProgressLine::InitLine(QWidget* Control, bool ProcessMessages)
{
    FInfinite = true;
    FPosS = FPosE = 0;
    Start(Control, false, false, ProcessMessages);
}

void TProgressLine::InitLine(int MaxValue, bool ActiveScreen, bool ProcessMessages)
{
    FInfinite = false;
    FMaxValue = MaxValue > 0 ? MaxValue : 1;
    FAbsPos = 0;
    Start(nullptr, true, ActiveScreen, ProcessMessages);
}

void TProgressLine::InitLine(int MaxValue, QWidget* Control, bool ProcessMessages)
{
    FInfinite = false;
    FMaxValue = MaxValue > 0 ? MaxValue : 1;
    FAbsPos = 0;
    Start(Control, false, false, ProcessMessages);
}

void TProgressLine::Start(QWidget* Window, bool UseActiveScreen, bool ActiveScreen, bool ProcessMessages)
{
    // The old overlay must go before the colour is sampled below, or the sample could pick up the
    // old line.
    delete FOverlay;
    if (TExtProgressBar* bar = Bar()) {
        if (UseActiveScreen)
            bar->SetPosition(0);
        // The bar runs to 100 because PaintLine hands it percentages, not raw positions.
        bar->SetMax(100);
        bar->SetMarquee(FInfinite);
        bar->SetAnimateMarquee(FInfinite);
        bar->show();
        ProcessPendingMessages();
        return;
    }
    if (UseActiveScreen) {
        QWidget* active = QApplication::activeWindow();
        // Takes the active window itself or the widget with the focus inside it. Either can be
        // null, and then no line is drawn.
        Window = (ActiveScreen || !active) ? active : active->focusWidget();
    }
    FControl = Window;
    if (FControl) {
        FControl->repaint();
        // One pixel near the top left corner supplies the background colour that erases the line
        // later.
        const QImage sample = FControl->grab(QRect(2, 1, 1, 1)).toImage();
        FOldColor = sample.isNull() ? ARGBToQColor(ColorToARGB(clBtnFace)) : sample.pixelColor(0, 0);
        FOverlay = new TProgressLineOverlay(FControl);
    } else {
        FOldColor = ARGBToQColor(ColorToARGB(clBtnFace));
    }
    Erase();
    Process(ProcessMessages);
}

void TProgressLine::Segment(int X1, int X2, const QColor& Color)
{
    if (FOverlay)
        FOverlay->DrawSegment(X1, X2, Color);
}

void TProgressLine::Erase()
{
    if (!FControl || !FOverlay)
        return;
    FMaxLen = FControl->width();
    Segment(0, FMaxLen, FOldColor);
}

// The endless block covers FPosS to FPosE, or wraps when the start lies right of the end: at width
// 200 with start 190 and end 4, the front colour fills 0 to 4 and 190 to 200. A counted line is
// filled from the left only, so a shorter one needs Erase first.
void TProgressLine::Draw()
{
    if (!FControl || !FOverlay)
        return;
    FMaxLen = FControl->width();
    const QColor front = ARGBToQColor(ColorToARGB(FColor));
    if (FInfinite) {
        if (FPosS == FPosE)
            return;
        if (FPosS > FPosE) {
            Segment(0, FPosE, front);
            Segment(FPosE, FPosS, FOldColor);
            Segment(FPosS, FMaxLen, front);
        } else {
            if (FPosS > 0)
                Segment(0, FPosS, FOldColor);
            Segment(FPosS, std::min(FPosE, FMaxLen), front);
            if (FPosE < FMaxLen)
                Segment(FPosE, FMaxLen, FOldColor);
        }
        return;
    }
    // At 33 percent of a width of 250 this gives 82 pixels.
    const int n = std::min(RelPos() * FMaxLen / 100, FControl->width());
    if (n > 0)
        Segment(0, n, front);
}

void TProgressLine::PaintLine(int Pos)
{
    const int oldPos = RelPos();
    FAbsPos = Pos;
    const int newPos = RelPos();
    // With a maximum of 1000, moving from 1 to 4 stays at 0 percent and costs no drawing or event
    // processing.
    if (oldPos == newPos)
        return;
    if (TExtProgressBar* bar = Bar()) {
        bar->SetPosition(newPos);
    } else {
        if (newPos < oldPos)
            Erase();
        Draw();
    }
    ProcessPendingMessages();
}

void TProgressLine::OneStep()
{
    if (!FInfinite) {
        if ((Bar() || FControl) && FAbsPos < FMaxValue)
            PaintLine(FAbsPos + 1);
        return;
    }
    // The bar was set to animate its own marquee in Start, so it only needs events to be
    // processed.
    if (Bar() || !FControl) {
        ProcessPendingMessages();
        return;
    }
    FMaxLen = FControl->width();
    // At width 200 the block is 40 and the step 4. The end grows from 0, and the start follows 40
    // behind once the end passes 40. From 160 to 200 the next step wraps to start 164 and end 4.
    // Both then advance until the start would pass 200, at end 44, where it returns to 4.
    const int block = FMaxLen * 20 / 100;
    const int step = FMaxLen * 2 / 100;
    FPosE += step;
    if (FPosE > FMaxLen) {
        // The front wraps to the left while the tail finishes on the right.
        FPosE = step;
        FPosS += step;
    } else if (FPosE < FPosS) {
        FPosS += step;
        if (FPosS > FMaxLen)
            FPosS = FPosE - block;
    } else {
        FPosS = std::max(0, FPosE - block);
    }
    Draw();
}

void TProgressLine::MoveLineBy(int Delta)
{
    if (!FInfinite && FControl && FAbsPos < FMaxValue)
        PaintLine(FAbsPos + Delta);
}

void TProgressLine::RemoveLine()
{
    if (TExtProgressBar* bar = Bar()) {
        // The bar is reset but stays visible.
        bar->SetPosition(0);
        bar->SetMarquee(false);
        bar->SetAnimateMarquee(false);
    } else {
        // The overlay goes, which shows the window's own top edge again.
        delete FOverlay;
        FControl = nullptr;
        FMaxValue = 0;
    }
    ProcessPendingMessages();
}

void TProgressLine::ShowLine(int MaxValue, int AktValue, bool ActiveScreen, bool ProcessMessages)
{
    InitLine(MaxValue, ActiveScreen, ProcessMessages);
    // InitLine has set the position to 0, so a value that rounds to 0 percent draws nothing yet.
    if ((Bar() || FControl) && FAbsPos < FMaxValue)
        PaintLine(AktValue);
}

void TProgressLine::ShowLine(int MaxValue, int AktValue, QWidget* Control, bool ProcessMessages)
{
    InitLine(MaxValue, Control, ProcessMessages);
    if ((Bar() || FControl) && FAbsPos < FMaxValue)
        PaintLine(AktValue);
}

void TProgressLine::SetMax(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FMaxValue)
        return;
    // A larger maximum shortens the line, which Draw alone would not clear: position 50 falls from
    // 50 to 25 percent when the maximum goes from 100 to 200.
    if (!Bar() && FMaxValue > 0)
        Erase();
    FMaxValue = Value;
    // Drawn again at once: the percentage may be unchanged, and the erased line must not stay away.
    if (FControl && FAbsPos >= 1)
        Draw();
}

void TProgressLine::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    // A line at 0 or already full is not redrawn here.
    if (!Bar() && FAbsPos > 0 && FAbsPos < FMaxValue)
        Draw();
}

QString TProgressLine::Text() const
{
    return Bar() ? Bar()->Text() : QString();
}

void TProgressLine::SetText(const QString& Value)
{
    if (TExtProgressBar* bar = Bar())
        bar->SetText(Value);
}

TProgressLine& ProgressLine()
{
    // Created on the first call, so it exists even when static initialisation in another source
    // file asks for it first.
    static TProgressLine instance;
    return instance;
}

namespace {
// The program's driver serves the foundation from the start of any program that links it.
const bool gRegistered = [] {
    SetProgressService(&ProgressLine());
    return true;
}();
} // namespace
