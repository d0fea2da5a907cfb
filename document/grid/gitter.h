// The snap grid of a page: grid lines that catch fields and an invisible raster they jump along.
#pragma once

class TGitter {
public:
    explicit TGitter(bool Sichtbar);
    virtual ~TGitter() = default;
    TGitter(const TGitter&) = delete;
    TGitter& operator=(const TGitter&) = delete;

    // Spacings, capture distances and flags back to their defaults; the offsets stay.
    void Clear();
    // Snaps the position of a newly placed field, whether the grid is shown or not.
    void KorrigierePos(float& X, float& Y) const;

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

private:
    bool FNeuSichtbar;
};

// The remainder of a / b at a resolution of 0.01 layout units, with the sign of a; 0 for a spacing that rounds to 0.
float FloatMod(float A, float B);
