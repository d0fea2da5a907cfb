// The properties panel's controller: catalogue, group sets, showing a field, the change step and the group states.
#include "properties/fieldprops.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldtextbasis.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/picture/feldbild.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldgrafiktext.h"
#include "foundation/filer.h"
#include "foundation/messages.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "properties/frames/frabild.h"
#include "properties/frames/frabildausrichtung.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/frainnerefuellung.h"
#include "properties/frames/framekit.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/fraobjmengentext.h"
#include "properties/frames/fraobjrahmen.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "properties/panel/fraeigenschaft.h"
#include "properties/panel/fraeigenschaften.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace {

// Connects the selected layout field with the editing frames of the properties panel and turns
// what those frames report into undo steps. A catalogue keeps one frame per class name, and the
// sets for the field types refer to these shared frames by that name. ShowProps keeps a snapshot
// of the field, has ShowSet make and bind the frames of the matching set, and then puts its groups
// into the panel. The frames' callbacks end up in DoChange, which hands the snapshot to the undo
// list and renews it from the live field. The snapshot must therefore match the field before an
// edit begins, and FAktFeld must be null once the field may no longer be touched.
TFieldProps* gCurrentFieldProps = nullptr;
// Receives the two posted text actions; while it is null they do nothing when they run.
TPropsMainWindow* gPropsMainWindow = nullptr;

// Runs after the handler that asked for it has returned, as a posted message would.
void postToPanel(std::function<void()> Call)
{
    // Without an application object there is no event queue to post to, and the call is dropped.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Call), Qt::QueuedConnection);
}

} // namespace

// Counts the UTF-16 units above code 32, so spaces, tabs and line breaks do not count. "Hallo
// Welt" gives 9, while "A b" has 2 and is raised to 4, as is an empty text. A character outside
// the basic plane counts as two.
int PropsCharCount(const QString& Text)
{
    int count = 0;
    for (QChar ch : Text)
        if (ch.unicode() > 32)
            ++count;
    return std::max(count, 4);
}

TFieldProps* CurrentFieldProps()
{
    return gCurrentFieldProps;
}

// Passing null detaches the window, which also silences actions that are already queued.
void SetPropsMainWindow(TPropsMainWindow* Window)
{
    gPropsMainWindow = Window;
}

void PostUpdateTextRectAction()
{
    postToPanel([] {
        // The window is looked up when the call runs, not when it is posted, so one detached in
        // between is not used.
        if (gPropsMainWindow)
            gPropsMainWindow->UpdateTextRectAction();
    });
}

void PostUpdateTextPathAction()
{
    postToPanel([] {
        if (gPropsMainWindow)
            gPropsMainWindow->UpdateTextPathAction();
    });
}

// --- TPropertyGroup

TPropertyGroup::TPropertyGroup(const QString& Name, TFrameCreate FrameCreate)
    : FName(Name), FFrameCreate(std::move(FrameCreate))
{
}

// The container goes first and takes the frame inside it along as its child. The second delete is
// left with a frame that sits in no container.
TPropertyGroup::~TPropertyGroup()
{
    // A container still here holds the frame; one a window took along is gone already.
    delete FGrpFrame.data();
    delete FPropFrame.data();
}

TFraEigenschaft* TPropertyGroup::GrpFrame() const
{
    return FGrpFrame;
}

// Makes what is missing of the pair: the editing frame from its factory and the container around
// it. With both present it returns at once, so repeated calls are harmless. If the factory is
// empty or yields null, no container is made either, and Show later finds nothing to add.
void TPropertyGroup::CreateFrame(QWidget* Home)
{
    if (FPropFrame && FGrpFrame)
        return;
    if (!FPropFrame && FFrameCreate)
        FPropFrame = FFrameCreate();
    if (!FPropFrame)
        return;
    if (!FGrpFrame) {
        FGrpFrame = new TFraEigenschaft(Home);
        FGrpFrame->setObjectName(QStringLiteral("Grp") + FName);
        FGrpFrame->SetEntry(this);
        FGrpFrame->SetHome(Home);
        FGrpFrame->hide();
    }
    // A frame grown for a dialog's page fits the panel's fixed width again.
    if (FPropFrame->width() > ScaleToDpi(framekit::FrameWidth))
        framekit::FixPanelFrameSize(FPropFrame);
    // Read after the width correction above, which may change the frame's size as well.
    FGrpFrame->SetFrameHeight(FPropFrame->height());
    // A frame whose height follows what it shows takes its group along.
    FPropFrame->installEventFilter(FGrpFrame);
    // From here the frame belongs to the container's client area and is destroyed with it.
    // Reparenting a widget hides it, but the explicit hide below also keeps it hidden when the
    // container is shown; Show and SetOpen decide when it appears.
    FPropFrame->setParent(FGrpFrame->PnClient);
    FPropFrame->move(4, 4);
    FPropFrame->hide();
}

void TPropertyGroup::Hide()
{
    if (FPropFrame)
        FPropFrame->hide();
}

// Clears the pointer only for the container it still refers to, so a late notice from an older
// container cannot drop a newer one.
void TPropertyGroup::ForgetContainer(const TFraEigenschaft* Container)
{
    if (FGrpFrame == Container)
        FGrpFrame = nullptr;
}

// --- TPropertyGroups

