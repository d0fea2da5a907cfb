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
#include "widgets/colorstuff.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "tests/common/test_support.h"
#include "tests/platform/pdf_tools.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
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
        OrvPrinters::Printer()->SetPrinterName(TPrinter::PdfPrinterName());
        setResolution(Dpi);
        ASSERT_EQ(OrvPrinters::Printer()->XResolution(), Dpi);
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

namespace {

// One panel as printed: its colour's patch and its four edges measured in millimetres.
struct TPanelEdges {
    QRgb Colour;
    QRectF Mm;
};

// The panels of the patches and where their edges lie, to a fraction of a pixel, walking from each patch's middle.
std::vector<TPanelEdges> panelEdges(const QImage& Page, const std::vector<TPatch>& Patches, int Dpi)
{
    std::vector<TPanelEdges> panels;
    const double mm = 25.4 / Dpi;
    for (const TPatch& p : Patches) {
        const QPoint middle(int(p.Mm.center().x() / mm), int(p.Mm.center().y() / mm));
        const double l = printmeasure::EdgeOf(Page, middle, true, -1, p.Colour);
        const double r = printmeasure::EdgeOf(Page, middle, true, 1, p.Colour);
        const double t = printmeasure::EdgeOf(Page, middle, false, -1, p.Colour);
        const double b = printmeasure::EdgeOf(Page, middle, false, 1, p.Colour);
        panels.push_back({p.Colour, QRectF(QPointF(l * mm, t * mm), QPointF(r * mm, b * mm))});
    }
    return panels;
}

// The fills of at least 10 mm each way: not the seam between two panels, whose blend of their colours may come
// close to a field's.
std::vector<TPanelEdges> squaresOf(std::vector<TPanelEdges> Fills)
{
    std::erase_if(Fills, [](const TPanelEdges& F) { return F.Mm.width() < 10 || F.Mm.height() < 10; });
    return Fills;
}

// The panels of one card on the sheet (a sheet of two cards has two): those whose rectangles touch.
std::vector<std::vector<TPanelEdges>> cardsOf(const std::vector<TPanelEdges>& Panels)
{
    std::vector<std::vector<TPanelEdges>> cards;
    std::vector<int> card(Panels.size(), -1);
    for (size_t i = 0; i < Panels.size(); ++i) {
        if (card[i] >= 0)
            continue;
        card[i] = int(cards.size());
        cards.push_back({Panels[i]});
        for (size_t done = 0; done < cards.back().size(); ++done)
            for (size_t j = 0; j < Panels.size(); ++j)
                if (card[j] < 0 && cards.back()[done].Mm.adjusted(-1, -1, 1, 1).intersects(Panels[j].Mm)) {
                    card[j] = card[i];
                    cards.back().push_back(Panels[j]);
                }
    }
    return cards;
}

// Where the hairlines cross a row (AlongRow, At millimetres from the top) or a column of a printed page between From
// and To millimetres, rendered at 1200 dpi: there a crop mark's tenth of a millimetre is several pixels wide, where
// a coarser rendering draws it one pixel wide at the nearest pixel.
std::vector<double> marksAlong(const QString& File, int Page, double At, double From, double To, bool AlongRow)
{
    constexpr int fine = 1200;
    const auto px = [](double Mm) { return int(std::lround(Mm * fine / 25.4)); };
    const QRect area =
        AlongRow ? QRect(px(From), px(At), px(To) - px(From), 1) : QRect(px(At), px(From), 1, px(To) - px(From));
    const QImage strip = pdftools::rasteriseArea(File, fine, Page, area);
    std::vector<double> lines =
        printmeasure::Hairlines(strip, 0, 0, (AlongRow ? strip.width() : strip.height()) - 1, AlongRow);
    for (double& line : lines)
        line = (px(From) + line) * 25.4 / fine;
    return lines;
}

// The columns (or rows) of a card's panels: their middles more than 5 mm apart.
int linesOf(const std::vector<TPanelEdges>& Card, bool Columns)
{
    std::vector<double> middles;
    for (const TPanelEdges& p : Card) {
        const double m = Columns ? p.Mm.center().x() : p.Mm.center().y();
        if (std::none_of(middles.begin(), middles.end(), [m](double o) { return std::abs(o - m) < 5; }))
            middles.push_back(m);
    }
    return int(middles.size());
}

} // namespace

