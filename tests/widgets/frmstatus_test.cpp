// Status window: its layout, the bar lent to the progress line while shown, counted and endless progress, hiding.
#include "widgets/frmstatus.h"

#include "widgets/extprogressbar.h"
#include "widgets/infolabel.h"
#include "widgets/orvpanel.h"
#include "widgets/progressline.h"

#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace widgetstest;

namespace {

// Leaves the desktop's tooltip animation as it was found; Qt answers for it only while effects are on at all.
class TTooltipAnimation {
public:
    explicit TTooltipAnimation(bool On)
        : FGeneral(QApplication::isEffectEnabled(Qt::UI_General)),
          FTooltip(QApplication::isEffectEnabled(Qt::UI_AnimateTooltip))
    {
        QApplication::setEffectEnabled(Qt::UI_General, On || FGeneral);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, On);
    }
    ~TTooltipAnimation()
    {
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, FTooltip);
        QApplication::setEffectEnabled(Qt::UI_General, FGeneral);
    }

private:
    bool FGeneral;
    bool FTooltip;
};

// The bar is back with the window and reset.
void ExpectReset(const TFrmStatus& Status)
{
    EXPECT_EQ(StatusProgressBar(), nullptr);
    EXPECT_EQ(Status.MyProgressBar->Position(), 0);
    EXPECT_FALSE(Status.MyProgressBar->Marquee());
    EXPECT_FALSE(Status.MyProgressBar->AnimateMarquee());
    EXPECT_TRUE(Status.MyProgressBar->Text().isEmpty());
}

} // namespace

TEST(FrmStatus, StatusWindowHasItsSizeFlagsAndControlPlaces)
{
    TFrmStatus status;
    EXPECT_EQ(status.objectName(), QStringLiteral("FrmStatus"));
    EXPECT_EQ(status.size(), QSize(441, 92));
    EXPECT_TRUE(status.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(status.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(status.font().pixelSize(), 12);
    struct TCase {
        const char* Name;
        QRect Geometry;
    };
    const TCase cases[] = {{"PnStatus", QRect(4, 4, 433, 84)},
                           {"TxtMsg", QRect(8, 16, 417, 15)},
                           {"MyProgressBar", QRect(72, 48, 289, 17)}};
    for (const TCase& c : cases) {
        auto* child = status.findChild<QWidget*>(QString::fromLatin1(c.Name));
        ASSERT_NE(child, nullptr) << c.Name;
        EXPECT_EQ(child->geometry(), c.Geometry) << c.Name;
    }
    EXPECT_EQ(status.TxtMsg->parentWidget(), status.PnStatus);
    EXPECT_TRUE(status.MyProgressBar->AnimateMarquee());
    EXPECT_TRUE(status.MyProgressBar->Text().isEmpty());
    EXPECT_FALSE(status.isVisible());
}

TEST(FrmStatus, EndlessProgressWhateverMarqueeSays)
{
    TTooltipAnimation animation(false);
    TFrmStatus status;
    status.ShowStatus(QStringLiteral("Layout wird geladen ..."), false);
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.TxtMsg->Caption(), QStringLiteral("Layout wird geladen ..."));
    EXPECT_EQ(StatusProgressBar(), status.MyProgressBar);
    EXPECT_TRUE(status.MyProgressBar->Marquee());
    EXPECT_TRUE(status.MyProgressBar->MarqueeRunning());
    EXPECT_EQ(status.MyProgressBar->Max(), 100);
    status.ChangeText(QStringLiteral("Bilder werden gelesen ..."));
    EXPECT_EQ(status.TxtMsg->Caption(), QStringLiteral("Bilder werden gelesen ..."));
    const QImage endless = Picture(status);
    fwktest::savePng(endless, QStringLiteral("widgets_status_endless.png"));
    // The endless bar shows its block from the first frame on.
    const QRect bar(status.MyProgressBar->mapTo(&status, QPoint(0, 0)), status.MyProgressBar->size());
    EXPECT_GT(fwktest::countMatching(endless.copy(bar), [](QRgb c) { return c == qRgb(0, 0x80, 0); }),
              bar.width() * bar.height() / 8);

    status.Hide(true);
    EXPECT_FALSE(status.isVisible());
    ExpectReset(status);
}

TEST(FrmStatus, ProgressCountsStepsInWholePercentUpToTheMaximum)
{
    TTooltipAnimation animation(false);
    TFrmStatus status;
    TExtProgressBar* bar = status.MyProgressBar;

    // A maximum of 0 counts as one step.
    status.ShowStatus(QStringLiteral("Drucken ..."), 0);
    EXPECT_TRUE(status.isVisible());
    EXPECT_FALSE(bar->Marquee());
    EXPECT_EQ(bar->Position(), 0);
    status.OneStep();
    EXPECT_EQ(bar->Position(), 100);

    // Restarted while shown: half a percent rounds to 0, then 1 %; steps beyond the maximum are ignored.
    status.InitProgress(200);
    EXPECT_EQ(bar->Position(), 0);
    status.OneStep();
    EXPECT_EQ(bar->Position(), 0);
    status.OneStep();
    EXPECT_EQ(bar->Position(), 1);
    status.SetValue(199);
    EXPECT_EQ(bar->Position(), 100); // 99.5 rounds to the even 100
    status.SetValue(200);
    status.OneStep();
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(ProgressLine().AbsPos(), 200);
    status.SetValue(61);
    EXPECT_EQ(bar->Position(), 30); // 30.5 rounds to the even 30
    bar->SetText(QStringLiteral("30 %"));
    fwktest::savePng(Picture(status), QStringLiteral("widgets_status_counted.png"));

    status.SetValue(-5);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(ProgressLine().AbsPos(), 0);

    status.Hide(true);
    ExpectReset(status);
}

TEST(FrmStatus, HideAnimatesUnlessAskedNotTo)
{
    TTooltipAnimation animation(true);
    TFrmStatus status;
    status.ShowStatus(QStringLiteral("Suche ..."), 10);
    EXPECT_TRUE(status.Animate());

    // Asked not to animate: gone at once, though the desktop animates tooltips.
    status.Hide(true);
    EXPECT_FALSE(status.isVisible());
    EXPECT_FALSE(status.Animate());
    ExpectReset(status);

    // The next show reads the setting again; the bar is taken back at once and the window fades out.
    status.ShowStatus(QStringLiteral("Suche ..."), 10);
    EXPECT_TRUE(status.Animate());
    status.OneStep();
    EXPECT_EQ(status.MyProgressBar->Position(), 10);
    status.Hide(false);
    ExpectReset(status);
    QElapsedTimer clock;
    clock.start();
    while (status.isVisible() && clock.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_FALSE(status.isVisible());
}

TEST(FrmStatus, OneWindowForTheProgram)
{
    TFrmStatus& status = FrmStatus();
    EXPECT_EQ(&status, &FrmStatus());
    EXPECT_EQ(status.objectName(), QStringLiteral("FrmStatus"));
}
