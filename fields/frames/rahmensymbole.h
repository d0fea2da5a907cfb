// Frame symbols: the symbol character and metafile of a symbol frame, and the size progressions along its sides.
#pragma once

#include "foundation/storedrange.h"
#include "platform/gdiplus/gdiplus.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <memory>

class TMyGraphics;
class TReader;
class TWriter;

enum TRSymbolArt : int32_t { rsaTTFont, rsaEMFImage, rsaShape };
constexpr int RSymbolArtLast = rsaShape;

// How symbol sizes change along a side: all equal, in pairs from both ends, or in one run round the frame.
enum TRSVarGroesse : int32_t {
    rsvGleich,
    rsvIKleiner,
    rsvIGroesser,
    rsvWKleiner,
    rsvWGroesser,
    rsvKleiner,
    rsvGroesser
};
constexpr int RSVarGroesseLast = rsvGroesser;

// One character of a symbol font with its size and colour.
class TRSFontChar {
public:
    TRSFontChar() = default;
    explicit TRSFontChar(TReader& Reader) { Read(Reader); }
    explicit TRSFontChar(const TRSFontChar* Source) { Assign(Source); }

    void Assign(const TRSFontChar* Source);
    // Skips the leading True; the size and colour forms depend on the file version.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    // A new path of the character at the origin, in the graphics' units (size divided by its Faktor).
    std::unique_ptr<TGPGraphicsPath> CreatePath(TMyGraphics& Graphics) const;

    const QString& FontName() const { return FName; }
    void SetFontName(const QString& Value) { FName = Value; }
    float FontSize() const { return FSize; }
    void SetFontSize(float Value) { FSize = Value; }
    TARGB FontColor() const { return FColor; }
    void SetFontColor(TARGB Value) { FColor = Value; }
    QChar Char() const { return FChar; }
    void SetChar(QChar Value) { FChar = Value; }

    bool operator==(const TRSFontChar& Other) const = default;

private:
    QString FName = QStringLiteral("Wingdings");
    float FSize = 20.0f;
    TARGB FColor = 0xFF000000;
    QChar FChar = QLatin1Char('!');
};

// The size the frame-field frame offers a graphic symbol, 2 to 30 mm in tenths; a stored one comes into it.
constexpr TStoredIntRange SymbolGrafikRange{20, 300};

// A metafile symbol: the metafile's bytes as stored and its size on the page.
class TRSMetaInfo {
public:
    TRSMetaInfo(const QByteArray& EMF, int Width, int Height) : FEMF(EMF), FHeight(Height), FWidth(Width) {}
    // After the frame's reader has consumed the leading True.
    explicit TRSMetaInfo(TReader& Reader) { Read(Reader); }
    explicit TRSMetaInfo(const TRSMetaInfo* Source)
        : FEMF(Source->FEMF), FHeight(Source->FHeight), FWidth(Source->FWidth)
    {
    }

    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    const QByteArray& EMF() const { return FEMF; }
    int Height() const { return FHeight; }
    int Width() const { return FWidth; }

private:
    QByteArray FEMF;
    int FHeight = 0;
    int FWidth = 0;
};

// A side never holds more symbols than this; more only come from damaged values.
constexpr int MaxSymbolsPerSide = 10000;

// The running size of the symbols along one run: factor m changes by u after each step.
struct TSymbolSizes {
    double Factor = 1;
    double Step = 0;
    bool Grow = false;
    void Next() { Factor += Grow ? Step : -Step; }
};
// Rows (Columns False) or columns of a progression kind: start factor, step and direction for n symbols.
TSymbolSizes SymbolSizes(TRSVarGroesse Kind, bool Columns, int Count, int MinGroesse);
// Symbols a side holds: Round(Length + Gap) div (Round(Symbol) + Gap); 0 when the divisor is not positive.
int SymbolCount(double Length, double Symbol, int Gap);
// The gap of a run of Count symbols of length Symbol over Length.
double SymbolGap(double Length, double Symbol, int Count, int MinGap, bool Fixed);
