// The main window's state refreshers as a user sees them: actions by selection, the field data, captions by card
// kind, and the posted notifications.
#include "tests/app/app_fixtures.h"

#include "app/mainstate.h"
#include "editors/fraschrift.h"
#include "properties/dialogs/dlgbereichlayout.h"
#include "document/docstate.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/fieldbase/feldflaeche.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/card/fwkbereich.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/savedvalues.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "widgets/buttoncontrols.h"
#include "widgets/pagecontrols.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>

namespace apptest {
namespace {

struct MainStateTest : MainWindowTest {
    void open(TKartenArt Kind)
    {
        runner->Kind = Kind;
        makeForm();
        start({QStringLiteral("FWK5_Main")});
    }
    bool enabled(const char* Name) const { return form->Action(QLatin1String(Name))->isEnabled(); }
    void select(const QList<TFeldBasis*>& Felder)
    {
        EditHelper->ClearSelBuffer();
        AktFeld = nullptr;
        for (int i = 0; i < Felder.size(); ++i)
            form->ChangeFeld(Felder[i], i == 0, false, false);
        form->CheckItems();
    }
};

TEST_F(MainStateTest, ActionsFollowTheSelection)
{
    open(kaA4_A4_Hochformat);
    TFeldBasis* a = addField(100, 100);
    TFeldBasis* b = addField(400, 300);
    // The page for several fields comes with the first such selection.
    EXPECT_EQ(form->GBAktAuswahl, nullptr);
    struct Row {
        QList<TFeldBasis*> Felder;
        bool Delete, Align, Gruppiert;
        int Page; // NBAuswahl's page
    };
    for (const Row& row :
         {Row{{}, false, false, false, 0}, Row{{a}, true, false, false, 0}, Row{{a, b}, true, true, false, 1}}) {
        SCOPED_TRACE(row.Felder.size());
        select(row.Felder);
        form->CheckItems();
        EXPECT_EQ(enabled("AcEditDelete"), row.Delete);
        EXPECT_EQ(enabled("AcEditCopy"), row.Delete);
        EXPECT_EQ(enabled("AcPosBereichLeft"), row.Delete);
        EXPECT_EQ(enabled("AcGruppeHLeft"), row.Align);
        EXPECT_EQ(enabled("ACGruppeBreite"), row.Align);
        EXPECT_EQ(form->Action(QStringLiteral("AcGruppeGruppiert"))->isChecked(), row.Gruppiert);
        EXPECT_EQ(form->NBAuswahl->currentIndex(), row.Page);
        // Only the front exists on this card: no other page to move to.
        EXPECT_FALSE(enabled("AcPosSeite2"));
    }
    ASSERT_NE(form->GBAktAuswahl, nullptr);
    EXPECT_EQ(form->GBAktAuswahl->title(), QStringLiteral("2 Felder ausgewählt:"));
    // One line per field kind with its count.
    ASSERT_EQ(form->LBAktAuswahl->count(), 1);
    EXPECT_TRUE(form->LBAktAuswahl->item(0)->text().endsWith(QStringLiteral(": 2")));
    // Shown over the whole page the single field's labels used.
    QApplication::processEvents();
    EXPECT_EQ(form->NBAuswahl->currentWidget(), form->GBAktAuswahl);
    EXPECT_TRUE(form->LBAktAuswahl->isVisible());
    EXPECT_EQ(form->GBAktAuswahl->geometry(), form->NBAuswahl->rect());
    savePng(*form->NBAuswahl, QStringLiteral("selection-of-several.png"));

    select({a});
    EXPECT_EQ(form->TxtFeldArt->text(), a->GetTypName());
    EXPECT_EQ(form->TxtFeldPosition->text(), QStringLiteral("10,0 / 10,0"));
    EXPECT_EQ(form->TxtFeldGroesse->text(), QStringLiteral("12,0 × 8,0"));
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("LbFeldArt"))->isEnabled());
    select({});
    EXPECT_TRUE(form->TxtFeldArt->text().isEmpty());
    EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("LbFeldArt"))->isEnabled());

    // A group alone: grouped and checked, no properties, no alignment.
    select({a, b});
    AktFeld = a;
    TFeldGruppe* gruppe = EditHelper->CreateGruppe();
    ASSERT_NE(gruppe, nullptr);
    select({gruppe});
    EXPECT_TRUE(form->Action(QStringLiteral("AcGruppeGruppiert"))->isChecked());
    EXPECT_FALSE(enabled("AcFelderEigenschaft"));
    EXPECT_FALSE(enabled("AcGruppeHLeft"));
    EXPECT_TRUE(enabled("AcEditDelete"));
}

