// Tests of the main window's mail merge: the field view and the preview of records on the card, the record moves
// and input, the state of the mail-merge commands, connecting and disconnecting address lists, a layout whose list
// moved or is gone, and the print run of one card per record on fake printers, into a PDF file and on the queue.
#include "tests/app/print_fixtures.h"

#include "app/frmfeldinspektor.h"
#include "app/envelopeservices.h"
#include "app/mainstate.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "drawing/imagefilter/bildinfos.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "drawing/fontinfopersistent.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "platform/codepage.h"
#include "platform/printer.h"
#include "printing/autotext.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printing/textsources.h"
#include "printui/dlgdqbearbeiten.h"
#include "printui/dlgdqstruktur.h"
#include "printui/dlgmengendruck.h"
#include "printui/printerinfo.h"
#include "properties/dlglayoutkarte.h"
#include "foundation/inifile.h"
#include "printui/dlgseriendruck.h"
#include "printui/dlgumschlaege.h"
#include "printui/frmtextimport.h"
#include "printui/layoutwindow.h"
#include "tests/platform/pdf_tools.h"
#include "tests/common/test_support.h"
#include "tests/platform/cups_tools.h"
#include "text/formtext/formtext.h"
#include "texteffects/textinfo.h"
#include "widgets/extdialog.h"
#include "widgets/extprogressbar.h"
#include "widgets/frmstatus.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/numedit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <functional>

using namespace apptest;
using fakeprinter::TFakeJob;

namespace {

// Title of the question asked between the pass of the fronts and the pass of the backs. Tests
// count it in runner->Titles to tell whether the question came up. answerPrint compares with the
// same words spelled out again, so a new wording has to go into both places.
const QString Rueckseite = QStringLiteral("Bestätigung!");

// Black ink: text, not the coloured squares.
bool blackInk(QRgb P)
{
    // Requiring all three channels to be dark keeps strong colours out: a pure red of (220, 0, 0)
    // fails on its red channel alone. The light grey pixels at the edges of smoothed letters fail
    // as well, so counts and widths measure the dark core of the strokes.
    return qRed(P) < 90 && qGreen(P) < 90 && qBlue(P) < 90;
}

// A count of dark pixels stands in for the length of the text shown: with font and size fixed by
// seedCard, a longer value leaves more ink. Comparisons hold between pictures of the same window
// or page size, not as absolute numbers.
int blackCount(const QImage& Image)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += blackInk(Image.pixel(x, y)) ? 1 : 0;
    return n;
}

int blackWidth(const QImage& Image)
{
    // The start values are an impossible span, so a picture without ink ends with right < left and
    // gives 0. The result counts both end columns: ink in column 5 alone gives 1, ink from 5 to 9
    // gives 5.
    int left = Image.width(), right = -1;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (blackInk(Image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// Creates the folder when needed and replaces an earlier file of that name. The bytes go out as
// given, without text mode, so the line ends and the encoding of a list are what the test wrote.
// The file is closed on return, before the program reads it. A failed ASSERT here ends this
// helper, not the calling test.
void writeFile(const QString& Name, const QByteArray& Data)
{
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Data);
}

// A names line and three records in UTF-8. The values are chosen for the tests: Bonn occurs twice,
// so a filter on it leaves 2 of 3, Maximiliane is the longest first name and Meyer-Lüdenscheid the
// longest name. That last literal is split because the d and e that follow would otherwise be read
// as further digits of the hex escape.
const QByteArray Adressen = "Vorname\tName\tOrt\nAnna\tBerg\tBonn\nMaximiliane\tKoch\tK\xC3\xB6ln\n"
                            "Eva\tMeyer-L\xC3\xBC"
                            "denscheid\tBonn\n";

// Common ground of the tests. A test calls seedCard, which makes the card and sets text and var,
// then seedList, which fills the program's one data source and tells the window. It then triggers
// actions of the form, while runner answers the dialogs and notes their titles and texts. What
// came of it is read from info, the window's controls, the fake printer's jobs or a PDF file.
struct MailMergeWindowTest : PrintWindowTest {
    TSeriendruckInfo* info = nullptr;
    TFeldText* text = nullptr;
    TFeldVarText* var = nullptr;
    QString listFile;

    void SetUp() override
    {
        PrintWindowTest::SetUp();
        // The program's own data source, as the program installs it at start.
        info = &FWKSeriendruckInfo();
        // The addresses are compared, not the contents: the window and the printing code must
        // reach the very object the tests seed. With two objects a test would fill one source
        // while the program read the other.
        ASSERT_EQ(&GetSeriendruckInfo(), info);
    }

    // Looks an action up by its object name. The result is used without a null check throughout
    // the tests, so the name must be one the form has. Mind the spelling ACSDTrennen, with a
    // capital C, beside AcSDDrucken and the others.
    QAction* act(const char* Name) const { return form->Action(QString::fromLatin1(Name)); }
    bool on(const char* Name) const { return act(Name)->isEnabled(); }
    QToolBar* bar2() const { return form->findChild<QToolBar*>(QStringLiteral("TBSerDruck2")); }

    // Finishes a new field as the card expects it: position and size, the end of the change, no
    // longer new, then entered in the form's field list and in its layer. Measures are tenths of a
    // millimetre, so the field runs from 10 mm to 190 mm across an A4 sheet. The field is returned
    // so that the caller can go on setting it up.
    template <typename T>
    T* place(T* Feld, float Y, float H)
    {
        Feld->SetPosX(100);
        Feld->SetPosY(Y);
        Feld->SetWidth(1800);
        Feld->SetHeight(H);
        Feld->EndChanging();
        Feld->SetIstNeu(false);
        form->FelderList()->Add(Feld);
        form->FelderList()->AddToLayer(Feld);
        return Feld;
    }

    // A card of the kind with the greeting "Lieber »Vorname«," and the variable text «Name» on its front.
    void seedCard(TKartenArt Kind)
    {
        newCard(Kind);
        TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
        text = place(new TFeldText(front, form->LWPreview->Preview(), 0, 0), 300, 250);
        // The type makes the field's text a mail-merge text, in which »Vorname« is a placeholder
        // for the record's value and not plain characters. GetText then gives the placeholder or
        // the value, depending on the source's edit mode.
        text->SetTextType(ttSD);
        text->SetSDText(QStringLiteral("Lieber \u00BBVorname\u00AB,"));
        // Both fields take a font of their own at a fixed size, so that the widths and ink counts
        // of different records can be compared whatever font the card itself has.
        text->SetUseParentFont(false);
        text->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        text->DefinedFontInfo()->SetSize(36);
        var = place(new TFeldVarText(front, form->LWPreview->Preview(), 0, 0), 1500, 250);
        var->SetUseParentFont(false);
        var->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        var->DefinedFontInfo()->SetSize(36);
        var->VarText()->SetText(QStringLiteral("\u00BBName\u00AB"), btjustLeft);
        // Building the card is not the change under test. Tests that check LayoutModified later
        // must see what their own action did to it.
        LayoutModified = false;
    }

    // The three addresses (or Data, whose names line names the fields) as the program's own tab-separated list,
    // connected.
    void seedList(const QString& Name = QStringLiteral("liste/adressen.txt"), const QByteArray& Data = Adressen)
    {
        listFile = path(Name);
        writeFile(listFile, Data);
        // The order matters: the defaults come first, as they would undo settings made before
        // them, then the file's name, then the fields, and last the records read into those
        // fields. Tests that need other separators follow the same order by hand.
        info->SetDefault();
        info->FileName = listFile;
        // The field names come from the data's own first line. trimmed takes off the CR that a
        // list with CRLF line ends leaves there: "Vorname\tName\tPLZ\tOrt\r" gives four names, the
        // last one "Ort" without the CR.
        const QString names = QString::fromUtf8(Data.left(Data.indexOf('\n'))).trimmed();
        info->CreateNewFields(names.split(u'\t'));
        ASSERT_TRUE(info->LoadValues());
        // One line feed ends the names line and one ends each record, so 4 line feeds mean 3
        // records. This holds for data that ends with a line feed and has no line break inside a
        // value; the tests with such values fill the source themselves.
        ASSERT_EQ(info->RecordCount(), Data.count('\n') - 1);
        // The source was filled directly and not through one of the window's commands, so the
        // commands, the path label, the record input and the card have to be brought up to date
        // here.
        form->UpdateSDControls();
        form->UpdateSeriendruck();
    }

    QImage layoutWindow()
    {
        // Pending events run first, so that repaints requested by the action before are done and
        // the picture shows the new state.
        QApplication::processEvents();
        return form->LWPreview->grab().toImage();
    }

    // Answers the print question with Choice (0 each card whole, 1 fronts then backs, 2 backs reversed) and OK
    // (or PrintAnswer), the back question with BackAnswer.
    void answerPrint(int Choice, int PrintAnswer = mrOk, int BackAnswer = mrYes)
    {
        // The values are captured by copy because the answer is called later, while a dialog runs,
        // when the parameters of this method are gone. Returning -1 leaves a dialog to the
        // runner's own settings, Result and File, which a test may set besides.
        runner->Answer = [Choice, PrintAnswer, BackAnswer](QDialog* Dialog) {
            if (auto* print = qobject_cast<TDlgSeriendruck*>(Dialog)) {
                (Choice == 0 ? print->RBSingle : Choice == 1 ? print->RBNormal : print->RBReverse)->setChecked(true);
                return PrintAnswer;
            }
            // Several questions share the window class TExtDlgWindow, so the title decides.
            // Another question, such as the turn-sheet question of a single card, falls through to
            // -1 and is answered by runner->Result.
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
                window && window->Dialog()->Title() == QStringLiteral("Bestätigung!"))
                return BackAnswer;
            return -1;
        };
    }

    // Runs the print command once and gives the titles of the jobs the fake printer took, in their
    // order. The lists are emptied first, so afterwards runner->Titles and backend->Jobs speak of
    // this run alone. It needs a fake backend; tests that print to a PDF file or the real queue
    // call answerPrint and trigger the action themselves.
    QStringList printTitles(int Choice, int PrintAnswer = mrOk, int BackAnswer = mrYes)
    {
        backend->Jobs.clear();
        runner->Titles.clear();
        runner->Texts.clear();
        answerPrint(Choice, PrintAnswer, BackAnswer);
        act("AcSDDrucken")->trigger();
        // The answer is taken away again, or it would also serve the dialogs of the test's next
        // steps.
        runner->Answer = nullptr;
        QStringList titles;
        for (const TFakeJob& job : backend->Jobs)
            titles.append(job.Title);
        return titles;
    }

    // What a run must put back however it ended, whole, cancelled or failed: the printing flag of
    // the source and the global paint mode, the record and the view from before, the status
    // window, the mouse cursor and the printer. FilteredNo counts from 0, unlike the record input,
    // which counts from 1.
    void expectRestored(int FilteredNo, bool EditMode)
    {
        EXPECT_FALSE(info->IsPrinting());
        EXPECT_FALSE(PrintOutput);
        EXPECT_EQ(info->FilteredNo(), FilteredNo);
        EXPECT_EQ(info->EditMode(), EditMode);
        EXPECT_FALSE(FrmStatus().isVisible());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(OrvPrinters::Printer()->Printing());
    }
};

// Expected job titles, one for each number given, in that order. A number may occur twice: {1, 1,
// 2, 2} stands for cards whose two sides are jobs of their own. Format is UTF-8 because of the
// umlaut in "Rückseite".
QStringList jobNames(const char* Format, std::initializer_list<int> Cards)
{
    QStringList names;
    for (int n : Cards)
        names.append(QString::fromUtf8(Format).arg(n));
    return names;
}

// Goes once through both views and the record commands. The picture of the field view taken at the
// start is compared again at the end, so moving through records must leave no trace in that view.
// Each move is checked in the source, in the record input and often in the painted text.
TEST_F(MailMergeWindowTest, FieldViewPreviewAndRecordMoves)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    // The field view: the placeholders.
    EXPECT_TRUE(info->EditMode());
    EXPECT_FALSE(act("AcSDEditModus")->isChecked());
    EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber \u00BBVorname\u00AB,"));
    // Kept for two later comparisons: with the preview of the first record and, at the end, with
    // the field view shown again.
    const QImage fields = layoutWindow();
    savePng(*form, QStringLiteral("mainwindow-mailmerge-fields.png"));
    EXPECT_EQ(form->TxtSerDruckDatei->text(), listFile);
    // The hint, drawn up to its panel's edge, and the path keep a gap between them.
    const int hintEnd = form->PnStatus->mapTo(form.get(), QPoint(form->PnStatus->width(), 0)).x();
    const int pathStart =
        form->TxtSerDruckDatei->mapTo(form.get(), form->TxtSerDruckDatei->contentsRect().topLeft()).x();
    EXPECT_GE(pathStart - hintEnd, 6);
    // The input shows 1 where FilteredNo is 0. The same shift runs through the whole test:
    // FilteredNo 2 is shown as 3.
    EXPECT_EQ(form->IISDRecNo->Value(), 1);
    EXPECT_TRUE(form->IISDRecNo->isVisible()) << "not folded away in the tool bar";

    // The preview: record 1's values in the painted window.
    act("AcSDEditModus")->trigger();
    // The action is checked while the preview is on, which is the opposite of info->EditMode().
    // The two expectations that follow belong together; swapping the sense of one breaks the
    // command's display.
    EXPECT_TRUE(act("AcSDEditModus")->isChecked());
    EXPECT_FALSE(info->EditMode());
    EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber Anna,"));
    const QImage anna = layoutWindow();
    savePng(*form, QStringLiteral("mainwindow-mailmerge-preview.png"));
    EXPECT_GT(blackCount(fields), blackCount(anna)) << "»Vorname« and «Name» are longer than Anna and Berg";
    // A lower bound, since the comparison before it would also pass if the preview had painted no
    // text at all.
    EXPECT_GT(blackCount(anna), 50);

    // Next twice: the last record; the moves past it are off.
    EXPECT_FALSE(on("AcSDFirst"));
    EXPECT_FALSE(on("AcSDPrev"));
    act("AcSDNext")->trigger();
    act("AcSDNext")->trigger();
    EXPECT_EQ(info->FilteredNo(), 2);
    EXPECT_EQ(form->IISDRecNo->Value(), 3);
    EXPECT_FALSE(on("AcSDNext"));
    EXPECT_FALSE(on("AcSDLast"));
    EXPECT_TRUE(on("AcSDFirst"));
    EXPECT_TRUE(on("AcSDPrev"));
    EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber Eva,"));
    const QImage eva = layoutWindow();
    EXPECT_NE(blackCount(eva), blackCount(anna));

    // Typing 2 into the record input shows record 2.
    TNumEdit* edit = form->IISDRecNo->NumEdit();
    // The number is typed with real key events, so the input's own handling of keys takes part.
    // IISDRecNoExit is then called directly, as it takes over the number when the input is left.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Return);
    form->IISDRecNoExit();
    EXPECT_EQ(info->FilteredNo(), 1);
    EXPECT_EQ(form->IISDRecNo->Value(), 2);
    EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber Maximiliane,"));
    EXPECT_TRUE(on("AcSDNext"));
    EXPECT_TRUE(on("AcSDPrev"));
    EXPECT_GT(blackCount(layoutWindow()), blackCount(anna));
    // A number past the end stops at the last record.
    form->IISDRecNo->NumEdit()->setText(QStringLiteral("9"));
    form->IISDRecNoExit();
    EXPECT_EQ(info->FilteredNo(), 2);
    EXPECT_EQ(form->IISDRecNo->Value(), 3);
    act("AcSDFirst")->trigger();
    EXPECT_EQ(form->IISDRecNo->Value(), 1);
    act("AcSDLast")->trigger();
    EXPECT_EQ(form->IISDRecNo->Value(), 3);
    act("AcSDPrev")->trigger();
    EXPECT_EQ(form->IISDRecNo->Value(), 2);

    // Back to the field view.
    act("AcSDEditModus")->trigger();
    EXPECT_TRUE(info->EditMode());
    // Compared by the amount of ink with the picture from the start: the placeholders are back,
    // though the source now stands at another record than then.
    EXPECT_EQ(blackCount(layoutWindow()), blackCount(fields));
}

