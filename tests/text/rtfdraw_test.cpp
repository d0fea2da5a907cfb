// Tests of RTF drawing, probed on pictures: turns, highlights, underlines, vertical alignment, canvas samples, threads.
#include "tests/text/rtf_support.h"

#include "drawing/gphelpers.h"
#include "platform/gdiplus/gppen.h"
#include "tests/common/canvas.h"
#include "tests/common/test_support.h"
#include "text/richtext/drawrichtext.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QThread>

#include <cmath>
#include <functional>

using namespace rtftest;

namespace {

const char* const fontTable =
    "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil Times New Roman;}}"
    "{\\colortbl ;\\red255\\green255\\blue0;\\red200\\green0\\blue0;\\red0\\green0\\blue200;}";

QByteArray rtf(const char* body)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0") + fontTable + "\\viewkind4\\uc1\\pard\\f0\\fs20 " + body
           + "}";
}

// Pixels per world unit of a field graphics at a zoom: a world unit is a tenth of a millimetre.
double pixelsPerUnit(float zoom)
{
    return 96.0 / 254 * zoom;
}

double pixelsPerTwip(float zoom)
{
    return 96.0 / 1440 * zoom;
}

// A white picture painted through a field graphics (millimetres, page scale 0.1 × zoom) whose world origin
// lies at Origin (pixels); Setup may add a turn or scale before the text is drawn into Rect.
QImage drawField(const QByteArray& text, QSize size, float zoom, QPointF origin, const TGPRectF& rect, float angle,
                 int vAlign, const std::function<void(TMyGraphics&)>& setup = {})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics graphics(&image, false, false);
        graphics.SetPageScale(0.1f * zoom);
        graphics.TranslateTransform(float(origin.x() / pixelsPerUnit(zoom)), float(origin.y() / pixelsPerUnit(zoom)));
        if (setup)
            setup(graphics);
        DrawRTFText(&graphics, text, rect, angle, vAlign);
    }
    return image;
}

bool isInk(QRgb c)
{
    return qRed(c) < 160 && qGreen(c) < 160 && qBlue(c) < 160;
}

bool isYellow(QRgb c)
{
    return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) < 40;
}

QRect inkBox(const QImage& image, QRect area = QRect())
{
    return fwktest::matchBox(image, isInk, area);
}

// Changes between ink and paper along one row.
int inkChanges(const QImage& image, int y, int fromX, int toX)
{
    int changes = 0;
    bool last = isInk(image.pixel(fromX, y));
    for (int x = fromX + 1; x <= toX; ++x) {
        const bool ink = isInk(image.pixel(x, y));
        changes += ink != last;
        last = ink;
    }
    return changes;
}

// The square field of these tests: 1440 × 1440 twips about the world origin.
const TGPRectF squareField(-127, -127, 254, 254);

} // namespace

// The field's angle turns the text about the rectangle's centre: a field turned by 90 degrees (the caller
// passes the negated angle) reads upwards along the left side.
TEST(RtfDraw, FieldTurnedBy90Degrees)
{
    const QByteArray text = rtf("Hello\\par");
    const QImage flat = drawField(text, {240, 240}, 2, {120, 120}, squareField, 0, 0);
    const QImage turned = drawField(text, {240, 240}, 2, {120, 120}, squareField, -90, 0);
    fwktest::savePng(turned, QStringLiteral("rtf_turned90.png"));
    const QRect a = inkBox(flat);
    const QRect b = inkBox(turned);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_GT(a.width(), a.height());
    EXPECT_LT(b.width(), b.height());
    // Turned counter-clockwise about (120, 120): the top left corner of the field goes to the bottom left.
    EXPECT_LT(b.right(), 120);
    EXPECT_GT(b.top(), 120);
    EXPECT_NEAR(b.height(), a.width(), 2);
    EXPECT_NEAR(b.left() - (120 - 96), a.top() - (120 - 96), 2);
}

