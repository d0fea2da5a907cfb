// Every pattern page at the ends of its dialog's ranges: what it paints, how sharply, and at what cost.
#include "drawing/images/imagecodecs.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "foundation/paintmode.h"

#include "tests/common/test_support.h"
#include "tests/common/work_clock.h"
#include "tests/fills/pattern_test_support.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace fillstest;

namespace {

// The fill dialog's preview: a tenth of a millimetre takes 0.4 pixel.
constexpr double PreviewPixelsPerUnit = 0.4;
// A field of 120 × 80 mm and an A5 page, in layout units.
const TGPRectF Field(0, 0, 1200, 800);
const TGPRectF A5(0, 0, 1480, 2100);

// Pixels painted: those no longer white.
int paintedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(pixelAt(image, x, y), White, 8) ? 0 : 1;
    return n;
}

// A picture of Width × Height pixels, red on its left half and blue on its right.
TDecodedImage halvedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QPainter(&image).fillRect(0, 0, width / 2, height, QColor(255, 0, 0));
    return DecodeImage(EncodeImage(image, ikPng));
}

void setDistribution(TPatternRepeat& pattern, float offset, float delta)
{
    pattern.SetOffsetX(offset);
    pattern.SetOffsetY(offset);
    pattern.SetDeltaX(delta);
    pattern.SetDeltaY(delta);
}

struct Page {
    const char* Name;
    std::function<std::unique_ptr<TPatternBasic>()> Smallest, Largest;
};

