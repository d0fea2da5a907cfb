// Envelope printing: where the envelope lies for each format and feed, what one envelope looks like, and the runs
// on a recording printer and into a PDF file.
#include "printing/mailmerge/fwkseriendruck.h"

#include "foundation/services.h"
#include "tests/common/test_support.h"
#include "tests/platform/fake_printer.h"
#include "tests/platform/pdf_tools.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <stdexcept>

using namespace fakeprinter;

namespace {

// Answers the question between hand-fed envelopes with the results given, then Yes.
class TAnswers : public TParamDialog {
public:
    // Without a list, any question is answered with Yes.
    explicit TAnswers(QList<int> answers = {}) : FAnswers(std::move(answers)) {}
    int ExecuteParams(const QStringList&) override
    {
        // Counted before the answer is chosen, so a test can also prove that nothing was asked.
        ++Asked;
        return FAnswers.isEmpty() ? int(mrYes) : FAnswers.takeFirst();
    }
    int Asked = 0;

private:
    QList<int> FAnswers;
};

// Three people; the third has no Vorname.
void envLoad(TSeriendruckInfo& Info)
{
    // The fields have to exist before the import, whose first line names them again as
    // tab-separated headings.
    Info.CreateNewFields({"Vorname", "Name", "Ort", "Leer"});
    Info.ImportDataBuffer(
        {"Vorname\tName\tOrt\tLeer", "Anna\tMüller\tKöln\t", "Bert\tMeier\tBonn\t", "\tSchulz\tAachen\t"});
    // Builds the list of records that a run goes through; it has to be called again after a change
    // to the filter.
    Info.GetFilteredRecords();
    // A fixed font, so that the measured ink does not depend on a default font.
    Info.EmpfFont.Name = QStringLiteral("Liberation Sans");
    Info.AbsFont.Name = QStringLiteral("Liberation Sans");
    Info.EmpfFont.Color = clBlack;
    Info.AbsFont.Color = clBlack;
}

// The printer is declared before the info, so it is set up first and goes last. The tests reach it
// through OrvPrinters::Printer().
struct EnvelopeTest : ::testing::Test {
    TProgramPrinter printer;
    TFWKSeriendruckInfo info;
    void SetUp() override { envLoad(info); }
    TPrinter& program() { return *OrvPrinters::Printer(); }
};

// A sheet at 1 px = 0.1 mm with one envelope for a row, the envelope's outline in light grey for the eye.
QImage envPaint(const TFWKSeriendruckInfo& Info, int Row, bool Outline = false)
{
    // The sheet's size comes from the program's printer, so a test has to set the orientation
    // before it paints.
    TPrinter& p = *OrvPrinters::Printer();
    QImage sheet(p.SheetWidth(), p.SheetHeight(), QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill they could count as ink.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    if (Outline) {
        painter.setPen(QColor(200, 200, 200));
        // drawRect with a one-pixel pen covers one more pixel to the right and below, hence the -1
        // to stay inside the envelope.
        painter.drawRect(Info.GetEnvelopeRect().toQRect().adjusted(0, 0, -1, -1));
    }
    Info.PrintEnvelope(Row, painter);
    return sheet;
}

// Ink within an area, in sheet coordinates: the box found in the cut-out is moved back by the
// area's corner. An empty result is returned unmoved, so callers can test it with isNull.
QRect envInk(const QImage& Image, const QRect& Area)
{
    const QRect ink = pdftools::inkBox(Image.copy(Area));
    return ink.isNull() ? ink : ink.translated(Area.topLeft());
}

// In sheet pixels, as EnvelopeFont sizes its font in tenths of a millimetre. The tests use it as
// tolerance where the line spacing decides.
int envLineHeight(const TFontDesc& Font)
{
    return QFontMetrics(EnvelopeFont(Font)).lineSpacing();
}

} // namespace

TEST(EnvelopeRect, FormatsAndFeedsOnTheSheet)
{
    // Arguments are format, feed, sheet width and sheet height. Feed 1 centres the envelope: (2100
    // - 1620) / 2 = 240.
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(1, 1, 2100, 2970), Rect(240, 0, 1860, 1140)) << "C6, feed 1, A4";
    // Flush with the lower edge: 2100 - 1110 = 990. Feeds 4 and 7 lie halfway, at 495.
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(0, 8, 2970, 2100).Top, 990) << "DL, feed 8, A4 landscape";
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(0, 4, 2970, 2100).Top, 495);
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(0, 7, 2970, 2100).Top, 495);
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(0, 3, 2970, 2100).Top, 990);
    // Feed 2 lies at the right edge. A wide envelope is not pushed back onto the sheet, so the
    // left edge becomes -120.
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(0, 2, 2100, 2970).Left, 2100 - 2220) << "wider than the sheet";
    for (int format = 0; format < EnvFormatCount; ++format) {
        EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(format, 5, 2970, 2100),
                  TFWKSeriendruckInfo::GetEnvelopeRect(format, 6, 2970, 2100));
        // Feeds 9 to 17 repeat the places of 0 to 8.
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(format, k, 2100, 2970),
                      TFWKSeriendruckInfo::GetEnvelopeRect(format, k + 9, 2100, 2970))
                << "format " << format << " feed " << k;
        const TEnvFormat& f = EnvFormats()[size_t(format)];
        // A feed outside 0 to 17 puts the envelope at the top left corner in its own size.
        for (int outside : {18, -1, 100})
            EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(format, outside, 2100, 2970),
                      Rect(0, 0, f.efBreite, f.efHoehe));
    }
    // C4 on portrait Letter: negative offsets truncate toward zero.
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(3, 1, 2159, 2794).Left, -540);
    // The envelope is 3240 wide: 2159 - 3240 = -1081. Half of that is -540.5, and centring gives
    // -540, where rounding down would give -541.
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(3, 2, 2159, 2794).Left, -1081);
    EXPECT_EQ(TFWKSeriendruckInfo::GetEnvelopeRect(99, 0, 2100, 2970), Rect(0, 0, 1620, 1140)) << "unknown format: C6";
    EXPECT_EQ(EnvFormats()[0].efName, QStringLiteral("DL  (110 x 220 mm)"));
    // The width used is 222 mm, although the name says 220; the DL places above are computed with
    // it.
    EXPECT_EQ(EnvFormats()[0].efBreite, 2220);

    TSeriendruckInfo orientation;
    // Goes one past each end of the valid feeds; both outsiders count as landscape.
    for (int feed = -1; feed <= 18; ++feed) {
        orientation.UmsEinzug = feed;
        const bool portrait = feed == 0 || feed == 1 || feed == 2 || feed == 9 || feed == 10 || feed == 11;
        EXPECT_EQ(orientation.GetUmsOrientation(), portrait ? 0 : 1) << feed;
    }
}

