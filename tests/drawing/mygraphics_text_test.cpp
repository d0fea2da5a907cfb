// Text of the extended graphics: fonts in its units, measuring, backgrounds, baseline, rotation, word rows,
// several fonts, circular text, outlines in paths, and the font description's drawing.
#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/gptexthelpers.h"
#include "drawing/hatchfill.h"
#include "drawing/mygraphics.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <numbers>

using namespace fwktest;

namespace {

// A pixel-mode surface on a white bitmap; ink is what is clearly darker than white.
struct Surface : CanvasOf<TMyGraphics> {
    explicit Surface(int w = 400, int h = 200) : CanvasOf(w, h) {}
    QRect ink(QRect within = QRect()) { return CanvasOf::ink(within, 140); }
};

} // namespace

TEST(MyGraphicsText, FontsFollowTheUnitsOfTheSurface)
{
    QImage screen(10, 10, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics mm(&screen, false, false);
    EXPECT_FLOAT_EQ(mm.Faktor(), 0.26458332f);
    TGPFontPtr f = mm.CreateFont(QStringLiteral("Arial"), 12.f, false, false);
    EXPECT_NEAR(f->GetSize(), 11.2, 1e-3);
    EXPECT_EQ(f->GetUnit(), UnitMillimeter);
    EXPECT_NEAR(mm.FontEmSize(f.get()), 12 * 254.0 / 72.0, 1e-3); // tenths of a millimetre
    TMyGraphics px(&screen, false, true);
    f = px.CreateFont(QStringLiteral("Arial"), 12.f, TFontStyles{fsBold, fsUnderline});
    EXPECT_FLOAT_EQ(f->GetSize(), 16);
    EXPECT_EQ(f->GetUnit(), UnitPixel);
    EXPECT_EQ(f->GetStyle(), FontStyleBold);
    // A family with a size in tenths of a millimetre makes a millimetre font on a pixel surface too.
    const TGPFontFamily arial(QStringLiteral("Arial"));
    f = px.CreateFont(&arial, 42.3f, FontStyleRegular);
    EXPECT_EQ(f->GetUnit(), UnitMillimeter);
    EXPECT_FLOAT_EQ(f->GetSize(), 42.3f * px.Faktor());
    // The ascent form: cell ascent minus descent becomes the asked ascent.
    f = px.CreateFontAscent(&arial, 100, FontStyleRegular, UnitPixel);
    EXPECT_NEAR(f->GetSize(), 100 / ((1854.0 - 434.0) / 1854.0), 1e-3);
    // A family without italic asked for italic takes the first style of the fallback order it has.
    f = px.CreateFontPx(QStringLiteral("DejaVu Math TeX Gyre"), 20, false, true);
    EXPECT_EQ(f->GetStyle(), FontStyleRegular);
    f = px.CreateFontPx(QStringLiteral("Arial"), 20, true, true);
    EXPECT_EQ(f->GetStyle(), FontStyleBoldItalic);
}

TEST(MyGraphicsText, KeepingOrReplacingFonts)
{
    Surface s;
    TFontDesc desc;
    desc.Name = QStringLiteral("Arial");
    desc.Size = 12;
    TGPFontPtr font;
    s.g.FontChangeOrCreate(font, desc);
    const TGPFont* first = font.get();
    ASSERT_NE(first, nullptr);
    s.g.FontChangeOrCreate(font, desc);
    EXPECT_EQ(font.get(), first);
    s.g.FontChangeOrCreate(font, desc, QStringLiteral("Arial"));
    EXPECT_NE(font.get(), nullptr);
    s.g.FontChangeOrCreate(font, desc, FontStyleItalic);
    EXPECT_EQ(font->GetStyle(), FontStyleItalic);
    TGPFontInfo info;
    info.SetBold(true);
    s.g.FontChangeOrCreate(font, &info);
    EXPECT_EQ(font->GetStyle(), FontStyleBold);
    const TGPFont* held = font.get();
    s.g.FontChangeOrCreate(font, &info, FontStyleBold);
    EXPECT_EQ(font.get(), held);
}

TEST(MyGraphicsText, TextIsMeasuredWithPaddingPerCharacterAndFromTheBoxTopLeft)
{
    Surface s;
    const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), 20, false, false);
    EXPECT_GT(s.g.TextWidth(font.get(), QStringLiteral("   ")), 0);
    // The right edge of the range: a sixth of the em of padding comes first.
    EXPECT_NEAR(s.g.TextWidth(font.get(), QStringLiteral("H")),
                20.0 / 6 + s.g.TextSize(QStringLiteral("H"), font.get()).Width, 1e-3);
    std::vector<float> widths;
    const float whole = s.g.TextWidth(font.get(), QStringLiteral("a b"), widths);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_FLOAT_EQ(widths[1], s.g.TextSize(QStringLiteral("l"), font.get()).Width);
    EXPECT_FLOAT_EQ(whole, s.g.TextSize(QStringLiteral("a b"), font.get()).Width);
    const TGPFontFamily arial(QStringLiteral("Arial"));
    const TGPSize rounded = s.g.TextSize(QStringLiteral("Hallo"), &arial, 10, FontStyleRegular);
    const TGPFont exact(&arial, 10 * 254.f / 72.f * s.g.Faktor(), FontStyleRegular, UnitMillimeter);
    const TGPSizeF size = s.g.TextSize(QStringLiteral("Hallo"), &exact);
    EXPECT_EQ(rounded.Width, int(std::ceil(size.Width)));
    EXPECT_EQ(rounded.Height, int(std::ceil(size.Height)));
    // The default format measures wider than the typographic one.
    EXPECT_NEAR(s.g.TextRect(QStringLiteral("Hallo"), font.get(), false).Width,
                s.g.TextRect(QStringLiteral("Hallo"), font.get(), true).Width + 20.0 / 3, 1e-3);
    // In a rectangle the box is measured from its top left, whatever alignment a paint left the shared format in.
    const TGPRectF area(0, 0, 300, 100);
    const TGPRectF boxBefore = s.g.TextRect(QStringLiteral("Hallo"), area, &arial, 10, FontStyleRegular);
    WordTrimFormat()->SetAlignment(StringAlignmentCenter);
    WordTrimFormat()->SetLineAlignment(StringAlignmentFar);
    const TGPRectF boxAfter = s.g.TextRect(QStringLiteral("Hallo"), area, &arial, 10, FontStyleRegular);
    EXPECT_EQ(boxAfter.X, boxBefore.X);
    EXPECT_EQ(boxAfter.Y, boxBefore.Y);
    EXPECT_LT(boxBefore.X, 20);
    // Character boxes centred on a point, each painted green.
    std::vector<TGPRectF> boxes;
    const float sum = s.g.TextSize(QStringLiteral("WW"), font.get(), boxes, TGPPointF(200, 100));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0].X + sum / 2, 200, 1e-3);
    EXPECT_EQ(ARGBGreen(s.at(200 - int(sum / 4), 100)), 0x80);
    EXPECT_EQ(BlackBrush()->GetColor(), 0xFF008000u);
}