// Each pattern page with its inputs at the smallest and at the largest values its dialog allows (lengths and
// distances in layout units, the dialog's millimetres times ten); sizes of nothing, which paint nothing, are left
// at their defaults.
std::vector<Page> pages()
{
    return {
        {"stripes",
         [] {
             auto p = std::make_unique<TPatternStripes>();
             p->SetSameSizes(true), p->SetStripeSize(10), p->SetSameGaps(true), p->SetStripeGap(0);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternStripes>();
             p->SetSameSizes(true), p->SetStripeSize(1000), p->SetSameGaps(true), p->SetStripeGap(1000);
             return p;
         }},
        {"gingham",
         [] {
             auto p = std::make_unique<TPatternVichy>();
             for (int i = 0; i < p->CountH(); ++i)
                 p->GetStripeH(i)->SetSize(10), p->GetStripeH(i)->SetGap(0);
             for (int i = 0; i < p->CountV(); ++i)
                 p->GetStripeV(i)->SetSize(10), p->GetStripeV(i)->SetGap(0);
             return p;
         },
         [] {
             // Three stripes of 100 mm with gaps of 100 mm each way: a repeat of 600 mm.
             auto p = std::make_unique<TPatternVichy>();
             for (int i = 0; i < 2; ++i) {
                 p->AddStripeH(std::make_unique<TPatternWebStripe>(0x800000FF));
                 p->AddStripeV(std::make_unique<TPatternWebStripe>(0x80FF0000));
             }
             for (int i = 0; i < 3; ++i) {
                 p->GetStripeH(i)->SetSize(VichyStripeSizeRange.Max), p->GetStripeH(i)->SetGap(VichyStripeGapRange.Max);
                 p->GetStripeV(i)->SetSize(VichyStripeSizeRange.Max), p->GetStripeV(i)->SetGap(VichyStripeGapRange.Max);
             }
             return p;
         }},
        {"tartan",
         [] {
             auto p = std::make_unique<TPatternTartan>();
             for (int i = 0; i < p->Count(); ++i) {
                 p->GetBand(i)->SetSize(TartanBandSizeRange.Min);
                 p->GetBand(i)->SetOverlap(TartanOverlapRange.Max);
                 for (int s = 0; s < p->GetBand(i)->Count(); ++s)
                     p->GetBand(i)->GetStripe(s)->SetSize(TartanStripeSizeRange.Min);
             }
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternTartan>();
             p->SetAngle(TartanAngleRange.Max);
             for (int i = 0; i < p->Count(); ++i) {
                 p->GetBand(i)->SetSize(TartanBandSizeRange.Max);
                 p->GetBand(i)->SetOverlap(TartanOverlapRange.Min);
                 for (int s = 0; s < p->GetBand(i)->Count(); ++s)
                     p->GetBand(i)->GetStripe(s)->SetSize(TartanStripeSizeRange.Max);
             }
             return p;
         }},
        {"threads",
         [] {
             auto p = std::make_unique<TPatternThreads>();
             p->SetPatternSize(int(ThreadsPatternSizeRange.Min)), p->SetAnzahl(int(ThreadsAnzahlRange.Min));
             p->SetLaenge(int(ThreadsLaengeRange.Min)), p->SetDicke(int(ThreadsDickeRange.Min));
             p->CreateTexture();
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternThreads>();
             p->SetPatternSize(int(ThreadsPatternSizeRange.Max)), p->SetAnzahl(int(ThreadsAnzahlRange.Max));
             p->SetLaenge(int(ThreadsLaengeRange.Max)), p->SetDicke(int(ThreadsDickeRange.Max));
             p->CreateTexture();
             return p;
         }},
        {"texture",
         [] {
             auto p = std::make_unique<TPatternTexture>();
             p->SetBmpTextureOrg(halvedPicture(64, 64));
             p->SetTileSize(0.25f);
             return p;
         },
         [] {
             // Before, a picture of 1,400 pixels at 300 % painted nothing.
             auto p = std::make_unique<TPatternTexture>();
             p->SetBmpTextureOrg(halvedPicture(1400, 40));
             p->SetTileSize(3);
             return p;
         }},
        {"flower",
         [] {
             // Before, a distance of -100 mm left no flower.
             auto p = std::make_unique<TPatternFlower>();
             p->SetBlaetter(3);
             setDistribution(*p, -1000, -1000);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternFlower>();
             p->SetBlaetter(MaxDialogPetals), p->SetRadius(1000), p->SetAbstand(1000);
             p->SetBlattLaenge(2000), p->SetBlattBreite(2000);
             setDistribution(*p, 1000, 1000);
             return p;
         }},
        {"star",
         [] {
             auto p = std::make_unique<TPatternStar>();
             p->SetCorners(3), p->SetConcav(-100);
             setDistribution(*p, -1000, -1000);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternStar>();
             p->SetCorners(MaxDialogStarCorners), p->SetConcav(100), p->SetRadius(2500);
             setDistribution(*p, 1000, 1000);
             return p;
         }},
        {"circles",
         [] {
             auto p = std::make_unique<TPatternCircles>();
             p->SetOuterCircles(3);
             setDistribution(*p, -1000, -1000);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternCircles>();
             p->SetOuterCircles(MaxDialogOuterCircles), p->SetInnerRadius(1000), p->SetOuterDistance(1000);
             p->SetOuterRadius(1000);
             setDistribution(*p, 1000, 1000);
             return p;
         }},
        {"rays",
         [] {
             auto p = std::make_unique<TPatternRays>();
             p->SetRays(10), p->SetInnerSize(0), p->SetRayStart(0), p->SetRayEnd(0.5f), p->SetRayAbsWidth(10);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternRays>();
             p->SetRays(MaxDialogRays), p->SetInnerSize(0.5f), p->SetRayStart(0.5f), p->SetRayEnd(2);
             p->SetRayAbsWidth(1000);
             return p;
         }},
        {"shapes",
         [] {
             auto p = std::make_unique<TPatternShapes>();
             setDistribution(*p, -1000, -1000);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternShapes>();
             p->SetWidth(5000), p->SetHeight(5000);
             setDistribution(*p, 1000, 1000);
             return p;
         }},
        {"rhombi",
         [] {
             auto p = std::make_unique<TPatternRauten>();
             p->SetStars(true), p->SetAnzahl(5);
             setDistribution(*p, -1000, -1000);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternRauten>();
             p->SetStars(true), p->SetAnzahl(MaxDialogRhombi), p->SetGroesse(5000);
             setDistribution(*p, 1000, 1000);
             return p;
         }},
        {"christmas stars",
         [] {
             auto p = std::make_unique<TPatternXmasStar>();
             p->SetDoRepeat(true);
             p->Weih()->SpitzenMax = 3;
             setDistribution(*p, -1000, -1000);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternXmasStar>();
             p->SetDoRepeat(true);
             p->Weih()->SpitzenMax = 40, p->Weih()->SizeMax = 5000;
             setDistribution(*p, 1000, 1000);
             return p;
         }},
        {"confetti",
         [] {
             auto p = std::make_unique<TPatternKonfetti>();
             p->SetBlaettchenMenge(10), p->SetMinGroesse(5), p->SetMaxGroesse(5), p->NeueGroessen(), p->Verteilen();
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternKonfetti>();
             p->SetMinGroesse(100), p->SetMaxGroesse(100);
             p->SetBlaettchenMenge(MaxKonfettiLeaves), p->NeueGroessen(), p->Verteilen();
             return p;
         }},
        {"squares",
         [] {
             auto p = std::make_unique<TPatternQuadrate>();
             p->SetSpalten(2), p->SetReihen(2), p->SetGroesse(10), p->SetZwischenraum(0);
             return p;
         },
         [] {
             auto p = std::make_unique<TPatternQuadrate>();
             p->SetSpalten(500), p->SetReihen(500), p->SetGroesse(500), p->SetZwischenraum(500);
             p->SetDrehung(360), p->SetDrehVerlauf(bfHorz);
             p->SetFarbe1(0xFFFF0000), p->SetFarbe2(0xFF0000FF), p->SetFarbVerlauf(bfHorz), p->SetFarben(pqfVerlaufF);
             return p;
         }},
    };
}

} // namespace

