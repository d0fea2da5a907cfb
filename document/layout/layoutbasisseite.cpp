// A page of a layout: its areas, bleed sides and trim values.
#include "document/layout/layoutbasisseite.h"

#include "document/layout/layoutbasis.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

// Holds a page's fill, font, trim values and its pool of areas, and passes size and bleed
// questions on to the layout; without a layout, sizes are 0 and bleed calls leave their input
// unchanged. The pool's comparator orders areas by BereichTyp, so an index stands for a type only
// while the types present run from 0 without gaps. Defaults, image path removal, reading and
// writing handle the page's own values first and then the areas in pool order.
TLayoutBasisSeite::TLayoutBasisSeite(TLayoutBasis* Layout, TLayoutBlatt* Blatt, int Index, const QString& Name)
    : FLayout(Layout), FBlatt(Blatt), FIndex(Index), FName(Name),
      FFuellung(std::make_unique<TFillInfo>(false, frtReadFirst)), FFontInfo(std::make_unique<TFontInfo>()),
      FBereiche([](const TLayoutBereich* item,
                   const TLayoutBereich* key) { return int(item->BereichTyp()) - int(key->BereichTyp()); },
                nullptr, true, false)
{
}

TLayoutBasisSeite::~TLayoutBasisSeite() = default;

TBlattArt TLayoutBasisSeite::BlattArt() const
{
    return FBlatt ? FBlatt->BlattArt() : TBlattArt(0);
}

void TLayoutBasisSeite::AddBereich(TLayoutBereich* Bereich)
{
    // The comparator decides the position, so an added area can shift those behind it and an index
    // kept from before may then name another area.
    FBereiche.Add(Bereich);
}

TLayoutBereich* TLayoutBasisSeite::GetBereiche(int Bereich) const
{
    return Bereich >= 0 && Bereich < FBereiche.Count() ? FBereiche.Items(Bereich) : nullptr;
}

void TLayoutBasisSeite::SetBereiche(int Bereich, TLayoutBereich* Value)
{
    // Null is refused because the loops over the pool use each entry without a check. A refused
    // Value is neither stored nor freed, so the caller still owns it.
    if (!Value || Bereich < 0 || Bereich >= FBereiche.Count())
        return;
    delete FBereiche.Items(Bereich);
    FBereiche.SetItem(Bereich, Value);
}

void TLayoutBasisSeite::DelBereich(int Bereich)
{
    if (Bereich >= 0 && Bereich < FBereiche.Count())
        FBereiche.Delete(Bereich);
}

void TLayoutBasisSeite::FillBereiche(TStringObjects<TLayoutBereich>& Strings) const
{
    Strings.clear();
    // The entries carry pointers to areas the page owns, so the list must be refilled after an
    // area is deleted or replaced.
    for (int i = 0; i < FBereiche.Count(); ++i)
        Strings.append({FBereiche.Items(i)->Name(), FBereiche.Items(i)});
}

float TLayoutBasisSeite::GetBreite() const
{
    return FLayout ? FLayout->Breite() : 0;
}

float TLayoutBasisSeite::GetHoehe() const
{
    return FLayout ? FLayout->Hoehe() : 0;
}

float TLayoutBasisSeite::DruckBreite() const
{
    return FLayout ? FLayout->DruckBreite() : 0;
}

float TLayoutBasisSeite::DruckHoehe() const
{
    return FLayout ? FLayout->DruckHoehe() : 0;
}

float TLayoutBasisSeite::AddAnschnittBreite(float X, TAnschnSeiten Seiten) const
{
    return FLayout ? FLayout->AddAnschnittBreite(X, Seiten) : X;
}

float TLayoutBasisSeite::AddAnschnittHoehe(float Y, TAnschnSeiten Seiten) const
{
    return FLayout ? FLayout->AddAnschnittHoehe(Y, Seiten) : Y;
}

void TLayoutBasisSeite::AdjustOuterRect(TGPRectF& Rect, TAnschnSeiten Seiten) const
{
    if (FLayout)
        FLayout->AdjustOuterRect(Rect, Seiten);
}

