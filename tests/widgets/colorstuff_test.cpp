// Tests of the colour box and the blend chooser: shown values, button hand-over, layout, events and stored bytes.
#include "widgets/colorstuff.h"

#include "drawing/gpblendfill.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/systemservices.h"
#include "tests/common/test_support.h"
#include "tests/widgets/color_support.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/datacombobox.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

using widgetstest::Picture;

// The width is fixed at 120 but the height is left alone, because the box takes its height from
// its button. A new box has a 30 by 30 button at the right, so its field is 120 - 30 = 90 pixels
// wide, the width the callers pass on.
QImage BoxPicture(TOrvColorBox& box)
{
    box.resize(120, box.height());
    return Picture(box);
}

// Pixels of the field (left of the button) that are nearly white.
int WhitePixelsInField(const QImage& image, int fieldWidth)
{
    // Four pixels are skipped at the edges so that the light lines of the bevel are not counted. A
    // pixel that passes all three comparisons adds 1, as true converts to 1.
    int count = 0;
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < fieldWidth - 4; ++x)
            count += qRed(image.pixel(x, y)) > 230 && qGreen(image.pixel(x, y)) > 230 && qBlue(image.pixel(x, y)) > 230;
    return count;
}

// The largest green value in the field: the text's lightness over a red field.
int BrightestText(const QImage& image, int fieldWidth)
{
    // A pure red field has green 0, so any green found here comes from the text: white text
    // reaches 255, silver text 0xC0. The result means nothing over a field whose own colour
    // contains green.
    int best = 0;
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < fieldWidth - 4; ++x)
            best = std::max(best, qGreen(image.pixel(x, y)));
    return best;
}

using colortest::Near;

// The first half pins the look of a box made in code, the second the look after ReadState. The
// button is a square as high as the box and sits at its right end: 100 - 30 = 70 in the new style,
// 100 - 25 = 75 in the old one.
TEST(ColorBox, NewBoxDefaultsAndLooks)
{
    TOrvColorBox box;
    box.show();
    EXPECT_EQ(box.height(), 30);
    EXPECT_EQ(box.InnerColor(), clWhite);
    EXPECT_EQ(box.InnerAlpha(), 255);
    EXPECT_TRUE(box.NewStyle());
    EXPECT_EQ(box.BevelOuter(), bvRaised);
    EXPECT_EQ(box.BevelInner(), bvLowered);
    EXPECT_EQ(box.BorderWidth(), 1);
    EXPECT_EQ(box.Button()->EnabledIndex(), 18);
    box.resize(100, 30);
    EXPECT_EQ(box.Button()->geometry(), QRect(70, 0, 30, 30));

    // A form that stores no NewStyle gets the 25-pixel look.
    box.ReadState();
    EXPECT_FALSE(box.NewStyle());
    EXPECT_EQ(box.height(), 25);
    EXPECT_EQ(box.Button()->geometry(), QRect(75, 0, 25, 25));
    EXPECT_EQ(box.Button()->DefaultSize(), dsImages18);
}

// A real colour is set first, so the zero has to replace an existing value and not just leave a
// fresh box as it was. The inner alpha reads 255 although the combined value reads 0: no colour is
// marked by clNone, not by the alpha.
TEST(ColorBox, NoColourShowsTheCrossAndReadsZero)
{
    TOrvColorBox box;
    box.SetGPColor(0xFF123456);
    box.SetGPColor(0);
    EXPECT_EQ(box.InnerColor(), clNone);
    EXPECT_EQ(box.InnerAlpha(), 255);
    EXPECT_EQ(box.GPColor(), 0u);
    const QImage image = BoxPicture(box);
    fwktest::savePng(image, QStringLiteral("colorbox_none.png"));
    const int fieldWidth = 120 - 30;
    // The cross is compared with the button face colour as it is at run time, and with a tolerance
    // of 40, because its lines need not hit the middle pixel at full strength.
    const QRgb face = ColorToQColor(clBtnFace).rgb();
    // The diagonals cross in the field's middle; the corners of the field stay light.
    EXPECT_TRUE(Near(image.pixel(fieldWidth / 2, 15), face, 40));
    EXPECT_GT(WhitePixelsInField(image, fieldWidth), 100);
}