// Every page paints its field at the smallest and at the largest values its dialog allows, in the preview and on a
// printed A5 page: before, the largest gingham, tartan and picture texture and every element pattern at its
// smallest distance painted nothing.
TEST(PatternExtremes, EveryPageAtBothEndsPaintsItsField)
{
    const std::vector<Page> all = pages();
    QImage sheet(2 * 484, int(all.size()) * 324, QImage::Format_ARGB32);
    sheet.fill(Qt::black);
    int row = 0;
    for (const Page& page : all) {
        int column = 0;
        for (const auto& make : {page.Smallest, page.Largest}) {
            const char* end = column == 0 ? "smallest" : "largest";
            auto pattern = make();
            const QImage preview = paintedAt(*pattern, Field, PreviewPixelsPerUnit);
            const QImage print = paintedAt(*pattern, A5, PrintPixelsPerUnit);
            const int shown = paintedPixels(preview), printed = paintedPixels(print.scaled(print.size() / 4));
            RecordProperty(
                QStringLiteral("%1_%2_pixels")
                    .arg(QString::fromLatin1(page.Name).replace(QLatin1Char(' '), QLatin1Char('_')), QLatin1String(end))
                    .toStdString(),
                shown);
            if (column == 1 && dynamic_cast<TPatternRepeat*>(pattern.get())) {
                // Elements of the largest sizes are larger than a card, their centres beyond it: they are looked for
                // (and shown) on a square of 2 m.
                const QImage wide = paintedAt(*pattern, TGPRectF(0, 0, 20000, 20000), 0.016);
                EXPECT_GT(paintedPixels(wide), 0) << page.Name;
                QPainter(&sheet).drawImage(column * 484, row * 324, wide.copy(0, 0, 480, 320));
            } else {
                EXPECT_GT(shown, 0) << page.Name << " " << end;
                EXPECT_GT(printed, 0) << page.Name << " " << end << " printed";
                QPainter(&sheet).drawImage(column * 484, row * 324, preview);
            }
            ++column;
        }
        ++row;
    }
    fwktest::savePng(sheet, QStringLiteral("pattern_pages_smallest_largest.png"));
}

