// The tab strip, the page control of the dialogs and frames, and the page control whose tabs carry check boxes.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/tabbar.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class TCheckPageControl;
class TCheckTabSheet;
class TMyPageControl;

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

using TDrawTabEvent = std::function<void(QWidget* Control, int TabIndex, const QRect& Rect, bool Active)>;
using TGetTabFont = std::function<void(QWidget* Sender, int Index, QFont& Font)>;
using TGetTabHint = std::function<void(QWidget* Sender, int Index, QString& TabHint)>;
using TTabChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

// What the tab strip and the page controls share: the tab row on one side, the pane around the rest, LeftTab and the
// wheel over the row.
class TCustomTabs : public QWidget {
    Q_OBJECT
public:
    TTabPosition TabPosition() const { return FTabBar->TabPosition(); }
    void SetTabPosition(TTabPosition Value);
    TCustomImageList* Images() const { return FTabBar->Images(); }
    void SetImages(TCustomImageList* Value);
    bool MultiLine() const { return FTabBar->MultiLine(); }
    void SetMultiLine(bool Value);
    int LeftTab() const { return FTabBar->LeftTab(); }
    void SetLeftTab(int Value) { FTabBar->SetLeftTab(Value); }
    TOrvTabBar* TabBar() const { return FTabBar; }
    // The area beside the tab row, inside the pane's border.
    QRect DisplayRect() const;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    // Right before a tab's caption is drawn.
    TDrawTabEvent OnBeforeDrawTab;

protected:
    TCustomTabs(QWidget* Parent, TOrvTabBar* Bar);
    virtual bool ShowsBorder() const { return true; }
    // Lays out the row and the display area; page controls place their pages there.
    virtual void LayoutContent();
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

    TOrvTabBar* FTabBar;

private:
    QSize BarSize() const;
    QRect PaneRect() const;
};

// A tab strip whose tabs may each get their own font and hint; the main window shows its pages on one.
class TOrvTabControl : public TCustomTabs {
    Q_OBJECT
public:
    explicit TOrvTabControl(QWidget* Parent = nullptr);

    QStringList Tabs() const;
    void SetTabs(const QStringList& Value);
    int TabIndex() const { return FTabBar->currentIndex(); }
    void SetTabIndex(int Value) { FTabBar->setCurrentIndex(Value); }
    // The tab under a point for hints: -2 without OnGetTabHint or tabs, or below the row; -1 between tabs, over the
    // row's arrows (its rightmost 40 pixels) or above the control.
    int HintTabAt(const QPoint& Pos) const;
    // The hint for a point: the tab's hint, nothing between tabs, or the control's own hint.
    QString HintAt(const QPoint& Pos);
    int LastHintTab() const { return FLastHintTab; }

    TGetTabFont OnGetTabFont;
    TGetTabHint OnGetTabHint;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int FLastHintTab = -2;
};

// A page of a page control: its caption on the tab, and the panel colour as its background.
class TMyTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TMyTabSheet(TMyPageControl* PageControl = nullptr);
    ~TMyTabSheet() override;

    TMyPageControl* PageControl() const { return FPageControl; }
    // Moves the sheet to another page control (nullptr: none).
    void SetPageControl(TMyPageControl* Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int PageIndex() const;
    // The tab's position in the row; -1 while its tab is hidden.
    int TabIndex() const;

private:
    friend class TMyPageControl;
    QPointer<TMyPageControl> FPageControl;
    QString FCaption;
    bool FTabVisible = true;
    int FImageIndex = -1;
};

// The page control of the property dialogs and frames: its sheets in order, the visible ones as tabs.
class TMyPageControl : public TCustomTabs {
    Q_OBJECT
public:
    explicit TMyPageControl(QWidget* Parent = nullptr);
    ~TMyPageControl() override;

