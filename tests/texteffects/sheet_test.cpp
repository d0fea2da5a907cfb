// A sheet of effect text to look at: every effect, fill, outline, background, circle and path kind.
#include "texteffects/schriftinfo.h"

#include "fills/fillinfo.h"
#include "fills/patheffects.h"
#include "tests/common/test_support.h"
#include "tests/texteffects/effect_canvas.h"
#include "text/glyphs/charpaths.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Lays out and paints one block of text per cell on a single large canvas, checks where the glyph
// outlines land and saves the picture for the eye. Small factory functions return closures that
// set up one cell's lettering, arrangement and field angle. The test collects them in a list, then
// gives each cell fresh settings, applies its closure, has the layout call fill a path and the
// bounds, and hands both with the characters to the paint call. A cell without a closure takes a
// separate route that fills an ellipse with text.
constexpr int CellW = 520, CellH = 330, Columns = 5;

struct TSheetCell {
    QString label;
    QString text;
    // The angle comes in as 0 and is an output: a closure that leaves it alone gets an unturned
    // field. An empty function is allowed and selects the shape-filling route, so test it before
    // calling.
    std::function<void(TSchriftInfo&, TTextInfo&, float& fldAngle)> setup;
};

// Fills the caption as a plain glyph path without going through TSchriftInfo, so no effect setting
// can alter it. The length -1 takes the whole string, and 22 is the em size in canvas units.
void label(TMyGraphics& g, const QString& text, float x, float y)
{
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    TGPGraphicsPath path;
    path.AddString(text, -1, &family, 0, 22, TGPPointF(x, y), TGPStringFormat::GenericTypographic());
    TGPSolidBrush grey(0xFF606060);
    g.FillPath(&grey, &path);
}

using TSetup = std::function<void(TSchriftInfo&, TTextInfo&, float&)>;

// The widths and colours are the same whichever effect is chosen, so cells differ only by the
// effect kind and the soft flag. The closure captures by value because the parameters are gone by
// the time the test calls it.
TSetup effect(TTextEffekt e, bool soft = false)
{
    return [=](TSchriftInfo& s, TTextInfo&, float&) {
        s.FTextEffekt = e;
        s.FWeicherEffekt = soft;
        s.FBreiteSchatten = 6;
        s.FBreiteRelief = 4;
        s.FBreiteExtrude = 10;
        s.FFarbeExtrude = 0xFF8B4513;
        s.FFarbeGluehen = 0xFFFFA000;
        s.FFarbeHell = 0xFFFFFFFF;
        s.FFarbeDunkel = 0xFF000000;
    };
}

// The parameter fldAngle is the wanted value, while the closure's angle is the test's variable
// that receives it. The text angle is set to 20 for each fill, but the direction stays trNormal
// unless the caller passes another, as the trfText cell does with trGedreht.
TSetup fill(TTextRotFuellung turn, float fldAngle = 0, TTextRichtung direction = trNormal)
{
    return [=](TSchriftInfo& s, TTextInfo& t, float& angle) {
        s.FTextFuellung = tfFuellung;
        s.FTextRotFuellung = turn;
        s.FFuellung->Reset(bfHorz, 0xFF0050FF, 0xFFFF3000, true);
        t.SetTextRichtung(direction);
        t.SetTxtAngle(20);
        angle = fldAngle;
        // Only the fill per character also turns single letters. The other fill kinds leave the
        // characters' own turning at its default.
        if (turn == trfZeichen) {
            s.FCharRotate = true;
            s.FCharRotates = {-12, 0, 12};
        }
    };
}

TSetup outline(TTextOutline o)
{
    return [=](TSchriftInfo& s, TTextInfo&, float&) {
        s.FTextOutline = o;
        // The multicolour outline goes without a fill; the other outline kinds keep the letters
        // filled in the font colour beneath their lines.
        s.FTextFuellung = o == toMultiColor ? tfOhne : tfSchriftFarbe;
        s.FBreiteUL1 = 3;
        s.FBreiteUL2 = 3;
        s.FBreiteGL1 = 2;
        s.FBreiteGL2 = 8;
        s.FFarbeUL1 = 0xFFFFD000;
        s.FFarbeUL2 = 0xFFD00000;
        s.FMFUmrissOsz = true;
    };
}

