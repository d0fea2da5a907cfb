// The input grid's cell editors: one per editable column type, laid over the current cell while it is edited.
#pragma once

#include "platform/colors.h"
#include "widgets/colorstuff.h"
#include "widgets/dateedits.h"
#include "widgets/imgbutton.h"
#include "widgets/listupdown.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"
#include "widgets/numupdown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <vector>

class TInputGrid;

// What the grid asks of every editor. The editor's widget sits on the grid's viewport; an event filter on it and on
// its children passes navigation keys, double clicks and wheel turns to the grid before the widget sees them.
class TGridEditor {
public:
    explicit TGridEditor(QWidget* Self) : FSelf(Self) {}
    virtual ~TGridEditor();
    TGridEditor(const TGridEditor&) = delete;
    TGridEditor& operator=(const TGridEditor&) = delete;

    QWidget* Widget() const { return FSelf; }
    TInputGrid* Grid() const { return FGrid; }
    // Installs the filter on the widget and its children (after they exist) and hides the editor.
    void SetGrid(TInputGrid* Grid);
    bool ChangeEvents() const { return FChangeEvents; }
    void SetChangeEvents(bool Value) { FChangeEvents = Value; }
    // The time of the grid's last left press; a press into the editor within the double-click time is a double click.
    void SetClickTime(quint64 Value) { FClickTime = Value; }
    bool Escaped() const { return FEscape; }
    // Hide is handing the focus back to the grid.
    bool Hiding() const { return FHiding; }

    // Placed over the cell and shown (an empty rectangle hides); Move also ends an Escape.
    void Move(const TRect& Loc);
    void UpdateLoc(const TRect& Loc);
    // Commits through CanLeave and hides; False: refused, still shown.
    virtual bool Hide();
    // Commits a changed value; False: the grid refused it and the cell must not be left.
    virtual bool CanLeave() = 0;
    bool Visible() const { return FSelf->isVisible(); }
    bool PosEqual(const TRect& Rect) const;
    // The editor or one of its children has the keyboard focus.
    bool Focused() const;
    virtual void SelectAll() {}
    // The keyboard focus into the editor (its inner edit for compound controls).
    void TakeFocus();
    // A character typed on the grid that opened the editor: it arrives as typed into the editor.
    void SendChar(const QString& Ch);
    // The editor as the grid shows it on the cell: full width or one pixel narrower.
    virtual int WidthLess() const { return 0; }

    bool FilterEvent(QObject* Watched, QEvent* Event);

protected:
    // A key the editor acts on itself before any routing; True eats it.
    virtual bool SpecialKey(int, Qt::KeyboardModifiers) { return false; }
    // Whether a key goes to the grid's KeyDown; Shift holds only Shift, Ctrl, Alt and Meta.
    virtual bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) = 0;
    virtual bool KeyReleased(QKeyEvent*) { return false; }
    // A character after the grid saw it; True eats it.
    virtual bool CharPress(QChar& Key);
    // After Escape closed the editor: the cell's value again.
    virtual void Reload() {}
    virtual bool KeyPressToGridFirst() const { return true; }
    virtual bool MouseToGrid() const { return true; }
    // A press on the editor; True eats it.
    virtual bool MousePress(QMouseEvent*) { return false; }
    // A double click in the editor (the grid's by default); True eats it.
    virtual bool MouseDblClick(QMouseEvent* Event);
    // A quick press after the grid's own press counts as a double click.
    virtual bool UsesClickTime() const { return true; }
    // The widget that takes the focus.
    virtual QWidget* FocusTarget() const { return FSelf; }

    TInputGrid* FGrid = nullptr;
    bool FChangeEvents = false;
    bool FEscape = false;
    quint64 FClickTime = 0;
    // Set while Hide hands the focus back, so no exit check of the base control runs.
    bool FHiding = false;
    // A character handed over by the grid: its key part was the grid's already.
    bool FCharOnly = false;

private:
    bool HandleKey(QKeyEvent* Event);
    void PlaceInCell(const TRect& Loc, bool Redraw);
    void Track(QObject* Object);

    QWidget* FSelf;
    // The filters Track installed; children of the widget, dropped with this part.
    std::vector<QPointer<QObject>> FFilters;
};

// The text-like editors share the caret rules of keys and the Enter switch.
class TGridLineEditor : public TGridEditor {
public:
    using TGridEditor::TGridEditor;
    int WidthLess() const override { return 1; }
    void SelectAll() override { LineEdit()->selectAll(); }
    // No selection, the caret after the last character.
    void Deselect();

protected:
    virtual QLineEdit* LineEdit() const { return static_cast<QLineEdit*>(Widget()); }
    bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) override;
    bool CharPress(QChar& Key) override;
};

