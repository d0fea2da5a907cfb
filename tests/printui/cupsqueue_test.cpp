// Tests of the program's printer on a real queue: "FWK-Test" of the private scheduler that the test fixture runs.
// ctest gives every test here its own process with CUPS_SERVER set (tests/printui/CMakeLists.txt).
#include "platform/printer.h"
#include "platform/systemprinters.h"
#include "printui/printersetup.h"
#include "tests/platform/pdf_tools.h"
#include "tests/platform/cups_tools.h"
#include "widgets/modaldialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

using namespace cupstools;

namespace {

// A filled square of 10 mm at (10 mm, 10 mm) on the printer.
void printSquare(TPrinter& printer)
{
    // The painter is used strictly between BeginDoc and EndDoc, which frame one job. Nothing is
    // caught here, so an EPrinter raised on the way reaches the caller; the test without the print
    // library relies on that.
    printer.BeginDoc();
    printer.Canvas()->Painter()->fillRect(QRect(100, 100, 100, 100), Qt::black);
    printer.EndDoc();
}

// Gives a test its own TPrinter, so settings made by one test body do not reach another. `printer`
// is a borrowed pointer: the unique_ptr goes to OrvPrinters, which owns the object.
struct CupsQueue : ::testing::Test {
    TPrinter* printer = nullptr;

    void SetUp() override
    {
        // An unset variable gives an empty string and fails here. A failed ASSERT in SetUp makes
        // gtest skip the test body, so the body does not run with `printer` still null; TearDown
        // runs all the same.
        const QString server = qEnvironmentVariable("CUPS_SERVER");
        ASSERT_FALSE(server.isEmpty())
            << "CUPS_SERVER fehlt: die Tests der Warteschlange laufen über ctest (Fixture fwk_cupsd)";
        // The value is checked as a path in the file system, so the server has to be named by its
        // socket file; a host name would fail here.
        ASSERT_TRUE(QFileInfo(server).exists())
            << "der private CUPS-Dienst läuft nicht (tools/test-cupsd.sh, " << server.toStdString() << ")";
        OrvPrinters::SetProgramPrinter(std::make_unique<TPrinter>());
        printer = OrvPrinters::Printer();
        // One logical unit is now a tenth of a millimetre. The coordinates and sheet sizes in the
        // tests count on it: 100 units are 10 mm.
        printer->SetScaling(cscMM10);
    }
    // Takes the printer back out of the program; `printer` must not be used after this.
    void TearDown() override { OrvPrinters::SetProgramPrinter(nullptr); }
};

// Shows the print dialog without a nested loop and confirms or cancels it.
class TPrintDialogRunner : public TModalRunner {
public:
    // Registers itself on construction, so it has to exist before Execute() is called and outlive
    // that call. The destructor sets null and not an earlier runner, so two runners cannot be
    // nested.
    explicit TPrintDialogRunner(bool confirm) : FConfirm(confirm) { SetModalRunner(this); }
    ~TPrintDialogRunner() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        auto* dialog = qobject_cast<QPrintDialog*>(Dialog);
        EXPECT_NE(dialog, nullptr);
        // Clears the result first: should accept() decline to close the dialog, the 0 set here is
        // returned and Execute() does not look confirmed.
        Dialog->setResult(0);
        Dialog->show();
        if (dialog) {
            Shown = dialog->printer()->printerName();
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            // Copies are the print runs' business: their tab is hidden.
            const auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabs"));
            // Both names are object names inside Qt's own print dialog. If one is not found, the
            // null pointer fails the expectation below before it is dereferenced.
            const auto* copies = dialog->findChild<QWidget*>(QStringLiteral("copiesTab"));
            EXPECT_TRUE(tabs && copies && !tabs->isTabVisible(tabs->indexOf(copies)));
        }
        if (FConfirm)
            Dialog->accept();
        else
            Dialog->reject();
        return Dialog->result();
    }
    QString Shown;

private:
    bool FConfirm;
};

} // namespace

