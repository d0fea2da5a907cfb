// Frame symbols: character and metafile records, the stand-in for a missing symbol font, counts and size runs.
#include "fields/frames/rahmensymbole.h"

#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/fieldmath.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include <QBuffer>
#include <QFontDatabase>

#include <cmath>

namespace {

// What the symbol font shows at 0x20..0xFF, as symbols DejaVu Sans holds; an empty entry keeps the character.
const char16_t* const SymbolFontTable[224] = {
    u" ", u"\u270F", u"\u2702", u"\u2701", u"\u2609", u"\u260E", u"\u2710", u"\u2711", u"\u260E", u"\u2706",
    u"\u2709", u"\u2709", u"\u2709", u"\u2709", u"\u2709", u"\u2709", u"\u25A4", u"\u25A5", u"\u25AD", u"\u25AF",
    u"\u25AF", u"\u25A6", u"\u231B", u"\u2328", u"\u25CE", u"\u25C9", u"\u25A3", u"\u25A2", u"\u25A2", u"\u25A2",
    u"\u2707", u"\u270D", u"\u270E", u"\u270C", u"\u261D", u"\u261D", u"\u261F", u"\u261C", u"\u261E", u"\u261D",
    u"\u261F", u"\u270B", u"\u263A", u"\u2639", u"\u2639", u"\u2739", u"\u2620", u"\u2691", u"\u2690", u"\u2708",
    u"\u263C", u"\u2602", u"\u2744", u"\u271D", u"\u271E", u"\u271F", u"\u2720", u"\u2721", u"\u262A", u"\u262F",
    u"\u0950", u"\u2638", u"\u2648", u"\u2649", u"\u264A", u"\u264B", u"\u264C", u"\u264D", u"\u264E", u"\u264F",
    u"\u2650", u"\u2651", u"\u2652", u"\u2653", u"&", u"&", u"\u25CF", u"\u25CB", u"\u25A0", u"\u25A1",
    u"\u25A1", u"\u2751", u"\u2752", u"\u2B27", u"\u29EB", u"\u25C6", u"\u2756", u"\u2B25", u"\u2327", u"\u2353",
    u"\u2318", u"\u2740", u"\u273F", u"\u275D", u"\u275E", u"\u25AF", u"\u24EA", u"\u2460", u"\u2461", u"\u2462",
    u"\u2463", u"\u2464", u"\u2465", u"\u2466", u"\u2467", u"\u2468", u"\u2469", u"\u24FF", u"\u2776", u"\u2777",
    u"\u2778", u"\u2779", u"\u277A", u"\u277B", u"\u277C", u"\u277D", u"\u277E", u"\u277F", u"\u2767", u"\u2767",
    u"\u2619", u"\u2619", u"\u2767", u"\u2767", u"\u2619", u"\u2619", u"\u00B7", u"\u2022", u"\u25AA", u"\u25CB",
    u"\u25CB", u"\u25CB", u"\u25C9", u"\u25CE", u"\u25CB", u"\u25AA", u"\u25FB", u"\u25B2", u"\u2726", u"\u2605",
    u"\u2736", u"\u2734", u"\u2739", u"\u2735", u"\u2316", u"\u2316", u"\u27E1", u"\u2311", u"\u2316", u"\u272A",
    u"\u2730", u"\u25F4", u"\u25F4", u"\u25F5", u"\u25F5", u"\u25F6", u"\u25F6", u"\u25F7", u"\u25F7", u"\u25F4",
    u"\u25F5", u"\u25F6", u"\u25F7", u"\u21B2", u"\u21B3", u"\u21B0", u"\u21B1", u"\u21B4", u"\u21B5", u"\u21B6",
    u"\u21B7", u"\u2767", u"\u2767", u"\u2767", u"\u2767", u"\u2767", u"\u2767", u"\u2767", u"\u2767", u"\u2767",
    u"\u2767", u"\u232B", u"\u2326", u"\u27A2", u"\u27A2", u"\u27A2", u"\u27A2", u"\u2190", u"\u2192", u"\u2191",
    u"\u2193", u"\u2190", u"\u2192", u"\u2191", u"\u2193", u"\u2196", u"\u2197", u"\u2199", u"\u2198", u"\u2190",
    u"\u2192", u"\u2191", u"\u2193", u"\u2196", u"\u2197", u"\u2199", u"\u2198", u"\u21E6", u"\u21E8", u"\u21E7",
    u"\u21E9", u"\u2B04", u"\u21F3", u"\u2B00", u"\u2B01", u"\u2B03", u"\u2B02", u"\u25AD", u"\u25AD", u"\u2717",
    u"\u2714", u"\u2612", u"\u2611", u"\u229E"};

bool fontInstalled(const QString& name)
{
    static const QStringList families = QFontDatabase::families();
    return families.contains(name, Qt::CaseInsensitive);
}

} // namespace