class TGridTextEdit : public QLineEdit, public TGridLineEditor {
    Q_OBJECT
public:
    explicit TGridTextEdit(QWidget* Parent = nullptr);
    void SetInitText(const QString& Value);
    bool CanLeave() override;

protected:
    void Reload() override;
    void ReportChange();

    QString FOldText;
};

class TGridEditButton : public TGridTextEdit {
    Q_OBJECT
public:
    explicit TGridEditButton(QWidget* Parent = nullptr);
    // The grid's button action on the text; the text it gives back is selected.
    void BtnClick();
    QRect ButtonRect() const;

protected:
    bool SpecialKey(int Key, Qt::KeyboardModifiers Shift) override;
    bool MousePress(QMouseEvent* Event) override;
    bool MouseDblClick(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void UpdateButtonPressed(const QPoint& Pos);

    int FButtonWidth;
    bool FTracking = false;
    bool FPressed = false;
};

class TGridNumEdit : public TNumEdit, public TGridLineEditor {
    Q_OBJECT
public:
    explicit TGridNumEdit(QWidget* Parent = nullptr);
    void SetInitValue(int Value);
    bool CanLeave() override;

protected:
    void Reload() override;

    int FOldValue = 0;
};

class TGridFloatEdit : public QLineEdit, public TGridLineEditor {
    Q_OBJECT
public:
    explicit TGridFloatEdit(QWidget* Parent = nullptr);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    const QString& Format() const { return FFormat; }
    TPrecision Precision() const { return FPrecision; }
    void SetPrecision(TPrecision Value);
    // 0 for an empty or unreadable text.
    double Value() const;
    // Leaves the text alone when it already reads the value.
    void SetValue(double Value);
    void SetInitValue(double Value);
    bool CanLeave() override;

protected:
    bool CharPress(QChar& Key) override;
    void Reload() override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void PasteFiltered();

    TAlignment FAlignment = taLeftJustify;
    QString FFormat;
    TPrecision FPrecision = 2;
    double FOldValue = 0;
};

// The date editors check the typed text only when the grid asks to leave the cell.
template <typename Base>
class TGridMaskEditor : public TGridLineEditor {
public:
    explicit TGridMaskEditor(Base* Self) : TGridLineEditor(Self), FEdit(Self) {}
    bool CanLeave() override;
    // The cell's value, shown without mask; the reference for what counts as changed.
    void LoadValue(TDateTime Value);

protected:
    void Reload() override;
    TDateTime FOldValue = 0;

private:
    Base* FEdit;
};

class TGridDateEdit : public TCustomDateEdit, public TGridMaskEditor<TCustomDateEdit> {
    Q_OBJECT
public:
    explicit TGridDateEdit(QWidget* Parent = nullptr);
    void SetInitDate(TDateTime Value) { LoadValue(Value); }
    bool ValidateEdit() override;
};

class TGridTimeEdit : public TCustomTimeEdit, public TGridMaskEditor<TCustomTimeEdit> {
    Q_OBJECT
public:
    explicit TGridTimeEdit(QWidget* Parent = nullptr);
    void SetInitTime(TDateTime Value) { LoadValue(Value); }
    bool ValidateEdit() override;
};

class TGridDateTimeEdit : public TCustomDateTimeEdit, public TGridMaskEditor<TCustomDateTimeEdit> {
    Q_OBJECT
public:
    explicit TGridDateTimeEdit(QWidget* Parent = nullptr);
    void SetInitDateTime(TDateTime Value) { LoadValue(Value); }
    bool ValidateEdit() override;
};

// --- choice, spinner, button and colour editors

class TGridButton : public TImgButton, public TGridEditor {
    Q_OBJECT
public:
    explicit TGridButton(QWidget* Parent = nullptr);
    // The grid's button action with the caption; nothing else of the button runs.
    void Click();
    bool CanLeave() override { return true; }

protected:
    bool SpecialKey(int Key, Qt::KeyboardModifiers Shift) override;
    bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) override;
    bool KeyReleased(QKeyEvent* Event) override;
    bool MousePress(QMouseEvent* Event) override;
    bool MouseDblClick(QMouseEvent* Event) override { return MousePress(Event); }
    bool MouseToGrid() const override { return false; }
    bool UsesClickTime() const override { return false; }
};

