// Tests of the envelope dialog as a user meets it: feed buttons by printer, protected placeholders, fonts, storing,
// cancelling and printing through it on a recording printer.
#include "printui/dlgumschlaege.h"

#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/mergefields.h"
#include "tests/common/test_support.h"
#include "tests/platform/fake_printer.h"
#include "text/richtext/myrichedit.h"
#include "widgets/appservices.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

using namespace fakeprinter;

namespace {

// Shows the envelope dialog without a nested loop and lets the test act on it; every other dialog (messages, the
// font dialog) goes to Answer, and message titles and texts are kept.
class TUmschlagRunner : public TModalRunner {
public:
    // Registers itself as the one global modal runner. A second runner built in the same test
    // takes over from the first, and the destructor of either clears the registration, so a runner
    // has to stay in scope until its Execute has returned.
    explicit TUmschlagRunner(std::function<int(TDlgUmschlaege&)> act) : Act(std::move(act)) { SetModalRunner(this); }
    ~TUmschlagRunner() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        if (auto* dialog = qobject_cast<TDlgUmschlaege*>(Dialog)) {
            Dialog->show();
            const int result = Act(*dialog);
            // A click that closed the dialog decides the result. If the dialog is still open, the
            // value returned by the action counts, which lets a test end with mrCancel without
            // clicking a button.
            return Dialog->isVisible() ? result : Dialog->result();
        }
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            Titles.append(window->Dialog()->Title());
            Texts.append(window->Dialog()->Text());
        }
        // Without an Answer every other dialog is confirmed with mrOk, so a print question counts
        // as accepted unless the test says otherwise.
        return Answer ? Answer(Dialog) : int(mrOk);
    }
    std::function<int(TDlgUmschlaege&)> Act;
    std::function<int(QDialog*)> Answer;
    QStringList Titles;
    QStringList Texts;
};

struct UmschlaegeTest : ::testing::Test {
    TFakePrinterBackend* backend = nullptr;
    TFWKSeriendruckInfo info;

    // ATakenOverChangeMarksTheLayoutChanged calls this again for each of its cases, so it has to
    // work on an info that is already filled.
    void SetUp() override
    {
        installPrinter(90);
        info.CreateNewFields({"Vorname", "Name", "Ort"});
        // Tab-separated rows, the field names first. Record 0, chosen next, is Anna, whose values
        // the previews show in the tests below.
        info.ImportDataBuffer({"Vorname\tName\tOrt", "Anna\tMüller\tKöln", "Bert\tMeier\tBonn"});
        info.SetRecordNo(0);
        info.GetFilteredRecords();
        // Stored texts break lines with CR LF, while the edits return a single LF; the tests
        // compare each side in its own form.
        info.Empfaenger = QStringLiteral("»Vorname« »Name«\r\n»Ort«");
        info.Absender = QStringLiteral("»Name« Sender\r\nWeg 1");
        info.EmpfFont.Name = QStringLiteral("Liberation Sans");
        info.AbsFont.Name = QStringLiteral("Liberation Serif");
        info.Manuell = false;
    }
    void TearDown() override { OrvPrinters::SetProgramPrinter(nullptr); }

    // Replaces the program printer by one whose queue has the given rotation. The backend pointer
    // is renewed along with it, so it refers to the printer installed last.
    void installPrinter(int Rotation)
    {
        TFakeQueue q = Queue(QStringLiteral("Umschlagdrucker"));
        // 254 dots per inch are exactly 10 dots per millimetre (254 / 25.4), which avoids rounding
        // in the sizes.
        q.DpiX = q.DpiY = 254;
        q.Rotation = Rotation;
        TFakePrinter p = MakePrinter({q}, q.Name);
        backend = p.Backend;
        // Has to come before the move below, which leaves p.Printer empty.
        p.Printer->SetScaling(cscMM10);
        OrvPrinters::SetProgramPrinter(std::move(p.Printer));
    }
};

