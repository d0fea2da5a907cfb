// The extended clipboard over QClipboard and MIME data.
#include "drawing/images/extclipboard.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

// The extension of a file name from its last dot, dot included; empty without one.
QString DottedExtensionOf(const QString& fileName)
{
    // The folder part is cut off first, so a dot in a directory name is not taken for an
    // extension: "/a.b/Readme" gives an empty string, "/a.b/Plan.V2.PNG" gives ".png". The result
    // is lower case, as the extension lists are.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// The order matters to GetMetafile, which takes the first type present.
const QStringList MetafileMimeTypes = {
    QStringLiteral("image/x-emf"),
    QStringLiteral("image/emf"),
    QStringLiteral("image/x-wmf"),
    QStringLiteral("image/wmf"),
    TExtClipboard::FormatMimeType(QStringLiteral("CF_ENHMETAFILE")),
    TExtClipboard::FormatMimeType(QStringLiteral("CF_METAFILEPICT")),
};

} // namespace

TExtClipboard::TExtClipboard(QClipboard* clipboard) : FClipboard(clipboard ? clipboard : QGuiApplication::clipboard())
{
}

// Defined here, where QMimeData is a complete type: the header only declares it, and the
// unique_ptr must be able to delete it.
TExtClipboard::~TExtClipboard() = default;

QString TExtClipboard::FormatMimeType(const QString& formatName)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(formatName);
}

const QMimeData* TExtClipboard::Data() const
{
    return FClipboard ? FClipboard->mimeData() : nullptr;
}

bool TExtClipboard::IsGraphicFile(const QString& fileName) const
{
    const QString ext = DottedExtensionOf(fileName);
    // An empty string counts as contained in every string, so without the first test each file
    // lacking an extension would pass as a picture.
    return !ext.isEmpty() && FGraphicExts.contains(ext);
}

bool TExtClipboard::IsMetaFile(const QString& fileName) const
{
    const QString ext = DottedExtensionOf(fileName);
    return !ext.isEmpty() && FMetaExts.contains(ext);
}

void TExtClipboard::ReadDroppedFiles(QStringList& list) const
{
    list.clear();
    const QMimeData* data = Data();
    if (!data || !data->hasUrls())
        return;
    // URLs that are not local files are skipped, so the list can stay empty although the clipboard
    // has URLs.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            list.append(url.toLocalFile());
    // With a, b, c the list becomes b, c, a.
    if (list.size() > 1)
        list.move(0, list.size() - 1);
}

bool TExtClipboard::GetGraphicFiles(QStringList& files) const
{
    ReadDroppedFiles(files);
    // Backwards, so that a removal does not shift the entries still to be looked at.
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        if (!IsGraphicFile(files[i]))
            files.removeAt(i);
    return !files.isEmpty();
}

bool TExtClipboard::GetMetaFiles(QStringList& files) const
{
    ReadDroppedFiles(files);
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        if (!IsMetaFile(files[i]))
            files.removeAt(i);
    return !files.isEmpty();
}

bool TExtClipboard::HasGraphic() const
{
    int fileCount = 0;
    return HasGraphic(fileCount);
}

bool TExtClipboard::HasGraphic(int& fileCount) const
{
    fileCount = 0;
    const QMimeData* data = Data();
    // A picture on the clipboard wins over files: the result is true while fileCount stays 0, so
    // callers cannot tell success from the count alone.
    if (data && data->hasImage())
        return true;
    QStringList files;
    GetGraphicFiles(files);
    fileCount = int(files.size());
    return fileCount > 0;
}

bool TExtClipboard::HasMetafile() const
{
    const QMimeData* data = Data();
    if (data)
        for (const QString& type : MetafileMimeTypes)
            if (data->hasFormat(type))
                return true;
    QStringList files;
    return GetMetaFiles(files);
}

bool TExtClipboard::GetMetafile(QByteArray& bytes) const
{
    bytes.clear();
    if (const QMimeData* data = Data())
        for (const QString& type : MetafileMimeTypes)
            if (data->hasFormat(type)) {
                // The first type present decides: if its data is empty the result is false, and
                // later types are not tried.
                bytes = data->data(type);
                return !bytes.isEmpty();
            }
    return false;
}

bool TExtClipboard::GetMemoryStream(const QString& formatName, QByteArray& stream) const
{
    stream.clear();
    const QMimeData* data = Data();
    const QString type = FormatMimeType(formatName);
    if (!data || !data->hasFormat(type))
        return false;
    // A format that is present but empty still gives true, unlike in GetMetafile.
    stream = data->data(type);
    return true;
}

void TExtClipboard::Put(const std::function<void(QMimeData*)>& fill)
{
    // Formats gathered here reach the clipboard only at the last Close; until then the reading
    // methods, which go through Data, still see the old content.
    if (FOpenCount > 0) {
        fill(FPending.get());
        return;
    }
    auto data = std::make_unique<QMimeData>();
    fill(data.get());
    if (FClipboard)
        FClipboard->setMimeData(data.release()); // the clipboard takes it over
}

void TExtClipboard::SetMemoryStream(const QString& formatName, const QByteArray& stream)
{
    Put([&](QMimeData* data) { data->setData(FormatMimeType(formatName), stream); });
}

void TExtClipboard::SetAsText(const QString& text)
{
    Put([&](QMimeData* data) { data->setText(text); });
}

QString TExtClipboard::GetAsText() const
{
    const QMimeData* data = Data();
    return data && data->hasText() ? data->text() : QString();
}

bool TExtClipboard::HasFormat(const QString& formatName) const
{
    const QMimeData* data = Data();
    if (!data)
        return false;
    // Plain text is stored by setText as ordinary MIME text, not under the wrapped name
    // FormatMimeType would build.
    if (formatName == CFUnicodeText)
        return data->hasText();
    return data->hasFormat(FormatMimeType(formatName));
}

void TExtClipboard::Open()
{
    // Calls nest: only the outermost Open starts a new set of data, and inner ones add to it.
    if (FOpenCount++ == 0)
        FPending = std::make_unique<QMimeData>();
}

void TExtClipboard::Close()
{
    // A Close without an Open does nothing, and an inner Close only lowers the count.
    if (FOpenCount == 0 || --FOpenCount > 0)
        return;
    // When nothing was put in between, the clipboard keeps what it held.
    if (FClipboard && !FPending->formats().isEmpty())
        FClipboard->setMimeData(FPending.release());
    FPending.reset();
}

TExtClipboard& ExtClipboard()
{
    // The constructor fetches the application's clipboard once, at the first call, so the
    // application object has to exist by then.
    static TExtClipboard instance;
    return instance;
}
