// Walk 4: every menu entry and tool button of the main window once; each dialog they open is closed once by its
// buttons and once by Escape, and F1 in each shows its help (here: the message that no help viewer is installed).
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "document/fwkedithelper.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldgrafik.h"
#include "foundation/zentral.h"
#include "app/imagesourcechoosers.h"
#include "app/openfile/dlgopenfile.h"
#include "editors/imagesource/imagesourceservices.h"
#include "app/openfile/fraopenfile.h"
#include "foundation/hashfiles.h"
#include "tests/common/test_support.h"
#include "tests/drawing/metafile_writer.h"
#include "widgets/extdialog.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "widgets/imgbutton.h"
#include "widgets/speedbuttons.h"
#include "widgets/modalresults.h"
#include "widgets/numedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <set>

namespace apptest {
namespace {

const QString NoViewer = QStringLiteral("Hilfe anzeigen ...");

// The button that leaves a dialog without taking anything: the one whose caption says so.
QAbstractButton* leaveButton(QDialog* Dialog)
{
    for (TImgButton* button : Dialog->findChildren<TImgButton*>())
        if (button->Cancel() && button->isVisible() && button->isEnabled())
            return button;

    for (const char* caption : {"Abbrechen", "&Abbrechen", "Schließen", "&Schließen", "&Verwerfen", "Verwerfen", "Nein",
                                "&Nein", "Cancel", "OK", "&OK"})
        for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && button->text() == QString::fromUtf8(caption))
                return button;
    return nullptr;
}

struct WalkMenus : WalkTest {
    struct TSeen {
        QString Action;
        QString Dialog;
        bool Help = false;
        bool Closed = false;
    };
    QList<TSeen> seen;
    bool byEscape = false;
    QString current;

    // Every dialog but the messages and the file choosers is shown, asked for help and closed.
    int answer(QDialog* Dialog)
    {
        if (qobject_cast<TExtDlgWindow*>(Dialog))
            return -1;
        if (qobject_cast<QFileDialog*>(Dialog))
            return int(QDialog::Rejected);
        TSeen entry{current, Dialog->objectName().isEmpty() ? Dialog->windowTitle() : Dialog->objectName()};
        Dialog->setResult(-1);
        Dialog->show();
        QApplication::setActiveWindow(Dialog);
        QWidget* focus = Dialog->focusWidget() ? Dialog->focusWidget() : Dialog;
        const qsizetype before = runner->Titles.size();
        QTest::keyClick(focus, Qt::Key_F1);
        entry.Help = runner->Titles.mid(before).contains(NoViewer);
        QString how;
        if (byEscape) {
            QWidget* target = Dialog->focusWidget() ? Dialog->focusWidget() : Dialog;
            how = QString::fromLatin1(target->metaObject()->className());
            QTest::keyClick(target, Qt::Key_Escape);
            // A number input keeps Escape for itself (it gives back the value it had); from the form's other
            // controls Escape leaves.
            if (Dialog->isVisible() && qobject_cast<TNumInputEdit*>(target))
                QTest::keyClick(Dialog, Qt::Key_Escape);
        } else if (QAbstractButton* button = leaveButton(Dialog)) {
            how = button->text();
            button->click();
        } else if (TFraDlgButtons* bar = Dialog->findChild<TFraDlgButtons*>();
                   bar && bar->BtnVerwerfen->isVisible() && bar->BtnVerwerfen->isEnabled()) {
            // The field dialogs' button bar: "Verwerfen" as a picture.
            how = QStringLiteral("Verwerfen");
            QTest::mouseClick(bar->BtnVerwerfen, Qt::LeftButton);
        } else {
            for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>())
                if (button->isVisible())
                    how += button->text() + QLatin1Char('|');
            // A window without buttons (the about box) has only Escape and its close box.
            if (how.isEmpty())
                Dialog->close();
        }
        entry.Closed = !Dialog->isVisible();
        if (!entry.Closed)
            entry.Dialog += QStringLiteral(" [") + how + QLatin1Char(']');
        Dialog->hide();
        QApplication::setActiveWindow(form.get());
        seen.append(entry);
        const int result = Dialog->result();
        return result < 0 ? int(mrCancel) : result;
    }
};

