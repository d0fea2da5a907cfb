// Undo entries: their captures, captions and the restoring operations of field entries.
#include "document/undo/undoitems.h"

#include "document/docstate.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/layout/seitenpool.h"

#include <algorithm>

namespace {

QString quoted(const QString& Name)
{
    return u'"' + Name + u'"';
}

// The position of an ID in the answer is the field's index in the layer, so two answers compare
// equal only if the layer holds the same fields in the same order. RestoreLayers relies on this.
// An empty layer gives an empty list.
QList<int> fieldIDs(const TLayer& Layer)
{
    QList<int> ids;
    ids.reserve(Layer.Count());
    for (int i = 0; i < Layer.Count(); ++i)
        ids.append(Layer.GetFeld(i)->ID());
    return ids;
}

// The selected fields in layer order. Their places are lost in this list: with fields 4, 7 and 9
// of which 4 and 9 are selected, the answer is 4, 9.
QList<int> selectedIDs(const TLayer& Layer)
{
    QList<int> ids;
    for (int i = 0; i < Layer.Count(); ++i)
        if (Layer.GetFeld(i)->Selected())
            ids.append(Layer.GetFeld(i)->ID());
    return ids;
}

// The layout values alone: no sheets, so no pages join the page pool.
class TLayoutWerte : public TLayoutBasis {
public:
    explicit TLayoutWerte(const TLayoutBasis& Source) { TLayoutBasis::Assign(Source); }
    std::unique_ptr<TLayoutBasis> Clone() const override
    {
        // The cast picks the constructor that copies through Assign. Passing *this as it is would
        // select the class's own copy constructor instead.
        return std::make_unique<TLayoutWerte>(static_cast<const TLayoutBasis&>(*this));
    }
    // A values-only layout has no areas to hand out, so whoever asks must cope with null.
    TLayoutBereich* GetBereichAlt(int) const override { return nullptr; }
};

// Takes a field out of the field list and frees it (a group its members with it).
void deleteLive(TFeldBasis* Feld)
{
    if (Feld && Felder)
        Felder->Delete(Feld);
}

// Same size, turn and area: the picture of one fits the other wherever it stands in the area (an area lends its
// font and background to the fields that use them).
bool sameShape(const TFeldBasis& A, const TFeldBasis& B)
{
    // Areas are compared by address, so equal values in two different areas do not count. The
    // position is left out on purpose: a 100 x 50 field moved from 10 to 200 within its area still
    // matches, one widened to 101 does not.
    return A.Bereich() == B.Bereich() && A.Width() == B.Width() && A.Height() == B.Height()
           && A.FldAngle() == B.FldAngle() && A.RotBounds().Width == B.RotBounds().Width
           && A.RotBounds().Height == B.RotBounds().Height;
}

} // namespace

