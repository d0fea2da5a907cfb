// Tests of the record pager: which buttons show for a page count, width and page, and how pages change.
#include "printui/pager.h"

#include "foundation/systemservices.h"
#include "tests/common/test_support.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

// Lays out a TPager for given page counts, widths and screen resolutions and checks what it then
// shows and does. The table test reads the visible controls into this plain record and compares it
// with the expected one field by field. The other tests check the button width, the number of
// OnChange calls, the page reached by clicks, and the height at which the numbers are drawn. Page
// indexes count from 0 while captions count from 1, so index 12 is shown as "[13]".
struct TPagerView {
    bool First, Prev, Next, Last;
    bool FirstEnabled, NextEnabled;
    QString Pages;    // shown page buttons and the label in brackets, left to right: "1 [2] 3"
    QString LeftHint; // empty: no left ellipsis
    int LeftTarget;
    QString RightHint;
    int RightTarget;
};

// What a user sees in the pager, read left to right.
TPagerView viewOf(const TPager& Pager)
{
    // The braces zero every field, so a hidden ellipsis leaves an empty hint and target 0, as the
    // table writes it.
    TPagerView v{};
    v.First = Pager.BtnFirst()->isVisible();
    v.Prev = Pager.BtnPrev()->isVisible();
    v.Next = Pager.BtnNext()->isVisible();
    v.Last = Pager.BtnLast()->isVisible();
    // True only when both buttons of the pair are enabled; a false does not tell which of the two
    // is disabled.
    v.FirstEnabled = Pager.BtnFirst()->isEnabled() && Pager.BtnPrev()->isEnabled();
    v.NextEnabled = Pager.BtnNext()->isEnabled() && Pager.BtnLast()->isEnabled();
    // Each shown control is kept with its x position and sorted by it. The text therefore follows
    // the screen and not the slot numbers, and the current page's label falls into its place among
    // the buttons.
    std::vector<std::pair<int, QString>> shown;
    for (int i = 0; i < TPager::MaxPageButtons; ++i)
        if (Pager.PageBtn(i)->isVisible())
            shown.emplace_back(Pager.PageBtn(i)->x(), Pager.PageBtn(i)->Caption());
    if (Pager.Current()->isVisible())
        shown.emplace_back(Pager.Current()->x(), QStringLiteral("[%1]").arg(Pager.Current()->text()));
    std::sort(shown.begin(), shown.end());
    QStringList texts;
    for (const auto& slot : shown)
        texts << slot.second;
    v.Pages = texts.join(u' ');
    if (Pager.BtnEllipsisL()->isVisible()) {
        v.LeftHint = Pager.BtnEllipsisL()->toolTip();
        v.LeftTarget = Pager.Target(Pager.BtnEllipsisL());
    }
    if (Pager.BtnEllipsisR()->isVisible()) {
        v.RightHint = Pager.BtnEllipsisR()->toolTip();
        v.RightTarget = Pager.Target(Pager.BtnEllipsisR());
    }
    return v;
}

} // namespace

