// The buffer browser: a hidden display that holds the clean document of a printout or its preview.
#include "helpviewer/viewer/printbuffer.h"

#include "helpviewer/htmledit/orvhtmledit.h"

#include <QEventLoop>
#include <QPrinter>
#include <QVariantMap>
#include <QWebEngineSettings>

namespace helpviewer {

TPrintBuffer::TPrintBuffer(QWidget* owner) : QObject(owner), FBuffer(new TOrvHTMLEdit(owner))
{
    FBuffer->setObjectName(QStringLiteral("WBBuffer"));
    FBuffer->setAttribute(Qt::WA_DontShowOnScreen);
    FBuffer->hide();
    // The help file's scripts stay off; the agent runs in its own world all the same.
    FBuffer->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    FBuffer->OnBeforeNavigate = [](const QString&, bool& cancel) { cancel = true; };
    connect(FBuffer, &TOrvHTMLEdit::sourceSet, this, [this] {
        FBuffer->RunAgent(QStringLiteral("ttxAgent.prepareBuffer()"), [this](const QVariant& result) {
            if (auto done = std::exchange(FLoaded, nullptr))
                done(result.toMap().value(QStringLiteral("title")).toString());
        });
    });
    connect(FBuffer, &QWebEngineView::printFinished, this, [this](bool ok) {
        FPrinting = false;
        emit printed(ok);
    });
}

void TPrintBuffer::WriteToBuffer(const QString& head, const QString& body,
                                 std::function<void(const QString& title)> done)
{
    FLoaded = std::move(done);
    FBuffer->SetSource(QStringLiteral("<html><head>") + head + QStringLiteral("</head><body>") + body
                       + QStringLiteral("</body></html>"));
}

bool TPrintBuffer::Print(QPrinter* printer)
{
    if (FPrinting || FBuffer->Busy())
        return false;
    FPrinting = true;
    FBuffer->print(printer);
    return true;
}

bool TPrintBuffer::PrintAndWait(QPrinter* printer)
{
    bool ok = false;
    QEventLoop loop;
    const auto connection = connect(this, &TPrintBuffer::printed, &loop, [&](bool printedOk) {
        ok = printedOk;
        loop.quit();
    });
    if (Print(printer))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(connection);
    return ok;
}

} // namespace helpviewer
