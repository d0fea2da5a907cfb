// What placeholders of the data source show: names in the edit view, the current record's values in the
// preview and while printing; hints of a record and pictures named by a field.
#include "printing/mailmerge/seriendruckinfo.h"

#include "drawing/images/imageloading.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// Names show only in edit mode outside a print run, so printing started while editing still gets
// the record's values.
bool showsNames(const TSeriendruckInfo& Info)
{
    return Info.EditMode() && !Info.IsPrinting();
}

// Judged by the text alone, so the answer is the same on every platform: "C:\a.png", "C:/a.png"
// and "\\server\a.png" count, while "C:a.png" does not.
bool isWindowsAbsolute(const QString& Path)
{
    const bool drive =
        Path.size() >= 3 && Path.at(0).isLetter() && Path.at(1) == u':' && (Path.at(2) == u'\\' || Path.at(2) == u'/');
    return drive || Path.startsWith(QLatin1String("\\\\")) || Path.startsWith(QLatin1String("//"));
}

// With an empty folder the name stays relative, and the file check then resolves it against the
// process's current directory.
QString inFolder(const QString& Folder, const QString& Name)
{
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(u'/') || Folder.endsWith(u'\\') ? Folder + Name : Folder + u'/' + Name;
}

// The files a field's value may name, in the order they are tried.
QStringList picturePaths(const QString& Value, const QString& Folder)
{
    if (isWindowsAbsolute(Value)) {
        // A path of another machine: where it is missing here, the picture is looked for beside the layout.
        QString name = Value;
        name.replace(u'\\', u'/');
        // For "C:\Bilder\logo.png" and the folder "/data" this gives the path as stored, then
        // "/data/logo.png"; the stored path comes first so that an existing original wins.
        return {Value, inFolder(Folder, name.section(u'/', -1))};
    }
    if (QDir::isAbsolutePath(Value))
        return {Value};
    QString relative = Value;
    relative.replace(u'\\', u'/');
    return {inFolder(Folder, relative)};
}

// A missing file and a failed load both end as a null image, which lets GetBitmap go on to the
// next path instead of stopping at an exception.
QImage loadPicture(const QString& Path)
{
    if (!QFileInfo(Path).isFile())
        return QImage();
    try {
        return LoadGPBitmapFromFile(Path).Image;
    } catch (const std::exception&) {
        return QImage();
    }
}

} // namespace

// Value is written only when the result is sdveNoError; on either error the caller's string keeps
// its old content.
SD_ValueError TSeriendruckInfo::GetFieldValue(const QString& Name, QString& Value) const
{
    const int row = GetFiltered(FilteredNo());
    if (row < 0)
        return sdveNoRecord;
    const int field = FindFieldNo(Name);
    if (field < 0)
        return sdveFieldError;
    Value = GetFieldValue(row, field);
    return sdveNoError;
}

QString TSeriendruckInfo::GetRecordValue(int Row, QStringView Name) const
{
    if (Row < 0)
        return QStringLiteral("??? R=%1 ???").arg(Row);
    const int field = FindFieldNo(Name);
    if (field < 0)
        return QStringLiteral("?Unbek. Feldname?");
    return GetFieldValue(Row, field);
}

QString TSeriendruckInfo::GetValues(const QString& Text, int Row) const
{
    if (RecordCount() == 0 || Row < 0)
        return Text;
    // The callback returns a text for every name, so an unknown field shows its error text in
    // place while the rest of the text is still filled in.
    return ReplaceSDReferences(Text,
                               [&](QStringView Name) -> std::optional<QString> { return GetRecordValue(Row, Name); });
}

QString TSeriendruckInfo::GetText(const QString& Text) const
{
    if (showsNames(*this))
        return Text;
    return GetValues(Text, GetFiltered(FilteredNo()));
}

QString TSeriendruckInfo::GetValue(const QString& Name) const
{
    if (showsNames(*this) || FilteredNo() < 0)
        return SDRefClose + Name + SDRefOpen;
    return GetRecordValue(GetFiltered(FilteredNo()), Name);
}

// Reads the table row in FRecordNo directly, without going through the filtered list as the
// overload taking a name does.
QString TSeriendruckInfo::GetValue(int Field) const
{
    return GetFieldValue(FRecordNo, Field);
}

// Unlike GetText, this fills in values even in edit mode.
QString TSeriendruckInfo::GetOutText(const QString& Text) const
{
    return GetValues(Text, GetFiltered(FilteredNo()));
}

QString TSeriendruckInfo::ValueOfName(const QString& Name) const
{
    return GetRecordValue(GetFiltered(FilteredNo()), Name);
}

QString TSeriendruckInfo::GetFilteredHintStr(int Position) const
{
    const int row = GetFiltered(Position);
    if (row < 0)
        return QString();
    const int columns = FieldValues.ColCount();
    QStringList lines;
    // With three columns the bound is min(5, 2), so fields 0 to 2 are listed; with none the loop
    // does not run.
    for (int f = 0; f <= std::min(5, columns - 1); ++f)
        lines.append(GetFieldName(f) + QLatin1String(" : ") + GetFieldValue(row, f));
    if (columns > 5)
        lines.append(QStringLiteral("..."));
    return lines.join(QChar(13));
}

QImage TSeriendruckInfo::GetBitmap(const QString& Name, const QString& Folder) const
{
    const int row = GetFiltered(FilteredNo());
    // The field is checked here because GetRecordValue would answer an unknown name with its error
    // text, which would then be tried as a file name.
    if (Name.isEmpty() || row < 0 || FindFieldNo(Name) < 0)
        return QImage();
    const QString value = GetRecordValue(row, Name).trimmed();
    if (value.isEmpty())
        return QImage();
    for (const QString& path : picturePaths(value, Folder)) {
        QImage picture = loadPicture(path);
        if (!picture.isNull())
            return picture;
    }
    return QImage();
}

// On failure Bitmap is left untouched, so a picture the caller already holds survives.
bool TSeriendruckInfo::LoadBitmap(const QString& Name, const QString& Folder, QImage& Bitmap) const
{
    QImage picture = GetBitmap(Name, Folder);
    if (picture.isNull())
        return false;
    Bitmap = std::move(picture);
    return true;
}
