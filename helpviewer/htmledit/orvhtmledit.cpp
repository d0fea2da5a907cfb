// The topic display: an HTML engine view in browse mode that loads page text, corrects it and reports page events.
#include "helpviewer/htmledit/orvhtmledit.h"

#include "helpviewer/htmledit/htmlspell.h"
#include "helpviewer/htmledit/streamserver.h"

#include <QBuffer>
#include <QChildEvent>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWheelEvent>

#include <algorithm>

namespace helpviewer {

namespace {

// The agent's world: page scripts run in the main world and see neither the agent nor its bridge.
constexpr quint32 AgentWorld = QWebEngineScript::ApplicationWorld;

// Serves the page text of each display under its own URL, so a reload gets the same text again.
class TPageSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    QHash<QString, QByteArray> Pages;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const auto found = Pages.constFind(job->requestUrl().toString());
        if (found == Pages.constEnd()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(*found);
        job->reply("text/html;charset=utf-8", buffer);
    }
};

TPageSchemeHandler& PageSchemeHandler()
{
    static auto* handler = new TPageSchemeHandler; // used by the engine to the end of the program
    return *handler;
}

QWebEngineProfile* TopicProfile()
{
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (!profile->urlSchemeHandler(PageScheme)) {
        profile->installUrlSchemeHandler(PageScheme, &PageSchemeHandler());
        HTMLStreamServer().InstallOn(profile);
    }
    return profile;
}

// The page agent goes with each page, not with the profile: a process started after a lost one gets the
// page's scripts, but not the profile's.
QWebEngineScript PageAgent()
{
    QWebEngineScript agent;
    agent.setName(QStringLiteral("ttxAgent"));
    agent.setSourceCode(PageAgentScript());
    agent.setInjectionPoint(QWebEngineScript::DocumentReady);
    agent.setWorldId(AgentWorld);
    agent.setRunsOnSubFrames(false);
    return agent;
}

int NextPageNumber()
{
    static int number = 0;
    return ++number;
}

} // namespace

QString JsString(const QString& text)
{
    // JSON's string form is a valid script literal; the array's brackets are cut off.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

TPageBridge::TPageBridge(TOrvHTMLEdit* edit) : QObject(edit), FEdit(edit) {}

void TPageBridge::pageEvent(const QString& kind, const QVariantMap& data)
{
    FEdit->DeliverPageEvent(kind, data);
}

TTopicPage::TTopicPage(QWebEngineProfile* profile, TOrvHTMLEdit* edit) : QWebEnginePage(profile, edit), FEdit(edit) {}

bool TTopicPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Frames load as the page says; the main frame changes only through SetSource.
    return !isMainFrame || FEdit->AllowNavigation(url);
}

QWebEnginePage* TTopicPage::createWindow(WebWindowType)
{
    return nullptr;
}

void TTopicPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // Page scripts of help files are not ours to report.
}

TOrvHTMLEdit::TOrvHTMLEdit(QWidget* parent) : QWebEngineView(parent), FChannel(new QWebChannel(this))
{
    auto* page = new TTopicPage(TopicProfile(), this);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    page->scripts().insert(PageAgent());
    FChannel->registerObject(QStringLiteral("viewer"), new TPageBridge(this));
    page->setWebChannel(FChannel, AgentWorld);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(page, &QWebEnginePage::loadFinished, this, &TOrvHTMLEdit::pageLoaded);
    // A process that dies, or cannot start at all, ends so.
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    loadLost();
            });
    for (QObject* child : children())
        if (child->isWidgetType())
            child->installEventFilter(this);
    SetUnspecifiedFontStyles(FHasStyles);
    FAllStyles = FHasStyles;
    FSpellMenu = new TSpellMenu(this);
    FSpellMenu->OnAddWord = [this](const QString& word) { SpellCheckAddWord(word); };
    FSpellMenu->OnDontChange = [this](const QString& word) { SpellCheckDontChange(word); };
    FSpellMenu->OnReplace = [this](const QString& text) { CallEdit(QStringLiteral("spellMenuReplace"), {text}); };
    HtmlEditors().AddItem(this);
    FSpellTimer = new QTimer(this);
    FSpellTimer->setInterval(1000);
    connect(FSpellTimer, &QTimer::timeout, this, [this] {
        FSpellTimer->stop();
        if (FSpellCheck)
            SpellCheckDocument(true, true);
    });
}

