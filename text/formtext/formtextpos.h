// Places in a formatted text and the caret that the user moves and types at.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "text/formtext/formtexttypes.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class TMFTUndoStack;
class TMyFormEditRange;
class TMyFormText;
class TMyFormTextFunction;
class TMyFormTextParagraph;
class TMyFormTextPart;
class TMyFormTextSubPart;
class TMyFormTextVariable;
class TReader;
class TWriter;

// A place between two characters of one paragraph: the paragraph's index and the number of
// characters before it. A part counts its text and a terminating blank or line break; a variable or
// function counts as one character. Part, run and character within the run follow from the current
// layout and are worked out on every use.
class TMyFormTextPos {
public:
    explicit TMyFormTextPos(TMyFormText* formText);
    virtual ~TMyFormTextPos();
    TMyFormTextPos(const TMyFormTextPos&) = delete;
    TMyFormTextPos& operator=(const TMyFormTextPos&) = delete;

    TMyFormText* FormText() const { return FFormText; }
    // The paragraph at the index; null while the text has none there.
    TMyFormTextParagraph* Paragraph() const;
    int ParaIdx() const { return FParaIdx; }
    // Characters before the position inside its paragraph.
    int Offset() const { return FCharIdx; }
    void SetPosition(int paraIdx, int offset);
    // At the boundary of two parts: True belongs to the start of the later one.
    bool NextPart() const { return FNextPart; }
    void SetNextPart(bool value) { FNextPart = value; }

    TMyFormTextPart* TextPart() const;
    TMyFormTextSubPart* TextSubPart() const;
    int PartIdx() const;
    int SubPartIdx() const;
    int CharIdx() const;

    bool IsEqual(const TMyFormTextPos* textPos) const;
    bool IsGreaterThen(const TMyFormTextPos* textPos) const;
    bool IsLessOrEqual(const TMyFormTextPos* textPos) const;
    bool IsLessThen(const TMyFormTextPos* textPos) const;

    // Paragraph and offset of another position.
    void MoveToPos(const TMyFormTextPos* caretPos);
    // The offset of a part, run and character of the position's paragraph.
    void SetNewPos(int partIdx, int subPartIdx, int charIdx, bool nextPart);
    void SetNewPos(TMyFormTextParagraph* paragraph, int partIdx, int subPartIdx, int charIdx, bool nextPart);
    // Keeps the paragraph index inside the text.
    void UpdateCurrentPos();
    // True at the end of a part's last run when more parts follow.
    bool IsBehindPart(int partIdx, int subPartIdx, int charIdx) const;
    // Part, run and character of the position. At a part boundary the position belongs to the end of
    // the earlier part, with MoveBehind to the start of the later one. An offset the layout does not
    // hold is kept inside the paragraph.
    void GetPosIndices(int& partIdx, int& subPartIdx, int& charIdx, bool moveBehind = false) const;

    // Paragraph index and offset as two Integers.
    void UndoWrite(TWriter& writer) const;
    void UndoRead(TReader& reader);

    virtual void CalcCaret(bool updatePos, bool shiftPressed);

protected:
    bool FindPartIdx(int& offset, int& partIdx) const;
    bool FindSubPartIdx(int& offset, int& partIdx, int& subIdx) const;

    TMyFormText* FFormText;
    int FParaIdx = 0;
    int FCharIdx = 0;
    bool FNextPart = false;
};

// The caret of a formatted text: moves, the screen caret, the undo stack, the editing operations and
// the notifications to the editor. It makes itself the caret of the text's selection range; it must
// not outlive its text.
class TMyFormCaretPos : public TMyFormTextPos {
public:
    using TNotify = std::function<void(TMyFormCaretPos* sender)>;
    using TVarSelected = std::function<void(TMyFormCaretPos* sender, TMyFormTextVariable* part)>;
    using TFuncSelected = std::function<void(TMyFormCaretPos* sender, TMyFormTextFunction* part)>;

    explicit TMyFormCaretPos(TMyFormText* formText);
    ~TMyFormCaretPos() override;

    // Moves; each tells the editor through OnSelChange.
    void MoveLeft();
    void MoveRight();
    void MoveUp(bool shift);
    void MoveDown(bool shift);
    void MoveLineStart();
    void MoveLineEnd();
    void MoveTextStart();
    void MoveTextEnd();
    void SeletcAll();
    // To the character under a point of the text (tenths of a millimetre).
    void SetCurrentPos(float posX, float posY);
    // A click or drag at editor pixels (scroll positions added); Offset is where the text's pixel
    // origin lies in the editor. Shift extends the selection.
    void SetCurrentPos(int mouseX, int mouseY, int offsetX, int offsetY, bool shift);

