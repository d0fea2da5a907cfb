// The open dialog's file lists and its preview worker.
#include "app/openfile/openfileinfos.h"

#include "foundation/lookup3.h"
#include "foundation/options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <memory>

namespace {

// Caches the open dialog's file infos by kind, lists those in view and makes missing previews on a
// worker thread. A fill walks a folder, the favourites or the history, fetches each info from its
// cache and queues it if its preview state is unknown. The queue, the visible range and the file
// in work are shared by both threads under one mutex; the caches and the view's list have no lock
// and belong to the GUI thread. Before an info is freed it must leave the worker's queue, as the
// worker reads it through a plain pointer.
struct TOpenFileLists {
    // Freed in this order: the worker first (it reads the infos), then the view's list, then the caches.
    std::unique_ptr<TLoadedFiles> Loaded[4];
    std::unique_ptr<TVisibleFiles> Visible;
    // Declared last because members are destroyed in reverse order: the thread has to end before
    // the infos it may be reading are freed.
    std::unique_ptr<TCreateBitmap> Creator;
};

TOpenFileLists& openFileLists()
{
    static TOpenFileLists lists;
    static bool cleanupAdded = false;
    // Tried again on each call until an application object exists, so that lists made before it
    // still get their clean-up.
    if (!cleanupAdded && QCoreApplication::instance()) {
        // The worker must not outlive the application object.
        qAddPostRoutine(FreeOpenFileInfos);
        cleanupAdded = true;
    }
    return lists;
}

// "HASH=name": the key spelt out, so that a "=" in the file name stays part of it.
QString hashedEntry(const QString& FullName)
{
    return HashKeyText(HashText(FullName)) + QLatin1Char('=') + FullName;
}

} // namespace

// --- TLoadedFiles

TLoadedFiles::TLoadedFiles() : THashFileInfos(QString()) {}

TImageFileInfo* TLoadedFiles::loadInfo(const QString& FullName, const QFileInfo& SearchRec)
{
    if (auto* known = static_cast<TImageFileInfo*>(FindFile(HashText(FullName)))) {
        known->Update(SearchRec);
        return known;
    }
    auto info = std::make_unique<TImageFileInfo>(this, hashedEntry(FullName), SearchRec);
    TImageFileInfo* result = info.get();
    return AddItem(std::move(info)) ? result : nullptr;
}

TImageFileInfo* TLoadedFiles::LoadFile(const QString& Directory, const QFileInfo& SearchRec)
{
    return loadInfo(Directory + SearchRec.fileName(), SearchRec);
}

TImageFileInfo* TLoadedFiles::AddNew(const THashFileInfo& FileInfo)
{
    const QFileInfo searchRec(FileInfo.Fullname());
    if (!searchRec.isFile() || searchRec.isHidden())
        return nullptr;
    return loadInfo(FileInfo.Fullname(), searchRec);
}

void TLoadedFiles::RemoveFile(TImageFileInfo* Info)
{
    // The pointer comparison protects this cache's entry when Info belongs to another kind's cache
    // but has the same hash. Info is read here, so it must still be alive on entry.
    if (Info && FindFile(Info->HashValue()) == Info)
        DeleteFile(Info->HashValue());
}

// --- TVisibleFiles

void TVisibleFiles::Clear()
{
    // Emptied first, so that no waiting entry outlives its tile. A preview in the making is not
    // waited for; its info stays in the cache.
    BitmapCreator().Clear();
    FFiles.clear();
}

void TVisibleFiles::append(TImageFileInfo* Info)
{
    FFiles.append(Info);
    // Infos in another state are not queued; the position just filled becomes the tile number.
    if (Info->ImageState() == bfisUnknown)
        BitmapCreator().Add(Info, int(FFiles.size()) - 1);
}

void TVisibleFiles::AddDirectory(TBFIFileType FileTypes, const QString& Directory)
{
    Clear();
    if (FileTypes < bfftLayout || FileTypes > bfftTexture || Directory.isEmpty())
        return;
    const TBFIFileType wanted = FileTypes == bfftTexture ? bfftImage : FileTypes;
    QString folder = Directory;
    // LoadFile joins folder and name without a separator: "/a" and "x.png" would become "/ax.png"
    // and hash as another file.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Hidden (dot) files, system files and folders stay out; by name, as a person looks for a file.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    TLoadedFiles& loaded = LoadedFiles(FileTypes);
    const THashFileInfos& favourites = FavoritesOf(FileTypes);
    for (const QFileInfo& entry : entries) {
        if (entry.isHidden() || FileTypeOfSuffix(entry.suffix()) != wanted)
            continue;
        TImageFileInfo* info = loaded.LoadFile(folder, entry);
        if (!info)
            continue;
        info->SetIstFavorit(favourites.HasFile(info->HashValue()));
        append(info);
    }
}