TEST(MyGraphicsText, BackgroundsFillTheMeasuredBox)
{
    Surface s;
    const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), 30, false, false);
    const TGPRectF box = s.g.DrawString(QStringLiteral("Hi"), font.get(), Black, 0xFF00C000, 50, 40,
                                        StringAlignmentNear, StringAlignmentNear);
    EXPECT_NEAR(box.X, 50, 1e-3);
    EXPECT_NEAR(box.Height, 30 * 2355.0 / 2048.0, 1e-3);
    EXPECT_EQ(s.at(int(box.X + box.Width) - 1, int(box.Y) + 1), 0xFF00C000u); // a corner of the box
    EXPECT_EQ(s.at(int(box.X + box.Width) + 2, int(box.Y) + 1), White);
    // The shared brush keeps the last colour used.
    EXPECT_EQ(BlackBrush()->GetColor(), Black);
    // Centred text: no box with background 0, a box with any other value.
    Surface c;
    c.g.DrawStringCentered(QStringLiteral("x"), font.get(), Black, TGPRectF(0, 0, 100, 100), 0);
    EXPECT_EQ(c.at(50 - 12, 50), White);
    const TGPRectF centred =
        c.g.DrawStringCentered(QStringLiteral("x"), font.get(), Black, TGPRectF(200, 0, 100, 100), Red);
    EXPECT_NEAR(centred.X + centred.Width / 2, 250, 1e-3);
    EXPECT_EQ(c.at(int(centred.X) + 1, int(centred.Y) + 1), Red);
}

