// Tests of formatted-text drawing, probed on pictures: placeholder, alignment, outlines, underlines, edit marks.
#include "tests/text/formtext_support.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "tests/common/canvas.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "text/formtext/formtextstream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <functional>
#include <limits>

using namespace fttest;

namespace {

// One world unit is one pixel: a 72-point font has an em of 254 pixels.
QImage whitePicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Text written by the program's own writer and read back into a text of that font.
std::unique_ptr<TMyFormText> readBack(const TMyFormText& written, const QString& family, float size)
{
    QByteArray bytes = fwktest::written(written);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    auto text = newText(family, size);
    EXPECT_TRUE(text->Read(reader));
    return text;
}

template <typename Paint>
void paint(QImage& image, Paint paintWith)
{
    TMyGraphics graphics(&image, false, true);
    paintWith(graphics);
}

bool isAnyInk(QRgb c)
{
    return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200;
}

// Bounds of the pixels inside Area that match; an empty rectangle when none does.
QRect anyInkBox(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match = isAnyInk)
{
    return fwktest::matchBox(image, match, area);
}

// Rows of ink in one column between two rows: the runs of consecutive ink rows.
QList<int> inkRuns(const QImage& image, int x, int fromY, int toY)
{
    QList<int> runs;
    int length = 0;
    for (int y = fromY; y <= toY; ++y) {
        if (isAnyInk(image.pixel(x, y))) {
            ++length;
        } else if (length > 0) {
            runs << length;
            length = 0;
        }
    }
    if (length > 0)
        runs << length;
    return runs;
}

// The placeholder is drawn through the drawing layer's shared typographic format, which keeps the
// alignment it was last given; other tests of this executable use that format as they find it.
class TSharedFormatGuard {
public:
    TSharedFormatGuard()
        : FAlignment(TypographicFormat()->GetAlignment()), FLineAlignment(TypographicFormat()->GetLineAlignment())
    {
    }
    ~TSharedFormatGuard()
    {
        TypographicFormat()->SetAlignment(FAlignment);
        TypographicFormat()->SetLineAlignment(FLineAlignment);
    }

private:
    TStringAlignment FAlignment;
    TStringAlignment FLineAlignment;
};

} // namespace

TEST(FormTextDraw, EmptyTextShowsThePlaceholderCentredWhateverTheAlignment)
{
    const TSharedFormatGuard guard;
    QList<QRect> boxes;
    for (TStringAlignment alignment : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
        auto text = newText(QStringLiteral("Arial"), 20);
        text->SetDefaultColor(0xFFFF0000);
        QImage image = whitePicture(600, 300);
        paint(image, [&](TMyGraphics& g) { text->DrawText(&g, TGPRectF(50, 50, 500, 200), alignment, true); });
        fwktest::savePng(image, QStringLiteral("formtext_placeholder.png"));
        const QRect box = anyInkBox(image, image.rect());
        ASSERT_FALSE(box.isEmpty());
        boxes << box;
        EXPECT_NEAR(box.center().x(), 300, 4) << alignment;
        EXPECT_NEAR(box.center().y(), 150, 20) << alignment;
        EXPECT_GT(box.width(), 150) << "the whole placeholder";
        const QRgb c = image.pixel(anyInkBox(image, image.rect(), [](QRgb p) { return qGreen(p) < 60; }).center());
        EXPECT_GT(qRed(c), 200) << "in the text's own colour";
    }
    EXPECT_EQ(boxes[0], boxes[1]);
    EXPECT_EQ(boxes[0], boxes[2]);
    // A text without any paragraph draws nothing.
    auto text = newText();
    text->SetText(QString(), btjustLeft);
    QImage image = whitePicture(200, 100);
    paint(image, [&](TMyGraphics& g) { text->DrawText(&g, TGPRectF(0, 0, 200, 100), StringAlignmentCenter, true); });
    EXPECT_TRUE(anyInkBox(image, image.rect()).isEmpty());
}

