// The panel family: bevelled panels with their own enabled flag pushed down to their children, the group box, the
// panel with a caption check box and the panel that takes dropped files.
#pragma once

#include "platform/gdiplus/gpstringformat.h"
#include "platform/wintypes.h"
#include "widgets/controlevents.h"
#include "widgets/controlhelpers.h"

#include <QGroupBox>
#include <QStringList>
#include <QWidget>

class TMyCheckBox;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelEdge { beLeft = 1, beTop = 2, beRight = 4, beBottom = 8 };
constexpr int AllBevelEdges = beLeft | beTop | beRight | beBottom;

using TPaintEvent = std::function<void(QObject* Sender, QPainter& Canvas)>;

// Sets a control's Enabled as the class library does: the panels of this family and the check pages take it as their
// own flag and pass it on by their own rules; every other control takes it directly.
void SetControlEnabled(QWidget* Control, bool Value);
// True for the controls that pass Enabled down themselves: the panels, group boxes and check panels of this family.
bool HandlesOwnChildren(const QWidget* Control);
// Sets Enabled of every child of Control, deepest first, leaving the insides of the panels above to them.
void EnableChildControls(QWidget* Control, bool Value);

// A panel with selectable bevelled edges, a border colour, a client indent, a flat and a transparent look, and an
// Enabled of its own: the panel's window stays enabled while the flag is pushed down to the children.
class TCustomOrvPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCustomOrvPanel(QWidget* Parent = nullptr);

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    int BevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(int Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { SetProperty(this, FBorderColor, Value); }
    int ClientIndent() const { return FClientIndent; }
    void SetClientIndent(int Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value) { SetProperty(this, FFlat, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value) { SetProperty(this, FBevelInner, Value); }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value) { SetProperty(this, FBevelOuter, Value); }
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value) { SetProperty(this, FBevelWidth, Value); }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value) { SetProperty(this, FBorderWidth, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { SetProperty(this, FColor, Value); }
    QString Caption() const { return FCaption; }
    virtual void SetCaption(const QString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { SetProperty(this, FAlignment, Value); }
    // The rectangle inside the frame.
    virtual TRect InnerRect() const;

    TNotifyEvent OnChange;
    TPaintEvent OnPaint;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    virtual void Change();
    virtual void DrawFrame(QPainter& Painter);
    virtual void DrawContent(QPainter& Painter);
    // The rectangle the frame is drawn in: the client rectangle here.
    virtual TRect GetPanelRect() const;
    virtual void DoMouseEnter() {}
    virtual void DoMouseLeave() {}
    virtual void DrawCaptionText(QPainter& Painter, const QRect& Rect, int Flags);
    void DoPaint(QPainter& Painter);

    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

    bool FEnabled = true;

private:
    int FBevelEdges = AllBevelEdges;
    TColor FBorderColor;
    int FClientIndent = 0;
    bool FFlat = false;
    bool FTransparent = false;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TColor FColor;
    QString FCaption;
    TAlignment FAlignment = taCenter;
};

class TOrvPanel : public TCustomOrvPanel {
    Q_OBJECT
public:
    using TCustomOrvPanel::TCustomOrvPanel;
};

// A group box whose own Enabled is pushed down to its children; its caption is drawn greyed while disabled.
class TOrvGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TOrvGroupBox(QWidget* Parent = nullptr);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FEnabled = true;
};

// A framed panel whose caption is a check box: its children are enabled only while the box is checked.
class TOrvCheckPanel : public TCustomOrvPanel {
    Q_OBJECT
public:
    explicit TOrvCheckPanel(QWidget* Parent = nullptr);

    bool Checked() const;
    void SetChecked(bool Value);
    // Enabled reads True only while the panel is enabled and checked.
    void SetEnabled(bool Value) override;
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    bool GroupBoxFrame() const { return FGroupBoxFrame; }
    void SetGroupBoxFrame(bool Value) { SetProperty(this, FGroupBoxFrame, Value); }
    void SetCaption(const QString& Value) override;
    TMyCheckBox* CheckBox() const { return FCheckBox; }

    // After a click on the box.
    TNotifyEvent OnChecked;

protected:
    TRect GetPanelRect() const override;
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void childEvent(QChildEvent* Event) override;

private:
    void CheckBoxClick();
    void AdjustCheckBox();

    TMyCheckBox* FCheckBox;
    int FIndent = 8;
    bool FGroupBoxFrame = true;
    bool FClicked = false;
};

// A panel that takes files dropped on it, filtered by extension.
class TDropFilesPanel : public TOrvPanel {
    Q_OBJECT
public:
    explicit TDropFilesPanel(QWidget* Parent = nullptr);

    // The accepted files of the last drop, in drop order.
    QStringList DropedFiles() const { return FDropedFiles; }
    QStringList AllowedFileExt() const { return FAllowedFileExt; }
    // Entries become lower case with a leading "."; empty entries go.
    void SetAllowedFileExt(const QStringList& Value);
    // Takes the files: the allowed ones become DropedFiles; True (and OnDropFiles) when any was.
    bool DropFiles(const QStringList& Files);

    TNotifyEvent OnDropFiles;

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    QStringList FDropedFiles;
    QStringList FAllowedFileExt;
};
