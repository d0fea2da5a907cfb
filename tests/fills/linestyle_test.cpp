// Line styles and the line style box's state: the record, pens and drawing, the box's rules and its list entries.
#include "fills/lines/linestyle.h"
#include "fills/lines/linestylebox.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QPainter>

using fwktest::hex;
using namespace fillstest;

namespace {

// Counts the box's callbacks.
struct BoxFixture {
    BoxFixture()
    {
        box.OnChanged = [this] { ++changed; };
        box.OnControlsChanged = [this] { ++controls; };
        box.OnInvalidate = [this] { ++repaints; };
    }
    TLineStyleBoxState box;
    int changed = 0;
    int controls = 0;
    int repaints = 0;
};

QImage entry(const TLineStyleBoxState& box, int index, bool open, bool selected)
{
    QImage image(120, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter canvas(&image);
    box.DrawEntry(canvas, index, TRect{0, 0, 120, 18}, open, selected);
    return image;
}

} // namespace

TEST(LineStyle, GoldenRecordPenAndDrawing)
{
    const TLineStyle style(0xFF000000, 10.0f, edsDash21, true);
    // Used, the colour in the 8-byte form, the width as an extended float, the dash style.
    const QByteArray record = hex("09  13 000000FF00000000  05 00000000000000A0 0240  02 02");
    EXPECT_EQ(bytesOf(style).toHex(), record.toHex());
    std::unique_ptr<TLineStyle> back;
    EXPECT_TRUE(readAll(record, [&](TReader& r) { back = std::make_unique<TLineStyle>(r); }));
    EXPECT_TRUE(back->Used());
    EXPECT_EQ(back->Color(), 0xFF000000u);
    EXPECT_FLOAT_EQ(back->Width(), 10.0f);
    EXPECT_EQ(back->Style(), edsDash21);
    EXPECT_EQ(bytesOf(*back), record);
    // A translucent colour takes the 4-byte form; a damaged style is kept and drawn solid.
    const QByteArray damaged = hex("08  04 563412 10  05 0000000000000080 FF3F  02 63");
    EXPECT_TRUE(readAll(damaged, [&](TReader& r) { back->Read(r); }));
    EXPECT_EQ(back->Color(), 0x10123456u);
    EXPECT_EQ(back->Style(), edsSolid);
    EXPECT_EQ(bytesOf(*back), damaged);
    EXPECT_EQ(bytesOf(TLineStyle(back.get())), damaged);

    const auto pen = style.CreatePen();
    EXPECT_EQ(pen->GetColor(), 0xFF000000u);
    EXPECT_FLOAT_EQ(pen->GetWidth(), 10.0f);
    EXPECT_EQ(pen->ExtDashStyle(), edsDash21);
    TGPExtPen other(Red, 1);
    TLineStyle(Blue, 4, edsDot, false).SetPen(&other);
    EXPECT_EQ(other.GetColor(), Blue);
    EXPECT_EQ(other.ExtDashStyle(), edsDot);

    // Draw ignores Used: the owners test it.
    const TLineStyle unused(Blue, 6, edsSolid, false);
    TGPGraphicsPath path;
    path.AddLine(10, 20, 90, 20);
    Canvas canvas(100, 40);
    unused.Draw(&canvas.g, &path);
    EXPECT_TRUE(near(canvas.at(50, 20), Blue));
    EXPECT_EQ(canvas.at(50, 30), White);
}

TEST(LineStyleBox, StartsSwitchedOffAndSetInfosKeepsTheUsedFlag)
{
    BoxFixture f;
    EXPECT_FALSE(f.box.LineUsed());
    EXPECT_EQ(f.box.LineColor(), 0xFF000000u);
    EXPECT_FLOAT_EQ(f.box.LineWidth(), 1.0f);
    EXPECT_EQ(f.box.ListIndex(), 0);
    EXPECT_FALSE(f.box.ControlsEnabled());

    f.box.SetInfos(Red, 25.0f, edsDash31);
    EXPECT_FALSE(f.box.LineUsed());
    EXPECT_EQ(f.box.ListIndex(), 0);
    EXPECT_DOUBLE_EQ(f.box.SpinPosition(), 2.5);
    EXPECT_EQ(f.box.LineStyle(), edsDash31);
    EXPECT_EQ(f.changed, 0);

    const TLineStyle used(Blue, 5.0f, edsDot, true);
    f.box.SetInfos(&used);
    EXPECT_TRUE(f.box.LineUsed());
    EXPECT_TRUE(f.box.ControlsEnabled());
    EXPECT_EQ(f.box.ListIndex(), int(edsDot) + 1);
    EXPECT_EQ(TLineStyleBoxState::EntryData(f.box.ListIndex()), int(edsDot));
    TLineStyle out(0, 0, edsSolid, false);
    f.box.GetInfos(&out);
    EXPECT_EQ(bytesOf(out), bytesOf(used));
    EXPECT_EQ(f.changed, 0);

    // Setters act only on a change; the style and used flag do not repaint.
    const int repaints = f.repaints;
    f.box.SetLineStyle(edsDot);
    f.box.SetLineStyle(edsDash33);
    EXPECT_EQ(f.box.ListIndex(), int(edsDash33) + 1);
    EXPECT_EQ(f.repaints, repaints);
    f.box.SetLineWidth(33);
    EXPECT_DOUBLE_EQ(f.box.SpinPosition(), 3.3);
    EXPECT_EQ(f.repaints, repaints + 1);
    f.box.SetLineColor(Blue);
    EXPECT_EQ(f.repaints, repaints + 1);
    f.box.SetLineUsed(false);
    EXPECT_EQ(f.box.ListIndex(), 0);
    EXPECT_EQ(f.changed, 0);
}

TEST(LineStyleBox, TheFirstEntrySwitchesTheLineOffAndKeepsTheStyle)
{
    BoxFixture f;
    f.box.StyleSelected(5);
    EXPECT_TRUE(f.box.LineUsed());
    EXPECT_EQ(f.box.LineStyle(), TExtDashStyle(4));
    EXPECT_TRUE(f.box.ControlsEnabled());
    EXPECT_EQ(f.changed, 1);
    f.box.StyleSelected(0);
    EXPECT_FALSE(f.box.LineUsed());
    EXPECT_FALSE(f.box.ControlsEnabled());
    EXPECT_EQ(f.box.LineStyle(), TExtDashStyle(4));
    EXPECT_EQ(f.box.ListIndex(), 0);
    EXPECT_EQ(f.changed, 2);
    // Entries past the list are not the user's.
    f.box.StyleSelected(LineStyleBoxEntryCount);
    EXPECT_EQ(f.changed, 2);
}

TEST(LineStyleBox, TheSpinControlStopsAtItsEndsAndTheColourButtonAsksTheOwner)
{
    BoxFixture f;
    f.box.WidthChanged(0.01);
    EXPECT_FLOAT_EQ(f.box.LineWidth(), 1.0f);
    EXPECT_EQ(f.changed, 0); // 0.1 mm is what it had
    f.box.WidthChanged(9.0);
    EXPECT_FLOAT_EQ(f.box.LineWidth(), 50.0f);
    EXPECT_DOUBLE_EQ(f.box.SpinPosition(), 5.0);
    EXPECT_EQ(f.changed, 1);
    f.box.WidthChanged(1.5);
    EXPECT_FLOAT_EQ(f.box.LineWidth(), 15.0f);
    EXPECT_EQ(f.changed, 2);

    // Without OnBtnClick a click does nothing.
    f.box.ColorClicked();
    EXPECT_EQ(f.changed, 2);
    f.box.SetLineColor(0x80112233);
    TColor asked = 0;
    uint8_t askedAlpha = 0;
    f.box.OnBtnClick = [&](TColor& color, uint8_t& alpha, bool& changed) {
        asked = color;
        askedAlpha = alpha;
        color = 0x000000FF; // red as a Windows colour
        alpha = 0xC0;
        changed = true;
    };
    f.box.ColorClicked();
    EXPECT_EQ(asked, 0x00332211u);
    EXPECT_EQ(askedAlpha, 0x80);
    EXPECT_EQ(f.box.LineColor(), 0xC0FF0000u);
    EXPECT_EQ(f.changed, 3);
    // The owner cancelled.
    f.box.OnBtnClick = [](TColor&, uint8_t&, bool& changed) { changed = false; };
    f.box.ColorClicked();
    EXPECT_EQ(f.box.LineColor(), 0xC0FF0000u);
    EXPECT_EQ(f.changed, 3);
}

TEST(LineStyleBox, ListEntriesShowTheirLineOnTheRightGround)
{
    TLineStyleBoxState box;
    // No line: white with its label.
    const QImage none = entry(box, 0, true, true);
    EXPECT_EQ(countNear(none, 0xFFFF00FF, 0), 0);
    EXPECT_GT(countNear(none, Black, 60), 5);

    // The open list: the selected entry on the highlight colour with a light line, the others black on white.
    const QImage selected = entry(box, 1, true, true);
    EXPECT_TRUE(near(TARGB(selected.pixel(1, 1)), 0xFF0078D7));
    EXPECT_TRUE(near(TARGB(selected.pixel(60, 9)), White, 40));
    const QImage plain = entry(box, 1, true, false);
    EXPECT_EQ(TARGB(plain.pixel(1, 1)), White);
    EXPECT_TRUE(near(TARGB(plain.pixel(60, 9)), Black, 40));
    EXPECT_EQ(TARGB(plain.pixel(60, 3)), White);

    // The closed box: a white line shows on black, a dark one on white; the width in grey over it.
    box.SetInfos(White, 15, edsSolid);
    const QImage bright = entry(box, 1, false, false);
    EXPECT_EQ(TARGB(bright.pixel(1, 1)), Black);
    EXPECT_EQ(TARGB(bright.pixel(5, 9)), White);
    box.SetInfos(0xFF000080, 15, edsSolid);
    const QImage dark = entry(box, 1, false, false);
    EXPECT_EQ(TARGB(dark.pixel(1, 1)), White);
    EXPECT_TRUE(near(TARGB(dark.pixel(5, 9)), 0xFF000080));
    EXPECT_GT(countNear(dark, Grey, 30), 5);
}