// The form matters to the callers that pass thPolygon; the glowing and oversized cells just take
// the default. The flag together goes to FTextHGKomplett and is set by a single cell.
TSetup background(TTextHintergrund h, TGPBkgrShapeForm form = sfRoundLabel, bool together = false)
{
    return [=](TSchriftInfo& s, TTextInfo&, float&) {
        s.FTextHG = h;
        s.FTextHGForm = form;
        s.FTextHGKomplett = together;
        s.FFarbeHGGluehen = 0xFFFFD040;
        s.FFarbeHGPolygon = 0xFFB0D0FF;
    };
}

TSetup circle(TKreisTextArt kind)
{
    return [=](TSchriftInfo&, TTextInfo& t, float&) {
        t.SetTextRichtung(trKreisfoermig);
        t.SetKreisTextArt(kind);
        t.SetVonWinkel(330);
        t.SetBisWinkel(0);
        t.SetUmgekehrt(true);
    };
}

// The direction trGeschwungen is also what the paint loop looks for when it decides to draw the
// guide path.
TSetup pathKind(TTextPfadTyp kind)
{
    return [=](TSchriftInfo&, TTextInfo& t, float&) {
        t.SetTextRichtung(trGeschwungen);
        t.SetTextPfadTyp(kind);
    };
}

TSetup direction(TTextRichtung d, float angle = 0)
{
    return [=](TSchriftInfo&, TTextInfo& t, float&) {
        t.SetTextRichtung(d);
        t.SetTxtAngle(angle);
    };
}

} // namespace

