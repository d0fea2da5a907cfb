// One drawing layer of a page: its fields in drawing order and their list, painting and hit tests, order changes
// with undo, copies and moves between layers, and the layer's record in the page's layer block.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "foundation/fifolist.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TFeldBasis;
class TLayerFrameBasis;
class TLayoutBasisSeite;
class TLayoutBereich;
class TMyGraphics;
class TPreviewBasis;
class TReader;
class TWriter;
struct TLayoutCanvas;

// The items of a layer's field list as its frame shows them: the frontmost field first, each selected or not.
// The tallest frame a layer stores, in pixels.
constexpr int MaxLayerFrameHeight = 10000;

class TLayerListBox {
public:
    int Count() const { return int(FItems.size()); }
    TFeldBasis* Feld(int Index) const { return FItems.at(Index).Feld; }
    bool Selected(int Index) const { return FItems.at(Index).Selected; }
    void SetSelected(int Index, bool Value) { FItems[Index].Selected = Value; }
    // The item of a field, -1 when it is not listed.
    int IndexOf(const TFeldBasis* Feld) const;
    // The fields of the selected items, top item first.
    QList<TFeldBasis*> SelectedFelder() const;
    // At Index, or at the end when Index lies beyond it.
    void Insert(int Index, TFeldBasis* Feld, bool Selected);
    void Delete(int Index) { FItems.removeAt(Index); }
    void Clear() { FItems.clear(); }

private:
    struct TItem {
        TFeldBasis* Feld;
        bool Selected;
    };
    QList<TItem> FItems;
};

class TLayer {
public:
    // A new empty layer, visible and printable, its frame 160 pixels high and open. The search key of the layer
    // list never gets a frame.
    TLayer(TPreviewBasis* Preview, const QString& Name, bool WithFrame = true);
    // A layer from its record, behind the True the layer list has read. Fields are looked up in the field list
    // by ID; IDs it does not hold are skipped, and so is a field that a layer or a group holds already.
    TLayer(TPreviewBasis* Preview, TReader& Reader);
    ~TLayer();
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    // Makes the frame (when the program installed a frame factory) and binds it to the layer. Frames are made when
    // first asked for (the panel asks for those it shows): a page of ten thousand layers would otherwise hold ten
    // thousand frames.
    void CreateFrame();
    // Whether Feld is in the drawing order of a layer that still exists. A field's own layer reference alone
    // does not tell: fields remember the layer that was active when they were made.
    static bool IsListed(const TFeldBasis* Feld);
    // The layer whose drawing order holds the field (its own layer when that lists it), nil when none does.
    static TLayer* Listing(const TFeldBasis* Feld);
    // Whether the layer still exists (a field's layer reference may outlive it).
    static bool Exists(const TLayer* Layer);

    // --- Queries
    int Count() const { return int(FFelder.size()); }
    TFeldBasis* GetFeld(int Index) const { return FFelder.at(Index); }
    // Backmost and frontmost field, nil for an empty layer.
    TFeldBasis* First() const { return FFelder.isEmpty() ? nullptr : FFelder.first(); }
    TFeldBasis* Last() const { return FFelder.isEmpty() ? nullptr : FFelder.last(); }
    // The position of this very field, -1 for nil or absent.
    int IndexOfFeld(const TFeldBasis* Feld) const;
    // The position of the field with Feld's ID, -1 when none.
    int GetFeldIndex(const TFeldBasis* Feld) const;
    // The field after (before) AktFeld, wrapping at the ends; for a field not in the layer the first (last) one.
    TFeldBasis* Next(const TFeldBasis* AktFeld) const;
    TFeldBasis* Prev(const TFeldBasis* AktFeld) const;
    QString StatusText() const;

