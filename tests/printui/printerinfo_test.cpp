// Tests of the printer information dialog on fake printers, the printer warning's service and the paper list.
#include "printui/printerinfo.h"

#include "foundation/messages.h"
#include "foundation/services.h"
#include "printui/papercombo.h"
#include "printui/printersetup.h"
#include "printui/printerservice.h"
#include "tests/platform/fake_printer.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/modalresults.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

using namespace fakeprinter;

namespace {

// The 600-dpi A4 printer: printable 203 × 290 mm, borders 100 px left and 118 px top.
TFakeQueue laser()
{
    // All four borders differ, so a side mixed up by the dialog changes at least one of the
    // expected texts.
    TFakeQueue q = Queue(QStringLiteral("Laser"));
    q.BorderLeft = 100;
    q.BorderTop = 118;
    q.BorderRight = 66;
    q.BorderBottom = 48;
    return q;
}

// Differs from laser() in resolution, rotation and technology, so texts left over from the first
// printer are noticed after a switch. Opposite borders are equal here, so this queue shows a
// mix-up of the axes but not of two opposite sides.
TFakeQueue ink()
{
    TFakeQueue q = Queue(QStringLiteral("Tinte"));
    q.DpiX = q.DpiY = 300;
    q.BorderLeft = q.BorderRight = 36;
    q.BorderTop = q.BorderBottom = 60;
    q.Rotation = 270;
    q.Technology = 5;
    return q;
}

// The program's printer over the given queues while the test runs.
struct ProgramPrinter {
    // A bare pointer taken from MakePrinter's result; nothing in this struct deletes it.
    TFakePrinterBackend* Backend;
    ProgramPrinter(std::vector<TFakeQueue> queues, const QString& defaultName)
    {
        TFakePrinter p = MakePrinter(std::move(queues), defaultName);
        Backend = p.Backend;
        OrvPrinters::SetProgramPrinter(std::move(p.Printer));
    }
    // Takes the printer out again, so that the next test does not find these queues.
    ~ProgramPrinter() { OrvPrinters::SetProgramPrinter(nullptr); }
};

// Shows the dialog without a nested loop, lets the test act on it, then clicks what the test names.
class TPrinterInfoRunner : public TModalRunner {
public:
    // Installs itself for its own lifetime. The destructor sets null and not an earlier runner, so
    // two of these must not be nested.
    explicit TPrinterInfoRunner(std::function<void(TDlgPrinterInfo&)> act) : Act(std::move(act))
    {
        SetModalRunner(this);
    }
    ~TPrinterInfoRunner() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        auto* dialog = qobject_cast<TDlgPrinterInfo*>(Dialog);
        // An EXPECT, since an ASSERT returns without a value and would not compile in a function
        // returning int. The test therefore goes on, and the check for null below keeps Act from
        // being called without a dialog.
        EXPECT_NE(dialog, nullptr);
        // Clears the result first: if Act does not close the dialog, 0 is returned, which is
        // QDialog::Rejected.
        Dialog->setResult(0);
        Dialog->show();
        if (dialog && Act)
            Act(*dialog);
        return Dialog->result();
    }
    // Public so that a test can swap the action between two runs of the dialog.
    std::function<void(TDlgPrinterInfo&)> Act;
};

// A missing label yields a text such as "<TxtType fehlt>", so the comparison fails and names the
// label instead of crashing on a null pointer.
QString text(QWidget& dialog, const char* name)
{
    const auto* label = dialog.findChild<TFormatLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<%1 fehlt>").arg(QString::fromLatin1(name));
}

class RecordingMessages : public TUserMessageService {
public:
    RecordingMessages() { SetUserMessageService(this); }
    ~RecordingMessages() override { SetUserMessageService(nullptr); }
    void ShowError(const QString& Message) override { Errors.append(Message); }
    QStringList Errors;
};

class RecordingDialog : public TParamDialog {
public:
    int ExecuteParams(const QStringList& Args) override
    {
        Shown = Args;
        return mrOk;
    }
    // Stays empty as long as the dialog has not been run, which is how a test sees that no warning
    // came.
    QStringList Shown;
};

} // namespace

