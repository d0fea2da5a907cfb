// The graphic-font manager: the pool's fonts in its list, the preview, a new font through the font editor.
#include "tests/common/frame_edges.h"
#include "tests/properties/textgroups_fixtures.h"

#include "editors/graphicfonts/dlggraphicfonts.h"
#include "editors/graphicfonts/fragraphicsfonts.h"
#include "properties/dialogs/dlggraphicsfontverw.h"
#include "widgets/imgbutton.h"
#include "widgets/paintbox.h"

#include <QListWidget>
#include <QTemporaryDir>

namespace {

using namespace panelstest;

struct FontManagerTest : ::testing::Test {
    QTemporaryDir dir;
    gfeditortest::TEditorRunner runner;
    QStringList savedNames;
    std::unique_ptr<TDlgGraphicsFontVerw> dialog;

    void SetUp() override
    {
        GraphicFontsPool()->Clear();
        dialog = std::make_unique<TDlgGraphicsFontVerw>();
        dialog->Prepare();
        dialog->show();
        dialog->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        dialog.reset();
        GraphicFontsPool()->Clear();
        for (const QString& name : savedNames)
            QFile::remove(QDir(GraphicFontsFolder()).filePath(name + QStringLiteral(".qmb")));
    }
    // The font editor, answered as a user gives a new font one glyph and saves it as Name.
    void answerEditorWithNewFont(const QString& Name)
    {
        savedNames << Name;
        runner.OnFile = [Name](QFileDialog* d) {
            return gfeditortest::typeFileName(d, GraphicFontsFolder(), Name + QStringLiteral(".qmb"));
        };
        runner.OnOther = [this](QDialog* d) {
            auto* editor = qobject_cast<TDlgGraphicFonts*>(d);
            if (!editor)
                return int(mrCancel);
            const QString picture = gfeditortest::writePicture(dir.path(), QStringLiteral("a.png"), Qt::darkGreen);
            if (!editor->Frame(0)->LoadImage(picture))
                return int(mrCancel);
            QTest::mouseClick(editor->BtnUebernehmen, Qt::LeftButton);
            return editor->result();
        };
    }
    QImage preview() const { return dialog->PBSchrift->grab().toImage(); }
};

TEST_F(FontManagerTest, AnEmptyPoolShowsAnEmptyListASilverPreviewAndNoEditing)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Verwaltung der Grafikschriften:"));
    EXPECT_EQ(dialog->LBSchriften->count(), 0);
    EXPECT_FALSE(dialog->BtnAendern->isEnabled());
    EXPECT_EQ(dialog->BtnAendern->text(), QStringLiteral("&Bearbeiten"));
    const QImage image = preview();
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(0xC0, 0xC0, 0xC0));
}

// The list of fonts shows its frame's four edges on a screen at 1, 1.5 and 2 device pixels a pixel: at 1.5 its
// left and top edge fell on half device pixels and faded.
TEST_F(FontManagerTest, TheListKeepsItsFrameWholeAtEveryRatio)
{
    EXPECT_EQ(fwktest::FrameEdgeFaults(dialog->LBSchriften).join(QLatin1Char('\n')).toStdString(), std::string());
}

TEST_F(FontManagerTest, ACancelledNewFontLeavesPoolAndList)
{
    runner.OnOther = [](QDialog*) { return int(mrCancel); };
    QTest::mouseClick(dialog->BtnNeu, Qt::LeftButton);
    EXPECT_EQ(GraphicFontsPool()->Count(), 0);
    EXPECT_EQ(dialog->LBSchriften->count(), 0);
    EXPECT_EQ(dialog->SelectedFont(), nullptr);
}

TEST_F(FontManagerTest, ANewFontIsAddedSelectedAndPreviewedAtOnce)
{
    answerEditorWithNewFont(QStringLiteral("Gartenschrift"));
    QTest::mouseClick(dialog->BtnNeu, Qt::LeftButton);
    ASSERT_EQ(GraphicFontsPool()->Count(), 1);
    TGraphicFont* font = GraphicFontsPool()->FindFont(QStringLiteral("Gartenschrift"));
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(dialog->LBSchriften->count(), 1);
    EXPECT_EQ(dialog->LBSchriften->currentRow(), 0);
    EXPECT_EQ(dialog->SelectedFont(), font);
    EXPECT_TRUE(dialog->BtnAendern->isEnabled());
    // The first glyph cell shows the green picture, no longer silver.
    const QImage image = preview();
    EXPECT_NE(QColor(image.pixel(20, 20)), QColor(0xC0, 0xC0, 0xC0));
    QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
    fwktest::savePng(dialog->grab().toImage(), QStringLiteral("properties/graphic-font-manager.png"));

    // Clicking into the empty part of the list clears the selection and the preview.
    dialog->LBSchriften->clearSelection();
    EXPECT_EQ(dialog->SelectedFont(), nullptr);
    EXPECT_FALSE(dialog->BtnAendern->isEnabled());
}

TEST_F(FontManagerTest, ThePoolsFontsAreListedAndThereIsNoWayToDeleteOne)
{
    for (const char* name : {"Beta", "Alpha"}) {
        auto font = std::make_unique<TGraphicFont>();
        font->SetFilename(QString::fromLatin1(name));
        font->SetCharInfo(0, std::make_unique<TGFCharInfo>(gfeditortest::pngBytes(Qt::blue)));
        ASSERT_TRUE(GraphicFontsPool()->AddNewFont(std::move(font)));
    }
    dialog->Prepare();
    ASSERT_EQ(dialog->LBSchriften->count(), 2);
    EXPECT_EQ(dialog->LBSchriften->item(0)->text(), QStringLiteral("Alpha"));
    dialog->LBSchriften->setCurrentRow(1);
    EXPECT_EQ(dialog->SelectedFont(), GraphicFontsPool()->FindFont(QStringLiteral("Beta")));
    QStringList captions;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        captions << button->text();
    EXPECT_FALSE(captions.join(QLatin1Char(' ')).contains(QStringLiteral("schen")));
    // Closing gives mrCancel, which Execute does not count as accepted.
    QTest::mouseClick(dialog->BtnSchliessen, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), mrCancel);
}

} // namespace
