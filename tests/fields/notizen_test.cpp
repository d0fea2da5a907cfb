// Tests of the notes field: defaults, where caption and lines go, damaged spacings, painting and the record.
#include "tests/common/test_support.h"
#include "tests/fields/textfields_fixtures.h"
#include "tests/texteffects/record_bytes.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fields/text/feldnotizen.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "foundation/errors.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace textfieldstest;
using fwktest::hex;

namespace {

// Checks the notes field first through CalcLayout, which turns an inner rectangle into a caption
// box, a title line and a list of line heights without painting, and then through its record and a
// painted picture. The layout tests change the field's settings and call CalcLayout again, and the
// new result follows with no step in between. The last test writes a field, reads the bytes into a
// second one and counts coloured pixels. This rectangle is shared by the layout tests; a tenth of
// it is 100 across and 50 down.
const TGPRectF Inner(0, 0, 1000, 500);

} // namespace

TEST_F(TextFieldsTest, NotesDefaultsAndFixedSpacing)
{
    TFeldNotizen feld(bereich(0), &preview, 0, 0);
    EXPECT_EQ(feld.FeldType(), ftNotizen);
    EXPECT_EQ(feld.Text, QStringLiteral("Notizen:"));
    EXPECT_FALSE(feld.CanRotate());
    EXPECT_FALSE(feld.InnerFill()->DoFill());
    EXPECT_TRUE(feld.DoOuterFill());
    EXPECT_FLOAT_EQ(feld.OuterFill()->LineWidth(), 3);

    // The 10 ends up between caption and lines: the caption ends at 50, so the lines' rectangle
    // starts at 50 + 10 = 60 and keeps 500 - 60 = 440.
    feld.SetAbstand(10);
    const TNotizenLayout l = feld.CalcLayout(Inner);
    EXPECT_TRUE(l.Caption);
    EXPECT_FLOAT_EQ(l.CaptionRect.Height, 50);
    EXPECT_TRUE(l.TitleLine);
    EXPECT_FLOAT_EQ(l.TitleFrom.Y, 50);
    EXPECT_FLOAT_EQ(l.TitleTo.X, 1000);
    EXPECT_FLOAT_EQ(l.LinesRect.Y, 60);
    EXPECT_FLOAT_EQ(l.LinesRect.Height, 440);
    // Every 40 from 40 below the top while 20 remain above the bottom (500): 100, 140, ... 460.
    ASSERT_EQ(l.LineYs.size(), 10u);
    EXPECT_FLOAT_EQ(l.LineYs.front(), 100);
    EXPECT_FLOAT_EQ(l.LineYs.back(), 460);
}

TEST_F(TextFieldsTest, NotesCountModeSidesAndRelativeCaptions)
{
    TFeldNotizen feld(bereich(0), &preview, 0, 0);
    // Switches from a fixed spacing to a fixed count. LinienAnzahl is left at its default, which
    // gives the ten lines expected below.
    feld.FesterAbstand = false;
    feld.ZeigeUeberschrift = false;
    TNotizenLayout l = feld.CalcLayout(Inner);
    EXPECT_FALSE(l.Caption);
    EXPECT_FALSE(l.TitleLine);
    ASSERT_EQ(l.LineYs.size(), 10u);
    // Eleven equal gaps over the whole inner rectangle.
    EXPECT_NEAR(l.LineYs[0], 500.0f / 11, 1e-3);
    EXPECT_NEAR(l.LineYs[9], 5000.0f / 11, 1e-3);

    feld.ZeigeUeberschrift = true;
    // The caption now takes a share of the inner rectangle, by default a tenth: 50 of the height
    // 500 when on top, 100 of the width 1000 when at a side.
    feld.FesteGroesse = false;
    struct TCase {
        TUberschriftLage lage;
        TGPRectF caption;
        TGPRectF lines;
        // The title line starts at the caption edge that faces the lines, so it is 100 for a
        // caption on the left and 900 for one on the right.
        float titleX;
    };
    const TCase cases[] = {
        {ulOben, TGPRectF(0, 0, 1000, 50), TGPRectF(0, 50, 1000, 450), 0},
        {ulLinks, TGPRectF(0, 0, 100, 500), TGPRectF(100, 0, 900, 500), 100},
        {ulRechts, TGPRectF(900, 0, 100, 500), TGPRectF(0, 0, 900, 500), 900},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.lage));
        feld.UeberSchriftLage = c.lage;
        l = feld.CalcLayout(Inner);
        EXPECT_FLOAT_EQ(l.CaptionRect.X, c.caption.X);
        EXPECT_FLOAT_EQ(l.CaptionRect.Width, c.caption.Width);
        EXPECT_FLOAT_EQ(l.CaptionRect.Height, c.caption.Height);
        EXPECT_FLOAT_EQ(l.LinesRect.X, c.lines.X);
        EXPECT_FLOAT_EQ(l.LinesRect.Y, c.lines.Y);
        EXPECT_FLOAT_EQ(l.LinesRect.Width, c.lines.Width);
        EXPECT_FLOAT_EQ(l.TitleFrom.X, c.titleX);
    }
}

