// GDI+ text layout over one font face: lines, alignment, padding, trimming, character ranges, glyph outlines.
#pragma once

#include "platform/gdiplus/fontmetrics.h"
#include "platform/gdiplus/gpstringformat.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace fontlayout {

// One placed character of a line: its cell from Left to Right (world units), the glyph on the baseline.
struct TPlacedChar {
    int index = 0; // position in the laid-out text (UTF-16 index)
    uint32_t glyph = 0;
    double Left = 0;
    double Right = 0;
    bool hasGlyph = true;                           // CR, LF and the low half of a surrogate pair draw nothing
    const fontfaces::TFontFace* fallback = nullptr; // the face that has the glyph when the font lacks it
};

struct TLine {
    double Top = 0;
    double Baseline = 0;
    double Left = 0;  // where the first character starts (padding excluded)
    double Width = 0; // advance of the line, trailing blanks only with MeasureTrailingSpaces
    std::vector<TPlacedChar> chars;
};

struct TLaidOutText {
    std::vector<TLine> lines;
    QRectF box; // what MeasureString reports
    double lineHeight = 0;
    double ascent = 0;
    double emSize = 0;
    int charactersFitted = 0;
    int synthetic = 0; // style bits the face lacks and the outlines imitate (1 bold, 2 italic)
    QString text;      // the text as laid out (a trimmed line may carry an ellipsis)
};

// Lays Text out like GDI+ with a font of EmSize world units; characters the face lacks come from another
// installed face unless the format forbids font fallback. A layout rectangle of width 0 places lines about
// its X (near: starting at it, centre: centred on it, far: ending at it), a height of 0 the block about its Y.
// Style is the style asked for; bold or italic the face does not have are imitated in the outlines.
TLaidOutText layoutText(const fontfaces::TFontFace& face, double emSize, const QString& text, const QRectF& layoutRect,
                        const TGPStringFormat& format, int style = -1);

// The bounds of each measurable character range of the format, one rectangle per line the range touches.
std::vector<std::vector<QRectF>> characterRangeRects(const TLaidOutText& layout, const TGPStringFormat& format);

// Glyph outlines of the laid-out text, one call per character with ink, in character order.
void forEachGlyphOutline(const fontfaces::TFontFace& face, const TLaidOutText& layout,
                         const std::function<void(int charIndex, const QPainterPath& outline)>& visit);

// All outlines in one path (winding fill), for painting.
QPainterPath textPath(const fontfaces::TFontFace& face, const TLaidOutText& layout);

} // namespace fontlayout
