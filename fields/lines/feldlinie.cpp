// Line field: defaults, copying, the record in all its file forms, and painting of bands and pattern elements.
#include "fields/lines/feldlinie.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "platform/gdiplus/gpstateguard.h"
#include "drawing/gpblendfill.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fields/fieldreading.h"
#include "platform/gdiplus/gpstateguard.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include <cmath>

namespace {

// The order is part of the file format: both colours, both alphas, then the fill, each as a 32-bit
// integer. _Write uses it twice, for the band and for the pattern. The flag that ends the default
// values in the header does not go into the record.
void writeColorInfo(TWriter& Writer, const TColorInfo& Info)
{
    Writer.WriteInteger(int32_t(Info.ciColor1));
    Writer.WriteInteger(int32_t(Info.ciColor2));
    Writer.WriteInteger(int32_t(Info.ciAlpha1));
    Writer.WriteInteger(int32_t(Info.ciAlpha2));
    Writer.WriteInteger(int32_t(Info.ciFill));
}

void addPolygon(TGPGraphicsPath& Path, std::initializer_list<TGPPointF> Points)
{
    Path.AddPolygon(Points.begin(), int(Points.size()));
}

// The element outlines, each a closed polygon in P.
void addElement(TGPGraphicsPath& Path, TMusterType Typ, const TGPRectF& P, bool Vertical, bool Reverse)
{
    const float l = P.X, t = P.Y, r = P.X + P.Width, b = P.Y + P.Height, w = P.Width, h = P.Height;
    const float cx = l + w / 2, cy = t + h / 2;
    switch (Typ) {
    case mtRechteck: Path.AddRectangle(P); break;
    case mtOval: Path.AddEllipse(P); break;
    case mtRaute: addPolygon(Path, {{cx, t}, {r, cy}, {cx, b}, {l, cy}}); break;
    case mtSechseck:
        // The tips slope at 45 degrees, half the element's width deep. The limit at the middle
        // keeps the shoulders from crossing in a short element: with w = 10 and h = 6 the shoulder
        // would lie at 5, but cy is 3, so both shoulders meet there and a rhombus results.
        if (Vertical)
            addPolygon(Path, {{cx, t},
                              {r, std::min(t + w / 2, cy)},
                              {r, std::max(b - w / 2, cy)},
                              {cx, b},
                              {l, std::max(b - w / 2, cy)},
                              {l, std::min(t + w / 2, cy)}});
        else
            addPolygon(Path, {{l, cy},
                              {std::min(cx, l + h / 2), t},
                              {std::max(r - h / 2, cx), t},
                              {r, cy},
                              {std::max(r - h / 2, cx), b},
                              {std::min(cx, l + h / 2), b}});
        break;
    // The slanted shapes reach past P by one thickness along the line (w when vertical, h when
    // horizontal). The caller's clip to OutRect cuts off what leaves the field.
    case mtSchraeg1:
    case mtSchraeg2: {
        // Horizontal runs drawn backwards lean the other way.
        const bool first = (Typ == mtSchraeg1) != (Reverse && !Vertical);
        if (Vertical && first)
            addPolygon(Path, {{l, t}, {r, t + w}, {r, b + w}, {l, b}});
        else if (Vertical)
            addPolygon(Path, {{l, t + w}, {r, t}, {r, b}, {l, b + w}});
        else if (first)
            addPolygon(Path, {{l + h, t}, {r + h, t}, {r, b}, {l, b}});
        else
            addPolygon(Path, {{l, t}, {r, t}, {r + h, b}, {l + h, b}});
        break;
    }
    // Both paint methods handle this type themselves and return before they add elements.
    case mtKeins: break;
    }
}

} // namespace

bool IsSolidColorInfo(const TColorInfo& Info)
{
    return Info.ciFill == bfColor1 || Info.ciFill == bfColor2;
}

// Any fill other than bfColor2 answers the first colour, even a real blend, so callers ask
// IsSolidColorInfo first.
TARGB SolidColorInfoColor(const TColorInfo& Info)
{
    return Info.ciFill == bfColor2 ? MakeColor(Info.ciAlpha2, Info.ciColor2) : MakeColor(Info.ciAlpha1, Info.ciColor1);
}

TFeldLinie::TFeldLinie(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftLinie);
    FCanRotate = true;
}

