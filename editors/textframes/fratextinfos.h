// The text-formatting frame of form and shape text: direction, circle and path settings, alignment in two models.
#pragma once

#include "editors/textframes/textframeparts.h"
#include "widgets/controlevents.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class TDataComboBox;
class TFloatInput;
class TImgSpeedBtn;
class TMyCheckBox;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;
class TOrvCheckPanel;
class TOrvGroupBox;
class TOrvPanel;
class TTextInfo;

// Lets the host replace the hint shown over a disabled direction.
using TOnGetDisabledHint = std::function<void(QWidget* Sender, QWidget* Control, QString& HintText)>;

// The circle and path pages are the frame's own controls, named as in TDirectionPages.
class TFraTextInfos : public QWidget, public TDirectionPages {
    Q_OBJECT
public:
    explicit TFraTextInfos(QWidget* Parent = nullptr);
    ~TFraTextInfos() override;

    // Binds the frame to Info (not owned) and shows it; Erlaubt says which of the optional directions are offered.
    // Fires nothing.
    void SetInfos(TTextInfo* Info, TTextRichtungen Erlaubt);
    // The field's text changed: re-evaluates the one-line directions.
    void TextChanged(const QString& Text);
    // Disables the optional directions in DoDisable (circular, curved, form filling); the selection stays.
    void FormChanged(TTextRichtungen DoDisable);
    void ChangeEnabled(bool Value);
    bool Changing() const { return FChanging; }
    TTextInfo* Info() const { return FInfo; }
    // The radio button of a direction.
    TMyRadioButton* DirectionButton(TTextRichtung Richtung) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeInput;
    TNotifyEvent OnTextAusrChanged;
    TOnGetDisabledHint OnGetDisabledText;

    TOrvGroupBox* GBRichtung;
    TMyRadioButton* RBRichtNormal;
    TMyRadioButton* RBRichtNachUnten;
    TMyRadioButton* RBRichtNachOben;
    TMyRadioButton* RBRichtGedreht;
    TOrvPanel* PnGedreht;
    TFloatInput* FIGedreht;
    TMyRadioButton* RBRichtSenkrecht;
    TMyRadioButton* RBRichtKreisfoermig;
    TMyRadioButton* RBRichtGeschwungen;
    TMyRadioButton* RBRichtFormFuellung;
    TMyRadioButton* RBRichtDeformieren;

    QStackedWidget* PCTextRichtung;
    QWidget* TSLeer;
    QWidget* TSTextFuellung;
    TOrvCheckPanel* CPTextFuellung;
    QLineEdit* EdtLFChars;
    TImgSpeedBtn* BtnSonderzeichen;

    TMyPageControl* PCAusrichtung;
    TMyTabSheet* TSNeueAusricht;
    TMyTabSheet* TSAlteAusricht;
    TOrvGroupBox* GBNAusrichtung;
    TDataComboBox* CBNHorzAusrichtung;
    TDataComboBox* CBNVertAusrichtung;
    TFloatInput* FIZeilenhoehe;
    TMyCheckBox* CBVarCharWidth;
    TMyCheckBox* CBTextFill;
    TMyCheckBox* CBAddDescent;
    TOrvGroupBox* GBAAusrichtung;
    TDataComboBox* CBAHorzAusrichtung;
    QLabel* LbVertAusrichtung;
    TDataComboBox* CBAVertAusrichtung;
    TOrvGroupBox* GBLangerText;
    TMyRadioButton* RBAbschneiden;
    TMyRadioButton* RBUmbrechen;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void createDirectionGroup();
    void createSettingsPages();
    void createAlignmentPages();
    void connectHandlers();
    void UpdateControls();
    void UpdateOneLineOptions();
    void changed();
    void alignmentChanged();
    void setPage(QWidget* Page);
    void insertSpecialCharacter();
    void directionHover(QWidget* Child);

    bool FChanging = false;
    TTextInfo* FInfo = nullptr;
    QString FText;
    bool FEnabled = true;
};