// The caret at Position, or the characters From to To selected.
void umsSelect(QTextEdit* Edit, int From, int To = -1)
{
    // textCursor() returns a copy, so moving it changes nothing in the edit until setTextCursor
    // puts it back.
    QTextCursor cursor = Edit->textCursor();
    cursor.setPosition(From);
    // The anchor stays at From and the caret goes to To, so 5 and 12 select the seven characters 5
    // to 11. A negative To leaves just the caret.
    if (To >= 0)
        cursor.setPosition(To, QTextCursor::KeepAnchor);
    Edit->setTextCursor(cursor);
}

// Returns one entry per document position, true where the character carries the placeholder mark.
// For "»Vorname« »Name«\n»Ort«", entries 0 to 8 are true, 9 is the blank, 10 to 15 are true, 16 is
// the line break and 17 to 21 are true.
QList<bool> umsMarks(QTextEdit* Edit)
{
    QList<bool> marks;
    const QTextDocument& document = *Edit->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (int i = 0; i < it.fragment().length(); ++i)
                marks.append(it.fragment().charFormat().hasProperty(PlaceholderMarkProperty));
        // Stands for the block separator, which takes up a position but is in no fragment. Without
        // it the entries of later lines would no longer match cursor positions.
        marks.append(false);
    }
    return marks;
}

} // namespace

