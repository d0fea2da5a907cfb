// Walk: the clone dialog, the card's layout dialog and the area's layout dialog as the main window opens them from
// their commands: each at its real size with nothing cut, its inputs typed at and past the ends of their ranges,
// Escape, and the values the card keeps after "OK" / "Übernehmen" and in the saved file. Every click and key goes
// through the dialog's window.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/layout/layoutbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/zentral.h"
#include "platform/sheetsize.h"
#include "properties/dialogs/dlgbereichlayout.h"
#include "properties/dialogs/dlgklonen.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace apptest {
namespace walk_layoutdialogs {
namespace {

struct WalkLayoutDialogs : WalkTest {
    QStringList messages;

    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/layoutdialogs/%1.png").arg(Name));
    }

    // The user clicks into an input, replaces its text and leaves it with Tab; answers the messages that came.
    QStringList typeInto(TCustomInput* Input, const QString& Text, Qt::Key Leave = Qt::Key_Tab)
    {
        messages.clear();
        clickOn(Input->Edit());
        keyOn(Input->Edit(), Qt::Key_A, Qt::ControlModifier);
        fwktest::typeThroughWindow(Input->Edit(), Text);
        keyOn(Input->Edit(), Leave);
        return std::exchange(messages, {});
    }

    // The user picks the entry with Data from a combo's list: a click opens it, a click on the entry chooses.
    void choose(QComboBox* Combo, int Data)
    {
        const int index = Combo->findData(Data);
        ASSERT_GE(index, 0) << Data;
        clickOn(Combo);
        QAbstractItemView* list = Combo->view();
        ASSERT_TRUE(list->isVisible()) << "the list opens";
        list->scrollTo(list->model()->index(index, 0));
        QApplication::processEvents();
        clickOn(list->viewport(), list->visualRect(list->model()->index(index, 0)).center());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(Combo->currentIndex(), index);
    }

    // A click on the check box in the title of a checkable group.
    void toggle(QGroupBox* Group)
    {
        QStyleOptionGroupBox option;
        option.initFrom(Group);
        option.text = Group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.state |= Group->isChecked() ? QStyle::State_On : QStyle::State_Off;
        const QRect box =
            Group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, Group);
        clickOn(Group, box.center());
    }

    // Runs the action with Dialog answered by InDialog (shown, worked through its window, answering its result:
    // below 0 the result it was left with); the messages it raises are recorded and confirmed.
    template <typename D>
    bool run(const char* Action, const std::function<int(D*)>& InDialog)
    {
        bool shown = false;
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* message = qobject_cast<TExtDlgWindow*>(Dialog)) {
                messages << message->Dialog()->Title() + QLatin1Char('|') + message->Dialog()->Text();
                return int(mrOk);
            }
            auto* dlg = qobject_cast<D*>(Dialog);
            if (!dlg)
                return -1;
            shown = true;
            dlg->setResult(0);
            showOn(dlg);
            const int result = InDialog(dlg);
            const int left = result >= 0 ? result : dlg->result();
            dlg->hide();
            return left;
        };
        act(Action)->trigger();
        runner->Answer = nullptr;
        return shown;
    }
};

