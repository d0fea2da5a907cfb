// The clone command and its notes; the field dialogs themselves open through DoEigenschaften.
#include "app/frmmain.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "foundation/format.h"
#include "foundation/zentral.h"
#include "properties/dialogs/dlgklonen.h"

// Registers the clone command with its two notes and runs it: the dialog supplies number, distance
// and direction, EditHelper makes the copies, and the window then takes over the new current field
// and refreshes. A note follows only when EditClone reports an early stop.
void TFrmMain::createFeldDialogCommands()
{
    setupMessage(MsgKloneFeld, mtInformation, QStringLiteral("Hinweis zum Klonen:"),
                 {QStringLiteral("Es wurden nur %d Kopien erstellt,"),
                  QStringLiteral("da alle weiteren Kopien außerhalb"),
                  QStringLiteral("der Visitenkarte liegen würden.")});
    setupMessage(MsgKloneGruppe, mtInformation, QStringLiteral("Hinweis zum Klonen:"),
                 {QStringLiteral("Es wurden von mind. einem Feld der"),
                  QStringLiteral("Gruppe nur %d Kopien erstellt,"),
                  QStringLiteral("da alle weiteren Kopien dieses Feldes"),
                  QStringLiteral("außerhalb der Visitenkarte liegen würden.")});
    wire(QStringLiteral("AcEditClone"), [this] { AcEditCloneExecute(); });
}

void TFrmMain::AcEditCloneExecute()
{
    // The dialog is tested last, so it opens only when there is a selection to clone.
    if (!EditHelper || EditHelper->SelCount() == 0 || !TDlgKlonen::Execute())
        return;
    const TDlgKlonen* dlg = TDlgKlonen::Instance();
    // The copies become the selection: the note speaks of what was selected before.
    const bool oneField = EditHelper->SelCount() == 1;
    // Starts as the requested number and goes into EditClone; the note's %d shows this variable,
    // not the dialog's value.
    int kopiert = dlg->Kopien;
    const bool stoppedEarly = EditHelper->EditClone(dlg->Kopien, float(dlg->Abstand), dlg->Horizontal, kopiert);
    // Fetched again before the refresh, because cloning changes the selection.
    AktFeld = EditHelper->GetAktFeld();
    LayoutModified = true;
    LayoutUpdate();
    CheckItems();
    if (stoppedEarly)
        (oneField ? MsgKloneFeld : MsgKloneGruppe).ExecuteParams(TConstArray{TVarRec(kopiert)});
}
