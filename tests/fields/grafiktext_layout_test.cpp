// Graphic-text field with a lettered graphic font: lines forced by a carriage return, cyclic turns and offsets,
// the margin of the painted text.
#include "tests/common/test_support.h"
#include "tests/fields/grafiktext_fixtures.h"

#include "drawing/mygraphics.h"
#include "text/graphicfonts/graphictext.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <set>

using namespace grafiktexttest;

namespace {

constexpr float LayoutScale = 0.25f; // pixels per tenth of a millimetre

struct GrafikTextLayoutTest : GrafikTextTest {
    QImage image{400, 300, QImage::Format_ARGB32_Premultiplied};

    void SetUp() override
    {
        GrafikTextTest::SetUp();
        PrintOutput = true; // painted directly, so the characters are laid out
    }
    const TGraphicTextChars& paint()
    {
        image.fill(Qt::white);
        TMyGraphics g(&image, false, true);
        g.ScaleTransform(LayoutScale, LayoutScale);
        feld->ResetTextChars();
        feld->Paint(g);
        EXPECT_NE(feld->TextChars(), nullptr);
        return *feld->TextChars();
    }
};

std::vector<float> rotates(const TGraphicTextChars& Chars)
{
    std::vector<float> r;
    for (int i = 0; i < Chars.Count(); ++i)
        r.push_back(Chars.Items(i)->Rotate());
    return r;
}

std::set<float> rows(const TGraphicTextChars& Chars)
{
    std::set<float> r;
    for (int i = 0; i < Chars.Count(); ++i)
        r.insert(std::nearbyint(Chars.Items(i)->CenterY()));
    return r;
}

} // namespace

TEST_F(GrafikTextLayoutTest, CarriageReturnMakesABlockWhateverTheDirection)
{
    make(QStringLiteral("ABCD"));
    feld->TextInfo()->SetRotateChars(true);
    // Without a line break the text follows the wave: its characters sit at different heights and turn with it.
    const TGraphicTextChars& wave = paint();
    QImage look(image.width(), image.height() * 3, QImage::Format_ARGB32);
    QPainter painter(&look);
    painter.drawImage(0, 0, image);
    ASSERT_EQ(wave.Count(), 4);
    EXPECT_EQ(rows(wave).size(), 4u);
    EXPECT_NE(rotates(wave), std::vector<float>(4, 0));

    for (TTextRichtung richtung : {trNormal, trSenkrecht, trGeschwungen}) {
        SCOPED_TRACE(int(richtung));
        feld->TextInfo()->SetTextRichtung(richtung);
        feld->Text = QStringLiteral("ABC\rDE");
        const TGraphicTextChars& block = paint();
        ASSERT_EQ(block.Count(), 5);
        // Two straight rows, the second below the first, no character turned.
        EXPECT_EQ(rows(block).size(), 2u);
        EXPECT_FLOAT_EQ(block.Items(0)->CenterY(), block.Items(2)->CenterY());
        EXPECT_GT(block.Items(3)->CenterY(), block.Items(0)->CenterY());
        EXPECT_LT(block.Items(0)->CenterX(), block.Items(1)->CenterX());
        EXPECT_EQ(rotates(block), std::vector<float>(5, 0));
        if (richtung == trGeschwungen)
            painter.drawImage(0, image.height(), image);
    }
    // Without the break a vertical text puts one character on each line.
    feld->Text = QStringLiteral("ABC");
    feld->FontSize = 80; // three lines fit the field's height
    feld->TextInfo()->SetTextRichtung(trSenkrecht);
    EXPECT_EQ(rows(paint()).size(), 3u);
    painter.drawImage(0, 2 * image.height(), image);
    painter.end();
    fwktest::savePng(look, QStringLiteral("graphic-text-lines.png"));
}

TEST_F(GrafikTextLayoutTest, TurnsAndOffsetsRepeatOverTheCharacters)
{
    struct Case {
        const char* text;
        std::vector<float> table;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"ABC", {-5, 5}, {-5, 5, -5}},
        {"ABCDE", {1, 2, 3}, {1, 2, 3, 1, 2}},
        {"AB", {7}, {7, 7}},
    };
    for (bool alongPath : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (alongPath ? " on the wave" : " straight"));
            make(QString::fromLatin1(c.text));
            if (!alongPath)
                feld->TextInfo()->SetTextRichtung(trNormal);
            feld->CharRotates = c.table;
            feld->CharRotate = false;
            const std::vector<float> plain = rotates(paint());
            feld->CharRotate = true;
            std::vector<float> turned = rotates(paint());
            ASSERT_EQ(turned.size(), c.expected.size());
            for (size_t i = 0; i < turned.size(); ++i)
                EXPECT_NEAR(turned[i] - plain[i], c.expected[i], 1e-4) << "character " << i;
        }
    }

    // Offsets [(0, 2), (0, -2)] move the characters up and down in turn.
    make(QStringLiteral("ABCD"));
    feld->TextInfo()->SetTextRichtung(trNormal);
    const TGraphicTextChars& plain = paint();
    std::vector<float> plainY;
    for (int i = 0; i < plain.Count(); ++i)
        plainY.push_back(plain.Items(i)->CenterY());
    feld->CharOffset = true;
    const TGraphicTextChars& moved = paint();
    for (int i = 0; i < moved.Count(); ++i)
        EXPECT_FLOAT_EQ(moved.Items(i)->CenterY() - plainY[size_t(i)], i % 2 ? -2.0f : 2.0f) << "character " << i;
}

TEST_F(GrafikTextLayoutTest, ThePaintedTextKeepsTheMarginThePathEditorDoesNot)
{
    make(QStringLiteral("AAAA"));
    feld->TextInfo()->SetTextRichtung(trNormal);
    feld->TextInfo()->SetAlignmentH(StringAlignmentNear);
    feld->TextInfo()->SetAlignmentV(StringAlignmentNear);
    feld->SetAbstand(60);
    paint();
    // No glyph within the margin at the left and top of the field.
    const TGPRectF win = feld->WinRect();
    int firstColumn = image.width(), firstRow = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == GlyphColor) {
                firstColumn = std::min(firstColumn, x);
                firstRow = std::min(firstRow, y);
            }
    ASSERT_LT(firstColumn, image.width()) << "no glyph painted";
    EXPECT_NEAR(firstColumn, (win.X + 60) * LayoutScale, 2);
    EXPECT_NEAR(firstRow, (win.Y + 60) * LayoutScale, 2);

    // The editor shows the path in the whole inner rectangle.
    QImage editor(400, 300, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&editor, false, true);
    feld->TextInfo()->SetTextRichtung(trGeschwungen);
    feld->DrawEditTextPath(g, 1, false);
    EXPECT_FLOAT_EQ(feld->TextRect().Width, win.Width);
    EXPECT_FLOAT_EQ(feld->TextRect().Height, win.Height);
}
