// The print table: every card kind, bleed off and on, printed with the print button through the real PDF printer
// at its resolutions and measured on the rasterised pages in millimetres: each field's place and size against the
// layout, the paper, the crop marks, the fold edge lines, front and back in order, and the sheet's JPEG export
// beside it. Also the stripes a tall fill must not show in a PDF.
#include "tests/app/print_table.h"

#include "app/jpegexport.h"
#include "app/printrun.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fills/fillinfo.h"
#include "platform/printer.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/dlgmengendruck.h"
#include "printui/dlgseriendruck.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "tests/common/test_support.h"
#include "tests/platform/pdf_tools.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRadioButton>

#include <cmath>

using namespace apptest;
using namespace printtable;
using printmeasure::TPatch;

namespace {

// The print table's harness: the program makes and sets up its printer itself; the test picks the PDF printer and
// its resolution as a user would.
struct PrintTableTest : PrintWindowTest {
    void SetUp() override
    {
        PrintWindowTest::SetUp();
        OrvPrinters::SetProgramPrinter(nullptr);
        backend = nullptr;
        QDir().mkpath(fwktest::outputPath(QStringLiteral("print")));
    }

    void choosePdfPrinter(int Dpi)
    {
        TPrinter& printer = *OrvPrinters::Printer();
        printer.SetPrinterName(TPrinter::PdfPrinterName());
        QString device, driver, port;
        TDevMode dm;
        printer.GetPrinter(device, driver, port, dm);
        dm.PrintQuality = Dpi;
        printer.SetPrinter(device, driver, port, &dm);
        printer.ApplyDevMode();
        ASSERT_EQ(printer.XResolution(), Dpi);
    }

    QString printToPdf(const QString& Name)
    {
        const QString file = path(Name);
        QFile::remove(file);
        runner->File = file;
        form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        runner->File.clear();
        return file;
    }

