// Test stand-ins for the field list, the object overview and the layer frames, and a scope that installs them.
#pragma once

#include "tests/document/document_fixtures.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/feldinspektor.h"
#include "document/fieldbase/felderbasis.h"
#include "document/layers/layerframe.h"
#include "document/undo/undoredo.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace doctest {

// A text field of an old layout: its record ends with its text.
class OldTextFeld : public TestFeld {
public:
    using TestFeld::TestFeld;
    void _Read(TReader& Reader) override;
};

// The program's field list: owns the fields, gives IDs, copies and clones TestFeld and groups, and reads the
// extra data of old members (a binary value each).
class TestFelder : public TFelderBasis {
public:
    ~TestFelder() override { ClearList(); }

    void Add(TFeldBasis* Feld) override;
    void Delete(TFeldBasis* Feld) override;
    std::unique_ptr<TFeldBasis> Remove(TFeldBasis* Feld) override;
    TFeldBasis* Find(int ID) const override;
    int Count() const override { return int(FList.size()); }
    TFeldBasis* GetFeld(int Index) const override { return FList.at(size_t(Index)).get(); }
    std::unique_ptr<TFeldBasis> CopyFeld(const TFeldBasis* Feld, float DeltaX, float DeltaY) override;
    std::unique_ptr<TFeldBasis> CloneFeld(const TFeldBasis* Feld) override;
    // Groups, text (OldTextFeld), area, graphic and object fields (TestFeld of that type).
    std::unique_ptr<TFeldBasis> CreateFeld(int FldID) override;
    bool Clearing() const override { return FClearing; }
    TInspektorNodeBasis* GetTypeNode(TFeldType FeldType) override;
    void ReadGrafik(TFeldBasis& Feld, TReader& Reader) override;
    void ReadObject(TFeldBasis& Feld, TReader& Reader) override;
    // A text starting with "Menge" is a quantity text.
    std::unique_ptr<TFeldBasis> CreateMengenText(const TFeldBasis& TextFeld) override;

    // Deletes every field with the clearing flag set.
    void ClearList();
    // Compares addresses only: the field may already be deleted.
    bool Contains(const TFeldBasis* Feld) const
    {
        return std::any_of(FList.begin(), FList.end(), [Feld](const auto& own) { return own.get() == Feld; });
    }

    int Deleted = 0;
    QList<QPair<TFeldType, int>> ExtraData; // field type and byte count of every old extra value read

private:
    std::vector<std::unique_ptr<TFeldBasis>> FList;
    int FLastID = 0;
    bool FClearing = false;
};

// The object overview: a tree of TestNode and the placed layer frames.
class TestInspektor : public TFeldInspektorBasis {
public:
    int TopNodeCount() const override { return int(Top.size()); }
    TInspektorNodeBasis* TopNode(int Index) const override { return Top.at(size_t(Index)).get(); }
    TInspektorNodeBasis* InsertTopNode(int Index) override;
    void ClearTree() override { Top.clear(); }
    void BeginTreeUpdate() override { ++Updates; }
    void EndTreeUpdate() override {}
    void RepaintTree() override { ++Repaints; }
    void PlaceLayerFrame(TLayerFrameBasis& Frame, int TopPos) override;
    void RemoveLayerFrame(TLayerFrameBasis& Frame) override;
    void ScrollLayerFrameInView(TLayerFrameBasis& Frame) override { Scrolled = &Frame; }

    // The type names of the top-level nodes in order.
    QStringList TopTexts() const;

    std::vector<std::unique_ptr<TestNode>> Top;
    QList<QPair<TLayerFrameBasis*, int>> Placed;
    TLayerFrameBasis* Scrolled = nullptr;
    int Updates = 0;
    int Repaints = 0;
};

class TestFrame : public TLayerFrameBasis {
public:
    void SetLayer(TLayer* L) override;
    bool Active() const override { return FActive; }
    void SetActive(bool Value) override { FActive = Value; }
    int Height() const override { return FHeight; }
    void ListChanged() override { ++ListChanges; }
    void UpdateFrame() override { ++FrameUpdates; }

    TLayer* Layer = nullptr;
    bool FActive = false;
    int FHeight = 0;
    int ListChanges = 0;
    int FrameUpdates = 0;
};

// The program's edit helper as far as the tests need it: clearing empties the selection, the change operations
// record what they were given (and the capture switches they saw) and move or size the selected fields.
class TestEditHelper : public TEditHelper {
public:
    using TEditHelper::ChangePos;
    using TEditHelper::ChangeSize;
    using TEditHelper::FSelBuffer;

    void ChangeAngle(double NewRotate) override {}
    void ChangeField(TFeldBasis* Feld) override;
    void ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip) override;
    void ChangeSize(float dx, float dy, bool Undo) override;
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool AllowRotate,
                    bool CanFlip) override
    {
    }
    void ClearSelBuffer() override;
    void EditFeld(TFeldBasis* Feld) override {}
    void ShowMarks() override {}
    // Selects the fields in order, the first after clearing, and makes the first the current field.
    void SelectFields(std::initializer_list<TFeldBasis*> Fields);

    float LastDx = 0;
    float LastDy = 0;
    bool CaptureSeen = true; // a capture switch was on during the last change
    bool Fail = false;       // the next change fails
};

// Installs the field list, the undo manager, the edit helper, layer frames and (optionally) the overview
// window for one test, and removes them again, the fields first.
class LayerEnv {
public:
    explicit LayerEnv(bool WithOverview = false);
    ~LayerEnv();
    LayerEnv(const LayerEnv&) = delete;
    LayerEnv& operator=(const LayerEnv&) = delete;

    // A field of the list at a layout position of the area (TestFeld, 300 × 200 unless given).
    TestFeld* Field(TLayoutBereich* Bereich, float X, float Y, float W = 300, float H = 200);

    TestLayout layout;
    TestInspektor inspektor;
    TestFelder felder;
    TUndoRedo undo{100};
    TestEditHelper helper;
    // Last, so the program-wide objects are put back before the ones above go.
    const TCurrentDocumentGuard document;
};

} // namespace doctest
