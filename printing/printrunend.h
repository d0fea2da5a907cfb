// Ending a print run that failed half-way, so no job stays open and no half-written PDF file is left behind.
#pragma once

class QString;
class TPrinter;

// A job on a queue is ended as it stands; a run into a PDF file (PdfFile not empty) is thrown away and its file,
// when the run made it (PdfExisted false), removed. Printer errors on the way are swallowed: the first failure is
// the one the caller passes on.
void EndFailedPrintRun(TPrinter& Printer, const QString& PdfFile, bool PdfExisted);