TEST(Pager, ButtonsForPagesWidthAndIndex)
{
    struct TCase {
        int Pages, Width, Index;
        TPagerView View;
    };
    const QString e = QString();
    // The expected targets are zero-based and lie half a range past its first page: "10…17" starts
    // at index 9 and holds 8 pages, so 9 + 8 / 2 = 13, and "1…9" gives 0 + 9 / 2 = 4. At index 12
    // both hints include the outermost page that has a button, 9 and 16.
    const TCase cases[] = {
        {0, 500, 0, {false, false, false, false, false, false, "", e, 0, e, 0}},
        {1, 500, 0, {false, false, false, false, false, false, "", e, 0, e, 0}},
        {2, 500, 0, {false, true, true, false, false, true, "[1] 2", e, 0, e, 0}},
        {2, 500, 1, {false, true, true, false, true, false, "1 [2]", e, 0, e, 0}},
        {5, 500, 2, {true, true, true, true, true, true, "1 2 [3] 4 5", e, 0, e, 0}},
        {25, 500, 0, {true, true, true, true, false, true, "[1] 2 3 4 5 6 7 8 9", e, 0, "10\u202617", 13}},
        {25,
         500,
         12,
         {true, true, true, true, true, true, "9 10 11 12 [13] 14 15 16", "1\u20269", 4, "16\u202623", 19}},
        {25, 500, 24, {true, true, true, true, true, false, "17 18 19 20 21 22 23 24 [25]", "9\u202616", 12, e, 0}},
        // Room for six shown only: (300 - 4 × 30) div 30.
        {25, 300, 0, {true, true, true, true, false, true, "[1] 2 3 4 5", e, 0, "6\u20269", 7}},
        // Room for fewer than three: the current page and its neighbours as far as they fit, no ellipsis.
        {25, 160, 12, {true, true, true, true, true, true, "[13]", e, 0, e, 0}},
        {25, 200, 12, {true, true, true, true, true, true, "[13] 14", e, 0, e, 0}},
        {25, 200, 24, {true, true, true, true, true, false, "24 [25]", e, 0, e, 0}},
        {25, 130, 3, {true, true, true, true, true, true, "[4]", e, 0, e, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 pages, %2 px, page %3").arg(c.Pages).arg(c.Width).arg(c.Index).toStdString());
        TPager pager;
        pager.resize(c.Width, 30);
        pager.SetPages(c.Pages);
        // Has to follow SetPages, since a new page count goes back to the first page and would
        // drop the index.
        pager.SetPageIndex(c.Index);
        // A child of a window that is not shown reports isVisible() as false, so without this the
        // record would come out with every control hidden.
        pager.show();
        const TPagerView v = viewOf(pager);
        EXPECT_EQ(v.First, c.View.First);
        EXPECT_EQ(v.Prev, c.View.Prev);
        EXPECT_EQ(v.Next, c.View.Next);
        EXPECT_EQ(v.Last, c.View.Last);
        // For 0 or 1 pages the buttons are expected to be hidden, and the enabled values in those
        // rows are not compared.
        if (c.Pages > 1) {
            EXPECT_EQ(v.FirstEnabled, c.View.FirstEnabled);
            EXPECT_EQ(v.NextEnabled, c.View.NextEnabled);
        }
        EXPECT_EQ(v.Pages, c.View.Pages);
        EXPECT_EQ(v.LeftHint, c.View.LeftHint);
        EXPECT_EQ(v.RightHint, c.View.RightHint);
        // A target counts only where an ellipsis is expected; the 0 in the other rows merely fills
        // the field.
        if (!c.View.LeftHint.isEmpty()) {
            EXPECT_EQ(v.LeftTarget, c.View.LeftTarget);
        }
        if (!c.View.RightHint.isEmpty()) {
            EXPECT_EQ(v.RightTarget, c.View.RightTarget);
        }
        // No two shown controls overlap.
        std::vector<std::pair<int, int>> spans;
        for (const QWidget* w : pager.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                spans.emplace_back(w->x(), w->x() + w->width());
        std::sort(spans.begin(), spans.end());
        // Once sorted by left edge, comparing neighbours is enough. The second number is the first
        // column after the control, so controls that touch pass: 0 to 30 may be followed by 30 to
        // 60.
        for (size_t i = 1; i < spans.size(); ++i)
            EXPECT_LE(spans[i - 1].second, spans[i].first) << i;
        if (c.Pages == 25 && c.Width == 200 && c.Index == 12) {
            QTest::qWait(10);
            EXPECT_TRUE(fwktest::savePng(pager.grab().toImage(), QStringLiteral("pager-25-12-narrow.png")));
        }
        if (c.Pages == 25 && c.Index == 12 && c.Width == 500) {
            QTest::qWait(10);
            EXPECT_TRUE(fwktest::savePng(pager.grab().toImage(), QStringLiteral("pager-25-12.png")));
        }
    }
}

TEST(Pager, ButtonWidthGrowsWithThePageCountAndTheDpi)
{
    struct TCase {
        int Pages, Dpi, Width;
    };
    // The resolution is shared by the whole program, so the old value is set again at the end for
    // the tests that follow.
    const int saved = ScreenDpi();
    // Each digit beyond two adds 4 px at 96 dpi: 30, 34, 38. At 144 dpi the widths are one and a
    // half times as large: 34 becomes 51 and 38 becomes 57.
    for (const TCase c : {TCase{99, 96, 30}, TCase{150, 96, 34}, TCase{1500, 96, 38}, TCase{150, 144, 51},
                          TCase{1500, 144, 57}, TCase{1, 144, 45}}) {
        SetScreenDpi(c.Dpi);
        TPager pager;
        pager.resize(800, 30);
        pager.SetPages(c.Pages);
        EXPECT_EQ(pager.BtnWidth(), c.Width) << c.Pages << " pages at " << c.Dpi << " dpi";
        if (c.Pages > 1) {
            EXPECT_EQ(pager.PageBtn(1)->width(), c.Width);
            EXPECT_EQ(pager.Current()->width(), c.Width);
        }
    }
    SetScreenDpi(saved);
}

TEST(Pager, PageCountAndIndexChanges)
{
    TPager pager;
    pager.resize(500, 30);
    int changes = 0;
    pager.OnChange = [&](QObject*) { ++changes; };
    pager.SetPages(25);
    // Setting a new page count is reported by itself, before any page has been chosen.
    EXPECT_EQ(changes, 1);
    pager.SetPageIndex(7);
    EXPECT_EQ(changes, 2);
    // The same count keeps the page and says nothing.
    pager.SetPages(25);
    EXPECT_EQ(pager.PageIndex(), 7);
    EXPECT_EQ(changes, 2);
    // A new one starts at the first page, once.
    pager.SetPages(30);
    EXPECT_EQ(pager.PageIndex(), 0);
    EXPECT_EQ(changes, 3);
    // An index outside the range is clamped: with 30 pages, 99 becomes 29 and -3 becomes 0. Both
    // moves are reported, which takes the count from 3 to 5; setting 0 again changes nothing and
    // is silent.
    pager.SetPageIndex(99);
    EXPECT_EQ(pager.PageIndex(), 29);
    pager.SetPageIndex(-3);
    EXPECT_EQ(pager.PageIndex(), 0);
    EXPECT_EQ(changes, 5);
    pager.SetPageIndex(0);
    EXPECT_EQ(changes, 5);

    // Clicks: last, previous, a page button, an ellipsis.
    pager.show();
    QTest::mouseClick(pager.BtnLast(), Qt::LeftButton);
    EXPECT_EQ(pager.PageIndex(), 29);
    QTest::mouseClick(pager.BtnPrev(), Qt::LeftButton);
    EXPECT_EQ(pager.PageIndex(), 28);
    QTest::mouseClick(pager.BtnEllipsisL(), Qt::LeftButton);
    // The exact page is left open here, only that the left ellipsis leads backwards; the table
    // test pins the targets.
    const int jumped = pager.PageIndex();
    EXPECT_LT(jumped, 28);
    // The button is looked up by its caption, because the page a slot stands for changes with the
    // layout.
    for (int i = 0; i < TPager::MaxPageButtons; ++i)
        if (pager.PageBtn(i)->isVisible() && pager.PageBtn(i)->Caption() == QStringLiteral("1")) {
            // The click moves the page and may give the slots new captions, so the loop has to
            // stop here or it could click a second time.
            QTest::mouseClick(pager.PageBtn(i), Qt::LeftButton);
            break;
        }
    // Page 1 is taken to have a button when the jump ended below index 6, and the click then leads
    // to index 0. From 6 on, no button "1" is expected and the page must be unchanged.
    EXPECT_EQ(pager.PageIndex(), jumped < 6 ? 0 : jumped);
    QTest::mouseClick(pager.BtnFirst(), Qt::LeftButton);
    EXPECT_EQ(pager.PageIndex(), 0);
    QTest::mouseClick(pager.BtnNext(), Qt::LeftButton);
    EXPECT_EQ(pager.PageIndex(), 1);
}

// The current page's number stands on the same line as its neighbours' numbers.
TEST(Pager, CurrentPageNumberStandsInLineWithThePageButtons)
{
    TPager pager;
    pager.resize(500, 30);
    pager.SetPages(25);
    pager.SetPageIndex(12);
    pager.show();
    QTest::qWait(10);
    const QImage shot = pager.grab().toImage().convertToFormat(QImage::Format_RGB32);
    fwktest::savePng(shot, QStringLiteral("pager-current-line.png"));
    // Rows holding ink of the control's number: dark grey for page buttons, the highlight colour for the label.
    const auto inkRows = [&shot](const QWidget* w) {
        // Both stay -1 when no dark pixel is found, so a blank control gives the pair (-1, -1).
        int top = -1, bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = w->x(); x < w->x() + w->width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The limit has to lie above the lightness of both number colours and below that
                // of the background, otherwise whole rows would count as ink or none would.
                if (c.lightness() < 140) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    // One dark pixel settles the row, so only the inner loop ends and the search
                    // goes on one row down.
                    break;
                }
            }
        return std::pair(top, bottom);
    };
    const std::pair current = inkRows(pager.Current());
    // Without this check a picture with no numbers at all would pass, since (-1, -1) equals (-1,
    // -1).
    ASSERT_GE(current.first, 0);
    int compared = 0;
    for (int i = 0; i < TPager::MaxPageButtons; ++i)
        if (pager.PageBtn(i)->isVisible()) {
            SCOPED_TRACE(pager.PageBtn(i)->Caption().toStdString());
            EXPECT_EQ(inkRows(pager.PageBtn(i)), current);
            ++compared;
        }
    // Guards against a loop that found hardly any visible buttons and so compared next to nothing.
    EXPECT_GE(compared, 6);
}