// Reads the queue's properties first, then changes size and orientation step by step; the later
// expectations build on the earlier settings.
TEST_F(CupsQueue, TheQueueAndThePdfPrinterAreListed)
{
    EXPECT_EQ(printer->Printers(), QStringList({QueueName, TPrinter::PdfPrinterName()}));
    EXPECT_EQ(printer->PrinterName(), QueueName) << "the scheduler's default";
    EXPECT_EQ(printer->SheetSize(), ssDIN_A4);
    EXPECT_EQ(printer->XResolution(), 600);
    // Tenths of a millimetre: A4 is 210 x 297 mm, hence 2100 x 2970.
    EXPECT_EQ(printer->SheetWidth(), 2100);
    EXPECT_EQ(printer->SheetHeight(), 2970);
    // 12-point borders: 42,3 tenths of a millimetre.
    EXPECT_EQ(printer->LogOffsetLeft(), 42);
    EXPECT_EQ(printer->LogOffsetTop(), 42);
    EXPECT_EQ(printer->LogOffsetRight(), 42);
    EXPECT_EQ(printer->LogOffsetBottom(), 42);
    EXPECT_EQ(printer->Technology(), 2);
    EXPECT_EQ(printer->DCOrientation(), 90);
    EXPECT_TRUE(printer->Capabilities().Contains(pcCopies));
    EXPECT_TRUE(printer->SheetSizeAvailable(ssDIN_A5));
    EXPECT_TRUE(printer->SheetSizeAvailable(ssDIN_A3));
    EXPECT_FALSE(printer->SheetSizeAvailable(ssDIN_A2));
    printer->SetSheetSize(ssDIN_A5);
    EXPECT_EQ(printer->PaperSize(), 11);
    EXPECT_EQ(printer->SheetWidth(), 1480);
    // Turning the sheet swaps its sides: A5 goes from 1480 x 2100 to 2100 x 1480.
    printer->SetOrientation(poLandscape);
    EXPECT_EQ(printer->SheetWidth(), 2100);
    EXPECT_EQ(printer->SheetHeight(), 1480);
    // A size the queue does not have falls back to its default.
    printer->SetSheetSize(ssDIN_A2);
    // The fallback is the queue's A4 and not the A5 set just before.
    EXPECT_EQ(printer->SheetSize(), ssDIN_A4);
}

TEST_F(CupsQueue, AJobArrivesWithItsTitleAndCopies)
{
    // The title is the key by which the job is found again in a queue that holds other tests' jobs
    // too.
    const QString title = uniqueTitle(QStringLiteral("Dreimal"));
    printer->SetCopies(3);
    printer->SetTitle(title);
    printSquare(*printer);

    const std::optional<TQueuedJob> job = finishedJob(title);
    ASSERT_TRUE(job) << "the job did not arrive";
    EXPECT_EQ(job->State, QStringLiteral("completed"));
    EXPECT_EQ(job->Copies, 3);
    // Each match adds 1. Three copies sent as three jobs would give 3 here, so this and the Copies
    // check together prove one job that carries the number.
    int sameTitle = 0;
    for (const TQueuedJob& j : queuedJobs())
        sameTitle += j.Name == title;
    EXPECT_EQ(sameTitle, 1) << "one job";

    // The queue writes the document as it came: the same as the PDF printer's.
    const QString arrived = arrivedFile();
    const std::vector<QSizeF> pages = pdftools::pageSizes(arrived);
    // Stops before pages[0] is read from an empty list. One page also shows that the copies are
    // not repeated inside the document.
    ASSERT_EQ(pages.size(), 1u);
    // A4 in points: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 = 841.89.
    EXPECT_NEAR(pages[0].width(), 595.28, 0.5);
    EXPECT_NEAR(pages[0].height(), 841.89, 0.5);
    // At 254 dpi a pixel is a tenth of a millimetre, the same as a logical unit. The square starts
    // at 100 and is 100 wide, so its last pixel is 199, which is what QRect::right() returns.
    const QRect ink = pdftools::inkBox(pdftools::rasterise(arrived, 254));
    EXPECT_NEAR(ink.left(), 100, 1);
    EXPECT_NEAR(ink.top(), 100, 1);
    EXPECT_NEAR(ink.right(), 199, 1);
    EXPECT_NEAR(ink.bottom(), 199, 1);

    QTemporaryDir dir;
    // Prints the same square through the same TPrinter to a file. The two ink boxes are compared
    // exactly, without the one pixel of tolerance used above.
    printer->SetPrinterName(TPrinter::PdfPrinterName());
    printer->SetOutputFileName(dir.filePath(QStringLiteral("vergleich.pdf")));
    printSquare(*printer);
    EXPECT_EQ(pdftools::inkBox(pdftools::rasterise(printer->OutputFileName(), 254)), ink);
}

