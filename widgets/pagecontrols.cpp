// Tab strip and page controls: row and pane layout, pages and their tabs, hints, and the check boxes on the tabs.
#include "widgets/pagecontrols.h"

#include "widgets/orvpanel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// The check page control's row: a box on every tab that toggles its page's state and never switches pages.
class TCheckTabBar : public TOrvTabBar {
public:
    // Made before its control is a widget: the control adopts the row once it is built.
    explicit TCheckTabBar(TCheckPageControl* Control) : TOrvTabBar(nullptr), FControl(Control)
    {
        // Without tracking, moves arrive only while a button is held and the box under the pointer
        // would not light up.
        setMouseTracking(true);
    }

    // 14 × 14, 3 pixels left of where the caption's text begins, centred vertically.
    QRect CalcCheckBoxRect(int Index) const
    {
        QRect glyph;
        QRect text;
        CalcTabLayout(Index, TabRect(Index), glyph, text);
        if (text.left() < 0)
            return text;
        // For a text rectangle with left 20, top 4 and height 18 the box starts at (17, 6).
        return QRect(text.left() - 3, text.top() + (text.height() - 14) / 2, 14, 14);
    }

    // The first tab whose box holds the point; -1 for none.
    int HitBox(const QPoint& Pos) const
    {
        // Tests the rectangles that DrawTabExtra stored at the last painting, so a click is
        // matched against what is on the screen.
        for (int i = 0; i < count(); ++i)
            if (TCheckTabSheet* sheet = FControl->GetTabSheet(i); sheet && sheet->CheckBoxRect().contains(Pos))
                return i;
        return -1;
    }

protected:
    void DrawTabExtra(QPainter& Painter, int Index, const QRect&) override
    {
        TCheckTabSheet* sheet = FControl->GetTabSheet(Index);
        if (!sheet)
            return;
        const QRect box = CalcCheckBoxRect(Index);
        // Stored before the height check, so that a tab left without a box also replaces its old
        // rectangle and HitBox does not find it there.
        sheet->SetCheckBoxRect(box);
        if (box.height() <= 0)
            return;
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = box;
        // initFrom describes the whole row; with these flags kept, every box would look hot or
        // focused as soon as the row is.
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        static constexpr QStyle::StateFlag states[] = {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange};
        // The state is used as an index, so the order of the array must agree with the values of
        // TCheckBoxState.
        option.state |= states[sheet->CheckBoxState()];
        // One look at a time: disabled wins over pressed, and pressed over hot.
        if (!FControl->isEnabled())
            option.state &= ~QStyle::State_Enabled;
        else if (Index == FPressed)
            option.state |= QStyle::State_Sunken;
        else if (Index == FHotIndex)
            option.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &Painter, this);
    }

    void mousePressEvent(QMouseEvent* Event) override
    {
        // Forgets a press whose release never arrived here, before the new one is judged.
        FPressed = -1;
        if (Event->button() == Qt::LeftButton) {
            const int hit = HitBox(Event->position().toPoint());
            if (hit >= 0) {
                // The box is no tab click: the active page stays.
                FPressed = hit;
                update();
                Event->accept();
                return;
            }
        }
        TOrvTabBar::mousePressEvent(Event);
    }

    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        // Taken over and cleared first, because ToggleClickCheck runs a user handler and every way
        // out must leave no box pressed.
        const int pressed = FPressed;
        FPressed = -1;
        const int hit = Event->button() == Qt::LeftButton ? HitBox(Event->position().toPoint()) : -1;
        if (hit >= 0) {
            // Only a press and a release on the same box toggle it.
            if (hit == pressed)
                FControl->GetTabSheet(hit)->ToggleClickCheck();
            update();
            Event->accept();
            return;
        }
        // The press was kept from the base class, so the release that belongs to it is kept from
        // it too.
        if (pressed >= 0) {
            update();
            return;
        }
        TOrvTabBar::mouseReleaseEvent(Event);
    }

    void mouseMoveEvent(QMouseEvent* Event) override
    {
        TOrvTabBar::mouseMoveEvent(Event);
        const int hot = HitBox(Event->position().toPoint());
        // Repaints only when the pointer enters or leaves a box, not on every move.
        if (hot != FHotIndex) {
            FHotIndex = hot;
            update();
        }
    }

    void leaveEvent(QEvent* Event) override
    {
        TOrvTabBar::leaveEvent(Event);
        if (FHotIndex >= 0) {
            FHotIndex = -1;
            update();
        }
    }