// The object overview and the layer list name each field by what the card shows of it: the placeholders in the field
// view, the record's values in the preview.
TEST_F(MailMergeWindowTest, TheOverviewNamesFieldsAsTheCardShowsThem)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Gives the field's name after checking that the overview's node bears the same one. The null
    // check in the comparison keeps a missing node a failed expectation instead of a crash.
    const auto shown = [](TFeldBasis* Feld) {
        auto* node = dynamic_cast<TInspektorNode*>(Feld->InspektorNode());
        EXPECT_NE(node, nullptr);
        // The layer list draws the same name in its rows.
        EXPECT_EQ(node ? node->text(0) : QString(), Feld->GetFeldName());
        return Feld->GetFeldName();
    };
    // The two fields show their placeholder differently. The variable text was seeded as »Name«
    // but names itself «Name», while the greeting keeps the marks as they were typed. The preview
    // replaces both by the value.
    EXPECT_EQ(shown(var), QStringLiteral("\u00ABName\u00BB"));
    EXPECT_EQ(shown(text), QStringLiteral("Lieber \u00BBVorname\u00AB,"));

    act("AcSDEditModus")->trigger();
    EXPECT_EQ(shown(var), QStringLiteral("Berg"));
    EXPECT_EQ(shown(text), QStringLiteral("Lieber Anna,"));
    act("AcSDNext")->trigger();
    EXPECT_EQ(shown(var), QStringLiteral("Koch"));

    act("AcSDEditModus")->trigger();
    EXPECT_EQ(shown(var), QStringLiteral("\u00ABName\u00BB"));
}

// Checks what the form builds without a data source: titles, status tip, which commands are
// switches, and that the record input sits in the second tool bar. Other tests rely on that place,
// since they judge the input together with bar2.
TEST_F(MailMergeWindowTest, MenuAndToolBars)
{
    seedCard(kaA4_A4_Hochformat);
    QMenu* menu = form->findChild<QMenu*>(QStringLiteral("MISeriendruck"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Seriendruck"));
    EXPECT_TRUE(menu->actions().contains(act("ACSDTrennen")));
    EXPECT_EQ(act("AcSDQuelleVorhanden")->text(), QStringLiteral("&Vorhandene Datenquelle verwenden"));
    EXPECT_EQ(act("AcSDEditModus")->statusTip(), QStringLiteral("Schaltet zwischen Feld- und Vorschau-Anzeige um"));
    for (const char* name : {"AcSDUseFilter", "AcSDUseSelected", "AcSDEditModus"})
        EXPECT_TRUE(act(name)->isCheckable()) << name;
    ASSERT_NE(form->findChild<QToolBar*>(QStringLiteral("TBSerDruck1")), nullptr);
    ASSERT_NE(bar2(), nullptr);
    EXPECT_EQ(form->IISDRecNo->parentWidget(), bar2());
}

// A table of source states against the commands they allow. Each case starts from an empty source,
// seeds its state and lets UpdateSDControls derive the rest, so a case can be added without regard
// to the ones before it.
TEST_F(MailMergeWindowTest, CommandStatesFollowTheSource)
{
    seedCard(kaA4_A4_Hochformat);
    // One row of the table. The seven flags stand in the order in which the loop checks them;
    // Optionen serves three commands that go together. An empty Label means that the path of the
    // connected list is expected, which is known only after Seed has run.
    struct TState {
        const char* Case;
        std::function<void(MailMergeWindowTest&)> Seed;
        bool Bearbeiten, Liste, Drucken, Bar2, Filter, Selected, Optionen;
        QString Label;
        QString Hint;
    };
    const auto connected = [](MailMergeWindowTest& T) { T.seedList(); };
    const std::vector<TState> cases{
        {"keine Quelle", [](MailMergeWindowTest& T) { T.info->Reset(); }, false, false, false, false, false, false,
         false, QStringLiteral("(Keine ausgewählt)"), QString()},
        {"Textquelle",
         [&](MailMergeWindowTest& T) {
             connected(T);
             // The type is changed after loading, so the records are the same as in the next case
             // and the type is the one difference. What it switches off is the record editor.
             T.info->FileType = sdft_Text;
         },
         false, true, true, true, false, false, true, QString(), QStringLiteral("Max: 3")},
        {"Datenquelle", connected, true, true, true, true, false, false, true, QString(), QStringLiteral("Max: 3")},
        {"ohne Datensätze",
         [&](MailMergeWindowTest& T) {
             connected(T);
             // The loop deletes from the front until nothing is left. The list of filtered records
             // is then built anew, so that the counts shown follow the deletions. The source stays
             // connected, which is why the options remain on while printing and the record tool
             // bar go off.
             while (T.info->RecordCount() > 0)
                 T.info->DeleteRecord(0);
             T.info->GetFilteredRecords();
         },
         true, false, false, false, false, false, true, QString(), QStringLiteral("Max: 0")},
        {"Filter gesetzt",
         [&](MailMergeWindowTest& T) {
             connected(T);
             // Field 2 is Ort. Anna and Eva live in Bonn, so 2 of 3 records remain, and the hint
             // gives the total in brackets: "Max: 2 [3]".
             T.info->Conditions[0] = TSDCondition{2, QString(), sdct_EQ, false, QStringLiteral("Bonn"), sdco_AND};
             T.info->SetUseFilter(true);
         },
         true, true, true, true, true, false, true, QString(), QStringLiteral("Max: 2 [3]")},
        {"abgewählt",
         [&](MailMergeWindowTest& T) {
             connected(T);
             // Taking one record out of the selection makes the command available but does not
             // switch it on, so the hint still speaks of three records.
             T.info->SetSelected(1, false);
         },
         true, true, true, true, false, true, true, QString(), QStringLiteral("Max: 3")},
    };
    for (const TState& c : cases) {
        SCOPED_TRACE(c.Case);
        // Without this the filter condition or the changed selection of one case would show in the
        // commands of the next.
        info->Reset();
        c.Seed(*this);
        form->UpdateSDControls();
        EXPECT_EQ(on("AcSDBearbeiten"), c.Bearbeiten);
        EXPECT_EQ(on("AcSDListe"), c.Liste);
        EXPECT_EQ(on("AcSDDrucken"), c.Drucken);
        EXPECT_EQ(bar2()->isEnabled(), c.Bar2);
        EXPECT_EQ(on("AcSDUseFilter"), c.Filter);
        EXPECT_EQ(on("AcSDUseSelected"), c.Selected);
        for (const char* name : {"AcSDOptionen", "AcSDEditModus", "ACSDTrennen"})
            EXPECT_EQ(on(name), c.Optionen) << name;
        for (const char* name : {"AcSDQuelleNeu", "AcSDQuelleVorhanden", "AcSDUmschlaege"})
            EXPECT_TRUE(on(name)) << name;
        EXPECT_EQ(form->TxtSerDruckDatei->text(), c.Label.isEmpty() ? listFile : c.Label);
        EXPECT_EQ(form->IISDRecNo->toolTip(), c.Hint);
        if (!c.Bar2) {
            for (const char* name : {"AcSDFirst", "AcSDPrev", "AcSDNext", "AcSDLast"})
                EXPECT_FALSE(on(name)) << name;
        }
    }
    // Without a source the record input is empty.
    info->Reset();
    form->UpdateSDControls();
    EXPECT_TRUE(form->IISDRecNo->NumEdit()->text().isEmpty());
}

// A switch used twice must give back the full list, the count and the hint. It is done for the
// filter and for the selection, each of which leaves 2 of the 3 records while it is on.
TEST_F(MailMergeWindowTest, FilterToggledTwiceEndsAsItBegan)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    info->Conditions[0] = TSDCondition{2, QString(), sdct_EQ, false, QStringLiteral("Bonn"), sdco_AND};
    form->UpdateSDControls();
    ASSERT_TRUE(on("AcSDUseFilter"));
    EXPECT_FALSE(act("AcSDUseFilter")->isChecked());
    act("AcSDUseFilter")->trigger();
    EXPECT_TRUE(info->UseFilter);
    EXPECT_EQ(info->FilteredCount(), 2);
    EXPECT_EQ(form->IISDRecNo->Max(), 2);
    EXPECT_EQ(form->IISDRecNo->toolTip(), QStringLiteral("Max: 2 [3]"));
    act("AcSDUseFilter")->trigger();
    EXPECT_FALSE(info->UseFilter);
    EXPECT_FALSE(act("AcSDUseFilter")->isChecked());
    EXPECT_EQ(info->FilteredCount(), 3);
    EXPECT_EQ(form->IISDRecNo->Max(), 3);
    EXPECT_EQ(form->IISDRecNo->toolTip(), QStringLiteral("Max: 3"));
    // "Nur ausgewählte Datensätze" the same way.
    info->SetSelected(0, false);
    // The selection was changed in the source behind the window, so the command has to be enabled
    // by an update before it can be triggered.
    form->UpdateSDControls();
    act("AcSDUseSelected")->trigger();
    EXPECT_EQ(info->FilteredCount(), 2);
    act("AcSDUseSelected")->trigger();
    EXPECT_EQ(info->FilteredCount(), 3);
}

// Starts from a connected list with a sort key, so that the test also shows what the new source
// must not take over from the old one. The new list has fields but no records: editing is
// possible, printing is not.
TEST_F(MailMergeWindowTest, ANewListHasTheEightFields)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    info->SortFldIdx1 = 2;
    runner->File = path(QStringLiteral("neu.txt"));
    // The save dialog starts in the data folder, as the one choosing an existing list does.
    QString folder;
    // Two dialogs come up: the one for the structure is accepted as it stands by clicking its
    // button, and the file dialog is only looked at. The latter returns -1, so the runner goes on
    // to choose runner->File.
    runner->Answer = [&folder](QDialog* Dialog) {
        if (auto* dialog = qobject_cast<TDlgDQStruktur*>(Dialog)) {
            QTest::mouseClick(dialog->BtnUebernehmen, Qt::LeftButton);
            return dialog->result();
        }
        if (auto* files = qobject_cast<QFileDialog*>(Dialog))
            folder = files->directory().absolutePath();
        return -1;
    };
    act("AcSDQuelleNeu")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(QDir(folder), QDir(DataPath)) << folder.toStdString();
    EXPECT_EQ(info->FieldCount(), 8);
    EXPECT_EQ(info->GetFieldName(0), QStringLiteral("Anrede"));
    EXPECT_EQ(info->FileName, path(QStringLiteral("neu.txt")));
    EXPECT_EQ(info->FileType, sdft_Data);
    EXPECT_EQ(info->SortFldIdx1, -1) << "the old list's sort key is gone";
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("neu.txt"))));
    EXPECT_EQ(form->TxtSerDruckDatei->text(), path(QStringLiteral("neu.txt")));
    EXPECT_TRUE(on("AcSDBearbeiten"));
    EXPECT_FALSE(on("AcSDDrucken")) << "no records yet";
}

