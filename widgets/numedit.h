// Number edits: integer and floating-point edits that take only number keys, check their range when left and mark
// the digit that a spin step changes.
#pragma once

#include "platform/gdiplus/gpstringformat.h"
#include "platform/wintypes.h"
#include "widgets/controlevents.h"
#include "widgets/controlhelpers.h"

#include <QEvent>
#include <QLineEdit>

enum TSoundType { sndNone, sndWarning, sndError, sndInformation, sndConfirmation };
// The message beep of the kind (warning, error, information, question); nothing for sndNone.
void PlaySoundType(TSoundType Sound);

// Number of decimals, 0..7.
using TPrecision = int;

// The text height of the font as the screen measures it.
int GetFontHeight(const QFont& Font);

// The focus messages of an edit as events. Sent or posted to an edit they run its entry or exit processing, through
// every hook that watches the edit, without the focus changing.
QEvent::Type CMEnterEvent();
QEvent::Type CMExitEvent();
void SendFocusMessage(QWidget* Control, QEvent::Type Type);
void PostFocusMessage(QWidget* Control, QEvent::Type Type);
// Gives the focus back to the edit once the current event is done (focus events must not move the focus
// themselves). An edit that still has the focus runs its entry processing again, as a real return of the focus would.
void TakeFocusBack(QLineEdit* Edit, bool SelectAll);

// True while the focus is moving to Control: Qt names the widget gaining the focus while the one losing it runs its
// focus-out processing, which a TFocusLeaving scope marks.
bool ControlFocusing(const QWidget* Control);
class TFocusLeaving {
public:
    TFocusLeaving();
    ~TFocusLeaving();
    TFocusLeaving(const TFocusLeaving&) = delete;
    TFocusLeaving& operator=(const TFocusLeaving&) = delete;
};

// True for focus changes of Control that are no exit or entry: a popup opening or closing, another window becoming
// active and this one again. A control focused as its window first becomes active (a dialog just shown) enters.
bool IsPassingFocusChange(QWidget* Control, const QEvent* Event);

using TIncrementChanged = std::function<void(QObject* Sender, double NewValue)>;
using TIntRangeError = std::function<void(QObject* Sender, int& NewValue, bool& Accept)>;
using TFloatRangeError = std::function<void(QObject* Sender, double& NewValue, bool& Accept)>;

// The common base: paints the mark of the button digit under the text and runs the focus messages. Escape and Return
// stay in the edit.
class TNumInputEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumInputEdit(QWidget* Parent = nullptr);

    // Position of the digit a spin step changes, counted from the right end (1 the last digit); 0 none.
    int BtnDigit() const { return FBtnDigit; }
    void SetBtnDigit(int Value);
    bool IsFocused() const { return FIsFocused; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // taLeftJustify or taRightJustify.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    TBorderStyle BorderStyle() const { return hasFrame() ? TBorderStyle::bsSingle : TBorderStyle::bsNone; }
    void SetBorderStyle(TBorderStyle Value) { setFrame(Value == TBorderStyle::bsSingle); }
    // The most characters typing may give; 0 no limit. Texts set by code are never cut.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = std::max(Value, 0); }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType Value) { FSoundOnError = Value; }
    bool CheckRange() const { return FCheckRange; }
    virtual void SetCheckRange(bool Value) = 0;
    // Whether leaving the edit runs its own range check; an owning number input checks the range itself.
    bool ExitRangeCheck() const { return FExitRangeCheck; }
    void SetExitRangeCheck(bool Value) { FExitRangeCheck = Value; }

    // The text area: a band of the font's height centred vertically, inset by 2 on both sides.
    void UpdateEditRect();
    // The text area from Left, Width wide, in the edit's coordinates.
    void SetFormatRect(int Left, int Width);
    // The x position where the character with the 0-based index starts (the text's end for the length).
    int CharPos(int Index) const;

    // The work of the focus messages: the focus mark, then the entry or the exit processing.
    void EnterMessage();
    void ExitMessage();

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // The user changed the step with ">" (a tenth) or "<" (ten times).
    TIncrementChanged OnIncrementChanged;

protected:
    bool event(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;

    // Entry: OnEnter, then all text selected with AutoSelect.
    virtual void DoEnter();
    // Exit: the range check, OnExit, then the text written anew from the value.
    virtual void DoExit() = 0;
    // Filters one typed character; a character set to QChar() is swallowed.
    virtual void KeyPress(QChar& Key) = 0;
    virtual void Paste() = 0;
    // OnChange.
    void Change();
    // The start of the selection, or the caret without one.
    int SelStartPos() const;
    // True when one more character would pass MaxLength.
    bool TextFull() const;
    // Hands the edit's range decision over: an unaccepted value takes the focus back.
    void FinishRangeCheck(bool Accept);
    // The range check on leaving, for the integer and the float edit alike: a value outside Min .. Max goes to the
    // edit's OnRangeError, which may replace and accept it; without a handler the error sound plays and the nearer
    // end is taken.
    template <typename TEdit, typename T>
    void CheckRangeOnExit(TEdit& Edit, T Min, T Max, bool BlankAllowed)
    {
        if (!ExitRangeCheck() || !FCheckRange || (BlankAllowed && text().isEmpty()))
            return;
        const T v = Edit.Value();
        if (!(v < Min || v > Max))
            return;
        bool accept = false;
        if (Edit.OnRangeError) {
            T newValue = v;
            Edit.OnRangeError(&Edit, newValue, accept);
            Edit.SetValue(newValue);
        } else {
            PlaySoundType(FSoundOnError);
            Edit.SetValue(v < Min ? Min : Max);
            accept = true;
        }
        FinishRangeCheck(accept);
    }

    bool FCheckRange = false;
    TSoundType FSoundOnError = sndNone;

private:
    void PaintBtnDigit(QPainter& Painter);
    void RaiseMouse(const TMouseEvent& Handler, QMouseEvent* Event);

    int FBtnDigit = 0;
    bool FIsFocused = false;
    TColor FColor;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    int FMaxLength = 0;
    bool FWantTabs = false;
    bool FExitRangeCheck = true;
};

// The integer edit.
class TNumEdit : public TNumInputEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* Parent = nullptr);

    // An allowed empty text reads MaxInt (BlankIsMaxInt), else MinValue when the range excludes 0, else 0; any other
    // text reads its leading number, MinValue when it has none.
    int Value() const;
    // Only an empty text is refilled when the value is already shown.
    void SetValue(int Value);
    // Empty for MaxInt when blank means MaxInt; clamped with CheckRange and ChangeToRange; with separators,
    // zero-padded to MaxLength digits, or plain.
    QString ValueToText(int Value, bool ChangeToRange) const;

    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    void SetCheckRange(bool Value) override;
    bool BlankAllowed() const { return FBlankAllowed; }
    void SetBlankAllowed(bool Value) { FBlankAllowed = Value; }
    bool BlankIsMaxInt() const { return FBlankIsMaxInt; }
    void SetBlankIsMaxInt(bool Value) { FBlankIsMaxInt = Value; }
    bool Thousands() const { return FThousands; }
    void SetThousands(bool Value);
    bool LeadingZeros() const { return FLeadingZeros; }
    void SetLeadingZeros(bool Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value);
    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool Value) { FAcceptReturn = Value; }

    TIntRangeError OnRangeError;

