// Undo entries: what a change keeps of the state before it, identified by field, layer, page and line IDs.
#pragma once

#include "document/layout/layouttypes.h"
#include "foundation/objpool.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFeldBasis;
class TFeldGruppe;
class TFuehrungslinie;
class TFuehrungslinien;
class TGitter;
class TLayer;
class TLayers;
class TLayoutBasis;
class TLayoutBasisSeite;
class TLayoutBereich;

// The kinds of undo step; the ordinals are fixed (the main window dispatches on them).
enum TUndoAction : uint8_t {
    uaNoAction,
    uaFieldNew,
    uaFieldChanged,
    uaFieldDeleted,
    uaFldGroupNew,
    uaFldGroupChanged,
    uaFldGroupDeleted,
    uaFldGroupGrouped,
    uaFldGroupRemoved,
    uaSelGroupNew,
    uaSelGroupChanged,
    uaSelGroupDeleted,
    uaFieldsChanged,
    uaLayerNew,
    uaLayerChanged,
    uaLayerFields,
    uaLayerFldMoved,
    uaLayerFldCopied,
    uaLayerMoved,
    uaLayerDeleted,
    uaLayerDelMoved,
    uaLayoutChanged,
    uaPageChanged,
    uaRegionChanged,
    uaGridChanged,
    uaGuidelinesChanged,
    uaGuidelineNew,
    uaGuidelineChanged,
    uaGuidelineDeleted
};

class TUndoItem {
public:
    TUndoItem(TUndoAction Aktion, const QString& Text) : FAction(Aktion), FText(Text) {}
    virtual ~TUndoItem() = default;
    TUndoItem(const TUndoItem&) = delete;
    TUndoItem& operator=(const TUndoItem&) = delete;

    TUndoAction Action() const { return FAction; }
    const QString& Text() const { return FText; }

protected:
    TUndoAction FAction;
    QString FText;
};

// The caption under which an entry is offered to the user (undo and redo menus, action hints).
QString UndoItemCaption(const TUndoItem& Item);

// One field as it was: an owned clone with the same ID, and its layer and place in that layer's drawing order.
// The operations work on the live field of the program's field list with the clone's ID.
class TUndoField : public TUndoItem {
public:
    // Takes over Feld, a clone made for the entry; Source, the field it was cloned from, tells which show picture
    // goes with the recorded look.
    TUndoField(TUndoAction Aktion, const QString& Text, std::unique_ptr<TFeldBasis> Feld,
               const TFeldBasis* Source = nullptr);
    ~TUndoField() override;

    // The live field takes the recorded values and the layer.
    virtual void ChangeField(TLayer* AktLayer) const;
    // A new field equal to the recorded one (same ID), added to the field list.
    virtual TFeldBasis* CloneField() const;
    // Groups: the members cloned back into Feld.
    virtual void CloneFields(TFeldGruppe* Feld) const {}
    // Groups: every member takes its recorded values.
    virtual void CopyFields(TLayer* AktLayer) const {}
    // Takes the live field out of the field list and frees it.
    virtual void DeleteField() const;
    // The live field, nil when the field list has none with the ID.
    virtual TFeldBasis* GetField() const;

    // 0 for a field without layer (a group member).
    int LayerID() const { return FLayerID; }
    // The place in the layer's drawing order (-1 when the layer did not list it).
    int LayerIdx() const { return FLayerIdx; }
    const TFeldBasis* Feld() const { return FFeld.get(); }

protected:
    int FLayerID = 0;
    int FLayerIdx = 0;
    std::unique_ptr<TFeldBasis> FFeld;
    // The source's show-picture generation when recorded (0: none known). Every change of a field's look drops its
    // picture and so changes the generation: a live field still at it has only moved since, and taking back the
    // recorded values keeps its picture and laid-out text.
    unsigned FShowGeneration = 0;
};

// A group as it was: a clone of the group without members, and one entry per direct member.
class TUndoFieldGroup : public TUndoField {
public:
    TUndoFieldGroup(TUndoAction Aktion, const QString& Text, const TFeldGruppe& Feld);

