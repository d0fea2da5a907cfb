// The widest text of a column: exact widths, measured only where the reckoned width could beat the widest.
#include "printui/widesttext.h"

#include <cmath>
#include <limits>

namespace {

// Offer sums cached advances and pair kernings of a text and asks the font for the real width only
// when that sum might beat FWidest. A symbol or pair is measured on first use and then kept. The
// order of these characters is the index order that SymbolIndex, FAdvances and FKernings share.
constexpr char16_t ReckonedSymbols[] = u"0123456789 ,.-+/:%";
// NaN marks an entry not yet measured; 0 could not, being a valid kerning.
constexpr qreal Unknown = std::numeric_limits<qreal>::quiet_NaN();

} // namespace

TWidestText::TWidestText(const QFont& Font) : FMetrics(Font), FMetricsF(Font)
{
    // The array holds 18 characters and the terminating zero, which the search in SymbolIndex
    // leaves out.
    static_assert(std::size(ReckonedSymbols) == SymbolCount);
    FAdvances.fill(Unknown);
    for (auto& row : FKernings)
        row.fill(Unknown);
}

int TWidestText::SymbolIndex(QChar C)
{
    const char16_t c = C.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    for (int i = 10; i < SymbolCount - 1; ++i)
        if (ReckonedSymbols[i] == c)
            return i;
    return -1;
}

qreal TWidestText::Advance(int Symbol)
{
    qreal& advance = FAdvances[size_t(Symbol)];
    if (std::isnan(advance))
        advance = FMetricsF.horizontalAdvance(QString(QChar(ReckonedSymbols[Symbol])));
    return advance;
}

qreal TWidestText::Kerning(int Left, int Right)
{
    qreal& kerning = FKernings[size_t(Left)][size_t(Right)];
    if (std::isnan(kerning)) {
        const QString pair = QString(QChar(ReckonedSymbols[Left])) + QChar(ReckonedSymbols[Right]);
        kerning = FMetricsF.horizontalAdvance(pair) - Advance(Left) - Advance(Right);
    }
    return kerning;
}

int TWidestText::Offer(const QString& Text)
{
    qreal reckoned = 0;
    bool reckonable = FReckon && !Text.isEmpty();
    int previous = -1;
    for (qsizetype i = 0; reckonable && i < Text.size(); ++i) {
        const int symbol = SymbolIndex(Text.at(i));
        if (symbol < 0) {
            reckonable = false;
            break;
        }
        reckoned += Advance(symbol);
        if (previous >= 0)
            reckoned += Kerning(previous, symbol);
        previous = symbol;
    }
    // Widths are whole pixels rounded from 1/64 steps: below widest + 0.5 the text cannot be wider.
    if (reckonable && reckoned + 0.05 < FWidest + 0.5)
        return FWidest;
    // With FWidest at 50, a sum of 50.40 has returned above, while 50.46 comes here: the 0.05 is a
    // margin for small errors in the sum.
    const int width = FMetrics.horizontalAdvance(Text);
    ++FMeasured;
    if (reckonable && int(std::floor(reckoned + 0.5)) != width)
        FReckon = false;
    FWidest = std::max(FWidest, width);
    return FWidest;
}
