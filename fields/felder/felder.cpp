// The field list: registration by ID, lookup, creation, cloning and copying, fields per area and page, broadcasts,
// layers and the overview's group nodes.
#include "fields/felder/felder.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fieldbase/fieldholders.h"
#include "document/layers/inspektortree.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/objectids.h"
#include "drawing/images/membilder.h"
#include "foundation/errors.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Sets the clearing flag for the time fields are freed wholesale, and resets it when an exception passes. The
// picture pool's switch goes with it: pictures released then are freed with the layout, so none is written to
// its cache file.
class TClearingScope {
public:
    explicit TClearingScope(bool& Flag) : FFlag(Flag), FOld(Flag), FOldPool(PicturePoolClearing())
    {
        FFlag = true;
        SetPicturePoolClearing(true);
    }
    ~TClearingScope()
    {
        FFlag = FOld;
        SetPicturePoolClearing(FOldPool);
    }
    TClearingScope(const TClearingScope&) = delete;
    TClearingScope& operator=(const TClearingScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
    bool FOldPool;
};

bool onSeite(const TFeldBasis* Feld, int SeitenIndex)
{
    const TLayoutBasisSeite* seite = Feld->Seite();
    return seite && seite->Index() == SeitenIndex;
}

bool onBereich(const TFeldBasis* Feld, TBereichTyp Bereich)
{
    return Feld->Bereich() && Feld->Bereich()->BereichTyp() == Bereich;
}

} // namespace

TFelder::TFelder(TPreviewBasis* Preview) : FPreview(Preview)
{
    RegisterFeldKlassen(FKlassen);
}

TFelder::~TFelder()
{
    ClearList();
}

// --- The list

void TFelder::insertSorted(std::unique_ptr<TFeldBasis> Feld)
{
    const int id = Feld->ID();
    auto at = std::upper_bound(FObjekte.begin(), FObjekte.end(), id,
                               [](int key, const std::unique_ptr<TFeldBasis>& f) { return key < f->ID(); });
    FObjekte.insert(at, std::move(Feld));
}

std::unique_ptr<TFeldBasis> TFelder::takeOut(const TFeldBasis* Feld)
{
    auto it = std::find_if(FObjekte.begin(), FObjekte.end(), [Feld](const auto& f) { return f.get() == Feld; });
    if (it == FObjekte.end())
        return nullptr;
    // Whoever still holds it lets go while it is whole.
    TellFieldLeaving(*this, it->get());
    std::unique_ptr<TFeldBasis> owned = std::move(*it);
    FObjekte.erase(it);
    return owned;
}

void TFelder::Add(TFeldBasis* Feld)
{
    // A field is listed once, whoever adds it again.
    if (!Feld || (Feld->ID() > 0 && Find(Feld->ID()) == Feld))
        return;
    // A group copied or cut keeps its members until it joins the list; they join first, so they are numbered
    // before it, as the members of a group read from an old file are.
    if (auto* gruppe = dynamic_cast<TFeldGruppe*>(Feld))
        for (std::unique_ptr<TFeldBasis>& member : gruppe->TakeOwnedFelder())
            Add(member.release());
    if (Feld->ID() <= 0)
        Feld->SetID(GetNextID());
    insertSorted(std::unique_ptr<TFeldBasis>(Feld));
}

int TFelder::GetNextID() const
{
    return NextObjectID(Count(), [this](int Index) { return FObjekte[size_t(Index)]->ID(); });
}

TFeldBasis* TFelder::Find(int ID) const
{
    auto it = std::lower_bound(FObjekte.begin(), FObjekte.end(), ID,
                               [](const std::unique_ptr<TFeldBasis>& f, int key) { return f->ID() < key; });
    return it != FObjekte.end() && (*it)->ID() == ID ? it->get() : nullptr;
}

std::unique_ptr<TFeldBasis> TFelder::FindAndRemove(int ID)
{
    return takeOut(Find(ID));
}

std::unique_ptr<TFeldBasis> TFelder::Remove(TFeldBasis* Feld)
{
    if (!Feld)
        return nullptr;
    if (Feld->InspektorNode())
        Feld->DeleteInspektorNode();
    return takeOut(Feld);
}

