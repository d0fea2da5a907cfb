// Tests of the progress bar and the progress line: ranges, marquee, percentages, the line's segments and colours.
#include "widgets/extprogressbar.h"
#include "widgets/progressline.h"

#include "foundation/errors.h"
#include "widgets/processmessages.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace {

TEST(ProgressBar, RangeErrorsNameTheClass)
{
    TExtProgressBar bar;
    EXPECT_EQ(bar.width(), 150);
    bar.SetMax(40);
    try {
        bar.SetMin(50);
        ADD_FAILURE();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Eigenschaft TExtProgressBar außerhalb des zulässigen Bereichs"));
    }
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 40);
    bar.SetPosition(40);
    EXPECT_EQ(bar.Position(), 40);
    bar.SetPosition(99);
    EXPECT_EQ(bar.Position(), 40);
    bar.SetRange(0, 100);
    bar.SetPosition(95);
    bar.StepIt(); // past the maximum it starts over
    EXPECT_EQ(bar.Position(), 5);
    bar.StepBy(-20);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(ProgressBar, MarqueeRunsOnTheGuiThreadAndTextIsDrawnOver)
{
    TExtProgressBar bar;
    bar.resize(202, 20);
    bar.SetMarquee(true);
    EXPECT_FALSE(bar.MarqueeRunning());
    bar.SetAnimateMarquee(true);
    EXPECT_TRUE(bar.MarqueeRunning());
    // The block (a quarter of the 200-pixel track) starts whole at the left end: the first frame shows it.
    EXPECT_EQ(bar.MarqueePos(), 0);
    const QImage first = bar.grab().toImage();
    EXPECT_EQ(first.pixelColor(1, 10), QColor(0, 0x80, 0));
    EXPECT_EQ(first.pixelColor(1 + 49, 10), QColor(0, 0x80, 0));
    EXPECT_NE(first.pixelColor(1 + 50, 10), QColor(0, 0x80, 0));
    // It moves one pixel per step to the right end and re-enters from the left.
    for (int i = 0; i < 200; ++i)
        bar.MarqueeStep();
    EXPECT_EQ(bar.MarqueePos(), 200);
    bar.MarqueeStep();
    EXPECT_EQ(bar.MarqueePos(), -50);
    for (int i = 0; i < 70; ++i)
        bar.MarqueeStep();
    EXPECT_EQ(bar.MarqueePos(), 20);
    const QImage marquee = bar.grab().toImage();
    EXPECT_EQ(marquee.pixelColor(1 + 20 + 25, 10), QColor(0, 0x80, 0));
    EXPECT_NE(marquee.pixelColor(1 + 20 + 60, 10), QColor(0, 0x80, 0));
    bar.SetMarquee(false);
    EXPECT_FALSE(bar.MarqueeRunning());

    bar.SetSmooth(true);
    bar.SetPosition(50);
    bar.SetText(QStringLiteral("50 %"));
    bar.SetState(pbsError);
    const QImage picture = bar.grab().toImage();
    fwktest::savePng(picture, QStringLiteral("widgets_progressbar.png"));
    EXPECT_GT(picture.pixelColor(10, 10).red(), 180);                // the error state's red
    EXPECT_EQ(picture.pixelColor(150, 3), QColor(0xF0, 0xF0, 0xF0)); // the undone part
    int dark = 0;
    for (int x = 80; x < 120; ++x)
        dark += picture.pixelColor(x, 10).lightness() < 90 ? 1 : 0;
    EXPECT_GT(dark, 2); // the text's ink
}

TEST(ProgressLine, RelativePositionRoundsHalfToEven)
{
    TProgressLine line;
    line.InitLine(8, false, false);
    EXPECT_EQ(line.Max(), 8);
    struct TCase {
        int Pos, Rel;
    };
    // 1/8 = 12.5 % and 3/8 = 37.5 %, 5/8 = 62.5 %: halves go to the even neighbour.
    const TCase cases[] = {{0, 0}, {1, 12}, {3, 38}, {5, 62}, {8, 100}, {12, 100}, {-3, 0}};
    for (const TCase& c : cases) {
        line.PaintLine(c.Pos);
        EXPECT_EQ(line.RelPos(), c.Rel) << c.Pos;
    }
    line.InitLine(0, false, false);
    EXPECT_EQ(line.Max(), 1);
}

TEST(ProgressLine, DrivesTheStatusBarAndRepaintsOnlyOnPercentChanges)
{
    TExtProgressBar bar;
    bar.show();
    SetStatusProgressBar(&bar);
    TProgressLine line;
    line.InitLine(500, false, true);
    int changes = 0;
    int last = bar.Position();
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_FALSE(bar.Marquee());
    for (int i = 0; i < 500; ++i) {
        line.OneStep();
        if (bar.Position() != last) {
            ++changes;
            last = bar.Position();
        }
    }
    EXPECT_EQ(bar.Position(), 100);
    EXPECT_LE(changes, 100);
    line.OneStep(); // past the maximum nothing happens
    EXPECT_EQ(line.AbsPos(), 500);

    line.InitLine(50, false, true);
    for (int i = 0; i < 25; ++i)
        line.OneStep();
    EXPECT_EQ(bar.Position(), 50);
    line.SetText(QStringLiteral("Lade ..."));
    EXPECT_EQ(bar.Text(), QStringLiteral("Lade ..."));

    // Endless work runs the bar's marquee; the end leaves the bar visible at 0.
    line.InitLine(false, true);
    EXPECT_TRUE(bar.Marquee());
    EXPECT_TRUE(bar.AnimateMarquee());
    line.RemoveLine();
    EXPECT_FALSE(bar.Marquee());
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_TRUE(bar.isVisible());
    SetStatusProgressBar(nullptr);
}