TEST_F(CupsQueue, AnAbortedJobIsNeverQueued)
{
    const size_t before = queuedJobs().size();
    // Names are listed before and after and then compared, so files left in the temporary folder
    // by something else do not fail the test.
    const QStringList tempBefore = QDir::temp().entryList({QStringLiteral("fwk-druck-*")});
    printer->SetTitle(uniqueTitle(QStringLiteral("Abgebrochen")));
    printer->BeginDoc();
    printer->Canvas()->Painter()->fillRect(QRect(100, 100, 100, 100), Qt::black);
    printer->Abort();
    EXPECT_FALSE(printer->Printing());
    // A job that must not come cannot be waited for, so a late one is given half a second to show
    // up.
    QThread::msleep(500);
    EXPECT_EQ(queuedJobs().size(), before);
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("fwk-druck-*")}), tempBefore) << "no temporary file left";
}

// libcups is loaded when the first job goes to a queue: where it is missing, the job is refused with a message
// naming it and nothing reaches the queue; a library found later takes the next job.
TEST_F(CupsQueue, WithoutThePrintLibraryAJobIsRefusedWithAMessage)
{
    const size_t before = queuedJobs().size();
    SetCupsLibraryForTesting(QStringLiteral("libcups-fehlt.so.99"));
    printer->SetTitle(uniqueTitle(QStringLiteral("Ohne Bibliothek")));
    // Stays empty if nothing is thrown, and the comparison with the expected text then fails.
    QString message;
    try {
        printSquare(*printer);
    } catch (const EPrinter& e) {
        message = e.Message();
    }
    // Undone after the try block, so it also runs when the job was refused; the second half of the
    // test needs the library again.
    SetCupsLibraryForTesting(QString());
    EXPECT_EQ(message, QStringLiteral("Der Drucker \"%1\" hat den Druckauftrag abgelehnt: Das Drucksystem ist nicht "
                                      "erreichbar (die Bibliothek \"libcups-fehlt.so.99\" fehlt).")
                           .arg(printer->PrinterName()));
    // A refused job must not leave the printer in the printing state, since the same object prints
    // again below.
    EXPECT_FALSE(printer->Printing());
    QThread::msleep(500);
    EXPECT_EQ(queuedJobs().size(), before);

    const QString title = uniqueTitle(QStringLiteral("Mit Bibliothek"));
    printer->SetTitle(title);
    printSquare(*printer);
    EXPECT_TRUE(finishedJob(title)) << "the job did not arrive";
}

TEST_F(CupsQueue, CancellingTheSetupChangesNothing)
{
    // Landscape, A5 and two copies differ from the defaults, so a cancel that reset the printer
    // would be noticed as well.
    printer->SetOrientation(poLandscape);
    printer->SetSheetSize(ssDIN_A5);
    printer->SetCopies(2);
    // A copy by value: comparing through the pointer after the dialog would compare the settings
    // with themselves.
    const TDevMode before = *printer->DevMode();
    TPrintDialogRunner runner(false);
    TOrvPrinterSetup setup;
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(runner.Shown, QueueName) << "the dialog opens on the program's printer";
    EXPECT_EQ(printer->PrinterName(), QueueName);
    EXPECT_EQ(*printer->DevMode(), before);
}

