// Whether a window fits a small laptop screen: 1,024 × 740 pixels at 96 dpi (scaled with the fonts' density), with
// every button of the window inside it. The test programs with widgets watch every window they show through
// TWindowFitWatch and fail the running test when one does not fit.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QTabBar>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace fwktest {

// The screen every window must fit, at the fonts' density (a run with QT_FONT_DPI scales it as the program's sizes).
inline QSize SmallScreen()
{
    const int dpi = qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
    return QSize(1024 * dpi / 96, 740 * dpi / 96);
}

// The frame's width that the window system draws around a window beside its content: what it reports, or where it
// reports none (the offscreen platform) that of a thin frame, 4 pixels a side. A dialog fits with its frame.
inline int FrameWidth(const QWidget* Window)
{
    const int reported = Window->frameGeometry().width() - Window->width();
    return reported > 0 ? reported : 2 * 4 * SmallScreen().width() / 1024;
}

inline QString windowName(const QWidget* Window)
{
    const QString name = Window->objectName();
    return name.isEmpty() ? QString::fromLatin1(Window->metaObject()->className()) : name;
}

// Whether the button lies in what a scroll area scrolls: the user reaches it by scrolling.
inline bool scrolled(const QWidget* Button)
{
    for (const QWidget* w = Button->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
            area && area->viewport() == w)
            return true;
    return false;
}

// What keeps the window from fitting the small screen: too wide, too high, or a visible button outside the part
// of the window the screen shows. Empty when it fits.
inline QStringList WindowFitProblems(const QWidget* Window)
{
    QStringList problems;
    // A main window opens within the small screen (the start's own tests hold that) and then keeps the size its
    // user gave it on a larger screen: it must lie within the small screen or the screen it is on.
    const bool mainWindow = qobject_cast<const QMainWindow*>(Window) && Window->screen();
    const QSize screen =
        mainWindow ? SmallScreen().expandedTo(Window->screen()->availableGeometry().size()) : SmallScreen();
    const QString name = windowName(Window);
    // A maximised window takes the screen it is on, whatever its size (its size can come before its state).
    const QSize available = Window->screen() ? Window->screen()->availableGeometry().size() : QSize();
    const bool maximised = Window->isMaximized() || Window->isFullScreen()
                           || (Window->width() >= available.width() - 8 && Window->height() >= available.height() - 8);
    // A main window's size is that of its frame on the screen already (the start's own tests hold that).
    const int frame = mainWindow ? 0 : FrameWidth(Window);
    if (!maximised && (Window->width() + frame > screen.width() || Window->height() > screen.height()))
        problems.append(QStringLiteral("%1 is %2×%3 px, %4 px wide with its frame, more than the screen's %5×%6")
                            .arg(name)
                            .arg(Window->width())
                            .arg(Window->height())
                            .arg(Window->width() + frame)
                            .arg(screen.width())
                            .arg(screen.height()));
    const QRect shown = Window->rect().intersected(QRect(QPoint(0, 0), screen));
    for (const QAbstractButton* button : Window->findChildren<const QAbstractButton*>()) {
        // A tab bar's scroll arrows are placed by the tab bar when it lays out, which comes after a resize's
        // event: the bar itself is what must lie inside.
        if (!button->isVisible() || button->window() != Window || scrolled(button)
            || qobject_cast<const QTabBar*>(button->parentWidget()))
            continue;
        const QRect place(button->mapTo(Window, QPoint(0, 0)), button->size());
        if (!shown.contains(place))
            problems.append(QStringLiteral("%1: button %2 \"%3\" at %4,%5 lies outside the %6×%7 px shown")
                                .arg(name, button->objectName(), button->text())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(shown.width())
                                .arg(shown.height()));
    }
    return problems;
}

// Looks at every window the program shows (its main window, dialogs, tool windows, the welcome screen), when
// it shows and whenever it changes its size while shown; a window that does not fit the small screen fails the
// running test. Controls that a test shows on their own, pop-ups, menus and hints are no windows of the program.
class TWindowFitWatch : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::Show && Event->type() != QEvent::Resize)
            return false;
        auto* window = qobject_cast<QWidget*>(Watched);
        if (!window || !window->isWindow() || !window->isVisible() || !programWindow(window))
            return false;
        for (const QString& problem : WindowFitProblems(window))
            ADD_FAILURE() << problem.toStdString();
        return false;
    }

private:
    static bool programWindow(const QWidget* Window)
    {
        if (qobject_cast<const QMainWindow*>(Window) || qobject_cast<const QDialog*>(Window))
            return true;
        const Qt::WindowType type = Window->windowType();
        return type == Qt::Dialog || type == Qt::Tool || type == Qt::SplashScreen;
    }
};

// A window with a dialog border cannot be resized by its user: its least and greatest size are its size, so the
// window manager draws no resize handle along it. Empty when so; else what the user could do.
inline QString ResizableByItsUser(const QWidget* Window)
{
    if (Window->minimumSize() == Window->size() && Window->maximumSize() == Window->size())
        return QString();
    return QStringLiteral("%1 of %2×%3 px may be resized from %4×%5 to %6×%7")
        .arg(windowName(Window))
        .arg(Window->width())
        .arg(Window->height())
        .arg(Window->minimumWidth())
        .arg(Window->minimumHeight())
        .arg(Window->maximumWidth())
        .arg(Window->maximumHeight());
}

} // namespace fwktest