void TFelder::Delete(TFeldBasis* Feld)
{
    if (!Feld)
        return;
    // A group goes with its members, and theirs: gathered level by level and deleted members first, each group
    // emptied before it goes, so that no call nests in another however deep a damaged layout nests its groups.
    std::vector<TFeldBasis*> order{Feld};
    std::unordered_set<const TFeldBasis*> seen{Feld};
    for (size_t i = 0; i < order.size(); ++i)
        if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(order[i]))
            for (int k = 0; k < gruppe->AnzFelder(false); ++k)
                if (TFeldBasis* member = gruppe->GetFeld(k); member && seen.insert(member).second)
                    order.push_back(member);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TFeldBasis* feld = *it;
        if (auto* gruppe = dynamic_cast<TFeldGruppe*>(feld))
            gruppe->ClearFelder();
        if (feld->InspektorNode())
            feld->DeleteInspektorNode();
        if (std::unique_ptr<TFeldBasis> owned = takeOut(feld))
            TFeldBasis::Delete(std::move(owned));
    }
}

void TFelder::ClearList()
{
    TClearingScope clearing(FClearing);
    if (!FObjekte.empty())
        TellFieldLeaving(*this, nullptr);
    // Nodes first, so that no field is freed while the tree still points at it.
    for (const auto& feld : FObjekte)
        feld->DeleteInspektorNode();
    while (!FObjekte.empty()) {
        std::unique_ptr<TFeldBasis> feld = std::move(FObjekte.back());
        FObjekte.pop_back();
        feld.reset();
    }
    FRenumbered.clear();
}

// --- Creating, cloning, copying

std::unique_ptr<TFeldBasis> TFelder::CreateFeld(int FldID)
{
    const TFeldKlasse* klasse = FKlassen.FindStreamID(FldID);
    if (!klasse)
        throw EReadError(UnbekannterFeldtypText());
    return klasse->Create(FPreview);
}

std::unique_ptr<TFeldBasis> TFelder::CloneFeld(const TFeldBasis* Feld)
{
    const TFeldKlasse* klasse = Feld ? FKlassen.Find(Feld->FeldType()) : nullptr;
    return klasse ? klasse->Clone(*Feld) : nullptr;
}

std::unique_ptr<TFeldBasis> TFelder::CopyFeld(const TFeldBasis* Feld, float DeltaX, float DeltaY)
{
    const TFeldKlasse* klasse = Feld ? FKlassen.Find(Feld->FeldType()) : nullptr;
    return klasse ? klasse->Copy(*Feld, DeltaX, DeltaY) : nullptr;
}

TFeldBasis* TFelder::CloneAndAddFeld(const TFeldBasis* Feld)
{
    std::unique_ptr<TFeldBasis> clone = CloneFeld(Feld);
    TFeldBasis* result = clone.get();
    if (clone)
        Add(clone.release());
    return result;
}

std::unique_ptr<TFeldBasis> TFelder::CreateMengenText(const TFeldBasis&)
{
    return nullptr;
}

void TFelder::ConvertFeld(std::unique_ptr<TFeldBasis>& Feld)
{
    if (!Feld || Feld->FeldType() != ftText)
        return;
    if (std::unique_ptr<TFeldBasis> mengenText = CreateMengenText(*Feld)) {
        mengenText->SetID(Feld->ID());
        Feld = std::move(mengenText);
    }
}

// --- Fields per area and page

bool TFelder::FelderAufBereich(TBereichTyp Bereich) const
{
    return std::any_of(FObjekte.begin(), FObjekte.end(),
                       [Bereich](const auto& f) { return onBereich(f.get(), Bereich); });
}

bool TFelder::FelderAufSeite(int SeitenIndex) const
{
    return std::any_of(FObjekte.begin(), FObjekte.end(),
                       [SeitenIndex](const auto& f) { return onSeite(f.get(), SeitenIndex); });
}

bool TFelder::FelderAufSeite(const TLayoutBasisSeite* Seite) const
{
    return Seite && FelderAufSeite(Seite->Index());
}

