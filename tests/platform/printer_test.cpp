// Tests of the program's printer on fake queues: selection, settings, metrics, borders, jobs, pages and failures.
#include "platform/printer.h"

#include "tests/platform/fake_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fakeprinter;

namespace {

// The 600-dpi A4 queue of the printer information: printable 203 × 290 mm, borders 100 left, 118 top.
TFakeQueue officeLaser(const QString& name = QStringLiteral("Laser"))
{
    // The borders are device pixels at 600 dpi. Across, 4961 − 100 − 66 = 4795 pixels, or 203 mm;
    // down, 7016 − 118 − 48 = 6850 pixels, or 290 mm. The metrics test relies on these four
    // numbers, so changing one changes its expected offsets and sizes too.
    TFakeQueue q = Queue(name);
    q.BorderLeft = 100;
    q.BorderTop = 118;
    q.BorderRight = 66;
    q.BorderBottom = 48;
    return q;
}

// Runs the action and compares the text of the EPrinter it throws. An action that returns normally
// is recorded as a failure, and an exception of another type is not caught here, so it fails the
// calling test. Since the checks do not abort, the caller goes on and can look at the state the
// failed call left behind.
void expectPrinterError(const std::function<void()>& action, const QString& message)
{
    try {
        action();
        ADD_FAILURE() << "no EPrinter, expected " << message.toStdString();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

} // namespace

TEST(Printer, ListSelectionAndDefault)
{
    // The default is given in lower case on purpose: it must still find "Laser" at index 1.
    // PrinterFound below compares exactly, so the two lookups differ in how they treat case.
    TFakePrinter p = MakePrinter({Queue("Tinte"), officeLaser(), Queue("Etiketten")}, "laser");
    EXPECT_EQ(p.Printer->Printers(), QStringList({"Tinte", "Laser", "Etiketten"}));
    EXPECT_EQ(p.Printer->PrinterIndex(), 1) << "the default, found without regard to case";
    EXPECT_EQ(p.Printer->PrinterName(), "Laser");
    EXPECT_TRUE(p.Printer->PrinterFound("Etiketten"));
    EXPECT_FALSE(p.Printer->PrinterFound("etiketten"));

    p.Printer->SetPrinterName("Etiketten");
    EXPECT_EQ(p.Printer->PrinterIndex(), 2);
    p.Printer->SetPrinterName("Gibt es nicht");
    EXPECT_EQ(p.Printer->PrinterName(), "Laser") << "an unknown name selects the default";
    // Moves away from the default first. Without this step the −1 that follows would find index 1
    // already selected and prove nothing.
    p.Printer->SetPrinterIndex(0);
    p.Printer->SetPrinterIndex(-1);
    EXPECT_EQ(p.Printer->PrinterIndex(), 1);

    // Names alone make an entry of their own, which has no settings: selected, and said so.
    expectPrinterError([&] { p.Printer->SetPrinter("Netz", QString(), "lpt9", nullptr); },
                       "Operation auf ausgewähltem Drucker nicht verfügbar");
    // The entry is selected before the error is thrown, so the new name, joined from device and
    // port, is in place although the call failed.
    EXPECT_EQ(p.Printer->PrinterName(), "Netz an lpt9");
    EXPECT_FALSE(p.Printer->HasDevMode());
}

TEST(Printer, MetricsOfA600DpiSheet)
{
    TFakePrinter p = MakePrinter({officeLaser()}, "Laser");
    TPrinter& printer = *p.Printer;
    EXPECT_EQ(printer.XResolution(), 600);
    EXPECT_EQ(printer.PhysWidth(), 4961);
    EXPECT_EQ(printer.PhysHeight(), 7016);
    EXPECT_EQ(printer.SheetWidth(), 2100);
    EXPECT_EQ(printer.SheetHeight(), 2970);
    // The printable width in whole millimetres, not the sheet width: (4961 − 100 − 66) × 25.4 /
    // 600 is about 203.
    EXPECT_EQ(printer.HorzSize(), 203);
    EXPECT_EQ(printer.VertSize(), 290);
    EXPECT_EQ(printer.Technology(), 2);
    EXPECT_EQ(printer.DCOrientation(), 90);
    EXPECT_TRUE(printer.ColorDevice());
    EXPECT_EQ(printer.PixelFormat(), 24);

    // Device pixels until the program asks for tenths of a millimetre.
    EXPECT_EQ(printer.Scaling(), cscDot);
    EXPECT_EQ(printer.PageWidth(), 4961);
    EXPECT_EQ(printer.LogOffsetLeft(), 100);
    printer.SetScaling(cscMM10);
    EXPECT_EQ(printer.PageWidth(), 2100); // 4961 × 254 div 600
    // The Log offsets are rounded: 100 × 254 / 600 = 42.3 gives 42, 118 gives 49.95 and so 50, 66
    // gives 27.9 and so 28, 48 gives 20.3 and so 20.
    EXPECT_EQ(printer.LogOffsetLeft(), 42);
    EXPECT_EQ(printer.LogOffsetTop(), 50);
    EXPECT_EQ(printer.LogOffsetRight(), 28);
    EXPECT_EQ(printer.LogOffsetBottom(), 20);
    // The right and bottom edges are the page size less the opposite borders, which makes the
    // rectangle 42, 50, 2072, 2950.
    EXPECT_EQ(printer.PrintableRect(), Rect(42, 50, 2100 - 28, 2970 - 20));
    EXPECT_EQ(printer.MinMarginLeft(), 42);
    // The smallest top margin is one unit less than LogOffsetTop for the same 118 pixels, because
    // 49.95 is cut off here and rounded there. Code that mixes the two must expect this
    // difference.
    EXPECT_EQ(printer.MinMarginTop(), 49); // truncated: 118 × 254 div 600
    // DotValX takes the current unit, so 254 tenths of a millimetre are one inch, or 600 dots.
    // PosXInPx takes millimetres whatever the unit, hence 25.4 for the same inch.
    EXPECT_DOUBLE_EQ(printer.DotValX(254), 600);
    EXPECT_EQ(printer.PosXInPx(25.4), 600);
    EXPECT_EQ(printer.PixelsToScaledY(600), 254);
}

TEST(Printer, LandscapeBordersFollowTheRotation)
{
    // Borders of the portrait sheet: left 10, top 20, right 30, bottom 40.
    const auto make = [](int rotation) {
        // Four different borders make each exchange visible: a mixed-up pair would pass unnoticed
        // if two of them were equal.
        TFakeQueue q = Queue("Laser");
        q.BorderLeft = 10;
        q.BorderTop = 20;
        q.BorderRight = 30;
        q.BorderBottom = 40;
        q.Rotation = rotation;
        return MakePrinter({q}, "Laser");
    };
    TFakePrinter turned90 = make(90);
    TPrinter& p90 = *turned90.Printer;
    EXPECT_EQ(p90.PhysOffsetTop(), 20);
    EXPECT_EQ(p90.PhysOffsetBottom(), 40);
    p90.SetOrientation(poLandscape);
    EXPECT_EQ(p90.PhysWidth(), 7016);
    EXPECT_EQ(p90.SheetWidth(), 2970);
    // The device reports the turned sheet; at 90° its top border is taken as it comes.
    EXPECT_EQ(p90.PhysOffsetY(), 30);
    EXPECT_EQ(p90.PhysOffsetTop(), 30);
    EXPECT_EQ(p90.PhysOffsetBottom(), 10);
    EXPECT_EQ(p90.PhysOffsetLeft(), 20);
    EXPECT_EQ(p90.PhysOffsetRight(), 40);

    TFakePrinter turned270 = make(270);
    TPrinter& p270 = *turned270.Printer;
    EXPECT_EQ(p270.PhysOffsetTop(), 20) << "portrait is never exchanged";
    p270.SetOrientation(poLandscape);
    // At 270° the sheet turns the other way and the device reports the portrait left border, 10,
    // as its top offset. PhysOffsetTop and PhysOffsetBottom exchange the two, so both rotations
    // end with 30 at the top and 10 at the bottom.
    EXPECT_EQ(p270.PhysOffsetY(), 10);
    EXPECT_EQ(p270.PhysOffsetBottom(), 10) << "at 270° the reported top border is the bottom one";
    EXPECT_EQ(p270.PhysOffsetTop(), 30);
}

TEST(Printer, SelectingAPrinterFetchesItsOwnSettings)
{
    TFakePrinter p = MakePrinter({officeLaser(), Queue("Tinte")}, "Laser");
    TPrinter& printer = *p.Printer;
    EXPECT_TRUE(printer.Capabilities().Contains(pcCopies));
    EXPECT_TRUE(printer.Capabilities().Contains(pcCollation));
    EXPECT_TRUE(printer.Capabilities().Contains(pcOrientation));
    printer.SetOrientation(poLandscape);
    printer.SetPaperSize(11);
    printer.SetCopies(4);
    EXPECT_EQ(printer.SheetSize(), ssDIN_A5);
    // Selecting the index that is already selected is not skipped: it fetches the queue's settings
    // again, and the orientation, paper and copies changed above are lost. Callers have to set
    // these after choosing the printer.
    printer.SetPrinterIndex(printer.PrinterIndex());
    EXPECT_EQ(printer.Orientation(), poPortrait);
    EXPECT_EQ(printer.PaperSize(), 9);
    EXPECT_EQ(printer.Copies(), 1);
    EXPECT_EQ(printer.SheetWidth(), 2100);

    // A queue without copies gives neither copies nor collation.
    TFakeQueue single = Queue("Einzeln");
    single.Copies = false;
    TFakePrinter q = MakePrinter({single}, "Einzeln");
    EXPECT_FALSE(q.Printer->Capabilities().Contains(pcCopies));
    EXPECT_FALSE(q.Printer->Capabilities().Contains(pcCollation));
}

TEST(Printer, SheetSizesFromPaperCodesAndSizes)
{
    TFakeQueue q = Queue("Laser");
    // The list is built to set codes against sizes. Code 9 carries the size of Letter, code 300
    // has exactly the size of R A4 under a foreign name, and code 301 has no name at all.
    q.Papers = {Paper(1, "Letter", 2159, 2794), Paper(9, "A4 (Treiber)", 2159, 2794), Paper(11, "A5", 1480, 2100),
                Paper(300, "Übergröße", 2150, 3050), Paper(301, "", 1000, 1500)};
    TFakePrinter p = MakePrinter({q}, "Laser");
    TPrinter& printer = *p.Printer;
    // Code 9 is A4 whatever its size.
    EXPECT_EQ(printer.SheetSize(), ssDIN_A4);
    EXPECT_EQ(printer.SheetSizeName(), "DIN A4");
    // A listed paper of exactly the size is taken by its code.
    printer.SetSheetSize(ssDIN_RA4);
    EXPECT_EQ(printer.PaperSize(), 300);
    EXPECT_EQ(printer.SheetSize(), ssDIN_RA4);
    // Otherwise a user-defined size.
    printer.SetSheetSize(ssDIN_SRA4);
    // No listed paper measures 2250 × 3200, so the size goes into the settings themselves, in
    // tenths of a millimetre, under the user-defined code.
    EXPECT_EQ(printer.PaperSize(), PaperUserDefined);
    EXPECT_EQ(printer.DevMode()->PaperWidth, 2250);
    EXPECT_EQ(printer.DevMode()->PaperLength, 3200);
    EXPECT_EQ(printer.SheetSize(), ssDIN_SRA4);
    EXPECT_EQ(printer.SheetWidth(), 2250);
    printer.SetSheetSize(ssDIN_A5);
    // Going back to a listed size must also leave the user-defined code again; A5 matches code 11
    // by its 1480 × 2100.
    EXPECT_EQ(printer.PaperSize(), 11);

    ASSERT_EQ(printer.PaperSizes().size(), 5u);
    EXPECT_EQ(printer.PaperSizes().front().psPaperSize, 1) << "sorted by code";
    EXPECT_EQ(printer.FindPaperSize(300)->psSheetSize, ssDIN_RA4);
    EXPECT_EQ(printer.FindPaperSize(2159, 2794)->psPaperSize, 1) << "the first of that size";
    // An unknown code gives a null pointer, so a caller has to check the result before using it.
    // The lookups above go without a check because their papers are in the list.
    EXPECT_EQ(printer.FindPaperSize(12), nullptr);
    EXPECT_TRUE(printer.SheetSizeAvailable(ssDIN_RA4));
    EXPECT_FALSE(printer.SheetSizeAvailable(ssDIN_A3));
    QStringList names;
    std::vector<const TPaperSize*> records;
    printer.FillPaperSizes(names, records, false);
    // The paper without a name appears as a single space, so names and records stay in step and
    // one index serves both.
    EXPECT_EQ(names, QStringList({"Letter", "A4 (Treiber)", "A5", "Übergröße", " "}));
    printer.FillPaperSizes(names, records, true);
    // The second call replaces what the first one put in the lists. With the filter on, the entry
    // of code 9 drops out as well: its listed size is 2159 × 2794, although SheetSize reads that
    // code as A4.
    EXPECT_EQ(names, QStringList({"A5", "Übergröße"}));
    EXPECT_EQ(records[1]->psPaperSize, 300);

    // A 256 paper of 2150 × 3050 is R A4.
    TFakeQueue custom = Queue("Frei");
    TFakePrinter c = MakePrinter({custom}, "Frei");
    c.Printer->ChangePaperSize(2150, 3050);
    EXPECT_EQ(c.Printer->PaperSize(), PaperUserDefined);
    EXPECT_EQ(c.Printer->SheetSize(), ssDIN_RA4);

    // A queue that cannot say which papers it has leaves the list empty.
    TFakeQueue silent = Queue("Stumm");
    silent.Papers.clear();
    TFakePrinter s = MakePrinter({silent}, "Stumm");
    EXPECT_TRUE(s.Printer->PaperSizes().empty());
    EXPECT_FALSE(s.Printer->SheetSizeAvailable(ssDIN_A4));
}

TEST(Printer, JobsCarryTitleAndCopiesAndCountPages)
{
    TFakeQueue q = Queue("Laser");
    // At 50 dpi an A4 page is only about 413 × 585 pixels.
    q.DpiX = q.DpiY = 50;
    TFakePrinter p = MakePrinter({q}, "Laser");
    TPrinter& printer = *p.Printer;
    printer.SetCopies(3);
    printer.SetTitle("Einladung");
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 1);
    EXPECT_TRUE(printer.PageIsEmpty());
    ASSERT_NE(printer.Canvas()->Painter(), nullptr);
    // With false the break is merely noted: PageNumber already says 2 and WantNewPage is set, but
    // the page begins with the next drawing. A second request finds the note and adds nothing.
    printer.NewPage(false);
    printer.NewPage(false);
    EXPECT_EQ(printer.PageNumber(), 2) << "two breaks asked without drawing are one";
    EXPECT_TRUE(printer.WantNewPage());
    printer.PrintText(10, 10, "x", paLeft); // the break happens here
    EXPECT_FALSE(printer.WantNewPage());
    EXPECT_FALSE(printer.PageIsEmpty());
    // With true the break happens at once, without waiting for drawing. The third page therefore
    // exists although nothing is drawn on it, and the job ends with three pages, the first of them
    // empty as well.
    printer.NewPage(true);
    EXPECT_EQ(printer.PageNumber(), 3);
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 0);
    // The painter lives from BeginDoc to EndDoc; a pointer to it must not be kept beyond the job.
    EXPECT_EQ(printer.Canvas()->Painter(), nullptr);

