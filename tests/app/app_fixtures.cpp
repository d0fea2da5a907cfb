// The main window's test harness.
#include "tests/app/app_fixtures.h"

#include "app/fwkfieldprops.h"
#include "app/mainstate.h"
#include "app/openfile/dlgopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fwkedithelper.h"
#include "document/layers/layers.h"
#include "document/undo/undoitems.h"
#include "document/undo/undoredo.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldtext.h"
#include "foundation/filer.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"
#include "properties/dlglayoutkarte.h"
#include "texteffects/textinfo.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace apptest {

// Runs the main form in tests with nobody at the screen. TAnswerRunner takes the place of the
// modal runner, notes each dialog's title and text and returns a prepared answer, while
// TPopupCloser dismisses popups and dialogs that run their own event loop. MainWindowTest prepares
// options and global state in a temporary folder, and its helpers then work on the form member. A
// test therefore calls makeForm before start, and start before adding fields; TearDown releases
// the shared state again.
TAnswerRunner::TAnswerRunner() : FPrevious(ModalRunner())
{
    SetModalRunner(this);
}

// Runners can nest but must go in reverse order: if the outer one went first, the inner one would
// later put the destroyed runner back.
TAnswerRunner::~TAnswerRunner()
{
    SetModalRunner(FPrevious);
}

// The dialog is answered without being executed. Titles and Texts grow by one entry each per
// dialog, so the same index belongs to the same dialog. The Answer callback comes first, then the
// known dialog types, and last Result.
int TAnswerRunner::RunModal(QDialog* Dialog)
{
    if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
        Titles.append(window->Dialog()->Title());
        Texts.append(window->Dialog()->Text());
    } else {
        Titles.append(Dialog->windowTitle());
        Texts.append(QString());
    }
    if (Answer) {
        const int answer = Answer(Dialog);
        // A negative value means the callback has no answer: -1 falls through to the rules below,
        // while 0 is returned as it is.
        if (answer >= 0)
            return answer;
    }
    if (auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog)) {
        // The box is set before returning because the caller reads the choice from the dialog. A
        // kind the box does not list gives index -1 and clears the selection.
        card->CBKartenArt->setCurrentIndex(card->CBKartenArt->findData(int(Kind)));
        return Kind == kaUnbekannt ? 7 : 6;
    }
    if (auto* open = qobject_cast<TDlgOpenFile*>(Dialog)) {
        // Without a file: the dialog's own button ("Neues Layout ..." or "Abbrechen").
        if (File.isEmpty())
            return mrNo;
        open->TakeFile(File);
        return mrYes;
    }
    if (auto* files = qobject_cast<QFileDialog*>(Dialog)) {
        if (File.isEmpty())
            return QDialog::Rejected;
        files->selectFile(File);
        return QDialog::Accepted;
    }
    // Reaches only dialogs not handled above, and ticks boxes at any depth, as findChildren
    // searches recursively.
    if (TickCheckBox)
        for (QCheckBox* box : Dialog->findChildren<QCheckBox*>())
            box->setChecked(true);
    return Result;
}

TPopupCloser::TPopupCloser()
{
    FTimer.setInterval(20);
    // A popup or dialog that blocks its caller still runs an event loop, so the timer fires inside
    // it and the call returns. One tick closes at most one popup and one dialog; nested ones wait
    // for the next ticks.
    QObject::connect(&FTimer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    FTimer.start();
}

void MainWindowTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    InstallFeldSchatten();
    SetPanelGroupsSection(&FWKFieldProps());
    // These globals outlive a single test, so they are filled only while the title is empty.
    if (ProgTitle.isEmpty()) {
        ProgTitle = QStringLiteral("Festwerk 5.01");
        ProgVersionText = QStringLiteral("5.01");
        ProgOneWordName = QStringLiteral("Festwerk");
        LayoutExt = QStringLiteral(".fwl");
        WriteProgVersion = 19;
    }
    runner = std::make_unique<TAnswerRunner>();
    seedOptions(3);
}

void MainWindowTest::TearDown()
{
    // The form goes first, while the runner that answers its dialogs and the options still exist.
    form.reset();
    TDlgOpenFile::FreeInstance();
    FreeOpenFileInfos();
    runner.reset();
    SetPanelGroupsSection(nullptr);
    FreeProgOptionen();
    GetSeriendruckInfo().Reset();
}

// Leaves the settings in the file only: the options object is dropped before and after, so the
// next GetProgOptionen starts with a fresh one. Calling it again replaces the values SetUp chose.
void MainWindowTest::seedOptions(int NewFunc, bool BackupFile)
{
    FreeProgOptionen();
    OptionsFileName = path(QStringLiteral("FWK.opt"));
    TProgOptionen& options = GetProgOptionen();
    options.ReadOptions(OptionsFileName);
    RootPath = path(QStringLiteral("Festwerk/"));
    // A root with its folders: the data-folder dialog runs only in the tests that take them away.
    for (const char* folder : {"Daten", "Layouts"})
        QDir().mkpath(RootPath + QLatin1String(folder));
    options.WriteRootPath();
    options.WriteNewFunc(NewFunc);
    options.BackupFile = BackupFile;
    OldLayoutPath.clear();
    options.WriteOptions();
    options.UpdateFile();
    FreeProgOptionen();
}

TFrmMain& MainWindowTest::makeForm()
{
    // On a second call the new form is built before the old one is destroyed, so both exist for a
    // moment.
    form = std::make_unique<TFrmMain>();
    return *form;
}

