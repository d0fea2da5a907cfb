// Pattern element fills: painting one element by kind, the colour and row positions, list editing, record, info box.
#include "fills/patterns/patternfill.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "fills/patheffects.h"
#include "fills/textures/textures.h"
#include "foundation/filer.h"
#include "foundation/random.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"

#include <QPainter>

#include <cmath>

namespace {

// Paints single pattern elements with a blend, texture, hatch, listed colour or random colour. The
// Fill overloads all end in fillArea, which picks the painter by FFillType; listed colours go
// through solidBrush to nextIndex, which hands out a list position and may step on. Painting with
// listed colours therefore changes the object, and the order of the calls decides which element
// gets which colour. NextLineIdx sets the colour a new row starts with. FFillColors and
// FFillBrushes are parallel lists, so edits must change both.
constexpr TARGB NoColor = 0x00FFFFFF;

// The preview texts of the brightness classes; any other value has none.
QString colorRangeText(TRandomColorRange range)
{
    switch (range) {
    case rcrAll: return QStringLiteral("Alle Farben");
    case rcrVeryBright: return QStringLiteral("Sehr helle Farben");
    case rcrBright: return QStringLiteral("Helle Farben");
    case rcrMiddle: return QStringLiteral("Mitelhelle Farben");
    case rcrDark: return QStringLiteral("Dunkle Farben");
    case rcrVeryDark: return QStringLiteral("Sehr dunkle Farben");
    }
    return {};
}

// Labels of the info box: bold 12-unit text, black with a white glow, centred in the box.
void drawInfoLabel(TMyGraphics& graphics, const QString& text, const TGPRectF& box)
{
    static const TGPFontFamily arial(QStringLiteral("Arial"));
    DrawGlowText(&graphics, text, &arial, FontStyleBold, 12, box, CenterFormat(), 0xFF000000, 0xFFFFFFFF,
                 float(ScaleToDpi(6)));
}

} // namespace

TPatternFill::TPatternFill()
{
    setDefaults();
    rebuildBrushes();
}

// Does not call setDefaults, which would replace both the fill type and the one-colour list.
TPatternFill::TPatternFill(TARGB Color)
{
    FFillType = pftMultiColor;
    FFillColors = {Color};
    rebuildBrushes();
}

// setDefaults touches only the fill type and the colour list, so the blend built from the
// arguments survives it.
TPatternFill::TPatternFill(TBlendFillType Fill, TARGB Color1, TARGB Color2) : FBlendInfo(Fill, Color1, Color2)
{
    setDefaults();
    rebuildBrushes();
}

// The brushes are owned through unique_ptr and cannot be copied, so the new object builds its own
// from the copied colours. FColorIdx and FLineIdx are not taken over from Source.
TPatternFill::TPatternFill(const TPatternFill* Source)
    : FFillType(Source->FFillType), FBlendInfo(Source->FBlendInfo), FHatchInfo(Source->FHatchInfo),
      FFillColors(Source->FFillColors), FRandomColors(Source->FRandomColors), FLineByLine(Source->FLineByLine),
      FTilt(Source->FTilt), FColorRange(Source->FColorRange), FGrayAllowed(Source->FGrayAllowed)
{
    FTexture.Copy(&Source->FTexture);
    rebuildBrushes();
}

// The reads must keep the order of the writes in Write; the values carry no names, so a swapped
// pair would shift what follows.
TPatternFill::TPatternFill(TReader& Reader)
{
    FFillType = TPatternFillType(Reader.ReadInteger());
    FBlendInfo.Read(Reader);
    FTexture.ReadIdent(Reader);
    FHatchInfo.ReadV13(Reader);
    const int32_t count = Reader.ReadInteger();
    // A colour takes at least two bytes: the value kind and one byte.
    Reader.CheckCount(count, 2);
    FFillColors.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        FFillColors.push_back(ReadUnsigned(Reader));
    FRandomColors = Reader.ReadBoolean();
    FLineByLine = Reader.ReadBoolean();
    FTilt = Reader.ReadBoolean();
    // Records up to version 28 end after FTilt; for them both fields keep their initial values.
    if (FileVersion > 28) {
        FColorRange = TRandomColorRange(Reader.ReadInteger());
        FGrayAllowed = Reader.ReadBoolean();
    }
    rebuildBrushes();
}