TEST(MyGraphicsText, BaselineTextStandsOnItsBaseline)
{
    for (float px : {24.f, 48.f}) {
        Surface s;
        const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), px, false, false);
        const float w =
            s.g.DrawStringOnBaseline(QStringLiteral("HEH"), font.get(), Black, 10, 100, StringAlignmentNear);
        EXPECT_FLOAT_EQ(w, s.g.TextSize(QStringLiteral("HEH"), font.get()).Width);
        const QRect ink = s.ink();
        EXPECT_NEAR(ink.bottom() + 1, 100, 1.0) << px;
        // Far alignment ends the text at x.
        Surface f;
        f.g.DrawStringOnBaseline(QStringLiteral("HEH"), font.get(), Black, 300, 100, StringAlignmentFar);
        const QRect farInk = f.ink();
        EXPECT_LE(farInk.right(), 300);
        EXPECT_GE(farInk.right(), 300 - px * 0.15);
        EXPECT_NEAR(farInk.bottom() + 1, 100, 1.0);
    }
}

TEST(MyGraphicsText, RotatedTextTurnsAboutTheCentreInsideItsClip)
{
    const TGPRectF area(100, 50, 200, 40);
    Surface plain, turned0, turned90;
    const TGPFontPtr font = plain.g.CreateFontPx(QStringLiteral("Arial"), 24, false, false);
    plain.g.DrawString(QStringLiteral("Drehung"), font.get(), Black, Black, area, StringAlignmentCenter,
                       StringAlignmentCenter);
    TGPStringFormat f;
    f.SetAlignment(StringAlignmentCenter);
    f.SetLineAlignment(StringAlignmentCenter);
    Surface reference;
    reference.g.TGPGraphics::DrawString(QStringLiteral("Drehung"), -1, font.get(), area, &f, BlackBrush());
    turned0.g.DrawRotateText(font.get(), Black, QStringLiteral("Drehung"), area, &f, 0);
    EXPECT_EQ(turned0.image(), reference.image());
    // A quarter turn about the centre: the ink stands upright around (200, 70); the result stays unturned.
    const TGPRectF box = turned90.g.DrawRotateText(font.get(), Black, QStringLiteral("Drehung"), area, &f, 90);
    TGPRectF measured;
    turned90.g.MeasureString(QStringLiteral("Drehung"), -1, font.get(), area, &f, measured);
    EXPECT_EQ(box, measured);
    // The default format clips to the layout rectangle, so only a band of the turned text shows.
    TGPStringFormat open(f);
    open.SetFormatFlags(StringFormatFlagsNoClip);
    Surface upright;
    upright.g.DrawRotateText(font.get(), Black, QStringLiteral("Drehung"), area, &open, 90);
    const QRect ink = upright.ink();
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_NEAR(ink.center().x(), 200, 3);
    EXPECT_NEAR(ink.center().y(), 70, 3);
    // The rectangle form lays out in the turned bounds: 10 × 40 becomes 40 × 10 around the same centre.
    Surface rectForm;
    rectForm.g.DrawRotateTextRect(font.get(), Black, QStringLiteral("Hi"), TGPRectF(180, 60, 40, 10), &open, 90);
    EXPECT_NEAR(rectForm.ink().center().x(), 200, 3);
}

