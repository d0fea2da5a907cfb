// Field commands of the main window beyond editing: automatic and page-wide sizes, the position submenu, turning a
// mail-merge text into a variable text, and the automatic refreshing switch.
#include "app/frmmain.h"

#include "document/docstate.h"
#include "document/fwkedithelper.h"
#include "document/layers/layer.h"
#include "drawing/imagefilter/bildinfos.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "foundation/zentral.h"
#include "properties/dialogs/felddialogs.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

// Builds the field actions, places them in the Objekte and Anzeige menus and the field popup
// PMFeld, and carries out those that act on AktFeld. An action is added before a menu looks it up
// by name. The popup's entries are shown, enabled or refilled each time it opens, judged by
// AktFeld at that moment. Two handlers change the current field itself: one swaps a mail-merge
// text for a new variable text, the other edits a picture's source in place.
void TFrmMain::createFieldCommands()
{
    const QList<QPair<QString, QString>> sizes{
        {QStringLiteral("AcPosAutomBreite"), QStringLiteral("Automatische Breite")},
        {QStringLiteral("AcPosAutomHoehe"), QStringLiteral("Automatische Höhe")},
        {QStringLiteral("AcPosBlattBreite"), QStringLiteral("Breite wie Kartenseite")},
        {QStringLiteral("AcPosBlattHoehe"), QStringLiteral("Höhe wie Kartenseite")},
    };
    // Paired with sizes by index, so both lists must keep the same order and length: entry 2,
    // AcPosBlattBreite, runs BreiteWieSeite.
    const QList<void (TEditHelper::*)()> sizeCommands{&TEditHelper::PosBereichHAuto, &TEditHelper::PosBereichVAuto,
                                                      &TEditHelper::BreiteWieSeite, &TEditHelper::HoeheWieSeite};
    for (int i = 0; i < sizes.size(); ++i) {
        addAction(sizes[i].first, sizes[i].second);
        const auto member = sizeCommands[i];
        // The member pointer is captured by value, as the loop's locals are gone when the action
        // fires; EditHelper is looked up only then.
        wire(sizes[i].first, [this, member] {
            editCommand([member] { (EditHelper->*member)(); });
            ShowFeldInfos();
        });
    }

    // The position in the area, with the sizes, as a submenu of "Objekte".
    if (auto* objekte = menuBar()->findChild<QMenu*>(QStringLiteral("MIObjekte"))) {
        QMenu* position = new QMenu(QStringLiteral("&Position im Bereich"), objekte);
        position->setObjectName(QStringLiteral("MIPosition"));
        // An empty name stands for a separator, giving groups of three, three and four entries.
        for (const char* name : {"AcPosBereichLeft", "AcPosBereichHCenter", "AcPosBereichRight", "", "AcPosBereichTop",
                                 "AcPosBereichVCenter", "AcPosBereichBottom", "", "AcPosAutomBreite", "AcPosAutomHoehe",
                                 "AcPosBlattBreite", "AcPosBlattHoehe"}) {
            if (!*name)
                position->addSeparator();
            else
                position->addAction(Action(QLatin1String(name)));
        }
        // Both inserts go before this action, so the order becomes submenu, separator,
        // AcPosSeite1.
        QAction* before = Action(QStringLiteral("AcPosSeite1"));
        objekte->insertMenu(before, position);
        objekte->insertSeparator(before);
    }

    addAction(QStringLiteral("AcFeldTextZuVarText"), QStringLiteral("Ändern zu \"Variabler Text\""));
    wire(QStringLiteral("AcFeldTextZuVarText"), [this] { AcFeldTextZuVarTextExecute(); });
    QAction* zuVarText = Action(QStringLiteral("AcFeldTextZuVarText"));
    const QList<QAction*> items = PMFeld->actions();
    // Goes before the popup's last entry; with an empty popup the null position appends it.
    PMFeld->insertAction(items.isEmpty() ? nullptr : items.last(), zuVarText);
    connect(PMFeld, &QMenu::aboutToShow, this, [zuVarText] {
        // The cast gives null for no field as well as for another field type, so the entry is
        // hidden in both cases.
        const auto* text = dynamic_cast<const TFeldText*>(AktFeld);
        zuVarText->setVisible(text && text->TextType() == ttSD);
    });

    // The picture's source and effects, for picture fields.
    auto* bildEigenschaften = new QAction(QStringLiteral("&Bild-Eigenschaften"), PMFeld);
    bildEigenschaften->setObjectName(QStringLiteral("MIBildEigenschaften"));
    connect(bildEigenschaften, &QAction::triggered, this, [this] { EditBildQuelle(); });
    PMFeld->insertAction(zuVarText, bildEigenschaften);
    connect(PMFeld, &QMenu::aboutToShow, this,
            [bildEigenschaften] { bildEigenschaften->setVisible(dynamic_cast<const TFeldBild*>(AktFeld) != nullptr); });

    // The properties by page: the page used last (the default, Ctrl+E) and each page of the field type's dialog.
    auto* eigenschaften = new QMenu(QStringLiteral("&Eigenschaften"), PMFeld);
    eigenschaften->setObjectName(QStringLiteral("MIEigenschaften"));
    addAction(QStringLiteral("MIEigenDefault"), QStringLiteral("Zuletzt ausgwählte &Eigenschaft"), QString(),
              QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* eigenDefault = Action(QStringLiteral("MIEigenDefault"));
    eigenDefault->setData(-1);
    eigenschaften->addAction(eigenDefault);
    eigenschaften->setDefaultAction(eigenDefault);
    wire(QStringLiteral("MIEigenDefault"), [this] {
        // The shortcut works without the popup having been opened, so the enabled state is checked
        // here too.
        if (Action(QStringLiteral("AcFelderEigenschaft"))->isEnabled())
            DoEigenschaften(-1);
    });
    connect(eigenschaften, &QMenu::triggered, this, [this, eigenDefault](QAction* Item) {
        // The menu's signal also fires for the default entry, which has its own handler; without
        // this test its dialog would open twice. The other entries carry their page number as
        // data.
        if (Item != eigenDefault && AktFeld)
            DoEigenschaften(Item->data().toInt());
    });
    QAction* felderEigenschaft = Action(QStringLiteral("AcFelderEigenschaft"));
    // The submenu takes the old entry's place, so it is inserted before that entry is removed. The
    // action itself lives on, and its enabled state still governs the submenu.
    PMFeld->insertMenu(felderEigenschaft, eigenschaften);
    PMFeld->removeAction(felderEigenschaft);
    connect(PMFeld, &QMenu::aboutToShow, this, [this, eigenschaften] {
        eigenschaften->setEnabled(Action(QStringLiteral("AcFelderEigenschaft"))->isEnabled());
        fillPagesMenu(eigenschaften);
    });

    addAction(QStringLiteral("MIAnzAutoUpdate"), QStringLiteral("Automatische Aktualisierung"));
    QAction* autoUpdate = Action(QStringLiteral("MIAnzAutoUpdate"));
    autoUpdate->setCheckable(true);
    // The switch follows the option, which is read after the menus are made.
    wire(QStringLiteral("MIAnzAutoUpdate"), [autoUpdate] {
        DlgAutoUpdate = !DlgAutoUpdate;
        // Qt flips a checkable action's mark by itself on a click; setting it from the option
        // keeps the two from drifting apart.
        autoUpdate->setChecked(DlgAutoUpdate);
    });
    if (auto* anzeige = menuBar()->findChild<QMenu*>(QStringLiteral("MIAnzeige"))) {
        anzeige->insertAction(Action(QStringLiteral("AcAnzeigeAktualisieren")), autoUpdate);
        connect(anzeige, &QMenu::aboutToShow, autoUpdate, [autoUpdate] { autoUpdate->setChecked(DlgAutoUpdate); });
    }
}

void TFrmMain::fillPagesMenu(QMenu* Item)
{
    // The first entry stays. A field type without its dialog shows no pages (those of another would open the
    // wrong ones).
    const QList<QAction*> items = Item->actions();
    // Stops at index 1 to spare the default entry. The list is a copy, so removing actions does
    // not shift its indexes.
    for (qsizetype i = items.size() - 1; i >= 1; --i) {
        Item->removeAction(items[i]);
        // Only actions the menu owns are deleted; others are merely taken out, since their owner
        // still holds them.
        if (items[i]->parent() == Item)
            delete items[i];
    }
    if (!AktFeld)
        return;
    FillFeldPagesMenu(AktFeld, Item);
}

// Puts a variable text in the place of the current mail-merge text. Everything needed is checked
// before the new field is created, so an early return leaves the layout untouched.
void TFrmMain::AcFeldTextZuVarTextExecute()
{
    auto* text = dynamic_cast<TFeldText*>(AktFeld);
    TLayer* layer = text ? text->Layer() : nullptr;
    if (!text || text->TextType() != ttSD || !layer || !EditHelper || !Felder)
        return;
    auto* varText = new TFeldVarText(text);
    // A field of its own: steps recorded for the text field find nothing to change any more.
    varText->SetID(0);
    varText->SetSelected(false);
    Felder->Add(varText);
    // Emptied before the text field goes, so that the selection does not keep pointing at it.
    EditHelper->ClearSelBuffer();
    // Inserted right behind the old field, whose removal then moves it down into the same place:
    // with the text at 3, the new field enters at 4 and ends at 3.
    layer->InsertFeld(varText, layer->IndexOfFeld(text) + 1);
    layer->DelFeld(text);
    Felder->Delete(text);
    EditHelper->AddSelBuffer(varText, true);
    // Until here AktFeld still points at the removed text field, so it must change before the
    // refresh calls below.
    AktFeld = varText;
    FPreviewUpdate = true;
    ShowFeldInfos();
    LayoutModified = true;
    LayoutUpdate();
    CheckItems();
}

void TFrmMain::EditBildQuelle()
{
    auto* bild = dynamic_cast<TFeldBild*>(AktFeld);
    if (!bild || !bild->BildInfos())
        return;
    if (TDlgBildQuelle::Execute(bild->BildInfos())) {
        // Drops the display bitmap made from the former settings; after a cancelled dialog it
        // stays, and the layout is not marked as changed.
        bild->FreeShowBitmap();
        LayoutModified = true;
    }
    LayoutUpdate();
}