TPatternFill::~TPatternFill() = default;

void TPatternFill::setDefaults()
{
    FFillType = pftBlending;
    FFillColors = {0xFFBA55D3, 0xFFFFE4E1};
}

// Restores the pairing in which brush i has colour i. Needed whenever FFillColors has been
// replaced as a whole, because CurrentBrush indexes the brushes with a position checked only
// against the colours.
void TPatternFill::rebuildBrushes()
{
    FFillBrushes.clear();
    for (TARGB color : FFillColors)
        FFillBrushes.push_back(std::make_unique<TGPSolidBrush>(color));
}

// ---- painting one element

void TPatternFill::Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, bool CanRotate, const TGPBrush* FillBrush)
{
    fillArea(Graphics, OutRect, nullptr, CanRotate, FillBrush);
}

void TPatternFill::Fill(TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* Path, bool CanRotate,
                        const TGPBrush* FillBrush)
{
    if (Path)
        fillArea(Graphics, OutRect, Path, CanRotate, FillBrush);
}

// Without a given rectangle, the path's own outline bounds become the area across which a blend
// runs.
void TPatternFill::Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, bool CanRotate, const TGPBrush* FillBrush)
{
    if (Path)
        fillArea(Graphics, GetPathOutlineBounds(Path), Path, CanRotate, FillBrush);
}

void TPatternFill::Fill(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPPointF& Pos, bool CanRotate,
                        const TGPBrush* FillBrush)
{
    if (!Path)
        return;
    // Works on a copy so the caller can reuse one element path at many positions. The shift comes
    // before the bounds are taken, so a blend spans the element at its new place.
    TGPGraphicsPath moved(*Path);
    moved.Translate(Pos.X, Pos.Y);
    Fill(Graphics, &moved, CanRotate, FillBrush);
}

// With a path, refRect matters only to the blend, which needs to know where its colours start and
// end; the other kinds are given just the path.
void TPatternFill::fillArea(TMyGraphics* graphics, const TGPRectF& refRect, const TGPGraphicsPath* path, bool canRotate,
                            const TGPBrush* fillBrush)
{
    if (!graphics)
        return;
    switch (FFillType) {
    case pftBlending:
        if (path)
            FillPathBlend(graphics, path, refRect, FBlendInfo);
        else
            BlendFillRect(graphics, refRect, FBlendInfo);
        break;
    case pftTexture:
        if (path)
            Texture()->Fill(graphics, path, FTilt);
        else
            Texture()->Fill(graphics, refRect, FTilt);
        break;
    case pftHatched:
        if (path)
            HatchFillPathInfo(graphics, path, FHatchInfo, canRotate, FTilt);
        else
            HatchFillRectInfo(graphics, refRect, FHatchInfo, canRotate, FTilt);
        break;
    case pftMultiColor:
    case pftRandomColors:
        // Asked for once per element, since the request can advance the colour position. Null
        // means an empty colour list, and then nothing is painted.
        if (const TGPBrush* brush = solidBrush(fillBrush)) {
            if (path)
                graphics->FillPath(brush, path);
            else
                graphics->FillRectangle(brush, refRect);
        }
        break;
    case pftNone:
    default: break;
    }
}

const TGPBrush* TPatternFill::solidBrush(const TGPBrush* fillBrush)
{
    if (FFillType == pftRandomColors) {
        // The range comes unchecked from the record, so a value outside the known classes falls
        // back to 0.
        const int range = FColorRange >= rcrAll && FColorRange <= rcrVeryDark ? int(FColorRange) : 0;
        // The brush is shared, so its colour holds only until the next user sets another; it has
        // to be used at once.
        TGPSolidBrush* brush = SharedSolidBrush();
        brush->SetColor(ColorToARGB(RandomColor(uint8_t(range), FGrayAllowed)));
        return brush;
    }
    // A brush passed by the caller leaves the colour position alone, so several parts can be
    // painted in one colour by fetching CurrentBrush once and handing it to each Fill.
    return fillBrush ? fillBrush : CurrentBrush();
}

// ---- colour and row positions

