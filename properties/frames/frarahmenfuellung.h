// "Rahmen + Füllung": the outline frame, the compact fill chooser and turning both with the field.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

class TFeldFlaeche;
class TFraFuellung3;
class TFraRahmen3;
class TMyCheckBox;

class TFraRahmenFuellung : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraRahmenFuellung"); }

    explicit TFraRahmenFuellung(QWidget* Parent = nullptr);

    // Binds an area field's outline and inner fill; nothing is reported.
    void SetFeld(TFeldFlaeche* Feld);
    TFeldFlaeche* Feld() const { return FFeld; }
    bool DoFill() const;

    TFraRahmen3* FraRahmen;
    TFraFuellung3* FraFuellung;
    TMyCheckBox* CBMitDrehen;

    TNotifyEvent OnChangeFuellung;
    TNotifyEvent OnChangeRahmen;
    TNotifyEvent OnChangeDrehen;

private:
    TFeldFlaeche* FFeld = nullptr;
    bool FUpdating = false;
};
