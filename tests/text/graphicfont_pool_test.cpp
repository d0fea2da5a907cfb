// Glyph image cache and the graphic font pool.
#include "graphicfont_support.h"

#include "platform/gdiplus/gpgraphics.h"
#include "tests/common/test_support.h"
#include "text/graphicfonts/graphicfontspool.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace gftest;

TEST(GraphicFontCache, TheHundredAndFirstImageEvictsTheOldestAndFreeingKeepsNoReference)
{
    std::vector<std::unique_ptr<TGFCharInfo>> glyphs;
    for (int i = 0; i < TGFCharPool::MaxImages + 1; ++i)
        glyphs.push_back(glyph(glyphPng(3 + i % 5, 7)));
    TGFCharPool* pool = GFCharPool();
    for (auto& g : glyphs)
        ASSERT_NE(g->CharImage(), nullptr);
    EXPECT_EQ(pool->Count(), TGFCharPool::MaxImages);
    EXPECT_EQ(glyphs[0]->Image(), nullptr);
    EXPECT_EQ(pool->IndexOfCharInfo(glyphs[0].get()), -1);
    EXPECT_FLOAT_EQ(glyphs[0]->GetImgWidth(), 3); // known without decoding again
    EXPECT_EQ(glyphs[0]->Image(), nullptr);
    EXPECT_EQ(pool->IndexOfCharInfo(glyphs.back().get()), 0);
    // Freeing a cached glyph removes its entry.
    const int count = pool->Count();
    glyphs.back().reset();
    EXPECT_EQ(pool->Count(), count - 1);
    glyphs.clear();
    EXPECT_EQ(pool->Count(), 0);

    // A cache freed first clears the glyphs' pictures, so freeing them later touches nothing.
    auto g = glyph(glyphPng(4, 4));
    {
        TGFCharPool local;
        ASSERT_NE(local.GetImage(g.get()), nullptr);
        EXPECT_NE(g->Image(), nullptr);
    }
    EXPECT_EQ(g->Image(), nullptr);
}

TEST(GraphicFontCache, BytesThatAreNoPictureStayAndTheGlyphIsNotUsable)
{
    const QByteArray metafile("\xD7\xCD\xC6\x9A\x00\x00garbage", 14);
    auto bad = glyph(metafile);
    EXPECT_EQ(bad->CharImage(), nullptr);
    EXPECT_FALSE(bad->Usable());
    EXPECT_EQ(bad->Stream(), metafile);
    auto topBase = glyph(glyphPng(4, 4), 100);
    EXPECT_FALSE(topBase->Usable());
}

namespace {

// A metafile glyph: a red rectangle over its whole frame of side hundredths of a millimetre (the reference device
// has 3.2 pixels to the millimetre).
QByteArray metafileGlyph(int side)
{
    auto le = [](QByteArray& out, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char(i < 8 ? (value >> (8 * i)) & 0xFF : 0)); // wider fields: zeros past 64 bits
    };
    auto record = [&](uint32_t type, std::initializer_list<uint32_t> values) {
        QByteArray r;
        le(r, type, 4);
        le(r, 8 + 4 * values.size(), 4);
        for (uint32_t v : values)
            le(r, v, 4);
        return r;
    };
    // A red brush selected, then the rectangle, then the end.
    const QByteArray body = record(39, {1, 0, 0x000000FF, 0}) + record(37, {1})
                            + record(43, {0, 0, uint32_t(side * 32LL / 1000), uint32_t(side * 32LL / 1000)})
                            + record(14, {0, 16, 20});
    QByteArray header;
    le(header, 1, 4);
    le(header, 88, 4);
    for (int k = 0; k < 2; ++k)
        for (uint32_t v : {0u, 0u, uint32_t(side), uint32_t(side)})
            le(header, v, 4);
    le(header, 0x464D4520, 4);
    le(header, 0x10000, 4);
    le(header, 88 + body.size(), 4);
    le(header, 5, 4);
    le(header, 4, 2);
    le(header, 0, 2);
    le(header, 0, 12);
    for (uint32_t v : {1024u, 768u, 320u, 240u})
        le(header, v, 4);
    return header + body;
}

} // namespace