namespace {

bool propertyGroupLess(const std::unique_ptr<TPropertyGroup>& Entry, const QString& Name)
{
    // Ordinal and case-sensitive, as the names are class names.
    return QString::compare(Entry->Name(), Name, Qt::CaseSensitive) < 0;
}

} // namespace

// Keeps the entries sorted by name, which the binary search in Find depends on. A name already
// present has its entry replaced: the old one is destroyed with its frames, so pointers obtained
// from Find for that name end here.
void TPropertyGroups::Add(const QString& Name, TPropertyGroup::TFrameCreate FrameCreate)
{
    auto at = std::lower_bound(FGroups.begin(), FGroups.end(), Name, propertyGroupLess);
    auto entry = std::make_unique<TPropertyGroup>(Name, std::move(FrameCreate));
    if (at != FGroups.end() && (*at)->Name() == Name)
        *at = std::move(entry);
    else
        FGroups.insert(at, std::move(entry));
}

TPropertyGroup* TPropertyGroups::Find(const QString& Name) const
{
    auto at = std::lower_bound(FGroups.begin(), FGroups.end(), Name, propertyGroupLess);
    // The search yields the first entry not less than the name, which can be a different one:
    // looking for "B" among "A" and "C" lands on "C". Hence the comparison before it is returned.
    return at != FGroups.end() && (*at)->Name() == Name ? at->get() : nullptr;
}

// --- TFieldPropGroup

TFieldPropGroup::TFieldPropGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass, bool Open)
    : FCaption(Caption), FImgIndex(ImgIndex), FFrameClass(FrameClass), FOpen(Open)
{
}

// Several sets refer to the same catalogue entry; the position frame, for instance, serves eleven
// of them. The container remembers which set's group claimed it last, and this returns it to that
// group alone. Without the check, a group of a set not on display could rename, disable or hide
// what another set is showing.
TFraEigenschaft* TFieldPropGroup::container() const
{
    TFraEigenschaft* grp = FGroup ? FGroup->GrpFrame() : nullptr;
    return grp && grp->FieldProp() == this ? grp : nullptr;
}

// The claim alone is not enough, since it can outlast the display; the container must also sit in
// the panel's content widget.
bool TFieldPropGroup::Shown() const
{
    TFraEigenschaft* grp = container();
    return grp && grp->parentWidget() && FraEigenschaften() && grp->parentWidget() == FraEigenschaften()->Content();
}

void TFieldPropGroup::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    if (TFraEigenschaft* grp = container())
        grp->ChangeCaption(Value);
}

// The state is kept even while the group has no container, and Show applies it later. The frame
// itself is touched only when this group holds the claim.
void TFieldPropGroup::SetOpen(bool Value)
{
    if (Value == FOpen)
        return;
    FOpen = Value;
    if (FGroup && FGroup->PropFrame() && container())
        FGroup->PropFrame()->setVisible(Value);
}

void TFieldPropGroup::SetEnabled(bool Value)
{
    if (TFraEigenschaft* grp = container())
        grp->SetEnabled(Value);
}

void TFieldPropGroup::SetVisible(bool Value)
{
    if (TFraEigenschaft* grp = container())
        grp->setVisible(Value);
}

void TFieldPropGroup::Show(TFraEigenschaften& Panel)
{
    TFraEigenschaft* grp = FGroup ? FGroup->GrpFrame() : nullptr;
    if (!grp)
        return;
    // The claim comes first, so that the container already knows its group when the panel takes it
    // in, and so that container() answers for this group from now on.
    grp->SetFieldProp(this);
    Panel.AddContainer(grp);
    // Needs no null check on the frame, because CreateFrame makes no container unless there is a
    // frame for it.
    FGroup->PropFrame()->setVisible(FOpen);
}

// Does nothing when another group has claimed the container since. Panel may be null; then the
// frame is hidden but the container is not taken out of a panel.
void TFieldPropGroup::Hide(TFraEigenschaften* Panel)
{
    TFraEigenschaft* grp = container();
    if (!grp)
        return;
    if (Panel)
        Panel->RemoveContainer(grp);
    FGroup->Hide();
}

// The leading true announces one more group to Read; the set's own Write ends the list with false.
// The caption is not stored, so it can change without affecting saved layouts, while the class
// name cannot.
void TFieldPropGroup::Write(TWriter& Writer) const
{
    Writer.WriteBoolean(true);
    Writer.WriteString(FFrameClass);
    Writer.WriteBoolean(FOpen);
}

// --- TFieldPropGroups

TFieldPropGroup* TFieldPropGroups::AddGroup(const QString& Caption, const QString& FrameClass, bool Open)
{
    return AddGroup(Caption, -1, FrameClass, Open);
}

TFieldPropGroup* TFieldPropGroups::AddGroup(const QString& Caption, int32_t ImgIndex, const QString& FrameClass,
                                            bool Open)
{
    auto* group = new TFieldPropGroup(Caption, ImgIndex, FrameClass, Open);
    FGroups.Add(group);
    return group;
}

// Gives the first match, so a frame class should occur once per set; a second group of the same
// class would never receive its stored state.
int TFieldPropGroups::IndexOfFrameClass(const QString& FrameClass) const
{
    for (int i = 0; i < FGroups.Count(); ++i)
        if (FGroups[i]->FrameClass() == FrameClass)
            return i;
    return -1;
}

