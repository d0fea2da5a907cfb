// Tests of the print runs on fake printers: where every card kind's panels land on the sheet sides, the turn-sheet
// question, quantities, the printer menu and a printer failure in the middle of a run.
#include "tests/app/print_fixtures.h"

#include "app/mainstate.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printui/dlgmengendruck.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace apptest;
using fakeprinter::TFakeJob;

namespace {

const QString Frage = QStringLiteral("Drucker-Information:");

// Where the 100 × 100 squares of panels land on a page: their top left corners, each with tolerance 1.
struct TSpot {
    int X;
    int Y;
};

// One card kind as printed: the front's Seite 1 squares, the front's Seite 4 squares (turned or not, the square is
// square) and the back's Seite 2 squares; crop marks on the front.
struct TKindCase {
    TKartenArt Kind;
    std::vector<TSpot> Seite1;
    std::vector<TSpot> Seite2;
    bool Marks;
};

bool squareAt(const QImage& Page, QRgb Colour, TSpot Spot)
{
    const QRect box = inkBoxOf(Page.copy(Spot.X - 5, Spot.Y - 5, 110, 110), Colour);
    return box.isValid() && std::abs(box.left() - 5) <= 1 && std::abs(box.top() - 5) <= 1
           && std::abs(box.width() - 100) <= 2 && std::abs(box.height() - 100) <= 2;
}

// Pixels that are neither white nor a panel's colour: crop marks, edge lines.
int furniture(const QImage& Page)
{
    int n = 0;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x) {
            const QRgb p = Page.pixel(x, y);
            if (qGray(p) > 250)
                continue;
            bool panel = false;
            for (QRgb c : PanelColours)
                panel = panel
                        || (std::abs(qRed(p) - qRed(c)) < 60 && std::abs(qGreen(p) - qGreen(c)) < 60
                            && std::abs(qBlue(p) - qBlue(c)) < 60);
            n += panel ? 0 : 1;
        }
    return n;
}

struct PrintRunTest : PrintWindowTest {
    // Prints with the print button, the turn-sheet question answered with Answer.
    std::vector<TFakeJob> print(int Answer = mrYes)
    {
        backend->Jobs.clear();
        runner->Result = Answer;
        form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        return backend->Jobs;
    }
    int questions() const { return int(runner->Titles.count(Frage)); }
};

// The print button's drop-down entries naming a printer.
QStringList printerItems(const TFrmMain& Form)
{
    QStringList captions;
    for (QAction* a : Form.PMDrucken->actions())
        if (a->data().toInt() >= 0)
            captions.append(a->text());
    return captions;
}

} // namespace

