// Walk: every field dialog as drawing its field or Ctrl+E opens it: the button strip at its right edge, the
// right-click menu of its tabs, the corner buttons and the place the next opening takes, and the ways out
// ("Verwerfen", "Übernehmen", Escape, the close box) with the question that guards changes. Every click and key goes
// through the dialog's window.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/undo/undoredo.h"
#include "editors/myformtextedit.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratext.h"
#include "fields/felder/fwkfelder.h"
#include "properties/dialogs/dlgfeldbasis.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/dialogs/dlgfeldform.h"
#include "properties/dialogs/dlgfeldvartext.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "properties/frames/fraobjvartext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "widgets/buttoncontrols.h"
#include "tests/common/window_input.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"
#include "widgets/tabbar.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace apptest {
namespace walk_fielddialogs {
namespace {

// The captions of the tabs that show, in their order.
QStringList visibleTabs(const TMyPageControl* Control)
{
    QStringList captions;
    for (int i = 0; i < Control->PageCount(); ++i)
        if (Control->Page(i)->TabVisible())
            captions << Control->Page(i)->Caption();
    return captions;
}

QStringList visibleEntries(const QMenu* Menu)
{
    QStringList captions;
    for (const QAction* action : Menu->actions())
        if (action->isVisible() && !action->isSeparator())
            captions << QString(action->text()).remove(QLatin1Char('&'));
    return captions;
}

QRect workArea(const QWidget* Window)
{
    return (Window->screen() ? Window->screen() : QGuiApplication::primaryScreen())->availableGeometry();
}

struct FieldTool {
    const char* Tool;
    const char* Title;
};

// clang-format off
const FieldTool FieldTools[] = {
    {"AcFelderFlaeche", "Eigenschaften der Fläche"},
    {"AcFelderText", "Eigenschaften des Textes"},
    {"AcFelderVarText", "Eigenschaften des Variablen Textes:"},
    {"AcFelderMengenText", "Eigenschaften des Mengentextes:"},
    {"AcFelderRahmen", "Eigenschaften des Rahmen-Objektes:"},
    {"AcFelderForm", "Eigenschaften der Form"},
    {"AcFelderShape", "Eigenschaften des Shapes:"},
    {"AcFelderLinie", "Eigenschaften der Linie"},
    {"AcFelderPassepartout", "Eigenschaften des Passepartout-Objektes:"},
    {"AcFelderBild", "Eigenschaften des Bildes:"},
    {"AcFelderGrafik", "Eigenschaften des Grafik-Objektes:"},
    {"AcFelderGrafikText", "Eigenschaften des Grafiktextes:"},
};
// clang-format on

struct WalkFieldDialogs : WalkTest {
    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/fielddialogs/%1.png").arg(Name));
    }

    // The right-click menu of the tab at Index among the tabs that show, as the tab row offers it.
    QMenu* tabMenu(TDlgFeldBasis* Dlg, int Index)
    {
        TOrvTabBar* bar = Dlg->PageControl1->TabBar();
        clickOn(bar, bar->TabRect(Index).center(), Qt::RightButton);
        return Dlg->PMTabSheets->isVisible() ? Dlg->PMTabSheets : nullptr;
    }

