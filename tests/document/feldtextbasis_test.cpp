// Text field base: defaults, the text, the class record and its older line height, the character cache and painting.
#include "tests/document/document_fixtures.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/fieldbase/feldtextbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include <gtest/gtest.h>

#include <functional>

using namespace doctest;

namespace {

// A concrete text field as the field library builds one: it lays its text out and counts its text painting.
class TestTextBasis : public TFeldTextBasis {
public:
    TestTextBasis(TLayoutBereich* Bereich, TPreviewBasis* Preview, float X, float Y)
        : TFeldTextBasis(Bereich, Preview, X, Y)
    {
        // A set type matters beyond the record: the draft painted in the last test writes the
        // type's name, and that test looks for its pixels.
        SetFeldType(ftText);
    }
    explicit TestTextBasis(const TestTextBasis* Source) : TFeldTextBasis(Source) {}
    // Draws nothing and just notes the call, so a pixel test sees the area or the draft look but
    // no glyphs, while PaintTextCount tells whether painting got as far as the text.
    void PaintText(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& InRect) override
    {
        ++PaintTextCount;
        LastInRect = InRect;
    }
    // Fills the character cache directly. The tests need this because PaintText above lays nothing
    // out.
    void BuildChars(TMyGraphics& Graphics) { CreateTextChars(Graphics, nullptr); }
    void BuildRotatedChars(TMyGraphics& Graphics) { CreateTextChars(Graphics, nullptr, 0.0f); }

    int PaintTextCount = 0;
    TGPRectF LastInRect;
};

// Returns a field of 300 by 200 units whose text rectangle fills it exactly: -150 to 150 across
// and -100 to 100 down. The rectangle is set by hand, so a change to the width or height here must
// change it too. With a null Bereich the field belongs to no area and has no area font to use.
std::unique_ptr<TestTextBasis> placedText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float X, float Y)
{
    auto feld = std::make_unique<TestTextBasis>(Bereich, Preview, X, Y);
    feld->SetWidth(300);
    feld->SetHeight(200);
    feld->EndChanging();
    feld->SetIstNeu(false);
    // Field coordinates have their origin at the field centre.
    feld->SetTextRect(TGPRectF(-150, -100, 300, 200));
    return feld;
}

struct TextBasisTest : AreaPaintTest {};

} // namespace

TEST_F(TextBasisTest, NewFieldUsesTheAreaFontAndKeepsACopy)
{
    // The size is set before the field exists because its own font is a copy taken at
    // construction; the 23 expected from DefinedFontInfo comes from here.
    area()->GetCurrentFontInfo()->SetSize(23);
    auto feld = placedText(area(), nullptr, 600, 400);
    EXPECT_TRUE(feld->UseParentFont());
    EXPECT_EQ(feld->TextFont(), feld->ParentFontInfo());
    EXPECT_EQ(feld->DefinedFontInfo()->Size(), 23);
    EXPECT_EQ(feld->Abstand(), 10.0f);
    EXPECT_TRUE(feld->DrawText());
    EXPECT_TRUE(feld->Text().isEmpty());

    feld->SetUseParentFont(false);
    EXPECT_EQ(feld->TextFont(), feld->DefinedFontInfo());
    // Without an area the own font serves even when the area's is asked for.
    auto loose = placedText(nullptr, nullptr, 0, 0);
    EXPECT_EQ(loose->TextFont(), loose->DefinedFontInfo());

    // Text, flag and font choice are all moved away from what a new field has, so the clone cannot
    // pass by merely being freshly built.
    feld->SetText(QStringLiteral("Hallo"));
    feld->SetDrawText(false);
    TestTextBasis clone(feld.get());
    EXPECT_EQ(clone.Text(), QStringLiteral("Hallo"));
    EXPECT_FALSE(clone.UseParentFont());
    EXPECT_FALSE(clone.DrawText());
    EXPECT_EQ(clone.DefinedFontInfo()->Size(), 23);
}

TEST_F(TextBasisTest, SetTextFollowsLinesAndUpdatesTheOverviewOnce)
{
    auto feld = placedText(nullptr, nullptr, 0, 0);
    TestNode node;
    // The node collects what the field reports to the overview. It is declared after the field and
    // so destroyed before it, which is why the test detaches it again at the end.
    feld->SetInspektorNode(&node);
    feld->SetText(QStringLiteral("eins\rzwei"));
    EXPECT_TRUE(feld->TextInfo()->MultiLines());
    // Emptied so that a second report would show: setting an equal text must leave the node's text
    // empty.
    node.Text.clear();
    feld->SetText(QStringLiteral("eins\rzwei"));
    EXPECT_TRUE(node.Text.isEmpty()) << "the same text changes nothing";
    feld->SetText(QStringLiteral("eins"));
    EXPECT_FALSE(feld->TextInfo()->MultiLines());
    feld->SetInspektorNode(nullptr);
}

