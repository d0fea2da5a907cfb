// The image field's picture: vignette settings, their streams, the vignette mask and painting.
#include "drawing/imagefilter/bildinfos.h"

#include "drawing/gpblendfill.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/pixelops.h"
#include "foundation/filer.h"
#include "platform/colors.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gppen.h"
#include "platform/straightargb.h"

namespace {

// With three equal bytes it makes no difference whether red or blue comes first. Level 127 gives
// 0x7F7F7F; the modulo keeps a level from 0 to 255 as it is.
TColor Grey(int level)
{
    const TColor g = TColor(level % 256);
    return g | (g << 8) | (g << 16);
}

// The grey level inverted, as an opaque ARGB colour.
TARGB InvertedGrey(TColor grey)
{
    // One byte is enough, since Grey puts the same level into all three: 0 becomes opaque white,
    // 127 becomes level 128.
    const uint32_t g = 255 - (grey & 0xFF);
    return 0xFF000000u | (g << 16) | (g << 8) | g;
}

// Stores a changed value and reports whether it changed.
template <class T>
bool Change(T& field, T value)
{
    // An equal value returns early, so the setters keep the finished vignettes when nothing has
    // changed. Floats are compared exactly.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// Set through the setters so that the percentages and the grey levels derived from them agree from
// the start: level 0 for FColDeckung, 255 for FColTransparenz.
TBildInfos::TBildInfos()
{
    SetDeckung(100);
    SetTransparenz(100);
}

TBildInfos::~TBildInfos() = default;

// As in the setters below, a changed value drops the vignettes, and the next painting that needs
// one builds it from the new settings.
void TBildInfos::SetVignette(bool value)
{
    if (Change(FVignette, value))
        dropVignettes();
}

void TBildInfos::SetVignetteModus(TVignetteModus value)
{
    if (Change(FVignetteModus, value))
        dropVignettes();
}

void TBildInfos::SetVignetteFarbe(TARGB value)
{
    if (Change(FVignetteFarbe, value))
        dropVignettes();
}

void TBildInfos::SetVignetteFaktor(int32_t value)
{
    if (Change(FVignetteFaktor, value))
        dropVignettes();
}

void TBildInfos::SetVerlauf(TBlendFillType value)
{
    if (Change(FVerlauf, value))
        dropVignettes();
}

// Keeps the percentage for the stream and a grey for the mask. The grey runs against the
// percentage and vignetted inverts it again: 75 gives 25 * 255 / 100 = 63, and 192 in the mask.
// The value has to lie between 0 and 100. There is no comparison first, so an equal value drops
// the vignettes too.
void TBildInfos::SetDeckung(uint8_t value)
{
    FProzDeckung = value;
    FColDeckung = Grey((100 - int(value)) * 255 / 100);
    dropVignettes();
}

// Here the grey rises with the percentage, so the mask level falls: 40 gives 102, and 153 in the
// mask; 100 gives 255, and 0 in the mask.
void TBildInfos::SetTransparenz(uint8_t value)
{
    FProzTransparenz = value;
    FColTransparenz = Grey(int(value) * 255 / 100);
    dropVignettes();
}

void TBildInfos::SetVerlGleich(float value)
{
    if (Change(FVerlGleich, value))
        dropVignettes();
}

void TBildInfos::SetVerlHorz(float value)
{
    if (Change(FVerlHorz, value))
        dropVignettes();
}

void TBildInfos::SetVerlVert(float value)
{
    if (Change(FVerlVert, value))
        dropVignettes();
}

void TBildInfos::SetVerlAnders(bool value)
{
    if (Change(FVerlAnders, value))
        dropVignettes();
}

// Returns the reach of the gradient as fractions of width and height. An empty picture takes the
// separate values too, which avoids a division by zero.
void TBildInfos::VignetteExtents(int width, int height, float& fx, float& fy) const
{
    if (FVerlAnders || height <= 0 || width <= 0) {
        fx = FVerlHorz;
        fy = FVerlVert;
        return;
    }
    // The gradient reaches equally far in along all four edges.
    const float a = float(width) / float(height);
    // FVerlGleich counts from the shorter side. At 0.25 a picture of 400 × 200 has a = 2, so fx =
    // 0.125 and fy = 0.25, both 50 pixels; 200 × 400 gives 0.25 and 0.125, again 50 each.
    if (a >= 1) {
        fx = FVerlGleich / a;
        fy = FVerlGleich;
    } else {
        fx = FVerlGleich;
        fy = FVerlGleich * a;
    }
}

// Works on the cached output picture, so GetOutBitmap has to run first, as PrepareOutBitmap does.
void TBildInfos::BuildVignette()
{
    FBmpVignette = vignetted(CachedOutBitmap());
}

// Paints a grey gradient of the picture's size and applies it to a copy as its alpha mask. Both
// the full output and the display picture go through here, so they get the same vignette at
// different sizes.
QImage TBildInfos::vignetted(const QImage& output) const
{
    QImage result = StraightArgb32(output);
    // QImage shares its pixels between copies; detaching first keeps the mask out of the picture
    // passed in.
    result.detach();
    TGPBitmap mask(output.width(), output.height());
    {
        TGPGraphics graphics(&mask);
        float fx = 0, fy = 0;
        VignetteExtents(output.width(), output.height(), fx, fy);
        // The blend gets the inverted greys and the remainder of each extent: fx = 0.25 is passed
        // as 0.75.
        FillRectBlend(&graphics, TGPRectF(0, 0, float(output.width()), float(output.height())),
                      InvertedGrey(FColTransparenz), InvertedGrey(FColDeckung), FVerlauf, true, 1 - fx, 1 - fy);
    }
    ApplyAlphaMask(mask.toStraightImage(), result);
    return result;
}

// The output picture is made first because the vignette is derived from it. An existing vignette
// is kept, so repeated calls do not build it again.
void TBildInfos::PrepareOutBitmap(bool vignette)
{
    GetOutBitmap();
    if (!CachedOutBitmap().isNull() && vignette && FVignette && FBmpVignette.isNull())
        BuildVignette();
}

// The vignettes hold pixels of the output picture and must go together with it.
void TBildInfos::Invalidate()
{
    TImageInfos::Invalidate();
    dropVignettes();
}

// Bypasses the setters, so percentages and greys have to be copied as pairs, and one drop at the
// end serves all fields. A new vignette setting needs a line here as well as in Write and Read.
void TBildInfos::CopyVignetteFields(const TBildInfos& source)
{
    FVignette = source.FVignette;
    FVignetteModus = source.FVignetteModus;
    FVignetteFarbe = source.FVignetteFarbe;
    FVignetteFaktor = source.FVignetteFaktor;
    FVerlauf = source.FVerlauf;
    FProzDeckung = source.FProzDeckung;
    FProzTransparenz = source.FProzTransparenz;
    FColDeckung = source.FColDeckung;
    FColTransparenz = source.FColTransparenz;
    FVerlGleich = source.FVerlGleich;
    FVerlHorz = source.FVerlHorz;
    FVerlVert = source.FVerlVert;
    FVerlAnders = source.FVerlAnders;
    dropVignettes();
}

// A source that is a plain TImageInfos has no vignette settings, so the ones here stay. Assigning
// to itself skips the copy and keeps the vignettes.
void TBildInfos::Assign(const TImageInfos& source)
{
    TImageInfos::Assign(source);
    if (const auto* bild = dynamic_cast<const TBildInfos*>(&source); bild && bild != this)
        CopyVignetteFields(*bild);
}

// Takes over the vignette settings alone, without the base class's part that Assign copies.
void TBildInfos::CopyProperties(const TBildInfos& source)
{
    CopyVignetteFields(source);
}

void TBildInfos::PaintBild(TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign,
                           float angle)
{
    Paint(graphics, outRect, hAlign, vAlign, angle, false);
}

// Paints from the picture meant for display. False means that nothing was drawn and Paint has to
// use the full output picture; that return comes before the rotation, so Paint does not rotate a
// second time.
bool TBildInfos::paintDisplayed(TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign,
                                float angle, bool preview)
{
    const QImage shown = DisplayBitmap(graphics, outRect, hAlign, vAlign, preview);
    // A picture still pending counts as handled: the placeholder is drawn and the result is true.
    if (shown.isNull() && !PicturePending())
        return false;
    const TBF_AusgabeBild* ausgabe = AusgabeBild();
    TGPRectF d = PicFrame();
    // GDI+ turns clockwise for positive angles, so a positive angle turns the picture
    // anticlockwise. The rotation stays on the graphics; a caller that draws on has to restore the
    // transform.
    if (angle != 0)
        graphics->RotateTransform(-angle);
    if (ausgabe->Rahmen) {
        // The picture is inset by 0.9 of the frame's thickness and so reaches a little under it,
        // which leaves no gap between them. At thickness 2 the inset is 1.8, while the frame
        // covers 2.
        const float s = 0.9f * ausgabe->RahmenDicke;
        d = TGPRectF(d.X + s, d.Y + s, d.Width - 2 * s, d.Height - 2 * s);
    }
    if (shown.isNull()) {
        // Still decoding: a quiet placeholder where the picture will be.
        TGPSolidBrush brush(0xFFE4E4E4);
        graphics->FillRectangle(&brush, d);
    } else {
        QImage bitmap = shown;
        if (FVignette) {
            // The cache key of a QImage changes with its pixels, so a display picture of another
            // size or content gets a new vignette, while repainting the same one reuses it.
            if (FDisplayVignette.isNull() || FDisplayVignetteOf != shown.cacheKey()) {
                FDisplayVignette = vignetted(shown);
                FDisplayVignetteOf = shown.cacheKey();
            }
            bitmap = FDisplayVignette;
            // The backing colour is painted before the picture because it has to show through the
            // faded edges. With vmHintergrund nothing is filled, and what already lies on the page
            // shows through.
            if (FVignetteModus != vmHintergrund) {
                const TARGB back = FVignetteModus == vmWeiss     ? 0xFFFFFFFFu
                                   : FVignetteModus == vmSchwarz ? 0xFF000000u
                                                                 : FVignetteFarbe;
                TGPSolidBrush brush(back);
                graphics->FillRectangle(&brush, d);
            }
        }
        DrawPicture(graphics, bitmap, d, DisplaySourceRect(shown));
    }
    if (ausgabe->Rahmen) {
        const TGPRectF f = PicFrame();
        // A pen draws centred on its line, so the line moves in by half the thickness and the
        // outer edge of the frame meets PicFrame. Drawn last, it covers the rim of the picture.
        const float h = ausgabe->RahmenDicke / 2;
        TGPPen pen(ausgabe->RahmenFarbe, ausgabe->RahmenDicke);
        graphics->DrawRectangle(&pen, TGPRectF(f.X + h, f.Y + h, f.Width - 2 * h, f.Height - 2 * h));
    }
    return true;
}

// Tries the display picture first and falls back to the full output picture. Both ways use the
// same insets, backing colours and frame, so a change to one belongs in the other too.
void TBildInfos::Paint(TGPGraphics* graphics, const TGPRectF& outRect, TRectAlign hAlign, TRectAlign vAlign,
                       float angle, bool preview)
{
    if (paintDisplayed(graphics, outRect, hAlign, vAlign, angle, preview))
        return;
    const TBF_AusgabeBild* ausgabe = AusgabeBild();
    const QImage b = GetOutBitmap(graphics, outRect, true, preview);
    if (b.isNull()) {
        // A mail-merge picture not supplied: only the fill, and the frame with it.
        if (ausgabe->Fuellung) {
            TGPSolidBrush brush(ausgabe->FuellFarbe);
            graphics->FillRectangle(&brush, outRect);
            if (ausgabe->Rahmen) {
                const float h = ausgabe->RahmenDicke / 2;
                TGPPen pen(ausgabe->RahmenFarbe, ausgabe->RahmenDicke);
                graphics->DrawRectangle(
                    &pen, TGPRectF(outRect.X + h, outRect.Y + h, outRect.Width - 2 * h, outRect.Height - 2 * h));
            }
        }
        return;
    }
    // The vignetted copy has the size of the output picture, so it can take its place in the frame
    // calculation and in drawing.
    const QImage bitmap = FBmpVignette.isNull() ? b : FBmpVignette;
    UpdatePicFrame(graphics, bitmap, outRect, hAlign, vAlign, preview, false);
    TGPRectF d = PicFrame();
    if (angle != 0)
        graphics->RotateTransform(-angle);
    if (ausgabe->Rahmen) {
        const float s = 0.9f * ausgabe->RahmenDicke;
        d = TGPRectF(d.X + s, d.Y + s, d.Width - 2 * s, d.Height - 2 * s);
    }
    if (FVignette && !CachedOutBitmap().isNull() && FVignetteModus != vmHintergrund) {
        const TARGB back = FVignetteModus == vmWeiss     ? 0xFFFFFFFFu
                           : FVignetteModus == vmSchwarz ? 0xFF000000u
                                                         : FVignetteFarbe;
        TGPSolidBrush brush(back);
        graphics->FillRectangle(&brush, d);
    }
    DrawPicture(graphics, bitmap, d, PicRect());
    if (ausgabe->Rahmen) {
        const TGPRectF f = PicFrame();
        const float h = ausgabe->RahmenDicke / 2;
        TGPPen pen(ausgabe->RahmenFarbe, ausgabe->RahmenDicke);
        graphics->DrawRectangle(&pen, TGPRectF(f.X + h, f.Y + h, f.Width - 2 * h, f.Height - 2 * h));
    }
    // On a machine short of memory the vignette is rebuilt at every painting instead of kept.
    if (!FBmpVignette.isNull() && AvailablePhysicalMemoryMiB() <= 128)
        dropVignettes();
}

// The order is the file format, and Read takes the fields back in the same order. The greys are
// not written, since they follow from the percentages.
void TBildInfos::Write(TWriter& writer) const
{
    TImageInfos::Write(writer);
    writer.WriteBoolean(FVignette);
    writer.WriteInteger(int32_t(FVignetteModus));
    writer.WriteInteger(int64_t(uint32_t(FVignetteFarbe)));
    writer.WriteInteger(FVignetteFaktor);
    writer.WriteInteger(int32_t(FVerlauf));
    writer.WriteInteger(int32_t(FProzDeckung));
    writer.WriteInteger(int32_t(FProzTransparenz));
    writer.WriteFloat(FVerlGleich);
    writer.WriteFloat(FVerlHorz);
    writer.WriteFloat(FVerlVert);
    writer.WriteBoolean(FVerlAnders);
}

void TBildInfos::Read(TReader& reader, int fileVers, bool picOwner, bool vignettenInfos)
{
    // Streams up to version 35 have a layout of their own, base part included, so they branch off
    // before anything is read.
    if (fileVers <= 35) {
        ReadBis35(reader, fileVers, picOwner, vignettenInfos);
        return;
    }
    TImageInfos::Read(reader, fileVers, picOwner, vignettenInfos);
    FVignette = reader.ReadBoolean();
    FVignetteModus = TVignetteModus(uint8_t(reader.ReadInteger()));
    FVignetteFarbe = TARGB(uint32_t(reader.ReadInt64()));
    FVignetteFaktor = reader.ReadInteger();
    FVerlauf = TBlendFillType(uint8_t(reader.ReadInteger()));
    // These two go through the setters because the greys have to be computed again; the other
    // fields are assigned directly.
    SetDeckung(uint8_t(reader.ReadInteger()));
    SetTransparenz(uint8_t(reader.ReadInteger()));
    FVerlGleich = float(reader.ReadFloat());
    FVerlHorz = float(reader.ReadFloat());
    FVerlVert = float(reader.ReadFloat());
    FVerlAnders = reader.ReadBoolean();
    dropVignettes();
}

// The version decides which fields are in the stream, and a wrong condition would shift everything
// read after it. Versions over 2 have the vignette, over 8 also the gradient type with its two
// strengths, over 18 the extents. Without vignettenInfos none of these is read.
void TBildInfos::ReadBis35(TReader& reader, int fileVers, bool picOwner, bool vignettenInfos)
{
    TImageInfos::ReadBis35(reader, fileVers, picOwner, vignettenInfos);
    if (vignettenInfos && fileVers > 2) {
        FVignette = reader.ReadBoolean();
        FVignetteModus = TVignetteModus(uint8_t(reader.ReadInteger()));
        // Before version 13 the colour is a Windows colour and needs conversion; from then on it
        // is an ARGB number.
        if (fileVers < 13)
            FVignetteFarbe = ColorToARGB(TColor(uint32_t(reader.ReadInteger())));
        else
            FVignetteFarbe = TARGB(uint32_t(reader.ReadInt64()));
        FVignetteFaktor = reader.ReadInteger();
        if (fileVers > 8) {
            FVerlauf = TBlendFillType(uint8_t(reader.ReadInteger()));
            // Version 9 stored the greys themselves, so the percentages are computed from them:
            // grey 127 gives 49 for FProzTransparenz and 51 for FProzDeckung. The greys stay as
            // read, since the setter would turn 49 back into 124.
            if (fileVers == 9) {
                FColDeckung = TColor(uint32_t(reader.ReadInteger()));
                FColTransparenz = TColor(uint32_t(reader.ReadInteger()));
                FProzTransparenz = uint8_t((FColTransparenz & 0xFF) * 100 / 255);
                FProzDeckung = uint8_t(100 - (FColDeckung & 0xFF) * 100 / 255);
            } else {
                SetDeckung(uint8_t(reader.ReadInteger()));
                SetTransparenz(uint8_t(reader.ReadInteger()));
            }
        }
    }
    if (vignettenInfos && fileVers > 18) {
        FVerlGleich = float(reader.ReadFloat());
        FVerlHorz = float(reader.ReadFloat());
        FVerlVert = float(reader.ReadFloat());
        FVerlAnders = reader.ReadBoolean();
    } else {
        // Without stored extents the gradient reaches a quarter of the width and a quarter of the
        // height: FVerlAnders selects the separate values, so 400 × 200 gets 100 and 50 pixels.
        FVerlGleich = 0.25f;
        FVerlHorz = 0.25f;
        FVerlVert = 0.25f;
        FVerlAnders = true;
    }
    dropVignettes();
}
