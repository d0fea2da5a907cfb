// Sheet view: the sheet laid out in the window, conversions, setters, dropped files, inverting outlines, print area.
#include "printui/layoutwindow.h"
#include "printui/preview.h"

#include "tests/common/test_support.h"
#include "tests/platform/fake_printer.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace {

// Qt hands drops only to the widget that took the drag: the test plays the drop message itself.
class DropTarget : public TPreview {
public:
    using TPreview::dropEvent;
};

// A 210 × 297 mm sheet in a 200 × 108 window at zoom 100, sheet units of a tenth of a millimetre.
struct PreviewTest : ::testing::Test {
    fakeprinter::TProgramPrinter printer;
    DropTarget view;

    void SetUp() override
    {
        view.SetPrinterPage(false);
        view.resize(200, 108);
        view.SetUserSize(297, 210, 0, 0);
        view.SetPrintScale(10);
    }
};

void dropFiles(DropTarget& View, const QStringList& Files, QPoint At)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : Files)
        urls.append(QUrl::fromLocalFile(f));
    data.setUrls(urls);
    QDropEvent drop(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    View.dropEvent(&drop);
}

} // namespace

TEST_F(PreviewTest, SheetFittedAndCentredInTheWindow)
{
    EXPECT_NEAR(view.Dy(), 100, 0.01);
    EXPECT_NEAR(view.Dx(), 70.71, 0.01);
    EXPECT_EQ(view.SheetRect(), (TRect{65, 4, 136, 104}));
    EXPECT_EQ(view.PrintRect(), (TRect{65, 4, 136, 104}));
    EXPECT_EQ(view.MouseXToMM(75), 297);
    EXPECT_EQ(view.MouseYToMM(4), 0);
    EXPECT_EQ(view.MouseYToMM(104), 2970);

    // The mapping puts sheet units where the conversions say.
    const QPointF corner = view.Mapping().map(QPointF(2100, 2970));
    EXPECT_NEAR(corner.x(), 136, 0.5);
    EXPECT_NEAR(corner.y(), 104, 0.5);
    // Turned by a rotation rectangle: its corner lands on the window origin's place and the origin on the corner.
    const TRect rot{0, 0, 1000, 500};
    const QTransform turned = view.Mapping(&rot);
    EXPECT_NEAR(turned.map(QPointF(0, 0)).x(), view.Mapping().map(QPointF(1000, 500)).x(), 0.6);
    EXPECT_NEAR(turned.map(QPointF(1000, 500)).y(), view.Mapping().map(QPointF(0, 0)).y(), 0.6);

    // A window 8 high takes nothing new.
    view.resize(200, 8);
    view.Relayout();
    EXPECT_EQ(view.SheetRect(), (TRect{65, 4, 136, 104}));
    EXPECT_NEAR(view.Dy(), 100, 0.01);

    // A zoom beyond the window: the sheet starts at the window's edge and is cut to it.
    view.resize(200, 108);
    view.Relayout();
    view.SetZoom(400);
    EXPECT_EQ(view.SheetRect(), (TRect{0, 0, 200, 108}));
}

TEST_F(PreviewTest, SettersClampAndPrinterPageNeedsAPrinter)
{
    struct Case {
        int Set;
        int Expected;
    };
    for (const Case c : {Case{30, 50}, Case{50, 50}, Case{51, 51}, Case{1000, 1000}}) {
        view.SetZoom(c.Set);
        EXPECT_EQ(view.Zoom(), c.Expected) << c.Set;
    }
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{7, 7}}) {
        view.SetUserWidth(c.Set);
        EXPECT_EQ(view.UserWidth(), c.Expected) << c.Set;
    }
    view.SetUserHeight(-1);
    EXPECT_EQ(view.UserHeight(), 1);

    // With the fake A4 printer the page comes from the printer.
    view.SetPrinterPage(true);
    EXPECT_TRUE(view.PrinterPage());
    EXPECT_EQ(view.PageWidth(), 210);
    EXPECT_EQ(view.PageHeight(), 297);

    // A print system without printers: the value stays False.
    TPreview other;
    other.SetPrinterPage(false);
    OrvPrinters::SetProgramPrinter(fakeprinter::MakePrinter({}, QString()).Printer);
    other.SetPrinterPage(true);
    EXPECT_FALSE(other.PrinterPage());
    TPreview fresh;
    EXPECT_FALSE(fresh.PrinterPage());
}

// A view made without the printer page (the main window's) lays out the user's sheet from the start, printer or not;
// it can still be switched to the printer's page.
TEST_F(PreviewTest, AViewMadeWithoutThePrinterPageShowsTheUsersSheet)
{
    TPreview own(nullptr, false);
    EXPECT_FALSE(own.PrinterPage());
    own.resize(200, 108);
    own.SetUserSize(140, 220, 0, 0);
    EXPECT_EQ(own.PageWidth(), 220);
    EXPECT_EQ(own.PageHeight(), 140);
    own.SetPrinterPage(true);
    EXPECT_TRUE(own.PrinterPage());
    EXPECT_EQ(own.PageWidth(), 210);
    EXPECT_EQ(own.PageHeight(), 297);
    TLayoutWindow window(nullptr, false);
    EXPECT_FALSE(window.Preview()->PrinterPage());
    TLayoutWindow usual;
    EXPECT_TRUE(usual.Preview()->PrinterPage());
}

