// Painting of effect text: mask, background, effect outside the glyphs, glyph fill and outline.
#include "texteffects/schriftinfo.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/patheffects.h"
#include "text/glyphs/blocktext.h"
#include "text/glyphs/charpaths.h"

namespace {

TGPRectF boundsOf(const TGPGraphicsPath* path)
{
    TGPRectF r;
    path->GetBounds(r);
    return r;
}

// Turns the drawing frame by a counter-clockwise angle (GDI+ turns clockwise on the y-down page).
void turnFrame(TMyGraphics* graphics, float angle)
{
    if (angle != 0)
        graphics->RotateTransform(-angle);
}

// The centre is given in the frame as it stands at the call, so a turn for the field has to be
// applied before this one.
void turnFrameAbout(TMyGraphics* graphics, float angle, const TGPPointF& center)
{
    if (angle != 0)
        graphics->RotateDeg(center, -angle);
}

// Joins of the single and per-character outlines.
void setOutlineJoins(TGPPen& pen, bool rounded)
{
    if (rounded) {
        pen.SetLineJoin(LineJoinRound);
    } else {
        // Miter length over pen width is 1 / sin(half the corner angle), so a limit of 2 is
        // reached at 60 degrees. Sharper corners are cut off instead of growing spikes out of
        // pointed glyphs.
        pen.SetMiterLimit(2);
        pen.SetLineJoin(LineJoinMiterClipped);
    }
}

float cornerFactor(const TSchriftInfo& s)
{
    // Each background shape keeps its own size setting. Shapes without one get 0.
    switch (s.FTextHGForm) {
    case sfRoundRect: return s.FHGPolyRoundSize;
    case sfLeveled: return s.FHGPolyLevelSize;
    case sfHexagon: return s.FHGPolyHexaSize;
    case sfRoundedSides: return s.FHGPolyBulgeSize;
    default: return 0;
    }
}

} // namespace

// Paints text that was laid out beforehand. TextPath has to arrive already turned, because
// paintSteps() draws it without turning the frame, while CharPaths is drawn in a turned frame.
void TSchriftInfo::PaintTextChars(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, const TGPGraphicsPath* TextPath,
                                  const TGPRectF& TextBounds, const TGPRectF& FldRect, const TGPRectF& TxtRect,
                                  const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                                  const TGPPointF& TxtRotCenter, TARGB TextColor) const
{
    const TGraphicsState state = Graphics->Save();
    // Form-filling text may reach beyond the field rectangle.
    if (TextInfo->TextRichtung() != trFormFuellung) {
        // The clip is fixed on the page when it is set, so turning the frame back leaves a turned
        // clip around an unturned frame. With FldAngle 30 the frame goes by -30, takes the clip
        // and returns by +30.
        turnFrame(Graphics, FldAngle);
        Graphics->IntersectClip(FldRect);
        turnFrame(Graphics, -FldAngle);
    }
    // Background and fill follow the same text angle here. PaintText() passes two different ones.
    const float textAngle = TextInfo->AktAngle() + TxtRotate;
    paintSteps(Graphics, CharPaths, TextPath, TextBounds, FldRect, TxtRect, FontInfo, FldAngle, textAngle, textAngle,
               TxtRotCenter, TextColor, false);
    Graphics->Restore(state);
}

// Draws glyphs in the plain font colour; mask, background, effect and outline settings play no
// part. The result is false if the font can't be created or DrawGlyphs() reports failure.
bool TSchriftInfo::PaintTextGlyphs(TMyGraphics* Graphics, const TBlockGlyphs& Glyphs, const TGPRectF& FldRect,
                                   const TFontInfo* FontInfo) const
{
    const std::unique_ptr<TGlyphFont> font = CreateFontIndirect(Glyphs.font);
    if (!font)
        return false;
    std::vector<TGlyphPlace> places;
    places.reserve(Glyphs.glyphs.size());
    for (const TBlockGlyph& g : Glyphs.glyphs)
        places.push_back({font->face->glyphOf(g.character), g.x, g.y, g.scaleX});
    // Saved only after the font check, so the early return has no state to restore.
    const TGraphicsState state = Graphics->Save();
    Graphics->IntersectClip(FldRect);
    const bool drawn = Graphics->DrawGlyphs(*font->face, font->emSize, places, FontInfo->Color());
    Graphics->Restore(state);
    return drawn;
}