TEST(FormTextDraw, FarAlignmentPutsTheLastLineAtTheBottom)
{
    // The top margin of the first paragraph does not push the block out of the rectangle.
    for (float marginTop : {0.0f, 40.0f}) {
        auto text = newText(QStringLiteral("Arial"), 36);
        text->SetText(QStringLiteral("Hallo\rHallo"), btjustLeft);
        text->GetPara(0)->SetMarginTop(marginTop);
        text->GetPara(1)->SetMarginBottom(25);
        const TGPRectF rect(20, 20, 500, 400);
        QImage image = whitePicture(540, 440);
        paint(image, [&](TMyGraphics& g) { text->DrawText(&g, rect, StringAlignmentFar, false); });
        const QRect box = anyInkBox(image, image.rect());
        ASSERT_FALSE(box.isEmpty());
        // "Hallo" has no descender: its ink ends on the baseline, a leading above the line's bottom.
        const float baseline = rect.Bottom() - text->DefaultFont()->Leading();
        EXPECT_NEAR(box.bottom() + 1, baseline, 3.5) << marginTop;

        QImage near = whitePicture(540, 440);
        paint(near, [&](TMyGraphics& g) { text->DrawText(&g, rect, StringAlignmentNear, false); });
        const QRect top = anyInkBox(near, near.rect());
        const TMyFormTextFont* font = text->DefaultFont();
        // The capital's top lies its cap height below the line's top (which is below the margin).
        EXPECT_GT(top.top(), rect.Y + marginTop);
        EXPECT_LT(top.top(), rect.Y + marginTop + font->Ascent() * 0.35f) << marginTop;
    }
}

TEST(FormTextDraw, EditModeOutlinesTextThatIsHardToSee)
{
    // Ten pixels per unit, so that the outline of a tenth of a unit is a pixel wide.
    auto render = [](TARGB textColor, TARGB backColor, bool editMode, QRect& runArea) {
        auto text = newText(QStringLiteral("Arial"), 7, textColor);
        text->SetText(QStringLiteral("H"), btjustLeft);
        text->GetPara(0)->GetPart(0)->SetBackColor(backColor);
        TGPRectF rect(0, 0, 100, 40);
        text->FormatText(rect, editMode, false);
        QImage image = whitePicture(400, 400);
        paint(image, [&](TMyGraphics& g) {
            g.ScaleTransform(10, 10);
            text->DrawParagraphs(&g, editMode);
        });
        // The marks stand right of the run.
        const TGPRectF run = text->GetPara(0)->GetPart(0)->GetSubPart(0)->TextRect();
        runArea = QRect(0, 0, int(run.Right() * 10) - 1, int(run.Bottom() * 10));
        return image;
    };
    auto outlined = [&](TARGB textColor, TARGB backColor) {
        QRect area;
        const QImage edit = render(textColor, backColor, true, area);
        const QImage plain = render(textColor, backColor, false, area);
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                differing += edit.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        return differing > 50;
    };
    EXPECT_TRUE(outlined(0xFFFFFFFF, 0)) << "white text on nothing is outlined in the editor";
    EXPECT_FALSE(outlined(0xFF000000, 0)) << "dark text needs no outline";
    EXPECT_TRUE(outlined(0xFF404040, 0xFF303030)) << "close in brightness to its back colour";
    EXPECT_FALSE(outlined(0xFFFFFFFF, 0xFF303030)) << "far from its back colour";
    QRect area;
    const QImage plain = render(0xFFFFFFFF, 0, false, area);
    EXPECT_TRUE(anyInkBox(plain, area, [](QRgb c) { return c != qRgb(255, 255, 255); }).isEmpty())
        << "outside the editor white text stays unoutlined";
}