TEST(ColorBox, HalfOpaqueRedShowsFiftyPercentInWhite)
{
    TOrvColorBox box;
    // The combined value is ARGB, while TColor keeps red in its lowest byte. 0x80FF0000 therefore
    // splits into alpha 0x80 = 128 and colour 0x0000FF, and 128 of 255 is written as 50%.
    box.SetGPColor(0x80FF0000);
    EXPECT_EQ(box.InnerColor(), TColor(0x0000FF));
    EXPECT_EQ(box.InnerAlpha(), 128);
    EXPECT_EQ(box.GPColor(), 0x80FF0000u);
    const QImage image = BoxPicture(box);
    fwktest::savePng(image, QStringLiteral("colorbox_red_50.png"));
    // The alpha is written as a percentage but not painted: the field itself stays fully opaque.
    EXPECT_EQ(image.pixel(6, 6), 0xFFFF0000u);   // the field is red, opaque
    EXPECT_GT(WhitePixelsInField(image, 90), 3); // "50%" in white over red

    // Disabled: the text turns silver, the field stays red.
    box.SetEnabled(false);
    EXPECT_FALSE(box.Button()->isEnabled());
    const QImage disabled = BoxPicture(box);
    fwktest::savePng(disabled, QStringLiteral("colorbox_red_50_disabled.png"));
    // Silver is 0xC0 = 192 and stays under the threshold of 230, so a disabled text leaves no
    // white pixel. The upper bound below holds for smoothed letters too, since silver mixed with
    // red can only lower the green.
    EXPECT_EQ(WhitePixelsInField(disabled, 90), 0);
    EXPECT_GT(BrightestText(disabled, 90), 150); // silver text
    EXPECT_LE(BrightestText(disabled, 90), 0xC0);
}

TEST(ColorBox, PercentTextColourFollowsBrightness)
{
    TOrvColorBox box;
    box.SetGPColor(0x80FFFF00); // yellow is bright: black text
    const QImage image = BoxPicture(box);
    fwktest::savePng(image, QStringLiteral("colorbox_yellow_50.png"));
    // Yellow has blue 0, so the field fails the test for white by itself and a white pixel here
    // could only belong to the text.
    EXPECT_EQ(WhitePixelsInField(image, 90), 0);
    // The field has red and green at 255, so pixels with both below 60 come from black letters.
    // The loop covers the 90 by 30 field less four pixels on each side.
    int dark = 0;
    for (int y = 4; y < 26; ++y)
        for (int x = 4; x < 86; ++x)
            dark += qRed(image.pixel(x, y)) < 60 && qGreen(image.pixel(x, y)) < 60;
    EXPECT_GT(dark, 10);
}

TEST(ColorBox, TransparentValueShowsTheTile)
{
    // Single pixels fix where the specks sit, and the totals over all 64 pixels make sure that
    // there are no further grey or silver ones.
    const QImage& tile = TransparentTile();
    ASSERT_EQ(tile.size(), QSize(8, 8));
    EXPECT_EQ(tile.pixel(2, 2), 0xFF808080u);
    EXPECT_EQ(tile.pixel(7, 7), 0xFF808080u);
    EXPECT_EQ(tile.pixel(3, 0), 0xFFC0C0C0u);
    EXPECT_EQ(tile.pixel(0, 6), 0xFFC0C0C0u);
    EXPECT_EQ(tile.pixel(0, 0), 0xFFFFFFFFu);
    int grey = 0;
    int silver = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            grey += tile.pixel(x, y) == 0xFF808080u;
            silver += tile.pixel(x, y) == 0xFFC0C0C0u;
        }
    EXPECT_EQ(grey, 6);
    EXPECT_EQ(silver, 5);

    TOrvColorBox box;
    // The transparent colour reads back as white and keeps the alpha set before it: 200 = 0xC8
    // gives 0xC8FFFFFF.
    box.SetInnerAlpha(200);
    box.SetInnerColor(clTransparentColor);
    EXPECT_EQ(box.GPColor(), 0xC8FFFFFFu);
    const QImage image = BoxPicture(box);
    fwktest::savePng(image, QStringLiteral("colorbox_transparent.png"));
    // Grey must match exactly, which smoothed text rarely does. A tiled area of 84 by 24 pixels
    // holds about 2016 / 64 * 6 = 189 grey pixels, so a limit of 10 leaves ample room for those
    // hidden by the caption.
    int specks = 0;
    for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 87; ++x)
            specks += image.pixel(x, y) == 0xFF808080u;
    EXPECT_GT(specks, 10);
}