// The action alone decides the cast, and the casts are unchecked: an entry must carry only an
// action that belongs to its class. A group entry under one of the plain field actions still
// works, as TUndoFieldGroup derives from TUndoField.
QString UndoItemCaption(const TUndoItem& Item)
{
    switch (Item.Action()) {
    case uaFieldNew:
    case uaFieldChanged:
    case uaFieldDeleted: {
        const TFeldBasis* feld = static_cast<const TUndoField&>(Item).Feld();
        // Without a field the name is empty and the caption starts with the blank.
        return (feld ? feld->FeldName() : QString()) + u' ' + Item.Text();
    }
    case uaFldGroupNew:
    case uaFldGroupChanged:
    case uaFldGroupDeleted:
        // The count is filled in before the text is appended, so a percent sign in the text stays
        // as it is. Three members give "Gruppe (3 Objekte) " and then the text.
        return QStringLiteral("Gruppe (%1 Objekte)").arg(static_cast<const TUndoFieldGroup&>(Item).Count()) + u' '
               + Item.Text();
    case uaFldGroupGrouped: return QStringLiteral("Neues Gruppenobjekt");
    case uaFldGroupRemoved: return QStringLiteral("Gruppenobjekt aufgelöst");
    case uaSelGroupNew:
    case uaSelGroupChanged:
    case uaSelGroupDeleted: return QStringLiteral("Gruppe ") + Item.Text();
    case uaPageChanged: {
        const TLayoutBasisSeite* seite = static_cast<const TUndoPage&>(Item).Seite();
        return QStringLiteral("Änderungen ") + (seite ? seite->Name() : QString());
    }
    case uaRegionChanged: {
        const TLayoutBereich* bereich = static_cast<const TUndoRegion&>(Item).Bereich();
        return QStringLiteral("Änderungen ") + (bereich ? bereich->Name() : QString());
    }
    case uaGridChanged: return QStringLiteral("Gitterlinien/Raster verändert");
    case uaGuidelinesChanged: return QStringLiteral("Führungslinien verändert");
    case uaGuidelineNew: return QStringLiteral("Neue Führungslinie");
    case uaGuidelineChanged: return QStringLiteral("Führungslinie geändert (") + Item.Text() + u')';
    case uaGuidelineDeleted: return QStringLiteral("Führungslinie gelöscht");
    // Layer and layout entries arrive here: their constructors have already put the complete
    // caption into the text.
    default: return Item.Text();
    }
}

// --- Field entries

TUndoField::TUndoField(TUndoAction Aktion, const QString& Text, std::unique_ptr<TFeldBasis> Feld,
                       const TFeldBasis* Source)
    : TUndoItem(Aktion, Text), FFeld(std::move(Feld))
{
    // The generation is read from the live field, not from the copy in FFeld, because ChangeField
    // later compares it with the live field's generation. A value of 0 there means that no picture
    // can be reused.
    if (Source)
        FShowGeneration = Source->ShowGeneration();
    // The copy may refer to a layer that is gone, so Exists is asked before the pointer is
    // followed. The entry then keeps the ID and the index, which stay usable whatever happens to
    // the layer object.
    const TLayer* layer = FFeld ? FFeld->Layer() : nullptr;
    if (layer && TLayer::Exists(layer)) {
        FLayerID = layer->LayerID();
        FLayerIdx = layer->GetFeldIndex(FFeld.get());
    }
}

TUndoField::~TUndoField() = default;

// Writes the captured values back into the live field, which keeps its identity: pointers to it
// stay valid. Nothing happens if the field no longer exists. The live picture survives only if its
// generation and the shape are still those of the capture; otherwise the plain copy is made.
void TUndoField::ChangeField(TLayer* AktLayer) const
{
    TFeldBasis* feld = GetField();
    if (!feld)
        return;
    // Redrawing the picture is most of the cost of undoing a move of many fields. A group's picture is its
    // members', which its own copy of values drops.
    if (FShowGeneration != 0 && feld->ShowGeneration() == FShowGeneration && feld->FeldType() != ftGruppe
        && sameShape(*feld, *FFeld))
        feld->CopyValuesKeepingPicture(*FFeld);
    else
        feld->CopyValues(*FFeld);
    // Comes after the copying, so the layer handed in is the one that counts in either branch.
    feld->SetLayer(AktLayer);
}

// Puts a new field made from the captured copy into the field list. The entry keeps its own copy,
// so this can be done again later. The list takes over the new field, and the pointer returned is
// only borrowed.
TFeldBasis* TUndoField::CloneField() const
{
    if (!Felder)
        return nullptr;
    TFeldBasis* feld = Felder->CloneFeld(FFeld.get()).release();
    if (feld)
        Felder->Add(feld);
    return feld;
}

void TUndoField::DeleteField() const
{
    deleteLive(GetField());
}

// Entries hold no pointer to the live field but look it up by the ID that the copy shares with it.
// A field that was deleted and created again under the same ID is therefore found, and a missing
// one gives null.
TFeldBasis* TUndoField::GetField() const
{
    return Felder && FFeld ? Felder->Find(FFeld->ID()) : nullptr;
}

