// The fill descriptor of an area: background fill, generated pattern with its element fill, structure overlay.
#pragma once

#include "fills/fillkinds.h"
#include "fills/lines/lineinfo.h"
#include "fills/patterns/patternbasic.h"

#include <QString>

class QPainter;
class TImageInfos;
class TStruktur;

// Where a descriptor's record keeps DoFill: not at all (the owner stores it), before or after the fill.
enum TFillReadType : uint8_t { frtNone, frtReadFirst, frtReadLast };

class TFillInfo {
public:
    // Every part empty.
    TFillInfo(bool Fill, TFillReadType ReadType);
    // The record of the current file version (13 on).
    TFillInfo(TReader& Reader, TFillReadType ReadType);
    // Clones of Source's fills and pattern, the same structure and flags.
    explicit TFillInfo(const TFillInfo* Source);
    // With a background of one kind.
    TFillInfo(const TImageInfos& Bild, bool Fill, TFillReadType ReadType);
    TFillInfo(const TColorInfo& ColorInfo, bool Fill, TFillReadType ReadType);
    TFillInfo(const QString& MusterName, bool Fill, TFillReadType ReadType);
    TFillInfo(const THatchInfo& HatchInfo, bool Fill, TFillReadType ReadType);
    // A blend of one colour.
    TFillInfo(TARGB Color, bool Fill, TFillReadType ReadType);
    TFillInfo(TBlendFillType FillType, TARGB Color1, TARGB Color2, bool Fill, TFillReadType ReadType);
    TFillInfo(THatchStyle Style, TARGB ForeColor, TARGB BackColor, bool Fill, TFillReadType ReadType);
    ~TFillInfo();
    TFillInfo(const TFillInfo&) = delete;
    TFillInfo& operator=(const TFillInfo&) = delete;

    std::unique_ptr<TFillInfo> Clone() const { return std::make_unique<TFillInfo>(this); }
    // With no Source every part empty, DoFill False and the record form frtReadFirst.
    void Copy(const TFillInfo* Source);

    // --- Parts; never null, the shared empty fill, pattern and structure standing for none.
    TFillBasic* FillBG() const { return FFillBG.get(); }
    // Ownership passes to the descriptor; null means the shared empty fill.
    void SetFillBG(TFillPtr Value);
    TFillBasic* FillPF() const { return FFillPF.get(); }
    void SetFillPF(TFillPtr Value);
    TPatternBasic* Pattern() const { return FPattern.get(); }
    // The descriptor keeps its own clone; the caller keeps Value. Null means the shared empty pattern.
    void SetPattern(const TPatternBasic* Value);
    bool DrawStructure() const { return FDrawStructure; }
    void SetDrawStructure(bool Value) { FDrawStructure = Value; }
    TStruktur* Structure() const { return FStructure; }
    // An entry of the program's structure list, never owned; null means the empty structure.
    void SetStructure(TStruktur* Value);
    bool DoFill() const { return FDoFill; }
    void SetDoFill(bool Value) { FDoFill = Value; }
    TFillReadType DoFillRead() const { return FDoFillRead; }
    void SetDoFillRead(TFillReadType Value) { FDoFillRead = Value; }

    // --- Changing the background (ChangeBGTo) or the element fill (ChangePFTo). A fill of the same kind
    // takes NewFill's values; otherwise a new fill of NewFill's kind replaces it. The caller keeps NewFill.
    void ChangeBGTo(TFillPtr NewFill) { SetFillBG(std::move(NewFill)); }
    void ChangeBGTo(const TFillImage& NewFill) { changeTo(FFillBG, NewFill); }
    void ChangeBGTo(const TFillBlending& NewFill) { changeTo(FFillBG, NewFill); }
    void ChangeBGTo(const TFillTexture& NewFill) { changeTo(FFillBG, NewFill); }
    void ChangeBGTo(const TFillHatch& NewFill) { changeTo(FFillBG, NewFill); }
    void ChangeBGTo(TBlendFillType FillType, TARGB Color1, TARGB Color2);
    // Loads the picture file into the background, which becomes a picture fill.
    void ChangeBGToImage(const QString& Filename);
    void ChangePFTo(TFillPtr NewFill) { SetFillPF(std::move(NewFill)); }
    void ChangePFTo(const TFillImage& NewFill) { changeTo(FFillPF, NewFill); }
    void ChangePFTo(const TFillBlending& NewFill) { changeTo(FFillPF, NewFill); }
    void ChangePFTo(const TFillTexture& NewFill) { changeTo(FFillPF, NewFill); }
    void ChangePFTo(const TFillHatch& NewFill) { changeTo(FFillPF, NewFill); }
    // A blend becomes solid in Color; any other fill is replaced by a solid blend.
    void SetBGColor(TARGB Color) { setSolid(FFillBG, Color); }
    void SetPFColor(TARGB Color) { setSolid(FFillPF, Color); }

