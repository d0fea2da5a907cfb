// Textures: picture files that fills tile, the program-wide texture list loaded in the background, its layout section.
#pragma once

#include "fills/textures/picturelist.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QThread;
class TGPBitmap;

class TGPTexture : public TFillPicture {
public:
    // An empty picture.
    TGPTexture();
    // The texture record.
    explicit TGPTexture(TReader& Reader);
    // The bytes of a picture file; raises EFOpenError when it cannot be read.
    explicit TGPTexture(const QString& Filename);
    // Bytes already read from the file.
    TGPTexture(const QString& Filename, QByteArray Bytes);
    ~TGPTexture() override;

    // Name(): the file name without folder and extension, what the user sees and old layouts store.
    // File name with extension, without folder.
    const QString& Filename() const { return FFileName; }

    // A new bitmap of the picture for the caller, nullptr when there is no picture.
    std::unique_ptr<TGPBitmap> Image() const;

    // Hash, name, file name, size and the bytes.
    void WriteRecord(TWriter& Writer) const override;

private:
    friend class TGPTextures;
    // The placeholder: named "(Keine Textur)", paints opaque grey.
    struct PlaceholderTag {};
    explicit TGPTexture(PlaceholderTag);

    QString FFileName;
};

// Every list operation first waits for a running load (holding no lock meanwhile), then works under
// the list's lock. Textures live until the list goes or Load / Delete release them.
class TGPTextures {
public:
    TGPTextures();
    // Stops a running load and waits for it.
    ~TGPTextures();
    TGPTextures(const TGPTextures&) = delete;
    TGPTextures& operator=(const TGPTextures&) = delete;

    // Stands in wherever a texture is not found; never in a list.
    static TGPTexture* Placeholder();

    // Ownership passes to the list; equal textures are not looked for.
    TGPTexture* AddItem(std::unique_ptr<TGPTexture> Item);
    TGPTexture* AddItem(const QString& Filename);
    void Delete(TGPTexture* Item);
    int Count() const;
    // Names in name order, each with its texture.
    void FillItems(TStringObjects<TGPTexture>& Items) const;

    // By name, letter case ignored; else the placeholder.
    TGPTexture* FindTexture(const QString& Mustername) const;
    // By ident; else the placeholder.
    TGPTexture* GetItem(uint32_t Hash, uint32_t Size) const;
    TGPTexture* GetItem(const QByteArray& Stream) const;
    TGPTexture* GetItem(const TGPTexture* Texture) const;
    TGPTexture* GetItem(TReader& Reader) const;

    // Empties the list and starts loading the files of Path and its sub folders whose extension is one
    // of Suffixe (without the point) in the background; returns at once. A load still running is stopped.
    void Load(const QString& Path, const QStringList& Suffixe);
    // Starts the loader's thread, which then serves every Load until the list goes. A thread start waits
    // while another thread loads a library, so the program's start makes it before it loads any.
    void PrepareLoader();
    // Blocks until a running load has published its textures.
    void WaitForLoad() const;

    void ResetUsed();
    // The texture section: textures of a new ident are added, the others dropped.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    // Test hook: called by the loader before it reads each file.
    void SetScanHook(std::function<void(const QString& FileName)> Hook) { FScanHook = std::move(Hook); }

private:
    TGPTexture* FindIdent(uint32_t hash, uint32_t size) const;
    // Stops a running load and waits until it has ended.
    void CancelLoad();
    // Cancels the load and ends the loader's thread.
    void StopLoader();
    void ServeLoads();
    void RunLoad(const QString& path, const QStringList& suffixes);

    TFillPictureList<TGPTexture> FList;
    mutable QMutex FLock;

    std::unique_ptr<QThread> FLoader;
    mutable QMutex FLoadLock;
    mutable QWaitCondition FLoadDone;
    QWaitCondition FJobPosted;
    std::function<void()> FJob; // the load the thread is to run next
    bool FQuit = false;
    bool FLoading = false;
    QAtomicInteger<int> FCancel = 0;
    std::function<void(const QString&)> FScanHook;
};

// The program's texture list.
TGPTextures& GPTextures();

void LoadTextures(const QString& Path, const QStringList& Suffixe);
void PrepareTextureLoader();
// The picture of the texture of that name, nullptr for a name the list does not know.
std::unique_ptr<TGPBitmap> GetTextureImage(const QString& Mustername);
