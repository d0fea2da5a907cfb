// Text filling a closed outline: scan lines of the font's pitch cut into strips, each filled with justified text.
#pragma once

#include "foundation/sortlist.h"
#include "text/glyphs/blocktext.h"

#include <memory>
#include <vector>

// The kind of a scan-line crossing; XOR over the crossings passed gives 3 where both scan lines are inside.
enum TETLineType : uint8_t { lineNone, lineTop, lineBottom, lineBoth };

struct THorScan {
    float hcPosX = 0;
    TETLineType hcType = lineNone;
};
using PHorScan = THorScan*;

// Crossings sorted by their rounded x.
class TPointsX {
public:
    TPointsX();
    void Add(float PosX, TETLineType LineType);
    int Count() const { return FScans.Count(); }
    PHorScan GetItem(int Idx) const { return FScans.Items(Idx); }
    PHorScan Items(int Idx) const { return GetItem(Idx); }

private:
    TSortList<THorScan> FScans;
};

struct TBTStrip {
    float m_x = 0;
    float m_y = 0;
    float m_len = 0;
};
using TBTStrips = std::vector<TBTStrip>;

class TGPEnvelopeText : public TGPBlockText {
public:
    TGPEnvelopeText(const TGPGraphicsPath* pathEnvelope, float flatness);
    ~TGPEnvelopeText() override;

    // LineHeight enters as the line-height factor and leaves as the pitch. Returns the 0-based position in
    // the (text-fill extended) text where the layout stopped.
    int GetEnvelopeText(TGPGraphicsPath* pathOutput, const QString& Text, bool HardBreaks, bool DoScale, bool TextFill,
                        const QString& LFExChars, float& LineHeight);

    // The strips of the last layout, for callers that show them.
    const TBTStrips& Strips() const { return FStrips; }

private:
    void ScanEnvelope(TPointsX& crossings, float y, TETLineType lineType) const;
    static void AddScanCrossing(TPointsX& crossings, float y, TETLineType lineType, const TGPPointF& p1,
                                const TGPPointF& p2);
    int LayOutStrips(TGPGraphicsPath* pathOutput, const QString& text, const TBTStrips& strips, bool DoScale,
                     bool TextFill, const QString& LFExChars, bool& hasDescent);

    std::unique_ptr<TGPGraphicsPath> FEnvelope;
    TBTStrips FStrips;
};