// A graphics turned by half a turn keeps it: the text stands on its head at the opposite corner.
TEST(RtfDraw, HalfTurnedGraphicsKeepsTheTurn)
{
    const QByteArray text = rtf("Hello world\\par");
    const QImage flat = drawField(text, {240, 240}, 2, {120, 120}, squareField, 0, 0);
    const QImage half =
        drawField(text, {240, 240}, 2, {120, 120}, squareField, 0, 0, [](TMyGraphics& g) { g.RotateTransform(180); });
    const QRect a = inkBox(flat);
    const QRect b = inkBox(half);
    EXPECT_NEAR(b.left(), 239 - a.right(), 2);
    EXPECT_NEAR(b.right(), 239 - a.left(), 2);
    EXPECT_NEAR(b.top(), 239 - a.bottom(), 2);
    EXPECT_NEAR(b.bottom(), 239 - a.top(), 2);
}

// Any other turn or scale of the graphics carries the text with it.
TEST(RtfDraw, TurnsAndScalesOfTheGraphicsAreComposed)
{
    const QByteArray text = rtf("Hello world\\par");
    const QImage flat = drawField(text, {480, 480}, 2, {240, 240}, squareField, 0, 0);
    const QImage scaled =
        drawField(text, {480, 480}, 2, {240, 240}, squareField, 0, 0, [](TMyGraphics& g) { g.ScaleTransform(2, 2); });
    const QImage quarter =
        drawField(text, {480, 480}, 2, {240, 240}, squareField, 0, 0, [](TMyGraphics& g) { g.RotateTransform(90); });
    const QRect a = inkBox(flat);
    const QRect s = inkBox(scaled);
    const QRect q = inkBox(quarter);
    EXPECT_NEAR(s.width(), 2 * a.width(), 3);
    EXPECT_NEAR(s.left() - 240, 2 * (a.left() - 240), 3);
    // A quarter turn clockwise on screen: the text runs downwards on the right.
    EXPECT_NEAR(q.height(), a.width(), 2);
    EXPECT_GT(q.left(), 240);
}

TEST(RtfDraw, HighlightCoversTheTrailingSpace)
{
    const QImage image = drawField(rtf("\\highlight1 word \\highlight0 next\\par"), {300, 80}, 4, {0, 0},
                                   TGPRectF(0, 0, 254, 127), 0, 0);
    fwktest::savePng(image, QStringLiteral("rtf_highlight.png"));
    const QRect yellow = fwktest::matchBox(image, isYellow);
    ASSERT_FALSE(yellow.isEmpty());
    // The highlight spans the line's height and reaches the next word.
    const double line = 230 * pixelsPerTwip(4);
    EXPECT_NEAR(yellow.top(), 0, 1);
    EXPECT_NEAR(yellow.height(), line, 2);
    const QRect word = inkBox(image, QRect(0, 0, yellow.right() - 2, 80));
    const QRect next = inkBox(image, QRect(yellow.right() + 1, 0, 300, 80));
    const double space = 569.0 / 2048 * 200 * pixelsPerTwip(4);
    EXPECT_GE(yellow.right() - word.right(), space - 3);
    EXPECT_NEAR(next.left(), yellow.right(), 5);
    // Half way through the space it is yellow.
    EXPECT_TRUE(isYellow(image.pixel((word.right() + next.left()) / 2, int(line / 2))));
}