// The base keeps a copy of the group itself, and each member gets an entry of its own. A member
// that is a group becomes a TUndoFieldGroup through MakeUndoField, so nested groups are captured
// down to their last level.
TUndoFieldGroup::TUndoFieldGroup(TUndoAction Aktion, const QString& Text, const TFeldGruppe& Feld)
    : TUndoField(Aktion, Text, std::make_unique<TFeldGruppe>(&Feld), &Feld)
{
    for (int i = 0; i < Feld.AnzFelder(false); ++i)
        AddField(Feld.GetFeld(i));
}

void TUndoFieldGroup::AddField(const TFeldBasis* Feld)
{
    // Members carry the group's action. Without a field list no entry can be made for a plain
    // field, and it is left out.
    if (std::unique_ptr<TUndoField> entry = MakeUndoField(FAction, Feld))
        FFelder.Add(entry.release());
}

// The group's own values go first, then those of the members, all with the same layer. Each member
// decides for itself whether its picture can stay.
void TUndoFieldGroup::ChangeField(TLayer* AktLayer) const
{
    TUndoField::ChangeField(AktLayer);
    CopyFields(AktLayer);
}

TFeldBasis* TUndoFieldGroup::CloneField() const
{
    // The unchecked cast holds because the constructor always stores a TFeldGruppe as the captured
    // copy, and this is a clone of it.
    auto* gruppe = static_cast<TFeldGruppe*>(TUndoField::CloneField());
    if (gruppe)
        CloneFields(gruppe);
    return gruppe;
}

void TUndoFieldGroup::CloneFields(TFeldGruppe* Feld) const
{
    for (int i = 0; i < FFelder.Count(); ++i)
        if (TFeldBasis* member = FFelder.Items(i)->CloneField()) {
            // Both directions of the link are set: the member knows its group and the group lists
            // the member. The order is that of the capture.
            member->SetGruppe(Feld);
            Feld->AddFeld(member);
        }
}

void TUndoFieldGroup::CopyFields(TLayer* AktLayer) const
{
    for (int i = 0; i < FFelder.Count(); ++i)
        FFelder.Items(i)->ChangeField(AktLayer);
}

void TUndoFieldGroup::DeleteField() const
{
    // Members first, so the group no longer refers to them when it goes.
    if (auto* gruppe = dynamic_cast<TFeldGruppe*>(TUndoField::GetField()))
        gruppe->ClearFelder();
    // Each member goes through its own entry, so a nested group clears and deletes its members in
    // the same way before it goes itself.
    for (int i = 0; i < FFelder.Count(); ++i)
        FFelder.Items(i)->DeleteField();
    TUndoField::DeleteField();
}

// More than a lookup: the live group's member list is built again from the entries on every call.
// Members whose live field is gone are left out, so a group captured with three members, one of
// them deleted since, lists two afterwards. The answer is null if the ID leads to no field or to
// one that is no group.
TFeldBasis* TUndoFieldGroup::GetField() const
{
    auto* gruppe = dynamic_cast<TFeldGruppe*>(TUndoField::GetField());
    if (!gruppe)
        return nullptr;
    // Emptied first, or a second call would list the members twice.
    gruppe->ClearFelder();
    for (int i = 0; i < FFelder.Count(); ++i)
        if (TFeldBasis* member = FFelder.Items(i)->GetField()) {
            member->SetGruppe(gruppe);
            gruppe->AddFeld(member);
        }
    return gruppe;
}

// --- Lists of field entries

std::unique_ptr<TUndoField> MakeUndoField(TUndoAction Aktion, const TFeldBasis* Feld)
{
    // The class of the field decides, not the action, so callers can pass groups and plain fields
    // alike. This is also where the capture of nested groups recurses.
    if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld))
        return std::make_unique<TUndoFieldGroup>(Aktion, QString(), *gruppe);
    if (!Felder)
        return nullptr;
    // The field is passed twice: once cloned for its values, once live for the generation of its
    // picture.
    return std::make_unique<TUndoField>(Aktion, QString(), Felder->CloneFeld(Feld), Feld);
}

