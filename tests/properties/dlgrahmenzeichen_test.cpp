// The character picker of symbol frames: the grid of drawable characters, the kept code across fonts, the
// preview's background and size, and what "Übernehmen" and "Verwerfen" leave in the character.
#include "tests/common/test_support.h"

#include "fields/frames/rahmensymbole.h"
#include "foundation/fontstuff.h"
#include "properties/dialogs/dlgrahmenzeichen.h"
#include "widgets/modaldialog.h"
#include "widgets/numinput.h"
#include "widgets/modalresults.h"

#include <QComboBox>
#include <QDir>
#include <QTableWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct ZeichenRunner : TModalRunner {
    std::function<int(QDialog*)> Script;
    int RunModal(QDialog* Dialog) override { return Script ? Script(Dialog) : mrNo; }
};

struct RahmenZeichenTest : ::testing::Test {
    ZeichenRunner runner;
    void SetUp() override { SetModalRunner(&runner); }
    void TearDown() override { SetModalRunner(nullptr); }
};

// An installed family other than Wingdings, with letters.
QString plainFamily()
{
    for (const QString& name : InstalledFontNames())
        if (name.contains(QLatin1String("DejaVu Sans"), Qt::CaseInsensitive))
            return name;
    return InstalledFontNames().value(0);
}

TEST_F(RahmenZeichenTest, AnotherFontKeepsTheCodeAndSelectsItsCell)
{
    const QString family = plainFamily();
    ASSERT_FALSE(family.isEmpty());
    TRSFontChar c;
    c.SetFontName(family);
    c.SetChar(QLatin1Char('K'));
    runner.Script = [&](QDialog* D) {
        auto* dlg = static_cast<TDlgRahmenZeichen*>(D);
        const int current = dlg->SGZeichen->currentRow() * 10 + dlg->SGZeichen->currentColumn();
        EXPECT_EQ(dlg->CellCode(current / 10, current % 10), 'K');
        // Every cell holds a code the font draws; the first is "!".
        EXPECT_EQ(dlg->CellCode(0, 0), '!');
        // The default symbol font, uninstalled here, shows its look-alikes: the code stays selected.
        dlg->CBFontName->setCurrentIndex(-1);
        dlg->CBFontName->setEditable(true);
        dlg->CBFontName->setCurrentText(QStringLiteral("Wingdings"));
        EXPECT_EQ(dlg->FontName(), QStringLiteral("Wingdings"));
        EXPECT_EQ(dlg->Zeichen(), 'K');
        const int row = dlg->SGZeichen->currentRow();
        const int col = dlg->SGZeichen->currentColumn();
        EXPECT_EQ(dlg->CellCode(row, col), 'K');
        dlg->SelectCell(0, 1);
        QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
        dlg->show();
        fwktest::savePng(dlg->grab().toImage(), QStringLiteral("properties/dlgrahmenzeichen.png"));
        dlg->hide();
        return mrYes;
    };
    TDlgRahmenZeichen dialog;
    EXPECT_TRUE(dialog.Execute(c));
    EXPECT_EQ(c.FontName(), QStringLiteral("Wingdings"));
    EXPECT_NE(c.Char(), QLatin1Char('K'));
}

TEST_F(RahmenZeichenTest, PreviewBackgroundAndSizeAndDiscarding)
{
    TRSFontChar c;
    c.SetFontName(plainFamily());
    c.SetFontColor(0xFFF0F0F0);
    c.SetFontSize(20);
    const TRSFontChar before(&c);
    runner.Script = [&](QDialog* D) {
        auto* dlg = static_cast<TDlgRahmenZeichen*>(D);
        // A colour brighter than 192 shows on grey; 20 points preview at 10 mm.
        EXPECT_EQ(dlg->Background(), 0xFF808080u);
        EXPECT_DOUBLE_EQ(dlg->PreviewSizeMM(), 10.0);
        dlg->SetFontColor(0xFF202020);
        EXPECT_EQ(dlg->Background(), 0xFFFFFFFFu);
        dlg->FIFontSize->SetValue(60);
        dlg->FIFontSize->OnChangeValue(dlg->FIFontSize);
        EXPECT_DOUBLE_EQ(dlg->PreviewSizeMM(), 20.0);
        dlg->SelectCell(0, 3);
        return mrNo;
    };
    TDlgRahmenZeichen dialog;
    EXPECT_FALSE(dialog.Execute(c));
    EXPECT_EQ(c, before);
}

TEST(FrameGlyphTest, UninstalledSymbolFontsShowTheirLookAlikes)
{
    if (InstalledFontNames().contains(QStringLiteral("Wingdings"), Qt::CaseInsensitive))
        GTEST_SKIP() << "the symbol font is installed here";
    const TFrameGlyph glyph = FrameGlyph(QStringLiteral("Wingdings"), 0x4A);
    EXPECT_NE(glyph.Family, QStringLiteral("Wingdings"));
    EXPECT_NE(glyph.Shown, QChar(0x4A));
    const TFrameGlyph plain = FrameGlyph(plainFamily(), 0x4A);
    EXPECT_EQ(plain.Shown, QChar(0x4A));
}

} // namespace
