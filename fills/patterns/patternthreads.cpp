// The threads pattern: its record, the random straight and curved threads on a working picture, and the fill.
#include "fills/patterns/patternthreads.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/basics.h"
#include "foundation/filer.h"
#include "foundation/random.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// How often straight threads may cover the working picture.
constexpr int64_t PlotsPerPixel = 3;

// The alphas of one thread's pixels come from a generator of its own, seeded by one draw of the program-wide one:
// the same seed still gives the same tile, and a pixel costs no shared draw.
class TAlphaSource {
public:
    TAlphaSource() : FState(uint32_t(ProgramRandom().RandomFloat() * 4294967296.0)) {}
    // 128 .. 254, as a draw below 127 gives it.
    uint32_t Next()
    {
        FState = FState * 134775813u + 1u;
        return 128 + uint32_t((uint64_t(FState) * 127u) >> 32);
    }

private:
    uint32_t FState;
};

// One coordinate of a line walk, x1 + d·i / steps rounded half to even, kept in whole numbers as
// q·steps + r = d·i with 0 <= r < steps, so that no step divides.
struct TWalkAxis {
    int64_t q = 0;
    int64_t r = 0;
    int Rounded(int64_t steps) const
    {
        const int64_t twice = 2 * r;
        return int(q + ((twice > steps || (twice == steps && (q & 1) != 0)) ? 1 : 0));
    }
    void Advance(int64_t d, int64_t steps)
    {
        r += d;
        if (r >= steps) {
            r -= steps;
            ++q;
        } else if (r < 0) {
            r += steps;
            --q;
        }
    }
};

// The pixels of the line from (x1, y1) towards (x2, y2), the end left out, as the line walk of the platform gives them.
// The axis the line runs along steps by one pixel a step (its walk would never round), so only the other one walks
// in fractions: fewer values to keep at hand per pixel.
template <typename TPlot>
void lineDDA(int x1, int y1, int x2, int y2, TPlot&& plotPixel)
{
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t steps = alongX ? std::abs(dx) : std::abs(dy);
    const int64_t across = alongX ? dy : dx;
    const int step = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int acrossFrom = alongX ? y1 : x1;
    auto walk = [&](auto plot) {
        TWalkAxis a;
        int along = alongX ? x1 : y1;
        for (int64_t i = 0; i < steps; ++i) {
            plot(along, acrossFrom + a.Rounded(steps));
            along += step;
            a.Advance(across, steps);
        }
    };
    if (alongX)
        walk([&](int along, int other) { plotPixel(along, other); });
    else
        walk([&](int along, int other) { plotPixel(other, along); });
}

void turn(int& x, int& y, int cx, int cy, double degrees)
{
    RotatePoint(x, y, cx, cy, degrees * std::numbers::pi / 180);
}

// A pixel of the working picture as a colour of the pattern's list at an alpha of 128 to 254 (0: no thread there). A
// list of one or two colours takes a byte a pixel, of up to 512 colours two bytes, the alpha less 127 above the
// colour's place in the list; a longer one the colour itself. The working picture of the largest tile takes 16 MiB
// of a byte a pixel instead of 64 MiB, stays in the processor's cache far more often and is drawn in about half the
// time.
template <typename TBitsType, int IndexBits>
struct TThreadCellPacked {
    using TBits = TBitsType;
    static constexpr size_t MaxColors = size_t(1) << IndexBits;
    static TBits Make(uint32_t alpha, size_t index, const std::vector<TARGB>&)
    {
        return TBits(((alpha - 127) << IndexBits) | index);
    }
    static uint32_t Alpha(TBits cell) { return cell ? (uint32_t(cell) >> IndexBits) + 127 : 0; }
    static TARGB Color(TBits cell, const std::vector<TARGB>& colors) { return colors[cell & (MaxColors - 1)]; }
};
using TThreadCellByte = TThreadCellPacked<uint8_t, 1>;
using TThreadCellSmall = TThreadCellPacked<uint16_t, 9>;

struct TThreadCellWide {
    using TBits = uint32_t;
    static TBits Make(uint32_t alpha, size_t index, const std::vector<TARGB>& colors)
    {
        return (alpha << 24) | (colors[index] & 0x00FFFFFFu);
    }
    static uint32_t Alpha(TBits cell) { return cell >> 24; }
    static TARGB Color(TBits cell, const std::vector<TARGB>&) { return cell; }
};

