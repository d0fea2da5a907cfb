// Loads the choosers' preview pictures in the background: cells in view first, four downloads at a time.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QThreadPool>

#include <functional>
#include <memory>

class TNetAccess;
struct THttpResult;

// Each key is requested once; a picture arrives decoded and fitted into the box given with the request. A failed
// download or an undecodable picture arrives as a null image, and the chooser then shows the name alone (so too
// when the network module is missing).
class TPreviewLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRunning = 4;

    explicit TPreviewLoader(QObject* Parent = nullptr);
    ~TPreviewLoader() override;

    // Queues the download unless the key is known; a queued key moves ahead of those not asked again.
    void Request(const void* Key, const QString& Url, QSize Box);
    // These keys, in this order, go before everything else still queued (the cells just painted).
    void Prioritise(const QList<const void*>& Keys);
    // Request from a cell's paint: the cells of one paint go first once it has ended.
    void RequestPainted(const void* Key, const QString& Url, QSize Box);
    // Drops the queue and the running downloads; their keys may be requested again.
    void Clear();
    int Queued() const { return int(FQueue.size()); }
    int Running() const { return int(FRunning.size()); }
    // Downloads started so far.
    int Started() const { return FStarted; }

    std::function<void(const void* Key, const QImage& Image)> OnLoaded;

private:
    struct TJob {
        const void* Key = nullptr;
        QString Url;
        QSize Box;
    };
    void startNext();
    void finished(const void* Key, const THttpResult& Result);
    void decoded(const void* Key, const QImage& Image);

    // Made with the first download.
    std::unique_ptr<TNetAccess> FAccess;
    QList<TJob> FQueue;
    QHash<quint64, TJob> FRunning;
    QSet<const void*> FKnown;
    QThreadPool FDecoders;
    int FStarted = 0;
    QList<const void*> FPainted;
    bool FPrioritiseQueued = false;
};