TEST_F(CupsQueue, ConfirmingTheSetupTakesPrinterAndSettings)
{
    printer->SetPrinterName(TPrinter::PdfPrinterName());
    printer->SetOrientation(poLandscape);
    printer->SetSheetSize(ssDIN_A5);
    TPrintDialogRunner runner(true);
    TOrvPrinterSetup setup;
    EXPECT_TRUE(setup.Execute());
    EXPECT_EQ(runner.Shown, QueueName) << "the PDF printer is the program's own: the dialog shows the queue";
    EXPECT_EQ(printer->PrinterName(), QueueName);
    // Orientation and size were set while the PDF printer was selected and must survive the change
    // to the queue. The width of 2100 is the long side of A5.
    EXPECT_EQ(printer->Orientation(), poLandscape);
    EXPECT_EQ(printer->SheetSize(), ssDIN_A5);
    EXPECT_EQ(printer->SheetWidth(), 2100);
    EXPECT_EQ(printer->LogOffsetLeft(), 42);
}

TEST_F(CupsQueue, SetupOffersOnlyWhatTheProgramsPrinterKeepsAndGreyReachesTheJob)
{
    // The reader chooses grey print, and looks at the printer's properties.
    QStringList tabs;
    // Both start as true and `tabs` starts empty, so the expectations fail if the properties
    // callback does not run.
    bool perSheetShown = true, marginsShown = true;
    class TGreyRunner : public TModalRunner {
    public:
        explicit TGreyRunner(const std::function<void(QDialog*)>& properties) : FProperties(properties)
        {
            SetModalRunner(this);
        }
        ~TGreyRunner() override { SetModalRunner(nullptr); }
        int RunModal(QDialog* Dialog) override
        {
            Dialog->show();
            if (auto* grey = Dialog->findChild<QAbstractButton*>(QStringLiteral("grayscale")))
                grey->setChecked(true);
            // Has to be armed before the click: click() does not return while the properties
            // dialog is open. The timer fires in that dialog's event loop, inspects it and closes
            // it.
            QTimer::singleShot(0, Dialog, [this] {
                if (auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    FProperties(properties);
                    properties->accept();
                }
            });
            Dialog->findChild<QAbstractButton*>(QStringLiteral("properties"))->click();
            Dialog->accept();
            Dialog->hide();
            return Dialog->result();
        }

    private:
        std::function<void(QDialog*)> FProperties;
    } runner([&](QDialog* properties) {
        if (auto* pages = properties->findChild<QTabWidget*>(QStringLiteral("tabs")))
            for (int i = 0; i < pages->count(); ++i)
                if (pages->isTabVisible(i))
                    tabs << pages->widget(i)->objectName();
        // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
        // for a widget on a tab page that is not in front.
        perSheetShown = !properties->findChild<QWidget*>(QStringLiteral("pagesPerSheetButtonGroup"))->isHidden();
        // The margins are hidden through the widget around them, so the parent is asked and not
        // the field.
        marginsShown = !properties->findChild<QWidget*>(QStringLiteral("topMargin"))->parentWidget()->isHidden();
    });
    TOrvPrinterSetup setup;
    ASSERT_TRUE(setup.Execute());
    // Paper and orientation it keeps; margins, pages per sheet, job and driver options it would never hand on.
    EXPECT_EQ(tabs, QStringList{QStringLiteral("tabPage")});
    EXPECT_FALSE(perSheetShown);
    EXPECT_FALSE(marginsShown);

    const QString title = uniqueTitle(QStringLiteral("Grau"));
    printer->SetTitle(title);
    printSquare(*printer);
    ASSERT_TRUE(finishedJob(title)) << "the job did not arrive";
    // Read from the job in the queue, so the choice made in the dialog has passed through the
    // program's printer into the print options.
    EXPECT_EQ(jobOptions(title).value(QStringLiteral("print-color-mode")), QStringLiteral("monochrome"));
}
