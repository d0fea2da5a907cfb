// The snap point frame: the point of a field's rectangle that snaps to the grid, with a sketch of it.
#pragma once

#include "widgets/controlevents.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QPainter;
class TFeldBasis;
class TMyRadioButton;
class TOrvPanel;
class TPaintBox;

class TFraEinrastpunkt : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraEinrastpunkt"); }

    explicit TFraEinrastpunkt(QWidget* Parent = nullptr);

    // Shows the field's snap point; nothing is reported.
    void SetFeld(TFeldBasis* Feld);
    TFeldBasis* Feld() const { return FFeld; }
    // Where the sketch puts the red cross, in its own pixels.
    QPoint CrossPoint() const;
    void PaintBox1Paint(QPainter& Canvas);

    QLabel* Label3;
    TOrvPanel* PnHorizontal;
    TMyRadioButton* RBLinks;
    TMyRadioButton* RBHMitte;
    TMyRadioButton* RBRechts;
    TOrvPanel* PnVertikal;
    TMyRadioButton* RBOben;
    TMyRadioButton* RBVMitte;
    TMyRadioButton* RBUnten;
    TPaintBox* PaintBox1;
    QLabel* Label4;

    TNotifyEvent OnChanged;

private:
    void buttonClicked(bool Horizontal, int Value);

    TFeldBasis* FFeld = nullptr;
    bool FUpdating = false;
};
