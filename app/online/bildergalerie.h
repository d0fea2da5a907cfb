// The online picture gallery: the catalogue of themes and pictures, and the picture containers.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QBuffer;
class QListWidget;
class TBilderThema;
class TPictureView;
class TReader;

enum TQVDReadError { qvdOK = 0, qvdReadError = 1, qvdWrongID = 2, qvdWrongVers = 3 };

// Load result codes of a picture.
enum : uint8_t {
    qvdLoadOk = 0,
    qvdLoadDownload = 1,
    qvdLoadDecipher = 2,
    qvdLoadRead = 3,
    qvdLoadWrongId = 4,
    qvdLoadWrongVers = 5,
};

// "QVD" and the number with at least six digits; back: the number after the first three characters, -1 when none.
QString GalerieBildName(int BildNr);
int GalerieBildNr(const QString& BildName);

// Deciphers, inflates and reads a downloaded container; the picture data go into Stream. The load result code.
uint8_t ReadGalerieContainer(const QByteArray& MemStream, QByteArray& Stream);
// The service side of the same format (tests, benchmarks).
QByteArray MakeGalerieContainer(const QByteArray& Picture, int Version, const QByteArray& Identifier);

class TBildInfo {
public:
    TBildInfo(TBilderThema* Thema, TReader& Reader);

    int BildNr() const { return FBildNr; }
    QString Name() const { return GalerieBildName(FBildNr); }
    TBilderThema* Thema() const { return FThema; }
    // The picture size and the download size, "  (ca. 896 KB)" or "  (ca. 0,88 MB)".
    QString GetInfos() const;
    QString PreviewUrl() const;
    QString ContainerUrl() const;
    const QImage& JpgImage() const { return FJpgImage; }
    const QRect& JpgImageRect() const { return FJpgImageRect; }
    bool ImageDone() const { return FImageDone; }
    void SetImage(const QImage& Image);
    // Downloads and reads the container with the status window; the load result code.
    uint8_t LoadBitmap(QByteArray& Stream) const;
    // The kept picture data, loaded at the first call; null after a failure.
    uint8_t GetPvxStream(const QByteArray*& Stream);
    bool HasPvxStream() const { return FHasPvx; }

private:
    TBilderThema* FThema;
    int FBildNr = 0;
    QString FFotograf;
    int FDateigroesse = 0;
    QString FBildgroesse;
    QByteArray FPvxStream;
    bool FHasPvx = false;
    QImage FJpgImage;
    QRect FJpgImageRect;
    bool FImageDone = false;
};

class TBilderThema {
public:
    explicit TBilderThema(TReader& Reader);

    const QString& Name() const { return FName; }
    // The folder on the server, with a trailing "/".
    const QString& Dir() const { return FDir; }
    int Count() const { return int(FBilder.size()); }
    TBildInfo* Bild(int Index) const { return FBilder[size_t(Index)].get(); }
    void FillView(TPictureView* View) const;
    // The picture of the name's number; null when there is none.
    TBildInfo* FindBild(const QString& Bildname) const;

private:
    QString FName;
    QString FDir;
    std::vector<std::unique_ptr<TBildInfo>> FBilder;
};

class TBilderInfos {
public:
    // Reads the catalogue from the service.
    TBilderInfos();
    // Reads the catalogue from Stream (inflated) instead.
    explicit TBilderInfos(QBuffer& Stream);

    TQVDReadError LastResult() const { return FLastResult; }
    int Count() const { return int(FThemen.size()); }
    TBilderThema* Thema(int Index) const { return FThemen[size_t(Index)].get(); }
    void FillStrings(QListWidget* Strings) const;
    // The theme's index; -1 when there is none of that name.
    int FindThema(const QString& Name) const;

private:
    TQVDReadError ReadThemen();
    TQVDReadError readCatalogue(QBuffer& Stream);

    std::vector<std::unique_ptr<TBilderThema>> FThemen;
    TQVDReadError FLastResult = qvdOK;
};

// The program's catalogue: null until the first successful entry into GalerieBildAuswaehlen.
TBilderInfos* BilderInfos();
void SetBilderInfos(std::unique_ptr<TBilderInfos> Infos);
