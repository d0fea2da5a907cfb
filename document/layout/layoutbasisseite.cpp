// A page of a layout: its areas, bleed sides and trim values.
#include "document/layout/layoutbasisseite.h"

#include "document/layout/layoutbasis.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"

TLayoutBasisSeite::TLayoutBasisSeite(TLayoutBasis* Layout, TLayoutBlatt* Blatt, int Index, const QString& Name)
    : FLayout(Layout),
      FBlatt(Blatt),
      FIndex(Index),
      FName(Name),
      FFuellung(std::make_unique<TFillInfo>(false, frtReadFirst)),
      FFontInfo(std::make_unique<TFontInfo>()),
      FBereiche([](const TLayoutBereich* item, const TLayoutBereich* key) {
                    return int(item->BereichTyp()) - int(key->BereichTyp());
                },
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
    FBereiche.Add(Bereich);
}

TLayoutBereich* TLayoutBasisSeite::GetBereiche(int Bereich) const
{
    return Bereich >= 0 && Bereich < FBereiche.Count() ? FBereiche.Items(Bereich) : nullptr;
}

TLayoutBereich* TLayoutBasisSeite::GetBereich(float X, float Y) const
{
    for (int i = 0; i < FBereiche.Count(); ++i)
        if (FBereiche.Items(i)->PtIsInBereichRect(TGPPointF(X, Y)))
            return FBereiche.Items(i);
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