    // --- Adding and removing
    // A field without ID (ID 0 or less) is first given to the field list, which takes it over and gives it one.
    // With Before it goes to Before's place, directly behind it; without it is appended (frontmost).
    void AddFeld(TFeldBasis* Feld, TFeldBasis* Before);
    // At Index, appended when Index is negative or not below Count; a selected field joins the saved selection.
    void InsertFeld(TFeldBasis* Feld, int Index);
    // Frontmost or backmost, without overview node or registration.
    void AttachFeld(TFeldBasis* Feld, bool ToFront);
    void DelFeld(TFeldBasis* Feld);
    // Takes Feld out of the layer listing it (on whatever page) into this one at Index, appended when Index lies
    // outside the drawing order; its list items and saved selection go along, its overview node only while this
    // layer's page is the one shown.
    void TakeFeld(TFeldBasis* Feld, int Index);
    // Deletes every field of the layer through the field list.
    void DelFelder();

    // --- Copying and moving between layers
    // Copies of FromLayer's (selected) fields, 0.1 mm left of and above their originals, in front of this
    // layer's fields in their old order.
    void CopyFields(const TLayer* FromLayer);
    void CopySelFields(const TLayer* FromLayer);
    // All of FromLayer's fields, in their old order, in front of (ToTop) or behind this layer's fields.
    void MoveFelder(TLayer* FromLayer, bool ToTop);
    // The fields selected in this layer's own list dropped at InsertIdx of the drawing order (negative: on top),
    // keeping their list order; one undo step.
    void MoveFelder(const TLayerListBox& Source, int InsertIdx);
    // The fields selected in FromLayer's list (Source) moved into this layer at InsertIdx (negative: on top).
    // No undo step: the caller records one.
    void MoveFelder(TLayer* FromLayer, const TLayerListBox& Source, int InsertIdx);

    // --- Drawing order with undo
    void MoveToFirst(TFeldBasis* AktFeld);
    void MoveToLast(TFeldBasis* AktFeld);
    void MoveToPrev(TFeldBasis* AktFeld);
    void MoveToNext(TFeldBasis* AktFeld);
    // --- Drawing order without undo: every selected field one step back (forward), except those in the unbroken
    // run of selected fields at the back (front).
    void MoveDown();
    void MoveUp();

    // --- Selection, list and overview
    void SelectFeld(TFeldBasis* Feld);
    // One item per field from the frontmost to the backmost, selected as the field is.
    void FillListBox(TLayerListBox& ListBox) const;
    void FillListBox();
    void UpdateFrame();
    void AddInspektorNode(TFeldBasis* Feld);
    void FillInspektorTree();
    // Restoring a layer (undo): the drawing order becomes the fields with these IDs; the layer's fields take the
    // order of the IDs; the saved selection becomes the fields with these IDs.
    void UpdateFelder(const QList<int>& IDs);
    void UpdateFelderSort(const QList<int>& IDs);
    void UpdateSelFelder(const QList<int>& IDs);