void TLayoutBasisSeite::SetDefaultValues()
{
    FFuellung->Reset(bfVertM, 0xFF00FFFF, 0xFF0000FF, false);
    // While this flag is set, the Arial values below show only if there is no layout; otherwise
    // GetCurrentFontInfo returns the layout's font.
    FUseParentFont = true;
    FFontInfo->SetName(QStringLiteral("Arial"));
    FFontInfo->SetColor(0xFF000000);
    FFontInfo->SetSize(10);
    FFontInfo->SetStyle(TFontStyles());
    for (int i = 0; i < FBereiche.Count(); ++i)
        FBereiche.Items(i)->SetDefaultValues();
}

void TLayoutBasisSeite::SetFuellung(std::unique_ptr<TFillInfo> Value)
{
    // Refusing null keeps FFuellung set, which reading, writing and Assign rely on. A pointer
    // fetched earlier through Fuellung() is dangling after the swap.
    if (Value)
        FFuellung = std::move(Value);
}

void TLayoutBasisSeite::RemoveImagePathInfos()
{
    FFuellung->RemoveImagePathInfos();
    for (int i = 0; i < FBereiche.Count(); ++i)
        FBereiche.Items(i)->RemoveImagePathInfos();
}

// Copies the values only. FUseParentFont stays as it is, unlike in TLayoutBereich::SetFontInfo, so
// the font takes effect only once that flag is off.
void TLayoutBasisSeite::SetFontInfo(const TFontInfo* Value)
{
    FFontInfo->Assign(Value);
}

TFontInfo* TLayoutBasisSeite::GetCurrentFontInfo() const
{
    return FUseParentFont ? GetParentFontInfo() : FFontInfo.get();
}

TFontInfo* TLayoutBasisSeite::GetParentFontInfo() const
{
    return FLayout ? FLayout->FontInfo() : FFontInfo.get();
}

TLayoutBereich* TLayoutBasisSeite::GetBereich(float X, float Y) const
{
    // Edges count as inside, so a point on the shared edge of two areas matches both and the one
    // earlier in the pool wins. The test uses paint rectangles, so it depends on where
    // MoveToOffset or MoveBack last put the areas.
    for (int i = 0; i < FBereiche.Count(); ++i)
        if (FBereiche.Items(i)->PtIsInBereichRect(TGPPointF(X, Y)))
            return FBereiche.Items(i);
    // Going through GetBereiche makes an empty pool return null.
    return GetBereiche(0);
}

void TLayoutBasisSeite::SetBeschnitt(int L, int O, int R, int U)
{
    FBeschnittL = L;
    FBeschnittO = O;
    FBeschnittR = R;
    FBeschnittU = U;
}

void TLayoutBasisSeite::InsetAnschnitt(TGPRectF& Rect, TAnschnSeiten Seiten, bool Gedreht) const
{
    if (FLayout)
        FLayout->InsetAnschnitt(Rect, Seiten, Gedreht);
}

void TLayoutBasisSeite::_Read(TReader& Reader)
{
    // The order must match _Write field by field, since each part reads on from where the previous
    // one stopped.
    FFuellung->Read(Reader);
    FFontInfo->Read(Reader);
    FUseParentFont = Reader.ReadBoolean();
    for (int i = 0; i < FBereiche.Count(); ++i)
        FBereiche.Items(i)->_Read(Reader);
}

void TLayoutBasisSeite::_Write(TWriter& Writer)
{
    FFuellung->Write(Writer);
    FFontInfo->Write(Writer);
    Writer.WriteBoolean(FUseParentFont);
    for (int i = 0; i < FBereiche.Count(); ++i)
        FBereiche.Items(i)->_Write(Writer);
}

void TLayoutBasisSeite::Assign(const TLayoutBasisSeite& Source)
{
    FFuellung->Copy(Source.FFuellung.get());
    FFontInfo->Assign(Source.FFontInfo.get());
    FUseParentFont = Source.FUseParentFont;
    FFullRect = Source.FFullRect;
    FFillRect = Source.FFillRect;
}
