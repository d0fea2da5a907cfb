// Fill descriptor painting: into rectangles and paths, inside an outer line, and the preview of property frames.
#include "fills/fillinfo.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/textures/structures.h"
#include "platform/gdiplus/gpinplace.h"

#include <QPainter>

#include <cmath>

// Paints a descriptor's layers into a rectangle, a path or a preview box. Fill does the painting
// for all of them: the path forms narrow the clip first and then call it, and the preview calls it
// on a scaled graphics of its own. DoFill is tested in Fill alone, so a switched-off descriptor
// still passes through the clipping steps but paints no layer. Each level guards the graphics'
// state itself, which lets the calls nest.
void TFillInfo::Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen)
{
    if (!FDoFill || !Graphics)
        return;
    TGraphicsStateGuard state(Graphics);
    // Intersecting keeps a clip that FillPath has already set; replacing it would let the fill
    // spill out of the path.
    Graphics->SetClip(FillRect, CombineModeIntersect);
    // A pattern is thousands of small fills; see PaintInPlace.
    PaintInPlace(*Graphics, [&] {
        FFillBG->Fill(Graphics, FillRect, Streifen);
        if (FPattern->CanPatternFill() && FFillPF->FillType() != ftNone)
            FPattern->Draw(Graphics, FillRect, FFillPF.get());
        else
            FPattern->Draw(Graphics, FillRect);
        if (FDrawStructure)
            FStructure->Fill(Graphics, FillRect, false);
    });
}

void TFillInfo::FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path)
{
    if (!Graphics || !Path)
        return;
    TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(Path, CombineModeIntersect);
    Fill(Graphics, FillRect, false);
}

void TFillInfo::FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path, float LineWidth,
                         TLineAlignment LineAlignment)
{
    if (!Graphics || !Path)
        return;
    TGraphicsStateGuard state(Graphics);
    Graphics->SetClip(Path, CombineModeIntersect);
    TGPRectF rect = FillRect;
    if (LineAlignment == laInner || LineAlignment == laOuter) {
        // Widen turns a path into the outline of its stroke, so it works on a copy and leaves the
        // caller's Path alone. The pen's colour plays no part, only its width.
        TGPGraphicsPath band(*Path);
        const TGPPen pen(0xFF000000, LineWidth);
        band.Widen(&pen, nullptr, 0.25f);
        // The band lies half on either side of Path: a LineWidth of 4 reaches 2 units outwards and
        // 2 inwards.
        const float half = LineWidth / 2;
        if (LineAlignment == laInner) {
            Graphics->SetClip(&band, CombineModeUnion);
            // Fill clips to the rectangle again, so widening the clip alone would still cut the
            // fill off at FillRect.
            InflateRectF(rect, half, half);
        } else {
            Graphics->SetClip(&band, CombineModeExclude);
            rect = DeflateRectF(rect, half, half);
        }
    }
    Fill(Graphics, rect, false);
}

void TFillInfo::FillPaintBox(TFillInfo* Info, QPainter* Canvas, const TRect& ClientRect, bool IgnoreDoFill)
{
    if (!Canvas)
        return;
    const int width = ClientRect.Right - ClientRect.Left;
    const int height = ClientRect.Bottom - ClientRect.Top;
    // Info is tested for null first, since NoFilling reads its members.
    if (!Info || Info->NoFilling()) {
        const QRect box(ClientRect.Left, ClientRect.Top, width, height);
        Canvas->save();
        Canvas->setRenderHint(QPainter::Antialiasing, false);
        Canvas->fillRect(box, Qt::white);
        if (width > 250 && height > 50) {
            Canvas->setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 5));
            Canvas->drawLine(ClientRect.Left, ClientRect.Top, ClientRect.Right, ClientRect.Bottom);
            Canvas->drawLine(ClientRect.Left, ClientRect.Bottom, ClientRect.Right, ClientRect.Top);
        }
        Canvas->setPen(QColor(0x80, 0x80, 0x80));
        Canvas->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Keine Füllung"));
        Canvas->restore();
        return;
    }
    // Shown at 0.4 of its size, so that patterns and structures show several repeats in a small box.
    constexpr float Scale = 0.4f;
    TMyGraphics graphics(Canvas, false, true);
    graphics.SetFaktor(Scale);
    graphics.SetPageScale(Scale);
    // Page units are pixels divided by the scale: a box from 0 to 200 becomes 500 units, which the
    // page scale brings back to 200 pixels.
    const float right = float(std::nearbyint(ClientRect.Right / Scale));
    const float bottom = float(std::nearbyint(ClientRect.Bottom / Scale));
    const TGPRectF rect(float(ClientRect.Left), float(ClientRect.Top), right - float(ClientRect.Left),
                        bottom - float(ClientRect.Top));
    // Painted before the fill so that it shows through translucent parts; it is all that appears
    // when DoFill is off and IgnoreDoFill is not given.
    graphics.FillRectangle(CheckerBrush(), rect);
    const bool doFill = Info->FDoFill;
    // The flag is changed on the caller's own descriptor, not on a copy, so the old value has to
    // come back on both ways out, including when painting throws.
    if (IgnoreDoFill)
        Info->FDoFill = true;
    try {
        Info->Fill(&graphics, rect, false);
    } catch (...) {
        Info->FDoFill = doFill;
        throw;
    }
    Info->FDoFill = doFill;
}
