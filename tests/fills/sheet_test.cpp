// A picture sheet to look at: dash styles with every line and gap fill, multi-lines, list entries, picker items.
#include "fills/lines/lineinfo.h"
#include "fills/lines/linestylebox.h"
#include "fills/textures/texturepicker.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QPainter>

using namespace fillstest;

namespace {

// A small two-colour check the texture fills tile.
QByteArray checkPng()
{
    // Two 6-pixel squares each way: (2, 3) gives true == true and the dark colour, (8, 3) gives
    // false == true and the light one, so the check carries on from tile to tile.
    QImage image(12, 12, QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, (x < 6) == (y < 6) ? 0xFF8B4513 : 0xFFF4A460);
    return pngBytes(image);
}

struct Column {
    const char* title;
    // Called on a fresh TLineInfo for every dash style, after the style is set, so it states only
    // what differs from a plain red line.
    std::function<void(TLineInfo&)> setUp;
};

void useTexture(TFillLine* fill, TGPTexture* texture)
{
    fill->SetFillType(ftTexture);
    fill->FillTexture()->SetTexture(texture);
}

void useHatch(TFillLine* fill, THatchStyle style, TARGB fore, TARGB back)
{
    fill->SetFillType(ftHatched);
    fill->FillHatch()->HatchInfo() = TGPHatchInfo(style, fore, back);
}

} // namespace

