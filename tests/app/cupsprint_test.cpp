// Print runs on a real queue: "FWK-Test" of the private scheduler (tests/printui), one job per sheet side, the
// layout's name as title, the copy count of an uncollated quantity print, and the cards as they arrive measured in
// millimetres on a resolution and paper of the queue's own.
#include "tests/app/print_fixtures.h"
#include "tests/app/print_table.h"

#include "app/mainstate.h"
#include "fields/card/layoutkarte.h"
#include "platform/printer.h"
#include "printui/dlgmengendruck.h"
#include "tests/platform/cups_tools.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>

using namespace apptest;
using namespace cupstools;

namespace {

struct AppCupsQueue : PrintWindowTest {
    void SetUp() override
    {
        PrintWindowTest::SetUp();
        const QString server = qEnvironmentVariable("CUPS_SERVER");
        ASSERT_FALSE(server.isEmpty()) << "CUPS_SERVER fehlt: diese Tests laufen über ctest (Fixture fwk_cupsd)";
        ASSERT_TRUE(QFileInfo(server).exists()) << "der private CUPS-Dienst läuft nicht";
        // The program's printer as the program makes it: the window sets it up.
        OrvPrinters::SetProgramPrinter(std::make_unique<TPrinter>());
        backend = nullptr;
        ASSERT_EQ(OrvPrinters::Printer()->PrinterName(), QueueName);
    }
};

} // namespace

TEST_F(AppCupsQueue, AFoldedCardIsTwoJobsNamedAfterTheLayout)
{
    newCard(kaA4_A5_KlappHoch);
    LayoutName = uniqueTitle(QStringLiteral("Klappkarte"));
    runner->Result = mrYes;
    form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
    EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Drucker-Information:")));
    const std::vector<TQueuedJob> jobs = finishedJobs(LayoutName, 2);
    ASSERT_EQ(jobs.size(), 2u);
    for (const TQueuedJob& job : jobs) {
        EXPECT_EQ(job.State, QStringLiteral("completed"));
        EXPECT_LE(job.Copies, 1) << "one copy (the scheduler leaves the default out)";
    }
    // The back as it arrived is the PDF printer's second page.
    const QImage arrived = pdftools::rasterise(arrivedFile(), 100);
    ASSERT_FALSE(arrived.isNull());
    const QString pdf = path(QStringLiteral("vergleich.pdf"));
    OrvPrinters::Printer()->SetPrinterName(TPrinter::PdfPrinterName());
    runner->File = pdf;
    form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
    const QImage own = pdftools::rasterise(pdf, 100, 2);
    ASSERT_EQ(arrived.size(), own.size());
    for (QRgb colour : {PanelColours[1], PanelColours[2]}) {
        EXPECT_EQ(inkBoxOf(arrived, colour), inkBoxOf(own, colour));
        EXPECT_NEAR(countInk(arrived, colour), countInk(own, colour), 20);
    }
}

TEST_F(AppCupsQueue, UncollatedCopiesGoToThePrinter)
{
    newCard(kaA4_A5_KlappHoch);
    LayoutName = uniqueTitle(QStringLiteral("Dreimal"));
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        dialog->IIKopien->SetValue(3);
        dialog->RBUnsortiert->setChecked(true);
        return int(mrOk);
    };
    runner->Result = mrYes;
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    const std::vector<TQueuedJob> jobs = finishedJobs(LayoutName, 2);
    ASSERT_EQ(jobs.size(), 2u);
    for (const TQueuedJob& job : jobs)
        EXPECT_EQ(job.Copies, 3);
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Drucker-Information:")), 1);
}

