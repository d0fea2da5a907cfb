// Tests of the main window's mail merge: the field view and the preview of records on the card, the record moves
// and input, the state of the mail-merge commands, connecting and disconnecting address lists, a layout whose list
// moved or is gone, and the print run of one card per record on fake printers, into a PDF file and on the queue.
#include "tests/app/print_fixtures.h"

#include "app/frmfeldinspektor.h"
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
#include "platform/printer.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/dlgdqstruktur.h"
#include "printui/printerinfo.h"
#include "properties/dlglayoutkarte.h"
#include "foundation/inifile.h"
#include "printui/dlgseriendruck.h"
#include "printui/dlgumschlaege.h"
#include "printui/frmtextimport.h"
#include "printui/layoutwindow.h"
#include "tests/platform/pdf_tools.h"
#include "tests/platform/cups_tools.h"
#include "text/formtext/formtext.h"
#include "widgets/extdialog.h"
#include "widgets/extprogressbar.h"
#include "widgets/frmstatus.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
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
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QTreeWidgetItem>

using namespace apptest;
using fakeprinter::TFakeJob;

namespace {

const QString Rueckseite = QStringLiteral("Bestätigung!");

// Black ink: text, not the coloured squares.
bool blackInk(QRgb P)
{
    return qRed(P) < 90 && qGreen(P) < 90 && qBlue(P) < 90;
}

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
    int left = Image.width(), right = -1;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (blackInk(Image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

void writeFile(const QString& Name, const QByteArray& Data)
{
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Data);
}

const QByteArray Adressen = "Vorname\tName\tOrt\nAnna\tBerg\tBonn\nMaximiliane\tKoch\tK\xC3\xB6ln\n"
                            "Eva\tMeyer-L\xC3\xBC"
                            "denscheid\tBonn\n";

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
        ASSERT_EQ(&GetSeriendruckInfo(), info);
    }

    QAction* act(const char* Name) const { return form->Action(QString::fromLatin1(Name)); }
    bool on(const char* Name) const { return act(Name)->isEnabled(); }
    QToolBar* bar2() const { return form->findChild<QToolBar*>(QStringLiteral("TBSerDruck2")); }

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
        text->SetTextType(ttSD);
        text->SetSDText(QStringLiteral("Lieber \u00BBVorname\u00AB,"));
        text->SetUseParentFont(false);
        text->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        text->DefinedFontInfo()->SetSize(36);
        var = place(new TFeldVarText(front, form->LWPreview->Preview(), 0, 0), 1500, 250);
        var->SetUseParentFont(false);
        var->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        var->DefinedFontInfo()->SetSize(36);
        var->VarText()->SetText(QStringLiteral("\u00BBName\u00AB"), btjustLeft);
        LayoutModified = false;
    }

    // The three addresses as the program's own tab-separated list, connected.
    void seedList(const QString& Name = QStringLiteral("liste/adressen.txt"))
    {
        listFile = path(Name);
        writeFile(listFile, Adressen);
        info->SetDefault();
        info->FileName = listFile;
        info->CreateNewFields({QStringLiteral("Vorname"), QStringLiteral("Name"), QStringLiteral("Ort")});
        ASSERT_TRUE(info->LoadValues());
        ASSERT_EQ(info->RecordCount(), 3);
        form->UpdateSDControls();
        form->UpdateSeriendruck();
    }

    QImage layoutWindow()
    {
        QApplication::processEvents();
        return form->LWPreview->grab().toImage();
    }

    // Answers the print question with Choice (0 each card whole, 1 fronts then backs, 2 backs reversed) and OK
    // (or PrintAnswer), the back question with BackAnswer.
    void answerPrint(int Choice, int PrintAnswer = mrOk, int BackAnswer = mrYes)
    {
        runner->Answer = [Choice, PrintAnswer, BackAnswer](QDialog* Dialog) {
            if (auto* print = qobject_cast<TDlgSeriendruck*>(Dialog)) {
                (Choice == 0 ? print->RBSingle : Choice == 1 ? print->RBNormal : print->RBReverse)->setChecked(true);
                return PrintAnswer;
            }
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
                window && window->Dialog()->Title() == QStringLiteral("Bestätigung!"))
                return BackAnswer;
            return -1;
        };
    }

    QStringList printTitles(int Choice, int PrintAnswer = mrOk, int BackAnswer = mrYes)
    {
        backend->Jobs.clear();
        runner->Titles.clear();
        runner->Texts.clear();
        answerPrint(Choice, PrintAnswer, BackAnswer);
        act("AcSDDrucken")->trigger();
        runner->Answer = nullptr;
        QStringList titles;
        for (const TFakeJob& job : backend->Jobs)
            titles.append(job.Title);
        return titles;
    }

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

