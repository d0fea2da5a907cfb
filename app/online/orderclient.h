// The order client: vouchers, orders and the upload of a card to the order service.
#pragma once

#include "app/online/httpclient.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

class QIODevice;

namespace ClientStuff {

enum TWorkMode { wmRead, wmWrite };
// Progress of an upload: the file's own bytes sent so far.
using TWorkEvent = std::function<void(TWorkMode Mode, qint64 Count)>;

// Same query form, scrambling and echo test as the web-service client, with its own script paths and echo key.
// (The same class name as the web-service client, in a namespace of its own.)
class THTTPClient : public TServiceClient {
public:
    bool CheckGutschein(const QString& Params);
    bool DeleteGutschein(const QString& Params);
    bool SendBestellung(const QString& Params);
    bool DeleteUploadFile(const QString& Filename);
    bool ZipUploadFile(const QString& Filename);
    // Multipart POST of the stream's content; True when the answer is the stream's size in decimal.
    bool Upload(QIODevice& Stream, const QString& Filename, const TWorkEvent& OnWork);

private:
    bool sendCommand(const QString& Command, const QString& Params);
    void work(qint64 Count, qint64 Total);

    qint64 FStreamSize = 0;
    qint64 FOverhead = -1;
    TWorkEvent FOnWork;
};

} // namespace ClientStuff
