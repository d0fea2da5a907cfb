// Undo entries: their captures.
#include "document/undo/undoitems.h"

#include "document/docstate.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/layers/layer.h"

TUndoField::TUndoField(TUndoAction Aktion, const QString& Text, std::unique_ptr<TFeldBasis> Feld)
    : TUndoItem(Aktion, Text), FFeld(std::move(Feld))
{
    const TLayer* layer = FFeld ? FFeld->Layer() : nullptr;
    if (layer && TLayer::Exists(layer)) {
        FLayerID = layer->LayerID();
        FLayerIdx = layer->GetFeldIndex(FFeld.get());
    }
}

TUndoField::~TUndoField() = default;

TUndoFieldGroup::TUndoFieldGroup(TUndoAction Aktion, const QString& Text, const TFeldGruppe& Feld)
    : TUndoField(Aktion, Text, std::make_unique<TFeldGruppe>(&Feld))
{
    for (int i = 0; i < Feld.AnzFelder(false); ++i)
        AddField(Feld.GetFeld(i));
}

void TUndoFieldGroup::AddField(const TFeldBasis* Feld)
{
    if (auto item = MakeUndoField(FAction, QString(), Feld))
        FFelder.Add(item.release());
}

void TUndoGroup::AddField(const TFeldBasis* Feld)
{
    if (auto item = MakeUndoField(FAction, QString(), Feld))
        FFelder.Add(item.release());
}

std::unique_ptr<TUndoField> MakeUndoField(TUndoAction Aktion, const QString& Text, const TFeldBasis* Feld)
{
    if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld))
        return std::make_unique<TUndoFieldGroup>(Aktion, Text, *gruppe);
    if (Felder)
        if (auto clone = Felder->CloneFeld(Feld))
            return std::make_unique<TUndoField>(Aktion, Text, std::move(clone));
    return nullptr;
}

TUndoLayerFields::TUndoLayerFields(int SeitenID, const TLayer& Layer)
    : TUndoLayer(uaLayerFields, QStringLiteral("Ebene \"") + Layer.Name() + QStringLiteral("\": Objektreihenfolge geändert"),
                 SeitenID, Layer.LayerID())
{
    for (int i = 0; i < Layer.Count(); ++i)
        FFelder.append(Layer.GetFeld(i)->ID());
}

TUndoGline::TUndoGline(TUndoAction Aktion, int SeitenID, int OldAktID, std::unique_ptr<TFuehrungslinie> Linie)
    : TUndoItem(Aktion, QString()), FLinie(std::move(Linie)), FSeitenID(SeitenID), FOldAktID(OldAktID)
{
}

TUndoGline::TUndoGline(TUndoAction Aktion, const QString& Text, int SeitenID, std::unique_ptr<TFuehrungslinie> Linie)
    : TUndoItem(Aktion, Text), FLinie(std::move(Linie)), FSeitenID(SeitenID)
{
}

TUndoGline::~TUndoGline() = default;