TEST_F(PrintTableTest, EveryPanelLiesBetweenTheTrimMarksTurnedOrNot)
{
    // Every kind with bleed, a different bleed on each side as far as the card dialog lets a kind have them, on
    // paper with room for the marks; each panel's area filled in its colour, an area field 10 mm in from its top left
    // corner. On each printed side the crop marks give the card's trim lines: the panels divide the card between them
    // in equal parts and reach beyond them by the bleed of that side of the sheet, turned pages and panels too; each
    // field lies 10 mm in from its panel's corner, the bottom right one where the panel is printed turned, as the
    // screen shows it from the panel's edge. The sheet's JPEG export shows the outside panels and their fields as the
    // print does. The bleed is added to the paper for every other kind; for the others it lies within the card's
    // format, 5 mm a side, and the panels share the card with its bleed (the print only).
    choosePdfPrinter(300);
    // Cairo lays a fill's edges where they lie, so a coarse picture places them to a fraction of a millimetre.
    constexpr int dpi = 50;
    constexpr QRgb fieldColours[4] = {0xFF804000, 0xFF008080, 0xFFFF8000, 0xFF400080};
    for (int kind = 1; kind <= KartenArtCount; ++kind) {
        // The flush DIN Lang cards are cut at the sheet's edge and have no bleed.
        if (kind == kaA4_DL_KlappHochN || kind == kaA4_DL_KlappQuerN)
            continue;
        const bool added = kind % 2 == 1;
        const QString label = QStringLiteral("trim-kind%1").arg(kind, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(
            (label + (added ? QStringLiteral(", bleed added") : QStringLiteral(", bleed within"))).toStdString());
        LayCard(*this, TKartenArt(kind), false, false);
        runner->Answer = [added](QDialog* Dialog) {
            auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog);
            if (!card)
                return -1;
            card->CPAnschnitte->setChecked(true);
            card->CBAddAnschnitte->setChecked(added);
            card->IILinks->SetValue(5);
            card->IIRechts->SetValue(added ? 2 : 5);
            card->IIOben->SetValue(added ? 4 : 5);
            card->IIUnten->SetValue(added ? 3 : 5);
            card->CBDruckformat->setCurrentIndex(card->CBDruckformat->findData(int(ssDIN_SRA3)));
            card->CBSchnittMFarbe->SetGPColor(0xFF000000);
            return 6;
        };
        form->Action(QStringLiteral("AcLayoutBlatt"))->trigger();
        runner->Answer = nullptr;
        const TLayoutKarte& karte = *form->Karte();
        ASSERT_TRUE(karte.Anschnitte());
        const double bleed[4] = {karte.AnschnLinks() / 10.0, karte.AnschnRechts() / 10.0, karte.AnschnOben() / 10.0,
                                 karte.AnschnUnten() / 10.0};
        std::vector<QRgb> colours;
        for (int t = 0; t < 4; ++t)
            if (hasPanel(TSeitenTyp(t))) {
                TFWKBereich* bereich = karte.GetBereich(TSeitenTyp(t));
                bereich->Fuellung()->SetDoFill(true);
                bereich->Fuellung()->SetBGColor(PanelColours[t]);
                colours.push_back(PanelColours[t]);
                addSquare(TSeitenTyp(t), fieldColours[t], 100, 100, 200);
            }
        const std::vector<QRgb> fieldColoursShown(fieldColours, fieldColours + 4);
        const QString file = printToPdf(label + QStringLiteral(".pdf"));
        const size_t sides = pdftools::pageSizes(file).size();
        ASSERT_GE(sides, 1u);
        // Where the marks put the outside panels of the first card on the front and their fields, and the corner of the
        // outside page's trim lines.
        std::vector<TPanelEdges> outside;
        QPointF outsideCorner(1e9, 1e9);
        for (size_t s = 0; s < sides; ++s) {
            SCOPED_TRACE(s == 0 ? "front" : "back");
            const QImage page = pdftools::rasteriseExact(file, dpi, int(s) + 1);
            ASSERT_FALSE(page.isNull());
            EXPECT_TRUE(fwktest::savePng(page, QStringLiteral("print/%1-%2.png").arg(label).arg(s + 1)));
            const std::vector<std::vector<TPanelEdges>> cards =
                cardsOf(panelEdges(page, printmeasure::Patches(page, colours, dpi, 100), dpi));
            const std::vector<TPanelEdges> fields =
                squaresOf(panelEdges(page, printmeasure::Patches(page, fieldColoursShown, dpi, 100), dpi));
            ASSERT_FALSE(cards.empty());
            for (size_t c = 0; c < cards.size(); ++c) {
                const std::vector<TPanelEdges>& card = cards[c];
                QRectF box;
                for (const TPanelEdges& p : card)
                    box |= p.Mm;
                // The marks stand out from the card 2.5 mm beyond its bleed.
                const std::vector<double> across =
                    marksAlong(file, int(s) + 1, box.top() - 2.5, box.left() - 1, box.right() + 1, true);
                const std::vector<double> down =
                    marksAlong(file, int(s) + 1, box.left() - 2.5, box.top() - 1, box.bottom() + 1, false);
                ASSERT_EQ(across.size(), 2u) << "crop marks above card " << c;
                ASSERT_EQ(down.size(), 2u) << "crop marks left of card " << c;
                const QRectF trim(QPointF(across[0], down[0]), QPointF(across[1], down[1]));
                const int columns = linesOf(card, true), rows = linesOf(card, false);
                // Bleed within the card's format: the panels share the card with its bleed.
                const QRectF shared = added ? trim : trim.adjusted(-bleed[0], -bleed[2], bleed[1], bleed[3]);
                const double cellW = shared.width() / columns, cellH = shared.height() / rows;
                for (const TPanelEdges& p : card) {
                    const int col = std::clamp(int((p.Mm.center().x() - shared.left()) / cellW), 0, columns - 1);
                    const int row = std::clamp(int((p.Mm.center().y() - shared.top()) / cellH), 0, rows - 1);
                    const QRectF cell(shared.left() + col * cellW, shared.top() + row * cellH, cellW, cellH);
                    const QRectF want =
                        !added ? cell
                               : cell.adjusted(col == 0 ? -bleed[0] : 0, row == 0 ? -bleed[2] : 0,
                                               col == columns - 1 ? bleed[1] : 0, row == rows - 1 ? bleed[3] : 0);
                    const int typ = int(std::find(PanelColours, PanelColours + 4, p.Colour) - PanelColours);
                    EXPECT_TRUE(Near(p.Mm, want, 0.2))
                        << "Seite " << typ + 1 << ": expected " << Describe(want).toStdString() << " from the marks "
                        << Describe(trim).toStdString() << ", printed " << Describe(p.Mm).toStdString();
                    // The panel's field, upright or turned.
                    const QRectF upright(want.left() + 10, want.top() + 10, 20, 20);
                    const QRectF turned(want.right() - 30, want.bottom() - 30, 20, 20);
                    const auto field = std::find_if(fields.begin(), fields.end(), [&](const TPanelEdges& F) {
                        return F.Colour == fieldColours[typ] && p.Mm.contains(F.Mm.center());
                    });
                    ASSERT_NE(field, fields.end()) << "the field of Seite " << typ + 1;
                    const bool isTurned = field->Mm.center().y() > want.center().y();
                    const QRectF wantField = isTurned ? turned : upright;
                    EXPECT_TRUE(Near(field->Mm, wantField, 0.2))
                        << "the field of Seite " << typ + 1 << ": expected " << Describe(upright).toStdString()
                        << " or, turned, " << Describe(turned).toStdString() << " from the marks "
                        << Describe(trim).toStdString() << ", printed " << Describe(field->Mm).toStdString();
                    const TFWKBereich* bereich = karte.GetBereich(TSeitenTyp(typ));
                    if (s == 0 && c == 0 && bereich && bereich->AufAussenS()) {
                        outside.push_back({p.Colour, want});
                        outside.push_back({field->Colour, wantField});
                        outsideCorner.setX(std::min(outsideCorner.x(), cell.left()));
                        outsideCorner.setY(std::min(outsideCorner.y(), cell.top()));
                    }
                }
            }
        }

        // The export's picture starts at the layout's trim corner, the outside page's lying where the kind places the
        // page, after the bleed of the pages it lies beside or below; an edge at the picture's border is cut.
        if (!added)
            continue;
        const QImage exported = exportedSheet(label + QStringLiteral(".jpg"));
        ASSERT_FALSE(exported.isNull());
        EXPECT_TRUE(fwktest::savePng(exported, QStringLiteral("print/%1-export.png").arg(label)));
        std::vector<QRgb> outsideColours;
        for (const TPanelEdges& p : outside)
            outsideColours.push_back(p.Colour);
        const std::vector<TPanelEdges> inJpeg = squaresOf(
            panelEdges(exported, printmeasure::Patches(exported, outsideColours, BlattJpegDpi, 100), BlattJpegDpi));
        EXPECT_EQ(inJpeg.size(), outside.size()) << "each outside panel and its field once";
        const double pixel = 25.4 / BlattJpegDpi;
        const QSizeF picture(exported.width() * pixel, exported.height() * pixel);
        for (const TPanelEdges& p : inJpeg) {
            const auto printed = std::find_if(outside.begin(), outside.end(),
                                              [&](const TPanelEdges& o) { return o.Colour == p.Colour; });
            ASSERT_NE(printed, outside.end());
            const TKartenSeite& aussen = *karte.AussenS();
            const QRectF want =
                printed->Mm.translated(QPointF(aussen.Links() / 10, aussen.Oben() / 10) - outsideCorner);
            const auto edge = [&](double Got, double Want, double Border, const char* Name) {
                if (std::abs(Got - Border) > 0.01) {
                    EXPECT_NEAR(Got, Want, 0.2) << "export, " << Name << " edge of " << Describe(p.Mm).toStdString();
                }
            };
            edge(p.Mm.left(), want.left(), 0, "left");
            edge(p.Mm.top(), want.top(), 0, "top");
            edge(p.Mm.right(), want.right(), picture.width(), "right");
            edge(p.Mm.bottom(), want.bottom(), picture.height(), "bottom");
        }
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
