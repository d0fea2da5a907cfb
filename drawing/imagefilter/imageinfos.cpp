// The image filter chain: steps, cached result, previews, stream forms and placement of the result.
#include "drawing/imagefilter/imageinfos.h"

#include "drawing/images/displaypictures.h"
#include "drawing/images/imagecache.h"

#include "foundation/errors.h"
#include "foundation/filer.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/vectorstate.h"

#include <algorithm>
#include <cmath>

// Runs a source picture through an ordered list of filter steps and works out which part of the
// result lands where in a target rectangle. Painting goes through three stages: GetOutBitmap
// builds and caches the result, UpdatePicFrame stores the target frame and the source part, and
// DrawPicture draws from these two. DisplayBitmap is a shorter way for screens that needs a chain
// without steps. The caches hold until Invalidate empties them, so the methods here that change
// the picture or the list end with it. The chain owns its steps; the pointers it hands out are
// only borrowed.
TImageInfos::TImageInfos()
    : FOriginalBild(std::make_unique<TBF_OriginalBild>(this)), FAusgabeBild(std::make_unique<TBF_AusgabeBild>(this))
{
}

TImageInfos::~TImageInfos() = default;

TBildFilterBasis* TImageInfos::GetEffekt(int idx) const
{
    if (idx < 0 || idx >= Count())
        return nullptr;
    return FEffekte[size_t(idx)].get();
}

// Compares addresses, not settings, so an equal step of another chain gives -1, as does nullptr.
int TImageInfos::IndexOf(const TBildFilterBasis* effekt) const
{
    for (int i = 0; i < Count(); ++i)
        if (FEffekte[size_t(i)].get() == effekt)
            return i;
    return -1;
}

TBildFilterBasis* TImageInfos::Append(std::unique_ptr<TBildFilterBasis> step)
{
    // Taken before the move, which leaves step empty.
    TBildFilterBasis* result = step.get();
    FEffekte.push_back(std::move(step));
    Invalidate();
    return result;
}

TBildFilterBasis* TImageInfos::AddEffekt(TBildFilterTyp typ)
{
    auto step = CreateBildFilter(typ, this);
    // A number without a step type yields null from CreateBildFilter; the list and the caches then
    // stay as they are.
    return step ? Append(std::move(step)) : nullptr;
}

void TImageInfos::DeleteEffekt(TBildFilterBasis* effekt)
{
    const int idx = IndexOf(effekt);
    // Destroys the step, so the caller's pointer must not be used afterwards.
    if (idx >= 0)
        FEffekte.erase(FEffekte.begin() + idx);
    Invalidate();
}

void TImageInfos::MoveEffekt(TBildFilterBasis* effekt, int toIndex)
{
    const int idx = IndexOf(effekt);
    // toIndex is the position in the finished list: moving A to 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A. After the removal the list is one shorter, so the largest
    // index allowed here is just its end, which insert accepts.
    if (idx >= 0 && toIndex >= 0 && toIndex < Count()) {
        auto step = std::move(FEffekte[size_t(idx)]);
        FEffekte.erase(FEffekte.begin() + idx);
        FEffekte.insert(FEffekte.begin() + toIndex, std::move(step));
    }
    Invalidate();
}

// ---- Applying

QImage TImageInfos::BuildOutBitmap(const TBildFilterBasis* stopAt, bool applyStopStep)
{
    const QImage source = FOriginalBild->GetOutBitmap();
    if (source.isNull())
        return QImage();
    // Shared, not copied: a step that works in place writes through QImage's non-const access, which detaches
    // from the source step's cached picture first, so that cache is never changed; a chain without steps (or
    // whose steps change nothing) keeps a single picture instead of a second full-size one.
    QImage current = source;
    // Pending window messages are deliberately not processed between steps: a handler could
    // change or free this chain while it is being applied.
    for (const auto& step : FEffekte) {
        // A null stopAt matches no step, so the whole chain runs; the same happens with a step
        // that is not in this chain.
        if (step.get() == stopAt && !applyStopStep)
            break;
        ClearUpperVectorHalves(); // the steps' pixel loops may follow a paint
        // Moving gives up this reference to the picture, so a step that receives a picture nobody
        // else holds can write into it without a copy.
        current = step->Apply(std::move(current));
        if (step.get() == stopAt)
            break;
    }
    return current;
}

