// Progress bar: range checks, painting of bar, blocks, marquee and text, the GUI-thread marquee timer.
#include "widgets/extprogressbar.h"

#include "foundation/errors.h"
#include "platform/colors.h"
#include "widgets/controlhelpers.h"

#include <QPainter>
#include <QStyle>

namespace {

// Keeps a position within a range and paints it as a solid bar, as blocks or as a moving marquee,
// with an optional text on top. Setters change the fields and paintEvent derives the whole picture
// from them. The marquee's timer runs only while marquee and animation are both on; each tick
// moves an offset that paintEvent reads. The state's colour applies to the position bar, not to
// the marquee.
QColor StateColor(TProgressBarState state)
{
    switch (state) {
    case pbsError: return QColor(0xD0, 0x30, 0x30);
    case pbsPaused: return QColor(0xD8, 0xB0, 0x20);
    case pbsNormal: break;
    }
    return QColor(0x06, 0xB0, 0x25);
}

} // namespace

TExtProgressBar::TExtProgressBar(QWidget* Parent) : QWidget(Parent)
{
    resize(150, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Only connected here; UpdateMarquee starts and stops the timer.
    connect(&FTimer, &QTimer::timeout, this, &TExtProgressBar::MarqueeStep);
}

QSize TExtProgressBar::sizeHint() const
{
    return QSize(150, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// The check comes before any field is stored, so a refused range changes nothing. SetMin and
// SetMax pass through here with the other bound as it stands: from 0..100, SetMin(200) raises,
// while SetRange(200, 300) works. Equal bounds are allowed and paint an empty bar.
void TExtProgressBar::SetRange(int Min, int Max)
{
    if (Max < Min)
        throw EInvalidOperation(
            QStringLiteral("Eigenschaft %1 außerhalb des zulässigen Bereichs").arg(QStringLiteral("TExtProgressBar")));
    if (Min == FMin && Max == FMax)
        return;
    FMin = Min;
    FMax = Max;
    // Needs the new bounds in place: position 80 becomes 50 when the range shrinks to 0..50.
    FPosition = std::clamp(FPosition, FMin, FMax);
    update();
}

void TExtProgressBar::SetPosition(int Value)
{
    Value = std::clamp(Value, FMin, FMax);
    if (Value != FPosition) {
        FPosition = Value;
        update();
    }
}

// What goes past Max is carried over: in 0..100 with a step of 10, 95 leads to 5. Exactly Max is
// still shown, so 90 leads to 100 and the next step to 10.
void TExtProgressBar::StepIt()
{
    const int next = FPosition + FStep;
    SetPosition(next > FMax ? FMin + (next - FMax) : next);
}

// Stops at the ends instead of starting over: 95 plus 10 gives 100.
void TExtProgressBar::StepBy(int Delta)
{
    SetPosition(FPosition + Delta);
}

void TExtProgressBar::SetOrientation(TProgressBarOrientation Value)
{
    SetProperty(this, FOrientation, Value);
}

void TExtProgressBar::SetSmooth(bool Value)
{
    SetProperty(this, FSmooth, Value);
}

void TExtProgressBar::SetMarquee(bool Value)
{
    if (Value != FMarquee) {
        FMarquee = Value;
        // The block starts whole at the left end, so the bar shows work from its first frame on.
        FMarqueePos = 0;
        UpdateMarquee();
        update();
    }
}

// The offset is kept, so the block goes on from where it stopped.
void TExtProgressBar::SetAnimateMarquee(bool Value)
{
    if (Value != FAnimate) {
        FAnimate = Value;
        UpdateMarquee();
    }
}

void TExtProgressBar::SetMarqueeInterval(unsigned Value)
{
    if (Value != FInterval) {
        FInterval = Value;
        UpdateMarquee();
    }
}

void TExtProgressBar::UpdateMarquee()
{
    if (FMarquee && FAnimate) {
        // The cap at one minute also keeps the conversion to int in range. Starting a running
        // timer restarts it with the new interval.
        FTimer.start(int(FInterval == 0 ? 10 : std::min(FInterval, 60000u)));
    } else {
        FTimer.stop();
    }
}

void TExtProgressBar::SetState(TProgressBarState Value)
{
    SetProperty(this, FState, Value);
}

void TExtProgressBar::SetText(const QString& Value)
{
    SetProperty(this, FText, Value);
}

void TExtProgressBar::MarqueeStep()
{
    const int width = Track().width();
    ++FMarqueePos;
    // With a track of 148 the block is 37 wide: after 148, where it is wholly out on the right, it
    // jumps to -37, wholly out on the left, and slides in.
    if (FMarqueePos > width)
        FMarqueePos = -(width / 4);
    update();
}

// The inside of the one-pixel frame; stepping and painting both measure by it.
QRect TExtProgressBar::Track() const
{
    return rect().adjusted(1, 1, -1, -1);
}

void TExtProgressBar::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    update();
}

void TExtProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect track = Track();
    painter.fillRect(rect(), ARGBToQColor(ColorToARGB(clBtnShadow)));
    painter.fillRect(track, ARGBToQColor(ColorToARGB(clBtnFace)));
    if (FMarquee) {
        const int block = track.width() / 4;
        // Cut to the track, so a block partly outside does not paint over the frame.
        painter.fillRect(QRect(track.x() + FMarqueePos, track.y(), block, track.height()).intersected(track),
                         ARGBToQColor(ColorToARGB(clGreen)));
    } else if (FMax > FMin && FPosition > FMin) {
        const QColor color = StateColor(FState);
        const double share = double(FPosition - FMin) / double(FMax - FMin);
        const bool vertical = FOrientation == pbVertical;
        const int length = int(std::nearbyint((vertical ? track.height() : track.width()) * share));
        // A vertical bar grows from the bottom. QRect's bottom() is the last row inside, hence the
        // + 1.
        const QRect done = vertical ? QRect(track.x(), track.bottom() + 1 - length, track.width(), length)
                                    : QRect(track.x(), track.y(), length, track.height());
        if (FSmooth) {
            painter.fillRect(done, color);
        } else {
            // Blocks with a gap, as the classic bar shows them.
            const int thickness = vertical ? track.width() : track.height();
            // A track 15 thick gives blocks of 10 with gaps of 2; a length of 74 ends in a cut
            // block of 2 starting at 72.
            const int blockLength = std::max(2, thickness * 2 / 3);
            for (int from = 0; from < length; from += blockLength + 2) {
                const int n = std::min(blockLength, length - from);
                painter.fillRect(vertical ? QRect(done.x(), done.bottom() + 1 - from - n, done.width(), n)
                                          : QRect(done.x() + from, done.y(), n, done.height()),
                                 color);
            }
        }
    }
    if (!FText.isEmpty()) {
        QFont font(QStringLiteral("Arial"));
        // pointSizeF is -1 for a font set in pixels; 9 points then serve instead.
        font.setPointSizeF(this->font().pointSizeF() > 0 ? this->font().pointSizeF() : 9);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
    }
}
