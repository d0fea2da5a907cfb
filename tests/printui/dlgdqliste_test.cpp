// Tests of the mail-merge record list: pages, ticks, the current record, the filter buttons and column widths.
#include "printui/dlgdqliste.h"

#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgdqoptionen.h"
#include "printui/mergeview.h"
#include "printui/pager.h"
#include "printui/widesttext.h"
#include "tests/common/test_support.h"
#include "widgets/datacombobox.h"
#include "widgets/infolabel.h"
#include "widgets/inputgrid.h"
#include "widgets/modalresults.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Answers the record list (and the options dialog it opens) without a nested loop.
class TListRunner : public TModalRunner {
public:
    explicit TListRunner(std::function<void(TDlgDQListe&)> Act) : FAct(std::move(Act)) { SetModalRunner(this); }
    ~TListRunner() override { SetModalRunner(nullptr); }
    std::function<int(TDlgDQOptionen&)> Options;
    int RunModal(QDialog* D) override
    {
        D->show();
        if (auto* options = qobject_cast<TDlgDQOptionen*>(D))
            return Options ? Options(*options) : int(mrCancel);
        if (auto* list = qobject_cast<TDlgDQListe*>(D))
            FAct(*list);
        D->hide();
        return mrCancel;
    }

private:
    std::function<void(TDlgDQListe&)> FAct;
};

// Records "Name n" with a number, a short code and a long note; every third one unselected.
void fillRecords(TSeriendruckInfo& Info, int Count)
{
    Info.CreateNewFields(
        {QStringLiteral("Name"), QStringLiteral("Nr"), QStringLiteral("Kennzeichen"), QStringLiteral("Bemerkung")});
    Info.FileName = QStringLiteral("/daten/adressen.txt");
    for (int r = 0; r < Count; ++r) {
        Info.Append();
        Info.SetFieldValue(r, 0, QStringLiteral("Name %1").arg(r + 1));
        Info.SetFieldValue(r, 1, QString::number(r % 7));
        Info.SetFieldValue(r, 2, QStringLiteral("x"));
        Info.SetFieldValue(r, 3,
                           QStringLiteral("Eine sehr lange Bemerkung, die breiter ist als jede Spalte sein "
                                          "darf, Nummer %1")
                               .arg(r));
    }
    // The first record current, as after reading a file.
    Info.SetRecordNo(0);
    Info.GetFilteredRecords();
}

QList<int> rowNumbersOf(TInputGrid& Grid)
{
    QList<int> rows;
    for (int r = 0; r < Grid.RowCount(); ++r)
        rows << Grid.GetCellText(1, r).mid(5).toInt();
    return rows;
}

struct RecordListTest : ::testing::Test {
    TSeriendruckInfo info;
    QList<int> shown;
    void SetUp() override
    {
        SetMergeViewHooks({[this] { shown << info.GetFiltered(info.FilteredNo()); }});
    }
    void TearDown() override { SetMergeViewHooks({}); }
};

} // namespace

TEST_F(RecordListTest, PagesOfTwentyFive)
{
    struct TCase {
        int Records;
        int Pages;
        int LastRows;
    };
    for (const TCase c : {TCase{60, 3, 10}, TCase{50, 2, 25}, TCase{0, 0, 0}, TCase{1, 1, 1}}) {
        SCOPED_TRACE(c.Records);
        TSeriendruckInfo source;
        fillRecords(source, c.Records);
        TListRunner runner([&](TDlgDQListe& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Seriendruck: /daten/adressen.txt"));
            EXPECT_EQ(d.TxtGesAnzahl->text(), QString::number(c.Records));
            EXPECT_EQ(d.TxtGefiltert->text(), QString::number(c.Records));
            EXPECT_EQ(d.Pages(), c.Pages);
            EXPECT_EQ(d.Pager->Pages(), c.Pages);
            EXPECT_EQ(d.IGListe->ColCount(), 5);
            EXPECT_EQ(d.IGListe->RowCount(), std::min(c.Records, 25));
            EXPECT_EQ(d.IGListe->TopRowNo(), 1);
            for (int page = 1; page < c.Pages; ++page) {
                d.Pager->SetPageIndex(page);
                EXPECT_EQ(d.CurrentPage(), page);
                EXPECT_EQ(d.IGListe->TopRowNo(), page * 25 + 1);
                const int rows = page == c.Pages - 1 ? c.LastRows : 25;
                ASSERT_EQ(d.IGListe->RowCount(), rows);
                EXPECT_EQ(d.IGListe->GetCellText(1, 0), QStringLiteral("Name %1").arg(page * 25 + 1));
                EXPECT_EQ(d.IGListe->GetCellText(1, rows - 1), QStringLiteral("Name %1").arg(page * 25 + rows));
            }
        });
        TDlgDQListe::Execute(source);
    }
}

