// Passe-partout settings: the chosen form of one mat outline with the values it is drawn with, its record
// and its cached outline.
#pragma once

#include "fills/passepartout/passepartoutforms.h"
#include "foundation/shapeparams.h"
#include "vectorshapes/polygoninfos.h"

#include <memory>

class TReader;
class TWriter;

class TPassepartoutInfo {
public:
    // The form of that type from the program's list.
    explicit TPassepartoutInfo(TPassepartoutTyp PPTyp);
    explicit TPassepartoutInfo(TPassepartoutForm* PPForm);
    explicit TPassepartoutInfo(const TPassepartoutInfo* Source);
    explicit TPassepartoutInfo(TReader& Reader);
    ~TPassepartoutInfo();
    TPassepartoutInfo(const TPassepartoutInfo&) = delete;
    TPassepartoutInfo& operator=(const TPassepartoutInfo&) = delete;

    TPassepartoutTyp PPTyp() const { return FPPForm->PPTyp(); }
    // Nothing when the type is the current one.
    void SetPPTyp(TPassepartoutTyp Value);
    TPassepartoutForm* PPForm() const { return FPPForm; }
    // Nothing for the current form or none; otherwise the preset values reach the new outline and the
    // cached path goes.
    void SetPPForm(TPassepartoutForm* Value);

    // Changes of the first three discard the cached path; changes of the preset values do not.
    TPolygonInfos& FormInfos() { return FFormInfos; }
    const TPolygonInfos& FormInfos() const { return FFormInfos; }
    TRundungenInfos& Rundungen() { return FRundungen; }
    const TRundungenInfos& Rundungen() const { return FRundungen; }
    TBuchtungenInfos& Buchtungen() { return FBuchtungen; }
    const TBuchtungenInfos& Buchtungen() const { return FBuchtungen; }
    TGPExtPolygonInfos& ShapeInfos() { return FShapeInfos; }
    const TGPExtPolygonInfos& ShapeInfos() const { return FShapeInfos; }
    // Kept in the record, not used for drawing.
    float Dellung() const { return FDellung; }
    void SetDellung(float Value) { FDellung = Value; }
    // This info's own copy of the form's preset outline, holding its values; nullptr for the drawn forms.
    TGPExtPolygon* Polygon() const { return FPolygon.get(); }

    void Assign(const TPassepartoutInfo* Source);
    // A type that names no form reads as the rectangle.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    // A new outline fitted into PathRect, the caller's to keep.
    std::unique_ptr<TGPGraphicsPath> CreatePath(const TGPRectF& PathRect) const;
    // The cached outline, rebuilt when PathRect differs in any value; valid until the next call or change.
    const TGPGraphicsPath* GetFormPath(const TGPRectF& PathRect);
    void Invalidate();

private:
    void usePolygonOf(TPassepartoutForm* form);

    TPassepartoutForm* FPPForm = nullptr;
    TPolygonInfos FFormInfos{[this](TShapeInfos*) { Invalidate(); }};
    TRundungenInfos FRundungen{[this](TShapeInfos*) { Invalidate(); }};
    TBuchtungenInfos FBuchtungen{[this](TShapeInfos*) { Invalidate(); }};
    TGPExtPolygonInfos FShapeInfos;
    float FDellung = 0;
    std::unique_ptr<TGPExtPolygon> FPolygon;
    std::unique_ptr<TGPGraphicsPath> FFormPath;
    TGPRectF FFormRect;
};