    // --- Painting and editing support
    void Paint(TMyGraphics& Graphics);
    // The fields of AktBereich or in it (all with nil).
    void Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich);
    // The fields of AktBereich itself (all areas with nil) whose type is in NurFeldTypes.
    void Paint(TMyGraphics& Graphics, const TLayoutBereich* AktBereich, TFeldTypes NurFeldTypes);
    // The fields on AktSeite.
    void Paint(TMyGraphics& Graphics, const TLayoutBasisSeite* AktSeite);
    // While the current field is edited: the unselected fields behind (in front of) it, each turned with its area.
    void PaintBackground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich);
    void PaintForeground(TMyGraphics& Graphics, const TLayoutBereich* AktBereich);
    void PaintMarks(TLayoutCanvas& Canvas, bool Drehen);
    void PaintMarks(TLayoutCanvas& Canvas, const TLayoutBereich* AktBereich, bool Drehen);
    // The handles of the selected fields Wanted accepts (the card program's page sets).
    void PaintMarks(TLayoutCanvas& Canvas, const std::function<bool(const TFeldBasis*)>& Wanted, bool Drehen);
    void CreateMoveBitmaps(TMyGraphics& Graphics);
    void FreeMoveBitmaps();
    void PaintMoveBitmaps(TMyGraphics& Graphics, int Zoom);
    void PaintMoveBitmaps(TMyGraphics& Graphics, const TLayoutBereich* AktBereich, int Zoom);
    void GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                       float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS, float& BottomE) const;
    // Queues every field for the zoom renderer, each once.
    void FillZoomList(TThreadFiFoList<TFeldBasis>& ZoomList) const;
    void Write(TWriter& Writer) const;

    // --- Hit tests (layout-window units). Passing the previous answer as AktFeld cycles through the fields
    // under the point from front to back.
    TFeldBasis* IsHit(int X, int Y, TFeldBasis* AktFeld);
    TFeldBasis* IsHit(int X, int Y, const TLayoutBereich* AktBereich, TFeldBasis* AktFeld);
    TFeldBasis* IsHit(int X, int Y, const TLayoutBereich* AktBereich1, const TLayoutBereich* AktBereich2,
                      TFeldBasis* AktFeld);
    // As above with a type filter; leaves the previously hit field alone.
    TFeldBasis* IsHit(int X, int Y, TFeldTypes FeldTypes, TFeldBasis* AktFeld);
    // Among the fields Wanted accepts (the card program's page sets), cycling like the plain hit test.
    TFeldBasis* IsHit(int X, int Y, const std::function<bool(const TFeldBasis*)>& Wanted, TFeldBasis* AktFeld);

    // --- Properties
    int LayerID() const { return FLayerID; }
    void SetLayerID(int Value) { FLayerID = Value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    // Counts the renames of all layers, so that a list sorted by name knows when to sort again.
    static unsigned NameChanges();
    // The name of a search key, which belongs to no list: not counted as a rename.
    void SetKeyName(const QString& Value) { FName = Value; }
    bool Sichtbar() const { return FSichtbar; }
    void SetSichtbar(bool Value);
    bool Druckbar() const { return FDruckbar; }
    void SetDruckbar(bool Value);
    int FrameHeight() const { return FFrameHeight; }
    void SetFrameHeight(int Value) { FFrameHeight = Value; }
    bool FrameClosed() const { return FFrameClosed; }
    void SetFrameClosed(bool Value) { FFrameClosed = Value; }
    // Whether the layer is the active one; its frame shows it (and a frame made later takes it).
    bool Active() const;
    void SetActive(bool Value);
    TPreviewBasis* Preview() const { return FPreview; }
    // The frame, made now when there is none yet.
    TLayerFrameBasis* Frame();
    // The frame if one has been made.
    TLayerFrameBasis* FrameIfMade() const { return FFrame.get(); }
    const TLayerListBox& ListBox() const { return FListBox; }
    TLayerListBox& ListBox() { return FListBox; }
    // The selection kept while another layer is active.
    const QList<TFeldBasis*>& SelFelder() const { return FSelFelder; }
    void SetSelFelder(const QList<TFeldBasis*>& Value) { FSelFelder = Value; }

private:
    // The first hit from the front, or, below a hit AktFeld, the next one behind it (wrapping to the front).
    template <typename Hit>
    TFeldBasis* hitCycle(TFeldBasis* AktFeld, bool TrackPrevHit, const Hit& IsHitFeld);
    template <typename Filter>
    void paintFiltered(TMyGraphics& Graphics, const Filter& Wanted);
    bool paintable() const;
    // The list item for a field placed at a drawing index: its place counted from the top of the list.
    void listInserted(TFeldBasis* Feld, int Index, bool Appended);
    // Lists Feld at Index of the drawing order (appended outside it), with an overview node when WithNode is set.
    void place(TFeldBasis* Feld, int Index, bool WithNode);
    void listChanged();
    void invalidateWindow();
    // Records the drawing order with the undo manager, for the page shown.
    void addUndoOrder();
    void moveWithUndo(TFeldBasis* Feld, int NewIndex);

    int FLayerID = 0;
    QString FName;
    bool FSichtbar = true;
    bool FDruckbar = true;
    QList<TFeldBasis*> FFelder;
    QList<TFeldBasis*> FSelFelder;
    TPreviewBasis* FPreview;
    std::unique_ptr<TLayerFrameBasis> FFrame;
    bool FWithFrame = true;
    bool FActive = false;
    int FFrameHeight = 160;
    bool FFrameClosed = false;
    TLayerListBox FListBox;
};
