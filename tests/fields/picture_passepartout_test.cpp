// Passe-partout field: cut-out and picture rectangles by the size rules, aspect modes, painting and its record.
#include "fields/picture/feldpassepartout.h"

#include "fills/passepartout/passepartoutinfo.h"
#include "platform/gdiplus/gpstateguard.h"

#include "drawing/imagefilter/imageinfos.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/lines/linestyle.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include "tests/common/canvas.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "tests/fields/picture_fixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

struct Passepartout : picturetest::PictureFieldTest {};

// The mat drawn into a Size x Size picture, one pixel a unit, the field centred.
QImage Drawn(TFeldPassepartout& feld, int size = 200)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    {
        TMyGraphics g(&image, true, true);
        g.TranslateTransform(size / 2.0f, size / 2.0f);
        feld.DrawPassepartout(g, TGPRectF(-size / 2.0f, -size / 2.0f, float(size), float(size)));
        g.endPainting();
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

void ExpectRect(const TGPRectF& r, float x, float y, float w, float h, const char* what)
{
    EXPECT_NEAR(r.X, x, 1e-3) << what;
    EXPECT_NEAR(r.Y, y, 1e-3) << what;
    EXPECT_NEAR(r.Width, w, 1e-3) << what;
    EXPECT_NEAR(r.Height, h, 1e-3) << what;
}

bool Near(QRgb a, QRgb b, int tolerance = 30)
{
    return fwktest::nearRgb(a, b, tolerance);
}

} // namespace

TEST(PPFormSize, InnerRectanglesByRule)
{
    const TGPRectF outer(0, 0, 200, 100);
    TPPFormSize size;
    ExpectRect(size.GetInnerRect(outer), 10, 5, 180, 90, "relative");
    size.SizeType = fstRelAbstand;
    ExpectRect(size.GetInnerRect(outer), 20, 10, 160, 80, "relative margins");
    size.SizeType = fstAbsAbstand;
    ExpectRect(size.GetInnerRect(outer), 50, 50, 100, 0, "fixed margins");
}

TEST_F(Passepartout, CutOutAndPictureRectangles)
{
    TFeldPassepartout feld(nullptr, nullptr, 0, 0);
    Drawn(feld);
    ExpectRect(feld.OuterRect(), -100, -100, 200, 200, "outer");
    ExpectRect(feld.InnerRect(), -90, -90, 180, 180, "cut-out at 0.9");

    feld.InnerSize().SizeType = fstRelAbstand;
    Drawn(feld);
    ExpectRect(feld.InnerRect(), -80, -80, 160, 160, "cut-out of 80 %");

    // Lines in use take 0.8 of their widths off the cut-out's base.
    feld.OuterLine()->SetUsed(true);
    feld.OuterLine()->SetWidth(10);
    feld.InnerSize().SizeType = fstRelativ;
    Drawn(feld);
    ExpectRect(feld.InnerRect(), -82.8f, -82.8f, 165.6f, 165.6f, "within the outer line");

    // A wide picture: the outer rectangle would follow it, but only while it is shown.
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(qRgb(255, 0, 0));
    feld.InnerBild()->OriginalBild()->LoadBitmap(wide);
    feld.SetBildAspect(iarAeussere);
    Drawn(feld);
    ExpectRect(feld.OuterRect(), -100, -100, 200, 200, "aspect idle while hidden");
    feld.SetZeigeBild(true);
    Drawn(feld);
    EXPECT_NEAR(feld.OuterRect().Height, 100, 1e-3);
    EXPECT_NEAR(feld.OuterRect().Y, -50, 1e-3);

    // The picture comes from the cut-out grown by one unit.
    feld.SetBildAspect(iarKeine);
    feld.OuterLine()->SetUsed(false);
    Drawn(feld);
    const TGPRectF grown(-91, -91, 182, 182);
    const TGPRectF expected = feld.BildSize().GetInnerRect(grown);
    ExpectRect(feld.BildRect(), expected.X, expected.Y, expected.Width, expected.Height, "picture");
}