// Lays the text out itself, unturned, and then turns a copy of the path. The clip is TxtRect,
// turned with the field.
void TSchriftInfo::PaintText(TMyGraphics* Graphics, const QString& Text, const TGPRectF& FldRect,
                             const TGPRectF& TxtRect, const TFontInfo* FontInfo, const TTextInfo* TextInfo,
                             float FldAngle, float TxtRotate, const TGPPointF& TxtRotCenter, TARGB TextColor) const
{
    turnFrame(Graphics, FldAngle);
    Graphics->IntersectClip(TxtRect);
    turnFrame(Graphics, -FldAngle);

    TGPRectF grown = TxtRect;
    // Only the layout rectangle grows, and the clip stays at TxtRect. With SizeMM() * Faktor() =
    // 12 the rectangle is inflated by 2.
    const float grow = FontInfo->SizeMM() * Graphics->Faktor() / 6;
    InflateRectF(grown, grow, grow);
    const TGPFontFamily family(FontInfo->Name());
    TGPGraphicsPath path(FillModeWinding);
    path.AddString(Text, -1, &family, FontInfo->GPStyle(), FontInfo->SizeMM(), grown, TextInfo->StringFormat());
    const TGPFontPtr font = Graphics->CreateFont(&family, FontInfo->SizeMM(), FontInfo->GPStyle());
    const float lineHeight = font->GetHeight(Graphics);
    // Measured before any turn, because the fill later turns the frame and needs the rectangle in
    // that turned frame.
    TGPRectF bounds = boundsOf(&path);
    TGPGraphicsPath rotPath(path);
    TGPTextCharPaths chars(&path, FCharRotate, FCharOffset, FCharRotates, FCharOffsets, &rotPath, grown, lineHeight);
    const TGPPointF center = RectFCenter(grown);
    const float angle = FldAngle + TextInfo->AktAngle();
    // A fill that follows only the field needs bounds that include the text's own turn but not the
    // field's. The path is therefore turned in two steps and measured in between. In the other
    // cases one turn is enough and the unturned bounds stay valid.
    if (FTextFuellung == tfFuellung && FTextRotFuellung == trfFeld && TextInfo->TxtAngle() != 0) {
        rotPath.RotateAt(-TextInfo->TxtAngle(), center);
        bounds = boundsOf(&rotPath);
        rotPath.RotateAt(-FldAngle, center);
    } else if (angle != 0) {
        rotPath.RotateAt(-angle, center);
    }
    // TxtRotate goes into the angle of the background only; the fill angle leaves it out.
    paintSteps(Graphics, &chars, &rotPath, bounds, FldRect, grown, FontInfo, FldAngle, TextInfo->AktAngle() + TxtRotate,
               TextInfo->AktAngle(), TxtRotCenter, TextColor, true);
}