int TPatternFill::nextIndex()
{
    const int count = ColorCount();
    if (count == 0)
        return -1;
    // A random pick neither reads nor moves FColorIdx.
    if (FRandomColors)
        return Random(count);
    if (FColorIdx < 0 || FColorIdx >= count)
        FColorIdx = 0;
    // The position is taken before stepping: three colours starting at 0 give 0, 1, 2, 0. With
    // FLineByLine it stays put, so a whole row keeps one colour until NextLineIdx.
    const int index = FColorIdx;
    if (!FLineByLine && ++FColorIdx >= count)
        FColorIdx = 0;
    return index;
}

const TGPBrush* TPatternFill::CurrentBrush()
{
    const int index = nextIndex();
    return index < 0 ? nullptr : FFillBrushes[size_t(index)].get();
}

// Steps the same position as CurrentBrush, so asking both for one element uses up two colours.
TARGB TPatternFill::CurrentColor()
{
    const int index = nextIndex();
    return index < 0 ? NoColor : FFillColors[size_t(index)];
}

void TPatternFill::ResetColorIdx(int StartIdx)
{
    // With three colours, 5 becomes 2 and -1 becomes 0; the outer max turns the -1 of an empty
    // list into 0.
    FColorIdx = StartIdx <= 0 ? 0 : std::max(0, std::min(StartIdx, ColorCount() - 1));
}

void TPatternFill::ResetLineIdx()
{
    FLineIdx = 0;
    FColorIdx = 0;
}

void TPatternFill::NextLineIdx(int Delta)
{
    const int last = std::max(0, ColorCount() - 1);
    // Added in 64 bits so that a large Delta cannot overflow before the range check.
    const int64_t position = int64_t(FLineIdx) + Delta;
    // Passing an end jumps to the other end without carrying the excess: with four colours, row 3
    // plus 2 gives 0, and row 0 minus 1 gives 3.
    if (Delta > 0 && position > last)
        FLineIdx = 0;
    else if (Delta <= 0 && position < 0)
        FLineIdx = last;
    else
        FLineIdx = int(position);
    // The new row begins with its own colour, which shifts the colour sequence from row to row.
    FColorIdx = FLineIdx;
}

// ---- queries

TARGB TPatternFill::GetFillColors(int Index) const
{
    return Index >= 0 && Index < ColorCount() ? FFillColors[size_t(Index)] : NoColor;
}

void TPatternFill::SetFillColors(int Index, TARGB Value)
{
    if (Index < 0 || Index >= ColorCount() || FFillColors[size_t(Index)] == Value)
        return;
    FFillColors[size_t(Index)] = Value;
    FFillBrushes[size_t(Index)]->SetColor(Value);
}

// An empty multicolour list gives 0, so a caller must not divide by the result unchecked.
int TPatternFill::Repeats() const
{
    return FFillType == pftMultiColor ? ColorCount() : 1;
}

double TPatternFill::FillWork() const
{
    // Measured on elements a few pixels wide: a conic blend paints a hundred wedges through the element's clip, a
    // shaped one a path gradient with two clips.
    switch (FFillType) {
    case pftNone: return 0;
    case pftHatched: return 12;
    case pftBlending: {
        const TBlendFillType kind = FBlendInfo.Fill();
        if (kind == bfConic)
            return 600;
        // Relies on the order of TBlendFillType: a kind inserted between bfSquareM and bfOval is
        // given this cost as well.
        if (kind >= bfSquareM && kind <= bfOval)
            return 50;
        if (kind == bfToOuter || kind == bfToInner)
            return 12;
        return 4;
    }
    default: return 4;
    }
}

bool TPatternFill::IsSolidFill() const
{
    switch (FFillType) {
    case pftBlending: return FBlendInfo.IsSolidFill();
    case pftHatched: return FHatchInfo.IsSolidFill();
    case pftTexture:
    case pftMultiColor:
    case pftRandomColors: return true;
    case pftNone:
    default: return false;
    }
}

// ---- list editing

void TPatternFill::AddColor(TARGB Color)
{
    InsertColor(ColorCount(), Color);
}

void TPatternFill::InsertColor(int Index, TARGB Color)
{
    // Clamps instead of refusing: -1 inserts at the front, and an index past the end appends.
    Index = std::max(0, std::min(Index, ColorCount()));
    FFillColors.insert(FFillColors.begin() + Index, Color);
    FFillBrushes.insert(FFillBrushes.begin() + Index, std::make_unique<TGPSolidBrush>(Color));
}

