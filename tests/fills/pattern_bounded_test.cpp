// Element patterns whose elements are smaller than the pixels they cover: bounded time and a plausible look.
#include "fills/fillkinds.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternxmasstar.h"

#include "tests/common/test_support.h"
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

// An A4 page in layout units.
constexpr float A4Width = 2100, A4Height = 2970;

struct Made {
    const char* Name;
    std::function<std::unique_ptr<TPatternRepeat>(float Size)> Make;
};

// Each element pattern of the dialog with its largest counts and elements of about Size units.
std::vector<Made> elementPatterns()
{
    return {
        {"flower",
         [](float size) {
             auto p = std::make_unique<TPatternFlower>();
             p->SetBlaetter(MaxDialogPetals);
             p->SetRadius(size / 6);
             p->SetAbstand(0);
             p->SetBlattLaenge(size / 3);
             p->SetBlattBreite(size / 6);
             return p;
         }},
        {"star",
         [](float size) {
             auto p = std::make_unique<TPatternStar>();
             p->SetCorners(MaxDialogStarCorners);
             p->SetRadius(size / 2);
             return p;
         }},
        {"circles",
         [](float size) {
             auto p = std::make_unique<TPatternCircles>();
             p->SetOuterCircles(MaxDialogOuterCircles);
             p->SetInnerRadius(size / 4);
             p->SetOuterDistance(0);
             p->SetOuterRadius(size / 8);
             return p;
         }},
        {"shapes",
         [](float size) {
             auto p = std::make_unique<TPatternShapes>();
             p->SetWidth(size);
             p->SetHeight(size);
             return p;
         }},
        {"rhombus-stars",
         [](float size) {
             auto p = std::make_unique<TPatternRauten>();
             p->SetStars(true);
             p->SetAnzahl(MaxDialogRhombi);
             p->SetGroesse(size / 2);
             return p;
         }},
        {"rhombus-cubes",
         [](float size) {
             auto p = std::make_unique<TPatternRauten>();
             p->SetStars(false);
             p->SetGroesse(size);
             return p;
         }},
        {"christmas-stars",
         [](float size) {
             auto p = std::make_unique<TPatternXmasStar>();
             p->SetDoRepeat(true);
             p->SetSternTyp(pwtWeihnachts);
             p->Weih()->SizeMax = size;
             return p;
         }},
    };
}

} // namespace

// Elements far below a pixel cost no more than the pixels they cover: every element pattern with the dialog's
// largest counts paints a full A4 page at 300 dpi in about a second, with elements of 0.3 units (0.03 mm) as with
// elements a few pixels wide, and with large elements overlapping at a step of 0.3 units; a tiny grid shows the
// colours of its elements instead of nothing.
TEST(BoundedPatterns, TinyElementsPaintAPrintedPageWithinASecond)
{
    const TGPRectF page(0, 0, A4Width, A4Height);
    // A corner of each page, a row per pattern: elements of 0.3, 3 and 8 units, and overlapping ones.
    QImage sheet(4 * 302, int(elementPatterns().size()) * 202, QImage::Format_ARGB32);
    sheet.fill(Qt::black);
    int row = 0;
    for (const Made& made : elementPatterns()) {
        int column = 0;
        // The same page of elements of normal size, painted one by one, measured in the same run: an emulated or
        // slower processor takes longer for both.
        double normal = 0;
        paintedAt(*made.Make(150), page, PrintPixelsPerUnit, &normal);
        struct Case {
            float Size, Delta;
        };
        for (const Case& c : {Case{0.3f, 0}, Case{3, 0}, Case{8, 0}, Case{20, -19.7f}}) {
            auto pattern = made.Make(c.Size);
            pattern->SetDeltaX(c.Delta);
            pattern->SetDeltaY(c.Delta);
            double seconds = 0;
            const QImage image = paintedAt(*pattern, page, PrintPixelsPerUnit, &seconds);
            if (c.Size < 1) {
                // Where nothing was painted before, the elements' colours now show.
                int white = 0;
                for (int y = 0; y < 200; y += 10)
                    for (int x = 0; x < 300; x += 10)
                        white += pixelAt(image, x + 50, y + 50) == 0xFFFFFFFF ? 1 : 0;
                EXPECT_EQ(white, 0) << made.Name;
            }
            // (Before, 0.3 units painted nothing and 3 to 20 units took 3 to 50 s.)
            EXPECT_LT(seconds, 1.5 + 20 * normal)
                << made.Name << " " << c.Size << " " << c.Delta << ", normal " << normal;
            RecordProperty(QStringLiteral("%1_%2_ms").arg(QLatin1String(made.Name)).arg(double(c.Size)).toStdString(),
                           int(seconds * 1000));
            QPainter(&sheet).drawImage(column++ * 302, row * 202, image.copy(0, 0, 300, 200));
        }
        ++row;
    }
    fwktest::savePng(sheet, QStringLiteral("pattern_tiny_elements_a4_300dpi.png"));
}