// The cancelled pass comes first, because it must find the seeded list of three records untouched.
// The finished pass replaces that list by the text file with two. The order of the cases therefore
// matters.
TEST_F(MailMergeWindowTest, AnExistingListThroughTheWizard)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    // The extension is in capitals on purpose: the dialog's filter has to name *.CSV as such,
    // since file names may be matched by case.
    const QString other = DataPath + QStringLiteral("ADRESSEN.CSV");
    writeFile(other, "Vorname;Name\nOtto;Lang\nUte;Kurz\n");
    struct TCase {
        const char* Name;
        bool Finish;
    };
    for (const TCase c : {TCase{"abgebrochen", false}, TCase{"fertig", true}}) {
        SCOPED_TRACE(c.Name);
        LayoutModified = false;
        runner->Titles.clear();
        runner->File = other;
        QStringList filters;
        QString folder;
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(Dialog)) {
                filters = files->nameFilters();
                folder = files->directory().absolutePath();
                return -1;
            }
            if (auto* wizard = qobject_cast<TFrmTextImport*>(Dialog)) {
                if (!c.Finish)
                    return int(mrCancel);
                // At most three clicks on the button that leads on, and none after the wizard has
                // finished. The limit keeps a wizard that stays on a page from holding the test
                // for ever; its result is then not mrOk and the expectations fail.
                for (int page = 0; page < 3 && wizard->result() != mrOk; ++page)
                    QTest::mouseClick(wizard->BtnWeiter, Qt::LeftButton);
                return wizard->result();
            }
            return -1;
        };
        act("AcSDQuelleVorhanden")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        ASSERT_FALSE(runner->Titles.isEmpty());
        EXPECT_EQ(runner->Titles.first(), QStringLiteral("Vorhande Datenquelle auswählen ..."));
        EXPECT_EQ(QDir(folder), QDir(DataPath));
        EXPECT_TRUE(filters.first().contains(QStringLiteral("*.CSV"))) << filters.first().toStdString();
        if (c.Finish) {
            EXPECT_EQ(info->FileName, other);
            EXPECT_EQ(info->FileType, sdft_Text);
            EXPECT_EQ(info->RecordCount(), 2);
            EXPECT_TRUE(LayoutModified);
            EXPECT_FALSE(on("AcSDBearbeiten")) << "the record editor is for the program's own lists";
            EXPECT_EQ(form->TxtSerDruckDatei->text(), other);
        } else {
            EXPECT_EQ(info->FileName, listFile);
            EXPECT_EQ(info->FileType, sdft_Data);
            EXPECT_EQ(info->RecordCount(), 3);
            EXPECT_EQ(info->FieldCount(), 3);
            EXPECT_FALSE(LayoutModified);
        }
    }
    // Cancelling the file choice changes nothing.
    runner->Titles.clear();
    // runner->File was emptied after the last pass, so the file dialog has nothing to choose and
    // counts as cancelled. One title means that no further dialog followed it.
    act("AcSDQuelleVorhanden")->trigger();
    EXPECT_EQ(runner->Titles.size(), 1);
    EXPECT_EQ(info->FileName, other);
}

// The question names the list. "No" leaves the source and the layout's state alone; "yes" empties
// the source and marks the layout as changed. The file on the disk stays in both cases, as
// disconnecting concerns the layout and not the list.
TEST_F(MailMergeWindowTest, DisconnectingAsksFirst)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    runner->Result = mrNo;
    act("ACSDTrennen")->trigger();
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Bestätigung ...")});
    EXPECT_TRUE(runner->Texts.first().contains(listFile));
    EXPECT_EQ(info->FileType, sdft_Data);
    EXPECT_FALSE(LayoutModified);
    runner->Result = mrYes;
    act("ACSDTrennen")->trigger();
    EXPECT_EQ(info->FileType, sdft_None);
    EXPECT_EQ(info->FieldCount(), 0);
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(QFileInfo::exists(listFile));
    EXPECT_EQ(form->TxtSerDruckDatei->text(), QStringLiteral("(Keine ausgewählt)"));
    EXPECT_FALSE(on("ACSDTrennen"));
    EXPECT_FALSE(on("AcSDDrucken"));
}

// The layout is saved while its list lies in the folder "weg", then the list is moved to the data
// folder, where the program looks for it by name. The layout file itself is not saved again, so
// each opening meets the old path anew. The last part opens a layout naming a word processor's
// document.
TEST_F(MailMergeWindowTest, OpeningALayoutWhoseListMovedOrIsGone)
{
    seedCard(kaA4_A4_Hochformat);
    seedList(QStringLiteral("weg/adressen.txt"));
    runner->File = path(QStringLiteral("karte.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();
    const QString moved = DataPath + QStringLiteral("adressen.txt");
    ASSERT_TRUE(QFile::rename(listFile, moved));

    struct TCase {
        int Answer;
        QStringList Titles;
        SD_FileType Type;
        int Records;
        bool Modified;
    };
    // With "yes" the list found is taken: three records, and the layout counts as changed because
    // it now names another path. With "no" a second message tells the missing path, the source is
    // empty and the layout is unchanged. In both cases the layout itself opens.
    for (const TCase& c :
         {TCase{mrYes, {QStringLiteral("Seriendruck-Datei nicht gefunden!")}, sdft_Data, 3, true},
          TCase{mrNo,
                {QStringLiteral("Seriendruck-Datei nicht gefunden!"), QStringLiteral("Datenquelle nicht gefunden!")},
                sdft_None,
                0,
                false}}) {
        SCOPED_TRACE(c.Answer);
        runner->Titles.clear();
        runner->Texts.clear();
        runner->Result = c.Answer;
        ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("karte.fwl"))));
        EXPECT_EQ(LayoutName, QStringLiteral("karte"));
        EXPECT_EQ(form->FelderList()->Count(), 3) << "the layout opens";
        EXPECT_EQ(runner->Titles, c.Titles);
        EXPECT_EQ(info->FileType, c.Type);
        EXPECT_EQ(info->RecordCount(), c.Records);
        EXPECT_EQ(LayoutModified, c.Modified);
        EXPECT_EQ(on("AcSDDrucken"), c.Records > 0);
        if (c.Records > 0) {
            EXPECT_EQ(info->FileName, moved);
        } else {
            EXPECT_TRUE(runner->Texts.last().contains(path(QStringLiteral("weg/adressen.txt"))));
        }
    }

    // A layout of an older version that names a word processor's document.
    form->AcDateiNeuExecute();
    info->Reset();
    info->FileType = sdft_Word;
    info->FileName = path(QStringLiteral("brief.doc"));
    info->CreateNewFields({QStringLiteral("Name")});
    // Set once more after the fields were made, so that the saved layout bears this type whatever
    // CreateNewFields leaves behind.
    info->FileType = sdft_Word;
    runner->File = path(QStringLiteral("wort.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();
    runner->Titles.clear();
    runner->Result = mrOk;
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("wort.fwl"))));
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Keine Word-Datenquelle!")});
    EXPECT_TRUE(runner->Texts.last().contains(path(QStringLiteral("brief.doc"))));
    EXPECT_EQ(info->FileType, sdft_None);
    EXPECT_EQ(LayoutName, QStringLiteral("wort"));
}

// A card with one printed side gives one job a record for every choice in the dialog, and the
// question about the backs does not come up. The pictures of the jobs then show that each holds
// its own record.
TEST_F(MailMergeWindowTest, OneSidedCardsOneJobPerRecordWhateverTheChoice)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    // The run starts with the second record shown. At the first one, expectRestored could not tell
    // a restored record from one set back to the start.
    act("AcSDNext")->trigger();
    for (int choice : {0, 1, 2}) {
        SCOPED_TRACE(choice);
        EXPECT_EQ(printTitles(choice), jobNames("Seriendruck: %1. Karte", {1, 2, 3}));
        EXPECT_FALSE(runner->Titles.contains(Rueckseite));
        expectRestored(1, true);
    }
    // Each job's page shows its record: the greeting is widest for Maximiliane, the name for Meyer-Lüdenscheid.
    ASSERT_EQ(backend->Jobs.size(), 3u);
    std::vector<int> greeting, name;
    for (const TFakeJob& job : backend->Jobs) {
        ASSERT_EQ(job.Pages.size(), 1u);
        // The strips follow seedCard: at ten pixels to the millimetre the greeting, at 300 with
        // height 250, lies within rows 280 to 579, and the name, at 1500, within rows 1480 to
        // 1779. 2100 is the width of A4. Measuring the strips apart lets one field's width change
        // without touching the other's.
        greeting.push_back(blackWidth(job.Pages[0].copy(0, 280, 2100, 300)));
        name.push_back(blackWidth(job.Pages[0].copy(0, 1480, 2100, 300)));
    }
    EXPECT_GT(greeting[0], 300);
    EXPECT_GT(greeting[1], greeting[0]);
    EXPECT_GT(greeting[0], greeting[2]);
    EXPECT_GT(name[2], name[0]);
    EXPECT_GT(name[2], name[1]);
    // The window shows field names again, and the record before the run.
    EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber \u00BBVorname\u00AB,"));
}

