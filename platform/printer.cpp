// Printer list and selection over QPrinterInfo; the PDF printer is always there.
#include "platform/printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Resolution of the built-in PDF printer.
constexpr int PdfResolution = 600;

std::unique_ptr<TPrinter>& programPrinter()
{
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

} // namespace

QString TPrinter::PdfPrinterName()
{
    return QStringLiteral("PDF-Datei");
}

TPrinter::TPrinter() = default;

TPrinter::TPrinter(std::vector<TPrinterDevice> devices, const QString& defaultName)
    : FFixedList(true), FDevices(std::move(devices)), FDefaultName(defaultName)
{
}

TPrinter::~TPrinter() = default;

void TPrinter::enumeratePrinters()
{
    if (FListed)
        return;
    FListed = true;
    if (!FFixedList) {
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            FDevices.push_back(TPrinterDevice{QString(), info.printerName(), QString(), !info.isNull()});
        FDevices.push_back(TPrinterDevice{QString(), PdfPrinterName(), QString(), true});
        const QString systemDefault = QPrinterInfo::defaultPrinterName();
        FDefaultName = systemDefault.isEmpty() ? PdfPrinterName() : systemDefault;
    }
    for (const TPrinterDevice& d : FDevices)
        FNames.append(d.Device);
}

const QStringList& TPrinter::GetPrinters()
{
    enumeratePrinters();
    return FNames;
}

void TPrinter::selectDefaultPrinter()
{
    enumeratePrinters();
    for (int i = 0; i < int(FDevices.size()); ++i) {
        if (!FDefaultName.isEmpty() && FDevices[i].Device.compare(FDefaultName, Qt::CaseInsensitive) == 0) {
            selectIndex(i);
            return;
        }
    }
    throw EPrinter(QStringLiteral("Aktuell ist kein Standarddrucker ausgewählt"));
}

void TPrinter::selectIndex(int index)
{
    FIndex = index;
    FDevice.reset();
    FCanvas.reset();
    const TPrinterDevice& d = FDevices[index];
    if (!d.HasDevMode)
        return;
    if (d.Device == PdfPrinterName()) {
        FLogPixelsX = FLogPixelsY = PdfResolution;
    } else if (!FFixedList) {
        // The resolution is read from the device whenever a printer is selected.
        QPrinter probe(QPrinterInfo::printerInfo(d.Device), QPrinter::HighResolution);
        FLogPixelsX = probe.logicalDpiX();
        FLogPixelsY = probe.logicalDpiY();
    }
}

int TPrinter::GetPrinterIndex()
{
    if (FIndex < 0)
        selectDefaultPrinter();
    return FIndex;
}

void TPrinter::SetPrinterIndex(int index)
{
    if (index == -1) {
        selectDefaultPrinter();
        return;
    }
    enumeratePrinters();
    if (index < 0 || index >= int(FDevices.size()))
        throw EPrinter(QStringLiteral("Druckerindex außerhalb des zulässigen Bereichs"));
    selectIndex(index);
}

QString TPrinter::PrinterName()
{
    const int index = GetPrinterIndex();
    return FNames.value(index);
}

bool TPrinter::HasDevMode()
{
    const int index = GetPrinterIndex();
    return index >= 0 && FDevices[index].HasDevMode;
}

int TPrinter::XResolution()
{
    if (FIndex < 0) {
        try {
            selectDefaultPrinter();
        } catch (const EPrinter&) {
        }
    }
    return FLogPixelsX;
}

int TPrinter::YResolution()
{
    XResolution();
    return FLogPixelsY;
}

QPrinter* TPrinter::Handle()
{
    if (!FDevice) {
        const int index = GetPrinterIndex();
        const TPrinterDevice& d = FDevices[index];
        if (d.Device == PdfPrinterName() || FFixedList) {
            FDevice = std::make_unique<QPrinter>(QPrinter::HighResolution);
            FDevice->setOutputFormat(QPrinter::PdfFormat);
            FDevice->setResolution(FLogPixelsX);
        } else {
            FDevice = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(d.Device), QPrinter::HighResolution);
        }
    }
    return FDevice.get();
}

TPrinterCanvas* TPrinter::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TPrinterCanvas>(this);
    Handle();
    return FCanvas.get();
}

QPaintDevice* TPrinterCanvas::Handle() const
{
    return FPrinter->Handle();
}

TPrinter* Printer()
{
    auto& printer = programPrinter();
    if (!printer)
        printer = std::make_unique<TPrinter>();
    return printer.get();
}

void SetPrinter(std::unique_ptr<TPrinter> printer)
{
    programPrinter() = std::move(printer);
}

bool PrinterHasDevMode()
{
    return Printer()->HasDevMode();
}

bool SelectFirstNonFaxPrinter()
{
    TPrinter* printer = Printer();
    const QStringList names = printer->GetPrinters();
    if (names.isEmpty())
        return false;
    for (int i = 0; i < names.size(); ++i) {
        printer->SetPrinterIndex(i);
        if (printer->HasDevMode() && !names[i].toLower().contains(QStringLiteral("fax")))
            return true;
    }
    return false;
}
