// Tests of the drawn standard images, message symbols and the named bitmap cache; writes contact sheets.
#include "widgets/pictograms.h"

#include "foundation/errors.h"
#include "widgets/resbitmaps.h"
#include "widgets/stdimages.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>

namespace {

// Counts pixels that are more than half opaque; colour plays no part. Faint antialiased borders
// therefore add nothing, and a fully transparent image gives 0.
int InkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++count;
    return count;
}

// The images of a list side by side in rows, on a light grey background.
QImage Sheet(const TCustomImageList& list, int perRow)
{
    // Three spare pixels on each side of an image, matching the + 3 in the Draw call: 22-pixel
    // images get 28-pixel cells. The width also serves as the cell's height, so the images are
    // taken to be square.
    const int cell = list.Width() + 6;
    // Rounds up so that a partly filled last row is kept: 87 images at 15 per row give (87 + 14) /
    // 15 = 6 rows. perRow must not be 0.
    const int rows = (list.Count() + perRow - 1) / perRow;
    QImage sheet(perRow * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&sheet);
    for (int i = 0; i < list.Count(); ++i)
        list.Draw(painter, (i % perRow) * cell + 3, (i / perRow) * cell + 3, i, true);
    return sheet;
}

TEST(Pictograms, ListsHoldEveryKindAndSymbol)
{
    TDMStdImages& images = DMStdImages();
    EXPECT_EQ(images.StdImages22.Count(), 87);
    EXPECT_EQ(images.StdImages32.Count(), 87);
    EXPECT_EQ(images.StdImages32.Width(), 32);
    EXPECT_EQ(images.DefButtonsEnabled.Count(), 44);
    EXPECT_EQ(images.DefButtonsDisabled.Count(), 44);
    EXPECT_EQ(images.DefButtonsEnabled.Width(), 18);
    EXPECT_EQ(images.StdImages16.Count(), 2);
    TDMExtDlgSymbols& symbols = DMExtDlgSymbols();
    EXPECT_EQ(symbols.ExtDlgSymbols32.Count(), 50);
    EXPECT_EQ(symbols.ExtDlgSymbols48.Width(), 48);
    EXPECT_EQ(symbols.ExtDlgSymbols64.Count(), 50);

    // Every pictogram shows something, and no two kinds look the same.
    QSet<QByteArray> seen;
    // Kinds count from 1 and list indexes from 0, hence kind - 1 below.
    for (int kind = 1; kind <= KindPictogramCount; ++kind) {
        const QImage image = images.StdImages32.Image(kind - 1);
        EXPECT_GT(InkPixels(image), 60) << "kind " << kind;
        // This QByteArray constructor copies the pixels, so the set's entries stay valid after the
        // image of this pass is gone.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        EXPECT_FALSE(seen.contains(bytes)) << "kind " << kind << " repeats another kind";
        seen.insert(bytes);
    }
    // The disabled 18-pixel glyphs are grey.
    const QImage disabled = images.DefButtonsDisabled.Image(0).convertToFormat(QImage::Format_ARGB32);
    // Checks fully opaque pixels alone; blended edge pixels with a lower alpha are passed over.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            const QRgb c = disabled.pixel(x, y);
            if (qAlpha(c) == 255) {
                EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
            }
        }

    // The sheets are for looking at; nothing is asserted about their contents.
    fwktest::savePng(Sheet(images.StdImages22, 15), QStringLiteral("widgets_pictograms_22.png"));
    fwktest::savePng(Sheet(images.StdImages32, 15), QStringLiteral("widgets_pictograms_32.png"));
    fwktest::savePng(Sheet(images.DefButtonsEnabled, 11), QStringLiteral("widgets_pictograms_18.png"));
    fwktest::savePng(Sheet(images.DefButtonsDisabled, 11), QStringLiteral("widgets_pictograms_18_disabled.png"));
    fwktest::savePng(Sheet(symbols.ExtDlgSymbols64, 10), QStringLiteral("widgets_symbols_64.png"));
    fwktest::savePng(Sheet(symbols.ExtDlgSymbols32, 10), QStringLiteral("widgets_symbols_32.png"));
}

