// Tests of the colour chooser: the entry points' results, palette choice by mouse and keys, transparency, opacity,
// the circle page, the pipette over a test picture, user colours, and pictures of the pages.
#include "foundation/zentral.h"
#include "widgets/colordlg.h"
#include "widgets/colordlg_grid.h"

#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "tests/common/window_input.h"
#include "tests/widgets/color_support.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorctrls.h"
#include "widgets/colorset.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/zoomtrackbar.h"

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using colortest::Near;

// Shows the chooser without a nested loop, lets the test act on it and returns its result.
class TChooserRunner : public TModalRunner {
public:
    explicit TChooserRunner(std::function<void(TDlgColors&)> act) : Act(std::move(act)) { SetModalRunner(this); }
    ~TChooserRunner() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        auto* form = qobject_cast<TDlgColors*>(Dialog);
        EXPECT_EQ(form, TDlgColors::Current());
        Dialog->setResult(0);
        Dialog->show();
        if (Act && form)
            Act(*form);
        return Dialog->result();
    }
    std::function<void(TDlgColors&)> Act;
};

// The user colour list in a folder of its own.
class ColorChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalAppDataFolder = FDir.path() + QStringLiteral("/");
        LoadColorSet();
    }
    void TearDown() override { UserColors() = DefaultUserColors(); }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void PressCell(TDlgColors& form, int row, int col)
    {
        QTest::mouseClick(reinterpret_cast<QWidget*>(form.DGColors), Qt::LeftButton, {},
                          TPaletteGrid::PaletteCellRect(row, col).center());
    }

    QTemporaryDir FDir;
    const TFolderGuard FFolders;
};

