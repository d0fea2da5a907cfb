// Tests of the PDF printer as a reader sees its files: page sizes, where the ink lands, print runs into one file,
// and an old file kept until a new one is complete.
#include "platform/printer.h"

#include "tests/common/test_support.h"
#include "tests/platform/pdf_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// The program's PDF printer in tenths of a millimetre, writing File.
struct PdfPrinter {
    TPrinter printer;
    explicit PdfPrinter(const QString& file)
    {
        printer.SetPrinterName(TPrinter::PdfPrinterName());
        printer.SetScaling(cscMM10);
        printer.SetOutputFileName(file);
    }
    QPainter& painter() { return *printer.Canvas()->Painter(); }
    // A filled square of 10 mm at (10 mm, 10 mm).
    void square()
    {
        printer.BeginDoc();
        painter().fillRect(QRect(100, 100, 100, 100), Qt::black);
        printer.EndDoc();
    }
};

void expectSize(const QSizeF& size, double width, double height)
{
    EXPECT_NEAR(size.width(), width, 0.5);
    EXPECT_NEAR(size.height(), height, 0.5);
}

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PdfPrinter, ASquareLandsWhereTheLayoutPutIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("quadrat.pdf"));
    PdfPrinter pdf(file);
    EXPECT_EQ(pdf.printer.XResolution(), 600);
    EXPECT_EQ(pdf.printer.SheetWidth(), 2100);
    EXPECT_EQ(pdf.printer.SheetHeight(), 2970);
    EXPECT_EQ(pdf.printer.PrintableRect(), Rect(0, 0, 2100, 2970)) << "no unprintable border";
    EXPECT_EQ(pdf.printer.Technology(), 5);
    EXPECT_FALSE(pdf.printer.Capabilities().Contains(pcCopies));
    EXPECT_FALSE(pdf.printer.Capabilities().Contains(pcCollation));
    pdf.square();

    const std::vector<QSizeF> pages = pdftools::pageSizes(file);
    ASSERT_EQ(pages.size(), 1u) << "pdfinfo (poppler-utils) missing, or the file is broken";
    expectSize(pages[0], 595.28, 841.89);
    // At 254 dots per inch one pixel is a tenth of a millimetre.
    const QImage page = pdftools::rasterise(file, 254);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) missing, or the file is broken";
    const QRect ink = pdftools::inkBox(page);
    EXPECT_NEAR(ink.left(), 100, 1);
    EXPECT_NEAR(ink.top(), 100, 1);
    EXPECT_NEAR(ink.right(), 199, 1);
    EXPECT_NEAR(ink.bottom(), 199, 1);
    EXPECT_TRUE(pdftools::dark(page.pixel(150, 150)));
    EXPECT_FALSE(pdftools::dark(page.pixel(150, 250)));

    pdf.printer.SetOrientation(poLandscape);
    EXPECT_EQ(pdf.printer.SheetWidth(), 2970);
    pdf.square();
    const std::vector<QSizeF> turned = pdftools::pageSizes(file);
    ASSERT_EQ(turned.size(), 1u);
    expectSize(turned[0], 841.89, 595.28);
    EXPECT_NEAR(pdftools::inkBox(pdftools::rasterise(file, 254)).left(), 100, 1);
}

// A 10-mm grid with 50-mm lines drawn thicker, as a person checks a printer with a ruler.
TEST(PdfPrinter, CalibrationGrid)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("raster.pdf"));
    PdfPrinter pdf(file);
    pdf.printer.BeginDoc();
    QPainter& p = pdf.painter();
    for (int v = 0; v <= 2970; v += 100) {
        p.setPen(QPen(Qt::black, v % 500 == 0 ? 10 : 2));
        if (v <= 2100)
            p.drawLine(v, 0, v, 2970);
        p.drawLine(0, v, 2100, v);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    p.setFont(font);
    for (int v = 500; v < 2970; v += 500) {
        p.drawText(QPointF(110, v - 10), QStringLiteral("%1 mm").arg(v / 10));
        if (v < 2100)
            p.drawText(QPointF(v - 170, 140), QStringLiteral("%1 mm").arg(v / 10));
    }
    pdf.printer.EndDoc();

    const QImage page = pdftools::rasterise(file, 254);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) missing";
    for (int mm = 10; mm < 200; mm += 10) {
        EXPECT_TRUE(pdftools::dark(page.pixel(mm * 10, 2345))) << mm << " mm";
        EXPECT_FALSE(pdftools::dark(page.pixel(mm * 10 + 50, 2345))) << mm << " mm";
    }
    EXPECT_TRUE(fwktest::savePng(pdftools::rasterise(file, 100), QStringLiteral("printer-calibration.png")));
}

TEST(PdfPrinter, APrintRunWritesOneFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lauf.pdf"));
    PdfPrinter pdf{QString()};
    pdf.printer.BeginRun(file);
    pdf.square();
    EXPECT_FALSE(QFile::exists(file)) << "the file is written when the run ends";
    pdf.printer.SetOrientation(poLandscape);
    pdf.printer.BeginDoc();
    EXPECT_EQ(pdf.printer.PageNumber(), 1);
    pdf.painter().fillRect(QRect(100, 100, 100, 100), Qt::black);
    pdf.printer.NewPage(true);
    pdf.printer.EndDoc();
    pdf.printer.EndRun();

    const std::vector<QSizeF> pages = pdftools::pageSizes(file);
    ASSERT_EQ(pages.size(), 3u);
    expectSize(pages[0], 595.28, 841.89);
    expectSize(pages[1], 841.89, 595.28);
    expectSize(pages[2], 841.89, 595.28);
    EXPECT_NEAR(pdftools::inkBox(pdftools::rasterise(file, 254, 2)).left(), 100, 1);
    EXPECT_TRUE(pdftools::inkBox(pdftools::rasterise(file, 254, 3)).isNull());

    // After the run every job writes a file of its own again.
    const QString single = dir.filePath(QStringLiteral("einzeln.pdf"));
    pdf.printer.SetOutputFileName(single);
    pdf.square();
    EXPECT_EQ(pdftools::pageSizes(single).size(), 1u);
}

TEST(PdfPrinter, TheOldFileStaysUntilTheNewOneIsComplete)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("karte.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alte Datei");
    }
    PdfPrinter pdf(file);
    pdf.printer.BeginDoc();
    pdf.painter().fillRect(QRect(100, 100, 100, 100), Qt::black);
    pdf.printer.Abort();
    EXPECT_EQ(contents(file), QByteArray("alte Datei"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("karte.pdf")}) << "no leftovers";

    pdf.square();
    EXPECT_TRUE(contents(file).startsWith("%PDF"));

    // Without a file name the job cannot start, and says why.
    pdf.printer.SetOutputFileName(QString());
    try {
        pdf.printer.BeginDoc();
        FAIL();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Für den Drucker \"PDF-Datei\" ist keine Ausgabedatei angegeben."));
    }
    EXPECT_FALSE(pdf.printer.Printing());
    pdf.printer.SetOutputFileName(dir.filePath(QStringLiteral("fehlt/karte.pdf")));
    EXPECT_THROW(pdf.printer.BeginDoc(), EPrinter);
}