void TFieldPropGroups::CreateFrames(const TPropertyGroups& Catalogue, QWidget* Home)
{
    // A frame a window took along is made again; everything else only once.
    for (int i = 0; i < FGroups.Count(); ++i) {
        TFieldPropGroup* group = FGroups[i];
        // A class name missing from the catalogue leaves the group without an entry, and the
        // lookup is repeated on the next call. Until it succeeds, Show passes over that group.
        if (!group->Group())
            group->SetGroup(Catalogue.Find(group->FrameClass()));
        // FCreated skips the work on later showings unless a container has gone. An entry that
        // another set has already equipped is left alone by CreateFrame, so the sets end up
        // sharing its widgets.
        if (group->Group() && (!FCreated || !group->Group()->GrpFrame()))
            group->Group()->CreateFrame(Home);
    }
    FCreated = true;
}

void TFieldPropGroups::Show(TFraEigenschaften& Panel)
{
    for (int i = 0; i < FGroups.Count(); ++i)
        FGroups[i]->Show(Panel);
}

void TFieldPropGroups::Hide(TFraEigenschaften* Panel)
{
    for (int i = FGroups.Count() - 1; i >= 0; --i)
        FGroups[i]->Hide(Panel);
}

// The group set in its initial state is written as true, "TFraLageGroesse", true, true,
// "TFraEinrastpunkt", true, false. An empty set is a single false.
void TFieldPropGroups::Write(TWriter& Writer) const
{
    for (int i = 0; i < FGroups.Count(); ++i)
        FGroups[i]->Write(Writer);
    Writer.WriteBoolean(false);
}

// Groups are matched by class name, not by position, so sets can be reordered or extended without
// harming older layouts. Groups not named in the stream keep the state they have.
void TFieldPropGroups::Read(TReader& Reader)
{
    // Every pass consumes at least three values, so a damaged stream ends in a read error, not in a loop.
    while (Reader.ReadBoolean()) {
        const QString frameClass = Reader.ReadString();
        const bool open = Reader.ReadBoolean();
        // Both values have been consumed by now, so an unknown class is skipped and the reader
        // still stands at the next marker.
        const int index = IndexOfFrameClass(frameClass);
        // Taken as it is: the next showing applies it.
        if (index >= 0)
            FGroups[index]->TakeOpen(open);
    }
}

// --- Shared groups

namespace propgroups {

// Adds two groups, position with size and the snap point, and gives both the same open state.
void AddLageGroesse(TFieldPropGroups& Set, bool Open)
{
    Set.AddGroup(QStringLiteral("Lage + Größe"), 267, QStringLiteral("TFraLageGroesse"), Open);
    Set.AddGroup(QStringLiteral("Einrastpunkt"), 266, QStringLiteral("TFraEinrastpunkt"), Open);
}

void AddRahmenFuellung(TFieldPropGroups& Set, bool Open)
{
    Set.AddGroup(QStringLiteral("Rahmen + Füllung"), 269, QStringLiteral("TFraRahmenFuellung"), Open);
}

void AddSchatten(TFieldPropGroups& Set, const QString& Caption)
{
    Set.AddGroup(Caption, 274, QStringLiteral("TFraSchatten"), false);
}

void AddSchrift(TFieldPropGroups& Set)
{
    Set.AddGroup(QStringLiteral("Schrift"), 270, QStringLiteral("TFraSchrift"), false);
}

void AddTextInfos(TFieldPropGroups& Set)
{
    Set.AddGroup(QStringLiteral("Textformatierung"), 273, QStringLiteral("TFraTextInfos"), false);
}

void AddSchriftEffekte(TFieldPropGroups& Set)
{
    Set.AddGroup(QStringLiteral("Schrifteffekte"), 271, QStringLiteral("TFraSchriftEffekte"), false);
}

} // namespace propgroups

// --- TFieldProps

TFieldProps::TFieldProps() = default;

TFraLageGroesse* TFieldProps::FraLageGroesse() const
{
    return FFraLageGroesse;
}

TFraEinrastpunkt* TFieldProps::FraEinrastpunkt() const
{
    return FFraEinrastpunkt;
}

TFraRahmenFuellung* TFieldProps::FraRahmenFuellung() const
{
    return FFraRahmenFuellung;
}

TFraSchatten* TFieldProps::FraSchatten() const
{
    return FFraSchatten;
}

TFraBild* TFieldProps::FraObjBild() const
{
    return FFraObjBild;
}

TFraBildAusrichtung* TFieldProps::FraBildAusrichtung() const
{
    return FFraBildAusrichtung;
}

TFraInnereFuellung* TFieldProps::FraInnereFuellung() const
{
    return FFraInnereFuellung;
}

TFraObjRahmen* TFieldProps::FraObjRahmen() const
{
    return FFraObjRahmen;
}

TFieldProps::~TFieldProps()
{
    // The shown set may belong to a subclass, gone by now: the catalogue frees the containers, which leave the
    // panel as they go.
    if (gCurrentFieldProps == this)
        gCurrentFieldProps = nullptr;
    // An input that still has the focus reports its value as the frames go: nothing is recorded any more.
    FAktFeld = nullptr;
}

// Owner becomes the home of the containers made later. The frames are registered once, even if the
// owner changes, but the owner and the current controller are set on each call.
void TFieldProps::CreateGroups(QWidget* Owner)
{
    FOwner = Owner;
    gCurrentFieldProps = this;
    if (!FGroupsCreated) {
        FGroupsCreated = true;
        RegisterFrames();
    }
    EnsureGroupSets();
}