TEST_F(AppCupsQueue, CardsArriveAtTheirTrueSizeOnTheQueuesResolutionAndPaper)
{
    // The queue at 360 dpi on A3, the PDF printer in between: each card's job as it reaches the queue is measured as
    // the PDF printer's pages are.
    const auto chooseQueue = [] {
        TPrinter& printer = *OrvPrinters::Printer();
        printer.SetPrinterName(QueueName);
        QString device, driver, port;
        TDevMode dm;
        printer.GetPrinter(device, driver, port, dm);
        dm.PrintQuality = 360;
        printer.SetPrinter(device, driver, port, &dm);
        printer.ApplyDevMode();
        printer.SetSheetSize(ssDIN_A3);
        ASSERT_EQ(printer.XResolution(), 360);
    };
    struct TCase {
        TKartenArt Kind;
        int Jobs;
    };
    for (const TCase& c : {TCase{kaA5_A5_Hochformat, 1}, TCase{kaA4_A5_KlappHoch, 2}, TCase{kaA4_A5_Hochformat, 1},
                           TCase{kaA4_DL_KlappQuerN, 2}}) {
        SCOPED_TRACE(KartenArtName(c.Kind).toStdString());
        chooseQueue();
        printtable::LayCard(*this, c.Kind, false);
        // The front alone (the turn question cancelled), then front and back: the queue keeps the last job.
        for (int side = 0; side < c.Jobs; ++side) {
            LayoutName = uniqueTitle(QStringLiteral("Tabelle"));
            runner->Result = side == 0 ? mrCancel : mrYes;
            form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
            ASSERT_EQ(finishedJobs(LayoutName, size_t(side + 1)).size(), size_t(side + 1));
            const std::vector<QImage> pages = printtable::CheckPages(*form->Karte(), arrivedFile(), size_t(side), 1);
            EXPECT_EQ(pages.size(), 1u);
        }
        // The same card on the PDF printer.
        OrvPrinters::Printer()->SetPrinterName(TPrinter::PdfPrinterName());
        const QString pdf = path(QStringLiteral("tabelle.pdf"));
        runner->File = pdf;
        form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        runner->File.clear();
        EXPECT_EQ(printtable::CheckPages(*form->Karte(), pdf, 0, 0).size(), size_t(c.Jobs));
    }
}

TEST_F(AppCupsQueue, CollatedCopiesArePrintedCardByCard)
{
    newCard(kaA4_A5_KlappHoch);
    LayoutName = uniqueTitle(QStringLiteral("Sortiert"));
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        dialog->IIKopien->SetValue(3);
        dialog->RBSortiert->setChecked(true);
        return int(mrOk);
    };
    runner->Result = mrYes;
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    const std::vector<TQueuedJob> jobs = finishedJobs(LayoutName, 6);
    ASSERT_EQ(jobs.size(), 6u) << "front and back of each copy";
    for (const TQueuedJob& job : jobs)
        EXPECT_LE(job.Copies, 1);
    EXPECT_EQ(runner->Titles.count(QStringLiteral("Drucker-Information:")), 3);
}

TEST_F(AppCupsQueue, PrintingOnThePdfPrinterAfterAQuantityPrintWritesOneCard)
{
    printtable::LayCard(*this, kaA4_A5_KlappHoch, false);
    LayoutName = uniqueTitle(QStringLiteral("Menge"));
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        dialog->IIKopien->SetValue(2);
        dialog->RBUnsortiert->setChecked(true);
        return int(mrOk);
    };
    runner->Result = mrYes;
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    runner->Answer = nullptr;
    ASSERT_EQ(finishedJobs(LayoutName, 2).size(), 2u);
    // "Drucken auf PDF-Datei" from the print button's menu: the file's name asked, one card written, no quantity.
    emit form->PMDrucken->aboutToShow();
    QAction* pdfItem = nullptr;
    for (QAction* item : form->PMDrucken->actions())
        if (item->text() == QStringLiteral("Drucken auf ") + TPrinter::PdfPrinterName())
            pdfItem = item;
    ASSERT_NE(pdfItem, nullptr);
    runner->Titles.clear();
    const QString pdf = path(QStringLiteral("einmal.pdf"));
    runner->File = pdf;
    pdfItem->trigger();
    runner->File.clear();
    EXPECT_FALSE(runner->Titles.contains(QStringLiteral("Mengendruck:")))
        << qPrintable(runner->Titles.join(QLatin1Char('|')));
    EXPECT_EQ(printtable::CheckPages(*form->Karte(), pdf, 0, 0).size(), 2u) << "front and back once";
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QueueName) << "the queue stays the selected printer";
}