TEST_F(Passepartout, PaintsFrameCutOutAndLines)
{
    TFeldPassepartout feld(nullptr, nullptr, 0, 0);
    feld.FrameFill()->Reset(0xFF008000, true);
    feld.OuterLine()->SetUsed(true);
    feld.OuterLine()->SetWidth(6);
    feld.OuterLine()->SetColor(0xFF0000FF);
    feld.InnerLine()->SetUsed(true);
    feld.InnerLine()->SetWidth(4);
    feld.InnerLine()->SetColor(0xFFFF0000);
    QImage image = Drawn(feld);
    EXPECT_TRUE(Near(image.pixel(100, 100), qRgb(255, 255, 255))) << std::hex << image.pixel(100, 100); // cut-out
    EXPECT_TRUE(Near(image.pixel(100, 12), qRgb(0, 128, 0))) << std::hex << image.pixel(100, 12);       // frame
    EXPECT_TRUE(Near(image.pixel(100, 3), qRgb(0, 0, 255))) << std::hex << image.pixel(100, 3);         // outer line
    // The inner line runs on the oval cut-out's top, a little outside it.
    const int top = int(100 + feld.InnerRect().Y);
    bool red = false;
    for (int y = top - 4; y <= top + 2; ++y)
        red = red || Near(image.pixel(100, y), qRgb(255, 0, 0), 60);
    EXPECT_TRUE(red);

    feld.InnerFill()->SetDoFill(true);
    image = Drawn(feld);
    EXPECT_FALSE(Near(image.pixel(100, 100), qRgb(255, 255, 255), 3));

    // The frame fill off and the inner fill on: no frame, yet the field has a filling.
    feld.FrameFill()->SetDoFill(false);
    feld.OuterLine()->SetUsed(false);
    feld.InnerLine()->SetUsed(false);
    image = Drawn(feld);
    EXPECT_TRUE(Near(image.pixel(100, 12), qRgb(255, 255, 255)));
    EXPECT_TRUE(feld.HasFilling());
    feld.InnerFill()->SetDoFill(false);
    EXPECT_FALSE(feld.HasFilling());
}

TEST_F(Passepartout, RecordReadsBackAndWritesTheSameBytes)
{
    TFileVersionGuard guard(19, 37);
    TFeldPassepartout feld(nullptr, nullptr, 0, 0);
    feld.SetZeigeBild(true);
    feld.SetBildAspect(iarInnere);
    feld.SetBildHAusr(halRight);
    feld.SetBildVAusr(valTop);
    feld.SetFrameRaised(true);
    feld.SetRaisedWidth(7.5f);
    feld.InnerSize().SizeType = fstAbsAbstand;
    feld.InnerSize().AbsMarginLeft = 12;
    feld.BildSize().Relative = 0.5f;
    feld.OuterLine()->SetUsed(true);
    const QByteArray record = fwktest::written([&](TWriter& w) { feld._Write(w); });
    ASSERT_TRUE(record.startsWith(fwktest::hex("09 04 19FF0000")));

    QBuffer buffer;
    buffer.setData(record.mid(6));
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    TFeldPassepartout back(nullptr, nullptr, 0, 0);
    back._Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    EXPECT_TRUE(back.ZeigeBild());
    EXPECT_EQ(back.BildAspect(), iarInnere);
    EXPECT_EQ(back.BildHAusr(), halRight);
    EXPECT_EQ(back.BildVAusr(), valTop);
    EXPECT_TRUE(back.FrameRaised());
    EXPECT_FLOAT_EQ(back.RaisedWidth(), 7.5f);
    EXPECT_EQ(back.InnerSize().SizeType, fstAbsAbstand);
    EXPECT_FLOAT_EQ(back.InnerSize().AbsMarginLeft, 12);
    EXPECT_FLOAT_EQ(back.BildSize().Relative, 0.5f);
    EXPECT_TRUE(back.OuterLine()->Used());
    EXPECT_EQ(fwktest::written([&](TWriter& w) { back._Write(w); }), record);

    TFeldPassepartout copy(&back, 5, 5);
    EXPECT_EQ(copy.BildAspect(), iarInnere);
    EXPECT_FLOAT_EQ(copy.InnerSize().AbsMarginLeft, 12);
}

