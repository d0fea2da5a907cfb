// Tests of the quantity-print dialog on fake printers: copies and sorting, printer choice, cancelling, help.
#include "printui/dlgmengendruck.h"

#include "fields/card/layoutkarte.h"
#include "platform/printer.h"
#include "tests/platform/fake_printer.h"
#include "tests/printui/dialog_runner.h"
#include "widgets/appservices.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "document/previewbasis.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace fakeprinter;

namespace {

using TMengenRunner = printuitest::TDialogRunner<TDlgMengenDruck>;
using printuitest::THelpRecorder;

// A surface nothing is shown on: the card layout only needs one to exist.
struct TBlindPreview : TPreviewBasis {
    // Frame() hands out a reference, so the image has to be a member that lives as long as the
    // preview.
    QImage FFrame{1, 1, QImage::Format_ARGB32_Premultiplied};
    int Zoom() const override { return 100; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override { return {}; }
    void Invalidate(const TRect&) override {}
    void InvalidateAll() override {}
};

struct MengenDruckTest : ::testing::Test {
    TFakePrinterBackend* backend = nullptr;
    // Declared before karte, which gets its address in SetUp: members are destroyed in reverse
    // order, so the preview outlives the layout even if TearDown did not run.
    TBlindPreview preview;
    std::unique_ptr<TLayoutKarte> karte;

    void SetUp() override
    {
        TFakeQueue laser = Queue(QStringLiteral("Laser"));
        TFakeQueue tinte = Queue(QStringLiteral("Tinte"));
        // The two queues differ in this flag, and Laser is the printer to start with, so choosing
        // Tinte is a real change of printer.
        tinte.Copies = false;
        TFakePrinter p = MakePrinter({laser, tinte}, laser.Name);
        backend = p.Backend;
        OrvPrinters::SetProgramPrinter(std::move(p.Printer));
        karte = std::make_unique<TLayoutKarte>(&preview);
        // Gives the card a landscape orientation, which CancelKeepsValuesButThePrinterChosen
        // asserts before relying on it.
        karte->SetDefault(kaA4_A5_KlappHoch);
        SetLayoutKarte(karte.get());
    }
    void TearDown() override
    {
        // The global card pointer is cleared before the card is destroyed, so it does not dangle
        // between the two steps.
        SetLayoutKarte(nullptr);
        karte.reset();
        OrvPrinters::SetProgramPrinter(nullptr);
    }
};

} // namespace

TEST_F(MengenDruckTest, CopiesAndSortingComeBackWithOk)
{
    struct TCase {
        bool DoppelSeitig;
        bool SortiertIn;
        bool ClickSortiert;
        bool SortiertOut;
    };
    // Two-sided, the order passed in is preselected and a click can switch it on. One-sided, the
    // button is unchecked and disabled: the third case passes in true and clicks, and still gets
    // false back.
    for (const TCase c : {TCase{true, false, true, true}, TCase{true, true, false, true},
                          TCase{false, true, true, false}, TCase{false, false, false, false}}) {
        bool groupEnabled = false;
        TMengenRunner runner([&](TDlgMengenDruck& d) {
            EXPECT_EQ(d.IIKopien->Value(), 2);
            groupEnabled = d.GBSortierung->Enabled();
            EXPECT_EQ(d.RBSortiert->isChecked(), c.DoppelSeitig && c.SortiertIn);
            EXPECT_EQ(d.RBSortiert->isEnabled(), c.DoppelSeitig);
            if (c.ClickSortiert)
                QTest::mouseClick(d.RBSortiert, Qt::LeftButton);
            // Differs from the 2 passed in, so the check after Execute shows that the new number
            // came back through the reference.
            d.IIKopien->SetValue(5);
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
            return d.result();
        });
        int kopien = 2;
        bool sortiert = c.SortiertIn;
        EXPECT_TRUE(TDlgMengenDruck::Execute(c.DoppelSeitig, kopien, sortiert));
        EXPECT_EQ(groupEnabled, c.DoppelSeitig);
        EXPECT_EQ(kopien, 5);
        EXPECT_EQ(sortiert, c.SortiertOut) << "two-sided " << c.DoppelSeitig << ", clicked " << c.ClickSortiert;
    }
}

TEST_F(MengenDruckTest, CopiesStartAtOne)
{
    TMengenRunner runner([](TDlgMengenDruck& d) {
        // Zero lies below the input's range and is raised to 1 at once, before any button is
        // clicked.
        d.IIKopien->SetValue(0);
        EXPECT_EQ(d.IIKopien->Value(), 1);
        return int(mrCancel);
    });
    int kopien = 3;
    bool sortiert = false;
    EXPECT_FALSE(TDlgMengenDruck::Execute(true, kopien, sortiert));
}

TEST_F(MengenDruckTest, CancelKeepsValuesButThePrinterChosen)
{
    TPrinter& printer = *OrvPrinters::Printer();
    ASSERT_EQ(printer.PrinterName(), QStringLiteral("Laser"));
    ASSERT_EQ(karte->GetOrientation(), poLandscape);
    printer.SetOrientation(poLandscape);
    QStringList warnings;
    TMengenRunner runner([&](TDlgMengenDruck& d) {
        EXPECT_EQ(d.CBPrinter->count(), 2);
        EXPECT_EQ(d.CBPrinter->currentText(), QStringLiteral("Laser"));
        // Index 1 is Tinte, the second queue given to MakePrinter. This choice reaches the program
        // printer and outlasts Cancel, while the 7 copies and the sorting click are dropped.
        d.CBPrinter->setCurrentIndex(1);
        d.IIKopien->SetValue(7);
        QTest::mouseClick(d.RBSortiert, Qt::LeftButton);
        QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
        return d.result();
    });
    int kopien = 2;
    bool sortiert = false;
    // The callback notes its argument as a word, so one comparison covers both the value and the
    // number of calls: exactly one, with false.
    EXPECT_FALSE(TDlgMengenDruck::Execute(true, kopien, sortiert,
                                          [&](bool AutoSelect) { warnings.append(AutoSelect ? "auto" : "warn"); }));
    EXPECT_EQ(kopien, 2);
    EXPECT_FALSE(sortiert);
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Tinte")) << "the printer chosen stays";
    EXPECT_EQ(printer.Orientation(), poLandscape) << "the card's orientation on the new printer";
    EXPECT_EQ(warnings, QStringList{QStringLiteral("warn")}) << "the warning without automatic choice";
}

TEST_F(MengenDruckTest, HelpContext115)
{
    THelpRecorder help;
    SetAppHelpService(&help);
    TMengenRunner runner([&](TDlgMengenDruck& d) {
        EXPECT_EQ(GetHelpContext(&d), 115);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Mengendruck:"));
        QTest::mouseClick(d.ImgButton1, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "help leaves the dialog open";
        return int(mrCancel);
    });
    int kopien = 1;
    bool sortiert = false;
    TDlgMengenDruck::Execute(false, kopien, sortiert);
    // The recorder is a local object, so the global service pointer must be reset before the test
    // returns.
    SetAppHelpService(nullptr);
    EXPECT_EQ(help.Contexts, QList<int>{115});
}