    // An entry of this kind, without text, for Feld (a group entry for a group).
    void AddField(const TFeldBasis* Feld);
    int Count() const { return FFelder.Count(); }
    const TUndoField* GetField(int Index) const { return FFelder.Items(Index); }

    void ChangeField(TLayer* AktLayer) const override;
    TFeldBasis* CloneField() const override;
    void CloneFields(TFeldGruppe* Feld) const override;
    void CopyFields(TLayer* AktLayer) const override;
    void DeleteField() const override;
    // The live group with its member list rebuilt from the recorded members.
    TFeldBasis* GetField() const override;

private:
    TObjPool<TUndoField> FFelder{true, false};
};

// A field entry without text for Feld (a group entry for a group); nil without field list.
std::unique_ptr<TUndoField> MakeUndoField(TUndoAction Aktion, const TFeldBasis* Feld);

// Entries holding field entries: one entry per field added, a group entry for a group.
class TUndoFieldList : public TUndoItem {
public:
    using TUndoItem::TUndoItem;

    // Adds a field entry of the container's kind for Feld and answers it.
    TUndoField* AddField(const TFeldBasis* Feld);
    int Count() const { return FFelder.Count(); }
    const TUndoField* GetField(int Index) const { return FFelder.Items(Index); }

protected:
    virtual void place(TUndoField* Entry) { FFelder.Add(Entry); }
    TObjPool<TUndoField> FFelder{true, false};
};

// Several selected fields; the entries run by ascending layer index, so reinserting them in this order puts
// every field back at its place.
class TUndoGroup : public TUndoFieldList {
public:
    TUndoGroup(TUndoAction Aktion, const QString& Text) : TUndoFieldList(Aktion, Text) {}
    TUndoGroup(TUndoAction Aktion, const QString& Text, const QList<TFeldBasis*>& Gruppe);

protected:
    void place(TUndoField* Entry) override;
};

// Several fields changed together, in the order given.
class TUndoFields : public TUndoFieldList {
public:
    TUndoFields(TUndoAction Aktion, const QString& Text) : TUndoFieldList(Aktion, Text) {}
    TUndoFields(TUndoAction Aktion, const QString& Text, const QList<TFeldBasis*>& Felder);
};

// A step of one layer of a page.
class TUndoLayer : public TUndoItem {
public:
    TUndoLayer(TUndoAction Aktion, const QString& Text, int SeitenID, int LayerID)
        : TUndoItem(Aktion, Text), FSeitenID(SeitenID), FLayerID(LayerID)
    {
    }

    int SeitenID() const { return FSeitenID; }
    int LayerID() const { return FLayerID; }

protected:
    int FSeitenID;
    int FLayerID;
};

class TUndoLayerNew : public TUndoLayer {
public:
    TUndoLayerNew(int SeitenID, const TLayer& Layer, const TLayer* OldAktLayer);
    const QString& LayerName() const { return FLayerName; }
    int OldAktLayer() const { return FOldAktLayer; }

private:
    QString FLayerName;
    int FOldAktLayer = 0;
};

// Name, visibility and printability of a layer before they change.
class TUndoLayerChanged : public TUndoLayer {
public:
    TUndoLayerChanged(const QString& Text, int SeitenID, const TLayer& Layer);
    // The same step again for the layer as it is now, keeping the caption.
    TUndoLayerChanged(const TUndoLayerChanged& Source, const TLayer& Layer);
    const QString& LayerName() const { return FLayerName; }
    bool Sichtbar() const { return FSichtbar; }
    bool Druckbar() const { return FDruckbar; }

private:
    QString FLayerName;
    bool FSichtbar;
    bool FDruckbar;
};

// The drawing order of a layer, as the IDs of its fields.
class TUndoLayerFields : public TUndoLayer {
public:
    TUndoLayerFields(int SeitenID, const TLayer& Layer);
    const QList<int>& Felder() const { return FFelder; }

private:
    QList<int> FFelder;
};

