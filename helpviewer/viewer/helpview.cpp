// The viewer window: tool bar, menu, navigation tabs, browse bar and the topic display of one window class.
#include "helpviewer/viewer/helpview.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/windowclasses.h"
#include "helpviewer/textroutines.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/macrobuttons.h"
#include "helpviewer/viewer/macromenus.h"
#include "helpviewer/viewer/printbuffer.h"
#include "helpviewer/viewer/selecttopic.h"
#include "helpviewer/viewer/shellopen.h"
#include "helpviewer/viewer/viewericons.h"

#include "platform/straightargb.h"
#include "widgets/imgbutton.h"
#include "widgets/modaldialog.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace helpviewer {

namespace {

// The narrowest the topic gets beside the navigation.
constexpr int MinTopicWidth = 290;

QAction* makeAction(QObject* owner, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// A menu entry bound to an action under a caption of its own: it takes the action's picture, visibility and
// enabled state as they change and triggers the action.
QAction* addBoundEntry(QMenu* menu, QAction* action, const QString& caption)
{
    QAction* entry = menu->addAction(caption);
    const auto follow = [entry, action] {
        entry->setIcon(action->icon());
        entry->setVisible(action->isVisible());
        entry->setEnabled(action->isEnabled());
    };
    follow();
    QObject::connect(action, &QAction::changed, entry, follow);
    QObject::connect(entry, &QAction::triggered, action, &QAction::trigger);
    return entry;
}

} // namespace

TFrmHelpView::TFrmHelpView(TFrmMain& main, QWidget* parent) : QMainWindow(parent), FMain(main), FAktTopic(NoTopic())
{
    resize(1005, 462);
    createActions();
    createMenus();
    FMacroMItems = std::make_unique<TMacroMItems>(*this);

    TBTopButtons = new QToolBar(this);
    TBTopButtons->setObjectName(QStringLiteral("TBTopButtons"));
    TBTopButtons->setMovable(false);
    TBTopButtons->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (QAction* action : {AcHideShow, AcTocPrev, AcTocNext, AcBack, AcForward, AcStop, AcRefresh, AcHome, AcFontSize,
                            AcPrint, AcOptions, AcJump1, AcJump2})
        TBTopButtons->addAction(action);
    TBTopButtons->setVisible(false);
    addToolBar(Qt::TopToolBarArea, TBTopButtons);
    // The buttons that do not fit beside each other go on below, rather than into a menu of their own.
    newToolbarRow();
    FToolbarWrap = new QTimer(this);
    FToolbarWrap->setSingleShot(true);
    FToolbarWrap->setInterval(0);
    connect(FToolbarWrap, &QTimer::timeout, this, [this] { wrapToolbar(); });
    for (QAction* action : TBTopButtons->actions())
        connect(action, &QAction::changed, FToolbarWrap, qOverload<>(&QTimer::start));

    Splitter1 = new QSplitter(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    createNavigation();
    PnRight = new QWidget(Splitter1);
    auto* pnRight = PnRight;
    pnRight->setObjectName(QStringLiteral("PnRight"));
    auto* rightLayout = new QVBoxLayout(pnRight);
    rightLayout->setContentsMargins(4, 4, 4, 4);
    createBrowseBar(pnRight);
    rightLayout->addWidget(PnThemes);
    PnUserButtons = new TOrvPanel(pnRight);
    PnUserButtons->setObjectName(QStringLiteral("PnUserButtons"));
    PnUserButtons->setFixedHeight(36);
    PnUserButtons->setVisible(false);
    rightLayout->addWidget(PnUserButtons);
    FTTETopic = new TOrvHTMLEdit(pnRight);
    FTTETopic->setObjectName(QStringLiteral("TTETopic"));
    rightLayout->addWidget(FTTETopic, 1);
    Splitter1->addWidget(PnNavigation);
    Splitter1->addWidget(pnRight);
    // Neither side is dragged away: the topic keeps room to be read beside the navigation.
    Splitter1->setChildrenCollapsible(false);
    pnRight->setMinimumWidth(MinTopicWidth);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({290, 715});
    setCentralWidget(Splitter1);

    FTTETopic->OnBeforeNavigate = [](const QString&, bool& cancel) { cancel = true; };
    FTTETopic->OnPageEvent = [this](const QString& kind, const QVariantMap& data) { pageEvent(kind, data); };
    FTTETopic->OnZoomWheel = [this](int notches) { wheelZoom(notches); };
    connect(FTTETopic, &TOrvHTMLEdit::sourceSet, this, &TFrmHelpView::topicLoaded);
    connect(FTTETopic, &TOrvHTMLEdit::renderProcessLost, this, &TFrmHelpView::renderLost);
    FPrintBuffer = new TPrintBuffer(pnRight);
    connect(FPrintBuffer, &TPrintBuffer::printed, this, [this](bool ok) {
        endPrintWork();
        FPrinter.reset();
        if (!ok)
            FMain.MsgPrintError.ExecuteParams(QStringList{FPrintBuffer->Error()});
        emit printFinished(ok);
    });
    connect(FPrintBuffer, &TPrintBuffer::lost, this, &TFrmHelpView::printLost);
    createPrintStatus();
    // One timer serves the delay of a pop-up and then its timeout.
    FPopupTimer = new QTimer(this);
    FPopupTimer->setSingleShot(true);
    connect(FPopupTimer, &QTimer::timeout, this, [this] {
        if (TFormPopupText* pending = FPendingPopup) {
            FPendingPopup = nullptr;
            buildPopup(pending, FPendingPopupFromEvent);
        } else {
            HidePagePopups();
        }
    });

    AcTocPrev->setEnabled(false);
    AcTocNext->setEnabled(false);
    updateHistoryButtons();
}

TFrmHelpView::~TFrmHelpView()
{
    if (FWinClass && FMain.Model.Options)
        FMain.Model.Options->WriteWindowOptions(FWinClass->Name, WindowOptions());
}

TWindowOptions TFrmHelpView::WindowOptions() const
{
    TWindowOptions options;
    // A hidden window's frame is no longer the window manager's to report: its last shown placement counts
    // (or, for a window never shown, the one it was given).
    options.Geometry = isVisible() || FPlacement.isEmpty() ? saveGeometry() : FPlacement;
    // The single keys repeat the normal placement: left and top of the frame, the size of the window itself.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    options.WinLeft = normal.x() - frameOffset.x();
    options.WinTop = normal.y() - frameOffset.y();
    options.WinWidth = normal.width();
    options.WinHeight = normal.height();
    options.NavVisible = !PnNavigation->isHidden();
    options.NavWidth = PnNavigation->isHidden() ? FNavWidth : PnNavigation->width();
    options.TabIndex = PCNavigation->currentIndex();
    options.WinState = isMaximized() || FMaximizeWhenShown ? 3 : 1;
    options.MarkSearch = FMarkSearch;
    return options;
}

void TFrmHelpView::setVisible(bool visible)
{
    if (!visible && isVisible())
        FPlacement = saveGeometry();
    QMainWindow::setVisible(visible);
}

void TFrmHelpView::setActionTag(QAction* action, int tag)
{
    action->setData(tag);
}

void TFrmHelpView::createActions()
{
    AcHideShow = makeAction(this, "AcHideShow", QStringLiteral("Ausblenden"));
    AcTocPrev = makeAction(this, "AcTocPrev", QStringLiteral("Vorheriges"));
    AcTocNext = makeAction(this, "AcTocNext", QStringLiteral("Nächstes"));
    AcBack = makeAction(this, "AcBack", QStringLiteral("Zurück"));
    AcForward = makeAction(this, "AcForward", QStringLiteral("Vorwärts"));
    AcStop = makeAction(this, "AcStop", QStringLiteral("Abbrechen"));
    AcRefresh = makeAction(this, "AcRefresh", QStringLiteral("Aktualisieren"));
    AcHome = makeAction(this, "AcHome", QStringLiteral("Startseite"));
    AcFontSize = makeAction(this, "AcFontSize", QStringLiteral("Schriftgröße"));
    AcPrint = makeAction(this, "AcPrint", QStringLiteral("Drucken"));
    AcOptions = makeAction(this, "AcOptions", QStringLiteral("Optionen"));
    AcJump1 = makeAction(this, "AcJump1", QStringLiteral("Sprung 1"));
    AcJump2 = makeAction(this, "AcJump2", QStringLiteral("Sprung 2"));
    AcDaDruckvorschau = makeAction(this, "AcDaDruckvorschau", QStringLiteral("Druckvorschau ..."));
    AcBrowseNext = makeAction(this, "AcBrowseNext", QStringLiteral("Nächstes Thema"));
    AcBrowsePrev = makeAction(this, "AcBrowsePrev", QStringLiteral("Vorheriges Thema"));
    const std::pair<QAction*, int> tags[] = {
        {AcHideShow, wbHide},     {AcTocPrev, wbPrevious}, {AcTocNext, wbNext},    {AcBack, wbBack},
        {AcForward, wbForward},   {AcStop, wbStop},        {AcRefresh, wbRefresh}, {AcHome, wbHome},
        {AcFontSize, wbFontSize}, {AcPrint, wbPrint},      {AcOptions, wbOptions}, {AcJump1, wbJump1},
        {AcJump2, wbJump2},       {AcDaDruckvorschau, -1}, {AcBrowseNext, -1},     {AcBrowsePrev, -1}};
    for (const auto& [action, tag] : tags)
        setActionTag(action, tag);
    const std::pair<QAction*, TViewerIcon> icons[] = {{AcHideShow, viHide},      {AcTocPrev, viTocPrev},
                                                      {AcTocNext, viTocNext},    {AcBack, viBack},
                                                      {AcForward, viForward},    {AcStop, viStop},
                                                      {AcRefresh, viRefresh},    {AcHome, viHome},
                                                      {AcFontSize, viFontSize},  {AcPrint, viPrint},
                                                      {AcOptions, viOptions},    {AcJump1, viJump},
                                                      {AcJump2, viJump},         {AcDaDruckvorschau, viPrint},
                                                      {AcBrowseNext, viForward}, {AcBrowsePrev, viBack}};
    for (const auto& [action, icon] : icons)
        action->setIcon(ViewerIcon(icon));
    AcRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Stop and options have no work here.
    for (QAction* off : {AcStop, AcOptions})
        off->setEnabled(false);
    connect(AcPrint, &QAction::triggered, this, &TFrmHelpView::AcPrintExecute);
    connect(AcDaDruckvorschau, &QAction::triggered, this, &TFrmHelpView::PrintPreview);

    connect(AcHideShow, &QAction::triggered, this, [this] {
        if (!PnNavigation->isHidden())
            HideNavigation();
        else
            ShowNavigation();
    });
    connect(AcBack, &QAction::triggered, this, [this] {
        if (FNavHistory.CanDoPrev())
            FMain.ShowTopic(FNavHistory.PrevTopic(), false);
    });
    connect(AcForward, &QAction::triggered, this, [this] {
        if (FNavHistory.CanDoNext())
            FMain.ShowTopic(FNavHistory.NextTopic(), false);
    });
    auto tocStep = [this](TContentItem* item) {
        if (!item)
            return;
        for (QTreeWidgetItemIterator it(TVInhalt); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).value<void*>() == item) {
                FTocSetting = true;
                TVInhalt->setCurrentItem(*it);
                TVInhalt->scrollToItem(*it);
                FTocSetting = false;
                FMain.ShowTopic(item->Topic, true);
                return;
            }
        }
    };
    connect(AcTocPrev, &QAction::triggered, this, [this, tocStep] { tocStep(FTocPrev); });
    connect(AcTocNext, &QAction::triggered, this, [this, tocStep] { tocStep(FTocNext); });
    connect(AcRefresh, &QAction::triggered, this, &TFrmHelpView::refreshTopic);
    connect(AcHome, &QAction::triggered, this, [this] {
        if (!FWinClass || !FWinClass->ExecBtnHome())
            FMain.ShowTopic(FMain.DefaultTopic(), true);
    });
    connect(AcJump1, &QAction::triggered, this, [this] {
        if (FWinClass)
            FWinClass->ExecBtnJump1();
    });
    connect(AcJump2, &QAction::triggered, this, [this] {
        if (FWinClass)
            FWinClass->ExecBtnJump2();
    });
    connect(AcFontSize, &QAction::triggered, this, &TFrmHelpView::fontSizeStep);
    connect(AcBrowseNext, &QAction::triggered, this, [this] {
        if (FSequenz)
            FMain.ShowTopic(FSequenz->BrowseNext(), true);
    });
    connect(AcBrowsePrev, &QAction::triggered, this, [this] {
        if (FSequenz)
            FMain.ShowTopic(FSequenz->BrowsePrev(), true);
    });
}