// Kept apart from registering the frames because Read and Write need the sets even when no panel
// has been set up. The flag prevents a second run, which would replace sets that already hold
// loaded open states and that FPropGrp_Aktuell may point to.
void TFieldProps::EnsureGroupSets()
{
    if (FGroupSetsMade)
        return;
    FGroupSetsMade = true;
    AddGroupSets();
}

// Pairs each frame class with the callbacks its frame gets. DoChange must come after the field has
// its new values, because it copies the live field into the snapshot; a write placed after it
// would be missing from the snapshot and so from the next undo step.
void TFieldProps::RegisterFrames()
{
    RegisterFrame<TFraLageGroesse>(FFraLageGroesse, [this](TFraLageGroesse* F) {
        F->OnAbstandChanged = [this, F](QObject*, float Value) {
            // A report that matches what the input shows for the field's own distance, taken
            // divided by 10, is no change and would only add an empty undo step.
            if (!FAktFeld || framekit::InputShows(F->FIAbstand, FAktFeld->Abstand() / 10))
                return;
            FAktFeld->SetAbstand(Value);
            FAktFeld->ResetTextChars();
            PostRichTextFit();
            DoChange(QStringLiteral("(Textabstand geändert)"));
        };
        F->OnBereichChanged = [this](TLayoutBereich* Bereich) {
            if (!FAktFeld)
                return;
            if (Bereich && FAktFeld->Bereich() != Bereich)
                FAktFeld->SetBereich(Bereich);
            PostRichTextFit();
            DoChange(QStringLiteral("(Bereich geändert)"));
        };
        F->OnDrehungChanged = [this](QObject*, float Value) {
            if (!FAktFeld)
                return;
            FAktFeld->SetFldAngle(Value);
            DoChange(QStringLiteral("(Drehung geändert)"));
        };
        // The report carries no numbers; GetInfos moves them from the frame into the field. As the
        // size may have changed, the characters are reset and the rich text is fitted again.
        F->OnGroesseChanged = [this](QObject*) {
            if (!FAktFeld)
                return;
            FFraLageGroesse->GetInfos(FAktFeld);
            FAktFeld->ResetTextChars();
            PostRichTextFit();
            DoChange(QStringLiteral("(Größe geändert)"));
        };
        // Takes over the position only. A move leaves the text layout as it is, so unlike a size
        // change it needs no reset and no fitting.
        F->OnLageChanged = [this](QObject*) {
            if (!FAktFeld)
                return;
            FFraLageGroesse->GetLage(FAktFeld);
            DoChange(QStringLiteral("(Lage geändert)"));
        };
        // The frame wrote the flag already; it is a change like any other.
        F->OnFixiertChanged = [this](QObject*) { DoChange(QStringLiteral("(Fixierung geändert)")); };
    });
    RegisterFrame<TFraEinrastpunkt>(FFraEinrastpunkt, [this](TFraEinrastpunkt* F) {
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(Einrastpunkt geändert)")); };
    });
    RegisterFrame<TFraRahmenFuellung>(FFraRahmenFuellung, [this](TFraRahmenFuellung* F) {
        F->OnChangeFuellung = [this](QObject*) { DoChange(QStringLiteral("(Füllung geändert)")); };
        // A change of the outline resets the text characters, which a change of the fill does not
        // need. The check is there because the report can arrive when no field is shown.
        F->OnChangeRahmen = [this](QObject*) {
            if (FAktFeld)
                FAktFeld->ResetTextChars();
            DoChange(QStringLiteral("(Rahmen geändert)"));
        };
        F->OnChangeDrehen = [this](QObject*) {
            DoChange(QStringLiteral("(Drehung der Füllung / des Rahmens geändert)"));
        };
    });
    RegisterFrame<TFraSchatten>(FFraSchatten, [this](TFraSchatten* F) {
        F->OnChange = [this](QObject*) { DoChange(QStringLiteral("(Objektschatten geändert)")); };
    });
    RegisterFrame<TFraBildAusrichtung>(FFraBildAusrichtung, [this](TFraBildAusrichtung* F) {
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(Bildausrichtung geändert)")); };
    });
    RegisterFrame<TFraBild>(FFraObjBild, [this](TFraBild* F) {
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(Bild / Bild-Vignette geändert)")); };
    });
    RegisterFrame<TFraInnereFuellung>(FFraInnereFuellung, [this](TFraInnereFuellung* F) {
        F->OnChanged = [this](QObject*) { DoChange(QStringLiteral("(innere Füllung geändert)")); };
    });
    RegisterObjectFrames();
    RegisterTextFrames();
    RegisterFrame<TFraObjRahmen>(FFraObjRahmen, [this](TFraObjRahmen* F) {
        F->OnRahmenChanged = [this](QObject*) {
            DoChange(QStringLiteral("(Rahmenart geändert)"));
            // Tested separately, since DoChange returns quietly when there is no field. The hint
            // comes afterwards and describes the field with its new frame.
            if (FAktFeld)
                SetStatusHint(FAktFeld->StatusText());
        };
    });
}