TEST(MyGraphicsText, ColouredWordsAndSeveralFonts)
{
    Surface s(400, 120);
    const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), 20, false, false);
    TGPGraphicsPath path;
    s.g.DrawMultiColorText(font.get(), Black, TGPRectF(10, 10, 380, 100), {"Rot", "Grün", "Blau"},
                           {0xFFFF0000, 0xFF00A000, 0}, StringAlignmentNear, StringAlignmentNear, true, &path);
    const TGPSizeF sample = s.g.TextSize(QStringLiteral("Xmmy"), font.get());
    // The first box sits a quarter gap into the row: its middle is red.
    EXPECT_EQ(s.at(int(10 + sample.Height / 2), int(10 + sample.Height / 2)), 0xFFFF0000u);
    int rectangles = 0, markers = 0;
    for (uint8_t t : path.Types())
        if (t & PathPointTypePathMarker)
            ++markers;
    for (size_t i = 0; i + 3 < path.Types().size(); ++i)
        if (path.Types()[i] == PathPointTypeStart && path.Types()[i + 1] == PathPointTypeLine
            && path.Types()[i + 2] == PathPointTypeLine && (path.Types()[i + 3] & PathPointTypeCloseSubpath))
            ++rectangles;
    EXPECT_EQ(rectangles, 2);
    EXPECT_EQ(markers, 11); // one per letter of "RotGrünBlau"

    Surface none;
    const TGPFontPtr other = none.g.CreateFontPx(QStringLiteral("Times New Roman"), 30, true, false);
    none.g.DrawMultiFontText(TGPRectF(0, 0, 400, 200), {"a", "b"}, {font.get()}, {Black, Black}, 1, 1);
    EXPECT_TRUE(none.ink().isEmpty());
    none.g.DrawMultiFontText(TGPRectF(0, 0, 400, 200), {"Eins", "Zwei"}, {font.get(), other.get()}, {Black, Red}, 2, 0);
    const QRect ink = none.ink();
    EXPECT_LE(ink.right(), 400);
    EXPECT_GE(ink.right(), 390);
    EXPECT_LE(ink.top(), 10);

    TTxtPos pos;
    s.g.GetMultiTextPos(font.get(), TGPRectF(0, 0, 100, 100), {"a", "b"}, StringAlignmentNear, StringAlignmentNear, 10,
                        5, pos);
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_FLOAT_EQ(pos[1].X, 10 + s.g.TextRect(QStringLiteral("a"), font.get(), false).Width + 5);
}

TEST(MyGraphicsText, CircularTextRunsClockwiseFromItsStartAngle)
{
    const TGPRectF area(50, 50, 300, 300);
    Surface s(400, 400);
    const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), 24, true, false);
    TGPSolidBrush brush(Black);
    // 180 to 0, near, not reversed: the text starts at 9 o'clock and runs clockwise over the top.
    s.g.DrawCircularText(font.get(), &brush, area, QStringLiteral("IIII"), 180, 0, StringAlignmentNear, false, true,
                         nullptr);
    QRect ink = s.ink();
    EXPECT_LT(ink.left(), 60);
    EXPECT_LT(ink.bottom(), 200);
    EXPECT_GT(ink.bottom(), 150);
    // Centred: about 12 o'clock.
    Surface c(400, 400);
    c.g.DrawCircularText(font.get(), &brush, area, QStringLiteral("MITTE"), 180, 0, StringAlignmentCenter, false, true,
                         nullptr);
    ink = c.ink();
    EXPECT_NEAR(ink.center().x(), 200, 3);
    EXPECT_LT(ink.top(), 60);
    // Too small for one line: nothing.
    Surface small(400, 400);
    small.g.DrawCircularText(font.get(), &brush, TGPRectF(0, 0, 20, 20), QStringLiteral("A"), 180, 0,
                             StringAlignmentNear, false, true, nullptr);
    EXPECT_TRUE(small.ink().isEmpty());
    // With a path nothing is drawn; the outlines lie around the origin, one figure per letter here.
    Surface p(400, 400);
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF(0, 0, 5, 5)); // reset first
    p.g.DrawCircularText(font.get(), &brush, area, QStringLiteral("ILT"), 180, 0, StringAlignmentNear, false, true,
                         &path);
    EXPECT_TRUE(p.ink().isEmpty());
    TGPGraphicsPathIterator it(&path);
    EXPECT_EQ(it.GetSubpathCount(), 3);
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_LT(bounds.X, -140);
    EXPECT_LT(bounds.Y + bounds.Height, 0);
}

