// The printer information: sheet, printable part, resolution and borders of a printer in portrait and landscape.
#pragma once

#include "widgets/modaldialog.h"

class QGroupBox;
class TDataComboBox;
class TFormatLabel;
class TImgButton;

class TDlgPrinterInfo : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgPrinterInfo(QWidget* Parent = nullptr);

    // Shows the dialog on the program's printer; True when it was closed with OK. The printer chosen in it stays
    // the program's printer, with that printer's own settings.
    static bool Execute(QWidget* Parent = nullptr);
    // Fills the choice with the program's printers, the selected one chosen, and every value for it.
    void Prepare();
    // Every value label for the program's current printer; its orientation is put back afterwards.
    void UpdatePrinterInfo();

    TDataComboBox* CBDrucker;
    TFormatLabel* TxtType;
    TFormatLabel* TxtDrehung;
    TImgButton* BntOK;
    QGroupBox* GBHochformat;
    QGroupBox* GBQuerformat;

private:
    // The labels of one orientation's group box, named with its letter (H or Q).
    struct TGroup {
        TFormatLabel* Breite;
        TFormatLabel* Hoehe;
        TFormatLabel* DruckBreite;
        TFormatLabel* DruckHoehe;
        TFormatLabel* HAufloesung;
        TFormatLabel* VAufloesung;
        TFormatLabel* RandOben;
        TFormatLabel* RandLinks;
        TFormatLabel* RandUnten;
        TFormatLabel* RandRechts;
    };
    TGroup BuildGroup(QGroupBox* Box, const QString& Letter);
    // Reads the printer in the orientation in force into the group; Querformat: the landscape border rule.
    void FillGroup(const TGroup& Group, bool Querformat);
    void CBDruckerChange();

    TGroup FHoch;
    TGroup FQuer;
    bool FFilling = false;
};
