// The program's field list: its field classes, conversion, area changes and mail-merge refresh.
#include "fields/felder/fwkfelder.h"

#include "document/docstate.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutblatt.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldtext.h"
#include "foundation/zentral.h"
#include "texteffects/textinfo.h"

TFWKFelder::TFWKFelder(TPreviewBasis* Preview) : TFelder(Preview) {}

std::unique_ptr<TFeldBasis> TFWKFelder::CreateMengenText(const TFeldBasis& TextFeld)
{
    const auto* text = dynamic_cast<const TFeldText*>(&TextFeld);
    if (!text || !text->HatMengenText())
        return nullptr;
    auto mengenText = std::make_unique<TFeldMengenText>(*text, text->MengenText(), text->TextInfo()->AlignmentV());
    mengenText->SetID(text->ID());
    return mengenText;
}

void TFWKFelder::ChangeBereich(TKartenArt KartenArt)
{
    const auto* karte = dynamic_cast<const TLayoutKarte*>(Layout);
    if (!karte)
        return;
    QSet<const TFeldBasis*> moved;
    for (int i = 0; i < Count(); ++i) {
        TFeldBasis* feld = GetFeld(i);
        const auto* bereich = dynamic_cast<const TFWKBereich*>(feld->Bereich());
        if (!bereich)
            continue;
        TFWKBereich* neu = karte->GetBereich(bereich->SeitenTyp(), KartenArt);
        if (neu && neu != bereich) {
            feld->SetBereich(neu);
            feld->UpdateInspektorNode();
            moved.insert(feld);
        }
    }
    // A panel of the new kind may lie on the other page of the sheet: its fields follow it into that page's
    // layers, or the new kind would neither show nor print them.
    if (!moved.isEmpty())
        for (int i = 0; i < karte->Blatt()->SeitenCount(); ++i)
            karte->GetSeite(i)->Layers()->MoveToAreaPages(moved);
}

void TFWKFelder::MoveIntoBereiche()
{
    // The shift along one axis that brings [From, From + Extent) into [AreaFrom, AreaFrom + AreaExtent).
    const auto shift = [](float From, float Extent, float AreaFrom, float AreaExtent) {
        if (From < AreaFrom || Extent > AreaExtent)
            return AreaFrom - From;
        if (From + Extent > AreaFrom + AreaExtent)
            return AreaFrom + AreaExtent - (From + Extent);
        return 0.0f;
    };
    for (int i = 0; i < Count(); ++i) {
        TFeldBasis* feld = GetFeld(i);
        TLayoutBereich* bereich = feld->Bereich();
        // A group's members go with it.
        if (!bereich || feld->Gruppe())
            continue;
        // The area was laid out anew: the field measures itself in its new rectangle.
        bereich->MoveBack();
        feld->CalcWinRect();
        const TGPRectF r = feld->RotBounds();
        const TGPRectF& a = bereich->BereichRect();
        const float dx = shift(r.X, r.Width, a.X, a.Width);
        const float dy = shift(r.Y, r.Height, a.Y, a.Height);
        if (dx != 0)
            feld->SetAbsPosX(feld->AbsPosX() + dx);
        if (dy != 0)
            feld->SetAbsPosY(feld->AbsPosY() + dy);
    }
}

void TFWKFelder::ResetSerienTexte()
{
    for (int i = 0; i < Count(); ++i)
        GetFeld(i)->UpdateSDInfos();
}

TFelder* GetFelder()
{
    return dynamic_cast<TFelder*>(Felder);
}

TLayer* CurrentLayer()
{
    return GetAktLayer();
}

// ---- page sets

namespace {

bool inSeiten(const TFeldBasis* Feld, TSeiten Seiten)
{
    const auto* bereich = dynamic_cast<const TFWKBereich*>(Feld->Bereich());
    return bereich && Seiten.Contains(bereich->SeitenTyp());
}

} // namespace

bool IsHitInSeiten(const TFeldBasis& Feld, int X, int Y, TSeiten Seiten)
{
    return inSeiten(&Feld, Seiten) && Feld.IsHit(X, Y);
}

TFeldBasis* IsHitInSeiten(TLayer& Layer, int X, int Y, TSeiten Seiten, TFeldBasis* AktFeld)
{
    return Layer.IsHit(
        X, Y, [Seiten](const TFeldBasis* f) { return inSeiten(f, Seiten); }, AktFeld);
}

void PaintMarksInSeiten(TLayer& Layer, TLayoutCanvas& Canvas, TSeiten Seiten, bool Drehen)
{
    Layer.PaintMarks(
        Canvas, [Seiten](const TFeldBasis* f) { return inSeiten(f, Seiten); }, Drehen);
}