void TVisibleFiles::AddFavoriten(TBFIFileType FileTypes)
{
    Clear();
    if (FileTypes < bfftLayout || FileTypes > bfftTexture)
        return;
    THashFileInfos& favourites = FavoritesOf(FileTypes);
    // Each kind's favourites come from its own cache, so that moving a file to the trash drops its preview.
    TLoadedFiles& loaded = LoadedFiles(FileTypes);
    int index = 0;
    // The index advances only past a kept entry. With A, B, C and B gone, deleting index 1 moves C
    // there, and the next turn reads C at 1.
    while (index < favourites.Count()) {
        TImageFileInfo* info = loaded.AddNew(*favourites.Items(index));
        if (!info) {
            favourites.Delete(index);
            continue;
        }
        info->SetIstFavorit(true);
        append(info);
        ++index;
    }
}

void TVisibleFiles::AddHistrory(bool Alle)
{
    Clear();
    THistoryInfos& history = GetProgOptionen().History();
    const THashFileInfos& favourites = FavoritesOf(bfftLayout);
    TLoadedFiles& loaded = LoadedFiles(bfftLayout);
    for (int i = Alle ? 0 : 1; i < history.Count(); ++i) {
        // Files that are gone are passed over and stay in the history.
        TImageFileInfo* info = loaded.AddNew(*history.GetInfo(i));
        if (!info)
            continue;
        info->SetIstFavorit(favourites.HasFile(info->HashValue()));
        append(info);
    }
}

void TVisibleFiles::RemoveFileInfo(TImageFileInfo* FileInfo)
{
    const int index = IndexOf(FileInfo);
    if (index < 0)
        return;
    FFiles.removeAt(index);
    // Can block until a running preview is finished. The shift comes after it: once tile 4 is
    // gone, queued tile 5 becomes 4 and tile 3 stays.
    BitmapCreator().Remove(FileInfo);
    BitmapCreator().TileRemoved(index);
}

int TVisibleFiles::IndexOf(const TImageFileInfo* FileInfo) const
{
    return int(FFiles.indexOf(const_cast<TImageFileInfo*>(FileInfo)));
}

// --- TCreateBitmap

TCreateBitmap::TCreateBitmap()
{
    setObjectName(QStringLiteral("TCreateBitmap"));
}

TCreateBitmap::~TCreateBitmap()
{
    Stop();
}

void TCreateBitmap::Add(TImageFileInfo* FileInfo, int Tile)
{
    if (!FileInfo)
        return;
    {
        QMutexLocker lock(&FLock);
        for (const TQueued& queued : FFiles)
            if (queued.Info == FileInfo)
                return;
        FFiles.append(TQueued{FileInfo, Tile});
        // Woken under the lock: the worker either still holds it and sees the file, or already waits.
        FWake.wakeAll();
    }
    // The thread starts with the first file queued. FStop is never reset, so a stopped worker does
    // not start again.
    if (!isRunning() && !FStop)
        start(QThread::LowPriority);
}

void TCreateBitmap::restartVisiblePass()
{
    FIndex = 0;
    FOnlyVisible = true;
}

void TCreateBitmap::Clear()
{
    QMutexLocker lock(&FLock);
    FFiles.clear();
    restartVisiblePass();
}

void TCreateBitmap::Remove(TImageFileInfo* FileInfo)
{
    QMutexLocker lock(&FLock);
    for (qsizetype i = 0; i < FFiles.size(); ++i)
        if (FFiles[i].Info == FileInfo) {
            FFiles.removeAt(i);
            // Keeps the pass on the same file: with FIndex 3, removing entry 1 moves that file to
            // 2.
            if (FIndex > i)
                --FIndex;
            break;
        }
    // One preview at most: the caller may free the info once the worker let go of it.
    while (FFile == FileInfo)
        FFileDone.wait(&FLock);
}

void TCreateBitmap::TileRemoved(int Tile)
{
    QMutexLocker lock(&FLock);
    for (TQueued& queued : FFiles)
        if (queued.Tile > Tile)
            --queued.Tile;
}

