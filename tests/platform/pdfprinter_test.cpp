// Tests of the PDF printer as a reader sees its files: page sizes, where the ink lands, print runs into one file, an
// old file kept until a new one is complete, and objects repeated in a run written once.
#include "platform/pdfsharing.h"
#include "platform/printer.h"
#include "platform/systemprinters.h"

#include "tests/common/test_support.h"
#include "tests/platform/pdf_tools.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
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

namespace {

// A card of a merge run: the same two gradients in the same places, and a line of its own.
void gradientCard(QPainter& p, int record)
{
    QLinearGradient blue(0, 100, 0, 250);
    blue.setColorAt(0, QColor(0, 0, 255));
    blue.setColorAt(1, QColor(0, 220, 255));
    blue.setSpread(QGradient::ReflectSpread);
    p.fillRect(QRect(100, 100, 900, 150), blue);
    QLinearGradient red(100, 0, 1000, 0);
    red.setColorAt(0, QColor(255, 0, 0, 128));
    red.setColorAt(1, QColor(255, 255, 0));
    p.fillRect(QRect(100, 300, 900, 150), red);
    p.fillRect(QRect(100, 500 + 20 * record, 300, 10), Qt::black);
}

int occurrences(const QByteArray& bytes, const char* what)
{
    return int(bytes.count(what));
}

} // namespace

// A print run of cards that draw the same gradients writes each once; every page looks as the writer drew it.
TEST(PdfPrinter, GradientsRepeatedOnEveryCardAreWrittenOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("serie.pdf"));
    PdfPrinter pdf{QString()};
    pdf.printer.BeginRun(file);
    constexpr int Cards = 6;
    for (int card = 0; card < Cards; ++card) {
        pdf.printer.BeginDoc();
        gradientCard(pdf.painter(), card);
        pdf.printer.EndDoc();
    }
    pdf.printer.EndRun();
    const QByteArray shared = contents(file);
    ASSERT_EQ(pdftools::pageSizes(file).size(), size_t(Cards));

    // The same cards drawn by a bare writer: each card's gradients anew (the colours, and the transparency of the
    // second), and the same pictures, page by page.
    const QString bare = dir.filePath(QStringLiteral("bar.pdf"));
    {
        QPdfWriter writer(bare);
        writer.setResolution(254);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        QPainter p(&writer);
        for (int card = 0; card < Cards; ++card) {
            if (card > 0)
                writer.newPage();
            gradientCard(p, card);
        }
    }
    const QByteArray each = contents(bare);
    EXPECT_EQ(occurrences(each, "/PatternType 2"), 2 * Cards);
    EXPECT_EQ(occurrences(each, "/ShadingType 2"), 3 * Cards);
    EXPECT_EQ(occurrences(shared, "/PatternType 2"), 2);
    EXPECT_EQ(occurrences(shared, "/ShadingType 2"), 3);
    EXPECT_LT(shared.size(), each.size());
    for (int page = 1; page <= Cards; ++page) {
        const QImage ours = pdftools::rasterise(file, 72, page), theirs = pdftools::rasterise(bare, 72, page);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours, theirs) << "page " << page;
        if (page == Cards)
            fwktest::savePng(ours, QStringLiteral("pdf_gradients_shared.png"));
    }
}

namespace {

// pdfinfo's account of a file and what it complained of; a file it had to mend has complaints.
struct TPdfInfo {
    QString Out, Complaints;
};
TPdfInfo pdfInfo(const QString& file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(60000);
    return {QString::fromUtf8(info.readAllStandardOutput()), QString::fromUtf8(info.readAllStandardError())};
}

} // namespace

