// Tests of the mail-merge options (filter rows, sort keys, OK and Cancel) and of the print question.
#include "printui/dlgdqoptionen.h"
#include "printui/dlgseriendruck.h"

#include "document/previewbasis.h"
#include "fields/card/layoutkarte.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "foundation/zentral.h"
#include "tests/common/test_support.h"
#include "tests/printui/dialog_runner.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <functional>

using namespace printuitest;

namespace {

// Names, towns and numbers; records 0 to 5.
void fillSource(TSeriendruckInfo& Info)
{
    // Conditions and sort keys name fields by these positions, 0 to 2. The dialog's lists begin
    // with an empty entry, so a field stands there one place further down.
    Info.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Betrag")});
    // Emil's town is written in lower case so that a comparison with and without case gives
    // different records.
    const QStringList rows[] = {{"Anna", "Köln", "10"},   {"Bernd", "Bonn", "20"}, {"Carla", "Köln", "30"},
                                {"Dora", "Aachen", "40"}, {"Emil", "köln", "50"},  {"Fritz", "Bonn", "60"}};
    for (const QStringList& row : rows) {
        // Append puts the new record at the end, so its number is RecordCount() - 1 while its
        // fields are filled.
        Info.Append();
        for (int f = 0; f < row.size(); ++f)
            Info.SetFieldValue(Info.RecordCount() - 1, f, row[f]);
    }
    // The filtered list is worked out after the last record is in.
    Info.GetFilteredRecords();
}

// Three conditions: Ort Gleich "köln" (case ignored), Oder Betrag Größer "25", Und Name Ungleich "Emil".
void threeConditions(TSeriendruckInfo& Info)
{
    // In order: field index, a text left empty here, comparison, whether case is ignored, value,
    // and the link to the condition before. The first condition has none before it, so its link
    // has no effect.
    Info.Conditions[0] = TSDCondition{1, QString(), sdct_EQ, true, QStringLiteral("köln"), sdco_AND};
    Info.Conditions[1] = TSDCondition{2, QString(), sdct_GT, false, QStringLiteral("25"), sdco_OR};
    Info.Conditions[2] = TSDCondition{0, QString(), sdct_NE, false, QStringLiteral("Emil"), sdco_AND};
    // The filter has to be switched on before the filtered list is worked out again, or the
    // conditions would not count.
    Info.UseFilter = true;
    Info.GetFilteredRecords();
}

// The expected look of one row. Field, Comp and Opp are list positions, with -1 for no selection.
// FieldEnabled stands apart from Enabled because the first free row offers its field list while
// the rest of it is still grey.
struct TMergeRowView {
    int Field;
    int Comp;
    bool CaseIg;
    QString Value;
    int Opp;
    bool Enabled;
    bool FieldEnabled;
};

// N counts from 0, whereas the trace text counts from 1 as the rows are numbered in the comments.
void expectRow(const TDlgDQOptionen& D, int N, const TMergeRowView& V)
{
    SCOPED_TRACE(QStringLiteral("row %1").arg(N + 1).toStdString());
    EXPECT_EQ(D.CBFeld[N]->currentIndex(), V.Field);
    EXPECT_EQ(D.CBComp[N]->currentIndex(), V.Comp);
    EXPECT_EQ(D.BtnCaseIgnore[N]->Down(), V.CaseIg);
    EXPECT_EQ(D.EdtValue[N]->text(), V.Value);
    // The first row has nothing to be linked to, so its Opp value in the expectations is not
    // looked at.
    if (N > 0) {
        EXPECT_EQ(D.CBOpp[N]->currentIndex(), V.Opp);
    }
    EXPECT_EQ(D.CBComp[N]->isEnabled(), V.Enabled);
    EXPECT_EQ(D.EdtValue[N]->isEnabled(), V.Enabled);
    EXPECT_EQ(D.BtnCaseIgnore[N]->isEnabled(), V.Enabled);
    EXPECT_EQ(D.CBFeld[N]->isEnabled(), V.FieldEnabled);
}

} // namespace