// The list opens on the record shown (on its page), and the row picked there is the current record after closing;
// a value of megabytes shows its start only, a value of two lines makes its page's rows two lines high.
TEST_F(RecordListTest, OpensOnTheCurrentRecordKeepsThePickedOneAndShowsLongValuesCut)
{
    fillRecords(info, 60);
    info.SetFieldValue(40, 3, QString(200000, u'x'));
    info.SetFieldValue(41, 3, QStringLiteral("Zeile eins\nZeile zwei"));
    info.SetFilteredNo(40);
    int pickedRow = -1;
    TListRunner runner([&](TDlgDQListe& d) {
        EXPECT_EQ(d.CurrentPage(), 1);
        EXPECT_EQ(d.IGListe->Row(), 15);
        EXPECT_EQ(info.GetFiltered(info.FilteredNo()), 40) << "the card keeps its record";
        EXPECT_EQ(d.IGListe->GetCellText(4, 15).size(), TDlgDQListe::MaxShownLength);
        EXPECT_GE(d.IGListe->RowHeight(), 2 * QFontMetrics(d.IGListe->font()).height());
        d.IGListe->SetRow(17);
        pickedRow = info.GetFiltered(info.FilteredNo());
    });
    TDlgDQListe::Execute(info);
    EXPECT_EQ(pickedRow, 42);
    EXPECT_EQ(info.GetFiltered(info.FilteredNo()), 42);
}

// Sizing the columns for a value of 32 MiB (its text 64 MB) and painting its row read its shown start: the value is
// neither decoded, copied nor hashed whole, and a text part still sees all of it.
TEST_F(RecordListTest, AHugeValueCostsTheListNoCopyOfIt)
{
    fillRecords(info, 30);
    const qsizetype huge = qsizetype(32) << 20;
    info.SetFieldValue(7, 3, QString(huge, u'x'));
    info.SetFieldValue(8, 0, QString(huge, u'y') + QStringLiteral(" Ende"));
    const bool measured = fwktest::resetResidentPeak();
    const qint64 before = fwktest::residentBytes("VmRSS");
    TDlgDQListe list;
    list.Prepare(info);
    // The page with both values, painted.
    list.IGListe->SetRow(8);
    const QImage page = list.IGListe->grab().toImage();
    const qint64 grown = fwktest::residentBytes("VmHWM") - before;
    EXPECT_FALSE(page.isNull());
    EXPECT_EQ(list.IGListe->GetCellText(4, 7).size(), TDlgDQListe::MaxShownLength);
    EXPECT_EQ(list.IGListe->Columns().Count(), 5);
    list.Finish();
    if (measured && before > 0 && !fwktest::UnderSanitizer) {
        EXPECT_LT(grown, 16 << 20) << grown / 1048576 << " MiB for values of 64 MB";
    }
    // The widest start of a value is what the column measures; with a text part the whole value is seen.
    QList<qsizetype> lengths;
    const auto width = [&lengths](int, const QString& Text) {
        lengths.append(Text.size());
        return int(std::min<qsizetype>(Text.size(), 1000));
    };
    EXPECT_EQ(info.GetMaxColWidths(width, false, 0, 3, 4096).value(3), 1000);
    EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), 4096);
    info.FieldInfos[0].Textteil = QStringLiteral("{<4,}");
    const auto lastWord = [](int, const QString& Text) { return Text == QStringLiteral("Ende") ? 1 : 0; };
    EXPECT_EQ(info.GetMaxColWidths(lastWord, false, 0, 0, 4096).value(0), 1);
}

TEST_F(RecordListTest, ThreeQuartersOfTheScreenCentredAndOneWindowForAllCalls)
{
    TDlgDQListe fresh;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(fresh.size(), QSize(screen.width() * 3 / 4, screen.height() * 3 / 4));
    EXPECT_EQ(fresh.geometry().center(), screen.center());
    EXPECT_EQ(&TDlgDQListe::Instance(), &TDlgDQListe::Instance());
}