TEST_F(TextBasisTest, RecordOrderAndRoundTrip)
{
    // The record's layout depends on the file version, so writing happens under the same 19, 37
    // that ReadRecord is given below.
    TFileVersionGuard guard(19, 37);
    auto feld = placedText(nullptr, nullptr, 0, 0);
    feld->SetText(QStringLiteral("Zeile\rzwei"));
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetSize(14);
    feld->TextInfo()->SetZeilenhoehe(1.25f);
    const QByteArray record = fwktest::written([&](TWriter& w) { feld->_Write(w); }, 8192);
    // The qualified call bypasses the override and writes just the base class's part, which must
    // be the unchanged beginning of the full record.
    const QByteArray area = fwktest::written([&](TWriter& w) { feld->TFeldFlaeche::_Write(w); }, 8192);
    // After the area: own font, the parent-font flag, the effects, the text, the distance (1 mm), the layout.
    const QByteArray tail = fwktest::written(*feld->DefinedFontInfo()) + fwktest::hex("08")
                            + fwktest::written(*feld->SchriftInfo())
                            + fwktest::written([&](TWriter& w) { w.WriteString(feld->Text()); }) + fwktest::kFloat10
                            + fwktest::written(*feld->TextInfo());
    EXPECT_EQ(record.toHex(' '), (area + tail).toHex(' '));

    auto back = ReadRecord<TestTextBasis>(record, 19, 37);
    EXPECT_EQ(back->Text(), feld->Text());
    EXPECT_FALSE(back->UseParentFont());
    EXPECT_EQ(back->TextInfo()->Zeilenhoehe(), 1.25f);
    // Writing the field read back must give the same bytes, which also covers the values not
    // compared one by one above.
    EXPECT_EQ(fwktest::written([&](TWriter& w) { back->_Write(w); }, 8192), record);

    // A stored line height of 0 takes the older computation's.
    feld->TextInfo()->SetZeilenhoehe(0);
    const QByteArray old = fwktest::written([&](TWriter& w) { feld->_Write(w); }, 8192);
    auto oldBack = ReadRecord<TestTextBasis>(old, 19, 37);
    EXPECT_EQ(oldBack->TextInfo()->Zeilenhoehe(), oldBack->DefinedFontInfo()->GetOldLineHeight());
    // Without this, the comparison above would also hold if both sides were 0.
    EXPECT_GT(oldBack->TextInfo()->Zeilenhoehe(), 0.0f);
}

TEST_F(TextBasisTest, FocusOutlineOfTheTextMovesWithTheBleedLikeTheRectangle)
{
    TestPreview preview(100, 1);
    // Gives the bounding box of the pixels that pass the test. With no match the rectangle stays
    // empty, hence the ASSERTs on emptiness before positions are compared.
    const auto box = [](const QImage& Image, const std::function<bool(QColor)>& Test) {
        QRect r;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Test(Image.pixelColor(x, y)))
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    const auto green = [](QColor c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; };
    const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    // Draws the focus of a new field on a page with the given left bleed. The bleed and the bled
    // side are set before the field is built, and the characters are laid out first because the
    // green outline follows their shapes.
    const auto focus = [&](int Bleed) {
        layout.Page(0)->SetBeschnitt(Bleed, 0, 0, 0);
        area()->SetAnschnSeiten({asLinks});
        auto feld = placedText(area(), &preview, 300, 200);
        feld->SetText(QStringLiteral("Hallo"));
        {
            auto g = WindowGraphics(preview);
            feld->BuildChars(*g);
        }
        // Clears the frame after the layout graphics is gone, so the colours found later come from
        // DrawFocusRect.
        preview.FFrame.fill(Qt::white);
        feld->SetSelected(true);
        feld->DrawFocusRect(false);
        return preview.FFrame.copy();
    };
    const QImage plain = focus(0);
    const QImage bled = focus(30);
    const QRect text0 = box(plain, green), text30 = box(bled, green);
    const QRect rect0 = box(plain, blue), rect30 = box(bled, blue);
    ASSERT_FALSE(text0.isEmpty());
    ASSERT_FALSE(rect0.isEmpty());
    EXPECT_TRUE(rect0.contains(text0));
    // 30 units are 11 pixels at 100 %.
    EXPECT_NEAR(rect30.left() - rect0.left(), 11, 1);
    EXPECT_NEAR(text30.left() - text0.left(), rect30.left() - rect0.left(), 1);
    // The bleed is on the left side, so nothing may shift vertically.
    EXPECT_EQ(text30.top(), text0.top());
    layout.Page(0)->SetBeschnitt(0, 0, 0, 0);
}

