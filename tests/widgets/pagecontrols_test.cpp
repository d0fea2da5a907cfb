// Tab strip and page controls: hidden tabs, the check boxes on the tabs, LeftTab, the wheel, rows of tabs, images
// and hints.
#include "widgets/pagecontrols.h"

#include "widgets/orvpanel.h"

#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWheelEvent>

using namespace widgetstest;

namespace {

// A shown check page control with the given captions; hidden lists the pages whose tabs are hidden.
struct TCheckPages {
    explicit TCheckPages(const QStringList& Captions, std::initializer_list<int> Hidden = {})
    {
        Control = new TCheckPageControl(&Form);
        Control->setGeometry(10, 10, 300, 200);
        for (const QString& caption : Captions) {
            auto* sheet = new TCheckTabSheet(Control);
            sheet->SetCaption(caption);
            Sheets.push_back(sheet);
        }
        for (int index : Hidden)
            Sheets[size_t(index)]->SetTabVisible(false);
        Control->show();
    }

    // The centre of a sheet's box, in the tab row's coordinates, once the row has been painted.
    QPoint BoxCentre(int Sheet)
    {
        Picture(*Control);
        return Sheets[size_t(Sheet)]->CheckBoxRect().center();
    }

    void Press(const QPoint& At) { QTest::mousePress(Control->TabBar(), Qt::LeftButton, {}, At); }
    void Release(const QPoint& At) { QTest::mouseRelease(Control->TabBar(), Qt::LeftButton, {}, At); }

    TTestForm Form;
    TCheckPageControl* Control;
    std::vector<TCheckTabSheet*> Sheets;
};

// A shown strip of tabs too many for its width.
struct TLongRow {
    explicit TLongRow(int Tabs = 8)
    {
        Control = new TOrvTabControl(&Form);
        Control->setGeometry(0, 0, 200, 80);
        QStringList captions;
        for (int i = 0; i < Tabs; ++i)
            captions.append(QStringLiteral("Seite %1").arg(i + 1));
        Control->SetTabs(captions);
        Control->show();
        QCoreApplication::processEvents();
    }

