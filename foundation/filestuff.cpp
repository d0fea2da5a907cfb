// File and folder helpers.
#include "foundation/filestuff.h"

#include "foundation/services.h"
#include "platform/codepage.h"
#include "platform/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Path functions split a name purely as text, at its last separator and last dot, without touching
// the disk. The folder operations share one route: MatchingFiles lists the plain names that fit a
// mask, and the caller joins them to folders completed with a trailing slash. Copies and saved
// text go through SaveFileSafely, which receives a callback that fills the new file.
// SaveFileReplacing turns its result codes into exceptions, whereas SaveTextToFile reduces them to
// a Boolean.
qsizetype LastPathDelimiter(const QString& FileName)
{
    return std::max(FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')));
}

QString ExtractFilePath(const QString& FileName)
{
    return FileName.left(LastPathDelimiter(FileName) + 1);
}

QString ExtractFileName(const QString& FileName)
{
    return FileName.mid(LastPathDelimiter(FileName) + 1);
}

QString ExtractFileExt(const QString& FileName)
{
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: in "a.b/c" the dot is at 1 and the
    // separator at 3, so there is no extension and ChangeFileExtension appends the new one.
    if (dot < 0 || dot <= LastPathDelimiter(FileName))
        return QString();
    return FileName.mid(dot);
}

QString ExtractFileNameOnly(const QString& FileName)
{
    const QString name = ExtractFileName(FileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString ChangeFileExtension(const QString& FileName, const QString& NewExt)
{
    return FileName.left(FileName.size() - ExtractFileExt(FileName).size()) + NewExt;
}

QString IncludeTrailingPathDelimiter(const QString& Folder)
{
    if (Folder.endsWith(QLatin1Char('/')))
        return Folder;
    return Folder + QLatin1Char('/');
}

bool FolderExists(const QString& Path)
{
    return !Path.isEmpty() && QFileInfo(Path).isDir();
}

namespace {

// "*.*" is the Windows way of saying every file, with or without a dot.
QStringList MaskFilter(const QString& Mask)
{
    if (Mask == QLatin1String("*.*") || Mask.isEmpty())
        return {QStringLiteral("*")};
    return {Mask};
}

QStringList MatchingFiles(const QString& Folder, const QString& Mask)
{
    // QDir takes an empty path for the current directory, so without this test an unset folder
    // would list unrelated files.
    if (Folder.isEmpty())
        return {};
    QDir dir(Folder);
    dir.setNameFilters(MaskFilter(Mask));
    dir.setFilter(QDir::Files | QDir::Hidden);
    return dir.entryList();
}

void StepProgress()
{
    // Progress is optional: with no service registered the file work goes on silently.
    if (TProgressService* progress = ProgressService())
        progress->OneStep();
}

} // namespace

bool FolderHasNoFiles(const QString& Path)
{
    // An empty path counts as a folder without files; QDir would otherwise look into the current
    // directory.
    if (Path.isEmpty())
        return true;
    QDir dir(Path);
    return dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

void CountFiles(const QString& Folder, const QString& Mask, int& Count)
{
    // Adds to the caller's value, so several folders or masks can be totalled; the caller sets the
    // start value.
    Count += int(MatchingFiles(Folder, Mask).size());
}

void CopyFiles(const QString& SrcFolder, const QString& DstFolder, const QString& Mask)
{
    const QString src = IncludeTrailingPathDelimiter(SrcFolder);
    const QString dst = IncludeTrailingPathDelimiter(DstFolder);
    for (const QString& name : MatchingFiles(SrcFolder, Mask)) {
        StepProgress();
        // Copied into a new file that replaces the old one only when complete: a full disk keeps the old copy.
        QFile source(src + name);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        SaveFileSafely(dst + name, [&source](QIODevice& target) {
            char block[65536];
            for (;;) {
                // Zero means the end of the source and completes the copy; a negative count or a
                // short write returns false, which marks the new file as failed.
                const qint64 n = source.read(block, sizeof block);
                if (n == 0)
                    return true;
                if (n < 0 || target.write(block, n) != n)
                    return false;
            }
        });
    }
}

void MoveFiles(const QString& SrcFolder, const QString& DstFolder, const QString& Mask)
{
    const QString src = IncludeTrailingPathDelimiter(SrcFolder);
    const QString dst = IncludeTrailingPathDelimiter(DstFolder);
    for (const QString& name : MatchingFiles(SrcFolder, Mask)) {
        StepProgress();
        // A name already present in the destination is not overwritten; its source file stays
        // where it is, though the progress step has been counted.
        if (!QFileInfo::exists(dst + name))
            QFile::rename(src + name, dst + name);
    }
}

bool CopyFileUnique(const QString& SrcFile, const QString& DstFolder, QString& NewName)
{
    const QString name = ExtractFileName(SrcFile);
    const QString base = ExtractFileNameOnly(name);
    const QString ext = ExtractFileExt(name);
    QString target = DstFolder + name;
    int i = 0;
    // Numbers are tried from 1 until a name is free: with "a.txt" and "a1.txt" present, the target
    // becomes "a2.txt" and i ends at 2.
    while (QFileInfo::exists(target)) {
        ++i;
        target = DstFolder + base + QString::number(i) + ext;
    }
    QFile::copy(SrcFile, target);
    if (i > 0) {
        NewName = base + QString::number(i) + ext;
        return true;
    }
    NewName = name;
    return false;
}

bool SaveTextToFile(const QString& Text, const QString& FileName)
{
    QString out;
    out.reserve(Text.size() + 16);
    qsizetype start = 0;
    const qsizetype n = Text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && Text.at(end) != QLatin1Char('\r') && Text.at(end) != QLatin1Char('\n'))
            ++end;
        out += QStringView(Text).mid(start, end - start);
        out += QLatin1String("\r\n");
        // CR LF counts as one line end, while a lone CR or LF also ends a line. For "a\r\nb" the
        // first line stops at 1, the LF moves end to 2 and the next line starts at 3. A last line
        // without a break still gets one, and a text ending in a break gains no empty line.
        if (end < n && Text.at(end) == QLatin1Char('\r') && end + 1 < n && Text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return SaveFileSafely(FileName, codepage::toAnsi(out)) == TSafeSaveResult::ssOk;
}

void SaveFileReplacing(const QString& FileName, const std::function<void(QIODevice&)>& Write)
{
    // Write returns nothing, so the callback reports success itself and the outcome rests on what
    // SaveFileSafely finds.
    const TSafeSaveResult result = SaveFileSafely(FileName, [&Write](QIODevice& stream) {
        Write(stream);
        return true;
    });
    if (result == TSafeSaveResult::ssCannotCreate)
        throw EFCreateError(errmsg::CannotCreateFile().arg(FileName));
    if (result == TSafeSaveResult::ssWriteFailed)
        throw EWriteError(errmsg::WriteError());
    if (result == TSafeSaveResult::ssDiskFull)
        throw EWriteError(errmsg::DiskFullWriteError());
    if (result == TSafeSaveResult::ssWriteProtected)
        throw EFCreateError(errmsg::WriteProtectedFile().arg(FileName));
}

void SaveFileReplacing(const QString& FileName, const QByteArray& Bytes)
{
    SaveFileReplacing(FileName, [&Bytes](QIODevice& stream) { stream.write(Bytes); });
}

QString LoadWideTextFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(errmsg::CannotOpenFile().arg(FileName));
    const QByteArray bytes = file.readAll();
    // Five bytes give one character: two are the mark, two the character and the odd one is
    // dropped. Files of two bytes or fewer give an empty text.
    const qsizetype chars = bytes.size() > 2 ? (bytes.size() - 2) / 2 : 0;
    QString text(chars, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + 2;
    // Low byte first: 0x41 0x00 becomes U+0041. The string was created uninitialised, so the loop
    // has to set every character.
    for (qsizetype i = 0; i < chars; ++i)
        text[i] = QChar(char16_t(p[2 * i] | p[2 * i + 1] << 8));
    return text;
}

// The constant 0 makes IsUsbDrive false for every drive.
int GetDriveBusType(QChar /*Drive*/)
{
    // There are no drive letters on this platform; the bus is unknown.
    return 0;
}
