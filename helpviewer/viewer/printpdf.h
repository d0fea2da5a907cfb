// The engine's PDF made ready to print: its pages counted, its title set, the pages chosen kept in their order.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QPrinter;

namespace helpviewer {

// The number of pages of a PDF of the form the engine writes (one cross-reference table, plain objects); 0 when
// it is of another form or damaged.
int PdfPageCount(const QByteArray& pdf);

// The PDF with Title as its document title and Pages (1-based, each at most once) as its pages in that order, added
// as an incremental update; the pages of a PDF whose page tree cannot be rebuilt stay unless Pages names them all
// in order. Empty when the PDF is not of the engine's form or Pages cannot be kept.
QByteArray PdfForPrint(const QByteArray& pdf, const QString& title, const QList<int>& pages);

// Paints Pages (1-based) of the PDF on the printer in that order, each as a picture of its sheet; false when the PDF
// cannot be read or the printer takes no painting.
bool PaintPdfPages(const QByteArray& pdf, const QList<int>& pages, QPrinter& printer);

} // namespace helpviewer
