// The Christmas-star pattern: kind settings, star outlines, grid and scattered modes, and the record.
#include "fills/patterns/patternxmasstar.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/starpaths.h"
#include "foundation/filer.h"
#include "foundation/random.h"

#include <algorithm>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// The least a kind's plain fields take in the record: two integers, seven floats and two booleans.
// Its fill and line are not counted, so this is a lower bound. A field added to the record changes
// this sum too.
constexpr int KindBytes = 2 * MinIntegerBytes + 7 * MinFloatBytes + 2 * MinBooleanBytes;
// The density map is at most this many pixels a side; a larger area is mapped at a coarser scale.
constexpr int MaxMapSide = 4096;

// The ends may come in either order and both can be drawn: 7 and 4 give 4 + Random(4). Equal ends
// return without drawing a number.
int randomBetween(int a, int b)
{
    return a == b ? a : std::min(a, b) + Random(std::abs(a - b) + 1);
}

// Steps in whole units up from the smaller end: 75 and 120 give 75 + Random(46). Equal ends keep
// their fraction, as 0.2 would.
float randomBetween(float a, float b)
{
    if (a == b)
        return b;
    const double span = std::nearbyint(std::abs(double(a) - double(b)));
    // The comparison comes before the cast because a float span can exceed what an int holds. A
    // NaN span also fails it and takes the fixed limit.
    return std::min(a, b) + float(Random(span < 2147483646.0 ? int(span) + 1 : 2147483647));
}

} // namespace

// --- kind settings

TPatternXmasStarTypeInfo::TPatternXmasStarTypeInfo(TARGB Color1, TARGB Color2)
    : FFill(std::make_unique<TPatternFill>(bfToOuter, Color1, Color2)),
      FLine(std::make_unique<TLineStyle>(Color1, 2, edsSolid, false))
{
}

// The reads run in the order Write uses, fill and line first. SizeRandom and the pen are not in
// the record: scatter sets the one, CreatePen builds the other.
TPatternXmasStarTypeInfo::TPatternXmasStarTypeInfo(TReader& Reader)
{
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
    SpitzenMin = Reader.ReadInteger();
    SpitzenMax = Reader.ReadInteger();
    SizeMin = float(Reader.ReadFloat());
    SizeMax = float(Reader.ReadFloat());
    AngleMin = float(Reader.ReadFloat());
    AngleMax = float(Reader.ReadFloat());
    SharpMin = float(Reader.ReadFloat());
    SharpMax = float(Reader.ReadFloat());
    Abrundung = float(Reader.ReadFloat());
    BlendCenter = Reader.ReadBoolean();
    BlendReverse = Reader.ReadBoolean();
}

// Fill and line are copied into new objects, so editing the copy leaves the source alone. The pen
// and SizeRandom start out empty and false, as they belong to a running paint or scatter.
TPatternXmasStarTypeInfo::TPatternXmasStarTypeInfo(const TPatternXmasStarTypeInfo* Source)
    : SpitzenMin(Source->SpitzenMin), SpitzenMax(Source->SpitzenMax), SizeMin(Source->SizeMin),
      SizeMax(Source->SizeMax), AngleMin(Source->AngleMin), AngleMax(Source->AngleMax), SharpMin(Source->SharpMin),
      SharpMax(Source->SharpMax), Abrundung(Source->Abrundung), BlendCenter(Source->BlendCenter),
      BlendReverse(Source->BlendReverse), FFill(std::make_unique<TPatternFill>(Source->FFill.get())),
      FLine(std::make_unique<TLineStyle>(Source->FLine.get()))
{
}

const TGPPen* TPatternXmasStarTypeInfo::LinePen() const
{
    return FLinePen.get();
}

// Built anew at the start of a paint, so a line style edited since the last one takes effect.
// FreePen drops it when the paint ends.
void TPatternXmasStarTypeInfo::CreatePen()
{
    FLinePen = PenWhileUsed(*FLine);
}

void TPatternXmasStarTypeInfo::FreePen()
{
    FLinePen.reset();
}