QImage TImageInfos::GetOutBitmap()
{
    // Null stands both for "not built yet" and for "no source picture", so without a source each
    // call tries again.
    if (FOutBitmap.isNull())
        FOutBitmap = BuildOutBitmap(nullptr, true);
    return FOutBitmap;
}

// The flag has no effect at this level. An override has to reach GetOutBitmap() in some way,
// because the painting overload looks only at FOutBitmap afterwards and that field is private.
void TImageInfos::PrepareOutBitmap(bool)
{
    GetOutBitmap();
}

QImage TImageInfos::GetOutBitmap(const TGPGraphics* graphics, const TGPRectF& outRect, bool vignette, bool preview)
{
    PrepareOutBitmap(vignette);
    if (!FOutBitmap.isNull() && FOutBitmap.width() > 0 && FOutBitmap.height() > 0)
        return FOutBitmap;
    if (BildQuelle() == bqSerDru)
        return QImage();
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 becomes 2 and
    // 3.5 becomes 4.
    const TGPRect rect{int(std::nearbyint(outRect.X)), int(std::nearbyint(outRect.Y)),
                       int(std::nearbyint(outRect.Width)), int(std::nearbyint(outRect.Height))};
    const bool pixelUnit = graphics && graphics->GetPageUnit() == UnitPixel;
    return CreateMissingImageBitmap(rect, pixelUnit, preview);
}

QSize TImageInfos::KnownOutSize() const
{
    // A step may change the size, so with any step in the list the size is known only after
    // building.
    if (Count() > 0)
        return {};
    const int w = OutWidth(), h = OutHeight();
    // A default QSize is invalid while 0 x 0 counts as valid; returning the default here lets
    // callers rely on isValid() alone for a positive size.
    if (w <= 0 || h <= 0)
        return {};
    return QSize(w, h);
}

QImage TImageInfos::DisplayBitmap(const TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign,
                                  TRectAlign vAlign, bool preview)
{
    // Reset first, so that an early return does not leave the state of an earlier call behind.
    FPicturePending = false;
    TMemoryImage* image = FOriginalBild->MemImage();
    const QSize out = KnownOutSize();
    if (!graphics || !image || !out.isValid() || !FOriginalBild->EditBitmap().isNull() || image->Width() <= 0
        || image->Height() <= 0 || image->Damaged())
        return {};
    // Printers get the full picture; screens, pixmaps and bitmaps (export too) get at least their own resolution.
    const QPaintDevice* device = graphics->device();
    const int type = device ? device->devType() : QInternal::UnknownDevice;
    if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget)
        return {};
    // Places the picture in pixels of the full result. This sets FPicFrame and FPicRect, from
    // which the scale below is taken.
    placeForSize(out.width(), out.height(), outRect, hAlign, vAlign, preview, false);
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes;
    // both widths and heights are divisors below.
    if (!(FPicRect.Width > 0) || !(FPicRect.Height > 0))
        return {};
    const QTransform t = graphics->worldToDevice();
    const double ratio = device->devicePixelRatio();
    // Device pixels per picture pixel. hypot gives the length of the transformed unit vector, so a
    // rotation does not distort the scale. With no world scaling, a ratio of 2 and 4000 picture
    // pixels in a frame 500 wide, fx is 1 * 2 * 500 / 4000 = 0.25.
    const double fx = std::hypot(t.m11(), t.m12()) * ratio * FPicFrame.Width / FPicRect.Width;
    const double fy = std::hypot(t.m21(), t.m22()) * ratio * FPicFrame.Height / FPicRect.Height;
    TDisplayPictureKey key;
    // An image without a hash code is keyed by its address in hex.
    key.Hash = image->HashCode().isEmpty() ? QString::number(quintptr(image), 16) : image->HashCode();
    key.FullSize = QSize(image->Width(), image->Height());
    // The crop belongs to the key, since two crops of one image are different pictures.
    if (!FOriginalBild->Komplett()) {
        const TRect& crop = FOriginalBild->Ausschnitt();
        key.Crop = QRect(crop.Left, crop.Top, crop.Width(), crop.Height());
    }
    // The larger scale decides, so that neither direction gets too few pixels: 0.25 and 0.4 give
    // 0.4.
    const double devicePerPixel = std::max(std::abs(fx), std::abs(fy));
    key.Eighths = DisplayEighths(devicePerPixel, key.FullSize);
    key.Shrink = DisplayShrink(devicePerPixel, key.FullSize);
    const QString text = key.Text();
    // Repaints whose scale leads to the same key reuse the picture without asking DisplayPicture
    // again.
    if (text == FDisplayKey && !FDisplayBitmap.isNull())
        return FDisplayBitmap;
    bool pending = false, failed = false;
    const QImage picture = DisplayPicture([image] { return image->EncodedBytes(); }, key, pending, failed);
    if (failed)
        return {};
    if (pending) {
        // FDisplayKey stays unchanged, so the next paint misses the comparison above and asks
        // again.
        FPicturePending = true;
        // Another size of it, while this one decodes; a null picture the first time.
        return FDisplayBitmap;
    }
    // As a full decode does: a picture without a crop gets the whole picture as its crop at its first use.
    if (FOriginalBild->Ausschnitt().IsEmpty())
        FOriginalBild->SetAusschnitt(TRect{0, 0, image->Width(), image->Height()});
    // Picture and key are set together; the key must describe the picture held.
    FDisplayBitmap = picture;
    FDisplayKey = text;
    return picture;
}