void TCreateBitmap::SetVisibleRange(int First, int Last)
{
    QMutexLocker lock(&FLock);
    FVisibleFirst = First;
    FVisibleLast = Last;
    restartVisiblePass();
}

void TCreateBitmap::Scrolled()
{
    QMutexLocker lock(&FLock);
    restartVisiblePass();
}

int TCreateBitmap::QueueCount() const
{
    QMutexLocker lock(&FLock);
    return int(FFiles.size());
}

void TCreateBitmap::Stop()
{
    {
        QMutexLocker lock(&FLock);
        FStop = true;
        FWake.wakeAll();
    }
    wait();
}

// Picks files with a tile in view first, in queue order, then the rest from the front. With tiles
// 0 to 5 queued and 2 to 3 in view, the calls give 2 and 3, pass over 4 and 5, end the visible
// pass and go on with 0, 1, 4, 5.
bool TCreateBitmap::getNextFile(TQueued& Next)
{
    const auto endPass = [this] {
        FIndex = 0;
        FOnlyVisible = false;
    };
    if (FFiles.isEmpty())
        return false;
    if (FIndex >= FFiles.size())
        endPass();
    while (FOnlyVisible) {
        const TQueued& candidate = FFiles[FIndex];
        if (candidate.Tile >= FVisibleFirst && candidate.Tile <= FVisibleLast) {
            Next = candidate;
            FFiles.removeAt(FIndex);
            if (FIndex >= FFiles.size())
                endPass();
            return true;
        }
        if (++FIndex >= FFiles.size())
            endPass();
    }
    Next = FFiles.takeFirst();
    return true;
}

void TCreateBitmap::run()
{
    QMutexLocker lock(&FLock);
    while (!FStop) {
        TQueued next{};
        if (!getNextFile(next)) {
            FWake.wait(&FLock);
            continue;
        }
        // Set before the lock is given up: the file has left the queue, so Remove can recognise it
        // only by this. Unlocked, the GUI thread can queue and scroll meanwhile.
        FFile = next.Info;
        lock.unlock();
        // Nothing escapes the thread: a preview that fails leaves the state "no image".
        try {
            next.Info->CreateImage();
        } catch (...) {
            next.Info->SetPreview(QImage(), bfisNoImage);
        }
        // Read while FFile is still set; once it is cleared, Remove may return and the info may be
        // freed.
        const bool made = next.Info->ImageState() == bfisCreated;
        lock.relock();
        FFile = nullptr;
        FFileDone.wakeAll();
        // Sent with FLock held, so the connection must be queued: a slot called directly would
        // deadlock on using the queue.
        if (made && !FStop)
            emit PreviewMade(next.Info, next.Tile);
    }
}

// --- program-wide objects

THashFileInfos& FavoritesOf(TBFIFileType Kind)
{
    TProgOptionen& options = GetProgOptionen();
    switch (Kind) {
    case bfftImage: return options.FavImages();
    case bfftGraphic: return options.FavGraphics();
    case bfftTexture: return options.FavTextures();
    case bfftLayout:
    case bfftUnknown: break;
    }
    return options.FavLayouts();
}

TLoadedFiles& LoadedFiles(TBFIFileType Kind)
{
    TOpenFileLists& lists = openFileLists();
    const int index = Kind >= bfftLayout && Kind <= bfftTexture ? int(Kind) - 1 : 0;
    if (!lists.Loaded[index])
        lists.Loaded[index] = std::make_unique<TLoadedFiles>();
    return *lists.Loaded[index];
}

TVisibleFiles& VisibleFiles()
{
    TOpenFileLists& lists = openFileLists();
    if (!lists.Visible)
        lists.Visible = std::make_unique<TVisibleFiles>();
    return *lists.Visible;
}

TCreateBitmap& BitmapCreator()
{
    TOpenFileLists& lists = openFileLists();
    if (!lists.Creator)
        lists.Creator = std::make_unique<TCreateBitmap>();
    return *lists.Creator;
}

void FreeOpenFileInfos()
{
    TOpenFileLists& lists = openFileLists();
    // Its destructor joins the thread. The resets leave null, so a second call does nothing and a
    // later access makes new objects.
    lists.Creator.reset();
    lists.Visible.reset();
    for (auto& loaded : lists.Loaded)
        loaded.reset();
}
