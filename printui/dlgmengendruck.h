// The quantity-print dialog: number of copies, the printer, and collated or uncollated output of two-sided cards.
#pragma once

#include "widgets/modaldialog.h"

#include <functional>

class QLabel;
class QRadioButton;
class TDataComboBox;
class TImgButton;
class TIntInput;
class TOrvGroupBox;

class TDlgMengenDruck : public TModalDialog {
    Q_OBJECT
public:
    // The main window's printer warning (AutoSelect); the dialog runs it around changing and setting up printers.
    using TPrinterWarning = std::function<void(bool AutoSelect)>;

    explicit TDlgMengenDruck(QWidget* Parent = nullptr);

    // True when closed with OK, Kopien and Sortiert then holding what was entered; cancelled, both stay as they
    // were. A printer chosen in the dialog stays the program's printer either way.
    static bool Execute(bool DoppelSeitig, int& Kopien, bool& Sortiert, const TPrinterWarning& Warning = {},
                        QWidget* Parent = nullptr);
    // The steps of Execute around the modal run.
    void Prepare(bool DoppelSeitig, int Kopien, bool Sortiert);
    void Finish(int& Kopien, bool& Sortiert) const;

    void CBPrinterChange();
    void BtnEinrichtenClick();
    void ImgButton1Click();

    TIntInput* IIKopien;
    TDataComboBox* CBPrinter;
    TImgButton* BtnEinrichten;
    TOrvGroupBox* GBSortierung;
    QRadioButton* RBUnsortiert;
    QRadioButton* RBSortiert;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TImgButton* ImgButton1;
    TPrinterWarning PrinterWarning;

private:
    void fillPrinters();
    // Selecting a printer resets its orientation: the card's is put back.
    void restoreOrientation();
    // A step that changes the printer, the card's orientation after it; a printer error is shown.
    void printerStep(const std::function<void()>& Step);

    bool FFilling = false;
};
