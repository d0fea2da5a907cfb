// Graphic font files: golden bytes, round trips, damaged input and the character-to-slot table.
#include "graphicfont_support.h"

#include "common/test_support.h"
#include "foundation/errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace gftest;
using fwktest::hex;

namespace {

// 10-byte extended floats, worked out by hand: mantissa with explicit leading bit, then exponent + 16383.
const char* const Ext0 = "00 00 00 00 00 00 00 00 00 00";
const char* const Ext2 = "00 00 00 00 00 00 00 80 00 40";
const char* const Ext3 = "00 00 00 00 00 00 00 C0 00 40";
const char* const Ext10 = "00 00 00 00 00 00 00 A0 02 40";
const char* const Ext25 = "00 00 00 00 00 00 00 C8 03 40";
const char* const Ext50 = "00 00 00 00 00 00 00 C8 04 40";
const char* const Ext100 = "00 00 00 00 00 00 00 C8 05 40";

QByteArray lengthTag(int n)
{
    // Smallest integer kind: 8-bit up to 127, else 16-bit (the test pictures are small).
    if (n <= 127)
        return fwktest::bytes({0x02, n});
    return fwktest::bytes({0x03, n & 0xFF, n >> 8});
}

// Two glyphs: "A" 4 × 2 named "a.png", cut 25 % left; "B" 2 × 2 unnamed, base line 50 %, cut 10 % right.
struct TTwoGlyphFont {
    QByteArray png1 = glyphPng(4, 2);
    QByteArray png2 = glyphPng(2, 2, Qt::red);
    std::unique_ptr<TGraphicFont> font = std::make_unique<TGraphicFont>();

    TTwoGlyphFont()
    {
        auto first = glyph(png1, 0, 25, 0);
        // The name as read from a file: no file of that name is looked for.
        font->SetCharInfo(0, std::move(first));
        font->SetCharInfo(1, glyph(png2, 50, 0, 10));
        font->CalcMetrics();
    }

    QByteArray golden() const
    {
        QByteArray g = hex("06 07 40 40 51 4D 42 40 40") + hex("02 01") + hex("05") + hex(Ext3) + hex("05") + hex(Ext2)
                       + hex("05") + hex(Ext100) + hex("05") + hex(Ext10);
        // Slot 0: empty name as a wide string of length 0, floats, count, raw bytes.
        g += hex("09") + hex("12 00 00 00 00") + hex("05") + hex(Ext0) + hex("05") + hex(Ext25) + hex("05") + hex(Ext0)
             + lengthTag(int(png1.size())) + png1;
        g += hex("09") + hex("12 00 00 00 00") + hex("05") + hex(Ext50) + hex("05") + hex(Ext0) + hex("05") + hex(Ext10)
             + lengthTag(int(png2.size())) + png2;
        g += QByteArray(88, char(0x08));
        g += hex("06 07 40 40 45 4F 46 40 40");
        return g;
    }
};

} // namespace

TEST(GraphicFontFile, WritesTheGoldenBytesAndReadsThemBackIdentically)
{
    TTwoGlyphFont f;
    EXPECT_FLOAT_EQ(f.font->AvgWidth(), 3);
    EXPECT_FLOAT_EQ(f.font->MaxHeight(), 2);
    const QByteArray written = fontBytes(*f.font);
    EXPECT_EQ(written.toHex(' '), f.golden().toHex(' '));

    bool ok = false;
    auto back = readFont(written, ok);
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(back->AvgWidth(), 3);
    EXPECT_FLOAT_EQ(back->MaxHeight(), 2);
    EXPECT_FLOAT_EQ(back->FSpaceSize, 100);
    EXPECT_FLOAT_EQ(back->FCharSpace, 10);
    ASSERT_TRUE(back->CharInfo(0) && back->CharInfo(1));
    EXPECT_EQ(back->CharInfo(0)->Stream(), f.png1);
    EXPECT_FLOAT_EQ(back->CharInfo(0)->FLOffset, 25);
    EXPECT_FLOAT_EQ(back->CharInfo(1)->FBaseLine, 50);
    EXPECT_FLOAT_EQ(back->CharInfo(1)->FROffset, 10);
    for (int slot = 2; slot < TGraphicFont::SlotCount; ++slot)
        EXPECT_EQ(back->CharInfo(slot), nullptr) << slot;
    // Reading takes the stored metrics; writing again gives the same bytes.
    EXPECT_EQ(fontBytes(*back), written);
}

