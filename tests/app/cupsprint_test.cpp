// Print runs on a real queue: "FWK-Test" of the private scheduler (tests/printui), one job per sheet side, the
// layout's name as title, the copy count of an uncollated quantity print.
#include "tests/app/print_fixtures.h"

#include "app/mainstate.h"
#include "platform/printer.h"
#include "printui/dlgmengendruck.h"
#include "tests/printui/cups_tools.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QFileInfo>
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
        auto printer = std::make_unique<TPrinter>();
        printer->SetScaling(cscMM10);
        OrvPrinters::SetProgramPrinter(std::move(printer));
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
