// The events of a formatted-text editor mapped to the caret: the key table, typed text, clicks and drags.
#include "text/formtext/formtextinput.h"

#include "foundation/errors.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextpos.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

namespace {

// Turns key, input-method and mouse events into calls on the caret and on the text's selected
// range, then has the caret updated and the owner repaint. KeyPress tries a table of plain keys,
// then a table of Ctrl keys, and hands what is left to typeCharacters, which input-method commits
// use too. Edits end in repaint, plain caret moves in caretUpdate alone. The client origin and
// scroll position are shared by all of this: mouse points are converted to text pixels with them
// and the caret gets them back as offsets, so the owner must set them before events arrive.
constexpr QChar ManualLineBreak = QChar(13);

// Refuses the control codes, Tab (9) included, so a key that yields only such a code is left to
// the caller. Character 13 fails this test too, which is why Shift+Return calls ProcessChar
// directly.
bool typedCharacter(QChar ch)
{
    return ch.unicode() >= 32 && ch.unicode() != 0x7F;
}

} // namespace

TMyFormTextInput::TMyFormTextInput(TMyFormText* formText, TMyFormCaretPos* caretPos)
    : FFormText(formText), FCaretPos(caretPos)
{
}

void TMyFormTextInput::SetClientOrigin(int left, int top)
{
    FClientLeft = left;
    FClientTop = top;
}

void TMyFormTextInput::SetScroll(int x, int y)
{
    FScrollX = x;
    FScrollY = y;
}

// The offsets are worked out afresh at each call, so a scroll between two events counts at once.
// With an origin of 10 and a scroll of 200 OffsetX is -190, and a text x of 250 lies at client x
// 60.
void TMyFormTextInput::caretUpdate(bool updatePos, bool shift)
{
    FCaretPos->UpdateCaret(OffsetX(), OffsetY(), updatePos, shift);
}

// The caret is updated before OnRepaint runs, so an owner that paints inside the callback finds it
// already at its new place.
void TMyFormTextInput::repaint()
{
    caretUpdate(false, false);
    if (OnRepaint)
        OnRepaint();
}

// Catches only Exception; anything else passes through. The caller goes on after a failure, so the
// repaint behind a paste still shows whatever the text holds by then. Without OnError the message
// is dropped.
void TMyFormTextInput::guarded(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const Exception& error) {
        if (OnError)
            OnError(error.Message());
    }
}

bool TMyFormTextInput::KeyPress(const QKeyEvent* event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    TMyFormEditRange* range = FFormText->SelRange();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift)
            FCaretPos->ProcessChar(ManualLineBreak, true);
        else
            FCaretPos->InsertParagraph();
        repaint();
        return true;
    case Qt::Key_End:
        ctrl ? FCaretPos->MoveTextEnd() : FCaretPos->MoveLineEnd();
        caretUpdate(true, shift);
        return true;
    case Qt::Key_Home:
        ctrl ? FCaretPos->MoveTextStart() : FCaretPos->MoveLineStart();
        caretUpdate(true, shift);
        return true;
    case Qt::Key_Left:
        FCaretPos->MoveLeft();
        caretUpdate(true, shift);
        return true;
    case Qt::Key_Right:
        FCaretPos->MoveRight();
        caretUpdate(true, shift);
        return true;
    case Qt::Key_Up:
        // MoveUp and MoveDown take the Shift state themselves, so the update after them passes
        // false twice; the other moves leave Shift to caretUpdate.
        FCaretPos->MoveUp(shift);
        caretUpdate(false, false);
        return true;
    case Qt::Key_Down:
        FCaretPos->MoveDown(shift);
        caretUpdate(false, false);
        return true;
    case Qt::Key_Insert:
        // Ctrl is tested first, so Ctrl+Shift+Insert copies and does not paste.
        if (ctrl) {
            range->CopyToClipboard();
        } else if (shift) {
            guarded([range] { range->PasteFromClipboard(); });
            repaint();
        } else {
            FCaretPos->SetInsertMode(!FCaretPos->InsertMode());
            FCaretPos->SetCaretWidth(-1);
            caretUpdate(true, false);
        }
        return true;
    case Qt::Key_Delete:
        if (shift)
            range->CutToClipboard();
        else
            FCaretPos->DeleteChar();
        repaint();
        return true;
    case Qt::Key_Backspace:
        FCaretPos->ProcessChar(TMyFormCaretPos::BackspaceChar, true);
        repaint();
        return true;
    default: break;
    }
    // Shift is not looked at here, so Ctrl+Shift+Z undoes as well. A combination without a case
    // falls through to typeCharacters, which lets characters that need AltGr, reported as Ctrl+Alt
    // on Windows, still be typed.
    if (ctrl) {
        switch (event->key()) {
        case Qt::Key_A:
            FCaretPos->SeletcAll();
            caretUpdate(true, true);
            return true;
        case Qt::Key_C: range->CopyToClipboard(); return true;
        case Qt::Key_V:
            guarded([range] { range->PasteFromClipboard(); });
            repaint();
            return true;
        case Qt::Key_X:
            range->CutToClipboard();
            repaint();
            return true;
        case Qt::Key_Z:
            // The key is taken even when CallUndo answers false; only the repaint is left out.
            if (FCaretPos->CallUndo())
                repaint();
            return true;
        case Qt::Key_Minus:
            // Only the minus of the main keyboard; the keypad's types its character.
            if (event->modifiers().testFlag(Qt::KeypadModifier))
                break;
            FCaretPos->ProcessChar(QChar(MFTSoftHyphen), true);
            repaint();
            return true;
        default: break;
        }
    }
    return typeCharacters(event->text());
}