// The folded card has a front and a back. The choices give different orders of jobs: fronts 1, 2,
// 3 and backs 1, 2, 3, or backs 3, 2, 1, or the two sides of a card directly after each other. The
// run starts in the preview, so expectRestored also shows that this view comes back.
TEST_F(MailMergeWindowTest, TwoSidedCardsFrontsThenBacks)
{
    seedCard(kaA4_A5_KlappHoch);
    seedList();
    act("AcSDEditModus")->trigger();
    const QStringList fronts = jobNames("Seriendruck: %1. Karte (Vorderseite)", {1, 2, 3});
    EXPECT_EQ(printTitles(1), fronts + jobNames("Seriendruck: %1. Karte (Rückseite)", {1, 2, 3}));
    EXPECT_EQ(runner->Titles.count(Rueckseite), 1);
    expectRestored(0, false);
    EXPECT_EQ(printTitles(2), fronts + jobNames("Seriendruck: %1. Karte (Rückseite)", {3, 2, 1}));
    // Cancelling the question between the passes leaves the fronts printed and starts no back, and
    // the state is restored as after a full run.
    EXPECT_EQ(printTitles(1, mrOk, mrCancel), fronts);
    expectRestored(0, false);
    // Each card whole: the card's own turn-sheet question between its sides.
    runner->Result = mrYes;
    EXPECT_EQ(printTitles(0), jobNames("Seriendruck: %1. Karte", {1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Drucker-Information:")), 3);
    EXPECT_EQ(runner->Titles.count(Rueckseite), 0);
}

// Two ways to no output: the dialog is cancelled, or the filter leaves no record. In the second
// case a hint takes the place of the print dialog, so its title is the only one noted.
TEST_F(MailMergeWindowTest, NothingPrintsWithoutRecordsOrWhenCancelled)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    EXPECT_TRUE(printTitles(0, mrCancel).isEmpty());
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Seriendruck ...")});
    expectRestored(0, true);
    info->Conditions[0] = TSDCondition{2, QString(), sdct_EQ, false, QStringLiteral("Paris"), sdco_AND};
    info->UseFilter = true;
    EXPECT_TRUE(printTitles(0).isEmpty());
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Hinweis!")});
    EXPECT_TRUE(runner->Texts.first().contains(QStringLiteral("ausgefiltert")));
}

// A print system whose second job cannot start.
class TSecondJobFails : public fakeprinter::TFakePrinterBackend {
public:
    // Counts the attempts over the life of the printer, not of one run. The first run of a test
    // meets the failure at its second record, while a later run on the same printer starts with
    // attempt 3 and goes through.
    int Started = 0;
    std::unique_ptr<TPrintJob> StartJob(const QString& Name, const TDevMode& DevMode, const QString& Title,
                                        const QString& File) override
    {
        // The flag is set anew at each attempt, before the base class looks at it: true for
        // attempt 2, false again from attempt 3 on.
        Queues[0].Broken = ++Started == 2;
        return TFakePrinterBackend::StartJob(Name, DevMode, Title, File);
    }
};

namespace {

// The program's printer: one queue "Laser" whose second job cannot start.
TSecondJobFails* installSecondJobFailingPrinter()
{
    auto failing = std::make_unique<TSecondJobFails>();
    failing->Queues = {fakeprinter::Queue(QStringLiteral("Laser"))};
    // 254 dots to the inch are ten to the millimetre, so one pixel of a job's page is one unit of
    // the card's measures.
    failing->Queues[0].DpiX = failing->Queues[0].DpiY = 254;
    failing->Default = QStringLiteral("Laser");
    // The pointer is taken before the printer takes over the backend. The printer owns it from
    // then on, so the pointer is good until another program printer is installed.
    TSecondJobFails* raw = failing.get();
    auto printer = std::make_unique<TPrinter>(std::move(failing));
    printer->SetScaling(cscMM10);
    OrvPrinters::SetProgramPrinter(std::move(printer));
    return raw;
}

} // namespace

TEST_F(MailMergeWindowTest, AFailureAtTheSecondRecordRestoresEverything)
{
    TSecondJobFails* raw = installSecondJobFailingPrinter();
    // The fixture's pointer must follow the printer just installed, as printTitles empties and
    // reads the jobs through it.
    backend = raw;
    seedCard(kaA4_A4_Hochformat);
    seedList();
    form->show();
    // Puts the source on record 3, so that expectRestored(2, true) can tell the record from before
    // the run from the one at which the run failed.
    act("AcSDLast")->trigger();
    // The job that could not start is not in the list, and the run does not go on to the third
    // record. The error is told once.
    EXPECT_EQ(printTitles(0), QStringList{QStringLiteral("Seriendruck: 1. Karte")});
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Fehler bei Zugriff auf Drucker!")), 1);
    expectRestored(2, true);
}

// A print system that notes, as each job starts, how far the status window's bar has come.
class TProgressNoting : public fakeprinter::TFakePrinterBackend {
public:
    QList<int> Percent;
    std::unique_ptr<TPrintJob> StartJob(const QString& Name, const TDevMode& DevMode, const QString& Title,
                                        const QString& File) override
    {
        const TExtProgressBar* bar = FrmStatus().MyProgressBar;
        // The share of the bar reached, in whole per cent. -1 stands for a status window that is
        // not visible or a bar without a range, which also keeps the division from a zero. Neither
        // value fits an expected position, so such a state fails the test.
        Percent.append(FrmStatus().isVisible() && bar->Max() > 0 ? bar->Position() * 100 / bar->Max() : -1);
        return TFakePrinterBackend::StartJob(Name, DevMode, Title, File);
    }
};

// The status window's bar moves with the cards: each card's job starts where the cards before it brought it.
TEST_F(MailMergeWindowTest, TheProgressBarMovesWithTheCards)
{
    auto noting = std::make_unique<TProgressNoting>();
    noting->Queues = {fakeprinter::Queue(QStringLiteral("Laser"))};
    noting->Queues[0].DpiX = noting->Queues[0].DpiY = 254;
    noting->Default = QStringLiteral("Laser");
    TProgressNoting* raw = noting.get();
    auto printer = std::make_unique<TPrinter>(std::move(noting));
    printer->SetScaling(cscMM10);
    OrvPrinters::SetProgramPrinter(std::move(printer));
    backend = raw;
    seedCard(kaA4_A4_Hochformat);
    seedList();
    form->show();
    EXPECT_EQ(printTitles(0).size(), 3);
    ASSERT_EQ(raw->Percent.size(), 3);
    // With three cards the jobs should start at 0, 33 and 66 per cent. The tolerance of 1 allows
    // for the bar's own rounding.
    for (int n = 0; n < 3; ++n)
        EXPECT_NEAR(raw->Percent[n], n * 100 / 3, 1) << n;
    expectRestored(0, true);
}

// A mail-merge run started while the program already paints as printing leaves that mode in force, whether it
// fails or ends well.
TEST_F(MailMergeWindowTest, ARunLeavesThePaintModeAsItFoundIt)
{
    TSecondJobFails* raw = installSecondJobFailingPrinter();
    backend = raw;
    seedCard(kaA4_A4_Hochformat);
    seedList();
    // Puts the global paint mode on printing for the rest of the test. expectRestored cannot be
    // used here, as it demands that PrintOutput be false; the test checks the flags one by one
    // instead.
    const TPaintModeGuard printing(true);
    EXPECT_EQ(printTitles(0), QStringList{QStringLiteral("Seriendruck: 1. Karte")});
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Fehler bei Zugriff auf Drucker!")), 1);
    EXPECT_TRUE(PrintOutput);
    EXPECT_FALSE(info->IsPrinting());
    // The same printer carries on counting. The first run used attempts 1 and 2, so this one has
    // 3, 4 and 5 and ends well. Both ways out of a run are thus covered under the same paint mode.
    EXPECT_EQ(printTitles(0), jobNames("Seriendruck: %1. Karte", {1, 2, 3}));
    EXPECT_TRUE(PrintOutput);
}

// In a PDF file no sheets have to be turned, so neither the question about the backs nor the one
// of a single card may appear, even for a two-sided card. The six sides land in one file, whose
// name is asked for once.
TEST_F(MailMergeWindowTest, IntoOnePdfFileWithoutTheBackQuestion)
{
    usePdfPrinter();
    seedCard(kaA4_A5_KlappHoch);
    seedList();
    const QString file = path(QStringLiteral("serie.pdf"));
    runner->File = file;
    runner->Titles.clear();
    answerPrint(2);
    act("AcSDDrucken")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Drucken in PDF-Datei")), 1);
    EXPECT_FALSE(runner->Titles.contains(Rueckseite));
    EXPECT_FALSE(runner->Titles.contains(QStringLiteral("Drucker-Information:")));
    EXPECT_EQ(pdftools::pageSizes(file).size(), 6u) << "three fronts, three backs";
    expectRestored(0, true);
}

// A long run names the card being printed as its bar moves, once for every hundredth of the pass: every paint of
// the status window waits for the display on X, so a paint a card would cost more than the cards.
TEST_F(MailMergeWindowTest, ALongRunPaintsTheStatusWindowAHundredTimesAPass)
{
    usePdfPrinter();
    seedCard(kaA4_A4_Hochformat);
    QByteArray list = "Vorname\tName\tOrt\n";
    constexpr int Cards = 300;
    // 300 records make three cards to each hundredth of the pass. The towns differ by their
    // number; the other values are the same.
    for (int n = 1; n <= Cards; ++n)
        list += "Anna\tBerg\tOrt " + QByteArray::number(n) + '\n';
    seedList(QStringLiteral("liste/lang.txt"), list);
    form->show();
    // Sits before the label of the status window and notes the caption at each paint. The cast
    // relies on the filter being installed on that one label. Returning false passes the event on,
    // so the label still paints as usual.
    struct TPaintCounter : QObject {
        int Paints = 0;
        QStringList Texts;
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (Event->type() == QEvent::Paint) {
                ++Paints;
                Texts.append(static_cast<TInfoLabel*>(Watched)->Caption());
            }
            return false;
        }
    } counter;
    FrmStatus().TxtMsg->installEventFilter(&counter);
    runner->File = path(QStringLiteral("lang.pdf"));
    answerPrint(0);
    act("AcSDDrucken")->trigger();
    runner->Answer = nullptr;
    FrmStatus().TxtMsg->removeEventFilter(&counter);
    EXPECT_EQ(pdftools::pageSizes(runner->File).size(), size_t(Cards));
    // One paint for three cards gives about 100: cards 1, 4, 7 and so on up to 298, which is 1 +
    // 99 * 3. The bounds leave room for paints the window system merges or adds, while one paint a
    // card would give 300 and fail.
    EXPECT_GE(counter.Paints, 50);
    EXPECT_LE(counter.Paints, 110);
    EXPECT_TRUE(counter.Texts.contains(QStringLiteral("Druck von Karte 1 ...")))
        << counter.Texts.join(u'|').toStdString();
    EXPECT_TRUE(counter.Texts.contains(QStringLiteral("Druck von Karte 298 ...")));
    expectRestored(0, true);
}

// The picture stands on the front of each of three cards, but the PDF file may hold its data once.
// Since sharing the data must not lose the cut-out, the pages are drawn and their colours counted
// too.
TEST_F(MailMergeWindowTest, APictureOnEveryCardIsWrittenOnceIntoThePdfFile)
{
    usePdfPrinter();
    seedCard(kaA4_A5_KlappHoch);
    // Red, green and blue thirds, filling a square field: only the green middle is shown, a part of the picture.
    QImage stripes(600, 200, QImage::Format_RGB32);
    for (int x = 0; x < 600; ++x)
        for (int y = 0; y < 200; ++y)
            stripes.setPixel(x, y, x < 200 ? qRgb(220, 0, 0) : x < 400 ? qRgb(0, 200, 0) : qRgb(0, 0, 220));
    auto* bild =
        place(new TFeldBild(stripes, form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 0, 0), 700, 600);
    // place gave the field a width of 1800; with 600 it is a square of 60 mm. The picture is three
    // times as wide as high, so filling the square shows 200 of its 600 columns, the green third
    // in the middle.
    bild->SetWidth(600);
    bild->BildInfos()->AusgabeBild()->ImgOutSize = iosFullSize;
    seedList();
    const QString file = path(QStringLiteral("bilder.pdf"));
    runner->File = file;
    answerPrint(0);
    act("AcSDDrucken")->trigger();
    runner->Answer = nullptr;

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll().count("/Subtype /Image"), 1);
    // Each card shows its part of the picture, and only that part.
    int pagesWithPicture = 0;
    const int pages = int(pdftools::pageSizes(file).size());
    for (int page = 1; page <= pages; ++page) {
        const QImage sheet = pdftools::rasterise(file, 40, page);
        ASSERT_FALSE(sheet.isNull());
        int green = 0, red = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) {
                const QRgb p = sheet.pixel(x, y);
                green += qGreen(p) > 150 && qRed(p) < 80 && qBlue(p) < 80 ? 1 : 0;
                red += qRed(p) > 170 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
            }
        // The square holds some 8,800 pixels at this resolution; the page marks are small.
        pagesWithPicture += green > 4000 ? 1 : 0;
        EXPECT_LT(red, 1000) << "page " << page;
    }
    // The three fronts. Backs have no picture and do not reach the limit. Red stays below its own
    // limit on each page, which shows that the hidden thirds of the picture are not drawn.
    EXPECT_EQ(pagesWithPicture, 3);
}