QStringList jobNames(const char* Format, std::initializer_list<int> Cards)
{
    QStringList names;
    for (int n : Cards)
        names.append(QString::fromUtf8(Format).arg(n));
    return names;
}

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
    const QImage fields = layoutWindow();
    savePng(*form, QStringLiteral("mainwindow-mailmerge-fields.png"));
    EXPECT_EQ(form->TxtSerDruckDatei->text(), listFile);
    // The hint, drawn up to its panel's edge, and the path keep a gap between them.
    const int hintEnd = form->PnStatus->mapTo(form.get(), QPoint(form->PnStatus->width(), 0)).x();
    const int pathStart = form->TxtSerDruckDatei->mapTo(form.get(), form->TxtSerDruckDatei->contentsRect().topLeft()).x();
    EXPECT_GE(pathStart - hintEnd, 6);
    EXPECT_EQ(form->IISDRecNo->Value(), 1);
    EXPECT_TRUE(form->IISDRecNo->isVisible()) << "not folded away in the tool bar";

    // The preview: record 1's values in the painted window.
    act("AcSDEditModus")->trigger();
    EXPECT_TRUE(act("AcSDEditModus")->isChecked());
    EXPECT_FALSE(info->EditMode());
    EXPECT_EQ(text->GetText(0, false), QStringLiteral("Lieber Anna,"));
    const QImage anna = layoutWindow();
    savePng(*form, QStringLiteral("mainwindow-mailmerge-preview.png"));
    EXPECT_GT(blackCount(fields), blackCount(anna)) << "»Vorname« and «Name» are longer than Anna and Berg";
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
    const auto shown = [](TFeldBasis* Feld) {
        auto* node = dynamic_cast<TInspektorNode*>(Feld->InspektorNode());
        EXPECT_NE(node, nullptr);
        // The layer list draws the same name in its rows.
        EXPECT_EQ(node ? node->text(0) : QString(), Feld->GetFeldName());
        return Feld->GetFeldName();
    };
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

TEST_F(MailMergeWindowTest, CommandStatesFollowTheSource)
{
    seedCard(kaA4_A4_Hochformat);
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
             T.info->FileType = sdft_Text;
         },
         false, true, true, true, false, false, true, QString(), QStringLiteral("Max: 3")},
        {"Datenquelle", connected, true, true, true, true, false, false, true, QString(), QStringLiteral("Max: 3")},
        {"ohne Datensätze",
         [&](MailMergeWindowTest& T) {
             connected(T);
             while (T.info->RecordCount() > 0)
                 T.info->DeleteRecord(0);
             T.info->GetFilteredRecords();
         },
         true, false, false, false, false, false, true, QString(), QStringLiteral("Max: 0")},
        {"Filter gesetzt",
         [&](MailMergeWindowTest& T) {
             connected(T);
             T.info->Conditions[0] = TSDCondition{2, QString(), sdct_EQ, false, QStringLiteral("Bonn"), sdco_AND};
             T.info->SetUseFilter(true);
         },
         true, true, true, true, true, false, true, QString(), QStringLiteral("Max: 2 [3]")},
        {"abgewählt",
         [&](MailMergeWindowTest& T) {
             connected(T);
             T.info->SetSelected(1, false);
         },
         true, true, true, true, false, true, true, QString(), QStringLiteral("Max: 3")},
    };
    for (const TState& c : cases) {
        SCOPED_TRACE(c.Case);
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
    form->UpdateSDControls();
    act("AcSDUseSelected")->trigger();
    EXPECT_EQ(info->FilteredCount(), 2);
    act("AcSDUseSelected")->trigger();
    EXPECT_EQ(info->FilteredCount(), 3);
}

TEST_F(MailMergeWindowTest, ANewListHasTheEightFields)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    info->SortFldIdx1 = 2;
    runner->File = path(QStringLiteral("neu.txt"));
    // The save dialog starts in the data folder, as the one choosing an existing list does.
    QString folder;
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