// Every look of the box, enabled in the left column and disabled in the right, for a person to look at.
TEST(ColorBox, EveryBoxStateIsDrawnEnabledAndDisabled)
{
    // Five values and the transparent colour make the six rows. A box is 120 by 30, so steps of
    // 125 across and 32 down leave a small gap between neighbours.
    const TARGB values[] = {0xFFFFFFFF, 0, 0x80FF0000, 0x80FFFF00, 0x20000080};
    QImage sheet(250, 32 * 6, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int enabled = 0; enabled < 2; ++enabled)
        for (int i = 0; i < 6; ++i) {
            // A fresh box for each cell keeps colour and enabled state from carrying over into the
            // next one.
            TOrvColorBox box;
            if (i < 5)
                box.SetGPColor(values[i]);
            else
                box.SetInnerColor(clTransparentColor);
            box.SetEnabled(enabled == 0);
            painter.drawImage(enabled * 125, i * 32, BoxPicture(box));
        }
    painter.end();
    fwktest::savePng(sheet, QStringLiteral("colorbox_states.png"));
    EXPECT_EQ(sheet.pixel(6, 6), 0xFFFFFFFFu);
}

// The rows holding ink other than the field's colour: the height of the text the box writes into its field.
int TextRows(const QImage& Image, int FieldWidth, QRgb Field)
{
    // A row counts once, however much ink it holds, because the inner loop stops at the first
    // pixel that differs from the field. Three pixels are left out at the edges to keep the bevel
    // from counting as text.
    int rows = 0;
    for (int y = 3; y < Image.height() - 3; ++y) {
        bool ink = false;
        for (int x = 3; x < FieldWidth - 3 && !ink; ++x)
            ink = Image.pixel(x, y) != Field;
        rows += ink;
    }
    return rows;
}

// The share of a colour ("50%") and "Transparent" are written in point sizes, which the screen's density scales
// already: a larger density must not scale them a second time.
TEST(ColorBox, TheFieldsTextIsScaledOnceByTheScreensDensity)
{
    // The density is shared by the whole program, so it is remembered here and put back at the
    // end. Otherwise later tests would measure their boxes at 144 dpi.
    const int before = ScreenDpi();
    const auto rows = [](int Dpi, bool Transparent) {
        // The density is set before the box is built, so that construction and drawing both see
        // it.
        SetScreenDpi(Dpi);
        TOrvColorBox box;
        if (Transparent)
            box.SetInnerColor(clTransparentColor);
        else
            box.SetGPColor(0x80FF0000);
        box.resize(120, box.height());
        const QImage image = Picture(box);
        // The field is measured from the button actually present and not taken as 90, since the
        // button's width may depend on the density.
        const int field = box.width() - box.Button()->width();
        if (!Transparent)
            return TextRows(image, field, image.pixel(6, 4));
        // "Transparent" in black over the grey checker tile.
        int ink = 0;
        // The tile has several colours, so comparing with one field colour would count the tile
        // itself as ink. A grey value under 60 picks out the black letters and leaves out the
        // tile's grey (128) and silver (192).
        for (int y = 3; y < image.height() - 3; ++y) {
            bool black = false;
            for (int x = 3; x < field - 3 && !black; ++x)
                black = qGray(image.pixel(x, y)) < 60;
            ink += black;
        }
        return ink;
    };
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "Transparent" : "50%");
        const int at96 = rows(96, transparent);
        const int at144 = rows(144, transparent);
        // Without this lower limit two pictures without any text would pass as equal.
        EXPECT_GT(at96, 4);
        EXPECT_EQ(at144, at96);
    }
    SetScreenDpi(before);
}

