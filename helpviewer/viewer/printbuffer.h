// The print buffer: the clean document of a printout or its preview, laid out and made into pages by the print
// service, a process of its own that the viewer starts and watches.
#pragma once

#include "helpviewer/viewer/printchannel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QPageLayout;
class QPrinter;
class QProcess;

namespace helpviewer {

class TPrintBuffer : public QObject {
    Q_OBJECT
public:
    explicit TPrintBuffer(QObject* owner);
    ~TPrintBuffer() override;

    // The program run as the print service (with PrintServiceSwitch): the viewer's own unless set.
    static void SetServiceProgram(const QString& program);

    // Writes "<html><head>" Head "</head><body>" Body "</body></html>" into the buffer, then cleans it and lays it
    // out for print; Done follows with the document's title once it is ready (never after Cancel or lost). The
    // first piece of work starts the service; it stays for the next.
    void WriteToBuffer(const QString& head, const QString& body, std::function<void(const QString& title)> done);
    // Prints the buffer on Printer; printed follows. One job at a time: false while one runs. A PDF file and a
    // print queue get the engine's own PDF (text stays text, pictures keep their resolution) with the pages the
    // printer's settings ask for (range, odd or even, order): the file written whole before it replaces the old
    // one, the queue's job handed over whole; a range outside the document prints nothing, and Error says so. Any
    // other printer gets pictures of those pages painted on it. The printer must live until printed follows.
    bool Print(QPrinter* printer);
    // The pages the buffer prints on paper of that layout, as the engine's PDF in memory (empty when it failed):
    // what the preview shows. Nothing is printed. One job at a time: false while one runs.
    bool RenderPages(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> done);
    bool Printing() const { return FPrinting; }
    // Whether a document is loading for, or being made into, pages.
    bool Working() const { return FLoaded || FPrinting; }
    // Why the last printout failed, in German.
    QString Error() const { return FError; }
    // Ends the work under way: nothing of it follows (neither Done nor printed), and the buffer is free for the next
    // at once.
    void Cancel();
    // The service's process id while it runs, else 0.
    qint64 ServicePid() const;

signals:
    void printed(bool ok);
    // The service ended, or sent what is no message, while it worked: the work ended with it (nothing of it
    // follows), and the next one starts a new service.
    void lost();

private:
    void startService();
    // Ends the service at once; what it was doing is dropped.
    void stopService();
    void serviceEnded();
    void readService();
    void handle(const TPrintFrame& frame);
    void send(TPrintMessage kind, quint32 id, QByteArrayView data);
    // Asks the service for the pages on paper of that layout.
    void askPages(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> done);
    // Nothing of the work under way follows.
    void endWork();
    void printedPdf(const QByteArray& pdf, QPrinter& printer);

    QProcess* FService = nullptr;
    TPrintFrameReader FReader{TPrintMessage::pmLoaded, TPrintMessage::pmPdf, TPrintMessage::pmResource};
    std::function<void(const QString&)> FLoaded;
    std::function<void(const QByteArray&)> FPages;
    bool FPrinting = false;
    // Numbers the requests, so that an answer to one abandoned is known.
    quint32 FJob = 0;
    QString FError;
};

} // namespace helpviewer