TEST_F(TextFieldsTest, NotesDamagedSpacingOrCountDrawsNoLinesAndLinesAreCapped)
{
    TFeldNotizen feld(bereich(0), &preview, 0, 0);
    struct TCase {
        const char* name;
        bool fest;
        float spacing;
        int count;
        size_t expected;
    };
    // Unusable values give an empty list, not an error. The tiny spacing needs the cap for another
    // reason than sheer number: near 50 a float cannot hold a step of 1e-6, so 50 + 1e-6 is still
    // 50 and adding it would not move on.
    const TCase cases[] = {
        {"spacing 0", true, 0, 10, 0},
        {"negative spacing", true, -5, 10, 0},
        {"spacing NaN", true, std::nanf(""), 10, 0},
        {"tiny spacing", true, 1e-6f, 10, size_t(MaxNotizLinien)},
        {"count 0", false, 40, 0, 0},
        {"negative count", false, 40, -3, 0},
        {"huge count", false, 40, 2000000000, size_t(MaxNotizLinien)},
    };
    // One field serves all cases, so each sets all three values and nothing carries over from the
    // case before.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        feld.FesterAbstand = c.fest;
        feld.LinienFest = c.spacing;
        feld.LinienAnzahl = c.count;
        EXPECT_EQ(feld.CalcLayout(Inner).LineYs.size(), c.expected);
    }
}

TEST_F(TextFieldsTest, NotesRecordRoundTripAndPainting)
{
    auto* feld = place<TFeldNotizen>(bereich(0), 100, 100, 800, 600);
    feld->UeberSchriftLage = ulLinks;
    feld->FesteGroesse = false;
    feld->Relativ = 0.25f;
    feld->Text = QStringLiteral("Notizen \u00E4\u00F6\u00FC");
    feld->TLFarbe = 0xFF0000FF;
    feld->LinienFarbe = 0xFFFF0000;
    feld->LinienDicke = 4;
    feld->LinienAnzahl = 7;
    feld->FesterAbstand = false;
    feld->AbstLinks = 3;
    feld->UseParentFont = false;
    feld->SetAbstand(6);
    const QByteArray bytes = record(*feld);
    ASSERT_EQ(bytes.left(6), hex("09 04 10 FF 00 00"));
    // Behind the area values: True, Integer 1 (left), False (relative), Float 50, Float 0.25.
    const QByteArray area = [&] {
        // The qualified call below writes the base class's part alone, which gives the length of
        // the area values. It depends on the global file version, so the guard holds the writing
        // version for just this block.
        TFileVersionGuard version(WriteProgVersion, WriteFileVersion);
        return fwktest::written([&](TWriter& w) { feld->TFeldFlaeche::_Write(w); });
    }();
    // The 26 bytes are 1 for each boolean, 2 for the small integer and 11 for each float: 1 + 2 +
    // 1 + 11 + 11. The 6 skips the leading bytes checked above.
    EXPECT_EQ(bytes.mid(6, area.size() + 26).toHex(' '),
              (area + TRecordBytes().boolean(true).integer(1).boolean(false).real(50).real(0.25f).bytes()).toHex(' '));
    TFeldNotizen back(bereich(0), &preview, 0, 0);
    EXPECT_EQ(readRecord(back, bytes, WriteProgVersion, WriteFileVersion, 6), 0);
    EXPECT_EQ(back.Text, feld->Text);
    EXPECT_EQ(back.LinienAnzahl, 7);
    EXPECT_EQ(back.TLFarbe, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(back.Abstand(), 6);
    // Comparing the whole record also covers the values that have no check of their own, such as
    // AbstLinks and LinienDicke.
    EXPECT_EQ(record(back), bytes);

    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    PrintOutput = true;
    {
        // The inner block ends the painter's life before the pixels are read.
        TMyGraphics g(&image, false, true);
        g.ScaleTransform(0.25f, 0.25f);
        feld->Paint(g);
    }
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    // Twenty pixels for each of the seven lines is a loose lower bound, since smoothing may pale a
    // line one pixel thick. The blue of TLFarbe does not count as red.
    EXPECT_GT(red, 7 * 20);
    fwktest::savePng(image, QStringLiteral("notes-field.png"));
}