    // Opens the dialog of the selected field with Ctrl+E in the main window; InDialog works in the shown dialog and
    // answers its result (below 0: the result the dialog was left with).
    void openSelected(const std::function<int(TDlgFeldBasis*)>& InDialog)
    {
        const auto previous = runner->Answer;
        bool opened = false;
        runner->Answer = [&](QDialog* Dialog) {
            auto* dlg = qobject_cast<TDlgFeldBasis*>(Dialog);
            if (!dlg)
                return previous ? previous(Dialog) : -1;
            opened = true;
            showOn(dlg);
            const int result = InDialog(dlg);
            dlg->hide();
            return result >= 0 ? result : dlg->result();
        };
        QApplication::setActiveWindow(form.get());
        keyOn(form.get(), Qt::Key_E, Qt::ControlModifier);
        runner->Answer = previous;
        EXPECT_TRUE(opened) << "Ctrl+E opened no field dialog";
    }
};

// Each tool's dialog on its new field: the title, the strip with its hints and the buttons a new field enables, the
// tab menu by a right click, a corner button, and "Verwerfen", which leaves without asking and takes the new field
// away.
TEST_F(WalkFieldDialogs, EveryNewFieldsDialogOffersItsStripTabMenuAndCornersAndVerwerfenTakesTheFieldAway)
{
    walk = QStringLiteral("fielddialogs");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    ASSERT_TRUE(DlgAutoUpdate);
    // A graphic text needs a graphic font: one with a picture for A.
    if (!GraphicFontsPool()->FindFont(QStringLiteral("Walkstrich"))) {
        auto font = std::make_unique<TGraphicFont>();
        font->SetFilename(QStringLiteral("Walkstrich"));
        QImage picture(30, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        picture.save(&bytes, "PNG");
        font->SetCharInfo(0, std::make_unique<TGFCharInfo>(bytes.data()));
        font->CalcMetrics();
        ASSERT_TRUE(GraphicFontsPool()->AddNewFont(std::move(font)));
    }
    const struct {
        TImgSpeedBtn* TFraDlgButtons::*Button;
        const char* Hint;
        bool Enabled;
    } strip[] = {
        {&TFraDlgButtons::BtnVorschau, "Vorschau", false},
        {&TFraDlgButtons::BtnZuweisen, "Zuweisen", true},
        {&TFraDlgButtons::BtnReset, "Zurücksetzen", true},
        {&TFraDlgButtons::BtnUebernehmen, "Übernehmen und\nFenster schließen", true},
        {&TFraDlgButtons::BtnVerwerfen, "Verwerfen und\nFenster schließen", true},
        {&TFraDlgButtons::BtnHilfe, "Hilfe", true},
        {&TFraDlgButtons::BtnTopLeft, "Verschiebt das Fenster\nin die entsprechende Ecke", true},
        {&TFraDlgButtons::BtnButtonRight, "Verschiebt das Fenster\nin die entsprechende Ecke", true},
    };
    for (const FieldTool& tool : FieldTools) {
        SCOPED_TRACE(tool.Tool);
        const int fields = form->FelderList()->Count();
        bool walked = false;
        QStringList questions;
        // The questions come through the runner's own answer, past the field's drawing.
        runner->Answer = [&](QDialog* Dialog) {
            auto* message = qobject_cast<TExtDlgWindow*>(Dialog);
            if (!message)
                return -1;
            questions << message->Dialog()->Title();
            return int(mrNo);
        };
        drawField(QString::fromLatin1(tool.Tool), 400, 400, 1400, 1000, [&](QDialog* Dialog) {
            if (qobject_cast<QFileDialog*>(Dialog))
                return int(QDialog::Rejected);
            auto* dlg = qobject_cast<TDlgFeldBasis*>(Dialog);
            if (!dlg)
                return int(mrCancel);
            walked = true;
            showOn(dlg);
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(tool.Title));
            TFraDlgButtons* buttons = dlg->FraDlgButtons;
            EXPECT_EQ(buttons->geometry().right(), dlg->rect().right());
            EXPECT_EQ(buttons->width(), 33);
            for (const auto& [member, hint, enabled] : strip) {
                TImgSpeedBtn* button = buttons->*member;
                SCOPED_TRACE(hint);
                EXPECT_TRUE(button->isVisible());
                EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
                EXPECT_EQ(button->isEnabled(), enabled);
            }
            // The tab menu lists the tabs that show; its entry of the last one opens that page.
            const QStringList tabs = visibleTabs(dlg->PageControl1);
            QMenu* menu = tabMenu(dlg, int(tabs.size()) - 1);
            if (!menu) {
                ADD_FAILURE() << "a right click on a tab showed no menu";
            } else {
                EXPECT_EQ(visibleEntries(menu), tabs);
                QAction* last = nullptr;
                for (QAction* action : menu->actions())
                    if (action->isVisible())
                        last = action;
                QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(last).center());
                QApplication::processEvents();
                EXPECT_FALSE(menu->isVisible());
                EXPECT_EQ(dlg->PageControl1->ActivePage()->Caption(), tabs.last());
            }
            // The corner buttons put the dialog flush with the work area.
            clickOn(buttons->BtnButtonRight);
            EXPECT_EQ(dlg->frameGeometry().bottomRight(), workArea(dlg).bottomRight());
            shotOf(*dlg, QString::fromLatin1(tool.Tool));
            clickOn(buttons->BtnTopLeft);
            EXPECT_EQ(dlg->frameGeometry().topLeft(), workArea(dlg).topLeft());
            clickOn(buttons->BtnVerwerfen);
            EXPECT_FALSE(dlg->isVisible());
            return dlg->result();
        });
        runner->Answer = nullptr;
        EXPECT_TRUE(walked) << takeTitles().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(form->FelderList()->Count(), fields);
    }
}