void TMyFormTextInput::InputMethod(const QInputMethodEvent* event)
{
    typeCharacters(event->commitString());
}

// Each printable character is a keystroke of its own, one undo step each.
bool TMyFormTextInput::typeCharacters(const QString& text)
{
    // One repaint serves the whole string: "ab" followed by a Tab gives two ProcessChar calls, one
    // repaint and True. An empty string gives False, so KeyPress reports the key as not used.
    bool typed = false;
    for (QChar ch : text)
        if (typedCharacter(ch)) {
            FCaretPos->ProcessChar(ch, true);
            typed = true;
        }
    if (typed)
        repaint();
    return typed;
}

void TMyFormTextInput::MousePress(const QMouseEvent* event)
{
    // Client to text pixels: a click at 50 with the origin at 10 and a scroll of 200 gives 240.
    const int x = int(event->position().x()) - FClientLeft + FScrollX;
    const int y = int(event->position().y()) - FClientTop + FScrollY;
    // A right click inside the selection keeps it for the context menu.
    const bool right = event->button() == Qt::RightButton;
    if (event->button() != Qt::LeftButton && !(right && !FFormText->SelRange()->IsClicked(x, y)))
        return;
    FCaretPos->SetCurrentPos(x, y, OffsetX(), OffsetY(), event->modifiers().testFlag(Qt::ShiftModifier));
    if (OnRepaint)
        OnRepaint();
}

void TMyFormTextInput::MouseMove(const QMouseEvent* event)
{
    // A move event names no button of its own, so the held buttons are tested. The true passed to
    // SetCurrentPos below stands where a click passes its Shift state, so a drag acts like a
    // Shift+click at each point.
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    const int x = int(event->position().x()) - FClientLeft + FScrollX;
    const int y = int(event->position().y()) - FClientTop + FScrollY;
    FCaretPos->SetCurrentPos(x, y, OffsetX(), OffsetY(), true);
    if (OnRepaint)
        OnRepaint();
}

int TMyFormTextInput::CaretFlashTime()
{
    return QGuiApplication::styleHints()->cursorFlashTime();
}

void TMyFormTextInput::PaintCaret(QPainter* painter, const QRect& caret)
{
    painter->save();
    // Exclusive-or with white flips each colour bit, so 0x20 becomes 0xDF and a second call over
    // the same pixels brings them back. The save and restore keep this mode from reaching later
    // painting.
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter->fillRect(caret, Qt::white);
    painter->restore();
}
