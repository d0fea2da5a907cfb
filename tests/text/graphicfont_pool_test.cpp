// Glyph image cache and the graphic font pool.
#include "graphicfont_support.h"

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
