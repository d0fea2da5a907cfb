// The topic display: an HTML engine view in browse mode that loads page text, corrects it and reports page events.
#pragma once

#include <QString>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

class QWebChannel;

namespace helpviewer {

class TOrvHTMLEdit;

// What the page agent reports of the page (called from the agent's isolated world only).
class TPageBridge : public QObject {
    Q_OBJECT
public:
    explicit TPageBridge(TOrvHTMLEdit* edit);
public slots:
    void pageEvent(const QString& kind, const QVariantMap& data);

private:
    TOrvHTMLEdit* FEdit;
};

// The page: refuses every main-frame navigation but the topic load and its reload, and opens no windows.
class TTopicPage : public QWebEnginePage {
    Q_OBJECT
public:
    TTopicPage(QWebEngineProfile* profile, TOrvHTMLEdit* edit);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    TOrvHTMLEdit* FEdit;
};

class TOrvHTMLEdit : public QWebEngineView {
    Q_OBJECT
public:
    explicit TOrvHTMLEdit(QWidget* parent = nullptr);
    ~TOrvHTMLEdit() override;

    // Loads a page text; when it is loaded and corrected, OnSetSource runs and then sourceSet is emitted.
    void SetSource(const QString& html);
    const QString& Source() const { return FSource; }
    // True from SetSource until the page is wired.
    bool Busy() const { return FBusy; }
    // The URL of the page being shown; only it may load in the main frame.
    const QUrl& PageUrl() const { return FPageUrl; }

    // Scrolls the first anchor named exactly Name to the top; nothing when there is none.
    void JumpToTarget(const QString& name);
    // Runs an agent function in the agent's world; the result goes to Done (may be empty).
    void RunAgent(const QString& call, const std::function<void(const QVariant&)>& done = {});
    // Zoom percent over the screen's default zoom.
    void SetZoom(int zoom, int defaultZoom);

    // Every main-frame navigation other than the page's own load: set Cancel to let it pass (it starts true).
    std::function<void(const QString& url, bool& cancel)> OnBeforeNavigate;
    // The page is loaded and corrected; handlers read the page here.
    std::function<void()> OnSetSource;
    // Page events the agent reports (link, button, popup, hidePopups, contextmenu, copy, paperclip).
    std::function<void(const QString& kind, const QVariantMap& data)> OnPageEvent;

    // A navigation the page asks for in the main frame; true lets it load.
    bool AllowNavigation(const QUrl& url);
    void DeliverPageEvent(const QString& kind, const QVariantMap& data);

signals:
    void sourceSet();

private:
    void pageLoaded(bool ok);

    QString FSource;
    QUrl FPageUrl;
    bool FBusy = false;
    QWebChannel* FChannel;
};

// A text as a script string literal.
QString JsString(const QString& text);

// The script that runs in every page, in a world of its own; it does the DOM work for the control.
QString PageAgentScript();

} // namespace helpviewer