TEST(PrinterInfo, ShowsBothOrientationsAndPutsTheOrientationBack)
{
    ProgramPrinter program({laser(), ink()}, "Laser");
    // Starts in landscape so that an orientation left at portrait after reading both would be
    // noticed.
    OrvPrinters::Printer()->SetOrientation(poLandscape);
    // The checks stand inside the runner's action; without this flag a dialog that never opened
    // would skip them all unnoticed.
    bool inspected = false;
    TPrinterInfoRunner runner([&](TDlgPrinterInfo& d) {
        inspected = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Informationen des aktuellen Druckers"));
        EXPECT_EQ(d.CBDrucker->currentText(), QStringLiteral("Laser"));
        EXPECT_EQ(d.CBDrucker->count(), 2);
        EXPECT_EQ(text(d, "TxtType"), QStringLiteral("Raster-Drucker"));
        EXPECT_EQ(text(d, "TxtDrehung"), QStringLiteral("90°"));
        EXPECT_EQ(d.GBHochformat->title(), QStringLiteral(" Hochformat: "));
        EXPECT_EQ(text(d, "TxtHBreite"), QStringLiteral("210 mm"));
        EXPECT_EQ(text(d, "TxtHHoehe"), QStringLiteral("297 mm"));
        EXPECT_EQ(text(d, "TxtHDruckBreite"), QStringLiteral("203 mm"));
        EXPECT_EQ(text(d, "TxtHDruckHoehe"), QStringLiteral("290 mm"));
        // 600 dots per inch divided by 25,4 mm per inch gives 23,62 px per mm.
        EXPECT_EQ(text(d, "TxtHHAufloesung"), QStringLiteral("600 DPI / 23,62 Px/mm"));
        EXPECT_EQ(text(d, "TxtHVAufloesung"), QStringLiteral("600 DPI / 23,62 Px/mm"));
        // Top and left match the direct conversion: 118 px × 25,4 / 600 = 5,00 mm and 100 px =
        // 4,23 mm. Bottom and right are expected a hundredth below that of their 48 and 66 px,
        // 2,02 instead of 2,03 and 2,78 instead of 2,79.
        EXPECT_EQ(text(d, "TxtHRandOben"), QStringLiteral(" 5,00 mm"));
        EXPECT_EQ(text(d, "TxtHRandLinks"), QStringLiteral(" 4,23 mm"));
        EXPECT_EQ(text(d, "TxtHRandUnten"), QStringLiteral(" 2,02 mm"));
        EXPECT_EQ(text(d, "TxtHRandRechts"), QStringLiteral(" 2,78 mm"));
        // Turned by 90°: the device's top border is the bottom one.
        EXPECT_EQ(text(d, "TxtQBreite"), QStringLiteral("297 mm"));
        EXPECT_EQ(text(d, "TxtQHoehe"), QStringLiteral("210 mm"));
        EXPECT_EQ(text(d, "TxtQDruckBreite"), QStringLiteral("290 mm"));
        EXPECT_EQ(text(d, "TxtQDruckHoehe"), QStringLiteral("203 mm"));
        // In landscape the 66 px border is at the bottom with its direct value of 2,79 mm. The 100
        // px border is at the top and now is the one a hundredth lower, 4,22 instead of 4,23.
        EXPECT_EQ(text(d, "TxtQRandUnten"), QStringLiteral(" 2,79 mm"));
        EXPECT_EQ(text(d, "TxtQRandOben"), QStringLiteral(" 4,22 mm"));
        EXPECT_EQ(text(d, "TxtQRandLinks"), QStringLiteral(" 5,00 mm"));
        EXPECT_EQ(text(d, "TxtQRandRechts"), QStringLiteral(" 2,02 mm"));
        // Checked while the dialog is still open, so the orientation must be back once the values
        // are read and not only on closing.
        EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poLandscape) << "put back after reading";
        EXPECT_TRUE(widgetstest::SaveWidgetPng(d, QStringLiteral("printer-info.png")));
        QTest::mouseClick(d.BntOK, Qt::LeftButton);
    });
    EXPECT_TRUE(TDlgPrinterInfo::Execute());
    EXPECT_TRUE(inspected);
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poLandscape);
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Laser"));

    // Closed otherwise it is no OK; the portrait orientation is kept as well.
    OrvPrinters::Printer()->SetOrientation(poPortrait);
    runner.Act = [](TDlgPrinterInfo& d) { d.reject(); };
    EXPECT_FALSE(TDlgPrinterInfo::Execute());
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poPortrait);
}

TEST(PrinterInfo, ChoosingAnotherPrinterKeepsIt)
{
    ProgramPrinter program({laser(), ink()}, "Laser");
    TPrinterInfoRunner runner([&](TDlgPrinterInfo& d) {
        // Changing the index is all the test does, so the dialog has to select the printer and
        // read its values anew in response. The following texts are those of the second queue.
        d.CBDrucker->setCurrentIndex(1);
        EXPECT_EQ(text(d, "TxtType"), QStringLiteral("Metafile"));
        EXPECT_EQ(text(d, "TxtDrehung"), QStringLiteral("270°"));
        EXPECT_EQ(text(d, "TxtHHAufloesung"), QStringLiteral("300 DPI / 11,81 Px/mm"));
        // 270°: the device's top border is shown as the top one (36 px = 3,05 mm).
        EXPECT_EQ(text(d, "TxtQRandOben"), QStringLiteral(" 3,05 mm"));
        // 60 px at 300 dpi are 60 × 25,4 / 300 = 5,08 mm.
        EXPECT_EQ(text(d, "TxtQRandLinks"), QStringLiteral(" 5,08 mm"));
        d.done(mrOk);
    });
    EXPECT_TRUE(TDlgPrinterInfo::Execute());
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Tinte"));
    EXPECT_EQ(OrvPrinters::Printer()->Orientation(), poPortrait);
}

