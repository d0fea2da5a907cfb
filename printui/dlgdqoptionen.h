// The mail-merge options: up to five filter conditions and two sort keys of the data source.
#pragma once

#include "printui/dqconditionrows.h"
#include "widgets/modaldialog.h"

#include <array>

class QLabel;
class QLineEdit;
class TDataComboBox;
class TImgButton;
class TImgSpeedBtn;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;
class TOrvCheckPanel;
class TOrvGroupBox;
class TOrvPanel;
class TSeriendruckInfo;

class TDlgDQOptionen : public TModalDialog {
    Q_OBJECT
public:
    static constexpr int RowCount = TDQConditionRows::Count;

    explicit TDlgDQOptionen(TSeriendruckInfo& Info, QWidget* Parent = nullptr);

    // True when closed with OK and the settings were taken over.
    static bool Execute(TSeriendruckInfo& Info, QWidget* Parent = nullptr);
    // The steps of Execute around the modal run: the controls from the source, the settings back into it.
    void Prepare();
    void Finish();

    void CBFeldChange(int Row);
    void CBSort1Change();
    void CBSort2Change();
    void BtnCaseIgnoreClick(int Row);
    void BtnLoeschenClick();
    void BtnHilfeClick();
    void CPUseFilterChecked();

    // The rows as the controls show them.
    const TDQConditionRows& Rows() const { return FRows; }

    TMyPageControl* PageControl1;
    TMyTabSheet* TSFilter;
    TMyTabSheet* TSSort;
    TOrvCheckPanel* CPUseFilter;
    std::array<TDataComboBox*, RowCount> CBFeld{};
    std::array<TDataComboBox*, RowCount> CBComp{};
    std::array<TImgSpeedBtn*, RowCount> BtnCaseIgnore{};
    std::array<QLineEdit*, RowCount> EdtValue{};
    // Row 1 has no link.
    std::array<TDataComboBox*, RowCount> CBOpp{};
    TOrvGroupBox* GBSort1;
    TDataComboBox* CBSort1;
    TOrvPanel* PnSortType1;
    TMyRadioButton* RBSortAsc1;
    TMyRadioButton* RBSortDesc1;
    TOrvGroupBox* GBSort2;
    TDataComboBox* CBSort2;
    TOrvPanel* PnSortType2;
    TMyRadioButton* RBSortAsc2;
    TMyRadioButton* RBSortDesc2;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TImgButton* BtnLoeschen;
    TImgButton* BtnHilfe;

private:
    void buildFilterPage();
    void buildSortPage();
    TDataComboBox* fieldBox(QWidget* Parent, const QString& Name);
    // The controls from the row model, and the model's choices from the controls.
    void showRows();
    void readRows();
    void showCaseButton(int Row);

    TSeriendruckInfo& FInfo;
    TDQConditionRows FRows;
    bool FShowing = false;
};