TEST_F(MainStateTest, DeletingThroughTheActionEmptiesTheSelection)
{
    open(kaA4_A4_Hochformat);
    TFeldBasis* a = addField(100, 100);
    select({a});
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    EXPECT_EQ(form->FelderList()->Count(), 0);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_FALSE(enabled("AcEditDelete"));
    EXPECT_TRUE(LayoutModified);
}

TEST_F(MainStateTest, CaptionsByCardKind)
{
    open(kaA4_A4_GedritteltQ);
    EXPECT_TRUE(BereichModus);
    EXPECT_EQ(form->Action(QStringLiteral("AcPosSeite2"))->text(), QStringLiteral("zum Bereich &2 verschieben"));
    EXPECT_EQ(form->Action(QStringLiteral("AcPosSeite2"))->statusTip(), QStringLiteral("zum Bereich 2 verschieben"));
    EXPECT_EQ(form->Action(QStringLiteral("AcLayoutBereich"))->text(), QStringLiteral("&Aktueller Bereich"));
    EXPECT_EQ(form->LbFeldBereich->text(), QStringLiteral("in:"));
    TFeldBasis* a = addField(100, 100);
    select({a});
    EXPECT_TRUE(enabled("AcPosSeite2"));
    EXPECT_TRUE(enabled("AcPosSeite3"));
    EXPECT_FALSE(enabled("AcPosSeite4")); // no fourth area on a sheet in three
    EXPECT_FALSE(enabled("AcPosSeite1")); // it is on the first already
    form.reset();

    open(kaA4_A5_KlappHoch);
    EXPECT_FALSE(BereichModus);
    EXPECT_EQ(form->Action(QStringLiteral("AcPosSeite4"))->text(), QStringLiteral("zur Seite &4 verschieben"));
    EXPECT_EQ(form->Action(QStringLiteral("AcLayoutBereich"))->statusTip(),
              QStringLiteral("Eigenschaften der aktuellen Seite"));
    EXPECT_TRUE(form->Action(QStringLiteral("AcLayoutSeite"))->isVisible());
    a = addField(100, 100);
    select({a});
    EXPECT_TRUE(enabled("AcPosSeite4"));
    form->Action(QStringLiteral("AcPosSeite4"))->trigger();
    EXPECT_EQ(a->Bereich(), form->Karte()->GetBereich(stSeite4));
    form.reset();

    open(kaA4_A4_Querformat);
    EXPECT_FALSE(form->Action(QStringLiteral("AcLayoutSeite"))->isVisible());
}

TEST_F(MainStateTest, PageTabsSwitchAreasAndSpreads)
{
    open(kaA4_A5_KlappHoch);
    const QStringList tabs = form->TCPreview->Tabs();
    ASSERT_EQ(tabs.size(), 6);
    EXPECT_EQ(AktSeitenTyp, stSeite1);
    EXPECT_EQ(AktBereich, form->Karte()->GetBereich(stSeite1));
    form->SelectPageTab(stAussenS);
    EXPECT_EQ(AktSeitenTyp, stAussenS);
    EXPECT_EQ(AktBereich, nullptr);
    EXPECT_EQ(TabSeite, form->Karte()->AussenS());
    EXPECT_TRUE(AktSeiten.Contains(stSeite1) && AktSeiten.Contains(stSeite4));
    // Selecting a field of a page type not shown brings its tab.
    form->SelectPageTab(stSeite2);
    TFeldBasis* a = addField(100, 100);
    form->SelectPageTab(stSeite1);
    form->ChangeFeld(a, true, true, false);
    EXPECT_EQ(AktSeitenTyp, stSeite2);
}

