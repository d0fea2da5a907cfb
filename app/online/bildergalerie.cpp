// The gallery catalogue, its pictures' previews and containers, read with every length checked against the input.
#include "app/online/bildergalerie.h"

#include "app/online/httpclient.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "drawing/images/cryptclass.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zipstream.h"
#include "platform/codepage.h"
#include "widgets/frmstatus.h"
#include "widgets/pictureview.h"

#include <QBuffer>
#include <QListWidget>
#include <QLocale>

#include <algorithm>

namespace {

// The one owner of the catalogue, empty until SetBilderInfos fills it. BilderInfos hands out only
// a bare pointer to what is held here.
std::unique_ptr<TBilderInfos>& bilderInfosStore()
{
    static std::unique_ptr<TBilderInfos> infos;
    return infos;
}

QString galerieFileUrl(const QString& Below)
{
    return THTTPClient::ServerFileUrl(OnlineWire::GalerieOrt, QLatin1String(OnlineWire::GalerieOrt2) + Below);
}

// Both ReadGalerieContainer and MakeGalerieContainer take their key from here, so the two agree as
// long as the setting stays the same.
QByteArray galeriePassword()
{
    return codepage::toAnsi(OnlineSettings().Bildschluessel);
}

} // namespace

TBilderInfos* BilderInfos()
{
    return bilderInfosStore().get();
}

// The catalogue held before is destroyed here together with its themes and pictures, so pointers
// taken from it must not be used afterwards.
void SetBilderInfos(std::unique_ptr<TBilderInfos> Infos)
{
    bilderInfosStore() = std::move(Infos);
}

// Pads the number with zeros to six digits: 42 becomes "QVD000042". Longer numbers are not cut.
QString GalerieBildName(int BildNr)
{
    return QStringLiteral("QVD") + QStringLiteral("%1").arg(BildNr, 6, 10, QLatin1Char('0'));
}

// Skips the first three characters without looking at them: "QVD000042" gives 42. Text that is no
// number, or nothing after the prefix, gives -1.
int GalerieBildNr(const QString& BildName)
{
    bool ok = false;
    const int number = BildName.mid(3).toInt(&ok);
    return ok ? number : -1;
}

// Undoes the layers of a container from the outside in: decrypt, inflate, then read identifier,
// version, length and picture bytes. Stream is empty whenever the result is not qvdLoadOk.
uint8_t ReadGalerieContainer(const QByteArray& MemStream, QByteArray& Stream)
{
    Stream.clear();
    // Decryption works in place, so it gets a copy and the caller's bytes stay as they are.
    QByteArray plain = MemStream;
    try {
        TCryptClass(galeriePassword()).DecryptMemoryStream(plain);
    } catch (const Exception&) {
        return qvdLoadDecipher;
    }
    try {
        TMemoryZipStream zip;
        zip.Write(plain.constData(), int32_t(plain.size()));
        // The bytes written are already packed; size and state have to be set before Decompress,
        // which is given an upper limit for the unpacked size.
        zip.SetCompSize(int32_t(plain.size()));
        zip.SetCompressed(true);
        zip.Decompress(TMemoryZipStream::MaxInflatedSize);
        QBuffer content;
        content.setData(zip.Bytes());
        content.open(QIODevice::ReadOnly);
        TReader reader(&content, 1024);
        if (reader.ReadString() != QLatin1String(OnlineWire::GalerieContainerId))
            return qvdLoadWrongId;
        if (reader.ReadInteger() > 1)
            return qvdLoadWrongVers;
        const qint64 length = reader.ReadInt64();
        // A forged length must not make us allocate: it has to fit in what is left.
        if (length < 0 || length > reader.BytesLeft())
            return qvdLoadRead;
        Stream = reader.ReadBytes(length);
    } catch (const Exception&) {
        Stream.clear();
        return qvdLoadRead;
    }
    return qvdLoadOk;
}

// The counterpart of ReadGalerieContainer: the fields are written in the order they are read
// there, then packed, then enciphered.
QByteArray MakeGalerieContainer(const QByteArray& Picture, int Version, const QByteArray& Identifier)
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    {
        TWriter writer(&content);
        writer.WriteString(QString::fromLatin1(Identifier));
        writer.WriteInteger(Version);
        writer.WriteInteger(int64_t(Picture.size()));
        writer.Write(Picture.constData(), Picture.size());
    }
    TMemoryZipStream zip;
    zip.Write(content.data().constData(), int32_t(content.data().size()));
    zip.Compress();
    QByteArray packed(zip.Memory(), zip.Size());
    // The same cipher call as in reading; the round trip relies on it undoing itself when applied
    // twice with one key.
    TCryptClass(galeriePassword()).DecryptMemoryStream(packed);
    return packed;
}

// --- TBildInfo

TBildInfo::TBildInfo(TBilderThema* Thema, TReader& Reader) : FThema(Thema)
{
    FBildNr = Reader.ReadInteger();
    FFotograf = Reader.ReadString();
    FDateigroesse = Reader.ReadInteger();
    FBildgroesse = Reader.ReadString();
}

// The file size counts in KB and switches to MB above 896: 896 shows as "896 KB", 897 as 0.88 MB
// with the locale's decimal sign.
QString TBildInfo::GetInfos() const
{
    if (FDateigroesse > 896)
        return FBildgroesse + QStringLiteral("  (ca. ") + QLocale().toString(FDateigroesse / 1024.0, 'f', 2)
               + QStringLiteral(" MB)");
    return FBildgroesse + QStringLiteral("  (ca. %1 KB)").arg(FDateigroesse);
}

