// Font effect settings of a text-bearing field: effect, fill, outline, background, dancing characters; layout and painting.
#pragma once

#include "fills/patheffects.h"
#include "foundation/colornames.h"
#include "foundation/storedrange.h"
#include "texteffects/textinfo.h"

#include <functional>
#include <memory>
#include <vector>

class TFillInfo;
class TFontInfo;
class TGPTextCharPaths;
class TMyGraphics;
struct TBlockGlyphs;
class TReader;
class TWriter;

enum TTextEffekt : int { teOhne, teSchatten, teRelief, teGravur, teExtruiert, teGluehen };
enum TTextFuellung : int { tfMaske, tfHintergrund, tfOhne, tfSchriftFarbe, tfFuellung, tfMehrfarbig };
enum TTextRotFuellung : int { trfKeine, trfFeld, trfText, trfZeichen };
enum TTextOutline : int { toNormal, toOutline, toDblOutline, toGlowing, toMultiColor };
enum TTextHintergrund : int { thOhne, thGluehen, thOversized, thPolygon };

// What the effect panels offer: widths in tenths of a millimetre, background sizes as fractions of the font size,
// dancing characters' turns in degrees and shifts in their own unit. A stored value outside is brought into its
// range when read; an effect 1e9 wide or a background a million times the font would cost without bound to draw.
constexpr TStoredRange EffektBreiteRange{1, 60};
constexpr TStoredRange EffektRelSizeRange{0, 1};
constexpr TStoredRange TanzDrehungRange{0, 25};
constexpr TStoredRange TanzVersatzRange{0, 9.9f};

// The owner's area fill, painted around the text for the mask kind.
using TDoPaintFlaeche = std::function<void(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle)>;

using TEffectColors = std::vector<TARGB>;
using TEffectSingles = std::vector<float>;
using TEffectPoints = std::vector<TGPPointF>;

// The dancing characters' maxima and values of a file brought into what their frame offers, for the text effects
// and the graphic-text field alike.
void ClampDancingChars(float& MaxRotate, TEffectSingles& Rotates, float& MaxOffsetX, float& MaxOffsetY,
                       TEffectPoints& Offsets);

// Colour index of the k-th character's outline: round and round, or back and forth without repeating the ends.
int MultiColorIndex(int k, int count, bool oscillating);

class TSchriftInfo {
public:
    explicit TSchriftInfo(TDoPaintFlaeche DoPaintFlaeche = nullptr);
    void SetDoPaintFlaeche(TDoPaintFlaeche Value) { FDoPaintFlaeche = std::move(Value); }
    ~TSchriftInfo();
    TSchriftInfo(const TSchriftInfo&) = delete;
    TSchriftInfo& operator=(const TSchriftInfo&) = delete;

    // Up to file version 22 the old record, the full one after.
    void Read(TReader& Reader);
    void ReadV22(TReader& Reader);
    void Write(TWriter& Writer) const;
    // Every width, size, turn and shift within what the panels offer (see the ranges above).
    void ClampStored();
    // Everything but the owner's area painting.
    void Assign(const TSchriftInfo* SchriftInfo);
    void UpdateUsedResources();

    void CharOffsetsAdd(const TGPPointF& Offset);
    void CharOffsetsAnzahl(int Anzahl);
    void CharOffsetsDelete(int Index);
    void CharOffsetsInsert(const TGPPointF& Offset, int Index);
    void CharOffsetsMove(int FromIndex, int ToIndex);
    void CharRotatesAdd(float Rotate);
    void CharRotatesAnzahl(int Anzahl);
    void CharRotatesDelete(int Index);
    void CharRotatesInsert(float Rotate, int Index);
    void CharRotatesMove(int FromIndex, int ToIndex);
    void MFFFarbeAdd(TARGB Color);
    void MFFFarbenAnzahl(int Anzahl);
    void MFFFarbeDelete(int Index);
    void MFFFarbeInsert(TARGB Color, int Index);
    void MFFFarbeMove(int FromIndex, int ToIndex);
    void MULFarbeAdd(TARGB Color);
    void MULFarbenAnzahl(int Anzahl);
    void MULFarbeDelete(int Index);
    void MULFarbeInsert(TARGB Color, int Index);
    void MULFarbeMove(int FromIndex, int ToIndex);

