// The program's printer over the system's spooler: printer list, selection, device and resolution.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

class QPrinter;
class QPaintDevice;
class TPrinter;

// Failure of the printer layer, carrying the message the user sees.
class EPrinter : public std::runtime_error {
public:
    explicit EPrinter(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// One installed printer as the spooler lists it.
struct TPrinterDevice {
    QString Driver;
    QString Device;
    QString Port;
    // Whether the spooler gives settings for it, that is, whether it can print.
    bool HasDevMode = true;
    bool IsEqual(const QString& driver, const QString& device, const QString& port) const
    {
        return Device == device && (Port.isEmpty() || Port == port);
    }
};

// The printer's canvas: drawing goes to the printer's device.
class TPrinterCanvas {
public:
    explicit TPrinterCanvas(TPrinter* printer) : FPrinter(printer) {}
    QPaintDevice* Handle() const;
    TPrinter* Printer() const { return FPrinter; }

private:
    TPrinter* FPrinter;
};

class TPrinter {
public:
    // The built-in printer that writes PDF files; always listed.
    static QString PdfPrinterName();

    // Lists the system's printers and the PDF printer.
    TPrinter();
    // A printer list given by the caller (tests); defaultName names the default printer.
    TPrinter(std::vector<TPrinterDevice> devices, const QString& defaultName);
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    const QStringList& GetPrinters();
    int GetPrinterIndex();
    void SetPrinterIndex(int index);
    QString PrinterName();
    // Whether the selected printer has settings, i.e. can be used for printing.
    bool HasDevMode();

    // The printer's device; created when first asked for, no job is started by asking.
    QPrinter* Handle();
    TPrinterCanvas* Canvas();
    // Horizontal and vertical resolution in dots per inch of the selected printer (the default one
    // is selected first); 300 while none can be selected.
    int XResolution();
    int YResolution();

private:
    void enumeratePrinters();
    void selectDefaultPrinter();
    void selectIndex(int index);

    bool FListed = false;
    bool FFixedList = false;
    std::vector<TPrinterDevice> FDevices;
    QStringList FNames;
    QString FDefaultName;
    int FIndex = -1;
    int FLogPixelsX = 300;
    int FLogPixelsY = 300;
    std::unique_ptr<QPrinter> FDevice;
    std::unique_ptr<TPrinterCanvas> FCanvas;
};

// The program-wide printer, created on first use.
TPrinter* Printer();
// Replaces the program-wide printer (tests); nullptr makes the next Printer() call create one.
void SetPrinter(std::unique_ptr<TPrinter> printer);
bool PrinterHasDevMode();
// Selects the first printer with settings whose name has no "fax" in it.
bool SelectFirstNonFaxPrinter();
