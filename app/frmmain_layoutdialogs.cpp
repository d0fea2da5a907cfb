// The main window's layout dialogs: page, area, snap grid and guide lines, and the text-rectangle tool with the
// lock the window holds while it is shown.
#include "app/frmmain.h"

#include "app/frmfeldinspektor.h"
#include "app/fwkpainter.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "editors/fraschrift.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/shapes/feldshape.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"
#include "properties/dialogs/dlgbereichlayout.h"
#include "properties/dialogs/dlgfuehrungslinien.h"
#include "properties/dialogs/dlggitterlinien.h"
#include "properties/dialogs/dlglayoutseite.h"
#include "properties/dialogs/frmedittextrect.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMenuBar>

// Creates the text-rectangle form before its command is wired, because AcEditTextRectExecute uses
// the pointer without a null check. The action is made checkable because the handler reads
// isChecked() as the state the user asked for.
void TFrmMain::createLayoutDialogCommands()
{
    FrmEditTextRect = new TFrmEditTextRect(this, this);
    FrmEditTextRect->hide();
    Action(QStringLiteral("AcEditTextRect"))->setCheckable(true);
    wire(QStringLiteral("AcEditTextRect"), [this] { AcEditTextRectExecute(); });
    wire(QStringLiteral("AcLayoutSeite"), [this] { AcLayoutSeiteExecute(); });
    wire(QStringLiteral("AcLayoutBereich"), [this] { AcLayoutBereichExecute(); });
    wire(QStringLiteral("AcGitterBearbeiten"), [this] { AcGitterBearbeitenExecute(); });
    wire(QStringLiteral("AcFLinienBearbeiten"), [this] { AcFLinienBearbeitenExecute(); });
}

// --- Page and area

void TFrmMain::AcLayoutSeiteExecute()
{
    // Without a page the short circuit skips the dialog altogether. The text is reset before
    // LayoutUpdate, so the redraw already works with the reset fields.
    if (TabSeite && TDlgLayoutSeite::Execute(TabSeite)) {
        FFelder->ResetTextChars();
        LayoutUpdate();
        CheckPosSeiteItems();
    }
    // Runs after a cancelled dialog too: only the undo count decides whether the command is
    // enabled.
    enable(QStringLiteral("AcEditUndo"), FUndoRedo->UndoCount() > 0);
}

// Names the level an area takes its font from. With the page command visible, page index 0 gives
// "wie Außens." and index 1 gives "wie Innens."; with it hidden, the parent is the card.
void TFrmMain::AreaDialogCaptions(TDlgBereichLayout* Sender, TLayoutBereich* Bereich)
{
    Sender->setWindowTitle(QStringLiteral("Layout: ") + Bereich->Name());
    if (Action(QStringLiteral("AcLayoutSeite"))->isVisible()) {
        const TKartenArt art = FKarte->KartenArt();
        QString parent;
        // Tested before the page index, so these two card types read "wie Seite" on every page,
        // index 0 included.
        if (art == kaA4_A4_GedritteltH || art == kaA4_A4_GedritteltQ)
            parent = QStringLiteral("wie Seite");
        else if (TabSeite && TabSeite->Index() != 0)
            parent = QStringLiteral("wie Innens.");
        else
            parent = QStringLiteral("wie Außens.");
        Sender->FraSchrift->RBFontParent->setText(parent);
        Sender->FraSchrift->BtnBereich->setText(QStringLiteral("Übernehme Seitenschrift"));
    } else {
        Sender->FraSchrift->RBFontParent->setText(QStringLiteral("wie Karte"));
        Sender->FraSchrift->BtnBereich->setText(QStringLiteral("Übernehme Kartenschrift"));
    }
}

void TFrmMain::AcLayoutBereichExecute()
{
    // Held locally so that the dialog and the copy to all pages work on the same area, even if
    // AktBereich changes while the dialog is open.
    TLayoutBereich* bereich = AktBereich;
    if (!bereich)
        return;
    // The captions depend on the window's card and page, so the dialog gets them through this
    // callback.
    const auto captions = [this](TDlgBereichLayout* Sender, TLayoutBereich* Bereich) {
        AreaDialogCaptions(Sender, Bereich);
    };
    if (TDlgBereichLayout::Execute(bereich, captions, true, nullptr)) {
        // The check box is read from the shared dialog instance after Execute has returned.
        // Copying comes before the reset and the redraw, so both take in the copied pages.
        if (TDlgBereichLayout::Instance()->CBAlleSeiten->isChecked())
            FKarte->CopyToAllPages(bereich);
        FFelder->ResetTextChars();
        LayoutUpdate();
        CheckPosSeiteItems();
    }
    enable(QStringLiteral("AcEditUndo"), FUndoRedo->UndoCount() > 0);
}