class TGridCheckBox : public QWidget, public TGridEditor {
    Q_OBJECT
public:
    explicit TGridCheckBox(QWidget* Parent = nullptr);
    bool Checked() const { return FChecked; }
    // No change report.
    void SetChecked(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { FFlat = Value; }
    void SetInitCheck(bool Value);
    void ToggleCheck();
    bool CanLeave() override;

protected:
    bool SpecialKey(int Key, Qt::KeyboardModifiers Shift) override;
    bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) override;
    bool MousePress(QMouseEvent* Event) override;
    bool MouseDblClick(QMouseEvent* Event) override { return MousePress(Event); }
    bool MouseToGrid() const override { return false; }
    bool UsesClickTime() const override { return false; }
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FFlat = false;
    bool FChecked = false;
    bool FOldCheck = false;
};

class TGridDropDownList : public QComboBox, public TGridEditor {
    Q_OBJECT
public:
    explicit TGridDropDownList(QWidget* Parent = nullptr);
    void SetItems(const QStringList& Items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int Value) { setCurrentIndex(Value); }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    void SetInitValue(int Index);
    bool CanLeave() override;

protected:
    bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) override;
    void Reload() override;
    void paintEvent(QPaintEvent* Event) override;

private:
    int FItemHeight = 18;
    int FOldValue = -1;
    bool FLoading = false;
};

class TGridUpDownEdit : public TNumUpDown, public TGridEditor {
    Q_OBJECT
public:
    explicit TGridUpDownEdit(QWidget* Parent = nullptr);
    void SetInitValue(int Value);
    bool CanLeave() override;
    int WidthLess() const override { return 1; }
    void SelectAll() override { TNumUpDown::SelectAll(); }

protected:
    QWidget* FocusTarget() const override { return NumEdit(); }
    // Up and Down step the value.
    bool SpecialKey(int Key, Qt::KeyboardModifiers Shift) override;

protected:
    bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) override;
    void Reload() override;
    void Change() override;

private:
    int FOldValue = 0;
};

class TGridListUpDown : public TListUpDown, public TGridEditor {
    Q_OBJECT
public:
    explicit TGridListUpDown(QWidget* Parent = nullptr);
    void SetInitValue(int Index);
    bool CanLeave() override;
    // The entry shown, -1 for a value not in the list (until the user steps).
    int CurrentIndex() const { return FNoSelection ? -1 : ItemIndex(); }

protected:
    bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) override;
    void Reload() override;
    void Change() override;

private:
    int FOldValue = -1;
    bool FLoading = false;
    bool FNoSelection = false;
};

// The number inputs of a grid cell: whole numbers or decimals, committed to the grid on leaving.
template <class Input, typename T>
class TGridNumberInput : public Input, public TGridEditor {
public:
    TGridNumberInput(QWidget* Parent, const char* ObjectName);
    void SetInitValue(T Value);
    bool CanLeave() override;
    void SelectAll() override { Input::SelectAll(); }

protected:
    bool KeyToGrid(int Key, Qt::KeyboardModifiers Shift) override;
    void Reload() override;
    void Change() override;
    bool DoRangeError(T Value) override;
    bool ValidateValue() override;
    QWidget* FocusTarget() const override { return this->Edit(); }

private:
    T FOldValue = 0;
    bool FLoading = false;
};

class TGridIntInput : public TGridNumberInput<TIntInput, int> {
    Q_OBJECT
public:
    explicit TGridIntInput(QWidget* Parent = nullptr) : TGridNumberInput(Parent, "GridIntInput") {}
};

class TGridFloatInput : public TGridNumberInput<TFloatInput, double> {
    Q_OBJECT
public:
    explicit TGridFloatInput(QWidget* Parent = nullptr) : TGridNumberInput(Parent, "GridFloatInput") {}
};

// Takes no focus: the grid keeps the keys; the colour goes to the grid at once through the box's button.
class TGridColorBox : public TOrvColorBox, public TGridEditor {
    Q_OBJECT
public:
    explicit TGridColorBox(QWidget* Parent = nullptr);
    void SetInitValue(TARGB Value);
    bool CanLeave() override { return true; }

protected:
    bool KeyToGrid(int, Qt::KeyboardModifiers) override { return false; }
    bool KeyPressToGridFirst() const override { return false; }
    // A double click opens the colour dialog as the box's button does.
    bool MouseDblClick(QMouseEvent* Event) override;

private:
    TARGB FOldValue = 0;
};