TEST_F(MainStateTest, ThePagePopupShowsThePageCommandOnlyInASpreadAndLeavesTheMenuAlone)
{
    open(kaA4_A5_KlappHoch);
    QAction* seite = form->Action(QStringLiteral("AcLayoutSeite"));
    auto popupSeite = [this]() -> QAction* {
        for (QAction* item : form->PMBlatt->actions())
            if (item->objectName() == QLatin1String("PMLayoutSeite"))
                return item;
        return nullptr;
    };
    struct Row {
        TSeitenTyp Tab;
        bool InPopup;
    };
    for (const Row& row : {Row{stSeite1, false}, Row{stAussenS, true}, Row{stSeite2, false}, Row{stInnenS, true}}) {
        SCOPED_TRACE(int(row.Tab));
        form->SelectPageTab(row.Tab);
        emit form->PMBlatt->aboutToShow();
        QAction* item = popupSeite();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), row.InPopup);
        EXPECT_EQ(item->text(), TabSeite->Name());
        // The card has pages: the page command stays in the menu and the tool bar whatever the popup showed.
        EXPECT_TRUE(seite->isVisible());
        emit form->PMBlatt->aboutToHide();
    }
    // So the area dialog of a page's area offers the page's font.
    form->SelectPageTab(stSeite1);
    emit form->PMBlatt->aboutToShow();
    TDlgBereichLayout dialog;
    form->AreaDialogCaptions(&dialog, AktBereich);
    EXPECT_EQ(dialog.FraSchrift->RBFontParent->text(), QStringLiteral("wie Außens."));
}