// A tartan or gingham repeat larger than 409.6 mm paints, and a thin stripe in it keeps its contrast on a printed
// page: before, bands of 230 mm painted nothing and bands of 200 mm went through a reduced picture that left a
// 0.1-mm stripe a faint shadow.
TEST(PatternExtremes, LargeWovenRepeatsPaintAtTheirTrueResolution)
{
    for (float band : {2000.0f, 2300.0f, TartanBandSizeRange.Max}) {
        TPatternTartan tartan;
        for (int i = 0; i < tartan.Count(); ++i) {
            TPatternTartanBand* b = tartan.GetBand(i);
            b->SetSize(band);
            b->SetColor(0xFFFFFFFF);
            b->ClearStripes();
        }
        // A black stripe of 0.1 mm in the middle of the first band.
        auto stripe = std::make_unique<TPatternTartanStripe>(0xFF000000);
        stripe->SetSize(TartanStripeSizeRange.Min);
        stripe->SetRelPos(0.5f);
        tartan.GetBand(0)->AddStripe(std::move(stripe));
        // The stripe lies about the start of each period, a unit before it; a printed strip across two periods.
        const double side = tartan.TileSide();
        const QImage image = paintedAt(tartan, TGPRectF(0, 0, float(side + 100), 40), PrintPixelsPerUnit);
        int darkest = 255;
        for (int x = int((side - 40) * PrintPixelsPerUnit); x < int((side + 40) * PrintPixelsPerUnit); ++x)
            darkest = std::min(darkest, int(ARGBRed(pixelAt(image, x, image.height() / 2))));
        // Before, the reduced picture left a band of 200 mm a stripe above 180 at its darkest.
        EXPECT_LT(darkest, 128) << band;
        if (band == TartanBandSizeRange.Max)
            fwktest::savePng(
                image.copy(int((side - 40) * PrintPixelsPerUnit), 0, int(80 * PrintPixelsPerUnit), image.height())
                    .scaled(int(80 * PrintPixelsPerUnit) * 4, image.height() * 4),
                QStringLiteral("pattern_tartan_thin_stripe_largest.png"));
    }
    // The largest gingham: rows and columns of 100 mm with gaps of 100 mm, three of each.
    const auto gingham = pages()[1].Largest();
    const QImage image = paintedAt(*gingham, TGPRectF(0, 0, 6000, 6000), 0.05);
    fwktest::savePng(image, QStringLiteral("pattern_gingham_largest_whole_period.png"));
    // Stripes in the first 100 mm of every 200 mm, both ways; the gaps white.
    for (int k = 0; k < 3; ++k) {
        const int stripe = int((k * 2000 + 500) * 0.05), gap = int((k * 2000 + 1500) * 0.05);
        EXPECT_FALSE(near(pixelAt(image, stripe, gap), White, 8)) << k;
        EXPECT_TRUE(near(pixelAt(image, gap, gap), White, 8)) << k;
    }
}

// A picture texture paints at every tile size the dialog allows, whatever the picture's size: the repeat is the
// picture's width times the tile size. Before, a 1,400-pixel picture at 300 % and a 4,200-pixel one at anything but
// 100 % painted nothing.
TEST(PatternExtremes, PictureTexturePaintsAtEveryTileSize)
{
    struct Case {
        int Width;
        float TileSize;
    };
    for (const Case& c : {Case{1400, 3}, Case{4200, 3}, Case{4200, 0.25f}, Case{4200, 1.5f}, Case{64, 0.25f}}) {
        TPatternTexture texture;
        texture.SetBmpTextureOrg(halvedPicture(c.Width, 8));
        texture.SetTileSize(c.TileSize);
        const double repeat = c.Width * double(c.TileSize);
        // Two repeats across 400 pixels.
        const double scale = 400 / (2 * repeat);
        const QImage image = paintedAt(texture, TGPRectF(0, 0, float(2 * repeat), float(repeat / 10)), scale);
        for (int x : {50, 250})
            EXPECT_TRUE(near(pixelAt(image, x, 2), 0xFFFF0000, 8)) << c.Width << " " << c.TileSize << " " << x;
        for (int x : {150, 350})
            EXPECT_TRUE(near(pixelAt(image, x, 2), 0xFF0000FF, 8)) << c.Width << " " << c.TileSize << " " << x;
    }
}

