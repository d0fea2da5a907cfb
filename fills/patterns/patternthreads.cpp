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

namespace {

// Counts and lengths of threads come from stored values; beyond these nothing more would show.
constexpr int MaxThreads = 100000;
constexpr int MaxThreadLines = 1000;

// The pixel of a thread with the colour at a random alpha of 128 to 254; past an edge it comes in at the other.
void plot(QImage& picture, int x, int y, TARGB color)
{
    const int w = picture.width();
    if (x < 0)
        x += w;
    else if (x >= w)
        x -= w;
    if (y < 0)
        y += w;
    else if (y >= w)
        y -= w;
    const int alpha = 128 + Random(127);
    if (x >= 0 && x < w && y >= 0 && y < w)
        picture.setPixel(x, y, MakeARGB(uint8_t(alpha), ARGBRed(color), ARGBGreen(color), ARGBBlue(color)));
}

// The pixels of the line from (x1, y1) towards (x2, y2), the end left out, as the line walk of the platform gives them.
template <typename TPlot>
void lineDDA(int x1, int y1, int x2, int y2, TPlot&& plotPixel)
{
    const int dx = x2 - x1, dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i)
        plotPixel(x1 + RoundInt(double(dx) * i / steps), y1 + RoundInt(double(dy) * i / steps));
}

void turn(int& x, int& y, int cx, int cy, double degrees)
{
    RotatePoint(x, y, cx, cy, degrees * std::numbers::pi / 180);
}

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
    FBezier = Reader.ReadBoolean();
    FPatternSize = Reader.ReadInteger();
    FAnzahl = Reader.ReadInteger();
    FLaenge = Reader.ReadInteger();
    FDrehung = Reader.ReadFloat();
    FAbweichung = Reader.ReadInteger();
    FRundung = Reader.ReadInteger();
    FDicke = Reader.ReadInteger();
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

TARGB TPatternThreads::randomFarbe() const
{
    if (FFarben.size() == 1)
        return FFarben.front();
    return FFarben[size_t(Random(int(FFarben.size())))];
}

void TPatternThreads::createLineTexture(QImage& picture) const
{
    const int w = picture.width();
    const int n = std::min(FQuer ? FAnzahl / 2 : FAnzahl, MaxThreads);
    const int lmax = int(std::min<int64_t>(int64_t(FLaenge) * 4, 1 << 24));
    const int lines = std::clamp(FDicke, 0, MaxThreadLines);
    for (bool crosswise : {false, true}) {
        if (crosswise && !FQuer)
            break;
        for (int i = 0; i < n; ++i) {
            const TARGB color = randomFarbe();
            int x1 = Random(w);
            int y1 = Random(w);
            int x2 = crosswise ? x1 : x1 + Random(lmax);
            int y2 = crosswise ? y1 + Random(lmax) : y1;
            turn(x2, y2, x1, y1, FDrehung + Random(FAbweichung));
            for (int line = 0; line < lines; ++line) {
                lineDDA(x1, y1, x2, y2, [&](int x, int y) { plot(picture, x, y, color); });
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

void TPatternThreads::createBezierTexture(QImage& picture) const
{
    const int w = picture.width();
    const int length = int(std::min<int64_t>(int64_t(FLaenge) * 4, 1 << 24));
    const int n = std::min(FAnzahl, MaxThreads);
    for (int i = 0; i < n; ++i) {
        const TARGB color = randomFarbe();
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
            plot(picture, x, y, color);
        }
    }
}

void TPatternThreads::CreateTexture()
{
    FFillBrush.reset();
    if (FPatternSize < 1 || FPatternSize > MaxThreadTileSide || FFarben.empty())
        return;
    const int w = FPatternSize * 4;
    QImage picture(w, w, QImage::Format_ARGB32);
    picture.fill(0);
    if (FBezier)
        createBezierTexture(picture);
    else
        createLineTexture(picture);
    const QImage tile = picture.scaled(FPatternSize, FPatternSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    TGPBitmap bitmap(tile);
    FFillBrush = std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
}

void TPatternThreads::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (Graphics && FFillBrush)
        Graphics->FillRectangle(FFillBrush.get(), OutRect);
}
