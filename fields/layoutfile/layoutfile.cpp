// Reading and writing layout files: version checks, the sections under their gates, failure clean-up, safe saving.
#include "fields/layoutfile/layoutfile.h"

#include "document/docstate.h"
#include "document/undo/undoredo.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/membilder.h"
#include "drawing/images/memimages.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/felder.h"
#include "fields/felder/fwkfelder.h"
#include "fills/textures/structures.h"
#include "fills/textures/textures.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/services.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "platform/safesave.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printing/sdvaluesource.h"
#include "widgets/colorset.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

TLayoutFileSection* panelGroups = nullptr;

constexpr int FilerBufferSize = 4096;
// The new layout while it is written, and the old one while it becomes the backup.
const QLatin1String TempExt(".~fwl");
const QLatin1String NextBackupExt(".~fwbak");

TLayoutFileSection& panelSection()
{
    if (!panelGroups)
        throw std::logic_error("layout file: no panel group section installed");
    return *panelGroups;
}

void showPosition(const TReader& Reader)
{
    if (TProgressService* progress = ProgressService())
        progress->PaintLine(Reader.Position());
}

void countStep()
{
    if (TProgressService* progress = ProgressService())
        progress->CountStep();
}

QString reason(TLayoutReadResult Result)
{
    switch (Result) {
    case TLayoutReadResult::lrKeineLayoutDatei:
        return QStringLiteral("Die angegeben Datei ist keine Festwerk-Layoutdatei!");
    case TLayoutReadResult::lrHoehereVersion:
        return QStringLiteral("Die Datei wurde von einer höheren Programmversion erzeugt!");
    case TLayoutReadResult::lrLesefehler:
        return QStringLiteral("Allgemeiner Lesefehler! (Vermutlich ist die Datei beschädigt.)");
    default: return {};
    }
}

// A layout read beside the open one: a card, a field list, picture pools and a mail-merge source of its own, with
// the program's document pointers on them while it lives. What a read sets program-wide is put aside first and
// comes back when it goes, after its own card and fields, which give their pictures back to its own pools.
class TReadAside {
public:
    explicit TReadAside(TPreviewBasis* Preview)
    {
        QBuffer panel(&FPanelGroups);
        panel.open(QIODevice::WriteOnly);
        TWriter writer(&panel, FilerBufferSize);
        panelSection().Write(writer);
        writer.FlushBuffer();
        // A printer that cannot answer takes no orientation from the read either: the card's read fails alike.
        try {
            FOrientation = OrvPrinters::Printer()->Orientation();
        } catch (const EPrinter&) {
        }
        ImageCache().Swap(FCache);
        MemImages().Swap(FImages);
        MemBilder().Swap(FBilder);
        SetSeriendruckInfo(&FInfo);
        FKarte = std::make_unique<TLayoutKarte>(Preview);
        FFelder = std::make_unique<TFWKFelder>(Preview);
        Layout = FKarte.get();
        Felder = FFelder.get();
        // Nothing of the read becomes an undo step, and the open layout's steps stay.
        UndoRedo = nullptr;
    }
    ~TReadAside()
    {
        // In the order of the layout's own clearing: the layers let go of the fields before the fields go.
        FKarte->Clear();
        FFelder.reset();
        FKarte.reset();
        Layout = FLayout;
        Felder = FOpenFelder;
        UndoRedo = FUndoRedo;
        SetSeriendruckInfo(FOpenInfo);
        SetMergeValueSource(FSource);
        MemBilder().Swap(FBilder);
        MemImages().Swap(FImages);
        ImageCache().Swap(FCache);
        if (FOrientation) {
            try {
                OrvPrinters::Printer()->SetOrientation(*FOrientation);
            } catch (const EPrinter&) {
            }
        }
        UserColors() = FColors;
        // The panel's own record, read back as it was written.
        const TFileVersionGuard current(LayoutProgVersion, LayoutFileVersion);
        QBuffer panel(&FPanelGroups);
        panel.open(QIODevice::ReadOnly);
        TReader reader(&panel, FilerBufferSize);
        panelSection().Read(reader);
    }
    TReadAside(const TReadAside&) = delete;
    TReadAside& operator=(const TReadAside&) = delete;

