// Frame symbols: character and metafile records, counts and size runs.
#include "fields/frames/rahmensymbole.h"

#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/fieldmath.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include <QBuffer>

#include <cmath>

// ---- the character

void TRSFontChar::Assign(const TRSFontChar* Source)
{
    if (Source)
        *this = *Source;
}

void TRSFontChar::Read(TReader& Reader)
{
    Reader.ReadBoolean();
    FName = Reader.ReadString();
    if (FileVersion > 35) {
        FSize = ReadFiniteSingle(Reader);
        FColor = TARGB(Reader.ReadInt64());
    } else {
        FSize = float(Reader.ReadInteger());
        FColor = MakeColor(255, TColor(Reader.ReadInteger()));
    }
    // Only the first character of the stored string counts; an empty string gives the null
    // character.
    const QString c = Reader.ReadString();
    FChar = c.isEmpty() ? QChar() : c.at(0);
}

void TRSFontChar::Write(TWriter& Writer) const
{
    Writer.WriteBoolean(true);
    Writer.WriteString(FName);
    WriteFiniteSingle(Writer, FSize);
    Writer.WriteInteger(int64_t(FColor));
    Writer.WriteChar(FChar);
}

std::unique_ptr<TGPGraphicsPath> TRSFontChar::CreatePath(TMyGraphics& Graphics) const
{
    // A symbol font that is not installed draws the look-alikes of its codes; name and character stay.
    const TGPFontPtr font = Graphics.CreateFont(FName, FSize, FontStyleRegular);
    TGPFontFamily family;
    font->GetFamily(&family);
    auto path = std::make_unique<TGPGraphicsPath>();
    // A Faktor of zero or below counts as 1, which keeps the division of the font size defined.
    const float faktor = Graphics.Faktor() > 0 ? Graphics.Faktor() : 1.0f;
    path->AddString(QString(FChar), -1, &family, FontStyleRegular, font->GetSize() / faktor, TGPPointF(0, 0),
                    TGPStringFormat::GenericTypographic());
    return path;
}

// ---- the metafile

void TRSMetaInfo::Read(TReader& Reader)
{
    // Emptied first, so the bytes of an earlier metafile do not outlast a read that fails.
    FEMF.clear();
    if (!TFeldBasis::ReadBinaryValue(Reader, [this](QIODevice& stream) { FEMF = stream.readAll(); }))
        throw EReadError(errmsg::InvalidPropertyValue());
    FHeight = ClampStored(Reader.ReadInteger(), SymbolGrafikRange);
    FWidth = ClampStored(Reader.ReadInteger(), SymbolGrafikRange);
}

void TRSMetaInfo::Write(TWriter& Writer) const
{
    // Read does not take this True back: the frame's reader consumes it beforehand, whereas
    // TRSFontChar::Read skips its own.
    Writer.WriteBoolean(true);
    TFeldBasis::WriteBinaryValue(Writer, [this](QIODevice& stream) { stream.write(FEMF); });
    Writer.WriteInteger(int32_t(FHeight));
    Writer.WriteInteger(int32_t(FWidth));
}

// ---- counts and sizes

int SymbolCount(double Length, double Symbol, int Gap)
{
    if (!std::isfinite(Length) || !std::isfinite(Symbol))
        return 0;
    // Gap goes into both the length and the divisor because n symbols need only n - 1 gaps: Length
    // 1000, Symbol 50 and Gap 10 give 1010 / 60, so 16 symbols.
    const double divisor = std::nearbyint(std::clamp(Symbol, -1e9, 1e9)) + Gap;
    if (divisor <= 0)
        return 0;
    const double n = std::trunc(std::nearbyint(std::clamp(Length + Gap, -1e9, 1e9)) / divisor);
    return n > 0 ? int(std::min(n, double(MaxSymbolsPerSide))) : 0;
}

double SymbolGap(double Length, double Symbol, int Count, int MinGap, bool Fixed)
{
    // A single symbol has no gap to stretch, and the division below would be by zero.
    if (Fixed || Count <= 1)
        return MinGap;
    // Sixteen symbols of 50 over 1000 leave 200 for 15 gaps, about 13.3 each.
    return (Length - Count * Symbol) / (Count - 1);
}

TSymbolSizes SymbolSizes(TRSVarGroesse Kind, bool Columns, int Count, int MinGroesse)
{
    TSymbolSizes s;
    if (Kind == rsvGleich || Count <= 0)
        return s;
    // Relies on the order of TRSVarGroesse: the kinds up to rsvIGroesser spread the change over
    // half the symbols, the later ones over all.
    const double k = Kind > rsvIGroesser ? double(Count) : double(Count) / 2.0;
    bool startSmall = false;
    switch (Kind) {
    case rsvIGroesser:
    case rsvWGroesser: startSmall = true; break;
    // These last two kinds run rows and columns in opposite directions.
    case rsvKleiner: startSmall = Columns; break;
    case rsvGroesser: startSmall = !Columns; break;
    default: break;
    }
    s.Factor = startSmall ? MinGroesse / 100.0 : 1.0;
    // rsvIGroesser with 6 symbols and MinGroesse 40 starts at 0.4 with k = 3 and Step 0.2, so
    // three calls of Next reach 1.0.
    s.Step = (1.0 - MinGroesse / 100.0) / k;
    s.Grow = startSmall;
    return s;
}
