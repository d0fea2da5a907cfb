// The print dialog's choices: the pages a printer's settings ask for, the options the dialog collected for the print
// system, and the dialog kept to the choices a print path carries to the job.
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

class QPrintDialog;
class QPrinter;

// The pages of a document of PageCount pages that the printer's settings ask for, 1-based, in the order they print:
// the range (all pages without one); of those every other one for odd or even pages, counted as the print system
// counts them, among the pages of the range; last first when the order is reversed. Pages past the document's end
// are left out; OutsideDocument: the range asks for none of the document's pages, and Pages is empty.
struct TChosenPages {
    QList<int> Pages;
    bool OutsideDocument = false;
};
TChosenPages ChosenPages(const QPrinter& Printer, int PageCount);

// The options for the print system that the dialog left on the printer (pages per sheet, job options, the driver's
// options, odd or even pages), as name and value; those without a value are left out.
using TQueueOptionList = QList<std::pair<QByteArray, QByteArray>>;
TQueueOptionList DialogQueueOptions(const QPrinter& Printer);

// Choices of the dialog's printer properties that a print path may not carry to its job.
enum TDialogChoice : unsigned {
    dcMargins = 1,
    dcPagesPerSheet = 2,
    dcJobOptions = 4,    // hold, priority, billing, banner pages
    dcDriverOptions = 8, // the queue's own settings (resolution, trays ...)
};

// Keeps the dialog to what reaches the job: the choices named in NotCarried are not offered, nor the page list
// (this Qt's dialog refuses every entry in it), nor, while a PDF file is chosen, copies, grey print, job and driver
// options, which a file does not hold. The choice of grey print reaches the printer. Set up before the dialog
// shows; holds for its printer properties too.
void OfferOnlyCarriedChoices(QPrintDialog& Dialog, unsigned NotCarried);