TEST(RtfDraw, UnderlinesSolidAndDotted)
{
    const QImage solid = drawField(rtf("\\ul underlined words\\ulnone  Ende\\par"), {500, 80}, 3, {0, 0},
                                   TGPRectF(0, 0, 400, 127), 0, 0);
    const QImage dotted = drawField(rtf("\\uld underlined words\\ulnone  Ende\\par"), {500, 80}, 3, {0, 0},
                                    TGPRectF(0, 0, 400, 127), 0, 0);
    fwktest::savePng(dotted, QStringLiteral("rtf_dotted.png"));
    // An underline under its own run: baseline + 1.5 × its thickness (a fourteenth of the line height).
    const TGPFontFamily arial(QStringLiteral("Arial"));
    const double baseline = 200.0 * arial.GetCellAscent(0) / arial.GetEmHeight(0);
    const double thickness = 200.0 * arial.GetLineSpacing(0) / arial.GetEmHeight(0) / 14;
    const double lineY = (baseline + 1.5 * thickness) * pixelsPerTwip(3);
    const int row = int(std::lround(lineY));
    const QRect words = inkBox(solid, QRect(0, 0, 500, int(baseline * pixelsPerTwip(3)) - 1));
    EXPECT_LE(inkChanges(solid, row, words.left() + 2, words.left() + 200), 0);
    EXPECT_GE(inkChanges(dotted, row, words.left() + 2, words.left() + 200), 20);
    // The rule ends where the underlined words end; the last word has none.
    const QRect rule = inkBox(solid, QRect(0, row - 1, 500, 3));
    const QRect last = inkBox(solid, QRect(rule.right() + 2, 0, 500, 80));
    EXPECT_FALSE(last.isEmpty());
    EXPECT_LT(last.bottom(), row - 2);
    const int belowGlyphs = int(std::ceil(baseline * pixelsPerTwip(3))) + 1;
    const QRect ruleRows = inkBox(solid, QRect(words.left() + 40, belowGlyphs, 20, row + 6 - belowGlyphs));
    EXPECT_NEAR((ruleRows.top() + ruleRows.bottom() + 1) / 2.0, lineY, 1.5);
}

TEST(RtfDraw, SuperscriptAtTheLineTopInSixtyPercent)
{
    const QImage image =
        drawField(rtf("H\\super H\\nosupersub  H\\sub H\\par"), {400, 80}, 4, {0, 0}, TGPRectF(0, 0, 400, 127), 0, 0);
    fwktest::savePng(image, QStringLiteral("rtf_supersub.png"));
    const QRect all = inkBox(image);
    QList<QRect> glyphs;
    int x = all.left();
    while (x <= all.right() && glyphs.size() < 4) {
        if (inkBox(image, QRect(x, 0, 1, 80)).isEmpty()) {
            ++x;
            continue;
        }
        int end = x;
        while (end <= all.right() && !inkBox(image, QRect(end, 0, 1, 80)).isEmpty())
            ++end;
        glyphs << inkBox(image, QRect(x, 0, end - x, 80));
        x = end;
    }
    ASSERT_EQ(glyphs.size(), 4);
    const QRect normal = glyphs[0], super = glyphs[1], sub = glyphs[3];
    EXPECT_NEAR(super.height(), 0.6 * normal.height(), 2);
    EXPECT_NEAR(sub.height(), 0.6 * normal.height(), 2);
    // The small font's cell starts at the line's top; the capital sits its internal leading below it.
    const TGPFontFamily arial(QStringLiteral("Arial"));
    const double capTop = (arial.GetCellAscent(0) - 1409.0) / arial.GetEmHeight(0);
    EXPECT_NEAR(super.top(), 0.6 * 200 * capTop * pixelsPerTwip(4), 2);
    EXPECT_LT(super.top(), normal.top());
    EXPECT_GT(sub.bottom(), normal.bottom());
}

struct TVAlignCase {
    int vAlign;
    const char* body;
    double shiftTwips; // where the first line's top lies
};

class RtfDrawVAlign : public ::testing::TestWithParam<TVAlignCase> {};

