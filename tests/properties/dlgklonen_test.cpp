// The clone dialog: the three values it hands on, refused counts, what cancel keeps, and the copies made from it.
#include "tests/properties/dlgfeld_fixtures.h"

#include "document/fwkedithelper.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "properties/dialogs/dlgklonen.h"
#include "widgets/imgbutton.h"

#include <QRadioButton>

namespace {

using namespace dlgfeldtest;

struct KlonenTest : DlgFeldTest {
    // Acts on the dialog shown, then closes it with the button given.
    std::function<void(TDlgKlonen&)> act;
    bool run(std::function<void(TDlgKlonen&)> Act)
    {
        // Act is copied because the handler stays installed after run returns. What Act itself
        // captures by reference lives in the calling test, so each opening goes through run with a
        // fresh handler.
        dialogs.OnOther = [Act](QDialog* D) {
            auto* dlg = qobject_cast<TDlgKlonen*>(D);
            if (!dlg)
                return -1;
            // The tests reopen one shared instance, so the result of the previous opening is
            // cleared before Act clicks anything.
            dlg->setResult(mrNone);
            dlg->show();
            dlg->activateWindow();
            QApplication::processEvents();
            Act(*dlg);
            QApplication::processEvents();
            // A dialog that Act left open is hidden and counted as cancelled, so that the next
            // opening starts from a closed one.
            if (dlg->isVisible()) {
                dlg->hide();
                return int(mrCancel);
            }
            return dlg->result();
        };
        return TDlgKlonen::Execute();
    }
    static void type(TCustomInput* Input, const QString& Text)
    {
        Input->Edit()->setFocus();
        QApplication::processEvents();
        // Selecting everything first makes the keys replace the old content. Typing, unlike
        // setting a value, also passes through the input's own limits on text.
        QTest::keyClick(Input->Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Input->Edit(), Text);
    }
};

TEST_F(KlonenTest, ValuesConvertAndTheNextOpeningShowsThem)
{
    TDlgKlonen* d = TDlgKlonen::Instance();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Klonen ..."));
    struct Row {
        QString distance;
        int abstand;
    };
    // The distance is typed with the decimal sign of the current locale, as the input expects it.
    const QString comma = QLocale().decimalPoint();
    // Millimetres become tenths: 12.4 gives 124. The other rows are the limits 50 and 0; the last
    // one leaves Abstand at 0, which the cancel check below relies on.
    for (const Row& row : {Row{QStringLiteral("12") + comma + QStringLiteral("4"), 124}, Row{QStringLiteral("50"), 500},
                           Row{QStringLiteral("0"), 0}}) {
        EXPECT_TRUE(run([&](TDlgKlonen& k) {
            type(k.IIKopien, QStringLiteral("3"));
            type(k.FIAbstand, row.distance);
            k.RBVertikal->setChecked(true);
            k.BtnOK->click();
        }));
        EXPECT_EQ(d->Kopien, 3);
        EXPECT_EQ(d->Abstand, row.abstand) << row.distance.toStdString();
        EXPECT_FALSE(d->Horizontal);
    }
    // The second opening shows the first's values; cancel keeps the results accepted last.
    int shownCount = 0;
    // Starts at the opposite of the expected value, so the check fails if the handler does not
    // run.
    bool shownVertical = false;
    EXPECT_FALSE(run([&](TDlgKlonen& k) {
        shownCount = k.IIKopien->Value();
        shownVertical = k.RBVertikal->isChecked();
        type(k.IIKopien, QStringLiteral("7"));
        k.RBHorizontal->setChecked(true);
        k.BtnCancel->click();
    }));
    EXPECT_EQ(shownCount, 3);
    EXPECT_TRUE(shownVertical);
    EXPECT_EQ(d->Kopien, 3);
    EXPECT_FALSE(d->Horizontal);
    EXPECT_EQ(d->Abstand, 0);
}

TEST_F(KlonenTest, CountsOutsideOneToNineAreRefused)
{
    bool stayed = false;
    QString typed;
    run([&](TDlgKlonen& k) {
        type(k.IIKopien, QStringLiteral("0"));
        k.BtnOK->click();
        QApplication::processEvents();
        // Visibility is read before the cancel button closes the dialog; the answer of run says
        // nothing about the refusal.
        stayed = k.isVisible();
        k.BtnCancel->click();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages.first(), QStringLiteral("Der eingegebene Wert muss\r\nzwischen 1 und 9 liegen!\r\n"));

    // Ten does not even get typed: the count has one digit.
    EXPECT_TRUE(run([&](TDlgKlonen& k) {
        type(k.IIKopien, QStringLiteral("10"));
        typed = k.IIKopien->Edit()->text();
        k.BtnOK->click();
    }));
    EXPECT_EQ(typed, QStringLiteral("1"));
    EXPECT_EQ(TDlgKlonen::Instance()->Kopien, 1);

    // A distance above 50 mm is refused the same way.
    dialogs.Messages.clear();
    // The messages were cleared just before, so the count of one below belongs to this refusal
    // alone.
    run([&](TDlgKlonen& k) {
        type(k.FIAbstand, QStringLiteral("51"));
        k.BtnOK->click();
        QApplication::processEvents();
        stayed = k.isVisible();
        k.BtnCancel->click();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages.first().startsWith(QStringLiteral("Der eingegebene Wert muss\r\nzwischen 0")));
}

TEST_F(KlonenTest, TheAnswerMakesTheCopiesInOneStep)
{
    TFeldFlaeche* feld = area();
    auto* seite = static_cast<TLayoutSeite*>(karte.GetSeite(0));
    // The global current layers are pointed at this page's for the cloning and put back at the
    // end.
    TLayers* oldLayers = AktLayers;
    AktLayers = seite->Layers();
    TFWKEditHelper helper;
    helper.AddSelBuffer(feld, true);
    ASSERT_TRUE(run([&](TDlgKlonen& k) {
        type(k.IIKopien, QStringLiteral("2"));
        type(k.FIAbstand, QStringLiteral("5"));
        k.RBHorizontal->setChecked(true);
        k.BtnOK->click();
    }));
    TDlgKlonen* d = TDlgKlonen::Instance();
    int kopiert = 0;
    const int before = felder.Count();
    // Abstand is already in tenths, so the 5 mm typed arrive as 50; the number of copies made
    // comes back in kopiert.
    helper.EditClone(d->Kopien, float(d->Abstand), d->Horizontal, kopiert);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("klonen")});
    EXPECT_EQ(felder.Count() - before, kopiert);
    // Two copies were asked for, yet the test requires just one or more, and that the field list
    // grew by the number reported.
    EXPECT_GE(kopiert, 1);
    AktLayers = oldLayers;
}

} // namespace
