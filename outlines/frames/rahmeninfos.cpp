// Frame line set: nested lines drawn along the form, the rectangles inside them, cached paths and the stream.
#include "outlines/frames/rahmeninfos.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

namespace {

// Files up to this version stored only the lines, in their older layout.
constexpr int LastVersionWithoutForm = 32;

TGPRectF inset(const TGPRectF& rect, float d)
{
    return DeflateRectF(rect, d, d);
}

} // namespace

// Passing this as Parent is safe for the TFormBasis part, which is complete before FForm is built.
// The other constructors delegate here, so when one of their bodies throws, the destructor still
// runs and frees what was added.
TRahmenInfos::TRahmenInfos(TFormTyp Form) : FForm(std::make_unique<TRahmenForm>(this, Form)) {}

TRahmenInfos::TRahmenInfos(TFormTyp Form, TARGB Farbe, float Dicke) : TRahmenInfos(Form)
{
    Add(Farbe, Dicke, 0);
}

TRahmenInfos::TRahmenInfos(TARGB Farbe, float Dicke, float Abstand) : TRahmenInfos(ftRechteck)
{
    Add(Farbe, Dicke, Abstand);
}

TRahmenInfos::TRahmenInfos(TFormTyp Form, TARGB Farbe, float Dicke, float Abstand, float Oben, float Rechts,
                           float Unten, float Links)
    : TRahmenInfos(Form)
{
    Add(Farbe, Dicke, Abstand);
    // The accessor for changing is called here, so the form gets a set of bulges of its own
    // instead of the shared starting values.
    TBuchtungenInfos& b = FForm->Buchtungen();
    b.SetBuchtungO(Oben);
    b.SetBuchtungR(Rechts);
    b.SetBuchtungU(Unten);
    b.SetBuchtungL(Links);
}

TRahmenInfos::TRahmenInfos(TRLEckenTyp Typ, TARGB Farbe, float Dicke, float Abstand, float Delta)
    : TRahmenInfos(ftRechteck)
{
    Add(Typ, Farbe, Dicke, Abstand, Delta);
}

TRahmenInfos::TRahmenInfos(TReader& Reader) : TRahmenInfos(ftRechteck)
{
    Read(Reader);
}

// The base starts with empty paths, since TFormBasis cannot be copied. No form is made here; Copy
// creates it from the source's form.
TRahmenInfos::TRahmenInfos(const TRahmenInfos& Source) : TFormBasis()
{
    Copy(Source);
}

TRahmenInfos::~TRahmenInfos()
{
    // Lines and form are released in this order while the base, with its cached paths, still
    // exists; both were given this object as their parent.
    FLinien.Clear();
    FForm.reset();
}

int TRahmenInfos::Add(TRLinienInfo* Linie)
{
    return FLinien.Add(Linie);
}

int TRahmenInfos::Add(TARGB Farbe, float Dicke, float Abstand)
{
    return Add(new TRLinienInfo(this, Farbe, Dicke, Abstand));
}

int TRahmenInfos::Add(TRLEckenTyp Typ, TARGB Farbe, float Dicke, float Abstand, float Delta)
{
    return Add(new TRLinienInfo(this, Typ, Farbe, Dicke, Abstand, Delta));
}

void TRahmenInfos::Insert(int Idx, TRLinienInfo* Linie)
{
    // Holds the line until the list has accepted it, so a throwing Insert does not leak it.
    std::unique_ptr<TRLinienInfo> owned(Linie);
    FLinien.Insert(Idx, Linie);
    owned.release();
}

void TRahmenInfos::Delete(int& Idx)
{
    FLinien.Delete(Idx);
    // Keeps the caller's index on an existing line: deleting index 2 of three lines gives 1, and
    // deleting the only line gives -1.
    if (Idx >= FLinien.Count())
        Idx = FLinien.Count() - 1;
}

void TRahmenInfos::MoveLinie(int FromIdx, int ToIdx)
{
    FLinien.Move(FromIdx, ToIdx);
}

