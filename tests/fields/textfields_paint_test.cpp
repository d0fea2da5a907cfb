// Painting of the text-bearing fields: each kind upright and turned, blank texts, the draft view; the picture
// goes to text-fields.png.
#include "tests/common/test_support.h"
#include "tests/fields/textfields_fixtures.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fields/text/feldmengentext.h"
#include "fills/fillinfo.h"
#include "text/formtext/formtext.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace textfieldstest;

namespace {

// A field 300 units high becomes 75 pixels, so the 600 by 760 picture covers 2400 by 3040 units.
// The transform in paint and the pixel loops in inkIn must use this same factor, or the counts
// would look beside the painted field.
constexpr float Scale = 0.25f; // pixels per tenth of a millimetre

// Dark pixels inside a field's window rectangle on the picture.
int inkIn(const QImage& Image, const TFeldBasis& Feld)
{
    const TGPRectF r = Feld.WinRect();
    int count = 0;
    // One pixel is left out along each edge, so ink on the border itself does not count. A
    // rectangle with Y 80 and height 300 is searched from row 21 to row 93. The test against the
    // picture's size keeps pixel() within the image when a rectangle reaches past it, and the
    // limit of 128 counts black glyphs but not a silver ground.
    for (int y = int(r.Y * Scale) + 1; y < int((r.Y + r.Height) * Scale) - 1; ++y)
        for (int x = int(r.X * Scale) + 1; x < int((r.X + r.Width) * Scale) - 1; ++x)
            if (y >= 0 && x >= 0 && y < Image.height() && x < Image.width() && qGray(Image.pixel(x, y)) < 128)
                ++count;
    return count;
}

// Calls Paint on single fields directly, without their page, and leaves the marks of all calls on
// one picture. A test that compares two states of a field must therefore fill the picture white in
// between.
struct PaintTextFieldsTest : TextFieldsTest {
    QImage image{600, 760, QImage::Format_ARGB32_Premultiplied};

    void SetUp() override
    {
        TextFieldsTest::SetUp();
        image.fill(Qt::white);
        PrintOutput = true; // directly, as printing and export do
    }
    // The graphics object lives only for this call, so painting has ended before a test reads
    // pixels.
    void paint(TFeldBasis& Feld)
    {
        TMyGraphics g(&image, false, true);
        g.ScaleTransform(Scale, Scale);
        Feld.Paint(g);
    }
    // Places a field of 700 by 300 units, 175 by 75 pixels, on page 0 with its fill switched off,
    // so that dark pixels can come only from its text.
    template <typename T>
    T* unfilled(float X, float Y, float Angle)
    {
        T* feld = place<T>(bereich(0), X, Y, 700, 300);
        feld->InnerFill()->SetDoFill(false);
        feld->SetFldAngle(Angle);
        return feld;
    }
};

// Opaque black passes the darkness limit of the ink counts. Size 28 is the counterpart of \fs56 in
// the rich texts, because RTF gives font sizes in half points.
void setFont(TFontInfo* Font)
{
    Font->SetName(QStringLiteral("Liberation Sans"));
    Font->SetSize(28);
    Font->SetColor(0xFF000000);
}

} // namespace

