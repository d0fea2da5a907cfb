// The main window's editing state and its refreshers: actions, field data, caption, page tabs, layout size, zoom,
// painting of the layout window and the card pictogram, and the posted notifications.
#include "app/frmmain.h"
#include "fields/text/feldtext.h"

#include "app/fwkfieldprops.h"
#include "app/fwkpainter.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/undo/undoredo.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "drawing/images/extclipboard.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/format.h"
#include "foundation/messages.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/fontsymbols.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/layoutwindow.h"
#include "printui/mergeview.h"
#include "properties/dialogs/felddialogs.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/scrollbar95.h"
#include "widgets/zoomtrackbar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QToolBar>
#include <QStatusTipEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {

// A posted notification; its page travels with it.
class TMainWindowEvent : public QEvent {
public:
    // The message number doubles as the Qt event type, so event() recognises these notifications
    // by type alone and can cast back to this class to read the page.
    TMainWindowEvent(int Message, void* Page) : QEvent(QEvent::Type(Message)), FPage(Page) {}
    void* Page() const { return FPage; }

private:
    // Not owned. The void pointer carries no type, and event() casts it straight back to
    // TLayoutSeite*, so a poster has to pass null or a pointer converted from exactly that type,
    // and the page must still exist when the queue is worked off.
    void* FPage;
};

// A null field, or one whose area is not a TFWKBereich, counts as stSeite1. The result alone
// therefore cannot tell "no field" from "first side"; callers that need the difference test the
// field themselves.
TSeitenTyp seitenTypOf(const TFeldBasis* Feld)
{
    const auto* bereich = Feld ? dynamic_cast<const TFWKBereich*>(Feld->Bereich()) : nullptr;
    return bereich ? bereich->SeitenTyp() : stSeite1;
}

// Turns tenths into whole units. In the default rounding mode nearbyint takes an exact half to the
// even neighbour: 1485 gives 148.5 and becomes 148, while 1495 gives 149.5 and becomes 150.
int roundMM(double Value)
{
    return int(std::nearbyint(Value / 10));
}

} // namespace

// Returns before the message is handled; the form sees it when the event loop next runs. Qt takes
// over the event object and deletes it after delivery. Without a main window nothing is allocated
// and the message is dropped.
void PostMainWindowMessage(int Message, void* Page)
{
    if (TFrmMain* form = FrmMainWindow())
        QCoreApplication::postEvent(form, new TMainWindowEvent(Message, Page));
}

bool TFrmMain::event(QEvent* Event)
{
    // The window system's close requests reach the window's handle first (see eventFilter).
    if ((Event->type() == QEvent::Show || Event->type() == QEvent::WinIdChange) && windowHandle()
        && windowHandle() != FWatchedHandle) {
        // Qt can give the window a new handle, which arrives without the filter. Remembering the
        // watched handle installs the filter once per handle instead of on each Show.
        FWatchedHandle = windowHandle();
        FWatchedHandle->installEventFilter(this);
    }
    if (Event->type() == QEvent::StatusTip) {
        // Hints go to the status panel; without one the selection's summary shows. The record list keeps the
        // panel as it is while it is open.
        const QString tip = static_cast<QStatusTipEvent*>(Event)->tip();
        if (MergeStatusHintsPaused())
            return true;
        if (!tip.isEmpty())
            SetStatusHint(tip);
        else if (EditHelper)
            EditHelper->UpdateStatus();
        // Reported as handled in all cases, so QMainWindow does not also show the tip in its own
        // status bar.
        return true;
    }
    // This range test is what makes the cast below valid: the numbers from WM_FWK_EDITFELD to
    // WM_FWK_TEXTPATH are reserved for TMainWindowEvent, and an event of another class must not
    // use one of them. A new message has to lie inside the range to reach the switch.
    const int type = int(Event->type());
    if (type < WM_FWK_EDITFELD || type > WM_FWK_TEXTPATH)
        return QMainWindow::event(Event);
    auto* page = static_cast<TLayoutSeite*>(static_cast<TMainWindowEvent*>(Event)->Page());
    switch (type) {
    case WM_FWK_EDITFELD:
        if (QAction* edit = Action(QStringLiteral("AcFelderEigenschaft")); edit && edit->isEnabled())
            edit->trigger();
        break;
    case WM_FWK_DELETEFELD:
        if (QAction* del = Action(QStringLiteral("AcEditDelete")); del->isEnabled())
            del->trigger();
        break;
    case WM_FWK_CHECKITEMS: CheckItems(); break;
    case WM_FWK_SHOWLAYERS: ActivatePageLayers(page); break;
    case WM_FWK_SHOWPAGE:
        // The page already behind the tab is skipped, so its area stays active; SetAktSeite would
        // clear it. A page that is not a TKartenSeite only refreshes the actions.
        if (page && page != TabSeite) {
            if (auto* seite = dynamic_cast<TKartenSeite*>(page))
                SetAktSeite(seite);
            CheckItems();
        }
        break;
    case WM_FWK_TEXTRECT: enable(QStringLiteral("AcEditTextRect"), AktFeld && AktFeld->CanEditTextRect()); break;
    case WM_FWK_TEXTPATH: enable(QStringLiteral("AcEditTextPath"), AktFeld && AktFeld->CanEditTextPath()); break;
    default: break;
    }
    return true;
}