TEST_F(WalkLayoutDialogs, CloneDialogTakesItsRangeEndsRefusesWhatLiesBeyondAndEscapeMakesNoCopies)
{
    walk = QStringLiteral("layoutdialogs");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TFeldBasis* feld = drawField(QStringLiteral("AcFelderFlaeche"), 200, 200, 400, 300);
    ASSERT_NE(feld, nullptr);
    const int fields = form->FelderList()->Count();
    QStringList cut;
    ASSERT_TRUE(run<TDlgKlonen>("AcEditClone", [&](TDlgKlonen* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Klonen ..."));
        EXPECT_EQ(dlg->IIKopien->Edit()->text(), QStringLiteral("1"));
        EXPECT_TRUE(dlg->RBHorizontal->isChecked());
        EXPECT_EQ(dlg->FIAbstand->Edit()->text(), QStringLiteral("0,0"));
        shotOf(*dlg, QStringLiteral("klonen"));
        cut = cutControls(dlg);
        // Past either end the input says what it takes and keeps the focus until it holds a value in its range (a
        // second digit does not fit into the count).
        const struct {
            TCustomInput* Input;
            const char* Refused;
            const char* Bounds;
            const char* Taken;
        } ends[] = {
            {dlg->IIKopien, "0", "1|9", "9"},
            {dlg->FIAbstand, "50,1", "0,0|50,0", "0"},
            {dlg->FIAbstand, "-1", "0,0|50,0", "50"},
            {dlg->IIKopien, "0", "1|9", "2"},
        };
        for (const auto& [input, refused, bounds, taken] : ends) {
            SCOPED_TRACE(refused);
            const QStringList said = typeInto(input, QString::fromLatin1(refused));
            EXPECT_EQ(said.size(), 1);
            EXPECT_TRUE(said.value(0).startsWith(QStringLiteral("Fehlerhafter Wert!|")));
            const QStringList range = QString::fromLatin1(bounds).split(QLatin1Char('|'));
            EXPECT_TRUE(said.value(0).contains(range[0]) && said.value(0).contains(range[1]))
                << qPrintable(said.value(0));
            EXPECT_TRUE(input->Edit()->hasFocus());
            EXPECT_TRUE(typeInto(input, QString::fromLatin1(taken)).isEmpty()) << taken;
        }
        clickOn(dlg->RBVertikal);
        clickOn(dlg->BtnOK);
        return -1;
    }));
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QLatin1Char('\n')));
    const TDlgKlonen* clone = TDlgKlonen::Instance();
    EXPECT_EQ(clone->Kopien, 2);
    EXPECT_EQ(clone->Abstand, 500);
    EXPECT_FALSE(clone->Horizontal);
    ASSERT_EQ(form->FelderList()->Count(), fields + 2);
    // The copies stand one below the other, 50 mm apart.
    const TFeldBasis* first = form->FelderList()->Items(fields);
    EXPECT_FLOAT_EQ(first->PosY(), feld->PosY() + feld->Height() + 500);
    EXPECT_FLOAT_EQ(first->PosX(), feld->PosX());

    // The second opening shows the first one's values; Escape leaves it without copies and the results stay.
    EXPECT_TRUE(run<TDlgKlonen>("AcEditClone", [&](TDlgKlonen* dlg) {
        EXPECT_EQ(dlg->IIKopien->Edit()->text(), QStringLiteral("2"));
        EXPECT_TRUE(dlg->RBVertikal->isChecked());
        EXPECT_EQ(dlg->FIAbstand->Edit()->text(), QStringLiteral("50,0"));
        typeInto(dlg->IIKopien, QStringLiteral("9"), Qt::Key_Tab);
        keyOn(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        return -1;
    }));
    EXPECT_EQ(form->FelderList()->Count(), fields + 2);
    EXPECT_EQ(clone->Kopien, 2);
}

