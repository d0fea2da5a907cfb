// The graphic field: an area field showing one WMF or EMF clip-art picture, stretched or fitted.
#pragma once

#include "document/fieldbase/feldflaeche.h"

#include <QByteArray>
#include <QString>

class QIODevice;

class TFeldGrafik : public TFeldFlaeche {
public:
    TFeldGrafik(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // A field with the metafile of the file (an unreadable file raises its error).
    TFeldGrafik(const QString& FileName, TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    // A clone with the same ID, and a copy moved by the offsets with ID 0.
    explicit TFeldGrafik(const TFeldGrafik* Source);
    TFeldGrafik(const TFeldGrafik* Source, float OffsetX, float OffsetY);
    ~TFeldGrafik() override;

    // Shown as the field's source when the metafile came from the clipboard.
    static QString ClipboardName() { return QStringLiteral("(Aus Zwischenablage)"); }

    const QByteArray& Grafik() const { return FGrafik; }
    void SetGrafik(const QByteArray& Bytes);
    bool HasGraphic() const { return !FGrafik.isEmpty(); }
    bool Intern() const { return FIntern; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    const QString& Pfad() const { return FPfad; }
    const QString& Datei() const { return FDatei; }
    QString FullName() const { return FPfad + FDatei; }

    void LoadFromFile(const QString& FileName);
    // Takes the bytes of the file FullName when it exists; otherwise nothing changes.
    void LoadMetafile();
    // A metafile picture on the clipboard, or the first metafile file it names. True when one was taken.
    bool LoadFromClipboard();

    // The area, then the metafile into OutRect turned by Angle (degrees).
    void PaintGrafik(TMyGraphics& Graphics, const TGPRectF& OutRect, float Angle);

    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    bool KeepsAbstand() const override { return true; }
    void FreeMoveBitmap() override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void RemoveImagePathInfos() override;

    // Metafiles of old layouts: one metafile at the stream's position in the data behind the filer
    // data (before version 13), or a binary value behind a group member's record (up to 16).
    void _ReadGrafik(QIODevice& Stream);
    void _ReadGrafik(TReader& Reader);

private:
    void copyOwn(const TFeldGrafik& Source);
    void drawMetafile(TMyGraphics& Graphics, TGPRectF OutRect, float Angle);

    QByteArray FGrafik;
    bool FIntern = true;
    bool FStretch = false;
    QString FPfad;
    QString FDatei;
};
