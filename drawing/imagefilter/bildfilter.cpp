// Step base, captions and effect menu, the strength effects and the missing-picture placeholder.
#include "drawing/imagefilter/bildfilter.h"

#include "drawing/bitmapfilters/bmpdisplacement.h"
#include "drawing/bitmapfilters/bmpneighbourhood.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gpbitmap.h"

#include <algorithm>

// The step through uint32_t prevents a sign extension: 0xFF808080 is written as 4286611584 and not
// as a negative number.
void WriteFilterColor(TWriter& writer, TARGB color)
{
    writer.WriteInteger(int64_t(uint32_t(color)));
}

// Takes back what WriteFilterColor wrote; the narrowing keeps the lower 32 bits, so a negative
// number from the stream would still give its colour.
TARGB ReadFilterColor(TReader& reader)
{
    return TARGB(uint32_t(reader.ReadInt64()));
}

// The default covers the source and output steps and numbers outside the enum. A new effect type
// needs a case here, or its menu entry has an empty caption.
QString BildFilterCaption(TBildFilterTyp typ)
{
    switch (typ) {
    case bft_Helligkeit: return QStringLiteral("Helligkeit / Kontrast");
    case bft_Farben: return QStringLiteral("Farben / Graustufen");
    case bft_Transparenz: return QStringLiteral("Transparenz");
    case bft_Deckungsgrad: return QStringLiteral("Deckungsgrad");
    case bft_SepiaMono: return QStringLiteral("Monochrome Alterung (Sepia)");
    case bft_SepiaColor: return QStringLiteral("Farbige Alterung (Sepia)");
    case bft_Emboss: return QStringLiteral("Relief");
    case bft_SplitBlur: return QStringLiteral("Verwackelt");
    case bft_GaussianBlur: return QStringLiteral("Gaußsche Unschärfe");
    case bft_NoiseMono: return QStringLiteral("Graues Rauschen");
    case bft_NoiseColor: return QStringLiteral("Farbiges Rauschen");
    case bft_Mosaik: return QStringLiteral("Mosaik");
    case bft_Triangle: return QStringLiteral("Verschmiert");
    case bft_RippleTri: return QStringLiteral("Dreiecks-Kräuselung");
    case bft_RippleTooth: return QStringLiteral("Sägezahn-Kräuselung");
    case bft_RippleRandom: return QStringLiteral("Zufällige Kräuselung");
    case bft_Posterize: return QStringLiteral("Farbverfälschung");
    case bft_Solarise: return QStringLiteral("Solarisation");
    case bft_Solarise3: return QStringLiteral("Solarisation (je Farbkanal)");
    case bft_Inverse: return QStringLiteral("Negativ (invertieren)");
    case bft_EdgeDetection: return QStringLiteral("Kanten hervorheben");
    case bft_Cartoon: return QStringLiteral("Cartoon-artig");
    case bft_OilPainting: return QStringLiteral("Ölgemälde");
    case bft_ColorAverage: return QStringLiteral("Farbenmittelwert");
    case bft_ColorSubstitution: return QStringLiteral("Farbe ersetzen");
    case bft_SwapColors: return QStringLiteral("Farbkanäle tauschen / verschieben");
    case bft_Bitonal: return QStringLiteral("Zweifarbig");
    case bft_Distortion: return QStringLiteral("Verzeichnung");
    case bft_Blur: return QStringLiteral("Verwischt");
    case bft_Motion: return QStringLiteral("Bewegung");
    case bft_HighPass: return QStringLiteral("Hochpass-Filter");
    case bft_Sharpen: return QStringLiteral("Schärfen");
    case bft_Soften: return QStringLiteral("Abschwächen");
    case bft_DilateAndErode: return QStringLiteral("Dilatation (Ausdehnung) und Erosion");
    case bft_StainedGlass: return QStringLiteral("Buntglas Mosaik");
    case bft_FuzzyBlur: return QStringLiteral("Unscharfe Weichzeichnung");
    case bft_AbstractColors: return QStringLiteral("Abstrakte Farben");
    default: return QString();
    }
}

// The order is written out by hand as type numbers and does not follow the captions by itself: it
// starts with 34 "Abschwächen", 38 "Abstrakte Farben", 31 "Bewegung". Whoever renames a caption or
// adds a type has to place its number here too.
QList<TBildFilterMenuEntry> BildFilterMenuEntries()
{
    // Alphabetical, except that "Farbenmittelwert" has always followed "Farbiges Rauschen".
    static const int order[] = {34, 38, 31, 36, 23, 5, 35, 15, 26, 3,  7, 12, 25, 27, 18, 10, 11, 2, 32,
                                22, 6,  13, 21, 24, 8, 16, 33, 19, 20, 4, 37, 14, 9,  30, 29, 17, 28};
    QList<TBildFilterMenuEntry> entries;
    for (int tag : order)
        entries.append({BildFilterCaption(TBildFilterTyp(tag)), tag});
    return entries;
}

// The base has no parameters, so nothing is taken from the stream.
void TBildFilterBasis::Read(TReader&, int) {}