TEST_F(UmschlaegeTest, FeedButtonsFollowTheStoredPositionAndThePrinter)
{
    struct TCase {
        int Rotation;
        int Einzug;
    };
    // The third case stores feed 13 for a printer without rotation: 13 % 9 is 4, so its button is
    // disabled, yet it is shown down, printing is enabled and 13 is stored again. The first case
    // has no feed chosen, which disables printing.
    for (const TCase c : {TCase{90, -1}, TCase{270, 4}, TCase{0, 13}, TCase{90, 0}}) {
        installPrinter(c.Rotation);
        info.UmsEinzug = c.Einzug;
        TUmschlagRunner runner([&](TDlgUmschlaege& d) {
            EXPECT_EQ(d.BtnDrucken->isEnabled(), c.Einzug >= 0);
            for (int position = 0; position < 18; ++position) {
                QToolButton* button = d.FeedButton(position);
                EXPECT_EQ(button->property("Tag").toInt(), position);
                EXPECT_EQ(button->isChecked(), position == c.Einzug) << position << " shown down";
                // The 18 positions are two groups of nine with the same rule. Within a group, 0 to
                // 2 are enabled for each rotation tested, 3 to 5 need 270 and 6 to 8 need 90.
                const int base = position % 9;
                const bool enabled =
                    base < 3 || (base >= 6 && c.Rotation == 90) || (base >= 3 && base < 6 && c.Rotation == 270);
                EXPECT_EQ(button->isEnabled(), enabled) << "rotation " << c.Rotation << " position " << position;
            }
            EXPECT_EQ(d.FeedButton(0)->objectName(), QStringLiteral("BtnPtUpLeft"));
            EXPECT_EQ(d.FeedButton(17)->objectName(), QStringLiteral("BtnLc90DnRight"));
            QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
            return d.result();
        });
        EXPECT_TRUE(TDlgUmschlaege::Execute(info));
        EXPECT_EQ(info.UmsEinzug, c.Einzug) << "stored as it was";
    }

    // Choosing a position enables printing and stores it.
    info.UmsEinzug = -1;
    TUmschlagRunner runner([&](TDlgUmschlaege& d) {
        // 10 % 9 is 1, a position that does not depend on the printer's rotation, so the button is
        // enabled and the click counts.
        QTest::mouseClick(d.FeedButton(10), Qt::LeftButton);
        EXPECT_TRUE(d.FeedButton(10)->isChecked());
        EXPECT_TRUE(d.BtnDrucken->isEnabled());
        d.CBUmsFormate->setCurrentIndex(3);
        d.CBManuell->setChecked(true);
        QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(TDlgUmschlaege::Execute(info));
    EXPECT_EQ(info.UmsEinzug, 10);
    EXPECT_EQ(info.UmsFormat, 3);
    EXPECT_TRUE(info.Manuell);
}

TEST_F(UmschlaegeTest, StoredFormatAndFeedOutsideTheirTablesShowWhatPrints)
{
    // A layout file may hold any number: the dialog shows the format that prints, and a feed no button stands for
    // counts as none chosen.
    struct TCase {
        int Format;
        int Einzug;
        int ShownFormat;
        int ShownEinzug;
    };
    // Formats 9 and -3 fall back to 1, while 0 and 7 are kept. Feed 17 is the last with a button;
    // 18, just past it, becomes -1 like 25 and -7.
    for (const TCase c : {TCase{9, 25, 1, -1}, TCase{-3, -7, 1, -1}, TCase{7, 17, 7, 17}, TCase{0, 18, 0, -1}}) {
        info.UmsFormat = c.Format;
        info.UmsEinzug = c.Einzug;
        TUmschlagRunner runner([&](TDlgUmschlaege& d) {
            EXPECT_EQ(d.CBUmsFormate->currentIndex(), c.ShownFormat) << "stored format " << c.Format;
            EXPECT_EQ(d.BtnDrucken->isEnabled(), c.ShownEinzug >= 0) << "stored feed " << c.Einzug;
            for (int position = 0; position < 18; ++position)
                EXPECT_EQ(d.FeedButton(position)->isChecked(), position == c.ShownEinzug);
            QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
            return d.result();
        });
        // Taking over writes back what was shown, so the out-of-range numbers are replaced in info
        // even though the user changed nothing.
        EXPECT_TRUE(TDlgUmschlaege::Execute(info));
        EXPECT_EQ(info.UmsFormat, c.ShownFormat);
        EXPECT_EQ(info.UmsEinzug, c.ShownEinzug);
    }
}

TEST_F(UmschlaegeTest, PlaceholdersAreKeptWhole)
{
    TUmschlagRunner runner([&](TDlgUmschlaege& d) {
        QTextEdit* edit = d.REEmpf;
        const QString start = edit->toPlainText();
        EXPECT_EQ(start, QStringLiteral("»Vorname« »Name«\n»Ort«"));
        const QList<bool> marks = umsMarks(edit);
        EXPECT_TRUE(marks.value(0));
        EXPECT_TRUE(marks.value(8));
        EXPECT_FALSE(marks.value(9)) << "the blank between";
        EXPECT_TRUE(edit->document()->begin().begin().fragment().charFormat().fontUnderline());

        // Undo right away has nothing to take back, the marks least of all.
        edit->setFocus();
        // Loading the text and marking the placeholders must not be undoable steps, or this first
        // undo would strip the marks and with them the protection.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(umsMarks(edit), marks);
        // The placeholders are the rich edit's protected text; it lets them change only as a whole.
        auto* rich = qobject_cast<TMyRichEdit*>(edit);
        // A gtest ASSERT returns without a value and cannot be used in this lambda, which returns
        // an int; hence the expectation followed by an if.
        EXPECT_NE(rich, nullptr);
        if (rich) {
            umsSelect(edit, 3);
            EXPECT_TRUE(rich->SelAttributes()->Protected());
            // »Vorname« covers 0 to 8. The range 3 to 4 cuts into it and 5 to 12 cuts into both
            // names, while 0 to 9 takes it whole and 9 to 9 is the empty spot right behind it.
            EXPECT_FALSE(rich->ProtectedChangeAllowed(3, 4));
            EXPECT_FALSE(rich->ProtectedChangeAllowed(5, 12));
            EXPECT_TRUE(rich->ProtectedChangeAllowed(0, 9));
            EXPECT_TRUE(rich->ProtectedChangeAllowed(9, 9));
        }
        // Backspace, Delete and typing inside »Vorname« are refused.
        umsSelect(edit, 3);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "xy");
        EXPECT_EQ(edit->toPlainText(), start);
        // A selection that cuts into a placeholder is refused, one from » to « goes.
        umsSelect(edit, 5, 12);
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(edit->toPlainText(), start);
        // 10 to 16 is exactly »Name«. The blank before it is plain text and stays, in the edit as
        // well as in the preview.
        umsSelect(edit, 10, 16);
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("»Vorname« \n»Ort«"));
        EXPECT_EQ(d.TxtEmpf->Text(), QStringLiteral("Anna \nKöln"));
        // Typing right behind a placeholder is plain text.
        umsSelect(edit, 9);
        // Typed text normally takes the format of the character before the caret, here the marked
        // «. The new character at position 9 must not inherit the mark, or it would be protected
        // too.
        QTest::keyClicks(edit, "!");
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("»Vorname«! \n»Ort«"));
        EXPECT_FALSE(umsMarks(edit).value(9));
        // An empty range in front of the first » touches no placeholder, so text may be put there.
        EXPECT_TRUE(PlaceholderEditAllowed(*edit->document(), 0, 0));

        // Inserting a field replaces the selection: "Köln" of the preview comes from the third field.
        umsSelect(edit, 10, 11);
        const QList<QAction*> items = d.PMFields->actions();
        EXPECT_EQ(items.size(), 3);
        // The menu has one action per field in field order, so index 1 inserts »Name«. It fills 10
        // to 15, which puts the caret at 16.
        items.at(1)->trigger();
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("»Vorname«!»Name«\n»Ort«"));
        EXPECT_EQ(edit->textCursor().position(), 16) << "the caret behind the placeholder";
        EXPECT_TRUE(umsMarks(edit).value(15));
        EXPECT_EQ(d.TxtEmpf->Text(), QStringLiteral("Anna!Müller\nKöln"));
        // A field is not put into the middle of another.
        umsSelect(edit, 12);
        items.at(0)->trigger();
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("»Vorname«!»Name«\n»Ort«"));
        EXPECT_EQ(d.TxtAbs->Text(), QStringLiteral("»Name« Sender\nWeg 1")) << "the sender as typed";
        QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(TDlgUmschlaege::Execute(info));
    // The line break is stored as CR LF again, as it was in the text loaded.
    EXPECT_EQ(info.Empfaenger, QStringLiteral("»Vorname«!»Name«\r\n»Ort«"));
}

