// The viewer window's printing: the shown topic or a contents heading with its topics, and the print preview.
#include "helpviewer/viewer/helpview.h"

#include "helpviewer/htmledit/htmltext.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/content.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/textroutines.h"
#include "helpviewer/viewer/dlgprint.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/printbuffer.h"
#include "helpviewer/viewer/printpreview.h"

#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QVariantMap>

namespace helpviewer {

namespace {

// The head with its title text replaced (plain text, escaped); a head without title stays as it is.
QString retitled(const QString& head, const QString& title)
{
    return ReplaceBetween(head, QStringLiteral("<title>"), QStringLiteral("</title>"), false, 1, title.toHtmlEscaped());
}

// The file name the print dialog proposes: the title with a ".pdf" the dialog takes off again before adding its
// own (it cuts at the last dot), without characters a file name cannot hold.
QString printFileName(const QString& title)
{
    QString name = title.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    return (name.isEmpty() ? QStringLiteral("Hilfe") : name) + QStringLiteral(".pdf");
}

QString titleText(const QString& head)
{
    QString title;
    TextBetween(head, QStringLiteral("<title>"), QStringLiteral("</title>"), 1, title);
    return title;
}

} // namespace

void TFrmHelpView::AcPrintExecute()
{
    QTreeWidgetItem* node = TVInhalt->currentItem();
    if (!node || node->childCount() == 0) {
        PrintCurrentPage();
        return;
    }
    TDlgPrint& choice = DlgPrint();
    if (!choice.Execute(this))
        return;
    if (!choice.PrintAllTopics()) {
        PrintCurrentPage();
        return;
    }
    printDocument([this, node](const std::function<void(const QString&, const QString&)>& done) {
        QString head, body;
        buildNodePrintDoc(node, head, body);
        done(head, body);
    });
}

void TFrmHelpView::PrintCurrentPage()
{
    if (FAktTopic == NoTopic())
        return;
    printDocument(
        [this](const std::function<void(const QString&, const QString&)>& done) { buildTopicPrintDoc(done); });
}

void TFrmHelpView::printDocument(
    const std::function<void(const std::function<void(const QString&, const QString&)>&)>& build)
{
    if (FPrintBuffer->Printing() || FPrinter)
        return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog proposes a file named after the document: the help file's title, until the printout's own.
    printer->setDocName(printFileName(FMain.Model.HelpFile.HelpTitle));
    QPrintDialog dialog(printer.get(), this);
    // The pages asked for reach the engine through the printer's page ranges; the count is not known before the
    // document is laid out, so the range is open at the top.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, 9999);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    FPrinter = std::move(printer);
    build([this](const QString& head, const QString& body) {
        FPrintBuffer->WriteToBuffer(head, body, [this](const QString& title) {
            FPrinter->setDocName(title);
            if (!FPrintBuffer->Print(FPrinter.get())) {
                FPrinter.reset();
                emit printFinished(false);
            }
        });
    });
}

void TFrmHelpView::PrintPreview()
{
    if (FAktTopic == NoTopic() || FPrintBuffer->Printing() || FPrinter)
        return;
    buildTopicPrintDoc([this](const QString& head, const QString& body) {
        FPrintBuffer->WriteToBuffer(head, body, [this, head, body](const QString&) {
            // The pages as the printout lays them out on the default printer's paper; nothing is printed.
            const QPageLayout paper = QPrinter(QPrinter::HighResolution).pageLayout();
            FPrintBuffer->RenderPages(paper, [this, head, body](const QByteArray& pdf) {
                // The engine's callback must end before the preview runs.
                QTimer::singleShot(0, this, [this, head, body, pdf] {
                    TDlgPrintPreview preview(pdf, this);
                    if (RunModal(&preview) != mrOk)
                        return;
                    // "Drucken" in the preview prints the document as "Drucken" of the window does.
                    printDocument([head, body](const std::function<void(const QString&, const QString&)>& done) {
                        done(head, body);
                    });
                });
            });
        });
    });
}

void TFrmHelpView::buildTopicPrintDoc(const std::function<void(const QString& head, const QString& body)>& done)
{
    // The live page: what the reader sees, open pop-ups and the paper clip included (the buffer drops the layers).
    const QString caption = windowTitle();
    FTTETopic->RunAgent(QStringLiteral("ttxAgent.pageParts()"), [done, caption](const QVariant& result) {
        const QVariantMap parts = result.toMap();
        QString head = parts.value(QStringLiteral("head")).toString();
        if (PosText(QStringLiteral("<title>"), head, 1) > 0)
            head = retitled(head, caption + QStringLiteral(": ") + DecodeEntities(titleText(head)));
        done(head, parts.value(QStringLiteral("body")).toString());
    });
}

void TFrmHelpView::buildNodePrintDoc(QTreeWidgetItem* node, QString& head, QString& body) const
{
    head.clear();
    body.clear();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (auto* entry = static_cast<TContentItem*>(item->data(0, Qt::UserRole).value<void*>()))
            appendTopicHtml(entry->Topic, head, body);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    walk(node);
    auto* entry = static_cast<TContentItem*>(node->data(0, Qt::UserRole).value<void*>());
    head =
        retitled(head, FMain.Model.HelpFile.HelpTitle + QStringLiteral(": ") + (entry ? entry->Titel : node->text(0)));
}

void TFrmHelpView::appendTopicHtml(TTopic* topic, QString& head, QString& body) const
{
    if (!topic || topic == NoTopic())
        return;
    const QString& text = topic->HTMLText();
    int from = 1, len = 0, pos = 0;
    QString element;
    if (head.isEmpty() && FindElementText(text, QStringLiteral("head"), QString(), false, from, len, pos, element))
        head = ElementInnerText(element);
    else
        from = 1;
    if (FindElementText(text, QStringLiteral("body"), QString(), false, from, len, pos, element))
        body += ElementInnerText(element);
}

} // namespace helpviewer
