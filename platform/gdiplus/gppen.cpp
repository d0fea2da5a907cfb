// Pen settings and their translation into a Qt pen.
#include "platform/gdiplus/gppen.h"

#include "platform/colors.h"

// Keeps a pen's settings and builds a QPen from them on request. Setters only store values, and no
// QPen is cached, so a change shows from the next toQPen call. Dash style and dash pattern move
// together: naming a style writes its pattern, and giving a pattern switches the style to custom.
// The end cap, alignment and compound array are stored for their getters; toQPen does not read
// them.
TGPPen::TGPPen(TARGB color, float width) : FColor(color), FWidth(width) {}

TStatus TGPPen::SetColor(TARGB color)
{
    FColor = color;
    return Ok;
}

TStatus TGPPen::SetWidth(float width)
{
    FWidth = width;
    return Ok;
}

TStatus TGPPen::SetDashStyle(TDashStyle style)
{
    if (style < DashStyleSolid || style > DashStyleCustom)
        return InvalidParameter;
    FDashStyle = style;
    // The named styles carry their own patterns, as GDI+ reports them back.
    switch (style) {
    case DashStyleDash: FDashPattern = {3, 1}; break;
    case DashStyleDot: FDashPattern = {1, 1}; break;
    case DashStyleDashDot: FDashPattern = {3, 1, 1, 1}; break;
    case DashStyleDashDotDot: FDashPattern = {3, 1, 1, 1, 1, 1}; break;
    // Custom keeps the pattern already held: after dash-dot it stays {3, 1, 1, 1}. After solid,
    // which cleared it, it becomes {1, 1}.
    case DashStyleCustom:
        if (FDashPattern.empty())
            FDashPattern = {1, 1};
        break;
    default: FDashPattern.clear(); break;
    }
    return Ok;
}

TStatus TGPPen::SetDashPattern(const float* pattern, int count)
{
    if (!pattern || count <= 0)
        return InvalidParameter;
    // Every length is checked before anything is stored, so a refused pattern leaves the old one
    // and its style in place. The negated test turns away NaN as well as zero and negative
    // lengths.
    for (int i = 0; i < count; ++i)
        if (!(pattern[i] > 0))
            return InvalidParameter;
    FDashPattern.assign(pattern, pattern + count);
    FDashStyle = DashStyleCustom;
    return Ok;
}

TStatus TGPPen::SetDashOffset(float offset)
{
    FDashOffset = offset;
    return Ok;
}

TStatus TGPPen::SetDashCap(TDashCap cap)
{
    FDashCap = cap;
    return Ok;
}

TStatus TGPPen::SetStartCap(TLineCap cap)
{
    FStartCap = cap;
    return Ok;
}

TStatus TGPPen::SetEndCap(TLineCap cap)
{
    FEndCap = cap;
    return Ok;
}

TStatus TGPPen::SetLineCap(TLineCap startCap, TLineCap endCap, TDashCap dashCap)
{
    FStartCap = startCap;
    FEndCap = endCap;
    FDashCap = dashCap;
    return Ok;
}

TStatus TGPPen::SetLineJoin(TLineJoin join)
{
    FLineJoin = join;
    return Ok;
}

TStatus TGPPen::SetMiterLimit(float limit)
{
    // A limit below 1 is raised, not refused: 0.5 is stored and reported back as 1.
    FMiterLimit = std::max(limit, 1.0f);
    return Ok;
}

TStatus TGPPen::SetAlignment(TPenAlignment alignment)
{
    FAlignment = alignment;
    return Ok;
}

TStatus TGPPen::SetCompoundArray(const float* values, int count)
{
    // Tested before the pointer, so a null array with count 0 is a valid way back to one solid
    // band.
    if (count == 0) {
        FCompound.clear();
        return Ok;
    }
    // Values come in start and end pairs: {0, 0.25, 0.75, 1} gives two bands with the middle half
    // left open.
    if (!values || count < 2 || count % 2 != 0)
        return InvalidParameter;
    // Positions must rise from 0 to 1.
    for (int i = 0; i < count; ++i)
        if (values[i] < 0 || values[i] > 1 || (i > 0 && values[i] < values[i - 1]))
            return InvalidParameter;
    FCompound.assign(values, values + count);
    return Ok;
}

QPen TGPPen::toQPen(float widthFactor) const
{
    QPen pen(ARGBToQColor(FColor));
    // Width 0 draws one device pixel, which is Qt's cosmetic pen.
    pen.setWidthF(FWidth * widthFactor);
    pen.setCosmetic(FWidth <= 0);
    Qt::PenCapStyle cap = Qt::FlatCap;
    const bool dashed = FDashStyle != DashStyleSolid && !FDashPattern.empty();
    if (dashed) {
        // Qt has one cap for line ends and dash ends; dashes follow the dash cap.
        cap = FDashCap == DashCapRound ? Qt::RoundCap : Qt::FlatCap;
        QList<qreal> pattern;
        for (float v : FDashPattern)
            pattern.append(v);
        // Qt reads the pattern as dash and gap pairs, so an odd list repeats its last length: {3,
        // 1, 2} becomes {3, 1, 2, 2}.
        if (pattern.size() % 2 != 0)
            pattern.append(pattern.back());
        pen.setDashPattern(pattern);
        pen.setDashOffset(FDashOffset);
    } else {
        // The start cap decides both ends of an undashed line; caps other than square and round
        // become flat.
        switch (FStartCap) {
        case LineCapSquare: cap = Qt::SquareCap; break;
        case LineCapRound: cap = Qt::RoundCap; break;
        default: cap = Qt::FlatCap; break;
        }
    }
    pen.setCapStyle(cap);
    switch (FLineJoin) {
    case LineJoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
    case LineJoinRound: pen.setJoinStyle(Qt::RoundJoin); break;
    // Past the miter limit SvgMiterJoin turns into a bevel, while MiterJoin cuts the tip off at
    // the limit.
    case LineJoinMiterClipped: pen.setJoinStyle(Qt::SvgMiterJoin); break;
    default: pen.setJoinStyle(Qt::MiterJoin); break;
    }
    pen.setMiterLimit(FMiterLimit);
    return pen;
}