TEST(MyGraphicsText, FontDescriptionDrawingAndOutlines)
{
    QImage screen(400, 200, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    TMyGraphics mm(&screen, true, false);
    TFontInfo info;
    info.SetName(QStringLiteral("Times New Roman"));
    info.SetSize(24);
    const TGPFontPtr font = info.CreateFont(&mm);
    EXPECT_NEAR(font->GetSize(), 24 * 254.0 / 72.0 * mm.Faktor(), 1e-4);
    EXPECT_NEAR(info.TextSize(&mm, QStringLiteral("Xy")).Height, info.LineSpacing(), 1e-2);
    // Outline text sized in layout units: the block of one line is one line spacing high.
    TGPGraphicsPath path;
    info.AddText(&path, QStringLiteral("Hg"), TGPPointF(0, 0), StringAlignmentNear, StringAlignmentNear);
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_NEAR(bounds.Y + bounds.Height, info.Ascent() + info.Descent() * 0.9, info.Descent() * 0.35);
    EXPECT_EQ(TypographicFormat()->GetAlignment(), StringAlignmentNear);
    TGPGraphicsPath centred;
    info.AddText(&centred, QStringLiteral("Hg"), TGPRectF(0, 0, 1000, 500), StringAlignmentCenter, StringAlignmentFar);
    centred.GetBounds(bounds);
    EXPECT_NEAR(bounds.X + bounds.Width / 2, 500, 10);
    EXPECT_EQ(TypographicFormat()->GetLineAlignment(), StringAlignmentFar);
    EXPECT_FLOAT_EQ(info.RealHeight(&centred), info.LineSpacing() - info.ExtLeading());

    QStringList used;
    AddUsedFontName(&info, used);
    EXPECT_EQ(used, QStringList{QStringLiteral("Liberation Serif")});
}

TEST(MyGraphicsText, EveryTextKindShowsOnOneMillimetreSheet)
{
    // Aligned, baseline, rotated, coloured-word and circular text on one sheet, in millimetre units.
    QImage sheet(800, 600, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&sheet, true, false);
    // Tenths of a millimetre as world units: a page unit is Faktor millimetres, a tenth is 0.1 / Faktor of them.
    const float pagePerTenth = 0.1f / g.Faktor();
    g.ScaleTransform(pagePerTenth, pagePerTenth);
    const TGPFontFamily arial(QStringLiteral("Arial"));
    TGPPen guide(0xFFC0C0C0, 2);

    const TGPRectF box(50, 50, 900, 300);
    g.DrawRectangle(&guide, box);
    const TStringAlignment a[] = {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar};
    for (TStringAlignment al : a)
        g.DrawString(QStringLiteral("Ausrichtung"), &arial, 12, FontStyleRegular, 0xFF1030A0, box, al, al);

    g.DrawLine(&guide, 1050, 200, 2050, 200);
    g.DrawStringOnBaseline(QStringLiteral("Grundlinie Hxg"), &arial, 80.f, FontStyleItalic, Black, 1050, 200,
                           StringAlignmentNear);
    g.DrawLine(&guide, 1550, 250, 1550, 350);
    g.DrawStringOnBaseline(QStringLiteral("rechtsbündig"), &arial, 60.f, FontStyleBold, Red, 1550, 330,
                           StringAlignmentFar);

    const TGPFontPtr label = g.CreateFont(QStringLiteral("Times New Roman"), 14.f, false, false);
    for (int i = 0; i < 4; ++i) {
        const TGPRectF cell(60 + i * 230.f, 450, 220, 220);
        g.DrawRectangle(&guide, cell);
        g.DrawRotateText(label.get(), 0xFF008040, QStringLiteral("gedreht"), cell, StringAlignmentCenter,
                         StringAlignmentCenter, float(i * 45));
    }

    TGPFontInfo words;
    words.SetSize(14);
    words.DrawMultiColorText(&g, TGPRectF(1050, 420, 900, 300), {"Rot", "Grün", "Blau", "Gelb", "ohne Farbe"},
                             {0xFFE00000, 0xFF00A000, 0xFF0040E0, 0xFFE0C000, 0}, StringAlignmentCenter,
                             StringAlignmentNear, false, nullptr);

    const TGPFontPtr round = g.CreateFont(QStringLiteral("Arial"), 16.f, true, false);
    TGPSolidBrush blue(0xFF2040C0);
    g.DrawCircularText(round.get(), &blue, TGPRectF(1150, 750, 800, 800),
                       QStringLiteral("Herzlichen Glückwunsch zum Geburtstag\rund alles Gute"), 180, 0,
                       StringAlignmentCenter, false, true, nullptr);
    g.DrawCircularText(round.get(), &blue, TGPRectF(1150, 750, 800, 800), QStringLiteral("unten herum gelesen"), 180, 0,
                       StringAlignmentCenter, true, false, nullptr);
    TFontInfo placeholderFont;
    placeholderFont.SetSize(12);
    DrawImagePlaceholder(&g, &placeholderFont, TGPRectF(100, 900, 800, 400),
                         QStringLiteral("Objekt nicht darstellbar"));
    g.endPainting();
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("text_pictures.png")));
}

