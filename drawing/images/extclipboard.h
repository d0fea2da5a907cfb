// The extended clipboard: dropped picture and metafile files, picture tests and any format as bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QClipboard;
class QMimeData;

class TExtClipboard {
public:
    // Works on the application's clipboard unless another one is given.
    explicit TExtClipboard(QClipboard* clipboard = nullptr);
    ~TExtClipboard();

    // The MIME type a clipboard format of that name travels under (as Qt names registered
    // formats, so other programs on the same desktop see the same name).
    static QString FormatMimeType(const QString& formatName);

    // Full paths of the files on the clipboard; with more than one, the first goes to the end.
    void ReadDroppedFiles(QStringList& list) const;
    bool GetGraphicFiles(QStringList& files) const;
    bool GetMetaFiles(QStringList& files) const;
    bool HasGraphic() const;
    // FileCount 0 when a picture itself is on the clipboard, else the number of picture files.
    bool HasGraphic(int& fileCount) const;
    bool HasMetafile() const;
    // The bytes of a metafile picture on the clipboard itself (not a file); False when there is none.
    bool GetMetafile(QByteArray& bytes) const;

    // Plain text, for other programs too. Between Open and Close it goes on beside the other formats.
    void SetAsText(const QString& text);
    // The clipboard's plain text; empty when there is none.
    QString GetAsText() const;
    // Whether the clipboard holds the format of that name; CFUnicodeText asks for plain text.
    bool HasFormat(const QString& formatName) const;
    static inline const QString CFUnicodeText = QStringLiteral("CF_UNICODETEXT");

    // The bytes of a format; False (and an empty stream) when the format is absent.
    bool GetMemoryStream(const QString& formatName, QByteArray& stream) const;
    // Puts the bytes on the clipboard under the format. Between Open and Close several formats
    // go on together; otherwise each call replaces what the clipboard held.
    void SetMemoryStream(const QString& formatName, const QByteArray& stream);
    void Open();
    void Close();

    bool IsGraphicFile(const QString& fileName) const;
    bool IsMetaFile(const QString& fileName) const;

private:
    const QMimeData* Data() const;
    // The data of the open clipboard, or new data to hand over at once.
    void Put(const std::function<void(QMimeData*)>& fill);

    QClipboard* FClipboard;
    const QString FGraphicExts = QStringLiteral(".bmp.png.jpg.jpeg.tif.tiff");
    const QString FMetaExts = QStringLiteral(".wmf.emf");
    std::unique_ptr<QMimeData> FPending;
    int FOpenCount = 0;
};

// The program's one instance, made on first use.
TExtClipboard& ExtClipboard();
