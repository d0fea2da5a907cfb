// Ending a print run that failed half-way.
#include "printing/printrunend.h"

#include "platform/printer.h"

#include <QFile>
#include <QString>

void EndFailedPrintRun(TPrinter& Printer, const QString& PdfFile, bool PdfExisted)
{
    const bool pdf = !PdfFile.isEmpty();
    try {
        if (Printer.Printing()) {
            if (pdf)
                Printer.Abort();
            else
                Printer.EndDoc();
        } else if (pdf) {
            // A run's document may stay open between its jobs: a page more, then all of it thrown away.
            Printer.BeginDoc();
            Printer.Abort();
        }
    } catch (const EPrinter&) {
    }
    if (!pdf)
        return;
    try {
        Printer.EndRun();
    } catch (const EPrinter&) {
    }
    if (!PdfExisted)
        QFile::remove(PdfFile);
}