// A 13-point line is 299 twips high; in a 720-twips field it moves down by half or all of the rest.
TEST_P(RtfDrawVAlign, LineMovesDownByTheAlignmentShareOfTheRest)
{
    const TVAlignCase& c = GetParam();
    const QImage image = drawField(rtf(c.body), {120, 200}, 4, {0, 0}, TGPRectF(0, 0, 254, 127), 0, c.vAlign);
    const QRect yellow = fwktest::matchBox(image, isYellow);
    ASSERT_FALSE(yellow.isEmpty());
    EXPECT_NEAR(yellow.top(), c.shiftTwips * pixelsPerTwip(4), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, RtfDrawVAlign,
                         ::testing::Values(TVAlignCase{0, "\\fs26\\highlight1 x\\par", 0},
                                           TVAlignCase{1, "\\fs26\\highlight1 x\\par", (720 - 299) / 2.0},
                                           TVAlignCase{2, "\\fs26\\highlight1 x\\par", 720 - 299},
                                           TVAlignCase{3, "\\fs26\\highlight1 x\\par", 0},
                                           // Taller than the field: nothing moves.
                                           TVAlignCase{1, "\\fs26\\highlight1 a\\par b\\par c\\par", 0},
                                           TVAlignCase{2, "\\fs26\\highlight1 a\\par b\\par c\\par", 0}));

TEST(RtfDraw, GraphicsStateIsRestored)
{
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&image, true, false);
    graphics.SetPageScale(0.25f);
    graphics.RotateTransform(30);
    graphics.TranslateTransform(5, 7);
    TGPMatrix before;
    graphics.GetTransform(&before);
    for (const QByteArray& text : {rtf("Hello \\ul world\\par"), QByteArray("no group"), QByteArray("{\\rtf1 \\b")}) {
        DrawRTFText(&graphics, text, TGPRectF(0, 0, 100, 100), 30, 1);
        TGPMatrix after;
        graphics.GetTransform(&after);
        float e1[6], e2[6];
        before.GetElements(e1);
        after.GetElements(e2);
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(e1[i], e2[i]) << text.toStdString();
        EXPECT_EQ(graphics.GetPageUnit(), UnitMillimeter);
        EXPECT_FLOAT_EQ(graphics.GetPageScale(), 0.25f);
    }
}

// Fields paint on the zoom thread as well: the same text on two threads at once gives the same picture.
TEST(RtfDraw, TwoThreadsDrawAlike)
{
    const QByteArray text = rtf("{\\pntext\\f1\\'B7\\tab}\\fi-360\\li360 Liste \\b fett\\b0  \\i kursiv\\i0\\par"
                                "\\pard\\qj\\tqr\\tldot\\tx2800 Preis\\tab 12,50\\par\\qc\\highlight1\\ul Mitte\\par");
    QImage images[2];
    auto paint = [&](int i) {
        for (int round = 0; round < 20; ++round)
            images[i] = drawField(text, {300, 200}, 3, {10, 10}, TGPRectF(0, 0, 254, 127), float(round % 2) * 15, 1);
    };
    std::unique_ptr<QThread> threads[2] = {std::unique_ptr<QThread>(QThread::create(paint, 0)),
                                           std::unique_ptr<QThread>(QThread::create(paint, 1))};
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        t->wait();
    EXPECT_FALSE(inkBox(images[0]).isEmpty());
    EXPECT_EQ(images[0], images[1]);
    EXPECT_EQ(images[0], drawField(text, {300, 200}, 3, {10, 10}, TGPRectF(0, 0, 254, 127), 15, 1));
}

// Rich text samples on a canvas: the rectangle in twips, centring, what fits.
TEST(RtfRichTextSample, TwipsRectangleAndAlignment)
{
    EXPECT_EQ(RichTextTwipsRect(TRect{0, 0, 96, 48}, 96, 96), (TRect{0, 0, 1440, 720}));
    EXPECT_EQ(RichTextTwipsRect(TRect{3, 5, 103, 77}, 96, 120), (TRect{45, 60, 1545, 924}));
    EXPECT_EQ(RichTextTwipsRect(TRect{-1, 0, 1, 1}, 300, 300), (TRect{-4, 0, 4, 4}));
    const struct {
        int vAlign;
        TRect expected;
    } cases[] = {{0, {0, 0, 1440, 720}}, {1, {0, 210, 1440, 510}}, {2, {0, 420, 1440, 720}}, {3, {0, 0, 1440, 720}}};
    for (const auto& c : cases) {
        TRect r{0, 0, 1440, 720};
        AlignRichTextRect(r, 300, c.vAlign);
        EXPECT_EQ(r, c.expected) << c.vAlign;
    }
}

