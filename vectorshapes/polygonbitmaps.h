// Preset thumbnails: a picture of every preset form, rendered once, and the order of the choosers.
#pragma once

#include "vectorshapes/extpolygon.h"

#include <QImage>

#include <array>
#include <functional>
#include <vector>

class QPainter;
class QRectF;

// The forms in the order the choosers show them: a permutation of esfUserForm .. esfSchneeflocke4.
extern const std::array<uint16_t, 439> ClipFormOrder;

class TGPPolygonBitmaps {
public:
    using TDrawBmpFillProc = std::function<void(const TIntegerDynArray& values)>;

    // Renders the pictures of forms 1 to 438.
    TGPPolygonBitmaps();

    int BmpWidth() const { return FBmpWidth; }
    int BmpHeight() const { return FBmpHeight; }
    // The picture of a preset form; a null image for any other value.
    QImage Bitmap(int clipForm) const;
    // Stretches the picture of a preset form into outRect; other values draw nothing.
    void DrawClipForm(QPainter& canvas, const QRectF& outRect, int clipForm) const;
    // Hands the chooser order to fillProc: with a user form all of it, else without esfUserForm.
    void FillClipForms(const TDrawBmpFillProc& fillProc) const;
    // When set, the choosers begin with the user's own outline; not owned.
    TGPExtPolygon* UserClipForm() const { return FUserClipForm; }
    void SetUserClipForm(TGPExtPolygon* polygon) { FUserClipForm = polygon; }

private:
    std::vector<QImage> FBitmaps;
    int FBmpWidth = 64;
    int FBmpHeight = 64;
    TGPExtPolygon* FUserClipForm = nullptr;
};

// The one instance, rendered on first use.
TGPPolygonBitmaps& PolygonBitmaps();