TEST(ColorChooserPalette, PaletteRunsFromWhiteThroughFullColourToDark)
{
    EXPECT_EQ(PaletteRGB(0, 0), 0x800000u);
    EXPECT_EQ(PaletteRGB(4, 2), 0x556B2Fu);
    EXPECT_EQ(PaletteRGB(10, 0), 0x000000u);
    EXPECT_EQ(PaletteRGB(10, 12), 0xFFFFFFu);
    EXPECT_EQ(TPaletteGrid::Offset(27 - 1) + TPaletteGrid::Extent(26), 20 + 13 * 24);
    EXPECT_EQ(TPaletteGrid::PaletteCellRect(0, 0), QRect(24, 24, 20, 20));
    EXPECT_EQ(TPaletteGrid::IndexAt(23, TPaletteGrid::Columns), 1); // a gap
    // The map: white at the top, full red at the middle of the left column, dark at the bottom.
    const QImage& space = ColorSpaceImage();
    EXPECT_EQ(space.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(space.pixel(0, 128), 0xFFFF0000u);
    EXPECT_LT(qRed(space.pixel(0, 255)), 8);
}

TEST_F(ColorChooser, NoColourOpensOnStandardWithBlackAndKeineFarbeReturnsNone)
{
    TColor color = clNone;
    uint8_t deckung = 255;
    TChooserRunner runner([](TDlgColors& form) {
        EXPECT_EQ(form.windowTitle(), "Farben");
        EXPECT_EQ(form.PageControl1->ActivePage(), form.TSStandard);
        EXPECT_EQ(form.IdxY(), 10);
        EXPECT_EQ(form.IdxX(), 0);
        EXPECT_EQ(form.AktColor(), 0xFF000000u);
        EXPECT_EQ(form.NBZusatz->currentWidget()->objectName(), "Deckung");
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_standard_black.png"));
        Click(form.BtnKeineFarbe);
    });
    EXPECT_TRUE(TDlgColors::Execute(color, deckung));
    EXPECT_EQ(color, clNone);
    EXPECT_EQ(deckung, 0);
    EXPECT_EQ(TDlgColors::Current(), nullptr);
    EXPECT_EQ(UserColors(), DefaultUserColors()); // "Keine Farbe" adds nothing
}

TEST_F(ColorChooser, OffPaletteColourOpensOnErweitert)
{
    TColor color = 0x123456;
    TChooserRunner runner([](TDlgColors& form) {
        EXPECT_EQ(form.PageControl1->ActivePage(), form.TSErweitert);
        EXPECT_EQ(form.IdxX(), -1);
        EXPECT_EQ(form.NBZusatz->currentWidget()->objectName(), "Nichts");
        EXPECT_EQ(form.ColorName(), "<Ohne Namen>");
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_erweitert.png"));
        Click(form.BtnCancel);
    });
    EXPECT_FALSE(TDlgColors::Execute(color, false));
    EXPECT_EQ(color, TColor(0x123456));
}

TEST_F(ColorChooser, TransparentValueTicksTheBoxAndHidesTheTabs)
{
    TColor color = clTransparentColor;
    TChooserRunner runner([](TDlgColors& form) {
        EXPECT_TRUE(form.TransparentTicked());
        EXPECT_FALSE(form.TSErweitert->TabVisible());
        EXPECT_FALSE(form.TSFarbkreis->TabVisible());
        EXPECT_TRUE(form.TSStandard->TabVisible());
        EXPECT_EQ(form.PnFarbe->Caption(), "Transparent");
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_transparent.png"));
        Click(form.BtnOK);
    });
    EXPECT_TRUE(TDlgColors::Execute(color, true));
    EXPECT_EQ(color, clTransparentColor);

    // A palette cell unticks the box and brings the tabs back.
    runner.Act = [this](TDlgColors& form) {
        PressCell(form, 0, 2);
        EXPECT_FALSE(form.TransparentTicked());
        EXPECT_TRUE(form.TSErweitert->TabVisible());
        EXPECT_TRUE(form.TSFarbkreis->TabVisible());
        Click(form.BtnOK);
    };
    EXPECT_TRUE(TDlgColors::Execute(color, true));
    EXPECT_EQ(color, TColor(0x0000FF));
}

TEST_F(ColorChooser, OpacityRoundTripsInWholePercent)
{
    // ARGB with alpha 128: 50 %, and OK returns 128.
    TARGB argb = 0x80336699;
    TChooserRunner runner([](TDlgColors& form) {
        EXPECT_EQ(form.TBDeckung->Position(), 50);
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_opacity_50.png"));
        Click(form.BtnOK);
    });
    EXPECT_TRUE(TDlgColors::Execute(argb));
    EXPECT_EQ(argb, 0x80336699u);

    // Deckung 200 shows 78 % and comes back as 199; Deckung 0 stays 0.
    const struct {
        uint8_t in;
        int position;
        uint8_t out;
    } cases[] = {{200, 78, 199}, {0, 0, 0}, {255, 100, 255}, {1, 0, 1}};
    for (const auto& c : cases) {
        TColor color = 0x2F6B55;
        uint8_t deckung = c.in;
        runner.Act = [&](TDlgColors& form) {
            EXPECT_EQ(form.TBDeckung->Position(), c.position) << int(c.in);
            Click(form.BtnOK);
        };
        EXPECT_TRUE(TDlgColors::Execute(color, deckung));
        EXPECT_EQ(deckung, c.out) << int(c.in);
        EXPECT_EQ(color, TColor(0x2F6B55));
    }

    // "Keine Farbe" on the ARGB form gives 0; Cancel leaves the value.
    runner.Act = [](TDlgColors& form) { Click(form.BtnKeineFarbe); };
    EXPECT_TRUE(TDlgColors::Execute(argb));
    EXPECT_EQ(argb, 0u);
    argb = 0x11223344;
    runner.Act = [](TDlgColors& form) { Click(form.BtnCancel); };
    EXPECT_FALSE(TDlgColors::Execute(argb));
    EXPECT_EQ(argb, 0x11223344u);
}

TEST_F(ColorChooser, ArrowKeysMoveTheChosenCellWithinTheGrid)
{
    TColor color = 0x0000FF; // FF0000: row 0, column C
    TChooserRunner runner([](TDlgColors& form) {
        EXPECT_EQ(form.PageControl1->ActivePage(), form.TSStandard);
        EXPECT_EQ(form.IdxY(), 0);
        EXPECT_EQ(form.IdxX(), 2);
        QTest::keyClick(&form, 'c');
        QTest::keyClick(&form, '4');
        EXPECT_EQ(form.IdxX(), 2);
        EXPECT_EQ(form.IdxY(), 4);
        EXPECT_EQ(form.AktColor(), 0xFF556B2Fu);
        // Arrows move within the grid and stop at its edges.
        QTest::keyClick(&form, Qt::Key_Right);
        EXPECT_EQ(form.AktColor(), 0xFF000000u | PaletteRGB(4, 3));
        QTest::keyClick(&form, '-');
        EXPECT_EQ(form.IdxY(), 10);
        QTest::keyClick(&form, Qt::Key_Down);
        EXPECT_EQ(form.IdxY(), 10);
        QTest::keyClick(&form, 'm');
        QTest::keyClick(&form, Qt::Key_Right);
        EXPECT_EQ(form.IdxX(), 12);
        EXPECT_EQ(form.AktColor(), 0xFFFFFFFFu);
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_standard_keys.png"));
        Click(form.BtnOK);
    });
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_EQ(color, clWhite);
}

// The grid is wider than high: a click, or a double click, below the last row where a column's cells would go on
// chooses nothing and leaves the chooser open (it read a colour from past the palette's end and took it).
TEST_F(ColorChooser, ClicksBelowTheLastRowChooseNothing)
{
    TColor color = 0x0000FF; // FF0000: row 0, column C
    TChooserRunner runner([](TDlgColors& form) {
        auto* grid = reinterpret_cast<QWidget*>(form.DGColors);
        const QPoint below = TPaletteGrid::CellRect(6, TPaletteGrid::Rows + 1).topLeft() + QPoint(10, 2);
        ASSERT_LT(below.y(), grid->height()) << "the grid reaches below its last row";
        QTest::mouseClick(grid, Qt::LeftButton, {}, below);
        EXPECT_EQ(form.IdxY(), 0);
        EXPECT_EQ(form.IdxX(), 2);
        EXPECT_EQ(form.AktColor(), 0xFFFF0000u);
        QTest::mouseDClick(grid, Qt::LeftButton, {}, below);
        EXPECT_TRUE(form.isVisible());
        Click(form.BtnOK);
    });
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_EQ(color, TColor(0x0000FF));
}

TEST_F(ColorChooser, OkTwiceKeepsOneFrontEntry)
{
    TColor color = 0x123456;
    TChooserRunner runner([](TDlgColors& form) { Click(form.BtnOK); });
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_EQ(UserColors().front(), 0xFF563412u);
    EXPECT_EQ(UserColors().count(0xFF563412u), 1);
    EXPECT_EQ(UserColors().size(), 15);

    // A user colour tile takes its colour, alpha included; the tiles are on the page shown.
    AddUserColor(0x40FF0000);
    runner.Act = [](TDlgColors& form) {
        QList<TOrvPanel*> tiles;
        for (TOrvPanel* panel : form.FPUsedColors->findChildren<TOrvPanel*>(Qt::FindDirectChildrenOnly))
            tiles.append(panel);
        ASSERT_EQ(tiles.size(), 16);
        QTest::mouseClick(tiles.front(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(form.AktColor(), 0x40FF0000u);
        EXPECT_EQ(form.IdxY(), 0);
        EXPECT_EQ(form.IdxX(), 2);
        Click(form.BtnCancel);
    };
    EXPECT_FALSE(TDlgColors::Execute(color, false));
}

TEST_F(ColorChooser, CircleDragGivesFullOpacity)
{
    TARGB argb = 0x80FF0000;
    TChooserRunner runner([](TDlgColors& form) {
        form.ShowPage(form.TSFarbkreis);
        EXPECT_EQ(form.PnFarbwerte->parentWidget(), form.TSFarbkreis);
        EXPECT_EQ(form.TBDeckung->Position(), 50);
        TColorCircle* circle = form.ColorCircle1;
        QWidget* box = circle->PaintBox();
        const TGPPointF c = circle->Center();
        const QPoint top(int(c.X), int(c.Y - circle->InnenRadius() - 7));
        QTest::mousePress(box, Qt::LeftButton, {}, top);
        QTest::mouseRelease(box, Qt::LeftButton, {}, top);
        EXPECT_EQ(form.TBDeckung->Position(), 100);
        EXPECT_EQ(form.ColorA(), 255);
        EXPECT_EQ(form.AktColor(), HSVToGPColor(90, 100, 100));
        EXPECT_EQ(form.Sliders[0]->Hue(), 90);
        EXPECT_EQ(form.Inputs[0]->Value(), 90);
        EXPECT_EQ(form.Inputs[3]->Value(), 0x80);
        // A slider sets its component.
        QWidget* redBar = form.Sliders[3]->PaintBox();
        QTest::mouseClick(redBar, Qt::LeftButton, {}, QPoint(4, 10));
        EXPECT_EQ(ARGBRed(form.AktColor()), 0);
        EXPECT_EQ(form.Inputs[3]->Value(), 0);
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_farbkreis.png"));
        Click(form.BtnOK);
    });
    EXPECT_TRUE(TDlgColors::Execute(argb));
    EXPECT_EQ(argb, 0xFF00FF00u);
}

TEST_F(ColorChooser, MapAndStripPickColours)
{
    TColor color = 0x123456;
    TChooserRunner runner([](TDlgColors& form) {
        // Top of the map: white at any hue; the middle row: full colour at that hue.
        QTest::mouseClick(form.PBFarbraum, Qt::LeftButton, {}, QPoint(1, 0));
        EXPECT_EQ(form.AktColor(), 0xFFFFFFFFu);
        QTest::mouseClick(form.PBFarbraum, Qt::LeftButton, {}, QPoint(85, 128));
        EXPECT_EQ(form.AktColor(), HSVToGPColor(120, 100, 100));
        // The strip keeps the hue and darkens towards its bottom.
        QTest::mouseClick(form.PBSlider, Qt::LeftButton, {}, QPoint(10, 200));
        EXPECT_EQ(form.AktColor(), HSVToGPColor(120, 100, 44)); // (255 - 144) / 255
        QTest::mouseClick(form.PBSlider, Qt::LeftButton, {}, QPoint(10, 255));
        EXPECT_EQ(form.AktColor(), 0xFF000000u);
        // Black keeps the hue and saturation it was picked at: the sliders' pointers agree with the inputs.
        const int shown[3] = {120, 100, 0};
        const double fractions[3] = {120.0 / 360, 1.0, 0.0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(form.Inputs[i]->Value(), shown[i]) << i;
            EXPECT_NEAR(form.Sliders[i]->PointerFraction(), fractions[i], 1e-9) << i;
        }
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_erweitert_picked.png"));
        Click(form.BtnCancel);
    });
    EXPECT_FALSE(TDlgColors::Execute(color, false));
}

// A screen whose left part, up to a line the test draws, shows one colour and the rest another; below a line
// nothing can be read.
class TTwoColourScreen : public TScreenPixelSource {
public:
    TTwoColourScreen() { SetScreenPixelSource(this); }
    ~TTwoColourScreen() override { SetScreenPixelSource(nullptr); }
    bool Available() const override { return true; }
    bool PixelAt(const QPoint& GlobalPos, TColor& Color) const override
    {
        if (GlobalPos.y() >= Unreadable)
            return false;
        Color = GlobalPos.x() < Split ? Left : Right;
        return true;
    }
    int Split = 0;
    int Unreadable = 0;
    static constexpr TColor Left = 0x2F6B55; // 556B2F
    static constexpr TColor Right = 0x3080C0;
};

TEST_F(ColorChooser, PipetteFollowsTheMouseTakesAClickAndEscapeEndsOnlyThePipette)
{
    {
        // No readable screen here: the pipette is disabled.
        TDlgColors form;
        EXPECT_FALSE(form.BtnPipette->isEnabled());
    }
    TTwoColourScreen screen;
    TColor color = 0x123456;
    bool stillShown = false;
    TChooserRunner runner([&](TDlgColors& form) {
        ASSERT_TRUE(form.BtnPipette->isEnabled());
        ASSERT_TRUE(form.BtnPipette->isVisible());
        const QPoint left(20, 20);
        const QPoint right(form.width() - 20, 20);
        const QPoint below(20, form.height() - 10);
        screen.Split = form.mapToGlobal(QPoint(form.width() / 2, 0)).x();
        screen.Unreadable = form.mapToGlobal(QPoint(0, form.height() - 20)).y();
        fwktest::clickThroughWindow(form.BtnPipette);
        EXPECT_TRUE(form.PipetteActive());
        // Moves with no button held show the colour under the pointer.
        fwktest::moveThroughWindow(&form, left);
        EXPECT_EQ(form.PipetteClr(), TTwoColourScreen::Left);
        fwktest::moveThroughWindow(&form, right);
        EXPECT_EQ(form.PipetteClr(), TTwoColourScreen::Right);
        widgetstest::SaveWidgetPng(form, QStringLiteral("colordlg_pipette_preview.png"));
        // Escape ends the pipette, not the dialog.
        fwktest::keyThroughWindow(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.PipetteActive());
        EXPECT_EQ(form.PipetteClr(), clNone);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.AktColor(), 0xFF563412u);
        // A click where nothing can be read keeps the pipette; a click on a colour takes it.
        fwktest::clickThroughWindow(form.BtnPipette);
        ASSERT_TRUE(form.PipetteActive());
        fwktest::clickThroughWindow(&form, below);
        EXPECT_TRUE(form.PipetteActive());
        fwktest::clickThroughWindow(&form, left);
        EXPECT_FALSE(form.PipetteActive());
        EXPECT_EQ(form.AktColor(), 0xFF556B2Fu);
        EXPECT_EQ(form.PipetteClr(), clNone);
        // Press, drag and release takes the colour where the button is let go.
        fwktest::clickThroughWindow(form.BtnPipette);
        fwktest::pressThroughWindow(&form, left);
        fwktest::moveThroughWindow(&form, right);
        fwktest::releaseThroughWindow(&form, right);
        EXPECT_FALSE(form.PipetteActive());
        EXPECT_EQ(form.AktColor(), 0xFFC08030u);
        // The buttons answer again.
        stillShown = form.isVisible();
        fwktest::clickThroughWindow(form.BtnOK);
    });
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(color, TTwoColourScreen::Right);
}

TEST_F(ColorChooser, HelpFollowsThePage)
{
    widgetstest::TRecordingServices services;
    const int saved[3] = {ColorDlgHelpContexts[0], ColorDlgHelpContexts[1], ColorDlgHelpContexts[2]};
    ColorDlgHelpContexts[0] = 12;
    ColorDlgHelpContexts[1] = 206;
    ColorDlgHelpContexts[2] = 17;
    TColor color = 0x0000FF;
    TChooserRunner runner([](TDlgColors& form) {
        Click(form.BtnHelp);
        form.ShowPage(form.TSFarbkreis);
        Click(form.BtnHelp);
        Click(form.BtnCancel);
    });
    EXPECT_FALSE(TDlgColors::Execute(color, false));
    EXPECT_EQ(services.HelpContexts, std::vector<int>({17, 206}));
    for (int i = 0; i < 3; ++i)
        ColorDlgHelpContexts[i] = saved[i];
}

} // namespace