    // --- Character layout: a new character list (the caller's), TextPath refilled, TextBounds set.
    // With ShownRect (field frame, unturned, the effects' reach included, see ShownMargin) a text in a rectangle
    // turns only the lines that can reach it into glyphs, and merges the glyphs' outlines only for the effects
    // that need the merged shape (MergesOutline). With ClipRect (what clips the field, unturned) dancing or turned
    // characters leave the lines out whose glyphs lie wholly outside it: a line the field does not show leaves no
    // ink, even where its characters would be moved into view.
    std::unique_ptr<TGPTextCharPaths>
    CreateTextChars(TMyGraphics* Graphics, const QString& Text, const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                    const TTextInfo* TextInfo, float FldAngle, TGPGraphicsPath* TextPath, const TGPPointF& FldCenter,
                    const TGPPointF& RotCenter, TGPRectF& TextBounds, const TGPRectF* ShownRect = nullptr,
                    const TGPRectF* ClipRect = nullptr) const;
    // How far the painting of a glyph can reach beyond its own outline: effects, outlines, dancing characters.
    float ShownMargin(const TFontInfo* FontInfo) const;
    // Whether the painting strokes or widens the text's outline, so that overlapping glyphs must be merged first.
    bool MergesOutline() const;
    // A field form whose text has an angle of its own: only straight and vertical text.
    std::unique_ptr<TGPTextCharPaths> CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                      const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                      const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                                                      TGPGraphicsPath* TextPath, const TGPPointF& FldCenter,
                                                      const TGPPointF& RotCenter, TGPRectF& TextBounds) const;
    // Text filling the field's form.
    std::unique_ptr<TGPTextCharPaths> CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                      const TGPRectF& OutRect, const TGPGraphicsPath* FormPath,
                                                      const TFontInfo* FontInfo, const TTextInfo* TextInfo,
                                                      float FldAngle, TGPGraphicsPath* TextPath,
                                                      TGPRectF& TextBounds) const;

    // --- Plain text: the font's colour, no effect, outline, background or dancing characters, straight in a block.
    // Its glyphs alone give its picture, drawn without outlines where the device allows.
    bool FillsGlyphsOnly(const TTextInfo* TextInfo) const;
    // The glyphs placed where CreateTextChars puts their outlines for a field that is not turned, only the lines
    // within reach of ShownRect; false for a text FillsGlyphsOnly does not take.
    bool PlaceTextGlyphs(const QString& Text, const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                         const TTextInfo* TextInfo, const TGPRectF& ShownRect, TBlockGlyphs& Glyphs) const;
    // Paints them as PaintTextChars paints their outlines; false, painting nothing, where only outlines can.
    bool PaintTextGlyphs(TMyGraphics* Graphics, const TBlockGlyphs& Glyphs, const TGPRectF& FldRect,
                         const TFontInfo* FontInfo) const;

    // --- Painting of a laid-out text; the graphics state is the same afterwards.
    void PaintTextChars(TMyGraphics* Graphics, TGPTextCharPaths* CharPaths, const TGPGraphicsPath* TextPath,
                        const TGPRectF& TextBounds, const TGPRectF& FldRect, const TGPRectF& TxtRect,
                        const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                        const TGPPointF& TxtRotCenter, TARGB TextColor) const;
    // A plain text laid out with the string format; leaves the clip to TxtRect set.
    void PaintText(TMyGraphics* Graphics, const QString& Text, const TGPRectF& FldRect, const TGPRectF& TxtRect,
                   const TFontInfo* FontInfo, const TTextInfo* TextInfo, float FldAngle, float TxtRotate,
                   const TGPPointF& TxtRotCenter, TARGB TextColor) const;

    TTextEffekt FTextEffekt = teOhne;
    TTextFuellung FTextFuellung = tfSchriftFarbe;
    TTextOutline FTextOutline = toNormal;
    TTextHintergrund FTextHG = thOhne;
    TGPBkgrShapeForm FTextHGForm = sfRoundLabel;
    bool FTextHGKomplett = false;
    TTextRotFuellung FTextRotFuellung = trfText;
    TGPShadowDirection FEffektRichtung = sdBottomRight;
    TARGB FFarbeSchatten = 0x80000000;
    TARGB FFarbeHell = 0x80FFFFFF;
    TARGB FFarbeDunkel = 0x80000000;
    TARGB FFarbeExtrude = 0xFF000000;
    TARGB FFarbeGluehen = 0xFFC0C0C0;
    float FBreiteSchatten = 2.0f;
    float FBreiteRelief = 2.0f;
    float FBreiteExtrude = 4.0f;
    float FBreiteGluehen = 10.0f;
    bool FWeicherEffekt = false;
    std::unique_ptr<TFillInfo> FFuellung;
    TEffectColors FMehrfarben;
    bool FMFFuellOsz = false;
    TRandomColorRange FMFFFarbenBereich = rcrDark;
    bool FMFFGrauErlaubt = false;
    TARGB FFarbeUL1 = 0xFFFFFF00;
    TARGB FFarbeUL2 = 0xFFFF0000;
    TARGB FFarbeGL1 = 0xFF00FA9A;
    TARGB FFarbeGL2 = 0xFFFFFF00;
    TEffectColors FMehrfarbenUL;
    bool FMFUmrissOsz = false;
    TRandomColorRange FMULFarbenBereich = rcrBright;
    bool FMULGrauErlaubt = false;
    bool FULRounded = false;
    float FBreiteUL1 = 1.0f;
    float FBreiteUL2 = 2.0f;
    float FBreiteGL1 = 1.0f;
    float FBreiteGL2 = 3.0f;
    bool FCharRotate = false;
    float FCharMaxRotate = 10.0f;
    TEffectSingles FCharRotates;
    bool FCharOffset = false;
    float FCharMaxOffsetX = 9.9f;
    float FCharMaxOffsetY = 9.9f;
    TEffectPoints FCharOffsets;
    TARGB FFarbeHGGluehen = 0xFFC0C0C0;
    TARGB FFarbeHGOversized = 0xFFFF0000;
    TARGB FFarbeHGPolygon = 0xFFC0C0C0;
    float FRelSizeHGGluehen = 0.5f;
    float FRelSizeHGOversized = 0.25f;
    float FRelSizeHGPolygonX = 0.5f;
    float FRelSizeHGPolygonY = 0.5f;
    float FSmoothHGPolygon = 0.7f;
    float FHGPolyRoundSize = 0.25f;
    float FHGPolyLevelSize = 0.25f;
    float FHGPolyHexaSize = 0.5f;
    float FHGPolyBulgeSize = 0.2f;
    TDoPaintFlaeche FDoPaintFlaeche;