// --- State setters

void TFrmMain::SetAktBereich(TLayoutBereich* Bereich)
{
    // A null area clears just AktBereich: the page, layers, grid and guide lines of the previous
    // area remain current. With an area, its page supplies all four, and the guide lines are
    // brought to the window's zoom before their actions are refreshed.
    AktBereich = Bereich;
    if (Bereich) {
        if (auto* seite = dynamic_cast<TLayoutSeite*>(Bereich->Seite())) {
            AktSeite = seite;
            showLayers(seite->Layers());
            AktGitter = seite->Gitter();
            AktFuehrungslinien = seite->FLinien();
            guideLinesAtWindowZoom();
        }
        UpdateGridActions();
    }
    UpdateGuideActions();
}

void TFrmMain::SetAktSeite(TKartenSeite* Seite)
{
    // Showing a whole page means no single area is active; UpdateLayoutSize and the pictogram's
    // mark depend on that. Unlike SetAktBereich, a null argument here also resets the page, grid
    // and guide lines.
    AktBereich = nullptr;
    AktSeite = Seite;
    showLayers(Seite ? Seite->Layers() : nullptr);
    AktGitter = Seite ? Seite->Gitter() : nullptr;
    AktFuehrungslinien = Seite ? Seite->FLinien() : nullptr;
    guideLinesAtWindowZoom();
    UpdateGridActions();
    UpdateGuideActions();
}

void TFrmMain::guideLinesAtWindowZoom()
{
    // Every page has guide lines of their own; those of the page now shown may have missed zoom changes made
    // while another page was shown.
    if (AktFuehrungslinien && LWPreview)
        AktFuehrungslinien->UpdateZoom(LWPreview->Zoom());
}

// Types without a tab on the current card are ignored. If the wanted tab is already the current
// one, the handler is called directly, so that area, page and layers are set up afresh even though
// the index does not change.
void TFrmMain::SelectPageTab(TSeitenTyp SeitenTyp)
{
    const int index = FTabTypes.indexOf(SeitenTyp);
    if (index < 0)
        return;
    if (TCPreview->TabIndex() != index)
        TCPreview->SetTabIndex(index);
    else
        TCPreviewChange();
}

// The test uses the sides on display, not the tab's own type: on a sheet tab that shows several
// sides, a field on one of them causes no switch to its single side.
void TFrmMain::ShowPageOf(const TFeldBasis* Feld)
{
    if (Feld && !AktSeiten.Contains(seitenTypOf(Feld)))
        SelectPageTab(seitenTypOf(Feld));
}

// Swaps only the layer list; the active page, grid and guide lines stay as they are.
void TFrmMain::ActivatePageLayers(TLayoutSeite* Seite)
{
    if (Seite)
        showLayers(Seite->Layers());
}

void TFrmMain::ActivatePage(TLayoutSeite* Seite)
{
    if (Seite && Seite != TabSeite) {
        if (auto* seite = dynamic_cast<TKartenSeite*>(Seite))
            SetAktSeite(seite);
        CheckItems();
    }
}

void TFrmMain::LayoutUpdate()
{
    if (LWPreview)
        LWPreview->LayoutUpdate();
}

