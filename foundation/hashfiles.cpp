// Remembered files and the file history.
#include "foundation/hashfiles.h"

#include "foundation/basics.h"
#include "foundation/filestuff.h"
#include "foundation/inifile.h"
#include "foundation/lookup3.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>

namespace {

// Keeps sets of remembered files, each entry known by the 32-bit hash of its name, and stores them
// as lines of an options-file section. A set holds its entries in a pool ordered by hash; the
// history adds a second list of the same pointers, newest first, and the two must change together.
// SetIniFile has to come before reading or writing, which reach no file without it. Image entries
// also carry a preview, which CreateImage makes on demand, through the providers held here where
// they are set, while DrawImage falls back to shared file-type pictures.
TLayoutPreviewProvider gLayoutPreviewProvider;
TImagePreviewProvider gImagePreviewProvider;
// Unknown, layout, image, graphic; a picture missing is made by the maker when first drawn.
struct TFileTypePictures {
    QMutex Lock;
    TFileTypePictureMaker Maker;
    QImage Pictures[4];
    // True at the start, as there is no maker to ask yet; SetFileTypePictureMaker clears the
    // flags.
    bool Made[4] = {true, true, true, true};
};

TFileTypePictures& fileTypePictures()
{
    static TFileTypePictures pictures;
    return pictures;
}

// The flag is set before the maker runs, so a maker that returns a null image is not asked again.
// The maker runs with the lock held and must not call back into the file-type picture functions,
// as the mutex is not recursive.
QImage fileTypePicture(int Index)
{
    TFileTypePictures& all = fileTypePictures();
    QMutexLocker locker(&all.Lock);
    if (!all.Made[Index]) {
        all.Made[Index] = true;
        if (all.Maker)
            all.Pictures[Index] = all.Maker(Index);
    }
    return all.Pictures[Index];
}

// Compares instead of subtracting, because the difference of two 32-bit hashes can overflow, as
// for -2147483648 and 1.
int CompareHashes(const THashFileInfo* item, const THashFileInfo* key)
{
    if (item->HashValue() < key->HashValue())
        return -1;
    return item->HashValue() > key->HashValue() ? 1 : 0;
}

// The hash of a section key: hexadecimal, 0 when it is no 32-bit number.
int32_t KeyHash(const QString& key)
{
    int value = 0;
    if (!IniTextToInt(QLatin1Char('$') + key, value))
        return 0;
    return value;
}

} // namespace

// The cast to unsigned gives the bit pattern without a sign: -1 becomes FFFFFFFF and 26 becomes
// 0000001A.
QString HashKeyText(int32_t Hash)
{
    return QStringLiteral("%1").arg(uint32_t(Hash), 8, 16, QLatin1Char('0')).toUpper();
}

// Splits a section line at its first equals sign, so later ones stay in the name:
// "0000001A=plan.fwl" gives the hash 26 and the name plan.fwl. A hash of 0 stands for an unusable
// key and is replaced by the hash of the name.
THashFileInfo::THashFileInfo(THashFileInfos* Parent, const QString& Filename) : FParent(Parent)
{
    QString name = Filename;
    const qsizetype eq = Filename.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        FHashValue = KeyHash(Filename.left(eq));
        name = Filename.mid(eq + 1);
        if (FHashValue == 0)
            FHashValue = HashText(name);
    } else {
        FHashValue = HashText(Filename);
    }
    SplitName(name);
}

THashFileInfo::THashFileInfo(THashFileInfos* Parent, const THashFileInfo& Source)
    : FParent(Parent), FHashValue(Source.FHashValue), FFilename(Source.FFilename), FFileSuffix(Source.FFileSuffix),
      FFilePath(Source.FFilePath), FSuffixAsGiven(Source.FSuffixAsGiven)
{
}

void THashFileInfo::SplitName(const QString& Name)
{
    FFilePath = ExtractFilePath(Name);
    FSuffixAsGiven = ExtractFileExt(Name);
    FFileSuffix = FSuffixAsGiven.toLower();
    const QString file = ExtractFileName(Name);
    // Cut by the length of the suffix: Plan.FWL leaves Plan, with .fwl for comparing and .FWL for
    // rebuilding the full name.
    FFilename = file.left(file.size() - FSuffixAsGiven.size());
}

