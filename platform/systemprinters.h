// The print system the program's printer uses: the CUPS queues through Qt and libcups, and a PDF printer.
#pragma once

#include "platform/printerbackend.h"

#include <memory>

class QPrinter;

// The queues of the print system in its own order, then the PDF printer; the default queue is the system's,
// else the PDF printer. Jobs are rendered to PDF and handed to the queue whole when they end, so an aborted job
// never reaches it; the PDF printer writes its file through a temporary file that replaces the old one only
// when complete.
std::unique_ptr<TPrinterBackend> CreateSystemPrinterBackend();

// Hands a finished PDF file to a queue as one job, with the paper, copies, collation, two-sided printing and
// colour mode of the printer's settings and the other options the print dialog left on it (pages per sheet, job
// and driver options); which pages print, and in which order, is the file's. False (Error says why, in German)
// when the queue refuses it.
bool PrintPdfFileOnQueue(const QPrinter& Printer, const QString& PdfFile, const QString& Title, QString& Error);

// Loads the print system's library on a pool thread. The window's first printer question (the preview shows the
// printer's page at once) loads it too, through Qt's print support; started early, that finds it loaded.
void PreloadPrintSystem();

// Tests: the pages a PDF writer takes before a long print run goes on in a new one (0 for the usual number).
void SetPdfPiecePagesForTesting(int Pages);

// Tests: the library file jobs are handed to the queues with from the next job on ("" for the usual one).
void SetCupsLibraryForTesting(const QString& FileName);

// The settings of a device mode on a QPrinter (for the print dialog) and back into a device mode, its field flags
// kept; a paper without a code of its own comes back as a user-defined size, which applying the settings turns
// into the queue's paper of that size.
void DevModeToQPrinter(const TDevMode& DevMode, QPrinter& Printer);
void DevModeFromQPrinter(const QPrinter& Printer, TDevMode& DevMode);