// With ClearSelBuffer the field replaces the selection; without it the call toggles, so a field
// already selected is taken out and another is added. DoMark redraws the layout, and DoEdit opens
// the properties if the field is the current one at the end. A null field changes nothing, which
// lets callers pass on a search result unchecked.
void TFrmMain::ChangeFeld(TFeldBasis* NewFeld, bool ClearSelBuffer, bool DoMark, bool DoEdit)
{
    if (!NewFeld || !EditHelper)
        return;
    if (ClearSelBuffer && NewFeld == AktFeld && EditHelper->SelCount() == 1) {
        // A layer made active again brings back the selection it held: its node shows it now.
        NewFeld->Select(true);
        // A second click (the overview's double click) opens the field.
        if (DoEdit)
            DoEigenschaften(-1);
        return;
    }
    if (!ClearSelBuffer && EditHelper->IsInSelBuffer(NewFeld)) {
        EditHelper->DelSelBuffer(NewFeld);
        NewFeld->SetSelected(false);
    } else {
        // The field goes into the buffer before the page is switched, because TCPreviewChange
        // checks the buffer against the new page and drops the selection if it finds a field from
        // elsewhere. That can also happen when adding to a selection made on another page.
        EditHelper->AddSelBuffer(NewFeld, ClearSelBuffer);
        AktFeld = NewFeld;
        ShowPageOf(NewFeld);
        NewFeld->SetSelected(true);
    }
    if (DoMark)
        LayoutUpdate();
    ShowFeldInfos();
    CheckItems();
    // NewFeld need not be current here: it may just have been toggled off, or the page switch may
    // have emptied the selection and set AktFeld to null.
    if (DoEdit && NewFeld == AktFeld)
        DoEigenschaften(-1);
}

void TFrmMain::KeyChangeDone()
{
    ShowFeldInfos();
    CheckItems();
    // Set ahead of the redraw request; paintLayoutWindow puts it back to false once the painter
    // has run.
    FPreviewUpdate = true;
    LayoutUpdate();
}

void TFrmMain::KeyChangeEnded(bool Sizing)
{
    // The painter drew the moved fields over a picture of the rest; the whole window is drawn again.
    if (Sizing)
        FPainter->EndSizing();
    else
        FPainter->EndMoving();
    EditHelper->ChangeEnd();
    RefreshFieldViews();
    // The layout is marked as changed when the key movement ends, not at each step in
    // KeyChangeDone.
    LayoutModified = true;
    FPreviewUpdate = true;
    LayoutUpdate();
}

// --- Refreshers

void TFrmMain::RefreshFieldViews()
{
    // Goes through all fields, not just the selected ones, so nodes of fields that changed along
    // with the selection are refreshed too.
    if (FFelder)
        for (int i = 0; i < FFelder->Count(); ++i)
            FFelder->GetFeld(i)->UpdateInspektorNode();
    FWKFieldProps().UpdateProps();
    ShowFeldInfos();
}

// Derives the state of the editing actions from the selection count and from whether AktFeld is a
// group. One plain field gives single; one group gives sel and grp but not single, so text actions
// are off and the grouping action is enabled and checked; two fields give multi, so grouping is
// enabled but unchecked. Call it after each change of selection.
void TFrmMain::CheckItems()
{
    const int n = EditHelper ? EditHelper->SelCount() : 0;
    const bool sel = n > 0;
    const bool multi = n > 1;
    const bool grp = AktFeld && AktFeld->FeldType() == ftGruppe;
    for (const char* name :
         {"AcEditCut",           "AcEditCopy",         "AcEditDelete",        "AcEditDuplicate",   "AcEditClone",
          "AcEditClipCopy",      "AcPosBereichLeft",   "AcPosBereichHCenter", "AcPosBereichRight", "AcPosBereichTop",
          "AcPosBereichVCenter", "AcPosBereichBottom", "AcAnzeigeFeld",       "AcAnordnenVorne",   "AcAnordnenHinten",
          "AcAnordnen1Vorne",    "AcAnordnen1Hinten",  "AcPosAutomBreite",    "AcPosAutomHoehe",   "AcPosBlattBreite",
          "AcPosBlattHoehe"})
        enable(QLatin1String(name), sel);
    // Depends on what was copied, not on the selection, so pasting works with nothing selected.
    enable(QStringLiteral("AcEditPaste"), EditHelper && EditHelper->CopyCount() > 0);
    const bool single = sel && !multi && !grp;
    enable(QStringLiteral("AcEditTextPath"), single && AktFeld && AktFeld->CanEditTextPath());
    enable(QStringLiteral("AcEditTextRect"), single && AktFeld && AktFeld->CanEditTextRect());
    // Only field types whose dialog exists open one.
    enable(QStringLiteral("AcFelderEigenschaft"),
           sel && !grp && AktFeld && (AktFeld->FeldType() == ftText || HasFeldDialog(AktFeld)));
    for (const char* name : {"AcGruppeHLeft", "AcGruppeHCenter", "AcGruppeHCentered", "AcGruppeHSame", "AcGruppeHRight",
                             "AcGruppeVTop", "AcGruppeVCenter", "AcGruppeVCentered", "AcGruppeVSame", "AcGruppeVBottom",
                             "ACGruppeBreite", "AcGruppeHoehe"})
        enable(QLatin1String(name), multi);
    enable(QStringLiteral("AcGruppeGruppiert"), multi || grp);
    // The cast yields null for a null AktFeld as well as for other field types, so the test below
    // needs no separate check.
    const auto* text = dynamic_cast<const TFeldText*>(AktFeld);
    enable(QStringLiteral("AcFeldTextZuVarText"), single && text && text->TextType() == ttSD);
    check(QStringLiteral("AcGruppeGruppiert"), grp && !multi);
    CheckPosSeiteItems();
}

