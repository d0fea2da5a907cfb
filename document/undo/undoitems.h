// Undo entries: what a change keeps of the state before it, identified by field, layer and page IDs.
#pragma once

#include "foundation/objpool.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class TFeldBasis;
class TFeldGruppe;
class TFuehrungslinie;
class TLayer;

// The kinds of undo step; the ordinals are fixed (the main window dispatches on them).
enum TUndoAction : uint8_t {
    uaNoAction, uaFieldNew, uaFieldChanged, uaFieldDeleted, uaFldGroupNew, uaFldGroupChanged, uaFldGroupDeleted,
    uaFldGroupGrouped, uaFldGroupRemoved, uaSelGroupNew, uaSelGroupChanged, uaSelGroupDeleted, uaFieldsChanged,
    uaLayerNew, uaLayerChanged, uaLayerFields, uaLayerFldMoved, uaLayerFldCopied, uaLayerMoved, uaLayerDeleted,
    uaLayerDelMoved, uaLayoutChanged, uaPageChanged, uaRegionChanged, uaGridChanged, uaGuidelinesChanged,
    uaGuidelineNew, uaGuidelineChanged, uaGuidelineDeleted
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

// One field as it was: an owned clone with the same ID, and its layer and place in that layer's drawing order.
class TUndoField : public TUndoItem {
public:
    // Takes over Feld, a clone made for the entry.
    TUndoField(TUndoAction Aktion, const QString& Text, std::unique_ptr<TFeldBasis> Feld);
    ~TUndoField() override;

    // 0 for a field without layer (a group member).
    int LayerID() const { return FLayerID; }
    // The place in the layer's drawing order (-1 when the layer did not list it).
    int LayerIdx() const { return FLayerIdx; }
    const TFeldBasis* Feld() const { return FFeld.get(); }

protected:
    int FLayerID = 0;
    int FLayerIdx = 0;
    std::unique_ptr<TFeldBasis> FFeld;
};

// A group as it was: a clone of the group without members, and one entry per direct member.
class TUndoFieldGroup : public TUndoField {
public:
    TUndoFieldGroup(TUndoAction Aktion, const QString& Text, const TFeldGruppe& Feld);

    // An entry of this kind, without text, for Feld (a group entry for a group).
    void AddField(const TFeldBasis* Feld);
    int Count() const { return FFelder.Count(); }
    const TUndoField* GetField(int Index) const { return FFelder.Items(Index); }

private:
    TObjPool<TUndoField> FFelder{true, false};
};

// A step of several selected fields: a snapshot of each (a group with its members).
class TUndoGroup : public TUndoItem {
public:
    TUndoGroup(TUndoAction Aktion, const QString& Text) : TUndoItem(Aktion, Text) {}

    void AddField(const TFeldBasis* Feld);
    int Count() const { return FFelder.Count(); }
    const TUndoField* GetField(int Index) const { return FFelder.Items(Index); }

private:
    TObjPool<TUndoField> FFelder{true, false};
};

// The entry that keeps Feld as it is: a group entry with its members for a group, else a field entry; nil for a
// field the field list cannot clone.
std::unique_ptr<TUndoField> MakeUndoField(TUndoAction Aktion, const QString& Text, const TFeldBasis* Feld);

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

// The drawing order of a layer, as the IDs of its fields.
class TUndoLayerFields : public TUndoLayer {
public:
    TUndoLayerFields(int SeitenID, const TLayer& Layer);

    const QList<int>& Felder() const { return FFelder; }

private:
    QList<int> FFelder;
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