TEST_F(PrintRunTest, EveryCardKindOnItsSheet)
{
    // Seite 1 and Seite 2 squares at (100, 100) of their areas, in sheet pixels of a tenth of a millimetre.
    const std::vector<TKindCase> cases{
        {kaA4_A4_Hochformat, {{100, 100}}, {}, false},
        {kaA4_A4_Querformat, {{100, 100}}, {}, false},
        {kaA4_A4_GedritteltH, {{100, 100}}, {}, false},
        {kaA4_A5_KlappHoch, {{1585, 100}}, {{100, 100}}, false},
        {kaA4_A5_KlappQuer, {{100, 1585}}, {{100, 100}}, false},
        {kaA4_DL_KlappHochZ, {{1585, 100}}, {{595, 100}}, true},
        {kaA4_DL_KlappQuerZ, {{100, 1585}}, {{100, 595}}, true},
        {kaA4_A6_FaltKHoch, {{1150, 1585}}, {}, false},
        {kaA4_A6_FaltKQuer, {{1585, 1150}}, {}, false},
        {kaA4_A6_FaltLHoch, {{1150, 1585}}, {}, false},
        {kaA4_A6_FaltLQuer, {{1585, 1150}}, {}, false},
        {kaA4_A4_GedritteltQ, {{100, 100}}, {}, false},
        {kaA4_DL_KlappHochN, {{1090, 100}}, {{100, 100}}, false},
        {kaA4_DL_KlappQuerN, {{100, 1090}}, {{100, 100}}, false},
        // Two to a sheet: the marks show where to cut between them.
        {kaA4_A6_KlappKHoch, {{1150, 100}, {1150, 1585}}, {{100, 100}, {100, 1585}}, true},
        {kaA4_A6_KlappKQuer, {{100, 1150}, {1585, 1150}}, {}, true},
        {kaA4_A6_KlappLHoch, {{100, 1585}, {1150, 1585}}, {{100, 100}, {1150, 100}}, true},
        {kaA4_A6_KlappLQuer, {{1585, 100}, {1585, 1150}}, {{100, 100}, {100, 1150}}, true},
        {kaA4_A5_Hochformat, {{100, 100}, {1585, 100}}, {}, true},
        {kaA4_A5_Querformat, {{100, 100}, {100, 1585}}, {}, true},
        // The A5 sheet kinds on the A5 paper the card dialog chose (their 148.5 mm lose half a millimetre).
        {kaA5_A5_Hochformat, {{100, 100}}, {}, false},
        {kaA5_A5_Querformat, {{100, 100}}, {}, false},
        {kaA5_A6_KlappHoch, {{1150, 100}}, {{100, 100}}, false},
        {kaA5_A6_KlappQuer, {{100, 1150}}, {{100, 100}}, false},
    };
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Kartenart " << int(c.Kind));
        newCard(c.Kind);
        const std::vector<TFakeJob> jobs = print();
        const bool hatRueckseite = form->Karte()->Doppelseitig() && c.Kind != kaA4_A6_FaltKHoch
                                   && c.Kind != kaA4_A6_FaltKQuer && c.Kind != kaA4_A6_FaltLHoch
                                   && c.Kind != kaA4_A6_FaltLQuer;
        ASSERT_EQ(jobs.size(), hatRueckseite ? 2u : 1u);
        EXPECT_EQ(questions(), hatRueckseite ? 1 : 0);
        for (const TFakeJob& job : jobs)
            EXPECT_EQ(job.Pages.size(), 1u);
        const QImage& front = jobs[0].Pages[0];
        // The sheet the card asks for, turned as the card is.
        EXPECT_EQ(front.width() > front.height(), form->Karte()->GetOrientation() == poLandscape);
        for (TSpot s : c.Seite1)
            EXPECT_TRUE(squareAt(front, PanelColours[0], s)) << "Seite 1 at " << s.X << ", " << s.Y;
        EXPECT_NEAR(countInk(front, PanelColours[0]), 10000 * int(c.Seite1.size()), 400);
        // Whatever is printed of a panel is printed on its side of the sheet.
        const bool vierSeiten = hasPanel(stSeite4);
        EXPECT_NEAR(countInk(front, PanelColours[3]), vierSeiten ? 10000 * int(c.Seite1.size()) : 0, 400);
        EXPECT_EQ(furniture(front) > 0, c.Marks) << "crop marks";
        if (hatRueckseite) {
            const QImage& back = jobs[1].Pages[0];
            EXPECT_EQ(countInk(back, PanelColours[0]), 0);
            EXPECT_NEAR(countInk(back, PanelColours[1]), 10000 * int(c.Seite1.size()), 400);
            EXPECT_NEAR(countInk(back, PanelColours[2]), 10000 * int(c.Seite1.size()), 400);
            for (TSpot s : c.Seite2)
                EXPECT_TRUE(squareAt(back, PanelColours[1], s)) << "Seite 2 at " << s.X << ", " << s.Y;
        } else if (hasPanel(stSeite2)) {
            EXPECT_NEAR(countInk(front, PanelColours[1]), 10000 * int(c.Seite1.size()), 400) << "inside on the front";
        }
    }
}