void MainWindowTest::openA4Window()
{
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    ASSERT_EQ(form->Karte()->KartenArt(), kaA4_A4_Hochformat);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

// Needs a form from makeForm. A failed ASSERT leaves only this helper, and the calling test goes
// on.
void MainWindowTest::start(const QStringList& Arguments)
{
    ASSERT_TRUE(form->DeferredStart());
    form->DeferredOpen(Arguments);
}

QString MainWindowTest::writeLayout(const QString& Name, TKartenArt Kind, int Fields)
{
    auto writer = std::make_unique<TFrmMain>();
    // Puts the temporary form into the member, so start and addField work on it while the test's
    // own form waits in writer.
    std::swap(writer, form);
    start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
    runner->Kind = Kind;
    form->AcDateiNeuExecute();
    // Lays the fields out in rows of five, 150 apart: field 7 is in column 2 of row 1, at (400,
    // 250).
    for (int i = 0; i < Fields; ++i)
        addField(100 + 150 * float(i % 5), 100 + 150 * float(i / 5));
    runner->File = path(Name + QStringLiteral(".fwl"));
    const bool saved = form->SaveLayout(true);
    // EXPECT rather than ASSERT, so a failed save still reaches the swap back and the resets.
    EXPECT_TRUE(saved);
    runner->File.clear();
    std::swap(writer, form);
    writer.reset();
    // Clears what the writing left behind, so the test sees no modified layout and no recorded
    // dialogs. Kind goes back to A4 whatever the test had set before.
    LayoutModified = false;
    runner->Titles.clear();
    runner->Texts.clear();
    runner->Kind = kaA4_A4_Hochformat;
    return path(Name + QStringLiteral(".fwl"));
}

// Takes a field the test has made itself. Unlike addField it does not mark the layout as modified.
void MainWindowTest::placeField(TFeldBasis* Feld, float X, float Y, float W, float H)
{
    Feld->SetPosX(X);
    Feld->SetPosY(Y);
    Feld->SetWidth(W);
    Feld->SetHeight(H);
    Feld->EndChanging();
    Feld->SetIstNeu(false);
    form->FelderList()->Add(Feld);
    form->FelderList()->AddToLayer(Feld);
}

TFeldBasis* MainWindowTest::addField(float X, float Y)
{
    // Falls back to the first page when no area is current. The size of 120 by 80 stays below the
    // 150 step in writeLayout, so those fields do not overlap.
    TLayoutBereich* bereich = AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1);
    auto* feld = new TFeldFlaeche(bereich, form->LWPreview->Preview(), X, Y);
    feld->SetWidth(120);
    feld->SetHeight(80);
    form->FelderList()->Add(feld);
    form->FelderList()->AddToLayer(feld);
    LayoutModified = true;
    return feld;
}

TFeldBasis* MainWindowTest::area(float X, float Y, float W, float H)
{
    TFeldBasis* feld = addField(X, Y);
    feld->SetWidth(W);
    feld->SetHeight(H);
    // Recalculated after the size has changed, since addField gave the field other measures.
    feld->CalcWinRect();
    feld->SetIstNeu(false);
    return feld;
}

TFeldText* MainWindowTest::curvedText()
{
    // Uses AktBereich without the fallback of addField, so an area must be current.
    auto* text = new TFeldText(AktBereich, form->LWPreview->Preview(), 400, 400);
    text->SetFixText(QStringLiteral("Geschwungen"));
    text->SetWidth(1200);
    text->SetHeight(600);
    text->TextInfo()->SetTextRichtung(trGeschwungen);
    text->TextInfo()->SetTextPfadTyp(tptKurve);
    text->CalcWinRect();
    text->SetIstNeu(false);
    form->FelderList()->Add(text);
    form->FelderList()->AddToLayer(text);
    // Emptied first, so that the new text is the only selected field when the form is told about
    // it.
    EditHelper->ClearSelBuffer();
    EditHelper->AddSelBuffer(text, true);
    form->ChangeFeld(text, true, true, false);
    form->CheckItems();
    return text;
}

// Inverts the preview's mouse conversion by trying pixels from one extent before the widget to one
// after it: a width of 100 tries -100 to 199. The nearest wins, and pixel 0 wins a tie. If pixels
// 2 and 3 map to 10 and 15, a target of 12 gives 2. The result can lie outside the widget.
QPoint MainWindowTest::layoutPixel(int X, int Y) const
{
    const TLayoutWindow* window = form->LWPreview;
    const TPreview* preview = window->Preview();
    const auto nearest = [](int Target, int Extent, const std::function<int(int)>& ToLayout) {
        int best = 0;
        for (int p = -Extent; p < 2 * Extent; ++p)
            if (std::abs(ToLayout(p) - Target) < std::abs(ToLayout(best) - Target))
                best = p;
        return best;
    };
    return {nearest(X, preview->width(), [&](int p) { return preview->MouseXToMM(p) - 10 * window->OriginX(); }),
            nearest(Y, preview->height(), [&](int p) { return preview->MouseYToMM(p) - 10 * window->OriginY(); })};
}

QStringList MainWindowTest::undoTexts() const
{
    QStringList texts;
    for (int i = 0; i < UndoRedo->UndoCount(); ++i)
        texts.append(UndoRedo->UndoItem(i)->Text());
    return texts;
}

void MainWindowTest::savePng(QWidget& Widget, const QString& Name)
{
    const QString file = QStringLiteral(FWK_TEST_OUTPUT_DIR) + QLatin1Char('/') + Name;
    // Saving does not create folders, so those named in Name are made first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    Widget.grab().save(file);
}

} // namespace apptest