// A long run goes on in a new writer every so many pages; the file made of the pieces holds each page where a single
// writer put it, with its sheet, the gradients of all pieces once and the run's title, and needs no mending.
TEST(PdfPrinter, ALongRunWrittenInPiecesIsOneFile)
{
    QTemporaryDir dir;
    constexpr int Cards = 10;
    const auto run = [&](const QString& file, int piecePages) {
        struct TPieces {
            explicit TPieces(int pages) { SetPdfPiecePagesForTesting(pages); }
            ~TPieces() { SetPdfPiecePagesForTesting(0); }
        } pieces(piecePages);
        PdfPrinter pdf{QString()};
        pdf.printer.SetTitle(QStringLiteral("Seriendruck: Karten"));
        pdf.printer.BeginRun(file);
        for (int card = 0; card < Cards; ++card) {
            // The sheet turns in the middle of a piece.
            if (card == 5)
                pdf.printer.SetOrientation(poLandscape);
            pdf.printer.BeginDoc();
            gradientCard(pdf.painter(), card);
            pdf.painter().setFont(QFont(QStringLiteral("Liberation Sans"), 40));
            pdf.painter().drawText(QPointF(100, 900), QStringLiteral("Karte %1").arg(card + 1));
            // Every third card has a back.
            if (card % 3 == 0) {
                pdf.printer.NewPage(true);
                pdf.painter().fillRect(QRect(100 + 40 * card, 100, 100, 100), Qt::black);
            }
            pdf.printer.EndDoc();
        }
        pdf.printer.EndRun();
    };
    const QString whole = dir.filePath(QStringLiteral("ganz.pdf")), pieces = dir.filePath(QStringLiteral("teile.pdf"));
    run(whole, 0);
    run(pieces, 3);
    const std::vector<QSizeF> sizes = pdftools::pageSizes(pieces);
    ASSERT_EQ(sizes.size(), size_t(Cards + 4));
    EXPECT_EQ(sizes, pdftools::pageSizes(whole));
    expectSize(sizes[0], 595.28, 841.89);
    expectSize(sizes.back(), 841.89, 595.28);
    const TPdfInfo info = pdfInfo(pieces);
    EXPECT_TRUE(info.Complaints.isEmpty()) << info.Complaints.toStdString();
    EXPECT_TRUE(info.Out.contains(QStringLiteral("Seriendruck: Karten"))) << info.Out.toStdString();
    const QByteArray bytes = contents(pieces), single = contents(whole);
    // Five pieces of three pages under the file's tree.
    EXPECT_EQ(occurrences(bytes, "/Type /Pages"), 6);
    EXPECT_EQ(occurrences(single, "/Type /Pages"), 1);
    EXPECT_EQ(occurrences(bytes, "/PatternType 2"), occurrences(single, "/PatternType 2"));
    EXPECT_EQ(occurrences(bytes, "/ShadingType 2"), occurrences(single, "/ShadingType 2"));
    EXPECT_EQ(occurrences(bytes, "/Type /Catalog"), 1);
    EXPECT_EQ(occurrences(bytes, "/Title"), 1);
    for (int page = 1; page <= int(sizes.size()); ++page) {
        const QImage ours = pdftools::rasterise(pieces, 72, page), single = pdftools::rasterise(whole, 72, page);
        ASSERT_FALSE(ours.isNull()) << "page " << page;
        EXPECT_EQ(ours, single) << "page " << page;
        if (page == 7)
            fwktest::savePng(ours, QStringLiteral("pdf_run_in_pieces.png"));
    }
}

