// Envelope printing: the format table, the envelope's place on the sheet, one envelope's texts and the print run.
#include "printing/mailmerge/fwkseriendruck.h"

#include "foundation/services.h"
#include "platform/colors.h"
#include "platform/printer.h"
#include "printing/printrunend.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int DefaultEnvFormat = 1;

// Drawn texts break lines at LF only; stored texts keep the CR LF of the edit control.
QString envelopeLines(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text;
}

void useEnvelopeFont(QPainter& Painter, const TFontDesc& Font)
{
    Painter.setFont(EnvelopeFont(Font));
    Painter.setPen(ColorToQColor(Font.Color));
}

} // namespace

const std::array<TEnvFormat, EnvFormatCount>& EnvFormats()
{
    static const std::array<TEnvFormat, EnvFormatCount> formats = {{
        {QStringLiteral("DL  (110 x 220 mm)"), 2220, 1110},
        {QStringLiteral("C6  (114 x 162 mm)"), 1620, 1140},
        {QStringLiteral("C5  (162 x 229 mm)"), 2290, 1620},
        {QStringLiteral("C4  (229 x 324 mm)"), 3240, 2290},
        {QStringLiteral("C65 (114 x 229 mm)"), 2290, 1140},
        {QStringLiteral("B6  (125 x 176 mm)"), 1760, 1250},
        {QStringLiteral("B5  (176 x 250 mm)"), 2500, 1760},
        {QStringLiteral("B4  (250 x 353 mm)"), 3530, 2500},
    }};
    return formats;
}

int EnvFormatIndex(int Format)
{
    return Format >= 0 && Format < EnvFormatCount ? Format : DefaultEnvFormat;
}

QFont EnvelopeFont(const TFontDesc& Font)
{
    QFont font(Font.Name);
    font.setPixelSize(std::max(1, int(std::nearbyint(std::abs(Font.Size) * 254.0 / 72.0))));
    font.setBold(Font.Style.Contains(fsBold));
    font.setItalic(Font.Style.Contains(fsItalic));
    font.setUnderline(Font.Style.Contains(fsUnderline));
    font.setStrikeOut(Font.Style.Contains(fsStrikeOut));
    return font;
}

TRect TFWKSeriendruckInfo::GetEnvelopeRect(int Format, int Einzug, int SheetWidth, int SheetHeight)
{
    const TEnvFormat& f = EnvFormats()[size_t(EnvFormatIndex(Format))];
    const int w = f.efBreite;
    const int h = f.efHoehe;
    int left = 0;
    int top = 0;
    // Up and Dn print alike: position k + 9 is k. C++ division truncates toward zero, as the positions want.
    switch (Einzug >= 9 && Einzug < EnvFeedCount ? Einzug - 9 : Einzug) {
    case 1: left = (SheetWidth - w) / 2; break;
    case 2: left = SheetWidth - w; break;
    case 3:
    case 8: top = SheetHeight - h; break;
    case 4:
    case 7: top = (SheetHeight - h) / 2; break;
    default: break;
    }
    return Rect(left, top, left + w, top + h);
}

TRect TFWKSeriendruckInfo::GetEnvelopeRect() const
{
    TPrinter& printer = *OrvPrinters::Printer();
    return GetEnvelopeRect(UmsFormat, UmsEinzug, printer.SheetWidth(), printer.SheetHeight());
}

void TFWKSeriendruckInfo::PrintEnvelope(int RecNo, QPainter& Painter) const
{
    const TRect e = GetEnvelopeRect();
    const QRect sender = Rect(e.Left + 100, e.Top + 100, e.Left + 800, e.Top + 500).toQRect();
    const QRect recipient = Rect(e.Right - 900, e.Top + 400, e.Right - 100, e.Bottom - 150).toQRect();
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    Painter.setClipRect(sender, Qt::IntersectClip);
    useEnvelopeFont(Painter, AbsFont);
    Painter.drawText(sender, flags, envelopeLines(Absender));
    Painter.restore();

    // The address block is centred in its box; a taller one reaches out equally above and below.
    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    useEnvelopeFont(Painter, EmpfFont);
    const QString text = envelopeLines(GetValues(Empfaenger, RecNo));
    QRect block = Painter.boundingRect(QRect(recipient.left(), recipient.top(), recipient.width(), 0), flags, text);
    block.moveTop(recipient.top() + (recipient.height() - block.height()) / 2);
    Painter.drawText(block, flags | Qt::TextDontClip, text);
    Painter.restore();
}