TGPRectF TImageInfos::DisplaySourceRect(const QImage& displayed) const
{
    const QSize out = KnownOutSize();
    if (!out.isValid() || displayed.isNull())
        return FPicRect;
    // Scales the part from full to displayed pixels: with 4000 x 3000 shown as 1000 x 750 both
    // factors are 0.25, and a part at 400 with width 3200 becomes 100 with width 800.
    const float sx = float(displayed.width()) / float(out.width());
    const float sy = float(displayed.height()) / float(out.height());
    return TGPRectF(FPicRect.X * sx, FPicRect.Y * sy, FPicRect.Width * sx, FPicRect.Height * sy);
}

QImage TImageInfos::GetBitmapBefore(const TBildFilterBasis* effekt)
{
    // Kept apart from FOutBitmap, so a preview of half the chain never passes for the final
    // result. It is rebuilt on each call.
    FEffektBitmap = BuildOutBitmap(effekt, false);
    return FEffektBitmap;
}

QImage TImageInfos::GetEffektBitmap(const TBildFilterBasis* effekt)
{
    FEffektBitmap = BuildOutBitmap(effekt, true);
    return FEffektBitmap;
}

void TImageInfos::Invalidate()
{
    // Pictures already handed out stay valid, as QImage shares its data by reference count. The
    // last placement in FPicFrame and FPicRect is kept until the next one is worked out.
    FOutBitmap = QImage();
    FDisplayBitmap = QImage();
    FDisplayKey.clear();
    FPrintedPart = QImage();
    FPicturePending = false;
    FOriginalBild->Invalidate();
}

// ---- Copying and loading

void TImageInfos::Assign(const TImageInfos& source)
{
    // Without this check the clear() below would destroy the very steps that are to be copied.
    if (&source == this)
        return;
    FOriginalBild->Assign(*source.FOriginalBild);
    FAusgabeBild->Assign(*source.FAusgabeBild);
    FEffekte.clear();
    for (const auto& step : source.FEffekte) {
        // A copy that belongs to this chain.
        auto copy = CreateBildFilter(step->FilterTyp(), this);
        copy->Assign(*step);
        FEffekte.push_back(std::move(copy));
    }
    Invalidate();
}

std::unique_ptr<TImageInfos> TImageInfos::Clone() const
{
    // Creates a plain TImageInfos even when called on a derived object.
    auto copy = std::make_unique<TImageInfos>();
    copy->Assign(*this);
    return copy;
}

void TImageInfos::LoadFromFile(const QString& fileName)
{
    // The steps stay in the list, so the new picture runs through the same chain.
    FOriginalBild->LoadFromFile(fileName);
    Invalidate();
}

// ---- Streams

void TImageInfos::Write(TWriter& writer) const
{
    // Read expects these parts in this order with a boolean before each. Nothing here writes that
    // boolean, so the Write of each part has to supply it.
    FOriginalBild->Write(writer);
    FAusgabeBild->Write(writer);
    for (const auto& step : FEffekte)
        step->Write(writer);
    // Ends the step loop in Read.
    writer.WriteBoolean(false);
}

