// The viewer window's printing: the shown topic or a contents heading with its topics, and the print preview.
#include "helpviewer/viewer/helpview.h"

#include "helpviewer/htmledit/htmltext.h"
#include "helpviewer/helpmodel.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/model/content.h"
#include "helpviewer/model/topics.h"
#include "helpviewer/textroutines.h"
#include "helpviewer/viewer/dlgprint.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/printbuffer.h"
#include "helpviewer/viewer/printpreview.h"

#include "platform/printchoices.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QLabel>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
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
    if (printRefused())
        return;
    // The selected node: one that Ctrl+click left unselected is no choice.
    const QList<QTreeWidgetItem*> selected = TVInhalt->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? nullptr : selected.first();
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
    QString head, body;
    QList<TTopic*> leftOut;
    buildNodePrintDoc(node, head, body, leftOut);
    if (!leftOut.isEmpty()) {
        // As the display tells of a page it cannot show.
        QStringList lines{QStringLiteral("Diese Themen fehlen im Ausdruck:")};
        for (TTopic* topic : leftOut)
            lines << QString() << TopicPageErrorLines(topic->PageError(), topic->Caption(), topic->PageSize());
        if (body.isEmpty())
            lines << QString() << QStringLiteral("Es bleibt nichts zu drucken.");
        FMain.MsgTopicsLeftOut.SetInfo(lines);
        FMain.MsgTopicsLeftOut.Execute();
        if (body.isEmpty())
            return;
    }
    printDocument([head, body](const std::function<void(const QString&, const QString&)>& done) { done(head, body); });
}

void TFrmHelpView::PrintCurrentPage()
{
    if (FAktTopic == NoTopic() || printRefused())
        return;
    printDocument(
        [this](const std::function<void(const QString&, const QString&)>& done) { buildTopicPrintDoc(done); });
}

bool TFrmHelpView::printRefused()
{
    if (FPrintWork == pwNone)
        return false;
    FMain.MsgPrintBusy.ExecuteParams(QStringList{FPrintWork == pwPreview
                                                     ? QStringLiteral("Die Druckvorschau wird gerade vorbereitet.")
                                                     : QStringLiteral("Es wird gerade gedruckt.")});
    return true;
}

void TFrmHelpView::printDocument(
    const std::function<void(const std::function<void(const QString&, const QString&)>&)>& build)
{
    if (printRefused())
        return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog proposes a file named after the document: the help file's title, until the printout's own.
    printer->setDocName(printFileName(FMain.Model.HelpFile.HelpTitle));
    QPrintDialog dialog(printer.get(), this);
    // The pages asked for are taken from the laid-out document, whose count is not known before: the range is open
    // at the top, and one outside the document is told when it is known.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, 9999);
    OfferOnlyCarriedChoices(dialog, 0);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    FPrinter = std::move(printer);
    startPrintWork(pwPrint, QStringLiteral("Der Druck wird vorbereitet ..."));
    build([this](const QString& head, const QString& body) {
        if (FPrintWork != pwPrint)
            return;
        FPrintBuffer->WriteToBuffer(head, body, [this](const QString& title) {
            TxtPrintStatus->setText(QStringLiteral("Die Seiten werden gedruckt ..."));
            FPrinter->setDocName(title);
            if (!FPrintBuffer->Print(FPrinter.get())) {
                endPrintWork();
                FPrinter.reset();
                emit printFinished(false);
            }
        });
    });
}

void TFrmHelpView::PrintPreview()
{
    if (FAktTopic == NoTopic() || printRefused())
        return;
    startPrintWork(pwPreview, QStringLiteral("Die Druckvorschau wird vorbereitet ..."));
    buildTopicPrintDoc([this](const QString& head, const QString& body) {
        if (FPrintWork != pwPreview)
            return;
        FPrintBuffer->WriteToBuffer(head, body, [this, head, body](const QString&) {
            // The pages as the printout lays them out on the default printer's paper; nothing is printed.
            const QPageLayout paper = QPrinter(QPrinter::HighResolution).pageLayout();
            FPrintBuffer->RenderPages(paper, [this, head, body](const QByteArray& pdf) {
                endPrintWork();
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

void TFrmHelpView::createPrintStatus()
{
    TxtPrintStatus = new QLabel(this);
    TxtPrintStatus->setObjectName(QStringLiteral("TxtPrintStatus"));
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("PbPrintBusy"));
    // No step of the engine's work can be counted: the bar only shows that it goes on.
    busy->setRange(0, 0);
    busy->setMaximumWidth(160);
    PbPrintBusy = busy;
    BtnPrintCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnPrintCancel->setObjectName(QStringLiteral("BtnPrintCancel"));
    connect(BtnPrintCancel, &QPushButton::clicked, this, &TFrmHelpView::CancelPrintWork);
    QStatusBar* line = statusBar();
    line->setObjectName(QStringLiteral("SBPrint"));
    line->addWidget(TxtPrintStatus, 1);
    line->addPermanentWidget(PbPrintBusy);
    line->addPermanentWidget(BtnPrintCancel);
    // The line shows only while a printout or preview is made.
    line->hide();
}

void TFrmHelpView::startPrintWork(TPrintWork work, const QString& text)
{
    FPrintWork = work;
    TxtPrintStatus->setText(text);
    statusBar()->show();
}

void TFrmHelpView::endPrintWork()
{
    FPrintWork = pwNone;
    statusBar()->hide();
}

void TFrmHelpView::CancelPrintWork()
{
    if (FPrintWork == pwNone)
        return;
    FPrintBuffer->Cancel();
    FPrinter.reset();
    endPrintWork();
    emit printFinished(false);
}

void TFrmHelpView::printLost()
{
    const bool preview = FPrintWork == pwPreview;
    FPrintBuffer->Cancel();
    FPrinter.reset();
    endPrintWork();
    FMain.MsgPrintLost.ExecuteParams(
        QStringList{preview ? QStringLiteral("Die Druckvorschau") : QStringLiteral("Der Druck")});
    emit printFinished(false);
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

void TFrmHelpView::buildNodePrintDoc(QTreeWidgetItem* node, QString& head, QString& body, QList<TTopic*>& leftOut) const
{
    head.clear();
    body.clear();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (auto* entry = static_cast<TContentItem*>(item->data(0, Qt::UserRole).value<void*>()))
            if (!appendTopicHtml(entry->Topic, head, body) && !leftOut.contains(entry->Topic))
                leftOut.append(entry->Topic);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    walk(node);
    auto* entry = static_cast<TContentItem*>(node->data(0, Qt::UserRole).value<void*>());
    head =
        retitled(head, FMain.Model.HelpFile.HelpTitle + QStringLiteral(": ") + (entry ? entry->Titel : node->text(0)));
}

bool TFrmHelpView::appendTopicHtml(TTopic* topic, QString& head, QString& body) const
{
    // A heading without a page has nothing to give; a page that cannot be shown is left out.
    if (!topic || topic == NoTopic())
        return true;
    const QString& text = topic->HTMLText();
    if (text.isEmpty())
        return false;
    int from = 1, len = 0, pos = 0;
    QString element;
    if (head.isEmpty() && FindElementText(text, QStringLiteral("head"), QString(), false, from, len, pos, element))
        head = ElementInnerText(element);
    else
        from = 1;
    if (FindElementText(text, QStringLiteral("body"), QString(), false, from, len, pos, element))
        body += ElementInnerText(element);
    return true;
}

} // namespace helpviewer