// The squares keep their colour gradient across the block and their rotation pattern beyond 409.6 mm: before, 41
// columns of 10 mm all showed the first colour and no square turned.
TEST(PatternExtremes, SquaresKeepGradientAndRotationInLargeBlocks)
{
    for (int columns : {40, 41, 500}) {
        TPatternQuadrate squares;
        squares.SetSpalten(columns);
        squares.SetReihen(2);
        squares.SetGroesse(100);
        squares.SetZwischenraum(0);
        squares.SetFarbe1(0xFFFF0000);
        squares.SetFarbe2(0xFF0000FF);
        squares.SetFarbVerlauf(bfHorz);
        squares.SetFarben(pqfVerlaufF);
        squares.SetDrehVerlauf(bfHorz);
        squares.SetDrehung(90);
        const TPatternQuadratInfo* first = squares.GetQuadrat(0, 0);
        const TPatternQuadratInfo* last = squares.GetQuadrat(columns - 1, 0);
        ASSERT_TRUE(first && last);
        EXPECT_GT(ARGBRed(first->Color1()), 200) << columns;
        EXPECT_LT(ARGBBlue(first->Color1()), 60) << columns;
        EXPECT_LT(ARGBRed(last->Color1()), 60) << columns;
        EXPECT_GT(ARGBBlue(last->Color1()), 200) << columns;
        EXPECT_NEAR(first->Drehung(), 0, 5) << columns;
        EXPECT_NEAR(last->Drehung(), 90, 5) << columns;
    }
}

// A distance more negative than the element lets the elements overlap a tenth of their size apart instead of
// leaving none: a flower 12.4 mm wide at -100 mm, every element pattern at the dialog's smallest distance.
TEST(PatternExtremes, NegativeDistanceBeyondTheElementOverlapsElements)
{
    TPatternFlower flower;
    const TGPRectF e = flower.GetElementRect();
    ASSERT_NEAR(e.Width, 124, 0.01);
    for (float delta : {-123.0f, -124.0f, -125.0f, -1000.0f}) {
        flower.SetDeltaX(delta);
        flower.SetDeltaY(delta);
        const std::vector<TGPPointF> at = centres(flower, TGPRectF(0, 0, 200, 200));
        ASSERT_GE(at.size(), 2u) << delta;
        const double step = at[1].X - at[0].X;
        EXPECT_NEAR(step, std::max(double(e.Width) + delta, e.Width * MinElementStep), 0.01) << delta;
    }
    for (const Page& page : pages()) {
        auto pattern = page.Smallest();
        if (!dynamic_cast<TPatternRepeat*>(pattern.get()))
            continue;
        const QImage image = paintedAt(*pattern, Field, PreviewPixelsPerUnit);
        EXPECT_GT(paintedPixels(image), image.width() * image.height() / 20) << page.Name;
        fwktest::savePng(image, QStringLiteral("pattern_overlapping_%1.png")
                                    .arg(QString::fromLatin1(page.Name).replace(QLatin1Char(' '), QLatin1Char('_'))));
    }
}

