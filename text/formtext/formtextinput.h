// Keyboard, input-method and mouse events of a formatted-text editor turned into caret and selection operations.
#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class TMyFormCaretPos;
class TMyFormText;

// Routes an editor's events to the caret of its text: the keys of the editor (Return, Home, End,
// arrows, Insert, Delete, Ctrl+A/C/V/X/Z, Ctrl+minus for the soft hyphen), typed characters and
// Backspace, input-method commits, clicks and drags. The owner sets where the text's pixel origin
// lies and how far it is scrolled, repaints on OnRepaint and paints the caret (SystemCaret of the
// caret) inverted, blinking at CaretFlashTime while it has the focus.
class TMyFormTextInput {
public:
    TMyFormTextInput(TMyFormText* formText, TMyFormCaretPos* caretPos);

    // Where the text's origin lies in the editor's client area, and the scroll positions.
    void SetClientOrigin(int left, int top);
    void SetScroll(int x, int y);
    int OffsetX() const { return FClientLeft - FScrollX; }
    int OffsetY() const { return FClientTop - FScrollY; }

    // True when the key was the editor's.
    bool KeyPress(const QKeyEvent* event);
    void InputMethod(const QInputMethodEvent* event);
    void MousePress(const QMouseEvent* event);
    void MouseMove(const QMouseEvent* event);

    // The text changed or its selection must be painted again.
    std::function<void()> OnRepaint;
    // A failure of an operation (a damaged clipboard payload): it must not reach the event loop.
    std::function<void(const QString& message)> OnError;

    // A full blink cycle of the platform in milliseconds.
    static int CaretFlashTime();
    // The caret inverts what lies under it.
    static void PaintCaret(QPainter* painter, const QRect& caret);

private:
    void caretUpdate(bool updatePos, bool shift);
    void repaint();
    bool typeCharacters(const QString& text);
    // Runs an operation that may fail on outside input.
    void guarded(const std::function<void()>& operation);

    TMyFormText* FFormText;
    TMyFormCaretPos* FCaretPos;
    int FClientLeft = 0;
    int FClientTop = 0;
    int FScrollX = 0;
    int FScrollY = 0;
};
