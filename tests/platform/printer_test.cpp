// Tests of the printer list and selection over the spooler stand-in.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace {

std::unique_ptr<TPrinter> printerWith(std::vector<TPrinterDevice> devices, const QString& defaultName)
{
    return std::make_unique<TPrinter>(std::move(devices), defaultName);
}

TPrinterDevice device(const QString& name, bool hasDevMode = true)
{
    return TPrinterDevice{QString(), name, QString(), hasDevMode};
}

} // namespace

TEST(Printer, SystemListAlwaysHoldsThePdfPrinter)
{
    TPrinter printer;
    EXPECT_TRUE(printer.GetPrinters().contains(TPrinter::PdfPrinterName()));
    EXPECT_GE(printer.GetPrinterIndex(), 0);
    EXPECT_TRUE(printer.HasDevMode());
    EXPECT_GT(printer.XResolution(), 0);
    ASSERT_NE(printer.Handle(), nullptr);
    EXPECT_EQ(printer.Canvas()->Handle(), printer.Handle());
}

TEST(Printer, DefaultPrinterIsSelectedFirst)
{
    auto p = printerWith({device("Laser"), device("Tinte")}, "tinte");
    EXPECT_EQ(p->GetPrinterIndex(), 1);
    EXPECT_EQ(p->PrinterName(), "Tinte");
    auto none = printerWith({device("Laser")}, "Weg");
    try {
        none->GetPrinterIndex();
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Aktuell ist kein Standarddrucker ausgewählt");
    }
    try {
        p->SetPrinterIndex(2);
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Druckerindex außerhalb des zulässigen Bereichs");
    }
}

TEST(Printer, SelectFirstNonFaxPrinterSkipsFaxesAndPrintersWithoutSettings)
{
    SetPrinter(printerWith({device("Büro-FAX"), device("Kaputt", false), device("Laser"), device("Tinte")}, "Büro-FAX"));
    EXPECT_TRUE(SelectFirstNonFaxPrinter());
    EXPECT_EQ(Printer()->PrinterName(), "Laser");
    EXPECT_TRUE(PrinterHasDevMode());

    SetPrinter(printerWith({device("Fax 1"), device("Kaputt", false)}, "Fax 1"));
    EXPECT_FALSE(SelectFirstNonFaxPrinter());
    EXPECT_EQ(Printer()->PrinterName(), "Kaputt"); // the last one tried stays selected
    EXPECT_FALSE(PrinterHasDevMode());

    SetPrinter(printerWith({}, QString()));
    EXPECT_FALSE(SelectFirstNonFaxPrinter());
    SetPrinter(nullptr);
}

TEST(Printer, ResolutionIs300UntilAPrinterIsKnown)
{
    auto p = printerWith({device("Laser")}, "Weg");
    EXPECT_EQ(p->XResolution(), 300);
    auto pdf = printerWith({device(TPrinter::PdfPrinterName())}, TPrinter::PdfPrinterName());
    EXPECT_EQ(pdf->XResolution(), 600);
}
