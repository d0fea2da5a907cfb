// Textures and the texture list: records, idents, lookups under the lock, the section of layout files.
#include "fills/textures/textures.h"

#include "fills/textures/picturescan.h"
#include "foundation/filer.h"
#include "foundation/filestuff.h"
#include "platform/gdiplus/gpbitmap.h"

// The loader thread is joined and released here.
#include <QThread>

namespace {

// Builds textures from files, bytes or layout records and guards the shared list that the
// background loader fills. Lookups by name or ident answer the placeholder instead of null, so
// callers detect a miss by comparing addresses. The list's public operations let a running load
// finish before they take FLock, and the file or record a new texture comes from is read before
// that lock is taken.
constexpr TARGB PlaceholderGrey = 0xFF808080;

} // namespace

// ---- TGPTexture

TGPTexture::TGPTexture() : TFillPicture(PlaceholderGrey) {}

TGPTexture::TGPTexture(PlaceholderTag) : TFillPicture(PlaceholderGrey)
{
    SetName(QStringLiteral("(Keine Textur)"));
}

TGPTexture::TGPTexture(TReader& Reader) : TFillPicture(PlaceholderGrey)
{
    // The fields must be read in the order WriteRecord writes them. The hash comes first in the
    // record but can only be stored together with the bytes, so it is kept until they have been
    // read.
    const uint32_t hash = ReadUnsigned(Reader);
    SetName(Reader.ReadString());
    FFileName = Reader.ReadString();
    SetStored(hash, ReadPictureBytes(Reader));
}

TGPTexture::TGPTexture(const QString& Filename) : TGPTexture(Filename, ReadPictureFileBytes(Filename)) {}

TGPTexture::TGPTexture(const QString& Filename, QByteArray Bytes)
    : TFillPicture(PlaceholderGrey), FFileName(ExtractFileName(Filename))
{
    // For "C:/Muster/Ziegel.png" the name becomes "Ziegel" and FFileName "Ziegel.png".
    SetName(ExtractFileNameOnly(Filename));
    SetBytes(std::move(Bytes));
}

TGPTexture::~TGPTexture() = default;

std::unique_ptr<TGPBitmap> TGPTexture::Image() const
{
    const QImage picture = Picture();
    return picture.isNull() ? nullptr : std::make_unique<TGPBitmap>(picture);
}

void TGPTexture::WriteRecord(TWriter& Writer) const
{
    WriteUnsigned(Writer, Hash());
    Writer.WriteString(Name());
    Writer.WriteString(FFileName);
    // The size is written even when it is 0, so that a reader knows no bytes follow.
    WriteUnsigned(Writer, Size());
    if (Size() > 0)
        Writer.Write(Bytes().constData(), Bytes().size());
}

// ---- TGPTextures

TGPTextures::TGPTextures() = default;

TGPTextures::~TGPTextures()
{
    // The loader publishes into FList, so its thread must have ended before the list is emptied
    // and the members go.
    StopLoader();
    QMutexLocker lock(&FLock);
    FList.Clear();
}

TGPTexture* TGPTextures::Placeholder()
{
    static TGPTexture placeholder{TGPTexture::PlaceholderTag{}};
    return &placeholder;
}

TGPTexture* TGPTextures::AddItem(std::unique_ptr<TGPTexture> Item)
{
    if (!Item)
        return nullptr;
    // Waiting must come before locking: RunLoad needs FLock to publish and clears FLoading only
    // afterwards, so a wait that held FLock would never end.
    WaitForLoad();
    QMutexLocker lock(&FLock);
    return FList.Add(std::move(Item));
}

TGPTexture* TGPTextures::AddItem(const QString& Filename)
{
    return AddItem(std::make_unique<TGPTexture>(Filename));
}

void TGPTextures::Delete(TGPTexture* Item)
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    FList.Delete(Item);
}

int TGPTextures::Count() const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    return FList.Count();
}

void TGPTextures::FillItems(TStringObjects<TGPTexture>& Items) const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    FList.FillItems(Items);
}

TGPTexture* TGPTextures::FindTexture(const QString& Mustername) const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    TGPTexture* found = FList.FindName(Mustername);
    return found ? found : Placeholder();
}

// Expects the caller to hold FLock and to have waited for the load. It must not lock by itself,
// because QMutex is not recursive and GetItem already holds it.
TGPTexture* TGPTextures::FindIdent(uint32_t hash, uint32_t size) const
{
    TGPTexture* found = FList.FindIdent(hash, size);
    return found ? found : Placeholder();
}

TGPTexture* TGPTextures::GetItem(uint32_t Hash, uint32_t Size) const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    return FindIdent(Hash, Size);
}

TGPTexture* TGPTextures::GetItem(const QByteArray& Stream) const
{
    return GetItem(PictureHash(Stream), uint32_t(Stream.size()));
}

TGPTexture* TGPTextures::GetItem(const TGPTexture* Texture) const
{
    // The lookup goes by ident, so a texture that belongs to another list, or to none, is mapped
    // to the equal one in this list.
    return Texture ? GetItem(Texture->Hash(), Texture->Size()) : Placeholder();
}

TGPTexture* TGPTextures::GetItem(TReader& Reader) const
{
    uint32_t hash = 0, size = 0;
    ReadPictureIdent(Reader, hash, size);
    return GetItem(hash, size);
}

void TGPTextures::ResetUsed()
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    FList.ResetUsed();
}

void TGPTextures::Read(TReader& Reader)
{
    // A true precedes each record and a false ends the section.
    while (Reader.ReadBoolean()) {
        // The record is read completely even if its ident turns out to be known, since the reader
        // must stand at the next flag afterwards.
        auto texture = std::make_unique<TGPTexture>(Reader);
        WaitForLoad();
        QMutexLocker lock(&FLock);
        // The list's own FindIdent is asked because the member function of that name answers the
        // placeholder for a miss and so never tests as null.
        if (!FList.FindIdent(texture->Hash(), texture->Size()))
            FList.Add(std::move(texture));
    }
}

void TGPTextures::Write(TWriter& Writer) const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    FList.Write(Writer);
}

// ---- module level

TGPTextures& GPTextures()
{
    static TGPTextures textures;
    return textures;
}

void LoadTextures(const QString& Path, const QStringList& Suffixe)
{
    GPTextures().Load(Path, Suffixe);
}

void PrepareTextureLoader()
{
    GPTextures().PrepareLoader();
}

std::unique_ptr<TGPBitmap> GetTextureImage(const QString& Mustername)
{
    const TGPTexture* texture = GPTextures().FindTexture(Mustername);
    // An unknown name shows only by the placeholder's address; its grey must not pass for a
    // picture.
    return texture == TGPTextures::Placeholder() ? nullptr : texture->Image();
}