// The row rule on plain values: a field enables its row and opens the next, a cleared field pulls the rows up.
TEST(DQConditionRows, FieldsEnableRowsAndClearedRowsMoveUp)
{
    // One call of SetField: the row, counted from 0, and the list position chosen there, with 0
    // clearing the row.
    struct TStep {
        int Row;
        int Index;
    };
    // Field is 0 in the open free row and -1 in the closed rows below it, while OldField is 0 in
    // both. A row without a field has no comparison (-1) and no value.
    struct TExpect {
        int Field, OldField, Comp, Opp;
        bool Enabled, FieldEnabled;
        QString Value;
    };
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
        std::array<TExpect, 5> Rows;
    };
    // Rows 1 to 3 get fields 3, 1, 2 with values "a", "b", "c" and comparisons 1, 2, 3; links of rows 2 and 3: 1.
    const std::vector<TStep> three = {{0, 3}, {1, 1}, {2, 2}};
    // In "row 2 cleared", the third row's field 2, comparison 3, link 1 and value "c" move into
    // row 2. Row 3 becomes the open free row and keeps its link 1, and row 4 closes again with
    // link -1. "five fields" fills the table, so no further row opens; its last two rows show what
    // a newly chosen field brings: comparison 0 and link 0.
    const TCase cases[] = {
        {"start",
         {},
         {{{0, 0, -1, -1, false, true, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""}}}},
        {"three fields",
         three,
         {{{3, 3, 1, -1, true, true, "a"},
           {1, 1, 2, 1, true, true, "b"},
           {2, 2, 3, 1, true, true, "c"},
           {0, 0, -1, 0, false, true, ""},
           {-1, 0, -1, -1, false, false, ""}}}},
        {"row 2 cleared",
         {{0, 3}, {1, 1}, {2, 2}, {1, 0}},
         {{{3, 3, 1, -1, true, true, "a"},
           {2, 2, 3, 1, true, true, "c"},
           {0, 0, -1, 1, false, true, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""}}}},
        {"row 1 cleared",
         {{0, 3}, {1, 1}, {2, 2}, {0, 0}},
         {{{1, 1, 2, -1, true, true, "b"},
           {2, 2, 3, 1, true, true, "c"},
           {0, 0, -1, 1, false, true, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""}}}},
        {"last cleared",
         {{0, 3}, {1, 1}, {2, 2}, {2, 0}},
         {{{3, 3, 1, -1, true, true, "a"},
           {1, 1, 2, 1, true, true, "b"},
           {0, 0, -1, 1, false, true, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""}}}},
        {"a field changed keeps the row",
         {{0, 3}, {1, 1}, {2, 2}, {1, 3}},
         {{{3, 3, 1, -1, true, true, "a"},
           {3, 3, 2, 1, true, true, "b"},
           {2, 2, 3, 1, true, true, "c"},
           {0, 0, -1, 0, false, true, ""},
           {-1, 0, -1, -1, false, false, ""}}}},
        {"all cleared from the end",
         {{0, 3}, {1, 1}, {2, 2}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}},
         {{{0, 0, -1, -1, false, true, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""},
           {-1, 0, -1, -1, false, false, ""}}}},
        {"five fields",
         {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 2}},
         {{{1, 1, 1, -1, true, true, "a"},
           {2, 2, 2, 1, true, true, "b"},
           {3, 3, 3, 1, true, true, "c"},
           {1, 1, 0, 0, true, true, ""},
           {2, 2, 0, 0, true, true, ""}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fresh rows for each case, so no case depends on the steps of the one before.
        TDQConditionRows rows;
        const char* values[] = {"a", "b", "c"};
        for (const TStep& step : c.Steps) {
            // Has to be read before SetField, which brings OldField up to date. When a row already
            // had a field, its choices are not written again, so "a field changed keeps the row"
            // really tests that SetField leaves comparison 2 and value "b" alone.
            const bool fresh = rows[step.Row].OldField == 0;
            rows.SetField(step.Row, step.Index);
            // The first three rows get their choices as loading gives them.
            if (fresh && step.Index > 0 && step.Row < 3) {
                // Row 1 gets comparison 1 and "a", row 2 gets 2 and "b", row 3 gets 3 and "c". The
                // values differ so that a moved row can be recognised in its new place.
                rows[step.Row].Comp = step.Row + 1;
                rows[step.Row].Value = QString::fromLatin1(values[step.Row]);
                if (step.Row > 0)
                    rows[step.Row].Opp = 1;
            }
        }
        for (int n = 0; n < 5; ++n) {
            SCOPED_TRACE(n + 1);
            const TExpect& e = c.Rows[size_t(n)];
            EXPECT_EQ(rows[n].Field, e.Field);
            EXPECT_EQ(rows[n].OldField, e.OldField);
            EXPECT_EQ(rows[n].Comp, e.Comp);
            if (n > 0) {
                EXPECT_EQ(rows[n].Opp, e.Opp);
            }
            EXPECT_EQ(rows[n].Enabled, e.Enabled);
            EXPECT_EQ(rows[n].FieldEnabled, e.FieldEnabled);
            EXPECT_EQ(rows[n].Value, e.Value);
        }
    }
}

