// Form field painting: path forms with fill, line and text, boards with their bevels, and the diagonal stripe.
#include "fields/forms/feldform.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "platform/gdiplus/gpstateguard.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/lines/lineinfo.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "platform/colors.h"
#include "platform/gdiplus/gpmatrix.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include <QBuffer>

#include <algorithm>

namespace {

// Paints the form field and keeps the outlines that text, shadow and focus frame share. Paint and
// PaintOnBitmap both end in DrawForm, which turns the graphics, draws the body as a board or a
// path form, then lays out and paints the text. The paths live in FFormInfos: whichever branch
// draws the body leaves a form, an outer and an inner path there, and the inner one bounds the
// text. PaintSchatten and DrawFocusRect reuse the outer path from an earlier build. Rectangles are
// centred on the origin while painting, so rotation needs no offset.
bool isBoard(TFormTyp Typ)
{
    return Typ == ftErhTafel || Typ == ftVertTafel;
}

// Serialises the form so that buildPaths can compare two forms byte by byte. A property that
// shapes the paths but is not put out by Write would go unnoticed there, and the cache would
// return outdated paths.
QByteArray formBytes(const TRahmenForm& Form)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer collects up to its buffer size, so it is flushed and destroyed before the
        // bytes are returned.
        TWriter writer(&buffer, 4096);
        Form.Write(writer);
        writer.FlushBuffer();
    }
    return bytes;
}

void setRectPath(TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    Path->Reset();
    Path->AddRectangle(Rect);
}

} // namespace

void TFeldForm::Paint(TMyGraphics& Graphics)
{
    // A field with text counts as always live. The lambda runs inside PaintFramed, so FRelRect is
    // read when the drawing happens, not when Paint is entered.
    PaintFramed(Graphics, {.Draft = GetTypName(), .AlwaysLive = !FText.isEmpty(), .UnderlayAfter = true},
                [&] { DrawForm(Graphics, FRelRect); });
}

void TFeldForm::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldBasis::PaintOnBitmap(Graphics);
    DrawForm(Graphics, FRelRect);
}

void TFeldForm::PaintSchatten(TMyGraphics& Graphics)
{
    if (FSchatten->Art() == 0)
        return;
    // The shadow follows the outer path of the last build. Before a first build there is no path,
    // and no shadow is painted.
    if (FFormInfos->OuterPath())
        FSchatten->Paint(Graphics, *FFormInfos->OuterPath(), FAngle);
}

void TFeldForm::DrawForm(TMyGraphics& Graphics, const TGPRectF& Rect)
{
    // The text keeps its margin from the inside of the outer line: a line of 4 and a margin of 3
    // give a distance of 7. This has to be set before the branches below, as the path builders
    // take it as their inner distance.
    FTextAbstand = (DoOuterFill() ? OuterFill()->LineWidth() : 0) + FAbstand;
    // Restores the rotation and the text clip on each way out, including the early return for a
    // field without characters.
    const TGraphicsStateGuard state(&Graphics);
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    // Only the stripe turns its text against the form, and it sets the angle while building its
    // paths. The reset keeps the angle of a former stripe from reaching another form.
    FTxtRotate = 0;
    FTxtRotCenter = RectFCenter(Rect);
    const TFormTyp typ = FormTyp();
    if (isBoard(typ)) {
        TGPRectF fill = Rect;
        if (DoOuterFill())
            OuterFill()->UpdateFillRect(fill);
        drawBoard(Graphics, Rect, fill);
    } else if (typ == ftStern3D) {
        // No body; the paths still carry the text.
        FFormInfos->VoidPaths();
        buildPaths(Rect, Rect, 0, FTextAbstand);
    } else {
        drawPathForm(Graphics, Rect);
    }
    updateTextChars(Graphics);
    if (!FTextChars)
        return;
    // The clip is set while the graphics are still turned, so it keeps the form's slant after the
    // rotation is taken back below.
    if (FFormInfos->InnerPath())
        Graphics.SetClip(FFormInfos->InnerPath(), CombineModeIntersect);
    // PaintTextChars receives FAngle itself; with the rotation left in place the text would be
    // turned twice.
    if (FAngle != 0)
        Graphics.RotateTransform(FAngle);
    FSchriftInfo->PaintTextChars(&Graphics, FTextChars.get(), FTextPath.get(), FTextBounds, Rect, FTextRect, TextFont(),
                                 FTextInfo.get(), FAngle, FTxtRotate, FTxtRotCenter, TextFont()->Color());
}

