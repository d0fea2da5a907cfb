// The envelope dialog: recipient with mail-merge placeholders and sender with their fonts, envelope format, how
// the printer takes envelopes, and the start of the envelope run.
#pragma once

#include "foundation/fontdesc.h"
#include "widgets/modaldialog.h"

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QFontDialog;
class QMenu;
class QTextEdit;
class QToolBar;
class QToolButton;
class TDataComboBox;
class TExtDialog;
class TFWKSeriendruckInfo;
class TImgButton;
class TMyPageControl;
class TMyTabSheet;
class TTextBox;

class TDlgUmschlaege : public TModalDialog {
    Q_OBJECT
public:
    TDlgUmschlaege(TFWKSeriendruckInfo& Info, QWidget* Parent = nullptr);
    ~TDlgUmschlaege() override;

    // True when closed with OK (by BtnUebernehmen or BtnDrucken); the settings are then stored in Info.
    static bool Execute(TFWKSeriendruckInfo& Info, QWidget* Parent = nullptr);
    // Fills the controls from Info (the step of Execute before the modal run).
    void Prepare();

    void ApplyEnvelopeSettings();
    void UpdatePrintButton();
    void InsertMergeField(int Field);
    void REEmpfChange();
    void REAbsChange();
    void TSEmpfSchriftClick();
    void TBAbsSchriftClick();
    void FontDialog1Apply(const QFont& Font);
    void BtnEinzugClick(int Position);
    void BtnUebernehmenClick();
    void BtnDruckenClick();
    void BtnHilfeClick();

    // The feed button of a position 0 to 17.
    QToolButton* FeedButton(int Position) const { return FFeedButtons[size_t(Position)]; }
    int Einzug() const { return FEinzug; }
    const TFontDesc& EmpfFont() const { return FEmpfFont; }
    const TFontDesc& AbsFont() const { return FAbsFont; }

    TMyPageControl* PageControl1;
    TMyTabSheet* TSInhalte;
    TMyTabSheet* TSOptionen;
    QToolBar* TBSerDruck1;
    QToolButton* TBSerInsert;
    QToolButton* TSEmpfSchrift;
    QTextEdit* REEmpf;
    TTextBox* TxtEmpf;
    QToolButton* TBAbsSchrift;
    QTextEdit* REAbs;
    TTextBox* TxtAbs;
    TDataComboBox* CBUmsFormate;
    QButtonGroup* FeedGroup;
    QCheckBox* CBManuell;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnAbbrechen;
    TImgButton* BtnHilfe;
    TImgButton* BtnDrucken;
    QMenu* PMFields;
    TExtDialog* DlgSDUmschlaege;
    TExtDialog* MsgKeineDaten;

private:
    QWidget* createContentsPage();
    QWidget* createOptionsPage();
    void chooseFont(bool Recipient);
    void showFont(TTextBox& Preview, const TFontDesc& Font);
    void printEnvelopes();

    TFWKSeriendruckInfo& FInfo;
    std::array<QToolButton*, 18> FFeedButtons{};
    int FEinzug = -1;
    // Which preview the font dialog serves.
    bool FFontForRecipient = true;
    TFontDesc FEmpfFont;
    TFontDesc FAbsFont;
};

// The 48 × 48 picture of a feed position: the printer's slot and the envelope lying in it.
QPixmap EnvelopeFeedPicture(int Position);