namespace {

// The largest difference, over the rows (or columns) of the picture, between the mean brightness of a row and
// that of the row a period further: a pattern repeating every Period pixels shows none but the noise of its
// smoothing; a band that the tiles repeat at another spacing shows as the difference of the band to the rows beside
// it.
double largestShiftDifference(const QImage& image, int period, bool rows)
{
    const int lines = rows ? image.height() : image.width(), along = rows ? image.width() : image.height();
    std::vector<double> mean(size_t(lines), 0);
    for (int i = 0; i < lines; ++i) {
        for (int j = 0; j < along; ++j) {
            const QRgb p = rows ? image.pixel(j, i) : image.pixel(i, j);
            mean[size_t(i)] += qRed(p) + qGreen(p) + qBlue(p);
        }
        mean[size_t(i)] /= 3.0 * along;
    }
    // The picture's last line may be cut by the area's edge.
    double largest = 0;
    for (int i = 0; i + period < lines - 1; ++i)
        largest = std::max(largest, std::abs(mean[size_t(i)] - mean[size_t(i + period)]));
    return largest;
}

} // namespace

// Overlapping elements repeat without seams: at a scale where some periods take whole pixels (six pixels a period,
// and the fill dialog's preview where it allows), every row looks like the row those periods further down and every
// column like the one as far to the right. Before, elements reaching into a tile from beyond the few periods painted
// around it were missing in every tile laid, and the dense hearts of the smallest distance showed a bright band
// every 56 pixels, in the fill dialog's preview and in the print alike. The preview's pictures are
// pattern_overlapping_*.png of the test above.
TEST(PatternExtremes, OverlappingElementsRepeatWithoutSeams)
{
    // The pixels of the fewest periods (up to ten) that take whole pixels at Scale; 0 when none do.
    auto wholePixels = [](double side, double scale) {
        for (int n = 1; n <= 10; ++n)
            if (std::abs(n * side * scale - std::nearbyint(n * side * scale)) < 1e-6)
                return int(std::nearbyint(n * side * scale));
        return 0;
    };
    for (const Page& page : pages()) {
        auto pattern = page.Smallest();
        auto* repeat = dynamic_cast<TPatternRepeat*>(pattern.get());
        if (!repeat)
            continue;
        const TRepeatPeriod period = repeat->GridPeriod(Field);
        // Stars of random sizes have no period.
        if (!(period.Height > 0))
            continue;
        for (const double scale : {6 / period.Height, PreviewPixelsPerUnit}) {
            const int down = wholePixels(period.Height, scale), across = wholePixels(period.Width, scale);
            if (down == 0)
                continue;
            const QImage image = paintedAt(*pattern, Field, scale);
            EXPECT_LT(largestShiftDifference(image, down, true), 4) << page.Name << " at " << scale;
            if (across > 0) {
                EXPECT_LT(largestShiftDifference(image, across, false), 4) << page.Name << " at " << scale;
            }
        }
    }
}

