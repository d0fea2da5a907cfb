// The value spinner: an integer edit with an up-down control at its right edge, kept in a range.
#pragma once

#include "widgets/controlhelpers.h"
#include "widgets/myupdown.h"
#include "widgets/numedit.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class TNumUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TNumUpDown(QWidget* Parent = nullptr);

    int Value() const { return FNumEdit->Value(); }
    // Shows the value (clamped with AutoRange); Escape returns to it.
    void SetValue(int Value);
    QString Text() const { return FNumEdit->text(); }
    // A text that reads as an integer sets the position, another one empties the edit; an empty text also unbinds
    // the edit, so stepping no longer writes into it.
    void SetText(const QString& Value);
    int Min() const { return FUpDown->Min(); }
    void SetMin(int Value);
    int Max() const { return FUpDown->Max(); }
    void SetMax(int Value);
    int Increment() const { return FUpDown->Increment(); }
    void SetIncrement(int Value) { FUpDown->SetIncrement(Value); }
    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool Value) { FAcceptReturn = Value; }
    bool AutoRange() const { return FAutoRange; }
    void SetAutoRange(bool Value) { FAutoRange = Value; }
    bool ArrowKeys() const { return FUpDown->ArrowKeys(); }
    void SetArrowKeys(bool Value) { FUpDown->SetArrowKeys(Value); }
    bool Wrap() const { return FUpDown->Wrap(); }
    void SetWrap(bool Value) { FUpDown->SetWrap(Value); }
    bool Thousands() const { return FNumEdit->Thousands(); }
    void SetThousands(bool Value);
    bool LeadingZeros() const { return FNumEdit->LeadingZeros(); }
    void SetLeadingZeros(bool Value) { FNumEdit->SetLeadingZeros(Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool NoEditing() const { return FNoEditing; }
    void SetNoEditing(bool Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType Value) { FSoundOnError = Value; }
    QAbstractButton* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QAbstractButton* Value) { FCancelButton = Value; }
    TColor Color() const { return FNumEdit->Color(); }
    void SetColor(TColor Value) { FNumEdit->SetColor(Value); }
    int SelStart() const { return FNumEdit->cursorPosition(); }
    void SetSelStart(int Value) { FNumEdit->setCursorPosition(Value); }

    // With OnRangeError: fires it for a value above Max (OnlyMax) or outside the range and shows what it leaves.
    void CheckValue(bool OnlyMax);
    void ResizeControls();
    void SelectAll() { FNumEdit->selectAll(); }
    TNumEdit* NumEdit() const { return FNumEdit; }
    TMyUpDown* UpDown() const { return FUpDown; }

    TUDClickEvent OnBtnClick;
    TNotifyEvent OnChange;
    TUDChangingEvent OnChanging;
    TMyUDChangingEventEx OnChangingEx;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TIntRangeError OnRangeError;

protected:
    // The change hook of descendants; empty here.
    virtual void Change() {}
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void Changed();
    void EditKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void RangeCheck();
    void BindEdit();

    bool FAcceptReturn = false;
    bool FAutoRange = false;
    TNumEdit* FNumEdit;
    TMyUpDown* FUpDown;
    bool FReadOnly = false;
    bool FNoEditing = false;
    bool FShowButtons = true;
    TSoundType FSoundOnError = sndNone;
    QPointer<QAbstractButton> FCancelButton;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FBtnClicked = false;
    int FOldValue = 0;
};
