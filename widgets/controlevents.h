// Event types the input controls share: notifications, keys, mouse, and the up-down buttons' click and change checks.
#pragma once

#include <QChar>
#include <Qt>

#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject* Sender)>;
// Key is a Qt key code; a handler that sets it to 0 swallows the key.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// Key is the typed character; a handler that sets it to QChar() swallows it.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
// X and Y in the client coordinates of the control the event is raised on.
using TMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

// What a scroll step did; scEndScroll follows the last step of a drag, click or key.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
// ScrollPos is the new position; the handler may change it.
using TScrollEvent = std::function<void(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// The two buttons of an up-down control: btNext steps up, btPrev down.
enum TUDBtnType { btNext, btPrev };
enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUpDownDirection { updNone, updUp, updDown };

using TUDClickEvent = std::function<void(QObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

class QEvent;
class QMouseEvent;
class QWidget;

// Raises Handler for a mouse event that Source received, with the point in Target's client coordinates and Target
// as the sender: compound controls report their children's mouse events as their own.
void RaiseChildMouse(const TMouseEvent& Handler, QWidget* Target, QWidget* Source, const QMouseEvent* Event);
// Raises OnMouseDown, OnMouseMove or OnMouseUp for a press, move or release that Source received; other events
// pass by.
void RaiseChildMouseEvent(QWidget* Target, QWidget* Source, const QEvent* Event, const TMouseEvent& OnMouseDown,
                          const TMouseEvent& OnMouseMove, const TMouseEvent& OnMouseUp);
// A handler for a child's mouse event (its point in the child's coordinates) that raises Handler, a member of the
// compound control Target read when the event comes, with the point in Target's coordinates.
TMouseEvent ForwardChildMouse(QWidget* Target, QWidget* Child, const TMouseEvent& Handler);