TEST_F(RecordListTest, TicksTakeEffectWhenTheWindowCloses)
{
    fillRecords(info, 60);
    info.SetSelected(4, false);
    info.UseSelected = true;
    info.GetFilteredRecords();
    ASSERT_EQ(info.FilteredCount(), 59);
    info.SetEditMode(true);
    TListRunner runner([&](TDlgDQListe& d) {
        // Unselected records are listed too, and the layout previews.
        EXPECT_FALSE(info.EditMode());
        EXPECT_FALSE(info.UseSelected);
        EXPECT_TRUE(MergeStatusHintsPaused());
        EXPECT_EQ(d.TxtGefiltert->text(), QStringLiteral("60"));
        bool checked = true;
        bool ok = true;
        d.IGListe->OnGetCheck(d.IGListe, 0, 4, d.IGListe->Data()[4], checked, ok);
        EXPECT_FALSE(checked);

        // Unticking record 8 by a click in its check cell keeps it listed (once the window is laid out).
        QTest::qWait(20);
        const TRect cell = d.IGListe->CellRect(0, 7);
        QTest::mouseClick(d.IGListe->viewport(), Qt::LeftButton, {}, cell.toQRect().center());
        EXPECT_FALSE(info.Selected(7));
        EXPECT_EQ(d.IGListe->RowCount(), 25);
        EXPECT_EQ(d.IGListe->GetCellText(1, 7), QStringLiteral("Name 8"));

        // A click in a row makes its record current, and the layout window hears of it.
        shown.clear();
        const TRect name = d.IGListe->CellRect(1, 11);
        QTest::mouseClick(d.IGListe->viewport(), Qt::LeftButton, {}, name.toQRect().center());
        EXPECT_EQ(info.GetFiltered(info.FilteredNo()), 11);
        EXPECT_EQ(shown.value(shown.size() - 1, -1), 11);
        EXPECT_EQ(info.GetValue(QStringLiteral("Name")), QStringLiteral("Name 12"));

        d.resize(900, 600);
        QTest::qWait(20);
        EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("record-list.png")));
    });
    TDlgDQListe::Execute(info);
    EXPECT_TRUE(info.EditMode());
    EXPECT_TRUE(info.UseSelected);
    EXPECT_FALSE(MergeStatusHintsPaused());
    EXPECT_EQ(info.FilteredCount(), 58);
    for (int p = 0; p < info.FilteredCount(); ++p)
        EXPECT_TRUE(info.Selected(info.GetFiltered(p)));
}

TEST_F(RecordListTest, SelectionButtonsChangeExactlyTheirRows)
{
    fillRecords(info, 60);
    const auto selected = [&] {
        QList<int> rows;
        for (int r = 0; r < info.RecordCount(); ++r)
            if (info.Selected(r))
                rows << r;
        return rows;
    };
    const auto range = [](int From, int To) {
        QList<int> rows;
        for (int r = From; r < To; ++r)
            rows << r;
        return rows;
    };
    TListRunner runner([&](TDlgDQListe& d) {
        d.Pager->SetPageIndex(1);
        QTest::mouseClick(d.BtnAlleAbwaehlen, Qt::LeftButton);
        EXPECT_EQ(selected(), QList<int>{});
        QTest::mouseClick(d.BtnListeAuswaehlen, Qt::LeftButton);
        EXPECT_EQ(selected(), range(25, 50));
        QTest::mouseClick(d.BtnAlleAuswaehlen, Qt::LeftButton);
        EXPECT_EQ(selected(), range(0, 60));
        d.Pager->SetPageIndex(2);
        QTest::mouseClick(d.BtnListeAbwaehlen, Qt::LeftButton);
        EXPECT_EQ(selected(), range(0, 50));
        EXPECT_EQ(rowNumbersOf(*d.IGListe), range(51, 61));
        bool checked = true;
        bool ok = true;
        d.IGListe->OnGetCheck(d.IGListe, 0, 0, d.IGListe->Data()[0], checked, ok);
        EXPECT_FALSE(checked);
    });
    TDlgDQListe::Execute(info);
}