TFeldLinie::TFeldLinie(const TFeldLinie* Source) : TFeldBasis(Source)
{
    AssignValues(*Source);
}

TFeldLinie::TFeldLinie(const TFeldLinie* Source, float OffsetX, float OffsetY) : TFeldBasis(Source, OffsetX, OffsetY)
{
    AssignValues(*Source);
}

// Shared by the copying constructors and CopyValues. A new stored property belongs here as well as
// in _Read and _Write. FLastElementCount stays out because it is a result of painting, not a
// property.
void TFeldLinie::AssignValues(const TFeldLinie& Source)
{
    FLinienType = Source.FLinienType;
    FDicke = Source.FDicke;
    FHintergrund = Source.FHintergrund;
    FHFuellung = Source.FHFuellung;
    FMuster = Source.FMuster;
    FMusterType = Source.FMusterType;
    FMFuellung = Source.FMFuellung;
    FMDicke = Source.FMDicke;
    FMLaenge = Source.FMLaenge;
    FMAbstand = Source.FMAbstand;
}

void TFeldLinie::CopyValues(const TFeldBasis& Source)
{
    TFeldBasis::CopyValues(Source);
    // A source of another field type passes on its base values alone; the line's own properties
    // then stay as they are.
    if (const auto* linie = dynamic_cast<const TFeldLinie*>(&Source))
        AssignValues(*linie);
}

QString TFeldLinie::GetTypName() const
{
    switch (FLinienType) {
    case ltRahmen: return QStringLiteral("Linie: Rahmen");
    case ltHLinie: return QStringLiteral("horiz. Linie");
    case ltVLinie: return QStringLiteral("vert. Linie");
    }
    return TFeldBasis::GetTypName();
}

// ---- record

void TFeldLinie::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    // From here on the order must match _Read, which has no markers to find its place again. This
    // writes just the newest form, so a changed or added value needs a version gate in _Read for
    // the files already saved.
    TFeldBasis::_Write(Writer);
    Writer.WriteInteger(int32_t(FLinienType));
    WriteFiniteSingle(Writer, FDicke);
    Writer.WriteBoolean(FHintergrund);
    writeColorInfo(Writer, FHFuellung);
    Writer.WriteBoolean(FMuster);
    Writer.WriteInteger(int32_t(FMusterType));
    writeColorInfo(Writer, FMFuellung);
    Writer.WriteInteger(int32_t(FMDicke));
    Writer.WriteInteger(int32_t(FMLaenge));
    Writer.WriteInteger(int32_t(FMAbstand));
}

void TFeldLinie::readColorInfo(TReader& Reader, TColorInfo& Info)
{
    // Versions below 3 use the first form, 3 to 9 the second, and 10 upwards the one that is still
    // written. FileVersion must therefore already be that of the file being read.
    if (FileVersion >= 10)
        ReadColorInfoV10(Reader, Info);
    else if (FileVersion < 3)
        ReadColorInfoV2(Reader, Info);
    else
        ReadColorInfoV3(Reader, Info);
}

void TFeldLinie::_Read(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    // The enum's last value goes along as the bound, so a new line type or pattern type must also
    // move its constant in the header.
    FLinienType = ReadOrdinal<TLinienType>(Reader, LinienTypeLast);
    // The width is a single from version 30 on and was a whole number before; taking the wrong
    // form would shift everything read after it.
    FDicke = FileVersion >= 30 ? ReadFiniteSingle(Reader) : float(Reader.ReadInteger());
    FHintergrund = Reader.ReadBoolean();
    readColorInfo(Reader, FHFuellung);
    FMuster = Reader.ReadBoolean();
    FMusterType = ReadOrdinal<TMusterType>(Reader, MusterTypeLast);
    readColorInfo(Reader, FMFuellung);
    FMDicke = Reader.ReadInteger();
    FMLaenge = Reader.ReadInteger();
    FMAbstand = Reader.ReadInteger();
    // Limited after the whole record is read, so the stream position does not depend on the
    // values. The width may still be 0 afterwards, and the setters do not limit at all, so the
    // paint methods keep their own checks.
    FDicke = ClampStored(FDicke, LinienDickeRange);
    FMDicke = ClampStored(FMDicke, LinienMDickeRange);
    FMLaenge = ClampStored(FMLaenge, LinienMLaengeRange);
    FMAbstand = ClampStored(FMAbstand, LinienMAbstandRange);
}