// The order within a set is the order in the panel. The class names have to match the catalogue,
// which supplies the frames, and they are also the keys of the open states stored in layouts;
// renaming one loses the stored state. The last argument is the state before a layout has been
// read.
void TFieldProps::AddGroupSets()
{
    using namespace propgroups;
    const QString objektschatten = QStringLiteral("Objektschatten");
    const QString formschatten = QStringLiteral("Formschatten");

    FPropGrp_Gruppe = std::make_unique<TFieldPropGroups>();
    AddLageGroesse(*FPropGrp_Gruppe, true);

    FPropGrp_Bild = std::make_unique<TFieldPropGroups>();
    FPropGrp_Bild->AddGroup(QStringLiteral("Bild / Bild-Vignette"), 400, QStringLiteral("TFraBild"), true);
    FPropGrp_Bild->AddGroup(QStringLiteral("Bildausrichtung"), 265, QStringLiteral("TFraBildAusrichtung"), true);
    AddSchatten(*FPropGrp_Bild, QStringLiteral("Bildschatten"));
    AddLageGroesse(*FPropGrp_Bild, false);

    FPropGrp_Flaeche = std::make_unique<TFieldPropGroups>();
    AddRahmenFuellung(*FPropGrp_Flaeche, true);
    AddSchatten(*FPropGrp_Flaeche, objektschatten);
    AddLageGroesse(*FPropGrp_Flaeche, false);

    FPropGrp_Form = std::make_unique<TFieldPropGroups>();
    FPropGrp_Form->AddGroup(QStringLiteral("Art der Form"), 5, QStringLiteral("TFraObjForm"), true);
    FPropGrp_Form->AddGroup(QStringLiteral("Text"), 399, QStringLiteral("TFraText"), true);
    AddTextInfos(*FPropGrp_Form);
    AddSchriftEffekte(*FPropGrp_Form);
    AddSchrift(*FPropGrp_Form);
    AddRahmenFuellung(*FPropGrp_Form, false);
    AddSchatten(*FPropGrp_Form, formschatten);
    AddLageGroesse(*FPropGrp_Form, false);

    FPropGrp_Linie = std::make_unique<TFieldPropGroups>();
    FPropGrp_Linie->AddGroup(QStringLiteral("Art + Muster der Linie"), 10, QStringLiteral("TFraObjLinie"), true);
    AddLageGroesse(*FPropGrp_Linie, false);

    FPropGrp_Grafik = std::make_unique<TFieldPropGroups>();
    FPropGrp_Grafik->AddGroup(QStringLiteral("Grafik"), 6, QStringLiteral("TFraObjGrafik"), true);
    AddRahmenFuellung(*FPropGrp_Grafik, false);
    AddSchatten(*FPropGrp_Grafik, objektschatten);
    AddLageGroesse(*FPropGrp_Grafik, false);

    // No field type shows it, but layouts carry it.
    FPropGrp_Objekt = std::make_unique<TFieldPropGroups>();

    FPropGrp_Rahmen = std::make_unique<TFieldPropGroups>();
    FPropGrp_Rahmen->AddGroup(QStringLiteral("Rahmen"), 14, QStringLiteral("TFraObjRahmen"), true);
    FPropGrp_Rahmen->AddGroup(QStringLiteral("Innere Füllung"), 269, QStringLiteral("TFraInnereFuellung"), false);
    AddLageGroesse(*FPropGrp_Rahmen, false);

    FPropGrp_MengenText = std::make_unique<TFieldPropGroups>();
    FPropGrp_MengenText->AddGroup(QStringLiteral("Text"), 399, QStringLiteral("TFraObjMengentext"), true);
    AddRahmenFuellung(*FPropGrp_MengenText, false);
    AddSchatten(*FPropGrp_MengenText, objektschatten);
    AddLageGroesse(*FPropGrp_MengenText, false);

    // Font, formatting and effects stand in another order than in the form set.
    FPropGrp_Shape = std::make_unique<TFieldPropGroups>();
    FPropGrp_Shape->AddGroup(QStringLiteral("Umriss der äußeren Form"), 16, QStringLiteral("TFraObjShape"), true);
    FPropGrp_Shape->AddGroup(QStringLiteral("Text"), 399, QStringLiteral("TFraText"), true);
    AddSchrift(*FPropGrp_Shape);
    AddTextInfos(*FPropGrp_Shape);
    AddSchriftEffekte(*FPropGrp_Shape);
    AddRahmenFuellung(*FPropGrp_Shape, false);
    AddSchatten(*FPropGrp_Shape, formschatten);
    AddLageGroesse(*FPropGrp_Shape, false);

    FPropGrp_GrafikText = std::make_unique<TFieldPropGroups>();
    FPropGrp_GrafikText->AddGroup(QStringLiteral("Text / Grafikschrift"), 399, QStringLiteral("TFraObjGrafikText"),
                                  true);
    // Has the same caption and image as the group from AddTextInfos but another frame class, so
    // the two are separate frames with separate stored states.
    FPropGrp_GrafikText->AddGroup(QStringLiteral("Textformatierung"), 273, QStringLiteral("TFraTextFormatierung"),
                                  false);
    FPropGrp_GrafikText->AddGroup(QStringLiteral("Tanzende Zeichen"), 272, QStringLiteral("TFraTanzendeZeichen"),
                                  false);
    AddRahmenFuellung(*FPropGrp_GrafikText, false);
    AddSchatten(*FPropGrp_GrafikText, objektschatten);
    AddLageGroesse(*FPropGrp_GrafikText, false);

    FPropGrp_Passepartout = std::make_unique<TFieldPropGroups>();
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Äußere Form"), 421, QStringLiteral("TFraPPAussen"), true);
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Innere Form"), 422, QStringLiteral("TFraPPInnen"), false);
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Rand"), 423, QStringLiteral("TFraPPRahmenInfos"), false);
    FPropGrp_Passepartout->AddGroup(QStringLiteral("Füllung des inneren Bereiches"), 424,
                                    QStringLiteral("TFraPPFuellung"), false);
    AddSchatten(*FPropGrp_Passepartout, objektschatten);
    AddLageGroesse(*FPropGrp_Passepartout, false);
}

