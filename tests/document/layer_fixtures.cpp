// Test stand-ins for the field list, the object overview and the layer frames.
#include "tests/document/layer_fixtures.h"

#include "document/docstate.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/inspektortree.h"
#include "document/layers/layer.h"
#include "foundation/errors.h"
#include "foundation/filer.h"

#include <algorithm>
#include <stdexcept>

namespace doctest {

void OldTextFeld::_Read(TReader& Reader)
{
    TestFeld::_Read(Reader);
    FText = Reader.ReadString();
}

// Takes ownership of the raw pointer. A field with a positive ID keeps it and lifts FLastID: after
// a field with ID 10, the next one without an ID gets 11. Duplicate IDs are not checked.
void TestFelder::Add(TFeldBasis* Feld)
{
    // The list takes over the group's members too, and adds them before the group itself, so a
    // nested group is unpacked by the recursion.
    if (auto* gruppe = dynamic_cast<TFeldGruppe*>(Feld))
        for (std::unique_ptr<TFeldBasis>& member : gruppe->TakeOwnedFelder())
            Add(member.release());
    if (Feld->ID() <= 0)
        Feld->SetID(++FLastID);
    else
        FLastID = std::max(FLastID, Feld->ID());
    FList.emplace_back(Feld);
}

void TestFelder::Delete(TFeldBasis* Feld)
{
    for (auto it = FList.begin(); it != FList.end(); ++it)
        if (it->get() == Feld) {
            // The field leaves the list before it is deleted, so Find and Contains no longer see
            // it meanwhile. The erase invalidates the iterator, hence the return straight after.
            std::unique_ptr<TFeldBasis> owned = std::move(*it);
            FList.erase(it);
            ++Deleted;
            TFeldBasis::Delete(std::move(owned));
            return;
        }
}

// Hands the field to the caller alive, without its overview node and without counting it in
// Deleted. A field that is not in the list gives null.
std::unique_ptr<TFeldBasis> TestFelder::Remove(TFeldBasis* Feld)
{
    for (auto it = FList.begin(); it != FList.end(); ++it)
        if (it->get() == Feld) {
            std::unique_ptr<TFeldBasis> owned = std::move(*it);
            FList.erase(it);
            owned->DeleteInspektorNode();
            return owned;
        }
    return nullptr;
}

TFeldBasis* TestFelder::Find(int ID) const
{
    for (const auto& feld : FList)
        if (feld->ID() == ID)
            return feld.get();
    return nullptr;
}

std::unique_ptr<TFeldBasis> TestFelder::CopyFeld(const TFeldBasis* Feld, float DeltaX, float DeltaY)
{
    if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld))
        return std::make_unique<TFeldGruppe>(gruppe, DeltaX, DeltaY);
    if (const auto* test = dynamic_cast<const TestFeld*>(Feld)) {
        auto copy = std::make_unique<TestFeld>(test, DeltaX, DeltaY);
        copy->FColor = test->FColor;
        return copy;
    }
    return nullptr;
}

// Unlike CopyFeld this does not answer null for an unknown class: such a field becomes a plain
// TestFeld, without colour or image flag taken over.
std::unique_ptr<TFeldBasis> TestFelder::CloneFeld(const TFeldBasis* Feld)
{
    if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld))
        return std::make_unique<TFeldGruppe>(gruppe);
    auto clone = std::make_unique<TestFeld>(Feld);
    if (const auto* test = dynamic_cast<const TestFeld*>(Feld)) {
        clone->FColor = test->FColor;
        clone->FHasImage = test->FHasImage;
    }
    return clone;
}

std::unique_ptr<TFeldBasis> TestFelder::CreateFeld(int FldID)
{
    std::unique_ptr<TestFeld> feld;
    if (FldID == FeldStreamID(ftGruppe))
        return std::make_unique<TFeldGruppe>(static_cast<TPreviewBasis*>(nullptr));
    if (FldID == FeldStreamID(ftText))
        feld = std::make_unique<OldTextFeld>(nullptr, nullptr, 0, 0);
    else if (FldID == FeldStreamID(ftFlaeche) || FldID == FeldStreamID(ftGrafik) || FldID == FeldStreamID(ftObjekt))
        feld = std::make_unique<TestFeld>(nullptr, nullptr, 0, 0);
    else
        throw EReadError(UnbekannterFeldtypText());
    // Turns the stream ID back into the type, as 0xFF02 gives type 3. Groups have already returned
    // above.
    feld->SetFeldType(TFeldType(FldID - 0xFF00 + 1));
    return feld;
}

TInspektorNodeBasis* TestFelder::GetTypeNode(TFeldType FeldType)
{
    if (FeldType == ftKeins)
        return nullptr;
    // A reference to the stored slot, so the node made below is kept there and later calls for the
    // type return the same one.
    TInspektorNodeBasis*& node = InspektorTypNode(FeldType);
    if (!node)
        node = InsertTypeNode(FeldTypName(FeldType), int(FeldType), FeldTypImg16Idx(FeldType));
    return node;
}

void TestFelder::ReadGrafik(TFeldBasis& Feld, TReader& Reader)
{
    // Reading the value also moves the reader past it; only its size is kept.
    ExtraData.append({Feld.FeldType(), int(Reader.ReadBinary().size())});
}