// A piece that cannot start ends the run with the reason; the file there before stays, nothing is left behind, and
// the next job prints.
TEST(PdfPrinter, APieceThatCannotStartEndsTheRunAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("serie.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alte Datei");
    }
    struct TState {
        const QByteArray Temp = qgetenv("TMPDIR");
        const bool HadTemp = qEnvironmentVariableIsSet("TMPDIR");
        TState() { SetPdfPiecePagesForTesting(2); }
        void restore() const
        {
            if (HadTemp)
                qputenv("TMPDIR", Temp);
            else
                qunsetenv("TMPDIR");
        }
        ~TState()
        {
            restore();
            SetPdfPiecePagesForTesting(0);
        }
    } state;
    PdfPrinter pdf{QString()};
    pdf.printer.BeginRun(file);
    pdf.square();
    pdf.square();
    // The third page starts the second piece, in a temporary folder that is a file (which stops root too).
    const QString noFolder = dir.filePath(QStringLiteral("kein Ordner"));
    {
        QFile blocker(noFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    qputenv("TMPDIR", noFolder.toLocal8Bit());
    try {
        pdf.printer.BeginDoc();
        FAIL() << "the run went on";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die temporäre Druckdatei kann nicht angelegt werden."));
    }
    state.restore();
    QFile::remove(noFolder);
    // As a failed run ends: a page more, all of it thrown away.
    try {
        pdf.printer.BeginDoc();
        pdf.printer.Abort();
    } catch (const EPrinter&) {
    }
    try {
        pdf.printer.EndRun();
    } catch (const EPrinter&) {
    }
    EXPECT_EQ(contents(file), QByteArray("alte Datei"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("serie.pdf")}) << "no leftovers";

    const QString next = dir.filePath(QStringLiteral("neu.pdf"));
    pdf.printer.SetOutputFileName(next);
    pdf.square();
    EXPECT_EQ(pdftools::pageSizes(next).size(), 1u);
}

// Pieces that are no files of the writer's form make no file.
TEST(PdfSharing, PiecesOfAnotherFormFail)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("karte.pdf"));
    PdfPrinter(file).square();
    for (const QByteArray& odd :
         {QByteArray("kein PDF"), QByteArray(),
          QByteArray("%PDF-1.4\nxref\n0 1\n0000000000 65535 f \ntrailer\n<<>>\nstartxref\n9\n%%EOF\n")}) {
        QBuffer good, bad, out;
        good.setData(contents(file));
        bad.setData(odd);
        good.open(QIODevice::ReadOnly);
        bad.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        EXPECT_FALSE(CopyPdfPiecesSharingRepeats({&good, &bad}, out)) << odd.toStdString();
        good.seek(0);
        bad.seek(0);
        EXPECT_FALSE(CopyPdfPiecesSharingRepeats({&bad, &good}, out)) << odd.toStdString();
    }
}

// What is no PDF of the writer's form is copied as it stands; a string that reads like a reference stays as it is.
TEST(PdfSharing, OtherFilesAreCopiedAsTheyStand)
{
    for (const QByteArray& odd :
         {QByteArray("kein PDF"), QByteArray(), QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\nstartxref\n999\n%%EOF\n"),
          QByteArray("%PDF-1.4\nxref\n0 1\n0000000000 65535 f \ntrailer\n<<>>\nstartxref\n9\n%%EOF\n")}) {
        QBuffer in, out;
        in.setData(odd);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(CopyPdfSharingRepeats(in, out));
        EXPECT_EQ(out.data(), odd);
    }
    // Two equal dictionaries, the second named by a third; a string in it holds what looks like a reference to 2.
    QByteArray pdf = "%PDF-1.4\n";
    QList<qint64> offsets;
    auto add = [&](const QByteArray& object) {
        offsets.append(pdf.size());
        pdf += object;
    };
    add("1 0 obj\n<< /Type /Catalog >>\nendobj\n");
    add("2 0 obj\n<<\n/FunctionType 2\n/C0 [1 0 0]\n>>\nendobj\n");
    add("3 0 obj\n<<\n/FunctionType 2\n/C0 [1 0 0]\n>>\nendobj\n");
    add("4 0 obj\n<<\n/Function 3 0 R\n/Name (3 0 R)\n/Other <3030>\n>>\nendobj\n");
    const qint64 xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (qint64 offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size 5\n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QBuffer in, out;
    in.setData(pdf);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(CopyPdfSharingRepeats(in, out));
    const QByteArray copy = out.data();
    EXPECT_FALSE(copy.contains("3 0 obj"));
    EXPECT_TRUE(copy.contains("/Function 2 0 R\n/Name (3 0 R)\n/Other <3030>"));
    // The table: object 3 free, the others where they now stand.
    const qsizetype table = copy.lastIndexOf("xref\n0 5\n");
    ASSERT_GT(table, 0);
    const QList<QByteArray> entries = copy.mid(table + 9, 5 * 20).split('\n');
    EXPECT_EQ(entries[0], "0000000003 65535 f ");
    EXPECT_EQ(entries[3], "0000000000 00001 f ");
    for (int n : {1, 2, 4})
        EXPECT_TRUE(copy.mid(entries[n].left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj")) << n;
    EXPECT_TRUE(copy.endsWith("startxref\n" + QByteArray::number(table) + "\n%%EOF\n"));
}
