// "Bildausrichtung": where the output picture sits in the field, and whether the main window's commands move it.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

class TFeldBild;
class TMultilineCheckBox;
class TMyRadioButton;
class TOrvGroupBox;

class TFraBildAusrichtung : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraBildAusrichtung"); }

    explicit TFraBildAusrichtung(QWidget* Parent = nullptr);

    void SetInfos(TFeldBild* Feld);
    TFeldBild* Feld() const { return FFeld; }

    TOrvGroupBox* GBHAlign;
    TMyRadioButton* RBHAlignNear;
    TMyRadioButton* RBHAlignCenter;
    TMyRadioButton* RBHAlignFar;
    TOrvGroupBox* GBVAlign;
    TMyRadioButton* RBVAlignNear;
    TMyRadioButton* RBVAlignCenter;
    TMyRadioButton* RBVAlignFar;
    TMultilineCheckBox* CBAlignPic;

    TNotifyEvent OnChanged;

private:
    TFeldBild* FFeld = nullptr;
    bool FChanging = false;
};
