// The widest of many texts in one font, measuring only the texts that may be wider than the widest so far.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <array>

// Numbers, amounts, dates and postcodes repeat few characters in many combinations. Their width follows from the
// characters' advances and the kerning of neighbouring pairs, measured once each; a text whose width so
// reckoned cannot beat the widest so far is not measured. Any other text is always measured, and every
// measured number checks the reckoning: one mismatch and every text is measured from then on.
class TWidestText {
public:
    explicit TWidestText(const QFont& Font);

    // The widest so far with Text taken in: exactly what measuring every text one by one gives.
    int Offer(const QString& Text);
    void Reset() { FWidest = 0; }
    // Texts measured with the font (tests).
    int Measured() const { return FMeasured; }

private:
    static constexpr int SymbolCount = 19;
    // The index of a character in the reckoned set; -1 for others.
    static int SymbolIndex(QChar C);
    qreal Advance(int Symbol);
    qreal Kerning(int Left, int Right);

    QFontMetrics FMetrics;
    QFontMetricsF FMetricsF;
    int FWidest = 0;
    int FMeasured = 0;
    bool FReckon = true;
    std::array<qreal, SymbolCount> FAdvances;
    std::array<std::array<qreal, SymbolCount>, SymbolCount> FKernings;
};