// --- Snap grid and guide lines

void TFrmMain::AcGitterBearbeitenExecute()
{
    // The page is needed as well as the grid, because its SeitenID is passed to the dialog.
    if (!AktGitter || !AktSeite)
        return;
    if (TDlgGitterlinien::Execute(AktGitter, AktSeite->SeitenID())) {
        LayoutUpdate();
        UpdateGridActions();
        LayoutModified = true;
    }
}

void TFrmMain::AcFLinienBearbeitenExecute()
{
    if (!AktFuehrungslinien || !AktSeite)
        return;
    // AktBereich is not tested beforehand, so the dialog may receive null here. The layout counts
    // as modified only after an accepted dialog.
    if (TDlgFuehrungslinien::Execute(AktFuehrungslinien, AktSeite->SeitenID(), AktBereich)) {
        LayoutUpdate();
        UpdateGuideActions();
        LayoutModified = true;
        // An active line takes the arrow keys: no field stays selected beside it.
        if (AktFuehrungslinien->AktLinie()) {
            // The field is unmarked while AktFeld still points to it. ShowFeldInfos follows once
            // pointer and buffer are empty, and the second LayoutUpdate shows the sheet in that
            // state.
            if (AktFeld)
                AktFeld->SetSelected(false);
            AktFeld = nullptr;
            EditHelper->ClearSelBuffer();
            ShowFeldInfos();
            LayoutUpdate();
        }
    }
}

// --- The text-rectangle tool

void TFrmMain::AcEditTextRectExecute()
{
    QAction* action = Action(QStringLiteral("AcEditTextRect"));
    auto* shape = dynamic_cast<TFeldShape*>(AktFeld);
    // Recomputed on each run. The cast yields null for no selection as well as for a field that is
    // no shape, so both cases end the mode like an unchecked action does.
    EditTextRectAktiv = action->isChecked() && action->isEnabled() && shape && shape->CanEditTextRect();
    FPainter->ClearEditBGBitmap();
    if (!EditTextRectAktiv) {
        // Takes back the check mark when the tool was asked for but the selection cannot use it.
        action->setChecked(false);
        if (FrmEditTextRect->isVisible())
            FrmEditTextRect->hide();
        LayoutUpdate();
        return;
    }
    // The shape cannot be null here, since EditTextRectAktiv is true only with a valid shape.
    FrmEditTextRect->ShowForm(shape->OFPolygons(), LWPreview->Preview(), shape);
    LayoutUpdate();
}

// Turns a client position into a screen position. With a visible menu bar 25 high, client (10, 10)
// becomes window (10, 35) before mapToGlobal; a hidden or absent bar adds nothing.
QPoint TFrmMain::ClientToScreen(const QPoint& Client) const
{
    // The client area begins under the menu bar.
    const int top = menuBar() && menuBar()->isVisible() ? menuBar()->height() : 0;
    return mapToGlobal(Client + QPoint(0, top));
}

// Wayland does not let a client set the global position of its top-level windows. The prefix test
// also covers platform names such as "wayland-egl".
bool TFrmMain::CanPlaceWindows() const
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TFrmMain::LockForTextRect(bool Locked)
{
    LockForTextEdit(Locked);
}

// Leaves the mode without running the command: check mark, mode flag and background bitmap are put
// back here directly. The flag falls before LayoutUpdate, so the redraw runs outside the mode.
void TFrmMain::TextRectEditEnded()
{
    Action(QStringLiteral("AcEditTextRect"))->setChecked(false);
    EditTextRectAktiv = false;
    FPainter->ClearEditBGBitmap();
    // The selection may be gone by now. If it is not, its text is reset before the redraw below.
    if (AktFeld)
        AktFeld->ResetTextChars();
    LayoutUpdate();
}
