// The template catalogue: reading the listing, the previews' addresses and downloading a template's layout.
#include "app/online/vorlagen.h"

#include "app/online/httpclient.h"
#include "app/online/onlinewire.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "widgets/frmstatus.h"
#include "widgets/pictureview.h"

#include <QBuffer>
#include <QListWidget>

#include <algorithm>

namespace {

// Turns the web service's template listing into a tree of categories and templates, and downloads
// the layout of a chosen one. Constructing the catalogue fetches the listing at once; ReadListing
// checks its marker, and every category then takes its own entries from the same reader, so the
// order of the reads is the format. Categories own their templates, while views get raw pointers
// to them, so those pointers end with the catalogue. One catalogue can be kept for the whole
// program.
std::unique_ptr<TVorlagenInfos>& vorlagenInfosStore()
{
    static std::unique_ptr<TVorlagenInfos> infos;
    return infos;
}

bool lessByName(const QString& A, const QString& B)
{
    // Lowercasing makes "Ostern" and "ostern" equal; the stable sorts then keep such names in
    // listing order.
    return QString::localeAwareCompare(A.toLower(), B.toLower()) < 0;
}

} // namespace

TVorlagenInfos* VorlagenInfos()
{
    return vorlagenInfosStore().get();
}

void SetVorlagenInfos(std::unique_ptr<TVorlagenInfos> Infos)
{
    vorlagenInfosStore() = std::move(Infos);
}

// --- TVorlagenInfo

TVorlagenInfo::TVorlagenInfo(const QString& DirName, const QString& Name) : FDirName(DirName), FJpegName(Name) {}

QString TVorlagenInfo::PreviewUrl(const QString& ProgIdent) const
{
    return THTTPClient::ServerFileUrl(OnlineWire::VorlagenBase, ProgIdent + QLatin1Char('/') + GetImageName());
}

void TVorlagenInfo::SetImage(const QImage& Image)
{
    FImage = Image;
    FImageRect = QRect(0, 0, Image.width(), Image.height());
    // Also set for a null image, so a preview that failed counts as done and painting does not
    // request it again.
    FImageDone = true;
}

bool TVorlagenInfo::LoadLayout(QBuffer& Stream, const QString& ProgIdent, const QString& LayoutExt) const
{
    TFrmStatus& status = FrmStatus();
    status.ShowStatus(QStringLiteral("Download der Vorlage \"") + Name() + QStringLiteral("\" ..."), 100);
    const bool ok = HTTPClient().DownloadVorlage(
        ProgIdent + QLatin1Char('/') + FDirName + QLatin1Char('/') + Name() + LayoutExt, Stream);
    status.Hide(true);
    return ok;
}

// --- TVorlagenDir

TVorlagenDir::TVorlagenDir(TReader& Reader) : FDirName(RestoreUmlauts(Reader.ReadString()))
{
    // The tag that ends the loop is consumed here, leaving the reader at the next category's tag
    // for ReadListing.
    while (Reader.ReadString() == QLatin1String("T")) {
        const QString name = RestoreUmlauts(Reader.ReadString());
        // Name() cuts four characters, so "a.jpg" passes with five while a bare ".jpg" is dropped,
        // as is "a.JPG". The name has been read by then, which keeps the reader in step.
        if (name.size() > 4 && name.endsWith(QLatin1String(".jpg"), Qt::CaseSensitive))
            FVorlagen.push_back(std::make_unique<TVorlagenInfo>(FDirName, name));
    }
    std::stable_sort(FVorlagen.begin(), FVorlagen.end(),
                     [](const auto& a, const auto& b) { return lessByName(a->JpegName(), b->JpegName()); });
}

void TVorlagenDir::FillView(TPictureView* View) const
{
    QList<void*> items;
    items.reserve(qsizetype(FVorlagen.size()));
    for (const auto& info : FVorlagen)
        items.append(info.get());
    View->FillItems(items);
}

// --- TVorlagenInfos

TVorlagenInfos::TVorlagenInfos(const QString& ProgIdent, const QString& LayoutExt)
    : FProgIdent(ProgIdent), FLayoutExt(LayoutExt)
{
    ReadDirEntries();
}

bool TVorlagenInfos::ReadDirEntries()
{
    QBuffer stream;
    FListingReceived = HTTPClient().GetDirEntries(FProgIdent, stream);
    return FListingReceived && ReadListing(stream);
}

bool TVorlagenInfos::ReadListing(QBuffer& Stream)
{
    FDirs.clear();
    try {
        TReader reader(&Stream, 2048);
        if (reader.ReadString() != QLatin1String(OnlineWire::VorlagenMarker))
            return false;
        // A category joins FDirs only after its constructor returned, so an exception inside it
        // loses that category whole.
        while (reader.ReadString() == QLatin1String("T"))
            FDirs.push_back(std::make_unique<TVorlagenDir>(reader));
    } catch (const Exception&) {
        // A damaged listing keeps the categories read before the damage.
    }
    std::stable_sort(FDirs.begin(), FDirs.end(),
                     [](const auto& a, const auto& b) { return lessByName(a->DirName(), b->DirName()); });
    return true;
}

void TVorlagenInfos::FillStrings(QListWidget* Strings) const
{
    Strings->clear();
    for (int i = 0; i < Count(); ++i) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (%2)").arg(FDirs[size_t(i)]->DirName()).arg(FDirs[size_t(i)]->Count()), Strings);
        // Rows follow the sorted FDirs, so this number is valid for Dir().
        item->setData(Qt::UserRole, i);
    }
}