TEST_F(PrintRunTest, PanelsPrintedTurned)
{
    // The back panel of a card folded across prints upside down: its square's corner at the far end.
    newCard(kaA4_A5_KlappQuer);
    TFWKBereich* back = form->Karte()->GetBereich(stSeite4);
    std::vector<TFakeJob> jobs = print();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(squareAt(jobs[0].Pages[0], PanelColours[3], {int(back->Breite()) - 200, int(back->Hoehe()) - 200}));
    // The sheet folded twice prints its inside page turned; Seite 2's square lands near the sheet's far corner.
    newCard(kaA4_A6_FaltKHoch);
    jobs = print();
    ASSERT_EQ(jobs.size(), 1u);
    const TKartenSeite* innen = form->Karte()->InnenS();
    EXPECT_TRUE(squareAt(jobs[0].Pages[0], PanelColours[1], {int(innen->Breite()) - 200, int(innen->Hoehe()) - 200}));
}

TEST_F(PrintRunTest, FoldEdgeLinesOnTheBackOfThirdSheetsWithoutBleed)
{
    const auto greyColumns = [](const QImage& Page) {
        QList<int> columns;
        for (int x = 0; x < Page.width(); ++x) {
            int grey = 0;
            for (int y = 0; y < Page.height(); y += 10)
                grey += std::abs(qGray(Page.pixel(x, y)) - 0x80) < 24 ? 1 : 0;
            if (grey > 20)
                columns.append(x);
        }
        return columns;
    };
    newCard(kaA4_DL_KlappHochZ);
    std::vector<TFakeJob> jobs = print();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(greyColumns(jobs[1].Pages[0]), (QList<int>{495, 2475})) << "both edges of the centred card";
    EXPECT_TRUE(greyColumns(jobs[0].Pages[0]).isEmpty()) << "none on the front";
    // The card flush left: its left edge is the sheet's.
    newCard(kaA4_DL_KlappHochN);
    jobs = print();
    EXPECT_EQ(greyColumns(jobs[1].Pages[0]), (QList<int>{1980}));
    EXPECT_EQ(furniture(jobs[0].Pages[0]), 0) << "no crop marks";
    // With bleed: centred on the outside page, crop marks, no edge lines.
    form->Karte()->SetAnschnitt(30, 30, 30, 30);
    form->Karte()->SetAnschnitte(true);
    form->Karte()->SetDefault(kaA4_DL_KlappHochN);
    jobs = print();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(greyColumns(jobs[1].Pages[0]).isEmpty());
    EXPECT_GT(furniture(jobs[0].Pages[0]), 0);
    const QRect red = inkBoxOf(jobs[0].Pages[0], PanelColours[0]);
    EXPECT_GT(red.left(), 1090) << "moved to the middle";
}

TEST_F(PrintRunTest, TheTurnSheetQuestion)
{
    newCard(kaA4_A5_KlappHoch);
    std::vector<TFakeJob> jobs = print(mrCancel);
    EXPECT_EQ(jobs.size(), 1u) << "Cancel: the front only";
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(jobs[0].Title, LayoutName);
    const QString text = runner->Texts.value(runner->Titles.indexOf(Frage));
    EXPECT_TRUE(text.contains(QStringLiteral("Druck nun fortsetzen?")));
    // The mail merge's back pass prints the back without asking; the front pass the front alone.
    runner->Titles.clear();
    backend->Jobs.clear();
    form->PrintKarte(2);
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_GT(countInk(backend->Jobs[0].Pages[0], PanelColours[1]), 9000);
    form->PrintKarte(1);
    ASSERT_EQ(backend->Jobs.size(), 2u);
    EXPECT_GT(countInk(backend->Jobs[1].Pages[0], PanelColours[0]), 9000);
    EXPECT_EQ(questions(), 0);
    // A kind without a back prints its front whatever the side; no card kind prints nothing.
    newCard(kaA4_A5_Hochformat);
    backend->Jobs.clear();
    form->PrintKarte(2);
    EXPECT_EQ(backend->Jobs.size(), 1u);
    backend->Jobs.clear();
    form->Karte()->SetDefault(kaUnbekannt);
    form->Karte()->SetKartenArt(kaUnbekannt);
    form->PrintKarte(0);
    EXPECT_TRUE(backend->Jobs.empty());
}

