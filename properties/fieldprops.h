// The properties panel's controller: the frame catalogue, one group set per field type, the shown field with its
// snapshot, one undo step per frame event, and the groups' open states in the layout file.
#pragma once

#include "document/editing/editservices.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fieldbase/fieldholders.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/objpool.h"
#include "widgets/controlevents.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TFeldBasis;
class TFraBild;
class TFraBildAusrichtung;
class TFraEigenschaft;
class TFraEigenschaften;
class TFraEinrastpunkt;
class TFraInnereFuellung;
class TFraLageGroesse;
class TFraObjForm;
class TFraObjGrafik;
class TFraObjLinie;
class TFraObjRahmen;
class TFraObjShape;
class TFraPPAussen;
class TFraPPFuellung;
class TFraPPInnen;
class TFraPPRahmenInfos;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraObjGrafikText;
class TFraObjMengentext;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraTanzendeZeichen;
class TFraText;
class TFraTextFormatierung;
class TFraTextInfos;
class TReader;
class TTextInfo;
class TWriter;

// One catalogue entry: a frame class by name, its creator, and the frame and container once made.
class TPropertyGroup {
public:
    // Makes the frame on its first call and answers the same frame afterwards.
    using TFrameCreate = std::function<QWidget*()>;

    TPropertyGroup(const QString& Name, TFrameCreate FrameCreate);
    ~TPropertyGroup();
    TPropertyGroup(const TPropertyGroup&) = delete;
    TPropertyGroup& operator=(const TPropertyGroup&) = delete;

    const QString& Name() const { return FName; }
    TFraEigenschaft* GrpFrame() const;
    QWidget* PropFrame() const { return FPropFrame; }
    // Makes the frame and its container (once; again when a window took them along).
    void CreateFrame(QWidget* Home);
    void Hide();
    void ForgetContainer(const TFraEigenschaft* Container);

private:
    QString FName;
    TFrameCreate FFrameCreate;
    QPointer<QWidget> FPropFrame;
    QPointer<TFraEigenschaft> FGrpFrame;
};

// The catalogue: one entry per frame class, sorted by name and found by bisection.
class TPropertyGroups {
public:
    // A second entry of the same name replaces the first.
    void Add(const QString& Name, TPropertyGroup::TFrameCreate FrameCreate);
    TPropertyGroup* Find(const QString& Name) const;
    int Count() const { return int(FGroups.size()); }
    TPropertyGroup* Items(int Index) const { return FGroups.at(size_t(Index)).get(); }

private:
    std::vector<std::unique_ptr<TPropertyGroup>> FGroups;
};

// One group of a set: the caption bar over one property frame, open or closed.
class TFieldPropGroup {
public:
    TFieldPropGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass, bool Open);

    const QString& Caption() const { return FCaption; }
    // Retitles the container while it shows this group.
    void SetCaption(const QString& Value);
    // Index into the panel's 22-pixel images; -1 for none.
    int32_t ImgIndex() const { return FImgIndex; }
    // The class name of the group's frame, the key of its state in the layout file.
    const QString& FrameClass() const { return FFrameClass; }
    bool Open() const { return FOpen; }
    // Stores a changed state and shows or hides the frame.
    void SetOpen(bool Value);
    // The state as a layout file gives it: the next showing applies it.
    void TakeOpen(bool Value) { FOpen = Value; }
    // The catalogue entry of the frame class; nil until the set's frames were made, or when no frame is built for
    // the class: such a group keeps its place and state but is not shown.
    TPropertyGroup* Group() const { return FGroup; }
    void SetGroup(TPropertyGroup* Value) { FGroup = Value; }
    bool Shown() const;
    void SetEnabled(bool Value);
    void SetVisible(bool Value);

    void Show(TFraEigenschaften& Panel);
    void Hide(TFraEigenschaften* Panel);
    void Write(TWriter& Writer) const;

private:
    TFraEigenschaft* container() const;

    QString FCaption;
    int32_t FImgIndex;
    QString FFrameClass;
    TPropertyGroup* FGroup = nullptr;
    bool FOpen;
};

// The groups shown for one field type, in order.
class TFieldPropGroups {
public:
    TFieldPropGroups() = default;
    TFieldPropGroups(const TFieldPropGroups&) = delete;
    TFieldPropGroups& operator=(const TFieldPropGroups&) = delete;

    TFieldPropGroup* AddGroup(const QString& Caption, const QString& FrameClass, bool Open);
    TFieldPropGroup* AddGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass, bool Open);

    int Count() const { return FGroups.Count(); }
    TFieldPropGroup* Items(int Index) const { return FGroups[Index]; }
    // The first group whose frame class is exactly FrameClass, or -1.
    int IndexOfFrameClass(const QString& FrameClass) const;

    // Once per set: each group finds its catalogue entry and makes its frame.
    void CreateFrames(const TPropertyGroups& Catalogue, QWidget* Home);
    bool Created() const { return FCreated; }
    void Show(TFraEigenschaften& Panel);
    void Hide(TFraEigenschaften* Panel);

    // Each group as True, its frame class and its open state, then False.
    void Write(TWriter& Writer) const;
    // Takes the open states of the groups the stream names; names the set lacks are dropped, groups it does not
    // name keep their state.
    void Read(TReader& Reader);