void TImageInfos::Read(TReader& reader, int fileVers, bool picOwner, bool vignettenInfos)
{
    if (fileVers <= 35) {
        ReadBis35(reader, fileVers, picOwner, vignettenInfos);
        return;
    }
    // A false flag means the part is absent from the stream and keeps its present values.
    if (reader.ReadBoolean())
        FOriginalBild->Read(reader, fileVers);
    if (reader.ReadBoolean())
        FAusgabeBild->Read(reader, fileVers);
    // The steps are added behind those already in the list, which is not cleared here.
    while (reader.ReadBoolean()) {
        const int32_t id = reader.ReadInteger();
        // Only the low byte of the number selects the step type. The step takes its own values
        // from the reader while it is created.
        auto step = CreateBildFilter(id & 0xFF, this, reader, fileVers);
        // The values of an unknown step cannot be skipped (their kinds are not known), so going
        // on would read the rest of the file out of step.
        if (!step)
            throw EReadError(errmsg::ReadError());
        FEffekte.push_back(std::move(step));
    }
    Invalidate();
}

void TImageInfos::ReadBis35(TReader& reader, int fileVers, bool picOwner, bool)
{
    // The source picture's data lies in two blocks with the output settings between them, so these
    // three calls must keep their order.
    FOriginalBild->ReadBis35A(reader, fileVers, picOwner);
    FAusgabeBild->ReadBis35(reader, fileVers);
    FOriginalBild->ReadBis35B(reader, fileVers);

    std::unique_ptr<TBF_Transparenz> transparenz;
    bool transRead = false;
    // Held back in a local variable, because this step has to be the last in the chain although it
    // comes early in the stream.
    if (fileVers > 2 && reader.ReadBoolean()) {
        transparenz = std::make_unique<TBF_Transparenz>(this);
        transparenz->ReadBis35(reader, fileVers);
        transRead = true;
    }
    if (!transRead) {
        // The old transparency slots are read and dropped.
        reader.ReadBoolean();
        // The values must be consumed even though they are not used, or all later reads would
        // start at the wrong place. Up to version 16 there is one integer, after that a 64-bit
        // value and an integer.
        if (fileVers <= 16)
            reader.ReadInteger();
        else {
            reader.ReadInt64();
            reader.ReadInteger();
        }
    }

    bool graustufen = false;
    // The start values are the neutral ones: a file too old to hold these fields passes the
    // comparisons below without adding a step.
    int32_t anteilRot = 0, anteilGruen = 0, anteilBlau = 0, kontrast = 0, helligkeit = 0, saettigung = 256;
    if (fileVers >= 13) {
        graustufen = reader.ReadBoolean();
        anteilRot = reader.ReadInteger();
        anteilGruen = reader.ReadInteger();
        anteilBlau = reader.ReadInteger();
        kontrast = reader.ReadInteger();
        helligkeit = reader.ReadInteger();
        saettigung = reader.ReadInteger();
    }
    const int32_t deckungsgrad = fileVers >= 17 ? reader.ReadInteger() : 255;

    // Old files hold fixed fields instead of a list, so the order of the steps is set here: colour
    // shares, brightness, saturation, contrast, effect, opacity, transparency. Each step works on
    // the result of the one before, so another order can change the picture.
    if (graustufen || anteilRot != 0 || anteilGruen != 0 || anteilBlau != 0) {
        auto* step = Add<TBF_Farben>();
        step->Graustufen = graustufen;
        step->AnteilRot = anteilRot;
        step->AnteilGruen = anteilGruen;
        step->AnteilBlau = anteilBlau;
    }
    if (helligkeit != 0)
        Add<TBF_Helligkeit>()->Helligkeit = helligkeit;
    if (saettigung != 256)
        Add<TBF_Farben>()->Saettigung = saettigung;
    // A second step of the brightness type, separate from the first so that saturation runs
    // between the two.
    if (kontrast != 0)
        Add<TBF_Helligkeit>()->Kontrast = kontrast;

    if (fileVers >= 8) {
        const int32_t kind = reader.ReadInteger();
        // Read for every kind, also for those that take no strength, to keep the stream in step.
        const int32_t staerke = reader.ReadInteger();
        std::unique_ptr<TBildFilterBasis> step;
        // A kind outside 1 to 14, such as 0, adds no step.
        switch (kind & 0xFF) {
        case 1: step = std::make_unique<TBF_SepiaMono>(this, staerke); break;
        case 2: step = std::make_unique<TBF_SepiaColor>(this, staerke); break;
        case 3: step = std::make_unique<TBF_Emboss>(this); break;
        case 4: step = std::make_unique<TBF_SplitBlur>(this, staerke); break;
        case 5: step = std::make_unique<TBF_GaussianBlur>(this, staerke); break;
        case 6: step = std::make_unique<TBF_NoiseMono>(this, staerke); break;
        case 7: step = std::make_unique<TBF_NoiseColor>(this, staerke); break;
        case 8: step = std::make_unique<TBF_Mosaik>(this, staerke); break;
        case 9: step = std::make_unique<TBF_Triangle>(this, staerke); break;
        case 10: step = std::make_unique<TBF_RippleTri>(this, staerke); break;
        case 11: step = std::make_unique<TBF_RippleTooth>(this, staerke); break;
        case 12: step = std::make_unique<TBF_RippleRandom>(this, staerke); break;
        case 13: step = std::make_unique<TBF_Posterize>(this, staerke); break;
        case 14: step = std::make_unique<TBF_Solarise>(this, staerke); break;
        default: break;
        }
        if (step)
            FEffekte.push_back(std::move(step));
    }
    if (deckungsgrad != 255)
        Add<TBF_Deckungsgrad>()->Deckungsgrad = deckungsgrad;
    if (transparenz)
        FEffekte.push_back(std::move(transparenz));
    Invalidate();
}