    ASSERT_EQ(p.Backend->Jobs.size(), 1u);
    const TFakeJob& job = p.Backend->Jobs[0];
    EXPECT_EQ(job.Title, "Einladung");
    EXPECT_EQ(job.DevMode.Copies, 3);
    EXPECT_EQ(job.Pages.size(), 3u);

    // Duplex asked of a queue without it stays one-sided; the title comes with it.
    printer.BeginDoc("Zweiseitig", true);
    printer.EndDoc();
    EXPECT_EQ(p.Backend->Jobs.back().Title, "Zweiseitig");
    EXPECT_EQ(p.Backend->Jobs.back().DevMode.Duplex, 1);
    EXPECT_FALSE(printer.CanDuplex());
}

TEST(Printer, DuplexOnAQueueThatHasIt)
{
    TFakeQueue q = Queue("Duplex");
    q.DpiX = q.DpiY = 50;
    q.Duplex = true;
    TFakePrinter p = MakePrinter({q}, "Duplex");
    EXPECT_TRUE(p.Printer->CanDuplex());
    // The question is answered by trying the setting, so the earlier value has to be restored.
    // Otherwise merely asking would change how the next job prints.
    EXPECT_EQ(p.Printer->Duplex(), pdCanDuplex) << "CanDuplex puts the value back";
    p.Printer->BeginDoc("Beidseitig", true);
    p.Printer->EndDoc();
    EXPECT_EQ(p.Backend->Jobs.back().DevMode.Duplex, 2);
    p.Printer->BeginDoc("Einseitig", false);
    p.Printer->EndDoc();
    // The second job asks for one side explicitly, which shows that the two-sided setting of the
    // job before does not carry over.
    EXPECT_EQ(p.Backend->Jobs.back().DevMode.Duplex, 1);
}

