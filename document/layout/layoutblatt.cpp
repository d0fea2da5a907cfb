// One sheet kind of a layout: its pages in order.
#include "document/layout/layoutblatt.h"

#include "document/layout/layoutbasisseite.h"
#include "foundation/errors.h"

#include <algorithm>

// Owns the pages of one sheet in a vector and passes page work such as reading, writing and
// setting defaults on to them in order. Pages come in through AddSeite and leave by DelSeite,
// which hands ownership back to the caller, or by ClearSeiten, which frees them. A page's place in
// the vector is the index that Seite takes, so DelSeite renumbers the rest after a removal.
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
    if (Index < 0 || Index >= int(FSeiten.size()))
        throw EListError(errmsg::IndexOutOfBounds(), Index);
    return FSeiten[size_t(Index)].get();
}

TLayoutBereich* TLayoutBlatt::GetBereich(int Bereich) const
{
    return FSeiten.empty() ? nullptr : FSeiten.front()->GetBereiche(Bereich);
}

void TLayoutBlatt::DelSeite(TLayoutBasisSeite* Seite)
{
    const auto it = std::find_if(FSeiten.begin(), FSeiten.end(), [Seite](const auto& s) { return s.get() == Seite; });
    if (!Seite || it == FSeiten.end())
        return;
    (void)it->release(); // the caller owns the page from now on
    // The slot is already empty, so erase closes the gap without freeing the page.
    FSeiten.erase(it);
    for (size_t i = 0; i < FSeiten.size(); ++i)
        FSeiten[i]->SetIndex(int(i));
}

void TLayoutBlatt::ClearSeiten(int FromIdx, TLayer* CopyToLayer)
{
    // A negative start must become 0 here: cast to size_t it would be huge and no page would be
    // cleared.
    FromIdx = std::max(FromIdx, 0);
    for (size_t i = size_t(FromIdx); i < FSeiten.size(); ++i) {
        if (CopyToLayer)
            FSeiten[i]->MoveFelderTo(CopyToLayer);
        else
            FSeiten[i]->DelFelder();
        FSeiten[i].reset();
    }
    // Without this test a start beyond the end would make resize add empty slots, 2 of them for 3
    // pages and FromIdx 5.
    if (size_t(FromIdx) < FSeiten.size())
        FSeiten.resize(size_t(FromIdx));
}

int TLayoutBlatt::AnzAlleLayer() const
{
    int anz = 0;
    for (const auto& seite : FSeiten)
        anz += seite->AnzLayer();
    return anz;
}

void TLayoutBlatt::Reset()
{
    SetDefaultValues();
}

void TLayoutBlatt::ReadLayer(TReader& Reader)
{
    for (const auto& seite : FSeiten)
        seite->ReadLayer(Reader);
}

void TLayoutBlatt::WriteLayer(TWriter& Writer)
{
    for (const auto& seite : FSeiten)
        seite->WriteLayer(Writer);
}

void TLayoutBlatt::RemoveImagePathInfos()
{
    for (const auto& seite : FSeiten)
        seite->RemoveImagePathInfos();
}

void TLayoutBlatt::SetDefaultValues()
{
    for (const auto& seite : FSeiten)
        seite->SetDefaultValues();
}