TEST_F(UmschlaegeTest, CancelLeavesEverythingAsItWas)
{
    // A copy of the settings taken before the dialog runs; the second half of the test compares
    // with it too.
    const TSDSettings before = info;
    const auto unchanged = [&] {
        EXPECT_EQ(info.Empfaenger, before.Empfaenger);
        EXPECT_EQ(info.Absender, before.Absender);
        EXPECT_EQ(info.EmpfFont, before.EmpfFont);
        EXPECT_EQ(info.AbsFont, before.AbsFont);
        EXPECT_EQ(info.UmsFormat, before.UmsFormat);
        EXPECT_EQ(info.UmsEinzug, before.UmsEinzug);
        EXPECT_EQ(info.Manuell, before.Manuell);
    };
    TUmschlagRunner runner([&](TDlgUmschlaege& d) {
        d.REEmpf->setPlainText(QStringLiteral("Neu"));
        d.REAbs->setPlainText(QStringLiteral("Anders"));
        d.CBUmsFormate->setCurrentIndex(0);
        QTest::mouseClick(d.FeedButton(2), Qt::LeftButton);
        // Opens the font dialog, which RunModal passes to the Answer set below. The size 40 chosen
        // there is cut to 24, and font and preview label change inside the dialog while info keeps
        // its old font until the settings are taken over.
        QTest::mouseClick(d.TSEmpfSchrift, Qt::LeftButton);
        EXPECT_EQ(d.EmpfFont().Name, QStringLiteral("Liberation Mono"));
        EXPECT_EQ(d.EmpfFont().Size, 24) << "sizes from 8 to 24";
        EXPECT_EQ(d.TxtEmpf->TextLabel()->font().family(), QStringLiteral("Liberation Mono"));
        QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
        return d.result();
    });
    // Set after construction but before Execute, which is when the buttons are clicked and the
    // font dialog asks for it.
    runner.Answer = [](QDialog* Dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(Dialog);
        EXPECT_NE(fonts, nullptr);
        if (fonts)
            fonts->setCurrentFont(QFont(QStringLiteral("Liberation Mono"), 40));
        return int(QDialog::Accepted);
    };
    EXPECT_FALSE(TDlgUmschlaege::Execute(info));
    unchanged();

    // Taken over, the font chosen is stored; the font dialog's cancel takes back what it showed.
    TUmschlagRunner keep([&](TDlgUmschlaege& d) {
        QTest::mouseClick(d.TBAbsSchrift, Qt::LeftButton);
        QTest::mouseClick(d.TSEmpfSchrift, Qt::LeftButton);
        QTest::mouseClick(d.BtnUebernehmen, Qt::LeftButton);
        return d.result();
    });
    int shown = 0;
    keep.Answer = [&](QDialog* Dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(Dialog);
        if (fonts)
            fonts->setCurrentFont(QFont(QStringLiteral("Liberation Mono"), 6));
        // The sender's font dialog comes first and is accepted, the recipient's second and is
        // rejected. Both were given the new font before, so the rejected one has something to take
        // back. The accepted size 6 is raised to 8.
        return ++shown == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    EXPECT_TRUE(TDlgUmschlaege::Execute(info));
    EXPECT_EQ(info.AbsFont.Name, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(info.AbsFont.Size, 8);
    EXPECT_EQ(info.EmpfFont, before.EmpfFont);
}

// The envelope settings travel in the layout file: taking over a change leaves the layout to be saved.
TEST_F(UmschlaegeTest, ATakenOverChangeMarksTheLayoutChanged)
{
    struct ChangeCase {
        const char* Name;
        std::function<void(TDlgUmschlaege&)> Change;
        bool TakeOver;
        bool Modified;
    };
    const ChangeCase cases[] = {
        {"nothing changed", [](TDlgUmschlaege&) {}, true, false},
        {"recipient", [](TDlgUmschlaege& d) { d.REEmpf->setPlainText(QStringLiteral("Neu")); }, true, true},
        {"sender", [](TDlgUmschlaege& d) { d.REAbs->setPlainText(QStringLiteral("Anders")); }, true, true},
        {"format", [](TDlgUmschlaege& d) { d.CBUmsFormate->setCurrentIndex(3); }, true, true},
        {"feed", [](TDlgUmschlaege& d) { QTest::mouseClick(d.FeedButton(2), Qt::LeftButton); }, true, true},
        {"manual feed", [](TDlgUmschlaege& d) { d.CBManuell->setChecked(true); }, true, true},
        {"cancelled", [](TDlgUmschlaege& d) { d.REEmpf->setPlainText(QStringLiteral("Neu")); }, false, false},
    };
    for (const ChangeCase& c : cases) {
        // Resets texts, fonts and manual feed after the previous case. SetUp itself does not
        // assign format or feed, so a further case changing one of these should pick a value that
        // differs from the one already taken over.
        SetUp();
        // A global flag that a dialog taking over a change sets; it is cleared per case so that an
        // earlier change does not count for the next.
        LayoutModified = false;
        TUmschlagRunner runner([&](TDlgUmschlaege& d) {
            c.Change(d);
            QTest::mouseClick(c.TakeOver ? d.BtnUebernehmen : d.BtnAbbrechen, Qt::LeftButton);
            return d.result();
        });
        EXPECT_EQ(TDlgUmschlaege::Execute(info), c.TakeOver) << c.Name;
        EXPECT_EQ(LayoutModified, c.Modified) << c.Name;
    }
    // The flag outlives the test, so it is left cleared for the tests that follow.
    LayoutModified = false;
}

TEST_F(UmschlaegeTest, PrintingAsksAndRunsOrSaysThereIsNothing)
{
    info.UmsEinzug = 1;
    // No record contains this value, so the filter leaves nobody to print for.
    info.Conditions[0] = TSDCondition{1, QString(), sdct_EQ, false, QStringLiteral("Niemand"), sdco_AND};
    info.UseFilter = true;
    TUmschlagRunner none([&](TDlgUmschlaege& d) {
        // Changed so that the test can see the print button store the settings even when there
        // turns out to be nothing to print.
        d.REAbs->setPlainText(QStringLiteral("Gespeichert"));
        QTest::mouseClick(d.BtnDrucken, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(TDlgUmschlaege::Execute(info));
    EXPECT_EQ(none.Titles, QStringList{QStringLiteral("Hinweis!")});
    EXPECT_TRUE(none.Texts.value(0).contains(QStringLiteral("es wurden alle Datensätze ausgefiltert.")));
    EXPECT_TRUE(backend->Jobs.empty());
    EXPECT_EQ(info.Absender, QStringLiteral("Gespeichert")) << "stored all the same";

    // With records: the question names the count, OK prints one job of two envelopes, in portrait.
    info.UseFilter = false;
    // Set to the opposite on purpose: the portrait orientation found in the job then has to come
    // from the envelope printing itself.
    OrvPrinters::Printer()->SetOrientation(poLandscape);
    TUmschlagRunner two([&](TDlgUmschlaege& d) {
        QTest::mouseClick(d.BtnDrucken, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(TDlgUmschlaege::Execute(info));
    EXPECT_EQ(two.Titles, QStringList{QStringLiteral("Druck der Umschläge ...")});
    EXPECT_TRUE(two.Texts.value(0).contains(QStringLiteral("Es werden nun 2 Briefumschläge bedruckt.")));
    EXPECT_TRUE(two.Texts.value(0).contains(QStringLiteral("Bitte legen Sie die Brief-Umschläge")));
    // An ASSERT, because the lines below index the first job and must not run without one.
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_EQ(backend->Jobs[0].Title, QStringLiteral("Seriendruck: 2 Brief-Umschläge"));
    EXPECT_EQ(backend->Jobs[0].Pages.size(), 2u);
    EXPECT_EQ(backend->Jobs[0].DevMode.Orientation, 1) << "portrait for feed 1";

    // Cancelling the question prints nothing; hand-feeding names the first envelope.
    info.Manuell = true;
    backend->Jobs.clear();
    TUmschlagRunner cancelled([&](TDlgUmschlaege& d) {
        QTest::mouseClick(d.BtnDrucken, Qt::LeftButton);
        return d.result();
    });
    cancelled.Answer = [](QDialog*) { return int(mrCancel); };
    // Cancelling the question stops the printing but not the taking over: the dialog has closed
    // with a positive result by then.
    EXPECT_TRUE(TDlgUmschlaege::Execute(info));
    EXPECT_TRUE(cancelled.Texts.value(0).contains(QStringLiteral("Bitte legen Sie den 1. Brief-Umschlag")));
    EXPECT_TRUE(backend->Jobs.empty());
}

TEST_F(UmschlaegeTest, BothPagesAsPictures)
{
    // 7 % 9 is 7, a feed enabled by the fixture's rotation of 90, so the options picture shows a
    // button that is both down and enabled.
    info.UmsEinzug = 7;
    TUmschlagRunner runner([&](TDlgUmschlaege& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seriendruck - Umschläge drucken ..."));
        EXPECT_EQ(GetHelpContext(&d), 301);
        EXPECT_EQ(d.CBUmsFormate->count(), EnvFormatCount);
        EXPECT_EQ(d.CBUmsFormate->currentText(), QStringLiteral("C6  (114 x 162 mm)"));
        EXPECT_EQ(d.TxtEmpf->Text(), QStringLiteral("Anna Müller\nKöln"));
        EXPECT_TRUE(d.TBSerInsert->isEnabled());
        d.resize(d.sizeHint());
        // Lets the event loop handle pending layout and paint events before the dialog is grabbed;
        // the same goes for the wait after the page change.
        QTest::qWait(20);
        EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("envelope-dialog-inhalte.png")));
        d.PageControl1->SetActivePage(d.TSOptionen);
        QTest::qWait(20);
        EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("envelope-dialog-optionen.png")));
        // No button was clicked, so the dialog is still visible and RunModal passes this value on
        // as its result.
        return int(mrCancel);
    });
    EXPECT_FALSE(TDlgUmschlaege::Execute(info));

    // Without fields there is nothing to insert.
    TFWKSeriendruckInfo empty;
    // Takes over as the modal runner from the one above, which is still in scope.
    TUmschlagRunner bare([&](TDlgUmschlaege& d) {
        EXPECT_FALSE(d.TBSerInsert->isEnabled());
        EXPECT_TRUE(d.PMFields->actions().isEmpty());
        return int(mrCancel);
    });
    EXPECT_FALSE(TDlgUmschlaege::Execute(empty));
}