TSymbolGlyph ResolveSymbolGlyph(const QString& FontName, QChar Char)
{
    if (FontName.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) != 0 || fontInstalled(FontName))
        return {FontName, QString(Char)};
    // Symbol fonts are often stored with their characters moved into the private area at 0xF000.
    const ushort code = Char.unicode() >= 0xF020 && Char.unicode() <= 0xF0FF ? ushort(Char.unicode() - 0xF000)
                                                                               : Char.unicode();
    QString text(Char);
    if (code >= 0x20 && code <= 0xFF)
        text = QString::fromUtf16(SymbolFontTable[code - 0x20]);
    return {QStringLiteral("DejaVu Sans"), text};
}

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
    const QString c = Reader.ReadString();
    FChar = c.isEmpty() ? QChar() : c.at(0);
}

void TRSFontChar::Write(TWriter& Writer) const
{
    Writer.WriteBoolean(true);
    Writer.WriteString(FName);
    Writer.WriteFloat(FSize);
    Writer.WriteInteger(int64_t(FColor));
    Writer.WriteChar(FChar);
}

std::unique_ptr<TGPGraphicsPath> TRSFontChar::CreatePath(TMyGraphics& Graphics) const
{
    const TSymbolGlyph glyph = ResolveSymbolGlyph(FName, FChar);
    const TGPFontPtr font = Graphics.CreateFont(glyph.Family, FSize, FontStyleRegular);
    TGPFontFamily family;
    font->GetFamily(&family);
    auto path = std::make_unique<TGPGraphicsPath>();
    const float faktor = Graphics.Faktor() > 0 ? Graphics.Faktor() : 1.0f;
    path->AddString(glyph.Text, -1, &family, FontStyleRegular, font->GetSize() / faktor, TGPPointF(0, 0),
                    TGPStringFormat::GenericTypographic());
    return path;
}

// ---- the metafile

void TRSMetaInfo::Read(TReader& Reader)
{
    FEMF.clear();
    if (!TFeldBasis::ReadBinaryValue(Reader, [this](QIODevice& stream) { FEMF = stream.readAll(); }))
        throw EReadError(errmsg::InvalidPropertyValue());
    FHeight = Reader.ReadInteger();
    FWidth = Reader.ReadInteger();
}

void TRSMetaInfo::Write(TWriter& Writer) const
{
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
    const double divisor = std::nearbyint(std::clamp(Symbol, -1e9, 1e9)) + Gap;
    if (divisor <= 0)
        return 0;
    const double n = std::trunc(std::nearbyint(std::clamp(Length + Gap, -1e9, 1e9)) / divisor);
    return n > 0 ? int(std::min(n, double(MaxSymbolsPerSide))) : 0;
}

double SymbolGap(double Length, double Symbol, int Count, int MinGap, bool Fixed)
{
    if (Fixed || Count <= 1)
        return MinGap;
    return (Length - Count * Symbol) / (Count - 1);
}

TSymbolSizes SymbolSizes(TRSVarGroesse Kind, bool Columns, int Count, int MinGroesse)
{
    TSymbolSizes s;
    if (Kind == rsvGleich || Count <= 0)
        return s;
    const double k = Kind > rsvIGroesser ? double(Count) : double(Count) / 2.0;
    bool startSmall = false;
    switch (Kind) {
    case rsvIGroesser:
    case rsvWGroesser:
        startSmall = true;
        break;
    case rsvKleiner:
        startSmall = Columns;
        break;
    case rsvGroesser:
        startSmall = !Columns;
        break;
    default:
        break;
    }
    s.Factor = startSmall ? MinGroesse / 100.0 : 1.0;
    s.Step = (1.0 - MinGroesse / 100.0) / k;
    s.Grow = startSmall;
    return s;
}
