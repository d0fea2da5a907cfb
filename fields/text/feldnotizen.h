// The notes field: a caption at the top, left or right, a title line and evenly spaced ruled lines.
#pragma once

#include "document/fieldbase/feldflaeche.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

#include <memory>
#include <vector>

class TFontInfo;
class TGPGraphicsPath;
class TGPTextCharPaths;
class TSchriftInfo;
class TTextInfo;

enum TUberschriftLage : int { ulOben, ulLinks, ulRechts };

// More lines than any sheet can hold are not drawn: a damaged spacing or count must not stall painting.
constexpr int MaxNotizLinien = 2000;

// Where the parts of a notes field go inside its inner rectangle.
struct TNotizenLayout {
    bool Caption = false;
    TGPRectF CaptionRect; // C
    TGPRectF LinesRect;   // L
    // The title line, when drawn.
    bool TitleLine = false;
    TGPPointF TitleFrom, TitleTo;
    // The ruled lines run from X1 to X2 at these heights.
    float X1 = 0, X2 = 0;
    std::vector<float> LineYs;
};

class TFeldNotizen : public TFeldFlaeche {
public:
    TFeldNotizen(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY);
    explicit TFeldNotizen(const TFeldNotizen* Source);
    TFeldNotizen(const TFeldNotizen* Source, float OffsetX, float OffsetY);
    ~TFeldNotizen() override;

    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void CopyValues(const TFeldBasis& Source) override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void ResetTextChars() override;
    void UpdateUsedResources() override;
    void GetUsedFonts() override;
    // The area into R and the notes inside it.
    void PaintNotizen(TMyGraphics& Graphics, const TGPRectF& R);
    // The parts for the inner rectangle A.
    TNotizenLayout CalcLayout(const TGPRectF& A) const;

    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    TSchriftInfo* SchriftInfo() const { return FSchriftInfo.get(); }
    TTextInfo* TextInfo() const { return FTextInfo.get(); }
    TFontInfo* ParentFontInfo() const;
    TFontInfo* CaptionFont() const;

    bool ZeigeUeberschrift = true;
    TUberschriftLage UeberSchriftLage = ulOben;
    QString Text;
    bool FesteGroesse = true;
    float Fest = 50;
    float Relativ = 0.1f;
    float UebHorzAbstand = 0;
    float UebVertAbstand = 0;
    bool TLAnzeigen = true;
    float TLDicke = 2;
    TARGB TLFarbe = 0xFF808080;
    bool UseParentFont = true;
    bool LinienAnzeigen = true;
    bool FesterAbstand = true;
    float LinienFest = 40;
    int LinienAnzahl = 10;
    float LinienDicke = 1;
    TARGB LinienFarbe = 0xFFC0C0C0;
    float AbstLinks = 0;
    float AbstOben = 0;
    float AbstRechts = 0;
    float AbstUnten = 0;

private:
    void createObjects();
    void assignNotizen(const TFeldNotizen& Source);
    void drawNotizen(TMyGraphics& Graphics, const TGPRectF& R);

    std::unique_ptr<TFontInfo> FFontInfo;
    std::unique_ptr<TSchriftInfo> FSchriftInfo;
    std::unique_ptr<TTextInfo> FTextInfo;
    std::unique_ptr<TGPGraphicsPath> FTextPath;
    std::unique_ptr<TGPTextCharPaths> FTextChars;
    TGPRectF FTextBounds;
};