// The bleeds of the whole sheet: the paper they need with and without "hinzuaddieren", the range of an input, the
// kinds without bleed, Escape, and what the card keeps and the file holds after "Übernehmen".
TEST_F(WalkLayoutDialogs, CardDialogShowsThePaperItsBleedsNeedAndTheCardKeepsThemInItsFile)
{
    walk = QStringLiteral("layoutdialogs");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TLayoutKarte* karte = form->Karte();
    const float links = karte->AnschnLinks();
    const bool anschnitte = karte->Anschnitte();
    const auto sides = [](TDlgLayoutKarte* Dlg) {
        return QList<TIntInput*>{Dlg->IILinks, Dlg->IIRechts, Dlg->IIOben, Dlg->IIUnten};
    };
    // Escape after changes: the card keeps what it had.
    ASSERT_TRUE(run<TDlgLayoutKarte>("AcLayoutBlatt", [&](TDlgLayoutKarte* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Layout-Infos zum kompletten Blatt"));
        EXPECT_EQ(dlg->CBKartenArt->currentData().toInt(), int(kaA4_A4_Hochformat));
        EXPECT_TRUE(dlg->BtnUebernehmen->isEnabled());
        shotOf(*dlg, QStringLiteral("karte"));
        const QStringList cut = cutControls(dlg);
        EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QLatin1Char('\n')));
        if (!dlg->CPAnschnitte->isChecked())
            toggle(dlg->CPAnschnitte);
        EXPECT_TRUE(dlg->CPAnschnitte->isChecked());
        typeInto(dlg->IILinks, QStringLiteral("7"));
        clickOn(dlg->CBAddAnschnitte);
        keyOn(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        return -1;
    }));
    EXPECT_EQ(karte->AnschnLinks(), links);
    EXPECT_EQ(karte->Anschnitte(), anschnitte);

    ASSERT_TRUE(run<TDlgLayoutKarte>("AcLayoutBlatt", [&](TDlgLayoutKarte* dlg) {
        if (!dlg->CPAnschnitte->isChecked())
            toggle(dlg->CPAnschnitte);
        if (!dlg->CBAddAnschnitte->isChecked())
            clickOn(dlg->CBAddAnschnitte);
        for (TIntInput* side : sides(dlg))
            EXPECT_TRUE(typeInto(side, QStringLiteral("3")).isEmpty());
        // 216 x 303 mm do not fit on DIN A4 nor on DIN R A4 (215 x 305 mm).
        EXPECT_EQ(dlg->AktBlattFormat(), ssDIN_SRA4);
        EXPECT_TRUE(dlg->TxtAktBlattformat->text().contains(QStringLiteral("225")))
            << qPrintable(dlg->TxtAktBlattformat->text());
        EXPECT_EQ(dlg->TxtBlattFormat->text(), QStringLiteral("DIN A4 (210 x 297 mm)"));
        clickOn(dlg->CBAddAnschnitte);
        EXPECT_EQ(dlg->AktBlattFormat(), ssDIN_A4);
        EXPECT_EQ(dlg->TxtBlattFormat->text(), QStringLiteral("DIN A4 angeschnitten: 204 x 291 mm"));
        EXPECT_EQ(dlg->TxtKartenFormat->text(), QStringLiteral("204 x 291 mm  (< DIN A4)"));
        shotOf(*dlg, QStringLiteral("karte-angeschnitten"));
        // Past the end of its range a bleed says what it takes; the end itself is taken.
        const QStringList said = typeInto(dlg->IILinks, QStringLiteral("31"));
        EXPECT_EQ(said.size(), 1);
        EXPECT_EQ(said.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("Fehlerhafter Wert!"));
        EXPECT_TRUE(said.value(0).contains(QStringLiteral("0")) && said.value(0).contains(QStringLiteral("30")))
            << qPrintable(said.value(0));
        for (TIntInput* side : sides(dlg))
            EXPECT_TRUE(typeInto(side, QStringLiteral("30")).isEmpty());
        EXPECT_EQ(dlg->TxtBlattFormat->text(), QStringLiteral("DIN A4 angeschnitten: 150 x 237 mm"));
        clickOn(dlg->CBAddAnschnitte);
        EXPECT_NE(dlg->AktBlattFormat(), ssUnknown) << qPrintable(dlg->TxtAktBlattformat->text());
        // The kinds flush with the sheet have no bleed; back to the first kind it is offered again.
        choose(dlg->CBKartenArt, int(kaA4_DL_KlappHochN));
        EXPECT_FALSE(dlg->CPAnschnitte->isEnabled());
        shotOf(*dlg, QStringLiteral("karte-buendig"));
        choose(dlg->CBKartenArt, int(kaA4_A4_Hochformat));
        EXPECT_TRUE(dlg->CPAnschnitte->isEnabled());
        clickOn(dlg->BtnUebernehmen);
        return -1;
    }));
    EXPECT_TRUE(karte->Anschnitte());
    EXPECT_TRUE(karte->AddAnschnitte());
    EXPECT_EQ(karte->AnschnLinks(), 300.f);
    EXPECT_EQ(karte->AnschnUnten(), 300.f);
    const QString file = saveAs(QStringLiteral("anschnitte"));
    ASSERT_NO_FATAL_FAILURE(restart({file}));
    karte = form->Karte();
    EXPECT_TRUE(karte->Anschnitte());
    EXPECT_TRUE(karte->AddAnschnitte());
    EXPECT_EQ(karte->AnschnLinks(), 300.f);
    EXPECT_EQ(karte->AnschnRechts(), 300.f);
    EXPECT_EQ(karte->AnschnOben(), 300.f);
    EXPECT_EQ(karte->AnschnUnten(), 300.f);
}

