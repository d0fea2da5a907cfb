// The open dialog's file lists: the file infos kept per file kind, the files of the view shown, and the preview
// worker that makes the missing previews, tiles in view first.
#pragma once

#include "foundation/hashfiles.h"

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class QFileInfo;

// The infos of one file kind, kept by the hash of the full name with their previews across dialog runs; owns them.
class TLoadedFiles : public THashFileInfos {
public:
    TLoadedFiles();

    // The info of Directory + the file's name: an existing one refreshed with Update, else a new one.
    TImageFileInfo* LoadFile(const QString& Directory, const QFileInfo& SearchRec);
    // The info of a remembered file (history or favourites); nullptr when the file no longer exists.
    TImageFileInfo* AddNew(const THashFileInfo& FileInfo);
    // Frees the info of a file that left the disk; the caller took it out of the queue and the view before.
    void RemoveFile(TImageFileInfo* Info);

private:
    TImageFileInfo* loadInfo(const QString& FullName, const QFileInfo& SearchRec);
};

// The infos of the view shown, in display order (the index is the tile's); owns none.
class TVisibleFiles {
public:
    // Each filling first empties the worker's queue and the list, so a new view never waits behind the old one.
    void AddDirectory(TBFIFileType FileTypes, const QString& Directory);
    void AddFavoriten(TBFIFileType FileTypes);
    void AddHistrory(bool Alle);
    // Takes one info out of the list; the worker's tile indexes behind it move up with it.
    void RemoveFileInfo(TImageFileInfo* FileInfo);
    void Clear();

    int Count() const { return int(FFiles.size()); }
    TImageFileInfo* GetItem(int Idx) const { return FFiles.at(Idx); }
    int IndexOf(const TImageFileInfo* FileInfo) const;

private:
    void append(TImageFileInfo* Info);

    QList<TImageFileInfo*> FFiles;
};

// The preview worker: a queue of files waiting for a preview, each with the index of its tile. The GUI thread
// publishes the range of tile indexes in view; the worker never touches a widget and reports a finished preview by
// the queued signal PreviewMade.
class TCreateBitmap : public QThread {
    Q_OBJECT
public:
    TCreateBitmap();
    ~TCreateBitmap() override;

    // Queues a file (once) and wakes the worker.
    void Add(TImageFileInfo* FileInfo, int Tile);
    // Empties the queue and restarts the visible-first pass.
    void Clear();
    // Takes a file out of the queue; returns only when the worker is not making its preview.
    void Remove(TImageFileInfo* FileInfo);
    // The tile at Tile is gone: the tiles behind it move one place up.
    void TileRemoved(int Tile);
    // The tiles First..Last are in view (Last < First: none); the visible-first pass starts again.
    void SetVisibleRange(int First, int Last);
    // The view scrolled: the visible-first pass starts again.
    void Scrolled();
    // Ends the thread and waits for it.
    void Stop();
    int QueueCount() const;

signals:
    // A preview was made; Tile is the tile's index when it was queued. Only compare FileInfo on the receiving side
    // before looking it up: the info may be gone by then.
    void PreviewMade(TImageFileInfo* FileInfo, int Tile);

protected:
    void run() override;

private:
    struct TQueued {
        TImageFileInfo* Info;
        int Tile;
    };
    // Under FLock.
    bool getNextFile(TQueued& Next);
    void restartVisiblePass();

    mutable QMutex FLock;
    QWaitCondition FWake;
    QWaitCondition FFileDone;
    QList<TQueued> FFiles;
    TImageFileInfo* FFile = nullptr;
    int FIndex = 0;
    bool FOnlyVisible = true;
    int FVisibleFirst = 0;
    int FVisibleLast = -1;
    bool FStop = false;
};

// The favourites list of a file kind in the options.
THashFileInfos& FavoritesOf(TBFIFileType Kind);

// The program-wide lists and worker, made at first use.
TLoadedFiles& LoadedFiles(TBFIFileType Kind);
TVisibleFiles& VisibleFiles();
TCreateBitmap& BitmapCreator();
// Stops the worker, then frees the view's list and the caches; at program end (also the tests').
void FreeOpenFileInfos();