void TFrmHelpView::createMenus()
{
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    datei->addAction(AcDaDruckvorschau);
    addBoundEntry(datei, AcPrint, QStringLiteral("Drucken ..."));
    datei->addSeparator();
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);

    QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    QAction* kopieren = bearbeiten->addAction(QStringLiteral("Kopieren"));
    kopieren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(kopieren, &QAction::triggered, this, [this] { FTTETopic->triggerPageAction(QWebEnginePage::Copy); });
    QAction* alles = bearbeiten->addAction(QStringLiteral("Alles auswählen"));
    alles->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(alles, &QAction::triggered, this, [this] { FTTETopic->triggerPageAction(QWebEnginePage::SelectAll); });
    bearbeiten->addSeparator();
    bearbeiten->addAction(QStringLiteral("In diesem Thema suchen ..."))->setEnabled(false);
    bearbeiten->addSeparator();
    MnAnmerken = bearbeiten->addAction(QStringLiteral("Anmerken ..."), this, &TFrmHelpView::ShowAnnotate);
    MnAnmerken->setObjectName(QStringLiteral("MnAnmerken"));

    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("Ansicht"));
    ansicht->addAction(QStringLiteral("Navigationsregister"), this, &TFrmHelpView::ShowNavigation);
    ansicht->addSeparator();
    ansicht->addAction(AcStop);
    ansicht->addAction(AcRefresh);
    ansicht->addSeparator();
    MnSuchbegriff = ansicht->addAction(QStringLiteral("Suchbegriff hervorheben"));
    MnSuchbegriff->setObjectName(QStringLiteral("MnSuchbegriff"));
    MnSuchbegriff->setCheckable(true);
    MnSuchbegriff->setChecked(true);
    connect(MnSuchbegriff, &QAction::toggled, this, [this](bool checked) {
        FMarkSearch = checked;
        if (FShowSearch)
            MarkSearchKey(checked);
    });

    QMenu* wechseln = menuBar()->addMenu(QStringLiteral("Wecheln zu"));
    wechseln->addAction(AcBack);
    wechseln->addAction(AcForward);
    addBoundEntry(wechseln, AcTocPrev, QStringLiteral("Vorheriges im Inhalt"));
    addBoundEntry(wechseln, AcTocNext, QStringLiteral("Nächstes im Inhalt"));
    wechseln->addAction(AcHome);
    wechseln->addSeparator();
    wechseln->addAction(AcBrowsePrev);
    wechseln->addAction(AcBrowseNext);

    MnThemen = menuBar()->addMenu(QStringLiteral("Themenreihen"));
    MnThemen->setObjectName(QStringLiteral("MnThemen"));
    const TBrowseSequenzes& sequenzes = FMain.Model.BrowseSequenzes;
    for (int i = 0; i < sequenzes.Count(); ++i) {
        TBrowseSequenz* sequenz = sequenzes.Item(i);
        QAction* entry = MnThemen->addAction(sequenz->Name);
        entry->setCheckable(true);
        entry->setData(QVariant::fromValue<void*>(sequenz));
        connect(entry, &QAction::triggered, this, [this, sequenz] { FMain.ShowTopic(sequenz->StartTopic(), true); });
    }
    MnThemen->menuAction()->setVisible(FMain.Model.HelpFile.ShowBrowseSequences && sequenzes.Count() > 0);

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("?"));
    hilfe->addAction(QStringLiteral("Info ..."), this, &TFrmHelpView::ShowAbout);
    hilfe->addAction(QStringLiteral("Info zum Hilfetext ..."), this, [this] { FMain.ShowInfos(); });

    PMStandard = new QMenu(this);
    PMStandard->setObjectName(QStringLiteral("PMStandard"));
    PMStandard->addAction(AcBack);
    PMStandard->addAction(AcForward);
    PMStandard->addSeparator();
    PMStandard->addAction(alles);
    PMStandard->addSeparator();
    PMStandard->addAction(AcPrint);
    PMStandard->addAction(AcDaDruckvorschau);
    PMStandard->addAction(AcRefresh);
    PMStandard->addSeparator();
    PMStandard->addAction(MnAnmerken);

    PMSelectTopic = new QMenu(this);
    PMSelectTopic->setObjectName(QStringLiteral("PMSelectTopic"));
}

