// Tests of the editor's picture: the selection's fill and outline over paragraphs, and the three kinds of caret.
#include "tests/text/formedit_support.h"

#include "drawing/mygraphics.h"
#include "tests/common/test_support.h"
#include "text/formtext/formtextinput.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace fttest;

namespace {

// Editor pixels per tenth of a millimetre: the editor shows texts at 150 %.
float editorScale()
{
    return float(LengthToPixels(2540)) / 2540.0f;
}

// Draws an editor's text as the editor does, its origin at Origin (pixels).
void drawEditor(QImage& image, TEditor& e, QPoint origin)
{
    TMyGraphics graphics(&image, false, true);
    graphics.TranslateTransform(float(origin.x()), float(origin.y()));
    graphics.ScaleTransform(editorScale(), editorScale());
    e.Text->DrawEditText(&graphics);
}

QRgb at(const QImage& image, QPoint p)
{
    return image.pixel(p);
}

bool isWhite(QRgb c)
{
    return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250;
}

// The selection's light blue over white: red clearly down, blue nearly full.
bool isSelected(QRgb c)
{
    return qRed(c) < 245 && qRed(c) > 200 && qBlue(c) > 240 && qBlue(c) - qRed(c) > 8;
}

} // namespace

TEST(FormEditDraw, SelectionOverThreeParagraphsAndCarets)
{
    QImage image(620, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);

    // Three paragraphs, the first wrapping; selected from inside the first to inside the third.
    TEditor text(QStringLiteral("Ein Absatz, der über zwei Zeilen läuft.\rDer zweite Absatz.\rUnd der dritte."), 500);
    text.para(1)->SetMarginTop(20);
    text.format(500);
    text.select(0, 4, 2, 7);
    const QPoint textOrigin(20, 20);
    drawEditor(image, text, textOrigin);

    // A line with a variable: an insert caret, an overwrite caret and the caret under the variable.
    TEditor carets(QStringLiteral("Liebe »Vorname« Meier"), 1000);
    const QPoint caretOrigin(20, 300);
    drawEditor(image, carets, caretOrigin);
    QRect caret[3];
    carets.at(0, 2);
    caret[0] = carets.Caret->UpdateCaret(caretOrigin.x(), caretOrigin.y(), true, false);
    carets.Caret->SetInsertMode(false);
    carets.at(0, 10);
    caret[1] = carets.Caret->UpdateCaret(caretOrigin.x(), caretOrigin.y(), true, false);
    carets.Caret->SetInsertMode(true);
    carets.at(0, 6);
    caret[2] = carets.Caret->UpdateCaret(caretOrigin.x(), caretOrigin.y(), true, false);
    const QImage beforeCarets = image.copy();
    {
        QPainter painter(&image);
        for (const QRect& r : caret)
            TMyFormTextInput::PaintCaret(&painter, r);
    }
    fwktest::savePng(image, QStringLiteral("formtext-edit.png"));

    const auto toPixels = [&](float x, float y) {
        return textOrigin + QPoint(int(x * editorScale()), int(y * editorScale()));
    };
    // The first paragraph's lines are marked to the right edge, the last line only to its end.
    const float right = text.Text->OutRect().Right();
    const TMyFormTextLine* firstLine = text.para(0)->Lines().GetLine(0);
    const TMyFormTextLine* lastLine = text.para(2)->Lines().GetLine(0);
    EXPECT_TRUE(isSelected(at(image, toPixels(right - 20, firstLine->LineRect().Y + 10))));
    EXPECT_FALSE(isSelected(at(image, toPixels(right - 20, lastLine->LineRect().Y + 10))));
    EXPECT_TRUE(isWhite(at(image, toPixels(right - 20, lastLine->LineRect().Y + 10))));
    // Before the selection's start on its first line nothing is marked.
    EXPECT_FALSE(isSelected(at(image, toPixels(2, firstLine->LineRect().Y + 2))));
    // The gap of the second paragraph's top margin lies between marked lines: the rectangles leave
    // it out, so it stays white.
    const float gapY = text.para(1)->ParaRect().Y - 10;
    EXPECT_TRUE(isWhite(at(image, toPixels(right - 20, gapY))));

    // The outline: light blue on the selection's top edge where nothing else is drawn.
    const QPoint top = toPixels(right - 20, firstLine->LineRect().Y);
    bool outlined = false;
    for (int dy = -1; dy <= 1; ++dy) {
        const QRgb c = at(image, top + QPoint(0, dy));
        outlined = outlined || (qRed(c) < 225 && qBlue(c) > 225);
    }
    EXPECT_TRUE(outlined);

    // Carets invert what lies under them: the bar and the line on white turn black; the block turns
    // the character's white surroundings black.
    EXPECT_EQ(caret[0].width(), 1);
    EXPECT_GT(caret[1].width(), 3);
    EXPECT_EQ(caret[2].height(), 1);
    for (const QRect& r : {caret[0], caret[2]}) {
        int inverted = 0, total = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x, ++total)
                inverted += qGray(at(image, QPoint(x, y))) == 255 - qGray(at(beforeCarets, QPoint(x, y)));
        EXPECT_EQ(inverted, total);
    }
    int dark = 0;
    for (int y = caret[1].top(); y <= caret[1].bottom(); ++y)
        for (int x = caret[1].left(); x <= caret[1].right(); ++x)
            dark += qGray(at(image, QPoint(x, y))) < 128;
    EXPECT_GT(dark, caret[1].width() * caret[1].height() / 2);
}