// Fields moved from one layer to another: both layers' fields.
class TUndoLayerFldMoved : public TUndoLayer {
public:
    TUndoLayerFldMoved(int SeitenID, const TLayer& FromLayer, const TLayer& ToLayer);
    int ToLayerID() const { return FToLayerID; }
    const QList<int>& Source() const { return FSource; }
    const QList<int>& Target() const { return FTarget; }

private:
    int FToLayerID;
    QList<int> FSource;
    QList<int> FTarget;
};

// Copies of a layer's selected fields added on top of another layer.
class TUndoLayerFldCopied : public TUndoLayer {
public:
    // After the copies were appended to ToLayer: one entry each.
    TUndoLayerFldCopied(int SeitenID, const TLayer& FromLayer, const TLayer& ToLayer);
    // Empty, for undo and redo to fill.
    TUndoLayerFldCopied(const QString& Text, int SeitenID, int FromLayerID, int ToLayerID);
    int FromLayerID() const { return FFromLayerID; }
    TUndoField* AddField(const TFeldBasis* Feld);
    int Count() const { return FNeuFelder.Count(); }
    const TUndoField* GetField(int Index) const { return FNeuFelder.Items(Index); }

private:
    TObjPool<TUndoField> FNeuFelder{true, false};
    int FFromLayerID;
};

// The layer order of a page, as layer IDs.
class TUndoLayerMoved : public TUndoLayer {
public:
    TUndoLayerMoved(const TLayers& Layers, const TLayer& MovedLayer);
    const QList<int>& Layer() const { return FLayer; }

private:
    QList<int> FLayer;
};

// What a deleted layer was: its settings and place, and (deleted with it) its fields or (moved) their IDs.
class TUndoLayerRemoved : public TUndoLayer {
public:
    const QString& Name() const { return FName; }
    bool Sichtbar() const { return FSichtbar; }
    bool Druckbar() const { return FDruckbar; }
    int LayerIdx() const { return FLayerIdx; }
    const QList<int>& SelFelder() const { return FSelFelder; }

protected:
    TUndoLayerRemoved(TUndoAction Aktion, const QString& Text, const TLayers& Layers, const TLayer& Layer);

    QString FName;
    bool FSichtbar;
    bool FDruckbar;
    int FLayerIdx;
    QList<int> FSelFelder;
};

class TUndoLayerDeleted : public TUndoLayerRemoved {
public:
    // Every field of the layer in drawing order, and the selected ones' IDs.
    TUndoLayerDeleted(const TLayers& Layers, const TLayer& Layer);
    // Settings only, for undo to add the fields it puts back.
    TUndoLayerDeleted(const QString& Text, const TLayers& Layers, const TLayer& Layer);
    TUndoField* AddField(const TFeldBasis* Feld);
    int Count() const { return FFelder.Count(); }
    const TUndoField* GetField(int Index) const { return FFelder.Items(Index); }

private:
    TObjPool<TUndoField> FFelder{true, false};
};

class TUndoLayerDelMoved : public TUndoLayerRemoved {
public:
    TUndoLayerDelMoved(const TLayers& Layers, const TLayer& DelLayer, const TLayer& ToLayer);
    int ToLayerID() const { return FToLayerID; }
    const QList<int>& Source() const { return FSource; }
    const QList<int>& Target() const { return FTarget; }

private:
    int FToLayerID;
    QList<int> FSource;
    QList<int> FTarget;
};

