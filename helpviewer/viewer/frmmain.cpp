// The viewer's hidden main form: start-up, the program-wide road to a topic, the control channel and messages.
#include "helpviewer/viewer/frmmain.h"

#include "widgets/myimagelist.h"

#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/model/windowclasses.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/macrobuttons.h"
#include "helpviewer/viewer/macroroutines.h"
#include "helpviewer/viewer/selecttopic.h"
#include "helpviewer/viewer/shellopen.h"
#include "helpviewer/viewer/viewericons.h"

#include "foundation/formhelpers.h"
#include "foundation/systemservices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <utility>

namespace helpviewer {

int ScreenZoom(int dpi)
{
    return int(std::nearbyint(double(dpi) * 100.0 / 96.0));
}

TFrmMain::TFrmMain(const TViewerParams& params, QObject* parent) : QObject(parent), FParams(params)
{
    setupDialogs();
    Resources = std::make_unique<THelpResources>(Model.HelpFile);
    // The schemes' sources, in the order the engine is told of them; "link" never serves anything.
    THTMLStreamServer& server = HTMLStreamServer();
    server.SetSources(
        {{QStringLiteral("image"), [this](const QString& name) { return ImageStream(name); }},
         {QStringLiteral("style"), [this](const QString& name) { return Resources->Styles.GetStream(name); }},
         {QStringLiteral("script"), [this](const QString& name) { return Resources->Scripts.GetStream(name); }},
         {QStringLiteral("link"), [](const QString&) -> QIODevice* { return nullptr; }}});
    TWindowClass::ShowTopicNr = [this](TWindowClass&, int topicNr) { return ShowTopic(topicNr); };
    TWindowClass::OpenUrl = [](const QString& address) { OpenAddress(address); };
    BindMacroRoutines();
    ILMButtonsE = std::make_unique<TMyImageList>(nullptr, 16, 16);
    ILMButtonsD = std::make_unique<TMyImageList>(nullptr, 16, 16);
    ILMenu = std::make_unique<TMyImageList>(nullptr, 16, 16);
    MacroBtns().SetImageLists(ILMButtonsE.get(), ILMButtonsD.get());
    MacroState().RebuildUserButtons = [](QObject* sender) {
        if (auto* view = qobject_cast<TFrmHelpView*>(sender))
            view->RebuildUserButtons();
    };
    MacroState().ShowMacroError = [this](const QString& name, const QString& error, const QString& params) {
        ShowMacroError(name, error, params);
    };
    FWaitTimer.setSingleShot(false);
    connect(&FWaitTimer, &QTimer::timeout, this, &TFrmMain::handleWaiting);
    FRenderLostTimer.setSingleShot(true);
    FRenderLostTimer.setInterval(300);
    connect(&FRenderLostTimer, &QTimer::timeout, this, &TFrmMain::tellRenderLost);
}

QIODevice* TFrmMain::ImageStream(const QString& name)
{
    if (QIODevice* stream = Resources->Images.GetStream(name))
        return stream;
    // The paper clip is the program's own when the help file brings none.
    if (name.compare(QStringLiteral("NotePin.png"), Qt::CaseInsensitive) == 0) {
        if (!FNotePin.isOpen()) {
            FNotePin.setData(NotePinPng());
            FNotePin.open(QIODevice::ReadOnly);
        }
        return &FNotePin;
    }
    return nullptr;
}

TFrmMain::~TFrmMain()
{
    HTMLStreamServer().SetSources({});
    MacroBtns().SetImageLists(nullptr, nullptr);
    TWindowClass::ShowTopicNr = nullptr;
    TWindowClass::OpenUrl = nullptr;
    MacroState().ShowMacroError = nullptr;
    MacroState().RebuildUserButtons = nullptr;
    if (FMainForm && MainForm() == FMainForm)
        SetMainForm(nullptr);
    FViews.clear();
}

void TFrmMain::setupDialogs()
{
    auto setup = [](TExtDialog& dialog, TMsgDlgType type, const QString& title, const QStringList& lines) {
        dialog.SetDialogType(type);
        if (!title.isEmpty())
            dialog.SetTitle(title);
        dialog.SetInfo(lines);
        dialog.SetAlignment(::taCenter);
        // Over the viewer window the reader works in (else the main viewer window), not the screen's centre.
        dialog.SetPosition(poActiveCenter);
    };
    const QString program = ProgramName();
    setup(MsgNoFileParam, mtCustom, program,
          {QStringLiteral("Es wurde keine Hilfedatei angegeben."), QString(),
           QStringLiteral("Der Viewer wird automatisch beendet.")});
    setup(MsgFileNotFound, mtInformation, program, HelpFileErrorLines(hfeNoFileFound, QStringLiteral("%s")));
    setup(MsgNoHelpFile, mtInformation, program, HelpFileErrorLines(hfeNoHelpFile, QStringLiteral("%s")));
    setup(MsgWrongVersion, mtError, program, HelpFileErrorLines(hfeWrongVers, QStringLiteral("%s")));
    setup(MsgNoContext, mtError, QStringLiteral("Fehler!"),
          {QStringLiteral("Es konnte kein Thema mit der"), QStringLiteral("Kontext-Nummer %d "),
           QStringLiteral("gefunden werden.")});
    setup(MsgNoKeyword, mtError, QStringLiteral("Fehler!"),
          {QStringLiteral("Es konnte kein Thema mit dem"), QStringLiteral("Namen \"%s\""),
           QStringLiteral("gefunden werden.")});
    setup(MsgMacroError, mtWarning, QStringLiteral("Makro-Fehler:"),
          {QStringLiteral("Das Makro \"%s\" erzeugte folgenden Fehler:"), QStringLiteral("%s"), QString(),
           QStringLiteral("Parameter: %s")});
    setup(DlgInfos, mtInformation, QStringLiteral("Informationen zum Hilfetext:"),
          {QStringLiteral("%s%sHilfetext erstellt mit:"), QStringLiteral("Orvel's Tutorix %s"), QStringLiteral("%s")});
    setup(MsgLinkNoKeywords, mtCustom, QString(), {QStringLiteral("Dieser Link ist nicht mit Themen verbunden.")});
    setup(DlgFavLoeschen, mtConfirmation, QStringLiteral("Entfernen?"),
          {QStringLiteral("Soll das Thema"), QStringLiteral("\"%s\""),
           QStringLiteral("wirklich aus der Liste der Favoriten entfernt werden?")});
    DlgFavLoeschen.SetBtnSystem({mbYes, mbNo});
    DlgFavLoeschen.SetBtnDefault(2);
    setup(MsgNotFound, mtCustom, QStringLiteral("Suche ..."), {QStringLiteral("Es wurden keine Themen gefunden!")});
    // Its lines are set for the page in question before it shows.
    setup(MsgNoPage, mtError, QStringLiteral("Fehler!"), {});
    setup(MsgAnnotationNotSaved, mtError, QStringLiteral("Fehler!"),
          {QStringLiteral("Die Anmerkung konnte nicht gespeichert werden:"), QStringLiteral("\"%s\"")});
    setup(MsgRenderLost, mtError, QStringLiteral("Fehler!"),
          {QStringLiteral("Die Anzeige des Themas wurde unerwartet beendet"),
           QStringLiteral("oder konnte nicht gestartet werden."), QString(), QStringLiteral("%s")});
    setup(MsgPrintBusy, mtInformation, QStringLiteral("Drucken"),
          {QStringLiteral("%s"), QString(), QStringLiteral("Bitte warten Sie, bis das fertig ist, oder klicken Sie"),
           QStringLiteral("in der Statuszeile auf \"Abbrechen\".")});
    setup(MsgPrintLost, mtError, QStringLiteral("Fehler!"),
          {QStringLiteral("%s wurde abgebrochen:"),
           QStringLiteral("die Aufbereitung der Seiten wurde unerwartet beendet."), QString(),
           QStringLiteral("Sie können es gleich noch einmal versuchen.")});
    setup(MsgPrintError, mtWarning, QStringLiteral("Drucken"), {QStringLiteral("%s")});
    // Its lines are set for the topics in question before it shows.
    setup(MsgTopicsLeftOut, mtWarning, QStringLiteral("Drucken"), {});
}

bool TFrmMain::Start()
{
    if (FParams.HelpFile.isEmpty()) {
        MsgNoFileParam.SetTitle(ProgramName());
        MsgNoFileParam.Execute();
        return false;
    }
    if (!FParams.ParentProg.isEmpty()) {
        // A viewer of this program that already runs takes the request; a new one starts only when none answers.
        if (TControlChannel::HandOver(FParams.ParentProg, StartMessage()) > 0) {
            FHandedOver = true;
            return false;
        }
        FChannel = std::make_unique<TControlChannel>();
        FChannel->Accepts = [this](const TChannelMessage& message) { return AcceptsFile(message.File); };
        if (FChannel->Listen(FParams.ParentProg, QCoreApplication::applicationPid())) {
            // Queued: a command may close windows, which must not happen inside the socket's own handler.
            connect(FChannel.get(), &TControlChannel::MessageReceived, this, &TFrmMain::HandleMessage,
                    Qt::QueuedConnection);
        } else {
            FChannel.reset();
        }
    }
    return true;
}

TChannelMessage TFrmMain::StartMessage() const
{
    TChannelMessage message;
    message.File = QFileInfo(FParams.HelpFile).absoluteFilePath();
    if (FParams.HasContext()) {
        message.Command = vcShowContext;
        message.Context = FParams.Context;
    } else if (!FParams.Keyword.isEmpty()) {
        message.Command = vcShowKeyword;
        message.Keyword = FParams.Keyword;
    } else {
        message.Command = vcActivate;
    }
    return message;
}

bool TFrmMain::AcceptsFile(const QString& fileName) const
{
    if (fileName.isEmpty())
        return true;
    const auto same = [](const QString& a, const QString& b) {
        const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
        return !ca.isEmpty() ? ca == cb : QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    return same(fileName, FParams.HelpFile);
}

bool TFrmMain::OpenHelpFile(const QString& fileName)
{
    if (!Model.OpenHelpFile(fileName)) {
        TExtDialog* dialog = nullptr;
        switch (Model.HelpFile.LastError()) {
        case hfeNoFileFound: dialog = &MsgFileNotFound; break;
        case hfeWrongVers: dialog = &MsgWrongVersion; break;
        case hfeNoHelpFile:
        case hfeNoError:
            // A damaged data stream is as much "no help file" as a bad container: the reader is told, not
            // left with a viewer that silently never appears.
            dialog = &MsgNoHelpFile;
            break;
        }
        dialog->SetTitle(ProgramName());
        dialog->ExecuteParams(QStringList{fileName});
        return false;
    }
    Resources = std::make_unique<THelpResources>(Model.HelpFile);
    return true;
}

TTopic* TFrmMain::DefaultTopic() const
{
    TTopic* topic = Model.Topics.DefaultTopic();
    if (topic == NoTopic() && Model.Topics.Count() > 0)
        topic = Model.Topics.Item(0);
    return topic;
}

namespace {

bool hasPage(TTopic* topic)
{
    return topic && topic != NoTopic() && !topic->HTMLText().isEmpty();
}

} // namespace

TTopic* TFrmMain::StartTopic()
{
    // A topic that exists but whose page cannot be shown is reported as such; the default topic follows.
    if (FParams.HasContext()) {
        TTopic* topic = Model.Topics.FindTopic(FParams.Context);
        if (hasPage(topic))
            return topic;
        if (topic == NoTopic())
            MsgNoContext.ExecuteParams(TConstArray{TVarRec(FParams.Context)});
        else
            ShowPageError(FToldStartTopic = topic);
        return DefaultTopic();
    }
    if (!FParams.Keyword.isEmpty()) {
        TTopic* topic = Model.Topics.FindTopic(FParams.Keyword);
        if (hasPage(topic))
            return topic;
        if (topic == NoTopic())
            MsgNoKeyword.ExecuteParams(QStringList{FParams.Keyword});
        else
            ShowPageError(FToldStartTopic = topic);
    }
    return DefaultTopic();
}

void TFrmMain::ShowPageError(TTopic* topic)
{
    MsgNoPage.SetInfo(TopicPageErrorLines(topic->PageError(), topic->Caption(), topic->PageSize()));
    MsgNoPage.Execute();
}

bool TFrmMain::FirstIdle()
{
    UpdateScreenDpi(QPoint(0, 0));
    FDefaultZoom = ScreenZoom(ScreenDpi());
    Model.Zoom = FDefaultZoom;
    if (!OpenHelpFile(FParams.HelpFile))
        return false;
    // A stored zoom the display cannot show would leave the pages as they are and "Schriftgröße" without effect
    // for dozens of clicks: the screen's zoom takes its place.
    if (!TOrvHTMLEdit::ZoomShowable(Model.Zoom, FDefaultZoom))
        Model.Zoom = FDefaultZoom;
    TTopic* start = StartTopic();
    TWindowClass* winClass = WindowClassOf(start);
    if (start == DefaultTopic() && winClass->DefaultTopic > 0 && hasPage(Model.Topics.GetTopic(winClass->DefaultTopic)))
        start = Model.Topics.GetTopic(winClass->DefaultTopic);
    if (!hasPage(start)) {
        // The default page is missing or damaged: the first topic with a page stands in, and the reader is told.
        TTopic* standIn = NoTopic();
        for (int i = 0; i < Model.Topics.Count() && standIn == NoTopic(); ++i)
            if (hasPage(Model.Topics.Item(i)))
                standIn = Model.Topics.Item(i);
        if (standIn != NoTopic() && start != NoTopic() && start != FToldStartTopic)
            ShowPageError(start);
        start = standIn;
    }
    if (start == NoTopic()) {
        // Nothing to show: the reader is told, and the viewer ends instead of running without a window.
        MsgNoHelpFile.SetTitle(ProgramName());
        MsgNoHelpFile.ExecuteParams(QStringList{FParams.HelpFile});
        return false;
    }
    FMainForm = FrmHelpView(WindowClassOf(start));
    SetMainForm(FMainForm);
    ShowTopic(start, true);
    return true;
}

TWindowClass* TFrmMain::WindowClassOf(TTopic* topic)
{
    if (topic && topic != NoTopic() && topic->WinClass())
        return topic->WinClass();
    if (TWindowClass* standard = Model.WindowClasses.StandardWindowClass())
        return standard;
    // The file has no class 0: a plain window of class 0 stands in for it.
    if (!FFallbackClass) {
        FFallbackClass = std::make_unique<TWindowClass>();
        FFallbackClass->SetDefaults();
        FFallbackClass->Name = QStringLiteral("Standard");
    }
    return FFallbackClass.get();
}

TFrmHelpView* TFrmMain::FrmHelpView(TWindowClass* winClass)
{
    auto& view = FViews[winClass];
    if (!view) {
        view = std::make_unique<TFrmHelpView>(*this);
        view->InitForm(winClass);
    }
    return view.get();
}

TFrmHelpView* TFrmMain::ExistingView(TWindowClass* winClass) const
{
    const auto found = FViews.find(winClass);
    return found == FViews.end() ? nullptr : found->second.get();
}

bool TFrmMain::ShowTopic(TTopic* topic, bool addHistory)
{
    if (!topic || topic == NoTopic())
        return false;
    if (topic->HTMLText().isEmpty()) {
        ShowPageError(topic);
        return false;
    }
    FAktWinClass = WindowClassOf(topic);
    TFrmHelpView* view = FrmHelpView(FAktWinClass);
    if (!FMainForm)
        FMainForm = view;
    const bool shown = view->ShowTopic(topic, addHistory);
    // A window the reader minimised comes back for the topic, as it was before.
    if (view->isMinimized())
        view->setWindowState(view->windowState() & ~Qt::WindowMinimized);
    view->show();
    view->raise();
    view->activateWindow();
    return shown;
}

bool TFrmMain::ShowTopic(int topicNr)
{
    TTopic* topic = Model.Topics.GetTopic(topicNr);
    return topic != NoTopic() && ShowTopic(topic, true);
}

void TFrmMain::ShowContext(int contextNr)
{
    TTopic* topic = Model.Topics.FindTopic(contextNr);
    if (topic == NoTopic())
        MsgNoContext.ExecuteParams(TConstArray{TVarRec(contextNr)});
    else
        ShowTopic(topic, true);
}

void TFrmMain::ShowKeyword(const QString& keyword)
{
    TTopic* topic = Model.Topics.FindTopic(keyword);
    if (topic == NoTopic())
        MsgNoKeyword.ExecuteParams(QStringList{keyword});
    else
        ShowTopic(topic, true);
}

void TFrmMain::HandleMessage(const TChannelMessage& message)
{
    FWaiting.append(message);
    handleWaiting();
}

void TFrmMain::handleWaiting()
{
    // While a box is open a command waits for it to close, so boxes never stack.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        if (!FWaitTimer.isActive())
            FWaitTimer.start(100);
        return;
    }
    FWaitTimer.stop();
    while (!FWaiting.isEmpty() && !FFinished) {
        const TChannelMessage message = FWaiting.takeFirst();
        if (FMainForm) {
            // A minimised window comes back as it was before; a maximised one stays maximised.
            if (FMainForm->isMinimized())
                FMainForm->setWindowState(FMainForm->windowState() & ~Qt::WindowMinimized);
            FMainForm->show();
            FMainForm->raise();
            FMainForm->activateWindow();
            // The reader asked for help: the window comes back whole on the screen, wherever it was left.
            FMainForm->KeepOnScreen();
        }
        switch (message.Command) {
        case vcShowContext: ShowContext(message.Context); break;
        case vcClose: MainViewClose(); break;
        case vcShowKeyword: ShowKeyword(message.Keyword); break;
        default: break;
        }
        // So does the other class's window that shows the topic.
        if (TFrmHelpView* view = ExistingView(FAktWinClass);
            view && view != FMainForm && view->isVisible() && !FFinished)
            view->KeepOnScreen();
        if (QApplication::activeModalWidget()) {
            FWaitTimer.start(100);
            return;
        }
    }
}

void TFrmMain::MainViewClose()
{
    if (FFinished)
        return;
    FFinished = true;
    StoreZoom();
    for (auto& [winClass, view] : FViews)
        view->hide();
    emit finished();
}

void TFrmMain::StoreZoom()
{
    if (Model.Options)
        Model.Options->WriteZoomOption(Model.Zoom);
}

void TFrmMain::CloseSecondarys()
{
    for (auto& [winClass, view] : FViews)
        if (view.get() != FMainForm)
            view->close();
}

TTopicList& TFrmMain::Favoriten()
{
    if (!FFavoriten) {
        FFavoriten = std::make_unique<TTopicList>();
        if (Model.Options)
            Model.Options->ReadFavorites(Model.Topics, *FFavoriten);
    }
    return *FFavoriten;
}

void TFrmMain::StoreFavoriten()
{
    if (Model.Options)
        Model.Options->WriteFavorites(Model.Topics, Favoriten());
}

void TFrmMain::FavoritenChanged()
{
    for (auto& [winClass, view] : FViews)
        view->FavoritenChanged();
}

void TFrmMain::ShowMacroError(const QString& macroName, const QString& errorMsg, const QString& params)
{
    if (MacroState().ShowMacroWarnings)
        MsgMacroError.ExecuteParams(QStringList{macroName, errorMsg, params});
}

void TFrmMain::ShowRenderLost(bool reloading)
{
    // Every window reports the loss of its page's process, and one failure can end the processes of all windows,
    // each told apart: the reports of a short while, and those that come while the box is open, make one box, and
    // a reload that fails is told after it.
    if (reloading && FRenderLostOpen == RenderLostReloadOpen)
        return;
    (reloading ? FRenderLostReload : FRenderLostFailed) = true;
    if (FRenderLostOpen == RenderLostClosed && !FRenderLostTimer.isActive())
        FRenderLostTimer.start();
}

void TFrmMain::tellRenderLost()
{
    for (;;) {
        QString text;
        if (std::exchange(FRenderLostReload, false)) {
            FRenderLostOpen = RenderLostReloadOpen;
            text = QStringLiteral("Das Thema wird neu geladen.");
        } else if (std::exchange(FRenderLostFailed, false)) {
            FRenderLostOpen = RenderLostFailedOpen;
            text = QStringLiteral("Das Thema kann nicht angezeigt werden.");
        } else {
            break;
        }
        MsgRenderLost.ExecuteParams(QStringList{text});
    }
    FRenderLostOpen = RenderLostClosed;
}

QString TFrmMain::Homepage() const
{
    const TViewerIniFile settings(QDir(Model.UserDataFolder).filePath(QStringLiteral("TtxViewer.ini")));
    const QString address =
        settings.ReadString(QStringLiteral("about"), QStringLiteral("Homepage"), QString()).trimmed();
    return address.isEmpty() ? QString::fromLatin1(DefaultHomepage) : address;
}

void TFrmMain::ShowInfos()
{
    THelpFile& file = Model.HelpFile;
    QString first, second;
    if (!file.InfoTexts[0].isEmpty()) {
        first = QStringLiteral("Hilfetext:\r") + file.InfoTexts[0] + QLatin1Char('\r');
        const QString& a = file.InfoTexts[1];
        const QString& b = file.InfoTexts[2];
        if (!a.isEmpty() && !b.isEmpty())
            second = QStringLiteral("Stand: ") + a + QStringLiteral(" / ") + b + QStringLiteral("\r\r");
        else if (!a.isEmpty())
            second = QStringLiteral("Version: ") + a + QStringLiteral("\r\r");
        else if (!b.isEmpty())
            second = QStringLiteral("Datum: ") + b + QStringLiteral("\r\r");
        else
            second = QStringLiteral("\r");
    }
    if (file.InfoTexts[3].isEmpty())
        file.InfoTexts[3] = QStringLiteral("1.0");
    if (file.InfoTexts[4].isEmpty())
        file.InfoTexts[4] = QStringLiteral("Alle Rechte vorbehalten.");
    DlgInfos.ExecuteParams(QStringList{first, second, file.InfoTexts[3], file.InfoTexts[4]});
}

} // namespace helpviewer