void TFrmHelpView::InitForm(TWindowClass* winClass)
{
    FWinClass = winClass;
    setObjectName(winClass->Name);
    if (winClass->Navigation) {
        for (QAction* action : {AcHideShow, AcTocPrev, AcTocNext, AcBack, AcForward, AcStop, AcRefresh, AcHome,
                                AcFontSize, AcPrint, AcOptions, AcJump1, AcJump2})
            action->setVisible(winClass->ShowButton(action->data().toInt()));
        AcJump1->setText(winClass->Jump1Text);
        AcJump2->setText(winClass->Jump2Text);
    } else {
        HideNavigation();
    }
    FavoritenChanged();
    if (!winClass->ShowMenu)
        menuBar()->setVisible(false);
    const QString caption = winClass->Caption.isEmpty() ? FMain.Model.HelpFile.HelpTitle : winClass->Caption;
    setWindowTitle(ProgramName() + QStringLiteral(" - ") + caption);
    TWindowOptions options;
    if (FMain.Model.Options && FMain.Model.Options->ReadWindowOptions(winClass->Name, options)) {
        SetMarkSearch(options.MarkSearch);
        if (options.TabIndex >= 0 && options.TabIndex < 4)
            PCNavigation->setCurrentIndex(options.TabIndex);
        if (options.Geometry.isEmpty() || !restoreGeometry(options.Geometry)) {
            // A file without the window's own record: the keys give the frame's place and the window's size.
            resize(options.WinWidth, options.WinHeight);
            move(options.WinLeft, options.WinTop);
            if (options.WinState == 3)
                setWindowState(Qt::WindowMaximized);
        }
        KeepOnScreen();
        // Until the window is first shown, what was read is what it would store.
        FPlacement = saveGeometry();
        if (isMaximized()) {
            // A window manager takes the maximised state only from a window on screen: it comes when shown,
            // over the normal placement just restored.
            FMaximizeWhenShown = true;
            setWindowState(windowState() & ~Qt::WindowMaximized);
        }
        if (options.NavWidth > 0) {
            FNavWidth = navWidthWithin(options.NavWidth, width());
            Splitter1->setSizes({FNavWidth, std::max(1, width() - FNavWidth)});
        }
        if (!options.NavVisible)
            HideNavigation();
    } else if (winClass->Width > 0 && winClass->Height > 0) {
        if (!PnNavigation->isHidden()) {
            FNavWidth = navWidthWithin(winClass->NavWidth > 0 ? winClass->NavWidth : 290, winClass->Width);
            Splitter1->setSizes({FNavWidth, winClass->Width});
        }
        setGeometry(winClass->Left, winClass->Top, winClass->Width, winClass->Height);
        KeepOnScreen();
    }
    // Without navigation the bar stays hidden, yet it takes the buttons macros add, for the macros after them.
    TBTopButtons->setVisible(winClass->Navigation);
    wrapToolbar();
}

