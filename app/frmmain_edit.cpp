// The main window's editing commands: the field tools, the properties dialogs of the fields, undo and redo, the
// field clipboard, grouping, the drawing order, the text editing modes, the popup menus of the layout window and the
// keyboard hints.
#include "app/frmmain.h"

#include "app/cursors.h"
#include "app/fwkfieldprops.h"
#include "app/fwkpainter.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/undo/undoredo.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/text/feldtext.h"
#include "foundation/messages.h"
#include "drawing/images/extclipboard.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/felddialogs.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "texteffects/textinfo.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QMenu>

namespace {

// Catches the double click before the view turns it into a press, so that the press knows it.
class TDoubleClickWatch : public QObject {
public:
    // Keeps a reference to a flag owned elsewhere, so the flag must live as long as the watch. The
    // caller passes the window both as parent and as owner of the flag, which ties the two
    // lifetimes together.
    TDoubleClickWatch(QObject* Parent, bool& Flag) : QObject(Parent), FFlag(Flag) {}
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // Qt reports a double click as press, release, double click, release. The first press
        // clears the flag, the double click sets it, and it stays set through the last release
        // until the next plain press clears it.
        if (Event->type() == QEvent::MouseButtonDblClick)
            FFlag = true;
        else if (Event->type() == QEvent::MouseButtonPress)
            FFlag = false;
        // The event is only observed: returning true would swallow it, and neither the view nor
        // the remaining filters would get it.
        return false;
    }

private:
    bool& FFlag;
};

} // namespace

