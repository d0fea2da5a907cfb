// Textures and the texture list: records, idents, lookups under the lock, the section of layout files.
#include "fills/textures/textures.h"

#include "foundation/filer.h"
#include "foundation/filestuff.h"
#include "platform/gdiplus/gpbitmap.h"

#include <QThread>

namespace {

constexpr TARGB PlaceholderGrey = 0xFF808080;

int CompareNames(const TGPTexture* item, const TGPTexture* key)
{
    return CompareFillNames(item->Name(), key->Name());
}

QString TextureName(const TGPTexture* texture)
{
    return texture->Name();
}

} // namespace

// ---- TGPTexture

TGPTexture::TGPTexture() : TFillPicture(PlaceholderGrey) {}

TGPTexture::TGPTexture(PlaceholderTag) : TFillPicture(PlaceholderGrey), FName(QStringLiteral("(Keine Textur)")) {}

TGPTexture::TGPTexture(TReader& Reader) : TFillPicture(PlaceholderGrey)
{
    const uint32_t hash = ReadUnsigned(Reader);
    FName = Reader.ReadString();
    FFileName = Reader.ReadString();
    SetStored(hash, ReadPictureBytes(Reader));
}

TGPTexture::TGPTexture(const QString& Filename) : TGPTexture(Filename, LoadPictureFile(Filename)) {}

TGPTexture::TGPTexture(const QString& Filename, QByteArray Bytes)
    : TFillPicture(PlaceholderGrey), FName(ExtractFileNameOnly(Filename)), FFileName(ExtractFileName(Filename))
{
    SetBytes(std::move(Bytes));
}

TGPTexture::~TGPTexture() = default;

std::unique_ptr<TGPBitmap> TGPTexture::Image() const
{
    const QImage picture = Picture();
    return picture.isNull() ? nullptr : std::make_unique<TGPBitmap>(picture);
}

void TGPTexture::Write(TWriter& Writer) const
{
    if (!FUsed)
        return;
    Writer.WriteBoolean(true);
    WriteRecord(Writer);
}

void TGPTexture::WriteRecord(TWriter& Writer) const
{
    WriteUnsigned(Writer, Hash());
    Writer.WriteString(FName);
    Writer.WriteString(FFileName);
    WriteUnsigned(Writer, Size());
    if (Size() > 0)
        Writer.Write(Bytes().constData(), Bytes().size());
}

void TGPTexture::WriteIdent(TWriter& Writer) const
{
    WriteUnsigned(Writer, Hash());
    WriteUnsigned(Writer, Size());
}

// ---- TGPTextures

TGPTextures::TGPTextures()
    : FHashList(CompareIdents, TextureName, true, false), FNameList(CompareNames, TextureName, false, false),
      FKey(std::make_unique<TGPTexture>())
{
}

TGPTextures::~TGPTextures()
{
    StopLoader();
    QMutexLocker lock(&FLock);
    FNameList.Clear();
    FHashList.Clear();
}

TGPTexture* TGPTextures::Placeholder()
{
    static TGPTexture placeholder{TGPTexture::PlaceholderTag{}};
    return &placeholder;
}

TGPTexture* TGPTextures::AddUnlocked(std::unique_ptr<TGPTexture> item)
{
    TGPTexture* texture = item.release();
    FHashList.Add(texture);
    FNameList.Add(texture);
    return texture;
}

TGPTexture* TGPTextures::AddItem(std::unique_ptr<TGPTexture> Item)
{
    if (!Item)
        return nullptr;
    WaitForLoad();
    QMutexLocker lock(&FLock);
    return AddUnlocked(std::move(Item));
}

TGPTexture* TGPTextures::AddItem(const QString& Filename)
{
    return AddItem(std::make_unique<TGPTexture>(Filename));
}

void TGPTextures::Delete(TGPTexture* Item)
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    FNameList.RemoveItem(Item);
    FHashList.DeleteItem(Item);
}

int TGPTextures::Count() const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    return FHashList.Count();
}

void TGPTextures::FillItems(TStringObjects<TGPTexture>& Items) const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    FNameList.FillStrings(Items, nullptr, true);
}

TGPTexture* TGPTextures::FindTexture(const QString& Mustername) const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    FKey->FName = Mustername;
    TGPTexture* found = FNameList.FindItem(FKey.get());
    return found ? found : Placeholder();
}

TGPTexture* TGPTextures::FindIdent(uint32_t hash, uint32_t size) const
{
    FKey->SetIdent(hash, size);
    TGPTexture* found = FHashList.FindItem(FKey.get());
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
    for (TGPTexture* texture : FHashList.List())
        texture->SetUsed(false);
}

void TGPTextures::Read(TReader& Reader)
{
    while (Reader.ReadBoolean()) {
        auto texture = std::make_unique<TGPTexture>(Reader);
        WaitForLoad();
        QMutexLocker lock(&FLock);
        if (FindIdent(texture->Hash(), texture->Size()) == Placeholder())
            AddUnlocked(std::move(texture));
    }
}

void TGPTextures::Write(TWriter& Writer) const
{
    WaitForLoad();
    QMutexLocker lock(&FLock);
    for (const TGPTexture* texture : FHashList.List())
        texture->Write(Writer);
    Writer.WriteBoolean(false);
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

std::unique_ptr<TGPBitmap> GetTextureImage(const QString& Mustername)
{
    const TGPTexture* texture = GPTextures().FindTexture(Mustername);
    return texture == TGPTextures::Placeholder() ? nullptr : texture->Image();
}
