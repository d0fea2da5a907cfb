// The print runs' test harness.
#include "tests/app/print_fixtures.h"

#include "document/fieldbase/feldflaeche.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QPushButton>
#include <QCoreApplication>
#include <QTest>

#include <cstdlib>

namespace apptest {

namespace {

// A channel may be 40 levels off, so the green panel's 192 matches from 152 to 232. Any two panel
// colours differ by more than 80 in some channel, so no pixel counts for two panels.
bool inkNear(QRgb A, QRgb B)
{
    return std::abs(qRed(A) - qRed(B)) <= 40 && std::abs(qGreen(A) - qGreen(B)) <= 40
           && std::abs(qBlue(A) - qBlue(B)) <= 40;
}

} // namespace

int countInk(const QImage& Image, QRgb Colour)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += inkNear(Image.pixel(x, y), Colour) ? 1 : 0;
    return n;
}

// Grows the box by one pixel at a time; pixels at (10, 20) and (12, 25) give a box 3 wide and 6
// high. Without a match the box stays null. A single stray pixel of the colour widens it.
QRect inkBoxOf(const QImage& Image, QRgb Colour)
{
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (inkNear(Image.pixel(x, y), Colour))
                box |= QRect(x, y, 1, 1);
    return box;
}

void PrintWindowTest::SetUp()
{
    MainWindowTest::SetUp();
    useFakePrinters();
}

// The base fixture goes first, so the program's printer is still there while the window is taken
// down.
void PrintWindowTest::TearDown()
{
    MainWindowTest::TearDown();
    OrvPrinters::SetProgramPrinter(nullptr);
}

void PrintWindowTest::useFakePrinters(const QString& Selected)
{
    fakeprinter::TFakeQueue laser = fakeprinter::Queue(QStringLiteral("Laser"));
    fakeprinter::TFakeQueue tinte = fakeprinter::Queue(QStringLiteral("Tinte"));
    for (fakeprinter::TFakeQueue* q : {&laser, &tinte})
        q->DpiX = q->DpiY = 254;
    tinte.Copies = false;
    // The braces copy both queues, so their settings have to be complete before this line.
    fakeprinter::TFakePrinter p = fakeprinter::MakePrinter({laser, tinte}, Selected);
    backend = p.Backend;
    // The unit is set while p still holds the printer; the next line moves it away.
    p.Printer->SetScaling(cscMM10);
    OrvPrinters::SetProgramPrinter(std::move(p.Printer));
}

void PrintWindowTest::usePdfPrinter()
{
    // Left in device pixels, as a new printer is: the window and the print runs set up its unit themselves.
    auto printer = std::make_unique<TPrinter>();
    printer->SetPrinterName(TPrinter::PdfPrinterName());
    OrvPrinters::SetProgramPrinter(std::move(printer));
    // The fake printer has been replaced, so its backend must not be reached through this pointer
    // any more.
    backend = nullptr;
}

void PrintWindowTest::setResolution(int Dpi)
{
    TPrinter& printer = *OrvPrinters::Printer();
    QString device, driver, port;
    TDevMode dm;
    // Reads the current settings first, so that only the resolution changes when they are handed
    // back.
    printer.GetPrinter(device, driver, port, dm);
    dm.PrintQuality = Dpi;
    printer.SetPrinter(device, driver, port, &dm);
    printer.ApplyDevMode();
}

void PrintWindowTest::withKind(const QString& Action, TKartenArt Kind, int Answer)
{
    // One callback answers both dialogs. The click on the card dialog's button can bring up the
    // question, which then comes back into this callback while the click is still running, and
    // gets Answer. Any other dialog gets -1.
    runner->Answer = [Kind, Answer](QDialog* Dialog) {
        if (qobject_cast<TExtDlgWindow*>(Dialog))
            return Answer;
        auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog);
        if (!card)
            return -1;
        // Looks the kind up by the value stored with the entry, not by its position in the list.
        card->CBKartenArt->setCurrentIndex(card->CBKartenArt->findData(int(Kind)));
        QTest::mouseClick(card->BtnUebernehmen, Qt::LeftButton);
        return card->result();
    };
    form->Action(Action)->trigger();
    // Taken away again so that dialogs opened later in the test don't get this answer.
    runner->Answer = nullptr;
}

void PrintWindowTest::changeKind(TKartenArt Kind)
{
    withKind(QStringLiteral("AcLayoutBlatt"), Kind, mrYes);
}

void PrintWindowTest::newCard(TKartenArt Kind)
{
    // The window is made on the first call only; later calls put a new card into the same window.
    if (!form) {
        makeForm();
        start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
    }
    LayoutModified = false;
    // A fresh card: edits of the last one's list that no file holds go without the question.
    GetSeriendruckInfo().MustSave = false;
    runner->Kind = Kind;
    form->AcDateiNeuExecute();
    // Page types 0 to 3 index PanelColours directly. Without hasPanel, a type that falls back on
    // another's area would put a second square over that area's own.
    for (int t = 0; t < 4; ++t)
        if (hasPanel(TSeitenTyp(t)))
            addSquare(TSeitenTyp(t), PanelColours[t]);
    // The squares are the harness's own edits, so the flag is cleared again, and the logged titles
    // and texts are emptied to leave only what the test itself causes.
    LayoutModified = false;
    runner->Titles.clear();
    runner->Texts.clear();
}

void PrintWindowTest::paintWindow()
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->repaint();
    QCoreApplication::processEvents();
}

// GetBereich may return the area of another page type, so the area's own type has to match the one
// asked for.
bool PrintWindowTest::hasPanel(TSeitenTyp Typ) const
{
    const TFWKBereich* bereich = form->Karte()->GetBereich(Typ);
    return bereich && bereich->SeitenTyp() == Typ;
}

void PrintWindowTest::addSquare(TSeitenTyp Typ, QRgb Colour, float X, float Y, float Size)
{
    TFWKBereich* bereich = form->Karte()->GetBereich(Typ);
    ASSERT_NE(bereich, nullptr);
    auto* feld = new TFeldFlaeche(bereich, form->LWPreview->Preview(), 0, 0);
    // Position and size are set before EndChanging, and the field joins the list and its layer
    // only once it is complete.
    feld->SetPosX(X);
    feld->SetPosY(Y);
    feld->SetWidth(Size);
    feld->SetHeight(Size);
    feld->EndChanging();
    feld->SetIstNeu(false);
    feld->InnerFill()->SetBGColor(Colour);
    form->FelderList()->Add(feld);
    form->FelderList()->AddToLayer(feld);
}

} // namespace apptest