void TestFelder::ReadObject(TFeldBasis& Feld, TReader& Reader)
{
    ExtraData.append({Feld.FeldType(), int(Reader.ReadBinary().size())});
}

std::unique_ptr<TFeldBasis> TestFelder::CreateMengenText(const TFeldBasis& TextFeld)
{
    const QString text = TextFeld.GetText(0, false);
    if (!text.startsWith(QStringLiteral("Menge")))
        return nullptr;
    auto feld = std::make_unique<TestFeld>(&TextFeld);
    feld->SetFeldType(ftMengenText);
    feld->FText = text;
    return feld;
}

void TestFelder::ClearList()
{
    FClearing = true;
    // Goes from the back, so a group is deleted before the members Add put in front of it. Testing
    // for empty each round holds no iterator across a deletion.
    while (!FList.empty()) {
        std::unique_ptr<TFeldBasis> feld = std::move(FList.back());
        FList.pop_back();
        TFeldBasis::Delete(std::move(feld));
    }
    FClearing = false;
}

TInspektorNodeBasis* TestInspektor::InsertTopNode(int Index)
{
    auto node = std::make_unique<TestNode>();
    // The node takes itself out by address; the erase destroys it, as Top owns it.
    node->RemoveFromTree = [this](TestNode* n) {
        std::erase_if(Top, [n](const std::unique_ptr<TestNode>& p) { return p.get() == n; });
    };
    TestNode* raw = node.get();
    Top.insert(Top.begin() + Index, std::move(node));
    return raw;
}

void TestInspektor::PlaceLayerFrame(TLayerFrameBasis& Frame, int TopPos)
{
    // A frame placed again is dropped first, so it is listed once, with its latest position.
    RemoveLayerFrame(Frame);
    Placed.append({&Frame, TopPos});
}

void TestInspektor::RemoveLayerFrame(TLayerFrameBasis& Frame)
{
    Placed.removeIf([&](const QPair<TLayerFrameBasis*, int>& p) { return p.first == &Frame; });
}

QStringList TestInspektor::TopTexts() const
{
    QStringList texts;
    for (const auto& node : Top)
        texts << node->Text;
    return texts;
}

void TestFrame::SetLayer(TLayer* L)
{
    Layer = L;
    FHeight = L->FrameHeight();
}

void TestEditHelper::ChangeField(TFeldBasis* Feld)
{
    if (IsInSelBuffer(Feld))
        DelSelBuffer(Feld);
    else
        AddSelBuffer(Feld, false);
}

void TestEditHelper::ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip)
{
    LastDx = dx;
    LastDy = dy;
    CaptureSeen = (AktGitter && AktGitter->Einfangen) || (AktFuehrungslinien && AktFuehrungslinien->Einfangen());
    // The values seen are noted before the failure, but no undo step is recorded and no field
    // moves. Fail stays set until the test resets it.
    if (Fail)
        throw std::runtime_error("change failed");
    // Recorded before the move, so that the step holds the old positions.
    if (Undo && UndoRedo)
        UndoRedo->AddUndoChanged(QStringLiteral("verschoben"), FSelBuffer, true);
    for (TFeldBasis* feld : FSelBuffer)
        feld->ChangePos(dx, dy, CanFlip);
}

void TestEditHelper::ChangeSize(float dx, float dy, bool Undo)
{
    LastDx = dx;
    LastDy = dy;
    CaptureSeen = (AktGitter && AktGitter->Einfangen) || (AktFuehrungslinien && AktFuehrungslinien->Einfangen());
    if (Fail)
        throw std::runtime_error("change failed");
    for (TFeldBasis* feld : FSelBuffer) {
        feld->SetWidth(feld->Width() + dx);
        feld->SetHeight(feld->Height() + dy);
    }
}

void TestEditHelper::SelectFields(std::initializer_list<TFeldBasis*> Fields)
{
    bool first = true;
    for (TFeldBasis* feld : Fields) {
        // Only the first field asks for clearing; the others join it. An empty list leaves the
        // selection as it was.
        AddSelBuffer(feld, first);
        first = false;
    }
    AktFeld = GetAktFeld();
}

void TestEditHelper::ClearSelBuffer()
{
    TEditHelper::ClearSelBuffer();
    // The marks are taken off while the buffer still lists the fields.
    for (TFeldBasis* feld : FSelBuffer)
        feld->SetSelected(false);
    FSelBuffer.clear();
}

// The guard member is built before this body runs, so it comes ahead of the globals being replaced
// here.
LayerEnv::LayerEnv(bool WithOverview)
{
    Felder = &felder;
    UndoRedo = &undo;
    EditHelper = &helper;
    FrmFeldInspektor = WithOverview ? &inspektor : nullptr;
    SetLayerFrameFactory([] { return std::make_unique<TestFrame>(); });
}

LayerEnv::~LayerEnv()
{
    // The fields go while the overview, undo manager and helper still exist and are installed; the
    // list's own destructor then finds nothing left.
    felder.ClearList();
    ResetTypNodes();
    SetLayerFrameFactory(nullptr);
}

// The list owns the field; the returned pointer is valid until the field is deleted there. It is
// not put in any layer.
TestFeld* LayerEnv::Field(TLayoutBereich* Bereich, float X, float Y, float W, float H)
{
    TestFeld* feld = PlacedField(Bereich, nullptr, X, Y, W, H).release();
    felder.Add(feld);
    return feld;
}

} // namespace doctest
