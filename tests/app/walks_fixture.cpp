// The walks' harness: a fresh home folder, the first start and the user's hand on the layout window.
#include "tests/app/walks_fixture.h"

#include "app/envelopeservices.h"
#include "app/openfile/dlgopenfile.h"
#include "app/ttxviewer.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/gitter.h"
#include "fields/card/layoutkarte.h"
#include "foundation/options.h"
#include "tests/common/window_fit.h"
#include "foundation/zentral.h"
#include "platform/registry.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/dlgseriendruck.h"
#include "widgets/buttoncontrols.h"
#include "printui/frmtextimport.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidgetAction>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

namespace apptest {

// The base fixture comes first and freshHome() last. No window is made here: a test sets walk and
// calls firstStart(), which starts on the options and folders that freshHome() leaves.
void WalkTest::SetUp()
{
    PrintWindowTest::SetUp();
    // The program's own data source, as the program installs it at start.
    FWKSeriendruckInfo();
    usePdfPrinter();
    freshHome();
}

// The store file name is static in TRegistry, so the one set by freshHome() would outlast the
// test. It is reset only after the base has torn down.
void WalkTest::TearDown()
{
    PrintWindowTest::TearDown();
    TRegistry::SetStoreFileName(QString());
}

void WalkTest::freshHome()
{
    {
        TProgOptionen& options = GetProgOptionen();
        options.ReadOptions(OptionsFileName);
        // RootPath is a global and WriteRootPath() takes no argument, so it has to be emptied
        // before the write. firstStart() later expects the start to have filled it again.
        RootPath.clear();
        options.WriteRootPath();
        options.WriteNewFunc(0);
        OldLayoutPath.clear();
        options.WriteOptions();
        options.UpdateFile();
        // The options object is given up here, so the start has to fetch its own through
        // GetProgOptionen(). The block ends with this call to keep the reference from being used
        // afterwards.
        FreeProgOptionen();
    }
    // The closing slash matters: firstStart() appends "Festwerk/" directly to this name when it
    // checks RootPath.
    MyDocumentsFolder = path(QStringLiteral("home/Dokumente/"));
    QDir().mkpath(MyDocumentsFolder);
    // The help viewer is registered where there is none: F1 tells so in a message.
    TRegistry::SetStoreFileName(path(QStringLiteral("registry.ini")));
    // Opened only after the store file name is set, so that the key lands in the test's own
    // registry.ini.
    TRegistry registry(TRegRootKey::HKEY_LOCAL_MACHINE);
    if (registry.OpenKey(TTTX_Viewer::RegistryKey(), true))
        registry.WriteString(TTTX_Viewer::RegistryValue(), path(QStringLiteral("fehlt/TtxViewer")));
}

// The runner answers the dialogs that come up during start(). The checks include an ASSERT, which
// leaves only this method, so callers wrap the call in ASSERT_NO_FATAL_FAILURE. Kind is compared
// with the card only when no Arguments are given.
void WalkTest::firstStart(TKartenArt Kind, const QStringList& Arguments)
{
    runner->Kind = Kind;
    // Holds for the start alone; it is switched off again before the window is shown, so dialogs
    // of the walk itself do not get it.
    runner->TickCheckBox = true;
    runner->Titles.clear();
    makeForm();
    // As the program's start does beside the window: the envelope run's questions.
    InstallEnvelopeServices(form.get());
    form->resize(fwktest::SmallScreen());
    start(QStringList{QStringLiteral("FWK5_Main")} + Arguments);
    runner->TickCheckBox = false;
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The first start asked for the data folder, the card kind and showed the notice of new functions.
    EXPECT_EQ(RootPath, MyDocumentsFolder + QStringLiteral("Festwerk/"));
    if (Arguments.isEmpty()) {
        EXPECT_EQ(form->Karte()->KartenArt(), Kind);
    }
    EXPECT_GE(runner->Titles.size(), 2) << qPrintable(runner->Titles.join(QLatin1Char('|')));
    // freshHome() wrote 0, so a 3 here shows that the start itself moved the value on.
    EXPECT_EQ(GetProgOptionen().ReadNewFunc(), 3);
    // There may be no grid, hence the test for null. restart() repeats these settings after it has
    // made a new window.
    if (AktGitter) {
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
    }
    // Forgets the start's own dialogs, so that takeTitles() reports only those of the walk.
    runner->Titles.clear();
    runner->Texts.clear();
    shot(QStringLiteral("start"));
}

// The old window goes before the open-file dialog and the options, and all three before
// makeForm(), so the new start reads the options from their file. Unlike firstStart(), it keeps
// the titles of the dialogs shown during the start and takes no picture.
void WalkTest::restart(const QStringList& Arguments)
{
    form.reset();
    TDlgOpenFile::FreeInstance();
    FreeProgOptionen();
    runner->Titles.clear();
    makeForm();
    InstallEnvelopeServices(form.get());
    form->resize(fwktest::SmallScreen());
    start(QStringList{QStringLiteral("FWK5_Main")} + Arguments);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    if (AktGitter) {
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
    }
}

// Pending events are handled first so that the picture shows their effect. The step is padded to
// two digits: with walk "textframes", the shot "start" of firstStart() becomes
// walks/textframes-01-start.png. Therefore walk must be set before firstStart().
void WalkTest::shot(const QString& Name)
{
    QApplication::processEvents();
    ++step;
    savePng(*form, QStringLiteral("walks/%1-%2-%3.png").arg(walk).arg(step, 2, 10, QLatin1Char('0')).arg(Name));
}

// Calls the layout's mouse handlers directly, without Qt's event delivery. ssLeft is set for the
// press only, as the button is already up when the release is reported.
void WalkTest::click(int X, int Y, TShiftState Shift)
{
    form->LWPreviewLayoutMouseMove(Shift, X, Y);
    form->LWPreviewLayoutMouseDown(Qt::LeftButton, Shift | ssLeft, X, Y);
    form->LWPreviewLayoutMouseUp(Qt::LeftButton, Shift, X, Y);
}

void WalkTest::drag(int X1, int Y1, int X2, int Y2, TShiftState Shift)
{
    form->LWPreviewLayoutMouseMove(Shift, X1, Y1);
    form->LWPreviewLayoutMouseDown(Qt::LeftButton, Shift | ssLeft, X1, Y1);
    // A stop halfway gives the handlers two moves with the button held: from (300, 300) to (1500,
    // 1100) it lies at (900, 700).
    form->LWPreviewLayoutMouseMove(Shift | ssLeft, (X1 + X2) / 2, (Y1 + Y2) / 2);
    form->LWPreviewLayoutMouseMove(Shift | ssLeft, X2, Y2);
    form->LWPreviewLayoutMouseUp(Qt::LeftButton, Shift, X2, Y2);
}

// The answer is installed before the mouse moves, so it is ready whenever the drawing brings up
// the dialog. What returns is the current field after the release, whichever way the dialog ended.
TFeldBasis* WalkTest::drawField(const QString& Tool, int X1, int Y1, int X2, int Y2,
                                const std::function<int(QDialog*)>& Dialog)
{
    form->Action(Tool)->trigger();
    const auto previous = runner->Answer;
    runner->Answer = [&](QDialog* D) {
        // Message windows are not the field's dialog: they go to the answer that was set before,
        // or get -1 when there was none.
        if (qobject_cast<TExtDlgWindow*>(D))
            return previous ? previous(D) : -1;
        const int result = Dialog ? Dialog(D) : -1;
        // Only a negative result becomes mrYes; 0 and above pass through unchanged. A Dialog
        // callback that does not recognise the window and returns -1 therefore accepts it.
        return result >= 0 ? result : int(mrYes);
    };
    form->LWPreviewLayoutMouseMove({}, X1, Y1);
    form->LWPreviewLayoutMouseDown(Qt::LeftButton, ssLeft, X1, Y1);
    form->LWPreviewLayoutMouseMove(ssLeft, (X1 + X2) / 2, (Y1 + Y2) / 2);
    form->LWPreviewLayoutMouseMove(ssLeft, X2, Y2);
    form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, X2, Y2);
    // The lambda refers to locals of this call, so it must not stay in the runner after the
    // return.
    runner->Answer = previous;
    return AktFeld;
}