// Previews lie in the theme's folder, whose name already ends in a slash; containers are addressed
// without a folder.
QString TBildInfo::PreviewUrl() const
{
    return galerieFileUrl(FThema->Dir() + Name() + QLatin1String(OnlineWire::GalerieVorschauSuffix));
}

QString TBildInfo::ContainerUrl() const
{
    return galerieFileUrl(Name() + QLatin1String(OnlineWire::GalerieBildSuffix));
}

// A null image also counts as done, with an empty rectangle.
void TBildInfo::SetImage(const QImage& Image)
{
    FJpgImage = Image;
    FJpgImageRect = QRect(0, 0, Image.width(), Image.height());
    FImageDone = true;
}

uint8_t TBildInfo::LoadBitmap(QByteArray& Stream) const
{
    TFrmStatus& status = FrmStatus();
    status.ShowStatus(QStringLiteral("Download des Bildes ..."), 100);
    QBuffer container;
    // Stays the result when the download fails; otherwise the container's own code replaces it.
    uint8_t code = qvdLoadDownload;
    if (HTTPClient().DownloadFile(ContainerUrl(), container, OnlineWire::MaxContainerBytes))
        code = ReadGalerieContainer(container.data(), Stream);
    status.Hide(true);
    return code;
}

// Downloads the picture on the first successful call and keeps it. A failure is not remembered, so
// the next call tries again. Stream points into this object and is valid only while it lives.
uint8_t TBildInfo::GetPvxStream(const QByteArray*& Stream)
{
    if (!FHasPvx) {
        const uint8_t code = LoadBitmap(FPvxStream);
        if (code != qvdLoadOk) {
            FPvxStream.clear();
            Stream = nullptr;
            return code;
        }
        FHasPvx = true;
    }
    Stream = &FPvxStream;
    return qvdLoadOk;
}

// --- TBilderThema

TBilderThema::TBilderThema(TReader& Reader)
{
    FName = Reader.ReadString();
    FDir = Reader.ReadString() + QLatin1Char('/');
    // A true before each picture announces it, a false ends the list. A read error leaves the
    // constructor as an exception, which readCatalogue catches.
    while (Reader.ReadBoolean())
        FBilder.push_back(std::make_unique<TBildInfo>(this, Reader));
    // FindBild searches by halves and needs this order.
    std::stable_sort(FBilder.begin(), FBilder.end(),
                     [](const auto& a, const auto& b) { return a->BildNr() < b->BildNr(); });
}

// The view receives bare pointers to the pictures, which this theme goes on owning.
void TBilderThema::FillView(TPictureView* View) const
{
    QList<void*> items;
    items.reserve(qsizetype(FBilder.size()));
    for (const auto& bild : FBilder)
        items.append(bild.get());
    View->FillItems(items);
}

TBildInfo* TBilderThema::FindBild(const QString& Bildname) const
{
    const int number = GalerieBildNr(Bildname);
    if (number < 0)
        return nullptr;
    const auto it = std::lower_bound(FBilder.begin(), FBilder.end(), number,
                                     [](const auto& bild, int nr) { return bild->BildNr() < nr; });
    // The search stops at the first number not below the wanted one: among 3, 7 and 9, looking for
    // 5 lands on 7, so equality must still be checked.
    return it != FBilder.end() && (*it)->BildNr() == number ? it->get() : nullptr;
}

// --- TBilderInfos

TBilderInfos::TBilderInfos()
{
    FLastResult = ReadThemen();
}

TBilderInfos::TBilderInfos(QBuffer& Stream)
{
    FLastResult = readCatalogue(Stream);
}

TQVDReadError TBilderInfos::ReadThemen()
{
    QBuffer stream;
    // A catalogue that cannot be fetched leaves the gallery empty, without a message.
    if (!HTTPClient().ReadCompressed(galerieFileUrl(QLatin1String(OnlineWire::GalerieKatalog)), stream,
                                     OnlineWire::MaxCatalogueBytes, OnlineWire::MaxCatalogueInflated))
        return qvdOK;
    return readCatalogue(stream);
}

// Reads identifier, version and then themes, each announced by a true. On a read error the themes
// completed before it stay in the list, and the unfinished one is dropped.
TQVDReadError TBilderInfos::readCatalogue(QBuffer& Stream)
{
    TQVDReadError result = qvdOK;
    try {
        TReader reader(&Stream, 2048);
        if (reader.ReadString() != QLatin1String(OnlineWire::GalerieKatalogId))
            result = qvdWrongID;
        else if (reader.ReadInteger() != 1)
            result = qvdWrongVers;
        else
            while (reader.ReadBoolean())
                FThemen.push_back(std::make_unique<TBilderThema>(reader));
    } catch (const Exception&) {
        result = qvdReadError;
    }
    // Sorted after a failed read too, since themes may have been kept.
    std::stable_sort(FThemen.begin(), FThemen.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->Name().toLower(), b->Name().toLower()) < 0;
    });
    return result;
}

void TBilderInfos::FillStrings(QListWidget* Strings) const
{
    Strings->clear();
    for (int i = 0; i < Count(); ++i) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (%2)").arg(FThemen[size_t(i)]->Name()).arg(FThemen[size_t(i)]->Count()), Strings);
        // The theme's index in FThemen travels with the entry, so it need not be found again from
        // the text, which also carries the picture count.
        item->setData(Qt::UserRole, i);
    }
}

// Ignores case and returns the first match in sorted order, or -1 when no theme has the name.
int TBilderInfos::FindThema(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (QString::compare(FThemen[size_t(i)]->Name(), Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