void TRahmenInfos::Copy(const TRahmenInfos& Source)
{
    // A set that already has a form keeps the object and takes over its values, so pointers to
    // that form stay valid. Only the copy constructor's path needs a new one.
    if (FForm)
        FForm->Copy(*Source.FForm);
    else
        FForm = std::make_unique<TRahmenForm>(this, *Source.FForm);
    FLinienAnz = Source.FLinienAnz;
    FLinien.Clear();
    for (TRLinienInfo* line : Source.FLinien.List()) {
        auto copy = std::make_unique<TRLinienInfo>(*line);
        // The copy must belong to this set, not to the one it was taken from.
        copy->SetParent(this);
        FLinien.Add(copy.release());
    }
    // The cached paths still describe the former form and lines.
    VoidPaths();
}

void TRahmenInfos::Read(TReader& Reader)
{
    // Records from version 33 on start with the form and the visibility flag. Older ones go
    // straight to the line count; for them the form is switched to its old hexagon variant and the
    // lines are shown.
    if (FileVersion > LastVersionWithoutForm) {
        FForm->Read(Reader);
        FLinienAnz = Reader.ReadBoolean();
    } else {
        FForm->SetAlt6EckForm(true);
        FLinienAnz = true;
    }
    const int count = Reader.ReadInteger();
    FLinien.Clear();
    // Each line is read before it is kept, so a count larger than the stream ends in a read error.
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<TRLinienInfo>(this, Reader);
        FLinien.Add(line.release());
    }
    VoidPaths();
}

void TRahmenInfos::Write(TWriter& Writer) const
{
    // The order must match what Read expects from the newer layout: form, flag, count, lines.
    FForm->Write(Writer);
    Writer.WriteBoolean(FLinienAnz);
    Writer.WriteInteger(int32_t(FLinien.Count()));
    for (const TRLinienInfo* line : FLinien.List())
        line->Write(Writer);
}

float TRahmenInfos::sumBreite(int count) const
{
    // Adds up the outermost lines only. A count beyond the list is cut to its length, and 0 gives
    // 0.
    float sum = 0;
    for (int i = 0; i < count && i < FLinien.Count(); ++i)
        sum += FLinien.Items(i)->Breite();
    return sum;
}

float TRahmenInfos::Breite() const
{
    return FLinienAnz ? sumBreite(FLinien.Count()) : 0;
}

TGPRectF TRahmenInfos::GetOuterRect(const TGPRectF& OutRect) const
{
    if (!FLinienAnz || !hasLines())
        return OutRect;
    return inset(OutRect, First()->Dicke() / 2);
}

TGPRectF TRahmenInfos::GetInnerRect(const TGPRectF& OutRect, bool WithLines) const
{
    return GetInnerRect(OutRect, nullptr, WithLines);
}

TGPRectF TRahmenInfos::GetInnerRect(const TGPRectF& OutRect, const TRahmenInfos* InnerFrame, bool WithLines) const
{
    float o = 0;
    // Of the last line's width, its Abstand less half its thickness is given back. With widths
    // adding up to 10, an Abstand of 3 and a thickness of 2, o is 10 - (3 - 1) = 8.
    if (FLinienAnz && WithLines && hasLines())
        o = sumBreite(Count()) - (Last()->Abstand() - Last()->Dicke() / 2);
    const TGPRectF rect = inset(OutRect, o);
    if (FForm->Form() == ftRechteck)
        return rect;
    return FForm->DeflateRect(rect, InnerFrame);
}

void TRahmenInfos::AdjustWidth(TGPRectF& InnerRect) const
{
    if (FForm->Form() != ftRoundRect && FForm->Form() != ftAchteck)
        return;
    const TRundungenInfos& r = Form().Rundungen();
    // Only the two upper corners count. With a rounding of 8, d is 2; if both corners are set, X
    // grows by 2 and Width shrinks by 4.
    const float d = (r.RundungG() ? r.RundungA() : r.RundungH()) / 4;
    if (r.EckeUL()) {
        InnerRect.X += d;
        InnerRect.Width -= d;
    }
    if (r.EckeUR())
        InnerRect.Width -= d;
}

float TRahmenInfos::AusbuchtungO() const
{
    // Inward bulges, stored as negative values, count as 0, as do forms without bulges. Reading
    // goes through Form(), because FForm->Buchtungen() would pick the accessor for changing even
    // in this const method.
    return FForm->IsBulged() ? std::max(Form().Buchtungen().BuchtungO(), 0.0f) : 0;
}

float TRahmenInfos::AusbuchtungR() const
{
    return FForm->IsBulged() ? std::max(Form().Buchtungen().BuchtungR(), 0.0f) : 0;
}

