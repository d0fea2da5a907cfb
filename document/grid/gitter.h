// The snap grid of a page: grid lines that catch fields and an invisible raster they jump along.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "platform/gdiplus/gppen.h"

#include <QString>

#include <memory>

class TFeldBasis;
class TLayoutBereich;
class TMyGraphics;
class TPreviewBasis;
class TReader;
class TWriter;

class TGitter {
public:
    explicit TGitter(bool Sichtbar);
    virtual ~TGitter() = default;
    TGitter(const TGitter&) = delete;
    TGitter& operator=(const TGitter&) = delete;

    // Spacings, capture distances and flags back to their defaults; the offsets stay.
    void Clear();
    // The thirteen values; not the visibility a new grid starts with.
    void Assign(const TGitter& Source);
    std::unique_ptr<TGitter> Clone() const;

    // The grid record. A value that is not a finite number ends the read; a spacing below 0.01 is kept (and written
    // back as it came) but such an axis neither draws nor snaps.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    // The grid over the visible part of the window, inside one area, or with the lines through Feld's snap point
    // in the touch pen. Nothing for a hidden grid.
    void DrawGitter(TMyGraphics& Graphics, TPreviewBasis& Preview) const;
    void DrawGitter(TMyGraphics& Graphics, TPreviewBasis& Preview, const TLayoutBereich* Bereich) const;
    void DrawGitter(TMyGraphics& Graphics, TPreviewBasis& Preview, const TFeldBasis* Feld) const;
    // Only the grid lines through Feld's snap point, whatever the capture flags; inside an area clipped to the area
    // and its bleed.
    void DrawTouched(TMyGraphics& Graphics, TPreviewBasis& Preview, const TFeldBasis* Feld) const;
    void DrawTouched(TMyGraphics& Graphics, TPreviewBasis& Preview, const TLayoutBereich* Bereich,
                     const TFeldBasis* Feld) const;

    // Capture of one step of a moved (or, with a size set, sized) field; only a shown grid acts. The answers say
    // whether dx or dy is not 0 afterwards.
    void FeldEinfangenHorz(TFeldBasis* Feld, float& dx) const;
    void FeldEinfangenVert(TFeldBasis* Feld, float& dy) const;
    bool FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy) const;
    bool FeldEinfangen(TFeldBasis* Feld, TSizeTypeSet SizeTypeSet, float& dx, float& dy) const;

    // Signed distance from the field's reference to the next raster line in that direction.
    float GetNextLeftRaster(const TFeldBasis* Feld, bool UseSnapPos) const;
    float GetNextRightRaster(const TFeldBasis* Feld, bool UseSnapPos) const;
    float GetNextTopRaster(const TFeldBasis* Feld, bool UseSnapPos) const;
    float GetNextBottomRaster(const TFeldBasis* Feld, bool UseSnapPos) const;

    // Snaps the position of a newly placed field, whether the grid is shown or not.
    void KorrigierePos(float& X, float& Y) const;
    // Text as the status hint, followed by the capture kinds the Shift key suspends.
    void ZeigeStatus(const QString& Text) const;
    // The painter marks the snap point while a shown grid captures or snaps.
    bool ZeigeSnapPos() const { return Sichtbar && (Einfangen || Einrasten); }

    float GitterX = 50;
    float GitterY = 50;
    float GVersatzX = 0;
    float GVersatzY = 0;
    bool Sichtbar = false;
    bool Einfangen = false;
    float FangDeltaX = 20;
    float FangDeltaY = 20;
    float RasterX = 50;
    float RasterY = 50;
    float RVersatzX = 0;
    float RVersatzY = 0;
    bool Einrasten = false;

    const TGPPen& GitterPen() const { return FGitterPen; }
    const TGPPen& TouchPen() const { return FTouchPen; }

private:
    void einfangen(TFeldBasis* Feld, bool Horizontal, TSizeTypeSet S, float& d) const;
    float rasterOrigin(const TFeldBasis* Feld, bool Horizontal) const;
    // Where the grid lines start in the area (nil: the area shown alone, if any), offset included.
    TGPPointF lineOrigin(const TLayoutBereich* Bereich) const;
    // Draws the grid lines; TouchX/TouchY (-1: none) are drawn in the touch pen, and only they when OnlyTouched.
    void drawLines(TMyGraphics& Graphics, TPreviewBasis& Preview, const TLayoutBereich* Bereich, float TouchX,
                   float TouchY, bool OnlyTouched) const;

    bool FNeuSichtbar;
    mutable TGPPen FGitterPen;
    mutable TGPPen FTouchPen;
};

// The remainder of a / b at a resolution of 0.01 layout units, with the sign of a; 0 for a spacing that rounds to 0.
float FloatMod(float A, float B);
// A grid or raster spacing that gives lines: at least 0.01 layout units.
bool GitterSpacingOk(float Spacing);
