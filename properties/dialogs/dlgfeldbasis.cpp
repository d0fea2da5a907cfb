// The field dialogs' shared protocol: snapshot, live edits, undo step, close check, tab menu and page menu.
#include "properties/dialogs/dlgfeldbasis.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "foundation/zentral.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/framekit.h"
#include "properties/panel/propimages.h"
#include "widgets/appservices.h"
#include "widgets/fixedwindowsize.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Fixes a frame's size anew after something inside it grew.
void refixFrame(QWidget* Frame)
{
    Frame->setMinimumSize(0, 0);
    Frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    framekit::FixFrameSize(Frame);
}

QIcon pageIcon(int ImageIndex)
{
    if (ImageIndex < 0)
        return QIcon();
    const QImage image = PropImages22().Image(ImageIndex);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The caption with a "&" before its first letter that no caption before it took; unchanged when none is free.
QString withHotkey(const QString& Caption, std::set<QChar>& Taken)
{
    QString plain = Caption;
    plain.remove(QLatin1Char('&'));
    for (int i = 0; i < plain.size(); ++i) {
        const QChar letter = plain.at(i).toLower();
        if (!letter.isLetterOrNumber() || Taken.count(letter))
            continue;
        Taken.insert(letter);
        QString marked = plain;
        marked.insert(i, QLatin1Char('&'));
        return marked;
    }
    return plain;
}

// The least height from Height on that is a whole number of device pixels: at a ratio of 1.5 a window of an odd
// height would end in half a pixel, and the frames along its bottom would lose their last row.
int wholeDevicePixels(int Height, qreal Ratio)
{
    for (int height = Height; height < Height + 8; ++height)
        if (std::abs(height * Ratio - std::nearbyint(height * Ratio)) < 1e-6)
            return height;
    return Height;
}

QChar hotkeyOf(const QString& Caption)
{
    const qsizetype at = Caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < Caption.size() ? Caption.at(at + 1).toLower() : QChar();
}

} // namespace