float TRahmenInfos::AusbuchtungU() const
{
    return FForm->IsBulged() ? std::max(Form().Buchtungen().BuchtungU(), 0.0f) : 0;
}

float TRahmenInfos::AusbuchtungL() const
{
    return FForm->IsBulged() ? std::max(Form().Buchtungen().BuchtungL(), 0.0f) : 0;
}

TGPGraphicsPath* TRahmenInfos::GetOuterPath(const TGPRectF& OutRect, bool Clear)
{
    if (Clear)
        FOuterPath.reset();
    // The cache does not remember its rectangle. A caller with a different OutRect must pass Clear
    // or void the paths first, or it gets the old outline.
    if (FOuterPath)
        return FOuterPath.get();
    TGPGraphicsPath* path = GetOuterPath();
    // Without lines the path stays empty, but it exists and counts as cached from then on.
    if (!hasLines())
        return path;
    if (FForm->Form() != ftRechteck)
        FForm->CreateFormPath(path, OutRect, inset(OutRect, First()->Dicke() / 2));
    else
        First()->CreateClippingPath(path, OutRect);
    return path;
}

TGPGraphicsPath* TRahmenInfos::GetOuterPath(const TGPRectF& OutRect, TGPRectF& OuterRect, bool Clear)
{
    TGPGraphicsPath* path = GetOuterPath(OutRect, Clear);
    OuterRect = FLinienAnz ? inset(OutRect, sumBreite(Count())) : OutRect;
    return path;
}

TGPGraphicsPath* TRahmenInfos::GetInnerPath(const TGPRectF& OutRect, bool Clear)
{
    if (Clear)
        FInnerPath.reset();
    if (!FInnerPath)
        MakeInnerPath(OutRect, Clear);
    return GetInnerPath();
}

TGPGraphicsPath* TRahmenInfos::GetInnerPath(const TGPRectF& OutRect, TGPRectF& InnerRect, bool Clear)
{
    if (Clear)
        FInnerPath.reset();
    if (!FInnerPath)
        InnerRect = MakeInnerPath(OutRect, Clear);
    return GetInnerPath();
}

TGPRectF TRahmenInfos::MakeInnerPath(const TGPRectF& OutRect, bool Clear)
{
    // With at most one line, or with lines hidden, inner and outer outline are the same, so the
    // outer path is copied. Clear then also rebuilds the outer path.
    if (!FLinienAnz || Count() <= 1) {
        const TGPGraphicsPath copy(*GetOuterPath(OutRect, Clear));
        *GetInnerPath() = copy;
        return OutRect;
    }
    const TRLinienInfo* last = Last();
    // The last line lies inside the widths of all lines before it. With widths 4, 3 and 2, r is
    // OutRect moved in by 7.
    const TGPRectF r = inset(OutRect, sumBreite(Count() - 1));
    TGPGraphicsPath* path = GetInnerPath();
    // CreateFormPath appends, so an outline already held must be emptied first.
    path->Reset();
    if (FForm->Form() != ftRechteck)
        FForm->CreateFormPath(path, r, inset(r, last->Dicke() / 2));
    else
        last->CreateClippingPath(path, r);
    return inset(r, last->Breite());
}

void TRahmenInfos::MakeFormPath(const TGPRectF& OutRect)
{
    // Builds the path through the middle of the first line's stroke, from which the drawing of
    // non-rectangular forms starts. The outer path is overwritten with a copy, so a later
    // GetOuterPath without Clear returns this outline.
    TGPGraphicsPath* form = GetFormPath();
    form->Reset();
    if (hasLines()) {
        const TGPRectF rect = inset(OutRect, First()->Dicke() / 2);
        if (FForm->Form() != ftRechteck)
            FForm->CreateFormPath(form, OutRect, rect);
        else
            First()->CreateFramePath(form, rect, First()->Delta());
    }
    *GetOuterPath() = *form;
}

void TRahmenInfos::Clip(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!hasLines())
        return;
    if (!FFormPath)
        MakeFormPath(OutRect);
    // Intersecting can only narrow the clip already set on Graphics. Hidden lines clip too, since
    // only their existence is checked.
    Graphics->SetClip(FFormPath.get(), CombineModeIntersect);
}