// The working picture, in blocks of 16 × 16 pixels: a thread that runs down the picture sets its pixels in a few
// blocks instead of a memory page each, which at the largest values is most of the time the tile takes.
template <typename TCell>
class TThreadPicture {
public:
    TThreadPicture(int side, const std::vector<TARGB>& colors)
        : FSide(side), FBlocksPerRow((side + 15) / 16), FColors(colors),
          FBits(size_t(FBlocksPerRow) * FBlocksPerRow * 256, 0)
    {
    }
    int Side() const { return FSide; }

    // The pixel of a thread with the colour at Index in the list at a random alpha of 128 to 254; past an edge it
    // comes in at the other (once: what lies further out is not drawn).
    void Plot(int x, int y, size_t index, TAlphaSource& alphas)
    {
        if (const std::optional<size_t> place = placeWrapped(x, y))
            FBits[*place] = TCell::Make(alphas.Next(), index, FColors);
    }

    // The pixels of the line from (x1, y1) towards (x2, y2), the end left out, each as Plot sets it. They are set in
    // batches in the order of the walk, each pixel's memory asked for as it is walked: a long thread waits for many
    // of its pixels at once rather than for one after the other. What the walk keeps stays in local variables, where
    // the compiler keeps it in registers.
    void Line(int x1, int y1, int x2, int y2, size_t index, TAlphaSource& alphas)
    {
        constexpr size_t batch = 64;
        size_t places[batch];
        typename TCell::TBits cells[batch];
        size_t count = 0;
        typename TCell::TBits* const bits = FBits.data();
        const auto setBatch = [&] {
            for (size_t i = 0; i < count; ++i)
                bits[places[i]] = cells[i];
            count = 0;
        };
        TAlphaSource lineAlphas = alphas;
        lineDDA(x1, y1, x2, y2, [&](int x, int y) {
            if (const std::optional<size_t> place = placeWrapped(x, y)) {
                __builtin_prefetch(bits + *place, 1);
                places[count] = *place;
                cells[count] = TCell::Make(lineAlphas.Next(), index, FColors);
                if (++count == batch)
                    setBatch();
            }
        });
        setBatch();
        alphas = lineAlphas;
    }

    // The tile: each of its pixels the mean of four by four working pixels, weighed by their alpha as a smooth
    // reduction does.
    QImage Reduced() const
    {
        const int side = FSide / 4;
        QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
        for (int ty = 0; ty < side; ++ty) {
            auto* line = reinterpret_cast<uint32_t*>(tile.scanLine(ty));
            for (int tx = 0; tx < side; ++tx) {
                uint32_t a = 0, r = 0, g = 0, b = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx) {
                        const typename TCell::TBits cell = at(tx * 4 + dx, ty * 4 + dy);
                        const uint32_t alpha = TCell::Alpha(cell);
                        if (alpha == 0)
                            continue;
                        const TARGB p = TCell::Color(cell, FColors);
                        a += alpha;
                        r += ((p >> 16) & 0xFF) * alpha;
                        g += ((p >> 8) & 0xFF) * alpha;
                        b += (p & 0xFF) * alpha;
                    }
                line[tx] = ((a / 16) << 24) | ((r / 4080) << 16) | ((g / 4080) << 8) | (b / 4080);
            }
        }
        return tile;
    }

private:
    // Past an edge a pixel comes in at the other, once; none further out.
    std::optional<size_t> placeWrapped(int x, int y) const
    {
        if (x < 0)
            x += FSide;
        else if (x >= FSide)
            x -= FSide;
        if (y < 0)
            y += FSide;
        else if (y >= FSide)
            y -= FSide;
        if (x >= 0 && x < FSide && y >= 0 && y < FSide)
            return placeOf(x, y);
        return std::nullopt;
    }

    size_t placeOf(int x, int y) const
    {
        return ((size_t(y >> 4) * size_t(FBlocksPerRow) + size_t(x >> 4)) << 8) | size_t((y & 15) << 4)
               | size_t(x & 15);
    }
    typename TCell::TBits at(int x, int y) const { return FBits[placeOf(x, y)]; }

    int FSide;
    int FBlocksPerRow;
    const std::vector<TARGB>& FColors;
    std::vector<typename TCell::TBits> FBits;
};

} // namespace

