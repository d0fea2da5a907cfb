// Walk: the graphic fonts from the main window's "Grafikschriften ...": the manager, a new font in the editor, its
// pictures given in the assignment dialog by a click on a file and a typed letter, the font saved into the
// graphic-fonts folder and edited again under its name. Every click and key goes through the windows.
#include "tests/app/walks_fixture.h"

#include "editors/graphicfonts/dlggraphicfonts.h"
#include "editors/graphicfonts/dlggraphicsfontchars.h"
#include "editors/graphicfonts/fragraphicsfonts.h"
#include "editors/graphicfonts/glyphtiles.h"
#include "foundation/options.h"
#include "properties/dialogs/dlggraphicsfontverw.h"
#include "tests/common/window_input.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "widgets/dirtreeview.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace apptest {
namespace walk_graphicfonts {
namespace {

struct WalkGraphicFonts : WalkTest {
    QStringList questions;

    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/graphicfonts/%1.png").arg(Name));
    }

    // The assignment dialog on the folder of pictures: the first file clicked, then the letter typed.
    int assign(TDlgGraphicsFontChars* Dlg, const QString& Folder)
    {
        if (QDir(GraphicsFontCharsPath()).canonicalPath() != QDir(Folder).canonicalPath())
            Dlg->DirTreeView1->SetDirectory(Folder + QLatin1Char('/'));
        const QDeadlineTimer deadline(10000);
        while (!(Dlg->Filled() && !Dlg->FileFrames().empty() && !Dlg->Loading()) && !deadline.hasExpired())
            QTest::qWait(20);
        // The offscreen platform activates every window it shows, the status window of the folder's reading too,
        // and gives nothing back when it hides: the dialog is the user's window again, as on a desktop.
        Dlg->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(Dlg->windowTitle(), QStringLiteral("Grafiken zuordnen:"));
        EXPECT_EQ(Dlg->FileFrames().size(), 3u);
        EXPECT_FALSE(Dlg->BtnOK->isEnabled());
        if (Dlg->FileFrames().empty())
            return int(mrCancel);
        TFraGraphicFontFile* file = Dlg->FileFrames().front();
        clickOn(file);
        EXPECT_EQ(Dlg->SelIndex(), 0);
        fwktest::typeThroughWindow(Dlg, QStringLiteral("B"));
        QApplication::processEvents();
        EXPECT_EQ(Dlg->CharFrame(1)->CurrentFilename(), file->CharInfo()->Filename());
        EXPECT_EQ(file->Ch(), QLatin1Char('B'));
        EXPECT_TRUE(Dlg->BtnOK->isEnabled());
        shotOf(*Dlg, QStringLiteral("zuordnen-B"));
        clickOn(Dlg->BtnOK);
        EXPECT_FALSE(Dlg->isVisible());
        return Dlg->result();
    }
};

TEST_F(WalkGraphicFonts, ANewFontGetsItsPictureByAClickAndALetterAndIsSavedAndEditedUnderItsName)
{
    walk = QStringLiteral("graphicfonts");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    const QString pictures = dir.filePath(QStringLiteral("Bilder"));
    QDir().mkpath(pictures);
    const QColor colours[] = {Qt::darkGreen, Qt::blue, Qt::red};
    for (int i = 0; i < 3; ++i) {
        QImage image(60, 80, QImage::Format_RGB32);
        image.fill(colours[i]);
        ASSERT_TRUE(image.save(pictures + QStringLiteral("/bild%1.png").arg(i)));
    }
    GetProgOptionen().GSPath = pictures + QLatin1Char('/');
    const int fontsBefore = GraphicFontsPool()->Count();

    int editors = 0;
    int managers = 0;
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* message = qobject_cast<TExtDlgWindow*>(Dialog)) {
            questions << message->Dialog()->Title();
            return int(mrNo);
        }
        if (qobject_cast<QFileDialog*>(Dialog))
            return -1;
        if (auto* chars = qobject_cast<TDlgGraphicsFontChars*>(Dialog)) {
            showOn(chars);
            const int result = assign(chars, pictures);
            chars->hide();
            return result;
        }
        if (auto* editor = qobject_cast<TDlgGraphicFonts*>(Dialog)) {
            ++editors;
            showOn(editor);
            if (editors == 1) {
                // A new font: its caption, the 90 slots six a row from A to the question mark; left unchanged,
                // "Verwerfen" closes at once.
                EXPECT_EQ(editor->windowTitle(), QStringLiteral("Neue Grafikschrift festlegen ..."));
                EXPECT_EQ(editor->Frame(0)->LbZeichen->text(), QStringLiteral("A"));
                EXPECT_EQ(editor->Frame(29)->LbZeichen->text(), QStringLiteral("@"));
                EXPECT_EQ(editor->Frame(89)->LbZeichen->text(), QStringLiteral("?"));
                EXPECT_EQ(editor->Frame(6)->x(), editor->Frame(0)->x());
                EXPECT_GT(editor->Frame(6)->y(), editor->Frame(5)->y());
                EXPECT_EQ(editor->Frame(5)->y(), editor->Frame(0)->y());
                shotOf(*editor, QStringLiteral("editor-neu"));
                clickOn(editor->BtnVerwerfen);
                EXPECT_FALSE(editor->isVisible());
            } else if (editors == 2) {
                clickOn(editor->BtnZuordnen);
                EXPECT_TRUE(editor->Frame(1)->HasPicture());
                EXPECT_FALSE(editor->Frame(0)->HasPicture());
                shotOf(*editor, QStringLiteral("editor-B-zugeordnet"));
                // "Übernehmen" asks for the name in the graphic-fonts folder.
                runner->File = GraphicFontsFolder() + QStringLiteral("Walkschrift.qmb");
                clickOn(editor->BtnUebernehmen);
                runner->File.clear();
                EXPECT_FALSE(editor->isVisible());
            } else {
                EXPECT_EQ(editor->windowTitle(), QStringLiteral("Grafikschrift \"Walkschrift\" verwalten ..."));
                EXPECT_TRUE(editor->Frame(1)->HasPicture());
                shotOf(*editor, QStringLiteral("editor-walkschrift"));
                clickOn(editor->BtnVerwerfen);
                EXPECT_FALSE(editor->isVisible());
            }
            editor->hide();
            return editor->result();
        }
        auto* manager = qobject_cast<TDlgGraphicsFontVerw*>(Dialog);
        if (!manager)
            return int(mrCancel);
        ++managers;
        showOn(manager);
        EXPECT_EQ(manager->windowTitle(), QStringLiteral("Verwaltung der Grafikschriften:"));
        EXPECT_FALSE(manager->BtnAendern->isEnabled());
        shotOf(*manager, QStringLiteral("verwaltung"));
        clickOn(manager->BtnNeu);
        EXPECT_EQ(GraphicFontsPool()->Count(), fontsBefore);
        clickOn(manager->BtnNeu);
        EXPECT_EQ(GraphicFontsPool()->Count(), fontsBefore + 1);
        QListWidgetItem* current = manager->LBSchriften->currentItem();
        EXPECT_NE(current, nullptr);
        EXPECT_TRUE(manager->BtnAendern->isEnabled());
        EXPECT_EQ(manager->SelectedFont(), GraphicFontsPool()->FindFont(QStringLiteral("Walkschrift")));
        shotOf(*manager, QStringLiteral("verwaltung-walkschrift"));
        clickOn(manager->BtnAendern);
        clickOn(manager->BtnSchliessen);
        EXPECT_FALSE(manager->isVisible());
        manager->hide();
        return manager->result();
    };
    act("AcVerwGraphicFonts")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(editors, 3);
    EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(GraphicFontsFolder() + QStringLiteral("Walkschrift.qmb")));
    TGraphicFont* font = GraphicFontsPool()->FindFont(QStringLiteral("Walkschrift"));
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->CharInfo(1), nullptr);
    EXPECT_EQ(font->CharInfo(0), nullptr);
}

} // namespace
} // namespace walk_graphicfonts
} // namespace apptest