TDlgFeldBasis::TDlgFeldBasis(TDlgFeldUnit& Unit, const QString& Name, const QString& Title, int HelpContext,
                             QWidget* Parent)
    : TModalDialog(Parent), FUnit(Unit), FHelpContext(HelpContext)
{
    setObjectName(Name);
    setWindowTitle(Title);
    SetHelpContext(this, HelpContext);
    PageControl1 = new TMyPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->SetImages(&PropImages22());
    // Tabs the width does not hold go on in further rows: every button of the strip stays on a small screen.
    PageControl1->SetMultiLine(true);
    // Each page takes the height its content needs: a short page leaves no empty band a taller one would fill.
    PageControl1->SetHeightOfActivePage(true);
    PageControl1->OnChange = [this](QObject*) { PageControl1Change(); };
    // Another page shown, by its tab or by the program, takes its own height.
    connect(PageControl1, &TMyPageControl::ActivePageChanged, this, [this] { fitHeight(); });
    PageControl1->TabBar()->installEventFilter(this);
    FraDlgButtons = new TFraDlgButtons(this);
    FraDlgButtons->OnBtnClick = [this](QObject* Sender, TFraDlgBtnType BtnType) { DlgBtnClick(Sender, BtnType); };
    PMTabSheets = new QMenu(this);
    PMTabSheets->setObjectName(QStringLiteral("PMTabSheets"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(PageControl1, 1);
    row->addWidget(FraDlgButtons);
    // A dialog border: the user cannot resize the dialog, the pages set its size.
    SetFixedWindowSize(this, DesignedSize);
}

TDlgFeldBasis::~TDlgFeldBasis()
{
    if (FUnit.Instance == this)
        FUnit.Instance = nullptr;
}

TMyTabSheet* TDlgFeldBasis::AddPage(const char* Name, const QString& Caption, int HelpContext, int ImageIndex)
{
    auto* sheet = new TMyTabSheet(PageControl1);
    sheet->setObjectName(QString::fromLatin1(Name));
    sheet->SetCaption(Caption);
    sheet->SetImageIndex(ImageIndex);
    SetHelpContext(sheet, HelpContext);
    return sheet;
}

TMyTabSheet* TDlgFeldBasis::AddFramePage(const char* Name, const QString& Caption, int HelpContext, int ImageIndex,
                                         QWidget* Frame)
{
    TMyTabSheet* sheet = AddPage(Name, Caption, HelpContext, ImageIndex);
    // A dialog has room the panel lacks: the page controls inside the frame show every tab whole.
    bool widened = false;
    for (TMyPageControl* inner : Frame->findChildren<TMyPageControl*>()) {
        const int tabs =
            inner->TabBar()->sizeHint().width() + 2 * inner->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth);
        if (tabs > Frame->width() - 8 && tabs > inner->minimumWidth()) {
            inner->setMinimumWidth(tabs);
            // Frames nested in the frame hold their own fixed width: each grows with the control it holds (their
            // layouts forget the sizes they keep).
            for (QWidget* around = inner->parentWidget(); around && around != Frame; around = around->parentWidget()) {
                if (around->layout())
                    around->layout()->invalidate();
                if (around->minimumWidth() == around->maximumWidth())
                    refixFrame(around);
                around->updateGeometry();
            }
            widened = true;
        }
    }
    if (widened)
        refixFrame(Frame);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(4, 4, 4, 4);
    Frame->setParent(sheet);
    column->addWidget(Frame);
    column->addStretch(1);
    return sheet;
}

void TDlgFeldBasis::FinishCreate(std::unique_ptr<TFeldBasis> OldFeld)
{
    BuildTabSheetMenu();
    // The pages and what they hold tell the dialog when they take another height.
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TMyTabSheet* page = PageControl1->Page(i);
        page->installEventFilter(this);
        for (QWidget* frame : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            frame->installEventFilter(this);
        // The page controls on a page are as high as their tab shown, like the dialog's own; the frames around them,
        // fixed at the tallest tab for the panel, follow here.
        for (TMyPageControl* inner : page->findChildren<TMyPageControl*>()) {
            inner->SetHeightOfActivePage(true);
            for (QWidget* around = inner->parentWidget(); around && around != page; around = around->parentWidget())
                if (around->minimumHeight() == around->maximumHeight()) {
                    around->setMinimumHeight(0);
                    around->setMaximumHeight(QWIDGETSIZE_MAX);
                }
            connect(inner, &TMyPageControl::ActivePageChanged, this, [this] { fitHeight(); });
        }
    }
    FOldFeld = std::move(OldFeld);
    SetActivePageIndex(0);
    // Alt with a page's hot key opens the page while its tab shows.
    for (QAction* item : PMTabSheets->actions()) {
        const QChar key = hotkeyOf(item->text());
        if (key.isNull())
            continue;
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + key.toUpper()), this);
        const int page = item->data().toInt();
        connect(shortcut, &QShortcut::activated, this, [this, page] {
            if (TabVisible(page))
                TabSheetMenuClick(page);
        });
    }
}

int TDlgFeldBasis::ActivePageIndex() const
{
    TMyTabSheet* page = PageControl1->ActivePage();
    return page ? page->PageIndex() : -1;
}

void TDlgFeldBasis::SetActivePageIndex(int Index)
{
    if (TMyTabSheet* page = PageControl1->Page(Index))
        PageControl1->SetActivePage(page);
}

void TDlgFeldBasis::SetTabVisible(int PageIndex, bool Visible)
{
    if (TMyTabSheet* page = PageControl1->Page(PageIndex))
        page->SetTabVisible(Visible);
}

bool TDlgFeldBasis::TabVisible(int PageIndex) const
{
    TMyTabSheet* page = PageControl1->Page(PageIndex);
    return page && page->TabVisible();
}

bool TDlgFeldBasis::DlgAutoUpdateValue()
{
    return DlgAutoUpdate;
}

// --- Execute