TEST(Printer, AbortQueuesNothing)
{
    TFakeQueue q = Queue("Laser");
    q.DpiX = q.DpiY = 50;
    TFakePrinter p = MakePrinter({q}, "Laser");
    p.Printer->BeginDoc();
    p.Printer->PrintText(10, 10, "weg", paLeft);
    p.Printer->Abort();
    EXPECT_FALSE(p.Printer->Printing());
    // Aborted is already reset when Abort returns, so it cannot tell a caller afterwards that the
    // last job was given up.
    EXPECT_FALSE(p.Printer->Aborted());
    EXPECT_EQ(p.Printer->PageNumber(), 0);
    EXPECT_TRUE(p.Backend->Jobs.empty());
    EXPECT_EQ(p.Backend->Discarded, 1);
    // The printer prints again afterwards.
    p.Printer->BeginDoc();
    p.Printer->EndDoc();
    EXPECT_EQ(p.Backend->Jobs.size(), 1u);
}

TEST(Printer, ScalingKeepsTheMarginsInPlace)
{
    TFakePrinter p = MakePrinter({officeLaser()}, "Laser");
    TPrinter& printer = *p.Printer;
    printer.SetScaling(cscMM10);
    // Whole numbers are distances from the page edges in the current unit, in the order left, top,
    // right, bottom; the rectangle below is derived from them.
    printer.SetPrintBounds(100, 150, 200, 250);
    EXPECT_EQ(printer.PrintRect(), Rect(100, 150, printer.PageWidth() - 200, printer.PageHeight() - 250));
    printer.SetScaling(cscMM100);
    // A change of unit converts the margins: 100 tenths of a millimetre become 1000 hundredths.
    // The checks allow one unit, since each conversion may round.
    EXPECT_NEAR(printer.MarginLeft(), 1000, 1);
    EXPECT_NEAR(printer.MarginBottom(), 2500, 1);
    printer.SetScaling(cscMil);
    EXPECT_NEAR(printer.MarginTop(), 591, 1); // 15 mm
    printer.SetScaling(cscMM10);
    EXPECT_NEAR(printer.MarginLeft(), 100, 1);
    EXPECT_NEAR(printer.MarginRight(), 200, 1);
    // The overload for floating-point numbers takes millimetres instead of the current unit: 5.0
    // becomes 50 tenths. Writing 5 for 5.0 would select the other overload and set half a
    // millimetre.
    printer.SetPrintBounds(5.0, 5.0, 10.0, 10.0); // millimetres
    EXPECT_NEAR(printer.MarginLeft(), 50, 1);
    EXPECT_NEAR(printer.MarginBottom(), 100, 1);

    // While printing the unit stays.
    TFakeQueue small = Queue("Klein");
    small.DpiX = small.DpiY = 50;
    TFakePrinter s = MakePrinter({small}, "Klein");
    s.Printer->BeginDoc();
    // The call is ignored without an error, unlike SetOrientation or SetCopies, which throw during
    // a job.
    s.Printer->SetScaling(cscMM10);
    EXPECT_EQ(s.Printer->Scaling(), cscDot);
    s.Printer->EndDoc();
}