private:
    TObjPool<TFieldPropGroup> FGroups{true, false};
    bool FCreated = false;
};

// The controller behind the docked properties panel. Its group sets exist once CreateGroups ran, or as soon as a
// layout file is read or written, so a layout never lacks their section.
class TFieldProps : public TLayoutFileSection, public TFieldPropsBasis, public TFieldHolder {
public:
    TFieldProps();
    ~TFieldProps() override;
    TFieldProps(const TFieldProps&) = delete;
    TFieldProps& operator=(const TFieldProps&) = delete;

    // Called once by the main window, which owns every frame: the catalogue and the group sets.
    virtual void CreateGroups(QWidget* Owner);
    // The twelve sets in file order; the passe-partout set only in layouts above file version 36.
    void Read(TReader& Reader) override;
    void Write(TWriter& Writer) override;

    // The edit helper's calls when the selection changes.
    void ShowProps(TFeldBasis* Feld) override;
    void ShowPropsClear(bool Editable, bool Grouped) override;
    // What the selection asks for: its one field, or none.
    void UpdateProps();
    // Typed text that a frame still holds back for its pause becomes its step now, on the field shown so far
    // (before the panel shows a field anew and before an undo or redo).
    virtual void HandOverHeldBackInput();
    // The panel goes (with its window): no field is shown any more, whatever the frames still report.
    void PanelGone();
    // The field shown (or the one the frames are bound to) leaves the layout: the panel shows no field and every
    // frame lets go of it, so that no late report, click or repaint reaches it.
    void FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld) override;
    // After a move or size with the mouse: the position frame, the title and the snapshot follow the field.
    void UpdateLageGroesse();

    virtual void GetDisabledText(QString& Text);
    // PropsCharCount of the shown field's text (a graphic-text field's own text); 4 without a field.
    int CharCount() const;
    // A graphic-text field's memo follows the field's horizontal alignment.
    virtual void UpdateTextAlignment();
    // The text-path editor's formatting, in the graphic-text formatting frame (made when none is there yet).
    void UpdateTextFormatierung(TTextInfo* TextInfo);
    virtual void UpdateQuelle() {}
    virtual void UpdateSeriendruck() {}

    QWidget* Owner() const { return FOwner; }
    TFeldBasis* AktFeld() const { return FAktFeld; }
    TFeldBasis* OldFeld() const { return FOldFeld.get(); }
    TFieldPropGroups* AktGroups() const { return FPropGrp_Aktuell; }
    const TPropertyGroups& Catalogue() const { return FCatalogue; }

    // The frames, nil until a set showed them.
    TFraLageGroesse* FraLageGroesse() const;
    TFraEinrastpunkt* FraEinrastpunkt() const;
    TFraRahmenFuellung* FraRahmenFuellung() const;
    TFraSchatten* FraSchatten() const;
    TFraBild* FraObjBild() const;
    TFraBildAusrichtung* FraBildAusrichtung() const;
    TFraInnereFuellung* FraInnereFuellung() const;
    TFraObjRahmen* FraObjRahmen() const;
    TFraText* FraText() const;
    TFraTextInfos* FraTextInfos() const;
    TFraTextFormatierung* FraTextFormatierung() const;
    TFraObjMengentext* FraObjMengentext() const;
    TFraObjGrafikText* FraObjGrafikText() const;

    // A text frame of the program's subclass reports a changed mail-merge text.
    TNotifyEvent OnSerTextChanged;

