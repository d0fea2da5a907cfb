// Tests of the printout's PDF: its pages counted, chosen and ordered in a page tree of several levels, its title,
// damaged or foreign files refused without harm, and its pages painted as pictures.
#include "helpviewer/viewer/printpdf.h"

#include "tests/platform/pdf_tools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace helpviewer;

namespace {

// A PDF of the engine's form: the objects numbered from 1 in this order, one cross-reference table.
QByteArray pdfOf(const QList<QByteArray>& objects, const QByteArray& trailer = "/Root 2 0 R /Info 1 0 R")
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qint64> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qint64 xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qint64 offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    return pdf + "trailer\n<</Size " + QByteArray::number(objects.size() + 1) + ' ' + trailer + ">>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
}

QByteArray ref(int n)
{
    return QByteArray::number(n) + " 0 R";
}

// Ten pages "Blatt 1" to "Blatt 10" in a tree of two levels below the root (objects: 1 information, 2 catalogue,
// 3 root, 4 and 5 the nodes below it, 6 the font, 7 to 16 the pages, 17 to 26 their contents). Inner: what the
// nodes below the root hold besides their pages.
QByteArray tenPages(const QByteArray& inner = QByteArray())
{
    QList<QByteArray> objects{"<</Producer (Test)>>", "<</Type /Catalog /Pages 3 0 R>>",
                              "<</Type /Pages /Count 10 /Kids [4 0 R 5 0 R]>>"};
    for (const int node : {4, 5}) {
        QByteArray kids;
        for (int page = 0; page < 5; ++page)
            kids += ref(7 + (node - 4) * 5 + page) + ' ';
        objects << "<</Type /Pages /Parent 3 0 R /Count 5 " + inner + "/Kids [" + kids.trimmed() + "]>>";
    }
    objects << "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>";
    for (int page = 0; page < 10; ++page)
        objects << "<</Type /Page /Parent " + ref(page < 5 ? 4 : 5)
                       + " /MediaBox [0 0 300 200] /Resources <</Font <</F1 6 0 R>>>> /Contents " + ref(17 + page)
                       + ">>";
    for (int page = 1; page <= 10; ++page) {
        const QByteArray text = "BT /F1 24 Tf 40 100 Td (Blatt " + QByteArray::number(page) + ") Tj ET";
        objects << "<</Length " + QByteArray::number(text.size()) + ">>\nstream\n" + text + "\nendstream";
    }
    return pdfOf(objects);
}

struct TReadPdf {
    QList<int> Sheets;
    QString Title;
    QString Errors;
};

// What poppler reads in the file: the sheets' numbers in order, the title, its complaints.
TReadPdf readPdf(const QByteArray& pdf)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("t.pdf"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    TReadPdf read;
    const QStringList pages =
        QString::fromUtf8(pdftools::run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).value_or(""))
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (const QString& page : pages)
        if (const auto m = QRegularExpression(QStringLiteral("Blatt (\\d+)")).match(page); m.hasMatch())
            read.Sheets << m.captured(1).toInt();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(30000);
    read.Title = QRegularExpression(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption)
                     .match(QString::fromUtf8(info.readAllStandardOutput()))
                     .captured(1)
                     .trimmed();
    read.Errors = QString::fromUtf8(info.readAllStandardError());
    return read;
}

} // namespace