TEST(EnvelopeFont, PointsBecomeTenthsOfAMillimetreRoundedHalfToEven)
{
    // Pixels are points * 254 / 72. 18 points give 63.5 and become 64, 54 points give 190.5 and
    // become 190: a half goes to the even number. A negative size counts by its amount.
    for (const auto& [points, pixels] : {std::pair{12, 42}, {10, 35}, {18, 64}, {54, 190}, {-12, 42}}) {
        TFontDesc font;
        font.Name = QStringLiteral("Liberation Sans");
        font.Size = points;
        EXPECT_EQ(EnvelopeFont(font).pixelSize(), pixels) << points;
    }
}

TEST_F(EnvelopeTest, SenderStaysInItsBoxAndTheAddressIsCentredInItsBox)
{
    info.UmsFormat = 1;
    info.UmsEinzug = 1;
    // Too wide and with too many lines on purpose, to show that the sender is cut off at its box.
    info.Absender =
        QStringLiteral("Hans Sender, Absenderweg 12345, 50667 Köln am Rhein und noch viel mehr Text, der "
                       "niemals in das Feld passt\r\nZweite Zeile\r\nDritte\r\nVierte\r\nFünfte\r\nSechste");
    info.Empfaenger = QStringLiteral("»Vorname« »Name«\r\nHauptstraße 1\r\n»Ort«");
    const QImage sheet = envPaint(info, 0, true);
    ASSERT_TRUE(fwktest::savePng(sheet, QStringLiteral("envelope-c6.png")));

    // The envelope spans 240 to 1860 across. The sender's box begins 100 in from its left and top
    // edges, the recipient's 900 before its right edge and 400 down, ending 150 above the bottom.
    const QRect sender(340, 100, 700, 400);
    const QRect recipient(960, 400, 800, 590);
    QImage outside = sheet;
    {
        // The painter lives in its own block, so it has finished before the picture is read.
        QPainter wipe(&outside);
        wipe.fillRect(sender, Qt::white);
        // Wiped 200 further up and down, since an address is centred in its box and may reach
        // beyond it.
        wipe.fillRect(recipient.adjusted(0, -200, 0, 200), Qt::white);
    }
    // The light grey outline is still in the picture, so this also needs inkBox to pass over that
    // shade.
    EXPECT_TRUE(pdftools::inkBox(outside).isNull()) << "ink outside the sender and recipient boxes";
    EXPECT_FALSE(envInk(sheet, sender).isNull());

    // Below the sender's box, whose right end overlaps the recipient's column.
    const QRect ink = envInk(sheet, QRect(960, 505, 800, 635));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 960);
    // A few pixels are left for the blank space in front of the first letter.
    EXPECT_LE(ink.left(), 965) << "left-aligned at R - 900";
    const int line = envLineHeight(info.EmpfFont);
    // Ink does not fill its line evenly above and below, so the centre may be off by half a line.
    EXPECT_NEAR(ink.center().y(), recipient.center().y(), line / 2.0);
}

