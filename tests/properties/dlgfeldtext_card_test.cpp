// The text field's dialog: its eight pages, the page it opens on, one undo step on acceptance, the field restored
// exactly on cancel and through the title bar, and record moves that only repaint.
#include "tests/properties/objtext_fixtures.h"

#include "drawing/fontinfopersistent.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/textfontbuttons.h"
#include "fields/felder/fwkfelder.h"
#include "properties/dialogs/dlgfeldtext.h"
#include "properties/dialogs/felddialogs.h"
#include "properties/frames/fraobjtext.h"
#include "properties/frames/fraschatten.h"
#include "properties/frames/serienavigation.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"

#include <QMenu>
#include <QTest>
#include <QSpinBox>
#include <QToolButton>

namespace {

using namespace objtexttest;

// Exercises the text field's dialog against fields that count how often their text is laid out. A
// test stores a handler through on, Execute opens the dialog and runs it, and the handler edits,
// navigates and closes. What remains is then checked on the field's record, the undo steps and,
// where it matters, the counters for layouts and repaints. SetUp clears the state kept per dialog
// class, which includes the page shown last, so a test that asks for no particular page does not
// depend on its predecessors.
struct DlgFeldTextTest : ObjTextTest {
    void SetUp() override
    {
        ObjTextTest::SetUp();
        forget(TDlgFeldText::UnitState());
    }
    void on(std::function<void(TDlgFeldText&)> Act)
    {
        // The cast is unchecked: a handler stored here must be followed by opening this dialog
        // type, not another.
        dialogs.OnDialog = [Act](TDlgFeldBasis& D) { Act(static_cast<TDlgFeldText&>(D)); };
    }
};

TEST_F(DlgFeldTextTest, EightPagesAndTheOneShownLastOpensAgain)
{
    CountingText* feld = textField();
    int shown = -1;
    on([&](TDlgFeldText& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Textes"));
        EXPECT_EQ(tabCaptions(d),
                  (QStringList{QStringLiteral("Angezeigte Informationen"), QStringLiteral("Textformatierung"),
                               QStringLiteral("Schrifteffekte"), QStringLiteral("Schrift"),
                               QStringLiteral("Rahmen + Füllung"), QStringLiteral("Objektschatten"),
                               QStringLiteral("Lage + Größe des Objektes"), QStringLiteral("Einrastpunkt")}));
        shown = d.ActivePageIndex();
        // Leaves the dialog on page 5, although it was opened on page 3, so the next run can tell
        // the page shown last from the page last requested.
        d.PageControl1->TabBar()->setCurrentIndex(5);
        d.close();
    });
    TDlgFeldText::Execute(feld, &window, 3);
    EXPECT_EQ(shown, 3);
    on([&](TDlgFeldText& d) {
        shown = d.ActivePageIndex();
        d.close();
    });
    // A page of -1 requests none, and the dialog falls back to the page it was closed on.
    TDlgFeldText::Execute(feld, &window, -1);
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(DlgFeldTextTest, ANewFieldAcceptedIsRecordedNewAndStopsBeingNew)
{
    CountingText* feld = listed(new CountingText(bereich(0), &window, 0, 0));
    // The flag is a precondition: the field comes straight from its constructor and is not marked
    // as existing, which decides between the steps \"neu\" and \"geändert\".
    ASSERT_TRUE(feld->IstNeu());
    on([](TDlgFeldText& d) {
        // A new field can be accepted before anything is edited. For an existing one the button
        // starts disabled, as the next test expects.
        EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        d.MmFixText->setFocus();
        QTest::keyClicks(d.MmFixText, QStringLiteral("Neu"));
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldText::Execute(feld, &window, 0));
    EXPECT_FALSE(feld->IstNeu());
    EXPECT_EQ(feld->FixText(), QStringLiteral("Neu"));
    EXPECT_EQ(steps(), QStringList{QStringLiteral("neu")});
}

TEST_F(DlgFeldTextTest, AChangeAcceptedIsOneStepWhoseUndoRestoresTheRecord)
{
    CountingText* feld = textField(QStringLiteral("Alt"));
    const QByteArray before = record(feld);
    on([](TDlgFeldText& d) {
        EXPECT_FALSE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        d.MmFixText->setFocus();
        // Without this the typed words could land in front of \"Alt\" instead of giving \"Alt und
        // neu\".
        d.MmFixText->moveCursor(QTextCursor::End);
        QTest::keyClicks(d.MmFixText, QStringLiteral(" und neu"));
        QTest::mouseClick(d.FraObjText->FontButtons->BtnFSFett, Qt::LeftButton);
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldText::Execute(feld, &window, 0));
    EXPECT_EQ(feld->FixText(), QStringLiteral("Alt und neu"));
    EXPECT_TRUE(feld->DefinedFontInfo()->Bold());
    // Text and bold are changed through different controls, yet one step holds both, and a single
    // undo returns the exact bytes.
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(DlgFeldTextTest, CancelRestoresTheFieldExactlyAndLaysItsTextOutAnew)
{
    CountingText* feld = serField(QStringLiteral("Hallo \u00BBName\u00AB"));
    // Set before the snapshot, so that the parent font belongs to the state that cancelling must
    // bring back.
    feld->SetUseParentFont(true);
    const QByteArray before = record(feld);
    on([&](TDlgFeldText& d) {
        // Every kind of change the pages make: text source, text, quick font, font frame, effects, shadow.
        d.FraObjText->PCTextQuelle->TabBar()->setCurrentIndex(0);
        d.MmFixText->setFocus();
        QTest::keyClicks(d.MmFixText, QStringLiteral("xyz"));
        QTest::mouseClick(d.FraObjText->FontButtons->BtnFSKursiv, Qt::LeftButton);
        d.FraSchriftEffekte->RBSchatten->click();
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        // Proves that the edits reached the field while the dialog was open. Otherwise the
        // comparison after the discard would pass without anything having been restored.
        EXPECT_NE(record(feld), before);
        // Zeroed right before the discard, so the count checked below covers the layout done by
        // the restoring and not those caused by the edits.
        feld->Glyphs = 0;
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldText::Execute(feld, &window, 0));
    EXPECT_EQ(record(feld), before);
    // Selecting the first source tab moved the field away from its mail-merge text, so the type
    // has to come back along with the content.
    EXPECT_EQ(feld->TextType(), ttSD);
    EXPECT_TRUE(feld->UseParentFont());
    EXPECT_FALSE(feld->DefinedFontInfo()->Italic());
    EXPECT_GE(feld->Glyphs, 1);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(DlgFeldTextTest, ClosingThroughTheTitleBarAsksNothingAndRestores)
{
    CountingText* feld = textField(QStringLiteral("Alt"));
    const QByteArray before = record(feld);
    on([](TDlgFeldText& d) {
        d.MmFixText->setFocus();
        QTest::keyClicks(d.MmFixText, QStringLiteral("neu"));
        QTest::mouseClick(d.FraObjText->FontButtons->BtnFSKursiv, Qt::LeftButton);
        // Makes sure there is an unaccepted change at this point, since closing an unchanged
        // dialog would give no reason to ask.
        ASSERT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(TDlgFeldText::Execute(feld, &window, 0));
    // The recorded messages are joined into the failure output, so an unexpected question shows
    // its wording.
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(record(feld), before);
}

TEST_F(DlgFeldTextTest, ARecordMoveRepaintsButChangesNothing)
{
    CountingText* feld = serField(QStringLiteral("\u00BBVorname\u00AB"));
    const QByteArray before = record(feld);
    // Another mail-merge field of the program's list shows the new record as well.
    TFWKFelder programFelder(&window);
    auto* other = new CountingText(bereich(0), &window, 0, 0);
    other->SetTextType(ttSD);
    other->SetSDText(QStringLiteral("\u00BBOrt\u00AB"));
    programFelder.Add(other);
    // The global list is swapped before the dialog opens, so the record move finds the second
    // field there.
    Felder = &programFelder;
    on([&](TDlgFeldText& d) {
        window.Repaints = 0;
        other->Glyphs = 0;
        // One step forward brings the filtered record number to 1. Both counters were zeroed just
        // before, so the repaint and the single new layout of the other field belong to this move.
        d.FraObjText->SerNavigation->TBSDNext->click();
        EXPECT_EQ(source.FilteredNo(), 1);
        EXPECT_GT(window.Repaints, 0);
        EXPECT_EQ(other->Glyphs, 1);
        // Moving through the records is not an edit, so there is nothing to accept.
        EXPECT_FALSE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        d.close();
    });
    TDlgFeldText::Execute(feld, &window, 0);
    // The local list ends with this test, so the global pointer has to go back to the fixture's
    // list before that happens.
    Felder = &felder;
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(DlgFeldTextTest, TheMainWindowOpensItThroughTheFieldType)
{
    CountingText* feld = textField();
    EXPECT_TRUE(HasFeldDialog(feld));
    QString opened;
    dialogs.OnDialog = [&](TDlgFeldBasis& d) {
        opened = d.objectName();
        d.close();
    };
    ExecuteFeldDialog(feld, &window, 0);
    EXPECT_EQ(opened, QStringLiteral("DlgFeldText"));
    QMenu menu;
    menu.addAction(QStringLiteral("Standard"));
    EXPECT_TRUE(FillFeldPagesMenu(feld, &menu));
    // Nine entries match the one named \"Standard\" plus one for each of the dialog's eight pages.
    EXPECT_EQ(menu.actions().size(), 9);
}

// The field's font and the area's are both "Arial" (fontconfig draws it with a stand-in): the font page names it.
TEST_F(DlgFeldTextTest, TheFontPageNamesTheFieldsFont)
{
    bereich(0)->GetCurrentFontInfo()->SetName(QStringLiteral("Arial"));
    for (const bool useParent : {true, false}) {
        // Adds the flag to failure messages, since both passes run the same expectations.
        SCOPED_TRACE(useParent);
        CountingText* feld = textField();
        feld->DefinedFontInfo()->SetName(QStringLiteral("Arial"));
        feld->SetUseParentFont(useParent);
        QString shown;
        on([&](TDlgFeldText& d) {
            shown = d.FraSchrift->CBFontName->currentText();
            d.close();
        });
        // Page 3 is the font page. It is closed without an edit, so Execute returns false and the
        // field's own font name must be unchanged afterwards.
        EXPECT_FALSE(TDlgFeldText::Execute(feld, &window, 3));
        EXPECT_EQ(shown, QStringLiteral("Arial"));
        EXPECT_EQ(feld->DefinedFontInfo()->Name(), QStringLiteral("Arial"));
    }
}

TEST_F(DlgFeldTextTest, PicturesOfEveryPage)
{
    // Two placeholders and a line break give the pictures a mail-merge text of more than one line.
    CountingText* feld = serField(QStringLiteral("Liebe \u00BBVorname\u00AB,\r\nbis bald in \u00BBOrt\u00AB!"));
    on([](TDlgFeldText& d) {
        for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
            // The page is made active before its picture is taken, so each file shows the page
            // whose index it carries.
            d.SetActivePageIndex(i);
            savePicture(&d, QStringLiteral("dlgfeldtext-%1.png").arg(i));
        }
        d.close();
    });
    TDlgFeldText::Execute(feld, &window, 0);
}

} // namespace