TEST_F(PaintTextFieldsTest, EachKindUprightTurnedAndInDraftView)
{
    mailMerge.Record.insert(QStringLiteral("Name"), QStringLiteral("Anna"));
    QList<TFeldBasis*> fields;
    for (float angle : {0.0f, 30.0f}) {
        // The turned row starts 1000 units lower, 250 pixels, which keeps it clear of the upright
        // one.
        const float y = angle == 0 ? 80 : 1080;
        auto* text = unfilled<TFeldText>(60, y, angle);
        text->SetUseParentFont(false);
        setFont(text->DefinedFontInfo());
        text->SetFixText(QStringLiteral("Text"));

        auto* var = unfilled<TFeldVarText>(1000, y, angle);
        setFont(var->DefinedFontInfo());
        // Edit mode is off and the record holds Name, so the reference is painted as "Anna".
        var->VarText()->SetText(QStringLiteral("Hallo \u00BBName\u00AB"), btjustCenter);

        auto* menge = unfilled<TFeldMengenText>(60, y + 450, angle);
        menge->SetMengenText(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs56 Menge \\b fett\\par}"));
        fields << text << var << menge;
    }
    // All six fields are painted before the first count, so the saved picture shows them together.
    for (TFeldBasis* f : fields)
        paint(*f);
    for (TFeldBasis* f : fields) {
        SCOPED_TRACE(f->GetTypName().toStdString() + " at " + std::to_string(f->FldAngle()));
        EXPECT_GT(inkIn(image, *f), 20);
    }

    // Draft view: the type names on the silver underlay.
    const int draftTop = 2100;
    auto* draft = unfilled<TFeldVarText>(1000, draftTop, 0);
    draft->VarText()->SetText(QStringLiteral("unsichtbar"), btjustCenter);
    // The flag is global and goes back to false right after the paint, so that nothing later is
    // drawn as a draft.
    AnzeigeEntwurf = true;
    paint(*draft);
    AnzeigeEntwurf = false;
    EXPECT_GT(inkIn(image, *draft), 10);
    const TGPRectF r = draft->WinRect();
    // The sample lies 8 units, two pixels, inside the upper left corner. The field has no fill of
    // its own, so a pixel there that is not white belongs to the underlay.
    const QRgb underlay = image.pixel(int((r.X + 8) * Scale), int((r.Y + 8) * Scale));
    EXPECT_NE(underlay, qRgb(255, 255, 255));

    fwktest::savePng(image, QStringLiteral("text-fields.png"));
}