TEST_F(MailMergeWindowTest, AnExistingListThroughTheWizard)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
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
    act("AcSDQuelleVorhanden")->trigger();
    EXPECT_EQ(runner->Titles.size(), 1);
    EXPECT_EQ(info->FileName, other);
}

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

TEST_F(MailMergeWindowTest, OneSidedCardsOneJobPerRecordWhateverTheChoice)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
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
    EXPECT_EQ(printTitles(1, mrOk, mrCancel), fronts);
    expectRestored(0, false);
    // Each card whole: the card's own turn-sheet question between its sides.
    runner->Result = mrYes;
    EXPECT_EQ(printTitles(0), jobNames("Seriendruck: %1. Karte", {1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Drucker-Information:")), 3);
    EXPECT_EQ(runner->Titles.count(Rueckseite), 0);
}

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
    int Started = 0;
    std::unique_ptr<TPrintJob> StartJob(const QString& Name, const TDevMode& DevMode, const QString& Title,
                                        const QString& File) override
    {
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
    failing->Queues[0].DpiX = failing->Queues[0].DpiY = 254;
    failing->Default = QStringLiteral("Laser");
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
    backend = raw;
    seedCard(kaA4_A4_Hochformat);
    seedList();
    form->show();
    act("AcSDLast")->trigger();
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
    const TPaintModeGuard printing(true);
    EXPECT_EQ(printTitles(0), QStringList{QStringLiteral("Seriendruck: 1. Karte")});
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Fehler bei Zugriff auf Drucker!")), 1);
    EXPECT_TRUE(PrintOutput);
    EXPECT_FALSE(info->IsPrinting());
    EXPECT_EQ(printTitles(0), jobNames("Seriendruck: %1. Karte", {1, 2, 3}));
    EXPECT_TRUE(PrintOutput);
}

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
    EXPECT_EQ(pagesWithPicture, 3);
}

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
    ASSERT_FALSE(overviewName().isEmpty());
    act("AcSDNext")->trigger();
    EXPECT_EQ(form->IISDRecNo->Value(), 2);
    EXPECT_EQ(overviewName(), QStringLiteral("Lieber Maximiliane,"));
    // An envelope run goes through the records and leaves the source at another one.
    runner->Answer = [this](QDialog* Dialog) {
        if (qobject_cast<TDlgUmschlaege*>(Dialog)) {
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
    EXPECT_EQ(backend->Jobs[0].Pages.size(), 3u);
}

struct MailMergeCupsQueue : MailMergeWindowTest {
    void SetUp() override
    {
        MailMergeWindowTest::SetUp();
        const QString server = qEnvironmentVariable("CUPS_SERVER");
        ASSERT_FALSE(server.isEmpty()) << "CUPS_SERVER fehlt: diese Tests laufen über ctest (Fixture fwk_cupsd)";
        OrvPrinters::SetProgramPrinter(std::make_unique<TPrinter>());
        backend = nullptr;
        ASSERT_EQ(OrvPrinters::Printer()->PrinterName(), cupstools::QueueName);
    }
};

TEST_F(MailMergeCupsQueue, OneJobPerRecordInTheQueue)
{
    seedCard(kaA4_A4_Hochformat);
    seedList();
    int last = 0;
    for (const cupstools::TQueuedJob& job : cupstools::queuedJobs())
        last = std::max(last, job.Id);
    answerPrint(0);
    act("AcSDDrucken")->trigger();
    runner->Answer = nullptr;
    std::vector<cupstools::TQueuedJob> ours;
    for (int attempt = 0; attempt < 300; ++attempt) {
        ours.clear();
        for (const cupstools::TQueuedJob& job : cupstools::queuedJobs())
            if (job.Id > last && cupstools::finished(job))
                ours.push_back(job);
        if (ours.size() >= 3)
            break;
        QThread::msleep(100);
    }
    std::sort(ours.begin(), ours.end(), [](const auto& A, const auto& B) { return A.Id < B.Id; });
    QStringList names;
    for (const cupstools::TQueuedJob& job : ours)
        names.append(job.Name);
    EXPECT_EQ(names, jobNames("Seriendruck: %1. Karte", {1, 2, 3}));
}

} // namespace