TEST(Printer, EveryFailureSaysWhy)
{
    TFakeQueue dead = Queue("Ohne");
    dead.HasDevMode = false;
    TFakeQueue broken = Queue("Kaputt");
    broken.Broken = true;
    TFakeQueue laser = Queue("Laser");
    laser.DpiX = laser.DpiY = 50;
    TFakePrinter p = MakePrinter({laser, dead, broken}, "Laser");
    TPrinter& printer = *p.Printer;

    const QString busy = "Druckvorgang läuft";
    const QString idle = "Der Drucker druckt aktuell nicht";
    const QString notAvailable = "Operation auf ausgewähltem Drucker nicht verfügbar";
    expectPrinterError([&] { printer.EndDoc(); }, idle);
    expectPrinterError([&] { printer.Abort(); }, idle);
    expectPrinterError([&] { printer.NewPage(true); }, idle);
    expectPrinterError([&] { printer.PrintText(0, 0, "x", paLeft); }, idle);
    expectPrinterError([&] { printer.SetFontSize(12); }, idle);
    expectPrinterError([&] { printer.GetFontHeight(); }, idle);
    expectPrinterError([&] { printer.SelectClipRect(Rect(0, 0, 1, 1)); }, idle);

    printer.BeginDoc();
    expectPrinterError([&] { printer.BeginDoc(); }, busy);
    // Index 0 is the printer already selected; even that is refused while a job runs.
    expectPrinterError([&] { printer.SetPrinterIndex(0); }, busy);
    expectPrinterError([&] { printer.SetOrientation(poLandscape); }, busy);
    expectPrinterError([&] { printer.SetCopies(2); }, busy);
    printer.EndDoc();

    expectPrinterError([&] { printer.SetPrinterIndex(3); }, "Druckerindex außerhalb des zulässigen Bereichs");
    // −1 stands for the default printer, so −2 is the first negative index out of range.
    expectPrinterError([&] { printer.SetPrinterIndex(-2); }, "Druckerindex außerhalb des zulässigen Bereichs");

    // A printer without settings stays selected, and says so.
    expectPrinterError([&] { printer.SetPrinterIndex(1); }, notAvailable);
    EXPECT_EQ(printer.PrinterName(), "Ohne");
    EXPECT_FALSE(printer.HasDevMode());
    expectPrinterError([&] { printer.Orientation(); }, notAvailable);
    expectPrinterError([&] { printer.SetSheetSize(ssDIN_A4); }, notAvailable);
    expectPrinterError([&] { printer.CanDuplex(); }, notAvailable);
    expectPrinterError([&] { printer.BeginDoc(); }, notAvailable);

    // Selecting the broken queue succeeds, because it does have settings. Its failure shows when
    // the job is started, and Printing must then stay false.
    printer.SetPrinterIndex(2);
    expectPrinterError([&] { printer.BeginDoc(); }, "Ausgewählter Drucker ist ungültig");
    EXPECT_FALSE(printer.Printing());

    // With queues present, a default that is not among them already fails while the printer is
    // made. With no queues at all the same error waits until HasDevMode needs a selected printer.
    expectPrinterError([&] { MakePrinter({laser}, "Weg"); }, "Aktuell ist kein Standarddrucker ausgewählt");
    // No printer at all is no error until one is needed.
    TFakePrinter none = MakePrinter({}, QString());
    EXPECT_TRUE(none.Printer->Printers().isEmpty());
    expectPrinterError([&] { none.Printer->HasDevMode(); }, "Aktuell ist kein Standarddrucker ausgewählt");
}