// A field can move to any side the card has except its own. For a field on side 2 of a card that
// is in DreiBereichArten but not in KlappKartenArten, the actions for sides 1 and 3 are on and
// those for 2 and 4 are off.
void TFrmMain::CheckPosSeiteItems()
{
    const TKartenArt art = FKarte ? FKarte->KartenArt() : kaUnbekannt;
    // Needed because seitenTypOf answers stSeite1 for no field, which would otherwise enable the
    // moves to the other sides.
    const bool feld = AktFeld != nullptr;
    const TSeitenTyp t = seitenTypOf(AktFeld);
    enable(QStringLiteral("AcPosSeite1"), feld && t != stSeite1);
    enable(QStringLiteral("AcPosSeite2"), feld && t != stSeite2 && DreiBereichArten.Contains(art));
    enable(QStringLiteral("AcPosSeite3"), feld && t != stSeite3 && DreiBereichArten.Contains(art));
    enable(QStringLiteral("AcPosSeite4"), feld && t != stSeite4 && KlappKartenArten.Contains(art));
    ShowFeldInfos();
}

void TFrmMain::ShowFeldInfos()
{
    const int n = EditHelper ? EditHelper->SelCount() : 0;
    if (n >= 2) {
        // Runs before GBAktAuswahl and LBAktAuswahl are used, and is not needed for a selection of
        // none or one.
        ensureSelectionPage();
        GBAktAuswahl->setTitle(QString::number(n) + QStringLiteral(" Felder ausgewählt:"));
        QStringList names;
        EditHelper->GetSelected(names);
        LBAktAuswahl->clear();
        LBAktAuswahl->addItems(names);
        NBAuswahl->setCurrentIndex(1);
        return;
    }
    NBAuswahl->setCurrentIndex(0);
    // The buffer and AktFeld have to agree before details are shown. If they differ, the labels
    // are emptied rather than describing a field that is not the selected one.
    const bool one = n == 1 && AktFeld && EditHelper->GetSelItem(0) == AktFeld;
    if (one) {
        TxtFeldArt->setText(AktFeld->GetTypName());
        TLayoutBereich* bereich = AktFeld->Bereich();
        TxtFeldSeite->setText(bereich && bereich->Seite() ? bereich->Seite()->Name() : QString());
        TxtFeldBereich->setText(bereich ? bereich->Name() : QString());
        // The position comes from the bounds after rotation, the size below from the window
        // rectangle. Both are in tenths and shown with one decimal: X = 125 reads as 12.5, and
        // edges at 100 and 650 give a width of 55.0.
        const TGPRectF bounds = AktFeld->CalcRotBounds();
        TxtFeldPosition->setText(Format(QStringLiteral("%.1f / %.1f"), {bounds.X / 10.0, bounds.Y / 10.0}));
        const TRect win = AktFeld->GetWinRect();
        TxtFeldGroesse->setText(
            Format(QStringLiteral("%.1f × %.1f"), {(win.Right - win.Left) / 10.0, (win.Bottom - win.Top) / 10.0}));
    } else {
        for (QLabel* label : {TxtFeldArt, TxtFeldSeite, TxtFeldBereich, TxtFeldPosition, TxtFeldGroesse})
            label->clear();
    }
    for (const char* name : {"LbFeldArt", "LbFeldSeite", "LbFeldBereich", "LbFeldPosition", "LbFeldGroesse"})
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setEnabled(one);
}