private:
    std::unique_ptr<TGPTextCharPaths>
    rectangleLayout(TMyGraphics* graphics, const QString& text, const TGPRectF& txtRect, const TFontInfo* fontInfo,
                    const TTextInfo* textInfo, float angle, float fldAngle, TGPGraphicsPath* textPath,
                    const TGPPointF& fldCenter, const TGPPointF& rotCenter, TGPRectF& textBounds,
                    const TGPRectF* shownRect = nullptr, const TGPRectF* clipRect = nullptr) const;
    std::unique_ptr<TGPTextCharPaths> pathLayout(TMyGraphics* graphics, const QString& text, const TGPRectF& txtRect,
                                                 const TFontInfo* fontInfo, const TTextInfo* textInfo, float fldAngle,
                                                 TGPGraphicsPath* textPath, TGPRectF& textBounds) const;
    std::unique_ptr<TGPTextCharPaths> circleLayout(TMyGraphics* graphics, const QString& text, const TGPRectF& txtRect,
                                                   const TFontInfo* fontInfo, const TTextInfo* textInfo, float fldAngle,
                                                   TGPGraphicsPath* textPath, TGPRectF& textBounds) const;
    // Plain: the self-contained variant, whose background keeps the clip it finds.
    void paintSteps(TMyGraphics* graphics, TGPTextCharPaths* charPaths, const TGPGraphicsPath* textPath,
                    const TGPRectF& textBounds, const TGPRectF& fldRect, const TGPRectF& txtRect,
                    const TFontInfo* fontInfo, float fldAngle, float textAngle, float fillTextAngle,
                    const TGPPointF& txtRotCenter, TARGB textColor, bool plain) const;
};
