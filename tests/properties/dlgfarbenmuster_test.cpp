// The gradient colour-pattern dialog: its working copy of the colours, the button rule, moved columns, the
// preview's segments, and what "Übernehmen" and "Verwerfen" leave in the pattern line.
#include "tests/common/test_support.h"

#include "fields/frames/rmusterinfo.h"
#include "properties/dialogs/dlgfarbenmuster.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the user's part inside the dialog, then answers it.
struct ScriptRunner : TModalRunner {
    std::function<int(QDialog*)> Script;
    int Runs = 0;
    int RunModal(QDialog* Dialog) override
    {
        ++Runs;
        return Script ? Script(Dialog) : mrNo;
    }
};

struct FarbenMusterTest : ::testing::Test {
    ScriptRunner runner;
    void SetUp() override { SetModalRunner(&runner); }
    void TearDown() override { SetModalRunner(nullptr); }
};

constexpr TARGB Red = 0xFFFF0000;
constexpr TARGB Yellow = 0xFFFFFF00;
constexpr TARGB Green = 0xFF008000;
constexpr TARGB Blue = 0xFF0000FF;

// The pixel in the band's middle row is the colour, give or take the gradient's first step.
bool near(const QImage& Image, int X, Qt::GlobalColor Expected)
{
    const QColor c = Image.pixelColor(X, Image.height() / 2);
    const QColor e(Expected);
    return std::abs(c.red() - e.red()) <= 12 && std::abs(c.green() - e.green()) <= 12
           && std::abs(c.blue() - e.blue()) <= 12;
}

TEST(FarbenVorschau, TheSequenceTwiceInSegmentsThatFit)
{
    QImage image(300, 30, QImage::Format_ARGB32);
    QPainter p(&image);
    const std::vector<TARGB> colors{Red, Yellow, 0xFF00FF00};
    // Oscillating: red, yellow, green, yellow, twice: 8 segments of 36 pixels.
    EXPECT_EQ(DrawFarbenVorschau(p, image.rect(), colors, true), 36);
    EXPECT_TRUE(near(image, 5, Qt::red)) << 5;
    EXPECT_TRUE(near(image, 5 + 36, Qt::yellow)) << 5 + 36;
    EXPECT_TRUE(near(image, 5 + 72, Qt::green)) << 5 + 72;
    EXPECT_TRUE(near(image, 5 + 108, Qt::yellow)) << 5 + 108;
    EXPECT_TRUE(near(image, 5 + 144, Qt::red)) << 5 + 144;
    // Plain: red, yellow, green, twice: 6 segments of 40 pixels.
    EXPECT_EQ(DrawFarbenVorschau(p, image.rect(), colors, false), 40);
    EXPECT_TRUE(near(image, 5 + 80, Qt::green)) << 5 + 80;
    EXPECT_TRUE(near(image, 5 + 120, Qt::red)) << 5 + 120;
    // Beyond the band the box stays white.
    EXPECT_TRUE(near(image, 5 + 240 + 2, Qt::white)) << 5 + 240 + 2;
}

TEST_F(FarbenMusterTest, TheButtonRuleFollowsTheColourCount)
{
    TRMusterInfo info;
    info.Colors = {Red, Yellow};
    runner.Script = [&](QDialog* D) {
        auto* dlg = static_cast<TDlgFarbenMuster*>(D);
        EXPECT_FALSE(dlg->BtnEntfernen->isEnabled());
        EXPECT_TRUE(dlg->BtnHinzufuegen->isEnabled());
        // Each new colour opens the colour dialog at once; the nested runs are cancelled.
        while (dlg->Colors().size() < 8)
            dlg->BtnHinzufuegen->click();
        EXPECT_FALSE(dlg->BtnHinzufuegen->isEnabled());
        EXPECT_FALSE(dlg->BtnEinfuegen->isEnabled());
        EXPECT_TRUE(dlg->BtnEntfernen->isEnabled());
        EXPECT_EQ(dlg->Colors().back(), 0xFF000000u);
        EXPECT_EQ(dlg->DGFarben->columnCount(), 8);
        return mrNo;
    };
    TDlgFarbenMuster dialog;
    // Only the outer run answers with the script; the colour dialogs inside are cancelled.
    auto outer = runner.Script;
    int depth = 0;
    runner.Script = [&](QDialog* D) {
        if (depth > 0)
            return int(mrCancel);
        ++depth;
        const int result = outer(D);
        --depth;
        return result;
    };
    EXPECT_FALSE(dialog.Execute(info));
    EXPECT_EQ(info.Colors, (std::vector<TARGB>{Red, Yellow}));
}

TEST_F(FarbenMusterTest, AMovedColumnTakesItsColourAlong)
{
    TRMusterInfo info;
    info.Colors = {Red, Yellow, Green, Blue};
    info.Colored = false;
    runner.Script = [&](QDialog* D) {
        auto* dlg = static_cast<TDlgFarbenMuster*>(D);
        dlg->DGFarben->horizontalHeader()->moveSection(1, 3);
        EXPECT_EQ(dlg->Colors(), (std::vector<TARGB>{Red, Green, Blue, Yellow}));
        EXPECT_EQ(dlg->CurrentColumn(), 3);
        EXPECT_EQ(dlg->DGFarben->horizontalHeader()->visualIndex(3), 3);
        QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
        dlg->resize(420, 300);
        dlg->show();
        fwktest::savePng(dlg->grab().toImage(), QStringLiteral("properties/dlgfarbenmuster.png"));
        dlg->hide();
        return mrYes;
    };
    TDlgFarbenMuster dialog;
    EXPECT_TRUE(dialog.Execute(info));
    EXPECT_EQ(info.Colors, (std::vector<TARGB>{Red, Green, Blue, Yellow}));
    EXPECT_TRUE(info.Colored);
}

TEST_F(FarbenMusterTest, AcceptingSwitchesToTheGradientAndDiscardingLeavesTheLine)
{
    TRMusterInfo info;
    info.Colored = false;
    info.ColorWidth = 100;
    const TRMusterInfo before = info;
    runner.Script = [&](QDialog* D) {
        auto* dlg = static_cast<TDlgFarbenMuster*>(D);
        dlg->SetCurrentColumn(1);
        dlg->SetCurrentColor(Blue);
        dlg->CBOszilierend->setChecked(!dlg->CBOszilierend->isChecked());
        return mrNo;
    };
    TDlgFarbenMuster dialog;
    EXPECT_FALSE(dialog.Execute(info));
    EXPECT_EQ(info, before);

    // Accepted without a change: drawn with the gradient from now on, the colours as they were.
    runner.Script = [](QDialog*) { return int(mrYes); };
    TDlgFarbenMuster second;
    EXPECT_TRUE(second.Execute(info));
    EXPECT_TRUE(info.Colored);
    EXPECT_EQ(info.Colors, before.Colors);
    EXPECT_EQ(info.Oszilated, before.Oszilated);
    EXPECT_FLOAT_EQ(info.ColorWidth, 100);
}

} // namespace