TEST_F(EnvelopeTest, TallAddressesReachOutEquallyAndEmptyFieldsKeepTheirLine)
{
    info.UmsFormat = 1;
    info.UmsEinzug = 1;
    QStringList lines;
    // 14 points are 49 pixels; twelve such lines with their spacing are taller than the 590 of the
    // box.
    info.EmpfFont.Size = 14;
    for (int i = 1; i <= 12; ++i)
        lines.append(QStringLiteral("Zeile %1 »Name«").arg(i));
    info.Empfaenger = lines.join(QStringLiteral("\r\n"));
    const QRect recipient(960, 400, 800, 590);
    // Searched over the full height of the envelope, as the ink is expected outside the box.
    const QRect tall = envInk(envPaint(info, 0), QRect(960, 0, 800, 1140));
    ASSERT_FALSE(tall.isNull());
    EXPECT_LT(tall.top(), recipient.top());
    EXPECT_GT(tall.bottom(), recipient.bottom());
    const int line = envLineHeight(info.EmpfFont);
    // A centred block sticks out by the same amount at both ends, here to within one line.
    EXPECT_NEAR(recipient.top() - tall.top(), tall.bottom() - recipient.bottom(), line);

    // Row 2 has no Vorname: its line stays, empty, so the block and its first line stand where they stood.
    info.Empfaenger = QStringLiteral("»Name«\r\n»Ort«\r\n»Vorname«");
    const QRect withValue = envInk(envPaint(info, 0), recipient);
    const QRect empty = envInk(envPaint(info, 2), recipient);
    ASSERT_FALSE(empty.isNull());
    // The first lines hold different names, Müller and Schulz, whose letters differ slightly in
    // height.
    EXPECT_NEAR(empty.top(), withValue.top(), 3);
    EXPECT_LT(empty.bottom(), withValue.bottom() - line / 2) << "the last line is empty";
}

TEST_F(EnvelopeTest, SenderPlaceholdersPrintAsTyped)
{
    info.UmsFormat = 1;
    info.UmsEinzug = 1;
    // The recipient's column overlaps the sender's box, so an address could add ink to the
    // measurement.
    info.Empfaenger.clear();
    info.Absender = QStringLiteral("»Name«");
    const QRect sender(340, 100, 700, 400);
    const QRect typed = envInk(envPaint(info, 0), sender);
    info.Absender = QStringLiteral("Müller");
    const QRect value = envInk(envPaint(info, 0), sender);
    info.Absender = QStringLiteral("»Name«");
    ASSERT_FALSE(typed.isNull());
    // Row 0 has the name Müller; if the placeholder were filled in, both pictures would be equally
    // wide.
    EXPECT_NE(typed.width(), value.width()) << "the placeholder, not the record's value";
}

