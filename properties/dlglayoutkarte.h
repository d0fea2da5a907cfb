// The card dialog: what belongs to the whole sheet of a card layout (card kind, bleeds, print format, printer,
// crop marks, card font); the main window opens it for a new layout and from its layout command.
#pragma once

#include "drawing/fontinfopersistent.h"
#include "fields/card/kartentypes.h"
#include "platform/printer.h"
#include "widgets/modaldialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TExtDialog;
class TFloatInput;
class TIntInput;
class TOrvColorBox;
class TLayoutKarte;

class TDlgLayoutKarte : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgLayoutKarte(QWidget* Parent = nullptr);
    ~TDlgLayoutKarte() override;

    // Runs the dialog on the layout; Neu marks a layout just reset for a new design (no kind chosen yet). On
    // "Übernehmen" one undo step is recorded, the layout takes the values and is laid out for the chosen kind
    // and marked modified; True then.
    static bool Execute(TLayoutKarte* Layout, bool Neu);

    // The steps of Execute, for tests that drive the dialog without a nested loop.
    void Prepare(TLayoutKarte* Layout, bool Neu);
    void Finish(TLayoutKarte* Layout);

    // The kinds in the order the list shows them.
    static const TKartenArt ListOrder[KartenArtCount];
    // True when fields keep their areas on a change between the two kinds (same card format and orientation).
    static bool KartenArtenKompatibel(TKartenArt Alt, TKartenArt Neu);

    TKartenArt NewKartenArt() const { return FNewKartenArt; }
    TSheetSize AktBlattFormat() const { return FAktBlattFormat; }
    // The effective bleed totals across and down (tenths of a millimetre; doubled where two cards share a side).
    int ZusBreite() const;
    int ZusHoehe() const;
    const TFontInfo& FontInfo() const { return FFontInfo; }
    TExtDialog& DlgLayoutProblem() { return *FDlgLayoutProblem; }

    QComboBox* CBKartenArt;
    QWidget* PBLayout;
    QLabel* TxtBlattFormat;
    QLabel* TxtKartenFormat;
    QGroupBox* CPAnschnitte;
    QCheckBox* CBAddAnschnitte;
    TIntInput* IILinks;
    TIntInput* IIRechts;
    TIntInput* IIOben;
    TIntInput* IIUnten;
    QLabel* TxtLRRechts;
    QLabel* TxtOUUnten;
    QLabel* TxtAGOben;
    QLabel* TxtAGRechts;
    QLabel* TxtAGUnten;
    QLabel* TxtAktBlattformat;
    QComboBox* CBDruckformat;
    QComboBox* CBDrucker;
    QCheckBox* CBSchnittmarken;
    TOrvColorBox* CBSchnittMFarbe;
    QComboBox* CBFontName;
    QComboBox* CBFontStyle;
    TFloatInput* FIFontSize;
    TOrvColorBox* CBFontColor;
    QPushButton* BtnSchrift;
    QLabel* PnFontPreview;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
    // Shown with the bounds when a bleed or the font size is typed out of range.
    TExtDialog& MsgRangeError() { return *FMsgRangeError; }

private:
    void kartenArtChanged();
    void selectKartenArt(TKartenArt KartenArt);
    void arrangeAnschnitte();
    void anschnittChanged();
    void updateFormate();
    void updateSizeLabels();
    void fontNameChanged();
    void fontStyleChanged();
    void updateFontPreview();
    // Name, style, size and colour controls from the working font.
    void showFont();
    void schriftClicked();
    void uebernehmenClicked();
    // The four bleeds as the bleed page of the kind defines them (whole millimetres).
    void anschnitteMM(int& Links, int& Rechts, int& Oben, int& Unten) const;

    TKartenArt FOldKartenArt = kaUnbekannt;
    TKartenArt FNewKartenArt = kaUnbekannt;
    TFontInfo FFontInfo;
    TSheetSize FSelBlattFormat = ssUnknown;
    TSheetSize FAktBlattFormat = ssUnknown;
    bool FAnschnitte = false;
    bool FAddAnschnitte = false;
    bool FUpdating = false;
    bool FUndoRecorded = false;
    TLayoutKarte* FLayout = nullptr;
    std::unique_ptr<TExtDialog> FDlgLayoutProblem;
    std::unique_ptr<TExtDialog> FMsgRangeError;
};