TEST(FormTextDraw, UnderlineRunsCoverInnerBlanksButNotTheLastOne)
{
    auto text = newText(QStringLiteral("Arial"), 72);
    TMyFormTextParagraph* para = emptyPara(*text);
    TMyFormTextPart* underlined = addPart(para, QStringLiteral("aa bb"), mfttSpace);
    addPart(para, QStringLiteral("cc"), mfttParaEnd);
    underlined->SetUnderline(mftuSingle);
    const TMyFormTextFont* font = text->DefaultFont();
    auto draw = [&]() {
        QImage image = whitePicture(1400, 400);
        TGPRectF rect(0, 0, 1400, 400);
        text->FormatText(rect, false, false);
        paint(image, [&](TMyGraphics& g) { text->DrawParagraphs(&g, false); });
        return image;
    };
    QImage image = draw();
    const TMyFormTextSubPart* aa = underlined->GetSubPart(0);
    const TMyFormTextSubPart* bb = underlined->GetSubPart(1);
    const int row = int(aa->OutPos().Y + font->UnderlinePos() + font->UnderlineWidth() / 2);
    const int gap1 = int(aa->TextRect().Right() + font->SpaceWidth() / 2);
    const int gap2 = int(bb->TextRect().Right() + font->SpaceWidth() / 2);
    EXPECT_TRUE(isAnyInk(image.pixel(gap1, row))) << "the blank between two underlined words";
    EXPECT_FALSE(isAnyInk(image.pixel(gap2, row))) << "the blank before a word that is not underlined";
    EXPECT_TRUE(isAnyInk(image.pixel(int(aa->TextRect().X) + 2, row)));
    EXPECT_TRUE(isAnyInk(image.pixel(int(bb->TextRect().Right()) - 2, row)));
    fwktest::savePng(image, QStringLiteral("formtext_underline_run.png"));

    underlined->SetUnderWord(true);
    image = draw();
    // Formatting again made new sub-parts.
    aa = underlined->GetSubPart(0);
    EXPECT_FALSE(isAnyInk(image.pixel(gap1, row))) << "word underline leaves blanks free";
    EXPECT_TRUE(isAnyInk(image.pixel(int(aa->TextRect().X) + 2, row)));
}

// A long text drawn at the top, centred or at the bottom keeps the runs of the lines the picture shows and drops the
// others while it is laid out, and looks exactly as when every line is kept: words of many formats and underlines
// over two justified paragraphs, a word of single-letter parts wider than a line, syllables at soft hyphens; shown
// through a clip at its start, its middle and its end.
TEST(FormTextDraw, ALongTextKeepsOnlyTheLinesShown)
{
    struct TextCase {
        const char* Name;
        std::function<void(TMyFormText&)> Fill;
    };
    const TextCase texts[] = {
        {"words",
         [](TMyFormText& text) {
             text.SetText(QStringLiteral("x\ry"), btjustFull);
             for (int p = 0; p < 2; ++p) {
                 TMyFormTextParagraph* para = text.GetPara(p);
                 para->PartList().Clear();
                 for (int i = 0; i < 1500; ++i) {
                     TMyFormTextPart* part =
                         addPart(para, QStringLiteral("Wort%1").arg(i), i < 1499 ? mfttSpace : mfttParaEnd);
                     part->SetBold(i % 3 == 0);
                     if (i % 5 < 2)
                         part->SetUnderline(i % 10 < 5 ? mftuSingle : mftuDouble);
                     if (i % 7 == 0)
                         part->SetBackColor(0xFFFFE080);
                 }
             }
         }},
        {"one long word",
         [](TMyFormText& text) {
             TMyFormTextParagraph* para = emptyPara(text);
             for (int i = 0; i < 3000; ++i)
                 addPart(para, QString(QChar(u'a' + i % 26)), i < 2999 ? mfttNone : mfttParaEnd)->SetBold(i % 2 == 1);
         }},
        {"syllables",
         [](TMyFormText& text) {
             QString plain;
             for (int i = 0; i < 800; ++i)
                 plain += QStringLiteral("Sil%1ben%1tren%1nung ").arg(QChar(MFTSoftHyphen));
             text.SetText(plain, btjustLeft);
         }},
    };
    const auto runsAndLines = [](const TMyFormText& text) {
        std::pair<int, int> count;
        for (int p = 0; p < text.ParaCount(); ++p) {
            count.second += text.GetPara(p)->Lines().Count();
            for (int i = 0; i < text.GetPara(p)->PartsCount(); ++i)
                count.first += text.GetPara(p)->GetPart(i)->SubPartsCount();
        }
        return count;
    };
    const std::pair<TStringAlignment, float> alignments[] = {
        {StringAlignmentNear, 0}, {StringAlignmentCenter, 0.5f}, {StringAlignmentFar, 1}};
    for (const TextCase& c : texts) {
        for (const auto& [alignment, share] : alignments) {
            // Where the picture shows the text: its start, its middle, its end.
            for (const float at : {0.0f, 0.5f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << c.Name << ", alignment " << alignment << ", shown at " << at);
                auto text = newText(QStringLiteral("Arial"), 9);
                c.Fill(*text);
                TGPRectF all(0, 0, 380, 280);
                text->FormatText(all, false, false);
                const auto [runs, lines] = runsAndLines(*text);
                ASSERT_GT(lines, 100) << "far more than the picture shows";
                // The text is drawn from Y, in a box placed so that the alignment puts it there.
                const float y = 10 - at * (all.Height - 200);
                const TGPRectF rect(10, y - share * 280 + share * all.Height, 380, 280);
                // The clip shows about six lines.
                const auto clipped = [&](TMyGraphics& g) { g.SetClip(TGPRectF(0, 60, 400, 170)); };
                QImage whole = whitePicture(400, 300);
                paint(whole, [&](TMyGraphics& g) {
                    clipped(g);
                    g.TranslateTransform(rect.X, y);
                    text->DrawParagraphs(&g, false);
                });

                QImage kept = whitePicture(400, 300);
                paint(kept, [&](TMyGraphics& g) {
                    clipped(g);
                    text->DrawText(&g, rect, alignment, false);
                });
                const auto [keptRuns, keptLines] = runsAndLines(*text);
                // A line on each side is kept for glyphs that reach beyond theirs.
                EXPECT_LE(keptLines, 10);
                EXPECT_LT(keptRuns, runs / 10);
                EXPECT_EQ(kept, whole);
                EXPECT_FALSE(anyInkBox(kept, kept.rect()).isEmpty());
                fwktest::savePng(kept, QStringLiteral("formtext_long_kept.png"));
            }
        }
    }
}