void TFeldForm::buildPaths(const TGPRectF& OutRect, const TGPRectF& PathRect, float DeltaO, float DeltaI)
{
    FFormInfos->VoidPaths();
    // The stripe bypasses the cache, because building it also sets FTxtRotate, which a cache hit
    // would leave at zero.
    if (FormTyp() == ftDiagStreifen) {
        buildStripePaths(OutRect, PathRect, DeltaO, DeltaI);
        return;
    }
    // A rectangle's paths are built without the outer distance. The adjusted value also goes into
    // the key, so a changed line width alone does not force a rebuild there.
    const float deltaO = FormTyp() == ftRechteck ? 0.0f : DeltaO;
    TPathKey key{OutRect, PathRect, deltaO, DeltaI, formBytes(FFormInfos->Form())};
    for (TPathCache& cache : FPathCache) {
        // An empty slot has no form path and can't match by its default key. A hit copies the
        // paths, so later changes to the form's own paths don't reach the cache.
        if (cache.FormPath && cache.Key == key) {
            *FFormInfos->GetFormPath() = *cache.FormPath;
            *FFormInfos->GetOuterPath() = *cache.OuterPath;
            *FFormInfos->GetInnerPath() = *cache.InnerPath;
            return;
        }
    }
    FFormInfos->Form().CreateFormPaths(OutRect, PathRect, deltaO, DeltaI);
    ++FFormPathBuilds;
    // Two rectangle pairs per paint (fill and line): keep both, replacing the older one.
    std::swap(FPathCache[0], FPathCache[1]);
    // After the swap slot 0 holds the older build and is overwritten. Building A, then B leaves B,
    // A; the next paint finds both, and a third build C leaves C, B.
    TPathCache& slot = FPathCache[0];
    slot.Key = std::move(key);
    slot.FormPath = std::make_unique<TGPGraphicsPath>(*FFormInfos->GetFormPath());
    slot.OuterPath = std::make_unique<TGPGraphicsPath>(*FFormInfos->GetOuterPath());
    slot.InnerPath = std::make_unique<TGPGraphicsPath>(*FFormInfos->GetInnerPath());
}

void TFeldForm::buildStripePaths(const TGPRectF&, const TGPRectF& PathRect, float DeltaO, float DeltaI)
{
    const float x = PathRect.X, y = PathRect.Y, r = PathRect.X + PathRect.Width, b = PathRect.Y + PathRect.Height;
    const float s = PathRect.Width <= PathRect.Height ? PathRect.Width : PathRect.Height;
    // The stripe's far edge lies one shorter side away from the corner and its near edge g away. A
    // 200 by 100 rectangle at the origin with a height of 33 gives a = 33 and g = 67, so at the
    // top left the corners are (67,0), (100,0), (0,100) and (0,67). A height of 100 makes g zero
    // and the stripe a triangle.
    const float a = s * float(FDStrHoehe) / 100.0f, g = s - a;
    std::array<TGPPointF, 4> p;
    switch (FDStrPosition) {
    case fdspObenLinks:
        p = {TGPPointF(x + g, y), TGPPointF(x + g + a, y), TGPPointF(x, y + g + a), TGPPointF(x, y + g)};
        // The angle that turns the stripe level: 45 where it climbs to the right, at top left and
        // bottom right, and -45 where it falls.
        FTxtRotate = 45;
        break;
    case fdspObenRechts:
        p = {TGPPointF(r - g - a, y), TGPPointF(r - g, y), TGPPointF(r, y + g), TGPPointF(r, y + g + a)};
        FTxtRotate = -45;
        break;
    case fdspUntenLinks:
        p = {TGPPointF(x, b - g - a), TGPPointF(x + g + a, b), TGPPointF(x + g, b), TGPPointF(x, b - g)};
        FTxtRotate = -45;
        break;
    case fdspUntenRechts:
        p = {TGPPointF(r, b - g - a), TGPPointF(r, b - g), TGPPointF(r - g, b), TGPPointF(r - g - a, b)};
        FTxtRotate = 45;
        break;
    }
    TGPGraphicsPath* form = FFormInfos->GetFormPath();
    form->Reset();
    form->AddPolygon(p.data(), int(p.size()));
    // Both calls get only a distance, so the polygon has to stand in the form path before them.
    FFormInfos->SetInnerPath(DeltaI);
    FFormInfos->SetOuterPath(DeltaO);
}