// Prepares the message boxes, the mouse handlers, the commands and the two popup menus once. The
// actions, LWPreview, UndoRedo and EditHelper must exist before the call, because they are looked
// up or dereferenced here. The handlers themselves read the current field, page and guide lines
// only when they run, so these may still be unset now.
void TFrmMain::createEditing()
{
    const auto setup = [this](TExtDialog& Dialog, TMsgDlgType Type, const QString& Title, const QStringList& Lines) {
        setupMessage(Dialog, Type, Title, Lines);
    };
    // The texts are stored with their %d and %s placeholders; nothing is filled in here, so
    // whoever shows a dialog has to supply the values in the order of the placeholders.
    setup(DlgDropBilder, mtConfirmation, QStringLiteral("Bilder einfügen ..."),
          {QStringLiteral("Sollen %d Bild-Objekte erzeugt werden?")});
    // Custom buttons answer 1 and 2.
    DlgDropBilder.AddButton(QStringLiteral("Bild-Objekte erzeugen"), false, -1, -1);
    DlgDropBilder.AddButton(QStringLiteral("Abbrechen"), false, -1, -1);
    // The empty set leaves the two custom buttons alone. Their answers follow the order of the
    // AddButton calls, so swapping the calls would swap the meaning of 1 and 2.
    DlgDropBilder.SetBtnSystem({});
    setup(DlgBildErsetzen, mtConfirmation, QStringLiteral("Bild ersetzen?"),
          {QStringLiteral("Soll das aktuelle Bild des ausgewählten Bildfeldes"), QStringLiteral("durch das Bild "),
           QStringLiteral("\"%s\""), QStringLiteral("ersetzt werden?")});
    DlgBildErsetzen.SetBtnSystem({mbYes, mbNo});
    setup(DlgGrafikErsetzen, mtConfirmation, QStringLiteral("Grafik ersetzen?"),
          {QStringLiteral("Soll die aktuelle Grafik des ausgewählten Grafikfeldes"),
           QStringLiteral("durch die Grafik "), QStringLiteral("\"%s\""), QStringLiteral("ersetzt werden?")});
    DlgGrafikErsetzen.SetBtnSystem({mbYes, mbNo});
    setup(DlgNeueFuellung, mtConfirmation, QStringLiteral("Füllung ersetzten?"),
          {QStringLiteral("Soll die aktuelle Füllung des ausgewählten Feldes"),
           QStringLiteral("durch das Bild ersetzt werden?")});
    DlgNeueFuellung.SetBtnSystem({mbYes, mbNo});
    setup(DlgPasteBilder, mtConfirmation, QStringLiteral("Mehrere Bilder in Zwischenablage:"),
          {QStringLiteral("In der Zwischenablage befinden sich %d Bilder."),
           QStringLiteral("Jedes dieser Bilder erzeugt ein eigenes Bild-Objekt."),
           QStringLiteral("Es werden also %d neue Bild-Objekte erzeugt."), QString(),
           QStringLiteral("Mit dem Einfügen fortfahren?")});
    DlgPasteBilder.SetBtnSystem({mbAbort, mbYes});
    setup(DlgNoGraphicFont, mtInformation, QStringLiteral("Keine Grafik-Schriften gefunden!"),
          {QStringLiteral("Das Grafik-Textfeld zeigt Texte auf Basis einer ausgewählten Grafik-Schrift."),
           QStringLiteral("Es wurden auf diesem Rechner aber keine Grafik-Schriften gefunden!"), QString(),
           QStringLiteral("Das Grafik-Textfeld kann nur verwendet werden, wenn zuvor mindestens"),
           QStringLiteral("eine Grafik-Schrift definiert wurde. Weitere Informationen dazu finden Sie"),
           QStringLiteral("in der Programm-Hilfe.")});
    DlgNoGraphicFont.AddButton(QStringLiteral("Schließen"), false, -1, -1);
    DlgNoGraphicFont.AddButton(QStringLiteral("Neue Grafik-Schrift ..."), false, -1, -1);
    DlgNoGraphicFont.SetBtnSystem({});
    DlgNoGraphicFont.SetHelpContext(7);

    // The layout window's mouse and dropped files.
    LWPreview->OnLayoutMouseDown = [this](QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
        LWPreviewLayoutMouseDown(Button, Shift, X, Y);
    };
    LWPreview->OnLayoutMouseMove = [this](QObject*, TShiftState Shift, int X, int Y) {
        LWPreviewLayoutMouseMove(Shift, X, Y);
    };
    LWPreview->OnLayoutMouseUp = [this](QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
        LWPreviewLayoutMouseUp(Button, Shift, X, Y);
    };
    LWPreview->OnLayoutMouseLeaving = [this](QObject*) { LWPreviewLayoutMouseLeaving(); };
    LWPreview->OnLayoutDblClick = [this](QObject*) { LWPreviewLayoutDblClick(); };
    LWPreview->OnAcceptFiles = [this](QObject*, const QStringList&, bool& Accept) { Accept = LWPreviewAcceptFiles(); };
    LWPreview->OnDropFiles = [this](QObject*, const QStringList& Files, const TPoint& Pos) {
        LWPreviewDropFiles(Files, Pos);
    };
    // Qt calls the filter installed last first. The window's own eventFilter therefore sees an
    // event before the watch does, and an event it swallows never reaches the watch.
    LWPreview->Preview()->installEventFilter(new TDoubleClickWatch(this, FDoubleClick));
    LWPreview->Preview()->installEventFilter(this);

    // Field tools.
    const QList<std::tuple<QString, int, int>> tools{
        {QStringLiteral("AcFelderText"), ftText, 301},
        {QStringLiteral("AcFelderVarText"), ftVarText, 321},
        {QStringLiteral("AcFelderRahmen"), ftDynRahmen, 309},
        {QStringLiteral("AcFelderPassepartout"), ftPassepartout, 324},
        {QStringLiteral("AcFelderBild"), ftBild, 303},
        {QStringLiteral("AcFelderGrafik"), ftGrafik, 307},
        {QStringLiteral("AcFelderMengenText"), ftMengenText, 316},
        {QStringLiteral("AcFelderForm"), ftForm, 305},
        {QStringLiteral("AcFelderShape"), ftShape, 317},
        {QStringLiteral("AcFelderFlaeche"), ftFlaeche, 304},
        {QStringLiteral("AcFelderLinie"), ftLinie, 306},
    };
    // The loop variables are copied into each lambda, because the lambda runs long after the loop
    // and its list entry are gone.
    for (const auto& [name, type, cursor] : tools)
        wire(name, [this, name = name, type = type, cursor = cursor] { chooseFieldTool(name, type, cursor); });
    wire(QStringLiteral("AcFelderGrafikText"), [this] {
        const TGraphicsFontsPool* pool = GraphicFontsPool();
        if (pool && pool->Count() > 0) {
            chooseFieldTool(QStringLiteral("AcFelderGrafikText"), ftGrafikText, 318);
            return;
        }
        // A click has already toggled a checkable action when its handler runs, so without a font
        // the button has to be released again. No tool is chosen, and the one chosen before stays
        // in force.
        check(QStringLiteral("AcFelderGrafikText"), false);
        // The second button offers the management, where a first font is made.
        if (DlgNoGraphicFont.Execute() == 2)
            Action(QStringLiteral("AcVerwGraphicFonts"))->trigger();
    });
    // Object fields are no longer created.
    wire(QStringLiteral("AcFelderObjekt"), [] {});
    // After the dialog the arrow tool is triggered, so that the next click in the layout selects
    // instead of using a field tool.
    wire(QStringLiteral("AcFelderEigenschaft"), [this] {
        if (!AktFeld)
            return;
        DoEigenschaften(-1);
        Action(QStringLiteral("AcFelderPfeil"))->trigger();
    });

    // Undo and redo, enabled by the undo manager; their hints name the step.
    UndoRedo->SetUndoAction([this](bool Enabled) {
        // The manager passes only whether a step is available. The hint is fetched anew at each
        // call, so it names the step that is next at that moment.
        enable(QStringLiteral("AcEditUndo"), Enabled);
        Action(QStringLiteral("AcEditUndo"))->setStatusTip(UndoRedo ? UndoRedo->GetUndoText() : QString());
    });
    UndoRedo->SetRedoAction([this](bool Enabled) {
        enable(QStringLiteral("AcEditRedo"), Enabled);
        Action(QStringLiteral("AcEditRedo"))->setStatusTip(UndoRedo ? UndoRedo->GetRedoText() : QString());
    });
    wire(QStringLiteral("AcEditUndo"), [this] { AcEditUndoExecute(); });
    wire(QStringLiteral("AcEditRedo"), [this] { AcEditRedoExecute(); });
    // The callbacks above take effect only when the manager calls them, so the starting state is
    // taken from the counts directly.
    enable(QStringLiteral("AcEditUndo"), UndoRedo->UndoCount() > 0);
    enable(QStringLiteral("AcEditRedo"), UndoRedo->RedoCount() > 0);

    wire(QStringLiteral("AcEditClipCopy"), [this] {
        // An object field is not copied, but its object goes along under a format of its own, for the object page
        // of another object field to paste.
        const TFeldObjekt* objekt = nullptr;
        // The search ends at the first selected object field that holds an object. With several of
        // them selected, only that first object goes to the clipboard.
        for (int i = 0; i < EditHelper->SelCount() && !objekt; ++i)
            if (const auto* feld = dynamic_cast<const TFeldObjekt*>(EditHelper->GetSelItem(i));
                feld && feld->HasObjekt())
                objekt = feld;
        // The fields and the object are written between one Open and one Close, so that both
        // formats belong to the same copy. The object must come after the fields, as an addition
        // to them.
        ExtClipboard().Open();
        EditHelper->ClipboardCopy(CFFWKField);
        if (objekt)
            ExtClipboard().SetMemoryStream(TFeldObjekt::ClipboardFormat(), objekt->Objekt());
        ExtClipboard().Close();
        CheckItems();
    });
    wire(QStringLiteral("AcEditClipPaste"), [this] {
        // The paste goes into the current area, or onto the page if AktBereich is null. If it
        // reports failure, neither the current field nor the modified mark is touched.
        if (FFelder->ClipboardPaste(AktBereich)) {
            AktFeld = EditHelper->GetAktFeld();
            LayoutModified = true;
            CheckItems();
            LayoutUpdate();
        }
    });
    ClipboardChanged();
    wire(QStringLiteral("AcEditPasteBild"), [this] { AcEditPasteBildExecute(false); });
    wire(QStringLiteral("AcGruppeGruppiert"), [this] { AcGruppeGruppiertExecute(); });
    // The position in the names is also the Kind that ArrangeFeld switches on: 0 front, 1 back, 2
    // one forward, 3 one backward. Both lists must keep the same order.
    for (int kind = 0; kind < 4; ++kind) {
        static const char* const names[] = {"AcAnordnenVorne", "AcAnordnenHinten", "AcAnordnen1Vorne",
                                            "AcAnordnen1Hinten"};
        wire(QLatin1String(names[kind]), [this, kind] { ArrangeFeld(kind); });
    }
    // The text path is edited with its tool window; till that exists its mode stays off.
    for (const auto& [name, step] : {QPair<QString, int>{QStringLiteral("AcFLinienAnzeigen"), 0},
                                     QPair<QString, int>{QStringLiteral("AcFLinienEinfangen"), 1}})
        wire(name, [this, step = step] {
            // The guide lines are looked up at each trigger, as there may be none at the moment.
            // Step 0 toggles their visibility, step 1 the snapping, and UpdateGuideActions then
            // brings the actions in line with the new state.
            if (!AktFuehrungslinien)
                return;
            if (step == 0)
                AktFuehrungslinien->SetSichtbar(!AktFuehrungslinien->Sichtbar());
            else
                AktFuehrungslinien->SetEinfangen(!AktFuehrungslinien->Einfangen());
            UpdateGuideActions();
            LayoutUpdate();
        });

    // The popup menus of the layout window.
    PMFeld = new QMenu(this);
    PMFeld->setObjectName(QStringLiteral("PMFeld"));
    // An empty name stands for a separator. The other entries are the window's shared actions, so
    // whatever enables, checks or renames them elsewhere shows in this menu without further work.
    for (const char* name :
         {"AcEditCut", "AcEditCopy", "AcEditPaste", "AcEditDelete", "", "AcEditDuplicate", "AcGruppeGruppiert", "",
          "AcAnordnenVorne", "AcAnordnenHinten", "AcAnordnen1Vorne", "AcAnordnen1Hinten", "", "AcPosSeite1",
          "AcPosSeite2", "AcPosSeite3", "AcPosSeite4", "", "AcFelderEigenschaft"}) {
        if (!*name)
            PMFeld->addSeparator();
        else
            PMFeld->addAction(Action(QLatin1String(name)));
    }
    // Text alignment of a text field.
    QList<QAction*> textItems;
    const QStringList alignCaptions{QStringLiteral("Text linksbündig"), QStringLiteral("Text zentriert"),
                                    QStringLiteral("Text rechtbündig"), QStringLiteral("Blocksatz")};
    const QStringList alignNames{QStringLiteral("MITxtLinks"), QStringLiteral("MITxtMitte"),
                                 QStringLiteral("MITxtRechts"), QStringLiteral("MITxtBlock")};
    // Remembers the entry that is first before the alignment items come in. Each item is inserted
    // before this same entry, so they end up in the order of the loop: left, centre, right,
    // justified, and then the separator added below.
    QAction* first = PMFeld->actions().isEmpty() ? nullptr : PMFeld->actions().first();
    for (int i = 0; i < 4; ++i) {
        auto* item = new QAction(alignCaptions[i], PMFeld);
        item->setObjectName(alignNames[i]);
        item->setCheckable(true);
        // The index is the alignment passed on: 0 left, 1 centred, 2 right, 3 justified.
        // SetTextAlignment gives 3 a special treatment, so the captions cannot be reordered on
        // their own.
        connect(item, &QAction::triggered, this, [this, i] { SetTextAlignment(i); });
        PMFeld->insertAction(first, item);
        textItems.append(item);
    }
    QAction* line = PMFeld->insertSeparator(first);
    connect(PMFeld, &QMenu::aboutToShow, this, [textItems, line] {
        // The cast yields null for no field as well as for a field of another type; in both cases
        // the alignment items and their separator are hidden together, and the menu starts with
        // the shared commands.
        const auto* text = dynamic_cast<const TFeldText*>(AktFeld);
        const TTextInfo* info = text ? text->TextInfo() : nullptr;
        for (QAction* item : textItems)
            item->setVisible(info != nullptr);
        line->setVisible(info != nullptr);
        if (!info)
            return;
        // Justified text exists only for fields with NeueAusricht. For the others the item is
        // hidden, and the check mark comes from AlignmentH instead of Justification.
        textItems[3]->setVisible(info->NeueAusricht());
        // The enum value is compared with the item's index, so both enums have to number their
        // values in the order of the items. If AlignmentH is 1, for example, only the second item,
        // centred, gets the check mark.
        const int current = info->NeueAusricht() ? int(info->Justification()) : int(info->AlignmentH());
        for (int i = 0; i < 4; ++i)
            textItems[i]->setChecked(i == current);
    });

    PMBlatt = new QMenu(this);
    PMBlatt->setObjectName(QStringLiteral("PMBlatt"));
    PMBlatt->addAction(Action(QStringLiteral("AcLayoutBlatt")));
    // The popup's own item for the page dialog: hiding it in an area's view leaves the command in the menu and the
    // tool bar, where it belongs to every card kind with pages.
    auto* layoutSeite = PMBlatt->addAction(QString());
    layoutSeite->setObjectName(QStringLiteral("PMLayoutSeite"));
    // Triggering the shared action runs the command just as the menu or tool bar would. Qt ignores
    // the trigger while that action is disabled.
    connect(layoutSeite, &QAction::triggered, this, [this] { Action(QStringLiteral("AcLayoutSeite"))->trigger(); });
    PMBlatt->addAction(Action(QStringLiteral("AcLayoutBereich")));
    FPasteBildFromPopup = PMBlatt->addAction(QStringLiteral("Bild aus Zwischenablage einfügen"));
    FPasteBildFromPopup->setObjectName(QStringLiteral("PMEditPasteBild"));
    // This item is separate from AcEditPasteBild so that it can pass true, which tells the paste
    // that it was called from the popup. The shared command passes false.
    connect(FPasteBildFromPopup, &QAction::triggered, this, [this] { AcEditPasteBildExecute(true); });
    PMBlatt->addSeparator();
    const QList<QPair<QString, float>> lines{{QStringLiteral("Neue horizontale Führungslinie"), 0.0f},
                                             {QStringLiteral("Neue vertikale Führungslinie"), 90.0f},
                                             {QStringLiteral("Neue um 45° gedrehte Führungslinie"), 45.0f},
                                             {QStringLiteral("Neue um -45° gedrehte Führungslinie"), -45.0f}};
    QList<QAction*> lineItems;
    for (const auto& [caption, angle] : lines) {
        QAction* item = PMBlatt->addAction(caption);
        lineItems.append(item);
        // The angle is copied for each item. The line is made on the current page at the last
        // recorded mouse position, so the point that counts is that of the mouse, not the place of
        // the menu entry.
        connect(item, &QAction::triggered, this, [this, angle = angle] {
            if (!AktFuehrungslinien || !AktSeite)
                return;
            AktFuehrungslinien->CreateNewLine(AktSeite->SeitenID(), float(FLastMouseX), float(FLastMouseY), angle);
            UpdateGuideActions();
            LayoutModified = true;
            LayoutUpdate();
        });
    }
    // The popup's own items do not follow the shared actions by themselves, so their text and
    // state are copied each time the menu opens.
    connect(PMBlatt, &QMenu::aboutToShow, this, [this, lineItems, layoutSeite] {
        FClipActive = false;
        const QAction* seite = Action(QStringLiteral("AcLayoutSeite"));
        layoutSeite->setText(seite->text());
        layoutSeite->setEnabled(seite->isEnabled());
        layoutSeite->setVisible(AktBereich == nullptr && seite->isVisible());
        FPasteBildFromPopup->setEnabled(Action(QStringLiteral("AcEditPasteBild"))->isEnabled());
        // While the guide lines are hidden, the items that create one are hidden too; otherwise a
        // new line would be added without being seen.
        for (QAction* item : lineItems)
            item->setVisible(AktFuehrungslinien && AktFuehrungslinien->Sichtbar());
    });
    connect(PMFeld, &QMenu::aboutToShow, this, [this] { FClipActive = false; });
    createTextPathEditing();
}