void TFrmMain::UpdateKartenArt()
{
    // Read before SetTabs replaces the tabs, so that the same position can be chosen again
    // afterwards.
    const int index = TCPreview->TabIndex();
    FTabTypes.clear();
    QStringList tabs;
    if (FKarte && FKarte->KartenArt() != kaUnbekannt) {
        TPreviewTabs previewTabs;
        FKarte->GetPreviewTabs(previewTabs);
        for (const auto& [text, typ] : previewTabs) {
            tabs.append(text);
            // FTabTypes runs parallel to the tab captions: entry i is the type of tab i.
            // SelectPageTab and TCPreviewChange translate between index and type through it, so
            // both lists have to be filled together.
            FTabTypes.append(typ);
        }
    }
    TCPreview->SetTabs(tabs);
    if (index >= 0 && index < tabs.size()) {
        // The old position is restored silently, so the tab bar does not announce a page change
        // from here. If the new card has fewer tabs and the index no longer fits, the choice is
        // left to SetTabs.
        const QSignalBlocker blocker(TCPreview->TabBar());
        TCPreview->SetTabIndex(index);
    }
    PBLayout->update();
    const TKartenArt art = FKarte ? FKarte->KartenArt() : kaUnbekannt;
    const bool known = art != kaUnbekannt;
    for (const char* name : {"AcFelderText", "AcFelderVarText", "AcFelderRahmen", "AcFelderBild", "AcFelderGrafik",
                             "AcFelderFlaeche", "AcFelderForm", "AcFelderLinie", "AcFelderObjekt", "AcFelderMengenText",
                             "AcFelderShape", "AcFelderGrafikText", "AcFelderPassepartout", "AcFelderPfeil",
                             "AcFelderEigenschaft", "AcDateiSpeichern", "AcDateiSpeichernUnter", "AcLayoutBereich"})
        enable(QLatin1String(name), known);
    enable(QStringLiteral("AcDateiDrucken"), known && FPrinterFound);
    enable(QStringLiteral("AcDateiMengenDruck"), known && FPrinterFound);
    Action(QStringLiteral("AcLayoutSeite"))->setVisible(!EinSeitenArten.Contains(art));
}

void TFrmMain::UpdateCaption()
{
    if (!FKarte) {
        setWindowTitle(ProgTitle);
        FTBPosSeite->setEnabled(false);
        FTBLayout->setEnabled(false);
        enable(QStringLiteral("AcAnzeigeAnschnitte"), false);
        return;
    }
    const TKartenArt art = FKarte->KartenArt();
    setWindowTitle(ProgTitle + QStringLiteral(" - ") + KartenArtName(art) + QStringLiteral(": ")
                   + (LayoutName.isEmpty() ? QStringLiteral("<Ohne Namen>") : LayoutName));
    FTBPosSeite->setEnabled(true);
    FTBLayout->setEnabled(true);
    // Decides whether the user reads of areas or of sides in the texts set below; the commands
    // themselves stay the same.
    BereichModus = art == kaA4_A4_GedritteltH || art == kaA4_A4_GedritteltQ;
    check(QStringLiteral("AcAnzeigeAnschnitte"), ViewSwitches.Anschnitte);
    enable(QStringLiteral("AcAnzeigeAnschnitte"), FKarte->Anschnitte());
    enable(QStringLiteral("AcPosSeite2"), AktFeld && DreiBereichArten.Contains(art));
    enable(QStringLiteral("AcPosSeite3"), AktFeld && DreiBereichArten.Contains(art));
    enable(QStringLiteral("AcPosSeite4"), AktFeld && KlappKartenArten.Contains(art));
    const QString ziel = BereichModus ? QStringLiteral("zum Bereich") : QStringLiteral("zur Seite");
    for (int n = 1; n <= 4; ++n) {
        QAction* action = Action(QStringLiteral("AcPosSeite%1").arg(n));
        // The ampersand marks the digit as the menu's access key, giving "zur Seite &3
        // verschieben"; the status tip repeats the text without it. asprintf reads %s as UTF-8,
        // hence qUtf8Printable.
        action->setText(QString::asprintf("%s &%d verschieben", qUtf8Printable(ziel), n));
        action->setStatusTip(QString::asprintf("%s %d verschieben", qUtf8Printable(ziel), n));
    }
    QAction* bereich = Action(QStringLiteral("AcLayoutBereich"));
    // The endings are joined to fit the noun's gender: "&Aktueller Bereich" or "&Aktuelle Seite",
    // and in the tip "des aktuellen Bereiches" or "der aktuellen Seite".
    bereich->setText(QStringLiteral("&Aktuelle")
                     + (BereichModus ? QStringLiteral("r Bereich") : QStringLiteral(" Seite")));
    bereich->setStatusTip(
        QStringLiteral("Eigenschaften de")
        + (BereichModus ? QStringLiteral("s aktuellen Bereiches") : QStringLiteral("r aktuellen Seite")));
    LbFeldBereich->setText(BereichModus ? QStringLiteral("in:") : QStringLiteral("auf:"));
    PBLayout->update();
}