protected:
    void DoExit() override;
    void KeyPress(QChar& Key) override;
    void Paste() override;

private:
    // The typing limit fits the longer of the range's end texts, separators included, so a negative minimum can be
    // typed; it follows the range once one was set.
    void UpdateMaxLength();

    bool FAcceptReturn = false;
    bool FBlankAllowed = false;
    bool FBlankIsMaxInt = false;
    bool FThousands = false;
    bool FLeadingZeros = false;
    int FMaxValue = 100;
    int FMinValue = 0;
    int FIncrement = 0;
    bool FRangeLimitsLength = false;
};

// The floating-point edit.
class TFloatEdit : public TNumInputEdit {
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget* Parent = nullptr);

    // An allowed empty text reads 0 inside the range, else MinValue; otherwise the text without separators, 0 when it
    // is empty, "-" or unreadable.
    double Value() const;
    void SetValue(double Value);
    // The value as the edit shows it: the shortest form when Floating, else Precision decimals.
    QString ValToString(double Value) const;
    QString FormatText() const { return FFormat; }

    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value);
    void SetCheckRange(bool Value) override;
    bool BlankAllowed() const { return FBlankAllowed; }
    void SetBlankAllowed(bool Value) { FBlankAllowed = Value; }
    bool Thousands() const { return FThousands; }
    void SetThousands(bool Value);
    TPrecision Precision() const { return FPrecision; }
    void SetPrecision(TPrecision Value);
    bool Floating() const { return FFloating; }
    void SetFloating(bool Value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value);

    TFloatRangeError OnRangeError;

protected:
    void DoExit() override;
    void KeyPress(QChar& Key) override;
    void Paste() override;

private:
    void UpdateFormat();
    void UpdateBtnDigit();

    bool FBlankAllowed = false;
    bool FThousands = false;
    QString FFormat = QStringLiteral("#0.00");
    TPrecision FPrecision = 2;
    double FMaxValue = 100.0;
    double FMinValue = 0.0;
    double FIncrement = 0.0;
    bool FFloating = false;
};

// The fixed form of the number edits: Precision decimals, with the locale's separators when Thousands.
QString FormatFixed(double Value, TPrecision Precision, bool Thousands);
// The shortest form that reads back as the value, locale decimal separator, no thousands separators.
QString FormatShortest(double Value);
// Reads a locale number text without thousands separators; false when it is none.
bool ReadLocaleFloat(const QString& Text, double& Value);