// --- THashFileInfos

THashFileInfos::THashFileInfos(const QString& Section)
    : FHashes(TObjPool<THashFileInfo>::TListSortCompare(CompareHashes), nullptr, true, false),
      FKey(std::make_unique<THashFileInfo>(this, QString())), FSection(Section)
{
}

THashFileInfos::~THashFileInfos() = default;

// Sorting pauses until EndReading, so a whole section is added before the order is restored.
void THashFileInfos::BeginReading()
{
    FHashes.SetSorted(false);
}

void THashFileInfos::EndReading()
{
    FHashes.SetSorted(true);
}

std::unique_ptr<THashFileInfo> THashFileInfos::MakeInfo(const QString& Filename)
{
    return std::make_unique<THashFileInfo>(this, Filename);
}

void THashFileInfos::AddFile(const QString& Filename)
{
    if (!HasFile(Filename))
        AddItem(MakeInfo(Filename));
}

bool THashFileInfos::AddItem(std::unique_ptr<THashFileInfo> Item)
{
    // Entries are compared by hash alone, so two different names with the same hash count as one
    // and the second is refused.
    if (!Item || FHashes.IndexOfKey(Item.get()) >= 0)
        return false;
    FHashes.Add(Item.release());
    FChanged = true;
    return true;
}

void THashFileInfos::DeleteFile(int32_t Hash)
{
    // FKey is a scratch entry of which the comparison reads just the hash. FindFile overwrites it
    // too despite being const, so lookups in one set must not run on two threads at the same time.
    FKey->SetHashValue(Hash);
    const int index = FHashes.IndexOfKey(FKey.get());
    if (index >= 0) {
        FHashes.Delete(index);
        FChanged = true;
    }
}

void THashFileInfos::Delete(int Idx)
{
    FHashes.Delete(Idx);
}

THashFileInfo* THashFileInfos::FindFile(int32_t Hash) const
{
    FKey->SetHashValue(Hash);
    const int index = FHashes.IndexOfKey(FKey.get());
    return index >= 0 ? FHashes.Items(index) : nullptr;
}

THashFileInfo* THashFileInfos::FindFile(const QString& Filename) const
{
    return FindFile(HashText(Filename));
}

bool THashFileInfos::ReadSection()
{
    if (!FIniFile || !FIniFile->SectionExists(FSection)) {
        FChanged = false;
        return false;
    }
    const QStringList lines = FIniFile->ReadSectionValues(FSection);
    BeginReading();
    for (const QString& line : lines)
        AddItem(std::make_unique<THashFileInfo>(this, line));
    EndReading();
    // AddItem has set the flag for each line it took; freshly read entries match the file and need
    // no writing.
    FChanged = false;
    return true;
}

void THashFileInfos::WriteSection()
{
    if (!FChanged || !FIniFile)
        return;
    // Erased first, as otherwise the keys of removed entries would stay in the section.
    FIniFile->EraseSection(FSection);
    for (int i = 0; i < Count(); ++i)
        FIniFile->WriteString(FSection, HashKeyText(Items(i)->HashValue()), Items(i)->Fullname());
}

// --- TImageFileInfo

void SetLayoutPreviewProvider(TLayoutPreviewProvider Provider)
{
    gLayoutPreviewProvider = std::move(Provider);
}

void SetImagePreviewProvider(TImagePreviewProvider Provider)
{
    gImagePreviewProvider = std::move(Provider);
}

TBFIFileType FileTypeOfSuffix(const QString& Suffix)
{
    QString suffix = Suffix.toLower();
    if (!suffix.isEmpty() && !suffix.startsWith(QLatin1Char('.')))
        suffix.prepend(QLatin1Char('.'));
    if (suffix == QLatin1String(".fwl"))
        return bfftLayout;
    static const QStringList images{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                    QStringLiteral(".tif"), QStringLiteral(".tiff"), QStringLiteral(".bmp")};
    if (images.contains(suffix))
        return bfftImage;
    if (suffix == QLatin1String(".wmf") || suffix == QLatin1String(".emf"))
        return bfftGraphic;
    return bfftUnknown;
}