int TFrmHelpView::navWidthWithin(int navWidth, int windowWidth) const
{
    // A width from a file leaves the topic its room in the window.
    return std::min(navWidth, std::max(1, windowWidth - MinTopicWidth - Splitter1->handleWidth()));
}

void TFrmHelpView::SetMarkSearch(bool value)
{
    FMarkSearch = value;
    MnSuchbegriff->setChecked(value);
}

bool TFrmHelpView::ShowTopic(TTopic* topic, bool addHistory)
{
    if (!topic || topic == NoTopic() || topic->HTMLText().isEmpty())
        return false;
    if (FTTETopic->Busy() && FPendingTopic) {
        // A page is loading: this request replaces the one still waiting for it (a refresh too).
        FPendingTopic = topic;
        FPendingHistory = addHistory;
        FRefreshing = false;
        return true;
    }
    if (FAktTopic != NoTopic()) {
        FAktTopic->ExecLeaveMacros(this);
        FShowSearch = false;
    }
    FAktTopic = topic;
    FPendingTopic = topic;
    FPendingHistory = addHistory;
    FAktTarget.clear();
    FJumpAfterLoad.clear();
    FPopupTimer->stop();
    FPendingPopup = nullptr;
    FTTETopic->SetZoom(FMain.Zoom(), FMain.DefaultZoom());
    FTTETopic->SetSource(topic->HTMLText());
    return true;
}

void TFrmHelpView::refreshTopic()
{
    // The page is made anew from its text and wired as when it was first shown (an engine's reload would leave
    // it without its links); a topic still on its way is shown anyway.
    if (FAktTopic == NoTopic() || FPendingTopic)
        return;
    FRefreshing = true;
    FPendingTopic = FAktTopic;
    FPendingHistory = false;
    FJumpAfterLoad = FAktTarget;
    FMarkAfterLoad = FShowSearch && FMarkSearch;
    FPopupTimer->stop();
    FPendingPopup = nullptr;
    FTTETopic->SetSource(FAktTopic->HTMLText());
}

void TFrmHelpView::topicLoaded()
{
    TTopic* topic = FPendingTopic;
    const bool addHistory = FPendingHistory;
    if (topic != FAktTopic) {
        // Another topic was asked for while this one loaded: show that one now.
        FPendingTopic = nullptr;
        FRefreshing = false;
        FAktTopic->ExecLeaveMacros(this);
        FAktTopic = topic;
        FPendingTopic = topic;
        FTTETopic->SetSource(topic->HTMLText());
        return;
    }
    FPendingTopic = nullptr;
    FReloadedAfterLoss = false;
    // A refreshed page is the topic that was shown: its macros, the history and the navigation stay as they are.
    if (!std::exchange(FRefreshing, false)) {
        TMacroCalls*& fileStart = FMain.Model.Macros.FileStartMacros;
        if (fileStart && fileStart != NoMacroCalls()) {
            TMacroCalls* calls = fileStart;
            fileStart = NoMacroCalls();
            MacroState().FileStartRunning = true;
            calls->ExecMacros(this);
            MacroState().FileStartRunning = false;
        }
        FAktTopic->ExecStartMacros(this);
        if (addHistory)
            FNavHistory.AddTopic(FAktTopic);
        updateHistoryButtons();
        syncContents();
        updateBrowseBar();
        TxtFavAktTopic->setText(FAktTopic->Caption());
        BtnFavHinzufuegen->setEnabled(!TopicListHas(FMain.Favoriten(), FAktTopic));
        PCNavigation->setVisible(true);
    }
    if (const PAnnotateText annotation = FMain.Model.Annotations.FindAnnotation(FAktTopic->TopicNr()))
        FTTETopic->RunAgent(
            QStringLiteral("ttxAgent.insertPaperclip(%1)").arg(JsString(FirstLineEllipsis(annotation->atText))));
    if (FMarkAfterLoad) {
        FMarkAfterLoad = false;
        MarkSearchKey(true);
    }
    if (!FJumpAfterLoad.isEmpty())
        FTTETopic->JumpToTarget(std::exchange(FJumpAfterLoad, QString()));
    emit topicShown(FAktTopic);
}

