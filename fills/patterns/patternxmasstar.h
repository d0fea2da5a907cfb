// The Christmas-star pattern: Christmas, rounded and concave stars on the repeat grid or scattered by a density map.
#pragma once

#include "drawing/blendfill.h"
#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternrepeat.h"

#include <array>
#include <memory>
#include <vector>

// Stored as an Integer.
enum TPatternWeihSternTyp : int32_t { pwtWeihnachts = 0, pwtAbgerundet = 1, pwtKonkav = 2 };
using TPatternWeihSternTypen = std::vector<TPatternWeihSternTyp>;

// The settings of one star kind.
class TPatternXmasStarTypeInfo {
public:
    TPatternXmasStarTypeInfo(TARGB Color1, TARGB Color2);
    explicit TPatternXmasStarTypeInfo(TReader& Reader);
    explicit TPatternXmasStarTypeInfo(const TPatternXmasStarTypeInfo* Source);

    int SpitzenMin = 0, SpitzenMax = 0;
    float SizeMin = 0, SizeMax = 0;
    float AngleMin = 0, AngleMax = 0;
    float SharpMin = 0, SharpMax = 0;
    float Abrundung = 0;
    bool BlendCenter = false, BlendReverse = false;
    // SizeMin differs from SizeMax; set when scattering starts.
    bool SizeRandom = false;

    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    const TGPPen* LinePen() const;
    void CreatePen();
    void FreePen();
    void Write(TWriter& Writer) const;

private:
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
};

// One scattered star with its outline.
class TPatternXmasStarInfo {
public:
    explicit TPatternXmasStarInfo(TPatternWeihSternTyp Typ) : SternTyp(Typ) {}

    TPatternWeihSternTyp SternTyp;
    TGPPointF Center;
    float Groesse = 0;
    int Spitzen = 0;
    float Drehung = 0;
    float Schaerfe = 0;
    float Abrundung = 0;

    float Radius() const { return Groesse / 2; }
    void SetRadius(float Value) { Groesse = 2 * Value; }
    const TGPGraphicsPath& Path() const { return FPath; }
    // The outline of the star's kind at Groesse × Scale.
    void GetPath(TGPGraphicsPath* Path, float Scale) const;
    void UpdatePath();
    // Shrinks past each colliding star; False when that would go below MinSize or is not needed.
    bool ShrinkIsOK(const std::vector<const TPatternXmasStarInfo*>& ErrorStars, float MinSize);

private:
    TGPGraphicsPath FPath;
};

class TPatternXmasStar : public TPatternRepeat {
public:
    TPatternXmasStar();
    explicit TPatternXmasStar(TReader& Reader);
    explicit TPatternXmasStar(const TPatternBasic* Source);
    ~TPatternXmasStar() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic) override;
    void Write(TWriter& Writer) const override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF GetElementRect() const override { return TGPRectF(0, 0, FOuterSize, FOuterSize); }
    double ElementFillWork() const override;

    TPatternXmasStarTypeInfo* Weih() const { return FStarTypeInfo[0].get(); }
    TPatternXmasStarTypeInfo* Abgr() const { return FStarTypeInfo[1].get(); }
    TPatternXmasStarTypeInfo* Konk() const { return FStarTypeInfo[2].get(); }
    bool DoRepeat() const { return FDoRepeat; }
    void SetDoRepeat(bool Value) { FDoRepeat = Value; }
    TPatternWeihSternTyp SternTyp() const { return FSternTyp; }
    void SetSternTyp(TPatternWeihSternTyp Value) { FSternTyp = Value; }
    int AnzahlSterne() const { return FAnzahlSterne; }
    void SetAnzahlSterne(int Value) { FAnzahlSterne = Value; }
    const TPatternWeihSternTypen& SternArten() const { return FSternArten; }
    void SetSternArten(bool Abgr, bool Konk, bool Weih);
    TBlendFillType VerteilMuster() const { return FVerteilMuster; }
    void SetVerteilMuster(TBlendFillType Value) { FVerteilMuster = Value; }
    bool VerteilInverse() const { return FVerteilInverse; }
    void SetVerteilInverse(bool Value) { FVerteilInverse = Value; }
    bool Vollstaendig() const { return FVollstaendig; }
    void SetVollstaendig(bool Value) { FVollstaendig = Value; }

    // Drops the scattered stars; the next paint scatters anew.
    void Verteilen() { FRandomStars.clear(); }
    const std::vector<std::unique_ptr<TPatternXmasStarInfo>>& RandomStars() const { return FRandomStars; }
    // Scatters when there are no stars or the area changed.
    void ScatterIfNeeded(const TGPRectF& OutRect);

private:
    // The settings of a kind; a stored kind outside the three counts as the Christmas star.
    TPatternXmasStarTypeInfo* info(TPatternWeihSternTyp Typ) const;
    void paintStar(TMyGraphics* Graphics, const TPatternXmasStarTypeInfo& T, const TGPGraphicsPath* Path,
                   const TGPPointF& Center, float Size) const;
    void scatter(const TGPRectF& R);
    void placeStar(TPatternWeihSternTyp Typ, const QImage& Map, const TGPRectF& R, float MapScale);

    std::array<std::unique_ptr<TPatternXmasStarTypeInfo>, 3> FStarTypeInfo;
    bool FDoRepeat = true;
    TPatternWeihSternTyp FSternTyp = pwtWeihnachts;
    int FAnzahlSterne = 20;
    TPatternWeihSternTypen FSternArten{pwtWeihnachts, pwtAbgerundet, pwtKonkav};
    TBlendFillType FVerteilMuster = bfColor1;
    bool FVerteilInverse = false;
    bool FVollstaendig = true;
    float FOuterSize = 0;
    std::vector<std::unique_ptr<TPatternXmasStarInfo>> FRandomStars;
    TGPRectF FOldOutRect;
};

// Stars scattered at one time are at most this many.
constexpr int MaxScatteredStars = 10000;