TEST(EffectTextSheet, EveryKindOnOneSheet)
{
    InstallTextPathEffects();
    const QString word = QStringLiteral("Effekt");
    std::vector<TSheetCell> cells = {
        {QStringLiteral("teOhne"), word, effect(teOhne)},
        {QStringLiteral("teSchatten"), word, effect(teSchatten)},
        {QStringLiteral("teSchatten weich"), word, effect(teSchatten, true)},
        {QStringLiteral("teRelief"), word, effect(teRelief)},
        {QStringLiteral("teGravur"), word, effect(teGravur)},
        {QStringLiteral("teExtruiert"), word, effect(teExtruiert)},
        {QStringLiteral("teExtruiert weich"), word, effect(teExtruiert, true)},
        {QStringLiteral("teGluehen"), word, effect(teGluehen)},
        {QStringLiteral("tfMaske"), word,
         [](TSchriftInfo& s, TTextInfo&, float&) {
             s.FTextFuellung = tfMaske;
             // The callback floods whatever rectangle it is handed with one opaque colour and
             // ignores the float argument.
             s.FDoPaintFlaeche = [](TMyGraphics* g, const TGPRectF& r, float) {
                 TGPSolidBrush teal(0xFF008080);
                 g->FillRectangle(&teal, r);
             };
         }},
        {QStringLiteral("tfHintergrund + thOversized"), word,
         [](TSchriftInfo& s, TTextInfo&, float&) {
             s.FTextFuellung = tfHintergrund;
             s.FTextHG = thOversized;
         }},
        {QStringLiteral("tfOhne"), word,
         [](TSchriftInfo& s, TTextInfo&, float&) {
             // With no fill, the outline has to supply the ink, so both settings belong together
             // here.
             s.FTextFuellung = tfOhne;
             s.FTextOutline = toOutline;
         }},
        {QStringLiteral("tfFuellung trfKeine"), word, fill(trfKeine)},
        {QStringLiteral("tfFuellung trfFeld 15"), word, fill(trfFeld, 15)},
        {QStringLiteral("tfFuellung trfText"), word, fill(trfText, 0, trGedreht)},
        {QStringLiteral("tfFuellung trfZeichen"), word, fill(trfZeichen)},
        {QStringLiteral("tfMehrfarbig"), word,
         [](TSchriftInfo& s, TTextInfo&, float&) { s.FTextFuellung = tfMehrfarbig; }},
        {QStringLiteral("toOutline"), word, outline(toOutline)},
        {QStringLiteral("toDblOutline"), word, outline(toDblOutline)},
        {QStringLiteral("toGlowing"), word, outline(toGlowing)},
        {QStringLiteral("toMultiColor"), word, outline(toMultiColor)},
        {QStringLiteral("thGluehen"), word, background(thGluehen)},
        {QStringLiteral("thOversized"), word, background(thOversized)},
        {QStringLiteral("sfRectangle"), QStringLiteral("Zwei\r\nZeilen"), background(thPolygon, sfRectangle)},
        {QStringLiteral("sfRoundRect"), QStringLiteral("Zwei\r\nZeilen"), background(thPolygon, sfRoundRect)},
        {QStringLiteral("sfLeveled"), QStringLiteral("Zwei\r\nZeilen"), background(thPolygon, sfLeveled)},
        {QStringLiteral("sfHexagon"), QStringLiteral("Zwei\r\nZeilen"), background(thPolygon, sfHexagon)},
        {QStringLiteral("sfRoundLabel"), QStringLiteral("Zwei\r\nZeilen"), background(thPolygon, sfRoundLabel)},
        {QStringLiteral("sfRoundedSides"), QStringLiteral("Zwei\r\nZeilen"), background(thPolygon, sfRoundedSides)},
        {QStringLiteral("thPolygon komplett"), QStringLiteral("Zwei\r\nZeilen"),
         background(thPolygon, sfRoundRect, true)},
        {QStringLiteral("ktaVollkreis"), QStringLiteral("Rund um den Kreis herum"), circle(ktaVollkreis)},
        {QStringLiteral("ktaHalbOben"), QStringLiteral("Oben im Bogen"), circle(ktaHalbOben)},
        {QStringLiteral("ktaHalbUnten"), QStringLiteral("Unten im Bogen"), circle(ktaHalbUnten)},
        {QStringLiteral("trSenkrecht"), QStringLiteral("AB"), direction(trSenkrecht)},
        {QStringLiteral("trNachOben"), QStringLiteral("Hoch"), direction(trNachOben)},
        {QStringLiteral("trGedreht 30"), QStringLiteral("Schräg"), direction(trGedreht, 30)},
        {QStringLiteral("Tanzende Zeichen"), QStringLiteral("Tanzen"),
         [](TSchriftInfo& s, TTextInfo&, float&) {
             s.FCharRotate = true;
             s.FCharOffset = true;
             s.FCharRotates = {-10, 8, -4, 12};
             s.FCharOffsets = {TGPPointF(0, 6), TGPPointF(0, -6)};
         }},
        {QStringLiteral("Blocksatz"),
         QStringLiteral("Ein Block\u00A6satz mit ge\u00A6trennten Wörtern über mehrere Zeilen"),
         [](TSchriftInfo&, TTextInfo& t, float&) { t.SetJustification(btjustFull); }},
    };
    // The kind's number is used as an index into the captions, so that list must stay in the order
    // of the enum. Cutting to 22 characters leaves "Obere Hälfte einer Ell" for both upper ellipse
    // cells; they can be told apart only by their order on the sheet.
    for (int kind = tptEllipseObenO; kind <= tptKreisUntenU; ++kind)
        cells.push_back({TextPfadTypen()[size_t(kind)].caption.left(22), QStringLiteral("Text auf dem Pfad"),
                         pathKind(TextPfadTypen()[size_t(kind)].kind)});
    cells.push_back({QStringLiteral("trFormFuellung Ellipse"), QStringLiteral("Text füllt die Form"), nullptr});

    // Rounds up so that a part-filled last row still gets its height: 11 cells give (11 + 4) / 5 =
    // 3 rows.
    const int rows = int((cells.size() + Columns - 1) / Columns);
    TEffectCanvas canvas(CellW * Columns, CellH * rows);
    // The canvas has its origin in the middle; this moves it to the top left corner, from which
    // the cell positions are counted.
    canvas.g.TranslateTransform(-float(CellW * Columns) / 2, -float(CellH * rows) / 2);
    const std::unique_ptr<TFontInfo> font = effectFont(30, true);
    font->SetColor(0xFF203080);
    const std::unique_ptr<TFontInfo> small = effectFont(14, true);
    small->SetColor(0xFF203080);
    for (size_t i = 0; i < cells.size(); ++i) {
        const TSheetCell& cell = cells[i];
        const float cx = float(int(i) % Columns) * CellW + CellW / 2.0f;
        // The origin sits 12 below the cell's middle to leave room for the label. Cell 7 is in
        // column 2 of row 1, so cx = 1040 + 260 = 1300 and cy = 330 + 165 + 12 = 507.
        const float cy = float(int(i) / Columns) * CellH + CellH / 2.0f + 12;
        label(canvas.g, cell.label, cx - CellW / 2.0f + 8, cy - CellH / 2.0f - 10);
        // Saved after the label, which uses sheet coordinates, and restored after painting;
        // otherwise the shifts of successive cells would add up.
        const TGraphicsState state = canvas.g.Save();
        canvas.g.TranslateTransform(cx, cy);
        TSchriftInfo schrift;
        TTextInfo text;
        float fldAngle = 0;
        // Relative to the cell's origin the field runs from -230 to 230 across and from -140 to
        // 135 down.
        const TGPRectF field(-CellW / 2.0f + 30, -CellH / 2.0f + 25, CellW - 60.0f, CellH - 55.0f);
        TGPGraphicsPath path;
        TGPRectF bounds;
        std::unique_ptr<TGPTextCharPaths> chars;
        // The two-line word pair counts exactly 12 characters with its \r\n, so it keeps the large
        // font; "Oben im Bogen" with 13 already gets the small one.
        const TFontInfo* cellFont = cell.text.size() > 12 ? small.get() : font.get();
        if (!cell.setup) {
            text.SetTextRichtung(trFormFuellung);
            text.SetTextFill(true);
            schrift.FTextFuellung = tfMehrfarbig;
            TGPGraphicsPath form;
            form.AddEllipse(field);
            TGPPen grey(0xFFC0C0C0, 1);
            canvas.g.DrawPath(&grey, &form);
            // This overload takes the form as an extra argument. The angle passed is 0, which
            // matches fldAngle, still untouched on this route.
            chars = schrift.CreateTextChars(&canvas.g, cell.text, field, &form, small.get(), &text, 0, &path, bounds);
            cellFont = small.get();
        } else {
            cell.setup(schrift, text, fldAngle);
            // The guide path is drawn before the characters are painted, so the letters lie on top
            // of it.
            if (text.TextRichtung() == trGeschwungen)
                text.DrawPath(&canvas.g, field, 3);
            chars = schrift.CreateTextChars(&canvas.g, cell.text, field, cellFont, &text, fldAngle, &path,
                                            TGPPointF(0, 0), TGPPointF(0, 0), bounds);
        }
        // Painting must get the same font, arrangement and angle as the layout, since the
        // characters and path were made from them.
        schrift.PaintTextChars(&canvas.g, chars.get(), &path, bounds, field, field, cellFont, &text, fldAngle, 0,
                               TGPPointF(0, 0), 0);
        canvas.g.Restore(state);
        EXPECT_GT(path.GetPointCount(), 0) << cell.label.toStdString();
        // The text stays in its cell, below its label: no cell cuts into its neighbour or runs off the sheet.
        // (Text on a half circle leans past its field's edge at the arc's ends, so the cell's margin takes it.)
        TGPRectF ink;
        // The path was built around the cell's origin, so its bounds compare directly with
        // cell-relative limits, although the transform is already restored. It is the path that is
        // measured, not the painted pixels.
        path.GetBounds(ink);
        EXPECT_GE(ink.X, -CellW / 2.0f) << cell.label.toStdString();
        EXPECT_LE(ink.X + ink.Width, CellW / 2.0f) << cell.label.toStdString();
        EXPECT_GE(ink.Y, -CellH / 2.0f + 8) << cell.label.toStdString();
        // Because the origin sits 12 low, 165 - 12 = 153 is exactly the cell's lower edge.
        EXPECT_LE(ink.Y + ink.Height, CellH / 2.0f - 12) << cell.label.toStdString();
    }
    // Only the saving is checked; the picture is not compared with a reference.
    EXPECT_TRUE(fwktest::savePng(canvas.image(), QStringLiteral("effect_text.png")));
}