// The passe-partout set has to stay last, as Read leaves out the last one for older files. The
// pointers are null until EnsureGroupSets has run.
std::array<TFieldPropGroups*, 12> TFieldProps::groupSets() const
{
    // The order of the layout file.
    return {FPropGrp_Gruppe.get(),     FPropGrp_Bild.get(),   FPropGrp_Flaeche.get(),    FPropGrp_Form.get(),
            FPropGrp_Linie.get(),      FPropGrp_Grafik.get(), FPropGrp_Objekt.get(),     FPropGrp_Rahmen.get(),
            FPropGrp_MengenText.get(), FPropGrp_Shape.get(),  FPropGrp_GrafikText.get(), FPropGrp_Passepartout.get()};
}

// The sets carry no name in the file, so the number read must match exactly. A file of version 36
// holds eleven sets and one of version 37 holds twelve; one too many would take data that belongs
// to whatever follows.
void TFieldProps::Read(TReader& Reader)
{
    EnsureGroupSets();
    const auto sets = groupSets();
    // The passe-partout set came with file version 37.
    const size_t count = FileVersion > 36 ? sets.size() : sets.size() - 1;
    for (size_t i = 0; i < count; ++i)
        sets[i]->Read(Reader);
}

// Writes twelve sets, the empty one included, because Read counts on its end marker.
void TFieldProps::Write(TWriter& Writer)
{
    EnsureGroupSets();
    for (TFieldPropGroups* set : groupSets())
        set->Write(Writer);
}

// --- Showing a field

void TFieldProps::ShowProps(TFeldBasis* Feld)
{
    if (!Feld) {
        ShowPropsClear(true, false);
        return;
    }
    if (!Feld->CanEdit()) {
        ShowPropsClear(false, false);
        return;
    }
    TFraEigenschaften* panel = FraEigenschaften();
    // A collapsed panel shows nothing; expanding it asks again.
    if (!panel || !panel->Expanded() || !FGroupsCreated)
        return;
    // The snapshot below must not swallow a typed change that has not been reported yet; whatever is then still
    // pending belongs to no field any more.
    HandOverHeldBackInput();
    if (FFraObjBild)
        FFraObjBild->StopTimer();
    // Decided after the pending input has been handed over. It needs a snapshot as well, since
    // there must be something to copy into.
    const bool sameField = FAktFeld && FOldFeld && Feld->ID() == FAktFeld->ID();
    const TFieldPropGroups* shownBefore = FPropGrp_Aktuell;
    if (sameField) {
        // The snapshot object is kept and only its values are renewed, and the groups stay in the
        // panel, so refreshing the same field does not rebuild the display.
        FOldFeld->CopyValues(*Feld);
    } else {
        if (FPropGrp_Aktuell)
            FPropGrp_Aktuell->Hide(panel);
        FPropGrp_Aktuell = nullptr;
        // Without a field list there is no snapshot, and DoChange then records nothing until a
        // field is shown again with one.
        FOldFeld = Felder ? Felder->CloneFeld(Feld) : nullptr;
    }
    // The frames are bound to one field at most, so that one notice lets them all go.
    if (FBoundFeld && FBoundFeld != Feld)
        UnbindFrames();
    // The live field; under the same ID it is the same object but for a field list that replaced it.
    FAktFeld = Feld;
    // Kept besides FAktFeld because clearing the panel resets FAktFeld while the frames still
    // point to the field. FieldLeaving needs to know about that field too.
    FBoundFeld = Feld;
    panel->UnsetClipboadViewer();
    switch (Feld->FeldType()) {
    case ftGruppe: ShowPropsGruppe(Feld); break;
    case ftBild: ShowPropsBild(Feld); break;
    case ftFlaeche: ShowPropsFlaeche(Feld); break;
    case ftForm: ShowPropsForm(Feld); break;
    case ftLinie: ShowPropsLinie(Feld); break;
    case ftGrafik: ShowPropsGrafik(Feld); break;
    case ftDynRahmen: ShowPropsRahmen(Feld); break;
    case ftMengenText: ShowPropsMengenText(Feld); break;
    case ftShape: ShowPropsShape(Feld); break;
    case ftGrafikText: ShowPropsGrafikText(Feld); break;
    case ftPassepartout: ShowPropsPassepartout(Feld); break;
    default:
        // The way in for types not listed above; a false result means that no set was chosen.
        if (!ShowPropsOther(Feld)) {
            // A type without groups: named in the title, nothing below it.
            panel->SetFeld(Feld);
            FPropGrp_Aktuell = nullptr;
        }
        break;
    }
    // Comes after the binding, so the frames appear with their values in place. On a refresh of
    // the same field the containers are added while they are still in the panel, so AddContainer
    // has to accept that.
    if (FPropGrp_Aktuell)
        FPropGrp_Aktuell->Show(*panel);
    // Another kind's groups start at their first: the place the last kind's were scrolled to means nothing here.
    if (FPropGrp_Aktuell != shownBefore)
        panel->ScrollToTop();
}