// ---- Placement

namespace {

// The largest size with the picture's proportions that fits whole into the target, and the mode
// after iosFullSize has been resolved.
struct TFitSize {
    double w = 0, h = 0;
    TImgOutSize mode = iosMaxSize;
};

// The fit size of modes 1 to 4; iosFullSize turns into the direction that overflows.
TFitSize FitSize(TImgOutSize mode, double W, double H, double rPic, double rOut, bool& landscape)
{
    TFitSize fit;
    fit.mode = mode;
    // Ratios are width / height. A 100 x 100 picture in 200 x 100 has 1 <= 2, so the height is
    // filled and the width becomes 100; iosFullSize must then fill the width. A 300 x 100 picture
    // has 3 > 2 and gets 200 x 66.7, so the height is the side to fill.
    if (rPic <= rOut) {
        fit.h = H;
        fit.w = H * rPic;
        // Tells how the picture compares with the target, not its own shape: 300 x 200 in 400 x
        // 200 gives false.
        landscape = false;
        if (mode == iosFullSize)
            fit.mode = iosFullWidth;
    } else {
        fit.w = W;
        fit.h = W / rPic;
        landscape = true;
        if (mode == iosFullSize)
            fit.mode = iosFullHeight;
    }
    return fit;
}

} // namespace

TGPRectF TImageInfos::CalcPicRect(const TGPRectF& outRect)
{
    // Placing needs only the size: a picture without steps is not decoded for it.
    QSize size = KnownOutSize();
    if (!size.isValid()) {
        const QImage bitmap = GetOutBitmap();
        // The empty rectangle returned here has width 0, by which both AlignOutRect overloads know
        // to change nothing.
        if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0)
            return TGPRectF();
        size = bitmap.size();
    }
    const double W = outRect.Width, H = outRect.Height;
    const double bw = size.width(), bh = size.height();
    const TImgOutSize mode = ImgOutSize();
    if (mode == iosOrgSize) {
        // The picture is drawn at 5 units per pixel, cut off at the target's edges; placeForSize
        // uses the same factor.
        const double w = std::min(W, 5 * bw), h = std::min(H, 5 * bh);
        return TGPRectF(float(outRect.X + (W - w) / 2), float(outRect.Y + (H - h) / 2), float(w), float(h));
    }
    // With height 0 the ratio becomes 0, which sends FitSize into the width branch and avoids a
    // division by zero.
    const double rOut = H != 0 ? W / H : 0;
    const TFitSize fit = FitSize(mode, W, H, bw / bh, rOut, FPicLandscape);
    // The picture is cropped to cover the whole target. The exact comparison is sound because
    // FitSize copies H or W unchanged into the side that it fills.
    if ((fit.mode == iosFullHeight && fit.h != H) || (fit.mode == iosFullWidth && fit.w != W))
        return outRect;
    return TGPRectF(float(outRect.X + (W - fit.w) / 2), float(outRect.Y + (H - fit.h) / 2), float(fit.w), float(fit.h));
}