// Rich text keeps its point size under every surface the program paints on: the layout window (pixel units
// under a world scale, at two zooms) and the bitmaps and previews drawn in millimetre units. A quantity text
// and a plain text of the same size have capitals of one height.
TEST_F(PaintTextFieldsTest, QuantityTextMatchesPlainTextSizeOnEverySurface)
{
    struct TSurface {
        const char* name;
        std::function<void(TMyGraphics&)> setup;
        bool pixelUnits;
    };
    // The zoom of 240 % gives 0.6 pixels per field unit. The 700 by 300 field at (60, 60) then
    // ends at 456 by 216 pixels and still fits the 600 by 400 picture.
    const TSurface surfaces[] = {
        {"window 100 %", [](TMyGraphics& g) { g.ScaleTransform(Scale, Scale); }, true},
        {"window 240 %", [](TMyGraphics& g) { g.ScaleTransform(2.4f * Scale, 2.4f * Scale); }, true},
        {"bitmap",
         [](TMyGraphics& g) {
             // 25.4 / dpi is the size of one pixel in millimetres, so with millimetres as page
             // unit one field unit covers 0.6 pixels at any resolution, as in the window at 240 %.
             const float scale = 25.4f / g.GetDpiX() * 0.6f;
             g.SetPageScale(scale);
             g.SetFaktor(scale);
         },
         false},
    };
    // Paints the field alone on a fresh picture and answers the height of the smallest rectangle
    // around its dark pixels. Uniting with a null QRect gives the other rectangle, so the first
    // dark pixel starts the box; without ink the height is 0, which the check for more than 5
    // catches.
    auto capHeight = [&](TFeldBasis& feld, const TSurface& surface) {
        QImage picture(600, 400, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        {
            TMyGraphics g(&picture, false, surface.pixelUnits);
            surface.setup(g);
            feld.Paint(g);
        }
        QRect ink;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink.height();
    };
    // Both fields may stand at the same place, because each is painted on a picture of its own.
    auto* text = unfilled<TFeldText>(60, 60, 0);
    text->SetUseParentFont(false);
    setFont(text->DefinedFontInfo());
    text->SetFixText(QStringLiteral("H"));
    auto* menge = unfilled<TFeldMengenText>(60, 60, 0);
    menge->SetMengenText(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs56 H\\par}"));
    for (const TSurface& surface : surfaces) {
        SCOPED_TRACE(surface.name);
        const int plain = capHeight(*text, surface);
        ASSERT_GT(plain, 5);
        // One pixel is allowed for rounding and smoothing at the glyph's edges.
        EXPECT_NEAR(capHeight(*menge, surface), plain, 1);
    }
}

// Covers a text of spaces only and a variable text that never got one. With PrintOutput on, the
// empty one must not fall back to its type name.
TEST_F(PaintTextFieldsTest, BlankTextsDrawNothing)
{
    auto* blanks = unfilled<TFeldText>(60, 80, 0);
    blanks->SetFixText(QStringLiteral("   "));
    auto* leer = unfilled<TFeldVarText>(1000, 80, 0);
    paint(*blanks);
    paint(*leer);
    EXPECT_EQ(inkIn(image, *blanks), 0);
    EXPECT_EQ(inkIn(image, *leer), 0);
    EXPECT_EQ(blanks->TextChars(), nullptr);
}

TEST_F(PaintTextFieldsTest, VariablesDrawNamesInEditModeAndValuesOtherwise)
{
    mailMerge.Record.insert(QStringLiteral("N"), QStringLiteral("WWWWWWWWWWWW"));
    auto* var = unfilled<TFeldVarText>(60, 80, 0);
    setFont(var->DefinedFontInfo());
    var->VarText()->SetText(QStringLiteral("\u00BBN\u00AB"), btjustLeft);
    PrintOutput = false;
    mailMerge.Edit = true;
    paint(*var);
    const int names = inkIn(image, *var);
    image.fill(Qt::white);
    mailMerge.Edit = false;
    // Drops what the field cached for the previous state, so that the second paint asks for the
    // value.
    felder.ResetSerienTexte();
    paint(*var);
    const int values = inkIn(image, *var);
    EXPECT_GT(names, 0);
    // Twelve wide letters take far more ink than the short name.
    EXPECT_GT(values, names * 2);
}

// A plain text is painted from its glyphs without outlines; selected, it still outlines its glyphs as focus, where
// the outlines of the same text laid out for a fill stand.
TEST_F(PaintTextFieldsTest, PlainTextOutlinesItsGlyphsAsFocus)
{
    auto* text = place<TFeldText>(bereich(0), 20, 20, 360, 240);
    text->InnerFill()->SetDoFill(false);
    text->SetUseParentFont(false);
    setFont(text->DefinedFontInfo());
    text->SetFixText(QStringLiteral("Grüße an Jäger\rund Wölfe"));
    text->SetSelected(true);
    // Painting comes first because it lays out the text that the focus then outlines. The frame is
    // wiped before the outline is drawn, and its pixels are collected row by row, so two results
    // can be compared as plain vectors.
    const auto focus = [&] {
        paint(*text);
        preview.Frame().fill(Qt::white);
        text->DrawFocusRect(false);
        std::vector<QPoint> outline;
        const QImage& frame = preview.Frame();
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y) != qRgb(255, 255, 255))
                    outline.emplace_back(x, y);
        return outline;
    };
    const std::vector<QPoint> fromGlyphs = focus();
    EXPECT_EQ(text->TextChars(), nullptr) << "painted without outlines";
    // Taken now, because the reset below discards this layout.
    const int glyphPoints = text->TextPath()->GetPointCount();
    // With a text fill set, the next paint has to build the outlines, which TextChars then shows.
    text->SchriftInfo()->FTextFuellung = tfFuellung;
    text->ResetTextChars();
    const std::vector<QPoint> fromOutlines = focus();
    ASSERT_NE(text->TextChars(), nullptr);
    EXPECT_EQ(glyphPoints, text->TextPath()->GetPointCount());
    // Two empty outlines would be equal as well, so the comparison needs a minimum of points.
    EXPECT_GT(fromGlyphs.size(), 400u);
    EXPECT_EQ(fromGlyphs, fromOutlines);
}