TUndoField* TUndoFieldList::AddField(const TFeldBasis* Feld)
{
    TUndoField* raw = MakeUndoField(FAction, Feld).release();
    if (raw)
        place(raw);
    return raw;
}

TUndoGroup::TUndoGroup(TUndoAction Aktion, const QString& Text, const QList<TFeldBasis*>& Gruppe)
    : TUndoFieldList(Aktion, Text)
{
    for (const TFeldBasis* feld : Gruppe)
        AddField(feld);
}

// Keeps the entries sorted by layer index, whatever order the fields were selected in. With 1, 4
// and 7 present, 5 goes in before the 7; an equal index goes in before the one already there.
// Walking the entries forwards thus meets lower layer places first.
void TUndoGroup::place(TUndoField* Entry)
{
    int index = 0;
    while (index < FFelder.Count() && FFelder.Items(index)->LayerIdx() < Entry->LayerIdx())
        ++index;
    FFelder.Insert(index, Entry);
}

// In this constructor Felder is the list passed in and hides the global field list, which
// MakeUndoField still uses. The name must not be taken for the global here.
TUndoFields::TUndoFields(TUndoAction Aktion, const QString& Text, const QList<TFeldBasis*>& Felder)
    : TUndoFieldList(Aktion, Text)
{
    for (const TFeldBasis* feld : Felder)
        AddField(feld);
}

// --- Layer entries

TUndoLayerNew::TUndoLayerNew(int SeitenID, const TLayer& Layer, const TLayer* OldAktLayer)
    : TUndoLayer(uaLayerNew, QStringLiteral("Ebene ") + quoted(Layer.Name()) + QStringLiteral(" neu"), SeitenID,
                 Layer.LayerID()),
      FLayerName(Layer.Name()), FOldAktLayer(OldAktLayer ? OldAktLayer->LayerID() : 0)
{
}

TUndoLayerChanged::TUndoLayerChanged(const QString& Text, int SeitenID, const TLayer& Layer)
    : TUndoLayer(uaLayerChanged, QStringLiteral("Ebene ") + quoted(Layer.Name()) + QStringLiteral(": ") + Text,
                 SeitenID, Layer.LayerID()),
      FLayerName(Layer.Name()), FSichtbar(Layer.Sichtbar()), FDruckbar(Layer.Druckbar())
{
}

// Takes the caption and page from Source but reads the name and both flags from Layer as they are
// now. Made before Source is written back, it holds exactly the values that this replaces.
TUndoLayerChanged::TUndoLayerChanged(const TUndoLayerChanged& Source, const TLayer& Layer)
    : TUndoLayer(uaLayerChanged, Source.Text(), Source.SeitenID(), Layer.LayerID()), FLayerName(Layer.Name()),
      FSichtbar(Layer.Sichtbar()), FDruckbar(Layer.Druckbar())
{
}

TUndoLayerFields::TUndoLayerFields(int SeitenID, const TLayer& Layer)
    : TUndoLayer(uaLayerFields,
                 QStringLiteral("Ebene ") + quoted(Layer.Name()) + QStringLiteral(": Objektreihenfolge geändert"),
                 SeitenID, Layer.LayerID()),
      FFelder(fieldIDs(Layer))
{
}

// Both layers are recorded with their complete order, not just the fields that moved, so each can
// be put back as it was at this moment.
TUndoLayerFldMoved::TUndoLayerFldMoved(int SeitenID, const TLayer& FromLayer, const TLayer& ToLayer)
    : TUndoLayer(uaLayerFldMoved,
                 QStringLiteral("Ebene ") + quoted(FromLayer.Name()) + QStringLiteral(": Objekte nach ")
                     + quoted(ToLayer.Name()) + QStringLiteral(" verschoben"),
                 SeitenID, FromLayer.LayerID()),
      FToLayerID(ToLayer.LayerID()), FSource(fieldIDs(FromLayer)), FTarget(fieldIDs(ToLayer))
{
}