protected:
    // Builds the group sets with their initial states; a subclass adds its own behind the inherited ones.
    virtual void AddGroupSets();
    void EnsureGroupSets();
    // The catalogue entries, each with a creator bound to this controller; a subclass adds its own behind them.
    virtual void RegisterFrames();
    // Types without a step here: a subclass shows them (setting FPropGrp_Aktuell) and answers True.
    virtual bool ShowPropsOther(TFeldBasis* Feld) { return false; }

    // The frames of the object kinds: forms, lines, graphics, shapes, passe-partouts (objectprops.cpp).
    void RegisterObjectFrames();
    void BindObjectFrames(TFeldBasis* Feld);
    QPointer<TFraObjForm> FFraObjForm;
    QPointer<TFraObjLinie> FFraObjLinie;
    QPointer<TFraObjGrafik> FFraObjGrafik;
    QPointer<TFraObjShape> FFraObjShape;
    QPointer<TFraPPAussen> FFraPPAussen;
    QPointer<TFraPPInnen> FFraPPInnen;
    QPointer<TFraPPRahmenInfos> FFraPPRand;
    QPointer<TFraPPFuellung> FFraPPFuellung;

    // The text groups of forms, shapes, rich text and graphic text (textprops.cpp).
    void RegisterTextFrames();
    // Text, font, effects and formatting of a form or shape; Erlaubt the optional text directions offered.
    void BindTextFrames(TFeldBasis* Feld, const QString& Prompt, unsigned Erlaubt);
    void BindMengenText(TFeldBasis* Feld);
    void BindGrafikText(TFeldBasis* Feld);
    void UnbindTextFrames();
    QPointer<TFraSchrift> FFraSchrift;
    QPointer<TFraSchriftEffekte> FFraSchriftEffekte;
    QPointer<TFraText> FFraText;
    QPointer<TFraTextInfos> FFraTextInfos;
    QPointer<TFraTextFormatierung> FFraTextFormatierung;
    QPointer<TFraTanzendeZeichen> FFraTanzendeZeichen;
    QPointer<TFraObjMengentext> FFraObjMengentext;
    QPointer<TFraObjGrafikText> FFraObjGrafikText;

    // A frame made once with the owner as parent, bound by Bind, and kept in Ref.
    template <class F>
    F* MakeFrame(QPointer<F>& Ref, const std::function<void(F*)>& Bind)
    {
        if (!Ref) {
            Ref = new F(FOwner);
            Ref->hide();
            Bind(Ref);
        }
        return Ref;
    }
    template <class F>
    void RegisterFrame(QPointer<F>& Ref, std::function<void(F*)> Bind)
    {
        FCatalogue.Add(F::ClassName(), [this, &Ref, Bind]() -> QWidget* { return MakeFrame<F>(Ref, Bind); });
    }

    // One undo step for the shown field: the snapshot before the change, then the snapshot renewed, the field
    // repainted and the layout marked modified. Nothing without a shown field.
    void DoChange(const QString& Caption);
    // Every frame made so far lets go of the field it is bound to; a subclass adds its own frames.
    virtual void UnbindFrames();
    // The per-type step: the set's frames, the title, then Bind for the frames, and the set becomes current.
    void ShowSet(TFieldPropGroups* Set, TFeldBasis* Feld, const std::function<void()>& Bind);
    // The shared bindings of the steps.
    void BindPosition(TFeldBasis* Feld, const QString& AbstandText = QString());
    void BindShadow(TFeldBasis* Feld);
    void BindOutlineAndFill(TFeldBasis* Feld);
    // After a change of size, distance or area: the rich-text frame fits its editor, queued.
    void PostRichTextFit();

    void ShowPropsGruppe(TFeldBasis* Feld);
    void ShowPropsBild(TFeldBasis* Feld);
    void ShowPropsFlaeche(TFeldBasis* Feld);
    void ShowPropsForm(TFeldBasis* Feld);
    void ShowPropsLinie(TFeldBasis* Feld);
    void ShowPropsGrafik(TFeldBasis* Feld);
    void ShowPropsRahmen(TFeldBasis* Feld);
    void ShowPropsMengenText(TFeldBasis* Feld);
    void ShowPropsShape(TFeldBasis* Feld);
    void ShowPropsGrafikText(TFeldBasis* Feld);
    void ShowPropsPassepartout(TFeldBasis* Feld);

    // The window may go before the program's one controller does.
    QPointer<QWidget> FOwner;
    TFeldBasis* FAktFeld = nullptr;
    // The field the frames were last bound to; it may stay after the panel cleared, until another is shown.
    TFeldBasis* FBoundFeld = nullptr;
    std::unique_ptr<TFeldBasis> FOldFeld;
    TPropertyGroups FCatalogue;

    QPointer<TFraInnereFuellung> FFraInnereFuellung;
    QPointer<TFraLageGroesse> FFraLageGroesse;
    QPointer<TFraRahmenFuellung> FFraRahmenFuellung;
    QPointer<TFraSchatten> FFraSchatten;
    QPointer<TFraBildAusrichtung> FFraBildAusrichtung;
    QPointer<TFraEinrastpunkt> FFraEinrastpunkt;
    QPointer<TFraBild> FFraObjBild;
    QPointer<TFraObjRahmen> FFraObjRahmen;
    // What fits the rich-text frame's editor to the field; set by the rich-text frame's binding.
    std::function<void()> FRichTextFit;

    TFieldPropGroups* FPropGrp_Aktuell = nullptr;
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
    bool FGroupsCreated = false;
};

// The characters of a text that count for the dancing-character values: those above a blank, at least 4.
int PropsCharCount(const QString& Text);

// The controller the panel asks when it expands: the last one that created its groups.
TFieldProps* CurrentFieldProps();

// The main window as the panel reaches it: its text-rectangle and text-path actions follow the current field.
class TPropsMainWindow {
public:
    virtual ~TPropsMainWindow() = default;
    virtual void UpdateTextRectAction() = 0;
    virtual void UpdateTextPathAction() = 0;
};
// Installed by the main window; the calls run queued, after the handler that asked for them returned.
void SetPropsMainWindow(TPropsMainWindow* Window);
void PostUpdateTextRectAction();
void PostUpdateTextPathAction();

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