void TImageInfos::AlignOutRect(TGPRectF& outRect, THAlignment picHAlign, TVAlignment picVAlign)
{
    const TGPRectF p = CalcPicRect(outRect);
    if (p.Width == 0)
        return;
    // A copy of the old rectangle, since outRect is changed while its right and bottom edges are
    // still needed.
    const TGPRectF r = outRect;
    // Shrinks the rectangle to the picture. A square picture in 200 x 100 at X 0 is 100 wide;
    // aligned right, X becomes 0 + 200 - 100 = 100. Left alignment keeps X.
    if (p.Width < r.Width) {
        if (picHAlign == halCenter)
            outRect.X = p.X;
        else if (picHAlign == halRight)
            outRect.X = r.X + r.Width - p.Width;
        outRect.Width = p.Width;
    }
    if (p.Height < r.Height) {
        if (picVAlign == valCenter)
            outRect.Y = p.Y;
        else if (picVAlign == valBottom)
            outRect.Y = r.Y + r.Height - p.Height;
        outRect.Height = p.Height;
    }
}

void TImageInfos::AlignOutRect(TGPRectF& outRect, float delta, THAlignment picHAlign, TVAlignment picVAlign)
{
    const TGPRectF r = outRect;
    // delta is a margin on every side: the picture is fitted inside it and the margin is added
    // again afterwards. With delta 5, a 210 x 110 rectangle at 0 and a square picture, the picture
    // is 100 wide at 55; centred, outRect gets X 50 and width 110.
    const TGPRectF p = CalcPicRect(TGPRectF(r.X + delta, r.Y + delta, r.Width - 2 * delta, r.Height - 2 * delta));
    if (p.Width == 0)
        return;
    if (p.Width < r.Width) {
        if (picHAlign == halCenter)
            outRect.X = p.X - delta;
        else if (picHAlign == halRight)
            outRect.X = r.X + r.Width - p.Width - 2 * delta;
        outRect.Width = p.Width + 2 * delta;
    }
    if (p.Height < r.Height) {
        if (picVAlign == valCenter)
            outRect.Y = p.Y - delta;
        else if (picVAlign == valBottom)
            outRect.Y = r.Y + r.Height - p.Height - 2 * delta;
        outRect.Height = p.Height + 2 * delta;
    }
}

void TImageInfos::UpdatePicFrame(const TGPGraphics* graphics, const QImage& outBitmap, const TGPRectF& outRect,
                                 TRectAlign hAlign, TRectAlign vAlign, bool preview, bool zeigeStreifen)
{
    // A null bitmap asks for the chain's own picture.
    if (outBitmap.isNull()) {
        // The frame needs only the size, known without decoding for a picture without steps.
        if (const QSize size = KnownOutSize(); size.isValid()) {
            placeForSize(size.width(), size.height(), outRect, hAlign, vAlign, preview, zeigeStreifen);
            return;
        }
    }
    const QImage bitmap = outBitmap.isNull() ? GetOutBitmap(graphics, outRect, false, preview) : outBitmap;
    if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) {
        FPicFrame = outRect;
        return;
    }
    placeForSize(bitmap.width(), bitmap.height(), outRect, hAlign, vAlign, preview, zeigeStreifen);
}