// A 400-pixel window with a plain light blue background.
struct TTarget {
    TTarget()
    {
        window.resize(400, 60);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(200, 220, 255));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.show();
    }
    QColor At(int x, int y) { return window.grab().toImage().pixelColor(x, y); }
    QWidget window;
};

TEST(ProgressLine, CountedLineOnAWindow)
{
    TTarget target;
    TProgressLine line;
    line.InitLine(10, &target.window, false);
    EXPECT_EQ(line.OldColor(), QColor(200, 220, 255)); // sampled from the window
    line.PaintLine(5);
    const QImage half = target.window.grab().toImage();
    fwktest::savePng(half, QStringLiteral("widgets_progressline_counted.png"));
    for (int y : {0, 1}) {
        EXPECT_EQ(half.pixelColor(10, y), QColor(255, 0, 0)) << y;
        EXPECT_EQ(half.pixelColor(199, y), QColor(255, 0, 0)) << y;
        EXPECT_EQ(half.pixelColor(200, y), QColor(200, 220, 255)) << y;
    }
    EXPECT_EQ(half.pixelColor(10, 2), QColor(200, 220, 255)); // two pixels high
    // Going back erases before drawing the shorter line.
    line.PaintLine(2);
    EXPECT_EQ(target.At(100, 0), QColor(200, 220, 255));
    EXPECT_EQ(target.At(79, 1), QColor(255, 0, 0));
    line.SetColor(0x00FF00);
    EXPECT_EQ(target.At(40, 0), QColor(0, 255, 0));
    // A new maximum erases the line and draws it again at the new share (2 of 4 = 50 %).
    line.SetMax(4);
    EXPECT_EQ(target.At(199, 0), QColor(0, 255, 0));
    EXPECT_EQ(target.At(200, 0), QColor(200, 220, 255));
    line.SetMax(0); // at least 1
    EXPECT_EQ(line.Max(), 1);
}

// Readers move the line through the status window's service with their stream position: the same line moves.
TEST(ProgressLine, ReadersPositionThroughTheServiceMovesTheLine)
{
    TTarget target;
    TProgressLine line;
    line.InitLine(10, &target.window, false);
    TProgressService& service = line;
    service.PaintLine(qint64(5));
    EXPECT_EQ(line.AbsPos(), 5);
    EXPECT_EQ(target.At(199, 0), QColor(255, 0, 0));
    service.PaintLine(qint64(1) << 40); // beyond int: held at the end, no wrap to a negative position
    EXPECT_GE(line.AbsPos(), 10);
    line.RemoveLine();
    EXPECT_EQ(line.Overlay(), nullptr);
    EXPECT_EQ(target.At(40, 0), QColor(200, 220, 255));
}

TEST(ProgressLine, EndlessBlockWrapsAround)
{
    TTarget target;
    TProgressLine line;
    line.InitLine(&target.window, false);
    for (int i = 0; i < 50; ++i)
        line.OneStep();
    // Block 80 pixels, step 8.
    EXPECT_EQ(line.PosE(), 400);
    EXPECT_EQ(line.PosS(), 320);
    line.OneStep();
    EXPECT_EQ(line.PosE(), 8);   // the front wraps to the left
    EXPECT_EQ(line.PosS(), 328); // while the tail finishes on the right
    const QImage wrapped = target.window.grab().toImage();
    fwktest::savePng(wrapped, QStringLiteral("widgets_progressline_endless.png"));
    EXPECT_EQ(wrapped.pixelColor(4, 0), QColor(255, 0, 0));
    EXPECT_EQ(wrapped.pixelColor(100, 1), QColor(200, 220, 255));
    EXPECT_EQ(wrapped.pixelColor(390, 1), QColor(255, 0, 0));
    for (int i = 0; i < 9; ++i)
        line.OneStep();
    EXPECT_EQ(line.PosE(), 80);
    EXPECT_EQ(line.PosS(), 400);
    line.OneStep();
    EXPECT_EQ(line.PosE(), 88);
    EXPECT_EQ(line.PosS(), 8); // the tail has come round too
}

TEST(ProgressLine, AQueuedClickDoesNotRunInsideAStep)
{
    TTarget target;
    auto* button = new QPushButton(QStringLiteral("Abbrechen"), &target.window);
    button->setGeometry(10, 20, 100, 30);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    const QPointF pos(5, 5);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, pos, button->mapToGlobal(pos),
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, pos, button->mapToGlobal(pos),
                                                        Qt::LeftButton, Qt::NoButton, {}));
    TProgressLine line;
    line.InitLine(10, &target.window, true);
    for (int i = 0; i < 10; ++i)
        line.OneStep();
    EXPECT_EQ(clicks, 0);
    // Back in the event loop the click runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST(ProgressLine, TheProgramWideLineIsTheProgressService)
{
    TProgressLine& line = ProgressLine();
    EXPECT_EQ(ProgressService(), &line);
    ProgressService()->InitProgress(4);
    EXPECT_EQ(line.Max(), 4);
    EXPECT_FALSE(line.Infinite());
}

} // namespace
