// The user's walks through the program: each starts from a fresh home folder as a first start does (data folder,
// card kind, the notice of new functions), answers every dialog as a user would and leaves a picture of the window
// at each step in build/test-output/walks/.
#pragma once

#include "tests/app/print_fixtures.h"
#include "tests/common/window_input.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;

namespace apptest {

struct WalkTest : PrintWindowTest {
    QString walk;
    int step = 0;

    void SetUp() override;
    void TearDown() override;
    // Options without a data folder, the documents folder inside the test's folder, no help viewer installed.
    void freshHome();
    // The program's first start on a card of Kind; Arguments after the program's name.
    void firstStart(TKartenArt Kind, const QStringList& Arguments = {});
    // A later start of the program with the options the first one left.
    void restart(const QStringList& Arguments = {});
    // The window as the user sees it now, as "<walk>-<step>-<Name>.png".
    void shot(const QString& Name);
    // Draws a field with the tool of the action from (X1, Y1) to (X2, Y2) and takes its dialog with OK; Dialog,
    // when set, works in the dialog first and answers its result (below 0: the dialog's OK, mrYes).
    TFeldBasis* drawField(const QString& Tool, int X1, int Y1, int X2, int Y2,
                          const std::function<int(QDialog*)>& Dialog = nullptr);
    void click(int X, int Y, TShiftState Shift = {});
    void drag(int X1, int Y1, int X2, int Y2, TShiftState Shift = {});
    // Saves under Name in the data folder's layouts through the save dialog; answers the full file name.
    QString saveAs(const QString& Name);
    // Opens File through the open-file dialog.
    bool openThroughDialog(const QString& File);
    QAction* act(const char* Name) const;
    // Every entry of the menu bar with its submenus, in menu order, then the tool buttons' actions that no menu
    // holds; the program's end left out. Menus that are rebuilt (history, printers) delete their old items on the
    // way: the pointers tell.
    QList<QPointer<QAction>> menuEntries() const;
    // Connects a data file through "Vorhandene Datenquelle verwenden" and the import wizard, its pages taken as
    // they come.
    void connectData(const QString& File);
    // Prints every record through "Drucken" of the mail merge, each on a page of its own, into the PDF file Pdf.
    void mergePrintToPdf(const QString& Pdf);
    // Titles of the dialogs shown since the last call.
    QStringList takeTitles();
};

// The controls shown in Window whose text does not fit or that reach out of their parent, as "<name>: <text>".
QStringList cutControls(QWidget* Window);

// Writes a file the user brings along, making its folder.
void writeBytes(const QString& Name, const QByteArray& Data);

// A dialog shown as the user gets it: active, exposed and its first events handled.
inline void showOn(QDialog* Dialog)
{
    Dialog->show();
    Dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog));
    QApplication::processEvents();
}

// A click or a key through the window, and what it brings handled.
inline void clickOn(QWidget* Widget, QPoint Pos = QPoint(-1, -1), Qt::MouseButton Button = Qt::LeftButton)
{
    fwktest::clickThroughWindow(Widget, Pos, Button);
    QApplication::processEvents();
}

inline void keyOn(QWidget* Widget, Qt::Key Key, Qt::KeyboardModifiers Keys = {})
{
    fwktest::keyThroughWindow(Widget, Key, Keys);
    QApplication::processEvents();
}

} // namespace apptest