// Makes the tool buttons behave like a radio group: every other checkable AcFelder action is
// released, and the chosen one is checked explicitly, because a click on an already checked button
// has just toggled it off. The arrow is left out of the loop and keeps the state it has.
void TFrmMain::chooseFieldTool(const QString& Name, int FeldType, int Cursor)
{
    setFieldTool(FeldType, Cursor);
    for (QAction* action : FActions)
        if (action->objectName().startsWith(QLatin1String("AcFelder")) && action->isCheckable()
            && action->objectName() != Name && action->objectName() != QLatin1String("AcFelderPfeil"))
            action->setChecked(false);
    check(Name, true);
}

// --- Properties dialogs

void TFrmMain::DoEigenschaften(int PageIndex)
{
    // One field dialog at a time: a request that arrives while one is open (the overview's "Objekt bearbeiten",
    // whose posted request comes after a double click opened the dialog) would run the dialog again inside itself.
    if (!AktFeld || FFeldDialogOpen)
        return;
    // The dialog runs its own event loop, in which AktFeld can change or the field can be deleted.
    // The field the dialog was opened for is therefore held in a local variable, together with its
    // ID.
    TFeldBasis* feld = AktFeld;
    // The ID has to be read before the dialog: afterwards the pointer may be stale, and the check
    // below can then only look up the ID and compare addresses without touching the field.
    const int id = feld->ID();
    setScreenCursor(crDefault);
    bool accepted = false;
    if (HasFeldDialog(feld)) {
        {
            // The rollback restores the flag when the inner block ends, even if the dialog leaves
            // by an exception. The block is kept this short so that the flag covers the dialog
            // alone.
            const QScopedValueRollback<bool> open(FFeldDialogOpen, true);
            accepted = ExecuteFeldDialog(feld, LWPreview->Preview(), PageIndex);
        }
        // The field may have left the layout while its dialog was open.
        if (FFelder->Find(id) != feld) {
            LayoutUpdate();
            CheckItems();
            return;
        }
        // The text dialogs may have moved to another record or view mode, or edited the records.
        if (feld->FeldType() == ftText || feld->FeldType() == ftVarText)
            UpdateSDControls();
    } else if (feld->IstNeu()) {
        // A field type whose dialog is not there yet is taken as it was drawn.
        UndoRedo->AddUndoNew(QStringLiteral("neu"), feld, true);
        feld->SetIstNeu(false);
        feld->UpdateInspektorNode();
        LayoutModified = true;
        accepted = true;
    }
    if (accepted) {
        CheckPosSeiteItems();
    } else if (feld->IstNeu()) {
        // A cancelled dialog removes only a field that was just drawn; an existing field simply
        // stays. After this call feld may be gone, so the code below works with AktFeld only.
        EditHelper->DeleteNewField();
        CheckItems();
    }
    LayoutUpdate();
    // The dialog changed the field behind the panel's back.
    RefreshFieldViews();
    // Tested again because the deletion of a new field can leave no current field, and then there
    // is neither a text path nor a status text to show.
    if (AktFeld) {
        enable(QStringLiteral("AcEditTextPath"), AktFeld->CanEditTextPath());
        SetStatusHint(AktFeld->StatusText());
    }
}

