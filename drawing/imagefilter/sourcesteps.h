// The source step (picture, where it comes from, crop) and the output step (size mode, frame, fill, stripes) of an image chain.
#pragma once

#include "drawing/imagefilter/bildfilter.h"

class TMemoryImage;

enum TBildQuelle : uint8_t { bqDatei = 0, bqQVD = 1, bqSerDru = 2 };

enum TImgOutSize : uint8_t { iosOrgSize = 0, iosFullHeight = 1, iosFullWidth = 2, iosMaxSize = 3, iosFullSize = 4 };

class TBF_OriginalBild : public TBildFilterBasis {
public:
    explicit TBF_OriginalBild(TImageInfos* parent);
    ~TBF_OriginalBild() override;

    TBildQuelle BildQuelle = bqDatei;
    QString Pfad;   // folder with trailing delimiter, or the gallery theme
    QString Datei;  // file name without folder, or the gallery picture name
    QString SDFeld; // mail-merge data field naming the picture
    QString SDVerz; // folder of the mail-merge pictures

    bool Komplett() const { return FKomplett; }
    void SetKomplett(bool value);
    const TRect& Ausschnitt() const { return FAusschnitt; }
    void SetAusschnitt(const TRect& value);
    const QImage& EditBitmap() const { return FEditBitmap; }
    void SetEditBitmap(const QImage& value);
    TMemoryImage* MemImage() const { return FMemImage; }

    // The edit bitmap, else the picture decoded from the cache (a null picture when there is none or it cannot be
    // decoded).
    QImage GetOrgBitmap();
    // The picture the effect steps start from: whole or cropped; cached until a setting changes.
    QImage GetOutBitmap();
    TGPRect GetOutRect() const;
    int OutWidth() const;
    int OutHeight() const;
    QString AktVerz() const;

    void Invalidate();
    // Decodes once to learn the size; undecodable bytes raise EImageError.
    void SetMemImage(const QByteArray* imgStream);
    void SetMemImage(const QByteArray* imgStream, int bmpWidth, int bmpHeight);
    void LoadFromFile(const QString& fileName);
    // A pasted picture, kept as PNG.
    void LoadBitmap(const QImage& bitmap);

    void Read(TReader& reader, int fileVers) override;
    void Write(TWriter& writer) const override;
    void Assign(const TBildFilterBasis& source) override;
    std::unique_ptr<TBildFilterBasis> Clone() const override;

    // The two halves of the layouts of version 35 and older.
    void ReadBis35A(TReader& reader, int fileVers, bool picOwner);
    void ReadBis35B(TReader& reader, int fileVers);

private:
    void ReleaseImage();
    void SetOwnImage(TMemoryImage* image);

    bool FKomplett = true;
    TRect FAusschnitt;
    TMemoryImage* FMemImage = nullptr;
    // A picture of its own (old layouts read for a picture owner), outside the cache.
    bool FOwnsImage = false;
    // The picture's bytes failed to decode.
    bool FUnreadable = false;
    QImage FOutBitmap;
    QImage FEditBitmap;
};

class TBF_AusgabeBild : public TBildFilterBasis {
public:
    explicit TBF_AusgabeBild(TImageInfos* parent) : TBildFilterBasis(bft_Ausgabe, parent) {}

    TImgOutSize ImgOutSize = iosMaxSize;
    bool Rahmen = false;
    float RahmenDicke = 10.0f;
    TARGB RahmenFarbe = 0xFF5F9EA0;
    bool Fuellung = false;
    TARGB FuellFarbe = 0xFFFFDAB9;
    bool Streifen = false;
    int32_t StreifenNr = 0;

    void Read(TReader& reader, int fileVers) override;
    void Write(TWriter& writer) const override;
    void Assign(const TBildFilterBasis& source) override;
    std::unique_ptr<TBildFilterBasis> Clone() const override;
    void ReadBis35(TReader& reader, int fileVers);
};