void TRahmenInfos::paintLines(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear)
{
    if (Clear)
        FFormPath.reset();
    FOuterRect = OutRect;
    if (!FLinienAnz || !hasLines()) {
        FInnerRect = OutRect;
        return;
    }
    if (!FFormPath)
        MakeFormPath(OutRect);
    // Rectangles draw each line in its own shrinking rectangle, so corner types can differ per
    // line. GetFillRect has no effect on them.
    if (FForm->Form() == ftRechteck) {
        FInnerRect = paintRectLines(Graphics, OutRect);
        return;
    }
    // The offset is carried from line to line, so the list must run from the outermost line
    // inwards.
    float offset = 0;
    for (const TRLinienInfo* line : FLinien.List())
        line->DrawPath(Graphics, FFormPath.get(), offset);
    if (GetFillRect)
        offset -= Last()->Abstand() - Last()->Dicke() / 2;
    FInnerRect = inset(OutRect, offset);
}

TGPRectF TRahmenInfos::paintRectLines(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TGPRectF r = OutRect;
    for (const TRLinienInfo* line : FLinien.List()) {
        // Once the lines have used up the rectangle, those further in have no room either.
        if (r.Width > 0 && r.Height > 0)
            paintRectLine(Graphics, *line, r);
        // Each line takes its width from all sides: with widths 4 and 3 in a rectangle 100 wide,
        // the second line gets 92, and 86 remain.
        r = inset(r, line->Breite());
    }
    return r;
}

void TRahmenInfos::paintRectLine(TMyGraphics* Graphics, const TRLinienInfo& Line, const TGPRectF& R)
{
    if (Line.Typ() == rletKonvexKreis1) {
        // Lines and whole circles: drawn as a path the circles would be cut open.
        const float D = Line.Delta();
        // The straight lines run level with the circle centres and end where the circles begin.
        // For R from 0 to 100 and D of 10, the top line lies at y 5 from x 10 to 90, and the first
        // circle fills 0 to 10.
        const TGPRectF a = inset(R, D / 2), b = inset(R, D);
        const TGPPen* pen = Line.LinePen();
        Graphics->DrawLine(pen, b.X, a.Y, b.Right(), a.Y);
        Graphics->DrawLine(pen, a.Right(), b.Y, a.Right(), b.Bottom());
        Graphics->DrawLine(pen, b.Right(), a.Bottom(), b.X, a.Bottom());
        Graphics->DrawLine(pen, a.X, b.Bottom(), a.X, b.Y);
        Graphics->DrawEllipse(pen, R.X, R.Y, D, D);
        Graphics->DrawEllipse(pen, R.Right() - D, R.Y, D, D);
        Graphics->DrawEllipse(pen, R.X, R.Bottom() - D, D, D);
        Graphics->DrawEllipse(pen, R.Right() - D, R.Bottom() - D, D, D);
    } else {
        Line.Draw(Graphics, R);
    }
    if (Line.Typ() == rletKonkavEcke3 || Line.Typ() == rletKonkavRund4)
        Line.DrawCornerMarks(Graphics, R);
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool GetFillRect, bool Clear)
{
    paintLines(Graphics, OutRect, GetFillRect, Clear);
    // paintLines has only taken off the lines; the bulges of cushions and cylinders come off here.
    if (FForm->Form() != ftRechteck)
        FInnerRect = FForm->DeflateRect(FInnerRect);
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TGPRectF& InnerRect, bool GetFillRect,
                        bool Clear)
{
    Draw(Graphics, OutRect, GetFillRect, Clear);
    InnerRect = FInnerRect;
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, const TRahmenInfos* InnerFrame,
                        TGPRectF& InnerRect, bool GetFillRect, bool Clear)
{
    paintLines(Graphics, OutRect, GetFillRect, Clear);
    InnerRect = FInnerRect;
    // Here the bulge room depends on the inner frame, so it is taken from the caller's rectangle
    // alone; FInnerRect keeps the value without it.
    if (FForm->Form() != ftRechteck)
        InnerRect = FForm->DeflateRect(InnerRect, InnerFrame);
}

void TRahmenInfos::Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path)
{
    if (!Path || !hasLines())
        return;
    // The pen is shared, so it must be set right before drawing. Only the first line's colour and
    // thickness are used, always solid.
    SetSharedPen(First()->Farbe(), First()->Dicke(), DashStyleSolid);
    Graphics->DrawPath(SharedPen(), Path);
}
