// The frames of the fixed first and last step of a picture's chain: where the picture comes from and how it is output.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>

class QLabel;
class TBF_AusgabeBild;
class TBF_OriginalBild;
class TDataComboBox;
class TFloatInput;
class TImgButton;
class TMyPageControl;
class TMyRadioButton;
class TMyRadioGroup;
class TMyTabSheet;
class TOrvCheckPanel;
class TOrvColorBox;

// The source step: a picture file or the clipboard, the picture gallery, or the mail-merge data, and whether the
// whole picture or a cut-out is used. A newly chosen picture stays pending until GetValues.
class TFraBFOriginal : public QFrame {
    Q_OBJECT
public:
    explicit TFraBFOriginal(QWidget* Owner = nullptr);
    ~TFraBFOriginal() override;

    void SetValues(TBF_OriginalBild* Filter);
    // Stores the pending picture and the settings into the step (called only on acceptance).
    void GetValues(TBF_OriginalBild* Filter);

    // The handlers of the buttons and pages.
    void BtnBQDateiClick();
    void BtnBQZwAblageClick();
    void BtnQVDDateiClick();
    void BtnDQSerDVerzeichnisClick();
    void PCBildQuelleChange();

    bool HasPendingPicture() const { return !FImgStream.isEmpty() || !FQVDStream.isEmpty() || !FClpbrdImage.isNull(); }

    TMyPageControl* PCBildQuelle;
    TMyTabSheet* TSDatei;
    TMyTabSheet* TSSerDruck;
    TMyTabSheet* TSQVD;
    QLabel* TxtBQDatei;
    QLabel* TxtBQPfad;
    TImgButton* BtnBQDatei;
    TImgButton* BtnBQZwAblage;
    QLabel* TxtBQSerDVerz;
    TDataComboBox* CBBQSerDFeld;
    TImgButton* BtnDQSerDVerzeichnis;
    QLabel* TxtBQQVDName;
    QLabel* TxtBQQVDThema;
    TImgButton* BtnQVDDatei;
    TMyRadioButton* RBBildKomplett;
    TMyRadioButton* RBBildAusschnitt;
    TExtDialog MsgBildFehler;

    TNotifyEvent OnImageChanged;
    TNotifyEvent OnPropsChanged;

private:
    void UpdateEditBitmap();
    void clearPending();
    // Takes a picture file as the pending picture; False (after the message) when it cannot be read as one.
    bool takeFile(const QString& fileName);
    void updateChooserButtons();
    void komplettChanged(bool Komplett);

    bool FUpdate = false;
    TBF_OriginalBild* FFilter = nullptr;
    QString FPfad;
    QString FDatei;
    QString FThema;
    QString FBildName;
    QByteArray FImgStream;
    QByteArray FQVDStream;
    QImage FClpbrdImage;
    QString FSDFeld;
    QString FSDVerz;
    QString FAktVerz;
};

// The output step: how the finished picture fits its area, the frame around it and the fill without a picture.
// It writes its step only in GetValues.
class TFraBFAusgabe : public QFrame {
    Q_OBJECT
public:
    explicit TFraBFAusgabe(QWidget* Owner = nullptr);

    void SetValues(const TBF_AusgabeBild* Filter);
    void GetValues(TBF_AusgabeBild* Filter) const;

    TMyRadioGroup* RGBildFormat;
    TOrvCheckPanel* CPRahmen;
    TFloatInput* FIRahmenDicke;
    TOrvColorBox* CBRahmenFarbe;
    TOrvCheckPanel* CPFuellung;
    TOrvColorBox* CBFuellung;
    TExtDialog MsgRangeError;

private:
    bool FUpdate = false;
};