TEST_F(TextBasisTest, GoldenBytesOfTheTextItems)
{
    TFileVersionGuard guard(19, 37);
    auto feld = placedText(nullptr, nullptr, 0, 0);
    const QByteArray area = fwktest::written([&](TWriter& w) { feld->TFeldFlaeche::_Write(w); }, 8192);
    const QByteArray font = fwktest::written(*feld->DefinedFontInfo());
    const QByteArray effects = fwktest::written(*feld->SchriftInfo());
    const QByteArray layout = fwktest::written(*feld->TextInfo());
    // Writes the field anew at each call, while area, font and effects are captured once. The
    // later comparisons therefore also check that changing the text, the font flag or the distance
    // leaves those parts alone.
    const auto record = [&] { return fwktest::written([&](TWriter& w) { feld->_Write(w); }, 8192); };

    // A new field: the area's font (True), an empty text (wide string of length 0), 1 mm.
    EXPECT_EQ(record().toHex(' '), (area + font + fwktest::hex("09") + effects + fwktest::hex("12 00 00 00 00")
                                    + fwktest::hex("05 00 00 00 00 00 00 00 A0 02 40") + layout)
                                       .toHex(' '));
    // An ASCII text with a line break: short string; its own font (False); 0.25 mm.
    feld->SetText(QStringLiteral("Zeile\rzwei"));
    feld->SetUseParentFont(false);
    // 2.5 is a quarter of the default 10, so the stored number keeps its mantissa and differs in
    // the exponent alone: 02 40 becomes 00 40.
    feld->SetAbstand(2.5f);
    // Taken again because the text now has two lines, and SetText updates the multi-line flag in
    // the layout.
    const QByteArray layout2 = fwktest::written(*feld->TextInfo());
    EXPECT_EQ(record().toHex(' '),
              (area + font + fwktest::hex("08") + effects + fwktest::hex("06 0A 5A 65 69 6C 65 0D 7A 77 65 69")
               + fwktest::hex("05 00 00 00 00 00 00 00 A0 00 40") + layout2)
                  .toHex(' '));
    // Letters beyond ASCII: UTF-8 with a 4-byte length.
    feld->SetText(QStringLiteral("Grüße"));
    EXPECT_EQ(record().toHex(' '),
              (area + font + fwktest::hex("08") + effects + fwktest::hex("14 07 00 00 00 47 72 C3 BC C3 9F 65")
               + fwktest::hex("05 00 00 00 00 00 00 00 A0 00 40") + fwktest::written(*feld->TextInfo()))
                  .toHex(' '));
}

TEST_F(TextBasisTest, BlankTextBuildsNoCharactersAndVerticalLines)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = placedText(area(), &preview, 600, 400);
    // A null string and a string of spaces must behave alike: no character cache, and a path that
    // exists but has no points.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        feld->SetText(blank);
        feld->BuildChars(*g);
        EXPECT_EQ(feld->TextChars(), nullptr);
        EXPECT_EQ(feld->TextPath()->GetPointCount(), 0);
    }
    feld->SetText(QStringLiteral("Ab"));
    feld->BuildChars(*g);
    ASSERT_NE(feld->TextChars(), nullptr);
    EXPECT_GT(feld->TextPath()->GetPointCount(), 0);
    // Empties the cache by hand, so the characters checked below must come from the second build.
    feld->ResetTextChars();
    EXPECT_EQ(feld->TextChars(), nullptr);

    // Vertical one-line text stands one character per line: taller than wide.
    feld->TextInfo()->SetTextRichtung(trSenkrecht);
    feld->BuildRotatedChars(*g);
    ASSERT_NE(feld->TextChars(), nullptr);
    EXPECT_GT(feld->TextBounds().Height, feld->TextBounds().Width);
}