void TFrmHelpView::renderLost()
{
    const bool reload = !FReloadedAfterLoss && FAktTopic != NoTopic();
    if (reload) {
        FReloadedAfterLoss = true;
        // The topic on its way, else the one shown, loads in a new process.
        if (FPendingTopic && FPendingTopic != FAktTopic) {
            FAktTopic->ExecLeaveMacros(this);
            FAktTopic = FPendingTopic;
        } else {
            if (!FPendingTopic) {
                FPendingTopic = FAktTopic;
                FPendingHistory = false;
            }
            // The reader comes back to the place a jump brought them to.
            if (FJumpAfterLoad.isEmpty())
                FJumpAfterLoad = FAktTarget;
        }
        FTTETopic->SetSource(FAktTopic->HTMLText());
    }
    // A printout still taking the page's parts gets no answer from the process that is gone.
    if (FPrintWork != pwNone && !FPrintBuffer->Working())
        printLost();
    FMain.ShowRenderLost(reload);
}

void TFrmHelpView::updateHistoryButtons()
{
    AcBack->setEnabled(FNavHistory.CanDoPrev());
    AcForward->setEnabled(FNavHistory.CanDoNext());
}

void TFrmHelpView::syncContents()
{
    FTocPrev = nullptr;
    FTocNext = nullptr;
    // A topic listed twice in the contents keeps the entry the reader chose or "Nächstes" reached: another entry
    // of it would move the tree away and lead "Nächstes" back.
    TContentItem* item = nullptr;
    if (const QTreeWidgetItem* chosen = TVInhalt->currentItem())
        if (auto* entry = static_cast<TContentItem*>(chosen->data(0, Qt::UserRole).value<void*>());
            entry && entry->Topic == FAktTopic)
            item = entry;
    if (!item)
        item = FMain.Model.Content.FindItem(FAktTopic);
    if (item) {
        for (QTreeWidgetItemIterator it(TVInhalt); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).value<void*>() != item)
                continue;
            FTocSetting = true;
            TVInhalt->setCurrentItem(*it);
            TVInhalt->scrollToItem(*it);
            FTocSetting = false;
            FMain.Model.Content.GetTocPrevNext(item, FTocPrev, FTocNext);
            break;
        }
    }
    AcTocPrev->setEnabled(FTocPrev != nullptr);
    AcTocNext->setEnabled(FTocNext != nullptr);
}

void TFrmHelpView::createBrowseBar(QWidget* parent)
{
    PnThemes = new QWidget(parent);
    PnThemes->setObjectName(QStringLiteral("PnThemes"));
    PnThemes->setFixedHeight(36);
    auto* themesLayout = new QHBoxLayout(PnThemes);
    themesLayout->setContentsMargins(4, 2, 4, 2);
    themesLayout->addWidget(new QLabel(QStringLiteral("Themenreihe:"), PnThemes));
    TxtBrowseName = new QLabel(PnThemes);
    TxtBrowseName->setObjectName(QStringLiteral("TxtBrowseName"));
    themesLayout->addWidget(TxtBrowseName, 1);
    PnBrowseBtns = new QWidget(PnThemes);
    PnBrowseBtns->setObjectName(QStringLiteral("PnBrowseBtns"));
    auto* buttonsLayout = new QHBoxLayout(PnBrowseBtns);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(2);
    themesLayout->addWidget(PnBrowseBtns, 0, Qt::AlignRight);

    // The buttons' pictures: start, back, next.
    FBrowseImages = std::make_unique<TMyImageList>(nullptr, 16, 16);
    for (const TViewerIcon icon : {viBrowseStart, viBack, viForward})
        FBrowseImages->AddScaled(StraightArgb32(ViewerIcon(icon).pixmap(32, 32).toImage()));
    SetActionImageIndex(AcBrowsePrev, 1);
    SetActionImageIndex(AcBrowseNext, 2);
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* button = new TImgSpeedBtn(PnBrowseBtns);
        button->setObjectName(QString::fromLatin1(name));
        button->SetCaption(caption);
        button->SetEnabledImages(FBrowseImages.get());
        button->setFixedSize(85, 30);
        PnBrowseBtns->layout()->addWidget(button);
        return button;
    };
    BtnBrowseStart = makeButton("BtnBrowseStart", QStringLiteral("Anfang"));
    BtnBrowseStart->SetEnabledIndex(0);
    connect(BtnBrowseStart, &TCustomSpeedBtn::clicked, this, [this] {
        if (FSequenz)
            FMain.ShowTopic(FSequenz->BrowseStart(), true);
    });
    BtnBrowsePrev = makeButton("BtnBrowsePrev", QStringLiteral("Zurück"));
    BtnBrowsePrev->SetAction(AcBrowsePrev);
    BtnBrowseNext = makeButton("BtnBrowseNext", QStringLiteral("Weiter"));
    BtnBrowseNext->SetLayout(blGlyphRight);
    BtnBrowseNext->SetAction(AcBrowseNext);
    PnThemes->setVisible(false);
}

