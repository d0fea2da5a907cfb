// The page of the layout window: its layers, snap grid and guide lines, and their records.
#include "document/layout/layoutseite.h"

#include "document/docstate.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/seitenpool.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

// Gives a page its layers, snap grid and guide lines and moves them to and from the file. A page
// built by the public constructor joins SeitenPool and gets all three parts; a page from Clone has
// none of them and stays out of the pool, which is why the methods test the pointers first.
// ReadLayer and WriteLayer handle the layers apart from _Read and _Write, and each pair must keep
// the same order in the stream.
TLayoutSeite* AktSeite = nullptr;

TLayoutSeite::TLayoutSeite(TPreviewBasis* Preview, TLayoutBasis* Layout, TLayoutBlatt* Blatt, int Index,
                           const QString& Name)
    : TLayoutBasisSeite(Layout, Blatt, Index, Name), FPreview(Preview)
{
    // The pool sets the page ID, which the layer list below is built with, so this comes first.
    SeitenPool.AddSeite(this);
    FInPool = true;
    FLayers = LayersClass(this, SeitenID(), FPreview);
    FLayers->ActivateLayer(FLayers->Empty());
    FGitter = std::make_unique<TGitter>(TLayoutSeite::GitterSichtbar());
    FFLinien = std::make_unique<TFuehrungslinien>(Preview);
}

TLayoutSeite::TLayoutSeite(TBare, const TLayoutSeite& Source)
    : TLayoutBasisSeite(Source.Layout(), Source.Blatt(), Source.Index(), Source.Name()), FPreview(Source.FPreview)
{
}

TLayoutSeite::~TLayoutSeite()
{
    if (FInPool)
        SeitenPool.DelSeite(this);
    if (AktSeite == this)
        AktSeite = nullptr;
    FLayers.reset();
    FGitter.reset();
    FFLinien.reset();
}

std::unique_ptr<TLayoutBasisSeite> TLayoutSeite::Clone() const
{
    // make_unique cannot reach the protected constructor, hence the plain new.
    std::unique_ptr<TLayoutSeite> seite(new TLayoutSeite(TBare{}, *this));
    seite->Assign(*this);
    return seite;
}

int TLayoutSeite::AnzLayer() const
{
    return FLayers ? FLayers->Count() : 0;
}

void TLayoutSeite::Clear()
{
    EmptyLayer();
    if (FGitter)
        FGitter->Clear();
    if (FFLinien)
        FFLinien->Clear();
}

void TLayoutSeite::EmptyLayer()
{
    if (!FLayers)
        return;
    FLayers->ActivateLayer(FLayers->Empty());
    if (FLayers.get() == AktLayers)
        FLayers->ShowLayers();
}

void TLayoutSeite::DelFelder()
{
    if (FLayers)
        FLayers->DelFelder();
}

void TLayoutSeite::MoveFelderTo(TLayer* Layer)
{
    if (FLayers)
        FLayers->MoveFelderTo(Layer);
}

void TLayoutSeite::_Write(TWriter& Writer)
{
    if (FGitter && FFLinien) {
        FGitter->Write(Writer);
        FFLinien->Write(Writer);
    }
    TLayoutBasisSeite::_Write(Writer);
}

void TLayoutSeite::_Read(TReader& Reader)
{
    if (FileVersion > 27 && FGitter && FFLinien) {
        FGitter->Read(Reader);
        FFLinien->Read(Reader);
    }
    TLayoutBasisSeite::_Read(Reader);
}

void TLayoutSeite::WriteLayer(TWriter& Writer)
{
    if (!FLayers)
        return;
    FLayers->Write(Writer);
    const TLayer* akt = FLayers->AktLayer();
    // 0 lies below the valid IDs, which start at 1, so on reading it leads to the fallback layer.
    Writer.WriteInteger(int32_t(akt ? akt->LayerID() : 0));
}

void TLayoutSeite::ReadLayer(TReader& Reader)
{
    if (!FLayers)
        return;
    FLayers->Read(Reader);
    // The ID follows the layer block in the stream, so it is read even when the block turned out
    // empty.
    const int aktID = Reader.ReadInteger();
    // A page always has an active layer: a damaged block must not leave it without one.
    if (FLayers->Count() == 0)
        FLayers->Empty();
    TLayer* akt = FLayers->Find(aktID);
    // GetLayer(0) has a layer to return because an empty list was refilled above.
    FLayers->ActivateLayer(akt ? akt : FLayers->GetLayer(0));
}