TFWKSeriendruckInfo& FWKSeriendruckInfo()
{
    static TFWKSeriendruckInfo* info = [] {
        static TFWKSeriendruckInfo program;
        SetSeriendruckInfo(&program);
        return &program;
    }();
    return *info;
}

bool TFWKSeriendruckInfo::DruckeUmschlaege()
{
    const int count = FilteredCount();
    if (count <= 0)
        return false;
    TPrinter& printer = *OrvPrinters::Printer();
    // The envelope's boxes are tenths of a millimetre on the canvas.
    printer.SetScaling(cscMM10);
    // The page is the envelope, lying as the feed takes it: fed across (portrait), its long side is the paper's
    // width; fed lengthwise (landscape), the paper is the envelope upright, turned by the printer.
    const TEnvFormat& format = EnvFormats()[size_t(EnvFormatIndex(UmsFormat))];
    const bool portrait = GetUmsOrientation() == 0;
    if (portrait)
        printer.ChangePaperSize(format.efBreite, format.efHoehe);
    else
        printer.ChangePaperSize(format.efHoehe, format.efBreite);
    printer.SetOrientation(portrait ? poPortrait : poLandscape);
    // Into a PDF file every envelope goes into one file: nothing to feed by hand.
    if (printer.PrinterName() == TPrinter::PdfPrinterName()) {
        const QString file = AskPdfFileName ? AskPdfFileName() : QString();
        if (!file.isEmpty())
            printAutomatic(count, file);
    } else if (Manuell) {
        printManual(count);
    } else {
        printAutomatic(count, QString());
    }
    return true;
}

void TFWKSeriendruckInfo::printOne(int Position)
{
    TPrinterCanvas& canvas = *OrvPrinters::Printer()->Canvas();
    canvas.Changing();
    PrintEnvelope(GetFiltered(Position), *canvas.Painter());
}

void TFWKSeriendruckInfo::printAutomatic(int Count, const QString& PdfFile)
{
    TPrinter& printer = *OrvPrinters::Printer();
    const bool pdfExisted = !PdfFile.isEmpty() && QFileInfo::exists(PdfFile);
    TFrmStatus& status = FrmStatus();
    status.ShowStatus(QStringLiteral("Drucken von %1 Brief-Umschläge ...").arg(Count), Count);
    printer.SetTitle(QStringLiteral("Seriendruck: %1 Brief-Umschläge").arg(Count));
    try {
        if (!PdfFile.isEmpty())
            printer.BeginRun(PdfFile);
        printer.BeginDoc();
        for (int i = 0; i < Count; ++i) {
            status.OneStep();
            printOne(i);
            if (i + 1 < Count)
                printer.NewPage(true);
        }
        printer.EndDoc();
        if (!PdfFile.isEmpty())
            printer.EndRun();
    } catch (...) {
        EndFailedPrintRun(printer, PdfFile, pdfExisted);
        status.Hide(true);
        throw;
    }
    status.Hide(true);
}

void TFWKSeriendruckInfo::printManual(int Count)
{
    TPrinter& printer = *OrvPrinters::Printer();
    for (int i = 0; i < Count; ++i) {
        printer.SetTitle(QStringLiteral("Seriendruck: %1. Brief-Umschlag").arg(i + 1));
        printer.BeginDoc();
        try {
            printOne(i);
        } catch (...) {
            // The envelope's job is ended as it stands, so the queue is not left with an open job.
            EndFailedPrintRun(printer, QString(), false);
            throw;
        }
        printer.EndDoc();
        if (i + 1 < Count && DlgBestaetigung && DlgBestaetigung->ExecuteParams(QStringList()) != mrYes)
            break;
    }
}