// RefreshEnabled derives both flags from the fields alone and leaves the other choices as they
// are. The test wipes the flags by hand and expects them back.
TEST(DQConditionRows, RefreshEnabledFollowsTheFieldsOnly)
{
    TDQConditionRows rows;
    // Two rows with fields: both are usable, the third is open for its field, and the last two are
    // closed.
    rows.SetField(0, 2);
    rows.SetField(1, 1);
    rows[1].Value = QStringLiteral("x");
    for (int n = 0; n < 5; ++n) {
        rows[n].Enabled = false;
        rows[n].FieldEnabled = false;
    }
    rows.RefreshEnabled();
    const bool enabled[] = {true, true, false, false, false};
    const bool fieldEnabled[] = {true, true, true, false, false};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(rows[n].Enabled, enabled[n]) << n;
        EXPECT_EQ(rows[n].FieldEnabled, fieldEnabled[n]) << n;
    }
    // The value must survive, since refreshing concerns the flags and not the contents.
    EXPECT_EQ(rows[1].Value, QStringLiteral("x"));
}

// Every test gets its own source with the six records. LayoutModified is shared by the whole
// program, so it is cleared before and after each test; otherwise a flag set by one OK would spoil
// the checks of the next test.
struct MergeOptionsTest : ::testing::Test {
    TSeriendruckInfo info;
    void SetUp() override
    {
        fillSource(info);
        LayoutModified = false;
    }
    void TearDown() override { LayoutModified = false; }
};

