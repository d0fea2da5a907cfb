// The lines of a line frame: an input grid of the concentric lines with add, insert, remove and move buttons, and
// the whole line-frame page around it (frame form with its roundings or bulges, old hexagon form, "Linien
// anzeigen:").
#pragma once

#include "widgets/controlevents.h"
#include "widgets/inputgrid.h"

#include <QWidget>

class QPushButton;
class QScrollArea;
class TDataComboBox;
class TFraBuchtung;
class TFraRundungen;
class TMyCheckBox;
class TRahmenInfos;
class TRLinienInfo;
struct TRect;

// The corner kinds in the order the drop-down lists them (not the order of the enumeration).
extern const int EckenTypOrder[17];

// A corner-kind sample: the rect filled with the canvas brush, then the kind in a centred square in the pen colour.
void DrawEckenTyp(QPainter& Canvas, const TRect& Rect, int Typ);
// The colour cell of a line: a 5-pixel line in the colour on white (grey behind bright colours) and the opacity
// in per cent when the colour is not opaque.
void DrawLinienFarbe(QPainter& Canvas, const TRect& Rect, uint32_t Color);

class TFraLinien : public QWidget {
    Q_OBJECT
public:
    explicit TFraLinien(QWidget* Parent = nullptr);

    void SetInfos(TRahmenInfos* Infos);
    TRahmenInfos* Infos() const { return FInfos; }
    // "Ecken" and "Größe" only for rectangles.
    void ChangeFormTyp();
    void UpdateButtons();

    TInputGrid* IGLinien;
    QPushButton* BtnHinzufuegen;
    QPushButton* BtnEinfuegen;
    QPushButton* BtnEntfernen;
    QPushButton* BtnZumAnfang;
    QPushButton* BtnNachOben;
    QPushButton* BtnNachUnten;
    QPushButton* BtnZumEnde;

    TNotifyEvent OnChange;
    TIGRangeError OnRangeError;

protected:
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void InitFrame();
    void reload(int Row);
    void changed();
    // The new line: a copy of the current one, or the default line.
    TRLinienInfo* newLine() const;
    void layoutButtons();

    TRahmenInfos* FInfos = nullptr;
    QWidget* FButtons = nullptr;
};

class TFraRahmenLinien : public QWidget {
    Q_OBJECT
public:
    explicit TFraRahmenLinien(QWidget* Parent = nullptr);

    // The frame-field variant: no "Linien anzeigen:", the lines always enabled.
    void SetInfos(TRahmenInfos* Infos);
    // The variant with "Linien anzeigen:"; the bulge restrictions are handed to the bulge frame where it exists.
    void SetInfos(TRahmenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten);
    void SetOnChange(TNotifyEvent Value);
    void SetOnRangeError(TIGRangeError Value);

    TDataComboBox* CBRahmenTyp;
    QScrollArea* SBLinien;
    TFraRundungen* FraRundungen;
    TFraBuchtung* FraBuchtung;
    TFraLinien* FraLinien;
    QWidget* PnLinienAnz;
    TMyCheckBox* CBLinienAnz;
    QWidget* PnAlteForm;
    TMyCheckBox* CBAlteForm;

private:
    void load(TRahmenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten);
    void updateFormControls();
    void changed();

    TRahmenInfos* FInfos = nullptr;
    bool FUpdating = false;
    TNotifyEvent FOnChange;
};