void TFeldForm::updateTextChars(TMyGraphics& Graphics)
{
    // Without an inner path the characters, the text path and the text rectangle stay as they
    // were.
    const TGPGraphicsPath* inner = FFormInfos->InnerPath();
    if (!inner)
        return;
    if (FormTyp() != ftDiagStreifen) {
        inner->GetBounds(FTextRect);
        CreateTextChars(Graphics, inner);
        return;
    }
    // The text runs along the stripe: the inner path turned upright gives its length and height.
    TGPGraphicsPath turned(*inner);
    TGPRectF bounds;
    inner->GetBounds(bounds);
    TGPMatrix m;
    m.RotateAt(FTxtRotate, RectFCenter(bounds));
    turned.Transform(&m);
    turned.GetBounds(bounds);
    const auto& pts = FFormInfos->GetFormPath()->Points();
    // The bounds' centre would lie off the stripe's middle line. The mean of the corners lies on
    // it, since each long edge contributes two: in the example above (41.75, 41.75), halfway
    // between the edges, while the bounds' centre (50, 50) sits on the far edge.
    TGPPointF mean(0, 0);
    for (const TGPPointF& q : pts) {
        mean.X += q.X / float(pts.size());
        mean.Y += q.Y / float(pts.size());
    }
    // Levelled, the stripe is a trapezoid whose slanted ends each take up one height, so this
    // leaves the shorter edge. Without an inner distance the example gives 141.4 - 2 * 23.3, about
    // 94.8.
    const float w = bounds.Width - 2 * bounds.Height, h = bounds.Height;
    FTextRect = TGPRectF(mean.X - w / 2, mean.Y - h / 2, w, h);
    FTxtRotCenter = RectFCenter(FTextRect);
    CreateTextChars(Graphics, inner, FTxtRotate);
}

void TFeldForm::fillInside(TMyGraphics& Graphics, const TGPRectF& F, const TGPGraphicsPath& Clip)
{
    if (FSchriftInfo->FTextFuellung != tfMaske) {
        const TGraphicsStateGuard state(&Graphics);
        Graphics.SetClip(&Clip, CombineModeIntersect);
        InnerFill()->Fill(&Graphics, F, false);
        return;
    }
    // The cut-out needs the text path for the present inner path, so the text is laid out before
    // the fill here and again in DrawForm.
    updateTextChars(Graphics);
    const TGPGraphicsPath* inner = FFormInfos->InnerPath();
    {
        const TGraphicsStateGuard state(&Graphics);
        if (inner && FTextInfo->TextRichtung() != trFormFuellung)
            Graphics.SetClip(inner, CombineModeIntersect);
        if (FTextChars && FTextPath) {
            // The text path lies in unturned coordinates. The rotation is taken back for this one
            // clip and restored, because the fill and the clips after it belong to the turned
            // form.
            if (FAngle != 0)
                Graphics.RotateTransform(FAngle);
            Graphics.SetClip(FTextPath.get(), CombineModeExclude);
            if (FAngle != 0)
                Graphics.RotateTransform(-FAngle);
        }
        Graphics.SetClip(&Clip, CombineModeIntersect);
        InnerFill()->Fill(&Graphics, F, false);
    }
    if (FAbstand > 0 && inner) {
        // The margin keeps its fill and carries no cut-out.
        const TGraphicsStateGuard state(&Graphics);
        Graphics.SetClip(&Clip, CombineModeIntersect);
        Graphics.SetClip(inner, CombineModeExclude);
        InnerFill()->Fill(&Graphics, F, false);
    }
}

void TFeldForm::drawPathForm(TMyGraphics& Graphics, const TGPRectF& Rect)
{
    // The fill goes first and the line over it, each with paths for its own rectangle.
    const float deltaO = DoOuterFill() ? OuterFill()->LineWidth() : 0.0f;
    FFormInfos->VoidPaths();
    if (InnerFill()->DoFill()) {
        const TGPRectF fill = DoOuterFill() ? OuterFill()->GetFillRect(Rect) : Rect;
        buildPaths(Rect, fill, deltaO, FTextAbstand);
        fillInside(Graphics, fill, *FFormInfos->GetFormPath());
        FFormInfos->VoidPaths();
    }
    if (DoOuterFill()) {
        buildPaths(Rect, OuterFill()->GetLineRect(Rect), deltaO, FTextAbstand);
        OuterFill()->DrawPath(&Graphics, FFormInfos->GetFormPath());
    } else {
        // Built even when nothing is drawn with it: DrawForm needs the inner path for the text and
        // PaintSchatten the outer one.
        buildPaths(Rect, Rect, deltaO, FTextAbstand);
    }
}