TEST(MyGraphicsText, LabelsOnWhiteBoxes)
{
    QImage screen(400, 200, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics mm(&screen, true, false);
    const TGPRectF area(0, 0, 400, 200);
    // Without a font: the box of the form with the generic family at 10 / Faktor points.
    const TGPRectF box = mm.DrawText(QStringLiteral("Etikett"), area, Black);
    const TGPFont font(TGPFontFamily::GenericSansSerif(), 10.0f / mm.Faktor(), FontStyleRegular, UnitPoint);
    TGPStringFormat centre;
    centre.SetAlignment(StringAlignmentCenter);
    centre.SetLineAlignment(StringAlignmentCenter);
    TGPRectF expected;
    mm.MeasureString(QStringLiteral("Etikett"), -1, &font, area, &centre, expected);
    EXPECT_EQ(box, expected);
    // On a millimetre page the size argument is not used.
    EXPECT_EQ(mm.DrawText(QStringLiteral("Etikett"), area, Black, 99.f), expected);
    QImage pixels(400, 200, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics px(&pixels, true, true);
    const TGPRectF small = px.DrawText(QStringLiteral("Etikett"), area, Black, 12.f);
    EXPECT_NEAR(small.Height, 12 * 2355.0 / 2048.0, 1e-3);
    EXPECT_EQ(px.DrawText(QStringLiteral("Etikett"), TRect{0, 0, 400, 200}, Black, 12.f), small);
}

TEST(MyGraphicsText, CircularTextWithoutAnArc)
{
    // An end angle of 360 is 0: from 0 there is no room, so nothing is drawn.
    Surface s(400, 400);
    const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), 24, false, false);
    TGPSolidBrush brush(Black);
    EXPECT_EQ(s.g.DrawCircularText(font.get(), &brush, TGPRectF(50, 50, 300, 300), QStringLiteral("Text"), 0, 360,
                                   StringAlignmentNear, false, true, nullptr),
              Ok);
    EXPECT_TRUE(s.ink().isEmpty());
    // A CR starts a second line one line height further in.
    TTextLines lines;
    s.g.BreakCircularLines(font.get(), nullptr, QStringLiteral("a\rb"), 150, 180, 0, false, true, lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].tlText, QStringLiteral("b"));
}