void TFrmHelpView::updateBrowseBar()
{
    for (QAction* entry : MnThemen->actions())
        entry->setChecked(false);
    // A topic of several sequences keeps the one the reader browses along.
    if (!FSequenz || !FSequenz->Contains(FAktTopic))
        FSequenz =
            FMain.Model.HelpFile.ShowBrowseSequences ? FMain.Model.BrowseSequenzes.FindSequenz(FAktTopic) : nullptr;
    TBrowseButtonsState state;
    if (FSequenz) {
        // A topic that stands twice in the sequence keeps the place it was reached at: placed at its first
        // occurrence, "Weiter" would lead back there for ever.
        const int at = FSequenz->Index();
        if (at < 0 || at >= FSequenz->Count() || FSequenz->Item(at) != FAktTopic)
            FSequenz->SetIndex(FAktTopic);
        for (QAction* entry : MnThemen->actions())
            if (entry->data().value<void*>() == FSequenz)
                entry->setChecked(true);
        state = FMain.Model.BrowseSequenzes.ButtonsState(*FSequenz);
        TxtBrowseName->setText(state.Info);
    }
    // The hints are the topics a click leads to; an action's own tool tip would fall back to its caption.
    BtnBrowseStart->setEnabled(state.StartEnabled);
    BtnBrowseStart->setVisible(state.StartVisible);
    BtnBrowseStart->setToolTip(state.StartHint);
    AcBrowsePrev->setEnabled(state.PrevEnabled);
    AcBrowsePrev->setVisible(state.PrevVisible);
    AcBrowsePrev->setToolTip(state.PrevHint);
    BtnBrowsePrev->setToolTip(state.PrevHint);
    AcBrowseNext->setEnabled(state.NextEnabled);
    AcBrowseNext->setVisible(state.NextVisible);
    AcBrowseNext->setToolTip(state.NextHint);
    BtnBrowseNext->setToolTip(state.NextHint);
    PnThemes->setVisible(FSequenz != nullptr);
}

void TFrmHelpView::fontSizeStep()
{
    // Ten percent a press up to the largest size the wheel reaches; a step past it starts again at the screen's
    // own size, as far below it as the step went past.
    const int largest = TOrvHTMLEdit::LargestZoom(FMain.DefaultZoom());
    int zoom = FMain.Zoom() + 10;
    if (zoom > largest)
        zoom -= largest - FMain.DefaultZoom() + 10;
    applyZoom(zoom);
}

void TFrmHelpView::wheelZoom(int notches)
{
    // Ten percent a notch, as "Schriftgröße" steps; a turn past an end of what the display shows stops there.
    const int zoom = std::clamp(FMain.Zoom() + 10 * notches, TOrvHTMLEdit::SmallestZoom(FMain.DefaultZoom()),
                                TOrvHTMLEdit::LargestZoom(FMain.DefaultZoom()));
    if (zoom != FMain.Zoom())
        applyZoom(zoom);
}

void TFrmHelpView::applyZoom(int zoom)
{
    // The program's one zoom: every topic shows with it, and it is stored at the end.
    FMain.SetZoom(zoom);
    FTTETopic->SetZoom(zoom, FMain.DefaultZoom());
    FTTETopic->RunAgent(QStringLiteral("ttxAgent.layoutRegions()"));
}

bool TFrmHelpView::placedNormally() const
{
    return isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The pane's width goes to or comes from the window, not the topic: the topic keeps its place on the screen
// and its width. Frame positions are moved (pos/move), so a window manager's frame never shifts the window.
void TFrmHelpView::HideNavigation()
{
    if (PnNavigation->isHidden())
        return;
    if (isVisible())
        FNavWidth = PnNavigation->width();
    const int w = FNavWidth + Splitter1->handleWidth();
    PnNavigation->setVisible(false);
    FHideShrink = -1;
    if (placedNormally()) {
        // The window's minimum width may keep it from giving up the whole pane: it gives what it can, keeps its
        // right edge, and takes back just that much when the pane shows again. The splitter's minimum counts
        // without the pane only once it is told the pane went.
        Splitter1->updateGeometry();
        if (layout())
            layout()->activate();
        const int newWidth = std::max(width() - w, minimumWidth());
        FHideShrink = width() - newWidth;
        const QPoint at = pos();
        // The buttons take the rows of the narrower window before it shows them.
        wrapToolbar(newWidth);
        resize(newWidth, height());
        move(at.x() + FHideShrink, at.y());
    }
    AcHideShow->setText(QStringLiteral("Einblenden"));
    AcHideShow->setIcon(ViewerIcon(viShow));
}

void TFrmHelpView::ShowNavigation()
{
    if (!PnNavigation->isHidden())
        return;
    const int w = FNavWidth + Splitter1->handleWidth();
    // A window that gave up less than the pane when it was hidden grows by that much; the topic gives up the rest.
    const int grow = FHideShrink >= 0 ? FHideShrink : w;
    FHideShrink = -1;
    const int topicWidth = PnRight->width() - (w - grow);
    PnNavigation->setVisible(true);
    if (placedNormally()) {
        // The window grows to the left by the pane, but never past the left edge of the screen's work area:
        // there it grows to the right instead, up to the area's right edge (or its own, if that lies further),
        // and the topic gives up the rest.
        const QPoint at = pos();
        const int frameExtra = frameGeometry().width() - width();
        int left = at.x() - grow;
        int newWidth = width() + grow;
        const QScreen* screen = this->screen();
        if (screen && left < screen->availableGeometry().left()) {
            const QRect area = screen->availableGeometry();
            left = area.left();
            const int rightLimit = std::max(area.right() + 1, at.x() + frameExtra + width());
            newWidth = std::max(width(), std::min(newWidth, rightLimit - left - frameExtra));
        }
        FPaneWaitsForWidth = newWidth;
        move(left, at.y());
        resize(newWidth, height());
    }
    Splitter1->setSizes({FNavWidth, topicWidth});
    applyNavTarget();
    AcHideShow->setText(QStringLiteral("Ausblenden"));
    AcHideShow->setIcon(ViewerIcon(viHide));
}

void TFrmHelpView::applyNavTarget()
{
    // A window manager resizes later than asked: the pane gets its width once the window has its new one.
    if (FPaneWaitsForWidth <= 0 || PnNavigation->isHidden())
        return;
    Splitter1->setSizes({FNavWidth, std::max(1, Splitter1->width() - FNavWidth - Splitter1->handleWidth())});
    if (width() == FPaneWaitsForWidth)
        FPaneWaitsForWidth = 0;
}

void TFrmHelpView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The frame comes with the window on the screen, from a window manager a moment later: it, too, must fit.
    if (!event->spontaneous())
        for (const int delay : {0, 300})
            QTimer::singleShot(delay, this, [this] {
                if (placedNormally())
                    KeepOnScreen();
            });
    if (FMaximizeWhenShown) {
        FMaximizeWhenShown = false;
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
    }
}

