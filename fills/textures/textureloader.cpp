// The texture list's background load: a worker reads the files into a list of its own, then publishes it whole.
#include "fills/textures/textures.h"

#include "fills/textures/picturescan.h"

#include <QThread>

#include <algorithm>
#include <vector>

void TGPTextures::Load(const QString& Path, const QStringList& Suffixe)
{
    StopLoader();
    {
        QMutexLocker lock(&FLock);
        FList.Clear();
    }
    {
        QMutexLocker lock(&FLoadLock);
        FLoading = true;
    }
    FCancel.storeRelaxed(0);
    FLoader.reset(QThread::create([this, Path, Suffixe] { RunLoad(Path, Suffixe); }));
    FLoader->start();
}

void TGPTextures::WaitForLoad() const
{
    QMutexLocker lock(&FLoadLock);
    while (FLoading)
        FLoadDone.wait(&FLoadLock);
}

void TGPTextures::StopLoader()
{
    if (!FLoader)
        return;
    FCancel.storeRelaxed(1);
    FLoader->wait();
    FLoader.reset();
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
