// The program-driven hint window: pause, short pause and hide pause on one timer, a 100-ms watch of the pointer.
#include "widgets/myhintwindow.h"

#include "platform/colors.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace {

// How often the pointer is checked while a hint belongs to a control.
constexpr int HintWatchInterval = 100;
// The pointer height where no cursor picture tells it.
constexpr int DefaultPointerHeight = 20;
// Shared by hintSize and paintEvent, which must reserve and use the same border or the text wraps
// differently from how it was measured.
constexpr int HintTextMargin = 4;

class TQtHintTimer : public THintTimer {
public:
    TQtHintTimer()
    {
        // OnTimer may still be unset, and calling an empty std::function throws, hence the test.
        // The connection ends with FTimer, so the captured this cannot dangle.
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (OnTimer)
                OnTimer();
        });
    }
    void Start(int Msec, bool Repeat) override
    {
        FTimer.setSingleShot(!Repeat);
        FTimer.start(Msec);
    }
    void Stop() override { FTimer.stop(); }
    bool Active() const override { return FTimer.isActive(); }
    int Interval() const override { return FTimer.interval(); }

private:
    QTimer FTimer;
};

class TQtHintClock : public THintClock {
public:
    std::unique_ptr<THintTimer> NewTimer() override { return std::make_unique<TQtHintTimer>(); }
};