TOrvHTMLEdit::~TOrvHTMLEdit()
{
    *FAlive = false;
    HtmlEditors().DelItem(this);
    PageSchemeHandler().Pages.remove(FPageUrl.toString());
}

void TOrvHTMLEdit::SetSource(const QString& html)
{
    PageSchemeHandler().Pages.remove(FPageUrl.toString());
    FSource = html;
    FPageUrl = QUrl(QStringLiteral("%1://topic/%2").arg(QString::fromLatin1(PageScheme)).arg(NextPageNumber()));
    PageSchemeHandler().Pages.insert(FPageUrl.toString(), html.toUtf8());
    FBusy = true;
    prepareEditLayer();
    page()->load(FPageUrl);
}

void TOrvHTMLEdit::prepareEditLayer()
{
    // In edit mode design mode and the mark rules are set up as soon as the document exists, before the parser
    // adds content: set later, they made the engine style, shape and lay out the page again. The edit layer
    // comes with the ready document.
    QWebEngineScriptCollection& scripts = page()->scripts();
    for (const QString& name : {QStringLiteral("ttxEditRules"), QStringLiteral("ttxEditEarly")}) {
        for (const QWebEngineScript& early : scripts.find(name))
            scripts.remove(early);
    }
    if (FBrowseMode)
        return;
    const QString options = jsonOptions();
    const auto insert = [&](const QString& name, const QString& source, const QString& layer,
                            QWebEngineScript::InjectionPoint point) {
        QWebEngineScript script;
        script.setName(name);
        script.setSourceCode(source + QStringLiteral("\n(window.%1 && %1.prepare(%2));").arg(layer, options));
        script.setInjectionPoint(point);
        script.setWorldId(AgentWorld);
        script.setRunsOnSubFrames(false);
        scripts.insert(script);
    };
    insert(QStringLiteral("ttxEditRules"), EditRulesScript(), QStringLiteral("ttxEditRules"),
           QWebEngineScript::DocumentCreation);
    insert(QStringLiteral("ttxEditEarly"), EditAgentScript(), QStringLiteral("ttxEdit"),
           QWebEngineScript::DocumentReady);
}

QString TOrvHTMLEdit::jsonOptions() const
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(editOptions())).toJson(QJsonDocument::Compact));
}

bool TOrvHTMLEdit::AllowNavigation(const QUrl& url)
{
    if (url == FPageUrl)
        return true;
    if (url.toString().toLower() == QStringLiteral("javascript:;"))
        return false;
    bool cancel = true;
    if (OnBeforeNavigate)
        OnBeforeNavigate(url.toString(), cancel);
    return !cancel;
}

void TOrvHTMLEdit::pageLoaded(bool)
{
    if (!FBusy)
        return;
    // The page may have been replaced meanwhile; only the wiring of the current one ends the load.
    const QUrl loaded = FPageUrl;
    const auto finished = [this, loaded] {
        if (loaded != FPageUrl)
            return;
        emit sourceSet();
        runLoadDone();
    };
    if (FBrowseMode) {
        wireAgent(QStringLiteral("ttxAgent.wire()"), loaded, [this, loaded, finished](const QVariant&) {
            if (loaded != FPageUrl || !FBusy)
                return;
            FBusy = false;
            if (OnSetSource)
                OnSetSource();
            finished();
        });
        return;
    }
    // The edit layer came with the document and starts in the same call as the wiring (one trip to the page
    // less); where the document's script did not run, it is loaded now and started after OnSetSource.
    wireAgent(QStringLiteral("(ttxAgent.wire(), window.ttxEdit ? ttxEdit.start(%1) : false)").arg(jsonOptions()),
              loaded, [this, loaded, finished](const QVariant& started) {
                  if (loaded != FPageUrl || !FBusy)
                      return;
                  FBusy = false;
                  if (started.toBool()) {
                      if (OnSetSource)
                          OnSetSource();
                      finished();
                      return;
                  }
                  // Calls run in order: the edit layer is there before OnSetSource's handlers ask it anything.
                  page()->runJavaScript(EditAgentScript(), AgentWorld);
                  if (OnSetSource)
                      OnSetSource();
                  CallEdit(QStringLiteral("start"), {editOptions()}, [finished](const QVariant&) { finished(); });
              });
}