TEST_F(PrintRunTest, Quantities)
{
    struct TCase {
        QString Printer;
        bool Sortiert;
        std::vector<int> Copies; // of each job in order
        int Questions;
    };
    const std::vector<TCase> cases{
        {QStringLiteral("Laser"), true, {1, 1, 1, 1, 1, 1}, 3},
        {QStringLiteral("Laser"), false, {3, 3}, 1},
        {QStringLiteral("Tinte"), false, {1, 1, 1, 1, 1, 1}, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Printer.toStdString() + (c.Sortiert ? " sortiert" : " unsortiert"));
        useFakePrinters(c.Printer);
        form.reset();
        newCard(kaA4_A5_KlappHoch);
        runner->Answer = [&](QDialog* Dialog) {
            auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
            if (!dialog)
                return -1;
            dialog->IIKopien->SetValue(3);
            (c.Sortiert ? dialog->RBSortiert : dialog->RBUnsortiert)->setChecked(true);
            return int(mrOk);
        };
        runner->Result = mrYes;
        form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
        runner->Answer = nullptr;
        std::vector<int> copies;
        for (const TFakeJob& job : backend->Jobs)
            copies.push_back(job.DevMode.Copies);
        EXPECT_EQ(copies, c.Copies);
        EXPECT_EQ(questions(), c.Questions);
        // Fronts and backs alternate.
        for (size_t i = 0; i < backend->Jobs.size(); ++i)
            EXPECT_GT(countInk(backend->Jobs[i].Pages[0], PanelColours[i % 2 == 0 ? 0 : 1]), 9000) << i;
    }
    // Cancelled, nothing prints.
    backend->Jobs.clear();
    runner->Result = mrCancel;
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    EXPECT_TRUE(backend->Jobs.empty());
}

TEST_F(PrintRunTest, ThePrinterMenu)
{
    newCard(kaA4_A4_Hochformat);
    paintWindow();
    const auto items = [this] { return printerItems(*form); };
    ASSERT_NE(form->TBDateiDrucken, nullptr);
    EXPECT_EQ(form->TBDateiDrucken->menu(), form->PMDrucken);
    EXPECT_EQ(items(), QStringList{QStringLiteral("Drucken auf Tinte")});
    EXPECT_EQ(form->Action(QStringLiteral("AcDateiDrucken"))->statusTip(), QStringLiteral("Laser"));
    // Another printer chosen in the quantity dialog, which is then cancelled: the items follow.
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        dialog->CBPrinter->setCurrentIndex(1);
        return int(mrCancel);
    };
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Tinte"));
    EXPECT_EQ(items(), QStringList{QStringLiteral("Drucken auf Laser")});
    EXPECT_TRUE(backend->Jobs.empty());
    // Printing on the other printer from the menu leaves the selected one selected.
    form->PMDrucken->actions().first()->trigger();
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_EQ(backend->Jobs[0].Printer, QStringLiteral("Laser"));
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Tinte"));
    // Also when that printer fails.
    backend->Queues[0].Broken = true;
    runner->Titles.clear();
    form->PMDrucken->actions().first()->trigger();
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Tinte"));
    EXPECT_EQ(runner->Titles.last(), QStringLiteral("Fehler bei Zugriff auf Drucker!"));
}

