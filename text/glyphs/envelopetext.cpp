// Text filling a closed outline: scan lines of the font's pitch cut into strips, each filled with justified text.
#include "text/glyphs/envelopetext.h"

#include <cmath>

namespace {

// The strips one after the other; text fill reaching the end of a text without separator leaves its line ragged.
class TStripLines : public TGPBlockText::TLineSource {
public:
    explicit TStripLines(const TBTStrips& strips) : FStrips(strips) {}
    // Leaves slot untouched and returns false once the strips have run out, so the caller has to
    // look at the result before using it.
    bool Current(TGPBlockText::TLineSlot& slot) const override
    {
        if (FIndex >= FStrips.size())
            return false;
        const TBTStrip& strip = FStrips[FIndex];
        slot.x = strip.m_x;
        slot.baseline = strip.m_y;
        slot.width = strip.m_len;
        return true;
    }
    bool Advance() override { return ++FIndex < FStrips.size(); }
    uint8_t FillEndClass() const override { return bcReturn; }
    bool SkipsUnfitCharacter() const override { return false; }

private:
    // Held by reference, so the strips must outlive this object and stay unchanged while a layout
    // walks them.
    const TBTStrips& FStrips;
    size_t FIndex = 0;
};

// Rounds before comparing, so crossings at 9.6 and 10.4 both count as 10 and compare equal.
int compareScans(const THorScan* a, const THorScan* b, uint32_t)
{
    const double ka = std::nearbyint(a->hcPosX), kb = std::nearbyint(b->hcPosX);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

} // namespace

TPointsX::TPointsX() : FScans(compareScans, nullptr, nullptr, true) {}

void TPointsX::Add(float PosX, TETLineType LineType)
{
    FScans.Add(new THorScan{PosX, LineType});
}

// Works on a copy, so flattening leaves the caller's outline as it was. Curves must become line
// segments here because ScanEnvelope joins successive points by straight edges.
TGPEnvelopeText::TGPEnvelopeText(const TGPGraphicsPath* pathEnvelope, float flatness)
    : FEnvelope(std::make_unique<TGPGraphicsPath>(*pathEnvelope))
{
    FEnvelope->Flatten(nullptr, flatness);
}

TGPEnvelopeText::~TGPEnvelopeText() = default;

int TGPEnvelopeText::GetEnvelopeText(TGPGraphicsPath* pathOutput, const QString& Text, bool HardBreaks, bool DoScale,
                                     bool TextFill, const QString& LFExChars, float& LineHeight)
{
    FJustification = HardBreaks ? btjustHard : btjustFull;
    // Cleared before the early returns, so Strips() never shows an earlier layout after one of
    // them.
    FStrips.clear();
    TTextMetric tm;
    if (!FFont || !GetTextMetricsW(FFont.get(), tm))
        return 0;
    // With ascent 12, descent 3, external leading 1 and a factor of 1.2, extra is 18 - 15 = 3,
    // below is 7 and the pitch is 19.
    const float extra = float(std::nearbyint(float(tm.tmHeight) * LineHeight - float(tm.tmHeight)));
    const float below = float(tm.tmDescent + tm.tmExternalLeading) + extra;
    const float pitch = float(tm.tmAscent) + below;
    LineHeight = pitch;
    // A pitch of 0 or less gives no lines at all rather than endless ones.
    if (pitch <= 0)
        return 0;

    TGPRectF bounds;
    FEnvelope->GetBounds(bounds);
    // The last line needs no room below its descent-less cell, hence the added below: a height of
    // 100 with pitch 19 and below 7 gives 107 / 19, so 5 lines. They use 88, and the remaining 12
    // is split evenly above and below.
    const double lineCount = std::trunc((double(bounds.Height) + below) / pitch);
    if (lineCount < 1)
        return 0;
    const float usedHeight = float(lineCount) * pitch - below;
    float top = bounds.Y + (bounds.Height - usedHeight) / 2;
    for (int line = 0; line < int(lineCount); ++line) {
        TPointsX crossings;
        // Both scans of a line go into the same sorted list, so the walk below meets top and
        // baseline crossings in order from left to right.
        ScanEnvelope(crossings, top, lineTop);
        const float baseline = top + float(tm.tmAscent);
        ScanEnvelope(crossings, baseline, lineBottom);
        int state = 0;
        float startX = 0;
        for (int i = 0; i < crossings.Count(); ++i) {
            const THorScan* scan = crossings.Items(i);
            // Tested before the toggle, since any crossing met in this state ends the strip. Top
            // at 10, baseline at 14 and 50, top at 60 gives states 1, 3, 1, 0 and one strip from
            // 14 with length 36.
            if (state == lineBoth)
                FStrips.push_back({startX, baseline - float(tm.tmInternalLeading), scan->hcPosX - startX});
            state ^= scan->hcType;
            if (state == lineBoth)
                startX = scan->hcPosX;
        }
        top += pitch;
    }
    bool hasDescent = false;
    return LayOutStrips(pathOutput, Text, FStrips, DoScale, TextFill, LFExChars, hasDescent);
}

void TGPEnvelopeText::ScanEnvelope(TPointsX& crossings, float y, TETLineType lineType) const
{
    const std::vector<TGPPointF>& points = FEnvelope->Points();
    const std::vector<uint8_t>& types = FEnvelope->Types();
    TGPPointF first, prev;
    bool hadSegment = false;
    for (size_t i = 0; i < points.size() && i < types.size(); ++i) {
        // A new figure starts without an edge from the previous figure's last point.
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart) {
            first = prev = points[i];
            hadSegment = false;
            continue;
        }
        AddScanCrossing(crossings, y, lineType, prev, points[i]);
        hadSegment = true;
        // The closing edge is not stored as a point; without it a closed figure could give an odd
        // number of crossings and the inside state would not return to 0.
        if ((types[i] & PathPointTypeCloseSubpath) && hadSegment)
            AddScanCrossing(crossings, y, lineType, points[i], first);
        prev = points[i];
    }
}

void TGPEnvelopeText::AddScanCrossing(TPointsX& crossings, float y, TETLineType lineType, const TGPPointF& p1,
                                      const TGPPointF& p2)
{
    // The half-open test counts a vertex lying on y once where the outline passes through it, and
    // skips horizontal edges, which would divide by zero. An edge from (0, 0) to (10, 20) crosses
    // y = 5 at 2.5.
    if ((p1.Y <= y && y < p2.Y) || (p2.Y <= y && y < p1.Y))
        crossings.Add(p1.X + (p2.X - p1.X) * (y - p1.Y) / (p2.Y - p1.Y), lineType);
}

int TGPEnvelopeText::LayOutStrips(TGPGraphicsPath* pathOutput, const QString& text, const TBTStrips& strips,
                                  bool DoScale, bool TextFill, const QString& LFExChars, bool& hasDescent)
{
    // Without strips the output path is left alone and the stop position is 0.
    if (strips.empty())
        return 0;
    TStripLines lines(strips);
    return LayOut(pathOutput, text, lines, DoScale, TextFill, LFExChars, hasDescent);
}