namespace {

// The mat of a field Side units wide whose top left corner lies at (X, Y).
void DrawMat(TFeldPassepartout& feld, TMyGraphics& g, float x, float y, float side)
{
    const TGraphicsStateGuard state(&g);
    g.TranslateTransform(x + side / 2, y + side / 2);
    feld.DrawPassepartout(g, TGPRectF(-side / 2, -side / 2, side, side));
}

} // namespace

TEST_F(Passepartout, EveryCutOutWithItsInnerLineStaysWithinTheField)
{
    // The field as a card shows it: 76.7 mm wide, its inner line 1.5 mm; nothing but the line is drawn.
    constexpr float Side = 767, Margin = 120, Line = 15;
    TFeldPassepartout feld(nullptr, nullptr, 0, 0);
    feld.FrameFill()->SetDoFill(false);
    feld.InnerLine()->SetUsed(true);
    feld.InnerLine()->SetWidth(Line);
    feld.InnerLine()->SetColor(0xFF000000);
    const int size = int(Side + 2 * Margin);
    for (int i = 0; i < PPFormen().Count(); ++i) {
        feld.InnerForm()->SetPPTyp(TPassepartoutTyp(i));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        {
            TMyGraphics g(&image, true, true);
            DrawMat(feld, g, Margin, Margin, Side);
            g.endPainting();
        }
        // Anti-aliasing may tint the pixel row just outside.
        const QRect field(int(Margin) - 1, int(Margin) - 1, int(Side) + 2, int(Side) + 2);
        int outside = 0, inked = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (qGray(image.pixel(x, y)) > 250)
                    continue;
                ++inked;
                outside += !field.contains(x, y);
            }
        EXPECT_GT(inked, 0) << i;
        EXPECT_EQ(outside, 0) << "form " << i;
    }
}

TEST_F(Passepartout, ContactSheetsOfEveryFormWithAndWithoutInnerLine)
{
    // For a person to look at: all 234 mats, 18 to a row, first as plain cut-outs, then with an inner line of a
    // fiftieth of the field.
    constexpr float Cell = 110, Side = 100;
    for (const bool line : {false, true}) {
        TFeldPassepartout feld(nullptr, nullptr, 0, 0);
        feld.OuterForm()->SetPPTyp(pptRechteck);
        feld.FrameFill()->Reset(0xFF4F7F5F, true);
        feld.InnerLine()->SetUsed(line);
        feld.InnerLine()->SetWidth(2);
        feld.InnerLine()->SetColor(0xFFC0A000);
        const int count = PPFormen().Count();
        const float scale = 2; // a unit of the sheet is two pixels
        QImage sheet(int(18 * Cell * scale), int((count + 17) / 18 * Cell * scale), QImage::Format_ARGB32_Premultiplied);
        {
            TMyGraphics g(&sheet, true, true);
            g.ScaleTransform(scale, scale);
            for (int i = 0; i < count; ++i) {
                feld.InnerForm()->SetPPTyp(TPassepartoutTyp(i));
                DrawMat(feld, g, float(i % 18) * Cell + (Cell - Side) / 2, float(i / 18) * Cell + (Cell - Side) / 2,
                        Side);
            }
            g.endPainting();
        }
        fwktest::savePng(sheet, line ? QStringLiteral("passepartout_forms_inner_line.png")
                                     : QStringLiteral("passepartout_forms_cut_out.png"));
    }
}