// Paragraph and part values a stream may hold but no input makes, written by the program's own writer: each reads
// into the range the program lays out, and a long text of such paragraphs, at the top, centred or at the bottom,
// keeps only the lines the picture shows.
TEST(FormTextDraw, StoredParagraphValuesComeIntoRangeAndKeepOnlyTheLinesShown)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float huge = 1e30f;
    struct TCase {
        const char* Name;
        TMyFormTextLineDistance Distance;
        std::function<void(TMyFormTextParagraph&)> Set;
    };
    const TCase cases[] = {
        {"margins below zero", mftldEinzeilig,
         [](TMyFormTextParagraph& p) {
             p.SetMarginTop(-1e6f);
             p.SetMarginBottom(-40);
         }},
        {"huge margins", mftldEinzeilig,
         [](TMyFormTextParagraph& p) {
             p.SetMarginTop(huge);
             p.SetMarginBottom(huge);
         }},
        {"margins no number", mftldEinzeilig,
         [](TMyFormTextParagraph& p) {
             p.SetMarginTop(nan);
             p.SetMarginBottom(nan);
         }},
        {"indents", mftldEinzeilig,
         [](TMyFormTextParagraph& p) {
             p.SetIndentFirst(-huge);
             p.SetIndentLeft(huge);
             p.SetIndentRight(nan);
         }},
        {"proportional zero", mftldProportional, [](TMyFormTextParagraph& p) { p.SetProportional(0); }},
        {"proportional below zero", mftldProportional, [](TMyFormTextParagraph& p) { p.SetProportional(-3); }},
        {"proportional no number", mftldProportional, [](TMyFormTextParagraph& p) { p.SetProportional(nan); }},
        {"proportional huge", mftldProportional, [](TMyFormTextParagraph& p) { p.SetProportional(huge); }},
        {"minimum height below zero", mftldMindestens, [](TMyFormTextParagraph& p) { p.SetMinLineHeight(-huge); }},
        {"minimum height huge", mftldMindestens, [](TMyFormTextParagraph& p) { p.SetMinLineHeight(huge); }},
        {"leading below zero", mftldDurchschuss, [](TMyFormTextParagraph& p) { p.SetLeading(-1e9f); }},
        {"leading no number", mftldDurchschuss, [](TMyFormTextParagraph& p) { p.SetLeading(nan); }},
        {"tiny letters", mftldEinzeilig,
         [](TMyFormTextParagraph& p) {
             for (int i = 0; i < p.PartsCount(); ++i)
                 p.GetPart(i)->SetFontSize(1e-6f);
         }},
    };
    const auto inRange = [](float value, const TStoredRange& range) {
        return value >= range.Min && value <= range.Max;
    };
    QString plain;
    for (int i = 0; i < 600; ++i)
        plain += QStringLiteral("Absatz %1 mit einigen Worten darin\r").arg(i);
    plain.chop(1);
    const TStringAlignment alignments[] = {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto written = newText(QStringLiteral("Arial"), 9);
        written->SetText(plain, btjustCenter);
        for (int p = 0; p < written->ParaCount(); ++p) {
            written->GetPara(p)->SetLineDistance(c.Distance);
            c.Set(*written->GetPara(p));
        }
        auto text = readBack(*written, QStringLiteral("Arial"), 9);
        ASSERT_EQ(text->ParaCount(), 600);
        int outOfRange = 0;
        for (int p = 0; p < text->ParaCount(); ++p) {
            const TMyFormTextParagraph* para = text->GetPara(p);
            for (float length : {para->MarginTop(), para->MarginBottom(), para->IndentFirst(), para->IndentLeft(),
                                 para->IndentRight(), para->MinLineHeight(), para->Leading()})
                outOfRange += inRange(length, MFTParaLengthRange) ? 0 : 1;
            outOfRange += inRange(para->Proportional(), MFTProportionalRange) ? 0 : 1;
            for (int i = 0; i < para->PartsCount(); ++i) {
                const float size = para->GetPart(i)->FontSize();
                outOfRange += std::isinf(size) || inRange(size, MFTFontSizeRange) ? 0 : 1;
            }
        }
        EXPECT_EQ(outOfRange, 0);
        TGPRectF all(0, 0, 380, 280);
        text->FormatText(all, false, false);
        int lines = 0;
        for (int p = 0; p < text->ParaCount(); ++p)
            lines += text->GetPara(p)->Lines().Count();
        ASSERT_GE(lines, 600);
        for (const TStringAlignment alignment : alignments) {
            SCOPED_TRACE(alignment);
            // The picture shows the text's middle through a clip of about six lines.
            const TGPRectF rect(10, 150 - all.Height / 2, 380, all.Height);
            QImage image = whitePicture(400, 300);
            paint(image, [&](TMyGraphics& g) {
                g.SetClip(TGPRectF(0, 60, 400, 170));
                text->DrawText(&g, rect, alignment, false);
            });
            int kept = 0;
            for (int p = 0; p < text->ParaCount(); ++p)
                kept += text->GetPara(p)->Lines().Count();
            // The closest spacing puts four lines in the height of one.
            EXPECT_LE(kept, 40);
            if (alignment == StringAlignmentCenter)
                fwktest::savePng(image,
                                 QStringLiteral("formtext_stored_values_%1.png")
                                     .arg(QString::fromLatin1(c.Name).replace(QLatin1Char(' '), QLatin1Char('_'))));
        }
    }
}