void TFrmMain::UpdateLayoutSize()
{
    if (!FKarte)
        return;
    if (AktSeitenTyp == stAussenS || AktSeitenTyp == stInnenS) {
        const TKartenSeite* seite = AktSeitenTyp == stAussenS ? FKarte->AussenS() : FKarte->InnenS();
        if (!seite)
            return;
        // Height comes before width. A sheet is measured from the origin to its far edge, so its
        // offset counts too: Links 50 and Breite 2970 make 3020, that is 302. The scroll bars are
        // updated only after a size was set.
        LWPreview->SetUserSize(roundMM(seite->Oben() + seite->Hoehe()), roundMM(seite->Links() + seite->Breite()), 0,
                               0);
    } else if (AktBereich) {
        LWPreview->SetUserSize(roundMM(AktBereich->Hoehe()), roundMM(AktBereich->Breite()), 0, 0);
    } else {
        return;
    }
    LWPreview->UpdateScrollBars();
}

void TFrmMain::UpdateGridActions()
{
    // The two snapping actions keep their check marks while the grid is hidden but cannot be
    // switched then. Without a grid everything is unchecked and disabled.
    const bool sichtbar = AktGitter && AktGitter->Sichtbar;
    check(QStringLiteral("AcGitterAnzeigen"), sichtbar);
    check(QStringLiteral("AcGitterEinfangen"), AktGitter && AktGitter->Einfangen);
    enable(QStringLiteral("AcGitterEinfangen"), sichtbar);
    check(QStringLiteral("AcGitterEinrasten"), AktGitter && AktGitter->Einrasten);
    enable(QStringLiteral("AcGitterEinrasten"), sichtbar);
}

void TFrmMain::UpdateGuideActions()
{
    // Without guide lines the actions keep their last state, unlike the grid actions.
    if (!AktFuehrungslinien)
        return;
    check(QStringLiteral("AcFLinienAnzeigen"), AktFuehrungslinien->Sichtbar());
    enable(QStringLiteral("AcFLinienAnzeigen"), AktFuehrungslinien->HatLinien());
    check(QStringLiteral("AcFLinienEinfangen"), AktFuehrungslinien->Einfangen());
    // Snapping needs lines that exist and are shown; showing needs only that they exist, and
    // editing is open even with none, so the first one can be made.
    enable(QStringLiteral("AcFLinienEinfangen"), AktFuehrungslinien->Sichtbar() && AktFuehrungslinien->HatLinien());
    enable(QStringLiteral("AcFLinienBearbeiten"), true);
}

void TFrmMain::ScrollToFeld()
{
    if (!AktFeld)
        return;
    TPreview* preview = LWPreview->Preview();
    const TRect r = preview->SheetRectToWinRect(AktFeld->GetWinRect());
    TScrollBar95* h = LWPreview->HorzScrollBar();
    TScrollBar95* v = LWPreview->VertScrollBar();
    // Puts the field's middle in the middle of the window. With edges at 300 and 500 and a page
    // size of 600 the position is (800 - 600) / 2 = 100, so the field's middle at 400 appears at
    // 300.
    h->SetPosition((r.Left + r.Right - h->PageSize()) / 2);
    v->SetPosition((r.Top + r.Bottom - v->PageSize()) / 2);
    // The offsets are read back from the bars rather than taken from the calculation, so preview
    // and bars agree on whatever position the bars accepted.
    preview->SetOffsetH(h->Position());
    preview->SetOffsetV(v->Position());
}

void TFrmMain::SelectNextFeld()
{
    // The layer's answer goes to ChangeFeld as it is; a null one leaves the selection alone.
    if (TLayer* layer = GetAktLayer())
        ChangeFeld(layer->Next(AktFeld), true, true, false);
}

void TFrmMain::SelectPrevFeld()
{
    if (TLayer* layer = GetAktLayer())
        ChangeFeld(layer->Prev(AktFeld), true, true, false);
}

// --- Page tabs, zoom, painting