void TPatternXmasStarTypeInfo::Write(TWriter& Writer) const
{
    FFill->Write(Writer);
    FLine->Write(Writer);
    Writer.WriteInteger(int32_t(SpitzenMin));
    Writer.WriteInteger(int32_t(SpitzenMax));
    Writer.WriteFloat(SizeMin);
    Writer.WriteFloat(SizeMax);
    Writer.WriteFloat(AngleMin);
    Writer.WriteFloat(AngleMax);
    Writer.WriteFloat(SharpMin);
    Writer.WriteFloat(SharpMax);
    Writer.WriteFloat(Abrundung);
    Writer.WriteBoolean(BlendCenter);
    Writer.WriteBoolean(BlendReverse);
}

// --- one star

void TPatternXmasStarInfo::GetPath(TGPGraphicsPath* Path, float Scale) const
{
    // Scale changes the size alone; the centre stays where it is.
    const float size = Groesse * Scale;
    switch (SternTyp) {
    case pwtAbgerundet: AddRoundedStarPath(Center, Path, Spitzen, size, Drehung, Schaerfe, Abrundung); break;
    case pwtKonkav: AddConcaveStarPath(Center, Path, Spitzen, size, Drehung, Schaerfe); break;
    default: AddXmasStarPath(Center, Path, Spitzen, size, Drehung, Schaerfe); break;
    }
}

// The stored outline does not follow later changes to the centre, size or other fields. Call this
// after the last of them, as placeStar does once the star has its final place.
void TPatternXmasStarInfo::UpdatePath()
{
    FPath.Reset();
    GetPath(&FPath, 1);
}

// Each pass works with the radius the passes before have left. On False the radius may already be
// reduced, so the caller must set the size again before another try, as placeStar does.
bool TPatternXmasStarInfo::ShrinkIsOK(const std::vector<const TPatternXmasStarInfo*>& ErrorStars, float MinSize)
{
    for (const TPatternXmasStarInfo* other : ErrorStars) {
        const double d = std::hypot(double(Center.X) - other->Center.X, double(Center.Y) - other->Center.Y);
        // The centres must be 1.2 times the sum of the radii apart. Two radii of 50 at distance
        // 110 fall short by 120 - 110 = 10, so this radius becomes 40 and the size 80; the 108 now
        // needed fits.
        const double b = (double(Radius()) + other->Radius()) * 1.2 - d;
        if (!(b > 0) || Groesse - 2 * b < MinSize)
            return false;
        SetRadius(float(Radius() - b));
    }
    return true;
}

// --- pattern

TPatternXmasStar::TPatternXmasStar() : TPatternRepeat(ptXmasStar, true)
{
    FStagger = true;
    auto kind = [](TARGB c1, TARGB c2, int points, float sizeMin, float sizeMax, float angle, float sharp,
                   float round) {
        auto info = std::make_unique<TPatternXmasStarTypeInfo>(c1, c2);
        info->SpitzenMin = info->SpitzenMax = points;
        info->SizeMin = sizeMin;
        info->SizeMax = sizeMax;
        info->AngleMin = info->AngleMax = angle;
        info->SharpMin = info->SharpMax = sharp;
        info->Abrundung = round;
        return info;
    };
    // The index is the value of TPatternWeihSternTyp, which info() uses to look up a kind; Weih,
    // Abgr and Konk rely on the same order.
    FStarTypeInfo[0] = kind(0xFFC0C0C0, 0xFFF5F5F5, 4, 100, 150, 0, 90, 0);
    FStarTypeInfo[1] = kind(0xFFFFD700, 0xFFFFFF00, 5, 75, 120, 15, 30, 0.2f);
    FStarTypeInfo[2] = kind(0xFF1E90FF, 0xFFB0E0E6, 4, 75, 120, 0, 70, 0);
}

// The three kinds are null until ReadValues has filled them, since the default constructor's
// settings are not applied here.
TPatternXmasStar::TPatternXmasStar(TReader& Reader) : TPatternRepeat(ptXmasStar, true)
{
    ReadValues(Reader);
}

// The defaults are set first because CopyValues changes nothing when the source is null or another
// pattern class.
TPatternXmasStar::TPatternXmasStar(const TPatternBasic* Source) : TPatternXmasStar()
{
    CopyValues(Source);
}

TPatternXmasStar::~TPatternXmasStar() = default;

TPatternPtr TPatternXmasStar::Clone() const
{
    return TPatternPtr(new TPatternXmasStar(this));
}

