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

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// Every preset whose values the panel adjusts, at the ends of their range (each value the preset offers at 0 or
// 100 %, the dent depth of dented polygons, stars and spikes at 0 and 100 %): the text rectangle lies within the
// outline, and a word the rectangle can hold is drawn within the rectangle, none of it cut by the outline.
// shapes-adjusted.png shows each preset at 0 and 100 % with its text rectangle in red. Before, inward corners and
// concave sides let a text of the field's size spill out of their small rectangles, convex sides closing to a lens
// left a rectangle of width 0 and no text, and dented polygons and stars kept the rectangle of their undented
// outline, far outside the dents. Only outlines that enclose next to nothing (a star whose inner corners meet in its
// middle, a rectangle whose convex sides all close, a triangle dented to three thin spikes) leave no room.
TEST(FeldShape, AdjustedOutlinesKeepTheirTextWithin)
{
    ensureShadow();
    struct TCase {
        int Form;
        bool Symmetric;
        float Values[4];
        // On the sheet: every value at 0, or every value the preset offers at 100 %.
        bool Shown;
    };
    std::vector<TCase> cases;
    const bool valuesUsed[][4] = {
        // eavNone, eavSymetric, eavLeftRight, eavTopBottom, eavTL_BR, eavTR_BL, eavSides, eavCorners
        {},
        {},
        {false, true, false, true},
        {true, false, true, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, true},
        {true, true, true, true}};
    for (int form = esfRoundRect; form <= esfRectKonvex; ++form) {
        const bool* used = valuesUsed[AlterValuesOf(form)];
        int offered = 0;
        for (int i = 0; i < 4; ++i)
            offered |= used[i] ? 1 << i : 0;
        for (int ends = 0; ends < 16; ++ends) {
            if ((ends & ~offered) != 0)
                continue;
            TCase c{form, false, {}, ends == 0 || ends == offered};
            for (int i = 0; i < 4; ++i)
                c.Values[i] = (ends >> i & 1) ? 100 : 0;
            cases.push_back(c);
        }
    }
    for (int form = esfRectHKoncav; form <= esfSpitzeL; ++form)
        if (FormHasDellung(form) && AlterValuesOf(form) == eavNone)
            for (float depth : {0.0f, 100.0f})
                cases.push_back({form, true, {depth, depth, depth, depth}, true});

    const TGPRectF r(0, 0, 640, 480);
    constexpr int CellWidth = 160, CellHeight = 120, Columns = 10;
    std::vector<QImage> cells;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Form) + (c.Symmetric ? " dent " : " values ") + std::to_string(int(c.Values[0]))
                     + " " + std::to_string(int(c.Values[1])) + " " + std::to_string(int(c.Values[2])) + " "
                     + std::to_string(int(c.Values[3])));
        auto feld = shape(QStringLiteral("Text"));
        feld->SetOuterForm(TGPExtShapeForm(c.Form));
        feld->SetDoOuterFill(false);
        TGPExtPolygonInfos& infos = feld->OFPolygons()->PolygonInfos();
        if (c.Symmetric) {
            infos.SetAltValue(c.Values[0]);
        } else {
            infos.SetSymetrisch(false);
            infos.SetAltValue1(c.Values[0]);
            infos.SetAltValue2(c.Values[1]);
            infos.SetAltValue3(c.Values[2]);
            infos.SetAltValue4(c.Values[3]);
        }
        TGPGraphicsPath outline(FillModeWinding);
        feld->OFPolygons()->GetPath(outline, r);
        const TGPRectF room = feld->OFPolygons()->GetTextRect(r);
        // Along each side of the rectangle, a hair inside it.
        int outside = 0;
        for (int i = 0; i <= 64; ++i) {
            const float u = i / 64.0f, in = 0.5f;
            const float x = room.X + in + u * (room.Width - 2 * in), y = room.Y + in + u * (room.Height - 2 * in);
            for (const TGPPointF& p : {TGPPointF(x, room.Y + in), TGPPointF(x, room.Bottom() - in),
                                       TGPPointF(room.X + in, y), TGPPointF(room.Right() - in, y)})
                outside += room.Width > 2 * in && room.Height > 2 * in && !outline.IsVisible(p.X, p.Y) ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << room.X << ", " << room.Y << " " << room.Width << " x " << room.Height;

        // A word of a size the rectangle within the text distance can hold: its letters a third of its width and
        // half its height, in points of 254 / 72 units.
        const TGPRectF text = DeflateRectF(room, feld->Abstand(), feld->Abstand());
        const float em = std::min(text.Width / 3, text.Height / 2);
        const bool holds = em * 72 / 254 >= 4;
        if (holds)
            feld->DefinedFontInfo()->SetSize(em * 72 / 254);
        Surface s(int(r.Width), int(r.Height));
        feld->DrawShape(s.g, r);
        QImage image = s.image();
        // The text is black over the light fill: its ink is what is dark.
        const QRect within = QRect(int(std::floor(text.X)) - 2, int(std::floor(text.Y)) - 2,
                                   int(std::ceil(text.Width)) + 5, int(std::ceil(text.Height)) + 5);
        int filled = 0, inkWithin = 0, inkBeyond = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                filled += grey < 250 ? 1 : 0;
                if (grey < 80)
                    (within.contains(x, y) ? inkWithin : inkBeyond) += 1;
            }
        if (holds) {
            EXPECT_GT(inkWithin, 20);
            EXPECT_EQ(inkBeyond, 0);
        } else {
            EXPECT_LT(filled, image.width() * image.height() / 25) << "an outline with room, but none for text";
        }
        QPainter red(&image);
        red.setPen(Qt::red);
        red.drawRect(room.toQRectF());
        red.end();
        cells.push_back(image.scaled(CellWidth, CellHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // The sheet: every preset at 0 and at 100 %, its text rectangle in red.
    std::vector<const QImage*> shown;
    for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].Shown)
            shown.push_back(&cells[i]);
    QImage sheet(Columns * CellWidth, int((shown.size() + Columns - 1) / Columns) * CellHeight, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < shown.size(); ++i)
        painter.drawImage(int(i % Columns) * CellWidth, int(i / Columns) * CellHeight, *shown[i]);
    painter.end();
    fwktest::savePng(sheet, QStringLiteral("shapes-adjusted.png"));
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