TEST(PrintPdf, PagesOfATreeOfSeveralLevelsChosenInTheirOrderWithTheTitle)
{
    const QByteArray pdf = tenPages();
    ASSERT_EQ(PdfPageCount(pdf), 10);
    struct TCase {
        const char* Name;
        QList<int> Pages;
    };
    const TCase cases[] = {
        {"all in order", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"last first", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"from both nodes", {3, 5, 7, 9}},
        {"one page", {6}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray chosen = PdfForPrint(pdf, QStringLiteral("Hilfe: Häuser"), c.Pages);
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_TRUE(chosen.startsWith(pdf)) << "an update after the file as it was";
        const TReadPdf read = readPdf(chosen);
        EXPECT_EQ(read.Sheets, c.Pages);
        EXPECT_EQ(read.Title, QStringLiteral("Hilfe: Häuser"));
        EXPECT_EQ(read.Errors, QString());
    }
}

TEST(PrintPdf, DamagedOrForeignFilesAndImpossibleChoicesGiveNothing)
{
    const QByteArray pdf = tenPages();
    const QList<int> odd{1, 3, 5, 7, 9};
    // Every cut of the file before the place of its table is whole, and every byte of its structure changed, reads
    // as no pages and prints nothing, or (where the change misses what is read) as the file it was; never more.
    const qsizetype structure = pdf.indexOf("xref");
    for (qsizetype length = 0; length < pdf.lastIndexOf("\n%%EOF"); length += 7) {
        const QByteArray cut = pdf.left(length);
        EXPECT_EQ(PdfPageCount(cut), 0) << length;
        EXPECT_TRUE(PdfForPrint(cut, QStringLiteral("T"), odd).isEmpty()) << length;
    }
    for (qsizetype at = 0; at < pdf.size(); at += at < structure ? 13 : 1) {
        for (const char c : {'0', '9', ' ', '<', '['}) {
            QByteArray changed = pdf;
            changed[at] = c;
            const int count = PdfPageCount(changed);
            EXPECT_TRUE(count == 0 || count == 10) << at << ' ' << c;
            PdfForPrint(changed, QStringLiteral("T"), odd);
        }
    }

    const struct {
        const char* Name;
        QByteArray Pdf;
        QList<int> Pages;
        int Count;
    } cases[] = {
        {"a page twice", pdf, {1, 2, 1}, 10},
        {"a page the file lacks", pdf, {1, 11}, 10},
        {"no page", pdf, {}, 10},
        {"a node that hands its resources down", tenPages("/Resources <<>> "), {1, 2}, 10},
        {"a page tree that holds itself",
         pdfOf({"<<>>", "<</Type /Catalog /Pages 3 0 R>>", "<</Type /Pages /Count 1 /Kids [3 0 R]>>"}),
         {1},
         0},
        {"a node neither pages nor page",
         pdfOf({"<<>>", "<</Type /Catalog /Pages 3 0 R>>", "<</Type /Pages /Count 1 /Kids [1 0 R]>>"}),
         {1},
         0},
        {"no catalogue", pdfOf({"<<>>"}), {1}, 0},
        {"a kid that is no reference",
         pdfOf({"<<>>", "<</Type /Catalog /Pages 3 0 R>>", "<</Type /Pages /Count 1 /Kids [4]>>"}),
         {1},
         0},
        {"an unclosed string",
         pdfOf({"<<>>", "<</Type /Catalog /Pages 3 0 R /X (open>>", "<</Type /Pages /Count 0 /Kids []>>"}),
         {1},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PdfPageCount(c.Pdf), c.Count);
        EXPECT_TRUE(PdfForPrint(c.Pdf, QStringLiteral("T"), c.Pages).isEmpty());
    }

    // Nesting deeper than any file the engine writes: refused, not followed to the end.
    QList<QByteArray> deep{"<<>>", "<</Type /Catalog /Pages 3 0 R>>"};
    for (int level = 0; level < 200; ++level)
        deep << "<</Type /Pages /Count 1 /Kids [" + ref(4 + level) + "]>>";
    deep << "<</Type /Page>>";
    EXPECT_EQ(PdfPageCount(pdfOf(deep)), 0);
    QByteArray nested = "<<";
    for (int level = 0; level < 100000; ++level)
        nested += "/A [<<";
    EXPECT_EQ(PdfPageCount(pdfOf({"<<>>", "<</Type /Catalog /Pages 3 0 R " + nested.mid(2) + ">>"})), 0);
}

TEST(PrintPdf, PagesPaintedAsPicturesOnAPrinterThatTakesNoPdf)
{
    // The sheets chosen, in their order, each where the PDF has it on the paper.
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("quelle.pdf"));
    {
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(tenPages());
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(150);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("bilder.pdf")));
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(300, 200), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(20, 20, 20, 20)));
    ASSERT_TRUE(PaintPdfPages(tenPages(), {3, 10}, printer));
    ASSERT_EQ(pdftools::pageSizes(printer.outputFileName()).size(), 2u);
    for (const auto& [printed, sheet] : {std::pair{1, 3}, std::pair{2, 10}}) {
        SCOPED_TRACE(sheet);
        const QRect ink = pdftools::inkBox(pdftools::rasterise(printer.outputFileName(), 72, printed));
        const QRect expected = pdftools::inkBox(pdftools::rasterise(source, 72, sheet));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_NEAR(ink.left(), expected.left(), 2);
        EXPECT_NEAR(ink.top(), expected.top(), 2);
        EXPECT_NEAR(ink.right(), expected.right(), 2);
        EXPECT_NEAR(ink.bottom(), expected.bottom(), 2);
    }

    // A PDF that is none, a page it lacks, a printer that cannot print: nothing, and false.
    EXPECT_FALSE(PaintPdfPages("%PDF-1.4 kaputt", {1}, printer));
    EXPECT_FALSE(PaintPdfPages(tenPages(), {11}, printer));
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(folder.filePath(QStringLiteral("fehlt/bilder.pdf")));
    EXPECT_FALSE(PaintPdfPages(tenPages(), {1}, nowhere));
}