void TPatternFill::DeleteColor(int Index)
{
    if (Index < 0 || Index >= ColorCount())
        return;
    FFillColors.erase(FFillColors.begin() + Index);
    FFillBrushes.erase(FFillBrushes.begin() + Index);
    // Both positions could now lie past the shortened list, so they start over.
    FColorIdx = 0;
    FLineIdx = 0;
}

void TPatternFill::MoveColor(int FromIndex, int ToIndex)
{
    const int count = ColorCount();
    if (FromIndex < 0 || FromIndex >= count || ToIndex < 0 || ToIndex >= count || FromIndex == ToIndex)
        return;
    MoveGPColor(FFillColors, FromIndex, ToIndex);
    // Taken out first, because erasing the slot would otherwise destroy the brush. ToIndex counts
    // in the list after removal: moving 1 to 3 in A B C D leaves A C D, then gives A C D B. The
    // colour list must end up in the same order.
    std::unique_ptr<TGPSolidBrush> brush = std::move(FFillBrushes[size_t(FromIndex)]);
    FFillBrushes.erase(FFillBrushes.begin() + FromIndex);
    FFillBrushes.insert(FFillBrushes.begin() + ToIndex, std::move(brush));
}

// ---- preview

void TPatternFill::DrawInfoBox(QPainter* Canvas, const TRect& OutRect)
{
    if (!Canvas)
        return;
    TMyGraphics graphics(Canvas, true, true);
    const TGPRectF r(float(OutRect.Left), float(OutRect.Top), float(OutRect.Right - OutRect.Left),
                     float(OutRect.Bottom - OutRect.Top));
    // The shared brush may hold any colour from earlier use, so each case that paints with it sets
    // white first.
    TGPSolidBrush* white = SharedSolidBrush();
    switch (FFillType) {
    case pftNone:
        white->SetColor(0xFFFFFFFF);
        graphics.FillRectangle(white, r);
        graphics.DrawText(QStringLiteral("Keine Füllung"), OutRect, 0xFF000000, float(ScaleToDpi(12)));
        break;
    case pftBlending: {
        BlendFillRect(&graphics, r, FBlendInfo);
        const int kind = int(FBlendInfo.Fill());
        drawInfoLabel(graphics, kind < BlendFillTypeCount ? BlendFillCaptions()[size_t(kind)] : QString(), r);
        break;
    }
    case pftTexture: Texture()->Fill(&graphics, r, FTilt); break;
    case pftHatched: HatchFillRectInfo(&graphics, r, FHatchInfo, false, false); break;
    case pftMultiColor: {
        const int count = ColorCount();
        // Prevents a division by zero below; the negated comparison also catches a NaN width.
        if (count == 0 || !(r.Width > 0))
            break;
        float width = r.Width / float(count);
        if (width <= 10)
            width = 10;
        // Bands are at least 10 wide, so surplus colours are dropped: a box 100 wide shows 4
        // colours as 4 bands of 25, but of 20 colours only the first 10.
        const int bands = std::min(count, int(std::nearbyint(r.Width / width)));
        for (int i = 0; i < bands; ++i)
            graphics.FillRectangle(FFillBrushes[size_t(i)].get(),
                                   TGPRectF(r.X + float(i) * width, r.Y, width, r.Height));
        if (FRandomColors)
            drawInfoLabel(graphics, QStringLiteral("(zufällig)"), r);
        break;
    }
    case pftRandomColors:
        white->SetColor(0xFFFFFFFF);
        graphics.FillRectangle(white, r);
        graphics.DrawText(QStringLiteral("Zufällig: ") + colorRangeText(FColorRange), OutRect, 0xFF000000,
                          float(ScaleToDpi(10)));
        break;
    default: break;
    }
}

// ---- record

void TPatternFill::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FFillType));
    FBlendInfo.Write(Writer);
    FTexture.WriteIdent(Writer);
    FHatchInfo.Write(Writer);
    Writer.WriteInteger(int64_t(FFillColors.size()));
    for (TARGB color : FFillColors)
        WriteUnsigned(Writer, color);
    Writer.WriteBoolean(FRandomColors);
    Writer.WriteBoolean(FLineByLine);
    Writer.WriteBoolean(FTilt);
    Writer.WriteInteger(int32_t(FColorRange));
    Writer.WriteBoolean(FGrayAllowed);
}
