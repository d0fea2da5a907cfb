// The spin button with auto-repeat and the up-down control with two of them that keeps a sibling edit's number.
#pragma once

#include "widgets/controlevents.h"

#include <QPointer>
#include <QWidget>

enum TSpinBtnKind { sbkVertUp, sbkVertDown, sbkHorzUp, sbkHorzDown };
enum TSpinBtnState { sbsNormal, sbsHot, sbsPressed, sbsDisabled };

// A small arrow button drawn with the style's button and arrow. A held press repeats its click through the shared
// repeat timer while the pointer stays on the button.
class TSpinBtn : public QWidget {
    Q_OBJECT
public:
    explicit TSpinBtn(QWidget* Parent = nullptr);
    // Vertical kinds are 14 × 11, horizontal ones 11 × 22.
    TSpinBtn(TSpinBtnKind Kind, QWidget* Parent);

    TSpinBtnKind BtnKind() const { return FBtnKind; }
    void SetBtnKind(TSpinBtnKind Kind);
    TSpinBtnState BtnState() const { return FBtnState; }
    // Repaints when the state changes; the spinners show keyboard steps this way.
    void SetState(TSpinBtnState State);
    bool AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(bool Value) { FAutoRepeat = Value; }
    bool Down() const { return FDown; }
    // The modifier keys of the mouse event behind the last click.
    Qt::KeyboardModifiers Modifiers() const { return FModifiers; }

    // The button's click.
    void Click();

    std::function<void()> OnClick;
    // After the first click of a press, and after its release; Clicked is always true.
    std::function<void(TSpinBtn* Sender, bool Clicked)> OnBtnDown;
    std::function<void(TSpinBtn* Sender, bool Clicked)> OnBtnUp;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void MouseEnter();
    void MouseLeave();

    bool FAutoRepeat = true;
    TSpinBtnKind FBtnKind = sbkVertUp;
    TSpinBtnState FBtnState = sbsNormal;
    bool FDown = false;
    bool FDragging = false;
    bool FMouseInControl = false;
    Qt::KeyboardModifiers FModifiers;
};

using TMyUDChangingEventEx =
    std::function<void(QObject* Sender, bool& AllowChange, int NewValue, TUpDownDirection Direction)>;

// Two arrows that step a position between Min and Max by Increment. Bound to a sibling line edit (its associate) it
// keeps the edit's text equal to the position, reads the position back from the text, and steps with the Up and
// Down keys typed in the edit.
class TMyUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TMyUpDown(QWidget* Parent = nullptr);

    int Min() const { return FMin; }
    void SetMin(int Value) { FMin = Value; }
    int Max() const { return FMax; }
    void SetMax(int Value) { FMax = Value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    // Read from the associate's text when it holds a number.
    int Position();
    // Asks OnChanging and OnChangingEx first; writes the associate's text.
    void SetPosition(int Value);
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool Value) { FArrowKeys = Value; }
    bool Thousands() const { return FThousands; }
    void SetThousands(bool Value) { FThousands = Value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton Value);
    TUDOrientation Orientation() const { return FOrientation; }
    // Swaps width and height.
    void SetOrientation(TUDOrientation Value);
    QWidget* Associate() const { return FAssociate; }
    // Raises EInvalidOperation when another up-down of the parent serves Value; silently refuses other parents,
    // up-downs and item views.
    void SetAssociate(QWidget* Value);

    // Steps by program: no OnClick, no OnChange.
    void ClickUp();
    void ClickDown();
    int CheckValue(int Value) const;
    TSpinBtn* BtnUp() const { return FBtnUp; }
    TSpinBtn* BtnDown() const { return FBtnDown; }

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    TMyUDChangingEventEx OnChangingEx;
    TNotifyEvent OnChange;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    virtual bool CanChange();
    virtual void Click(TUDBtnType Button);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    bool DoCanChange(int NewValue, int Delta);
    // A step of the user: an arrow clicked or an arrow key typed in the associate.
    void UserStep(bool Up);
    void WriteAssociate(int Value);
    void PlaceBesideAssociate();
    void ArrangeButtons();

    bool FArrowKeys = true;
    QPointer<QWidget> FAssociate;
    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    int FNewValue = 0;
    int FNewValueDelta = 0;
    int FPosition = 0;
    bool FThousands = true;
    bool FWrap = false;
    TUDAlignButton FAlignButton = udRight;
    TUDOrientation FOrientation = udVertical;
    TSpinBtn* FBtnUp;
    TSpinBtn* FBtnDown;
};

// Shared by the up-downs and the spinners: raises EInvalidOperation "%s ist bereits mit %s verknüpft" when another
// control of the parent already serves Value (AssociateOf answers a sibling's associate, nullptr for other kinds);
// answers whether Value can be bound: a control of the same parent that is no up-down, spinner or item view.
bool CheckAssociate(QWidget* Control, QWidget* Value, const std::function<QWidget*(QObject* Sibling)>& AssociateOf);