private:
    TCheckPageControl* FControl;
    int FHotIndex = -1;
    int FPressed = -1;
};

} // namespace

// TCustomTabs

TCustomTabs::TCustomTabs(QWidget* Parent, TOrvTabBar* Bar) : QWidget(Parent), FTabBar(Bar)
{
    // The row is created before the control and without a parent; from here on the control owns
    // it.
    FTabBar->setParent(this);
    // The handler is looked up at each call, so OnBeforeDrawTab may be assigned or cleared at any
    // time.
    FTabBar->BeforeDrawTab = [this](int index, const QRect& rect, bool active) {
        if (OnBeforeDrawTab)
            OnBeforeDrawTab(this, index, rect, active);
    };
    resize(289, 193);
}

void TCustomTabs::SetTabPosition(TTabPosition Value)
{
    // The row must know its new side first, since LayoutContent asks it for position and extent.
    FTabBar->SetTabPosition(Value);
    LayoutContent();
}

void TCustomTabs::SetMultiLine(bool Value)
{
    FTabBar->SetMultiLine(Value);
    LayoutContent();
    // The rows change the room left for the pages.
    updateGeometry();
}

void TCustomTabs::SetImages(TCustomImageList* Value)
{
    FTabBar->SetImages(Value);
    LayoutContent();
}

QSize TCustomTabs::BarSize() const
{
    // Multi-line rows take the height their rows need at the control's width.
    const int extent = FTabBar->RowsExtent(width());
    const bool side = TabPosition() == tpLeft || TabPosition() == tpRight;
    // The extent is the thickness of the rows: at 289 × 193 with an extent of 22 this gives 289 ×
    // 22 for tabs at the top and 22 × 193 for tabs on the left.
    return side ? QSize(extent, height()) : QSize(width(), extent);
}

QRect TCustomTabs::PaneRect() const
{
    const QSize bar = BarSize();
    // The pane reaches 2 pixels under the row. At 289 × 193 with a top row of 22 it starts at y =
    // 20 and is 193 - 22 + 2 = 173 high, which ends exactly at the bottom edge.
    const int overlap = 2;
    switch (TabPosition()) {
    case tpTop: return QRect(0, bar.height() - overlap, width(), height() - bar.height() + overlap);
    case tpBottom: return QRect(0, 0, width(), height() - bar.height() + overlap);
    case tpLeft: return QRect(bar.width() - overlap, 0, width() - bar.width() + overlap, height());
    case tpRight: return QRect(0, 0, width() - bar.width() + overlap, height());
    }
    return rect();
}

QRect TCustomTabs::DisplayRect() const
{
    const QRect pane = PaneRect();
    // The border takes 2 pixels on each side, so a pane of 289 × 173 leaves 285 × 169 for the
    // content. Without a border the content also gets the strip under the row.
    return ShowsBorder() ? pane.adjusted(2, 2, -2, -2) : pane;
}

void TCustomTabs::LayoutContent()
{
    const QSize bar = BarSize();
    switch (TabPosition()) {
    case tpTop: FTabBar->setGeometry(0, 0, width(), bar.height()); break;
    case tpBottom: FTabBar->setGeometry(0, height() - bar.height(), width(), bar.height()); break;
    case tpLeft: FTabBar->setGeometry(0, 0, bar.width(), height()); break;
    case tpRight: FTabBar->setGeometry(width() - bar.width(), 0, bar.width(), height()); break;
    }
    // The row lies over the pane's edge, so the selected tab joins its page.
    FTabBar->raise();
    update();
}

// Draws just the frame around the pane; the tabs are painted by the row, a child widget that lies
// above it.
void TCustomTabs::paintEvent(QPaintEvent*)
{
    if (!ShowsBorder())
        return;
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = PaneRect();
    frame.shape = FTabBar->shape();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.tabBarSize = FTabBar->size();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void TCustomTabs::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    LayoutContent();
}

