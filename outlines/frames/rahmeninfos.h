// Frame line set: the outline form and the nested lines of a frame, its rectangles, cached paths and stream.
#pragma once

#include "foundation/objpool.h"
#include "outlines/frames/rahmenform.h"
#include "outlines/frames/rahmenlinie.h"

#include <memory>

class TMyGraphics;

class TRahmenInfos : public TFormBasis {
public:
    explicit TRahmenInfos(TFormTyp Form);
    TRahmenInfos(TFormTyp Form, TARGB Farbe, float Dicke);
    TRahmenInfos(TARGB Farbe, float Dicke, float Abstand);
    TRahmenInfos(TFormTyp Form, TARGB Farbe, float Dicke, float Abstand, float Oben, float Rechts, float Unten,
                 float Links);
    TRahmenInfos(TRLEckenTyp Typ, TARGB Farbe, float Dicke, float Abstand, float Delta);
    explicit TRahmenInfos(TReader& Reader);
    explicit TRahmenInfos(const TRahmenInfos& Source);
    ~TRahmenInfos() override;

    // Lines, item 0 the outermost.
    int Add(TRLinienInfo* Linie);
    int Add(TARGB Farbe, float Dicke, float Abstand);
    int Add(TRLEckenTyp Typ, TARGB Farbe, float Dicke, float Abstand, float Delta);
    void Insert(int Idx, TRLinienInfo* Linie);
    // Afterwards Idx is a valid index again (Count − 1 when the last line went), −1 when none is left.
    void Delete(int& Idx);
    void MoveLinie(int FromIdx, int ToIdx);
    TRLinienInfo* GetLinie(int Idx) const { return FLinien.Items(Idx); }
    TRLinienInfo* Linie(int Idx) const { return GetLinie(Idx); }
    TRLinienInfo* First() const { return FLinien.First(); }
    TRLinienInfo* Last() const { return FLinien.Last(); }
    int Count() const { return FLinien.Count(); }
    const TObjPool<TRLinienInfo>& Linien() const { return FLinien; }

    TRahmenForm& Form() { return *FForm; }
    const TRahmenForm& Form() const { return *FForm; }
    bool LinienAnz() const { return FLinienAnz; }
    void SetLinienAnz(bool Value) { FLinienAnz = Value; }

    void Copy(const TRahmenInfos& Source);
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    // Widths and rectangles.
    float Breite() const;
    TGPRectF GetOuterRect(const TGPRectF& OutRect) const;
    TGPRectF GetInnerRect(const TGPRectF& OutRect, bool WithLines) const;
    TGPRectF GetInnerRect(const TGPRectF& OutRect, const TRahmenInfos* InnerFrame, bool WithLines) const;
    void AdjustWidth(TGPRectF& InnerRect) const;
    float AusbuchtungO() const;
    float AusbuchtungR() const;
    float AusbuchtungU() const;
    float AusbuchtungL() const;

    // Cached paths, built on demand. A set without lines gives empty paths.
    using TFormBasis::GetInnerPath;
    using TFormBasis::GetOuterPath;
    TGPGraphicsPath* GetOuterPath(const TGPRectF& OutRect, bool Clear);
    TGPGraphicsPath* GetOuterPath(const TGPRectF& OutRect, TGPRectF& OuterRect, bool Clear);
    TGPGraphicsPath* GetInnerPath(const TGPRectF& OutRect, bool Clear);
    TGPGraphicsPath* GetInnerPath(const TGPRectF& OutRect, TGPRectF& InnerRect, bool Clear);
    TGPRectF MakeInnerPath(const TGPRectF& OutRect, bool Clear);
    void MakeFormPath(const TGPRectF& OutRect);
    void Clip(TMyGraphics* Graphics, const TGPRectF& OutRect);

    // Drawing; a set without lines draws nothing.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear);
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TGPRectF& InnerRect, bool GetFillRect, bool Clear);
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRahmenInfos* InnerFrame, TGPRectF& InnerRect,
              bool GetFillRect, bool Clear);
    void Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path);

private:
    void paintLines(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear);
    TGPRectF paintRectLines(TMyGraphics* Graphics, const TGPRectF& OutRect);
    // One line of a rectangle frame on R, with its corner marks.
    static void paintRectLine(TMyGraphics* Graphics, const TRLinienInfo& Line, const TGPRectF& R);
    float sumBreite(int count) const;
    bool hasLines() const { return FLinien.Count() > 0; }

    std::unique_ptr<TRahmenForm> FForm;
    bool FLinienAnz = true;
    TObjPool<TRLinienInfo> FLinien{true, false};
};