void TImageInfos::placeForSize(double bw, double bh, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign,
                               bool preview, bool zeigeStreifen)
{
    // A preview shows the whole picture whatever the output mode is, but the strip setting below
    // overrides that too.
    TImgOutSize mode = preview ? iosMaxSize : ImgOutSize();
    if (FAusgabeBild->Streifen)
        mode = iosFullHeight;
    const double W = outRect.Width, H = outRect.Height;
    if (mode == iosOrgSize) {
        // The frame takes 5 units per pixel and FPicRect a fifth of the frame, from the middle of
        // the picture. With W = 1000, a picture 300 wide gives w = 1000 and shows 200 pixels from
        // 50 on; one 100 wide gives w = 500 and shows all 100.
        const double w = std::min(W, 5 * bw), h = std::min(H, 5 * bh);
        FPicFrame = AlignRectF(outRect, TGPRectF(0, 0, float(w), float(h)), hAlign, vAlign);
        FPicRect = TGPRectF(float((bw - w / 5) / 2), float((bh - h / 5) / 2), float(w / 5), float(h / 5));
        return;
    }
    const double rOut = H != 0 ? W / H : 0;
    const TFitSize fit = FitSize(mode, W, H, bw / bh, rOut, FPicLandscape);
    if (fit.mode == iosFullHeight && zeigeStreifen && FAusgabeBild->Streifen) {
        FPicFrame = outRect;
        // Each strip has the full picture height and the target's proportions, and StreifenNr
        // counts from 1. For a 3000 x 1000 picture and a square target a strip is 1000 wide, so
        // number 2 starts at 1000.
        FPicRect = TGPRectF(float(bh * rOut * (FAusgabeBild->StreifenNr - 1)), 0, float(bh * rOut), float(bh));
    } else if (fit.mode == iosFullHeight && fit.h != H) {
        FPicFrame = outRect;
        // Cuts equal parts off left and right: a 300 x 100 picture in 200 x 100 keeps 200 pixels
        // from x = 50.
        FPicRect = TGPRectF(float((bw - bh * rOut) / 2), 0, float(bh * rOut), float(bh));
    } else if (fit.mode == iosFullWidth && fit.w != W) {
        FPicFrame = outRect;
        // Cuts equal parts off top and bottom: a 100 x 100 picture in 200 x 100 keeps 50 rows from
        // y = 25.
        FPicRect = TGPRectF(0, float((bh - bw / rOut) / 2), float(bw), float(bw / rOut));
    } else {
        // The whole picture is shown. Full-height and full-width modes also end here when the
        // fitted size already fills the wanted side.
        FPicFrame = AlignRectF(outRect, TGPRectF(0, 0, float(fit.w), float(fit.h)), hAlign, vAlign);
        FPicRect = TGPRectF(0, 0, float(bw), float(bh));
    }
}

void TImageInfos::DrawPicture(TGPGraphics* graphics, const QImage& bitmap, const TGPRectF& dest, const TGPRectF& source)
{
    const QPaintDevice* device = graphics->device();
    const int type = device ? device->devType() : QInternal::UnknownDevice;
    // Rounded to whole pixels, as only these can be copied out.
    const QRect part = source.toQRectF().toRect();
    // A PDF file keeps one copy of each picture it is handed, but a part of one is cut anew on every page.
    if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget && !part.isEmpty()
        && part != bitmap.rect() && bitmap.rect().contains(part)) {
        // cacheKey changes with the content of a QImage, so the kept part is used again only for
        // the same picture and the same rounded part.
        if (FPrintedPart.isNull() || FPrintedPartOf != bitmap.cacheKey() || FPrintedPartRect != part) {
            FPrintedPart = bitmap.copy(part);
            FPrintedPartOf = bitmap.cacheKey();
            FPrintedPartRect = part;
        }
        TGPBitmap picture(FPrintedPart);
        // Passes on what rounding took away: a source starting at 50.4 with the part cut at 50 is
        // drawn from 0.4.
        graphics->DrawImage(&picture, dest, float(source.X - part.x()), float(source.Y - part.y()), source.Width,
                            source.Height, UnitPixel);
        return;
    }
    TGPBitmap picture(bitmap);
    graphics->DrawImage(&picture, dest, source.X, source.Y, source.Width, source.Height, UnitPixel);
}

void TImageInfos::Paint(TGPGraphics* graphics, const TGPRectF& outRect)
{
    // This overload builds nothing; it draws only a result that is already cached.
    if (FOutBitmap.isNull())
        return;
    UpdatePicFrame(graphics, QImage(), outRect, raCenter, raCenter, false, false);
    DrawPicture(graphics, FOutBitmap, FPicFrame, FPicRect);
}

void TImageInfos::Paint(TGPGraphics* graphics, const TGPRectF& outRect, bool preview)
{
    // Called for its effect on FOutBitmap, which the overload below draws from.
    if (FOutBitmap.isNull())
        GetOutBitmap(graphics, outRect, false, preview);
    Paint(graphics, outRect);
}

void TImageInfos::Paint(TGPGraphics* graphics, const TGPRectF& outRect, const TGPGraphicsPath* clipPath, bool preview)
{
    // The state is restored on both ways out, so the clip does not affect later drawing even when
    // painting throws.
    const TGraphicsState state = graphics->Save();
    try {
        graphics->SetClip(clipPath);
        Paint(graphics, outRect, preview);
    } catch (...) {
        graphics->Restore(state);
        throw;
    }
    graphics->Restore(state);
}