// The envelope dialog uses the same printer as the card. The answer turns the paper as that dialog
// would and then cancels, so the command has to give the orientation back even when nothing was
// printed.
TEST_F(MailMergeWindowTest, EnvelopesGiveTheCardsOrientationBack)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    ASSERT_EQ(OrvPrinters::Printer()->Orientation(), poPortrait);
    runner->Answer = [](QDialog* Dialog) {
        if (qobject_cast<TDlgUmschlaege*>(Dialog)) {
            // The envelope dialog turns the paper for its preview and printing.
            OrvPrinters::Printer()->SetOrientation(poLandscape);
            return int(mrCancel);
        }
        return -1;
    };
    act("AcSDUmschlaege")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(runner->Titles.size(), 1) << "the envelope dialog";
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poPortrait);
}

// The overview must follow the record in two ways: by the record commands, and after a dialog that
// moved the source itself. Either way the name in the tree and the number in the record input have
// to agree.
TEST_F(MailMergeWindowTest, TheOverviewNamesTheRecordThePagerShows)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    act("AcSDEditModus")->trigger();
    ASSERT_FALSE(info->EditMode());
    const auto overviewName = [this] {
        auto* node = dynamic_cast<QTreeWidgetItem*>(text->InspektorNode());
        return node ? node->text(0) : QString();
    };
    // The node must already bear a name before the moves. What follows then shows that an existing
    // name is renewed, not that one is made for the first time.
    ASSERT_FALSE(overviewName().isEmpty());
    act("AcSDNext")->trigger();
    EXPECT_EQ(form->IISDRecNo->Value(), 2);
    EXPECT_EQ(overviewName(), QStringLiteral("Lieber Maximiliane,"));
    // An envelope run goes through the records and leaves the source at another one.
    runner->Answer = [this](QDialog* Dialog) {
        if (qobject_cast<TDlgUmschlaege*>(Dialog)) {
            // Stands for what an envelope run does to the source: it leaves it at the third
            // record. The window does not hear of this directly, so it has to refresh the input
            // and the overview after the dialog closes, cancelled or not.
            info->SetFilteredNo(2);
            return int(mrCancel);
        }
        return -1;
    };
    act("AcSDUmschlaege")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(form->IISDRecNo->Value(), 3);
    EXPECT_EQ(overviewName(), QStringLiteral("Lieber Eva,"));
    act("AcSDFirst")->trigger();
    EXPECT_EQ(overviewName(), QStringLiteral("Lieber Anna,"));
}

// The runs print on the program's printer: the card's preferred printer chosen in the card dialog, or one picked in
// the printer information, is the one the mail merge and the envelopes go to, and it is kept for the next start.
TEST_F(MailMergeWindowTest, MergeAndEnvelopeRunsPrintOnThePrinterTheUserChose)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    ASSERT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Laser"));
    // Opens the options file anew at each call, so it gives what was stored by then and not what
    // an earlier reading saw.
    const auto kept = [this] {
        TMyMemIniFile ini(OptionsFileName);
        return ini.ReadString(QStringLiteral("Status"), QStringLiteral("Drucker"), QString());
    };
    const auto printersOf = [this] {
        QStringList printers;
        for (const TFakeJob& job : backend->Jobs)
            printers.append(job.Printer);
        return printers;
    };

    runner->Answer = [](QDialog* Dialog) {
        auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog);
        if (!card)
            return -1;
        card->CBDrucker->setCurrentIndex(card->CBDrucker->findText(QStringLiteral("Tinte")));
        return int(mrYes);
    };
    act("AcLayoutBlatt")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(form->Karte()->SelDrucker(), QStringLiteral("Tinte"));
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Tinte"));
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poPortrait);
    EXPECT_EQ(act("AcDateiDrucken")->statusTip(), QStringLiteral("Tinte"));
    EXPECT_EQ(kept(), QStringLiteral("Tinte"));
    QStringList offered;
    // Entries for printers carry a number from 0 on; the menu's other entries carry negative ones
    // and are left out. The printer in use is not offered, so with "Tinte" chosen the list holds
    // "Laser" alone.
    for (QAction* item : form->findChild<QMenu*>(QStringLiteral("PMDrucken"))->actions())
        if (item->data().toInt() >= 0)
            offered.append(item->text());
    EXPECT_EQ(offered, QStringList{QStringLiteral("Drucken auf Laser")});
    EXPECT_EQ(printTitles(0).size(), 3);
    EXPECT_EQ(printersOf(), QStringList(3, QStringLiteral("Tinte")));

    runner->Answer = [](QDialog* Dialog) {
        auto* info = qobject_cast<TDlgPrinterInfo*>(Dialog);
        if (!info)
            return -1;
        info->CBDrucker->setCurrentIndex(info->CBDrucker->findText(QStringLiteral("Laser")));
        return int(mrOk);
    };
    act("MIHilfeDruckerInfo")->trigger();
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Laser"));
    EXPECT_EQ(act("AcDateiDrucken")->statusTip(), QStringLiteral("Laser"));
    EXPECT_EQ(kept(), QStringLiteral("Laser"));
    // The envelope run does not go through printTitles, so the jobs of the merge before have to be
    // removed by hand.
    backend->Jobs.clear();
    runner->Answer = [](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgUmschlaege*>(Dialog);
        if (!d)
            return -1;
        d->REEmpf->setPlainText(QStringLiteral("\u00BBVorname\u00AB \u00BBName\u00AB\n\u00BBOrt\u00AB"));
        d->FeedButton(0)->click();
        d->CBManuell->setChecked(false);
        d->BtnDrucken->click();
        return d->result();
    };
    act("AcSDUmschlaege")->trigger();
    runner->Answer = nullptr;
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_EQ(backend->Jobs[0].Printer, QStringLiteral("Laser"));
    // Envelopes differ from cards here: the three records are three pages of a single job.
    EXPECT_EQ(backend->Jobs[0].Pages.size(), 3u);
}

// A file that cannot be opened gives an empty array. The tests compare the result with lists that
// have contents, so a missing file shows up as a difference.
QByteArray readAll(const QString& Name)
{
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The box of a page's black ink (text; the panels' coloured squares are left out).
QRect blackBox(const QImage& Image)
{
    // The box starts null, and a null rectangle joined with a pixel is just that pixel. It
    // therefore grows from the first ink found and not from the picture's corner. Without ink it
    // stays empty, which callers check with isEmpty.
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (blackInk(Image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Five records with CRLF line ends and UTF-8 umlauts, four fields each. The tests that use it
// compare the file byte by byte, so both the line ends and the encoding count.
const QByteArray FuenfAdressen = "Vorname\tName\tPLZ\tOrt\r\n"
                                 "Anna\tBerg\t53111\tBonn\r\n"
                                 "Bernd\tKoch\t50667\tK\xC3\xB6ln\r\n"
                                 "Clara\tLang\t10115\tBerlin\r\n"
                                 "Dieter\tMai\t80331\tM\xC3\xBCnchen\r\n"
                                 "Eva\tNolte\t20095\tHamburg\r\n";

// Another program changed the list after it was read: a record put in before Clara, Eva's postcode mended.
const QByteArray FuenfAdressenAussen = "Vorname\tName\tPLZ\tOrt\r\n"
                                       "Anna\tBerg\t53111\tBonn\r\n"
                                       "Bernd\tKoch\t50667\tK\xC3\xB6ln\r\n"
                                       "Berta\tOtt\t01067\tDresden\r\n"
                                       "Clara\tLang\t10115\tBerlin\r\n"
                                       "Dieter\tMai\t80331\tM\xC3\xBCnchen\r\n"
                                       "Eva\tNolte\t20097\tHamburg\r\n";

// A list that another program changed since it was read is never written over by the record editor: closing it asks
// to read the file again (the edit dropped) or to keep the edit in a file of its own; the changed file keeps every
// byte whatever the answer.
TEST_F(MailMergeWindowTest, AListChangedOutsideIsNeverWrittenOver)
{
    // What the question about the changed list returns for its three choices. The answer below
    // hands the number back in place of a click.
    enum { ReadAgain = 1, SaveElsewhere = 2, Cancel = 3 };
    struct TCase {
        int Answer;
        QString Elsewhere;
        int Records;
        QString Third; // the first name of record 3 afterwards
        bool Unsaved;
    };
    const QString elsewhere = path(QStringLiteral("liste/meine.txt"));
    for (const TCase& c : {TCase{ReadAgain, QString(), 6, QStringLiteral("Berta"), false},
                           TCase{SaveElsewhere, elsewhere, 5, QStringLiteral("Clara"), false},
                           TCase{Cancel, QString(), 5, QStringLiteral("Clara"), true}}) {
        SCOPED_TRACE(c.Answer);
        // The passes share this file name, so what an earlier pass wrote must not be there when a
        // later one expects no file.
        QFile::remove(elsewhere);
        seedCard(kaA4_A4_Hochformat);
        seedList(QStringLiteral("liste/fuenf.txt"), FuenfAdressen);
        ASSERT_TRUE(on("AcSDBearbeiten"));
        // The change comes after seedList has read the file, so the records in memory are older
        // than the file. Written before, it would simply be the list that was read.
        writeFile(listFile, FuenfAdressenAussen);
        LayoutModified = false;
        runner->Titles.clear();
        runner->File = c.Elsewhere;
        runner->Answer = [this, &c](QDialog* Dialog) {
            if (auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog)) {
                // Clara moves to Potsdam.
                d->BtnNaechster->click();
                // Two steps on from the first record lead to the third, Clara, which the next line
                // makes certain of. The inputs follow the order of the fields: 0 is the first
                // name, 3 the town.
                d->BtnNaechster->click();
                EXPECT_EQ(d->Edits().value(0)->text(), QStringLiteral("Clara"));
                d->Edits().value(3)->setText(QStringLiteral("Potsdam"));
                QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
                return d->result();
            }
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
                window && window->Dialog()->Title() == QStringLiteral("Datenquelle geändert!")) {
                savePng(*window, QStringLiteral("mailmerge-changed-outside.png"));
                return c.Answer;
            }
            return -1;
        };
        act("AcSDBearbeiten")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        EXPECT_EQ(runner->Titles.count(QStringLiteral("Datenquelle geändert!")), 1)
            << qPrintable(runner->Titles.join(u'|'));
        EXPECT_EQ(readAll(listFile), FuenfAdressenAussen) << "the changed file keeps every byte";
        // No backup file either: the question comes before any writing begins.
        EXPECT_FALSE(QFileInfo::exists(listFile + QStringLiteral(".fwbak")));
        EXPECT_EQ(info->RecordCount(), c.Records);
        // FieldValues.GetValue takes the field first and then the record, so (0, 2) is the first
        // name of record 3. GetFieldValue, used in a later test, takes them the other way round.
        // The new file has Berta there, the old records Clara.
        EXPECT_EQ(info->FieldValues.GetValue(0, 2), c.Third);
        EXPECT_EQ(info->MustSave, c.Unsaved);
        if (c.Answer == SaveElsewhere) {
            // The edit in a file of the program's own form, which the layout names from now on.
            EXPECT_EQ(info->FileName, elsewhere);
            EXPECT_TRUE(LayoutModified);
            EXPECT_EQ(form->TxtSerDruckDatei->text(), elsewhere);
            // The expected file is the old five records with the edit, without the other program's
            // changes. The file of its own is stored in the Windows code page, so the umlauts of
            // Köln and München take one byte each instead of two.
            QByteArray mine = FuenfAdressen;
            mine.replace("Clara\tLang\t10115\tBerlin", "Clara\tLang\t10115\tPotsdam");
            EXPECT_EQ(readAll(elsewhere), codepage::toAnsi(QString::fromUtf8(mine)))
                << "Windows-1252, as it holds them";
        } else {
            EXPECT_EQ(info->FileName, listFile);
            EXPECT_FALSE(QFileInfo::exists(elsewhere));
        }
        if (c.Answer == ReadAgain) {
            EXPECT_EQ(info->FieldValues.GetValue(2, 5), QStringLiteral("20097")) << "the mended postcode is read";
            EXPECT_EQ(form->IISDRecNo->Value(), 3) << "the record shown stays shown";
        }
    }
}

// The edit kept in a file of its own that cannot be written: the message names that file, and speaks of an earlier
// file only where there was one, which then keeps its bytes and its mode.
TEST_F(MailMergeWindowTest, AListSavedElsewhereThatFailsSpeaksOfAnEarlierFileOnlyWhereOneWas)
{
    struct TCase {
        const char* Name;
        bool Earlier; // a write-protected file; else one in a folder that does not exist
        const char* Reason;
    };
    // Two ways for the writing to fail: a file that is there but write-protected, and a folder
    // that does not exist. Only the first has an earlier file of which the message may say that it
    // is unchanged.
    for (const TCase& c : {TCase{"liste/geschuetzt.txt", true, "Die Datei ist schreibgeschützt."},
                           TCase{"liste/fehlt/neu.txt", false, ""}}) {
        SCOPED_TRACE(c.Name);
        const QString elsewhere = path(QString::fromUtf8(c.Name));
        seedCard(kaA4_A4_Hochformat);
        seedList(QStringLiteral("liste/fuenf.txt"), FuenfAdressen);
        ASSERT_TRUE(on("AcSDBearbeiten"));
        const QFileDevice::Permissions readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QFileDevice::Permissions mode;
        if (c.Earlier) {
            writeFile(elsewhere, "alt\r\n");
            ASSERT_TRUE(QFile::setPermissions(elsewhere, readOnly));
            // The mode is read back instead of being compared with readOnly, because the system
            // may report more flags than were set, such as those for the current user.
            mode = QFile::permissions(elsewhere);
        }
        writeFile(listFile, FuenfAdressenAussen);
        runner->Titles.clear();
        runner->Texts.clear();
        runner->File = elsewhere;
        runner->Answer = [](QDialog* Dialog) {
            if (auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog)) {
                d->Edits().value(3)->setText(QStringLiteral("Beuel"));
                QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
                return d->result();
            }
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
                window && window->Dialog()->Title() == QStringLiteral("Datenquelle geändert!"))
                return 2; // "Speichern unter ..."
            return -1;
        };
        act("AcSDBearbeiten")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        const qsizetype told = runner->Titles.indexOf(QStringLiteral("Fehler beim Speichern!"));
        // Titles and texts are noted side by side, so the index of the title also finds the
        // message's text. The assertion keeps -1 from being used as an index.
        ASSERT_GE(told, 0) << qPrintable(runner->Titles.join(u'|'));
        const QString text = runner->Texts.value(told);
        EXPECT_TRUE(text.contains(QLatin1Char('"') + elsewhere + QLatin1Char('"'))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Reason))) << qPrintable(text);
        EXPECT_EQ(text.contains(QStringLiteral("Die bisherige Datei ist unverändert.")), c.Earlier) << qPrintable(text);
        EXPECT_EQ(info->FileName, listFile);
        // The edit is neither in the old file nor in the new one, so the source must still count
        // as unsaved and go on naming the list it was read from.
        EXPECT_TRUE(info->MustSave);
        EXPECT_EQ(readAll(listFile), FuenfAdressenAussen);
        if (c.Earlier) {
            EXPECT_EQ(readAll(elsewhere), "alt\r\n");
            EXPECT_EQ(QFile::permissions(elsewhere), mode);
            EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral(".fwbak")));
        } else {
            EXPECT_FALSE(QFileInfo::exists(elsewhere));
        }
    }
}