// Must run while FAktFeld and FOldFeld still describe the previous field, since the reports go
// through DoChange. If it ran after the switch, the old input would be recorded against the new
// field.
void TFieldProps::HandOverHeldBackInput()
{
    // A frame bound to the field shown: its report is the step of that field.
    if (!FAktFeld)
        return;
    if (FFraObjBild)
        FFraObjBild->FlushReport();
    // The text frame may still be bound to a field other than the one shown; its pending text must
    // then not become a step of the field shown.
    if (FFraObjMengentext && FFraObjMengentext->Feld() == FAktFeld)
        FFraObjMengentext->FlushTextNotice();
    if (FFraObjGrafikText && FFraObjGrafikText->Feld() == FAktFeld)
        FFraObjGrafikText->FlushTextNotice();
}

// Empties the panel without unbinding the frames; FBoundFeld stays set for that reason. The
// picture timer is stopped without a report, and with FAktFeld null later reports record nothing.
// Showing the same field again therefore takes a fresh snapshot.
void TFieldProps::ShowPropsClear(bool Editable, bool Grouped)
{
    TFraEigenschaften* panel = FraEigenschaften();
    if (FFraObjBild)
        FFraObjBild->StopTimer();
    if (FPropGrp_Aktuell)
        FPropGrp_Aktuell->Hide(panel);
    if (panel)
        panel->Clear(Editable, Grouped);
    FAktFeld = nullptr;
    FPropGrp_Aktuell = nullptr;
}

// One selected field is shown. With none selected the panel is cleared with Grouped false, with
// three it is cleared with Grouped true. A missing EditHelper counts as no selection.
void TFieldProps::UpdateProps()
{
    const int n = EditHelper ? EditHelper->SelCount() : 0;
    if (n == 1)
        ShowProps(::AktFeld);
    else
        ShowPropsClear(true, n > 0);
}

// Resets the state without calling into the panel, so that no later step tries to hide groups in
// it.
void TFieldProps::PanelGone()
{
    if (FFraObjBild)
        FFraObjBild->StopTimer();
    FAktFeld = nullptr;
    FPropGrp_Aktuell = nullptr;
}

// Distinguishes the field on display from one that is merely still bound after the panel was
// cleared. Both need the frames released, but the display is cleared only in the first case.
void TFieldProps::FieldLeaving(const TFelderBasis& List, TFeldBasis* Feld)
{
    const bool shown = Leaves(List, Feld, FAktFeld);
    if (!shown && !Leaves(List, Feld, FBoundFeld))
        return;
    // First, so that whatever the frames still report as they let go records nothing.
    FAktFeld = nullptr;
    UnbindFrames();
    if (shown)
        ShowPropsClear(true, false);
}

// Hands null to the frames that exist so that none keeps a pointer into the field. A frame pointer
// is null until its frame has been made, hence the checks. A new frame that holds field data has
// to be added here, or it would outlive its field's data.
void TFieldProps::UnbindFrames()
{
    FBoundFeld = nullptr;
    if (FFraLageGroesse)
        FFraLageGroesse->SetFeld(nullptr, QString(), false);
    if (FFraEinrastpunkt)
        FFraEinrastpunkt->SetFeld(nullptr);
    if (FFraRahmenFuellung)
        FFraRahmenFuellung->SetFeld(nullptr);
    if (FFraSchatten)
        FFraSchatten->SetInfos(nullptr);
    if (FFraBildAusrichtung)
        FFraBildAusrichtung->SetInfos(nullptr);
    if (FFraObjBild)
        FFraObjBild->SetInfos(nullptr, true);
    if (FFraInnereFuellung)
        FFraInnereFuellung->SetInfos(nullptr);
    if (FFraObjRahmen)
        FFraObjRahmen->SetInfos(nullptr, FFraInnereFuellung);
    BindObjectFrames(nullptr);
    UnbindTextFrames();
}

// If a field is dragged from 10 to 30 and 40 is then typed, undoing the typed step leads back to
// 30.
void TFieldProps::UpdateLageGroesse()
{
    if (!FPropGrp_Aktuell)
        return;
    // The mouse changed the field: the next step of the panel must return to this state, not to the one before.
    if (FAktFeld && FOldFeld)
        FOldFeld->CopyValues(*FAktFeld);
    if (FFraLageGroesse)
        FFraLageGroesse->Update();
    if (TFraEigenschaften* panel = FraEigenschaften())
        panel->UpdateName();
}

// Text is left untouched unless the field shown is a form of type 18, so the caller's own wording
// stands for the rest.
void TFieldProps::GetDisabledText(QString& Text)
{
    auto* form = FAktFeld && FAktFeld->FeldType() == ftForm ? dynamic_cast<TFeldForm*>(FAktFeld) : nullptr;
    if (form && int(form->FormTyp()) == 18)
        Text = QStringLiteral("Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!");
}

// With no field, or one without text, both casts give null and the result is the minimum of 4.
int TFieldProps::CharCount() const
{
    if (auto* grafikText = dynamic_cast<TFeldGrafikText*>(FAktFeld))
        return PropsCharCount(grafikText->Text);
    if (auto* text = dynamic_cast<TFeldTextBasis*>(FAktFeld))
        return PropsCharCount(text->Text());
    return PropsCharCount(QString());
}

// The frames are made first because Bind works through the frame pointers, which are still null
// before that. Bind runs before this returns, so the callers' lambdas may capture their arguments
// by reference.
void TFieldProps::ShowSet(TFieldPropGroups* Set, TFeldBasis* Feld, const std::function<void()>& Bind)
{
    Set->CreateFrames(FCatalogue, FOwner);
    if (TFraEigenschaften* panel = FraEigenschaften())
        panel->SetFeld(Feld);
    Bind();
    FPropGrp_Aktuell = Set;
}