TEST(ColorBox, ButtonHandsTheColourToTheOwner)
{
    TOrvColorBox box;
    box.SetGPColor(0xFF00FF00);
    int changed = 0;
    box.OnChanged = [&](QObject*) { ++changed; };
    // Without a handler there is nobody to choose a colour, so the click must leave the value as
    // it is.
    box.BtnClick(); // no handler: nothing
    EXPECT_EQ(box.GPColor(), 0xFF00FF00u);

    TColor seenColor = 0;
    uint8_t seenAlpha = 0;
    bool report = false;
    // Colour and alpha come in with the current values and go out with the handler's choice.
    // Changed arrives as false and decides whether that choice is taken over.
    box.OnBtnClick = [&](QObject* Sender, TColor& Color, uint8_t& Alpha, bool& Changed) {
        EXPECT_EQ(Sender, &box);
        EXPECT_FALSE(Changed);
        seenColor = Color;
        seenAlpha = Alpha;
        Color = 0x0000FF;
        Alpha = 100;
        Changed = report;
    };
    // On this first click report is still false: the handler overwrites colour and alpha, yet the
    // box discards both and OnChanged stays silent.
    box.BtnClick();
    EXPECT_EQ(seenColor, TColor(0x00FF00));
    EXPECT_EQ(seenAlpha, 255);
    EXPECT_EQ(box.GPColor(), 0xFF00FF00u);
    EXPECT_EQ(changed, 0);

    // The handler captured report by reference, so the same handler now confirms its choice.
    // Clicking the button itself must take the same path as BtnClick. Red 0x0000FF with alpha 100
    // = 0x64 becomes 0x64FF0000.
    report = true;
    box.Button()->Click();
    EXPECT_EQ(box.GPColor(), 0x64FF0000u);
    EXPECT_EQ(changed, 1);
}

TEST(ColorBlend, NewControlLayoutAndList)
{
    TColorBlend blend;
    blend.show();
    // At a width of 241 the parts are 4 pixels from the sides and from each other. The second box
    // starts at 241 - 75 - 4 = 162, and the list starts at 4 + 75 + 4 = 83 and loses the same 83
    // on the right, leaving 75.
    EXPECT_EQ(blend.size(), QSize(241, 34));
    EXPECT_EQ(blend.ColorBox1()->geometry(), QRect(4, 2, 75, 30));
    EXPECT_EQ(blend.ColorBox2()->geometry(), QRect(241 - 79, 2, 75, 30));
    EXPECT_EQ(blend.ComboBox()->geometry(), QRect(83, 2, 241 - 166, 30));
    EXPECT_EQ(blend.Color1(), TColor(0xFFFF00));
    EXPECT_EQ(blend.Color2(), TColor(0xFF0000));
    EXPECT_EQ(blend.ColorBox1()->InnerColor(), TColor(0xFFFF00));
    EXPECT_EQ(blend.ColorBox2()->InnerColor(), TColor(0xFF0000));

    // A row's position and its kind are separate numbers, so the tests read the kind through
    // Values and do not derive it from the index.
    const TDataComboBox* combo = blend.ComboBox();
    ASSERT_EQ(combo->count(), 31);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(3), "vertikal (umgekehrt)");
    EXPECT_EQ(combo->Values(3), int(bfVertR));
    EXPECT_EQ(combo->itemText(11), " diag. \\ nach innen");
    EXPECT_EQ(combo->Values(30), int(bfDiagBR));

    // The second box keeps its distance from the right edge: 300 - 60 - 4 = 236. The list gives up
    // 4 + 60 + 4 = 68 on both sides and is 164 wide.
    blend.SetBtnWidths(60);
    blend.resize(300, 34);
    EXPECT_EQ(blend.ColorBox2()->geometry(), QRect(300 - 64, 2, 60, 30));
    EXPECT_EQ(blend.ComboBox()->geometry(), QRect(68, 2, 300 - 136, 30));

    // The old look asks for 26-pixel boxes at Top 4, but a box always takes its button's height (25).
    blend.ReadState();
    EXPECT_EQ(blend.ColorBox1()->geometry(), QRect(4, 4, 60, 25));
    // The height follows from the boxes: top 4 plus 25 pixels.
    EXPECT_EQ(blend.height(), 29);
}