// An edit written back keeps the file whole; after that write another program may change the file again, and the
// next edit notices that too.
TEST_F(MailMergeWindowTest, AListWrittenByTheEditorIsWatchedAgain)
{
    seedCard(kaA4_A4_Hochformat);
    seedList(QStringLiteral("liste/fuenf.txt"), FuenfAdressen);
    // Opens the record editor, sets the first record's town and closes, which saves. Ort is
    // captured by copy, as the answer runs later. Any other dialog gets mrNone meanwhile, so the
    // question about a changed list is met without choosing anything; afterwards Result is mrOk
    // again.
    const auto editFirst = [this](const QString& Ort) {
        runner->Answer = [Ort](QDialog* Dialog) {
            auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
            if (!d)
                return -1;
            d->Edits().value(3)->setText(Ort);
            QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
            return d->result();
        };
        runner->Result = mrNone;
        act("AcSDBearbeiten")->trigger();
        runner->Answer = nullptr;
        runner->Result = mrOk;
    };
    editFirst(QStringLiteral("Beuel"));
    QByteArray written = FuenfAdressen;
    written.replace("53111\tBonn", "53111\tBeuel");
    // The editor's own write must leave everything but the one value as it was. It also makes this
    // state the known one: had the program kept the state from before the write, its next save
    // would take its own change for a foreign one.
    ASSERT_EQ(readAll(listFile), written);
    // The foreign change builds on the file just written and adds a record, so the second edit has
    // to ask. As the question is left without a choice, the file must keep exactly these bytes.
    QByteArray outside = written + "Fritz\tPohl\t24103\tKiel\r\n";
    writeFile(listFile, outside);
    runner->Titles.clear();
    editFirst(QStringLiteral("Bad Godesberg"));
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Datenquelle geändert!")), 1);
    EXPECT_EQ(readAll(listFile), outside);
}

// A value's line break keeps an upright or curved text in its form on the printed card: the line break shows as a
// blank, so that the card of "Am Bach 1<line break>Bonn" looks as the card of "Am Bach 1 Bonn".
TEST_F(MailMergeWindowTest, ALineBreakInAValueKeepsTheTextsForm)
{
    usePdfPrinter();
    for (const TTextRichtung shape : {trSenkrecht, trGeschwungen}) {
        SCOPED_TRACE(int(shape));
        seedCard(kaA4_A4_Hochformat);
        text->SetSDText(QStringLiteral("\u00BBAdresse\u00AB"));
        text->DefinedFontInfo()->SetSize(20);
        text->SetPosY(300);
        // The upright text gets a narrow, tall field of 30 by 250 mm, the curved one a wide field
        // of 180 by 80 mm, so that each form has room for the whole value.
        text->SetWidth(shape == trSenkrecht ? 300 : 1800);
        text->SetHeight(shape == trSenkrecht ? 2500 : 800);
        text->TextInfo()->SetTextRichtung(shape);
        text->EndChanging();
        // The second field is emptied, so that the ink box measured below belongs to the one text
        // under test.
        var->VarText()->SetText(QString(), btjustLeft);
        listFile = path(QStringLiteral("liste/umbruch.csv"));
        writeFile(listFile, "Adresse\r\n\"Am Bach 1\r\nBonn\"\r\nAm Bach 1 Bonn\r\n");
        // seedList cannot be used for this list: it counts line feeds, which would make 3 records
        // here, while the quoted break belongs to a value and there are 2. Separator and quote
        // sign are set after SetDefault, which would overwrite them.
        info->SetDefault();
        info->Separator = QChar(u';');
        info->Delimiter = QChar(u'"');
        info->FileName = listFile;
        info->CreateNewFields({QStringLiteral("Adresse")});
        ASSERT_TRUE(info->LoadValues());
        ASSERT_EQ(info->RecordCount(), 2);
        // The CRLF inside the quotes is held as a single line feed. Both records then differ in
        // that one character, a break in the first and a blank in the second.
        ASSERT_EQ(info->FieldValues.GetValue(0, 0), QStringLiteral("Am Bach 1\nBonn"));
        form->UpdateSDControls();
        const QString pdf = path(QStringLiteral("umbruch-%1.pdf").arg(int(shape)));
        runner->File = pdf;
        answerPrint(0);
        act("AcSDDrucken")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        ASSERT_EQ(pdftools::pageSizes(pdf).size(), 2u);
        const QImage broken = pdftools::rasterise(pdf, 50, 1);
        const QImage blank = pdftools::rasterise(pdf, 50, 2);
        fwktest::savePng(broken, QStringLiteral("mailmerge-line-break-form%1-value.png").arg(int(shape)));
        fwktest::savePng(blank, QStringLiteral("mailmerge-line-break-form%1-blank.png").arg(int(shape)));
        const QRect a = blackBox(broken), b = blackBox(blank);
        ASSERT_FALSE(b.isEmpty());
        // At 50 dots to the inch a pixel is about half a millimetre, so position and size may
        // differ by little more than a millimetre. A text broken into two lines or columns would
        // miss that by far.
        EXPECT_NEAR(a.left(), b.left(), 2);
        EXPECT_NEAR(a.top(), b.top(), 2);
        EXPECT_NEAR(a.width(), b.width(), 3);
        EXPECT_NEAR(a.height(), b.height(), 3);
        if (shape == trSenkrecht) {
            EXPECT_GT(a.height(), 4 * a.width()) << "upright: one character under the other";
        }
    }
}

// Columns moved in the list by another program are read by their names, so every printed card shows its own values;
// a field the names line no longer holds is told when the layout opens and asked about before printing.
TEST_F(MailMergeWindowTest, ColumnsMovedOutsideAreReadByTheirNames)
{
    usePdfPrinter();
    seedCard(kaA4_A4_Hochformat);
    seedList();
    runner->File = path(QStringLiteral("karte.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    // Prints the whole list into the named file without looking at the messages, which the caller
    // checks. A question that is not the print dialog is answered by runner->Result, so the caller
    // sets yes or no there beforehand.
    const auto printAll = [this](const QString& Pdf) {
        runner->File = Pdf;
        answerPrint(0);
        act("AcSDDrucken")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
    };
    // Printed from the list in its first order, as the measure for the same cards after the
    // columns have moved.
    const QString before = path(QStringLiteral("vorher.pdf"));
    printAll(before);
    ASSERT_EQ(pdftools::pageSizes(before).size(), 3u);

    // Name and first name swapped, a column put in front.
    writeFile(listFile, "Anrede\tName\tOrt\tVorname\n"
                        "Frau\tBerg\tBonn\tAnna\n"
                        "Frau\tKoch\tK\xC3\xB6ln\tMaximiliane\n"
                        "Frau\tMeyer-L\xC3\xBC"
                        "denscheid\tBonn\tEva\n");
    runner->Titles.clear();
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("karte.fwl"))));
    EXPECT_TRUE(runner->Titles.isEmpty()) << qPrintable(runner->Titles.join(u'|'));
    ASSERT_EQ(info->RecordCount(), 3);
    // Record 1, field 0. The field is still the first one of the layout, though its values now
    // stand in the fourth column of the file.
    EXPECT_EQ(info->GetFieldValue(1, 0), QStringLiteral("Maximiliane"));
    EXPECT_FALSE(on("AcSDBearbeiten")) << "its lines no longer are the fields";
    const QString after = path(QStringLiteral("nachher.pdf"));
    printAll(after);
    ASSERT_EQ(pdftools::pageSizes(after).size(), 3u);
    // The pages must be equal pixel by pixel. The new column Anrede is no field of the layout and
    // must not show up anywhere.
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(pdftools::rasterise(after, 40, page), pdftools::rasterise(before, 40, page)) << page;

    // The town's column gone: told at opening, asked before printing; "Nein" prints nothing.
    writeFile(listFile, "Vorname\tName\nAnna\tBerg\nMaximiliane\tKoch\nEva\tMeyer\n");
    runner->Titles.clear();
    runner->Texts.clear();
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("karte.fwl"))));
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Felder der Datenquelle geändert!")});
    EXPECT_TRUE(runner->Texts.value(0).contains(QStringLiteral("\u00BBOrt\u00AB")))
        << qPrintable(runner->Texts.value(0));
    const QString refused = path(QStringLiteral("abgelehnt.pdf"));
    runner->Titles.clear();
    // The same question is answered twice: with "no" there must be no file at all, with "yes" the
    // three cards are printed in spite of the missing field. Result returns to mrOk after each, as
    // later steps count on it.
    runner->Result = mrNo;
    printAll(refused);
    runner->Result = mrOk;
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Felder der Datenquelle geändert!")});
    EXPECT_FALSE(QFileInfo::exists(refused));
    runner->Titles.clear();
    runner->Result = mrYes;
    const QString anyway = path(QStringLiteral("trotzdem.pdf"));
    printAll(anyway);
    runner->Result = mrOk;
    EXPECT_EQ(pdftools::pageSizes(anyway).size(), 3u);
}

