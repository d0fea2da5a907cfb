// The buffer browser: a hidden display that holds the clean document of a printout or its preview.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QPageLayout;
class QPrinter;
class QWidget;

namespace helpviewer {

class TOrvHTMLEdit;

class TPrintBuffer : public QObject {
    Q_OBJECT
public:
    explicit TPrintBuffer(QWidget* owner);

    // The hidden display; its page runs no page scripts.
    TOrvHTMLEdit* WBBuffer() const { return FBuffer; }

    // Writes "<html><head>" Head "</head><body>" Body "</body></html>" into the buffer, then cleans it and lays it
    // out for print; Done follows with the document's title once it is ready (never after Cancel or lost).
    void WriteToBuffer(const QString& head, const QString& body, std::function<void(const QString& title)> done);
    // Prints the buffer on Printer; printed follows. One job at a time: false while one runs. A PDF file and a
    // print queue get the engine's own PDF (text stays text, pictures keep their resolution) with the pages the
    // printer's settings ask for (range, odd or even, order): the file written whole before it replaces the old
    // one, the queue's job handed over whole; a range outside the document prints nothing, and Error says so. Any
    // other printer gets pictures of the pages painted on it. The printer must live until printed follows.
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

signals:
    void printed(bool ok);
    // The engine's process of the buffer ended while it worked: the work ended with it (nothing of it follows), and
    // the next one starts in a new process.
    void lost();

private:
    void makeBuffer();
    // Nothing of the work under way follows.
    void endWork();
    void printedPdf(const QByteArray& pdf, const QPrinter& printer);

    QWidget* FOwner;
    TOrvHTMLEdit* FBuffer = nullptr;
    std::function<void(const QString&)> FLoaded;
    bool FPrinting = false;
    // Counts the pieces of work, so that an answer of one abandoned is known.
    int FJob = 0;
    QString FError;
};

} // namespace helpviewer