// Opens the dialog on three stored conditions, checks how they are spread over the rows, clears
// one, and leaves by Cancel to see that the source is untouched.
TEST_F(MergeOptionsTest, StoredConditionsShowAsCompactRows)
{
    threeConditions(info);
    // The runner has to stand ready before Execute, which does not return until the dialog is
    // closed. Its function works on the open dialog and returns the dialog's result.
    TDialogRunner<TDlgDQOptionen> runner([&](TDlgDQOptionen& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seriendruck-Optionen"));
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TSFilter);
        EXPECT_TRUE(d.CPUseFilter->Checked());
        // The empty entry plus three fields make 4, so Ort, field 1, is found at position 2.
        EXPECT_EQ(d.CBFeld[0]->count(), 4);
        EXPECT_EQ(d.CBFeld[0]->itemText(0), QString());
        EXPECT_EQ(d.CBFeld[0]->itemText(2), QStringLiteral("Ort"));
        EXPECT_EQ(d.CBComp[3]->count(), 8);
        EXPECT_EQ(d.CBComp[4]->itemText(7), QStringLiteral("ist nicht leer"));
        // Field indexes 1, 2 and 0 of the conditions appear as list positions 2, 3 and 1. Row 4 is
        // the open free row with its link preset to Und, and row 5 is closed.
        expectRow(d, 0, {2, sdct_EQ, true, "köln", -1, true, true});
        expectRow(d, 1, {3, sdct_GT, false, "25", sdco_OR, true, true});
        expectRow(d, 2, {1, sdct_NE, false, "Emil", sdco_AND, true, true});
        expectRow(d, 3, {0, -1, false, "", sdco_AND, false, true});
        expectRow(d, 4, {-1, -1, false, "", -1, false, false});
        EXPECT_EQ(d.CBOpp[3]->currentText(), QStringLiteral("Und"));
        EXPECT_TRUE(d.BtnLoeschen->isEnabled());

        // Clearing row 2 moves condition 3 up, link and all.
        d.CBFeld[1]->setCurrentIndex(0);
        // The row that was third is now second and keeps its own link Und; the Oder of the cleared
        // row is gone.
        expectRow(d, 1, {1, sdct_NE, false, "Emil", sdco_AND, true, true});
        expectRow(d, 2, {0, -1, false, "", sdco_AND, false, true});
        expectRow(d, 3, {-1, -1, false, "", -1, false, false});
        d.resize(d.sizeHint());
        // Waiting lets the resize and repaint events run before the dialog is grabbed.
        QTest::qWait(20);
        EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("merge-options-filter.png")));
        return int(mrCancel);
    });
    EXPECT_FALSE(TDlgDQOptionen::Execute(info));
    // Cancel takes nothing over.
    EXPECT_EQ(info.Conditions[1].FldIdx, 2);
    EXPECT_EQ(info.Conditions[2].FldIdx, 0);
    EXPECT_FALSE(LayoutModified);
}

// Changes the filter so that fewer records pass, and checks that the current record stays the same
// record even though the list around it is rebuilt.
TEST_F(MergeOptionsTest, OkStoresTheMovedRowsAndKeepsTheCurrentRecord)
{
    // Und binds tighter than Oder, so the filter reads: Ort is köln, or Betrag above 25 and Name
    // not Emil. Emil passes through his town; read from left to right he would drop out and 4
    // records would be left instead of 5.
    threeConditions(info);
    // Köln, or above 25 and not Emil: all but Bernd; Carla current.
    ASSERT_EQ(info.FilteredCount(), 5);
    // The filtered list is 0, 2, 3, 4, 5, so position 1 is record 2, Carla.
    info.SetFilteredNo(1);
    ASSERT_EQ(info.GetFiltered(1), 2);
    TDialogRunner<TDlgDQOptionen> runner([&](TDlgDQOptionen& d) {
        // Drops the Betrag condition; the Name condition moves into row 2, so the case button
        // clicked next belongs to it.
        d.CBFeld[1]->setCurrentIndex(0);
        QTest::mouseClick(d.BtnCaseIgnore[1], Qt::LeftButton);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        // The click on OK has already set the result, so that is handed back instead of a fixed
        // value.
        return d.result();
    });
    EXPECT_TRUE(TDlgDQOptionen::Execute(info));
    EXPECT_TRUE(info.UseFilter);
    EXPECT_EQ(info.Conditions[0], (TSDCondition{1, QString(), sdct_EQ, true, QStringLiteral("köln"), sdco_AND}));
    // The moved condition is stored with its case flag turned on by the click; in the source it
    // was off.
    EXPECT_EQ(info.Conditions[1], (TSDCondition{0, QString(), sdct_NE, true, QStringLiteral("Emil"), sdco_AND}));
    // -1 marks a place without a condition, which is the dialog's empty entry 0 less one.
    EXPECT_EQ(info.Conditions[2].FldIdx, -1);
    // Köln in any case, and not Emil: Anna and Carla; Carla stays current.
    EXPECT_EQ(info.FilteredCount(), 2);
    // The filtered list is now 0, 2. RecordNo gives the record's number in the source and
    // GetFiltered leads from the filtered position to the same record.
    EXPECT_EQ(info.RecordNo(), 2);
    EXPECT_EQ(info.GetFiltered(info.FilteredNo()), 2);
    EXPECT_TRUE(LayoutModified);
}