// --- Undo and redo

void TFrmMain::restoreFeld(TFeldBasis* Feld)
{
    // The undo manager's result is passed in unchecked, so a step without a field ends here and
    // leaves the tree and selection as they are.
    if (!Feld)
        return;
    // The page of the field is activated first, because GetAktLayer below depends on the active
    // layers. In the other order the tree would be filled from the layer of the page shown before.
    if (const auto* seite = dynamic_cast<const TLayoutSeite*>(Feld->Seite()))
        ActivatePageLayers(const_cast<TLayoutSeite*>(seite));
    if (TLayer* layer = GetAktLayer())
        layer->FillInspektorTree();
    // Making the field current comes last, when its page is active and its layer's tree contains
    // it again.
    ChangeFeld(Feld, true, true, false);
}

// The undo manager restores the layer, layout, grid and guide-line steps alone; field steps start from an empty
// selection and end with the restored field current. Afterwards the window shows the result.
void TFrmMain::undoRedoStep(bool Undo)
{
    // Text typed into the panel just now is the newest step, the one an undo takes back first.
    FWKFieldProps().HandOverHeldBackInput();
    if (!UndoRedo || (Undo ? UndoRedo->UndoCount() : UndoRedo->RedoCount()) == 0)
        return;
    // The kind is read before the step runs, since the step moves on to the next entry. The value
    // is needed once more after the switch, to choose what has to be refreshed.
    const TUndoAction kind = Undo ? UndoRedo->GetUndoAction() : UndoRedo->GetRedoAction();
    QList<TFeldBasis*> sel;
    // Kinds from uaLayerNew on are left to the manager and keep the selection. uaPageChanged lies
    // in that range too but is taken out, so it runs through the other branch and reaches the
    // default case with the selection cleared.
    if (kind >= uaLayerNew && kind != uaPageChanged) {
        if (Undo)
            UndoRedo->Undo(sel);
        else
            UndoRedo->Redo(sel);
    } else {
        // The selection is dropped before the step, because the step may take selected fields out
        // of the layout and leave pointers to them in the buffer and in AktFeld.
        EditHelper->ClearSelBuffer();
        if (AktFeld)
            AktFeld->SetSelected(false);
        AktFeld = nullptr;
        // Steps that bring a field back into the layer, and steps that take one out (the tree follows).
        bool refill = false;
        switch (kind) {
        // Undoing a new field takes it out, so the tree is only marked for refilling. Redoing
        // brings it back, and restoreFeld fills the tree and makes the field current itself.
        case uaFieldNew:
            if (Undo) {
                UndoRedo->GetUndoFieldNew();
                refill = true;
            } else {
                restoreFeld(UndoRedo->GetRedoFieldNew());
            }
            break;
        case uaFldGroupNew:
            if (Undo) {
                UndoRedo->GetUndoFldGroupNew();
                refill = true;
            } else {
                restoreFeld(UndoRedo->GetRedoFldGroupNew());
            }
            break;
        // A changed field stays in its layer, so the tree needs no refilling; the field is only
        // made current again.
        case uaFieldChanged:
            ChangeFeld(Undo ? UndoRedo->GetUndoFieldChanged() : UndoRedo->GetRedoFieldChanged(), true, true, false);
            break;
        case uaFldGroupChanged:
            ChangeFeld(Undo ? UndoRedo->GetUndoFldGroupChanged() : UndoRedo->GetRedoFldGroupChanged(), true, true,
                       false);
            break;
        // The mirror image of a new field: here the undo brings the field back, and the redo takes
        // it out.
        case uaFieldDeleted:
            if (Undo) {
                restoreFeld(UndoRedo->GetUndoFieldDeleted());
            } else {
                UndoRedo->GetRedoFieldDeleted();
                refill = true;
            }
            break;
        case uaFldGroupDeleted:
            if (Undo) {
                restoreFeld(UndoRedo->GetUndoFldGroupDeleted());
            } else {
                UndoRedo->GetRedoFldGroupDeleted();
                refill = true;
            }
            break;
        // Undoing a grouping dissolves the group through the edit helper, which also handles the
        // redo of an ungrouping below. The two directions that bring the group back go through
        // restoreFeld.
        case uaFldGroupGrouped:
            if (Undo) {
                EditHelper->UndoFldGroupGrouped();
                refill = true;
            } else {
                restoreFeld(UndoRedo->GetRedoFldGroupGrouped());
            }
            break;
        case uaFldGroupRemoved:
            if (Undo) {
                restoreFeld(UndoRedo->GetUndoFldGroupRemoved());
            } else {
                EditHelper->RedoFldGroupRemoved();
                refill = true;
            }
            break;
        case uaSelGroupNew:
            if (Undo)
                EditHelper->UndoGroupNew();
            else
                EditHelper->RedoGroupNew();
            refill = true;
            break;
        case uaSelGroupChanged:
            if (Undo)
                EditHelper->UndoGroupChanged();
            else
                EditHelper->RedoGroupChanged();
            break;
        case uaSelGroupDeleted:
            if (Undo)
                EditHelper->UndoGroupDeleted();
            else
                EditHelper->RedoGroupDeleted();
            break;
        // Takes the kinds without a case of their own, among them uaPageChanged; the manager
        // carries out the step itself.
        default:
            if (Undo)
                UndoRedo->Undo(sel);
            else
                UndoRedo->Redo(sel);
            break;
        }
        // The layer is fetched only now, after the step, and refilled once at the end, when its
        // fields are complete.
        if (TLayer* layer = GetAktLayer(); layer && refill)
            layer->FillInspektorTree();
        // The edit helper has the last word on the current field: its answer replaces whatever the
        // cases above set, and is null if the step left nothing selected.
        AktFeld = EditHelper->GetAktFeld();
        // A field taken back onto the other page of the sheet is shown there, with its selection, which the status
        // line names.
        ShowPageOf(AktFeld);
        EditHelper->UpdateStatus();
    }
    // The card's, a page's or an area's font may be back: texts that inherit it are laid out anew. A card of
    // another kind shows its own tabs, pages and title.
    if (kind == uaLayoutChanged)
        ShowKartenArt();
    else if (kind == uaPageChanged || kind == uaRegionChanged)
        FFelder->ResetTextChars();
    // An undo counts as a change to the layout like any edit, so the mark is set here in both
    // directions.
    LayoutModified = true;
    ShowFeldInfos();
    LayoutUpdate();
    CheckItems();
    // The panel and the overview show the restored state.
    RefreshFieldViews();
}