TEST(Printer, SelectFirstNonFaxPrinter)
{
    const auto install = [](std::vector<TFakeQueue> queues, const QString& defaultName) {
        // Replaces the printer shared by the whole program, so each case below starts from its own
        // queues and default.
        OrvPrinters::SetProgramPrinter(MakePrinter(std::move(queues), defaultName).Printer);
    };
    install({Queue("Fax"), Queue("Büro-FAX"), Queue("Laser")}, "Fax");
    EXPECT_TRUE(OrvPrinters::SelectFirstNonFaxPrinter());
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), "Laser");

    TFakeQueue dead = Queue("Kaputt");
    dead.HasDevMode = false;
    // "Kaputt" is no fax, so the search selects it and the error of that selection passes through
    // to the caller. "Tinte" behind it is not tried.
    install({Queue("Büro-FAX"), dead, Queue("Tinte")}, "Büro-FAX");
    expectPrinterError([] { OrvPrinters::SelectFirstNonFaxPrinter(); },
                       "Operation auf ausgewähltem Drucker nicht verfügbar");
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), "Kaputt") << "the search ends at a printer without settings";

    install({Queue("Fax"), Queue("Büro-FAX")}, "Fax");
    EXPECT_FALSE(OrvPrinters::SelectFirstNonFaxPrinter());
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), "Büro-FAX") << "the last one tried stays selected";
    EXPECT_TRUE(OrvPrinters::PrinterHasDevMode());

    // Without queues the search returns false and does not throw, as there is nothing to select.
    install({}, QString());
    EXPECT_FALSE(OrvPrinters::SelectFirstNonFaxPrinter());
    // Takes the fake printer out of the program again, so that it does not stay behind for tests
    // that run later in the same process.
    OrvPrinters::SetProgramPrinter(nullptr);
}