TEST_F(WalkMenus, EveryEntryOnceEveryDialogByItsButtonsAndByEscapeWithHelp)
{
    walk = QStringLiteral("walk4");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    form->SelectPageTab(stSeite1);
    drawField(QStringLiteral("AcFelderFlaeche"), 200, 200, 600, 500);
    drawField(QStringLiteral("AcFelderFlaeche"), 300, 700, 700, 900);
    ASSERT_EQ(form->FelderList()->Count(), 2);
    saveAs(QStringLiteral("Menues"));
    takeTitles();
    runner->Answer = [this](QDialog* Dialog) { return answer(Dialog); };
    // Messages are answered with their last choice (No, Cancel): nothing is lost, nothing closes.
    runner->Result = mrCancel;

    // Every entry once; the program's end comes last.
    const QList<QPointer<QAction>> entries = menuEntries();
    QAction* beenden = act("AcDateiBeenden");
    ASSERT_GT(entries.size(), 60);

    int triggered = 0;
    QStringList dialogsWithoutHelp, dialogsNotClosed;
    for (const QPointer<QAction>& action : entries) {
        if (!action)
            continue;
        // The view may have changed with the entries before: the actions follow the state.
        form->CheckItems();
        if (!action->isEnabled())
            continue;
        if (AktFeld == nullptr && EditHelper && form->FelderList()->Count() > 0)
            form->ChangeFeld(form->FelderList()->GetFeld(0), true, false, false);
        current = action->objectName().isEmpty() ? action->text() : action->objectName();
        SCOPED_TRACE(current.toStdString());
        const bool checked = action->isChecked();
        for (const bool escape : {false, true}) {
            byEscape = escape;
            const qsizetype dialogs = seen.size();
            action->trigger();
            ++triggered;
            if (!action)
                break;
            // A switch goes back to how it was; an entry without a dialog needs no second go.
            if (action->isCheckable() && action->isChecked() != checked && action->isEnabled())
                action->trigger();
            if (seen.size() == dialogs)
                break;
            for (qsizetype i = dialogs; i < seen.size(); ++i) {
                if (!seen[i].Help)
                    dialogsWithoutHelp << seen[i].Action + QLatin1Char('/') + seen[i].Dialog;
                if (!seen[i].Closed)
                    dialogsNotClosed << seen[i].Action + QLatin1Char('/') + seen[i].Dialog
                                            + (escape ? QStringLiteral(" (Escape)") : QStringLiteral(" (Knopf)"));
            }
        }
        QApplication::processEvents();
    }
    shot(QStringLiteral("after-every-entry"));
    EXPECT_GT(triggered, 60);
    EXPECT_GT(seen.size(), 15) << "the dialogs of the menus";
    dialogsWithoutHelp.removeDuplicates();
    EXPECT_TRUE(dialogsWithoutHelp.isEmpty()) << qPrintable(dialogsWithoutHelp.join(QStringLiteral(", ")));
    EXPECT_TRUE(dialogsNotClosed.isEmpty()) << qPrintable(dialogsNotClosed.join(QStringLiteral(", ")));
    // The window still stands with its layout.
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->Karte()->KartenArt(), kaUnbekannt);

    // The program's end: asked about changes, "Nein" ends it.
    runner->Answer = nullptr;
    runner->Result = mrNo;
    beenden->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

struct WalkGraphic : WalkTest {};

// "Neue Grafik" drawn on the card with an empty clipboard opens the chooser of graphics first: it lists the
// metafiles of the folder and no picture, and the one chosen is the field's graphic, painted.
TEST_F(WalkGraphic, ANewGraphicOffersTheFoldersMetafilesAndShowsTheOneChosen)
{
    walk = QStringLiteral("grafik");
    firstStart(kaA4_A4_Hochformat);
    const QString folder = path(QStringLiteral("cliparts/"));
    writeBytes(folder + QStringLiteral("stern.emf"), mftest::TEmfWriter(QRect(0, 0, 5000, 5000))
                                                         .Brush(1, 0, mftest::Rgb(200, 0, 0))
                                                         .Select(1)
                                                         .Select(0x80000008)
                                                         .Rect(43, QRect(0, 0, 500, 500))
                                                         .Finish());
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QDir().mkpath(folder);
    ASSERT_TRUE(photo.save(folder + QStringLiteral("foto.png")));
    OldGraphicsPath = folder;
    QApplication::clipboard()->clear();
    // The program's choosers, as its start installs them.
    InstallImageSourceChoosers();

    QStringList offered;
    TFeldBasis* feld = drawField(QStringLiteral("AcFelderGrafik"), 300, 300, 900, 900, [&](QDialog* Dialog) {
        if (auto* open = qobject_cast<TDlgOpenFile*>(Dialog)) {
            open->show();
            QApplication::processEvents();
            for (int i = 0; i < open->Tiles()->FrameCount(); ++i)
                offered.append(open->Tiles()->Frame(i)->FileInfo()->Filename());
            shot(QStringLiteral("grafik-waehlen"));
            fwktest::savePng(open->grab().toImage(), QStringLiteral("walks/grafik-auswahl.png"));
            open->TakeFile(folder + QStringLiteral("stern.emf"));
            return int(mrYes);
        }
        return -1;
    });
    EXPECT_EQ(offered, QStringList{QStringLiteral("stern")}) << "the metafile, not the picture";
    auto* grafik = dynamic_cast<TFeldGrafik*>(feld);
    ASSERT_NE(grafik, nullptr);
    EXPECT_EQ(grafik->Datei(), QStringLiteral("stern.emf"));
    EXPECT_TRUE(grafik->HasGraphic());
    shot(QStringLiteral("grafik"));
    SetImageSourceServices(nullptr);
}

} // namespace
} // namespace apptest