// The scattered stars are not taken over, so a copy in scattered mode draws its own random layout.
// Copying from itself returns early and keeps the present one.
void TPatternXmasStar::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternXmasStar*>(Source);
    if (!s || s == this)
        return;
    TPatternRepeat::CopyValues(Source);
    for (size_t i = 0; i < FStarTypeInfo.size(); ++i)
        FStarTypeInfo[i] = std::make_unique<TPatternXmasStarTypeInfo>(s->FStarTypeInfo[i].get());
    FDoRepeat = s->FDoRepeat;
    FSternTyp = s->FSternTyp;
    FAnzahlSterne = s->FAnzahlSterne;
    FSternArten = s->FSternArten;
    FVerteilMuster = s->FVerteilMuster;
    FVerteilInverse = s->FVerteilInverse;
    FVollstaendig = s->FVollstaendig;
    FRandomStars.clear();
}

void TPatternXmasStar::ReadValues(TReader& Reader)
{
    TPatternRepeat::ReadValues(Reader);
    for (auto& kind : FStarTypeInfo) {
        Reader.CheckCount(1, KindBytes);
        kind = std::make_unique<TPatternXmasStarTypeInfo>(Reader);
    }
    FDoRepeat = Reader.ReadBoolean();
    // Any stored number is accepted here; info() and AddElementPath treat one outside the three
    // kinds as the Christmas star.
    FSternTyp = TPatternWeihSternTyp(Reader.ReadInteger());
    // Just the upper end is limited here; scatter raises a negative number to 0.
    FAnzahlSterne = std::min(Reader.ReadInteger(), MaxDialogScatteredStars);
    const int kinds = ReadInt64Count(Reader, MinIntegerBytes);
    FSternArten.clear();
    for (int i = 0; i < kinds; ++i)
        FSternArten.push_back(TPatternWeihSternTyp(Reader.ReadInteger()));
    FVerteilMuster = TBlendFillType(Reader.ReadInteger());
    FVerteilInverse = Reader.ReadBoolean();
    FVollstaendig = Reader.ReadBoolean();
    FRandomStars.clear();
}

// Must stay in step with ReadValues, field by field. The scattered stars are not written, so a
// loaded pattern scatters anew at its first paint.
void TPatternXmasStar::Write(TWriter& Writer) const
{
    TPatternRepeat::Write(Writer);
    for (const auto& kind : FStarTypeInfo)
        kind->Write(Writer);
    Writer.WriteBoolean(FDoRepeat);
    Writer.WriteInteger(int32_t(FSternTyp));
    Writer.WriteInteger(int32_t(FAnzahlSterne));
    Writer.WriteInteger(int64_t(FSternArten.size()));
    for (TPatternWeihSternTyp kind : FSternArten)
        Writer.WriteInteger(int32_t(kind));
    Writer.WriteInteger(int32_t(FVerteilMuster));
    Writer.WriteBoolean(FVerteilInverse);
    Writer.WriteBoolean(FVollstaendig);
}

// Scattering takes the kinds in turn in the order stored here, which is not the order of the
// parameters. With none chosen nothing is scattered. Stars already placed stay until Verteilen is
// called or the area changes.
void TPatternXmasStar::SetSternArten(bool Abgr, bool Konk, bool Weih)
{
    FSternArten.clear();
    if (Weih)
        FSternArten.push_back(pwtWeihnachts);
    if (Abgr)
        FSternArten.push_back(pwtAbgerundet);
    if (Konk)
        FSternArten.push_back(pwtKonkav);
}

TPatternXmasStarTypeInfo* TPatternXmasStar::info(TPatternWeihSternTyp Typ) const
{
    return Typ >= pwtWeihnachts && Typ <= pwtKonkav ? FStarTypeInfo[size_t(Typ)].get() : FStarTypeInfo[0].get();
}

// Uses the upper end of each range, so the stars of the grid are all alike; random values between
// the ends are for scattered stars.
void TPatternXmasStar::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    const TPatternXmasStarTypeInfo& t = *info(FSternTyp);
    // The same fallback as in info(), so that the outline's kind and the settings agree.
    TPatternXmasStarInfo star(FSternTyp >= pwtWeihnachts && FSternTyp <= pwtKonkav ? FSternTyp : pwtWeihnachts);
    star.Center = Center;
    star.Groesse = t.SizeMax;
    star.Spitzen = t.SpitzenMax;
    star.Drehung = t.AngleMax;
    star.Schaerfe = t.SharpMax;
    star.Abrundung = t.Abrundung;
    star.GetPath(Path, 1);
}