// The margins of an area: the range of their inputs, Escape, "Übernehmen", one undo and the saved file.
TEST_F(WalkLayoutDialogs, AreaDialogTakesItsMarginsToTheirEndsAndTheFileKeepsThem)
{
    walk = QStringLiteral("layoutdialogs");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TLayoutBereich* bereich = AktBereich;
    ASSERT_NE(bereich, nullptr);
    const float links = bereich->RandLinks();
    const auto margins = [](TDlgBereichLayout* Dlg) {
        return QList<TFloatInput*>{Dlg->FILinks, Dlg->FIRechts, Dlg->FIOben, Dlg->FIUnten};
    };
    ASSERT_TRUE(run<TDlgBereichLayout>("AcLayoutBereich", [&](TDlgBereichLayout* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Layout: ") + bereich->Name());
        EXPECT_TRUE(dlg->CBAlleSeiten->isVisible());
        shotOf(*dlg, QStringLiteral("bereich"));
        const QStringList cut = cutControls(dlg);
        EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QLatin1Char('\n')));
        const QStringList said = typeInto(dlg->FILinks, QStringLiteral("30,1"));
        EXPECT_EQ(said.size(), 1);
        EXPECT_TRUE(said.value(0).contains(QStringLiteral("0,0")) && said.value(0).contains(QStringLiteral("30,0")))
            << qPrintable(said.value(0));
        EXPECT_TRUE(typeInto(dlg->FILinks, QStringLiteral("12,5")).isEmpty());
        clickOn(dlg->CBAlleSeiten);
        clickOn(dlg->CBAlleSeiten);
        keyOn(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        return -1;
    }));
    EXPECT_EQ(bereich->RandLinks(), links);

    ASSERT_TRUE(run<TDlgBereichLayout>("AcLayoutBereich", [&](TDlgBereichLayout* dlg) {
        EXPECT_EQ(dlg->FILinks->Value(), links / 10);
        const char* const values[] = {"30", "0", "30,0", "0,1"};
        int i = 0;
        for (TFloatInput* margin : margins(dlg))
            EXPECT_TRUE(typeInto(margin, QString::fromLatin1(values[i++])).isEmpty());
        clickOn(dlg->BtnUebernehmen);
        return -1;
    }));
    EXPECT_EQ(bereich->RandLinks(), 300.f);
    EXPECT_EQ(bereich->RandRechts(), 0.f);
    EXPECT_EQ(bereich->RandOben(), 300.f);
    EXPECT_EQ(bereich->RandUnten(), 1.f);
    act("AcEditUndo")->trigger();
    ASSERT_NE(AktBereich, nullptr);
    EXPECT_EQ(AktBereich->RandLinks(), links);
    act("AcEditRedo")->trigger();
    bereich = AktBereich;
    EXPECT_EQ(bereich->RandLinks(), 300.f);
    const QString file = saveAs(QStringLiteral("raender"));
    ASSERT_NO_FATAL_FAILURE(restart({file}));
    bereich = AktBereich;
    ASSERT_NE(bereich, nullptr);
    EXPECT_EQ(bereich->RandLinks(), 300.f);
    EXPECT_EQ(bereich->RandRechts(), 0.f);
    EXPECT_EQ(bereich->RandUnten(), 1.f);
}

} // namespace
} // namespace walk_layoutdialogs
} // namespace apptest
