// The image pool: output bitmaps built once per picture and settings, freed with their last user.
#include "drawing/images/memimages.h"

#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/images/membilder.h"
#include "drawing/images/pixelops.h"
#include "foundation/sortlist.h"
#include "platform/straightargb.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace {

// Equal settings share an image; the key colour only counts for transparent pictures and the
// part only when not the whole picture is used.
int CompareImages(const TImageInfo* a, const TImageInfo* b)
{
    // Pictures are told apart by address, not by content: two TMemBild objects with the same
    // pixels get separate images. A zero result from this function is what lets GetImage hand out
    // an existing entry.
    if (int c = CompareOrder(reinterpret_cast<uintptr_t>(a->FMemBild), reinterpret_cast<uintptr_t>(b->FMemBild)))
        return c;
    if (int c = CompareOrder(a->FPicFull, b->FPicFull))
        return c;
    if (int c = CompareOrder(a->FBildEffekt, b->FBildEffekt))
        return c;
    if (int c = CompareOrder(a->FTransparent, b->FTransparent))
        return c;
    // Both sides agree on FTransparent by now, so testing a alone is enough. When it is off,
    // leftover key settings do not keep two images apart, as CreateBitmap does not read them then.
    if (a->FTransparent) {
        if (int c = CompareOrder(a->FTransAuto, b->FTransAuto))
            return c;
        if (int c = CompareOrder(a->FTransColor, b->FTransColor))
            return c;
        if (int c = CompareOrder(a->FTransSchwelle, b->FTransSchwelle))
            return c;
    }
    for (auto member : {&TImageInfo::FAnteilRot, &TImageInfo::FAnteilGruen, &TImageInfo::FAnteilBlau,
                        &TImageInfo::FKontrast, &TImageInfo::FHelligkeit, &TImageInfo::FSaettigung,
                        &TImageInfo::FDeckungsgrad, &TImageInfo::FEffektStaerke}) {
        // FGraustufen is a bool and cannot stand in the list of int32_t member pointers, so it is
        // compared on the first pass, just ahead of FAnteilRot.
        if (member == &TImageInfo::FAnteilRot)
            if (int c = CompareOrder(a->FGraustufen, b->FGraustufen))
                return c;
        if (int c = CompareOrder(a->*member, b->*member))
            return c;
    }
    if (!a->FPicFull) {
        for (auto side : {&TRect::Left, &TRect::Top, &TRect::Right, &TRect::Bottom})
            if (int c = CompareOrder(a->FPicPart.*side, b->FPicPart.*side))
                return c;
    }
    return 0;
}

