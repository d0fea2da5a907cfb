// The status window: layout, showing and hiding with the lent progress bar, and the fade of the window.
#include "widgets/frmstatus.h"

#include "platform/colors.h"
#include "widgets/extprogressbar.h"
#include "widgets/infolabel.h"
#include "widgets/orvpanel.h"
#include "widgets/processmessages.h"
#include "widgets/progressline.h"

#include <QApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

namespace {
// Runs a small borderless window that reports long work through a text and a bar that other code
// can drive. Showing sets the text, hands the window's bar to the shared progress line and starts
// a count or an endless run; steps and values then go to that line rather than straight to the
// bar. One animation serves both fades, and its end value tells which one has finished. Hiding
// takes the bar back before the fade-out begins, so the window may still be visible when it no
// longer shows progress.
constexpr int AnimationMs = 200;
} // namespace

TFrmStatus::TFrmStatus(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FrmStatus"));
    setWindowTitle(QStringLiteral("Status ..."));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(441, 92);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    setFont(arial);

    PnStatus = new TOrvPanel(this);
    PnStatus->setObjectName(QStringLiteral("PnStatus"));
    PnStatus->setGeometry(4, 4, 433, 84);
    PnStatus->SetBevelInner(bvLowered);

    TxtMsg = new TInfoLabel(PnStatus);
    TxtMsg->setObjectName(QStringLiteral("TxtMsg"));
    TxtMsg->setGeometry(8, 16, 417, 15);
    TxtMsg->SetAlignment(taCenter);
    TxtMsg->SetTransparent(true);
    TxtMsg->SetCaption(QStringLiteral("TxtMsg"));

    MyProgressBar = new TExtProgressBar(PnStatus);
    MyProgressBar->setObjectName(QStringLiteral("MyProgressBar"));
    MyProgressBar->setGeometry(72, 48, 289, 17);
    MyProgressBar->SetAnimateMarquee(true);

    FFade = new QPropertyAnimation(this, "windowOpacity", this);
    FFade->setDuration(AnimationMs);
    connect(FFade, &QPropertyAnimation::finished, this, [this] {
        // Both fades end here; only one that ran down to 0 hides the window, while a fade-in ends
        // at 1 and leaves it alone.
        if (FFade->endValue().toDouble() == 0.0)
            QWidget::hide();
    });
}

void TFrmStatus::ShowCentred()
{
    // A fade-out may still be running from the last Hide. Stopping it does not emit finished, so
    // the window is not hidden just after it was asked for.
    if (FFade->state() == QAbstractAnimation::Running)
        FFade->stop();
    // A window caught in mid-fade is still visible, so show() sends it no show event; without this
    // line it would stay half transparent.
    setWindowOpacity(1.0);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void TFrmStatus::ShowStatus(const QString& Msg, bool)
{
    TxtMsg->SetCaption(Msg);
    ProcessPendingMessages();
    ShowCentred();
    SetStatusProgressBar(MyProgressBar);
    ProgressLine().InitLine(false, true);
}

void TFrmStatus::ShowStatus(const QString& Msg, int MaxValue)
{
    TxtMsg->SetCaption(Msg);
    ProcessPendingMessages();
    SetStatusProgressBar(MyProgressBar);
    InitProgress(MaxValue);
    ShowCentred();
}

void TFrmStatus::InitProgress(int MaxValue)
{
    ProgressLine().InitLine(MaxValue, false, true);
}

void TFrmStatus::OneStep()
{
    ProgressLine().OneStep();
}

void TFrmStatus::SetValue(int Value)
{
    ProgressLine().PaintLine(std::max(Value, 0));
}

void TFrmStatus::ChangeText(const QString& Msg)
{
    TxtMsg->SetCaption(Msg);
    ProcessPendingMessages();
}

void TFrmStatus::Hide(bool NoAnimation)
{
    MyProgressBar->SetText(QString());
    if (NoAnimation)
        FAnimate = false;
    // Without a fade, the hide event of a visible window runs FormHide. With a fade, FormHide runs
    // at once and again from hideEvent at its end, so it must bear being called twice.
    if (!FAnimate || !isVisible()) {
        QWidget::hide();
        return;
    }
    // The hide handler runs first; the window fades out and is hidden at the end.
    FormHide(this);
    FFade->stop();
    FFade->setStartValue(windowOpacity());
    FFade->setEndValue(0.0);
    FFade->start();
}

void TFrmStatus::FormHide(QObject*)
{
    MyProgressBar->SetMarquee(false);
    MyProgressBar->SetAnimateMarquee(false);
    MyProgressBar->SetPosition(0);
    // Only this window's own bar is taken back; a bar that other code has lent to the line
    // meanwhile stays.
    if (StatusProgressBar() == MyProgressBar)
        SetStatusProgressBar(nullptr);
}

void TFrmStatus::showEvent(QShowEvent* Event)
{
    // Hide(true) clears FAnimate, so reading the setting again limits that to the one hiding.
    FAnimate = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    if (FAnimate) {
        FFade->stop();
        FFade->setStartValue(0.0);
        FFade->setEndValue(1.0);
        FFade->start();
    }
    QWidget::showEvent(Event);
}

void TFrmStatus::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    FormHide(this);
}

void TFrmStatus::paintEvent(QPaintEvent*)
{
    // A thin border around the caption-less window.
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(clBtnFace));
    painter.setPen(ColorToQColor(clWindowFrame));
    // The outline of a one-pixel pen reaches one pixel past the rectangle's size, so 440 by 91
    // keeps it inside the 441 by 92 window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TFrmStatus& FrmStatus()
{
    // The guarded pointer becomes null once the window is deleted, so a later call makes a new one
    // instead of returning a dead reference.
    static QPointer<TFrmStatus> instance;
    if (!instance) {
        instance = new TFrmStatus();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance.data(), &QObject::deleteLater);
    }
    return *instance;
}