TPatternThreads::TPatternThreads() : TPatternBasic(ptThreads, false)
{
    CreateTexture();
}

TPatternThreads::TPatternThreads(TReader& Reader) : TPatternBasic(ptThreads, false)
{
    ReadValues(Reader);
    CreateTexture();
}

TPatternThreads::TPatternThreads(const TPatternBasic* Source) : TPatternBasic(ptThreads, false)
{
    CopyValues(Source);
    CreateTexture();
}

TPatternPtr TPatternThreads::Clone() const
{
    return TPatternPtr(new TPatternThreads(this));
}

void TPatternThreads::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternThreads*>(Source);
    if (!s || s == this)
        return;
    TPatternBasic::CopyValues(Source);
    FBezier = s->FBezier;
    FPatternSize = s->FPatternSize;
    FAnzahl = s->FAnzahl;
    FLaenge = s->FLaenge;
    FDrehung = s->FDrehung;
    FAbweichung = s->FAbweichung;
    FRundung = s->FRundung;
    FDicke = s->FDicke;
    FZufall = s->FZufall;
    FQuer = s->FQuer;
    FFarben = s->FFarben;
}

void TPatternThreads::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    // Values the dialog cannot give are brought into its ranges: the time a tile takes grows with count,
    // thickness and length together.
    FBezier = Reader.ReadBoolean();
    FPatternSize = ClampStored(Reader.ReadInteger(), ThreadsPatternSizeRange);
    FAnzahl = ClampStored(Reader.ReadInteger(), ThreadsAnzahlRange);
    FLaenge = ClampStored(Reader.ReadInteger(), ThreadsLaengeRange);
    FDrehung = WrapStoredDegrees(Reader.ReadFloat(), ThreadsDrehungRange.Min);
    FAbweichung = ClampStored(Reader.ReadInteger(), ThreadsAbweichungRange);
    FRundung = ClampStored(Reader.ReadInteger(), ThreadsRundungRange);
    FDicke = ClampStored(Reader.ReadInteger(), ThreadsDickeRange);
    FZufall = Reader.ReadBoolean();
    FQuer = Reader.ReadBoolean();
    FFarben = ReadColorList(Reader);
}

void TPatternThreads::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteBoolean(FBezier);
    Writer.WriteInteger(int32_t(FPatternSize));
    Writer.WriteInteger(int32_t(FAnzahl));
    Writer.WriteInteger(int32_t(FLaenge));
    Writer.WriteFloat(FDrehung);
    Writer.WriteInteger(int32_t(FAbweichung));
    Writer.WriteInteger(int32_t(FRundung));
    Writer.WriteInteger(int32_t(FDicke));
    Writer.WriteBoolean(FZufall);
    Writer.WriteBoolean(FQuer);
    WriteColorList(Writer, FFarben);
}

TARGB TPatternThreads::GetFarbe(int Index) const
{
    return Index >= 0 && Index < int(FFarben.size()) ? FFarben[size_t(Index)] : 0x00FFFFFF;
}

void TPatternThreads::SetFarbe(int Index, TARGB Value)
{
    if (Index >= 0 && Index < int(FFarben.size()))
        FFarben[size_t(Index)] = Value;
}

void TPatternThreads::DeleteFarbe(int Index)
{
    DeleteGPColor(FFarben, Index);
}

void TPatternThreads::MoveFarbe(int FromIndex, int ToIndex)
{
    MoveGPColor(FFarben, FromIndex, ToIndex);
}

size_t TPatternThreads::randomFarbe() const
{
    if (FFarben.size() == 1)
        return 0;
    return size_t(Random(int(FFarben.size())));
}