// A proportional spacing of nothing, below nothing or no number is damage the program never writes: the paragraph
// reads as single spacing, its lines as far apart as those of a single-spaced one, not four in one line's height.
// Factors the program could make keep their value, held to the range.
TEST(FormTextDraw, DamagedProportionalSpacingReadsAsSingle)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Three lines laid out at the spacing a stream holds.
    auto heightAt = [](TMyFormTextLineDistance distance, float factor, float* read) {
        auto written = newText(QStringLiteral("Arial"), 12);
        written->SetText(QStringLiteral("Eins\rZwei\rDrei"), btjustLeft);
        for (int p = 0; p < written->ParaCount(); ++p) {
            written->GetPara(p)->SetLineDistance(distance);
            written->GetPara(p)->SetProportional(factor);
        }
        auto text = readBack(*written, QStringLiteral("Arial"), 12);
        *read = text->GetPara(0)->Proportional();
        TGPRectF all(0, 0, 400, 300);
        text->FormatText(all, false, false);
        return all.Height;
    };
    float single = 0;
    const float singleHeight = heightAt(mftldEinzeilig, 1, &single);
    const struct {
        float Stored, Read;
    } cases[] = {{0, 1}, {-0.0f, 1}, {-3, 1}, {-inf, 1}, {nan, 1}, {0.1f, 0.25f}, {2, 2}, {inf, 10}, {1e30f, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        float read = 0;
        const float height = heightAt(mftldProportional, c.Stored, &read);
        EXPECT_EQ(read, c.Read);
        if (c.Read == 1) {
            EXPECT_NEAR(height, singleHeight, 0.01f);
        }
    }
}

