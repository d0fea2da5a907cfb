// The texture list's background load: a worker reads the files into a list of its own, then publishes it whole.
#include "fills/textures/textures.h"

#include "fills/textures/picturescan.h"

#include <QThread>

#include <algorithm>
#include <vector>

void TGPTextures::PrepareLoader()
{
    QMutexLocker lock(&FLoadLock);
    if (!FLoader) {
        FLoader.reset(QThread::create([this] { ServeLoads(); }));
        FLoader->start();
    }
}

void TGPTextures::Load(const QString& Path, const QStringList& Suffixe)
{
    CancelLoad();
    {
        QMutexLocker lock(&FLock);
        FList.Clear();
    }
    PrepareLoader();
    QMutexLocker lock(&FLoadLock);
    FCancel.storeRelaxed(0);
    FLoading = true;
    FJob = [this, Path, Suffixe] { RunLoad(Path, Suffixe); };
    FJobPosted.wakeAll();
}

void TGPTextures::WaitForLoad() const
{
    QMutexLocker lock(&FLoadLock);
    while (FLoading)
        FLoadDone.wait(&FLoadLock);
}

void TGPTextures::CancelLoad()
{
    FCancel.storeRelaxed(1);
    WaitForLoad();
}

void TGPTextures::StopLoader()
{
    CancelLoad();
    {
        QMutexLocker lock(&FLoadLock);
        if (!FLoader)
            return;
        FQuit = true;
        FJobPosted.wakeAll();
    }
    FLoader->wait();
    FLoader.reset();
    FQuit = false;
}

void TGPTextures::ServeLoads()
{
    QMutexLocker lock(&FLoadLock);
    for (;;) {
        while (!FJob && !FQuit)
            FJobPosted.wait(&FLoadLock);
        if (!FJob)
            return;
        const std::function<void()> job = std::move(FJob);
        FJob = nullptr;
        lock.unlock();
        job();
        lock.relock();
    }
}

void TGPTextures::RunLoad(const QString& path, const QStringList& suffixes)
{
    std::vector<std::unique_ptr<TGPTexture>> found;
    try {
        ScanPictureFiles(path, suffixes, true, [&](const QString& fileName) {
            if (FCancel.loadRelaxed())
                return false;
            if (FScanHook)
                FScanHook(fileName);
            QByteArray bytes;
            // Files that cannot be read or hold no picture are left out; the scan goes on.
            if (ReadPictureFile(fileName, bytes))
                found.push_back(std::make_unique<TGPTexture>(fileName, std::move(bytes)));
            return true;
        });
        // In ident order the owning list only appends.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return CompareIdents(a.get(), b.get()) < 0; });
        if (!FCancel.loadRelaxed()) {
            QMutexLocker lock(&FLock);
            for (auto& texture : found)
                FList.Add(std::move(texture));
        }
    } catch (...) {
        // Nothing may leave the thread; what was not published is released with the private list.
    }
    QMutexLocker lock(&FLoadLock);
    FLoading = false;
    FLoadDone.wakeAll();
}