// The names line of the list changed outside against a stored layout: every field it names prints its own value on
// every card, wherever its column went; a field it no longer names is told when the layout opens and left empty on
// the cards, and the question before printing has "Nein" as its default; an edit of an unrelated value leaves the
// names line as the other program wrote it.
TEST_F(MailMergeWindowTest, EveryFieldIsReadByTheNameHeadingItsColumn)
{
    usePdfPrinter();
    seedCard(kaA4_A4_Hochformat);
    // The five fields stand in one line with semicolons between them. The text read back from the
    // PDF file can then be compared as a whole, and an empty field shows as two semicolons side by
    // side.
    text->SetSDText(
        QStringLiteral("\u00BBVorname\u00AB;\u00BBName\u00AB;\u00BBStraße\u00AB;\u00BBPLZ\u00AB;\u00BBOrt\u00AB"));
    text->DefinedFontInfo()->SetSize(12);
    text->EndChanging();
    var->VarText()->SetText(QString(), btjustLeft);
    const QList<QHash<QString, QString>> people = {
        {{"Vorname", "Anna"}, {"Name", "Berg"}, {"Straße", "Am Bach 1"}, {"PLZ", "53111"}, {"Ort", "Bonn"}},
        {{"Vorname", "Bernd"}, {"Name", "Sommer"}, {"Straße", "Ring 2"}, {"PLZ", "24103"}, {"Ort", "Kiel"}}};
    // The list with these columns: a name not among the fields holds other values, and so does a name's second
    // column.
    const auto list = [&](const QStringList& Columns) {
        QStringList lines{Columns.join(u'\t')};
        for (const auto& person : people) {
            QStringList values;
            for (qsizetype c = 0; c < Columns.size(); ++c) {
                const QString name = Columns.at(c);
                // True for the second column of a name: for Ort at places 2 and 5 the first gives
                // "Bonn" and the second "xOrt". A column outside the fields gets its own name with
                // an x, as in "xTelefon". A value taken from a wrong column thus betrays where it
                // came from.
                const bool again = Columns.indexOf(name) < c;
                QString value = QStringLiteral("x") + name;
                // The names are compared without regard to case, so the column VORNAME still gets
                // Anna's name, as the program is expected to read it.
                for (auto it = person.cbegin(); it != person.cend(); ++it)
                    if (!again && it.key().compare(name, Qt::CaseInsensitive) == 0)
                        value = it.value();
                values.append(value);
            }
            lines.append(values.join(u'\t'));
        }
        return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    };
    const QStringList fields{"Vorname", "Name", "Straße", "PLZ", "Ort"};
    seedList(QStringLiteral("liste/adressen.txt"), list(fields));
    runner->File = path(QStringLiteral("karte.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();
    struct TCase {
        const char* Change;
        QStringList Columns;
        QString Missing;
        bool Editable;
    };
    // Missing names the field that no longer has a column, Editable tells whether the record
    // editor stays available. It does only in the last case, where the columns still are the
    // fields one by one and just the letters' case differs. "Strasse" is another name than
    // "Straße" and counts as missing.
    const TCase cases[] = {
        {"a middle column deleted", {"Vorname", "Name", "PLZ", "Ort"}, "Straße", false},
        {"one added in front, another deleted", {"Anrede", "Vorname", "Name", "Straße", "PLZ"}, "Ort", false},
        {"replaced in place", {"Vorname", "Name", "Telefon", "PLZ", "Ort"}, "Straße", false},
        {"renamed in place", {"Vorname", "Name", "Strasse", "PLZ", "Ort"}, "Straße", false},
        {"a column twice", {"Vorname", "Name", "Ort", "Straße", "PLZ", "Ort"}, QString(), false},
        {"letters of other case", {"VORNAME", "name", "straße", "Plz", "ORT"}, QString(), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Change);
        const QByteArray changed = list(c.Columns);
        writeFile(listFile, changed);
        runner->Titles.clear();
        runner->Texts.clear();
        ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("karte.fwl"))));
        const QString told = QStringLiteral("Felder der Datenquelle geändert!");
        if (c.Missing.isEmpty()) {
            EXPECT_TRUE(runner->Titles.isEmpty()) << qPrintable(runner->Titles.join(u'|'));
        } else {
            ASSERT_EQ(runner->Titles, QStringList{told});
            EXPECT_TRUE(runner->Texts.first().contains(u'\u00BB' + c.Missing + u'\u00AB'))
                << qPrintable(runner->Texts.first());
        }
        EXPECT_EQ(on("AcSDBearbeiten"), c.Editable);

        const QString pdf = path(QStringLiteral("namen.pdf"));
        // The cases share one file name. A file left over from the case before would otherwise
        // pass for the output of this one.
        QFile::remove(pdf);
        runner->Titles.clear();
        runner->File = pdf;
        QString defaultButton;
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* print = qobject_cast<TDlgSeriendruck*>(Dialog)) {
                print->RBSingle->setChecked(true);
                return int(mrOk);
            }
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog); window && window->Dialog()->Title() == told) {
                savePng(*window, QStringLiteral("mailmerge-missing-field-question.png"));
                // The default button is looked up while the question is open, as its buttons are
                // within reach only then. "Yes" is given nevertheless, so that the cards with the
                // empty field can be examined.
                for (const TImgButton* button : window->findChildren<TImgButton*>())
                    if (button->isDefault())
                        defaultButton = button->Caption();
                return int(mrYes);
            }
            return -1;
        };
        act("AcSDDrucken")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        EXPECT_EQ(runner->Titles.contains(told), !c.Missing.isEmpty());
        if (!c.Missing.isEmpty()) {
            EXPECT_EQ(defaultButton, QStringLiteral("Nein"));
        }
        ASSERT_EQ(pdftools::pageSizes(pdf).size(), 2u);
        for (int page = 1; page <= 2; ++page) {
            const auto& person = people.at(page - 1);
            QStringList values;
            // The missing field is expected empty, not filled from a neighbouring column: without
            // Straße the first card reads "Anna;Berg;;53111;Bonn".
            for (const QString& field : fields)
                values.append(field == c.Missing ? QString() : person.value(field));
            const std::optional<QByteArray> printed = pdftools::run(
                QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), pdf, QStringLiteral("-")});
            ASSERT_TRUE(printed);
            EXPECT_EQ(QString::fromUtf8(*printed).trimmed(), values.join(u';')) << page;
        }

        if (c.Editable) {
            // The town of the first record edited: the names line stays as the other program wrote it.
            runner->Answer = [](QDialog* Dialog) {
                auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
                if (!d)
                    return -1;
                // Field 4 is the town. Postcode and town are neighbours in this list, so the
                // replacement below hits the first record alone, and the names line keeps its
                // mixed letters in the expected bytes.
                d->Edits().value(4)->setText(QStringLiteral("Beuel"));
                QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
                return d->result();
            };
            act("AcSDBearbeiten")->trigger();
            runner->Answer = nullptr;
            QByteArray expected = changed;
            expected.replace("53111\tBonn", "53111\tBeuel");
            EXPECT_EQ(readAll(listFile), expected);
        }
    }
}

// The print date and the counters of a text part are those of the run: the date it started, the number of the card
// among the run's cards. On the screen afterwards the counters are back at nought.
TEST_F(MailMergeWindowTest, TheTextPartsPrintDateAndCounterAreThoseOfTheRun)
{
    usePdfPrinter();
    seedCard(kaA4_A4_Hochformat);
    seedList();
    // The time is given in milliseconds of the day: 9 * 60 + 41 = 581 minutes, times 60000. With
    // the clock held at this value, the printed date and time can be expected literally.
    const TDateTime started = EncodeDateTime(QDate(2026, 12, 18), (9 * 60 + 41) * 60000);
    SetClockSource([started] { return started; });
    // The text part is put around the value of field 0 wherever it is shown: {} is the value,
    // @CounterA the number of the card in the run and @CounterA[E] the last number. The second
    // card gives "Lieber Maximiliane" and ends in "Nr. 2 von 3,".
    info->FieldInfos[0].Textteil = QStringLiteral("{} @Printdate[TT.MM.JJJJ] @Time Nr. @CounterA von @CounterA[E]");
    const QString file = path(QStringLiteral("datum.pdf"));
    runner->File = file;
    answerPrint(0);
    act("AcSDDrucken")->trigger();
    runner->Answer = nullptr;
    runner->File.clear();
    SetClockSource(nullptr);
    const QStringList names{QStringLiteral("Anna"), QStringLiteral("Maximiliane"), QStringLiteral("Eva")};
    ASSERT_EQ(pdftools::pageSizes(file).size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        const std::optional<QByteArray> printed = pdftools::run(
            QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), file, QStringLiteral("-")});
        ASSERT_TRUE(printed);
        // simplified turns line breaks and repeated blanks into one blank, so it does not matter
        // where the long text wraps on the card.
        EXPECT_TRUE(QString::fromUtf8(*printed).simplified().contains(
            QStringLiteral("Lieber %1 18.12.2026 09:41 Nr. %2 von 3,").arg(names.at(page - 1)).arg(page)))
            << printed->constData();
    }
    EXPECT_EQ(AutoTextValues().CounterValue[0], 0);
    EXPECT_EQ(AutoTextValues().CounterEnd[0], 0);

    // Two collated copies of the card shown are cards 1 and 2 of 2.
    const TDateTime later = started + 1;
    SetClockSource([later] { return later; });
    runner->File = file;
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        // Two copies, sorted, of the one card shown. The run is counted by cards here and not by
        // records, so the last number is 2 though the list holds three records. The expected text
        // starts at the date and leaves open what stands for the first name.
        dialog->IIKopien->SetValue(2);
        dialog->RBSortiert->setChecked(true);
        return int(mrOk);
    };
    act("AcDateiMengenDruck")->trigger();
    runner->Answer = nullptr;
    runner->File.clear();
    SetClockSource(nullptr);
    ASSERT_EQ(pdftools::pageSizes(file).size(), 2u);
    for (int page = 1; page <= 2; ++page) {
        const std::optional<QByteArray> printed = pdftools::run(
            QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), file, QStringLiteral("-")});
        ASSERT_TRUE(printed);
        EXPECT_TRUE(QString::fromUtf8(*printed).simplified().contains(
            QStringLiteral("19.12.2026 09:41 Nr. %1 von 2,").arg(page)))
            << printed->constData();
    }
    // The values are shared by the whole program, so they are put back for the tests that follow.
    AutoTextValues() = TAutoTextValues();
}