void TFrmHelpView::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    wrapToolbar();
    applyNavTarget();
    layoutUserButtons();
}

QString TFrmHelpView::WindowName() const
{
    return FWinClass ? FWinClass->Name : QStringLiteral("main");
}

void TFrmHelpView::RebuildUserButtons()
{
    const bool flat = FWinClass && FWinClass->UserBtnsFlat;
    const TBtnImgPosition position = FWinClass ? FWinClass->ImagePosition : bipLeft;
    const bool any = MacroBtns().RecreateMacroBtns(
        WindowName(), PnUserButtons,
        [this](TMacroBtn* button) {
            // The button may be gone once its calls ran: only the list is taken from it.
            if (TMacroCalls* calls = button->Macro())
                calls->ExecMacros(this);
        },
        flat, position);
    PnUserButtons->setVisible(any);
    if (PnRight->layout())
        PnRight->layout()->activate();
    layoutUserButtons();
}

QAction* TFrmHelpView::CreateTBButton(const QString& caption, int imageIndex)
{
    auto* action = new QAction(caption, TBTopButtons);
    action->setProperty("imageIndex", imageIndex);
    action->setSeparator(caption == QStringLiteral("|"));
    const TMyImageList& images = *FMain.ILMenu;
    if (!action->isSeparator() && imageIndex >= 0 && imageIndex < images.Count()) {
        QPixmap picture(images.Width(), images.Height());
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        images.Draw(painter, 0, 0, imageIndex, true);
        painter.end();
        action->setIcon(QIcon(picture));
    }
    // After the last button, in whichever row it is.
    QToolBar* last = TBTopButtons;
    for (QToolBar* row : std::as_const(FToolbarRows))
        if (!row->actions().isEmpty())
            last = row;
    last->addAction(action);
    TBTopButtons->setVisible(!FWinClass || FWinClass->Navigation);
    connect(action, &QAction::changed, FToolbarWrap, qOverload<>(&QTimer::start));
    FToolbarWrap->start();
    return action;
}

QToolBar* TFrmHelpView::newToolbarRow()
{
    auto* row = new QToolBar(this);
    row->setObjectName(QStringLiteral("TBTopButtons%1").arg(FToolbarRows.size() + 2));
    row->setMovable(false);
    row->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    row->setVisible(false);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, row);
    FToolbarRows.append(row);
    return row;
}

void TFrmHelpView::wrapToolbar(int forWidth)
{
    QList<QToolBar*> bars{TBTopButtons};
    bars += FToolbarRows;
    QList<QAction*> all;
    for (QToolBar* bar : std::as_const(bars))
        all += bar->actions();
    const auto buttonWidth = [&bars](QAction* action) {
        for (QToolBar* bar : std::as_const(bars))
            if (const QWidget* button = bar->widgetForAction(action))
                return button->sizeHint().width();
        return 0;
    };
    // The room of a row: the window less the bar's frame and margins on both sides.
    const QStyle* style = TBTopButtons->style();
    const int spacing = style->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, TBTopButtons);
    const int border = style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, TBTopButtons)
                       + style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, TBTopButtons);
    const int room = (forWidth >= 0 ? forWidth : width()) - 2 * border;
    // A window without navigation shows no bar: its buttons stay in the first row, for the macros after them.
    QList<QList<QAction*>> rows(1);
    int used = 0;
    for (QAction* action : std::as_const(all)) {
        if (!TBTopButtons->isHidden() && action->isVisible()) {
            const int next = used + buttonWidth(action);
            if (next > room && used > 0) {
                rows.append(QList<QAction*>());
                used = buttonWidth(action) + spacing;
            } else
                used = next + spacing;
        }
        rows.last().append(action);
    }
    while (bars.size() < rows.size())
        bars.append(newToolbarRow());
    bool same = true;
    for (qsizetype i = 0; i < bars.size() && same; ++i) {
        // A row the buttons no longer reach wants none; an emptied list and one never filled count alike (Qt's
        // own comparison would hand the null data of the latter to memcmp).
        const QList<QAction*> shown = bars[i]->actions();
        const QList<QAction*> wanted = rows.value(i);
        same = std::equal(shown.cbegin(), shown.cend(), wanted.cbegin(), wanted.cend());
    }
    if (!same) {
        for (QToolBar* bar : std::as_const(bars))
            for (QAction* action : std::as_const(all))
                bar->removeAction(action);
        for (qsizetype i = 0; i < rows.size(); ++i)
            bars[i]->addActions(rows[i]);
    }
    for (QToolBar* row : std::as_const(FToolbarRows)) {
        const QList<QAction*> below = row->actions();
        row->setVisible(!TBTopButtons->isHidden()
                        && std::any_of(below.begin(), below.end(), [](QAction* a) { return a->isVisible(); }));
    }
}

void TFrmHelpView::layoutUserButtons()
{
    if (PnUserButtons && PnUserButtons->isVisible())
        MacroBtns().ResizeMacroBtns(WindowName(), PnUserButtons, logicalDpiX());
}

void TFrmHelpView::KeepOnScreen()
{
    // The whole frame lies on the screen that shows most of it (else the nearest): the window moves there and
    // shrinks where it is larger than that screen's work area. A maximised window does so with its normal place.
    const bool maximized = isMaximized();
    const QMargins margins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                           frameGeometry().right() - geometry().right(),
                           frameGeometry().bottom() - geometry().bottom());
    const QRect frame = maximized ? normalGeometry().marginsAdded(margins) : frameGeometry();
    const QScreen* screen = nullptr;
    qint64 shown = 0;
    for (const QScreen* candidate : QGuiApplication::screens()) {
        const QRect part = candidate->availableGeometry().intersected(frame);
        if (!part.isEmpty() && qint64(part.width()) * part.height() > shown) {
            shown = qint64(part.width()) * part.height();
            screen = candidate;
        }
    }
    if (!screen)
        screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = frame.size().boundedTo(area.size());
    const QPoint at(std::clamp(frame.x(), area.left(), area.right() - size.width() + 1),
                    std::clamp(frame.y(), area.top(), area.bottom() - size.height() + 1));
    if (at == frame.topLeft() && size == frame.size())
        return;
    const QSize windowSize = size.shrunkBy(margins);
    if (maximized) {
        const Qt::WindowStates state = windowState();
        setWindowState(state & ~Qt::WindowMaximized);
        resize(windowSize);
        move(at);
        setWindowState(state);
    } else {
        resize(windowSize);
        move(at);
    }
}