TEST(ColorBlend, SettersNotifyOnceEachAndSetBlendInfoOnce)
{
    TColorBlend blend;
    int fired = 0;
    blend.OnChange = [&](QObject*) { ++fired; };
    // This is the default colour, so nothing changes and no event may be sent.
    blend.SetColor1(0xFFFF00); // unchanged
    EXPECT_EQ(fired, 0);
    blend.SetAlpha2(10);
    blend.SetBlendFill(bfHorz);
    EXPECT_EQ(fired, 2);
    // The setters also update the child controls: the list jumps to the row of the new kind and
    // the second box receives the new alpha.
    EXPECT_EQ(blend.ComboBox()->currentIndex(), 5);
    EXPECT_EQ(blend.ColorBox2()->InnerAlpha(), 10);

    fired = 0;
    // Kind, colours and alphas all change here, yet OnChange fires once for the whole set. The
    // values are ARGB: 0x80112233 splits into alpha 0x80 and the TColor 0x332211, with red and
    // blue in swapped places.
    blend.SetBlendInfo(TBlendInfo(bfCircular, 0x80112233, 0xFF445566));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(blend.Color1(), TColor(0x332211));
    EXPECT_EQ(blend.Alpha1(), 0x80);
    EXPECT_EQ(blend.Color2(), TColor(0x665544));
    EXPECT_EQ(blend.BlendFill(), bfCircular);
    EXPECT_EQ(blend.GetBlendInfo(), TBlendInfo(bfCircular, 0x80112233, 0xFF445566));

    fired = 0;
    TColorInfo info;
    info.ciColor1 = 0x0000FF;
    info.ciAlpha1 = 1;
    info.ciColor2 = 0x00FF00;
    info.ciAlpha2 = 2;
    info.ciFill = bfOval;
    // The used flag maps to the enabled state of the whole control, including its list and boxes,
    // and is read back from there as false.
    info.ciUsed = false;
    blend.SetColorInfo(&info);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(blend.Enabled());
    EXPECT_FALSE(blend.ComboBox()->isEnabled());
    EXPECT_FALSE(blend.ColorBox2()->Enabled());
    TColorInfo back;
    blend.GetColorInfo(&back);
    EXPECT_EQ(back.ciColor1, info.ciColor1);
    EXPECT_EQ(back.ciAlpha2, 2);
    EXPECT_EQ(back.ciFill, bfOval);
    EXPECT_FALSE(back.ciUsed);
}

TEST(ColorBlend, BoxButtonsAskTheBlendsHandlers)
{
    TColorBlend blend;
    int fired = 0;
    blend.OnChange = [&](QObject*) { ++fired; };
    blend.ColorBox1()->BtnClick(); // no handler
    EXPECT_EQ(fired, 0);
    blend.OnColorBox2Click = [&](QObject* Sender, TColor& Color, uint8_t& Alpha, bool& Changed) {
        // The blend passes the click on in its own name, so the sender is the blend and not the
        // box that was pressed.
        EXPECT_EQ(Sender, &blend);
        EXPECT_EQ(Color, TColor(0xFF0000));
        Color = 0x00FFFF;
        Alpha = 77;
        Changed = true;
    };
    blend.ColorBox2()->BtnClick();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(blend.Color2(), TColor(0x00FFFF));
    EXPECT_EQ(blend.Alpha2(), 77);
    // The confirmed choice also reaches the box: alpha 77 is 0x4D, and the TColor 0x00FFFF (red
    // and green) becomes FFFF00 in ARGB order.
    EXPECT_EQ(blend.ColorBox2()->GPColor(), 0x4DFFFF00u);
}

TEST(ColorBlend, ComboChoiceBecomesTheKind)
{
    TColorBlend blend;
    int fired = 0;
    blend.OnChange = [&](QObject*) { ++fired; };
    blend.ComboBox()->setCurrentIndex(8);
    // Qt sends activated only when a user picks an entry, so the test sends it by hand after
    // moving the index.
    emit blend.ComboBox()->activated(8);
    EXPECT_EQ(blend.BlendFill(), bfToOuter);
    EXPECT_EQ(fired, 1);
}