namespace {

QImage sample(const QString& text, const TRect& rect, int vAlign, int resolution, int* height = nullptr,
              QSize size = {220, 80})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int h = DrawRichText(&painter, text, rect, vAlign, resolution);
    painter.end();
    if (height)
        *height = h;
    return image;
}

QString sampleRtf(const char* body)
{
    return QString::fromLatin1(rtf(body));
}

} // namespace

TEST(RtfRichTextSample, OnlyWholeLinesThatFitAreDrawn)
{
    int height = 0;
    const QImage image =
        sample(sampleRtf("one\\par two\\par three\\par four\\par five\\par"), TRect{10, 10, 210, 58}, 0, 0, &height);
    fwktest::savePng(image, QStringLiteral("rtf_sample_fit.png"));
    // 48 pixels are 720 twips: three lines of 230 twips fit.
    EXPECT_EQ(height, 690 * 96 / 1440);
    EXPECT_TRUE(inkBox(image, QRect(0, 57, 220, 23)).isEmpty());
    EXPECT_FALSE(inkBox(image, QRect(0, 10 + 2 * 15, 220, 15)).isEmpty());

    // Centred: the line moves to the middle, and its height is what comes back.
    int centred = 0;
    const QImage middle = sample(sampleRtf("\\highlight1 x\\par"), TRect{10, 10, 210, 58}, 1, 0, &centred);
    EXPECT_EQ(centred, 230 * 96 / 1440);
    EXPECT_NEAR(fwktest::matchBox(middle, isYellow).top(), 10 + (720 - 230) / 2 * 96.0 / 1440, 1);
    // VAlign 3 draws like 0; the same text twice gives the same picture.
    const QString text = sampleRtf("\\b Probe \\i ABCD abcd\\par");
    EXPECT_EQ(sample(text, TRect{10, 10, 210, 58}, 3, 0), sample(text, TRect{10, 10, 210, 58}, 0, 0));
    EXPECT_EQ(sample(text, TRect{10, 10, 210, 58}, 1, 0), sample(text, TRect{10, 10, 210, 58}, 1, 0));
    // No group: nothing drawn, height 0.
    int none = -1;
    EXPECT_TRUE(inkBox(sample(QStringLiteral("plain"), TRect{10, 10, 210, 58}, 0, 0, &none)).isEmpty());
    EXPECT_EQ(none, 0);
}

TEST(RtfRichTextSample, ResolutionOfTheTarget)
{
    // The rectangle given for a 300-dpi target: twips are 300/1440 of a device pixel.
    int height = 0;
    const QString text = sampleRtf("\\fs40 x\\par");
    const QImage big = sample(text, TRect{0, 0, 300, 200}, 0, 300, &height, {300, 200});
    const QImage small = sample(text, TRect{0, 0, 300, 200}, 0, 0, nullptr, {300, 200});
    EXPECT_EQ(height, 460 * 300 / 1440);
    EXPECT_NEAR(double(inkBox(big).height()) / inkBox(small).height(), 300.0 / 96, 0.3);
}