// The most expensive values cost what the pixels cost: a million confetti leaves in the preview and on a printed
// page, flowers of forty petals of 0.03 mm, the largest tartan, and tiny elements whose fills are conic blends, each
// within a bound set by a pattern of ordinary values painted over the same area in the same run; the elements of
// some pixels a side show as themselves, not as their average colour. Before, the
// confetti took 9 s in the preview and 27 s printed, the conic petals eight times the ordinary flower on A4 and the
// largest tartan painted nothing.
TEST(PatternExtremes, MostExpensiveValuesCostWhatThePixelsCost)
{
    // The defaults over the area, as the measure of this processor.
    auto normalOver = [](const TGPRectF& area, double scale) {
        double seconds = 0;
        TPatternFlower flower;
        paintedAt(flower, area, scale, &seconds);
        return seconds;
    };
    const TGPRectF a4(0, 0, 2100, 2970);
    const double normalPreview = normalOver(Field, PreviewPixelsPerUnit);
    const double normalA5 = normalOver(A5, PrintPixelsPerUnit);
    const double normalA4 = normalOver(a4, PrintPixelsPerUnit);
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TPatternBasic>()> Make;
        TGPRectF Area;
        double Scale, Normal;
        bool Printing;
        // A case may take this many times the ordinary values' time and Slack seconds of a quiet desktop processor
        // besides (in seconds of this one, as the yardstick measures it beside the case): elements whose fills
        // cost much are painted no more often than ordinary ones (before, petals of 2 mm took eight times the ordinary
        // flower and those of 3 mm more).
        double Times = 20, Slack = 1;
        // Its elements show in the picture, the white between them too.
        bool Elements = false;
    };
    auto confetti = [] {
        auto p = std::make_unique<TPatternKonfetti>();
        p->SetMinGroesse(5), p->SetMaxGroesse(100);
        p->SetBlaettchenMenge(MaxKonfettiLeaves), p->NeueGroessen(), p->Verteilen();
        return p;
    };
    auto tinyFlower = [](TBlendFillType kind) {
        auto p = std::make_unique<TPatternFlower>();
        p->SetBlaetter(MaxDialogPetals);
        p->SetRadius(0.05f), p->SetAbstand(0), p->SetBlattLaenge(0.1f), p->SetBlattBreite(0.05f);
        p->PentalFill()->BlendInfo() = TBlendInfo(kind, 0xFFFF0000, 0xFF0000FF);
        return p;
    };
    auto smallWithConic = [](float size) {
        auto p = std::make_unique<TPatternFlower>();
        p->SetBlaetter(MaxDialogPetals);
        p->SetRadius(size / 6), p->SetAbstand(0), p->SetBlattLaenge(size / 3), p->SetBlattBreite(size / 6);
        p->PentalFill()->BlendInfo() = TBlendInfo(bfConic, 0xFFFF0000, 0xFF0000FF);
        return p;
    };
    const std::vector<Case> cases = {
        {"confetti preview", confetti, Field, PreviewPixelsPerUnit, normalPreview, false},
        {"confetti printed", confetti, A5, PrintPixelsPerUnit, normalA5, true},
        {"flower of 0.03 mm petals", [&] { return tinyFlower(bfVert); }, TGPRectF(0, 0, 750, 500), PreviewPixelsPerUnit,
         normalPreview, false},
        {"largest tartan printed", pages()[2].Largest, A5, PrintPixelsPerUnit, normalA5, true},
        {"conic petals of 2 mm on A4", [&] { return smallWithConic(20); }, a4, PrintPixelsPerUnit, normalA4, true, 3,
         0.2, true},
        {"conic petals of 3 mm on A4", [&] { return smallWithConic(30); }, a4, PrintPixelsPerUnit, normalA4, true, 6,
         0.2, true},
        {"conic petals of 0.5 mm on A4", [&] { return smallWithConic(5); }, a4, PrintPixelsPerUnit, normalA4, true, 3,
         0.2, true},
    };
    for (const Case& c : cases) {
        auto pattern = c.Make();
        TPaintModeGuard mode;
        PrintOutput = c.Printing;
        double seconds = 0;
        const QImage image = paintedAt(*pattern, c.Area, c.Scale, &seconds);
        const double slack = fwktest::YardsticksFor(c.Slack) * fwktest::YardstickMilliseconds() / 1000;
        EXPECT_LT(seconds, slack + c.Times * c.Normal) << c.Name << ", ordinary values " << c.Normal;
        EXPECT_GT(paintedPixels(image.scaled(image.size() / 2)), 0) << c.Name;
        if (c.Elements) {
            // Before, flowers of 2 mm (23.6 pixels) and 0.5 mm painted the page in their average colour.
            const QImage part = image.copy(0, 0, 400, 400);
            const int white = part.width() * part.height() - paintedPixels(part);
            EXPECT_GT(white, part.width() * part.height() / 50) << c.Name;
        }
        const QString name = QString::fromLatin1(c.Name).replace(QLatin1Char(' '), QLatin1Char('_'));
        RecordProperty(QStringLiteral("%1_ms").arg(name).toStdString(), int(seconds * 1000));
        fwktest::savePng(image.copy(0, 0, std::min(image.width(), 600), std::min(image.height(), 400)),
                         QStringLiteral("pattern_expensive_%1.png").arg(name));
    }
}
