// The graphic-text field dialog: one step per accepted change, nothing on discard, the dancing characters counted
// from the memo, and an alignment change that only realigns the memo.
#include "tests/properties/dlgfeld_fixtures.h"

#include "editors/fill/frafuellung3.h"
#include "editors/promptediting.h"
#include "editors/texteffects/fratanzendezeichen.h"
#include "editors/textframes/fratextformatierung.h"
#include "fields/text/feldgrafiktext.h"
#include "properties/dialogs/dlgfeldgrafiktext.h"
#include "properties/dialogs/felddialogs.h"
#include "properties/frames/frarahmen3.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/fraschatten.h"
#include "texteffects/textinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

namespace {

using namespace dlgfeldtest;

// Drives the graphic-text field dialog from inside. A test builds a field, stores a handler
// through on, then calls Execute, and the handler works on the open dialog. Each handler has to
// end by accepting, discarding or closing, after which the test compares the field's record and
// the undo steps with what they were before. SetUp clears the state kept per dialog class, so a
// test does not start from what an earlier one left behind.
struct GraphicTextDialogTest : DlgFeldTest {
    void SetUp() override
    {
        DlgFeldTest::SetUp();
        forget(TDlgFeldGrafikText::UnitState());
    }
    TFeldGrafikText* graphicText(const QString& Text)
    {
        auto* feld = existing(listed(new TFeldGrafikText(bereich(0), &window, 0, 0)));
        feld->Text = Text;
        return feld;
    }
    void on(std::function<void(TDlgFeldGrafikText&)> Act)
    {
        // The cast is unchecked, so the test must open exactly this dialog type afterwards. Act is
        // copied into the stored function and can therefore outlive the call to on.
        dialogs.OnDialog = [Act](TDlgFeldBasis& D) { Act(static_cast<TDlgFeldGrafikText&>(D)); };
    }
};

TEST_F(GraphicTextDialogTest, ChangeAcceptedIsOneStepDiscardLeavesTheRecord)
{
    TFeldGrafikText* feld = graphicText(QStringLiteral("Gruß"));
    const QByteArray before = record(feld);
    on([](TDlgFeldGrafikText& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Grafiktextes:"));
        EXPECT_EQ(tabCaptions(d),
                  (QStringList{QStringLiteral("Eigenschaften des Grafiktextes"), QStringLiteral("Textformatierung"),
                               QStringLiteral("Tanzende Zeichen"), QStringLiteral("Rahmen + Füllung"),
                               QStringLiteral("Objektschatten"), QStringLiteral("Lage + Größe des Objektes"),
                               QStringLiteral("Einrastpunkt")}));
        // Two edits on different pages, fill and shadow. The second run repeats them unchanged, so
        // the button is the one difference between the two outcomes.
        d.FraRahmenFuellung->FraFuellung->CPFuellung->CheckBox()->click();
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldGrafikText::Execute(feld, &window, 0));
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);

    on([](TDlgFeldGrafikText& d) {
        d.FraRahmenFuellung->FraFuellung->CPFuellung->CheckBox()->click();
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldGrafikText::Execute(feld, &window, 0));
    EXPECT_NE(record(feld), before);
    // Both edits together give one step, and a single undo is then enough to bring back the bytes
    // in before.
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(GraphicTextDialogTest, DancingCharactersCountTheMemoWithoutBlanksAtLeastFour)
{
    const struct {
        const char* text;
        // The first three texts hold 0, 0 and 2 characters besides blanks and are raised to 4. The
        // last has 8 + 10 = 18, with the inner blank left out as well.
        int count;
    } cases[] = {{"     ", 4}, {"", 4}, {"  ab  ", 4}, {" Herzlich willkommen ", 18}};
    for (const auto& c : cases) {
        TFeldGrafikText* feld = graphicText(QString::fromUtf8(c.text));
        // The value -1 cannot match an expected count, so a handler that never ran fails the
        // comparison.
        int counted = -1;
        on([&](TDlgFeldGrafikText& d) {
            counted = d.FraTanzendeZeichen->GetCharCount();
            d.close();
        });
        TDlgFeldGrafikText::Execute(feld, &window, 2);
        EXPECT_EQ(counted, c.count) << c.text;
    }
}

TEST_F(GraphicTextDialogTest, AlignmentChangeRealignsTheMemoWithoutRepaintingTheLayout)
{
    TFeldGrafikText* feld = graphicText(QStringLiteral("ab"));
    on([&](TDlgFeldGrafikText& d) {
        TFraTextFormatierung* format = d.FraTextFormatierung;
        int repaintsAtRealign = -1;
        TAlignment memoAtRealign = taLeftJustify;
        const TNotifyEvent realign = format->OnTextAusrChanged;
        // Wraps the dialog's own handler. It runs first, and the samples taken right after it show
        // the state before any later formatting event can repaint.
        format->OnTextAusrChanged = [&, realign](QObject* Sender) {
            realign(Sender);
            repaintsAtRealign = window.Repaints;
            memoAtRealign = d.FraObjGrafikText->MmText->Alignment();
        };
        window.Repaints = 0;
        // Qt signals an index change only when the index differs, so 2 goes to 0 and any other
        // index goes to 2.
        const int other = format->CBHorzAusrichtung->currentIndex() == 2 ? 0 : 2;
        format->CBHorzAusrichtung->setCurrentIndex(other);
        EXPECT_EQ(repaintsAtRealign, 0);
        // The memo has three alignments to follow: right and left map to themselves, and any other
        // value of the field is expected as centred.
        EXPECT_EQ(memoAtRealign, feld->TextInfo()->AktHorzAlignment() == taRightJustify  ? taRightJustify
                                 : feld->TextInfo()->AktHorzAlignment() == taLeftJustify ? taLeftJustify
                                                                                         : taCenter);
        // The formatting change that follows repaints.
        EXPECT_GT(window.Repaints, 0);
        // The wrapper refers to locals of this handler, so the original goes back before they end
        // and before the discard can raise further events.
        format->OnTextAusrChanged = realign;
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldGrafikText::Execute(feld, &window, 1);
}

TEST_F(GraphicTextDialogTest, OpenedThroughTheFieldTypeAndPicturesOfEveryPage)
{
    TFeldGrafikText* feld = graphicText(QStringLiteral("Grüße"));
    EXPECT_TRUE(HasFeldDialog(feld));
    // Set directly instead of through on, because ExecuteFeldDialog picks the dialog from the
    // field's type. The name check below shows which one came up.
    dialogs.OnDialog = [](TDlgFeldBasis& d) {
        for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
            d.SetActivePageIndex(i);
            savePicture(&d, QStringLiteral("dlgfeldgrafiktext-%1.png").arg(i));
        }
        d.close();
    };
    ExecuteFeldDialog(feld, &window, 0);
    EXPECT_EQ(dialogs.Opened.value(0), QStringLiteral("DlgFeldGrafikText"));
}

} // namespace