void TDlgFeldBasis::placeWindow()
{
    if (FUnit.LastLeft > 0) {
        move(FUnit.LastLeft, FUnit.LastTop);
        return;
    }
    // Before the first close, or after one at the left screen edge: centred on the main window.
    QWidget* main = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            main = top;
    if (!main && QApplication::activeWindow() != this)
        main = QApplication::activeWindow();
    QRect around;
    if (main)
        around = main->frameGeometry();
    else if (QScreen* screen = this->screen())
        around = screen->availableGeometry();
    // The pages' frames settle the size first.
    if (layout())
        layout()->activate();
    const QRect frame = frameGeometry();
    move(around.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void TDlgFeldBasis::resizeEvent(QResizeEvent* Event)
{
    TModalDialog::resizeEvent(Event);
    if (!isVisible() || !screen())
        return;
    const QRect room = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame.bottom() > room.bottom())
        move(x(), std::max(room.top(), frame.top() - (frame.bottom() - room.bottom())));
}

bool TDlgFeldBasis::event(QEvent* Event)
{
    const bool result = TModalDialog::event(Event);
    if (Event->type() == QEvent::LayoutRequest)
        fitHeight();
    return result;
}

void TDlgFeldBasis::fitHeight()
{
    if (!isVisible() || !layout() || FFittingHeight)
        return;
    FFittingHeight = true;
    // The layout grows the dialog to what the page now needs; a page that needs less (another page chosen, a setting
    // that hides controls) makes the dialog shorter again.
    PageControl1->updateGeometry();
    layout()->activate();
    const int needed = wholeDevicePixels(layout()->totalMinimumSize().height(), devicePixelRatioF());
    // A shorter dialog has its page laid out before it shrinks, so that nothing lies outside it meanwhile.
    if (needed < height())
        layOutAt(needed);
    SetFixedWindowSize(this, QSize(width(), needed));
    layOutAt(height());
    // The layout was just made: the request the page's new geometry posted would only start this again, and again
    // after that, keeping an idle dialog busy.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    FFittingHeight = false;
}

void TDlgFeldBasis::layOutAt(int Height)
{
    // A window learns its new size from the window system a moment later, and a layout still waiting for its request
    // would leave its widgets at an old height until then: the page and what it holds are laid out now, outer ones
    // first.
    const QMargins margins = contentsMargins();
    layout()->setGeometry(QRect(margins.left(), margins.top(), width() - margins.left() - margins.right(),
                                Height - margins.top() - margins.bottom()));
    TMyTabSheet* page = PageControl1->ActivePage();
    if (!page)
        return;
    QList<QWidget*> inside = page->findChildren<QWidget*>();
    inside.prepend(page);
    for (QWidget* widget : inside)
        if (QLayout* own = widget->layout(); own && !widget->isHidden())
            own->setGeometry(widget->testAttribute(Qt::WA_LayoutOnEntireRect) ? widget->rect()
                                                                              : widget->contentsRect());
}

void TDlgFeldBasis::fitSize()
{
    // Every opening starts from the designed width, grown only where this field's pages need more, and the height the
    // page shown needs, so no size of an earlier opening stays. The tabs take as many rows as that width needs.
    // The pages' layouts settle first, inner ones before outer ones, as showing them would: what this field shows
    // and hides counts, not what the frames held when they were made.
    const QList<QWidget*> inside = PageControl1->findChildren<QWidget*>();
    for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        if (QLayout* layout = (*it)->layout())
            layout->activate();
    // The dialog's layout keeps the least size the page control and the button strip had when it last asked; what a
    // page shows or hides now need not reach it (a page that is not current passes nothing on), so it asks anew.
    PageControl1->updateGeometry();
    FraDlgButtons->updateGeometry();
    const int strip = FraDlgButtons->width();
    const int pagesWidth = std::max(DesignedSize.width() - strip, PageControl1->minimumSizeHint().width());
    PageControl1->resize(pagesWidth, PageControl1->height());
    const int height = wholeDevicePixels(
        std::max(PageControl1->minimumSizeHint().height(), FraDlgButtons->minimumHeight()), devicePixelRatioF());
    SetFixedWindowSize(this, QSize(pagesWidth + strip, height));
    if (layout())
        layout()->invalidate();
}

int TDlgFeldBasis::RunDialog(TFeldBasis* Feld, TPreviewBasis* Preview, int PageIndex)
{
    if (!FUnit.HasPageList)
        CollectPages(FUnit, PageControl1);
    FPreview = Preview;
    FOrgFeld = Feld;
    if (Feld)
        FOldFeld->CopyValues(*Feld);
    BindFeld();
    UpdateTabSheetMenu();
    FraDlgButtons->SetEnabled(Feld && Feld->IstNeu());
    int page = PageIndex < 0 ? FUnit.LastPageIndex : PageIndex;
    // A page whose tab this field does not show opens the first one.
    if (!TabVisible(page) && PageControl1->Page(0) && PageControl1->Page(0)->TabVisible())
        page = 0;
    const int helpBefore = GetHelpContext(this);
    SetActivePageIndex(page);
    PageControl1Change();
    fitSize();
    placeWindow();
    if (FOwnHelpContext)
        SetHelpContext(this, helpBefore);
    if (Feld)
        Feld->FreeShowBitmap();
    BeforeModal();
    int result = RunModal(this);
    FUnit.LastPageIndex = std::max(0, ActivePageIndex());
    // A field that left while the dialog was open is neither restored nor accepted.
    if (Feld && !FOrgFeld)
        result = mrCancel;
    else if (result != mrYes && Feld)
        RestoreFeld();
    FUnit.LastLeft = pos().x();
    FUnit.LastTop = pos().y();
    return result;
}

void TDlgFeldBasis::FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld)
{
    if (!Leaves(List, Feld, FOrgFeld))
        return;
    FOrgFeld = nullptr;
    if (isVisible())
        TModalDialog::done(mrCancel);
}