    // Editing; each leaves the text formatted and the selection collapsed onto the caret.
    // One typed character; BackspaceChar (#8) is Backspace. Undo records the keystroke as a step of its own.
    static constexpr QChar BackspaceChar = QChar(8);
    void ProcessChar(QChar ch, bool undo);
    // The Delete key.
    void DeleteChar();
    // Deletes forwards at a point of the caret's paragraph.
    void DeleteChar(int partIdx, int subPartIdx, int charIdx);
    // The Return key: a new paragraph from the caret on.
    void InsertParagraph();
    // One character in a font of its own.
    void InsertChar(QChar ch, const QString& fontname);
    void InsertText(const QString& text);
    void InsertVariable(const QString& varName);
    void InsertFunction(const QString& funcText);
    void ChangeVarName(TMyFormTextVariable* varPart, const QString& varName);
    void ChangeFunction(TMyFormTextFunction* funcPart, const QString& funcText);

    bool CallUndo();
    bool CanUndo() const;
    TMFTUndoStack* UndoStack() const { return FUndoStack.get(); }
    // Tells the editor that the text changed: at once, or 500 ms after the last of a burst.
    void Change(bool delayed);
    // Delivers a change still waiting for its delay at once, so it lands on the text it belongs to.
    void FlushChange();

    // Brings the caret up to date and answers the screen caret (see SystemCaret).
    QRect UpdateCaret(int offsetX, int offsetY, bool updatePos, bool shiftPressed);
    // The caret the editor paints (inverted, blinking while it has the focus), in editor pixels:
    // in overwrite mode a block as wide as the character under it, else a one-pixel bar, and under a
    // variable or function in insert mode a one-pixel line as wide as the unit.
    QRect SystemCaret() const { return FSystemCaret; }
    void CalcCaret(bool updatePos, bool shiftPressed) override;
    // The part the caret stands in; tells the editor when it is a variable or function.
    void TextPartSelected(TMyFormTextPart* part);
    QString AktFontname() const;

    TMyFormEditRange* SelRange() const { return FSelRange; }
    TGPPointF CurrentPos() const { return FCurrentPos; }
    QPoint CaretPos() const { return FCaretPos; }
    int CaretWidth() const { return FCaretWidth; }
    int CaretHeight() const { return FCaretHeight; }
    void SetCaretWidth(int value) { FCaretWidth = value; }
    void SetCaretHeight(int value) { FCaretHeight = value; }
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool value) { FInsertMode = value; }
    // The caret's point is worked out again at the next caret update.
    void SetUpdateMode(bool value) { FUpdateMode = value; }
    bool UpdateMode() const { return FUpdateMode; }

    void DoChange();
    void DoRedraw();
    void DoRepaint();
    void DoSelChange();

    TNotify OnChange;
    TNotify OnRedraw;
    TNotify OnRepaint;
    TNotify OnSelChange;
    TVarSelected OnVarSelected;
    TFuncSelected OnFuncSelected;

private:
    // Up or down a line, keeping the remembered x.
    void MoveVertically(bool down, bool shift);
    void UpdateSelection(bool shiftPressed);
    void DeletePrevChar();
    void TimerChange();
    QRect PlaceSystemCaret(int offsetX, int offsetY);
    // Typing into a text part: records the part's text and inserts or overwrites.
    void typeIntoText(int partIdx, int subPartIdx, int charIdx, QChar ch, bool undo);
    // Typing at a variable or function.
    void typeAtValuePart(int partIdx, QChar ch, bool undo);
    // Inserts a new variable or function part at the caret.
    void insertValuePart(bool variable, const QString& key);
    void valuePartChanged();
    // A Backspace step: the part's text when the part survives unchanged in place, else the whole text.
    void recordBackspace(int partIdx, const QString& newText, TMFTTerminator newTerminator, bool partDeleted);
    // Formats, collapses the selection onto the caret and marks the caret for recomputation.
    void finishEdit();
    // The part beginning at an offset of the caret's paragraph, split off where needed.
    int splitAt(int offset);

    std::unique_ptr<TMFTUndoStack> FUndoStack;
    TMyFormEditRange* FSelRange;
    TGPPointF FCurrentPos;
    QPoint FCaretPos;
    int FCaretWidth = 0;
    int FCaretHeight = 0;
    bool FInsertMode = true;
    bool FUpdateMode = true;
    QTimer FTimer;
    QRect FSystemCaret;
};