void TFrmMain::AcEditUndoExecute()
{
    undoRedoStep(true);
}

void TFrmMain::AcEditRedoExecute()
{
    undoRedoStep(false);
}

// --- Grouping and order

void TFrmMain::AcGruppeGruppiertExecute()
{
    // One command for both directions: a single current group is dissolved, while several selected
    // fields are joined. A group selected together with other fields therefore goes into the new
    // group instead of being dissolved. With one plain field neither branch applies.
    if (AktFeld && AktFeld->FeldType() == ftGruppe && EditHelper->SelCount() <= 1) {
        auto* gruppe = static_cast<TFeldGruppe*>(AktFeld);
        // The undo step is recorded while the group still holds its members; after MoveObjects it
        // would no longer describe the group.
        UndoRedo->AddUndoRemoved(*gruppe, true);
        EditHelper->ClearSelBuffer();
        AktFeld = gruppe->MoveObjects();
        // The group leaves its layer before it is deleted, so that the layer does not keep a
        // pointer to a deleted field.
        if (TLayer* layer = TLayer::Listing(gruppe))
            layer->DelFeld(gruppe);
        FFelder->Delete(gruppe);
        // The buffer was emptied above, so this marks just the fields that have come in since the
        // group was taken apart, and they stay selected together.
        for (int i = 0; i < EditHelper->SelCount(); ++i)
            EditHelper->GetSelItem(i)->SetSelected(true);
    } else if (EditHelper->SelCount() > 1) {
        // The members lose their own selection marks first, because afterwards the group stands
        // for them and is the one to be shown as selected.
        for (int i = 0; i < EditHelper->SelCount(); ++i)
            EditHelper->GetSelItem(i)->SetSelected(false);
        if (TFeldGruppe* gruppe = EditHelper->CreateGruppe()) {
            EditHelper->AddSelBuffer(gruppe, true);
            gruppe->SetSelected(true);
            AktFeld = gruppe;
        }
    }
    CheckItems();
    CheckPosSeiteItems();
    LayoutUpdate();
    LayoutModified = true;
}