void TCustomTabs::wheelEvent(QWheelEvent* Event)
{
    const QPoint delta = Event->angleDelta();
    // The row tests the point in its own coordinates, so the control's position has to be
    // converted.
    const QPoint pos = FTabBar->mapFrom(this, Event->position().toPoint());
    // The vertical delta has precedence; the horizontal one counts only when there is no vertical
    // movement. A turn the row does not use goes on to the parent.
    if (FTabBar->WheelScroll(pos, delta.y() != 0 ? delta.y() : delta.x()))
        Event->accept();
    else
        Event->ignore();
}

// TOrvTabControl

TOrvTabControl::TOrvTabControl(QWidget* Parent) : TCustomTabs(Parent, new TOrvTabBar())
{
    FTabBar->TabFont = [this](int index, QFont& font) {
        if (OnGetTabFont)
            OnGetTabFont(this, index, font);
    };
    // Tooltip events go to the row and not to this control, so they are caught there.
    FTabBar->installEventFilter(this);
    connect(FTabBar, &QTabBar::currentChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    LayoutContent();
}

QStringList TOrvTabControl::Tabs() const
{
    QStringList tabs;
    for (int i = 0; i < FTabBar->count(); ++i)
        tabs.append(FTabBar->tabText(i));
    return tabs;
}

void TOrvTabControl::SetTabs(const QStringList& Value)
{
    // Removing and adding tabs moves the current index several times; blocked signals keep
    // OnChange from being called for it. The first new tab ends up as the current one.
    const QSignalBlocker blocker(FTabBar);
    while (FTabBar->count() > 0)
        FTabBar->removeTab(0);
    for (const QString& tab : Value)
        FTabBar->addTab(tab);
    LayoutContent();
}

// Returns a tab index, or one of two codes that HintAt tells apart: -1 clears the hint, and -2
// keeps the control's own tooltip. Pos is in the control's coordinates.
int TOrvTabControl::HintTabAt(const QPoint& Pos) const
{
    if (!OnGetTabHint || FTabBar->count() == 0)
        return -2;
    const QRect strip = FTabBar->geometry();
    if (strip.contains(Pos)) {
        // When the tabs do not fit, the last 40 pixels belong to no tab: in a control 289 wide,
        // every x above 249 gives -1.
        if (FTabBar->TabsDontFit() && Pos.x() > width() - 40)
            return -1;
        return FTabBar->TabAt(FTabBar->mapFrom(this, Pos));
    }
    return Pos.y() < 0 ? -1 : -2;
}

QString TOrvTabControl::HintAt(const QPoint& Pos)
{
    QString hint = toolTip();
    if (!OnGetTabHint || FTabBar->count() == 0)
        return hint;
    // Kept in a field because eventFilter needs the same tab afterwards for the area in which the
    // hint stays open.
    FLastHintTab = HintTabAt(Pos);
    // The handler receives the control's tooltip as the starting text and may replace it or leave
    // it as it is.
    if (FLastHintTab >= 0)
        OnGetTabHint(this, FLastHintTab, hint);
    else if (FLastHintTab == -1)
        hint.clear();
    return hint;
}

bool TOrvTabControl::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FTabBar && Event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(Event);
        const QString hint = HintAt(FTabBar->mapTo(this, help->pos()));
        // The hint stays while the pointer is on its tab and closes when it reaches another one.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, FTabBar,
                               FLastHintTab >= 0 ? FTabBar->TabRect(FLastHintTab) : QRect());
        // The event ends here, or the tab bar would go on to handle the tooltip in its own way.
        return true;
    }
    return TCustomTabs::eventFilter(Watched, Event);
}

// TMyTabSheet

TMyTabSheet::TMyTabSheet(TMyPageControl* PageControl)
{
    setAutoFillBackground(true);
    // This already inserts the page while a derived sheet is still being constructed. InsertPage
    // and UpdateTabs therefore see a plain TMyTabSheet, and a qobject_cast to TCheckTabSheet fails
    // at this point.
    SetPageControl(PageControl);
}

