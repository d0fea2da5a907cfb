// The print service: the print buffer's HTML engine in a process of its own, driven by the viewer over a pipe, so
// that the engine's end, when its page's process dies while it prints, cannot take the viewer with it.
#pragma once

#include "helpviewer/viewer/printchannel.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWebEngineUrlRequestJob;

namespace helpviewer {

class TOrvHTMLEdit;

// The viewer's program started with this as its only argument runs as the print service.
inline constexpr const char* PrintServiceSwitch = "--print-service";

// Runs the service on the standard input (the viewer's messages) and output (its answers) until the viewer closes
// the input; the process's own output goes to the standard error instead.
int RunPrintService(int argc, char** argv);

class TPrintService : public QObject {
    Q_OBJECT
public:
    // Input and Output: the pipe's file descriptors, the service's own from now on.
    TPrintService(int input, int output);
    ~TPrintService() override;

    // A resource the document asks for: the viewer is asked, the request answered when it answers.
    void AskResource(QWebEngineUrlRequestJob* job);

private:
    void makeBuffer();
    void readInput();
    void handle(const TPrintFrame& frame);
    void send(TPrintMessage kind, quint32 id, QByteArrayView data);
    void load(quint32 id, const QByteArray& html);
    void makePages(quint32 id, const QByteArray& layoutData);
    void answerResource(quint32 id, const QByteArray& data);

    int FInput;
    int FOutput;
    QSocketNotifier* FNotifier;
    TPrintFrameReader FReader{TPrintMessage::pmLoad, TPrintMessage::pmPages, TPrintMessage::pmResourceData};
    TOrvHTMLEdit* FBuffer = nullptr;
    // The request being worked on (a load or the pages), 0 for none.
    quint32 FWorking = 0;
    bool FLoading = false;
    quint32 FNextResource = 0;
    QHash<quint32, QPointer<QWebEngineUrlRequestJob>> FResources;
};

} // namespace helpviewer