// The layout values (sizes, bleed, marks, printer, formats, font, outline), not its sheets, pages or areas:
// a snapshot must not make pages, which would join the page pool.
class TUndoLayout : public TUndoItem {
public:
    // Also records the drawing order of every layer of the layout's pages and each field's area and place: a
    // change of card kind takes fields into other areas, onto the other page and into its area.
    TUndoLayout(const QString& Text, const TLayoutBasis& Layout);
    ~TUndoLayout() override;
    const TLayoutBasis& Layout() const { return *FLayout; }
    // After the values are back: each recorded field that lives returns to its recorded layer, and each layer
    // to its recorded order. Fields the step does not know stay where they are.
    void RestoreLayers() const;
    // After the values are back: each recorded field that lives returns to its recorded area and place.
    void RestoreFelder() const;

private:
    struct TLayerOrder {
        int SeitenID;
        int LayerID;
        QList<int> IDs;
    };
    struct TFeldPlatz {
        int ID;
        int SeitenID;
        TBereichTyp BereichTyp;
        float PosX, PosY;
        // Groups within groups: 0 for a field of a layer.
        int Tiefe;
    };
    std::unique_ptr<TLayoutBasis> FLayout;
    QList<TLayerOrder> FLayerOrders;
    QList<TFeldPlatz> FFeldPlaetze;
};

// A page's values as they were (fill, font, font choice), found again by sheet kind and page index.
class TUndoPage : public TUndoItem {
public:
    // Takes over the copy the caller made.
    TUndoPage(TUndoAction Aktion, std::unique_ptr<TLayoutBasisSeite> Seite);
    ~TUndoPage() override;
    TBlattArt BlattArt() const { return FBlattArt; }
    int SeitenIdx() const { return FSeitenIdx; }
    const TLayoutBasisSeite* Seite() const { return FSeite.get(); }

private:
    TBlattArt FBlattArt = 0;
    int FSeitenIdx = 0;
    std::unique_ptr<TLayoutBasisSeite> FSeite;
};

// An area as it was, found again by sheet kind, page index and area type; with the further areas one change
// gave the same values (an area's settings passed on to every page).
class TUndoRegion : public TUndoItem {
public:
    // Takes over the copy the caller made.
    TUndoRegion(TUndoAction Aktion, std::unique_ptr<TLayoutBereich> Bereich);
    ~TUndoRegion() override;
    TBlattArt BlattArt() const { return FBlattArt; }
    int SeitenIdx() const { return FSeitenIdx; }
    const TLayoutBereich* Bereich() const { return FBereich.get(); }
    void AddWeitere(std::unique_ptr<TUndoRegion> Weitere) { FWeitere.push_back(std::move(Weitere)); }
    const std::vector<std::unique_ptr<TUndoRegion>>& Weitere() const { return FWeitere; }

private:
    TBlattArt FBlattArt = 0;
    int FSeitenIdx = 0;
    std::unique_ptr<TLayoutBereich> FBereich;
    std::vector<std::unique_ptr<TUndoRegion>> FWeitere;
};

class TUndoGrid : public TUndoItem {
public:
    TUndoGrid(int SeitenID, std::unique_ptr<TGitter> Gitter);
    ~TUndoGrid() override;
    int SeitenID() const { return FSeitenID; }
    const TGitter& Gitter() const { return *FGitter; }

private:
    std::unique_ptr<TGitter> FGitter;
    int FSeitenID;
};

class TUndoGuidelines : public TUndoItem {
public:
    TUndoGuidelines(int SeitenID, std::unique_ptr<TFuehrungslinien> Linien);
    ~TUndoGuidelines() override;
    int SeitenID() const { return FSeitenID; }
    const TFuehrungslinien& Linien() const { return *FLinien; }

private:
    std::unique_ptr<TFuehrungslinien> FLinien;
    int FSeitenID;
};

// One guide line of a page as it was, and the line that was active before (new and deleted lines).
class TUndoGline : public TUndoItem {
public:
    // Both take over the copy the caller made.
    TUndoGline(TUndoAction Aktion, int SeitenID, int OldAktID, std::unique_ptr<TFuehrungslinie> Linie);
    TUndoGline(TUndoAction Aktion, const QString& Text, int SeitenID, std::unique_ptr<TFuehrungslinie> Linie);
    ~TUndoGline() override;

    int SeitenID() const { return FSeitenID; }
    int OldAktID() const { return FOldAktID; }
    const TFuehrungslinie* Linie() const { return FLinie.get(); }

private:
    std::unique_ptr<TFuehrungslinie> FLinie;
    int FSeitenID;
    int FOldAktID = 0;
};