// Where elements are still a few pixels wide but too many to paint one by one, the tile painted once shows what
// painting each would: a corner of a printed page has the colours of the same corner painted alone, element by
// element, in the same places: every block of 12 × 12 pixels in nearly the same mean colour and hardly a pixel far
// off, also where the area begins between device pixels. Elements of normal size are painted one by one as before,
// pixel for pixel.
TEST(BoundedPatterns, TiledElementsLookAsPaintedOneByOne)
{
    const TGPRectF page(0, 0, A4Width, A4Height);
    // Small enough to be painted element by element on its own.
    const TGPRectF corner(0, 0, 64, 64);
    // The largest difference of a channel between the two pictures, as a mean over a block or in one pixel.
    auto channelGap = [](TARGB a, TARGB b) {
        return std::max({std::abs(int(ARGBRed(a)) - int(ARGBRed(b))), std::abs(int(ARGBGreen(a)) - int(ARGBGreen(b))),
                         std::abs(int(ARGBBlue(a)) - int(ARGBBlue(b)))});
    };
    auto mean = [](const QImage& image, int left, int top, int width, int height) {
        double r = 0, g = 0, b = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                const TARGB c = pixelAt(image, x, y);
                r += ARGBRed(c), g += ARGBGreen(c), b += ARGBBlue(c);
            }
        const double n = double(width) * height;
        return MakeARGB(255, uint8_t(std::lround(r / n)), uint8_t(std::lround(g / n)), uint8_t(std::lround(b / n)));
    };
    constexpr int Block = 12;
    for (const Made& made : elementPatterns()) {
        struct Case {
            float Size;
            QPointF Shift;
        };
        for (const Case& c : {Case{6, {}}, Case{8, {}}, Case{10, {}}, Case{12, {}}, Case{6, {0.4, 0.7}},
                              Case{8, {0.7, 0.3}}, Case{150, {}}}) {
            const float size = c.Size;
            auto pattern = made.Make(size);
            pattern->SetDeltaX(size / 4);
            pattern->SetDeltaY(size / 8);
            const QImage whole = paintedAt(*pattern, page, PrintPixelsPerUnit, nullptr, c.Shift);
            const QImage alone = paintedAt(*pattern, corner, PrintPixelsPerUnit, nullptr, c.Shift);
            // Whole elements only: the corner's last row and column are cut.
            const int width = alone.width() - 8, height = alone.height() - 8;
            EXPECT_LE(channelGap(mean(whole, 0, 0, width, height), mean(alone, 0, 0, width, height)), 2)
                << made.Name << " " << size << " " << c.Shift.x();
            // (Before, the tile's pixels fell a pixel to the side of the device's, and with elements of 6 to 10
            // units up to three quarters of the blocks were off by 15 to 22. What is left comes from a tile whose
            // periods are not quite a whole number of pixels, a fraction of a pixel.)
            int worstBlock = 0;
            for (int y = 0; y + Block <= height; y += Block)
                for (int x = 0; x + Block <= width; x += Block)
                    worstBlock = std::max(worstBlock,
                                          channelGap(mean(whole, x, y, Block, Block), mean(alone, x, y, Block, Block)));
            EXPECT_LE(worstBlock, 10) << made.Name << " " << size << " " << c.Shift.x();
            int farOff = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    farOff += channelGap(pixelAt(whole, x, y), pixelAt(alone, x, y)) > 64 ? 1 : 0;
            EXPECT_LE(farOff, width * height / 20) << made.Name << " " << size << " " << c.Shift.x();
            if (size == 8 && c.Shift.isNull()) {
                // Painted as a tile on the left, one by one on the right, four times enlarged.
                QImage pair(alone.width() * 2 + 4, alone.height(), QImage::Format_ARGB32);
                pair.fill(Qt::black);
                QPainter painter(&pair);
                painter.drawImage(0, 0, whole.copy(0, 0, alone.width(), alone.height()));
                painter.drawImage(alone.width() + 4, 0, alone);
                painter.end();
                fwktest::savePng(pair.scaled(pair.size() * 4),
                                 QStringLiteral("pattern_tiled_and_one_by_one_%1.png").arg(QLatin1String(made.Name)));
            }
            if (size >= 150) {
                for (int y = 0; y < alone.height(); y += 3)
                    for (int x = 0; x < alone.width(); x += 3)
                        ASSERT_EQ(pixelAt(whole, x, y), pixelAt(alone, x, y)) << made.Name << " " << x << "," << y;
            }
        }
    }
}