void TFrmMain::ArrangeFeld(int Kind)
{
    // The current field moves within its own layer, whichever layer is active.
    TLayer* layer = TLayer::Listing(AktFeld);
    // A field that belongs to no layer has no drawing order to change, so nothing is marked as
    // modified.
    if (!layer)
        return;
    // Fields are drawn in the order of the layer's list, so a later one covers an earlier one.
    // Bringing to the front therefore means moving to the end of the list, and sending to the back
    // means moving to its start.
    switch (Kind) {
    case 0: layer->MoveToLast(AktFeld); break;
    case 1: layer->MoveToFirst(AktFeld); break;
    case 2: layer->MoveToNext(AktFeld); break;
    default: layer->MoveToPrev(AktFeld); break;
    }
    LayoutModified = true;
    LayoutUpdate();
}

void TFrmMain::SetTextAlignment(int Alignment)
{
    auto* text = dynamic_cast<TFeldText*>(AktFeld);
    TTextInfo* info = text ? text->TextInfo() : nullptr;
    if (info) {
        const int current = info->NeueAusricht() ? int(info->Justification()) : int(info->AlignmentH());
        // Choosing the alignment already in force adds no undo step. Value 3, justified, is
        // accepted only with NeueAusricht: for a centred field without it, 0 changes the field,
        // while 1 and 3 do nothing.
        if (current != Alignment && (Alignment < 3 || info->NeueAusricht())) {
            // The step has to be recorded before the alignment is set, so that the undo has the
            // old state to go back to.
            UndoRedo->AddUndoChanged(QStringLiteral(" - Text-Ausrichtung"), text, true);
            if (Alignment == 3)
                info->SetJustification(btjustFull);
            else
                text->SetHorzAlignment(TStringAlignment(Alignment));
            // The character layout and the display bitmap were made for the old alignment. Both
            // are discarded so that the next drawing builds them anew.
            text->ResetTextChars();
            text->FreeShowBitmap();
            LayoutModified = true;
            // The panel's formatting group shows the new alignment.
            RefreshFieldViews();
        }
    }
    LayoutUpdate();
}

