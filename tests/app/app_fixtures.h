// Test-side harness of the main window: options seeded in a temporary folder, every dialog answered and recorded,
// the program's panel group section in the layout file, and layouts written through the window.
#pragma once

#include "app/frmmain.h"
#include "app/mainstate.h"
#include "fields/card/kartentypes.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/zentral.h"
#include "widgets/modaldialog.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class TFeldText;

namespace apptest {

// Answers every dialog: the card dialog with Kind, message dialogs with Result (OK unless set), file dialogs with
// the file in File (cancelled while empty). Titles and texts of all dialogs are kept in order.
class TAnswerRunner : public TModalRunner {
public:
    TAnswerRunner();
    ~TAnswerRunner() override;
    int RunModal(QDialog* Dialog) override;

    QStringList Titles;
    QStringList Texts;
    TKartenArt Kind = kaA4_A4_Hochformat;
    int Result = 1;
    bool TickCheckBox = false;
    QString File;
    // When set, answers first; a negative answer leaves the dialog to the defaults above.
    std::function<int(QDialog*)> Answer;

private:
    TModalRunner* FPrevious;
};

// While it lives, closes what a click or key opened outside the answered dialogs: popups and modal windows of
// their own, which would otherwise wait for a user.
class TPopupCloser {
public:
    TPopupCloser();

private:
    QTimer FTimer;
};

struct MainWindowTest : ::testing::Test {
    // First made, last gone: whatever the window changed of the program-wide state comes back after the test.
    const TMainStateGuard mainState;
    const TPaintModeGuard paintMode;
    const TFolderGuard folders;
    const TOptionValuesGuard optionValues;
    const TFileVersionGuard versions{FileProgVersion, FileVersion};
    QTemporaryDir dir;
    std::unique_ptr<TAnswerRunner> runner;
    std::unique_ptr<TFrmMain> form;

    void SetUp() override;
    void TearDown() override;

    // Writes the options file the window reads: the data root in the temporary folder and "NewFunc".
    void seedOptions(int NewFunc, bool BackupFile = true);
    TFrmMain& makeForm();
    // Runs both start passes as the program does.
    void start(const QStringList& Arguments);
    // A window started on a new A4 portrait card, active.
    void openA4Window();
    // A layout of the kind with Fields area fields on its front, saved as Name + ".fwl" in the folder; answers the
    // full file name. Uses a window of its own, gone afterwards.
    QString writeLayout(const QString& Name, TKartenArt Kind, int Fields);
    // Adds an area field at (X, Y) in tenths of a millimetre to the area of the current tab.
    TFeldBasis* addField(float X, float Y);
    // Gives a new field its place (X, Y) and size W × H in tenths of a millimetre and adds it to the card and its
    // layer.
    void placeField(TFeldBasis* Feld, float X, float Y, float W, float H);
    // An area field at (X, Y) of W × H tenths of a millimetre, as one drawn and confirmed.
    TFeldBasis* area(float X, float Y, float W = 300, float H = 200);
    // A text field along a free curve, selected and current.
    TFeldText* curvedText();
    // The pixel of the layout window's picture at which the window reports layout point (X, Y).
    QPoint layoutPixel(int X, int Y) const;
    template <typename T>
    T* place(T* Feld, float X, float Y, float W, float H)
    {
        placeField(Feld, X, Y, W, H);
        return Feld;
    }
    QString path(const QString& Name) const { return dir.filePath(Name); }
    // The captions of the undo list, newest first.
    QStringList undoTexts() const;
    // Saves the window into build/test-output.
    void savePng(QWidget& Widget, const QString& Name);
};

} // namespace apptest