    // Turns the wheel over the control at Pos (control coordinates).
    bool Wheel(const QPoint& Pos, int Delta)
    {
        QWheelEvent event(QPointF(Pos), QPointF(Control->mapToGlobal(Pos)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QCoreApplication::sendEvent(Control->childAt(Pos) ? Control->childAt(Pos) : Control, &event);
        return event.isAccepted();
    }

    TTestForm Form;
    TOrvTabControl* Control;
};

} // namespace

TEST(CheckPageControl, HiddenTabsMapToLaterPages)
{
    TCheckPages pages({"A", "B", "C"}, {0});
    EXPECT_EQ(pages.Control->TabBar()->count(), 2);
    EXPECT_EQ(pages.Control->TabBar()->tabText(0), QStringLiteral("     B"));
    EXPECT_EQ(pages.Control->GetTabSheet(0), pages.Sheets[1]);
    EXPECT_EQ(pages.Control->GetTabSheet(1), pages.Sheets[2]);
    EXPECT_EQ(pages.Control->GetTabSheet(2), nullptr);
    EXPECT_EQ(pages.Control->ActivePage(), pages.Sheets[1]);

    const QPoint box = pages.BoxCentre(2);
    pages.Press(box);
    pages.Release(box);
    EXPECT_TRUE(pages.Sheets[2]->Checked());
    EXPECT_FALSE(pages.Sheets[1]->Checked());

    TCheckPages twoHidden({"A", "B", "C"}, {0, 1});
    EXPECT_EQ(twoHidden.Control->GetTabSheet(0), twoHidden.Sheets[2]);
    EXPECT_EQ(twoHidden.Control->GetTabSheet(1), nullptr);
}

TEST(CheckPageControl, BoxClickKeepsThePageAndTogglesOnlyOnTheSameBox)
{
    TCheckPages pages({"Linienfüllung", "Inverse Füllung", "Überlagerte Linien"});
    fwktest::savePng(Picture(*pages.Control), QStringLiteral("widgets_checkpages_unchecked.png"));
    int clicks = 0;
    pages.Sheets[1]->OnClickCheck = [&](QObject* sender) {
        EXPECT_EQ(sender, pages.Sheets[1]);
        ++clicks;
    };
    const QPoint box1 = pages.BoxCentre(1);
    const QPoint box2 = pages.BoxCentre(2);

    pages.Press(box1);
    pages.Release(box1);
    EXPECT_TRUE(pages.Sheets[1]->Checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pages.Control->ActivePage(), pages.Sheets[0]);

    // Pressed on one box and released on another: neither changes.
    pages.Press(box1);
    pages.Release(box2);
    EXPECT_TRUE(pages.Sheets[1]->Checked());
    EXPECT_FALSE(pages.Sheets[2]->Checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pages.Control->ActivePage(), pages.Sheets[0]);
    fwktest::savePng(Picture(*pages.Control), QStringLiteral("widgets_checkpages_second_checked.png"));

    // The caption beside the box switches pages as usual.
    const QRect tab = pages.Control->TabBar()->tabRect(2);
    const QPoint caption(tab.right() - 8, tab.center().y());
    ASSERT_FALSE(pages.Sheets[2]->CheckBoxRect().contains(caption));
    pages.Press(caption);
    pages.Release(caption);
    EXPECT_EQ(pages.Control->ActivePage(), pages.Sheets[2]);
    EXPECT_FALSE(pages.Sheets[2]->Checked());
}

TEST(CheckPageControl, CheckCycleAndTheSheetsControls)
{
    struct TCase {
        bool AllowGrayed;
        TCheckBoxState Expected[3];
    };
    const TCase cases[] = {{true, {cbGrayed, cbChecked, cbUnchecked}}, {false, {cbChecked, cbUnchecked, cbChecked}}};
    for (const TCase& c : cases) {
        TCheckPages pages({"Schatten"});
        TCheckTabSheet* sheet = pages.Sheets[0];
        sheet->SetAllowGrayed(c.AllowGrayed);
        auto* edit = new QLineEdit(sheet);
        auto* panel = new TOrvPanel(sheet);
        auto* inPanel = new QLineEdit(panel);
        sheet->Loaded();
        EXPECT_FALSE(edit->isEnabled());
        const QPoint box = pages.BoxCentre(0);
        for (TCheckBoxState expected : c.Expected) {
            pages.Press(box);
            pages.Release(box);
            EXPECT_EQ(sheet->CheckBoxState(), expected) << c.AllowGrayed;
            // A grayed box counts as cleared.
            EXPECT_EQ(edit->isEnabled(), expected == cbChecked) << c.AllowGrayed;
            // A panel is switched through its own Enabled, which passes it on to what lies inside.
            EXPECT_EQ(panel->Enabled(), expected == cbChecked);
            EXPECT_EQ(inPanel->isEnabled(), expected == cbChecked);
        }
        if (c.AllowGrayed)
            fwktest::savePng(Picture(*pages.Control), QStringLiteral("widgets_checkpages_cycle_end.png"));
    }
}

TEST(CheckPageControl, CaptionsAndAutoEnable)
{
    TCheckPages pages({"  Linienfüllung \t", "     Fünf"});
    EXPECT_EQ(pages.Control->TabBar()->tabText(0), QStringLiteral("     Linienfüllung"));
    EXPECT_EQ(pages.Control->TabBar()->tabText(1), QStringLiteral("     Fünf"));

    TCheckTabSheet* sheet = pages.Sheets[0];
    auto* edit = new QLineEdit(sheet);
    sheet->SetChecked(true);
    sheet->SetAutoEnable(false);
    EXPECT_TRUE(edit->isEnabled());
    sheet->SetChecked(false);
    EXPECT_TRUE(edit->isEnabled());
    // Built again from its description, the sheet follows the box in any case.
    sheet->Loaded();
    EXPECT_FALSE(edit->isEnabled());
    sheet->SetAutoEnable(true);
    sheet->SetChecked(true);
    EXPECT_TRUE(edit->isEnabled());
}

TEST(MyPageControl, ActivePageHiddenTabAndChanging)
{
    TTestForm form;
    auto* control = new TMyPageControl(&form);
    control->setGeometry(10, 10, 280, 180);
    auto* a = new TMyTabSheet(control);
    a->SetCaption(QStringLiteral("Allgemein"));
    auto* b = new TMyTabSheet(control);
    b->SetCaption(QStringLiteral("Rahmen"));
    control->show();
    EXPECT_EQ(control->ActivePage(), a);
    EXPECT_TRUE(a->isVisible());

    bool allow = false;
    int changes = 0;
    control->OnChanging = [&](QObject*, bool& Allow) { Allow = allow; };
    control->OnChange = [&](QObject*) { ++changes; };
    control->TabBar()->setCurrentIndex(1);
    EXPECT_EQ(control->ActivePage(), a);
    EXPECT_EQ(control->TabIndex(), 0);
    allow = true;
    control->TabBar()->setCurrentIndex(1);
    EXPECT_EQ(control->ActivePage(), b);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(b->isVisible());

    // Hiding the active page's tab moves to the first visible one.
    b->SetTabVisible(false);
    EXPECT_EQ(control->ActivePage(), a);
    EXPECT_EQ(control->TabBar()->count(), 1);

    delete a;
    EXPECT_EQ(control->PageCount(), 1);
    EXPECT_EQ(control->ActivePage(), nullptr);
}

TEST(OrvTabControl, LeftTabClampsAndMultiLineReadsMinusOne)
{
    TLongRow row;
    ASSERT_TRUE(row.Control->TabBar()->TabsDontFit());
    EXPECT_EQ(row.Control->LeftTab(), 0);
    row.Control->SetLeftTab(100);
    const int last = row.Control->LeftTab();
    EXPECT_GT(last, 0);
    // At the right end: the last tab is fully in view.
    const QRect end = row.Control->TabBar()->tabRect(7);
    EXPECT_LE(end.right(), row.Control->width());
    fwktest::savePng(Picture(*row.Control), QStringLiteral("widgets_tabs_scrolled.png"));
    row.Control->SetLeftTab(2);
    EXPECT_EQ(row.Control->LeftTab(), 2);
    row.Control->SetLeftTab(-3);
    EXPECT_EQ(row.Control->LeftTab(), 0);
    EXPECT_EQ(row.Control->TabIndex(), 0); // scrolling never selects

    row.Control->SetMultiLine(true);
    EXPECT_EQ(row.Control->LeftTab(), -1);
    row.Control->SetLeftTab(3);
    EXPECT_EQ(row.Control->LeftTab(), -1);
}

// Tabs more than the width holds take further rows: every title whole, a click in any row opens its page and moves
// that row next to the pane, and the page keeps the room the rows leave; the check boxes follow their tabs.
TEST(MyPageControl, MultiLineRowsShowEveryTabWhole)
{
    TCheckPages pages({"Linienfüllung", "Inverse Füllung", "Überlagerte Linien", "Muster-Rahmen"});
    TOrvTabBar* bar = pages.Control->TabBar();
    const int oneRow = bar->height();
    const int page = pages.Control->DisplayRect().height();
    pages.Control->SetMultiLine(true);
    QCoreApplication::processEvents();
    ASSERT_GT(bar->height(), oneRow);
    EXPECT_EQ(pages.Control->DisplayRect().height(), page - (bar->height() - oneRow));
    EXPECT_EQ(pages.Sheets[0]->size(), pages.Control->DisplayRect().size());
    const auto rowOf = [&](int Tab) { return bar->TabRect(Tab).top() / oneRow; };
    const auto inLastRow = [&](int Tab) { return bar->TabRect(Tab).bottom() == bar->height() - 1; };
    for (int i = 0; i < 4; ++i) {
        const QRect tab = bar->TabRect(i);
        EXPECT_GE(tab.left(), 0) << i;
        EXPECT_LT(tab.right(), bar->width()) << i;
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(tab.intersects(bar->TabRect(j))) << i << " " << j;
    }
    EXPECT_TRUE(inLastRow(0));
    fwktest::savePng(Picture(*pages.Control), QStringLiteral("widgets_pages_multiline_first.png"));

    // A tab of the upper row: its page opens and its row comes down to the pane.
    int upper = 3;
    while (upper > 0 && inLastRow(upper))
        --upper;
    ASSERT_FALSE(inLastRow(upper));
    const QPoint caption(bar->TabRect(upper).right() - 8, bar->TabRect(upper).center().y());
    pages.Press(caption);
    pages.Release(caption);
    EXPECT_EQ(pages.Control->ActivePage(), pages.Sheets[size_t(upper)]);
    EXPECT_TRUE(inLastRow(upper));
    EXPECT_FALSE(inLastRow(0));
    EXPECT_EQ(bar->TabAt(bar->TabRect(0).center()), 0);
    EXPECT_EQ(rowOf(0), 0);
    fwktest::savePng(Picture(*pages.Control), QStringLiteral("widgets_pages_multiline_other_row.png"));

    // The box of a tab in the other row toggles that tab's sheet.
    const QPoint box = pages.BoxCentre(0);
    EXPECT_TRUE(bar->TabRect(0).contains(box));
    pages.Press(box);
    pages.Release(box);
    EXPECT_TRUE(pages.Sheets[0]->Checked());
    EXPECT_EQ(pages.Control->ActivePage(), pages.Sheets[size_t(upper)]);

    // Wide enough, the tabs share one row again.
    pages.Control->resize(700, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), oneRow);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->TabRect(i).top(), 0) << i;
}