// The hourglass while a picture is processed.
class TBusyCursor {
public:
    // An override cursor needs a GUI application. Under a plain QCoreApplication the cast gives
    // null and nothing is shown; FShown keeps that answer so that the destructor restores only
    // what was set.
    TBusyCursor() : FShown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (FShown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TBusyCursor()
    {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    // Qt stacks override cursors, so a copy would restore once more than was set.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool FShown;
};

} // namespace

// Used for both a new image and the search key. A setting that changes the output must be added
// here and in CompareImages, or images with different settings would be shared.
void TImageInfo::CopySettings(const TImageInfo& source)
{
    FTransparent = source.FTransparent;
    FTransAuto = source.FTransAuto;
    FTransColor = source.FTransColor;
    FTransSchwelle = source.FTransSchwelle;
    FGraustufen = source.FGraustufen;
    FAnteilRot = source.FAnteilRot;
    FAnteilGruen = source.FAnteilGruen;
    FAnteilBlau = source.FAnteilBlau;
    FKontrast = source.FKontrast;
    FHelligkeit = source.FHelligkeit;
    FSaettigung = source.FSaettigung;
    FDeckungsgrad = source.FDeckungsgrad;
    FBildEffekt = source.FBildEffekt;
    FEffektStaerke = source.FEffektStaerke;
    FPicFull = source.FPicFull;
    FPicPart = source.FPicPart;
}

// The clamp keeps a channel from leaving 0 to 255. Key (2, 128, 254) with tolerance 4 gives low
// (0, 124, 250) and high (6, 132, 255). A tolerance of zero or less matches the exact key colour
// only.
void ColorKeyRange(TARGB color, int32_t tolerance, TARGB& low, TARGB& high)
{
    if (tolerance <= 0) {
        low = color;
        high = color;
        return;
    }
    auto shifted = [color, tolerance](int sign) {
        const int r = std::clamp(int(qRed(color)) + sign * tolerance, 0, 255);
        const int g = std::clamp(int(qGreen(color)) + sign * tolerance, 0, 255);
        const int b = std::clamp(int(qBlue(color)) + sign * tolerance, 0, 255);
        return TARGB(qRgba(r, g, b, 255));
    };
    low = shifted(-1);
    high = shifted(1);
}

// --- TMemImage ---

TMemImage::TMemImage(const TImageInfo& image)
{
    FMemBild = image.FMemBild;
    CopySettings(image);
}

QImage TMemImage::OutBitmap()
{
    if (FOutBitmap.isNull())
        CreateBitmap();
    return FOutBitmap;
}

// Release goes to the program's pool, so the image must be in that one when its last user lets go.
// A count already at zero or below is answered unchanged and frees nothing twice.
int32_t TMemImage::Release()
{
    if (FRefCount <= 0)
        return FRefCount;
    if (--FRefCount > 0)
        return FRefCount;
    // No member may be touched after this, hence the literal 0 as the answer.
    MemImages().Delete(this); // frees this image
    return 0;
}

// Rebuilds from the source picture each time, in a fixed order: colour matrix, contrast, effect,
// opacity, colour key. Keying comes last, so it matches the adjusted colours, not those of the
// source. Without a picture the bitmap stays null.
void TMemImage::CreateBitmap()
{
    FOutBitmap = QImage();
    if (!FMemBild)
        return;
    TBusyCursor busy;
    // Contrast and effect are left out of this test because they run afterwards on either path.
    // Transparency and reduced opacity do count, since they need the alpha format chosen in the
    // other branch.
    const bool plain = !FGraustufen && !FTransparent && FAnteilRot == 0 && FAnteilGruen == 0 && FAnteilBlau == 0
                       && FHelligkeit == 0 && FSaettigung == 256 && FDeckungsgrad > 254;
    if (FPicFull && plain) {
        FOutBitmap = FMemBild->CreateBitmap();
    } else {
        const QImage decoded = FMemBild->CreateBitmap();
        FColorMatrix.GrayScale(FGraustufen);
        if (!FGraustufen)
            FColorMatrix.SetColors(FAnteilRot / 255.0f, FAnteilGruen / 255.0f, FAnteilBlau / 255.0f);
        FColorMatrix.Brightness(FHelligkeit / 255.0f);
        FColorMatrix.Saturation(FSaettigung / 255.0f);
        const QImage::Format format =
            FTransparent || FDeckungsgrad < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        FOutBitmap = FPicFull ? FColorMatrix.CreateBitmap(decoded, format)
                              : FColorMatrix.CreateBitmap(decoded, FPicPart.toQRect(), format);
    }
    if (FKontrast != 0)
        BmpContrast(FOutBitmap, FKontrast);
    if (FBildEffekt != beKein)
        FOutBitmap = ApplyBildEffekt(FBildEffekt, FOutBitmap, FEffektStaerke);
    // The clamp must precede the cast: -5 becomes 0, whereas uint8_t(-5) would be 251 and nearly
    // opaque.
    if (FDeckungsgrad < 255)
        BmpLimitAlpha(FOutBitmap, uint8_t(std::clamp(FDeckungsgrad, 0, 255)));
    if (FTransparent && !FOutBitmap.isNull()) {
        if (FOutBitmap.format() != QImage::Format_ARGB32)
            FOutBitmap = StraightArgb32(FOutBitmap);
        // The automatic key is the bottom left pixel of the finished bitmap.
        const TARGB key = FTransAuto ? TARGB(FOutBitmap.pixel(0, FOutBitmap.height() - 1)) : FTransColor;
        TARGB low = 0, high = 0;
        ColorKeyRange(key, FTransSchwelle, low, high);
        KeyOutColorRange(FOutBitmap, low, high, key);
    }
}

// --- TMemImages ---

TMemImages::TMemImages()
    : FImages(TObjPool<TImageInfo>::TListSortCompare(CompareImages), nullptr, true, false),
      FKey(std::make_unique<TImageInfo>())
{
}

TMemImages::~TMemImages()
{
    FImages.Clear();
}

// The caller gets one count to give back with Release either way: a found image is counted up, a
// new one starts at 1. FKey is scratch space overwritten by each call, so calls on one pool must
// not overlap.
TMemImage* TMemImages::GetImage(const TImageInfo& image)
{
    FKey->FMemBild = image.FMemBild;
    FKey->CopySettings(image);
    int index = 0;
    if (FImages.Find(FKey.get(), index)) {
        // Every entry is an image; the pool is typed by settings so that a plain key can search it.
        auto* found = static_cast<TMemImage*>(FImages.Items(index));
        found->AddRef();
        return found;
    }
    // The unique_ptr holds the image until the list has taken it. From then on its picture and
    // settings must stay as they are, because the list is sorted by them.
    auto created = std::make_unique<TMemImage>(image);
    FImages.Add(created.get());
    return created.release();
}

void TMemImages::Delete(TMemImage* image)
{
    FImages.DeleteItem(image);
}

TMemImages& MemImages()
{
    static TMemImages pool;
    return pool;
}