void TDlgFeldBasis::ShowStripButtons(bool Show)
{
    FraDlgButtons->BtnVorschau->setVisible(Show);
    FraDlgButtons->BtnZuweisen->setVisible(Show);
    FraDlgButtons->BtnReset->setVisible(Show);
}

int TDlgFeldBasis::RunForHost(TFeldBasis* Feld, TPreviewBasis* Preview, QWidget* ParentDlg)
{
    ShowStripButtons(false);
    if (!ParentDlg)
        return RunDialog(Feld, Preview, -1);
    FUnit.LastLeft = ParentDlg->pos().x();
    FUnit.LastTop = ParentDlg->pos().y();
    // The host stands aside while the dialog runs, and comes back where the dialog was closed.
    struct TParentBack {
        QWidget* Parent;
        TDlgFeldUnit& Unit;
        ~TParentBack()
        {
            Parent->move(Unit.LastLeft, Unit.LastTop);
            Parent->show();
        }
    } back{ParentDlg, FUnit};
    ParentDlg->hide();
    return RunDialog(Feld, Preview, -1);
}

void TDlgFeldBasis::RecordAccepted()
{
    if (!FOrgFeld)
        return;
    if (UndoRedo) {
        if (FOrgFeld->IstNeu())
            UndoRedo->AddUndoNew(QStringLiteral("neu"), FOrgFeld, true);
        else
            UndoRedo->AddUndoChanged(QStringLiteral("geändert"), FOldFeld.get(), true);
    }
    FOrgFeld->SetIstNeu(false);
    FOrgFeld->UpdateInspektorNode();
    LayoutModified = true;
}

bool TDlgFeldBasis::Execute(TFeldBasis* Feld, TPreviewBasis* Preview, int PageIndex)
{
    if (!Feld)
        return false;
    const bool accepted = RunDialog(Feld, Preview, PageIndex) == mrYes;
    if (accepted)
        RecordAccepted();
    FOrgFeld = nullptr;
    return accepted;
}