// The printers are listed once the window has painted; printing, or opening the print menu, before that lists
// them first.
TEST_F(PrintRunTest, ThePrintersAreListedAfterTheFirstPaintOrWhenFirstNeeded)
{
    newCard(kaA4_A4_Hochformat);
    runner->File = path(QStringLiteral("Karte.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();
    const QString file = path(QStringLiteral("Karte.fwl"));
    form.reset();
    LayoutModified = false;
    QAction* drucken = nullptr;
    const auto offered = [this] { return printerItems(*form); };

    // The program's start: its passes at idle moments, the window painted, then the printers.
    makeForm();
    form->StartUp({QStringLiteral("FWK5_Main"), file});
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->isVisible(); }, 5000));
    ASSERT_EQ(form->Karte()->KartenArt(), kaA4_A4_Hochformat);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    drucken = form->Action(QStringLiteral("AcDateiDrucken"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !drucken->statusTip().isEmpty(); }, 5000));
    EXPECT_EQ(offered(), QStringList{QStringLiteral("Drucken auf Tinte")});
    EXPECT_EQ(drucken->statusTip(), QStringLiteral("Laser"));
    EXPECT_EQ(drucken->toolTip(), QStringLiteral("Laser"));
    EXPECT_EQ(form->TBDateiDrucken->toolTip(), QStringLiteral("Laser"));

    // Printing right after the start passes, before the window could paint: on the selected printer.
    form.reset();
    makeForm();
    start({QStringLiteral("FWK5_Main"), file});
    drucken = form->Action(QStringLiteral("AcDateiDrucken"));
    ASSERT_TRUE(drucken->isEnabled());
    drucken->trigger();
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_EQ(backend->Jobs[0].Printer, QStringLiteral("Laser"));
    EXPECT_GT(countInk(backend->Jobs[0].Pages[0], PanelColours[0]), 9000);

    // The menu opened before the window painted lists the other printer, which prints.
    form.reset();
    makeForm();
    start({QStringLiteral("FWK5_Main"), file});
    emit form->PMDrucken->aboutToShow();
    EXPECT_EQ(offered(), QStringList{QStringLiteral("Drucken auf Tinte")});
    EXPECT_EQ(form->Action(QStringLiteral("AcDateiDrucken"))->statusTip(), QStringLiteral("Laser"));
    form->PMDrucken->actions().first()->trigger();
    ASSERT_EQ(backend->Jobs.size(), 2u);
    EXPECT_EQ(backend->Jobs[1].Printer, QStringLiteral("Tinte"));
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Laser"));
    // The window's paint lists them no second time.
    paintWindow();
    EXPECT_EQ(offered(), QStringList{QStringLiteral("Drucken auf Tinte")});
}

namespace {

// A print system whose second job cannot start.
class TFailingBackend : public fakeprinter::TFakePrinterBackend {
public:
    int Started = 0;
    std::unique_ptr<TPrintJob> StartJob(const QString& Name, const TDevMode& DevMode, const QString& Title,
                                        const QString& File) override
    {
        Queues[0].Broken = ++Started == 2;
        return TFakePrinterBackend::StartJob(Name, DevMode, Title, File);
    }
};

// The program's printer: one queue "Laser" whose second job cannot start.
TFailingBackend* installFailingPrinter()
{
    auto failing = std::make_unique<TFailingBackend>();
    failing->Queues = {fakeprinter::Queue(QStringLiteral("Laser"))};
    failing->Queues[0].DpiX = failing->Queues[0].DpiY = 254;
    failing->Default = QStringLiteral("Laser");
    TFailingBackend* raw = failing.get();
    auto printer = std::make_unique<TPrinter>(std::move(failing));
    printer->SetScaling(cscMM10);
    OrvPrinters::SetProgramPrinter(std::move(printer));
    return raw;
}

} // namespace

TEST_F(PrintRunTest, APrinterFailureEndsTheRunCleanly)
{
    TFailingBackend* raw = installFailingPrinter();
    newCard(kaA4_A5_KlappHoch);
    runner->Result = mrYes;
    form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
    EXPECT_EQ(raw->Jobs.size(), 1u) << "the front came out";
    EXPECT_FALSE(OrvPrinters::Printer()->Printing()) << "no job left open";
    EXPECT_FALSE(PrintOutput);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Fehler bei Zugriff auf Drucker!")));
    // The printer works again: the next print runs whole.
    raw->Started = 5;
    raw->Jobs.clear();
    form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
    EXPECT_EQ(raw->Jobs.size(), 2u);
}