// Circle text takes the room the same text takes written straight in the same font: on a circle so large that its
// arc bends by half a pixel, both inks are equally wide (kerned pairs too); and a greeting whose straight length is
// 88 % of a half circle fits that half circle uncut. Pictures: circle-text-straight.png, circle-text-half.png.
TEST(MyGraphicsText, CircularTextTakesTheRoomOfTheSameTextWrittenStraight)
{
    Surface s(600, 200);
    const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), 28, false, false);
    TGPSolidBrush brush(Black);
    for (const QString& text : {QStringLiteral("Alles Gute"), QStringLiteral("AVATAR Wolle")}) {
        SCOPED_TRACE(text.toStdString());
        Surface both(600, 200);
        both.g.DrawString(text, font.get(), Black, 40, 20, StringAlignmentNear, StringAlignmentNear);
        const float radius = 20000;
        both.g.DrawCircularText(font.get(), &brush, TGPRectF(300 - radius, 110, 2 * radius, 2 * radius), text, 180, 0,
                                StringAlignmentCenter, false, false, nullptr);
        const QRect straight = both.ink(QRect(0, 0, 600, 100)), curved = both.ink(QRect(0, 100, 600, 100));
        both.save(QStringLiteral("circle-text-straight.png"));
        ASSERT_GT(straight.width(), 100);
        EXPECT_NEAR(curved.width(), straight.width(), 2) << "straight " << straight.width() << " px";
        EXPECT_NEAR(curved.center().x(), 300, 2) << "centred on the top";
    }

    const QString greeting = QStringLiteral("Herzlichen Glückwunsch zum Geburtstag");
    const float length = s.g.TextRect(greeting, font.get(), true).Width;
    const float radius = length / 0.88f / float(std::numbers::pi);
    TTextLines lines;
    s.g.BreakCircularLines(font.get(), nullptr, greeting, radius, 180, 0, false, false, lines);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0].tlText.toStdString(), greeting.toStdString());
    EXPECT_NEAR(lines[0].tlLength, length, length / 100);
    const int side = int(2 * radius) + 40;
    Surface half(side, side / 2 + 20);
    half.g.DrawCircularText(font.get(), &brush, TGPRectF(20, 20, 2 * radius, 2 * radius), greeting, 180, 0,
                            StringAlignmentCenter, false, false, nullptr);
    TGPPen circle(0xFFFF8080, 1);
    half.g.DrawEllipse(&circle, TGPRectF(20, 20, 2 * radius, 2 * radius));
    half.save(QStringLiteral("circle-text-half.png"));
}

TEST(MyGraphicsText, WordBoxesFillSolidOrHatchedAndWrapToTheNextRow)
{
    Surface s(400, 160);
    const TGPFontPtr font = s.g.CreateFontPx(QStringLiteral("Arial"), 20, false, false);
    TGPGraphicsPath path;
    s.g.DrawMultiColorText(font.get(), Black, TGPRectF(0, 0, 400, 160), {"eins", "zwei", "drei"},
                           {0xFFFF0000, 0, 0xFF0000FF}, {HatchStyleSolid, HatchStyleCross, HatchStyleSolid},
                           StringAlignmentNear, StringAlignmentNear, 2, true, &path);
    const TGPSizeF mm = s.g.TextSize(QStringLiteral("mm"), font.get());
    // The first box is solid red in its middle; the third text starts the second row.
    EXPECT_EQ(s.at(int(0.7 * mm.Height), int(0.5 * mm.Height)), 0xFFFF0000u);
    EXPECT_EQ(s.at(int(0.7 * mm.Height), int(1.5 * mm.Height)), 0xFF0000FFu);
    int boxes = 0;
    for (size_t i = 0; i + 3 < path.Types().size(); ++i)
        if (path.Types()[i] == PathPointTypeStart && path.Types()[i + 1] == PathPointTypeLine
            && path.Types()[i + 2] == PathPointTypeLine && (path.Types()[i + 3] & PathPointTypeCloseSubpath))
            ++boxes;
    EXPECT_EQ(boxes, 3); // every text has its box, also the one without colour
    TGPFontInfo info;
    info.SetColor(0xFF008000);
    info.DrawMultiColorText(&s.g, TGPRectF(0, 100, 400, 60), {"x"}, {0xFF000000}, {HatchStyleSolid},
                            StringAlignmentNear, StringAlignmentNear, -1, true, nullptr);
    EXPECT_FALSE(s.ink(QRect(0, 100, 400, 60)).isEmpty());
}