TEST(FormTextDraw, UnderlineThicknessOfTheKinds)
{
    auto thickness = [](TMyFormTextUnderline kind) {
        auto text = newText(QStringLiteral("Arial"), 72);
        text->SetText(QStringLiteral("aaaa"), btjustLeft);
        text->GetPara(0)->GetPart(0)->SetUnderline(kind);
        QImage image = whitePicture(800, 400);
        TGPRectF rect(0, 0, 800, 400);
        text->FormatText(rect, false, false);
        paint(image, [&](TMyGraphics& g) { text->DrawParagraphs(&g, false); });
        const TMyFormTextSubPart* run = text->GetPara(0)->GetPart(0)->GetSubPart(0);
        const int baseline = int(run->OutPos().Y);
        // Below the baseline only the underline has ink; probe a column where no dash gap falls.
        QList<int> best;
        for (int x = 40; x < 200; x += 7) {
            const QList<int> runs = inkRuns(image, x, baseline + 8, baseline + 120);
            if (!runs.isEmpty()
                && (best.isEmpty() || runs.size() > best.size()
                    || (runs.size() == best.size() && runs.first() > best.first())))
                best = runs;
        }
        return best;
    };
    const float pen = newText(QStringLiteral("Arial"), 72)->DefaultFont()->UnderlineWidth();
    ASSERT_GT(pen, 10);
    const QList<int> single = thickness(mftuSingle);
    ASSERT_EQ(single.size(), 1);
    EXPECT_NEAR(single.first(), pen, 2);
    EXPECT_NEAR(thickness(mftuBoldLine).value(0), 2 * pen, 2);
    EXPECT_NEAR(thickness(mftuDashed).value(0), pen, 2);
    EXPECT_NEAR(thickness(mftuBoldDashed).value(0), 2 * pen, 2);
    // Two strokes with a gap, together as thick as the bold line.
    const QList<int> twice = thickness(mftuDouble);
    ASSERT_EQ(twice.size(), 2);
    EXPECT_NEAR(twice[0], 2 * pen / 3, 2);
    EXPECT_NEAR(twice[1], 2 * pen / 3, 2);
}

TEST(FormTextDraw, UnderlineColourChangeContinuesWithoutAGap)
{
    auto text = newText(QStringLiteral("Arial"), 72);
    TMyFormTextParagraph* para = emptyPara(*text);
    TMyFormTextPart* red = addPart(para, QStringLiteral("aa"), mfttSpace);
    TMyFormTextPart* blue = addPart(para, QStringLiteral("bb"), mfttParaEnd);
    red->SetUnderline(mftuSingle);
    red->SetUnderColor(0xFFFF0000);
    blue->SetUnderline(mftuSingle);
    blue->SetUnderColor(0xFF0000FF);
    QImage image = whitePicture(1000, 400);
    TGPRectF rect(0, 0, 1000, 400);
    text->FormatText(rect, false, false);
    paint(image, [&](TMyGraphics& g) { text->DrawParagraphs(&g, false); });
    const TMyFormTextFont* font = text->DefaultFont();
    const TMyFormTextSubPart* aa = red->GetSubPart(0);
    const TMyFormTextSubPart* bb = blue->GetSubPart(0);
    const int row = int(aa->OutPos().Y + font->UnderlinePos() + font->UnderlineWidth() / 2);
    for (int x = int(aa->TextRect().X) + 1; x < int(bb->TextRect().Right()) - 1; ++x)
        ASSERT_TRUE(isAnyInk(image.pixel(x, row))) << x;
    EXPECT_GT(qRed(image.pixel(int(aa->TextRect().X) + 5, row)), 200);
    // The red line covers the blank up to the blue word; the blue one goes on from there.
    EXPECT_GT(qRed(image.pixel(int(bb->TextRect().X) - 3, row)), 200);
    EXPECT_GT(qBlue(image.pixel(int(bb->TextRect().X) + 3, row)), 200);
    EXPECT_LT(qRed(image.pixel(int(bb->TextRect().X) + 3, row)), 60);
}