// "Filter verwenden" and "Nur ausgewählte Datensätze" keep the record shown while the new list holds it: the card
// printed after each switch is the one printed before.
TEST_F(MailMergeWindowTest, SwitchingTheFilterKeepsTheRecordShown)
{
    usePdfPrinter();
    seedCard(kaA4_A4_Hochformat);
    seedList();
    info->Conditions[0] = TSDCondition{2, QString(), sdct_EQ, false, QStringLiteral("Bonn"), sdco_AND};
    form->UpdateSDControls();
    act("AcSDEditModus")->trigger();
    act("AcSDLast")->trigger();
    ASSERT_EQ(text->GetText(0, false), QStringLiteral("Lieber Eva,"));
    int printed = 0;
    // Prints the card shown into a file with a number of its own and gives its picture. The new
    // name for each call makes sure that no picture comes from an earlier print.
    const auto printCard = [this, &printed] {
        const QString pdf = path(QStringLiteral("karte%1.pdf").arg(++printed));
        runner->File = pdf;
        act("AcDateiDrucken")->trigger();
        runner->File.clear();
        return pdftools::rasterise(pdf, 40);
    };
    const QImage eva = printCard();
    ASSERT_FALSE(blackBox(eva).isEmpty());
    struct TSwitch {
        const char* Action;
        int Shown; // the record input afterwards
    };
    // Takes Maximiliane out of the selection. Filter and selection then leave the same two
    // records, Anna and Eva, so either switch moves Eva from place 3 to place 2, and switching it
    // off moves her back.
    info->SetSelected(1, false);
    for (const TSwitch& s : {TSwitch{"AcSDUseFilter", 2}, TSwitch{"AcSDUseFilter", 3}, TSwitch{"AcSDUseSelected", 2},
                             TSwitch{"AcSDUseSelected", 3}}) {
        SCOPED_TRACE(s.Action);
        form->UpdateSDControls();
        ASSERT_TRUE(on(s.Action));
        act(s.Action)->trigger();
        EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber Eva,"));
        EXPECT_EQ(form->IISDRecNo->Value(), s.Shown);
        EXPECT_EQ(printCard(), eva);
    }
    // A record the new list leaves out gives way to the list's first.
    act("AcSDFirst")->trigger();
    act("AcSDNext")->trigger();
    ASSERT_EQ(text->GetText(0, false), QStringLiteral("Lieber Maximiliane,"));
    // Maximiliane does not live in Bonn and drops out of the filtered list. With no place left to
    // keep, the list's first record is shown.
    act("AcSDUseFilter")->trigger();
    EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber Anna,"));
}

// A layout whose list cannot be read says why.
TEST_F(MailMergeWindowTest, AnUnreadableListSaysWhy)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    runner->File = path(QStringLiteral("karte.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();
    struct TCase {
        const char* Why;
        std::function<void()> Spoil;
        QString Reason;
    };
    // The cases build on each other: the first puts a folder in the list's place, and the second
    // has to remove that folder before it can write a file there.
    const TCase cases[] = {
        {"a folder of its name",
         [this] {
             QFile::remove(listFile);
             QDir().mkpath(listFile);
         },
         QStringLiteral("Unter diesem Namen steht ein Ordner, keine Datei.")},
        {"no text",
         [this] {
             QDir(listFile).removeRecursively();
             // The length is given because the zero byte in the middle would otherwise end the
             // text: 7 + 1 + 4 + 1 = 13 bytes. That zero byte is what keeps the file from being a
             // text file.
             writeFile(listFile, QByteArray("Vorname\0Name\n", 13));
         },
         QStringLiteral("Die Datei ist keine Textdatei.")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        c.Spoil();
        runner->Titles.clear();
        runner->Texts.clear();
        ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("karte.fwl"))));
        ASSERT_EQ(runner->Titles, QStringList{QStringLiteral("Datenquelle nicht gefunden!")});
        EXPECT_TRUE(runner->Texts.last().contains(listFile)) << qPrintable(runner->Texts.last());
        EXPECT_TRUE(runner->Texts.last().contains(c.Reason)) << qPrintable(runner->Texts.last());
    }
}

// Envelopes are printed on pages of the envelope's format, whatever sheet the card has.
TEST_F(MailMergeWindowTest, EnvelopesArePrintedOnTheEnvelopesFormat)
{
    usePdfPrinter();
    seedCard(kaA5_A5_Hochformat);
    seedList();
    // As the program starts: the run asks the window for the PDF file's name.
    InstallEnvelopeServices(form.get());
    // Takes the callback out of the program-wide source at the end of the test, also when an
    // ASSERT leaves it early. The source outlives this test's window, and the callback was
    // installed for that window.
    struct TForget {
        ~TForget() { FWKSeriendruckInfo().AskPdfFileName = nullptr; }
    } forget;
    struct TCase {
        int Format;
        int Feed;
        QSizeF Millimetres;
    };
    // Two formats by their place in the list, and three ways of feeding the envelope. The first
    // two cases differ in the feed alone and must give the same page size, so the feed may turn
    // the paper but not the page.
    for (const TCase& c :
         {TCase{1, 1, QSizeF(162, 114)}, TCase{1, 4, QSizeF(162, 114)}, TCase{0, 0, QSizeF(222, 111)}}) {
        SCOPED_TRACE(c.Feed);
        const QString pdf = path(QStringLiteral("umschlaege-%1-%2.pdf").arg(c.Format).arg(c.Feed));
        runner->File = pdf;
        runner->Answer = [&c](QDialog* Dialog) {
            auto* d = qobject_cast<TDlgUmschlaege*>(Dialog);
            if (!d)
                return -1;
            d->REEmpf->setPlainText(QStringLiteral("\u00BBVorname\u00AB \u00BBName\u00AB\n\u00BBOrt\u00AB"));
            d->CBUmsFormate->setCurrentIndex(c.Format);
            // A button that is disabled ignores click. Which feeds are enabled can depend on the
            // printer, so the one under test is enabled first.
            d->FeedButton(c.Feed)->setEnabled(true);
            d->FeedButton(c.Feed)->click();
            d->CBManuell->setChecked(false);
            d->BtnDrucken->click();
            return d->result();
        };
        act("AcSDUmschlaege")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        const std::vector<QSizeF> pages = pdftools::pageSizes(pdf);
        ASSERT_EQ(pages.size(), 3u) << qPrintable(runner->Titles.join(u'|'));
        for (const QSizeF& page : pages) {
            // The page size comes in points, 72 to the inch, and is turned into millimetres: about
            // 459 points are 162 mm.
            EXPECT_NEAR(page.width() * 25.4 / 72, c.Millimetres.width(), 1);
            EXPECT_NEAR(page.height() * 25.4 / 72, c.Millimetres.height(), 1);
        }
        // The address lies whole on the envelope, in the right half below the sender's block.
        const QImage first = pdftools::rasterise(pdf, 254);
        fwktest::savePng(first, QStringLiteral("mailmerge-envelope-%1-%2.png").arg(c.Format).arg(c.Feed));
        const QRect ink = blackBox(first);
        ASSERT_FALSE(ink.isEmpty());
        // Ten pixels are one millimetre here. On the envelope 162 mm wide the address may begin at
        // 61 mm at the earliest, 20 mm left of the middle, must end at least 5 mm before the right
        // edge and may not start higher than 35 mm.
        EXPECT_GE(ink.left(), first.width() / 2 - 200);
        EXPECT_LT(ink.right(), first.width() - 50);
        EXPECT_GE(ink.top(), 350);
        // The card's sheet comes back for the card.
        EXPECT_EQ(OrvPrinters::Printer()->SheetSize(), form->Karte()->AktBlattFormat());
    }
}

// Runs against a real print queue in place of the fake one. The base set-up comes first and
// installs its printer, which is then replaced by the system's own. A missing server ends the
// set-up with a fatal failure, and the test body does not run.
struct MailMergeCupsQueue : MailMergeWindowTest {
    void SetUp() override
    {
        MailMergeWindowTest::SetUp();
        const QString server = qEnvironmentVariable("CUPS_SERVER");
        ASSERT_FALSE(server.isEmpty()) << "CUPS_SERVER fehlt: diese Tests laufen über ctest (Fixture fwk_cupsd)";
        OrvPrinters::SetProgramPrinter(std::make_unique<TPrinter>());
        // The fake print system is no longer in use, so its jobs cannot be asked for. Tests on
        // this fixture have to look into the queue and must not call printTitles.
        backend = nullptr;
        ASSERT_EQ(OrvPrinters::Printer()->PrinterName(), cupstools::QueueName);
    }
};

TEST_F(MailMergeCupsQueue, OneJobPerRecordInTheQueue)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    // The highest number in the queue before the run. Jobs of earlier tests may still be listed
    // there, and anything above this number belongs to this run.
    int last = 0;
    for (const cupstools::TQueuedJob& job : cupstools::queuedJobs())
        last = std::max(last, job.Id);
    answerPrint(0);
    act("AcSDDrucken")->trigger();
    runner->Answer = nullptr;
    std::vector<cupstools::TQueuedJob> ours;
    // The queue finishes the jobs in its own time. It is asked up to 300 times with 100 ms
    // between, some 30 seconds, and the list is gathered anew each time so that no job is counted
    // twice. If the time runs out, the comparison of the names fails.
    for (int attempt = 0; attempt < 300; ++attempt) {
        ours.clear();
        for (const cupstools::TQueuedJob& job : cupstools::queuedJobs())
            if (job.Id > last && cupstools::finished(job))
                ours.push_back(job);
        if (ours.size() >= 3)
            break;
        QThread::msleep(100);
    }
    // Sorted by number, so that the comparison sees the order in which the jobs were handed in,
    // whatever order the queue lists them in.
    std::sort(ours.begin(), ours.end(), [](const auto& A, const auto& B) { return A.Id < B.Id; });
    QStringList names;
    for (const cupstools::TQueuedJob& job : ours)
        names.append(job.Name);
    EXPECT_EQ(names, jobNames("Seriendruck: %1. Karte", {1, 2, 3}));
}

} // namespace

// The words of a curved text keep their blanks whatever line break a value holds, a CR alone as well: the
// characters before the middle one are laid along the curve from where that one stands.
TEST_F(MailMergeWindowTest, ACurvedTextKeepsTheBlanksBetweenItsWords)
{
    usePdfPrinter();
    // The runs of columns without ink at least Width wide between the first and the last inked column.
    const auto gaps = [](const QImage& Image, int Width) {
        std::vector<bool> inked(size_t(Image.width()), false);
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                inked[size_t(x)] = inked[size_t(x)] || blackInk(Image.pixel(x, y));
        int count = 0, run = 0;
        bool started = false;
        for (const bool ink : inked) {
            if (ink) {
                count += started && run >= Width ? 1 : 0;
                started = true;
                run = 0;
            } else {
                ++run;
            }
        }
        return count;
    };
    for (const char* lineBreak : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(QByteArray(lineBreak).toHex().toStdString());
        seedCard(kaA4_A4_Hochformat);
        text->SetSDText(QStringLiteral("\u00BBA\u00AB \u00BBB\u00AB"));
        text->DefinedFontInfo()->SetSize(20);
        text->SetHeight(800);
        text->TextInfo()->SetTextRichtung(trGeschwungen);
        text->EndChanging();
        var->VarText()->SetText(QString(), btjustLeft);
        // The file holds the names line alone. The record is handed over directly as a string
        // below, so the bare CR reaches the value without a file reader dividing it into lines
        // first.
        listFile = path(QStringLiteral("liste/umbruch.txt"));
        writeFile(listFile, "A\tB\r\n");
        info->SetDefault();
        info->FileName = listFile;
        info->CreateNewFields({QStringLiteral("A"), QStringLiteral("B")});
        info->ImportDataBuffer({QStringLiteral("A\tB"),
                                QStringLiteral("Vier\tAlt") + QString::fromLatin1(lineBreak) + QStringLiteral("Mac")});
        form->UpdateSDControls();
        const QString pdf = path(QStringLiteral("geschwungen.pdf"));
        runner->File = pdf;
        answerPrint(0);
        act("AcSDDrucken")->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        const QImage page = pdftools::rasterise(pdf, 200, 1);
        const QImage words = page.copy(blackBox(page).adjusted(-4, -4, 4, 4));
        fwktest::savePng(
            words,
            QStringLiteral("mailmerge-curved-blanks-%1.png").arg(QString::fromLatin1(QByteArray(lineBreak).toHex())));
        // At 200 dots to the inch 9 columns are a little over 1 mm, wider than the space between
        // letters. Two gaps are the blank from the text itself and the one that stands for the
        // line break; if the words ran into each other, one would be missing.
        EXPECT_EQ(gaps(words, 9), 2) << "Vier Alt Mac";
    }
}