void TDlgFeldBasis::BindFeld()
{
    if (FLagePage >= 0)
        SetTabVisible(FLagePage, FOrgFeld->Bereich() != nullptr);
    ShowFeld();
}

void TDlgFeldBasis::RestoreFeld()
{
    FOrgFeld->CopyValues(*FOldFeld);
    FOrgFeld->FreeShowBitmap();
}

void TDlgFeldBasis::ResetTextChars()
{
    if (FOrgFeld)
        FOrgFeld->ResetTextChars();
}

// --- Reactions

void TDlgFeldBasis::DoChanged(bool Repaint)
{
    if (Repaint && FPreview)
        FPreview->InvalidateAll();
    FraDlgButtons->SetEnabled(true);
}

void TDlgFeldBasis::DlgBtnClick(QObject*, TFraDlgBtnType BtnType)
{
    switch (BtnType) {
    case fdbPreview: DoChanged(true); break;
    case fdbOpenChange:
        if (!FOrgFeld || !ActiveInputCanExit(focusWidget()))
            return;
        // What "Zuweisen" applied is one step of its own, so that undo can take it back as well.
        RecordAccepted();
        FOldFeld->CopyValues(*FOrgFeld);
        FraDlgButtons->SetEnabled(false);
        ActiveInputReenter(focusWidget());
        break;
    case fdbReset:
        if (!FOrgFeld)
            return;
        ActiveInputEscape(focusWidget());
        ResetFeld();
        DoChanged(true);
        FraDlgButtons->SetEnabled(false);
        ActiveInputReenter(focusWidget());
        break;
    case fdbHelp: HelpRequest(); break;
    case fdbCloseChange:
    case fdbCancel: break;
    }
}

void TDlgFeldBasis::ResetFeld()
{
    RestoreFeld();
    ShowFeld();
}

void TDlgFeldBasis::HelpRequest()
{
    if (FOwnHelpContext) {
        ShowHelpContext(GetHelpContext(this));
        return;
    }
    TMyTabSheet* page = PageControl1->ActivePage();
    ShowHelpContext(page ? GetHelpContext(page) : FHelpContext);
}

void TDlgFeldBasis::PageControl1Change()
{
    if (TMyTabSheet* page = PageControl1->ActivePage())
        SetHelpContext(this, GetHelpContext(page));
}

void TDlgFeldBasis::WireLageGroesse(TFraLageGroesse* Frame)
{
    Frame->OnAbstandChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        FOrgFeld->SetAbstand(Value);
        Changed();
    };
    Frame->OnBereichChanged = [this](TLayoutBereich* Bereich) {
        if (!FOrgFeld)
            return;
        if (Bereich && FOrgFeld->Bereich() != Bereich)
            FOrgFeld->SetBereich(Bereich);
        Changed();
    };
    Frame->OnDrehungChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        FOrgFeld->SetFldAngle(Value);
        Changed();
    };
    Frame->OnGroesseChanged = [this, Frame](QObject*) {
        if (!FOrgFeld)
            return;
        Frame->GetInfos(FOrgFeld);
        Changed();
    };
    Frame->OnLageChanged = [this, Frame](QObject*) {
        if (!FOrgFeld)
            return;
        Frame->GetLage(FOrgFeld);
        Changed();
    };
    // The frame wrote the flag itself; for the dialog it is a change like any other.
    Frame->OnFixiertChanged = [this](QObject*) { Changed(); };
    Frame->OnChangeInput = [this](QObject*) { Input(); };
}

// --- Closing

bool TDlgFeldBasis::FormCloseQuery(int Result)
{
    return ActiveInputCanExit(focusWidget()) && (Result != mrCancel || FraDlgButtons->CanClose());
}

void TDlgFeldBasis::done(int Result)
{
    if (Result != mrNo && !FormCloseQuery(Result))
        return;
    TModalDialog::done(Result);
}