// An existing area opened with Ctrl+E: nothing changed leaves by Escape unasked; a change enables "Übernehmen" and
// then Escape and the close box ask "Verwerfen?", No keeps the dialog and Yes restores the area; "Zurücksetzen"
// returns to the state before the change. A dialog closed at the work area's left edge opens centred on the main
// window, one closed elsewhere opens where it was.
TEST_F(WalkFieldDialogs, AnExistingFieldsDialogAsksBeforeChangesAreLostAndRemembersItsPlace)
{
    walk = QStringLiteral("fielddialogs");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    // As at the program's start: the dialog not yet closed anywhere, its first page.
    TDlgFeldFlaeche::UnitState().LastPageIndex = 0;
    TDlgFeldFlaeche::UnitState().LastLeft = 0;
    TFeldBasis* area = drawField(QStringLiteral("AcFelderFlaeche"), 400, 400, 1400, 1000);
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(area->IstNeu());
    const int steps = UndoRedo->UndoCount();
    const auto rotates = [](TDlgFeldBasis* Dlg) {
        return static_cast<TDlgFeldFlaeche*>(Dlg)->FraRahmenFuellung->CBMitDrehen;
    };
    const bool rotatedBefore = area->RotateFilling();

    QStringList asked;
    int answer = mrNo;
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            asked << window->Dialog()->Title();
            return answer;
        }
        return -1;
    };

    openSelected([&](TDlgFeldBasis* Dlg) {
        EXPECT_FALSE(Dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
        EXPECT_FALSE(Dlg->FraDlgButtons->BtnZuweisen->isEnabled());
        EXPECT_FALSE(Dlg->FraDlgButtons->BtnReset->isEnabled());
        // Centred on the main window at the first opening.
        EXPECT_LE((Dlg->frameGeometry().center() - form->frameGeometry().center()).manhattanLength(), 2);
        keyOn(Dlg, Qt::Key_Escape);
        EXPECT_FALSE(Dlg->isVisible());
        return -1;
    });
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();

    QPoint closedAt;
    openSelected([&](TDlgFeldBasis* Dlg) {
        TFraDlgButtons* buttons = Dlg->FraDlgButtons;
        clickOn(rotates(Dlg));
        EXPECT_NE(area->RotateFilling(), rotatedBefore);
        EXPECT_TRUE(buttons->BtnUebernehmen->isEnabled());
        EXPECT_FALSE(buttons->BtnVorschau->isEnabled()) << "the automatic update is on";
        shotOf(*Dlg, QStringLiteral("flaeche-geaendert"));
        answer = mrNo;
        keyOn(Dlg, Qt::Key_Escape);
        EXPECT_TRUE(Dlg->isVisible());
        Dlg->close();
        EXPECT_TRUE(Dlg->isVisible());
        EXPECT_EQ(asked, (QStringList{QStringLiteral("Verwerfen?"), QStringLiteral("Verwerfen?")}));
        // "Zurücksetzen" goes back to the snapshot and disables the buttons again.
        clickOn(buttons->BtnReset);
        EXPECT_EQ(area->RotateFilling(), rotatedBefore);
        EXPECT_EQ(rotates(Dlg)->isChecked(), rotatedBefore);
        EXPECT_FALSE(buttons->BtnUebernehmen->isEnabled());
        clickOn(rotates(Dlg));
        answer = mrYes;
        Dlg->move(workArea(Dlg).topLeft() + QPoint(60, 40));
        closedAt = Dlg->pos();
        Dlg->close();
        EXPECT_FALSE(Dlg->isVisible());
        return -1;
    });
    EXPECT_EQ(area->RotateFilling(), rotatedBefore);
    EXPECT_EQ(UndoRedo->UndoCount(), steps);

    // Opens where it was closed; closed at the left edge by the corner button, the next opening is centred again.
    openSelected([&](TDlgFeldBasis* Dlg) {
        EXPECT_EQ(Dlg->pos(), closedAt);
        clickOn(Dlg->FraDlgButtons->BtnTopLeft);
        keyOn(Dlg, Qt::Key_Escape);
        return -1;
    });
    openSelected([&](TDlgFeldBasis* Dlg) {
        EXPECT_LE((Dlg->frameGeometry().center() - form->frameGeometry().center()).manhattanLength(), 2);
        // Accepted by its button: one step "geändert".
        clickOn(rotates(Dlg));
        clickOn(Dlg->FraDlgButtons->BtnUebernehmen);
        EXPECT_FALSE(Dlg->isVisible());
        return -1;
    });
    EXPECT_NE(area->RotateFilling(), rotatedBefore);
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
    runner->Answer = nullptr;
}