    TLayoutKarte& Karte() const { return *FKarte; }
    TFelder& FelderList() const { return *FFelder; }

private:
    const TFileVersionGuard FVersions{FileProgVersion, FileVersion};
    TLayoutBasis* const FLayout = Layout;
    TFelderBasis* const FOpenFelder = Felder;
    TUndoRedo* const FUndoRedo = UndoRedo;
    TSeriendruckInfo* const FOpenInfo = &GetSeriendruckInfo();
    TMergeValueSource* const FSource = MergeValueSource();
    const TUserColors FColors = UserColors();
    QByteArray FPanelGroups;
    std::optional<TPrinterOrientation> FOrientation;
    TSeriendruckInfo FInfo;
    // Freed in reverse: the images before the pictures they were made of, as the pools' clearing has it.
    TMemBilder FBilder;
    TMemImages FImages;
    TImageCache FCache;
    std::unique_ptr<TLayoutKarte> FKarte;
    std::unique_ptr<TFWKFelder> FFelder;
};

// Bytes written in blocks of a fixed size: a layout of many megabytes is held once, where one growing array
// would hold it up to twice over, and three times while it moves to a larger one.
class TBlockBuffer : public QIODevice {
public:
    TBlockBuffer() { open(QIODevice::WriteOnly); }
    // Every byte written, in order, into Writer.
    void WriteTo(TWriter& Writer) const
    {
        for (const QByteArray& block : FBlocks)
            Writer.Write(block.constData(), block.size());
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Length) override
    {
        for (qint64 done = 0; done < Length;) {
            if (FBlocks.empty() || FBlocks.back().size() == BlockSize) {
                FBlocks.emplace_back();
                FBlocks.back().reserve(BlockSize);
            }
            QByteArray& block = FBlocks.back();
            const qint64 part = std::min(Length - done, qint64(BlockSize - block.size()));
            block.append(Data + done, qsizetype(part));
            done += part;
        }
        return Length;
    }

private:
    static constexpr qsizetype BlockSize = 1 << 20;
    std::vector<QByteArray> FBlocks;
};

bool syncPath(const QString& Path, int Flags)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), Flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

void SetPanelGroupsSection(TLayoutFileSection* Section)
{
    panelGroups = Section;
}

// --- Reading

void TLayoutFile::clearLayout()
{
    // Layers first: they point at the fields the list frees. The picture pools go with the layout, the images
    // before the pictures they were made of.
    FKarte.Clear();
    FFelder.ClearList();
    MemImages().Clear();
    MemBilder().Clear();
}

TLayoutReadStatus TLayoutFile::ReadLayout(QIODevice& Stream, bool Template)
{
    TLayoutReadStatus status;
    clearLayout();
    if (TProgressService* progress = ProgressService())
        progress->InitProgress(int(std::min<qint64>(Stream.size(), INT32_MAX)));
    {
        TReader reader(&Stream, FilerBufferSize);
        try {
            readSections(reader, status, Template);
        } catch (const Exception& e) {
            status.Result = TLayoutReadResult::lrFehlerInDatei;
            status.Grund = e.Message();
        } catch (const std::exception& e) {
            status.Result = TLayoutReadResult::lrFehlerInDatei;
            status.Grund = QString::fromLocal8Bit(e.what());
        }
    }
    if (status.Ok()) {
        // The raw data of old layouts behind the filer data; the reader has handed back what it read ahead.
        try {
            FFelder._ReadExtended(Stream);
        } catch (const Exception& e) {
            status.Result = TLayoutReadResult::lrFehlerInDatei;
            status.Grund = e.Message();
        }
    }
    if (status.Result == TLayoutReadResult::lrKeineLayoutDatei || status.Result == TLayoutReadResult::lrHoehereVersion
        || status.Result == TLayoutReadResult::lrLesefehler) {
        clearLayout();
        FKarte.SetDefault(kaUnbekannt);
        status.Grund = reason(status.Result);
    } else if (!status.Ok()) {
        clearLayout();
    }
    return status;
}

