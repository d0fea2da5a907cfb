// One sheet kind of a layout: its pages in order.
#include "document/layout/layoutblatt.h"

#include "document/layout/layoutbasisseite.h"

TLayoutBlatt::TLayoutBlatt(TLayoutBasis* Layout, TBlattArt BlattArt) : FBlattArt(BlattArt) {}

TLayoutBlatt::~TLayoutBlatt()
{
    // Pages go one by one, each slot emptied before its page is freed.
    for (auto& seite : FSeiten)
        seite.reset();
}

void TLayoutBlatt::AddSeite(std::unique_ptr<TLayoutBasisSeite> Seite)
{
    FSeiten.push_back(std::move(Seite));
}

TLayoutBasisSeite* TLayoutBlatt::Seite(int Index) const
{
    return Index >= 0 && Index < int(FSeiten.size()) ? FSeiten[size_t(Index)].get() : nullptr;
}

TLayoutBereich* TLayoutBlatt::GetBereich(int Bereich) const
{
    const TLayoutBasisSeite* seite = Seite(0);
    return seite ? seite->GetBereiche(Bereich) : nullptr;
}