TEST(Pictograms, SymbolsHaveTheirColours)
{
    struct TCase {
        int Index;
        QColor Centre; // the main colour of the symbol near its middle
    };
    // Probed where the mark leaves the background colour visible.
    const TCase cases[] = {{SymbolError, QColor(0xD8, 0x3A, 0x32)},
                           {SymbolInformation, QColor(0x2F, 0x6F, 0xCF)},
                           {SymbolQuestion, QColor(0x2F, 0x6F, 0xCF)}};
    for (const TCase& c : cases) {
        const QImage symbol = DialogSymbol(c.Index, 64).convertToFormat(QImage::Format_ARGB32);
        // At 64 pixels this point is at mid height, 18 pixels left of the centre.
        const QColor probe = symbol.pixelColor(14, 32);
        // Red and blue may each differ by 6, so 0xD8 (216) accepts 210 to 222. Green is not
        // compared.
        EXPECT_NEAR(probe.red(), c.Centre.red(), 6) << c.Index;
        EXPECT_NEAR(probe.blue(), c.Centre.blue(), 6) << c.Index;
    }
    const QImage warning = DialogSymbol(SymbolWarning, 64).convertToFormat(QImage::Format_ARGB32);
    // The warning symbol is probed low in its box instead, and its upper left corner must be fully
    // transparent: the shape does not fill the square.
    EXPECT_NEAR(warning.pixelColor(20, 52).red(), 0xF2, 6);
    EXPECT_NEAR(warning.pixelColor(20, 52).blue(), 0x30, 6);
    EXPECT_EQ(qAlpha(warning.pixel(2, 4)), 0);
}

// A form may choose any of the 50 indexes: each shows a picture of its own at every size, whole inside its box.
TEST(Pictograms, EverySymbolIndexIsAPictureOfItsOwnInsideItsBox)
{
    for (int size : {32, 48, 64}) {
        // A new set for each size, since a picture has to differ from the others of its own size.
        QSet<QByteArray> seen;
        for (int index = 0; index < DialogSymbolCount; ++index) {
            const QImage image = DialogSymbol(index, size).convertToFormat(QImage::Format_ARGB32);
            // The least ink grows with the area, in whole numbers: more than 170 pixels at 32, 384
            // at 48 and 682 at 64.
            EXPECT_GT(InkPixels(image), size * size / 6) << "index " << index << " at " << size;
            const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
            EXPECT_FALSE(seen.contains(bytes)) << "index " << index << " at " << size << " repeats another index";
            seen.insert(bytes);
            // Sums the inked pixels along all four borders. The corners are visited twice, which
            // does no harm because the sum has to be 0. An alpha of up to 128 is tolerated here.
            int edge = 0;
            for (int i = 0; i < size; ++i)
                for (QPoint p : {QPoint(i, 0), QPoint(i, size - 1), QPoint(0, i), QPoint(size - 1, i)})
                    edge += qAlpha(image.pixel(p)) > 128;
            EXPECT_EQ(edge, 0) << "index " << index << " at " << size << " is cut at the edge of its box";
        }
    }
    // The count is one past the last valid index: such an index must give an image without ink and
    // not fail.
    EXPECT_EQ(InkPixels(DialogSymbol(DialogSymbolCount, 32)), 0);
}

TEST(ResBitmaps, CachedByUpperCaseNameUnknownNamesRaise)
{
    const QImage& upper = GetResBitmap(QStringLiteral("BBOK"));
    const QImage& lower = GetResBitmap(QStringLiteral("bbok"));
    // Compares addresses, not pixels: both spellings must lead to the same stored image.
    EXPECT_EQ(&upper, &lower);
    EXPECT_EQ(upper.size(), QSize(18, 18));
    for (const char* name : {"BM_EXIT", "BM_BACK", "BM_HELP", "BBCANCEL", "BBHELP", "BBYES", "BBNO", "BBCLOSE",
                             "BBABORT", "BBRETRY", "BBIGNORE", "BBALL"})
        EXPECT_FALSE(GetResBitmap(QString::fromLatin1(name)).isNull()) << name;
    try {
        GetResBitmap(QStringLiteral("BM_NOTHING"));
        // Reached when the lookup returns normally, so a missing exception fails the test.
        ADD_FAILURE();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ressource BM_NOTHING nicht gefunden"));
    }
    // Asks again in lower case after the failed lookup above. Had that one left an entry under the
    // upper-case name, this call would return it and not throw.
    EXPECT_THROW(GetResBitmap(QStringLiteral("bm_nothing")), EResNotFound);
}

} // namespace
