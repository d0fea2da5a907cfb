// The program's check boxes, radio buttons and radio group: run-time hints, wrapping captions, a locked check box.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <functional>

class QButtonGroup;

// Lets a form change a control's hint right before it is shown.
using TOnGetHintStr = std::function<void(QWidget* Sender, QString& HintStr)>;

class TMyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TMyCheckBox(QWidget* Parent = nullptr);
    TOnGetHintStr OnGetHintStr;

protected:
    bool event(QEvent* Event) override;
};

class TMyRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TMyRadioButton(QWidget* Parent = nullptr);
    TOnGetHintStr OnGetHintStr;
    // Ignored while the form holding the button is being shown.
    void SetChecked(bool Value);

protected:
    bool event(QEvent* Event) override;
};

// A check box whose caption wraps to the control's width. Setting Checked in code fires no clicked signal.
class TMultilineCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TMultilineCheckBox(QWidget* Parent = nullptr);
    TOnGetHintStr OnGetHintStr;
    // While set, clicks and the space bar change nothing and report no click; code still may change the state.
    bool DontUncheck() const { return FDontUncheck; }
    void SetDontUncheck(bool Value) { FDontUncheck = Value; }
    // taRightJustify (default): caption right of the box; taLeftJustify: left of it.
    bool CaptionLeft() const { return FCaptionLeft; }
    void SetCaptionLeft(bool Value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    bool hitButton(const QPoint& Pos) const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    bool FDontUncheck = false;
    bool FCaptionLeft = false;
};

// A radio button whose caption wraps to the control's width.
class TMultilineRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TMultilineRadioButton(QWidget* Parent = nullptr);
    TOnGetHintStr OnGetHintStr;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    bool hitButton(const QPoint& Pos) const override;
};

// A group box of radio buttons, one per item, in columns; ItemIndex -1 when none is checked.
class TMyRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TMyRadioGroup(QWidget* Parent = nullptr);

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& Items);
    int ItemIndex() const;
    void SetItemIndex(int Index);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    TMyRadioButton* Button(int Index) const;

signals:
    // The user picked another item.
    void clicked(int ItemIndex);

private:
    void Rebuild();

    QStringList FItems;
    int FColumns = 1;
    QButtonGroup* FGroup;
};
