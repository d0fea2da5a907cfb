// The field dialogs as the main window opens them: the field pop-up's page menu and the clone command.
#include "app/frmmain.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "foundation/format.h"
#include "foundation/zentral.h"
#include "properties/dialogs/dlgklonen.h"
#include "properties/dialogs/felddialogs.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

void TFrmMain::createFeldDialogCommands()
{
    setupMessage(MsgKloneFeld, mtInformation, QStringLiteral("Hinweis zum Klonen:"),
                 {QStringLiteral("Es wurden nur %d Kopien erstellt,"), QStringLiteral("da alle weiteren Kopien außerhalb"),
                  QStringLiteral("der Visitenkarte liegen würden.")});
    setupMessage(MsgKloneGruppe, mtInformation, QStringLiteral("Hinweis zum Klonen:"),
                 {QStringLiteral("Es wurden von mind. einem Feld der"), QStringLiteral("Gruppe nur %d Kopien erstellt,"),
                  QStringLiteral("da alle weiteren Kopien dieses Feldes"),
                  QStringLiteral("außerhalb der Visitenkarte liegen würden.")});
    wire(QStringLiteral("AcEditClone"), [this] { AcEditCloneExecute(); });

    // The field pop-up's "&Eigenschaften": the page used last, then the pages of the field's dialog. It takes the
    // place of the plain properties command there.
    auto* eigenschaften = new QMenu(QStringLiteral("&Eigenschaften"), PMFeld);
    eigenschaften->setObjectName(QStringLiteral("MIEigenschaften"));
    QAction* eigenDefault = eigenschaften->addAction(QStringLiteral("Zuletzt ausgwählte &Eigenschaft"));
    eigenDefault->setObjectName(QStringLiteral("MIEigenDefault"));
    eigenDefault->setData(-1);
    eigenDefault->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    eigenschaften->setDefaultAction(eigenDefault);
    // The shortcut works in the window too, wherever the properties command would.
    QWidget::addAction(eigenDefault);
    QAction* plain = Action(QStringLiteral("AcFelderEigenschaft"));
    PMFeld->insertMenu(plain, eigenschaften);
    PMFeld->removeAction(plain);
    connect(eigenschaften, &QMenu::triggered, this, [this](QAction* Item) {
        if (AktFeld && Action(QStringLiteral("AcFelderEigenschaft"))->isEnabled())
            DoEigenschaften(Item->data().toInt());
    });
    connect(PMFeld, &QMenu::aboutToShow, this, [this, eigenschaften] {
        eigenschaften->menuAction()->setEnabled(Action(QStringLiteral("AcFelderEigenschaft"))->isEnabled());
        if (FillFeldPagesMenu(AktFeld, eigenschaften))
            return;
        // A field whose dialog has no page menu: the page used last is all.
        const QList<QAction*> items = eigenschaften->actions();
        for (qsizetype i = items.size() - 1; i >= 1; --i) {
            eigenschaften->removeAction(items.at(i));
            items.at(i)->deleteLater();
        }
    });
}

void TFrmMain::AcEditCloneExecute()
{
    if (!EditHelper || EditHelper->SelCount() == 0 || !TDlgKlonen::Execute())
        return;
    const TDlgKlonen* dlg = TDlgKlonen::Instance();
    // The copies become the selection: the note speaks of what was selected before.
    const bool oneField = EditHelper->SelCount() == 1;
    int kopiert = dlg->Kopien;
    const bool stoppedEarly = EditHelper->EditClone(dlg->Kopien, float(dlg->Abstand), dlg->Horizontal, kopiert);
    AktFeld = EditHelper->GetAktFeld();
    LayoutModified = true;
    LayoutUpdate();
    CheckItems();
    if (stoppedEarly)
        (oneField ? MsgKloneFeld : MsgKloneGruppe).ExecuteParams(TConstArray{TVarRec(kopiert)});
}