void TPatternXmasStar::paintStar(TMyGraphics* Graphics, const TPatternXmasStarTypeInfo& T, const TGPGraphicsPath* Path,
                                 const TGPPointF& Center, float Size) const
{
    // The fill is laid out over the square around this star's centre, not over the whole painted
    // area. The outline comes after it and so lies on top.
    FillPatternElement(Graphics, T.Fill(), Path, TGPRectF(Center.X - Size / 2, Center.Y - Size / 2, Size, Size),
                       T.BlendCenter, T.BlendReverse);
    if (const TGPPen* pen = T.LinePen())
        Graphics->DrawPath(pen, Path);
}

double TPatternXmasStar::ElementFillWork() const
{
    const TPatternXmasStarTypeInfo& t = *info(FSternTyp);
    return PatternElementWork(*t.Fill(), t.BlendCenter);
}

void TPatternXmasStar::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    // The path is passed in from outside and may still hold an earlier star, which would be
    // painted again with this one.
    Path->Reset();
    AddElementPath(Center, Path);
    const TPatternXmasStarTypeInfo& t = *info(FSternTyp);
    paintStar(Graphics, t, Path, Center, t.SizeMax);
}

void TPatternXmasStar::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    // Frees the pens on every way out of Draw, the early return and exceptions included. Kinds
    // that got no pen are unaffected.
    struct TPens {
        const std::array<std::unique_ptr<TPatternXmasStarTypeInfo>, 3>& kinds;
        ~TPens()
        {
            for (const auto& k : kinds)
                k->FreePen();
        }
    } pens{FStarTypeInfo};
    if (FDoRepeat) {
        TPatternXmasStarTypeInfo& t = *info(FSternTyp);
        t.Fill()->ResetColorIdx(0);
        t.CreatePen();
        // GetElementRect reports this size, so it has to be set before the base class lays out the
        // grid.
        FOuterSize = t.SizeMax;
        TPatternRepeat::Draw(Graphics, OutRect);
        return;
    }
    ScatterIfNeeded(OutRect);
    for (const auto& k : FStarTypeInfo)
        k->CreatePen();
    for (const auto& star : FRandomStars)
        paintStar(Graphics, *info(star->SternTyp), &star->Path(), star->Center, star->Groesse);
}

// Paints the stars with a foreign fill. When scattered, their outlines are joined into one clip
// and the fill runs once over the whole area, so its pattern continues from star to star instead
// of restarting in each.
void TPatternXmasStar::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic)
{
    if (FDoRepeat) {
        FOuterSize = info(FSternTyp)->SizeMax;
        TPatternRepeat::Draw(Graphics, OutRect, FillBasic);
        return;
    }
    if (!Graphics || !FillBasic)
        return;
    ScatterIfNeeded(OutRect);
    TGPGraphicsPath outlines(FillModeAlternate);
    for (const auto& star : FRandomStars)
        outlines.AddPath(&star->Path(), false);
    TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(&outlines, CombineModeIntersect);
    FillBasic->Fill(Graphics, OutRect, false);
}

// Changed settings are not noticed here; Verteilen has to empty the list for them to show. If a
// scatter placed no star, the next paint tries again.
void TPatternXmasStar::ScatterIfNeeded(const TGPRectF& OutRect)
{
    if (FRandomStars.empty() || !SameRectF(OutRect, FOldOutRect))
        scatter(OutRect);
}

