// The page dialog: the frames work on copies; accepting records the page step and hands the copies over.
#include "properties/dialogs/dlglayoutseite.h"

#include "document/docstate.h"
#include "document/layout/layoutbasisseite.h"
#include "document/undo/undoredo.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fraschrift.h"
#include "foundation/zentral.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QApplication>

#include <memory>

// Runs one modal edit of a page: Prepare loads the page's fill and font into the frames, RunModal
// waits for the user, and Finish either writes the values back or discards them. FSeite carries
// the page from Prepare to Finish, so Prepare has to come first.
TDlgLayoutSeite::TDlgLayoutSeite(QWidget* Parent) : TDlgLayoutTeil(Parent, 114)
{
    setObjectName(QStringLiteral("DlgLayoutSeite"));
}

bool TDlgLayoutSeite::Execute(TLayoutBasisSeite* Seite)
{
    if (!Seite)
        return false;
    auto dlg = std::make_unique<TDlgLayoutSeite>(QApplication::activeWindow());
    dlg->Prepare(Seite);
    const int result = RunModal(dlg.get());
    dlg->Finish(result);
    return result == mrYes;
}

void TDlgLayoutSeite::Prepare(TLayoutBasisSeite* Seite)
{
    FSeite = Seite;
    setWindowTitle(QStringLiteral("Layout der Seite: ") + Seite->Name());
    bind(Seite->Fuellung(), nullptr, Seite->FontInfo(), Seite->GetParentFontInfo(), Seite->UseParentFont(),
         QStringLiteral("Seitenschrift auswählen:"));
    FraSchrift->RBFontParent->setText(QStringLiteral("wie Karte"));
    FraSchrift->BtnBereich->setText(QStringLiteral("Übernehme Kartenschrift"));
}

void TDlgLayoutSeite::Finish(int Result)
{
    // Without a preceding Prepare FSeite is still null, and Finish then takes the same way out as
    // a refusal.
    if (Result != mrYes || !FSeite) {
        dropFill();
        return;
    }
    // The undo step has to precede the writes below; taken later it would record values already
    // changed.
    if (UndoRedo)
        UndoRedo->AddUndoPage(FSeite, true);
    FraFuellung->GetFillInfo(FSeite);
    applyFont(FSeite->FontInfo());
    FSeite->SetUseParentFont(FraSchrift->AktUseParentFont());
    LayoutModified = true;
}