// Paints everything into one picture and saves it for the eye. The pixel checks at the end look at
// the dashed rectangle alone, so a change in how another part is painted shows in the saved
// picture and not in those checks.
TEST(Sheet, FillLinesKeepGapsAndDashesAlongEveryOutline)
{
    // GPTextures() owns the texture and the lines get a plain pointer, so it is deleted after the
    // blocks that paint with it have ended.
    TGPTexture* check = GPTextures().AddItem(std::make_unique<TGPTexture>(QStringLiteral("Karo.png"), checkPng()));
    const std::vector<Column> columns = {
        {"rot", [](TLineInfo&) {}},
        {"rot, Lücken gelb",
         [](TLineInfo& l) {
             l.FillSpaces()->SetDoFill(true);
             l.FillSpaces()->FillBlending()->SetSolidColor(0xFFFFD700);
         }},
        {"Verlauf, Lücken schraffiert",
         [](TLineInfo& l) {
             l.FillLine()->FillBlending()->BlendInfo() = TBlendInfo(bfHorz, 0xFF0000C0, 0xFF00C0C0);
             useHatch(l.FillSpaces(), HatchStyleCross, 0xFF808080, 0xFFFFFFFF);
             l.FillSpaces()->SetDoFill(true);
         }},
        {"Textur, Lücken Verlauf",
         [check](TLineInfo& l) {
             useTexture(l.FillLine(), check);
             l.FillSpaces()->SetDoFill(true);
             l.FillSpaces()->FillBlending()->BlendInfo() = TBlendInfo(bfHorz, 0xFFFFFF00, 0xFFFF00FF);
         }},
        {"Schraffur, Lücken Textur",
         [check](TLineInfo& l) {
             useHatch(l.FillLine(), HatchStyleDiagonalCross, 0xFF006400, 0xFFC0FFC0);
             useTexture(l.FillSpaces(), check);
             l.FillSpaces()->SetDoFill(true);
         }},
        {"nur Lücken",
         [](TLineInfo& l) {
             // The two fills have separate switches: with this one off the dashes stay unpainted
             // and blue shows in the gaps alone.
             l.FillLine()->SetDoFill(false);
             l.FillSpaces()->SetDoFill(true);
             l.FillSpaces()->FillBlending()->SetSolidColor(0xFF0000FF);
         }},
        {"Mehrfachlinien",
         [](TLineInfo& l) {
             l.FillLine()->FillBlending()->SetSolidColor(0xFF202020);
             l.SetDoMultiLines(true);
             l.MultiLines()->Lines(0)->SetColor(0xFFFFFFFF);
             l.MultiLines()->Add(std::make_unique<TMultiLineInfo>(0xFFFF4040, 0.0f, 0.2f));
             l.MultiLines()->Add(std::make_unique<TMultiLineInfo>(0xFFFF4040, 0.8f, 0.2f));
         }},
    };
    constexpr int left = 10, top = 24, cellW = 150, rowH = 26;
    // Seven columns give 10 + 7 * 150 + 10 = 1070. The outlines below use fixed places up to x =
    // 960, so with six columns, 920 wide, the triangle would be cut off.
    const int width = left + int(columns.size()) * cellW + 10;
    const int linesBottom = top + ExtDashStyleCount * rowH;
    QImage image(width, linesBottom + 250, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The block ends this painter before the next one starts, as Qt allows one active painter
        // on an image at a time. The graphics object is declared later and so goes first, while
        // the painter it was given still exists.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        for (size_t c = 0; c < columns.size(); ++c)
            painter.drawText(QRect(left + int(c) * cellW, 4, cellW - 6, 16), Qt::AlignLeft,
                             QString::fromUtf8(columns[c].title));
        TMyGraphics graphics(&painter, false, true);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        for (int s = 0; s < ExtDashStyleCount; ++s) {
            for (size_t c = 0; c < columns.size(); ++c) {
                TLineInfo line(bfColor1, 0xFFE00000, 0xFFE00000, 10);
                line.SetDashStyle(TExtDashStyle(s));
                columns[c].setUp(line);
                TGPGraphicsPath path;
                // The line runs along the middle of its row, at y = 24 + 13 = 37 for the first.
                // Column 1 starts at 160, so its line goes from 166 to 294.
                const float x = float(left + int(c) * cellW), y = float(top + s * rowH + rowH / 2);
                path.AddLine(x + 6, y, x + cellW - 16, y);
                line.DrawPath(&graphics, &path);
            }
        }

        // Closed outlines: a dashed gradient rectangle with yellow gaps, multi-lines on an ellipse and a
        // rounded rectangle, a wide triangle-capped dashed frame with a textured line.
        const float y0 = float(linesBottom + 20);
        // The figure the checks below measure: 12 wide, it covers 6 on either side of the
        // rectangle's edge. Its place, width and colours are tied to those probes.
        TLineInfo frame(bfDiagTL, 0xFF0000FF, 0xFFFF0000, 12);
        frame.SetDashStyle(edsDash21);
        frame.FillSpaces()->SetDoFill(true);
        frame.FillSpaces()->FillBlending()->SetSolidColor(0xFFFFE000);
        TGPGraphicsPath rect;
        rect.AddRectangle(TGPRectF(30, y0, 180, 110));
        frame.DrawPath(&graphics, &rect);

        TLineInfo stripes(bfColor1, 0xFF1E90FF, 0xFF1E90FF, 24);
        stripes.SetDoMultiLines(true);
        stripes.MultiLines()->Lines(0)->SetColor(0xFFFFFFFF);
        stripes.MultiLines()->Add(std::make_unique<TMultiLineInfo>(0xFF000080, 0.0f, 0.1f));
        stripes.MultiLines()->Add(std::make_unique<TMultiLineInfo>(0xFF000080, 0.9f, 0.5f));
        TGPGraphicsPath ellipse;
        ellipse.AddEllipse(TGPRectF(260, y0, 200, 110));
        stripes.DrawPath(&graphics, &ellipse);

        TLineInfo dashedStripes(bfColor1, 0xFF2E8B57, 0xFF2E8B57, 20);
        dashedStripes.SetDashStyle(edsDash3Dot);
        dashedStripes.SetDoMultiLines(true);
        dashedStripes.MultiLines()->Lines(0)->SetColor(0xFFFFFF00);
        TGPGraphicsPath rounded;
        rounded.AddRoundRect(TGPRectF(510, y0, 200, 110), 30, 30);
        dashedStripes.DrawPath(&graphics, &rounded);

        // Both colours are 0, fully transparent, so if the texture did not take effect the outline
        // would be missing.
        TLineInfo textured(bfColor1, 0, 0, 18);
        useTexture(textured.FillLine(), check);
        textured.SetDashStyle(edsDashLong5);
        textured.SetDashCap(DashCapRound);
        TGPGraphicsPath triangle;
        const TGPPointF points[] = {{850, y0}, {960, y0 + 110}, {740, y0 + 110}};
        triangle.AddPolygon(points, 3);
        textured.DrawPath(&graphics, &triangle);
    }
    {
        // List entries of the line style box, open and closed, and picker items, under the outlines.
        QPainter painter(&image);
        TLineStyleBoxState box;
        const int y1 = linesBottom + 160;
        for (int i = 0; i < 6; ++i) {
            box.DrawEntry(painter, i, TRect{30, y1 + i * 18, 150, y1 + i * 18 + 18}, true, i == 2);
        }
        const TARGB closedColors[] = {0xFFFFFFFF, 0xFF000080, 0xFFFFFF80, 0xFFC00000};
        for (int i = 0; i < 4; ++i) {
            // The box is shared, so its state is set anew before each entry. For i = 2 that is 25
            // with style 6, drawn as entry 7.
            box.SetInfos(closedColors[i], float(5 + 10 * i), TExtDashStyle(i * 3));
            box.DrawEntry(painter, i * 3 + 1, TRect{170, y1 + i * 25, 330, y1 + i * 25 + 22}, false, false);
        }
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        const TGPTexture* items[] = {check, TGPTextures::Placeholder()};
        for (int i = 0; i < 2; ++i) {
            // The item call is given no colours, so brush and pen are set on the painter
            // beforehand: white on blue, then black on white.
            painter.setBrush(i == 0 ? QColor(0, 120, 215) : QColor(Qt::white));
            painter.setPen(i == 0 ? Qt::white : Qt::black);
            DrawMusterBoxItem(painter, TRect{360, y1 + i * 19, 560, y1 + i * 19 + 19}, items[i], items[i]->Name());
        }
    }
    ASSERT_TRUE(fwktest::savePng(image, QStringLiteral("fill-lines.png")));
    GPTextures().Delete(check);

    // The dashed rectangle keeps its gaps yellow and its dashes in the gradient, all along the outline.
    const int y0 = linesBottom + 20;
    // Counted over 160 pixels along the middle of the top edge. The gap yellow has no blue and a
    // green of 224, so it cannot count as gradient; white fails through its green of 255, and pure
    // red counts for neither.
    int yellow = 0, gradient = 0;
    for (int x = 40; x < 200; ++x) {
        const TARGB c = TARGB(image.pixel(x, y0));
        yellow += near(c, 0xFFFFE000, 20);
        gradient += ARGBBlue(c) > 60 && ARGBGreen(c) < 120;
    }
    EXPECT_GT(yellow, 30);
    EXPECT_GT(gradient, 30);
    // Inside and outside the frame nothing is painted.
    EXPECT_EQ(TARGB(image.pixel(120, y0 + 55)), White);
    EXPECT_EQ(TARGB(image.pixel(15, y0 + 55)), White);
    // Every corner is covered, up to its bevel, whether a dash or a gap runs round it or ends at it.
    const QPoint corners[] = {{28, y0 - 2}, {212, y0 - 2}, {212, y0 + 112}, {28, y0 + 112}};
    for (const QPoint& corner : corners)
        EXPECT_NE(TARGB(image.pixel(corner)), White) << corner.x() << ", " << corner.y();
}