// Line ends brought to "\n" for measuring and painting alike. The pair goes first: replacing
// single "\r" first would turn "a\r\nb" into "a\n\nb", with an empty line between.
QString hintDisplayText(const QString& Text)
{
    QString shown = Text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

bool isHintEndingEvent(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

TMyHintWindow* sharedHintWindowInstance = nullptr;

void freeSharedHintWindow()
{
    delete sharedHintWindowInstance;
    sharedHintWindowInstance = nullptr;
}

} // namespace

THintSettings& ApplicationHintSettings()
{
    static THintSettings settings;
    return settings;
}

THintClock& QtHintClock()
{
    static TQtHintClock clock;
    return clock;
}

THintPointer DesktopHintPointer()
{
    THintPointer pointer;
    pointer.CursorPos = [] { return QCursor::pos(); };
    pointer.OverProgram = [](const QPoint& Pos) {
        // A window of the program, not a hint or tooltip floating over whatever lies below. The type is compared
        // as a whole: the tooltip's flag bits include those of every window.
        QWidget* top = QApplication::topLevelAt(Pos);
        return top && top->windowType() != Qt::ToolTip;
    };
    pointer.CanTrackOutside = [] { return QGuiApplication::platformName() != QLatin1String("wayland"); };
    pointer.ApplicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    pointer.PointerHeight = [](const QPoint& Pos) {
        const QWidget* under = QApplication::widgetAt(Pos);
        // An override cursor hides every widget's own, so it is asked first; then the cursor of
        // the widget under the point, then the default arrow.
        const QCursor cursor = QGuiApplication::overrideCursor() ? *QGuiApplication::overrideCursor()
                               : under                           ? under->cursor()
                                                                 : QCursor();
        const QPixmap picture = cursor.pixmap();
        // Only cursors made from a picture carry a pixmap; the standard shapes give a null one.
        if (picture.isNull())
            return DefaultPointerHeight;
        // Device pixels to logical ones: a picture 64 high at ratio 2 counts as 32, and with the
        // hot spot at y = 4 the result is 28.
        const int height = int(picture.height() / picture.devicePixelRatio());
        return std::max(0, height - cursor.hotSpot().y());
    };
    return pointer;
}

// The pauses and the colour are copied here, so later changes to the application settings do not
// reach an existing window. The hide pause is taken fivefold: 2500 ms gives 12500 ms.
TMyHintWindow::TMyHintWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      FHintColor(ApplicationHintSettings().HintColor), FHintHidePause(ApplicationHintSettings().HintHidePause * 5),
      FHintShortPause(ApplicationHintSettings().HintShortPause), FHintPause(ApplicationHintSettings().HintPause),
      FPointer(DesktopHintPointer())
{
    setObjectName(QStringLiteral("MyHintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(QToolTip::font());
    SetClock(QtHintClock());
    // Keys, clicks and the wheel end a shown hint anywhere in the program, as with desktop tooltips.
    qApp->installEventFilter(this);
}

TMyHintWindow::~TMyHintWindow()
{
    qApp->removeEventFilter(this);
    Cancel();
}

// Cancels while the old timers still exist, then replaces both. The new timers stand idle until
// ShowHint starts them.
void TMyHintWindow::SetClock(THintClock& Clock)
{
    Cancel();
    FTimer = Clock.NewTimer();
    FTimer->OnTimer = [this] { timerFired(); };
    FWatcher = Clock.NewTimer();
    FWatcher->OnTimer = [this] { watch(); };
}

void TMyHintWindow::ShowHint(QWidget* Control, const QString& Text, TColor BgColor)
{
    if (Control == FHintControl)
        return;
    FHintText = Text;
    FBackground = ColorToQColor(ColorToRGB(BgColor == clNone ? FHintColor : BgColor));
    // HideHint and Cancel leave FHintActive set, so once a hint has been shown the next control
    // waits only the short pause, by default 50 ms instead of 500.
    const int delay = FHintActive ? FHintShortPause : FHintPause;
    // Without a short pause the window changes over to the new control at once, without being
    // hidden in between.
    if (FHintActive && delay == 0) {
        FHintControl = Control;
        Activate(FPointer.CursorPos());
    } else {
        const bool wasActive = FHintActive;
        Cancel();
        FHintActive = wasActive;
        // Must follow Cancel, which clears the control; Activate shows nothing without one.
        FHintControl = Control;
        startTimer(delay, tmShow);
    }
    // Cancel above stopped the watcher; on the direct path it may still be running and keeps its
    // rhythm.
    if (!FWatcher->Active())
        FWatcher->Start(HintWatchInterval, true);
}

void TMyHintWindow::Cancel()
{
    FHintControl = nullptr;
    HideHint();
    // Both timers are still null when the constructor's SetClock comes through here.
    if (FTimer)
        FTimer->Stop();
    if (FWatcher)
        FWatcher->Stop();
}

void TMyHintWindow::HideHint()
{
    if (isVisible())
        hide();
}

void TMyHintWindow::Activate(const QPoint& CursorPos)
{
    // Stays false when the hint cannot be shown, so the next control waits the full pause again.
    FHintActive = false;
    if (!FHintControl || !FPointer.ApplicationActive())
        return;
    const QScreen* screen = QGuiApplication::screenAt(CursorPos);
    // A point outside every screen, such as a gap between monitors, has no screen of its own.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = hintSize(FHintText, area.width());
    QPoint at = CursorPos + QPoint(0, FPointer.PointerHeight(CursorPos));
    // Kept on the screen, as the desktop does with its own hints.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    // QRect::bottom() is top + height - 1, hence the + 1: in an area from 0 to 1079 a hint 40 high
    // starts at 1040 at the latest. std::max keeps the bounds in order for std::clamp when the
    // hint is taller than the area; it then starts at the top edge.
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    setGeometry(QRect(at, size));
    show();
    raise();
    // A window already visible with the same geometry would not repaint by itself for a new text
    // or colour.
    update();
    FHintActive = true;
    startTimer(FHintHidePause, tmHide);
}

// One timer serves both pauses, so starting either drops the other, and FTimerMode tells
// timerFired which one ran out.
void TMyHintWindow::startTimer(int Msec, TTimerMode Mode)
{
    FTimer->Stop();
    FTimerMode = Mode;
    FTimer->Start(std::max(0, Msec), false);
}

void TMyHintWindow::timerFired()
{
    FTimer->Stop();
    if (FTimerMode == tmShow)
        Activate(FPointer.CursorPos());
    else
        HideHint(); // the control stays: the same control shows nothing until the hint is cancelled
}

void TMyHintWindow::watch()
{
    // FHintControl is a QPointer and turns null by itself when the control is destroyed.
    if (!FHintControl) {
        FWatcher->Stop();
        return;
    }
    if (FPointer.CanTrackOutside()) {
        if (!FPointer.OverProgram(FPointer.CursorPos()))
            Cancel();
    } else if (!FPointer.ApplicationActive()) {
        Cancel();
    }
}

// The height of 100000 leaves the wrapped text practically unbounded downwards. Text measuring 100
// x 15 gives a window of 110 x 23, from which paintEvent's margins leave 101 x 15.
QSize TMyHintWindow::hintSize(const QString& Text, int MaxWidth) const
{
    const QFontMetrics metrics(font());
    const QRect box = metrics.boundingRect(QRect(0, 0, std::max(1, MaxWidth - 2 * HintTextMargin), 100000),
                                           Qt::AlignLeft | Qt::TextWordWrap, hintDisplayText(Text));
    return box.size() + QSize(2 * HintTextMargin + 2, 2 * HintTextMargin);
}

void TMyHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FBackground);
    painter.setPen(QColor(0x76, 0x76, 0x76));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // - 1 its right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(HintTextMargin + 1, HintTextMargin, -HintTextMargin, -HintTextMargin),
                     Qt::AlignLeft | Qt::TextWordWrap, hintDisplayText(FHintText));
}

// Watches the whole application's events and passes them on unconsumed. An ending event keeps
// FHintControl, so the hint does not come back for the same control; leaving a window cancels and
// forgets it.
bool TMyHintWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    if (isVisible() && isHintEndingEvent(Event->type())) {
        HideHint();
        FTimer->Stop();
    } else if (Event->type() == QEvent::Leave && FHintControl && !FPointer.CanTrackOutside()) {
        // Without the pointer outside our windows, leaving a top-level window ends the hint.
        if (auto* widget = qobject_cast<QWidget*>(Watched); widget && widget->isWindow() && widget != this)
            Cancel();
    }
    return QWidget::eventFilter(Watched, Event);
}

TMyHintWindow& SharedHintWindow()
{
    if (!sharedHintWindowInstance) {
        sharedHintWindowInstance = new TMyHintWindow;
        // Runs while the application object is being destroyed, since a widget must not outlive
        // it.
        qAddPostRoutine(freeSharedHintWindow);
    }
    return *sharedHintWindowInstance;
}
