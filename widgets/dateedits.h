// The date, time and date-time edits: a plain display text at rest, an edit mask of digits while focused.
#pragma once

#include "foundation/mydate.h"
#include "widgets/controlhelpers.h"

#include <QLineEdit>

#include <functional>
#include <vector>

// The little of a masked edit that the date edits use, over QLineEdit's input mask. Masks are written as the units
// build them: "0" a required digit, "/" and ":" the regional separators, a leading "!" and the fields ";0;_" (the
// second field "0" keeps the literals out of Text, the third is the blank shown in empty positions).
class TCustomMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomMaskEdit(QWidget* Parent = nullptr);

    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value);
    bool IsMasked() const { return !FEditMask.isEmpty(); }
    // The text as shown: literals included, blank positions as the blank character.
    QString EditText() const;
    void SetEditText(const QString& Value);
    // The value: blank positions as spaces, without the literals when the mask says so.
    QString Text() const;
    void SetText(const QString& Value) { setText(Value); }
    bool Modified() const { return isModified(); }
    void SetModified(bool Value) { setModified(Value); }
    // Set after a failed check: the next entry keeps the typed text.
    bool ReEnter() const { return FReEnter; }
    void SetReEnter(bool Value) { FReEnter = Value; }
    // Back to the text the edit had when editing began; not modified.
    void Reset();
    // Every required position filled; else Pos is the first empty one (0-based).
    bool ValidateMask(const QString& Value, int& Pos) const;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    // Checks and takes the typed text when the focus leaves; False keeps the focus in the edit.
    virtual bool ValidateEdit() = 0;

protected:
    // The mask and text of editing; runs on entry unless the edit is re-entered after a failed check.
    virtual void EnterEdit() = 0;
    // The edit ends: no mask, the display text.
    void FinishEdit(const QString& DisplayText);
    // The focus back into the edit once the current event is done, the caret on Pos.
    void TakeFocusLater(int Pos);
    // A failed check: re-entered with the typed text, the caret on Pos, the error reported; answers False.
    bool RefuseInput(int Pos);
    // Reports invalid input through OnError or, without a handler, a beep and the message.
    virtual void ValidateError() = 0;

    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TAlignment FAlignment = taLeftJustify;
    QString FEditMask;
    bool FSaveLiterals = true;
    QChar FBlank = QLatin1Char('_');
    std::vector<bool> FLiteral;
    QString FEntryText;
    bool FReEnter = false;
};

class TCustomDateEdit;
class TCustomTimeEdit;
class TCustomDateTimeEdit;
// Input is the edit text with its literals; DoReset (False on entry) brings back the text of the start of editing.
using TDateEditError = std::function<void(TCustomDateEdit* Sender, const QString& Input, bool& DoReset)>;
using TTimeEditError = std::function<void(TCustomTimeEdit* Sender, const QString& Input, bool& DoReset)>;
using TDateTimeEditError = std::function<void(TCustomDateTimeEdit* Sender, const QString& Input, bool& DoReset)>;

class TCustomDateEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TCustomDateEdit(QWidget* Parent = nullptr);

    TDateZero DateZero() const { return FDateZero; }
    void SetDateZero(TDateZero Value);
    TDateTime DefaultDate() const { return FDefault; }
    void SetDefaultDate(TDateTime Value) { FDefault = Value; }
    TMyDate MyDate() const { return FMyDate; }
    void SetMyDate(TMyDate Value);
    bool UseMyDate() const { return FUseMyDate; }
    void SetUseMyDate(bool Value);
    // Read from the display text; while the mask is on, the stored date.
    TDateTime Value();
    void SetValue(TDateTime Value);
    // The value as last stored, without reading the text; ShowValue stores and shows one, whatever it was.
    TDateTime StoredValue() const { return FValue; }
    void ShowValue(TDateTime Value) { SetValue(Value); }

    bool ValidateEdit() override;
    // A valid text becomes the value; a rejected one leaves the value as it was.
    bool Validate(const QString& Text, int& Pos);

    TDateEditError OnError;

protected:
    void EnterEdit() override;
    void ValidateError() override;

private:
    QString DisplayText() const;

    TDateZero FDateZero = dzZeros;
    TDateTime FDefault = 0;
    TMyDate FMyDate;
    bool FUseMyDate = false;
    TDateTime FValue = 0;
};

class TCustomTimeEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TCustomTimeEdit(QWidget* Parent = nullptr);

    TNoTime NoTime() const { return FNoTime; }
    void SetNoTime(TNoTime Value);
    // Negative: none.
    TDateTime DefaultTime() const { return FDefault; }
    void SetDefaultTime(TDateTime Value) { FDefault = Value; }
    // Changes the next entry's mask and the next display, not the text shown now.
    bool ShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value);
    // -1: no time.
    TDateTime Value();
    void SetValue(TDateTime Value);
    // The value as last stored, without reading the text.
    TDateTime StoredValue() const { return FValue; }
    // Stores and shows the value, whatever it was before.
    void ShowValue(TDateTime Value);

    bool ValidateEdit() override;
    // A valid text becomes the value; a rejected one leaves the value as it was.
    bool Validate(const QString& Text, int& Pos);

    TTimeEditError OnError;

protected:
    void EnterEdit() override;
    void ValidateError() override;

private:
    TNoTime FNoTime = ntBlanks;
    TDateTime FDefault = -1;
    bool FShowSeconds = false;
    TDateTime FValue = -1;
};

class TCustomDateTimeEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TCustomDateTimeEdit(QWidget* Parent = nullptr);

    TDateTimeZero DateTimeZero() const { return FDateTimeZero; }
    void SetDateTimeZero(TDateTimeZero Value);
    TDateTime DefaultDateTime() const { return FDefault; }
    void SetDefaultDateTime(TDateTime Value) { FDefault = Value; }
    TDateTime Value();
    void SetValue(TDateTime Value);
    // The value as last stored, without reading the text.
    TDateTime StoredValue() const { return FValue; }
    // Stores and shows the value, whatever it was before.
    void ShowValue(TDateTime Value);

    bool ValidateEdit() override;
    // A valid text becomes the value; a rejected one leaves the value as it was.
    bool Validate(const QString& Text, int& Pos);

    TDateTimeEditError OnError;

protected:
    void EnterEdit() override;
    void ValidateError() override;

private:
    TDateTimeZero FDateTimeZero = dtzZeros;
    TDateTime FDefault = 0;
    TDateTime FValue = 0;
};
