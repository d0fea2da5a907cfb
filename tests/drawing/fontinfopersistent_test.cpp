// Persistent font info: byte-exact stream forms of every file version, inheritance, style boxes, shared names.
#include "drawing/fontinfopersistent.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/fonthelpers.h"
#include "foundation/zentral.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

using fwktest::hex;
using fwktest::written;

namespace {

void readFrom(TFontInfo& info, const QByteArray& bytes, int fileVersion)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    info.Read(reader, fileVersion);
}

// "Arial", Float 10, not bold, not italic, Int64 FF000000, four flags False.
const char* defaultBytes =
    "06 05 41 72 69 61 6C  05 00 00 00 00 00 00 00 A0 02 40  08 08  13 00 00 00 FF 00 00 00 00  08 08 08 08";

// A recording stand-in for the editors' style combo box.
class TFakeStyleBox : public IFontStyleBox {
public:
    TFontNameItems items;
    int index = -1;
    int noData = -1; // item data that stands for no value; -1 none
    int Count() const override { return int(items.size()); }
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
    int ItemData(int i) const override { return items[i].Family; }
    void SetData(int value) override
    {
        index = -1;
        for (int i = 0; i < Count() && index < 0; ++i)
            if (items[i].Family == value)
                index = i;
        for (int i = 0; i < Count() && index < 0 && noData >= 0; ++i)
            if (items[i].Family == noData)
                index = i;
    }
    void SetItems(const TFontNameItems& newItems) override
    {
        items = newItems;
        index = -1;
    }
};

} // namespace

