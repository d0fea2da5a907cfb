// Structures and the structure list: records, idents, loading the structure folder, the grid and the layout section.
#include "fills/textures/structures.h"

#include "fills/textures/picturescan.h"
#include "foundation/filer.h"
#include "foundation/filestuff.h"

#include <QTableWidget>

namespace {

// Structures without a picture paint nothing.
constexpr TARGB NoStructure = 0x00FFFFFF;

} // namespace

// ---- TStruktur

TStruktur::TStruktur() : TFillPicture(NoStructure) {}

TStruktur::TStruktur(TReader& Reader) : TFillPicture(NoStructure)
{
    // Read in a statement of its own because the order in which call arguments are evaluated is
    // not fixed, and the hash comes first in the stream.
    const uint32_t hash = ReadUnsigned(Reader);
    SetStored(hash, ReadPictureBytes(Reader));
}

// The file is read before construction starts, so a failed read throws and no structure comes into
// being.
TStruktur::TStruktur(const QString& Filename) : TStruktur(Filename, ReadPictureFileBytes(Filename)) {}

TStruktur::TStruktur(const QString& Filename, QByteArray Bytes) : TFillPicture(NoStructure)
{
    SetName(ExtractFileName(Filename));
    SetBytes(std::move(Bytes));
}

TStruktur::~TStruktur() = default;

void TStruktur::WriteRecord(TWriter& Writer) const
{
    WriteUnsigned(Writer, Hash());
    WriteUnsigned(Writer, Size());
    if (Size() > 0)
        Writer.Write(Bytes().constData(), Bytes().size());
}

// ---- TStrukturen

TStrukturen::TStrukturen() = default;

TStrukturen::~TStrukturen() = default;

TStruktur* TStrukturen::Empty()
{
    // One shared object handed out in place of nullptr, so callers can paint the result of a
    // lookup without testing it. It must not be deleted or added to a list.
    static TStruktur empty;
    return &empty;
}

TStruktur* TStrukturen::AddItem(std::unique_ptr<TStruktur> Item)
{
    return Item ? FList.Add(std::move(Item)) : nullptr;
}

TStruktur* TStrukturen::AddItem(const QString& Filename)
{
    return AddItem(std::make_unique<TStruktur>(Filename));
}

void TStrukturen::Delete(TStruktur* Item)
{
    FList.Delete(Item);
}

void TStrukturen::FillGrid(QTableWidget* Grid) const
{
    if (!Grid)
        return;
    if (FList.Count() == 0) {
        Grid->hide();
        return;
    }
    Grid->setColumnCount(FList.Count());
    // Rows the grid already has are kept; only a grid without rows gets one.
    if (Grid->rowCount() < 1)
        Grid->setRowCount(1);
    for (int c = 0; c < FList.Count(); ++c) {
        auto* cell = new QTableWidgetItem();
        // The cell holds a bare address and does not own the structure. After Delete or Load the
        // grid has to be filled again before its cells are used.
        cell->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(FList.ByName(c))));
        Grid->setItem(0, c, cell);
    }
    Grid->show();
}

TStruktur* TStrukturen::GetItem(uint32_t Hash, uint32_t Size) const
{
    // Only the ident (0, 0) means no structure: a picture whose words sum to 0 is still found.
    if (Hash == 0 && Size == 0)
        return Empty();
    TStruktur* found = FList.FindIdent(Hash, Size);
    return found ? found : Empty();
}

TStruktur* TStrukturen::GetItem(const QByteArray& Stream) const
{
    return GetItem(PictureHash(Stream), uint32_t(Stream.size()));
}

TStruktur* TStrukturen::GetItem(const TStruktur* Struktur) const
{
    // Matched by ident, not by address: for a structure from elsewhere the result is the list's
    // own one with equal hash and size.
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
    // Destroys the structures loaded so far, so pointers to them must be given up before this
    // call.
    FList.Clear();
    // Each suffix is a separate pass and equal files are not looked for, so an extension must
    // appear once: "png" together with "PNG" would add every such file twice.
    for (const QString& suffix : Suffixe) {
        ScanPictureFiles(Path, {suffix}, false, [this](const QString& fileName) {
            QByteArray bytes;
            if (ReadPictureFile(fileName, bytes))
                AddItem(std::make_unique<TStruktur>(fileName, std::move(bytes)));
            // Also returned for a file that was left out, so that one bad file does not end the
            // scan.
            return true;
        });
    }
}

// Clears the marks that Write goes by, so it has to run before the structures in use are marked
// for saving.
void TStrukturen::ResetUsed()
{
    FList.ResetUsed();
}

void TStrukturen::Read(TReader& Reader)
{
    while (Reader.ReadBoolean()) {
        // The record is read completely before the ident is looked up. Even a dropped duplicate
        // thus leaves the stream at the next flag.
        auto struktur = std::make_unique<TStruktur>(Reader);
        if (!FList.FindIdent(struktur->Hash(), struktur->Size()))
            FList.Add(std::move(struktur));
    }
}

void TStrukturen::Write(TWriter& Writer) const
{
    FList.Write(Writer);
}

TStrukturen& Strukturen()
{
    static TStrukturen strukturen;
    return strukturen;
}