void TOrvHTMLEdit::wireAgent(const QString& call, const QUrl& loaded, const std::function<void(const QVariant&)>& done)
{
    // Every page gets the agent as its document gets ready, but one that came in a new process after the last
    // one was lost can miss it: the wiring then finds no agent, and the agent is run before it is wired again.
    RunAgent(call, [this, call, loaded, done](const QVariant& wired) {
        if (wired.isValid() || loaded != FPageUrl || !FBusy) {
            done(wired);
            return;
        }
        page()->runJavaScript(PageAgentScript(), AgentWorld);
        RunAgent(call, done);
    });
}

void TOrvHTMLEdit::loadLost()
{
    // The wiring's answer never comes from a process that is gone.
    FBusy = false;
    emit renderProcessLost();
}

void TOrvHTMLEdit::runLoadDone()
{
    if (!FLoadDone)
        return;
    auto done = std::move(FLoadDone);
    FLoadDone = {};
    done();
}

void TOrvHTMLEdit::SetBrowseMode(bool value)
{
    if (value == FBrowseMode)
        return;
    FBrowseMode = value;
    if (!FPageUrl.isEmpty())
        SetSource(FSource);
}

void TOrvHTMLEdit::RunAgent(const QString& call, const std::function<void(const QVariant&)>& done)
{
    // The agent is injected when the document is ready; a call made earlier waits for it.
    const QString script = QStringLiteral("(window.ttxAgent ? %1 : null)").arg(call);
    if (done)
        page()->runJavaScript(script, AgentWorld, whileAlive(done));
    else
        page()->runJavaScript(script, AgentWorld);
}

std::function<void(const QVariant&)> TOrvHTMLEdit::whileAlive(const std::function<void(const QVariant&)>& done) const
{
    return [alive = FAlive, done](const QVariant& result) {
        if (*alive)
            done(result);
    };
}

void TOrvHTMLEdit::JumpToTarget(const QString& name)
{
    if (FBrowseMode) {
        RunAgent(QStringLiteral("ttxAgent.jump(%1)").arg(JsString(name)));
        return;
    }
    setFocus();
    CallEdit(QStringLiteral("jumpToTarget"), {name});
}

void TOrvHTMLEdit::CallEdit(const QString& function, const QVariantList& args,
                            const std::function<void(const QVariant&)>& done)
{
    if (FBrowseMode) {
        if (done)
            done(QVariant());
        return;
    }
    // JSON is a valid script form of the arguments; the array's brackets are cut off.
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    const QString call = QStringLiteral("(window.ttxEdit ? ttxEdit.%1(%2) : null)")
                             .arg(function, QString::fromUtf8(json.mid(1, json.size() - 2)));
    if (done)
        page()->runJavaScript(call, AgentWorld, whileAlive(done));
    else
        page()->runJavaScript(call, AgentWorld);
}

void TOrvHTMLEdit::SetZoom(int zoom, int defaultZoom)
{
    if (ZoomShowable(zoom, defaultZoom))
        setZoomFactor(double(zoom) / double(defaultZoom));
}

void TOrvHTMLEdit::childEvent(QChildEvent* event)
{
    QWebEngineView::childEvent(event);
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool TOrvHTMLEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && OnZoomWheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            FZoomWheelRest += wheel->angleDelta().y();
            const int notches = FZoomWheelRest / QWheelEvent::DefaultDeltasPerStep;
            FZoomWheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
            if (notches != 0)
                OnZoomWheel(notches);
            wheel->accept();
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}

namespace {

// The engine scales pages from a quarter to five times their size.
constexpr int SmallestZoomDivisor = 4;
constexpr int LargestZoomFactor = 5;

} // namespace

bool TOrvHTMLEdit::ZoomShowable(int zoom, int defaultZoom)
{
    return defaultZoom > 0 && zoom >= SmallestZoom(defaultZoom) && zoom <= LargestZoom(defaultZoom);
}

int TOrvHTMLEdit::SmallestZoom(int defaultZoom)
{
    return std::max(1, (defaultZoom + SmallestZoomDivisor - 1) / SmallestZoomDivisor);
}

int TOrvHTMLEdit::LargestZoom(int defaultZoom)
{
    return defaultZoom * LargestZoomFactor;
}

void TOrvHTMLEdit::DeliverPageEvent(const QString& kind, const QVariantMap& data)
{
    if (!FBrowseMode)
        deliverEditEvent(kind, data);
    if (OnPageEvent)
        OnPageEvent(kind, data);
}

} // namespace helpviewer