void TFieldProps::BindPosition(TFeldBasis* Feld, const QString& AbstandText)
{
    if (FFraLageGroesse) {
        FFraLageGroesse->SetFeld(Feld, AbstandText, false);
        // Offered only where the field's record keeps it, so that it survives saving.
        FFraLageGroesse->PnAbstand->setVisible(Feld->KeepsAbstand());
    }
    if (FFraEinrastpunkt)
        FFraEinrastpunkt->SetFeld(Feld);
}

// A shadow object that is null or of another type reaches the frame as null, which releases it
// just as UnbindFrames does.
void TFieldProps::BindShadow(TFeldBasis* Feld)
{
    if (FFraSchatten)
        FFraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(Feld->Schatten()));
}

void TFieldProps::BindOutlineAndFill(TFeldBasis* Feld)
{
    if (FFraRahmenFuellung)
        FFraRahmenFuellung->SetFeld(dynamic_cast<TFeldFlaeche*>(Feld));
}

// Applies only while the rich text set is on display. The call is queued, so although the handlers
// ask for it before DoChange, the fitting runs after the step has been recorded.
void TFieldProps::PostRichTextFit()
{
    if (FPropGrp_Aktuell == FPropGrp_MengenText.get() && FRichTextFit)
        postToPanel(FRichTextFit);
}

// The steps below bind the frames this library builds; the frames of the other groups join them where they
// stand in each set's order.

void TFieldProps::ShowPropsGruppe(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Gruppe.get(), Feld, [&] { BindPosition(Feld); });
}

void TFieldProps::ShowPropsBild(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Bild.get(), Feld, [&] {
        auto* bild = dynamic_cast<TFeldBild*>(Feld);
        if (FFraObjBild && bild)
            FFraObjBild->SetInfos(bild->BildInfos(), true);
        if (FFraBildAusrichtung && bild)
            FFraBildAusrichtung->SetInfos(bild);
        BindShadow(Feld);
        BindPosition(Feld);
    });
}

void TFieldProps::ShowPropsFlaeche(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Flaeche.get(), Feld, [&] {
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
    });
}

void TFieldProps::ShowPropsForm(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Form.get(), Feld, [&] {
        BindTextFrames(Feld, QStringLiteral("Geben Sie hier den Text ein,\rder innerhalb der Form erscheinen soll."),
                       224);
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
        BindObjectFrames(Feld);
    });
}

// Binds neither outline nor shadow, since the line set has no such groups. Frames left out here
// were released when the field changed.
void TFieldProps::ShowPropsLinie(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Linie.get(), Feld, [&] {
        BindPosition(Feld);
        BindObjectFrames(Feld);
    });
}

void TFieldProps::ShowPropsGrafik(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Grafik.get(), Feld, [&] {
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
        BindObjectFrames(Feld);
    });
}

void TFieldProps::ShowPropsRahmen(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Rahmen.get(), Feld, [&] {
        if (FFraObjRahmen)
            FFraObjRahmen->SetInfos(dynamic_cast<TFeldRahmen*>(Feld), FFraInnereFuellung);
        // Outer frame and inner fill edit the same field. The frame above is also given the fill
        // frame, so this pointer must already be set, which ShowSet ensures by making the set's
        // frames first.
        if (FFraInnereFuellung)
            FFraInnereFuellung->SetInfos(dynamic_cast<TFeldRahmen*>(Feld));
        BindPosition(Feld, QStringLiteral("Abstand des Rahmens zum Rand:"));
    });
}

void TFieldProps::ShowPropsMengenText(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_MengenText.get(), Feld, [&] {
        BindMengenText(Feld);
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
    });
}

void TFieldProps::ShowPropsShape(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Shape.get(), Feld, [&] {
        BindTextFrames(Feld, QStringLiteral("Geben Sie hier den Text ein,\rder innerhalb des Shapes erscheinen soll."),
                       480);
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
        BindObjectFrames(Feld);
    });
}

void TFieldProps::ShowPropsGrafikText(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_GrafikText.get(), Feld, [&] {
        BindGrafikText(Feld);
        BindOutlineAndFill(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
    });
}

void TFieldProps::ShowPropsPassepartout(TFeldBasis* Feld)
{
    ShowSet(FPropGrp_Passepartout.get(), Feld, [&] {
        BindObjectFrames(Feld);
        BindShadow(Feld);
        BindPosition(Feld);
    });
}

// --- The change step

void TFieldProps::DoChange(const QString& Caption)
{
    // A late report (the picture frame's timer) after the field went records nothing.
    if (!FAktFeld || !FOldFeld)
        return;
    if (UndoRedo)
        UndoRedo->AddUndoChanged(Caption, FOldFeld.get(), true);
    // Has to follow the undo entry; copied earlier, the snapshot would already hold the new values
    // and undo would lead nowhere. Without an undo list the change still counts and the snapshot
    // moves on.
    FOldFeld->CopyValues(*FAktFeld);
    // The field's bitmap still shows the old values, so it is dropped before the preview is asked
    // to redraw.
    FAktFeld->FreeShowBitmap();
    if (FAktFeld->Preview())
        FAktFeld->Preview()->InvalidateAll();
    LayoutModified = true;
}