template <typename TPicture>
void TPatternThreads::createLineTexture(TPicture& picture) const
{
    const int w = picture.Side();
    const int n = std::clamp(FQuer ? FAnzahl / 2 : FAnzahl, 0, ThreadsAnzahlRange.Max);
    const int lmax = std::clamp(FLaenge, 0, ThreadsLaengeRange.Max) * 4;
    const int lines = std::clamp(FDicke, 0, ThreadsDickeRange.Max);
    // The pixels set are bounded by the picture's size: at the dialog's largest values threads would cover it a dozen
    // times over, three times covered it looks the same (each tile pixel is the mean of sixteen). The crosswise
    // threads get their share.
    const int64_t budget = PlotsPerPixel * int64_t(w) * w / (FQuer ? 2 : 1);
    for (bool crosswise : {false, true}) {
        if (crosswise && !FQuer)
            break;
        int64_t left = budget;
        for (int i = 0; i < n && left > 0; ++i) {
            const size_t color = randomFarbe();
            TAlphaSource alphas;
            int x1 = Random(w);
            int y1 = Random(w);
            int x2 = crosswise ? x1 : x1 + Random(lmax);
            int y2 = crosswise ? y1 + Random(lmax) : y1;
            turn(x2, y2, x1, y1, FDrehung + Random(FAbweichung));
            for (int line = 0; line < lines; ++line) {
                left -= std::max(std::abs(int64_t(x2) - x1), std::abs(int64_t(y2) - y1));
                picture.Line(x1, y1, x2, y2, color, alphas);
                if (crosswise) {
                    ++x1;
                    ++x2;
                } else {
                    ++y1;
                    ++y2;
                }
                if (FZufall)
                    turn(x2, y2, x1, y1, FDrehung + Random(FAbweichung));
            }
        }
    }
}

template <typename TPicture>
void TPatternThreads::createBezierTexture(TPicture& picture) const
{
    const int w = picture.Side();
    const int length = std::clamp(FLaenge, 0, ThreadsLaengeRange.Max) * 4;
    const int n = std::clamp(FAnzahl, 0, ThreadsAnzahlRange.Max);
    for (int i = 0; i < n; ++i) {
        const size_t color = randomFarbe();
        TAlphaSource alphas;
        const int x0 = Random(w);
        const int y0 = Random(w);
        // The end first, then the two control points.
        int px[3], py[3];
        for (int k = 0; k < 3; ++k) {
            px[k] = x0 + Random(length);
            py[k] = y0;
            turn(px[k], py[k], x0, y0, double(Random(FRundung) - FRundung / 2));
        }
        const double p0x = x0, p0y = y0, p1x = px[1], p1y = py[1], p2x = px[2], p2y = py[2], p3x = px[0], p3y = py[0];
        const double cx = 3 * (p1x - p0x), bx = 3 * (p2x - p1x) - cx, ax = p3x - p0x - cx - bx;
        const double cy = 3 * (p1y - p0y), by = 3 * (p2y - p1y) - cy, ay = p3y - p0y - cy - by;
        for (float t = 0; t <= 1; t += 0.005f) {
            const double tt = t;
            const int x = RoundInt(((ax * tt + bx) * tt + cx) * tt + p0x);
            const int y = RoundInt(((ay * tt + by) * tt + cy) * tt + p0y);
            picture.Plot(x, y, color, alphas);
        }
    }
}

void TPatternThreads::CreateTexture()
{
    FTile.Invalidate();
}

TGPTextureBrush* TPatternThreads::Brush() const
{
    return FTile.Get([this] { return buildTexture(); });
}

std::unique_ptr<TGPTextureBrush> TPatternThreads::buildTexture() const
{
    if (FPatternSize < 1 || FPatternSize > MaxThreadTileSide || FFarben.empty())
        return nullptr;
    const auto reduced = [this](auto&& picture) {
        if (FBezier)
            createBezierTexture(picture);
        else
            createLineTexture(picture);
        return picture.Reduced();
    };
    const int side = FPatternSize * 4;
    const QImage tile =
        FFarben.size() <= TThreadCellByte::MaxColors    ? reduced(TThreadPicture<TThreadCellByte>(side, FFarben))
        : FFarben.size() <= TThreadCellSmall::MaxColors ? reduced(TThreadPicture<TThreadCellSmall>(side, FFarben))
                                                        : reduced(TThreadPicture<TThreadCellWide>(side, FFarben));
    TGPBitmap bitmap(tile);
    return std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
}

void TPatternThreads::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    if (TGPTextureBrush* brush = Brush())
        Graphics->FillRectangle(brush, OutRect);
}