void TFrmMain::TCPreviewChange()
{
    if ((EditTextPathAktiv || EditTextRectAktiv) && FShownTab >= 0 && TCPreview->TabIndex() != FShownTab) {
        // No page change while a text path or text rectangle is being edited.
        const QSignalBlocker blocker(TCPreview->TabBar());
        // FShownTab is the last index accepted. With the tab bar's signals blocked, going back to
        // it does not start this handler again.
        TCPreview->SetTabIndex(FShownTab);
        return;
    }
    const int index = TCPreview->TabIndex();
    FShownTab = index;
    if (!FKarte || index < 0 || index >= FTabTypes.size()) {
        SetAktBereich(nullptr);
        // An empty set means no side is on display, so the check further down treats each selected
        // field as hidden and clears the selection.
        AktSeiten = TSeiten();
        enable(QStringLiteral("AcLayoutBereich"), false);
    } else {
        AktSeitenTyp = FTabTypes[index];
        // The comparison relies on the enumeration's order: the single sides come up to stSeite4,
        // the sheets stAussenS and stInnenS after it. A side tab activates an area, a sheet tab a
        // page without an area.
        if (AktSeitenTyp <= stSeite4) {
            TFWKBereich* bereich = FKarte->GetBereich(AktSeitenTyp);
            SetAktBereich(bereich);
            AktSeiten = bereich ? TSeiten{bereich->SeitenTyp()} : TSeiten();
            TabSeite = bereich ? dynamic_cast<TKartenSeite*>(bereich->Seite()) : nullptr;
            if (TabSeite)
                showLayers(TabSeite->Layers());
        } else {
            TabSeite = AktSeitenTyp == stAussenS ? FKarte->AussenS() : FKarte->InnenS();
            SetAktSeite(TabSeite);
            AktSeiten = TabSeite ? TabSeite->Seiten() : TSeiten();
        }
        QAction* seite = Action(QStringLiteral("AcLayoutSeite"));
        if (TabSeite) {
            seite->setText(TabSeite->Name());
            seite->setStatusTip(QStringLiteral("Layout: ") + TabSeite->Name());
        }
        enable(QStringLiteral("AcLayoutBereich"), AktSeitenTyp <= stSeite4);
    }
    // The selection stays on the page shown: a command must never act on fields the user no longer sees.
    if (EditHelper && EditHelper->SelCount() > 0) {
        bool hidden = false;
        for (int i = 0; i < EditHelper->SelCount(); ++i)
            hidden = hidden || !AktSeiten.Contains(seitenTypOf(EditHelper->GetSelItem(i)));
        // One hidden field is enough to drop the whole selection; the fields still in view are not
        // kept.
        if (hidden) {
            EditHelper->ClearSelBuffer();
            AktFeld = nullptr;
            ShowFeldInfos();
            CheckItems();
            CheckPosSeiteItems();
        }
    }
    UpdateLayoutSize();
    LayoutUpdate();
    PBLayout->update();
}

// While the slider is being dragged only the percentage text follows; the layout is zoomed once,
// when EndScroll is set.
void TFrmMain::ZTBZoomScroll(int ScrollPos, bool EndScroll)
{
    if (EndScroll) {
        if (Painter)
            Painter->AfterZooming();
        // Visibility is judged before SetZoom, since the new zoom changes which part of the sheet
        // the window shows. Only above 100 percent is a field that was in view centred again.
        bool visible = false;
        if (ScrollPos > 100 && AktFeld) {
            // The printable rectangle cut to what the window shows: a field scrolled out of sight stays out.
            const TPreview* view = LWPreview->Preview();
            // The origin is scaled by 10 to match the tenths of the mouse conversion, then
            // subtracted to get from window to sheet coordinates, in which the field's rectangle
            // is given.
            const int dx = 10 * LWPreview->OriginX(), dy = 10 * LWPreview->OriginY();
            const QRect shown(QPoint(view->MouseXToMM(0) - dx, view->MouseYToMM(0) - dy),
                              QPoint(view->MouseXToMM(view->width()) - dx, view->MouseYToMM(view->height()) - dy));
            visible = AktFeld->GetWinRect().toQRect().intersects(LWPreview->VisibleRect().toQRect() & shown);
        }
        LWPreview->SetZoom(ScrollPos);
        if (visible)
            ScrollToFeld();
        if (AktFuehrungslinien)
            AktFuehrungslinien->UpdateZoom(LWPreview->Zoom());
        if (Painter)
            Painter->SetZoomed(true);
    }
    TxtZoom->setText(QString::number(ScrollPos) + QLatin1Char('%'));
}

