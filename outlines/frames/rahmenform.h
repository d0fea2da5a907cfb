// Frame form: the outline type of a frame or form field with its parameters, and the holder of its cached paths.
#pragma once

#include "foundation/shapeparams.h"
#include "platform/gdiplus/gdiplus.h"

#include <memory>

class TReader;
class TWriter;
class TRahmenInfos;

enum TFormTyp : int32_t {
    ftRechteck,
    ftRoundRect,
    ftAchteck,
    ftOval,
    ftEllipse,
    ftRaute,
    ftSechseckH,
    ftSechseckV,
    ftPolygon,
    ftStern,
    ftSternPoly,
    ftKreuz1,
    ftKreuz2,
    ftKreuz3,
    ftParallel,
    ftTrapez,
    ftErhTafel,
    ftVertTafel,
    ftDiagStreifen,
    ftSternAbger,
    ftSternKonkav,
    ftStern3D,
    ftSternWeihn,
    ftKissen,
    ftZylinder
};

// Holds the form path and the outer and inner paths made from it, and the rectangles of the last drawing.
class TFormBasis {
public:
    TFormBasis() = default;
    virtual ~TFormBasis() = default;
    TFormBasis(const TFormBasis&) = delete;
    TFormBasis& operator=(const TFormBasis&) = delete;

    // As they are: a path may be absent.
    TGPGraphicsPath* FormPath() const { return FFormPath.get(); }
    TGPGraphicsPath* OuterPath() const { return FOuterPath.get(); }
    TGPGraphicsPath* InnerPath() const { return FInnerPath.get(); }
    const TGPRectF& OuterRect() const { return FOuterRect; }
    const TGPRectF& InnerRect() const { return FInnerRect; }

    // Create an empty path first when there is none.
    TGPGraphicsPath* GetFormPath();
    TGPGraphicsPath* GetOuterPath();
    TGPGraphicsPath* GetInnerPath();

    void VoidPaths();

    // The form path moved outwards or inwards by Offset/2; Offset ≤ 0 copies the form path. The
    // contours of the widened band are told apart by area and containment. When the band has no
    // hole (Offset as large as the form) the inner path stays empty.
    void SetOuterPath(float Offset);
    void SetInnerPath(float Offset);

protected:
    std::unique_ptr<TGPGraphicsPath> FFormPath;
    std::unique_ptr<TGPGraphicsPath> FOuterPath;
    std::unique_ptr<TGPGraphicsPath> FInnerPath;
    TGPRectF FOuterRect;
    TGPRectF FInnerRect;
};

// Quadrant of a rotation choice: 0 for about 0°, 1 for 90°, 2 for 180°, 3 for −90°.
int AngleQuadrant(float Angle);

class TRahmenForm {
public:
    TRahmenForm(TFormBasis* Parent, TFormTyp Form);
    TRahmenForm(TFormBasis* Parent, const TRahmenForm& Source);
    TRahmenForm(TFormBasis* Parent, TReader& Reader);
    TRahmenForm(const TRahmenForm&) = delete;
    TRahmenForm& operator=(const TRahmenForm&) = delete;

    TFormTyp Form() const { return FForm; }
    void SetForm(TFormTyp Value);
    // The parameters of the polygon and star forms, of rounded corners and of bulged sides. A form that keeps a
    // set's starting values shares it with every such form (a layout of many form fields holds it once); the
    // accessors for changing give the form a set of its own first.
    TPolygonInfos& FormInfos();
    TRundungenInfos& Rundungen();
    TBuchtungenInfos& Buchtungen();
    const TPolygonInfos& FormInfos() const { return polygon(); }
    const TRundungenInfos& Rundungen() const { return rundungen(); }
    const TBuchtungenInfos& Buchtungen() const { return buchtungen(); }
    bool Alt6EckForm() const { return FAlt6EckForm; }
    void SetAlt6EckForm(bool Value);
    TFormBasis* Parent() const { return FParent; }

    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    void Copy(const TRahmenForm& Source);
    // Brings the corners, turn, sharpness, roundings and bulges into what the form panels offer for the form, as
    // Read does; readers of older records call it once they have set the values.
    void ClampStored();

    // Appends the outline of the current form fitted into FormRect; OuterRect sizes the slant of
    // parallelograms and trapezia. Boards, stripes and unknown values append nothing.
    void CreateFormPath(TGPGraphicsPath* Path, const TGPRectF& OuterRect, const TGPRectF& FormRect) const;

    // Fills the parent's form path for PathRect and its outer and inner paths with the band widths
    // DeltaO and DeltaI. The parent's paths must be empty (voided) beforehand.
    void CreateFormPaths(const TGPRectF& OutRect, const TGPRectF& PathRect, float DeltaO, float DeltaI);

    // One-path builders.
    void CreateRechteck(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateRoundRect(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateAchteck(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateOval(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateEllipse(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateRaute(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateSechseckH(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateSechseckV(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreatePolygon(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateStern(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateSternPoly(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateSternAbger(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateSternKonkav(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateStern3D(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateSternWeihn(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateKissen(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    void CreateZylinder(TGPGraphicsPath* Path, const TGPRectF& PathRect) const;
    // Resets Path first.
    void CreateKreuz(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& PathRect) const;
    void CreateParallel(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& PathRect) const;
    void CreateTrapez(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& PathRect) const;

    // Room the bulges of cushions and cylinders take inside Rect; other forms leave it.
    TGPRectF DeflateRect(const TGPRectF& Rect) const;
    TGPRectF DeflateRect(const TGPRectF& Rect, const TRahmenInfos* InnerFrame) const;
    float DeltaO(const TRahmenInfos* InnerFrame) const;
    float DeltaR(const TRahmenInfos* InnerFrame) const;
    float DeltaU(const TRahmenInfos* InnerFrame) const;
    float DeltaL(const TRahmenInfos* InnerFrame) const;
    float GapTop(const TRahmenInfos* Neighbor) const;
    float GapRight(const TRahmenInfos* Neighbor) const;
    float GapBottom(const TRahmenInfos* Neighbor) const;
    float GapLeft(const TRahmenInfos* Neighbor) const;

    bool IsBulged() const { return FForm == ftKissen || FForm == ftZylinder; }

private:
    const TPolygonInfos& polygon() const;
    const TRundungenInfos& rundungen() const;
    const TBuchtungenInfos& buchtungen() const;
    // A set of the form's own, reporting its changes to the form.
    std::unique_ptr<TPolygonInfos> makePolygon();
    std::unique_ptr<TRundungenInfos> makeRundungen();
    std::unique_ptr<TBuchtungenInfos> makeBuchtungen();
    void voidParent() const;
    float delta(float own, float inner, const TRahmenInfos* innerFrame) const;
    float gap(float own, float facing) const;

    TFormBasis* FParent;
    TFormTyp FForm = ftRechteck;
    // Null while the form keeps the starting values; once made, an own set stays (a form panel may hold it).
    std::unique_ptr<TPolygonInfos> FFormInfos;
    std::unique_ptr<TRundungenInfos> FRundungen;
    std::unique_ptr<TBuchtungenInfos> FBuchtungen;
    bool FAlt6EckForm = false;
};