TEST(GraphicFontCache, MetafileGlyphsAreMeasuredByTheirFrameAndDrawnAtTheSizeShown)
{
    TGFCharPool* pool = GFCharPool();
    const qint64 before = pool->Bytes();
    // A frame of 10 m a side: its own size is fitted into 2000 pixels, as when it was played whole.
    auto huge = glyph(metafileGlyph(1'000'000));
    ASSERT_TRUE(huge->IsMetafile());
    EXPECT_TRUE(huge->Usable());
    EXPECT_FLOAT_EQ(huge->GetImgWidth(), 2000);
    EXPECT_FLOAT_EQ(huge->GetImgHeight(), 2000);
    EXPECT_EQ(huge->Image(), nullptr); // measured, not drawn
    EXPECT_EQ(pool->Bytes(), before);

    // Drawn 30 x 40 pixels large on a page: played at that size, which is all the cache holds of it.
    QImage page(200, 100, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        TGPGraphics g(&page);
        huge->Draw(g, TGPRectF(10, 10, 30, 40));
        g.ScaleTransform(2, 2); // the same rectangle shown twice as large
        huge->Draw(g, TGPRectF(40, 5, 30, 40));
    }
    ASSERT_NE(huge->Image(), nullptr);
    EXPECT_EQ(huge->Image()->GetWidth(), 60u);
    EXPECT_EQ(huge->Image()->GetHeight(), 80u);
    EXPECT_EQ(pool->Bytes() - before, 60 * 80 * 4);
    EXPECT_EQ(page.pixelColor(25, 30), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(110, 50), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(60, 50), QColor(Qt::white));
    fwktest::savePng(page, QStringLiteral("graphicfont_metafile_glyph_shown.png"));

    // Its own size is still there for whoever asks for the picture itself.
    TGPImage* own = huge->CharImage();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetWidth(), 2000u);
    huge.reset();
    EXPECT_EQ(pool->Bytes(), before);
}

TEST(GraphicFontCache, HoldsAtMostItsBytesButAlwaysTheNewestPicture)
{
    TGFCharPool pool;
    // 1 MiB each: more than the cache's bytes before its count.
    std::vector<std::unique_ptr<TGFCharInfo>> glyphs;
    for (int i = 0; i < 80; ++i)
        glyphs.push_back(glyph(glyphPng(512, 512, QColor::fromHsv(i * 4, 200, 200))));
    for (auto& g : glyphs) {
        ASSERT_NE(pool.GetImage(g.get()), nullptr);
        EXPECT_LE(pool.Bytes(), TGFCharPool::MaxBytes);
    }
    EXPECT_EQ(pool.Count(), int(TGFCharPool::MaxBytes / (512 * 512 * 4)));
    EXPECT_EQ(pool.IndexOfCharInfo(glyphs.back().get()), 0);
    EXPECT_EQ(glyphs.front()->Image(), nullptr);
    EXPECT_FLOAT_EQ(glyphs.front()->GetImgWidth(), 512);

    // One picture larger than all the cache may hold stays while it is the newest.
    auto big = glyph(glyphPng(4200, 4200));
    ASSERT_NE(pool.GetImage(big.get()), nullptr);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_NE(big->Image(), nullptr);
    ASSERT_NE(pool.GetImage(glyphs[3].get()), nullptr);
    EXPECT_EQ(big->Image(), nullptr);
    EXPECT_EQ(pool.Bytes(), 512 * 512 * 4);
}

TEST(GraphicFontCache, AGlyphThatGoesTakesItsPictureOutOfWhicheverCacheHoldsIt)
{
    // Pools that outlive their glyphs, and a glyph that moves from one pool to another: no entry is left that
    // would write into a freed glyph when its pool goes.
    auto pool = std::make_unique<TGFCharPool>();
    TGFCharPool other;
    auto first = glyph(glyphPng(8, 8));
    auto second = glyph(glyphPng(6, 6));
    ASSERT_NE(pool->GetImage(first.get()), nullptr);
    ASSERT_NE(pool->GetImage(second.get()), nullptr);
    ASSERT_NE(other.GetImage(second.get()), nullptr);
    EXPECT_EQ(pool->IndexOfCharInfo(second.get()), -1);
    EXPECT_EQ(other.IndexOfCharInfo(second.get()), 0);
    first.reset();
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(pool->Bytes(), 0);
    second.reset();
    EXPECT_EQ(other.Count(), 0);

    // A pool that goes first lets its glyphs know.
    auto third = glyph(glyphPng(5, 5));
    ASSERT_NE(pool->GetImage(third.get()), nullptr);
    pool.reset();
    EXPECT_EQ(third->Image(), nullptr);
}

