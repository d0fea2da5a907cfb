// Structures and the structure list: records, idents, loading the structure folder, the grid and the layout section.
#include "fills/textures/structures.h"

#include "foundation/filer.h"
#include "foundation/filestuff.h"

#include <QTableWidget>

namespace {

// Structures without a picture paint nothing.
constexpr TARGB NoStructure = 0x00FFFFFF;

int CompareNames(const TStruktur* item, const TStruktur* key)
{
    return CompareFillNames(item->Name(), key->Name());
}

QString StrukturName(const TStruktur* struktur)
{
    return struktur->Name();
}

} // namespace

// ---- TStruktur

TStruktur::TStruktur() : TFillPicture(NoStructure) {}

TStruktur::TStruktur(TReader& Reader) : TFillPicture(NoStructure)
{
    const uint32_t hash = ReadUnsigned(Reader);
    SetStored(hash, ReadPictureBytes(Reader));
}

TStruktur::TStruktur(const QString& Filename) : TStruktur(Filename, LoadPictureFile(Filename)) {}

TStruktur::TStruktur(const QString& Filename, QByteArray Bytes) : TFillPicture(NoStructure), FName(ExtractFileName(Filename))
{
    SetBytes(std::move(Bytes));
}

TStruktur::~TStruktur() = default;

void TStruktur::Write(TWriter& Writer) const
{
    if (!FUsed)
        return;
    Writer.WriteBoolean(true);
    WriteRecord(Writer);
}

void TStruktur::WriteRecord(TWriter& Writer) const
{
    WriteUnsigned(Writer, Hash());
    WriteUnsigned(Writer, Size());
    if (Size() > 0)
        Writer.Write(Bytes().constData(), Bytes().size());
}

void TStruktur::WriteIdent(TWriter& Writer) const
{
    WriteUnsigned(Writer, Hash());
    WriteUnsigned(Writer, Size());
}

// ---- TStrukturen

TStrukturen::TStrukturen()
    : FHashList(CompareIdents, StrukturName, true, false), FNameList(CompareNames, StrukturName, false, false),
      FKey(new TStruktur())
{
}

TStrukturen::~TStrukturen()
{
    FNameList.Clear();
    FHashList.Clear();
}

TStruktur* TStrukturen::Empty()
{
    static TStruktur empty;
    return &empty;
}

TStruktur* TStrukturen::AddItem(std::unique_ptr<TStruktur> Item)
{
    if (!Item)
        return nullptr;
    TStruktur* struktur = Item.release();
    FHashList.Add(struktur);
    FNameList.Add(struktur);
    return struktur;
}

TStruktur* TStrukturen::AddItem(const QString& Filename)
{
    return AddItem(std::make_unique<TStruktur>(Filename));
}

void TStrukturen::Delete(TStruktur* Item)
{
    FNameList.RemoveItem(Item);
    FHashList.DeleteItem(Item);
}

void TStrukturen::FillGrid(QTableWidget* Grid) const
{
    if (!Grid)
        return;
    if (FNameList.Count() == 0) {
        Grid->hide();
        return;
    }
    Grid->setColumnCount(FNameList.Count());
    if (Grid->rowCount() < 1)
        Grid->setRowCount(1);
    for (int c = 0; c < FNameList.Count(); ++c) {
        auto* cell = new QTableWidgetItem();
        cell->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(FNameList.Items(c))));
        Grid->setItem(0, c, cell);
    }
    Grid->show();
}

TStruktur* TStrukturen::GetItem(uint32_t Hash, uint32_t Size) const
{
    // Only the ident (0, 0) means no structure: a picture whose words sum to 0 is still found.
    if (Hash == 0 && Size == 0)
        return Empty();
    FKey->SetIdent(Hash, Size);
    TStruktur* found = FHashList.FindItem(FKey.get());
    return found ? found : Empty();
}

TStruktur* TStrukturen::GetItem(const QByteArray& Stream) const
{
    return GetItem(PictureHash(Stream), uint32_t(Stream.size()));
}

TStruktur* TStrukturen::GetItem(const TStruktur* Struktur) const
{
    return Struktur ? GetItem(Struktur->Hash(), Struktur->Size()) : Empty();
}

TStruktur* TStrukturen::GetItem(TReader& Reader) const
{
    const uint32_t hash = ReadUnsigned(Reader);
    const uint32_t size = uint32_t(Reader.ReadInteger());
    return GetItem(hash, size);
}

void TStrukturen::Load(const QString& Path, const QStringList& Suffixe)
{
    FNameList.Clear();
    FHashList.Clear();
    for (const QString& suffix : Suffixe) {
        ScanPictureFiles(Path, {suffix}, false, [this](const QString& fileName) {
            QByteArray bytes;
            if (ReadPictureFile(fileName, bytes))
                AddItem(std::make_unique<TStruktur>(fileName, std::move(bytes)));
            return true;
        });
    }
}

void TStrukturen::ResetUsed()
{
    for (TStruktur* struktur : FHashList.List())
        struktur->SetUsed(false);
}

void TStrukturen::Read(TReader& Reader)
{
    while (Reader.ReadBoolean()) {
        auto struktur = std::make_unique<TStruktur>(Reader);
        if (GetItem(struktur.get()) == Empty())
            AddItem(std::move(struktur));
    }
}

void TStrukturen::Write(TWriter& Writer) const
{
    for (const TStruktur* struktur : FHashList.List())
        struktur->Write(Writer);
    Writer.WriteBoolean(false);
}

TStrukturen& Strukturen()
{
    static TStrukturen strukturen;
    return strukturen;
}
