// Tests of print runs into a PDF file as a reader sees it (pdfinfo, pdftoppm): pages, sides, copies, and a card
// printed as the screen shows it.
#include "tests/app/print_fixtures.h"
#include "tests/app/print_measure.h"

#include "app/fwkpainter.h"
#include "app/layoutpreview.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "document/painter/painter.h"
#include "drawing/mygraphics.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/picture/feldbild.h"
#include "fields/text/feldtext.h"
#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printui/dlgmengendruck.h"
#include "printui/layoutwindow.h"
#include "tests/common/test_support.h"
#include "tests/platform/pdf_tools.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLineF>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace apptest;

namespace {

// Adds a PDF printer to the window fixture. A test lays out a card with newCard and place, in
// tenths of a millimetre, prints it through printTo, which triggers the real print command, and
// reads the file back with pdftools. screenPage supplies the counterpart painted by the workspace,
// at a scale that matches a page rasterised at 254 dpi.
struct PrintPdfTest : PrintWindowTest {
    void SetUp() override
    {
        PrintWindowTest::SetUp();
        usePdfPrinter();
    }
    // Prints with the print button into File; answers the page sizes.
    std::vector<QSizeF> printTo(const QString& File)
    {
        // The runner gives File to the save dialog as the name chosen. It is cleared after the run
        // because an empty name counts as a cancelled dialog, so a later print in the same test
        // cannot write over this file unnoticed.
        runner->File = File;
        form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        runner->File.clear();
        return pdftools::pageSizes(File);
    }
    // The workspace painter's page at one pixel per layout unit, without grid, marks and hatching.
    QImage screenPage()
    {
        // AktGitter must exist by now, so a card has to be laid out first. The grid stays hidden
        // after the call.
        AktGitter->Sichtbar = false;
        // A4 is 210 by 297 mm, which makes 2100 by 2970 layout units of a tenth of a millimetre.
        QImage screen(2100, 2970, QImage::Format_ARGB32_Premultiplied);
        // A QImage made from a size holds undefined pixels; the white stands for the paper.
        screen.fill(Qt::white);
        // Print mode holds until the end of the function, so the painting below runs under the
        // same mode as a print run.
        const TPaintModeGuard printing(true);
        ViewSwitches.MarkInnere = ViewSwitches.MarkDruBereich = ViewSwitches.Anschnitte = false;
        TMyGraphics g(&screen, false, true);
        static_cast<TFWKPainter*>(Painter)->PaintWorkSpace(g);
        return screen.convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

// The save dialog of a PDF print proposes the layout's name in the last layout folder; a layout never saved gets
// a name of its own, not that of the folder.
TEST_F(PrintPdfTest, TheFileDialogProposesTheLayoutsName)
{
    newCard(kaA4_A4_Hochformat);
    struct Case {
        QString layout;
        QString proposed;
    } const cases[] = {{QString(), QStringLiteral("Ohne Namen.pdf")},
                       {QStringLiteral("Gruss"), QStringLiteral("Gruss.pdf")}};
    for (const Case& c : cases) {
        LayoutName = c.layout;
        QString shownName, shownFolder;
        // Answers the dialogs of the print run. -1 passes on a dialog of another kind; the file
        // dialog is read and then rejected, so neither case writes a file.
        runner->Answer = [&](QDialog* Dialog) {
            auto* files = qobject_cast<QFileDialog*>(Dialog);
            if (!files)
                return -1;
            files->show();
            // fileNameEdit is the object name of the name field in Qt's own dialog. Without such a
            // child shownName stays empty and the comparison below fails.
            if (const auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                shownName = edit->text();
            shownFolder = files->directory().absolutePath();
            return int(QDialog::Rejected);
        };
        form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
        // The lambda refers to shownName and shownFolder, which end with this turn of the loop, so
        // it must not stay installed beyond it.
        runner->Answer = nullptr;
        EXPECT_EQ(shownName, c.proposed) << c.layout.toStdString();
        // absolutePath ends without a slash while LastLayoutDir ends with one, hence the added
        // character.
        EXPECT_EQ(shownFolder + QLatin1Char('/'), LastLayoutDir) << c.layout.toStdString();
    }
}

TEST_F(PrintPdfTest, AnA4CardAsTheScreenShowsIt)
{
    newCard(kaA4_A4_Hochformat);
    TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    auto* text = place(new TFeldText(front, form->LWPreview->Preview(), 0, 0), 200, 400, 1200, 300);
    text->SetFixText(QStringLiteral("Herzlichen Glückwunsch"));
    text->SetUseParentFont(false);
    text->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    text->DefinedFontInfo()->SetSize(28);
    QImage picture(300, 200, QImage::Format_RGB32);
    // Red grows from 0 at the left to 254 at the right, green from 0 at the top to 253 at the
    // bottom. A picture printed mirrored, turned or with its channels swapped therefore differs
    // from the screen almost everywhere. The field of 900 by 600 keeps the 3:2 shape of the 300 by
    // 200 pixels.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 200, 128));
    place(new TFeldBild(picture, front, form->LWPreview->Preview(), 0, 0), 300, 1000, 900, 600);
    auto* form1 = place(new TFeldForm(front, form->LWPreview->Preview(), 0, 0), 1300, 1800, 500, 500);
    form1->InnerFill()->SetBGColor(0xFF2060C0);
    LayoutName = QStringLiteral("Gruss");

    const QString file = path(QStringLiteral("karte.pdf"));
    const std::vector<QSizeF> pages = printTo(file);
    ASSERT_EQ(pages.size(), 1u) << "pdfinfo (poppler-utils) missing, or no file";
    // A4 in points of 1/72 inch: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 = 841.89.
    EXPECT_NEAR(pages[0].width(), 595.28, 0.5);
    EXPECT_NEAR(pages[0].height(), 841.89, 0.5);
    EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Drucken in PDF-Datei")));
    // That title belongs to the question to turn the sheet, which a card printed on one side has
    // no use for.
    EXPECT_FALSE(runner->Titles.contains(QStringLiteral("Drucker-Information:")));
    // pdftoppm rounds the page up to whole pixels.
    const QImage printed = pdftools::rasterise(file, 254).copy(0, 0, 2100, 2970);
    // At 254 dpi one pixel is a tenth of a millimetre, so the page has the size and scale of
    // screenPage and the two can be compared pixel by pixel. A copy of a null image is null too,
    // so a failed rasterisation ends the test here.
    ASSERT_FALSE(printed.isNull());
    EXPECT_TRUE(fwktest::savePng(pdftools::rasterise(file, 100), QStringLiteral("print-kind01.png")));

    // screenPage uses the grid without checking it.
    ASSERT_NE(AktGitter, nullptr);
    const QImage screen = screenPage();
    QImage diff(screen.size(), QImage::Format_RGB32);
    double sum[3] = {0, 0, 0};
    qint64 within = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb a = screen.pixel(x, y), b = printed.pixel(x, y);
            const int dr = std::abs(qRed(a) - qRed(b)), dg = std::abs(qGreen(a) - qGreen(b)),
                      db = std::abs(qBlue(a) - qBlue(b));
            sum[0] += dr;
            sum[1] += dg;
            sum[2] += db;
            // A pixel agrees when its largest channel difference is at most 24: differences of 10,
            // 24 and 3 count, 25, 0 and 0 do not.
            within += std::max({dr, dg, db}) <= 24 ? 1 : 0;
            // The picture for the eye: white where both agree, darker with four times the
            // difference. A difference of 24 leaves 159, and from 64 upwards the channel is 0.
            diff.setPixel(x, y,
                          qRgb(255 - std::min(255, dr * 4), 255 - std::min(255, dg * 4), 255 - std::min(255, db * 4)));
        }
    const double n = double(screen.width()) * screen.height();
    EXPECT_TRUE(fwktest::savePng(diff.scaled(827, 1169, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                 QStringLiteral("print-vs-screen-diff.png")));
    // Two limits that catch different faults: the mean per channel finds a slight change of colour
    // over the whole page, the share of agreeing pixels finds a strong one in a small place. Of
    // the 6,237,000 pixels 62,370 may differ, which leaves room for smoothed edges but not for a
    // missing picture of 900 by 600.
    for (double s : sum)
        EXPECT_LE(s / n, 3.0);
    EXPECT_GE(double(within) / n, 0.99);
    // Two pages that both lack the shape would agree with each other, so its colour is counted as
    // well. The field covers at most 500 * 500 = 250,000 pixels.
    ASSERT_GT(countInk(printed, 0xFF2060C0), 100000) << "the shape is printed";
}

// A layout whose order of making and order of stacking disagree: a red area made first and brought to the front
// over a picture grouped later; a frame over the group's other picture; an area on a layer that is not printed. The
// sheet's export shows, at every point where they overlap, what the printed page shows; so do the card picture and
// the layout file's preview.
TEST_F(PrintPdfTest, EveryOutputStacksTheFieldsAsThePrintedPage)
{
    newCard(kaA4_A4_Hochformat);
    TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    TPreviewBasis* view = form->LWPreview->Preview();
    const auto area = [&](QRgb Colour, const QRectF& R) {
        auto* feld = place(new TFeldFlaeche(front, view, 0, 0), R.x(), R.y(), R.width(), R.height());
        feld->InnerFill()->SetBGColor(Colour);
        return feld;
    };
    const auto picture = [&](QColor Colour, const QRectF& R) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Colour);
        return place(new TFeldBild(image, front, view, 0, 0), R.x(), R.y(), R.width(), R.height());
    };
    constexpr QRgb Rot = 0xFFE00000, Tuerkis = 0xFF00B0B0;
    // Red and blue share the square from 600 to 900 both ways, with its middle at (750, 750).
    // Green and the frame share x 500 to 1400, y 1800 to 2000. The hidden area reaches over parts
    // of red and of blue, so it would show if an output painted its layer.
    const QRectF redRect(300, 300, 600, 600), blueRect(600, 600, 600, 600), greenRect(500, 1500, 900, 500),
        frameRect(300, 1800, 1300, 600), hiddenRect(700, 200, 500, 500);
    TFeldBasis* red = area(Rot, redRect);
    TFeldBasis* blue = picture(QColor(30, 90, 220), blueRect);
    TFeldBasis* green = picture(QColor(40, 170, 60), greenRect);
    TFeldBasis* frame =
        place(new TFeldRahmen(front, view, 0, 0), frameRect.x(), frameRect.y(), frameRect.width(), frameRect.height());
    form->ChangeFeld(blue, true, true, false);
    // The false as second argument adds green to the selection of blue, so the group command takes
    // both pictures. The true for red further down selects red alone before it is brought to the
    // front.
    form->ChangeFeld(green, false, true, false);
    form->Action(QStringLiteral("AcGruppeGruppiert"))->trigger();
    TFeldBasis* group = AktFeld;
    ASSERT_TRUE(group && group->FeldType() == ftGruppe);
    form->ChangeFeld(red, true, true, false);
    form->Action(QStringLiteral("AcAnordnenVorne"))->trigger();
    TLayers* layers = static_cast<TLayoutSeite*>(front->Seite())->Layers();
    TLayer* standard = layers->AktLayer();
    // Made after both, the group comes last by ID; in the stacking the area and the frame lie above it.
    ASSERT_GT(group->ID(), red->ID());
    ASSERT_GT(group->ID(), frame->ID());
    // A higher index in the layer lies further up. These checks make sure that the two orders
    // really disagree; if they agreed, an output that stacks by ID would pass unnoticed.
    ASSERT_GT(standard->IndexOfFeld(red), standard->IndexOfFeld(group));
    ASSERT_GT(standard->IndexOfFeld(frame), standard->IndexOfFeld(group));
    TLayer* notPrinted = layers->AddNewLayer();
    notPrinted->SetDruckbar(false);
    // The area lands on the layer active when it is made, so the layer is switched before the call
    // and back after it.
    layers->ActivateLayer(notPrinted);
    area(Tuerkis, hiddenRect);
    layers->ActivateLayer(standard);
    LayoutName = QStringLiteral("Stapel");
    // Saved before the outputs are made: the preview is read from this file at the end, and the
    // two picture exports write stapel.jpg beside it although the runner has no file name for them
    // any more.
    runner->File = path(QStringLiteral("stapel.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();

    const QString file = path(QStringLiteral("stapel.pdf"));
    ASSERT_EQ(printTo(file).size(), 1u);
    const QImage printed = pdftools::rasterise(file, 150).convertToFormat(QImage::Format_RGB32);
    form->Action(QStringLiteral("MIDateiBlattExport"))->trigger();
    // Has to be loaded before the card picture is exported, because that is read from the same
    // file name.
    const QImage sheet = QImage(path(QStringLiteral("stapel.jpg"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(printed.isNull());
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(fwktest::savePng(printed, QStringLiteral("stacking-printed-150dpi.png")));
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("stacking-sheet-export.png")));
    // From tenths of a millimetre to pixels at 150 dpi, the scale of both pictures. The corners of
    // a QRect belong to it, hence the - 1: 600 to 900 becomes 354 to 530, with 442 as the middle.
    const auto px = [](const QRectF& R) {
        const auto at = [](double v) { return int(std::lround(v / 254 * 150)); };
        return QRect(QPoint(at(R.left()), at(R.top())), QPoint(at(R.right()) - 1, at(R.bottom()) - 1));
    };
    // The printed page as the screen shows it: the area over the picture, the frame's top over the other picture,
    // nothing of the layer that is not printed.
    const QPoint overlap = px(redRect & blueRect).center();
    // The red area gives close to 0 here. The blue picture on top would give |30 - 224| + 90 =
    // 284.
    EXPECT_LE(std::abs(qRed(printed.pixel(overlap)) - 0xE0) + qGreen(printed.pixel(overlap)), 40);
    EXPECT_EQ(countInk(printed, Tuerkis), 0);
    struct TOverlap {
        const char* Name;
        QRectF Rect;
    };
    for (const TOverlap& o :
         {TOverlap{"area over picture", redRect & blueRect}, TOverlap{"frame over picture", frameRect & greenRect},
          TOverlap{"layer not printed", hiddenRect}}) {
        EXPECT_EQ(printmeasure::BlocksApart(printed, sheet, px(o.Rect)), 0) << o.Name;
    }

    // The card picture and the stored preview stack the same way, at their own scales.
    form->Action(QStringLiteral("MIDateiJPEG"))->trigger();
    const QImage card = QImage(path(QStringLiteral("stapel.jpg"))).convertToFormat(QImage::Format_RGB32);
    const QImage preview = ReadLayoutPreviewImage(path(QStringLiteral("stapel.fwl")));
    // The last number is the pixels per layout unit of each output. The middle of the overlap,
    // (750, 750), is looked up at (188, 188) in the card picture and at (375, 375) in the preview.
    const std::tuple<const char*, QImage, double> outputs[] = {{"card picture", card, 0.25}, {"preview", preview, 0.5}};
    for (const auto& [name, image, scale] : outputs) {
        ASSERT_FALSE(image.isNull()) << name;
        const QPointF c = (redRect & blueRect).center() * scale;
        const QRgb p = image.pixel(c.toPoint());
        EXPECT_LE(std::abs(qRed(p) - 0xE0) + qGreen(p), 48) << name;
        EXPECT_EQ(countInk(image, Tuerkis), 0) << name;
    }
}

// Text in its font's colour reaches the file as text in the embedded font, where the screen shows it; text with an
// effect still prints its outlines.
TEST_F(PrintPdfTest, PlainTextPrintsAsTextInItsFontWhereTheScreenShowsIt)
{
    newCard(kaA4_A4_Hochformat);
    TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    const QString words = QStringLiteral("Einladung zum Sommerfest im Garten mit Musik und Kerzenlicht, "
                                         "wir freuen uns auf einen schönen Abend mit euch allen");
    auto* plain = place(new TFeldText(front, form->LWPreview->Preview(), 0, 0), 200, 300, 1500, 600);
    plain->SetFixText(words);
    plain->InnerFill()->SetDoFill(false);
    plain->SetUseParentFont(false);
    plain->DefinedFontInfo()->SetName(QStringLiteral("Liberation Serif"));
    plain->DefinedFontInfo()->SetSize(22);
    plain->DefinedFontInfo()->SetColor(0xFF802020);
    auto* shadowed = place(new TFeldText(front, form->LWPreview->Preview(), 0, 0), 200, 1500, 1500, 300);
    shadowed->SetFixText(QStringLiteral("Schatten"));
    shadowed->InnerFill()->SetDoFill(false);
    shadowed->SetUseParentFont(false);
    // A family other than that of the plain text, so that the font list of the file tells which of
    // the two texts was embedded.
    shadowed->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    shadowed->DefinedFontInfo()->SetSize(28);
    shadowed->SchriftInfo()->FTextEffekt = teSchatten;
    LayoutName = QStringLiteral("Text");

    const QString file = path(QStringLiteral("text.pdf"));
    ASSERT_EQ(printTo(file).size(), 1u);
    const auto fonts = pdftools::run(QStringLiteral("pdffonts"), {file});
    ASSERT_TRUE(fonts);
    // An embedded subset is listed with a prefix before its name, so the name is searched for
    // within the output.
    EXPECT_TRUE(fonts->contains("LiberationSerif")) << fonts->constData();
    EXPECT_FALSE(fonts->contains("LiberationSans")) << "the shadowed text prints as outlines";
    const auto text = pdftools::run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text);
    // The long text wraps inside its field; simplified turns the line breaks into single spaces,
    // so a phrase broken across two lines is still found.
    const QString extracted = QString::fromUtf8(*text).simplified();
    EXPECT_TRUE(extracted.contains(QStringLiteral("Einladung zum Sommerfest"))) << extracted.toStdString();
    EXPECT_TRUE(extracted.contains(QStringLiteral("schönen Abend"))) << extracted.toStdString();

    // Rasterised at one pixel per layout unit, both texts stand where the screen shows them, in their colours.
    const QImage printed = pdftools::rasterise(file, 254).copy(0, 0, 2100, 2970);
    ASSERT_FALSE(printed.isNull());
    const QImage screen = screenPage();
    EXPECT_TRUE(fwktest::savePng(
        printed.copy(150, 250, 1600, 1600).scaled(800, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation),
        QStringLiteral("print-plain-text.png")));
    // The first area is the plain field itself. The second is the shadowed field widened by 50 on
    // all sides, so that a shadow falling outside the field is measured too.
    for (const QRect& area : {QRect(200, 300, 1500, 600), QRect(150, 1450, 1600, 400)}) {
        SCOPED_TRACE(area.y());
        QRect inkScreen, inkPrinted;
        double sumScreen = 0, sumPrinted = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                // Darkness, 0 for white and 255 for black. The dark red of the plain text has a
                // grey value of 65 and so a darkness of 190, well above the 128 that counts as ink
                // for the bounding boxes.
                const int a = 255 - qGray(screen.pixel(x, y)), b = 255 - qGray(printed.pixel(x, y));
                sumScreen += a;
                sumPrinted += b;
                if (a > 128)
                    inkScreen |= QRect(x, y, 1, 1);
                if (b > 128)
                    inkPrinted |= QRect(x, y, 1, 1);
            }
        // Guards the comparison below: with no text on the screen a tolerance of 4 percent would
        // mean nothing.
        ASSERT_GT(sumScreen, 100000);
        EXPECT_NEAR(sumPrinted, sumScreen, 0.04 * sumScreen);
        // The edges of the ink may differ by one pixel, a tenth of a millimetre. Together with the
        // sums this finds text that is moved or broken into other lines as well as text that is
        // too thin or too heavy.
        EXPECT_LE(std::abs(inkScreen.left() - inkPrinted.left()), 1);
        EXPECT_LE(std::abs(inkScreen.right() - inkPrinted.right()), 1);
        EXPECT_LE(std::abs(inkScreen.top() - inkPrinted.top()), 1);
        EXPECT_LE(std::abs(inkScreen.bottom() - inkPrinted.bottom()), 1);
    }
    EXPECT_GT(countInk(printed.copy(200, 300, 1500, 600), 0xFF802020), 2000) << "the plain text in its colour";
}

namespace {

// The letters of black text in a picture: the middle of each patch of dark pixels touching each other, and the
// pixels of the patch.
struct TLetter {
    QPointF Middle;
    std::vector<QPoint> Pixels;
};

// Scans row by row and fills outward from each dark pixel not yet seen, so letters come in the
// order of their topmost pixels, not in reading order. Letters that touch come back as one. A null
// picture gives an empty list.
std::vector<TLetter> lettersOf(const QImage& Picture)
{
    std::vector<TLetter> letters;
    std::vector<uint8_t> seen(size_t(Picture.width()) * Picture.height());
    const auto dark = [&](int X, int Y) { return qGray(Picture.pixel(X, Y)) < 128; };
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x) {
            if (seen[size_t(y) * Picture.width() + x] || !dark(x, y))
                continue;
            TLetter letter;
            // An explicit stack instead of recursion, since a letter at 600 dpi can have thousands
            // of pixels.
            std::vector<QPoint> open{QPoint(x, y)};
            seen[size_t(y) * Picture.width() + x] = 1;
            QPointF sum;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                letter.Pixels.push_back(p);
                sum += QPointF(p);
                // Neighbours share a side; patches that meet just at a corner stay apart.
                for (const QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
                    if (Picture.rect().contains(n) && !seen[size_t(n.y()) * Picture.width() + n.x()]
                        && dark(n.x(), n.y())) {
                        // Marked when pushed, not when popped, so a pixel reached from several
                        // neighbours enters the stack once and is counted once in the sum.
                        seen[size_t(n.y()) * Picture.width() + n.x()] = 1;
                        open.push_back(n);
                    }
            }
            // The starting pixel is in the list, so the size is never zero.
            letter.Middle = sum / double(letter.Pixels.size());
            // The dots of i leave small patches; the letters are far larger.
            if (letter.Pixels.size() > 200)
                letters.push_back(std::move(letter));
        }
    return letters;
}

} // namespace

TEST_F(PrintPdfTest, CircleTextTakesTheRoomOfTheSameTextWrittenStraight)
{
    // "im Halbkreis oben" beside the same text written straight, Arial 10 pt, printed at 600 dpi: the first and
    // last letter lie as far apart along the text's baseline circle as written straight, and along the circle
    // through their middles, which runs outside it, a little further.
    newCard(kaA4_A4_Hochformat);
    setResolution(600);
    TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    const QString words = QStringLiteral("Herzlichen Glueckwunsch zum Geburtstag");
    const auto text = [&](float X, float Y, float W, float H) {
        auto* feld = place(new TFeldText(front, form->LWPreview->Preview(), 0, 0), X, Y, W, H);
        feld->SetFixText(words);
        feld->InnerFill()->SetDoFill(false);
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Arial"));
        feld->DefinedFontInfo()->SetSize(10);
        return feld;
    };
    text(200, 200, 1700, 200);
    TFeldText* circle = text(300, 600, 1500, 1500);
    circle->TextInfo()->SetTextRichtung(trKreisfoermig);
    circle->TextInfo()->SetKreisTextArt(ktaHalbOben);
    circle->ResetTextChars();
    const QString file = path(QStringLiteral("kreis.pdf"));
    ASSERT_EQ(printTo(file).size(), 1u);

    constexpr int dpi = 600;
    const auto px = [](double Tenths) { return int(std::lround(Tenths / 254 * dpi)); };
    const QImage straightPicture = pdftools::rasteriseArea(file, dpi, 1, QRect(px(200), px(200), px(1700), px(200)));
    // The upper half of the field, where the half circle of text runs. Field and picture share
    // their top left corner.
    const QImage circlePicture = pdftools::rasteriseArea(file, dpi, 1, QRect(px(300), px(600), px(1500), px(750)));
    ASSERT_FALSE(straightPicture.isNull() || circlePicture.isNull());
    EXPECT_TRUE(
        fwktest::savePng(circlePicture.scaled(circlePicture.size() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                         QStringLiteral("print-circle-text.png")));
    const std::vector<TLetter> straight = lettersOf(straightPicture);
    const std::vector<TLetter> round = lettersOf(circlePicture);
    // The words have 35 letters, and the dot of the i is dropped as too small. The limit leaves
    // room for a few that touch.
    ASSERT_GE(straight.size(), 30u);
    ASSERT_EQ(round.size(), straight.size()) << "the same letters";
    // Found by position, because lettersOf does not return the letters from left to right.
    const auto [left, right] = std::minmax_element(
        straight.begin(), straight.end(), [](const auto& A, const auto& B) { return A.Middle.x() < B.Middle.x(); });
    const double written = right->Middle.x() - left->Middle.x();
    // Angles about the circle's middle, the middle of the field, from the left (the text runs clockwise).
    const QPointF centre(px(1500) / 2.0, px(1500) / 2.0);
    // 0 at the left, pi / 2 at the top, pi at the right. The picture ends at the height of the
    // centre, so the angles cannot jump from pi to -pi and the smallest and largest are the first
    // and last letter.
    const auto angle = [&](const QPointF& P) { return std::atan2(centre.y() - P.y(), centre.x() - P.x()); };
    const auto [first, last] = std::minmax_element(
        round.begin(), round.end(), [&](const auto& A, const auto& B) { return angle(A.Middle) < angle(B.Middle); });
    const double turn = angle(last->Middle) - angle(first->Middle);
    // The mean radius of the two middles, for the circle that runs through the letters at about
    // half their height.
    const double middles = (QLineF(centre, first->Middle).length() + QLineF(centre, last->Middle).length()) / 2;
    // The first letter, H, stands with its feet on the baseline: its pixels nearest the middle.
    double baseline = 1e9;
    for (const QPoint& p : first->Pixels)
        baseline = std::min(baseline, QLineF(centre, QPointF(p) + QPointF(0.5, 0.5)).length());
    // An angle in radians times a radius is the length of the arc: a turn of 2 at a radius of 1000
    // pixels is 2000 pixels, to be held against the straight distance between the same two
    // letters.
    EXPECT_NEAR(turn * baseline / written, 1.0, 0.02) << "along the baseline";
    EXPECT_GT(turn * middles / written, 1.0) << "through the letters' middles";
    EXPECT_LT(turn * middles / written, 1.10) << "through the letters' middles";
}

TEST_F(PrintPdfTest, AFoldedCardInOneFileFrontThenInside)
{
    newCard(kaA4_A5_KlappHoch);
    LayoutName = QStringLiteral("Klappkarte");
    const QString file = path(QStringLiteral("klapp.pdf"));
    const std::vector<QSizeF> pages = printTo(file);
    ASSERT_EQ(pages.size(), 2u);
    for (const QSizeF& page : pages) {
        // A4 lying on its side, so the long edge comes first.
        EXPECT_NEAR(page.width(), 841.89, 0.5);
        EXPECT_NEAR(page.height(), 595.28, 0.5);
    }
    const QImage front = pdftools::rasterise(file, 100, 1);
    const QImage back = pdftools::rasterise(file, 100, 2);
    // A panel's square of 100 by 100 units is about 39 by 39 pixels at 100 dpi, some 1550 in all,
    // so 1000 allows for blurred edges. The index into PanelColours is the number of the Seite
    // less one.
    EXPECT_GT(countInk(front, PanelColours[0]), 1000);
    EXPECT_GT(countInk(front, PanelColours[3]), 1000);
    EXPECT_EQ(countInk(front, PanelColours[1]), 0);
    EXPECT_GT(countInk(back, PanelColours[1]), 1000) << "Seite 2 on page 2";
    EXPECT_GT(countInk(back, PanelColours[2]), 1000) << "Seite 3 on page 2";
    EXPECT_TRUE(fwktest::savePng(front, QStringLiteral("print-kind04-front.png")));
    EXPECT_TRUE(fwktest::savePng(back, QStringLiteral("print-kind04-back.png")));

    // Three collated copies: six pages in one file.
    runner->Answer = [](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgMengenDruck*>(Dialog);
        if (!dialog)
            return -1;
        dialog->IIKopien->SetValue(3);
        dialog->RBSortiert->setChecked(true);
        return int(mrOk);
    };
    const QString copies = path(QStringLiteral("dreimal.pdf"));
    runner->File = copies;
    form->Action(QStringLiteral("AcDateiMengenDruck"))->trigger();
    // Three copies of an outside and an inside page.
    EXPECT_EQ(pdftools::pageSizes(copies).size(), 6u);
    // Cancelling the file name prints nothing.
    runner->Answer = nullptr;
    runner->File.clear();
    // The first print of this test left the file there; without removing it the check below could
    // not tell a cancelled print from a finished one.
    QFile::remove(file);
    form->Action(QStringLiteral("AcDateiDrucken"))->trigger();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PrintPdfTest, TwoCardsOnASheetAndEdgeLines)
{
    newCard(kaA4_A5_Hochformat);
    const QString twice = path(QStringLiteral("zweimal.pdf"));
    const std::vector<QSizeF> pages = printTo(twice);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width(), 841.89, 0.5);
    const QImage sheet = pdftools::rasterise(twice, 100);
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("print-kind19.png")));
    // The sheet is about 1170 pixels wide, so the halves meet near 585. The second card's square
    // starts at 1585 units, about pixel 624, and falls wholly into the right half.
    const int half = sheet.width() / 2;
    EXPECT_GT(countInk(sheet.copy(0, 0, half, sheet.height()), PanelColours[0]), 1000);
    EXPECT_GT(countInk(sheet.copy(half, 0, half, sheet.height()), PanelColours[0]), 1000);