    // The sheet's JPEG export (the outside page at 150 dpi) as the menu command writes it.
    QImage exportedSheet(const QString& Name)
    {
        const QString file = path(Name);
        QFile::remove(file);
        runner->File = file;
        form->Action(QStringLiteral("MIDateiBlattExport"))->trigger();
        runner->File.clear();
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // Prints the card with the print button and checks every page; answers the pages.
    std::vector<QImage> checkPrint(const QString& Label)
    {
        return CheckPages(*form->Karte(), printToPdf(Label + QStringLiteral(".pdf")), 0, 0);
    }
};

} // namespace

TEST_F(PrintTableTest, EveryKindAtItsTrueSizeAndPlace)
{
    // All kinds with and without bleed at the PDF printer's 600 dpi; the printer changes resolution, the card its
    // kind and paper between prints, which must change nothing.
    for (int kind = 1; kind <= KartenArtCount; ++kind)
        for (bool bleed : {false, true}) {
            const QString label =
                QStringLiteral("kind%1%2").arg(kind, 2, 10, QLatin1Char('0')).arg(bleed ? "-anschnitt" : "");
            SCOPED_TRACE(label.toStdString());
            choosePdfPrinter(600);
            LayCard(*this, TKartenArt(kind), bleed);
            const std::vector<QImage> pages = checkPrint(label);
            if (pages.empty())
                continue;

            // The sheet's JPEG export beside the print: the fields of every panel of the outside page in the same
            // size and arrangement.
            const QImage exported = exportedSheet(label + QStringLiteral(".jpg"));
            ASSERT_FALSE(exported.isNull());
            const TKartenSeite& aussen = *form->Karte()->AussenS();
            std::vector<QRgb> colours;
            for (int i = 0; i <= aussen.MaxBereich(); ++i)
                colours.push_back(PanelColours[aussen.Bereich(i)->SeitenTyp()]);
            const std::vector<TPatch> inJpeg = printmeasure::Patches(exported, colours, BlattJpegDpi);
            const std::vector<TPatch> printed = printmeasure::Patches(pages[0], colours, RasterDpi);
            ASSERT_EQ(inJpeg.size(), 5 * colours.size()) << "five fields in each panel of the page";
            bool matched = false;
            for (const TPatch& anchor : printed) {
                if (anchor.Colour != inJpeg[0].Colour)
                    continue;
                const QPointF shift = anchor.Mm.topLeft() - inJpeg[0].Mm.topLeft();
                bool all = true;
                for (const TPatch& p : inJpeg) {
                    const TPatch* twin = Closest(printed, p.Colour, p.Mm.translated(shift));
                    all = all && twin && Near(twin->Mm, p.Mm.translated(shift), 2 * ToleranceMm);
                }
                matched = matched || all;
            }
            EXPECT_TRUE(matched) << "the export's fields as printed";

            // The printed page beside the export (and the back beside them), at the same scale.
            const QImage jpeg = exported.scaled(exported.width() * RasterDpi / 150, exported.height() * RasterDpi / 150,
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            int width = 0, height = 0;
            std::vector<QImage> shown = pages;
            shown.insert(shown.begin() + 1, jpeg);
            for (const QImage& i : shown) {
                width += i.width() + 20;
                height = std::max(height, i.height());
            }
            QImage picture(width, height, QImage::Format_RGB32);
            picture.fill(QColor(160, 160, 160));
            QPainter p(&picture);
            int x = 0;
            for (const QImage& i : shown) {
                p.drawImage(x, 0, i);
                x += i.width() + 20;
            }
            p.end();
            EXPECT_TRUE(fwktest::savePng(picture, QStringLiteral("print/") + label + QStringLiteral(".png")));
        }
}

TEST_F(PrintTableTest, CropMarksOnlyWhileTheLayoutsSwitchIsOn)
{
    // Kinds with one card on the sheet, two to a sheet and a turned inside page, all with bleed: the marks print
    // while "Schnittmarken" is on (a new layout's default), none while it is off, set in the card dialog.
    choosePdfPrinter(300);
    const auto setMarks = [this](bool On) {
        runner->Answer = [On](QDialog* Dialog) {
            auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog);
            if (!card)
                return -1;
            card->CBSchnittmarken->setChecked(On);
            return 6;
        };
        form->Action(QStringLiteral("AcLayoutBlatt"))->trigger();
        runner->Answer = nullptr;
        ASSERT_EQ(form->Karte()->Schnittmarken(), On);
    };
    // The marks' grey hairlines on a page: pixels of a light grey that neither the white paper nor a panel's
    // colour gives.
    const auto markInk = [](const QImage& Page) {
        int n = 0;
        for (int y = 0; y < Page.height(); ++y)
            for (int x = 0; x < Page.width(); ++x) {
                const QRgb p = Page.pixel(x, y);
                n += qGray(p) < 245 && std::abs(qRed(p) - qGreen(p)) < 12 && std::abs(qGreen(p) - qBlue(p)) < 12;
            }
        return n;
    };
    for (TKartenArt kind : {kaA4_A5_KlappHoch, kaA4_A6_KlappKHoch, kaA4_A6_FaltKHoch}) {
        const QString label = QStringLiteral("marks-kind%1").arg(int(kind), 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(label.toStdString());
        LayCard(*this, kind, true);
        ASSERT_TRUE(form->Karte()->Schnittmarken()) << "on by default";
        const std::vector<QImage> on = checkPrint(label + QStringLiteral("-an"));
        ASSERT_FALSE(on.empty());
        EXPECT_GT(markInk(on[0]), 20);
        setMarks(false);
        const std::vector<QImage> off = checkPrint(label + QStringLiteral("-aus"));
        ASSERT_EQ(off.size(), on.size());
        for (const QImage& page : off)
            EXPECT_EQ(markInk(page), 0);
        setMarks(true);
        const std::vector<QImage> again = checkPrint(label + QStringLiteral("-wieder"));
        ASSERT_EQ(again.size(), on.size());
        for (size_t i = 0; i < on.size(); ++i)
            EXPECT_EQ(markInk(again[i]), markInk(on[i]));
        EXPECT_TRUE(fwktest::savePng(on[0], QStringLiteral("print/") + label + QStringLiteral("-an.png")));
        EXPECT_TRUE(fwktest::savePng(off[0], QStringLiteral("print/") + label + QStringLiteral("-aus.png")));
    }
}

TEST_F(PrintTableTest, ATallShapeIsFilledWholeInThePdf)
{
    // An octagon of 150 × 250 mm in the blue of a greeting card's star, rasterised at the printer's 600 dpi: a fill
    // cut into slabs of device rows shows a lighter row at every cut.
    choosePdfPrinter(600);
    LayCard(*this, kaA4_A4_Hochformat, false, false);
    TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    auto* shape = new TFeldForm(front, form->LWPreview->Preview(), 0, 0);
    shape->SetFormTyp(ftAchteck);
    shape->SetPosX(300);
    shape->SetPosY(250);
    shape->SetWidth(1500);
    shape->SetHeight(2500);
    shape->EndChanging();
    shape->SetIstNeu(false);
    shape->InnerFill()->SetBGColor(0xFF2060C0);
    form->FelderList()->Add(shape);
    form->FelderList()->AddToLayer(shape);
    const QString file = printToPdf(QStringLiteral("achteck.pdf"));

    // A strip down the middle, from 10 % to 90 % of the height, where every row lies inside the shape.
    constexpr int dpi = 600;
    const auto px = [](double Mm) { return int(std::lround(Mm * dpi / 25.4)); };
    const QImage strip = pdftools::rasteriseArea(file, dpi, 1, QRect(px(97), px(50), px(10), px(200)));
    ASSERT_FALSE(strip.isNull());
    int worst = 0, worstRow = -1;
    for (int y = 0; y < strip.height(); ++y) {
        double sum[3] = {0, 0, 0};
        for (int x = 0; x < strip.width(); ++x) {
            sum[0] += qRed(strip.pixel(x, y));
            sum[1] += qGreen(strip.pixel(x, y));
            sum[2] += qBlue(strip.pixel(x, y));
        }
        const int fill[3] = {32, 96, 192};
        for (int c = 0; c < 3; ++c) {
            const int off = int(std::lround(std::abs(sum[c] / strip.width() - fill[c])));
            if (off > worst) {
                worst = off;
                worstRow = y;
            }
        }
    }
    EXPECT_LE(worst, 10) << "row " << worstRow << " of the strip strays from the fill colour";
    EXPECT_TRUE(fwktest::savePng(strip.copy(0, 0, strip.width(), std::min(strip.height(), 600)),
                                 QStringLiteral("print/achteck-streifen.png")));
}

TEST_F(PrintTableTest, OtherResolutionsAndTheDialogsBetweenPrints)
{
    // Kinds of every placing (whole sheet, turned inside page, halves, third-of-A4 flush and centred, A5 paper) at
    // 300 and 1200 dpi, bleed off and on in turn; before each print the printer information and the printer setup
    // are opened and confirmed, which turn the printer and take its settings anew.
    const TKartenArt kinds[] = {kaA4_A4_Hochformat, kaA4_A5_KlappHoch,  kaA4_A6_FaltKHoch,  kaA4_DL_KlappHochN,
                                kaA4_A6_KlappKQuer, kaA4_A5_Querformat, kaA5_A5_Hochformat, kaA5_A6_KlappQuer};
    bool bleed = false;
    for (int dpi : {300, 1200})
        for (TKartenArt kind : kinds) {
            bleed = !bleed;
            const QString label = QStringLiteral("kind%1-%2dpi%3")
                                      .arg(int(kind), 2, 10, QLatin1Char('0'))
                                      .arg(dpi)
                                      .arg(bleed ? "-anschnitt" : "");
            SCOPED_TRACE(label.toStdString());
            choosePdfPrinter(dpi);
            LayCard(*this, kind, bleed);
            form->Action(QStringLiteral("MIHilfeDruckerInfo"))->trigger();
            form->Action(QStringLiteral("AcDruckerEinrichten"))->trigger();
            EXPECT_EQ(runner->Titles.size(), 2) << "the information and the setup dialog";
            ASSERT_EQ(OrvPrinters::Printer()->XResolution(), dpi) << "the setup keeps the resolution";
            const std::vector<QImage> pages = checkPrint(label);
            EXPECT_FALSE(pages.empty());
        }
}

TEST_F(PrintTableTest, QuantitiesCopiesAndAMailMergeEachCardInItsPlace)
{
    choosePdfPrinter(600);
    const auto quantity = [this](int Copies, bool Collated) {
        runner->Answer = [Copies, Collated](QDialog* Dialog) {
            auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
            if (!dialog)
                return -1;
            dialog->IIKopien->SetValue(Copies);
            (Collated ? dialog->RBSortiert : dialog->RBUnsortiert)->setChecked(true);
            return int(mrOk);
        };
        const QString file = path(QStringLiteral("menge.pdf"));
        QFile::remove(file);
        runner->File = file;
        form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
        runner->Answer = nullptr;
        runner->File.clear();
        return file;
    };
    // Two small cards on each sheet, three copies: every page holds both cards in their halves.
    for (TKartenArt kind : {kaA4_A6_KlappKHoch, kaA4_A5_Hochformat}) {
        SCOPED_TRACE(KartenArtName(kind).toStdString());
        LayCard(*this, kind, false);
        const size_t sides = TKartenDruck::HatRueckseite(kind) ? 2 : 1;
        const QString file = quantity(3, false);
        ASSERT_EQ(pdftools::pageSizes(file).size(), 3 * sides);
        for (int copy = 0; copy < 3; ++copy)
            EXPECT_EQ(CheckPages(*form->Karte(), file, 0, 0, 1 + copy * int(sides)).size(), sides);
    }
    // Three collated copies of a folded card: front and back of each in turn.
    LayCard(*this, kaA4_A5_KlappHoch, true);
    const QString collated = quantity(3, true);
    ASSERT_EQ(pdftools::pageSizes(collated).size(), 6u);
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_EQ(CheckPages(*form->Karte(), collated, 0, 0, 1 + 2 * copy).size(), 2u);

    // A mail merge of three records: fronts of all cards, then their backs, each card where the first one is.
    LayCard(*this, kaA5_A6_KlappHoch, false);
    const QString list = path(QStringLiteral("adressen.txt"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Vorname\tName\nAnna\tBerg\nMax\tKoch\nEva\tMeyer\n");
    }
    TFWKSeriendruckInfo& info = FWKSeriendruckInfo();
    info.SetDefault();
    info.FileName = list;
    info.CreateNewFields({QStringLiteral("Vorname"), QStringLiteral("Name")});
    ASSERT_TRUE(info.LoadValues());
    form->UpdateSDControls();
    runner->Answer = [](QDialog* Dialog) {
        auto* print = qobject_cast<TDlgSeriendruck*>(Dialog);
        if (!print)
            return -1;
        print->RBNormal->setChecked(true);
        return int(mrOk);
    };
    const QString merged = path(QStringLiteral("serie.pdf"));
    runner->File = merged;
    form->Action(QStringLiteral("AcSDDrucken"))->trigger();
    runner->Answer = nullptr;
    runner->File.clear();
    ASSERT_EQ(pdftools::pageSizes(merged).size(), 6u);
    for (int card = 0; card < 3; ++card) {
        SCOPED_TRACE(card + 1);
        EXPECT_EQ(CheckPages(*form->Karte(), merged, 0, 1, 1 + card).size(), 1u);
        EXPECT_EQ(CheckPages(*form->Karte(), merged, 1, 1, 4 + card).size(), 1u);
    }
    info.SetDefault();
}