// Paints from back to front, so each step may cover the one before. Steps that change clip or
// frame restore them, so the next step starts from the caller's clip.
void TSchriftInfo::paintSteps(TMyGraphics* graphics, TGPTextCharPaths* charPaths, const TGPGraphicsPath* textPath,
                              const TGPRectF& textBounds, const TGPRectF& fldRect, const TGPRectF& txtRect,
                              const TFontInfo* fontInfo, float fldAngle, float textAngle, float fillTextAngle,
                              const TGPPointF& txtRotCenter, TARGB textColor, bool plain) const
{
    // Background measures are relative to the font size: at size 20 a relative glow of 0.1 becomes
    // 2. Effect and outline widths are passed on unscaled.
    const float size = fontInfo->Size();

    // The owner's area with the glyphs cut out.
    if (FDoPaintFlaeche && FTextFuellung == tfMaske) {
        const TGraphicsState s = graphics->Save();
        // Without the reset the glyphs would be cut out of the current clip only, and the owner's
        // area would end at the text field.
        graphics->ResetClip();
        graphics->SetClip(textPath, CombineModeExclude);
        FDoPaintFlaeche(graphics, fldRect, fldAngle);
        graphics->Restore(s);
    }

    // Background behind the text, not bounded by the field.
    {
        // For these fillings the glyph interior has to show what lies behind the text, so the
        // background must leave it out.
        const bool cutOut =
            FTextFuellung == tfMaske || FTextFuellung == tfHintergrund || (plain && FTextFuellung == tfOhne);
        // A state of its own is needed only where the clip changes. Plain text without a cut-out
        // paints its background within the clip PaintText() has set.
        const bool ownState = !plain || cutOut;
        TGraphicsState s = 0;
        if (ownState) {
            s = graphics->Save();
            if (!plain)
                graphics->ResetClip();
            if (cutOut)
                graphics->SetClip(textPath, CombineModeExclude);
        }
        switch (FTextHG) {
        case thGluehen: {
            const TGraphicsState inner = graphics->Save();
            // The character paths are not turned yet, so the frame turns first with the field and
            // then with the text about its centre.
            turnFrame(graphics, fldAngle);
            turnFrameAbout(graphics, textAngle, txtRotCenter);
            charPaths->DrawGlowChars(graphics, txtRect, FFarbeHGGluehen, size * FRelSizeHGGluehen, 0);
            graphics->Restore(inner);
            break;
        }
        case thOversized:
            // No frame turn here, since textPath already carries the angles.
            DrawPathOversized(graphics, textPath, FFarbeHGOversized, size * FRelSizeHGOversized, true, false);
            break;
        case thPolygon: {
            TRectFDynArray rects;
            charPaths->GetLineRects(rects, FTextHGKomplett);
            // Leaving before the inner Save() keeps the states paired; the outer one is still
            // restored after the switch.
            if (rects.empty())
                break;
            const TGraphicsState inner = graphics->Save();
            turnFrame(graphics, fldAngle);
            turnFrameAbout(graphics, textAngle, txtRotCenter);
            for (const TGPRectF& r : rects)
                DrawBkgrShape(graphics, fldRect, r, FFarbeHGPolygon, size * FRelSizeHGPolygonX,
                              size * FRelSizeHGPolygonY, size * FSmoothHGPolygon, FTextHGForm, cornerFactor(*this));
            graphics->Restore(inner);
            break;
        }
        default: break;
        }
        if (ownState)
            graphics->Restore(s);
    }

    // One effect, only outside the glyphs.
    if (FTextEffekt != teOhne) {
        const TGraphicsState s = graphics->Save();
        // The exclusion narrows the caller's clip instead of replacing it, so an effect stays
        // inside the field. It also keeps a shadow from showing through unfilled or translucent
        // glyphs.
        graphics->SetClip(textPath, CombineModeExclude);
        auto offset = [&](float distance) { return ShadowOffset(FEffektRichtung, distance); };
        switch (FTextEffekt) {
        case teSchatten: {
            const TGPPointF d = offset(FBreiteSchatten);
            DrawPathShadow(graphics, textPath, d.X, d.Y, FWeicherEffekt, FFarbeSchatten);
            break;
        }
        case teRelief:
        case teGravur: {
            // Two shadows lie on opposite sides of the glyphs. With d = (2, 2) a relief is light
            // at (-2, -2), up and to the left, and dark at (2, 2); an engraving swaps the two
            // colours.
            const TGPPointF d = offset(FBreiteRelief);
            const bool relief = FTextEffekt == teRelief;
            DrawPathShadow(graphics, textPath, -d.X, -d.Y, FWeicherEffekt, relief ? FFarbeHell : FFarbeDunkel);
            DrawPathShadow(graphics, textPath, d.X, d.Y, FWeicherEffekt, relief ? FFarbeDunkel : FFarbeHell);
            break;
        }
        case teExtruiert:
            DrawPathExtrude(graphics, textPath, FFarbeExtrude, FBreiteExtrude, FWeicherEffekt, FEffektRichtung);
            break;
        case teGluehen: DrawPathGlow(graphics, textPath, FFarbeGluehen, FBreiteGluehen); break;
        default: break;
        }
        graphics->Restore(s);
    }

    // The glyph fill.
    const TARGB color = textColor != 0 ? textColor : fontInfo->Color();
    // A textColor of 0 stands for "use the font's colour".
    if (FTextFuellung == tfSchriftFarbe) {
        // The brush is shared, so its colour has to be set right before use.
        SharedSolidBrush()->SetColor(color);
        graphics->FillPath(SharedSolidBrush(), textPath);
    } else if (FTextFuellung == tfFuellung) {
        // The fill pattern stays level unless it follows field or text. With the field at 10 and
        // the text at 30, trfFeld gives 10, trfText and trfZeichen give 40.
        float angle = 0;
        if (FTextRotFuellung == trfFeld)
            angle = fldAngle;
        else if (FTextRotFuellung == trfText || FTextRotFuellung == trfZeichen)
            angle = fldAngle + fillTextAngle;
        if (FTextRotFuellung == trfZeichen) {
            for (int i = 0; i < charPaths->Count(); ++i) {
                const TGPTextCharInfo* c = charPaths->Items(i);
                const TGraphicsState s = graphics->Save();
                turnFrame(graphics, angle);
                // The clip is set before the character's own turn, so that turn moves only the
                // fill pattern and not the glyph shape.
                graphics->SetClip(c->CharPath(), CombineModeIntersect);
                turnFrameAbout(graphics, c->Rotate(), RectFCenter(c->CharRect()));
                FFuellung->Fill(graphics, c->CharRect(), false);
                graphics->Restore(s);
            }
        } else {
            const TGraphicsState s = graphics->Save();
            // textPath is already turned, so it has to become the clip before the frame is turned
            // for the fill.
            graphics->SetClip(textPath, CombineModeIntersect);
            // A text of which only the shown lines were laid out keeps the whole text's rectangle in its bounds.
            const bool whole = charPaths && charPaths->HasWholeTextBounds();
            // An unturned fill needs the bounds of the path as it lies on the page; textBounds
            // belongs to the turned frame.
            const TGPRectF fillRect = FTextRotFuellung == trfKeine && !whole ? boundsOf(textPath) : textBounds;
            turnFrame(graphics, angle);
            FFuellung->Fill(graphics, fillRect, false);
            graphics->Restore(s);
        }
    } else if (FTextFuellung == tfMehrfarbig) {
        charPaths->FillMultiColors(graphics, textPath, FMehrfarben, FMFFuellOsz);
    }

    // The outline.
    switch (FTextOutline) {
    case toOutline: {
        TGPPen pen(FFarbeUL1, FBreiteUL1);
        setOutlineJoins(pen, FULRounded);
        graphics->DrawPath(&pen, textPath);
        break;
    }
    case toDblOutline: {
        const TGraphicsState s = graphics->Save();
        // Only the half of each line that falls inside the glyphs remains visible.
        graphics->SetClip(textPath, CombineModeIntersect);
        DrawPathOutline(graphics, textPath, FFarbeUL1, FFarbeUL2, FBreiteUL1, FBreiteUL2, FULRounded);
        graphics->Restore(s);
        break;
    }
    case toGlowing:
        DrawPathGlowOutline(graphics, textPath, FFarbeGL1, FFarbeGL2, FBreiteGL1, FBreiteGL2, FULRounded);
        break;
    case toMultiColor: {
        TGPPen pen(FFarbeUL1, FBreiteUL1);
        setOutlineJoins(pen, FULRounded);
        TGPGraphicsPathIterator iterator(textPath);
        TGPGraphicsPath sub;
        const int count = int(FMehrfarbenUL.size());
        // Markers in the path separate the parts that get one colour each; k counts them, and the
        // loop ends when no part is left.
        for (int k = 0; iterator.NextMarker(&sub) > 0; ++k) {
            // Without colours every character keeps the single outline's colour.
            if (count > 0)
                pen.SetColor(FMehrfarbenUL[size_t(MultiColorIndex(k, count, FMFUmrissOsz))]);
            graphics->DrawPath(&pen, &sub);
        }
        break;
    }
    default: break;
    }
}