void TPatternXmasStar::scatter(const TGPRectF& R)
{
    FRandomStars.clear();
    for (auto& k : FStarTypeInfo)
        k->SizeRandom = k->SizeMin != k->SizeMax;
    FOldOutRect = R;
    const double w = std::ceil(double(R.Width)), h = std::ceil(double(R.Height));
    // Written as a negation so that NaN sides are turned away too. An empty kind list must stop
    // here, as the loop below indexes it and divides by its size.
    if (!(w >= 1 && h >= 1) || FSternArten.empty())
        return;
    // One pixel per world unit, unless the area is larger than a map may be.
    const double scale = std::max({1.0, w / MaxMapSide, h / MaxMapSide});
    // Both sides share one scale, which keeps the proportions: 10000 by 2000 gives a scale of
    // about 2.44 and a map of 4096 by 820.
    QImage map(int(std::ceil(w / scale)), int(std::ceil(h / scale)), QImage::Format_RGB32);
    {
        // The inner block ends the painter before placeStar reads the map.
        QPainter painter(&map);
        // For bfColor1 white comes first whether or not the inverse flag is set.
        const bool whiteFirst = FVerteilMuster == bfColor1 || FVerteilInverse;
        const TRect rect{0, 0, map.width(), map.height()};
        BlendFillRectGDI(painter, rect, rect, whiteFirst ? 0xFFFFFF : 0, whiteFirst ? 0 : 0xFFFFFF, FVerteilMuster, 250,
                         2);
    }
    const int count = std::clamp(FAnzahlSterne, 0, MaxScatteredStars);
    size_t j = 0;
    for (int i = 0; i < count; ++i) {
        placeStar(FSternArten[j], map, R, float(scale));
        // The turn passes on even if no room was found for the star. With three kinds and 20 stars
        // the tries are split 7, 7 and 6.
        j = (j + 1) % FSternArten.size();
    }
}

// Makes up to ten tries, each with a new size and position, while points, rotation and sharpness
// are drawn once. If none fits, the star is left out, so fewer than the wanted number may appear.
void TPatternXmasStar::placeStar(TPatternWeihSternTyp Typ, const QImage& Map, const TGPRectF& R, float MapScale)
{
    const TPatternXmasStarTypeInfo& t = *info(Typ);
    auto star = std::make_unique<TPatternXmasStarInfo>(Typ);
    star->Spitzen = randomBetween(t.SpitzenMin, t.SpitzenMax);
    star->Drehung = randomBetween(t.AngleMin, t.AngleMax);
    star->Schaerfe = randomBetween(t.SharpMin, t.SharpMax);
    star->Abrundung = t.Abrundung;
    const float minSize = std::min(t.SizeMin, t.SizeMax);
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Drawn again in each try because the steps below may have shrunk the size in the last
        // one.
        star->Groesse = randomBetween(t.SizeMin, t.SizeMax);
        const TGPPointF p = RandomPointInDensityMap(Map, TGPRectF(0, 0, 0, 0));
        star->Center = TGPPointF(R.X + p.X * MapScale, R.Y + p.Y * MapScale);
        if (FVollstaendig) {
            // The star keeps a tenth of its radius as margin to the edge. Size 100 at 40 from the
            // left edge needs 55 and lacks 15: it shrinks to 70 if the kind's sizes vary and its
            // minimum allows, else its centre moves to 55.
            const float a = 1.1f * star->Radius();
            auto bringInside = [&](float& pos, float start, float extent) {
                float b = 0, direction = 0;
                if (start > pos - a) {
                    b = start - (pos - a);
                    direction = 1;
                } else if (pos + a > start + extent) {
                    b = pos + a - (start + extent);
                    direction = -1;
                }
                if (b <= 0)
                    return;
                if (t.SizeRandom && star->Groesse - 2 * b >= minSize)
                    star->SetRadius(star->Radius() - b);
                else
                    pos += direction * b;
            };
            bringInside(star->Center.X, R.X, R.Width);
            bringInside(star->Center.Y, R.Y, R.Height);
        }
        std::vector<const TPatternXmasStarInfo*> colliding;
        for (const auto& other : FRandomStars) {
            const double d =
                std::hypot(double(star->Center.X) - other->Center.X, double(star->Center.Y) - other->Center.Y);
            if (d < (double(star->Radius()) + other->Radius()) * 1.2)
                colliding.push_back(other.get());
        }
        // Shrinking is tried just for kinds whose sizes vary. The outline is built afterwards,
        // when centre and size are final.
        if (colliding.empty() || (t.SizeRandom && star->ShrinkIsOK(colliding, minSize))) {
            star->UpdatePath();
            FRandomStars.push_back(std::move(star));
            return;
        }
    }
}