// Golden bytes: kind, colour 1, colour 2, alpha 1, alpha 2 as the smallest integer forms (tag 02 int8, 03 int16,
// 04 int32, little endian), then the enabled flag (09 true, 08 false).
TEST(ColorBlend, StreamMatchesGoldenBytes)
{
    TColorBlend blend;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the bytes are compared.
        TWriter writer(&out);
        blend.Write(writer);
    }
    // Both default colours need 32 bits. An alpha of 255 does not fit a signed byte, whose largest
    // value is 127, and is therefore stored as int16 FF 00.
    EXPECT_EQ(out.data(), fwktest::hex("02 00  04 00 FF FF 00  04 00 00 FF 00  03 FF 00  03 FF 00  09"));

    // Kind 0x1B = 27 stands for bfToOuter, which sits in row 8 of the list. The alphas lie on
    // either side of the int8 limit: 127 is stored as 02 7F, 128 as 03 80 00.
    const QByteArray stored = fwktest::hex("02 1B  02 00  04 FF FF FF 00  02 7F  03 80 00  08");
    QBuffer in;
    in.setData(stored);
    in.open(QIODevice::ReadOnly);
    TColorBlend read;
    int fired = 0;
    read.OnChange = [&](QObject*) { ++fired; };
    {
        TReader reader(&in);
        read.Read(reader);
    }
    // Five values and the flag are taken over, but the owner hears of it once.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(read.BlendFill(), bfToOuter);
    EXPECT_EQ(read.Color1(), TColor(0));
    EXPECT_EQ(read.Color2(), TColor(0xFFFFFF));
    EXPECT_EQ(read.Alpha1(), 127);
    EXPECT_EQ(read.Alpha2(), 128);
    EXPECT_FALSE(read.Enabled());
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    {
        TWriter writer(&again);
        read.Write(writer);
    }
    EXPECT_EQ(again.data(), stored);
}

TEST(ColorBlend, DamagedRecordIsAReadErrorAndChangesNothing)
{
    // The kinds tested lie just outside the valid range 0 to 30: 0x1F is 31 and 0xFF reads as -1.
    // In the last two cases the kind is valid and the failure comes later in the record.
    const QByteArray cases[] = {
        fwktest::hex("02 1F  02 00  02 00  02 00  02 00  09"),    // kind 31 does not exist
        fwktest::hex("02 FF  02 00  02 00  02 00  02 00  09"),    // negative kind
        fwktest::hex("02 02  02 00  04 FF"),                      // cut short
        fwktest::hex("02 02  06 01 41  02 00  02 00  02 00  09"), // a string where a colour belongs
    };
    for (const QByteArray& bytes : cases) {
        // A new blend for each case makes the defaults the proof that nothing was taken over. In
        // the third case kind 2 and the first colour are readable before the data ends, so values
        // must not be applied until the whole record has been read.
        TColorBlend blend;
        int fired = 0;
        blend.OnChange = [&](QObject*) { ++fired; };
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        TReader reader(&in);
        EXPECT_THROW(blend.Read(reader), EReadError) << bytes.toHex().constData();
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(blend.BlendFill(), bfColor1);
        EXPECT_EQ(blend.Color1(), TColor(0xFFFF00));
    }
}

