// Shape field: its record with the inner form, setting the outer form, deformed text and painting.
#include "fields/shapes/feldshape.h"

#include "document/docstate.h"
#include "drawing/gphelpers.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "platform/gdiplus/gpgraphics.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"
#include "vectorshapes/extpolygons.h"

#include "tests/fields/shapefield_fixtures.h"

using fwktest::hex;
using namespace shapetest;

namespace {

std::unique_ptr<TFeldShape> shape(const QString& text = QString())
{
    auto feld = std::make_unique<TFeldShape>(nullptr, nullptr, 0, 0);
    feld->SetUseParentFont(false);
    if (!text.isEmpty())
        feld->SetText(text);
    return feld;
}

int inkIn(const QImage& image, const QRect& rect, QRgb ground)
{
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += fwktest::channelDistance(image.pixel(x, y), ground) > 60;
    return ink;
}

} // namespace

TEST(FeldShape, GoldenRecordKeepsTheInnerForm)
{
    ensureShadow();
    TFileVersionGuard guard(19, 37);
    auto feld = shape();
    EXPECT_EQ(feld->FeldType(), ftShape);
    EXPECT_EQ(feld->OuterForm(), esfFahne1);
    EXPECT_EQ(feld->InnerForm(), esfEllipse);
    EXPECT_FALSE(feld->UseInnerForm());
    EXPECT_TRUE(feld->IFDoOuterFill());
    EXPECT_FALSE(feld->DoPaintFlaeche());
    // True, 0xFF12, the text field, the outer outline set, inner form off, the inner set, its line drawn, its
    // line and fill.
    const QByteArray expected = hex("09 04 12FF0000")
                                + fwktest::written([&](TWriter& w) { feld->TFeldTextBasis::_Write(w); })
                                + fwktest::written(*feld->OFPolygons()) + hex("08")
                                + fwktest::written([&](TWriter& w) { TGPExtPolygons(esfEllipse).Write(w); }) + hex("09")
                                + fwktest::written(*feld->IFOuterFill()) + fwktest::written(*feld->IFInnerFill());
    EXPECT_EQ(record(*feld).toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    // The inner form is not drawn, but it comes back whole.
    feld->SetUseInnerForm(true);
    feld->SetInnerForm(esfRaute);
    feld->SetIFDoOuterFill(false);
    feld->IFOuterFill()->SetLineWidth(7);
    feld->IFInnerFill()->SetBGColor(0xFF123456);
    const QByteArray changed = record(*feld);
    auto back = readRecord<TFeldShape>(changed.mid(6), 19, 37);
    EXPECT_TRUE(back->UseInnerForm());
    EXPECT_EQ(back->InnerForm(), esfRaute);
    EXPECT_FALSE(back->IFDoOuterFill());
    EXPECT_FLOAT_EQ(back->IFOuterFill()->LineWidth(), 7);
    EXPECT_EQ(record(*back), changed);
    const TFeldShape copy(back.get(), 10, 0);
    EXPECT_EQ(copy.InnerForm(), esfRaute);
    EXPECT_NE(copy.IFInnerFill(), back->IFInnerFill());
}

TEST(FeldShape, SettingTheOuterForm)
{
    ensureShadow();
    auto feld = shape(QStringLiteral("Fahne"));
    Surface s(300, 200);
    feld->DrawShape(s.g, TGPRectF(0, 0, 300, 200));
    ASSERT_NE(feld->TextChars(), nullptr);
    // Its own value changes nothing: the laid-out characters stay.
    feld->SetOuterForm(esfFahne1);
    EXPECT_NE(feld->TextChars(), nullptr);
    // A new one drops them and, with the standard text rectangle, puts that back.
    feld->OFPolygons()->SetTextRect(TGPRectF(0.4f, 0.4f, 0.1f, 0.1f));
    feld->SetOuterForm(esfEllipse);
    EXPECT_EQ(feld->TextChars(), nullptr);
    EXPECT_EQ(feld->OuterForm(), esfEllipse);
    if (feld->OFPolygons()->StandardTR()) {
        EXPECT_NE(feld->OFPolygons()->TextRect(), TGPRectF(0.4f, 0.4f, 0.1f, 0.1f));
    }
}

TEST(FeldShape, DeformedTextFallsBackWhereTheOutlineCannotDeform)
{
    ensureShadow();
    // A preset whose outline cannot deform.
    int fixed = -1;
    for (int f = 1; f < 500 && fixed < 0; ++f) {
        const TGPExtPolygons set{TGPExtShapeForm(f)};
        if (set.Count() > 0 && !set.CanDeform() && set.TextAllowed())
            fixed = f;
    }
    ASSERT_GE(fixed, 0);
    for (bool deform : {false, true}) {
        auto feld = shape(QStringLiteral("TEXT"));
        feld->SetOuterForm(TGPExtShapeForm(fixed));
        feld->InnerFill()->SetDoFill(false);
        feld->SetDoOuterFill(false);
        if (deform)
            feld->TextInfo()->SetTextRichtung(trDeformiert);
        Surface s(300, 200);
        feld->DrawShape(s.g, TGPRectF(0, 0, 300, 200));
        EXPECT_GT(inkIn(s.image(), QRect(0, 0, 300, 200), qRgb(255, 255, 255)), 50) << deform;
    }
}

TEST(FeldShape, AreaLineAndTextOfEveryKind)
{
    ensureShadow();
    Surface sheet(5 * 240, 2 * 180);
    const TGPExtShapeForm forms[] = {esfFahne1,    esfEllipse, esfRaute, esfDoppelpfeilR, esfHaus1O,
                                     esfZickZack1, esfTrapezO, esfForm3, esfSechseckH,    esfRoundRect1};
    for (int i = 0; i < 10; ++i) {
        auto feld = shape(QStringLiteral("Form %1").arg(i));
        feld->SetOuterForm(forms[i]);
        if (i % 3 == 2)
            feld->SetFldAngle(25);
        if (i == 4)
            feld->TextInfo()->SetTextRichtung(trDeformiert);
        if (i == 7)
            feld->SchriftInfo()->FTextFuellung = tfMaske;
        const TGraphicsState state = sheet.g.Save();
        sheet.g.TranslateTransform(float(120 + 240 * (i % 5)), float(90 + 180 * (i / 5)));
        feld->DrawShape(sheet.g, TGPRectF(-110, -80, 220, 160));
        sheet.g.Restore(state);
    }
    sheet.save(QStringLiteral("shapes.png"));

    // The flag: violet-to-lavender fill inside, the coral line on the outline, nothing outside the field.
    auto feld = shape();
    Surface s(300, 200);
    feld->DrawShape(s.g, TGPRectF(0, 0, 300, 200));
    const QImage image = s.image();
    EXPECT_FALSE(isWhite(image.pixel(150, 100)));
    EXPECT_GT(qRed(image.pixel(150, 100)), qGreen(image.pixel(150, 100)));
    EXPECT_EQ(feld->InnerRect(), TGPRectF(1.5f, 1.5f, 297, 197));
}

// Adjusting a preset's sides or corners as the panel's inputs do keeps the text within the outline: each field of
// the sheet shows its text rectangle in red.
TEST(FeldShape, AdjustedOutlinesKeepTheirTextWithin)
{
    ensureShadow();
    const struct {
        TGPExtShapeForm form;
        float percent;
    } cases[] = {{esfRoundRect, 100}, {esfInvRoundRect, 100}, {esfRectHKoncav, 100}, {esfRectVKoncav, 100},
                 {esfRectKoncav, 80}, {esfRectHKonvex, 90},   {esfRectVKonvex, 90},  {esfRectKonvex, 70}};
    Surface sheet(4 * 240, 2 * 180);
    TGPPen red(0xFFFF0000, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(int(cases[i].form));
        auto feld = shape(QStringLiteral("Text im Umriss"));
        feld->SetOuterForm(cases[i].form);
        feld->SetDoOuterFill(false);
        feld->OFPolygons()->PolygonInfos().SetAltValue(cases[i].percent);
        const TGraphicsState state = sheet.g.Save();
        sheet.g.TranslateTransform(float(120 + 240 * (i % 4)), float(90 + 180 * (i / 4)));
        const TGPRectF r(-110, -80, 220, 160);
        feld->DrawShape(sheet.g, r);
        const TGPRectF text = feld->TextRect();
        sheet.g.DrawRectangle(&red, text);
        sheet.g.Restore(state);

        TGPGraphicsPath outline(FillModeWinding);
        feld->OFPolygons()->GetPath(outline, r);
        ASSERT_GT(text.Width, 0);
        for (const TGPPointF& corner : {TGPPointF(text.X, text.Y), TGPPointF(text.Right(), text.Y),
                                        TGPPointF(text.Right(), text.Bottom()), TGPPointF(text.X, text.Bottom())})
            EXPECT_TRUE(outline.IsVisible(corner.X, corner.Y)) << corner.X << ", " << corner.Y;
    }
    sheet.save(QStringLiteral("shapes-adjusted.png"));
}

TEST(FeldShape, TextRectangleEdgesShowSplittersThroughTheFieldBase)
{
    ensureShadow();
    auto feld = shape(QStringLiteral("Text"));
    feld->SetOrgRect(TGPRectF(100, 100, 400, 300));
    // The frame as the text-rectangle mode draws it, around the inner rectangle centred on the field.
    const TGPRectF inner(-200, -150, 400, 300);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    {
        TGPGraphics graphics(&image);
        graphics.TranslateTransform(200, 150);
        feld->OFPolygons()->DrawEditTextRect(graphics, inner);
    }
    const TGPRectF frame = feld->OFPolygons()->GetTextRect(inner);
    const TGPPointF c = RectFCenter(feld->OrgRect());
    // The layout window asks the field base, as for every field in text-rectangle mode.
    TFeldBasis& base = *feld;
    EXPECT_EQ(base.EditTextRectMouseMove({c.X + frame.X, c.Y + frame.Y + frame.Height / 2}), crHSplit);
    EXPECT_EQ(base.EditTextRectMouseMove({c.X + frame.Right(), c.Y + frame.Y + frame.Height / 2}), crHSplit);
    EXPECT_EQ(base.EditTextRectMouseMove({c.X + frame.X + frame.Width / 2, c.Y + frame.Bottom()}), crVSplit);
    EXPECT_EQ(base.EditTextRectMouseMove(c), crDefault);
}