TEST(FormTextDraw, EditMarksForBlanksBreaksAndParagraphEndsOnly)
{
    auto text = newText(QStringLiteral("Arial"), 36);
    TMyFormTextParagraph* para = emptyPara(*text);
    addPart(para, QStringLiteral("ab cd"), mfttReturn);
    addPart(para, QStringLiteral("Kinder-Garten"), mfttParaEnd);
    const TMyFormTextFont* font = text->DefaultFont();
    const float width = textWidth(font, QStringLiteral("Kinder-Ga"));
    text->FormatText(width, 600);
    QImage image = whitePicture(int(width) + 200, 600);
    paint(image, [&](TMyGraphics& g) { text->DrawEditText(&g); });
    fwktest::savePng(image, QStringLiteral("formtext_edit_marks.png"));

    auto markAfter = [&](const TMyFormTextSubPart* run, float reach) {
        const TGPRectF r = run->TextRect();
        return !anyInkBox(image, QRect(int(r.Right()) + 1, int(r.Y), int(reach), int(r.Height))).isEmpty();
    };
    const TMyFormTextPart* first = para->GetPart(0);
    const TMyFormTextPart* second = para->GetPart(1);
    ASSERT_EQ(first->GetSubPart(0)->Terminator(), mfttSpace);
    ASSERT_EQ(first->GetSubPart(1)->Terminator(), mfttReturn);
    ASSERT_EQ(second->GetSubPart(0)->Terminator(), mfttHyphenBreak);
    EXPECT_TRUE(markAfter(first->GetSubPart(0), font->SpaceWidth() - 2)) << "blank";
    EXPECT_TRUE(markAfter(first->GetSubPart(1), 30)) << "manual line break";
    EXPECT_TRUE(markAfter(second->GetSubPart(1), 30)) << "paragraph end";
    EXPECT_FALSE(markAfter(second->GetSubPart(0), 60)) << "hyphen break: no mark";
    // The right margin of the editing width in light grey.
    EXPECT_EQ(qRed(image.pixel(int(width), 300)), 0xC0);

    // A blank at which the line broke has its mark too; a forced break has none.
    text->SetText(QStringLiteral("eins zwei Donaudampfschiff"), btjustLeft);
    const float narrow = textWidth(font, QStringLiteral("Donaudampf"));
    text->FormatText(narrow, 600);
    image = whitePicture(int(narrow) + 200, 600);
    paint(image, [&](TMyGraphics& g) { text->DrawEditText(&g); });
    const TMyFormTextPart* part = text->GetPara(0)->GetPart(0);
    ASSERT_EQ(part->GetSubPart(1)->Terminator(), mfttLinefeed);
    ASSERT_EQ(part->GetSubPart(2)->Terminator(), mfttCharBreak);
    EXPECT_TRUE(markAfter(part->GetSubPart(1), font->SpaceWidth() - 2)) << "blank at a line break";
    EXPECT_FALSE(markAfter(part->GetSubPart(2), 60)) << "forced break";
}