TEST(FontInfoStream, DefaultFontInfoBytes)
{
    TFontInfo info;
    EXPECT_EQ(written(info), hex(defaultBytes));
    TFontInfo back;
    back.SetName(QStringLiteral("Courier New"));
    back.SetUseColor(true);
    readFrom(back, hex(defaultBytes), 37);
    EXPECT_EQ(back.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(back.Color(), 0xFF000000u);
    EXPECT_FALSE(back.UseColor());
    EXPECT_EQ(written(back), hex(defaultBytes));
}

TEST(FontInfoStream, WriteReadWriteKeepsEveryValueButUnderline)
{
    TFontInfo info;
    info.SetName(QStringLiteral("Times New Roman"));
    info.SetSize(12.5f);
    info.SetStyle({fsBold, fsItalic, fsUnderline});
    info.SetColor(0x80102030);
    info.SetUseName(true);
    info.SetUseStyle(true);
    const QByteArray first = written(info);
    EXPECT_EQ(first, hex("06 0F 54 69 6D 65 73 20 4E 65 77 20 52 6F 6D 61 6E  05 00 00 00 00 00 00 00 C8 02 40  09 09"
                         "  13 30 20 10 80 00 00 00 00  09 08 09 08"));
    TFontInfo back;
    readFrom(back, first, 37);
    EXPECT_EQ(back.Size(), 12.5f);
    EXPECT_EQ(back.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(back.Color(), 0x80102030u);
    EXPECT_TRUE(back.UseName() && back.UseStyle() && !back.UseSize() && !back.UseColor());
    EXPECT_EQ(written(back), first);
    // A colour below alpha 128 takes the Integer form.
    info.SetColor(0x7F000000);
    EXPECT_EQ(written(info).mid(30, 5), hex("04 00 00 00 7F"));
}

TEST(FontInfoStream, FontsReadWithTheSameNameShareIt)
{
    // A layout of many fields in a few fonts holds each name once, not once a field.
    TFontInfo a, b, other;
    readFrom(a, hex(defaultBytes), 37);
    TFontInfo times;
    times.SetName(QStringLiteral("Times New Roman"));
    readFrom(other, written(times), 37);
    readFrom(b, hex(defaultBytes), 37);
    EXPECT_EQ(b.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(other.Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(a.Name().constData(), b.Name().constData());
    // Changing one changes no other.
    a.SetName(QStringLiteral("Liberation Sans"));
    EXPECT_EQ(b.Name(), QStringLiteral("Arial"));
}

TEST(FontInfoStream, OlderVersionsStoreIntegersAndPlatformColours)
{
    struct Case {
        const char* colour;
        TARGB expected;
    };
    for (const Case c : {Case{"04 FF FF FF 10", 0u}, Case{"02 00", 0xFF000000u}, Case{"04 FF 80 00 00", 0xFFFF8000u}}) {
        TFontInfo info;
        readFrom(info, hex("06 05 41 72 69 61 6C  02 0C  09 08") + hex(c.colour) + hex("09 08 08 09"), 12);
        EXPECT_EQ(info.Size(), 12);
        EXPECT_EQ(info.Style(), TFontStyles{fsBold});
        EXPECT_EQ(info.Color(), c.expected);
        EXPECT_TRUE(info.UseName() && info.UseColor() && !info.UseSize());
    }
    // The older font record: name, Integer size, Integer colour, then the style; the flags stay.
    TFontInfo info;
    info.SetUseSize(true);
    QByteArray data = hex("06 05 41 72 69 61 6C  02 09  03 FF 00  08 09");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    info.ReadAsFont(reader);
    EXPECT_EQ(info.Size(), 9);
    EXPECT_EQ(info.Color(), 0xFFFF0000u);
    EXPECT_EQ(info.Style(), TFontStyles{fsItalic});
    EXPECT_TRUE(info.UseSize());
}

TEST(FontInfoStream, ReadFollowsTheFileVersionOfTheLayout)
{
    QByteArray data = hex("06 05 41 72 69 61 6C  02 0C  09 08  02 00  09 08 08 09");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    TFileVersionGuard version(12, 12);
    TFontInfo info;
    info.Read(reader);
    EXPECT_EQ(info.Size(), 12);
    EXPECT_EQ(info.Color(), 0xFF000000u);
}

TEST(FontInfoStream, BadInputIsAReadError)
{
    TFontInfo info;
    // Cut short, and the wrong kind of value where the size belongs.
    EXPECT_THROW(readFrom(info, hex(defaultBytes).left(12), 37), EReadError);
    EXPECT_THROW(readFrom(info, hex("06 05 41 72 69 61 6C  09"), 37), EReadError);
    EXPECT_THROW(
        readFrom(info, hex("06 05 41 72 69 61 6C  05 00 00 00 00 00 00 00 A0 02 40  08 08  02 00 08 08 08"), 12),
        EReadError);
}

TEST(FontInfoInheritance, CurrentOverridesParentWhereItsFlagsSaySo)
{
    TFontInfo parent;
    parent.SetName(QStringLiteral("Times New Roman"));
    parent.SetSize(20);
    parent.SetColor(0xFF0000FF);
    parent.SetUseName(true);
    TFontInfo current;
    current.SetSize(8);
    current.SetColor(0xFFFF0000);
    // No flags: a copy of the parent, flags included.
    TFontInfo copy(&current, &parent);
    EXPECT_EQ(copy.Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(copy.Size(), 20);
    EXPECT_TRUE(copy.UseName());
    EXPECT_EQ(copy.FontClass(), fcRoman);
    current.SetUseSize(true);
    current.SetUseColor(true);
    copy.Change(&current, &parent);
    EXPECT_EQ(copy.Size(), 8);
    EXPECT_EQ(copy.Color(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(copy.EmHeight(), 8 * 254.f / 72.f);
    EXPECT_EQ(current.CurrentColor(&parent), 0xFFFF0000u);
    current.SetUseColor(false);
    EXPECT_EQ(current.CurrentColor(&parent), 0xFF0000FFu);
    // Assign from a plain description clears the flags; from a font info copies them.
    TGPFontInfo plain;
    copy.Assign(&plain);
    EXPECT_FALSE(copy.UseName());
    copy.Assign(&parent);
    EXPECT_TRUE(copy.UseName());
    // Handing own values on goes through the setters, so the colour event fires.
    TGPFontInfo target;
    int calls = 0;
    target.OnColorChanged = [&](TGPFontInfo*) { ++calls; };
    current.SetUseColor(true);
    current.UpdateFontInfo(&target);
    EXPECT_EQ(target.Size(), 8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target.Name(), QStringLiteral("Arial"));
}

TEST(FontInfoStyles, StyleBoxesFollowTheFamily)
{
    TFakeStyleBox box;
    EXPECT_TRUE(TFontInfo::SetStyles(box, TFontStyles{fsBold}));
    EXPECT_EQ(box.index, -1);
    FillFontStyles(QStringLiteral("Arial"), box.items);
    EXPECT_FALSE(TFontInfo::SetStyles(box, TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(box.index, 3);
    TFontStyles styles{fsUnderline};
    TFontInfo::GetStyles(box, styles);
    EXPECT_EQ(styles, (TFontStyles{fsBold, fsItalic}));
    // A family with a regular face only: the regular item chosen by the bold bit stays.
    FillFontStyles(QStringLiteral("DejaVu Math TeX Gyre"), box.items);
    EXPECT_FALSE(TFontInfo::SetStyles(box, TFontStyles{fsItalic}));
    EXPECT_EQ(box.index, 0);
    // Nothing matches and the box has no no-data item: it falls back to the first item.
    EXPECT_TRUE(TFontInfo::SetStyles(box, TFontStyles{fsBold}));
    EXPECT_EQ(box.index, 0);

    TFontInfo info;
    FillFontStyles(QStringLiteral("Arial"), box.items);
    box.index = 2; // italic
    info.ChangeFont(QStringLiteral("Courier New"), box);
    EXPECT_EQ(info.Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(box.items.size(), 4);
    EXPECT_EQ(box.index, 2);
    EXPECT_EQ(info.Style(), TFontStyles{fsItalic});
}

TEST(FontInfoStyles, OldLineHeightIsOnePlusTheInternalLeading)
{
    TFontInfo info;
    info.SetSize(72); // a logical height of 254: ascent 230, descent 54 -> internal leading 30
    EXPECT_FLOAT_EQ(info.GetOldLineHeight(), 1 + 30.f / 284.f);
}