// ---- painting

void TFeldLinie::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {.Draft = GetFeldName()}, [&] {
        // GDI+ turns clockwise for positive angles; the minus sign makes FAngle count
        // counter-clockwise.
        if (FAngle != 0)
            Graphics.RotateTransform(-FAngle);
        DrawLinie(Graphics, FRelRect);
    });
}

void TFeldLinie::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    // Taken before the rotation, so that leaving the method puts the transform back for whatever
    // is drawn next.
    const TGraphicsStateGuard state(&Graphics);
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    DrawLinie(Graphics, FRelRect);
}

void TFeldLinie::DrawLinie(TMyGraphics& Graphics, const TGPRectF& OutRect)
{
    const float d = FDicke, x = OutRect.X, y = OutRect.Y, w = OutRect.Width, h = OutRect.Height;
    switch (FLinienType) {
    case ltHLinie:
        // The band is centred in the field: with a height of 200 and a width of 50 it starts 75
        // below the top.
        PaintHorzLine(Graphics, OutRect, TGPRectF(x, y + (h - d) / 2, w, d), FMusterType, false, false);
        break;
    case ltVLinie:
        PaintVertLine(Graphics, OutRect, TGPRectF(x + (w - d) / 2, y, d, h), FMusterType, false, false);
        break;
    case ltRahmen:
        // A solid band is stroked as a whole first, so the corners are closed; the sides are painted over it.
        if ((!FMuster || FHintergrund) && IsSolidColorInfo(FHFuellung)) {
            SetSharedPen(SolidColorInfoColor(FHFuellung), d, DashStyleSolid);
            // The inset keeps the whole stroke inside OutRect. The pen is shared with other
            // drawing code, so the alignment must go back to centre afterwards.
            SharedPen()->SetAlignment(PenAlignmentInset);
            Graphics.DrawRectangle(SharedPen(), OutRect);
            SharedPen()->SetAlignment(PenAlignmentCenter);
        }
        // The sides run clockwise: top, right, then bottom and left in reverse. The horizontal
        // sides own the corners, so the vertical ones start d lower and are 2 * d shorter; a frame
        // 300 high with d = 50 gets sides of 200.
        PaintHorzLine(Graphics, OutRect, TGPRectF(x, y, w, d), FMusterType, true, false);
        PaintVertLine(Graphics, OutRect, TGPRectF(x + w - d, y + d, d, h - 2 * d), FMusterType, true, false);
        PaintHorzLine(Graphics, OutRect, TGPRectF(x, y + h - d, w, d), FMusterType, true, true);
        PaintVertLine(Graphics, OutRect, TGPRectF(x, y + d, d, h - 2 * d), FMusterType, true, true);
        break;
    }
}

void TFeldLinie::paintBand(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect, bool FramePart,
                           bool Vertical)
{
    // FHintergrund counts only while a pattern is on; without a pattern the band is painted
    // regardless.
    if (FMuster && !FHintergrund)
        return;
    if (FramePart || !IsSolidColorInfo(FHFuellung)) {
        BlendFillRectColorInfo(&Graphics, OutRect, LineRect, FHFuellung);
        return;
    }
    // The stroke follows the middle of OutRect rather than LineRect; the two agree because
    // DrawLinie centres the band of a single line.
    if (Vertical) {
        const float cx = OutRect.X + OutRect.Width / 2;
        SetSharedPen(SolidColorInfoColor(FHFuellung), FDicke, DashStyleSolid);
        Graphics.DrawLine(SharedPen(), cx, OutRect.Y, cx, OutRect.Y + OutRect.Height);
    } else {
        const float cy = OutRect.Y + OutRect.Height / 2;
        SetSharedPen(SolidColorInfoColor(FHFuellung), LineRect.Height, DashStyleSolid);
        Graphics.DrawLine(SharedPen(), OutRect.X, cy, OutRect.X + OutRect.Width, cy);
    }
}