TEST(PrinterInfo, APrinterWithoutSettingsIsReported)
{
    TFakeQueue dead = Queue(QStringLiteral("Ohne"));
    // Without a device mode the queue can be listed and chosen, but its settings cannot be read.
    dead.HasDevMode = false;
    ProgramPrinter program({laser(), dead}, "Laser");
    RecordingMessages messages;
    TPrinterInfoRunner runner([&](TDlgPrinterInfo& d) {
        d.CBDrucker->setCurrentIndex(1);
        d.done(mrOk);
    });
    EXPECT_TRUE(TDlgPrinterInfo::Execute());
    // Comparing the whole list also pins the number of messages: exactly one, although the dialog
    // shows two orientations.
    EXPECT_EQ(messages.Errors, QStringList{QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar")});
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Ohne")) << "selected all the same";
}

// The setup chooses a printer and its settings and prints nothing: its accept button is no "Drucken".
TEST(PrinterSetup, TheDialogSetsUpAndDoesNotPrint)
{
    const ProgramPrinter printer({laser()}, QStringLiteral("Laser"));
    struct Runner : TModalRunner {
        Runner() { SetModalRunner(this); }
        ~Runner() override { SetModalRunner(nullptr); }
        int RunModal(QDialog* Dialog) override
        {
            EXPECT_NE(qobject_cast<QPrintDialog*>(Dialog), nullptr);
            Dialog->show();
            Title = Dialog->windowTitle();
            // Without a button box the map stays empty, and the lookups at the end then give empty
            // captions that fail the comparison. The captions are stored by role, so a second
            // button with the same role would replace the first.
            if (const auto* buttons = Dialog->findChild<QDialogButtonBox*>())
                for (QAbstractButton* button : buttons->buttons())
                    Captions[buttons->buttonRole(button)] = button->text();
            fwktest::savePng(Dialog->grab().toImage(), QStringLiteral("printer-setup.png"));
            Dialog->hide();
            // Answers as if cancelled, which is why Execute is expected to return false.
            return QDialog::Rejected;
        }
        QString Title;
        std::map<QDialogButtonBox::ButtonRole, QString> Captions;
    } runner;
    TOrvPrinterSetup setup;
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(runner.Title, QStringLiteral("Drucker einrichten"));
    EXPECT_EQ(runner.Captions[QDialogButtonBox::AcceptRole], QStringLiteral("OK"));
    EXPECT_EQ(runner.Captions[QDialogButtonBox::RejectRole], QStringLiteral("Abbrechen"));
}

TEST(PrinterService, TheWarningPicksAUsablePrinter)
{
    TFakeQueue dead = Queue(QStringLiteral("Kaputt"));
    dead.HasDevMode = false;
    // The order gives the indexes: the fax queue is 0, Laser 1 and the queue without settings 2.
    // Laser is also the default printer.
    ProgramPrinter program({Queue(QStringLiteral("Büro-FAX")), laser(), dead}, "Laser");
    SetPrinterService(ProgramPrinterService());
    RecordingDialog dialog;
    ShowPrinterWarning(dialog, true);
    EXPECT_TRUE(dialog.Shown.isEmpty()) << "a usable printer needs no warning";

    // Selecting the queue throws, yet it remains the selected one: the warning that follows names
    // "Kaputt" as the printer it replaces.
    EXPECT_THROW(OrvPrinters::Printer()->SetPrinterIndex(2), EPrinter);
    ShowPrinterWarning(dialog, true);
    ASSERT_EQ(dialog.Shown.size(), 2);
    EXPECT_EQ(dialog.Shown[0], QStringLiteral("Kaputt"));
    // The replacement is Laser and not the fax queue, although that one comes first in the list.
    EXPECT_EQ(dialog.Shown[1], QStringLiteral("Es wurde automatisch der Drucker \"Laser\" ausgewählt."));
    EXPECT_EQ(OrvPrinters::Printer()->PrinterName(), QStringLiteral("Laser"));
    SetPrinterService(nullptr);
}

TEST(PaperCombo, ListsThePapersByCodeAndKeepsTheFormat)
{
    TFakeQueue q = laser();
    // One paper more than the queue has by itself. It makes the fourth entry of the full list and
    // is the difference to the shorter list of sheet formats, which has three.
    q.Papers.push_back(Paper(300, "Sonder", 1000, 1000));
    ProgramPrinter program({q, Queue(QStringLiteral("Tinte"))}, "Laser");
    TDataComboBox box;
    FillPaperSizes(&box, false);
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(3), QStringLiteral("Sonder"));
    // The value is the paper's code and not its position: the list has four entries, and 9 still
    // selects A4.
    box.SetValue(9);
    EXPECT_EQ(box.currentText(), QStringLiteral("A4"));
    EXPECT_EQ(box.Value(), 9);
    // Filling the list again must carry the chosen code over, even though the number of entries
    // changes from 4 to 3.
    FillPaperSizes(&box, true);
    EXPECT_EQ(box.count(), 3) << "only the sheet formats";
    EXPECT_EQ(box.currentText(), QStringLiteral("A4"));
    // Another printer: its A4 is chosen again.
    OrvPrinters::Printer()->SetPrinterIndex(1);
    FillPaperSizes(&box, true);
    EXPECT_EQ(box.currentText(), QStringLiteral("A4"));
}
