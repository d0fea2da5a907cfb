// The masked entry field: a single-line edit that takes only what its type or edit mask admits.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/maskengine.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QMenu;
class TMyExtMaskEdit;

// The words for the keys admitted at the caret; an empty text when the field is left.
using TMyEMEShowAllowed = std::function<void(TMyExtMaskEdit* Sender, const QString& AllowedKeys)>;
// Lets the owner complete an invalid text on leaving; Pos is the first bad 0-based position.
using TMyEMEComplete = std::function<void(TMyExtMaskEdit* Sender, int Pos, QString& Text)>;
// Takes the place of the error message of a failed validation; Pos is 1-based.
using TMyEMEError = std::function<void(TMyExtMaskEdit* Sender, int Pos)>;

// Typing, deleting, cutting and pasting (keys, context menu, middle button, drops) all go through the field's rules;
// in a mask the caret stands on one position at a time and steps over the literals. Leaving the field completes
// or checks the text unless the focus goes to the Cancel button.
class TMyExtMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMyExtMaskEdit(QWidget* Parent = nullptr);

    TMyExtMaskType MaskType() const { return FEngine.MaskType(); }
    void SetMaskType(TMyExtMaskType Value);
    QString EditMask() const { return FEngine.EditMask(); }
    void SetEditMask(const QString& Value);
    // The mask's edit positions when masked, else the given limit (0 none).
    int MaxLength() const { return FEngine.MaxLength(); }
    void SetMaxLength(int Value);
    int MinLength() const { return FEngine.MinLength(); }
    void SetMinLength(int Value);
    bool BlanksAllowed() const { return FEngine.BlanksAllowed(); }
    void SetBlanksAllowed(bool Value) { FEngine.SetBlanksAllowed(Value); }
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    bool EmptyAllowed() const { return FEmptyAllowed; }
    void SetEmptyAllowed(bool Value) { FEmptyAllowed = Value; }
    // The button that may take the focus without any check; it learns which edit it came from through its
    // "maskEdit" property (this edit's objectName).
    QAbstractButton* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QAbstractButton* Value) { FCancelButton = Value; }

    bool IsMasked() const { return FEngine.IsMasked(); }
    // The value: without the blanks, and without the literals unless the mask keeps them.
    QString Text() const;
    void SetText(const QString& Value);
    // The text as shown, literals and blanks included.
    QString EditText() const { return text(); }
    int GetTextLen() const { return int(Text().size()); }
    void Clear() { SetText(QString()); }
    // The blank character shown in unfilled positions.
    QChar MaskBlank() const { return FEngine.MaskBlank(); }

    // Checks the edit text when it was changed; a failure takes the focus back to its first bad position and goes to
    // OnError, else to ValidateFailed. False on a failure.
    bool ValidateEdit();
    virtual bool CanModify() const { return true; }
    // Back to the text held on entry.
    virtual void RevertText();
    // Whether Value is complete; else Pos is its first bad 0-based position. A refused character beeps.
    virtual bool ValidateText(const QString& Value, int& Pos) const;

    // The standard context menu with cut, paste and delete going through the field's rules.
    QMenu* CreateContextMenu();
    // Pastes Clip at the selection by the field's rules.
    void PasteText(const QString& Clip);
    void CutToClipboard();

    TMyEMEShowAllowed OnShowAllowed;
    TMyEMEComplete OnComplete;
    TMyEMEError OnError;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    // The beep and the error message of a failed validation.
    virtual void ValidateFailed();
    // The text of the X11 selection that the middle button pastes.
    virtual QString SelectionText() const;

    bool event(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void EnterMessage();
    void ExitMessage();
    // The engine's copy of the edit text brought up to date.
    void Sync() const;
    TMaskEditState State() const;
    // A change made by the user: written, marked modified, the selection set and the allowed keys reported.
    void ApplyUser(const TMaskEditState& State);
    // A text set by the program: the text to go back to on Escape as well.
    void SetEditText(const QString& Value);
    void PlaceCaret(int Pos);
    // Back into the field after a failed validation, the caret on the first bad position.
    void TakeFocus();
    void ShowSelection(const TMaskEditState& State);
    void ShowAllowed(int Pos);
    void TypeText(const QString& Typed);
    void DeleteKey(bool Backspace);
    void HorizontalKey(QKeyEvent* Event);
    void HomeEndKey(QKeyEvent* Event);
    // The beep of a refused key, with the allowed keys as a tooltip at the caret.
    void Refuse();
    int SelStartPos() const;
    // One position selected (a surrogate pair counts as one).
    bool OnePositionSelected() const;

    mutable TMaskEngine FEngine;
    bool FAutoComplete = false;
    bool FEmptyAllowed = false;
    bool FReEnter = false;
    int FCaretPos = 0;
    int FBtnDownX = 0;
    int FBadPos = 0;
    QString FOldValue;
    QPointer<QAbstractButton> FCancelButton;
};

// The error dialog of an input that fails its mask or its value check (no beep: callers beep first).
void ShowInvalidInputMessage();
