// The text-direction frame of graphic text: direction, angle, circle and path settings and one alignment.
#pragma once

#include "editors/textframes/textframeparts.h"
#include "widgets/controlevents.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class TDataComboBox;
class TFloatInput;
class TMyCheckBox;
class TMyRadioButton;
class TOrvGroupBox;
class TOrvPanel;
class TTextInfo;

// The circle and path pages are the frame's own controls, named as in TDirectionPages.
class TFraTextFormatierung : public QWidget, public TDirectionPages {
    Q_OBJECT
public:
    explicit TFraTextFormatierung(QWidget* Parent = nullptr);
    ~TFraTextFormatierung() override;

    // Binds the frame to TextInfo (not owned) and shows it. Fires nothing.
    void SetInfos(TTextInfo* TextInfo);
    // The vertical and the curved direction only for text without a line break.
    void UpdateTextRichtungen(const QString& Text);
    TTextInfo* Info() const { return FInfo; }

    TNotifyEvent OnChangeFormat;
    TNotifyEvent OnChangeInput;
    TNotifyEvent OnTextAusrChanged;

    TOrvGroupBox* GBRichtung;
    TMyRadioButton* RBRichtNormal;
    TMyRadioButton* RBRichtNachUnten;
    TMyRadioButton* RBRichtNachOben;
    TMyRadioButton* RBRichtKreisfoermig;
    TMyRadioButton* RBRichtSenkrecht;
    TMyRadioButton* RBRichtGedreht;
    TOrvPanel* PnGedreht;
    TFloatInput* FIGedreht;
    TMyRadioButton* RBRichtGeschwungen;

    QStackedWidget* PCTextRichtung;
    QWidget* TSLeer;

    TOrvGroupBox* GBAAusrichtung;
    TDataComboBox* CBHorzAusrichtung;
    QLabel* LbVertAusrichtung;
    TDataComboBox* CBVertAusrichtung;

private:
    void createControls();
    void connectHandlers();
    void UpdateControls();
    void changed();

    TTextInfo* FInfo = nullptr;
    bool FUpdating = false;
};
