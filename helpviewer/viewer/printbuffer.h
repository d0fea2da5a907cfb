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

// The PDF with Title as its document title (an incremental update of its information dictionary); the PDF as it
// is when its form is not the one the engine writes.
QByteArray PdfWithTitle(const QByteArray& pdf, const QString& title);

class TPrintBuffer : public QObject {
    Q_OBJECT
public:
    explicit TPrintBuffer(QWidget* owner);

    // The hidden display; its page runs no page scripts.
    TOrvHTMLEdit* WBBuffer() const { return FBuffer; }

    // Writes "<html><head>" Head "</head><body>" Body "</body></html>" into the buffer, then cleans it and lays it
    // out for print; Done follows with the document's title once it is ready.
    void WriteToBuffer(const QString& head, const QString& body, std::function<void(const QString& title)> done);
    // Prints the buffer on Printer; printed follows. One job at a time: false while one runs. A PDF file and a
    // print queue get the engine's own PDF (text stays text, pictures keep their resolution): the file written
    // whole before it replaces the old one, the queue's job handed over whole. Any other printer gets pictures
    // of the pages painted on it. The printer must live until printed follows.
    bool Print(QPrinter* printer);
    // The pages the buffer prints on paper of that layout, as the engine's PDF in memory (empty when it failed):
    // what the preview shows. Nothing is printed. One job at a time: false while one runs.
    bool RenderPages(const QPageLayout& layout, std::function<void(const QByteArray& pdf)> done);
    bool Printing() const { return FPrinting; }

signals:
    void printed(bool ok);

private:
    TOrvHTMLEdit* FBuffer;
    std::function<void(const QString&)> FLoaded;
    bool FPrinting = false;
};

} // namespace helpviewer