TEST_F(TextBasisTest, MovedToAnotherAreaTheTextTakesThatAreasFont)
{
    TLayoutBereich* other = layout.Area(1, 0);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, area());
    // Sizes 10 and 30 lie a factor of three apart, so the check for more than double the height
    // has room for rounding and still fails if the old font is used.
    area()->GetCurrentFontInfo()->SetSize(10);
    other->GetCurrentFontInfo()->SetSize(30);
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = placedText(area(), &preview, 600, 400);
    feld->SetText(QStringLiteral("Ab"));
    feld->BuildChars(*g);
    ASSERT_NE(feld->TextChars(), nullptr);
    const float small = feld->TextBounds().Height;
    // The change of area has to drop the laid-out characters, as they were built with the old
    // area's font.
    feld->SetBereich(other);
    EXPECT_EQ(feld->TextChars(), nullptr);
    feld->BuildChars(*g);
    // A field created in the other area is the reference: a moved field must end up exactly as
    // tall as one that started there.
    auto born = placedText(other, &preview, 600, 400);
    born->SetText(QStringLiteral("Ab"));
    born->BuildChars(*g);
    EXPECT_GT(feld->TextBounds().Height, small * 2);
    EXPECT_FLOAT_EQ(feld->TextBounds().Height, born->TextBounds().Height);
}

TEST_F(TextBasisTest, ValuesThatDrawTheSameKeepTheLaidOutText)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = placedText(area(), &preview, 600, 400);
    feld->SetText(QStringLiteral("Ab"));
    feld->BuildChars(*g);
    // The address is kept to tell a preserved cache from one rebuilt with equal content.
    const TGPTextCharPaths* chars = feld->TextChars();
    ASSERT_NE(chars, nullptr);
    const TestTextBasis before(feld.get());
    const float x = feld->PosX();
    // Moves the field away from the copied state, so that the copying has a value to restore while
    // the characters stay.
    feld->SetPosX(x + 300);
    feld->CopyValuesKeepingPicture(before);
    EXPECT_EQ(feld->PosX(), x);
    EXPECT_EQ(feld->TextChars(), chars);
    // Plain copying lays the text out anew.
    feld->CopyValues(before);
    EXPECT_EQ(feld->TextChars(), nullptr);
}

TEST_F(TextBasisTest, PaintingAreaTextAndDraft)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = placedText(area(), &preview, 600, 400);
    // Both hatch colours are black, so a probe finds black whether it hits a line or a gap.
    feld->InnerFill()->ChangeBGTo(TFillHatch(HatchStyleCross, 0xFF000000, 0xFF000000));
    feld->InnerFill()->SetDoFill(true);

    // Not painting: not even the area.
    feld->SetDrawText(false);
    feld->Paint(*g);
    EXPECT_EQ(feld->PaintTextCount, 0);
    // Painting is ended before the frame is probed; the next Paint uses the same graphics again.
    g->endPainting();
    EXPECT_EQ(Probe(preview, 750, 500), qRgb(255, 255, 255));

    feld->SetDrawText(true);
    feld->Paint(*g);
    EXPECT_EQ(feld->PaintTextCount, 1);
    g->endPainting();
    EXPECT_EQ(Probe(preview, 750, 500), qRgb(0, 0, 0));

    AnzeigeEntwurf = true;
    feld->Paint(*g);
    EXPECT_EQ(feld->PaintTextCount, 1) << "the draft shows the type name, not the text";

    // The draft look: the silver underlay, the area over it, the type name in blue in the middle.
    feld->InnerFill()->SetDoFill(false);
    preview.FFrame.fill(Qt::white);
    feld->Paint(*g);
    g->endPainting();
    EXPECT_EQ(Probe(preview, 610, 410), qRgb(192, 192, 192));
    int blue = 0;
    // Scans the whole field from 600, 400 to 900, 600. A step of 2 units is about 0.7 pixels at
    // 100 %, so no pixel is skipped, though some count twice.
    for (float x = 600; x < 900; x += 2)
        for (float y = 400; y < 600; y += 2) {
            const QColor c(Probe(preview, x, y));
            // The limit on red leaves out white and silver, whose blue is high as well.
            blue += c.blue() > 150 && c.red() < 100 ? 1 : 0;
        }
    EXPECT_GT(blue, 5);
    fwktest::savePng(preview.FFrame, QStringLiteral("textbase-draft.png"));
}