void SetFileTypePictures(const QImage& Unknown, const QImage& Layout, const QImage& Image, const QImage& Graphic)
{
    TFileTypePictures& all = fileTypePictures();
    QMutexLocker locker(&all.Lock);
    // Dropping the maker and marking all four pictures as made keeps them, even null ones, from
    // being replaced at the next draw.
    all.Maker = nullptr;
    const QImage pictures[4] = {Unknown, Layout, Image, Graphic};
    for (int i = 0; i < 4; ++i) {
        all.Pictures[i] = pictures[i];
        all.Made[i] = true;
    }
}

void SetFileTypePictureMaker(TFileTypePictureMaker Maker)
{
    TFileTypePictures& all = fileTypePictures();
    QMutexLocker locker(&all.Lock);
    all.Maker = std::move(Maker);
    for (int i = 0; i < 4; ++i) {
        all.Pictures[i] = QImage();
        all.Made[i] = false;
    }
}

TImageFileInfo::TImageFileInfo(THashFileInfos* Parent, const QString& Filename) : THashFileInfo(Parent, Filename)
{
    const QFileInfo info(Fullname());
    if (info.isFile()) {
        FFileSize = info.size();
        FFileDate = info.lastModified();
    } else {
        FFileDate = QDateTime::currentDateTime();
    }
    SetFileType();
}

TImageFileInfo::TImageFileInfo(THashFileInfos* Parent, const QString& Filename, const QFileInfo& SearchRec)
    : THashFileInfo(Parent, Filename), FFileSize(SearchRec.size()), FFileDate(SearchRec.lastModified())
{
    SetFileType();
}

TImageFileInfo::TImageFileInfo(THashFileInfos* Parent, const THashFileInfo& Source, const QFileInfo& SearchRec)
    : THashFileInfo(Parent, Source), FFileSize(SearchRec.size()), FFileDate(SearchRec.lastModified())
{
    SetFileType();
}

void TImageFileInfo::SetFileType()
{
    // A whole extension only: ".jp" is no picture.
    FFileType = FileTypeOfSuffix(FileSuffix());
}

// Returns a copy taken under the lock; it shares its pixels, so the caller can go on drawing it
// while SetPreview stores another.
QImage TImageFileInfo::Image() const
{
    QMutexLocker lock(&FImageLock);
    return FImage;
}

void TImageFileInfo::SetPreview(const QImage& Image, TBFIImageState State)
{
    {
        QMutexLocker lock(&FImageLock);
        FImage = Image;
    }
    // Set after the picture is stored, so a thread that reads bfisCreated also finds the image.
    FImageState = State;
}

// Works just for an entry without a picture whose state is still bfisUnknown, so a failed attempt
// is not repeated until Update resets the state. The layout provider has to report its result
// through SetPreview; if it leaves bfisUnknown, the next call asks it again.
void TImageFileInfo::CreateImage()
{
    if (!Image().isNull() || FImageState != bfisUnknown)
        return;
    switch (FFileType) {
    case bfftLayout:
        if (gLayoutPreviewProvider)
            gLayoutPreviewProvider(*this);
        else
            FImageState = bfisNoImage;
        return;
    case bfftImage:
    case bfftGraphic: {
        if (gImagePreviewProvider) {
            gImagePreviewProvider(*this);
            // An image provider that reports nothing counts as having failed, which stops further
            // attempts.
            if (FImageState == bfisUnknown)
                FImageState = bfisNoImage;
            return;
        }
        // Set in advance for the early return on an unreadable file; SetPreview replaces it on
        // success.
        FImageState = bfisNoImage;
        QImageReader reader(Fullname());
        reader.setAutoTransform(false);
        const QImage picture = reader.read();
        if (picture.isNull())
            return;
        constexpr int kSide = 150;
        QImage preview(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        preview.fill(Qt::transparent);
        const TRect fit =
            FitRectProportional(TRect{0, 0, picture.width(), picture.height()}, TRect{0, 0, kSide, kSide});
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fit.toQRect(), picture);
        // Ended before the image is handed over, so that SetPreview can share the finished pixels
        // instead of copying an image still being painted.
        painter.end();
        SetPreview(preview, bfisCreated);
        return;
    }
    case bfftUnknown:
    case bfftTexture: break;
    }
    FImageState = bfisNoImage;
}

