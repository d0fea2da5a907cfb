// The group field: fields moved, sized, painted, selected and stored as one. The members stay fields of the
// field list and leave their layer; the group keeps references and stores member IDs.
#pragma once

#include "document/fieldbase/feldbasis.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class TFelderBasis;

class TFeldGruppe : public TFeldBasis {
public:
    // An empty group with no area at 0, 0; the field list makes it when it meets a group record.
    explicit TFeldGruppe(TPreviewBasis* Preview);
    // A clone: the base values and the ID, no members (undo keeps the members apart).
    explicit TFeldGruppe(const TFeldGruppe* Source);
    // A copy moved by the offsets, ID 0, holding copies of the members. The copy owns them until the field list
    // takes it over with them: a copy in the copy buffer changes nothing in the layout.
    TFeldGruppe(const TFeldGruppe* Source, float OffsetX, float OffsetY);
    ~TFeldGruppe() override;

    // Groups the listed fields that lie in the first one's area and layer; the members end up in drawing order.
    // The group takes the first field's place in the layer and belongs to the field list; the grouping is
    // recorded with the undo manager. Nil for an empty list, a first field without layer, or a group that would
    // nest deeper than MaxNesting.
    static TFeldGruppe* Create(const QList<TFeldBasis*>& Gruppe);

    // Groups within groups: painting, copying and every change walk them level by level, so a layout nests them at
    // most this deep (far more than grouping groups by hand comes to); one read nesting deeper is damaged.
    static constexpr int MaxNesting = 100;
    // The levels of groups Feld is (0 for a field that is none), counted up to MaxNesting + 1.
    static int Nesting(const TFeldBasis* Feld);

    // --- Members
    void AddFeld(TFeldBasis* Feld) { FFelder.append(Feld); }
    void ClearFelder() { FFelder.clear(); }
    TFeldBasis* GetFeld(int Index) const { return FFelder.at(Index); }
    // With SubFelder the fields of nested groups count one by one.
    int AnzFelder(bool SubFelder) const override;
    // Dissolves the group: the members go into the active layer at the group's place and are selected. The group
    // is left empty for the caller to delete; the answer is the first member (nil for an empty group).
    TFeldBasis* MoveObjects();
    // After reading: the stored member IDs become the fields of the field list. IDs that name no field, or a
    // field that belongs elsewhere already or would make the group contain itself, are dropped.
    void UpdateGruppenFelder() override;
    // The member IDs read and not yet resolved; a paste points them at the pasted fields' new IDs.
    QList<int>& FelderIDs() { return FFelderIDs; }

    // --- Members kept while the group is outside the field list (a fresh copy, a cut group in the copy buffer)
    // Takes the members, and theirs, out of List into the group's keeping, so that a cut group leaves whole.
    void TakeMembersFrom(TFelderBasis& List);
    // Hands the kept members over (to the field list that takes the group).
    std::vector<std::unique_ptr<TFeldBasis>> TakeOwnedFelder() { return std::move(FOwnFelder); }
    int OwnedCount() const { return int(FOwnFelder.size()); }

    QString GetTypName() const override;
    QString GetText(int AufnNr, bool Edit) const override { return GetTypName(); }

    // --- Geometry passed on to the members
    void SetBereich(TLayoutBereich* Value) override;
    void SetHeight(float Value) override;
    void SetLayer(TLayer* Value) override;
    void SetPosX(float Value) override;
    void SetPosY(float Value) override;
    void SetWidth(float Value) override;
    void ChangePos(float DeltaX, float DeltaY, bool CanFlip) override;
    // While the mouse sizes the group only the members' window rectangles follow; EndChanging scales their
    // stored values, rounded to whole tenths of a millimetre. A move the area corrects takes the members along.
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip) override;
    using TFeldBasis::EndChanging;
    void EndChanging(bool DoOffset) override;
    void MoveLeft(bool Shift) override;
    void MoveHCenter(bool Shift) override;
    void MoveRight(bool Shift) override;
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    void SizeHAuto() override;
    void SizeVAuto() override;
    void SizePageWidth(float Width) override;
    void SizePageHeight(float Height) override;

    // --- Storage
    void _Read(TReader& Reader) override;
    void _Write(TWriter& Writer) override;
    void _WritePrint(TWriter& Writer) override;

    // --- Forwarded to the members
    void BeforeDelete() override;
    void CreateMoveBitmap(TMyGraphics& Graphics, bool LineMoving) override;
    void FreeMoveBitmap() override;
    void FreeShowBitmap() override;
    void DrawFocusRect(bool Scaling) override;
    void GetAlignLines(float AktLeft, float AktTop, float AktRight, float AktBottom, float& LeftS, float& LeftE,
                       float& TopS, float& TopE, float& RightS, float& RightE, float& BottomS,
                       float& BottomE) const override;
    void GetUsedFonts() override;
    bool IsSpecial() const override;
    void Paint(TMyGraphics& Graphics) override;
    void PaintMoveBitmap(TMyGraphics& Graphics, int Zoom) override;
    // Every member at its place in the group; while a mouse sizing is pending, at the size it will get.
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void ResetPaths() override;
    void ResetTextChars() override;
    void UpdateSDInfos() override;
    bool UseDatenquelle() const override;
    bool UseOLEObjects() const override;

private:
    // The group's frame in the members' coordinates (every member is placed absolutely in the area).
    TGPRectF memberFrame() const;
    // Moves and scales the members from one frame of the group to another.
    void fitMembers(const TGPRectF& Before, const TGPRectF& After);
    // Every change of the group's own place or size (Change) carries the members into its new frame.
    void carryMembers(const std::function<void()>& Change);
    // Gives a member the stored values EndChanging gives it after a mouse sizing.
    void scaleMember(TFeldBasis& Feld) const;
    bool sizingPending() const { return FOldWidth > 0 || FOldHeight > 0; }
    // The old group records (file version below 28) hold their members' records.
    void readMembersBis27(TReader& Reader);

    QList<TFeldBasis*> FFelder;
    // The members while the group is outside the field list; empty while it is in it.
    std::vector<std::unique_ptr<TFeldBasis>> FOwnFelder;
    // Set while a change of the group carries its members.
    bool FCarrying = false;
    // The member IDs of a group just read, until UpdateGruppenFelder.
    QList<int> FFelderIDs;
    // The frame (in the members' coordinates) when a mouse sizing began; no sizing is pending at width 0.
    float FOldPosX = 0;
    float FOldPosY = 0;
    float FOldWidth = 0;
    float FOldHeight = 0;
};
