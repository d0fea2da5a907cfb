// Remembered files: sets kept by the hash of the full file name, the newest-first file history, preview entries.
#pragma once

#include "foundation/objpool.h"

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QRectF>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QFileInfo;
class QObject;
class QPainter;
class THashFileInfos;
class TMyMemIniFile;

// The section key of a hash: eight upper-case hexadecimal digits of its two's-complement bits.
QString HashKeyText(int32_t Hash);

class THashFileInfo {
public:
    // Filename is a file name or a section line "HASH=name"; a key that is no number, or 0, is computed.
    THashFileInfo(THashFileInfos* Parent, const QString& Filename);
    THashFileInfo(THashFileInfos* Parent, const THashFileInfo& Source);
    virtual ~THashFileInfo() = default;

    THashFileInfos* Parent() const { return FParent; }
    int32_t HashValue() const { return FHashValue; }
    void SetHashValue(int32_t Hash) { FHashValue = Hash; }
    QString Filename() const { return FFilename; }     // without folder and extension
    QString FileSuffix() const { return FFileSuffix; } // with its dot, lower-cased
    QString FilePath() const { return FFilePath; }     // with its trailing separator
    // FilePath + Filename + the suffix as it was given (a case-sensitive file system needs its own case).
    QString Fullname() const { return FFilePath + FFilename + FSuffixAsGiven; }

private:
    void SplitName(const QString& Name);

    THashFileInfos* FParent;
    int32_t FHashValue = 0;
    QString FFilename;
    QString FFileSuffix;
    QString FFilePath;
    QString FSuffixAsGiven;
};

// A set of remembered files of one options-file section, sorted by hash (signed).
class THashFileInfos {
public:
    explicit THashFileInfos(const QString& Section);
    virtual ~THashFileInfos();
    THashFileInfos(const THashFileInfos&) = delete;
    THashFileInfos& operator=(const THashFileInfos&) = delete;

    // The options file the set reads and writes; not owned.
    void SetIniFile(TMyMemIniFile* IniFile) { FIniFile = IniFile; }
    QString Section() const { return FSection; }
    bool Changed() const { return FChanged; }

    virtual void BeginReading();
    virtual void EndReading();
    virtual void AddFile(const QString& Filename);
    // Takes the item when no entry has its hash; False (and the item is freed) otherwise.
    virtual bool AddItem(std::unique_ptr<THashFileInfo> Item);
    virtual void DeleteFile(int32_t Hash);
    virtual void Delete(int Idx);

    int Count() const { return FHashes.Count(); }
    THashFileInfo* Items(int Idx) const { return FHashes.Items(Idx); }
    THashFileInfo* FindFile(int32_t Hash) const;
    THashFileInfo* FindFile(const QString& Filename) const;
    bool HasFile(int32_t Hash) const { return FindFile(Hash) != nullptr; }
    bool HasFile(const QString& Filename) const { return FindFile(Filename) != nullptr; }

    virtual bool ReadSection();
    virtual void WriteSection();

protected:
    // The file-name entry each set makes for AddFile.
    virtual std::unique_ptr<THashFileInfo> MakeInfo(const QString& Filename);

    TObjPool<THashFileInfo> FHashes;
    std::unique_ptr<THashFileInfo> FKey;
    QString FSection;
    bool FChanged = false;
    TMyMemIniFile* FIniFile = nullptr;
};

enum TBFIFileType { bfftUnknown, bfftLayout, bfftImage, bfftGraphic, bfftTexture };
enum TBFIImageState { bfisUnknown, bfisCreated, bfisNoImage };

class TImageFileInfo;
// Makes the preview of a layout file entry; filled by the main window, called on the preview thread.
using TLayoutPreviewProvider = std::function<void(TImageFileInfo& Info)>;
void SetLayoutPreviewProvider(TLayoutPreviewProvider Provider);
// Makes the preview of a picture or graphic file entry; filled at start, called on the preview thread. Without one
// the picture is read whole through Qt's readers (no metafiles).
using TImagePreviewProvider = std::function<void(TImageFileInfo& Info)>;
void SetImagePreviewProvider(TImagePreviewProvider Provider);
// The kind of a file by its extension (with or without its dot, any case): exact matches only.
TBFIFileType FileTypeOfSuffix(const QString& Suffix);
// The pictures shown for entries without preview, by type: unknown, layout, image, graphic.
void SetFileTypePictures(const QImage& Unknown, const QImage& Layout, const QImage& Image, const QImage& Graphic);
// The same pictures made by Maker (index as above) only when one is first drawn; none is made at start.
using TFileTypePictureMaker = std::function<QImage(int Index)>;
void SetFileTypePictureMaker(TFileTypePictureMaker Maker);

// A remembered file with size, date, type and a preview made on demand.
class TImageFileInfo : public THashFileInfo {
public:
    // Looks the file up; a missing file gets size 0 and the current time.
    TImageFileInfo(THashFileInfos* Parent, const QString& Filename);
    TImageFileInfo(THashFileInfos* Parent, const QString& Filename, const QFileInfo& SearchRec);
    TImageFileInfo(THashFileInfos* Parent, const THashFileInfo& Source, const QFileInfo& SearchRec);

    TBFIFileType FileType() const { return FFileType; }
    bool IstFavorit() const { return FIstFavorit; }
    void SetIstFavorit(bool Value) { FIstFavorit = Value; }
    int64_t FileSize() const { return FFileSize; }
    QDateTime FileDate() const { return FFileDate; }
    TBFIImageState ImageState() const { return FImageState.load(); }
    QImage Image() const;
    // The open dialog's tile that shows the entry; not owned, read and written on the GUI thread only.
    QObject* Frame() const { return FFrame; }
    void SetFrame(QObject* Frame) { FFrame = Frame; }

    // Makes the preview once (150 x 150, the picture fitted and centred); safe on the preview thread.
    void CreateImage();
    // Stores a finished preview (the layout preview provider calls it).
    void SetPreview(const QImage& Image, TBFIImageState State);
    // Draws the preview, or the file-type picture without one, stretched to OutRect.
    void DrawImage(QPainter& Canvas, const QRectF& OutRect) const;
    // A changed last-write time takes the new size and time and drops the preview.
    void Update(const QFileInfo& SearchRec);

private:
    void SetFileType();

    TBFIFileType FFileType = bfftUnknown;
    bool FIstFavorit = false;
    int64_t FFileSize = 0;
    QDateTime FFileDate;
    std::atomic<TBFIImageState> FImageState{bfisUnknown};
    mutable QMutex FImageLock;
    QImage FImage;
    QObject* FFrame = nullptr;
};

// The recently used layout files: newest first, at most 100.
class THistoryInfos : public THashFileInfos {
public:
    static constexpr int MaxCount = 100;

    THistoryInfos();
    ~THistoryInfos() override;

    void AddFile(const QString& Filename) override;
    bool AddItem(std::unique_ptr<THashFileInfo> Item) override;
    void Delete(int Idx) override;
    void DeleteFile(int32_t Hash) override;
    bool ReadSection() override;
    void WriteSection() override;
    void BeginReading() override;
    void EndReading() override;

    // The entry at place Idx of the newest-first order.
    THashFileInfo* GetInfo(int Idx) const { return FFiFo.Items(Idx); }
    THashFileInfo* Infos(int Idx) const { return GetInfo(Idx); }

private:
    TObjPool<THashFileInfo> FFiFo;
};