void TFeldLinie::PaintHorzLine(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect,
                               TMusterType Typ, bool FramePart, bool Reverse)
{
    // Reset first, so that each early return leaves 0. After a frame the count is that of the left
    // side, painted last.
    FLastElementCount = 0;
    paintBand(Graphics, OutRect, LineRect, FramePart, false);
    if (!FMuster)
        return;
    // The pattern's thickness is a percentage of the band, centred in it: a band of 50 at 60 %
    // gives 30, starting 10 below the band's edge.
    const double t = double(LineRect.Height) * FMDicke / 100.0;
    TGPRectF P(LineRect.X, float(LineRect.Y + (LineRect.Height - t) / 2), LineRect.Width, float(t));
    // A pattern without a shape is one continuous stripe of that thickness.
    if (Typ == mtKeins) {
        BlendFillRectColorInfo(&Graphics, OutRect, P, FMFuellung);
        return;
    }
    // Length and gap are percentages of the pattern's thickness, not of the band: t = 30 with 200
    // % each gives e = 60, a = 60 and a step of 120.
    const double e = t * FMLaenge / 100.0, a = t * FMAbstand / 100.0, step = e + a;
    // A step that does not move forward would never end the run.
    if (!(t > 0 && e > 0 && step > 0 && std::isfinite(step)))
        return;
    TGPGraphicsPath path;
    int count = 0;
    if (Reverse) {
        double px = double(P.X) + P.Width - e;
        // Backwards, an element must fit whole; forwards, it need only start inside. With a width
        // of 500, e = 60 and a step of 120, the forward run starts at 0, 120, 240, 360 and 480,
        // the last one overhanging, while the reverse run starts at 440, 320, 200 and 80.
        while (px >= LineRect.X && count < MaxLinienElemente) {
            addElement(path, Typ, TGPRectF(float(px), P.Y, float(e), P.Height), false, true);
            px -= step;
            ++count;
        }
    } else {
        double px = P.X;
        while (double(LineRect.X) + LineRect.Width > px && count < MaxLinienElemente) {
            addElement(path, Typ, TGPRectF(float(px), P.Y, float(e), P.Height), false, false);
            px += step;
            ++count;
        }
    }
    FLastElementCount = count;
    const TGraphicsStateGuard state(&Graphics);
    // Intersecting keeps a clip that is already set; the guard above restores it at the end.
    Graphics.SetClip(OutRect, CombineModeIntersect);
    BlendFillPathColorInfo(&Graphics, &path, LineRect, FMFuellung);
}

void TFeldLinie::PaintVertLine(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& LineRect,
                               TMusterType Typ, bool FramePart, bool Reverse)
{
    FLastElementCount = 0;
    paintBand(Graphics, OutRect, LineRect, FramePart, true);
    if (!FMuster)
        return;
    const double t = double(LineRect.Width) * FMDicke / 100.0;
    TGPRectF P(float(LineRect.X + (LineRect.Width - t) / 2), LineRect.Y, float(t), LineRect.Height);
    if (Typ == mtKeins) {
        BlendFillRectColorInfo(&Graphics, OutRect, P, FMFuellung);
        return;
    }
    const double e = t * FMLaenge / 100.0, a = t * FMAbstand / 100.0, step = e + a;
    // Also protects the division by step below.
    if (!(t > 0 && e > 0 && step > 0 && std::isfinite(step)))
        return;
    // Unlike the horizontal run, this one rounds to a whole number of steps. A height under half a
    // step, or a negative one from a frame lower than two widths, gives no elements.
    const double n = std::min(std::nearbyint(double(P.Height) / step), double(MaxLinienElemente));
    if (!(n > 0))
        return;
    // The run is centred with half a gap at each end. For a height of 500 and a step of 120, n is
    // 4 and the run 480, starting at 10; with a = 60 the first element lies at 40 and the last at
    // 400.
    double py = P.Y + (P.Height - n * step) / 2;
    const double height = n * step;
    // Reverse starts at the last of these places and walks up, here 400, 280, 160, 40: the same
    // positions in the opposite order.
    py = Reverse ? py + height - a / 2 - e : py + a / 2;
    TGPGraphicsPath path;
    for (int i = 0; i < int(n); ++i) {
        addElement(path, Typ, TGPRectF(P.X, float(py), P.Width, float(e)), true, Reverse);
        py += Reverse ? -step : step;
    }
    FLastElementCount = int(n);
    const TGraphicsStateGuard state(&Graphics);
    Graphics.SetClip(OutRect, CombineModeIntersect);
    BlendFillPathColorInfo(&Graphics, &path, LineRect, FMFuellung);
}