QString WalkTest::saveAs(const QString& Name)
{
    runner->File = LayoutPath + Name + QStringLiteral(".fwl");
    act("AcDateiSpeichernUnter")->trigger();
    // Read back after the action and before the clearing, so the caller gets the name as the
    // runner holds it after the dialog.
    const QString file = runner->File;
    runner->File.clear();
    return file;
}

bool WalkTest::openThroughDialog(const QString& File)
{
    runner->File = File;
    act("AcDateiOeffnen")->trigger();
    runner->File.clear();
    // LayoutFileBase carries no extension, so File must be the full name ending in ".fwl" and
    // spelled the same way to count as opened.
    return LayoutFileBase + QStringLiteral(".fwl") == File;
}

QList<QPointer<QAction>> WalkTest::menuEntries() const
{
    QList<QPointer<QAction>> entries;
    // A std::function, because the lambda calls itself for submenus. An action that opens a
    // submenu is not listed itself, only what it holds, and an action found in several menus is
    // listed once.
    std::function<void(QMenu*)> collect = [&](QMenu* Menu) {
        for (QAction* action : Menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                collect(action->menu());
            else if (!entries.contains(action))
                entries.append(action);
        }
    };
    for (QAction* top : form->menuBar()->actions())
        if (top->menu())
            collect(top->menu());
    // Actions without an object name and those that embed a widget are left out.
    for (QToolBar* bar : form->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (!action->isSeparator() && !action->menu() && !entries.contains(action)
                && !action->objectName().isEmpty() && !qobject_cast<QWidgetAction*>(action))
                entries.append(action);
    entries.removeAll(form->Action(QStringLiteral("AcDateiBeenden")));
    return entries;
}

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
// null action is recorded as a failure and still returned.
QAction* WalkTest::act(const char* Name) const
{
    QAction* action = form->Action(QString::fromLatin1(Name));
    EXPECT_NE(action, nullptr) << Name;
    return action;
}

void WalkTest::mergePrintToPdf(const QString& Pdf)
{
    runner->File = Pdf;
    // Replaces any answer the caller had set, and the end of the method leaves none, so a test
    // with its own answer must set it again. connectData() does the same.
    runner->Answer = [](QDialog* Dialog) {
        if (auto* print = qobject_cast<TDlgSeriendruck*>(Dialog)) {
            print->RBSingle->setChecked(true);
            return int(mrOk);
        }
        return -1;
    };
    act("AcSDDrucken")->trigger();
    runner->Answer = nullptr;
    runner->File.clear();
}

void WalkTest::connectData(const QString& File)
{
    runner->File = File;
    runner->Answer = [](QDialog* Dialog) {
        if (auto* wizard = qobject_cast<TFrmTextImport*>(Dialog)) {
            // At most three clicks on the button, fewer once the wizard has ended with mrOk; its
            // result is passed on as it stands.
            for (int page = 0; page < 3 && wizard->result() != mrOk; ++page)
                QTest::mouseClick(wizard->BtnWeiter, Qt::LeftButton);
            return wizard->result();
        }
        return -1;
    };
    act("AcSDQuelleVorhanden")->trigger();
    runner->Answer = nullptr;
    runner->File.clear();
}

// Clears the texts too, so a test that needs them must read them before this call.
QStringList WalkTest::takeTitles()
{
    QStringList titles = runner->Titles;
    runner->Titles.clear();
    runner->Texts.clear();
    return titles;
}

QStringList cutControls(QWidget* Window)
{
    QStringList cut;
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        // isVisibleTo() judges visibility as if Window were shown, so a hidden Window can be
        // checked as well. Child windows are skipped because their position is not relative to the
        // parent's area.
        if (!w->isVisibleTo(Window) || !w->parentWidget() || w->isWindow())
            continue;
        // The width the text needs: a label's and a check box's own measure; a push or tool button's text, which
        // its style frames.
        QString text;
        // Stays 0 for other widgets and for labels that wrap or show a picture, so these are never
        // reported for their text.
        int needed = 0;
        // Check boxes and radio buttons are QAbstractButtons too, so they must be asked for before
        // the general case.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (!label->wordWrap() && label->pixmap().isNull())
                needed = label->sizeHint().width();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            text = box->text();
            needed = box->sizeHint().width();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            text = radio->text();
            needed = radio->sizeHint().width();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            // Mnemonic marks take no room and are removed. A text 60 wide with an icon of 16 needs
            // 60 + 16 + 4 = 80, so a button 78 wide is reported as "78 of 80".
            needed = button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')))
                     + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        }
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (!text.isEmpty() && needed > w->width())
            cut << QStringLiteral("%1: %2 (%3 of %4)").arg(name, text).arg(w->width()).arg(needed);
        // What a scroll area holds may reach past its view.
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()->parentWidget());
        const bool scrolled = area && area->viewport() == w->parentWidget();
        // The geometry is in the parent's coordinates: a control at x 90 and 20 wide in a parent
        // 100 wide is reported. One control can appear twice, for its text and for its place.
        if (!scrolled && !w->parentWidget()->rect().contains(w->geometry()))
            cut << QStringLiteral("%1 out of its parent %2 (%3 in %4 x %5)")
                       .arg(name, QString::fromLatin1(w->parentWidget()->metaObject()->className()))
                       .arg(QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()))
                       .arg(w->parentWidget()->width())
                       .arg(w->parentWidget()->height());
    }
    return cut;
}

// QFile does not make missing folders, so the path comes first. An existing file is overwritten. A
// failed ASSERT leaves only this function; the calling test runs on unless it checks for it.
void writeBytes(const QString& Name, const QByteArray& Data)
{
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Data);
}

} // namespace apptest