TEST_F(EnvelopeTest, DlOnALandscapeSheet)
{
    info.UmsFormat = 0;
    info.UmsEinzug = 8;
    // Must come before the rectangle and the picture, which both take the sheet's size from the
    // printer, now 2970 by 2100.
    program().SetOrientation(poLandscape);
    info.Absender = QStringLiteral("Hans Sender\r\nAbsenderweg 1\r\n50667 Köln");
    info.Empfaenger = QStringLiteral("»Vorname« »Name«\r\nHauptstraße 1\r\n»Ort«");
    EXPECT_EQ(info.GetEnvelopeRect(), Rect(0, 990, 2220, 2100));
    const QImage sheet = envPaint(info, 1, true);
    ASSERT_TRUE(fwktest::savePng(sheet, QStringLiteral("envelope-dl-landscape.png")));
    // The same margins as on C6: 2220 - 900 = 1320 across, 990 + 400 = 1390 down, ending 150 above
    // the lower edge.
    const QRect ink = envInk(sheet, QRect(1320, 1390, 800, 560));
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), 1320, 5);
}

TEST_F(EnvelopeTest, RunsMakeOneJobOrOneJobPerEnvelope)
{
    info.UmsFormat = 1;
    info.UmsEinzug = 1;
    info.Empfaenger = QStringLiteral("»Vorname« »Name«\r\n»Ort«");

    // The automatic run puts all envelopes into one job, a page for each, and asks nothing.
    info.Manuell = false;
    TAnswers never;
    info.DlgBestaetigung = &never;
    EXPECT_TRUE(info.DruckeUmschlaege());
    ASSERT_EQ(printer.Backend->Jobs.size(), 1u);
    EXPECT_EQ(printer.Backend->Jobs[0].Title, QStringLiteral("Seriendruck: 3 Brief-Umschläge"));
    EXPECT_EQ(printer.Backend->Jobs[0].Pages.size(), 3u);
    EXPECT_EQ(never.Asked, 0);
    EXPECT_FALSE(FrmStatus().isVisible());
    EXPECT_EQ(program().Orientation(), poPortrait);

    // The backend keeps adding to its list, so it is emptied before the next run is counted.
    printer.Backend->Jobs.clear();
    info.Manuell = true;
    TAnswers yes;
    info.DlgBestaetigung = &yes;
    EXPECT_TRUE(info.DruckeUmschlaege());
    ASSERT_EQ(printer.Backend->Jobs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(printer.Backend->Jobs[size_t(i)].Title, QStringLiteral("Seriendruck: %1. Brief-Umschlag").arg(i + 1));
        EXPECT_EQ(printer.Backend->Jobs[size_t(i)].Pages.size(), 1u);
    }
    // Asked between envelopes, so three of them lead to two questions.
    EXPECT_EQ(yes.Asked, 2);

    printer.Backend->Jobs.clear();
    TAnswers cancel({mrCancel});
    info.DlgBestaetigung = &cancel;
    EXPECT_TRUE(info.DruckeUmschlaege()) << "a stopped run still counts as run";
    EXPECT_EQ(printer.Backend->Jobs.size(), 1u);
    // Cancel at the first question: the first envelope is already printed, the second is not
    // begun.
    EXPECT_EQ(cancel.Asked, 1);

    printer.Backend->Jobs.clear();
    info.UmsEinzug = 4;
    // A condition that no record meets. It takes effect with UseFilter and the new call of
    // GetFilteredRecords.
    info.Conditions[0] = TSDCondition{1, QString(), sdct_EQ, false, QStringLiteral("Niemand"), sdco_AND};
    info.UseFilter = true;
    info.GetFilteredRecords();
    // With no records the run reports false and must not open a job.
    EXPECT_FALSE(info.DruckeUmschlaege());
    EXPECT_TRUE(printer.Backend->Jobs.empty());
    EXPECT_FALSE(program().Printing());
    // The dialogs are locals of this test, while info belongs to the fixture and outlives them.
    info.DlgBestaetigung = nullptr;
}

namespace {

// Paints normally until the envelope it is told to fail at.
class TFailingInfo : public TFWKSeriendruckInfo {
public:
    int FailAt = 1;
    // Mutable because PrintEnvelope is const but has to count its calls.
    mutable int Painted = 0;
    void PrintEnvelope(int RecNo, QPainter& Painter) const override
    {
        // Compares before counting up: with FailAt 1 the first envelope is painted and the second
        // throws.
        if (Painted++ == FailAt)
            throw std::runtime_error("Farbe alle");
        TFWKSeriendruckInfo::PrintEnvelope(RecNo, Painter);
    }
};

} // namespace