// --- Text editing modes

void TFrmMain::AcEditTextPathExecute()
{
    QAction* action = Action(QStringLiteral("AcEditTextPath"));
    // The mode follows the check mark that the click has just toggled, so the same command starts
    // and ends it. A disabled action counts as off even if it is still checked.
    startTextPathEditing(action->isChecked() && action->isEnabled());
}

// --- Keys: the hints of Ctrl and Shift, Delete with an active guide line

bool TFrmMain::deleteActiveGuideLine()
{
    // The tests run from left to right, so the deletion is tried only with guide lines and a page
    // at hand. It reports false if there was no active line, and the caller then lets the key take
    // its normal way.
    if (!AktFuehrungslinien || !AktSeite || !AktFuehrungslinien->DeleteAktLinie(AktSeite->SeitenID()))
        return false;
    UpdateGuideActions();
    LayoutModified = true;
    LayoutUpdate();
    return true;
}

void TFrmMain::keyPressEvent(QKeyEvent* Event)
{
    // A click on a guide line drops the selection, which turns the delete command off: the key still takes the line.
    if (Event->key() == Qt::Key_Delete && Event->modifiers() == Qt::NoModifier && !FTextEditLocked
        && !Action(QStringLiteral("AcEditDelete"))->isEnabled() && deleteActiveGuideLine()) {
        // The key is used up here and is not passed to the base class, so it cannot trigger
        // anything else.
        Event->accept();
        return;
    }
    // A held key repeats its press event. The flag lets only the first one through, so the cursor
    // and the hint are not set again and again.
    if (Event->key() == Qt::Key_Control && !FCtrlDown) {
        if (ScreenCursor == crSizeAll)
            setScreenCursor(crHandPoint);
        // The hint about moving the selection with the arrow keys is for the case where a guide
        // line is active as well, and it is left out while a resize is recorded.
        if (!SizeRecorded && AktFuehrungslinien && AktFuehrungslinien->AktLinie() && EditHelper->SelCount() > 0)
            SetStatusHint(QStringLiteral("~Strg~: ") + EditHelper->SelectedObjekte()
                          + QStringLiteral(" mit Pfeiltasten verschieben."));
        FCtrlDown = true;
    } else if (Event->key() == Qt::Key_Shift && !FShiftDown) {
        // The guide lines are asked first and may claim the key for themselves, in which case no
        // hint appears. Because of the short circuit they are not even asked while a move or
        // resize is recorded.
        if (!MoveRecorded && !SizeRecorded && !(AktFuehrungslinien && AktFuehrungslinien->ShiftKeyDown())
            && EditHelper->SelCount() > 0)
            SetStatusHint(QStringLiteral("~Umschalt~: ") + EditHelper->SelectedObjekte()
                          + QStringLiteral(" mit Pfeiltasten Größe verändern. ~Klick~ auf Objekt erweitert Auwahl "
                                           "bzw. entfernt Objekt daraus."));
        FShiftDown = true;
    }
    QMainWindow::keyPressEvent(Event);
}