namespace {

void saveFont(const QString& folder, const QString& name, std::initializer_list<int> slotList)
{
    auto font = fontWithSlots(slotList, 10, 20, name);
    font->SaveToFile(folder);
}

QStringList names(const TGraphicsFontsPool& pool)
{
    QStringList result;
    for (const auto& entry : pool.FillStrings())
        result << entry.first;
    return result;
}

} // namespace

TEST(GraphicFontPool, LoadsTheFolderSortedAndFindsNamesInAnyCase)
{
    QTemporaryDir dir;
    saveFont(dir.path(), QStringLiteral("zebra"), {0});
    saveFont(dir.path(), QStringLiteral("Alt.Schrift.v2"), {1, 2});
    saveFont(dir.path(), QStringLiteral("mitte"), {3});
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("mitte.qmb")), dir.filePath(QStringLiteral("Mitte.QMB"))));
    // Not fonts: a broken file is skipped, a foreign one listed without glyphs, others ignored.
    QFile broken(dir.filePath(QStringLiteral("kaputt.qmb")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray::fromHex("0607404051"));
    broken.close();
    QFile foreign(dir.filePath(QStringLiteral("fremd.qmb")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray::fromHex("0603414243"));
    foreign.close();
    QFile other(dir.filePath(QStringLiteral("liesmich.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    TGraphicsFontsPool pool(dir.path());
    EXPECT_EQ(names(pool), (QStringList{QStringLiteral("Alt.Schrift.v2"), QStringLiteral("fremd"),
                                        QStringLiteral("Mitte"), QStringLiteral("zebra")}));
    ASSERT_NE(pool.FindFont(QStringLiteral("ZEBRA")), nullptr);
    EXPECT_NE(pool.FindFont(QStringLiteral("zebra"))->CharInfo(0), nullptr);
    EXPECT_EQ(pool.FindFont(QStringLiteral("alt.schrift.V2"))->Filename(), QStringLiteral("Alt.Schrift.v2"));
    EXPECT_EQ(pool.FindFont(QStringLiteral("fremd"))->GetFirstChar(), nullptr);
    EXPECT_EQ(pool.FindFont(QStringLiteral("kaputt")), nullptr);
    EXPECT_EQ(pool.FindFont(QStringLiteral("zebr")), nullptr);
    EXPECT_EQ(pool.First()->Filename(), QStringLiteral("Alt.Schrift.v2"));
    EXPECT_EQ(pool.LoadFont(QStringLiteral("MITTE")), pool.FindFont(QStringLiteral("Mitte")));

    auto added = std::make_unique<TGraphicFont>();
    added->SetFilename(QStringLiteral("Bogen"));
    TGraphicFont* addedFont = added.get();
    EXPECT_TRUE(pool.AddNewFont(std::move(added)));
    EXPECT_EQ(names(pool).indexOf(QStringLiteral("Bogen")), 1);
    EXPECT_EQ(pool.FindFont(QStringLiteral("bogen")), addedFont);
    auto twin = std::make_unique<TGraphicFont>();
    twin->SetFilename(QStringLiteral("BOGEN"));
    EXPECT_FALSE(pool.AddNewFont(std::move(twin)));
    ASSERT_NE(twin, nullptr); // refused: the caller keeps it
    EXPECT_EQ(pool.Count(), 5);
}

TEST(GraphicFontPool, AnEmptyOrMissingFolderGivesNoFonts)
{
    QTemporaryDir dir;
    for (const QString& folder : {dir.path(), dir.filePath(QStringLiteral("fehlt")), QString()}) {
        TGraphicsFontsPool pool(folder);
        EXPECT_EQ(pool.Count(), 0);
        EXPECT_EQ(pool.First(), nullptr);
        EXPECT_EQ(pool.LoadFont(QStringLiteral("x")), nullptr);
    }
    EXPECT_TRUE(GraphicFontsFolder().endsWith(QStringLiteral("Grafik-Schriften/")));
}