    newCard(kaA4_DL_KlappHochN);
    const QString dl = path(QStringLiteral("dl.pdf"));
    ASSERT_EQ(printTo(dl).size(), 2u);
    // Page 2 is the back. At 254 dpi a pixel position is a layout position, so the edge line can
    // be looked up directly.
    const QImage back = pdftools::rasterise(dl, 254, 2);
    EXPECT_TRUE(fwktest::savePng(pdftools::rasterise(dl, 100, 2), QStringLiteral("print-kind13-back.png")));
    int grey = 0;
    // The card is two panels of 990 units wide and lies flush left, so its right edge is at 1980.
    // Every tenth row gives about 210 samples; the line is dashed, so a good part of them fall
    // into gaps and more than 50 hits suffice.
    for (int y = 0; y < back.height(); y += 10)
        grey += std::abs(qGray(back.pixel(1980, y)) - 0x80) < 40 ? 1 : 0;
    EXPECT_GT(grey, 50) << "the dashed edge line at the card's right edge";
}

TEST_F(PrintPdfTest, AFailedRunLeavesNoFile)
{
    newCard(kaA4_A5_KlappHoch);
    const QString file = path(QStringLiteral("kaputt.pdf"));
    // A painting failure: a field that throws while printing.
    struct TFailingFeld : TFeldFlaeche {
        using TFeldFlaeche::TFeldFlaeche;
        void Paint(TMyGraphics&) override { throw EPrinter(QStringLiteral("Papierstau")); }
    };
    // Placed on the inside, which is printed second, so the run fails after the outside page has
    // already been painted.
    place(new TFailingFeld(form->Karte()->GetBereich(stSeite2), form->LWPreview->Preview(), 0, 0), 500, 500, 50, 50);
    printTo(file);
    // The page already painted must not survive as half a file, the printer must be free for the
    // next job, and the user must be told.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(OrvPrinters::Printer()->Printing());
    EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Fehler bei Zugriff auf Drucker!")));
}