void TDlgFeldBasis::keyPressEvent(QKeyEvent* Event)
{
    if (Event->modifiers() == Qt::NoModifier || Event->modifiers() == Qt::KeypadModifier) {
        if (Event->key() == Qt::Key_Escape) {
            // Escape discards, asking first while there is something to lose.
            if (FraDlgButtons->CanClose())
                TModalDialog::done(mrNo);
            Event->accept();
            return;
        }
        if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
            if (FraDlgButtons->BtnUebernehmen->isEnabled())
                FraDlgButtons->BtnUebernehmen->Click();
            Event->accept();
            return;
        }
    }
    TModalDialog::keyPressEvent(Event);
}

// --- Tab menu

void TDlgFeldBasis::BuildTabSheetMenu()
{
    PMTabSheets->clear();
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TMyTabSheet* page = PageControl1->Page(i);
        QAction* item = PMTabSheets->addAction(pageIcon(page->ImageIndex()), page->Caption());
        item->setData(i);
        item->setVisible(page->TabVisible());
        connect(item, &QAction::triggered, this, [this, i] { TabSheetMenuClick(i); });
    }
    RethinkHotkeys(PMTabSheets);
}

void TDlgFeldBasis::UpdateTabSheetMenu()
{
    for (QAction* item : PMTabSheets->actions())
        item->setVisible(TabVisible(item->data().toInt()));
}

void TDlgFeldBasis::TabSheetMenuClick(int PageIndex)
{
    SetActivePageIndex(PageIndex);
    PageControl1Change();
}

bool TDlgFeldBasis::eventFilter(QObject* Watched, QEvent* Event)
{
    // A frame on the page shown that takes another height (a choice that shows more or fewer settings) sets the
    // dialog's height at once, before anything is painted at the old one.
    if ((Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutRequest) && Watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(Watched);
        TMyTabSheet* page = PageControl1->ActivePage();
        if (page && (widget == page || widget->parentWidget() == page))
            fitHeight();
    }
    if (Watched == PageControl1->TabBar() && Event->type() == QEvent::MouseButtonRelease && FTabMenuShown) {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::RightButton && PageControl1->TabBar()->TabAt(at) >= 0)
            PMTabSheets->popup(PageControl1->TabBar()->mapToGlobal(at));
    }
    return TModalDialog::eventFilter(Watched, Event);
}

// --- Page menu of the main window

void TDlgFeldBasis::CollectPages(TDlgFeldUnit& Unit, TMyPageControl* PageControl)
{
    Unit.PageList.clear();
    for (int i = 0; i < PageControl->PageCount(); ++i) {
        TMyTabSheet* page = PageControl->Page(i);
        Unit.PageList.push_back({page->Caption(), page->ImageIndex()});
    }
    Unit.HasPageList = true;
}

void TDlgFeldBasis::FillPagesMenu(TDlgFeldUnit& Unit, QMenu* Item, const std::function<TDlgFeldBasis*()>& Instance)
{
    if (!Unit.HasPageList)
        CollectPages(Unit, Instance()->PageControl1);
    const QList<QAction*> items = Item->actions();
    for (qsizetype i = items.size() - 1; i >= 1; --i) {
        Item->removeAction(items.at(i));
        items.at(i)->deleteLater();
    }
    for (int i = 0; i < int(Unit.PageList.size()); ++i) {
        const TDlgFeldUnit::TPageEntry& entry = Unit.PageList.at(size_t(i));
        QAction* action = Item->addAction(pageIcon(entry.ImageIndex), entry.Caption);
        action->setData(i);
    }
    RethinkHotkeys(Item);
}

void TDlgFeldBasis::RethinkHotkeys(QMenu* Menu)
{
    std::set<QChar> taken;
    // Hot keys set by hand stay as they are.
    for (QAction* action : Menu->actions())
        if (const QChar key = hotkeyOf(action->text()); !key.isNull())
            taken.insert(key);
    for (QAction* action : Menu->actions())
        if (!action->isSeparator() && hotkeyOf(action->text()).isNull())
            action->setText(withHotkey(action->text(), taken));
}