void TFrmHelpView::GoBack()
{
    AcBack->trigger();
}

QPoint TFrmHelpView::ChoicePoint() const
{
    return FEventPoint.x() >= 0 ? FEventPoint : QCursor::pos();
}

void TFrmHelpView::pageEvent(const QString& kind, const QVariantMap& data)
{
    // The event's place holds while the event is handled: a choice opened later from the tabs opens at the mouse.
    struct TEventPlace {
        QPoint& Point;
        const QPoint Outer;
        ~TEventPlace() { Point = Outer; }
    } place{FEventPoint, FEventPoint};
    // The page reports a click some time after it: one made just before a dialog of ours opened arrives while the
    // dialog holds the window, and must not open a menu or a dialog over it (or run the open one again).
    if (kind != QStringLiteral("hidePopups") && QApplication::activeModalWidget())
        return;
    if (data.contains(QStringLiteral("x")))
        FEventPoint = QPoint(data.value(QStringLiteral("x")).toInt(), data.value(QStringLiteral("y")).toInt());
    if (kind == QStringLiteral("link"))
        LinkClick(data.value(QStringLiteral("code")).toString());
    else if (kind == QStringLiteral("button"))
        ButtonElementClick(data.value(QStringLiteral("id")).toString());
    else if (kind == QStringLiteral("contextmenu"))
        PMStandard->popup(ChoicePoint());
    else if (kind == QStringLiteral("popup"))
        PopupLinkEvent(data.value(QStringLiteral("code")).toString());
    else if (kind == QStringLiteral("hidePopups"))
        HidePagePopups();
    else if (kind == QStringLiteral("paperclip"))
        ShowAnnotate();
}

void TFrmHelpView::showTopicFromHere(TTopic* topic)
{
    FMain.ShowTopic(topic, true);
}

void TFrmHelpView::showTopicAt(TTopic* topic, const QString& target)
{
    if (!FMain.ShowTopic(topic, true) || target.isEmpty())
        return;
    // The topic may belong to another window.
    FMain.FrmHelpView(FMain.WindowClassOf(topic))->JumpToTarget(target);
}

void TFrmHelpView::JumpToTarget(const QString& target)
{
    FAktTarget = target;
    // The page loads in the background: jump once it is there.
    if (FTTETopic->Busy())
        FJumpAfterLoad = target;
    else
        FTTETopic->JumpToTarget(target);
}

void TFrmHelpView::LinkClick(const QString& code)
{
    if (code.isEmpty() || FAktTopic == NoTopic())
        return;
    const QChar kind = code.at(0);
    TTopic* topic = FAktTopic;
    if (kind == QLatin1Char('A') || kind == QLatin1Char('K')) {
        SelectTopic(topic->AorKLinks().FindLink(FirstNumberDef(code.mid(1), -1)));
    } else if (kind == QLatin1Char('R')) {
        SelectTopic(topic->RelTopicsLinks().FindLink(FirstNumberDef(code.mid(1), -1)));
    } else if (kind == QLatin1Char('L')) {
        QString target;
        TTopic* linked = FMain.Model.Topics.GetTopicAndTarget(code, target);
        showTopicAt(linked, target);
    } else if (kind == QLatin1Char('M')) {
        RunMacroLink(code.mid(2));
    } else if (kind == QLatin1Char('E')) {
        OpenAddress(code.mid(1));
    }
}

void TFrmHelpView::RunMacroLink(const QString& macroID)
{
    if (!FMain.Model.Macros.ExecMacro(this, macroID))
        FMain.MsgMacroError.ExecuteParams(
            QStringList{QStringLiteral("Makro #") + macroID, QStringLiteral("Unbekanntes Makro!"), QString()});
}

void TFrmHelpView::ButtonElementClick(const QString& id)
{
    TBtnInfo* info = FMain.Model.BtnInfos.GetInfo(id);
    if (!info)
        return;
    switch (info->ActionKind()) {
    case bakTopic:
        if (TLinkTopic* link = info->LinkTopic())
            showTopicAt(link->Topic, link->Target ? link->Target->Name() : QString());
        break;
    case bakKLink:
    case bakALink: SelectTopic(info->AorKLink()); break;
    case bakRelTopics: SelectTopic(info->RelTopics()); break;
    case bakMacro:
        if (TMacroCalls* calls = info->MacroCalls())
            calls->ExecMacros(this);
        break;
    case bakFormPopup: ShowHtmlPopup(info->FormPopup(), true); break;
    default: break;
    }
}

void TFrmHelpView::CollapseSections()
{
    FTTETopic->RunAgent(QStringLiteral("ttxAgent.collapse()"));
}

void TFrmHelpView::ExpandSections()
{
    FTTETopic->RunAgent(QStringLiteral("ttxAgent.expand()"));
}

void TFrmHelpView::MarkSearchKey(bool mark)
{
    if (!mark) {
        FTTETopic->RunAgent(QStringLiteral("ttxAgent.unmark()"));
        return;
    }
    FTTETopic->RunAgent(
        QStringLiteral("ttxAgent.mark(%1, %2)")
            .arg(JsString(FSearchKey), FSearchExact ? QStringLiteral("true") : QStringLiteral("false")));
}

void TFrmHelpView::closeEvent(QCloseEvent* event)
{
    // An annotation being written or a question open is answered first.
    if (CloseWaitsForDialog(this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (FMain.MainForm() == this)
        FMain.MainViewClose();
}

} // namespace helpviewer