TMyTabSheet::~TMyTabSheet()
{
    // A control that is destroyed first clears this pointer, so the sheet does not call into it.
    if (FPageControl)
        FPageControl->RemovePage(this);
}

void TMyTabSheet::SetPageControl(TMyPageControl* Value)
{
    if (Value == FPageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    // Set before InsertPage, because UpdateTabs asks the new page for its TabIndex, which is -1 as
    // long as it has no control.
    FPageControl = Value;
    if (Value)
        Value->InsertPage(this);
}

void TMyTabSheet::SetCaption(const QString& Value)
{
    FCaption = Value;
    // The whole row is rebuilt, since the tab's text comes from the control's TabText and may
    // differ from the caption.
    if (FPageControl)
        FPageControl->UpdateTabs();
}

void TMyTabSheet::SetTabVisible(bool Value)
{
    if (Value == FTabVisible)
        return;
    FTabVisible = Value;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

void TMyTabSheet::SetImageIndex(int Value)
{
    FImageIndex = Value;
    // A repaint is enough here: the row asks for the image index through ImageIndexOf.
    if (FPageControl)
        FPageControl->TabBar()->update();
}

int TMyTabSheet::PageIndex() const
{
    return FPageControl ? int(FPageControl->FPages.indexOf(const_cast<TMyTabSheet*>(this))) : -1;
}

// Counts only the pages with a visible tab: with A and C visible and B hidden between them, C has
// PageIndex 2 but TabIndex 1. PageOfTab is the reverse.
int TMyTabSheet::TabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    int tab = 0;
    for (const TMyTabSheet* page : FPageControl->FPages) {
        if (page == this)
            return tab;
        if (page->TabVisible())
            ++tab;
    }
    return -1;
}

// TMyPageControl

TMyPageControl::TMyPageControl(QWidget* Parent) : TMyPageControl(Parent, new TOrvTabBar()) {}

TMyPageControl::TMyPageControl(QWidget* Parent, TOrvTabBar* Bar) : TCustomTabs(Parent, Bar)
{
    FStack = new QStackedWidget(this);
    // The row knows tabs and not pages, so its index must go through PageOfTab; with hidden pages
    // the two numberings differ.
    FTabBar->ImageIndexOf = [this](int index) {
        const TMyTabSheet* sheet = PageOfTab(index);
        return sheet ? sheet->ImageIndex() : -1;
    };
    connect(FTabBar, &QTabBar::currentChanged, this, [this](int index) { TabClicked(index); });
    LayoutContent();
}

TMyPageControl::~TMyPageControl()
{
    // The sheets go with the stack after this; they must not report back to a control that is gone.
    for (TMyTabSheet* page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
}

void TMyPageControl::InsertPage(TMyTabSheet* Sheet)
{
    FPages.append(Sheet);
    // The stack becomes the sheet's parent and thereby its owner.
    FStack->addWidget(Sheet);
    // The first page with a visible tab becomes active; later ones are added without changing the
    // active page.
    if (!FActivePage && Sheet->TabVisible())
        FActivePage = Sheet;
    UpdateTabs();
}

void TMyPageControl::RemovePage(TMyTabSheet* Sheet)
{
    FPages.removeAll(Sheet);
    // Neither deletes the sheet nor changes its parent: a sheet taken out this way still belongs
    // to the stack until it gets another parent.
    FStack->removeWidget(Sheet);
    // Cleared so that UpdateTabs does not use the removed page; it then picks the first page with
    // a visible tab, without OnChange or ActivePageChanged.
    if (FActivePage == Sheet)
        FActivePage = nullptr;
    UpdateTabs();
}

TMyTabSheet* TMyPageControl::PageOfTab(int TabIndex) const
{
    if (TabIndex < 0)
        return nullptr;
    // The index is counted down only at visible pages, because the left test stops the right one.
    // For index 1 with A visible, B hidden and C visible, A lowers it to 0, B is skipped and C is
    // returned.
    for (TMyTabSheet* page : FPages)
        if (page->TabVisible() && TabIndex-- == 0)
            return page;
    return nullptr;
}

// Rebuilds the row from FPages and is called after every change of pages, captions or tab
// visibility. An active page whose tab is hidden gives way to the first visible one; with no
// visible tab there is no active page and the stack is left as it is.
void TMyPageControl::UpdateTabs()
{
    if (FActivePage && !FActivePage->TabVisible())
        FActivePage = nullptr;
    if (!FActivePage)
        FActivePage = PageOfTab(0);
    FUpdating = true;
    {
        // Clearing and refilling moves the row's current index; without the blocker each step
        // would look like a click on a tab.
        const QSignalBlocker blocker(FTabBar);
        while (FTabBar->count() > 0)
            FTabBar->removeTab(0);
        for (const TMyTabSheet* page : FPages)
            if (page->TabVisible())
                FTabBar->addTab(TabText(page));
        if (FActivePage)
            FTabBar->setCurrentIndex(FActivePage->TabIndex());
    }
    FUpdating = false;
    if (FActivePage)
        FStack->setCurrentWidget(FActivePage);
    // The new tabs may need another number of rows, so the row and the pages are placed again.
    LayoutContent();
}

// Switches by code: OnChanging and OnChange are not called, only the ActivePageChanged signal is
// sent, and only for a real change. A null page or one of another control is ignored.
void TMyPageControl::SetActivePage(TMyTabSheet* Value)
{
    if (!Value || Value->PageControl() != this)
        return;
    const bool changed = Value != FActivePage;
    FActivePage = Value;
    FStack->setCurrentWidget(Value);
    if (FHeightOfActivePage)
        updateGeometry();
    // A page with a hidden tab can be shown as well; the row then keeps its current tab, and the
    // next UpdateTabs goes back to a page with a visible one.
    if (Value->TabIndex() >= 0) {
        // Blocked so that the row's change does not come back through TabClicked and call the
        // user's handlers.
        const QSignalBlocker blocker(FTabBar);
        FTabBar->setCurrentIndex(Value->TabIndex());
    }
    if (changed)
        emit ActivePageChanged();
}

void TMyPageControl::TabClicked(int TabIndex)
{
    if (FUpdating)
        return;
    bool allow = true;
    // The row has already moved to the new tab, but FActivePage still holds the old page, so the
    // handler can check the page that is being left.
    if (OnChanging)
        OnChanging(this, allow);
    if (!allow) {
        const QSignalBlocker blocker(FTabBar);
        // A refusal puts the row back on the old tab with its signals blocked; otherwise this
        // would ask OnChanging again.
        FTabBar->setCurrentIndex(FActivePage ? FActivePage->TabIndex() : -1);
        return;
    }
    if (TMyTabSheet* page = PageOfTab(TabIndex)) {
        FActivePage = page;
        FStack->setCurrentWidget(page);
        if (FHeightOfActivePage)
            updateGeometry();
    }
    if (OnChange)
        OnChange(this);
    emit ActivePageChanged();
}

void TMyPageControl::SetHeightOfActivePage(bool Value)
{
    FHeightOfActivePage = Value;
    updateGeometry();
}

void TMyPageControl::SetShowBorder(bool Value)
{
    FShowBorder = Value;
    LayoutContent();
}

QSize TMyPageControl::minimumSizeHint() const
{
    if (!FStack)
        return TCustomTabs::minimumSizeHint();
    // The stack's hint covers all its pages, so without FHeightOfActivePage the tallest page sets
    // the height. The width comes from all pages in either case.
    QSize pages = FStack->minimumSizeHint();
    if (!pages.isValid())
        return TCustomTabs::minimumSizeHint();
    // The height the page asks for, not the least it takes: a frame squeezed to its least height may cut captions.
    if (FHeightOfActivePage && FActivePage)
        pages.setHeight(std::max(
            {FActivePage->sizeHint().height(), FActivePage->minimumSizeHint().height(), FActivePage->minimumHeight()}));
    // The tab row and the border take the same room at any size.
    const QSize around = size() - DisplayRect().size();
    // At 289 × 193 with a top row of 22 and a border, DisplayRect is 285 × 169, so 4 × 24 is added
    // to what the pages need.
    return pages + around;
}

bool TMyPageControl::event(QEvent* Event)
{
    // The pages lie outside any layout of the control: a page that needs other room reaches the layout around
    // the control only through it.
    if (Event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return TCustomTabs::event(Event);
}

void TMyPageControl::LayoutContent()
{
    // The base class also raises the row, which keeps it above the stack where the two overlap.
    TCustomTabs::LayoutContent();
    if (FStack)
        FStack->setGeometry(DisplayRect());
}

// TCheckTabSheet

TCheckTabSheet::TCheckTabSheet(TCheckPageControl* PageControl) : TMyTabSheet(PageControl) {}

void TCheckTabSheet::SetAutoEnable(bool Value)
{
    if (Value == FAutoEnable)
        return;
    FAutoEnable = Value;
    // Switching on applies the current state at once; switching off leaves the children as they
    // are.
    if (Value)
        UpdateChildControls();
}

void TCheckTabSheet::SetShowCheckbox(bool Value)
{
    if (Value == FShowCheckBox)
        return;
    FShowCheckBox = Value;
    update();
}

// Sets the state by code, without calling OnClickCheck; ToggleClickCheck is the way for clicks.
void TCheckTabSheet::SetCheckBoxState(TCheckBoxState Value)
{
    if (Value == FCheckBoxState)
        return;
    FCheckBoxState = Value;
    if (FAutoEnable)
        UpdateChildControls();
    update();
    // The box is painted on the tab row and not on the sheet, so the row needs a repaint of its
    // own.
    if (PageControl())
        PageControl()->TabBar()->update();
}

void TCheckTabSheet::ToggleClickCheck()
{
    // With FAllowGrayed the order is unchecked, grayed, checked and back to unchecked; without it,
    // clicks alternate between unchecked and checked. A grayed box becomes checked in both cases.
    switch (FCheckBoxState) {
    case cbUnchecked: FCheckBoxState = FAllowGrayed ? cbGrayed : cbChecked; break;
    case cbChecked: FCheckBoxState = cbUnchecked; break;
    case cbGrayed: FCheckBoxState = cbChecked; break;
    }
    if (FAutoEnable)
        UpdateChildControls();
    // Called last, so the handler finds the new state and the children already adjusted. The tab
    // row repaints the box itself after the click.
    ClickCheck();
}

void TCheckTabSheet::ClickCheck()
{
    if (OnClickCheck)
        OnClickCheck(this);
}

void TCheckTabSheet::Loaded()
{
    UpdateChildControls();
}

void TCheckTabSheet::UpdateChildControls()
{
    // A disabled page keeps its children disabled even when its box is checked.
    const bool enabled = isEnabled() && Checked();
    for (QObject* child : children()) {
        // Dialogs and other windows that have the page as parent are not part of its content and
        // keep their state.
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            // The inner controls are set before the child itself, the same deepest-first order
            // that EnableChildControls follows.
            EnableChildControls(w, enabled);
            SetControlEnabled(w, enabled);
        }
    }
    update();
}

// TCheckPageControl

TCheckPageControl::TCheckPageControl(QWidget* Parent) : TMyPageControl(Parent, new TCheckTabBar(this)) {}

TCheckTabSheet* TCheckPageControl::GetTabSheet(int TabIndex) const
{
    // Null for an index without a tab and for a page that is no TCheckTabSheet, so callers have to
    // test the result.
    return qobject_cast<TCheckTabSheet*>(PageOfTab(TabIndex));
}

TCheckTabSheet* TCheckPageControl::ActivePage() const
{
    return qobject_cast<TCheckTabSheet*>(TMyPageControl::ActivePage());
}

// The box starts 3 pixels left of the text and is 14 wide, so it covers the first 11 pixels of the
// text area; the spaces keep the caption clear of it. Trimming first gives all captions the same
// distance.
QString TCheckPageControl::TabText(const TMyTabSheet* Sheet) const
{
    // Five spaces before the trimmed caption make room for the box.
    return QStringLiteral("     ") + Sheet->Caption().trimmed();
}