// A pattern that lays another fill through its elements' outlines keeps the same bounds: tiny elements on a printed
// page take no longer than normal ones and show the fill in their coverage, and the elements of a corner painted
// through a tile show the fill as those painted one by one do.
TEST(BoundedPatterns, AFillThroughTinyOutlinesStaysBounded)
{
    const TGPRectF page(0, 0, A4Width, A4Height);
    const TGPRectF corner(0, 0, 64, 64);
    TFillBlending red(bfColor1, 0xFFD00000, 0xFFD00000);
    auto through = [&](TPatternBasic& pattern, const TGPRectF& area, double* seconds) {
        QImage image(int(std::ceil(area.Width * PrintPixelsPerUnit)), int(std::ceil(area.Height * PrintPixelsPerUnit)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const double start = cpuSeconds();
        {
            TMyGraphics g(&image, false, true);
            g.ScaleTransform(float(PrintPixelsPerUnit), float(PrintPixelsPerUnit));
            g.SetClip(area);
            pattern.Draw(&g, area, &red);
        }
        *seconds = cpuSeconds() - start;
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    auto redShare = [](const QImage& image, int width, int height) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += ARGBGreen(pixelAt(image, x, y));
        return 1 - n / (255.0 * width * height);
    };
    for (const Made& made : elementPatterns()) {
        // Elements of normal size painted one by one, as the measure of this processor.
        double normal = 0;
        paintedAt(*made.Make(150), page, PrintPixelsPerUnit, &normal);
        for (float size : {0.3f, 3.0f, 8.0f}) {
            auto pattern = made.Make(size);
            pattern->SetDeltaX(size / 4);
            pattern->SetDeltaY(size / 8);
            double seconds = 0, ignored = 0;
            const QImage whole = through(*pattern, page, &seconds);
            EXPECT_LT(seconds, 1.5 + 20 * normal) << made.Name << " " << size << ", normal " << normal;
            if (size < 1) {
                EXPECT_GT(redShare(whole, 300, 200), 0.05) << made.Name;
                continue;
            }
            const QImage alone = through(*pattern, corner, &ignored);
            const int width = alone.width() - 8, height = alone.height() - 8;
            EXPECT_NEAR(redShare(whole, width, height), redShare(alone, width, height), 0.05)
                << made.Name << " " << size;
            if (size == 8)
                fwktest::savePng(whole.copy(0, 0, 300, 200),
                                 QStringLiteral("pattern_fill_through_%1.png").arg(QLatin1String(made.Name)));
        }
    }
}