void TLayoutFile::readSections(TReader& Reader, TLayoutReadStatus& Status, bool Template)
{
    if (Reader.ReadString() != Magic()) {
        Status.Result = TLayoutReadResult::lrKeineLayoutDatei;
        return;
    }
    const int32_t a = Reader.ReadInteger();
    const int32_t b = a >= 17 ? Reader.ReadInteger() : a;
    FileProgVersion = a;
    FileVersion = b;
    if (a > LayoutProgVersion || b > LayoutFileVersion) {
        Status.Result = TLayoutReadResult::lrHoehereVersion;
        return;
    }
    if (a >= 13)
        TLayoutBasis::SkipPreview(Reader);
    if (b >= 28) {
        ReadColorSet(Reader);
        showPosition(Reader);
        panelSection().Read(Reader);
        showPosition(Reader);
    }
    if (a >= 13) {
        GPTextures().Read(Reader);
        showPosition(Reader);
        if (b >= 25)
            Strukturen().Read(Reader);
        showPosition(Reader);
        if (b >= 21)
            ImageCache().Read(Reader, b, FKeepPictureBytes);
        showPosition(Reader);
    }
    if (!FKarte._Read(Reader)) {
        Status.Result = TLayoutReadResult::lrLesefehler;
        return;
    }
    showPosition(Reader);
    if (UndoRedo)
        UndoRedo->Clear();
    FFelder._Read(Reader);
    if (b >= 28) {
        FKarte.ReadLayer(Reader);
        // Fields the layers do not name (given a new ID while reading) go on their page's active layer.
        FFelder.PlaceUnlisted();
    }
    if (Template) {
        FKarte.RemoveImagePathInfos();
        FFelder.RemoveImagePathInfos();
    }
}

TLayoutReadStatus TLayoutFile::LoadLayoutFile(const QString& FileName, bool Template)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        clearLayout();
        TLayoutReadStatus status;
        status.Result = TLayoutReadResult::lrFehlerInDatei;
        status.Grund = errmsg::CannotOpenFile().arg(FileName);
        return status;
    }
    return ReadLayout(file, Template);
}

TLayoutReadStatus TLayoutFile::TryRead(QIODevice& Stream) const
{
    const TReadAside aside(FKarte.Preview());
    TLayoutFile trial(aside.Karte(), aside.FelderList());
    trial.FKeepPictureBytes = false;
    return trial.ReadLayout(Stream, false);
}

// --- Writing

int TLayoutFile::WriteLayout(QIODevice& Stream, bool Preview)
{
    Strukturen().ResetUsed();
    GPTextures().ResetUsed();
    FFelder.UpdateUsedResources();
    TWriter writer(&Stream, FilerBufferSize);
    writer.WriteString(Magic());
    writer.WriteInteger(LayoutProgVersion);
    writer.WriteInteger(LayoutFileVersion);
    if (Preview)
        FKarte.WritePreview(writer, FPreviewPainter);
    else
        writer.WriteBoolean(false);
    countStep();
    WriteColorSet(writer);
    countStep();
    panelSection().Write(writer);
    countStep();
    GPTextures().Write(writer);
    countStep();
    Strukturen().Write(writer);
    countStep();
    // The card and its fields come first into a buffer: the pictures section before them holds exactly the
    // pictures they refer to, not those only a copy kept elsewhere (the panel, the undo list) still holds.
    TBlockBuffer content;
    int dropped = 0;
    {
        const TImageReferences pictures;
        {
            TWriter contentWriter(&content, FilerBufferSize);
            FKarte._Write(contentWriter);
            dropped = FFelder._Write(contentWriter);
            FKarte.WriteLayer(contentWriter);
            contentWriter.FlushBuffer();
        }
        ImageCache().Write(writer, &pictures);
    }
    content.WriteTo(writer);
    writer.FlushBuffer();
    return dropped;
}