void TFrmMain::wheelEvent(QWheelEvent* Event)
{
    // Accepted before any test, so a wheel turn that is ignored below does not travel on to a
    // parent widget.
    Event->accept();
    // Only over the layout and its tabs: a wheel that a list or the panel beside it has no more use for, as it
    // cannot scroll further, does nothing.
    if (!TCPreview->rect().contains(TCPreview->mapFromGlobal(Event->globalPosition().toPoint())))
        return;
    // Each whole notch is one turn down or up; with Shift the wheel may arrive sideways. A sideways swipe alone
    // neither zooms nor scrolls.
    const bool shifted = Event->modifiers() & Qt::ShiftModifier;
    if (Event->angleDelta().y() == 0 && !shifted)
        return;
    const int notches = shifted ? FWheel.AddEither(Event) : FWheel.AddVertical(Event);
    const QPoint pos = LWPreview->Preview()->mapFromGlobal(Event->globalPosition().toPoint());
    const TShiftState shift = ShiftStateOf(Event->modifiers(), Event->buttons());
    const bool down = notches < 0;
    for (int i = 0; i < std::abs(notches); ++i) {
        // With Ctrl or Shift the layout window handles the turn itself; otherwise it moves the
        // zoom slider by one page size per notch. Three notches down are three separate steps,
        // each starting from the position the last one left.
        if (Event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (down)
                LWPreview->MouseWheelDown(shift, pos);
            else
                LWPreview->MouseWheelUp(shift, pos);
        } else {
            ZTBZoom->SetPosition(ZTBZoom->Position() + (down ? -ZTBZoom->PageSize() : ZTBZoom->PageSize()));
        }
    }
}

void TFrmMain::paintLayoutWindow()
{
    if (!FKarte)
        return;
    if (FKarte->KartenArt() == kaUnbekannt) {
        TPreview* preview = LWPreview->Preview();
        QPainter painter(&preview->Frame());
        QFont font = preview->font();
        font.setPixelSize(24);
        font.setBold(true);
        font.setItalic(true);
        painter.setFont(font);
        painter.setPen(Qt::gray);
        // The frame's size is in device pixels, but the painter works in logical ones. At a ratio
        // of 2, a frame of 1600 × 1200 gives a text area of 800 × 600; without the division the
        // text would sit off centre.
        painter.drawText(QRect(QPoint(0, 0), preview->Frame().size() / preview->Frame().devicePixelRatio()),
                         Qt::AlignCenter | Qt::TextSingleLine,
                         QStringLiteral("Klicken Sie auf diese Fläche, um eine Kartenart auszuwählen."));
        return;
    }
    if (PrintOutput || FTabTypes.isEmpty() || TCPreview->TabIndex() < 0 || !FPainter)
        return;
    const int cursor = ScreenCursor;
    // The destructor runs however Paint ends, even by an exception, so the cursor returns and the
    // update request is settled. The early returns above come before it and leave a pending
    // FPreviewUpdate standing.
    struct Restore {
        TFrmMain* Form;
        int Cursor;
        ~Restore()
        {
            Form->FPreviewUpdate = false;
            ScreenCursor = Cursor;
        }
    } restore{this, cursor};
    FPainter->Paint(FMouseDown);
}

void TFrmMain::paintPictogram(QPainter& Canvas)
{
    Canvas.fillRect(QRect(0, 0, PBLayout->width(), PBLayout->height()), PBLayout->palette().window());
    if (!FKarte || FKarte->KartenArt() == kaUnbekannt)
        return;
    DrawKartenArtBitmap(Canvas, FKarte->KartenArt());
    const auto* bereich = dynamic_cast<const TFWKBereich*>(AktBereich);
    // A mark position of zero or less in X means the area has no mark. On a sheet tab there is no
    // active area, so the pictogram is drawn without one.
    if (!bereich || bereich->MarkPos().X <= 0)
        return;
    // The check mark of the symbol font, red, 15 pixels high, its cell's top left just above the mark.
    QFont font(fontfaces::lookAlikeFamily());
    font.setPixelSize(15);
    Canvas.setFont(font);
    Canvas.setPen(Qt::red);
    const char32_t check = fontfaces::symbolLookAlike(fontfaces::ssWingdings, U'\u00FC');
    const QPoint at(bereich->MarkPos().X - 3, bereich->MarkPos().Y - 4);
    // drawText expects the baseline, so the font's ascent is added to the cell's top. For a
    // MarkPos of (20, 30) the cell starts at (17, 26); with an ascent of 12 the text is drawn at y
    // = 38.
    Canvas.drawText(at + QPoint(0, QFontMetrics(font).ascent()), QString::fromUcs4(&check, 1));
}

void TFrmMain::ClipboardChanged()
{
    const TExtClipboard clipboard;
    enable(QStringLiteral("AcEditPasteBild"), clipboard.HasGraphic());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    bool fields = false;
    // The clipboard may offer no data object at all, in which case field pasting is disabled.
    // Otherwise one matching format is enough, and a format without a name is skipped.
    if (data)
        for (const QString& format : {CFZLMField, CFFWKField})
            fields = fields || (!format.isEmpty() && data->hasFormat(TExtClipboard::FormatMimeType(format)));
    enable(QStringLiteral("AcEditClipPaste"), fields);
}