// A sheet to look at: every feature at two zooms, turned, and in each vertical alignment, fields outlined.
TEST(RtfDraw, EveryFeatureDrawsAtTwoZoomsTurnedAndAligned)
{
    const QByteArray text =
        rtf("\\qc\\b\\fs28 Einladung\\b0\\fs20\\par\\pard"
            "Normal \\b fett\\b0  \\i kursiv\\i0  \\ul unterstrichen\\ulnone  \\uld gepunktet\\ulnone  "
            "\\strike durch\\strike0  H\\super 2\\nosupersub O x\\sub i\\nosupersub  \\cf2 rot\\cf3  blau\\cf0  "
            "\\highlight1 markiert \\highlight0 \\f2 Times\\f0\\par"
            "{\\pntext\\f1\\'B7\\tab}\\fi-360\\li360 erster Punkt\\par{\\pntext\\f1\\'B7\\tab}zweiter Punkt\\par"
            "\\pard{\\pntext\\f0 1.\\tab}\\fi-360\\li360 Nummer eins\\par\\pard"
            "\\tqr\\tldot\\tx3600 Kaffee\\tab 2,50\\par\\tqdec\\tx3000 Kuchen\\tab 12,75\\par\\pard"
            "\\qj Blocksatz verteilt die Woerter so, dass jede Zeile ausser der letzten am rechten Rand endet.\\par"
            "\\qr rechts\\line zweite Zeile\\par}");
    const float w = 700, h = 560; // tenths of a millimetre
    QImage sheet(1300, 720, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    struct TPanel {
        QPointF origin;
        float zoom;
        float angle;
        int vAlign;
        float rectH;
    };
    const TPanel panels[] = {
        {{10, 10}, 1.5f, 0, 0, h},     {{430, 10}, 1.0f, 0, 0, h},    {{720, 10}, 1.0f, -20, 1, h},
        {{1040, 60}, 1.0f, -90, 0, h}, {{10, 380}, 1.0f, 0, 1, 800},  {{300, 380}, 1.0f, 0, 2, 800},
        {{590, 380}, 1.0f, 180, 0, h}, {{880, 380}, 1.0f, 0, 0, 800},
    };
    for (const TPanel& p : panels) {
        const QImage panel = drawField(text, sheet.size(), p.zoom, p.origin, TGPRectF(0, 0, w, p.rectH), p.angle,
                                       p.vAlign, [&](TMyGraphics& g) {
                                           TGPPen pen(0xFF8080FF, 2);
                                           g.RotateDeg(TGPPointF(w / 2, p.rectH / 2), p.angle);
                                           g.DrawRectangle(&pen, TGPRectF(0, 0, w, p.rectH));
                                           g.RotateDeg(TGPPointF(w / 2, p.rectH / 2), -p.angle);
                                       });
        QPainter painter(&sheet);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.drawImage(0, 0, panel);
    }
    ASSERT_TRUE(fwktest::savePng(sheet, QStringLiteral("rtf.png")));
    EXPECT_FALSE(inkBox(sheet).isEmpty());
}

// A text that begins with an empty paragraph is measured and drawn alike: centred or at the bottom it shows all its
// lines as at the top (the empty line once took the font the measuring pass had ended with, and the last line no
// longer fitted the height measured for it).
TEST(RtfRichTextSample, ALeadingEmptyParagraphIsMeasuredAsItIsDrawn)
{
    for (const char* body : {"\\pard\\par \\pard\\fs28 Hallo Welt\\par", "\\par \\fs28 Hallo Welt\\par",
                             "\\par \\par \\fs40 Hallo\\par", "\\fs28 Hallo Welt\\par"}) {
        SCOPED_TRACE(body);
        int topHeight = 0;
        const QImage top = sample(sampleRtf(body), TRect{2, 2, 300, 160}, 0, 0, &topHeight, {310, 170});
        const QRect topInk = inkBox(top, top.rect());
        ASSERT_FALSE(topInk.isEmpty());
        for (const int vAlign : {1, 2}) {
            SCOPED_TRACE(vAlign);
            int height = 0;
            const QImage image = sample(sampleRtf(body), TRect{2, 2, 300, 160}, vAlign, 0, &height, {310, 170});
            EXPECT_EQ(height, topHeight);
            const QRect ink = inkBox(image, image.rect());
            EXPECT_EQ(ink.size(), topInk.size());
            if (vAlign == 1 && std::string(body).rfind("\\pard", 0) == 0)
                fwktest::savePng(image, QStringLiteral("rtf_sample_leading_empty_paragraph_centred.png"));
        }
    }
}