// The text editors on the dialogs' pages keep the keys they act on: Escape, Tab and Enter in the variable text's
// editor neither close nor accept the dialog; Ctrl+minus in a form's text puts the conditional hyphen.
TEST_F(WalkFieldDialogs, TheTextEditorsInTheDialogsKeepTheirKeys)
{
    walk = QStringLiteral("fielddialogs");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    // As at the program's start: each dialog opens on its first page, which holds the text.
    TDlgFeldVarText::UnitState().LastPageIndex = 0;
    TDlgFeldForm::UnitState().LastPageIndex = 0;
    // The variable text is edited once a data source with a record is connected.
    const QString csv = dir.filePath(QStringLiteral("Daten/adressen.csv"));
    writeBytes(csv, QByteArrayLiteral("Name;Ort\r\nErika;Berlin\r\n"));
    connectData(csv);
    bool walked = false;
    drawField(QStringLiteral("AcFelderVarText"), 300, 300, 1400, 900, [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgFeldVarText*>(Dialog);
        if (!dlg)
            return -1;
        walked = true;
        showOn(dlg);
        TMyFormTextEdit* edit = dlg->FraObjVarText->TextEdit;
        clickOn(edit, QPoint(20, 12));
        EXPECT_TRUE(edit->hasFocus());
        fwktest::typeThroughWindow(dlg, QStringLiteral("Hallo"));
        QApplication::processEvents();
        const QString typed = edit->FormText()->AsString();
        EXPECT_TRUE(typed.contains(QStringLiteral("Hallo"))) << typed.toStdString();
        keyOn(dlg, Qt::Key_Escape);
        keyOn(dlg, Qt::Key_Tab);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->FormText()->AsString(), typed);
        keyOn(dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(edit->FormText()->ParaCount(), 2);
        shotOf(*dlg, QStringLiteral("vartext-tasten"));
        clickOn(dlg->FraDlgButtons->BtnUebernehmen);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    EXPECT_TRUE(walked);

    walked = false;
    drawField(QStringLiteral("AcFelderForm"), 300, 1000, 1400, 1600, [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgFeldForm*>(Dialog);
        if (!dlg)
            return -1;
        walked = true;
        showOn(dlg);
        TPromptMemo* memo = dlg->FraText->MmText;
        clickOn(memo);
        EXPECT_TRUE(memo->hasFocus());
        fwktest::typeThroughWindow(dlg, QStringLiteral("Ab"));
        keyOn(dlg, Qt::Key_Minus, Qt::ControlModifier);
        fwktest::typeThroughWindow(dlg, QStringLiteral("c"));
        QApplication::processEvents();
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Ab¦c"));
        shotOf(*dlg, QStringLiteral("form-trennstrich"));
        clickOn(dlg->FraDlgButtons->BtnUebernehmen);
        return dlg->result();
    });
    EXPECT_TRUE(walked);
}

} // namespace
} // namespace walk_fielddialogs
} // namespace apptest