// The entry belongs to the target layer; the source is only remembered by ID. It must be made
// after the duplication, while the selection in the source is still the one that was duplicated,
// because the copies are found by counting.
TUndoLayerFldCopied::TUndoLayerFldCopied(int SeitenID, const TLayer& FromLayer, const TLayer& ToLayer)
    : TUndoLayerFldCopied(QStringLiteral("Ebene ") + quoted(FromLayer.Name()) + QStringLiteral(": Objekte nach ")
                              + quoted(ToLayer.Name()) + QStringLiteral(" dupliziert"),
                          SeitenID, FromLayer.LayerID(), ToLayer.LayerID())
{
    // The duplication appended one copy per selected field of the source to the target.
    int copies = 0;
    for (int i = 0; i < FromLayer.Count(); ++i)
        if (FromLayer.GetFeld(i)->Selected())
            ++copies;
    // Takes the tail of the target: with 10 fields and 3 copies, the indexes 7 to 9. The lower
    // bound of 0 keeps the index valid if the target holds fewer fields than were counted.
    for (int i = std::max(0, ToLayer.Count() - copies); i < ToLayer.Count(); ++i)
        AddField(ToLayer.GetFeld(i));
}

TUndoLayerFldCopied::TUndoLayerFldCopied(const QString& Text, int SeitenID, int FromLayerID, int ToLayerID)
    : TUndoLayer(uaLayerFldCopied, Text, SeitenID, ToLayerID), FFromLayerID(FromLayerID)
{
}

TUndoField* TUndoLayerFldCopied::AddField(const TFeldBasis* Feld)
{
    TUndoField* raw = MakeUndoField(FAction, Feld).release();
    if (raw)
        FNeuFelder.Add(raw);
    return raw;
}

TUndoLayerMoved::TUndoLayerMoved(const TLayers& Layers, const TLayer& MovedLayer)
    : TUndoLayer(uaLayerMoved, QStringLiteral("Layer ") + quoted(MovedLayer.Name()) + QStringLiteral(" verschoben"),
                 Layers.SeitenID(), MovedLayer.LayerID())
{
    for (int i = 0; i < Layers.Count(); ++i)
        FLayer.append(Layers.GetLayer(i)->LayerID());
}

// The index and the values are read from the live layer, so the entry has to be made while the
// layer is still in Layers.
TUndoLayerRemoved::TUndoLayerRemoved(TUndoAction Aktion, const QString& Text, const TLayers& Layers,
                                     const TLayer& Layer)
    : TUndoLayer(Aktion, Text, Layers.SeitenID(), Layer.LayerID()), FName(Layer.Name()), FSichtbar(Layer.Sichtbar()),
      FDruckbar(Layer.Druckbar()), FLayerIdx(Layers.IndexOfLayer(&Layer))
{
}

TUndoLayerDeleted::TUndoLayerDeleted(const TLayers& Layers, const TLayer& Layer)
    : TUndoLayerRemoved(uaLayerDeleted,
                        QStringLiteral("Layer ") + quoted(Layer.Name()) + QStringLiteral(" inkl. Objekte gelöscht"),
                        Layers, Layer)
{
    // The fields go with the layer, so they are captured in full, in layer order; IDs alone would
    // leave nothing to create them from.
    for (int i = 0; i < Layer.Count(); ++i)
        AddField(Layer.GetFeld(i));
    FSelFelder = selectedIDs(Layer);
}

// Starts without fields and without a selection; the fields are added through AddField.
TUndoLayerDeleted::TUndoLayerDeleted(const QString& Text, const TLayers& Layers, const TLayer& Layer)
    : TUndoLayerRemoved(uaLayerDeleted, Text, Layers, Layer)
{
}

TUndoField* TUndoLayerDeleted::AddField(const TFeldBasis* Feld)
{
    TUndoField* raw = MakeUndoField(FAction, Feld).release();
    if (raw)
        FFelder.Add(raw);
    return raw;
}