void TImageFileInfo::DrawImage(QPainter& Canvas, const QRectF& OutRect) const
{
    QImage picture = Image();
    if (picture.isNull()) {
        switch (FFileType) {
        case bfftLayout: picture = fileTypePicture(1); break;
        case bfftImage: picture = fileTypePicture(2); break;
        case bfftGraphic: picture = fileTypePicture(3); break;
        default: picture = fileTypePicture(0); break;
        }
    }
    if (!picture.isNull())
        Canvas.drawImage(OutRect, picture);
}

void TImageFileInfo::Update(const QFileInfo& SearchRec)
{
    if (SearchRec.lastModified() == FFileDate)
        return;
    FFileSize = SearchRec.size();
    FFileDate = SearchRec.lastModified();
    // Restores the two conditions under which CreateImage works again: a null image and
    // bfisUnknown.
    if (FImageState != bfisUnknown)
        SetPreview(QImage(), bfisUnknown);
}

// --- THistoryInfos

THistoryInfos::THistoryInfos() : THashFileInfos(QStringLiteral("History")), FFiFo(false, false) {}

THistoryInfos::~THistoryInfos() = default;

void THistoryInfos::BeginReading()
{
    THashFileInfos::BeginReading();
    FFiFo.SetSorted(false);
}

void THistoryInfos::EndReading()
{
    THashFileInfos::EndReading();
    FFiFo.SetSorted(true); // without an order of its own the list keeps its order
}

bool THistoryInfos::AddItem(std::unique_ptr<THashFileInfo> Item)
{
    // Kept before the move empties Item; the pointer stays valid after a successful add because
    // the hash pool then holds the entry.
    THashFileInfo* item = Item.get();
    // Only an entry the hash set took may join the newest-first list, so both always hold the same entries.
    if (!THashFileInfos::AddItem(std::move(Item)))
        return false;
    // Added at the end, so a section written newest first comes back in that order.
    FFiFo.Add(item);
    return true;
}

void THistoryInfos::AddFile(const QString& Filename)
{
    if (THashFileInfo* existing = FindFile(Filename)) {
        const int place = FFiFo.IndexOf(existing);
        if (place <= 0)
            return;
        FFiFo.Move(place, 0);
    } else {
        auto info = std::make_unique<TImageFileInfo>(this, Filename);
        THashFileInfo* item = info.get();
        // Calls the base method, since the override would append the entry at the end; a new file
        // belongs in front.
        if (!THashFileInfos::AddItem(std::move(info)))
            return;
        FFiFo.Insert(0, item);
        // With 101 entries this deletes place 100, the oldest. It also trims a longer list that
        // was read in, as ReadSection sets no limit.
        while (Count() > MaxCount)
            Delete(Count() - 1);
    }
    WriteSection();
}

// Idx is a place in the newest-first order, not in the hash order of the base class. The entry
// leaves FFiFo first, because the hash pool owns it and its DeleteItem ends the entry's life.
void THistoryInfos::Delete(int Idx)
{
    THashFileInfo* item = FFiFo.Remove(Idx);
    FHashes.DeleteItem(item);
}

void THistoryInfos::DeleteFile(int32_t Hash)
{
    if (THashFileInfo* item = FindFile(Hash)) {
        FFiFo.RemoveItem(item);
        FHashes.DeleteItem(item);
        FChanged = true;
    }
}

bool THistoryInfos::ReadSection()
{
    if (!FIniFile || !FIniFile->SectionExists(FSection))
        return false;
    const QStringList lines = FIniFile->ReadSectionValues(FSection);
    BeginReading();
    for (const QString& line : lines) {
        auto info = std::make_unique<TImageFileInfo>(this, line);
        // Only files that still exist come back.
        if (QFileInfo(info->Fullname()).isFile())
            AddItem(std::move(info));
    }
    EndReading();
    return true;
}

// Ignores FChanged, because moving an entry to the front changes the order without setting it; the
// lines follow the newest-first order.
void THistoryInfos::WriteSection()
{
    if (!FIniFile)
        return;
    FIniFile->EraseSection(FSection);
    for (int i = 0; i < Count(); ++i)
        FIniFile->WriteString(FSection, HashKeyText(GetInfo(i)->HashValue()), GetInfo(i)->Fullname());
}