TEST(GraphicFontFile, SaveAndLoadThroughTheFolderKeepNamesAndBytes)
{
    QTemporaryDir dir;
    TTwoGlyphFont f;
    f.font->SetFilename(QStringLiteral("Zwei.Glyphen"));
    f.font->CharInfo(0)->SetFilename(QStringLiteral("a.png"));
    f.font->SaveToFile(dir.path());

    TGraphicFont loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.path(), QStringLiteral("Zwei.Glyphen")));
    EXPECT_EQ(loaded.Filename(), QStringLiteral("Zwei.Glyphen"));
    EXPECT_EQ(loaded.CharInfo(0)->Filename(), QStringLiteral("a.png"));
    EXPECT_EQ(loaded.CharInfo(1)->Stream(), f.png2);
    EXPECT_EQ(loaded.NoCharIdx(), -1);
    // A second save of the loaded font gives the same file.
    QFile first(dir.filePath(QStringLiteral("Zwei.Glyphen.qmb")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = first.readAll();
    first.close();
    loaded.SaveToFile(dir.path());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), firstBytes);
}

TEST(GraphicFontFile, AGlyphOfNoBytesIsFollowedByNormalOnes)
{
    auto font = std::make_unique<TGraphicFont>();
    font->SetCharInfo(3, std::make_unique<TGFCharInfo>());
    const QByteArray png = glyphPng(6, 9);
    font->SetCharInfo(4, glyph(png, 10));
    bool ok = false;
    auto back = readFont(fontBytes(*font), ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(back->CharInfo(3), nullptr);
    EXPECT_TRUE(back->CharInfo(3)->Stream().isEmpty());
    ASSERT_NE(back->CharInfo(4), nullptr);
    EXPECT_EQ(back->CharInfo(4)->Stream(), png);
    EXPECT_FLOAT_EQ(back->CharInfo(4)->FBaseLine, 10);
}

TEST(GraphicFontFile, AFontWithoutGlyphsStoresNoNaN)
{
    TGraphicFont font;
    font.CalcMetrics();
    EXPECT_EQ(font.AvgWidth(), 0.0f);
    const QByteArray bytes = fontBytes(font);
    // The average follows magic (9 bytes), version (2) and the float tag.
    EXPECT_EQ(bytes.mid(12, 10), hex(Ext0));
}

TEST(GraphicFontFile, WrongMagicVersionOrEndMarkerAnswerFalse)
{
    TTwoGlyphFont f;
    const QByteArray good = fontBytes(*f.font);
    struct Case {
        const char* what;
        qsizetype offset;
        char value;
    } const cases[] = {
        {"magic", 3, 'X'},
        {"version 2", 10, 2},
        {"end marker", good.size() - 2, 'X'},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        bad[c.offset] = c.value;
        bool ok = true;
        auto font = readFont(bad, ok);
        EXPECT_FALSE(ok) << c.what;
        if (c.offset < 12) {
            EXPECT_EQ(font->GetFirstChar(), nullptr) << c.what << ": nothing is read after the head";
        }
    }
}

TEST(GraphicFontFile, ShortOrDamagedInputRaisesTheReadError)
{
    TTwoGlyphFont f;
    const QByteArray good = fontBytes(*f.font);
    for (qsizetype n = 0; n < good.size(); ++n) {
        bool ok = true;
        EXPECT_THROW(readFont(good.left(n), ok), EReadError) << "prefix of " << n << " bytes";
    }
    // A wrong tag where the version stands, a negative count, a count beyond the bytes left.
    const qsizetype countAt = 11 + 4 * 11 + 1 + 5 + 3 * 11;
    const QByteArray countTag = lengthTag(int(f.png1.size()));
    ASSERT_EQ(good.mid(countAt, countTag.size()), countTag);
    struct Case {
        const char* what;
        qsizetype offset;
        QByteArray replacement;
    } const cases[] = {
        {"string tag for the version", 9, hex("06")},
        {"negative count", countAt, hex("03 FF FF")},
        {"count beyond the end", countAt, hex("04 FF FF FF 7F")},
        {"64-bit count beyond the end", countAt, hex("13 FF FF FF FF FF FF FF 7F")},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        bad.replace(c.offset, c.offset == 9 ? 1 : countTag.size(), c.replacement);
        bool ok = true;
        EXPECT_THROW(readFont(bad, ok), EReadError) << c.what;
    }
    // Any single flipped byte reads, answers False or raises the read error; nothing else.
    for (qsizetype i = 0; i < good.size(); ++i) {
        QByteArray bad = good;
        bad[i] = char(~uint8_t(bad[i]));
        bool ok = false;
        try {
            readFont(bad, ok);
        } catch (const EReadError&) {
        }
    }
}

TEST(GraphicFontFile, AGlyphRecordNeverLoadsALocalFileOfItsName)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("local.png"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(glyphPng(5, 5));
    file.close();

    TGraphicFont font;
    auto empty = std::make_unique<TGFCharInfo>();
    font.SetCharInfo(0, std::move(empty));
    QByteArray bytes = fontBytes(font);
    // Put the local path in the record as its file name.
    const QByteArray name = local.toLatin1();
    bytes.replace(bytes.indexOf(hex("09 12 00 00 00 00")) + 1, 5, hex("06") + QByteArray(1, char(name.size())) + name);
    bool ok = false;
    auto back = readFont(bytes, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->CharInfo(0)->Filename(), local);
    EXPECT_TRUE(back->CharInfo(0)->Stream().isEmpty());
    // The editors' way of naming an empty glyph still takes the file.
    back->CharInfo(0)->SetFilename(local);
    EXPECT_FALSE(back->CharInfo(0)->Stream().isEmpty());
}

TEST(GraphicFontFile, CharactersMapToSlots)
{
    QTemporaryDir dir;
    auto upperOnly = std::make_unique<TGraphicFont>();
    auto lowerOnly = std::make_unique<TGraphicFont>();
    for (int slot = 0; slot <= 28; ++slot) {
        upperOnly->SetCharInfo(slot, glyph(glyphPng(2, 2)));
        lowerOnly->SetCharInfo(slot + 42, glyph(glyphPng(2, 2)));
    }
    lowerOnly->SetCharInfo(89, glyph(glyphPng(2, 2)));
    lowerOnly->SetFilename(QStringLiteral("lower"));
    lowerOnly->SaveToFile(dir.path());
    TGraphicFont lowerLoaded;
    ASSERT_TRUE(lowerLoaded.LoadFromFile(dir.path(), QStringLiteral("lower")));
    ASSERT_EQ(lowerLoaded.NoCharIdx(), 89);

    struct Case {
        QChar ch;
        int upperOnly;
        int lowerLoaded;
        int lowerCreated; // created empty: slot 89 filled, but no missing-character slot until loaded
    } const cases[] = {
        {QLatin1Char('A'), 0, 42, 42},  {QLatin1Char('z'), 25, 67, 67},  {QChar(0x00DC), 28, 70, 70}, // "Ü"
        {QChar(0x00E4), 26, 68, 68},                                                                  // "ä"
        {QChar(0x00DF), -1, 89, -1},                                 // "ß" has no partner
        {QLatin1Char('7'), -1, 89, -1},                              // an empty slot
        {QLatin1Char('?'), -1, 89, 89}, {QChar(0x00E9), -1, -1, -1}, // "é"
        {QChar(0x20AC), -1, -1, -1},                                 // "€"
        {QLatin1Char(' '), -1, -1, -1}, {QLatin1Char('\t'), -1, -1, -1}, {QLatin1Char('\n'), -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upperOnly->GetIdxOfChar(c.ch), c.upperOnly) << QString(c.ch).toStdString();
        EXPECT_EQ(lowerLoaded.GetIdxOfChar(c.ch), c.lowerLoaded) << QString(c.ch).toStdString();
        EXPECT_EQ(lowerOnly->GetIdxOfChar(c.ch), c.lowerCreated) << QString(c.ch).toStdString();
    }
}
