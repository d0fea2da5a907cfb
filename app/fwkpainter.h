// The card program's painter of the layout window: one area, or a whole side of the folded sheet as printed.
#pragma once

#include "document/painter/painter.h"

#include <QList>

#include <functional>

class TFWKBereich;
class TKartenSeite;
class TLayoutBereich;
class TLayoutKarte;

class TFWKPainter : public TPainter {
public:
    explicit TFWKPainter(TPreviewBasis* LWPreview);

    // The normal frame: the workspace on white, the selection handles, the fold separators.
    void PaintNormal() override;
    // The whole view into Graphics (the normal frame and the text editor's background).
    void PaintWorkSpace(TMyGraphics& Graphics) override;

protected:
    void PaintGitter(TMyGraphics& Graphics) override;
    void PaintFelder(TMyGraphics& Graphics) override;
    void PaintHelpers(TMyGraphics& Graphics) override;
    void AfterLayers(TMyGraphics& Graphics) override;
    void PaintSeitenHintergrund(TMyGraphics& Graphics) override;
    void PaintGuidelines(TMyGraphics& Graphics) override;
    void AfterLineBackground(TMyGraphics& Graphics) override;
    void PaintMovedFields(TMyGraphics& Graphics) override;
    void PaintSizedFields(TMyGraphics& Graphics) override;
    void AfterFrame() override;

private:
    // An area of the view and whether it is shown upside down.
    struct TViewArea {
        TLayoutBereich* Bereich;
        bool Flipped;
    };
    // The areas of the view in painting order: a folded card's outside spread area 1 then 0, the other spreads
    // the areas of their side, else the current area alone (none without one).
    QList<TViewArea> viewAreas() const;
    // The page a spread shows, nil outside a spread.
    TKartenSeite* spreadSeite() const;
    bool foldedSpread() const;
    // Runs Paint under the half turn of the area's own rectangle when Flipped.
    void halfTurn(TMyGraphics& Graphics, const TLayoutBereich* Bereich, bool Flipped,
                  const std::function<void()>& Paint) const;
    void paintMoveBitmaps(TMyGraphics& Graphics);
    void paintTrenner();
    void paintHandles();
    void spreadWorkSpace(TMyGraphics& Graphics, TLayoutKarte& Karte, bool Aussen);
    void singleWorkSpace(TMyGraphics& Graphics, TLayoutKarte* Karte);
    int zoom() const;
};