// The longest captions at the control's default width end in an ellipsis instead of running past both sides.
TEST(ColorBlend, LongCaptionsFitTheFieldAtTheDefaultWidth)
{
    TColorBlend blend;
    blend.show();
    QComboBox* combo = blend.ComboBox();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The style is asked for the edit field, because frame and arrow make the room for text
    // narrower than the control.
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    ASSERT_GT(field.width(), 20);
    // With both colours white, any pixel darker than 100 belongs to the caption.
    blend.SetColor1(0xFFFFFF);
    blend.SetColor2(0xFFFFFF);
    // The image is wider than the field on both sides, so ink that runs out of the field lands in
    // the margin and is found.
    const int margin = 40;
    QImage image(field.width() + 2 * margin, 24 * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(combo->font());
    const QString captions[] = {QStringLiteral("horizontal (umgekehrt)"), QStringLiteral("diag. von untenrechts")};
    for (int i = 0; i < 2; ++i)
        blend.DrawBlendItem(painter, QRect(margin, i * 24, field.width(), 24), bfColor1, captions[i], false);
    painter.end();
    fwktest::savePng(image, QStringLiteral("colorblend_long_captions.png"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        // The start values are reversed on purpose: if no ink is found, left stays at the image
        // width and the last check fails.
        int left = image.width(), right = -1;
        for (int y = i * 24; y < i * 24 + 24; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Ink inside the field and clear of its edges (a caption cut there leaves the halves of letters on both
        // edges), starting near its left edge with the caption's first letters.
        EXPECT_GT(left, margin);
        EXPECT_LT(right, margin + field.width() - 1);
        EXPECT_LT(left, margin + 12);
    }
}

// Disabled, the blend list's closed face shows its blend grey, as the rest of a disabled control.
TEST(ColorBlend, TheDisabledListShowsItsBlendGrey)
{
    const auto coloured = [](const QImage& image) { return fwktest::countMatching(image, fwktest::colourful); };
    TColorBlend blend;
    blend.SetColor1(0x2020E0);
    blend.SetColor2(0xE04020);
    blend.SetBlendFill(bfHorz);
    QWidget* combo = blend.ComboBox();
    blend.show();
    QApplication::processEvents();
    // The enabled list must show colour first, otherwise the zero after disabling would prove
    // nothing.
    EXPECT_GT(coloured(Picture(*combo)), 100);
    blend.SetEnabled(false);
    QApplication::processEvents();
    const QImage greyed = Picture(*combo);
    fwktest::savePng(greyed, QStringLiteral("colorblend_list_disabled.png"));
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(coloured(greyed), 0);
}

TEST(ColorBlend, ItemsShowCheckersOnlyWhenSeeThrough)
{
    TColorBlend blend;
    QImage image(160, 24 * 4, QImage::Format_ARGB32_Premultiplied);
    // Magenta is used by none of the items, so any spot they fail to paint stands out in the saved
    // picture.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    blend.SetColor1(0x0000FF);
    blend.SetColor2(0xFF0000);
    blend.DrawBlendItem(painter, QRect(0, 0, 160, 24), bfHorz, QStringLiteral("horizontal"), false);
    // DrawBlendItem uses the blend's colours of the moment, so each change between the calls
    // affects the rows drawn after it.
    blend.SetAlpha1(0);
    blend.DrawBlendItem(painter, QRect(0, 24, 160, 24), bfColor1, QStringLiteral("einfarbig 1"), true);
    blend.SetAlpha1(255);
    blend.SetAlpha2(128);
    blend.DrawBlendItem(painter, QRect(0, 48, 160, 24), bfVert, QStringLiteral("vertikal"), false);
    blend.SetEnabled(false);
    painter.end();
    fwktest::savePng(image, QStringLiteral("colorblend_items.png"));

    // Opaque: red at the left, blue at the right, no checkers.
    EXPECT_TRUE(Near(image.pixel(1, 2), 0xFFFF0000u, 30));
    EXPECT_TRUE(Near(image.pixel(158, 2), 0xFF0000FFu, 30));
    // Colour 1 fully transparent on its own: only checkers show.
    const QRgb checker = image.pixel(2, 26);
    EXPECT_TRUE(checker == 0xFFA9A9A9u || checker == 0xFFC0C0C0u) << std::hex << checker;
    // The focused caption is red somewhere.
    int red = 0;
    // The search stays within the second item, because the first one is red by its own blend. Here
    // colour 1 is fully transparent, so red can come from the focused caption alone.
    for (int y = 24; y < 48; ++y)
        for (int x = 0; x < 160; ++x)
            red += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60;
    EXPECT_GT(red, 5);

    QImage controls(260, 80, QImage::Format_ARGB32);
    controls.fill(Qt::white);
    TColorBlend enabled;
    enabled.SetAlpha1(100);
    enabled.SetBlendFill(bfHorz);
    QPainter p(&controls);
    p.drawImage(0, 0, Picture(enabled));
    p.drawImage(0, 40, Picture(blend));
    p.end();
    fwktest::savePng(controls, QStringLiteral("colorblend_enabled_disabled.png"));
}

} // namespace