TEST(OrvTabControl, WheelScrollsTheRowOnlyWhenItDoesNotFit)
{
    TLongRow row;
    const QPoint overRow(20, row.Control->TabBar()->height() / 2);
    const QPoint below(20, row.Control->height() - 10);

    EXPECT_TRUE(row.Wheel(overRow, -120));
    EXPECT_EQ(row.Control->LeftTab(), 1);
    EXPECT_TRUE(row.Wheel(overRow, -120));
    EXPECT_EQ(row.Control->LeftTab(), 2);
    EXPECT_TRUE(row.Wheel(overRow, 120));
    EXPECT_EQ(row.Control->LeftTab(), 1);
    // Below the row: used up, nothing scrolls.
    EXPECT_TRUE(row.Wheel(below, -120));
    EXPECT_EQ(row.Control->LeftTab(), 1);
    EXPECT_EQ(row.Control->TabIndex(), 0);
    for (int i = 0; i < 3; ++i)
        row.Wheel(overRow, 120);
    EXPECT_EQ(row.Control->LeftTab(), 0); // no wrap

    // A row that fits leaves the wheel to others.
    TLongRow shortRow(2);
    ASSERT_FALSE(shortRow.Control->TabBar()->TabsDontFit());
    EXPECT_FALSE(shortRow.Wheel(QPoint(20, 8), -120));
    EXPECT_EQ(shortRow.Control->LeftTab(), 0);
}