QList<TFeldBasis*> TFelder::GetFelderAufBereich(TBereichTyp Bereich) const
{
    QList<TFeldBasis*> result;
    for (const auto& feld : FObjekte)
        if (onBereich(feld.get(), Bereich))
            result.append(feld.get());
    return result;
}

QList<TFeldBasis*> TFelder::GetFelderAufSeite(int SeitenIndex) const
{
    QList<TFeldBasis*> result;
    for (const auto& feld : FObjekte)
        if (onSeite(feld.get(), SeitenIndex))
            result.append(feld.get());
    return result;
}

QList<TFeldBasis*> TFelder::GetFelderAufSeite(const TLayoutBasisSeite* Seite) const
{
    return Seite ? GetFelderAufSeite(Seite->Index()) : QList<TFeldBasis*>();
}

template <typename Pred>
void TFelder::deleteWhere(Pred pred)
{
    QList<TFeldBasis*> victims;
    for (const auto& feld : FObjekte)
        if (pred(feld.get()))
            victims.append(feld.get());
    // A group deletes its members itself, whatever their IDs: each field goes once, through its outermost group.
    // Decided before anything is freed, so no freed field is looked at.
    QList<TFeldBasis*> outermost;
    for (TFeldBasis* feld : victims) {
        TFeldBasis* gruppe = feld->Gruppe();
        while (gruppe && !victims.contains(gruppe))
            gruppe = gruppe->Gruppe();
        if (!gruppe)
            outermost.append(feld);
    }
    for (qsizetype i = outermost.size() - 1; i >= 0; --i)
        Delete(outermost[i]);
}

void TFelder::DeleteAufBereich(TBereichTyp Bereich)
{
    deleteWhere([Bereich](const TFeldBasis* f) { return onBereich(f, Bereich); });
}

void TFelder::DeleteAufSeite(int SeitenIndex)
{
    deleteWhere([SeitenIndex](const TFeldBasis* f) { return onSeite(f, SeitenIndex); });
}

void TFelder::DeleteAufSeite(const TLayoutBasisSeite* Seite)
{
    if (Seite)
        DeleteAufSeite(Seite->Index());
}

// --- Broadcasts

void TFelder::RemoveImagePathInfos()
{
    for (const auto& feld : FObjekte)
        feld->RemoveImagePathInfos();
}

void TFelder::ResetTextChars()
{
    for (const auto& feld : FObjekte)
        feld->ResetTextChars();
}

void TFelder::UpdateGruppen()
{
    for (const auto& feld : FObjekte)
        feld->UpdateGruppenFelder();
    // Groups nested deeper than grouping makes them are damage; their depth would cost every paint and change.
    for (const auto& feld : FObjekte)
        if (!feld->Gruppe() && TFeldGruppe::Nesting(feld.get()) > TFeldGruppe::MaxNesting)
            throw EReadError(errmsg::ReadError());
}

void TFelder::UpdateUsedResources()
{
    for (const auto& feld : FObjekte)
        feld->UpdateUsedResources();
}

bool TFelder::UseDatenquelle() const
{
    return std::any_of(FObjekte.begin(), FObjekte.end(), [](const auto& f) { return f->UseDatenquelle(); });
}

// --- Layers and overview

void TFelder::AddToLayer(TFeldBasis* Feld)
{
    TLayer* layer = nullptr;
    if (const auto* seite = dynamic_cast<const TLayoutSeite*>(Feld->Seite()))
        layer = seite->Layers() ? seite->Layers()->AktLayer() : nullptr;
    if (!layer)
        layer = GetAktLayer();
    if (layer)
        layer->AddFeld(Feld, nullptr);
}

void TFelder::PlaceUnlisted()
{
    for (int id : FRenumbered) {
        TFeldBasis* feld = Find(id);
        if (feld && !feld->Gruppe() && !TLayer::IsListed(feld))
            AddToLayer(feld);
    }
}

TInspektorNodeBasis* TFelder::GetTypeNode(TFeldType FeldType)
{
    const TFeldTypeNode& info = FeldTypNode(FeldType);
    if (!info.Caption)
        return nullptr;
    TInspektorNodeBasis*& node = InspektorTypNode(FeldType);
    if (!node)
        node = InsertTypeNode(QString::fromUtf16(info.Caption), info.Order, info.Image);
    return node;
}