void TFrmMain::keyReleaseEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Control)
        FCtrlDown = false;
    if (Event->key() == Qt::Key_Shift) {
        FShiftDown = false;
        // If the guide lines used the release, the status line is left to them; otherwise the hint
        // shown on pressing Shift is replaced by the normal status.
        if (!(AktFuehrungslinien && AktFuehrungslinien->ShiftKeyUp()))
            EditHelper->UpdateStatus();
    }
    // The painter knows the modifier keys by their virtual key codes.
    int key = Event->key() == Qt::Key_Control ? 17 : Event->key() == Qt::Key_Shift ? 16 : Event->key();
    // A key event carries no mouse button, so the shift state is built from the modifiers alone.
    FPainter->KeyUp(key, ShiftStateOf(Event->modifiers(), Qt::NoButton));
    // The hand cursor belongs to the held Ctrl key. Once that is released, a chosen field tool
    // gets the default cursor back, while without a tool the cursor is determined anew from what
    // lies under the mouse.
    if (ScreenCursor == crHandPoint && !(Event->modifiers() & Qt::ControlModifier)) {
        if (FNeuesFeld != ftKeins)
            setScreenCursor(crDefault);
        else
            updateHitCursor(false);
    } else if (FPreviewUpdate) {
        // The end of the key press closes the change that was kept open while FPreviewUpdate is
        // set, and the layout is then drawn in its final state.
        EditHelper->ChangeEnd();
        LayoutUpdate();
    }
    QMainWindow::keyReleaseEvent(Event);
}