TEST(OrvTabControl, HintTabsAndFonts)
{
    TLongRow row(3);
    EXPECT_EQ(row.Control->HintTabAt(QPoint(5, 5)), -2); // no hint handler
    row.Control->setToolTip(QStringLiteral("Seiten"));
    row.Control->OnGetTabHint = [](QWidget*, int index, QString& hint) { hint = QStringLiteral("Tab %1").arg(index); };
    const QRect second = row.Control->TabBar()->tabRect(1);
    EXPECT_EQ(row.Control->HintAt(second.center()), QStringLiteral("Tab 1"));
    EXPECT_EQ(row.Control->LastHintTab(), 1);
    EXPECT_EQ(row.Control->HintAt(QPoint(5, -3)), QString());
    EXPECT_EQ(row.Control->HintAt(QPoint(5, row.Control->height() - 5)), QStringLiteral("Seiten"));

    TLongRow longRow;
    longRow.Control->OnGetTabHint = row.Control->OnGetTabHint;
    EXPECT_EQ(longRow.Control->HintTabAt(QPoint(longRow.Control->width() - 20, 8)), -1); // over the arrows

    // A font handler changes one tab.
    std::vector<int> asked;
    row.Control->OnGetTabFont = [&](QWidget*, int index, QFont& font) {
        asked.push_back(index);
        font.setBold(index == 1);
    };
    Picture(*row.Control);
    EXPECT_EQ(asked.size(), 3u);
}

TEST(TabControls, ImageHeightAndTheFourSides)
{
    TTestForm form;
    TCustomImageList images(16, 16);
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::darkGreen);
    images.Add(glyph);

    static constexpr TTabPosition sides[] = {tpTop, tpBottom, tpLeft, tpRight};
    static const char* const names[] = {"top", "bottom", "left", "right"};
    for (TTabPosition side : sides) {
        auto* control = new TMyPageControl(&form);
        // Tall enough on the sides for the three captions.
        control->setGeometry(0, 0, 260, side == tpLeft || side == tpRight ? 280 : 160);
        for (const char* caption : {"Allgemein", "Rahmen", "Schatten"}) {
            auto* sheet = new TMyTabSheet(control);
            sheet->SetCaption(QString::fromUtf8(caption));
            sheet->SetImageIndex(caption[0] == 'R' ? 0 : -1);
        }
        control->SetTabPosition(side);
        control->show();
        // The pane begins where the row ends.
        const QRect bar = control->TabBar()->geometry();
        const QRect display = control->DisplayRect();
        EXPECT_FALSE(display.intersects(bar.adjusted(2, 2, -2, -2))) << side;
        fwktest::savePng(Picture(*control), QStringLiteral("widgets_tabs_%1.png").arg(names[side]));
        if (side == tpTop) {
            const int automatic = control->TabBar()->tabRect(1).height();
            control->SetImages(&images);
            EXPECT_EQ(control->TabBar()->tabRect(1).height(), 24);
            fwktest::savePng(Picture(*control), QStringLiteral("widgets_tabs_images.png"));
            control->SetImages(nullptr);
            EXPECT_EQ(control->TabBar()->tabRect(1).height(), automatic);
            control->SetShowBorder(false);
            fwktest::savePng(Picture(*control), QStringLiteral("widgets_tabs_no_border.png"));
        }
        delete control;
    }
}