// The fields live on in the other layer, so IDs are enough here. Both orders must be read before
// the fields move, or the source list would come out empty.
TUndoLayerDelMoved::TUndoLayerDelMoved(const TLayers& Layers, const TLayer& DelLayer, const TLayer& ToLayer)
    : TUndoLayerRemoved(uaLayerDelMoved,
                        QStringLiteral("Layer ") + quoted(DelLayer.Name())
                            + QStringLiteral(" gelöscht (Objekte verschoben)"),
                        Layers, DelLayer),
      FToLayerID(ToLayer.LayerID()), FSource(fieldIDs(DelLayer)), FTarget(fieldIDs(ToLayer))
{
    FSelFelder = selectedIDs(DelLayer);
}

// --- Layout, page, area, grid and guide-line entries

TUndoLayout::TUndoLayout(const QString& Text, const TLayoutBasis& Layout)
    : TUndoItem(uaLayoutChanged, Text), FLayout(std::make_unique<TLayoutWerte>(Layout))
{
    // Layouts are compared by address, here and for the fields below, so the constructor needs the
    // live layout: a copy of it would match no page and record neither orders nor places.
    for (int s = 0; s < SeitenPool.Count(); ++s) {
        const TLayoutSeite* seite = SeitenPool.GetSeite(s);
        if (seite->Layout() != &Layout || !seite->Layers())
            continue;
        for (int l = 0; l < seite->Layers()->Count(); ++l) {
            const TLayer* layer = seite->Layers()->GetLayer(l);
            FLayerOrders.append({seite->SeitenID(), layer->LayerID(), fieldIDs(*layer)});
        }
    }
    if (!Felder)
        return;
    for (int i = 0; i < Felder->Count(); ++i) {
        const TFeldBasis* feld = Felder->GetFeld(i);
        const TLayoutBereich* bereich = feld->Bereich();
        const TLayoutBasisSeite* seite = bereich ? bereich->Seite() : nullptr;
        if (!seite || seite->Layout() != &Layout)
            continue;
        // The depth counts the enclosing groups: 0 for a free field, 1 for a member, 2 for a
        // member of a group within a group. RestoreFelder uses it to set outer groups before inner
        // ones.
        int tiefe = 0;
        for (const TFeldBasis* g = feld->Gruppe(); g; g = g->Gruppe())
            ++tiefe;
        FFeldPlaetze.append({feld->ID(), seite->SeitenID(), bereich->BereichTyp(), feld->PosX(), feld->PosY(), tiefe});
    }
}

TUndoLayout::~TUndoLayout() = default;

// Pages and layers are found again by ID, and those that no longer exist are skipped. Fields
// within a group are not taken over one by one.
void TUndoLayout::RestoreLayers() const
{
    if (!Felder)
        return;
    for (const TLayerOrder& order : FLayerOrders) {
        const TLayoutSeite* seite = SeitenPool.FindSeite(order.SeitenID);
        TLayer* layer = seite && seite->Layers() ? seite->Layers()->Find(order.LayerID) : nullptr;
        if (!layer)
            continue;
        // Ascending places: each field lands where it was among those that stayed.
        for (int i = 0; i < order.IDs.size(); ++i)
            if (TFeldBasis* feld = Felder->Find(order.IDs[i]);
                feld && !feld->Gruppe() && TLayer::Listing(feld) != layer)
                layer->TakeFeld(feld, i);
        // Often nothing is left to do: if 5, 8, 9 was recorded and the layer held 5 and 9, taking
        // 8 at place 1 already restores the order. Sorting is only for fields that stayed but
        // changed places.
        if (fieldIDs(*layer) != order.IDs)
            layer->UpdateFelderSort(order.IDs);
    }
}