TEST_F(RecordListTest, ChangedTicksMarkTheLayoutAsChanged)
{
    // The ticks and the filter switch are saved with the layout: changing them is a change of the layout, looking at
    // them is none.
    struct TCase {
        const char* Name;
        std::function<void(TDlgDQListe&)> Act;
        bool Changed;
    };
    const TCase cases[] = {
        {"looked at only", [](TDlgDQListe&) {}, false},
        {"all ticked that were ticked", [](TDlgDQListe& d) { QTest::mouseClick(d.BtnAlleAuswaehlen, Qt::LeftButton); },
         false},
        {"one unticked in its cell",
         [](TDlgDQListe& d) {
             bool accept = false;
             d.IGListe->OnSetCheck(d.IGListe, 0, 3, d.IGListe->Data()[3], false, accept);
             EXPECT_TRUE(accept);
         },
         true},
        {"the page unticked", [](TDlgDQListe& d) { QTest::mouseClick(d.BtnListeAbwaehlen, Qt::LeftButton); }, true},
        {"all unticked", [](TDlgDQListe& d) { QTest::mouseClick(d.BtnAlleAbwaehlen, Qt::LeftButton); }, true},
        // "Filter verwenden" is kept with the layout as well.
        {"the filter switched", [](TDlgDQListe& d) { QTest::mouseClick(d.BtnUseFilter, Qt::LeftButton); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fillRecords(info, 30);
        LayoutModified = false;
        TListRunner runner(c.Act);
        TDlgDQListe::Execute(info);
        EXPECT_EQ(LayoutModified, c.Changed);
    }
    LayoutModified = false;
}

TEST_F(RecordListTest, FilterButtonAndOptionsShowTheCountsAgain)
{
    fillRecords(info, 60);
    // Nr = 0: records 0, 7, … 56, nine of them.
    info.Conditions[0] = TSDCondition{1, QString(), sdct_EQ, false, QStringLiteral("0"), sdco_AND};
    TListRunner runner([&](TDlgDQListe& d) {
        EXPECT_FALSE(d.BtnUseFilter->Down());
        d.Pager->SetPageIndex(2);
        QTest::mouseClick(d.BtnUseFilter, Qt::LeftButton);
        EXPECT_TRUE(info.UseFilter);
        EXPECT_EQ(d.TxtGefiltert->text(), QStringLiteral("9"));
        EXPECT_EQ(d.Pages(), 1);
        EXPECT_EQ(d.CurrentPage(), 0);
        EXPECT_EQ(d.IGListe->RowCount(), 9);

        // The options switch the filter off: the button follows.
        QTest::mouseClick(d.BtnOptionen, Qt::LeftButton);
        EXPECT_FALSE(d.BtnUseFilter->Down());
        EXPECT_EQ(d.TxtGefiltert->text(), QStringLiteral("60"));
        EXPECT_EQ(d.Pages(), 3);
    });
    runner.Options = [](TDlgDQOptionen& o) {
        o.CBFeld[0]->setCurrentIndex(0);
        return int(mrOk);
    };
    TDlgDQListe::Execute(info);
    EXPECT_FALSE(info.UseFilter);
}

TEST_F(RecordListTest, ColumnsAsWideAsTheirTextsUpTo200Pixels)
{
    fillRecords(info, 30);
    TListRunner runner([&](TDlgDQListe& d) {
        const QFontMetrics header(d.IGListe->HeaderFont());
        const QFontMetrics cells(d.IGListe->font());
        const TGridColumns& columns = d.IGListe->Columns();
        EXPECT_EQ(columns[0]->GridColType(), gctCheckBox);
        EXPECT_EQ(columns[0]->Width(), 20);
        // "Kennzeichen" over values "x": the caption's width, with the cell's line and indent.
        const int margin = d.IGListe->GridLineWidth() + 4;
        EXPECT_EQ(columns[3]->Width(), header.horizontalAdvance(QStringLiteral("Kennzeichen")) + margin);
        EXPECT_EQ(columns[1]->Width(), std::max(header.horizontalAdvance(QStringLiteral("Name")),
                                                cells.horizontalAdvance(QStringLiteral("Name 30")))
                                           + margin);
        EXPECT_EQ(columns[4]->Width(), 200);
        for (int c = 1; c < columns.Count(); ++c)
            EXPECT_LE(columns[c]->Width(), 200);
    });
    TDlgDQListe::Execute(info);
}

// However large the window, the columns cut at the cap share the room beyond the others, and the grid shows whole
// rows only: no strip of a cut row under the last one.
TEST_F(RecordListTest, CutColumnsTakeTheSpareRoomAndNoRowIsCut)
{
    fillRecords(info, 60);
    // A window of its own, so that the program's one list keeps whatever the other tests left it.
    TDlgDQListe d;
    d.Prepare(info);
    d.show();
    TInputGrid& grid = *d.IGListe;
    const QString longest = info.FieldValues.GetValue(3, 11);
    for (const QSize size : {QSize(900, 600), QSize(700, 480), QSize(1000, 707)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        d.resize(size);
        QTest::qWait(20);
        // The designed widths stay; what shows fills the grid's width.
        EXPECT_EQ(grid.Columns()[4]->Width(), 200);
        EXPECT_GE(grid.GridWidth(), grid.viewport()->width() - 2);
        EXPECT_GT(grid.ColWidths(4), 200);
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(grid.ColWidths(c), grid.Columns()[c]->Width()) << c;
        if (size.width() >= 900) {
            EXPECT_GE(grid.ColWidths(4), QFontMetrics(grid.font()).horizontalAdvance(longest) + 4);
        }

        const QRect first = grid.CellRect(1, 0).toQRect();
        const int pitch = grid.CellRect(1, 1).toQRect().top() - first.top();
        ASSERT_GT(pitch, 10);
        EXPECT_EQ((grid.viewport()->height() - first.top()) % pitch, 0)
            << grid.viewport()->height() << " " << first.top() << " " << pitch;
        // What is left below the grid is less than a row.
        const QWidget* room = grid.parentWidget();
        EXPECT_LT(room->height() - grid.height(), pitch);
        EXPECT_EQ(grid.width(), room->width());
    }
    d.resize(900, 600);
    QTest::qWait(20);
    EXPECT_TRUE(fwktest::savePng(d.grab().toImage(), QStringLiteral("record-list-room.png")));
    d.hide();
    d.Finish();
}

// Measuring each distinct text once and stopping at the cap gives what measuring every text gives.
TEST(RecordListWidths, CappedDistinctMeasureEqualsOneByOne)
{
    TSeriendruckInfo info;
    fillRecords(info, 300);
    const QFontMetrics metrics(QFont(QStringLiteral("Liberation Sans"), 9));
    int calls = 0;
    const auto width = [&](const QString& Text) {
        ++calls;
        return metrics.horizontalAdvance(Text);
    };
    for (int field = 0; field < info.FieldCount(); ++field) {
        int oneByOne = 0;
        for (int p = 0; p < info.FilteredCount(); ++p)
            oneByOne =
                std::max(oneByOne, metrics.horizontalAdvance(info.FieldValues.GetValue(field, info.GetFiltered(p))));
        calls = 0;
        EXPECT_EQ(std::min(200, info.GetMaxColWidth(width, field, true, 200)), std::min(200, oneByOne)) << field;
        EXPECT_EQ(info.GetMaxColWidth(width, field, true), oneByOne) << field;
    }
    calls = 0;
    info.GetMaxColWidth(width, 3, true, 200);
    EXPECT_EQ(calls, 1) << "a long note reaches the cap at once";
    calls = 0;
    info.GetMaxColWidth(width, 1, true, 200);
    EXPECT_EQ(calls, 7) << "seven distinct numbers";
}

// Numbers are reckoned from their characters and measured only where they may be the widest; the result is
// what measuring every text gives, in several fonts and sizes.
TEST(RecordListWidths, WidestTextEqualsEveryTextMeasured)
{
    uint32_t state = 7;
    const auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    QStringList amounts, codes, dates, words, mixed;
    for (int i = 0; i < 3000; ++i) {
        amounts << QStringLiteral("%1,%2").arg(next(100000)).arg(next(100), 2, 10, QChar(u'0'));
        codes << QString::number(10000 + next(89999));
        dates << QStringLiteral("%1.%2.%3").arg(1 + next(28)).arg(1 + next(12)).arg(1900 + next(130));
        words << QStringLiteral("Straße %1").arg(next(400));
        mixed << (next(2) ? QStringLiteral("-%1 %").arg(next(1000)) : QStringLiteral("+1/%1:7").arg(next(99)));
    }
    for (const QString& family :
         {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")})
        for (const int size : {8, 9, 13}) {
            const QFont font(family, size);
            const QFontMetrics metrics(font);
            for (const QStringList* column : {&amounts, &codes, &dates, &words, &mixed}) {
                TWidestText widest(font);
                int expected = 0;
                for (const QString& text : *column) {
                    expected = std::max(expected, metrics.horizontalAdvance(text));
                    EXPECT_EQ(widest.Offer(text), expected)
                        << family.toStdString() << " " << size << " " << text.toStdString();
                }
                if (column != &words) {
                    EXPECT_LT(widest.Measured(), column->size() / 4) << family.toStdString() << " " << size;
                } else {
                    EXPECT_EQ(widest.Measured(), column->size());
                }
            }
        }
}