// A comparison value of a layout longer than a line edit holds by default is shown whole and taken back whole.
TEST_F(MergeOptionsTest, ALongComparisonValueComesBackWhole)
{
    // QLineEdit holds 32767 characters by default, so 40000 would be cut if the dialog did not
    // raise the limit.
    const QString whole(40000, u'k');
    info.Conditions[0] = TSDCondition{1, QString(), sdct_NE, true, whole, sdco_AND};
    info.UseFilter = true;
    TDialogRunner<TDlgDQOptionen> runner([&](TDlgDQOptionen& d) {
        EXPECT_EQ(d.EdtValue[0]->text(), whole);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(TDlgDQOptionen::Execute(info));
    // OK writes the text of the edit back, so a value cut short on loading would be lost from the
    // layout for good.
    EXPECT_EQ(info.Conditions[0].Value, whole);
}

// The clear button works on the page being shown, so it is clicked once on each page and the other
// page is checked in between.
TEST_F(MergeOptionsTest, ClearAllOnEachPageAndTheFilterSwitch)
{
    threeConditions(info);
    // Sort keys use the same numbering as the conditions: field 1 appears at list position 2,
    // field 0 at position 1.
    info.SortFldIdx1 = 1;
    info.SortType1 = sdst_Desc;
    info.SortFldIdx2 = 0;
    info.SortType2 = sdst_Desc;
    TDialogRunner<TDlgDQOptionen> runner([&](TDlgDQOptionen& d) {
        EXPECT_EQ(d.CBSort1->currentIndex(), 2);
        EXPECT_TRUE(d.RBSortDesc1->isChecked());
        EXPECT_TRUE(d.RBSortDesc2->isChecked());
        EXPECT_TRUE(d.GBSort2->Enabled());
        EXPECT_TRUE(d.PnSortType2->Enabled());
        QTest::mouseClick(d.BtnLoeschen, Qt::LeftButton);
        // Depending on the row, a cleared list stands at 0 (open) or -1 (closed), so both are
        // accepted here.
        for (int n = 0; n < 5; ++n)
            EXPECT_LE(d.CBFeld[n]->currentIndex(), 0) << n;
        // The case button of the first row stays down from the stored condition; clearing takes
        // away field, comparison and value.
        expectRow(d, 0, {0, -1, true, "", -1, false, true});
        expectRow(d, 1, {-1, -1, false, "", -1, false, false});
        // The sort keys stay while the filter page is shown.
        EXPECT_EQ(d.CBSort1->currentIndex(), 2);

        d.PageControl1->SetActivePage(d.TSSort);
        QTest::mouseClick(d.BtnLoeschen, Qt::LeftButton);
        EXPECT_EQ(d.CBSort1->currentIndex(), 0);
        EXPECT_EQ(d.CBSort2->currentIndex(), 0);
        // Clearing puts both directions back to ascending. Without a first key, its direction and
        // the whole second group are disabled.
        EXPECT_TRUE(d.RBSortAsc1->isChecked());
        EXPECT_TRUE(d.RBSortAsc2->isChecked());
        EXPECT_FALSE(d.PnSortType1->Enabled());
        EXPECT_FALSE(d.GBSort2->Enabled());

        // Switching the filter off greys the rows and the button; on again, only rows with a field are usable.
        d.PageControl1->SetActivePage(d.TSFilter);
        // Gives row 1 a field again, so that the filter switch has both a usable row and empty
        // rows to restore.
        d.CBFeld[0]->setCurrentIndex(1);
        QTest::mouseClick(d.CPUseFilter->CheckBox(), Qt::LeftButton);
        EXPECT_FALSE(d.CPUseFilter->Checked());
        EXPECT_FALSE(d.BtnLoeschen->isEnabled());
        EXPECT_FALSE(d.CBComp[0]->isEnabled());
        QTest::mouseClick(d.CPUseFilter->CheckBox(), Qt::LeftButton);
        EXPECT_TRUE(d.BtnLoeschen->isEnabled());
        // Row 1 has its field back with comparison 0 and is usable. Row 2 is open for its field
        // but otherwise grey, and row 3 stays closed, so switching on does not simply enable
        // everything.
        expectRow(d, 0, {1, 0, true, "", -1, true, true});
        expectRow(d, 1, {0, -1, false, "", 0, false, true});
        expectRow(d, 2, {-1, -1, false, "", -1, false, false});
        // Returning mrOk ends the dialog as accepted without a click on the button.
        return int(mrOk);
    });
    EXPECT_TRUE(TDlgDQOptionen::Execute(info));
    // List position 1 is stored as field 0. The empty comparison value is stored as it is.
    EXPECT_EQ(info.Conditions[0].FldIdx, 0);
    EXPECT_EQ(info.Conditions[0].Value, QString());
    EXPECT_EQ(info.Conditions[1].FldIdx, -1);
    EXPECT_EQ(info.SortFldIdx1, -1);
}

// Goes through the sort page twice: the first run chooses two keys with their directions, and the
// second opens from what was stored and clears the first key.
TEST_F(MergeOptionsTest, SortKeysStoreTheirDirectionsAndMoveUp)
{
    THelpRecorder help;
    // The service is set for the whole program while the recorder is local, so it has to be taken
    // out again before the test returns.
    SetAppHelpService(&help);
    TDialogRunner<TDlgDQOptionen> runner([&](TDlgDQOptionen& d) {
        d.PageControl1->SetActivePage(d.TSSort);
        EXPECT_FALSE(d.GBSort2->Enabled());
        EXPECT_FALSE(d.PnSortType1->Enabled());
        d.CBSort1->setCurrentIndex(3);
        // The first key opens its own direction and the second group. The second direction stays
        // disabled until the second key has a field too.
        EXPECT_TRUE(d.PnSortType1->Enabled());
        EXPECT_TRUE(d.GBSort2->Enabled());
        EXPECT_FALSE(d.PnSortType2->Enabled());
        QTest::mouseClick(d.RBSortDesc1, Qt::LeftButton);
        d.CBSort2->setCurrentIndex(1);
        EXPECT_TRUE(d.PnSortType2->Enabled());
        EXPECT_TRUE(d.RBSortAsc2->isChecked());
        QTest::mouseClick(d.BtnHilfe, Qt::LeftButton);
        d.resize(d.sizeHint());
        QTest::qWait(20);
        EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("merge-options-sort.png")));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(TDlgDQOptionen::Execute(info));
    // The single click on the help button must give exactly one entry with the context of this
    // dialog.
    EXPECT_EQ(help.Contexts, QList<int>{309});
    // List positions 3 and 1 are stored as fields 2 and 0.
    EXPECT_EQ(info.SortFldIdx1, 2);
    EXPECT_EQ(info.SortType1, sdst_Desc);
    EXPECT_EQ(info.SortFldIdx2, 0);
    EXPECT_EQ(info.SortType2, sdst_Asc);
    // Betrag descending.
    EXPECT_EQ(info.GetFiltered(0), 5);

    // Clearing key 1 moves key 2 up with its direction.
    info.SortType2 = sdst_Desc;
    TDialogRunner<TDlgDQOptionen> moveUp([&](TDlgDQOptionen& d) {
        // Key 1 was Betrag at position 3. Once it is cleared, Name moves up from the second key,
        // so the first list jumps from 0 to 1, and the second key is left empty and ascending.
        d.CBSort1->setCurrentIndex(0);
        EXPECT_EQ(d.CBSort1->currentIndex(), 1);
        EXPECT_TRUE(d.RBSortDesc1->isChecked());
        EXPECT_TRUE(d.PnSortType1->Enabled());
        EXPECT_EQ(d.CBSort2->currentIndex(), 0);
        EXPECT_TRUE(d.RBSortAsc2->isChecked());
        EXPECT_FALSE(d.GBSort2->Enabled());
        return int(mrOk);
    });
    EXPECT_TRUE(TDlgDQOptionen::Execute(info));
    EXPECT_EQ(info.SortFldIdx1, 0);
    EXPECT_EQ(info.SortType1, sdst_Desc);
    EXPECT_EQ(info.SortFldIdx2, -1);
    SetAppHelpService(nullptr);
}

// Covers the two states of the case button and the drawing of the field list, which is compared
// pixel by pixel with a picture drawn by hand.
TEST_F(MergeOptionsTest, CaseButtonAndFieldListLook)
{
    info.UseFilter = true;
    TDialogRunner<TDlgDQOptionen> runner([&](TDlgDQOptionen& d) {
        // The case button can be used only in a row that has a field, so one is chosen first.
        d.CBFeld[0]->setCurrentIndex(1);
        TImgSpeedBtn* button = d.BtnCaseIgnore[0];
        EXPECT_FALSE(button->Down());
        // Image and tooltip change with the state: 417 while case is distinguished, 418 once it is
        // ignored.
        EXPECT_EQ(button->EnabledIndex(), 417);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Groß-/Kleinschreibung\rwird unterschieden"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(button->Down());
        EXPECT_EQ(button->EnabledIndex(), 418);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Groß-/Kleinschreibung\rwird nicht unterschieden"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(button->Down());

        // The open list draws the empty first entry as "(ohne)", every text 2 pixels in.
        QAbstractItemDelegate* delegate = d.CBFeld[0]->view()->itemDelegate();
        const QRect cell(0, 0, 120, 20);
        // Both pictures come from this one function, with the same size, font, palette and white
        // ground, so a difference can come only from the drawing itself.
        const auto draw = [&](const std::function<void(QPainter&, const QStyleOptionViewItem&)>& Paint) {
            QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.initFrom(d.CBFeld[0]->view());
            option.rect = cell;
            option.font = d.CBFeld[0]->font();
            // Enabled and nothing else: a selected or hovered entry would be drawn with other
            // colours.
            option.state = QStyle::State_Enabled;
            Paint(painter, option);
            return image;
        };
        const auto item = [&](int Row) {
            return draw([&](QPainter& p, const QStyleOptionViewItem& o) {
                delegate->paint(&p, o, d.CBFeld[0]->model()->index(Row, 0));
            });
        };
        // The reference picture: the list's base colour, then the text 2 pixels in from the left
        // and centred vertically.
        const auto text = [&](const QString& Text) {
            return draw([&](QPainter& p, const QStyleOptionViewItem& o) {
                p.fillRect(o.rect, o.palette.base());
                p.setPen(o.palette.text().color());
                p.setFont(o.font);
                p.drawText(o.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Text);
            });
        };
        EXPECT_EQ(item(0), text(QStringLiteral("(ohne)")));
        EXPECT_EQ(item(2), text(QStringLiteral("Ort")));
        // Rules out that the first entry and the reference match merely because no text was drawn
        // at all.
        EXPECT_NE(item(0), text(QString()));
        return int(mrCancel);
    });
    TDlgDQOptionen::Execute(info);
}

// The print question: the count, the two-sided choice and what OK returns.
TEST(MergePrintQuestion, CountAndTwoSidedChoice)
{
    // OkAtStart and SingleAtStart describe the dialog before any click, and Result is what Finish
    // gives after the click, if there is one.
    struct TCase {
        const char* Name;
        int Count;
        bool DoppelSeitig;
        bool OkAtStart;
        bool SingleAtStart;
        const char* Click; // radio button to click, or nullptr
        TDuplexPrint Result;
    };
    // One-sided printing needs no choice, so OK is open at once. Two-sided printing of 12 cards
    // starts with OK closed until one of the three ways is chosen. With a single card, one by one
    // is already chosen, so OK is open without a click.
    const TCase cases[] = {
        {"one-sided", 12, false, true, false, nullptr, dpAllNormal},
        {"two-sided, face down", 12, true, false, false, "RBReverse", dpAllReverse},
        {"two-sided, face up", 12, true, false, false, "RBNormal", dpAllNormal},
        {"two-sided, one by one", 12, true, false, false, "RBSingle", dpSingle},
        {"two-sided, one card", 1, true, true, true, nullptr, dpSingle},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDlgSeriendruck d;
        // Prepare and Finish are called directly, without Execute, so the dialog is tested without
        // a modal loop.
        d.Prepare(c.Count, c.DoppelSeitig);
        d.show();
        EXPECT_EQ(d.TxtInfo->text(), QStringLiteral("Es werden nun %1 Karten ausgedruckt.").arg(c.Count));
        EXPECT_EQ(d.GBDoppel->Enabled(), c.DoppelSeitig);
        EXPECT_EQ(d.BtnOK->isEnabled(), c.OkAtStart);
        EXPECT_EQ(d.RBSingle->isChecked(), c.SingleAtStart);
        if (c.Click) {
            // The button is found by its object name, so the names in the table must match those
            // given in the dialog. The position keeps the click near the button's left edge, where
            // its circle is, instead of the middle of the widget.
            QTest::mouseClick(d.findChild<TMyRadioButton*>(QString::fromLatin1(c.Click)), Qt::LeftButton, {},
                              QPoint(6, 6));
            EXPECT_TRUE(d.BtnOK->isEnabled());
        }
        EXPECT_EQ(d.Finish(), c.Result);
    }
}

// Execute takes the count from the source and the two sides from the program's card; Cancel leaves the choice.
TEST(MergePrintQuestion, ExecuteReadsSourceAndCard)
{
    // The least a card needs for a preview: a frame of one pixel, zoom 100, no transformation, and
    // repaint requests that do nothing. It is declared before the card, which is given its
    // address.
    struct TBlindPreview : TPreviewBasis {
        QImage FFrame{1, 1, QImage::Format_ARGB32_Premultiplied};
        int Zoom() const override { return 100; }
        QImage& Frame() override { return FFrame; }
        QTransform LayoutToDevice() const override { return {}; }
        void Invalidate(const TRect&) override {}
        void InvalidateAll() override {}
    } preview;
    TLayoutKarte karte(&preview);
    // A folding card is chosen because the question about the two sides needs a two-sided card;
    // the next line makes sure it is one.
    karte.SetDefault(kaA4_A5_KlappHoch);
    ASSERT_TRUE(karte.Doppelseitig());
    SetLayoutKarte(&karte);
    TSeriendruckInfo info;
    fillSource(info);
    // Six empty records on top of the six filled ones make 12, and with no filter on, all of them
    // count.
    for (int r = 0; r < 6; ++r)
        info.Append();
    info.GetFilteredRecords();
    ASSERT_EQ(info.FilteredCount(), 12);
    // The runner serves both calls of Execute, and this flag tells them apart: the first run saves
    // the picture and cancels, the second chooses and confirms.
    bool png = false;
    TDialogRunner<TDlgSeriendruck> runner([&](TDlgSeriendruck& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seriendruck ..."));
        EXPECT_EQ(d.TxtInfo->text(), QStringLiteral("Es werden nun 12 Karten ausgedruckt."));
        EXPECT_FALSE(d.BtnOK->isEnabled());
        if (!png) {
            png = true;
            d.resize(d.sizeHint());
            QTest::qWait(20);
            EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("merge-print-question.png")));
            return int(mrCancel);
        }
        QTest::mouseClick(d.RBReverse, Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        return d.result();
    });
    // Starts with a value other than the one chosen later, so it shows both that Cancel leaves it
    // alone and that OK replaces it.
    TDuplexPrint duplex = dpSingle;
    EXPECT_FALSE(TDlgSeriendruck::Execute(info, duplex));
    EXPECT_EQ(duplex, dpSingle);
    EXPECT_TRUE(TDlgSeriendruck::Execute(info, duplex));
    EXPECT_EQ(duplex, dpAllReverse);
    // The card is local to this test, so the program's pointer to it is cleared before the card is
    // destroyed.
    SetLayoutKarte(nullptr);
}