void TFeldForm::drawBoard(TMyGraphics& Graphics, const TGPRectF& Rect, const TGPRectF& F)
{
    const bool raised = FormTyp() == ftErhTafel;
    // The automatic colours are mostly transparent white and black, so the bevels tint the fill
    // beneath them. Chosen colours cover it fully.
    const TARGB hell = FRahmenAuto ? 0x30FFFFFF : MakeColor(255, FRahmenHell);
    const TARGB dunkel = FRahmenAuto ? 0x30000000 : MakeColor(255, FRahmenDunkel);
    const TARGB light = raised ? hell : dunkel, dark = raised ? dunkel : hell;

    // Lines and a frame wider than a small board allows end at its middle: the board stays inside its field.
    const auto halfSide = [](const TGPRectF& R) { return std::max(0.0f, std::min(R.Width, R.Height) / 2); };
    TGPRectF B = F;
    const float lineWidth = std::min(FTLDicke, halfSide(F));
    std::unique_ptr<TGPPen> pen;
    if (FTafelLinien) {
        pen = std::make_unique<TGPPen>(FTLColor, lineWidth);
        pen->SetDashStyle(TDashStyle(FTLDashStyle));
        pen->SetLineJoin(LineJoinMiterClipped);
        // A pen draws half its width to each side, so the board shrinks by that half to keep the
        // stroke inside F.
        B = DeflateRectF(B, lineWidth / 2, lineWidth / 2);
    }
    const float d = std::min(FRahmenBreite, halfSide(B));
    // With F 100 by 60, lines of 5, a frame of 10 and a margin of 3, B is 95 by 55, the inset 15.5
    // and the text rectangle 64 by 24.
    float inset = FAbstand + d + (pen ? lineWidth / 2 : 0);
    FFormInfos->VoidPaths();
    FTextRect = DeflateRectF(B, inset, inset);
    // Set before the fill, because fillInside reads the inner path in mask mode.
    setRectPath(FFormInfos->GetInnerPath(), FTextRect);
    setRectPath(FFormInfos->GetOuterPath(), Rect);
    if (InnerFill()->DoFill()) {
        TGPGraphicsPath area;
        area.AddRectangle(B);
        fillInside(Graphics, B, area);
    }
    TGPGraphicsPath* form = FFormInfos->GetFormPath();
    form->Reset();
    const float x = B.X, y = B.Y, r = B.X + B.Width, b = B.Y + B.Height;
    // Left, top, right and bottom bevel, joined along the corner diagonals. The loop depends on
    // this order: the first two get the light colour, the others the dark one.
    const std::array<TGPPointF, 4> quads[4] = {
        {TGPPointF(x, y), TGPPointF(x + d, y + d), TGPPointF(x + d, b - d), TGPPointF(x, b)},
        {TGPPointF(x, y), TGPPointF(r, y), TGPPointF(r - d, y + d), TGPPointF(x + d, y + d)},
        {TGPPointF(r, y), TGPPointF(r, b), TGPPointF(r - d, b - d), TGPPointF(r - d, y + d)},
        {TGPPointF(r, b), TGPPointF(x, b), TGPPointF(x + d, b - d), TGPPointF(r - d, b - d)},
    };
    for (int i = 0; i < 4; ++i) {
        const TGPSolidBrush brush(i < 2 ? light : dark);
        Graphics.FillPolygon(&brush, quads[i].data(), 4, FillModeAlternate);
        form->AddPolygon(quads[i].data(), 4);
    }
    if (pen) {
        const TGraphicsStateGuard state(&Graphics);
        // B grown by half a line is F again; the clip cuts off the mitred tips that would stick
        // out at the corners.
        Graphics.SetClip(DeflateRectF(B, -lineWidth / 2, -lineWidth / 2), CombineModeIntersect);
        Graphics.DrawPath(pen.get(), form);
    }
    if (DoOuterFill()) {
        TGPGraphicsPath line;
        line.AddRectangle(OuterFill()->GetLineRect(Rect));
        OuterFill()->DrawPath(&Graphics, &line);
    }
}

void TFeldForm::DrawFocusRect(bool Rebuild)
{
    if (!IsSelectedInGroup())
        return;
    TFeldTextBasis::DrawFocusRect(Rebuild);
    const TRect win = GetWinRect();
    const float w = float(win.Right - win.Left), h = float(win.Bottom - win.Top);
    const TGPPointF centre(float(win.Left) + w / 2, float(win.Top) + h / 2);
    if (Rebuild || !FFormInfos->OuterPath()) {
        // Paths are made around the origin and moved to the window afterwards, as the copy below
        // is.
        TGPRectF fill(-w / 2, -h / 2, w, h);
        if (DoOuterFill())
            OuterFill()->UpdateFillRect(fill);
        FTxtRotate = 0;
        FFormInfos->VoidPaths();
        if (isBoard(FormTyp()))
            setRectPath(FFormInfos->GetOuterPath(), fill);
        else
            buildPaths(fill, fill, DoOuterFill() ? OuterFill()->LineWidth() : 0.0f, FTextAbstand);
    }
    // A copy is moved and turned, so the kept outer path stays centred for its other users.
    TGPGraphicsPath path(*FFormInfos->GetOuterPath());
    path.Translate(centre.X, centre.Y);
    path.RotateAt(-FAngle, centre);
    DrawFocusPath(path);
}