TEST_F(PreviewTest, DroppedFilesReportTheSheetPositionUnlessRefused)
{
    view.SetAcceptFiles(true);
    EXPECT_TRUE(view.acceptDrops());
    QStringList accepted, dropped;
    TPoint at{-1, -1};
    bool refuse = true;
    view.OnAcceptFiles = [&](QObject* sender, const QStringList& files, bool& accept) {
        EXPECT_EQ(sender, &view);
        accepted = files;
        accept = !refuse;
    };
    view.OnDropFiles = [&](QObject*, const QStringList& files, const TPoint& pos) {
        dropped = files;
        at = pos;
    };
    const QStringList files{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.jpg")};
    dropFiles(view, files, QPoint(75, 54));
    EXPECT_EQ(accepted, files);
    EXPECT_TRUE(dropped.isEmpty()) << "a refused drop raises nothing";

    refuse = false;
    dropFiles(view, files, QPoint(75, 54));
    EXPECT_EQ(dropped, files);
    EXPECT_EQ(at, (TPoint{view.MouseXToMM(75), view.MouseYToMM(54)}));

    view.SetRawMousePos(true);
    dropFiles(view, files, QPoint(75, 54));
    EXPECT_EQ(at, (TPoint{75, 54}));
}

TEST_F(PreviewTest, SelectAndFocusOutlinesTwiceLeaveTheBufferAsItWas)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    const QImage before = view.Frame().copy();
    view.DrawSelectRect(200, 300, 1500, 2000);
    const QImage once = view.Frame().copy();
    EXPECT_NE(once, before);
    view.DrawSelectRect(TRect{200, 300, 1500, 2000});
    EXPECT_EQ(view.Frame(), before);

    const TRect rot{0, 0, 2100, 2970};
    view.DrawFocusRect(TRect{100, 100, 800, 900}, &rot);
    EXPECT_NE(view.Frame(), before);
    view.DrawFocusRect(TRect{100, 100, 800, 900}, &rot);
    EXPECT_EQ(view.Frame(), before);
}

// A shown view's buffer for a new size is made beside the rest of the window; the first use gets it at the size the
// window has then, in the control's colour, and the paint shows the sheet in it.
TEST_F(PreviewTest, AShownViewsBufferFollowsEachResizeAtItsFirstUse)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    const QColor window = view.palette().color(QPalette::Window);
    const qreal dpr = view.devicePixelRatioF();
    const auto pixels = [&](int W, int H) { return QSize(int(std::ceil(W * dpr)), int(std::ceil(H * dpr))); };

    view.resize(300, 160);
    const QImage frame = view.Frame().copy();
    EXPECT_EQ(frame.size(), pixels(300, 160));
    EXPECT_EQ(frame.pixelColor(1, 1), window);
    EXPECT_EQ(frame.pixelColor(frame.width() - 1, frame.height() - 1), window);

    // Two sizes before any use: the buffer has the last.
    view.resize(240, 130);
    view.resize(260, 150);
    view.repaint();
    const QImage painted = view.Frame().copy();
    ASSERT_EQ(painted.size(), pixels(260, 150));
    fwktest::savePng(painted, QStringLiteral("sheetview-resized.png"));
    const TRect sheet = view.SheetRect();
    EXPECT_EQ(sheet.Bottom - sheet.Top, 142);
    EXPECT_EQ(painted.pixelColor(QPoint((sheet.Left + sheet.Right) / 2, 75) * dpr), QColor(Qt::white));
    EXPECT_EQ(painted.pixelColor(2, 2), window);
    EXPECT_EQ(painted.pixelColor(painted.width() - 2, painted.height() / 2), window);
}

TEST_F(PreviewTest, PrintRectShowsHatchedMarginAndSheetColourInside)
{
    view.resize(420, 600);
    view.SetUserSize(297, 210, 20, 30);
    view.SetShowPrintRect(true);
    view.SetSheetColor(QColor(255, 255, 200));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    const QImage frame = view.Frame().copy();
    fwktest::savePng(frame, QStringLiteral("sheetview-printrect.png"));

    const TRect sheet = view.SheetRect(), print = view.PrintRect();
    ASSERT_GT(print.Left, sheet.Left + 5);
    ASSERT_GT(print.Top, sheet.Top + 5);
    // Inside the printable area: the sheet colour everywhere probed.
    for (const QPoint p : {QPoint(print.Left + 3, print.Top + 3), QPoint((print.Left + print.Right) / 2, 300),
                           QPoint(print.Right - 3, print.Bottom - 3)})
        EXPECT_EQ(frame.pixel(p), qRgb(255, 255, 200)) << p.x() << "," << p.y();
    // In the margin: red hatch lines on white, no sheet colour.
    int red = 0, white = 0;
    for (int y = sheet.Top + 1; y < print.Top - 1; ++y)
        for (int x = sheet.Left + 1; x < sheet.Right - 1; ++x) {
            const QRgb c = frame.pixel(x, y);
            red += c == qRgb(255, 0, 0);
            white += c == qRgb(255, 255, 255);
            EXPECT_NE(c, qRgb(255, 255, 200));
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, red);
    // Outside the sheet the control's colour.
    EXPECT_EQ(frame.pixelColor(2, 2), view.palette().color(QPalette::Window));
}