// Read takes back neither the boolean nor the type number, so both must have left the stream
// before it is called.
void TBildFilterBasis::Write(TWriter& writer) const
{
    writer.WriteBoolean(true);
    writer.WriteInteger(int32_t(FFilterTyp));
}

QImage TBildFilterBasis::Apply(QImage source)
{
    return source;
}

// FParent is left alone, so the step stays with its own TImageInfos.
void TBildFilterBasis::Assign(const TBildFilterBasis& source)
{
    FFilterTyp = source.FFilterTyp;
}

QImage ApplyBildEffekt(TBildEffekt effekt, QImage bitmap, int staerke)
{
    // The percentage is rounded down and does not fall below 0; the 64-bit product keeps large
    // limits from overflowing. Limit 511 at 50 percent gives 255. There is no upper cap: limit 30
    // at 150 percent gives 45.
    auto param = [staerke](int limit) { return std::max(0, int(int64_t(limit) * staerke / 100)); };
    switch (effekt) {
    case beSepiaMono: BmpSepia(bitmap, param(127), true); break;
    case beSepiaColor: BmpSepia(bitmap, param(127), false); break;
    // The relief takes no parameter, so the strength has no effect on it.
    case beEmboss: BmpEmboss(bitmap); break;
    case beSplitBlur: BmpSplitBlur(bitmap, param(30)); break;
    case beGaussianBlur: BmpGaussianBlur(bitmap, param(30)); break;
    case beNoiseMono: BmpNoiseMono(bitmap, param(511)); break;
    case beNoiseColor: BmpNoiseColor(bitmap, param(511)); break;
    case beMosaik: BmpMosaik(bitmap, param(30)); break;
    // The added 1 keeps the parameter of this and the two following effects at 1 or more: strength
    // 0 gives 1, strength 100 gives 31.
    case beTriangle: BmpTriangle(bitmap, param(30) + 1); break;
    case beRippleTri: BmpRippleTri(bitmap, param(30) + 1); break;
    case beRippleTooth: BmpRippleTooth(bitmap, param(30) + 1); break;
    case beRippleRandom: BmpRippleRandom(bitmap, param(511)); break;
    // Runs from 1 at strength 0 to 256 at strength 100.
    case bePosterize: BmpPosterize(bitmap, param(255) + 1); break;
    // Runs downwards, as a stronger effect needs a lower value: 255 at strength 0, 128 at 50, 0 at
    // 100.
    case beSolarise: BmpSolarise(bitmap, 255 - param(255)); break;
    default: break;
    }
    return bitmap;
}

QImage CreateMissingImageBitmap(const TGPRect& outRect, bool pixelUnit, bool preview)
{
    // An empty or negative rectangle still gives a bitmap of at least one pixel each way.
    const int width = std::max(outRect.Width, 1);
    const int height = std::max(outRect.Height, 1);
    TGPBitmap bitmap(width, height);
    // Too small a target leaves no room for the cross and the text: the picture stays transparent.
    const TGPRectF r(4, 4, float(width - 8), float(height - 8));
    if (r.Width > 0 && r.Height > 0) {
        // Lives in this block, so drawing has ended before the bitmap is turned into the returned
        // picture.
        TMyGraphics graphics(&bitmap);
        graphics.SetPageUnit(UnitPixel);
        // Smoothed, or the diagonals of the cross show steps.
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        // The pen is shared, so colour, width and dash are set right before its use.
        SetSharedPenColor(TColor(0x808080), 3, DashStyleSolid);
        graphics.DrawLine(SharedPen(), r.X, r.Y, r.X + r.Width, r.Y + r.Height);
        graphics.DrawLine(SharedPen(), r.X, r.Y + r.Height, r.X + r.Width, r.Y);
        graphics.DrawRectangle(SharedPen(), r);

        const int m = int(std::min(r.Width, r.Height));
        // The text grows with the shorter side up to a cap: in pixels a side of 100 gives 20 and
        // 150 or more gives 30; otherwise 100 gives 10 and 120 or more gives 12. The integer
        // division yields 0 for a side below 5 or 10, and then the text is left out.
        const float size = pixelUnit ? float(std::min(m / 5, 30)) : float(std::min(m / 10, 12));
        if (size > 0) {
            TGPFont font(QStringLiteral("Arial"), size, FontStyleRegular, pixelUnit ? UnitPixel : UnitMillimeter);
            // The format is shared as well: the centring set here stays after the call, so other
            // users must set the alignment they need.
            WordTrimFormat()->SetAlignment(StringAlignmentCenter);
            WordTrimFormat()->SetLineAlignment(StringAlignmentCenter);
            if (preview)
                graphics.DrawString(QStringLiteral("?"), &font, 0xFF808080u, 0xFFFFFFFFu, r, WordTrimFormat());
            else
                graphics.DrawString(QStringLiteral("Hier fehlt Ihr Bild"), &font, 0xFFFF0000u, 0xFFFFFFFFu, r,
                                    WordTrimFormat());
        }
    }
    return bitmap.toStraightImage();
}