TEST_F(MainStateTest, CtrlTabWalksThroughTheLayersFields)
{
    open(kaA4_A4_Hochformat);
    TFeldBasis* a = addField(100, 100);
    TFeldBasis* b = addField(400, 300);
    select({a});
    form->Action(QStringLiteral("AcNextFeld"))->trigger();
    EXPECT_EQ(AktFeld, b);
    EXPECT_EQ(EditHelper->SelCount(), 1);
    form->Action(QStringLiteral("AcNextFeld"))->trigger();
    EXPECT_EQ(AktFeld, a); // wraps at the end
    form->Action(QStringLiteral("AcPrevFeld"))->trigger();
    EXPECT_EQ(AktFeld, b);
    EXPECT_EQ(form->Action(QStringLiteral("AcNextFeld"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Tab));
}

TEST_F(MainStateTest, NoPageChangeWhileATextPathIsEdited)
{
    open(kaA4_A5_KlappHoch);
    EditTextPathAktiv = true;
    form->TCPreview->SetTabIndex(2);
    EditTextPathAktiv = false;
    EXPECT_EQ(form->TCPreview->TabIndex(), 0);
    EXPECT_EQ(AktSeitenTyp, stSeite1);
    form->TCPreview->SetTabIndex(2);
    EXPECT_EQ(AktSeitenTyp, stSeite3);
}

TEST_F(MainStateTest, PageNotificationForTheShownPageChangesNothing)
{
    open(kaA4_A5_KlappHoch);
    TFWKBereich* shown = form->Karte()->GetBereich(stSeite1);
    ASSERT_EQ(AktBereich, shown);
    PostMainWindowMessage(WM_FWK_SHOWPAGE, TabSeite);
    QCoreApplication::sendPostedEvents(form.get());
    EXPECT_EQ(AktBereich, shown);
    // Another page becomes the current one, without an area.
    PostMainWindowMessage(WM_FWK_SHOWPAGE, form->Karte()->InnenS());
    QCoreApplication::sendPostedEvents(form.get());
    EXPECT_EQ(AktBereich, nullptr);
    EXPECT_EQ(AktSeite, form->Karte()->InnenS());
}

// Over the spread of a folded card no area is shown alone, also after a panel-wide size: clicks on the turned
// panel are still mirrored and every panel stays in view.
TEST_F(MainStateTest, PageWideSizesOverTheSpreadKeepTheSpreadShown)
{
    open(kaA4_A5_KlappHoch);
    form->SelectPageTab(stAussenS);
    ASSERT_EQ(AktSeitenTyp, stAussenS);
    ASSERT_EQ(AktBereich, nullptr);
    TFWKBereich* panel = form->Karte()->AussenS()->Bereich(0);
    ASSERT_NE(panel, nullptr);
    struct Row {
        const char* Command;
        bool Height;
    };
    for (const Row& row : {Row{"AcPosBlattHoehe", true}, Row{"AcPosBlattBreite", false}}) {
        SCOPED_TRACE(row.Command);
        auto* feld = new TFeldFlaeche(panel, form->LWPreview->Preview(), 200, 200);
        feld->SetWidth(120);
        feld->SetHeight(80);
        form->FelderList()->Add(feld);
        form->FelderList()->AddToLayer(feld);
        select({feld});
        QAction* action = form->Action(QLatin1String(row.Command));
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(AktBereich, nullptr);
        EXPECT_EQ(AktSeitenTyp, stAussenS);
        EXPECT_FLOAT_EQ(row.Height ? feld->Height() : feld->Width(), row.Height ? panel->Hoehe() : panel->Breite());
    }
}

// Each page has guide lines of its own, sized for the zoom they are shown at: the page shown after a zoom change
// draws and hits its lines at the window's zoom too.
TEST_F(MainStateTest, GuideLinesOfEveryPageFollowTheZoom)
{
    open(kaA4_A5_KlappHoch);
    form->ZTBZoomScroll(200, true);
    ASSERT_EQ(form->LWPreview->Zoom(), 200);
    for (const TSeitenTyp typ : {stSeite1, stInnenS, stAussenS, stSeite3}) {
        SCOPED_TRACE(int(typ));
        form->SelectPageTab(typ);
        ASSERT_NE(AktFuehrungslinien, nullptr);
        EXPECT_EQ(AktFuehrungslinien->AktZoom(), 200);
    }
}

// Fields pasted over a whole page land on the page shown, in its layer and in an area of it: copied on another
// page they take the area of the same kind, copied on this one they keep their own.
TEST_F(MainStateTest, PastedOverAWholePageLandsInAnAreaOfThePageShown)
{
    // What the program's start sets: the clipboard formats and the versions clipboard records are read in.
    const TSavedValues<QString, QString, int, int> start(CFZLMField, CFFWKField, WriteProgVersion, WriteFileVersion);
    CFZLMField = QStringLiteral("TQM: ZLM-Field");
    CFFWKField = QStringLiteral("TQM: FWK-Field");
    WriteProgVersion = 19;
    WriteFileVersion = 37;
    open(kaA4_A5_KlappHoch);
    struct Row {
        TSeitenTyp From, To;
        const char* Copy;
        const char* Paste;
    };
    for (const Row& row : {Row{stSeite1, stInnenS, "AcEditCopy", "AcEditPaste"},
                           Row{stSeite1, stInnenS, "AcEditClipCopy", "AcEditClipPaste"},
                           Row{stAussenS, stAussenS, "AcEditClipCopy", "AcEditClipPaste"}}) {
        SCOPED_TRACE(testing::Message() << row.Paste << " " << int(row.From) << " to " << int(row.To));
        form->SelectPageTab(row.From);
        TLayoutBereich* bereich = AktBereich ? AktBereich : form->Karte()->AussenS()->Bereich(0);
        auto* feld = new TFeldFlaeche(bereich, form->LWPreview->Preview(), 200, 200);
        feld->SetWidth(120);
        feld->SetHeight(80);
        form->FelderList()->Add(feld);
        form->FelderList()->AddToLayer(feld);
        select({feld});
        form->Action(QLatin1String(row.Copy))->trigger();
        form->SelectPageTab(row.To);
        ASSERT_EQ(AktBereich, nullptr);
        TLayoutBasisSeite* shown = AktSeite;
        ASSERT_TRUE(form->Action(QLatin1String(row.Paste))->isEnabled());
        form->Action(QLatin1String(row.Paste))->trigger();
        ASSERT_NE(AktFeld, nullptr);
        ASSERT_NE(AktFeld, feld);
        ASSERT_NE(AktFeld->Bereich(), nullptr);
        EXPECT_EQ(AktFeld->Seite(), shown);
        EXPECT_EQ(AktFeld->Bereich()->BereichTyp(), feld->Bereich()->BereichTyp());
        EXPECT_GE(AktLayers->AktLayer()->IndexOfFeld(AktFeld), 0);
    }
}

TEST_F(MainStateTest, ZoomTrackBarZoomsTheLayoutWindow)
{
    open(kaA4_A4_Hochformat);
    form->ZTBZoomScroll(200, true);
    EXPECT_EQ(form->TxtZoom->text(), QStringLiteral("200%"));
    form->Action(QStringLiteral("MIZoom300"))->trigger();
    EXPECT_EQ(form->TxtZoom->text(), QStringLiteral("300%"));
}

} // namespace
} // namespace apptest