void TLayoutFile::RemoveLeftovers(const QString& FileName)
{
    // Left by saves that were killed part-way: never a layout's only copy, only in the way. Those of a save in
    // progress in another program are locked and stay.
    const QDir folder = QFileInfo(FileName).absoluteDir();
    const QStringList patterns{QStringLiteral("*") + TempExt, QStringLiteral("*") + NextBackupExt};
    for (const QString& name : folder.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        RemoveUnlockedLeftover(folder.filePath(name));
}

namespace {

// The old layout takes the backup's place in a single rename, so the previous backup stays until then. Its second
// name comes first: a hard link, or a copy where the file system has none; the lock on the old layout keeps other
// programs' clean-ups off that name meanwhile.
void replaceBackup(const QString& Target, const QString& Backup, const QString& Next)
{
    const int old = OpenLocked(Target, O_RDONLY);
    // No other save of this layout runs while its temporary file is ours, so a file of this name is a leftover.
    QFile::remove(Next);
    const bool made = ::link(QFile::encodeName(Target).constData(), QFile::encodeName(Next).constData()) == 0
                      || QFile::copy(Target, Next);
    if (made && std::rename(QFile::encodeName(Next).constData(), QFile::encodeName(Backup).constData()) != 0)
        QFile::remove(Next);
    if (old >= 0)
        ::close(old);
}

} // namespace

int TLayoutFile::SaveLayout(const QString& FileBase, bool BackupFile)
{
    const QString target = FileBase + QStringLiteral(".fwl");
    const QString temp = FileBase + TempExt;
    // The rename below would replace a layout its user marked read-only.
    if (WriteProtected(target))
        throw EFCreateError(errmsg::WriteProtectedReason(target));
    RemoveLeftovers(target);
    // The temporary file stays locked until it has the layout's name: another program's save of the same layout
    // cannot write into it, and no clean-up removes it.
    QFile file;
    const int fd = OpenLocked(temp, O_RDWR | O_CREAT);
    if (fd < 0) {
        const int error = errno;
        throw EFCreateError(error == ENOENT || error == ENOTDIR || error == EWOULDBLOCK
                                ? errmsg::SystemReason(error)
                                : errmsg::CreateFailureReason(QFileInfo(temp).absolutePath()));
    }
    if (::ftruncate(fd, 0) != 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        QFile::remove(temp);
        ::close(fd);
        throw EFCreateError(errmsg::SystemReason(error));
    }
    // A failure removes the temporary file while it is still ours (a half-written file helps no one); the layout
    // and its backup stay as they were.
    int dropped = 0;
    try {
        dropped = WriteLayout(file);
        if (!file.flush())
            throw EWriteError(errmsg::WriteFailureReason(file));
        if (::fsync(file.handle()) != 0)
            throw EWriteError(errmsg::SystemReason(errno));
        if (file.error() != QFileDevice::NoError)
            throw EWriteError(errmsg::WriteFailureReason(file));
    } catch (const EWriteError& e) {
        // A write the filer found failing names only the stream; the file says why.
        const QString reason = e.Message().startsWith(errmsg::WriteError()) && file.error() != QFileDevice::NoError
                                   ? errmsg::WriteFailureReason(file)
                                   : e.Message();
        QFile::remove(temp);
        file.close();
        throw EWriteError(reason);
    } catch (...) {
        QFile::remove(temp);
        file.close();
        throw;
    }
    const QByteArray targetName = QFile::encodeName(target);
    // The backup is made beside the old file, so the layout keeps its name at every moment.
    if (BackupFile && QFileInfo::exists(target))
        replaceBackup(target, FileBase + QStringLiteral(".fwbak"), FileBase + NextBackupExt);
    if (std::rename(QFile::encodeName(temp).constData(), targetName.constData()) != 0) {
        const int error = errno;
        QFile::remove(temp);
        file.close();
        throw EWriteError(errmsg::SystemReason(error));
    }
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    file.close();
    FileProgVersion = LayoutProgVersion;
    return dropped;
}