void TUndoLayout::RestoreFelder() const
{
    if (!Felder)
        return;
    int tiefste = 0;
    for (const TFeldPlatz& platz : FFeldPlaetze)
        tiefste = std::max(tiefste, platz.Tiefe);
    // Groups first: a group carries its members along, which then take their own places as they were.
    QList<TFeldBasis*> gesetzt;
    // One pass for each depth, from the outside in. Were a member placed before its group, the
    // group's later move would shift it away from its recorded position.
    for (int tiefe = 0; tiefe <= tiefste; ++tiefe)
        for (const TFeldPlatz& platz : FFeldPlaetze) {
            if (platz.Tiefe != tiefe)
                continue;
            TFeldBasis* feld = Felder->Find(platz.ID);
            const TLayoutSeite* seite = SeitenPool.FindSeite(platz.SeitenID);
            TLayoutBereich* bereich = seite ? seite->GetBereiche(platz.BereichTyp) : nullptr;
            // A field deleted since, or a page or area that is gone, only drops this one place;
            // the others are still restored.
            if (!feld || !bereich)
                continue;
            // The areas were just laid out anew; the fields measure themselves in their rectangles.
            bereich->MoveBack();
            feld->SetBereich(bereich);
            feld->SetPosX(platz.PosX);
            feld->SetPosY(platz.PosY);
            // Only collected here: the rectangles are calculated once every field has its area and
            // position again.
            gesetzt.append(feld);
        }
    // A field sized like its area takes the restored area's size.
    for (TFeldBasis* feld : std::as_const(gesetzt))
        feld->CalcWinRect();
}

TUndoPage::TUndoPage(TUndoAction Aktion, std::unique_ptr<TLayoutBasisSeite> Seite)
    : TUndoItem(Aktion, QString()), FSeite(std::move(Seite))
{
    // The index and BlattArt are kept beside the page copy. Without a page both members keep their
    // defaults.
    if (FSeite) {
        FSeitenIdx = FSeite->Index();
        FBlattArt = FSeite->BlattArt();
    }
}

TUndoPage::~TUndoPage() = default;

TUndoRegion::TUndoRegion(TUndoAction Aktion, std::unique_ptr<TLayoutBereich> Bereich)
    : TUndoItem(Aktion, QString()), FBereich(std::move(Bereich))
{
    // The area's page is only read here, for its index and BlattArt. The entry owns the area but
    // not that page.
    if (const TLayoutBasisSeite* seite = FBereich ? FBereich->Seite() : nullptr) {
        FSeitenIdx = seite->Index();
        FBlattArt = seite->BlattArt();
    }
}

TUndoRegion::~TUndoRegion() = default;

TUndoGrid::TUndoGrid(int SeitenID, std::unique_ptr<TGitter> Gitter)
    : TUndoItem(uaGridChanged, QString()), FGitter(std::move(Gitter)), FSeitenID(SeitenID)
{
}

TUndoGrid::~TUndoGrid() = default;

TUndoGuidelines::TUndoGuidelines(int SeitenID, std::unique_ptr<TFuehrungslinien> Linien)
    : TUndoItem(uaGuidelinesChanged, QString()), FLinien(std::move(Linien)), FSeitenID(SeitenID)
{
}

TUndoGuidelines::~TUndoGuidelines() = default;

// The text stays empty, which suits the captions of new and deleted lines, as they do not use it.
// The caption of a changed line puts the text in brackets, and for that the constructor below
// takes one.
TUndoGline::TUndoGline(TUndoAction Aktion, int SeitenID, int OldAktID, std::unique_ptr<TFuehrungslinie> Linie)
    : TUndoItem(Aktion, QString()), FLinie(std::move(Linie)), FSeitenID(SeitenID), FOldAktID(OldAktID)
{
}

TUndoGline::TUndoGline(TUndoAction Aktion, const QString& Text, int SeitenID, std::unique_ptr<TFuehrungslinie> Linie)
    : TUndoItem(Aktion, Text), FLinie(std::move(Linie)), FSeitenID(SeitenID)
{
}

TUndoGline::~TUndoGline() = default;
