// The online card templates: the catalogue of categories and their templates as the web service lists them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QBuffer;
class QListWidget;
class TPictureView;
class TReader;

class TVorlagenInfo {
public:
    TVorlagenInfo(const QString& DirName, const QString& Name);

    const QString& DirName() const { return FDirName; }
    const QString& JpegName() const { return FJpegName; }
    // The template's name: the preview's name without ".jpg".
    QString Name() const { return FJpegName.left(FJpegName.size() - 4); }
    QString GetImageName() const { return FDirName + QLatin1Char('/') + FJpegName; }
    // The preview's address on the server.
    QString PreviewUrl(const QString& ProgIdent) const;
    // The preview once it arrived (null before, and when it could not be loaded).
    const QImage& Image() const { return FImage; }
    bool ImageDone() const { return FImageDone; }
    void SetImage(const QImage& Image);
    // Downloads the layout into Stream (at 0) with the status window; False when none arrived.
    bool LoadLayout(QBuffer& Stream, const QString& ProgIdent, const QString& LayoutExt) const;

private:
    QString FDirName;
    QString FJpegName;
    QImage FImage;
    QRect FImageRect;
    bool FImageDone = false;
};

class TVorlagenDir {
public:
    // Reads one category from the listing: its name, then its file entries up to a tag other than "T".
    explicit TVorlagenDir(TReader& Reader);

    const QString& DirName() const { return FDirName; }
    int Count() const { return int(FVorlagen.size()); }
    TVorlagenInfo* Vorlage(int Index) const { return FVorlagen[size_t(Index)].get(); }
    void FillView(TPictureView* View) const;

private:
    QString FDirName;
    std::vector<std::unique_ptr<TVorlagenInfo>> FVorlagen;
};

class TVorlagenInfos {
public:
    // Stores both and reads the catalogue.
    TVorlagenInfos(const QString& ProgIdent, const QString& LayoutExt);

    // False when the listing could not be fetched (the catalogue is then not worth keeping).
    bool ListingReceived() const { return FListingReceived; }
    int Count() const { return int(FDirs.size()); }
    TVorlagenDir* Dir(int Index) const { return FDirs[size_t(Index)].get(); }
    const QString& ProgIdent() const { return FProgIdent; }
    const QString& LayoutExt() const { return FLayoutExt; }
    // One line "name (count)" per category, the category's index as the item's data.
    void FillStrings(QListWidget* Strings) const;
    // Parses a listing; True when its marker matched. Categories read before a damaged part stay.
    bool ReadListing(QBuffer& Stream);

private:
    bool ReadDirEntries();

    QString FProgIdent;
    QString FLayoutExt;
    std::vector<std::unique_ptr<TVorlagenDir>> FDirs;
    bool FListingReceived = false;
};

// The program's catalogue: null until the first call of VorlageAuswaehlen gets past consent and connection test.
TVorlagenInfos* VorlagenInfos();
void SetVorlagenInfos(std::unique_ptr<TVorlagenInfos> Infos);
