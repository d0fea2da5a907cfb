// The properties panel's controller: one group set per field type and the groups' open states in the layout file.
#pragma once

#include "fields/layoutfile/layoutfile.h"
#include "foundation/objpool.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class TReader;
class TWriter;

// One group of a set: the caption bar over one property frame, open or closed.
class TFieldPropGroup {
public:
    TFieldPropGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass, bool Open);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    // Index into the panel's 22-pixel menu images; -1 for none.
    int32_t ImgIndex() const { return FImgIndex; }
    // The class name of the group's frame, the key of its state in the layout file.
    const QString& FrameClass() const { return FFrameClass; }
    bool Open() const { return FOpen; }
    void SetOpen(bool Value) { FOpen = Value; }

    void Write(TWriter& Writer) const;

private:
    QString FCaption;
    int32_t FImgIndex;
    QString FFrameClass;
    bool FOpen;
};

// The groups shown for one field type, in order.
class TFieldPropGroups {
public:
    TFieldPropGroups() = default;
    TFieldPropGroups(const TFieldPropGroups&) = delete;
    TFieldPropGroups& operator=(const TFieldPropGroups&) = delete;

    TFieldPropGroup* AddGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass, bool Open);

    int Count() const { return FGroups.Count(); }
    TFieldPropGroup* Items(int Index) const { return FGroups[Index]; }
    // The first group whose frame class is exactly FrameClass, or -1.
    int IndexOfFrameClass(const QString& FrameClass) const;

    // Each group as True, its frame class and its open state, then False.
    void Write(TWriter& Writer) const;
    // Takes the open states of the groups the stream names; names the set lacks are dropped, groups it does not
    // name keep their state.
    void Read(TReader& Reader);

private:
    TObjPool<TFieldPropGroup> FGroups{true, false};
};

// The controller behind the docked properties panel. Its group sets exist once CreateGroups ran, or as soon as a
// layout file is read or written, so a layout never lacks their section.
class TFieldProps : public TLayoutFileSection {
public:
    TFieldProps() = default;
    TFieldProps(const TFieldProps&) = delete;
    TFieldProps& operator=(const TFieldProps&) = delete;

    // Called once by the main window, which owns every frame.
    virtual void CreateGroups(QWidget* Owner);
    // The twelve sets in file order; the passe-partout set only in layouts above file version 36.
    void Read(TReader& Reader) override;
    void Write(TWriter& Writer) override;

    QWidget* Owner() const { return FOwner; }

protected:
    // Builds the group sets with their initial states; a subclass adds its own behind the inherited ones.
    virtual void AddGroupSets();
    void EnsureGroupSets();

    // The window may go before the program's one controller does.
    QPointer<QWidget> FOwner;

    std::unique_ptr<TFieldPropGroups> FPropGrp_Gruppe;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Bild;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Flaeche;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Form;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Linie;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Grafik;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Objekt;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Rahmen;
    std::unique_ptr<TFieldPropGroups> FPropGrp_MengenText;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Shape;
    std::unique_ptr<TFieldPropGroups> FPropGrp_GrafikText;
    std::unique_ptr<TFieldPropGroups> FPropGrp_Passepartout;

private:
    std::array<TFieldPropGroups*, 12> groupSets() const;

    bool FGroupSetsMade = false;
};

// Groups that several sets share, each with its one caption, image and frame; all but the first two start closed.
namespace propgroups {
// "Lage + Größe" and "Einrastpunkt", with which every set but the empty one ends.
void AddLageGroesse(TFieldPropGroups& Set, bool Open);
void AddRahmenFuellung(TFieldPropGroups& Set, bool Open);
// A shadow group under its caption ("Objektschatten", "Formschatten", "Bildschatten").
void AddSchatten(TFieldPropGroups& Set, const QString& Caption);
void AddSchrift(TFieldPropGroups& Set);
void AddTextInfos(TFieldPropGroups& Set);
void AddSchriftEffekte(TFieldPropGroups& Set);
} // namespace propgroups