    // Every part empty and DoFill as given; the other forms then set a background of one colour, a blend or a hatch.
    void Reset(bool Fill);
    void Reset(TARGB Color, bool Fill);
    void Reset(TBlendFillType FillType, TARGB Color1, TARGB Color2, bool Fill);
    void Reset(THatchStyle Style, TARGB ForeColor, TARGB BackColor, bool Fill);

    bool CanPatternFill() const { return FPattern->CanPatternFill(); }
    // Every part is the shared empty one; DoFill does not count.
    bool NoFilling() const;
    // Marks the structure to be stored in the layout file when it is painted.
    void UpdateUsedStruktur();
    void RemoveImagePathInfos();

    // --- Painting. Nothing without DoFill; the graphics' state is restored afterwards, also on failure.
    // Background, then the pattern (through the element fill when it has one and the pattern can take it),
    // then the structure, all clipped to FillRect.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Streifen);
    // The same clipped to Path.
    void FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path);
    // Inside an outer line of that width and alignment: an inner line lets the fill reach under the whole
    // band around Path, an outer one keeps it off the band inside Path.
    void FillPath(TMyGraphics* Graphics, const TGPRectF& FillRect, const TGPGraphicsPath* Path, float LineWidth,
                  TLineAlignment LineAlignment);
    // The preview in a paint box of ClientRect (pixels): "Keine Füllung" on white for no descriptor or no
    // filling (crossed on boxes above 250 × 50), else the fill at 0.4 scale over a grey checkerboard. With
    // IgnoreDoFill the fill shows also while it is switched off, as the fill choosers show it.
    static void FillPaintBox(TFillInfo* Info, QPainter* Canvas, const TRect& ClientRect, bool IgnoreDoFill = false);

    // --- Records. The owner picks the reader by the current file version: Read from 13, ReadV12 for 3 to 12,
    // ReadV2 below 3. The forms without DoFillRead use the descriptor's own.
    void Read(TReader& Reader) { Read(Reader, FDoFillRead); }
    void Read(TReader& Reader, TFillReadType DoFillRead);
    void ReadV12(TReader& Reader) { ReadV12(Reader, FDoFillRead); }
    void ReadV12(TReader& Reader, TFillReadType DoFillRead);
    void ReadV2(TReader& Reader);
    // The old record without a picture; DoFill becomes whether the kind is not none.
    void ReadOhneBild(TReader& Reader);
    void Write(TWriter& Writer) const;
    // The background of an old record by its converted kind; a hatch without values (before version 10) gets the
    // default one, a picture kind without a picture none. Old area records interleave other values, so their
    // owner reads the parts itself and hands them over here.
    void SetOldBackground(TFillType Kind, const TFillBlending& Blend, const QString& TextureName,
                          const THatchInfo* Hatch, const TImageInfos* Image);

private:
    template <typename Kind>
    static void changeTo(TFillPtr& slot, const Kind& newFill)
    {
        if (slot->FillType() == newFill.FillType())
            slot->Copy(&newFill);
        else
            slot = TFillPtr(new Kind(&newFill));
    }
    static void setSolid(TFillPtr& slot, TARGB color);

    TFillPtr FFillBG;
    TFillPtr FFillPF;
    TPatternPtr FPattern;
    bool FDrawStructure = false;
    TStruktur* FStructure;
    bool FDoFill;
    TFillReadType FDoFillRead;
};