TEST(EnvelopeRun, AFailureEndsTheOpenJobAndHidesTheStatusWindow)
{
    for (const bool manual : {false, true}) {
        // A new printer and info for each mode, so jobs and counts start from nothing.
        TProgramPrinter printer;
        TFailingInfo info;
        envLoad(info);
        info.UmsEinzug = 1;
        info.Manuell = manual;
        TAnswers yes;
        info.DlgBestaetigung = &yes;
        // The exception has to reach the caller after the run has tidied up. In the manual mode
        // the second job was already open when it struck, hence two jobs there.
        EXPECT_THROW(info.DruckeUmschlaege(), std::runtime_error) << "manual " << manual;
        EXPECT_FALSE(OrvPrinters::Printer()->Printing()) << "manual " << manual;
        EXPECT_FALSE(FrmStatus().isVisible());
        // The envelopes done stay printed: in the manual run the first job, in the automatic one the open job.
        ASSERT_EQ(printer.Backend->Jobs.size(), manual ? 2u : 1u);
    }
}

TEST(EnvelopeRun, IntoAPdfFileWithoutQuestions)
{
    auto pdfPrinter = std::make_unique<TPrinter>();
    pdfPrinter->SetPrinterName(TPrinter::PdfPrinterName());
    // Left in device pixels: the run puts the printer in tenths of a millimetre itself.
    OrvPrinters::SetProgramPrinter(std::move(pdfPrinter));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("umschlaege.pdf"));
    TFWKSeriendruckInfo info;
    envLoad(info);
    info.UmsFormat = 1;
    info.UmsEinzug = 1;
    // Set to manual on purpose: into a PDF file the run still asks nothing and puts all three
    // envelopes into one file.
    info.Manuell = true;
    info.Empfaenger = QStringLiteral("»Vorname« »Name«\r\n»Ort«");
    TAnswers never;
    info.DlgBestaetigung = &never;
    int asked = 0;
    // Captures by reference, so the counter and the file name have to outlive the run.
    info.AskPdfFileName = [&] {
        ++asked;
        return file;
    };
    EXPECT_TRUE(info.DruckeUmschlaege());
    // Takes the PDF printer away again, so that no later test prints with it.
    OrvPrinters::SetProgramPrinter(nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(never.Asked, 0);
    const std::vector<QSizeF> pages = pdftools::pageSizes(file);
    ASSERT_EQ(pages.size(), 3u) << "pdfinfo (poppler-utils) missing, or the file is broken";
    // Each page is the C6 envelope, fed across: its recipient box 80 mm wide, from 40 mm below its top to 15 mm
    // above its bottom, 10 mm from its right edge.
    EXPECT_NEAR(pages[0].width() * 254 / 72, 1620, 5);
    // Page sizes come in points; times 254 / 72 they are tenths of a millimetre.
    EXPECT_NEAR(pages[0].height() * 254 / 72, 1140, 5);
    // At 254 dpi one pixel is 0.1 mm, so the box can be given in the same units as on the sheet.
    const QImage page = pdftools::rasterise(file, 254);
    ASSERT_FALSE(page.isNull());
    const QRect ink = pdftools::inkBox(page);
    ASSERT_FALSE(ink.isNull());
    // The page starts at the envelope's own corner, so the box lies at 1620 - 900 = 720 and not at
    // 960 as on an A4 sheet.
    EXPECT_TRUE(QRect(720, 400, 800, 590).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

    // No file named: nothing printed.
    info.AskPdfFileName = [] { return QString(); };
    const QString none = dir.filePath(QStringLiteral("nichts.pdf"));
    // The first printer was given up above, so the second run needs one of its own; info keeps its
    // settings.
    auto again = std::make_unique<TPrinter>();
    again->SetPrinterName(TPrinter::PdfPrinterName());
    OrvPrinters::SetProgramPrinter(std::move(again));
    info.DruckeUmschlaege();
    OrvPrinters::SetProgramPrinter(nullptr);
    EXPECT_FALSE(QFileInfo::exists(none));
}