TEST(FormTextDraw, SheetToLookAt)
{
    const TSharedFormatGuard guard;
    QImage sheet = whitePicture(1320, 900);
    auto frame = [](TMyGraphics& g, const TGPRectF& r) {
        SetSharedPen(0xFFB0B0FF, 1, DashStyleDash);
        g.DrawRectangle(SharedPen(), r);
    };
    paint(sheet, [&](TMyGraphics& g) {
        // Mixed attributes, full justification, a variable by value.
        auto text = newText(QStringLiteral("Arial"), 10, 0xFF202020);
        text->OnVarRequest = [](TMyFormText*, const QString&, QString& v) {
            v = QStringLiteral("Frau Erika Mustermann");
        };
        text->SetText(QStringLiteral("Liebe »Name«, wir laden Sie herzlich zu unserem Sommerfest ein. Es gibt "
                                     "Kaffee, Kuchen und Musik bis in die Nacht.\rMit freundlichen Grüßen"),
                      btjustFull);
        TMyFormTextParagraph* p0 = text->GetPara(0);
        p0->GetPart(0)->SetBold(true);
        p0->GetPart(1)->SetFontColor(0xFFC00000);
        p0->GetPart(1)->SetUnderline(mftuDouble);
        p0->SetBackColor(0xFFFFF4D0);
        p0->SetMarginBottom(20);
        TMyFormTextParagraph* p1 = text->GetPara(1);
        p1->SetJustification(btjustRight);
        p1->GetPart(0)->SetFontName(QStringLiteral("Times New Roman"));
        p1->GetPart(0)->SetItalic(true);
        p1->GetPart(0)->SetFontSize(13);
        const TGPRectF r1(20, 20, 600, 300);
        frame(g, r1);
        text->DrawText(&g, r1, StringAlignmentCenter, true);

        // The same text in the editor: names, marks, margin line.
        TMyFormText edit;
        edit.SetOrgFormText(text.get());
        edit.FormatText(600, 300);
        const TGraphicsState state = g.Save();
        g.TranslateTransform(680, 20);
        edit.DrawEditText(&g);
        g.Restore(state);

        // Every underline kind, word underline, backgrounds, capitals and small capitals.
        auto kinds = newText(QStringLiteral("Arial"), 10);
        TMyFormTextParagraph* para = emptyPara(*kinds);
        const TMyFormTextUnderline all[] = {mftuSingle,     mftuDouble, mftuBoldLine,  mftuDotted,
                                            mftuBoldDotted, mftuDashed, mftuBoldDashed};
        const char* names[] = {"einfach",     "doppelt",         "fett", "punktiert", "fett punktiert",
                               "gestrichelt", "fett gestrichelt"};
        for (int i = 0; i < 7; ++i) {
            TMyFormTextPart* part = addPart(para, QString::fromUtf8(names[i]), mfttReturn);
            part->SetUnderline(all[i]);
            part->SetUnderColor(i % 2 ? 0xFF0060C0 : 0);
        }
        TMyFormTextPart* word = addPart(para, QStringLiteral("jedes Wort für sich"), mfttReturn);
        word->SetUnderline(mftuSingle);
        word->SetUnderWord(true);
        TMyFormTextPart* caps = addPart(para, QStringLiteral("Straße groß"), mfttSpace);
        caps->SetUppercase(true);
        caps->SetBackColor(0xFFD0F0D0);
        TMyFormTextPart* small = addPart(para, QStringLiteral("Kapitälchen"), mfttParaEnd);
        small->SetSmallCaps(true);
        small->SetBackColor(0xFF303030);
        small->SetFontColor(0xFF404040);
        const TGPRectF r2(20, 360, 600, 400);
        frame(g, r2);
        kinds->DrawText(&g, r2, StringAlignmentNear, false);
        kinds->FormatText(600, 400);
        const TGraphicsState s2 = g.Save();
        g.TranslateTransform(680, 360);
        kinds->DrawEditText(&g);
        g.Restore(s2);

        // The placeholder of an empty text.
        auto empty = newText(QStringLiteral("Arial"), 12, 0xFF808080);
        const TGPRectF r3(20, 790, 600, 90);
        frame(g, r3);
        empty->DrawText(&g, r3, StringAlignmentFar, true);
    });
    ASSERT_TRUE(fwktest::savePng(sheet, QStringLiteral("formtext.png")));
    EXPECT_FALSE(anyInkBox(sheet, QRect(40, 40, 600, 300)).isEmpty());
}