    int PageCount() const { return int(FPages.size()); }
    TMyTabSheet* Page(int Index) const { return FPages.value(Index); }
    TMyTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TMyTabSheet* Value);
    // The tab index of the active page; -1 when its tab is hidden.
    int TabIndex() const { return FTabBar->currentIndex(); }
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool Value);
    // The sheet that owns the tab at TabIndex: the (TabIndex + 1)-th page with a visible tab.
    TMyTabSheet* PageOfTab(int TabIndex) const;
    // Room for the largest page (every page, shown or not) with the tab row and border around it, so that the
    // layout around the control never cuts a page. With HeightOfActivePage only the active page's height counts.
    QSize minimumSizeHint() const override;
    // Whether the control asks for the height its active page asks for, alone (the width still holds every page), so
    // that a window around it can be as high as the page it shows.
    bool HeightOfActivePage() const { return FHeightOfActivePage; }
    void SetHeightOfActivePage(bool Value);

signals:
    // Another page is shown, chosen by its tab or by the program.
    void ActivePageChanged();

protected:
    TMyPageControl(QWidget* Parent, TOrvTabBar* Bar);
    bool event(QEvent* Event) override;
    // The text a sheet's tab shows.
    virtual QString TabText(const TMyTabSheet* Sheet) const { return Sheet->Caption(); }
    bool ShowsBorder() const override { return FShowBorder; }
    void LayoutContent() override;

private:
    friend class TMyTabSheet;
    void InsertPage(TMyTabSheet* Sheet);
    void RemovePage(TMyTabSheet* Sheet);
    void UpdateTabs();
    void TabClicked(int TabIndex);

    QList<TMyTabSheet*> FPages;
    QPointer<TMyTabSheet> FActivePage;
    QStackedWidget* FStack;
    bool FShowBorder = true;
    bool FUpdating = false;
    bool FHeightOfActivePage = false;
};

// A page whose tab carries a check box: its state enables or disables the page's controls.
class TCheckTabSheet : public TMyTabSheet {
    Q_OBJECT
public:
    explicit TCheckTabSheet(TCheckPageControl* PageControl = nullptr);

    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool AutoEnable() const { return FAutoEnable; }
    void SetAutoEnable(bool Value);
    bool ShowCheckbox() const { return FShowCheckBox; }
    void SetShowCheckbox(bool Value);
    // Where the box was drawn last, in the page control's tab row.
    QRect CheckBoxRect() const { return FCheckBoxRect; }
    void SetCheckBoxRect(const QRect& Value) { FCheckBoxRect = Value; }
    TCheckBoxState CheckBoxState() const { return FCheckBoxState; }
    void SetCheckBoxState(TCheckBoxState Value);
    bool Checked() const { return FCheckBoxState == cbChecked; }
    void SetChecked(bool Value) { SetCheckBoxState(Value ? cbChecked : cbUnchecked); }

    // As a click on the box: unchecked → grayed (AllowGrayed) or checked → unchecked, grayed → checked; then
    // OnClickCheck.
    void ToggleClickCheck();
    // The page's controls follow the box now, whatever AutoEnable says: a form calls it when it has built the page.
    void Loaded();
    // Enables the page's controls while the page is enabled and checked; a grayed box counts as unchecked.
    void UpdateChildControls();

    TNotifyEvent OnClickCheck;

protected:
    virtual void ClickCheck();

private:
    bool FAutoEnable = true;
    bool FAllowGrayed = false;
    bool FShowCheckBox = true;
    QRect FCheckBoxRect;
    TCheckBoxState FCheckBoxState = cbUnchecked;
};

// A page control whose every tab carries a check box; the captions make room for it with five spaces.
class TCheckPageControl : public TMyPageControl {
    Q_OBJECT
public:
    explicit TCheckPageControl(QWidget* Parent = nullptr);

    TCheckTabSheet* GetTabSheet(int TabIndex) const;
    TCheckTabSheet* ActivePage() const;

protected:
    QString TabText(const TMyTabSheet* Sheet) const override;
};