// A print started while the program already paints as printing (inside a picture export, say) leaves that mode in
// force, whether it ends well or fails; the draft view of the screen comes back as well.
TEST_F(PrintRunTest, ARunLeavesThePaintModeAsItFoundIt)
{
    TFailingBackend* raw = installFailingPrinter();
    newCard(kaA4_A5_KlappHoch);
    runner->Result = mrYes;
    {
        const TPaintModeGuard printing(true);
        form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        EXPECT_EQ(raw->Jobs.size(), 1u) << "the second job failed";
        EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Fehler bei Zugriff auf Drucker!")));
        EXPECT_TRUE(PrintOutput);
        raw->Jobs.clear();
        form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        EXPECT_EQ(raw->Jobs.size(), 2u);
        EXPECT_TRUE(PrintOutput);
    }
    ViewSwitches.Entwurf = true;
    AnzeigeEntwurf = true;
    raw->Jobs.clear();
    form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
    EXPECT_EQ(raw->Jobs.size(), 2u);
    EXPECT_FALSE(PrintOutput);
    EXPECT_TRUE(AnzeigeEntwurf) << "the screen's draft view, switched off only while printing";
}

TEST_F(PrintRunTest, PrinterSetupAndInformationFromTheMenus)
{
    newCard(kaA4_A5_KlappHoch);
    // Another printer selected behind the window's back: the setup (cancelled) rebuilds the menu and puts the
    // card's orientation back.
    OrvPrinters::Printer()->SetPrinterName(QStringLiteral("Tinte"));
    ASSERT_EQ(OrvPrinters::Printer()->Orientation(), poPortrait);
    runner->Result = mrCancel;
    form->Action(QStringLiteral("AcDruckerEinrichten"))->trigger();
    EXPECT_EQ(runner->Titles.size(), 1) << "the print dialog";
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poLandscape);
    QStringList items;
    for (QAction* a : form->PMDrucken->actions())
        if (a->data().toInt() >= 0)
            items.append(a->text());
    EXPECT_EQ(items, QStringList{QStringLiteral("Drucken auf Laser")});
    runner->Titles.clear();
    form->Action(QStringLiteral("MIHilfeDruckerInfo"))->trigger();
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Informationen des aktuellen Druckers")});
}

TEST_F(PrintRunTest, EveryPrintCommandDoesItsOwnJobAfterAQuantityPrint)
{
    newCard(kaA4_A4_Hochformat);
    paintWindow();
    // Three uncollated copies on the printer that makes copies itself: one job of three copies.
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        dialog->IIKopien->SetValue(3);
        dialog->RBUnsortiert->setChecked(true);
        return int(mrOk);
    };
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    runner->Answer = nullptr;
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_EQ(backend->Jobs[0].DevMode.Copies, 3);
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Mengendruck:")), 1);
    // The print menu's other printer, then the print button: each prints once, asking nothing.
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "Drucken auf Tinte" : "Drucken");
        runner->Titles.clear();
        backend->Jobs.clear();
        if (fromMenu) {
            ASSERT_EQ(form->PMDrucken->actions().first()->text(), QStringLiteral("Drucken auf Tinte"));
            form->PMDrucken->actions().first()->trigger();
        } else {
            form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        }
        EXPECT_TRUE(runner->Titles.isEmpty()) << qPrintable(runner->Titles.join(QLatin1Char('|')));
        ASSERT_EQ(backend->Jobs.size(), 1u) << "one copy, in one job";
        EXPECT_LE(backend->Jobs[0].DevMode.Copies, 1);
        EXPECT_GT(countInk(backend->Jobs[0].Pages[0], PanelColours[0]), 9000);
    }
}
