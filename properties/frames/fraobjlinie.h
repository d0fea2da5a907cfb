// The line frame: frame, horizontal or vertical line, thickness and colours, and the pattern along the line.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QWidget>

class TColorBlend;
class TDataComboBox;
class TFeldLinie;
class TFloatInput;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;
class TOrvGroupBox;
class TOrvPanel;

class TFraObjLinie : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjLinie"); }

    explicit TFraObjLinie(QWidget* Parent = nullptr);

    // Binds the live field and shows it; reports nothing.
    void SetInfos(TFeldLinie* Feld);
    TFeldLinie* Feld() const { return FFeld; }
    // How often the pattern samples were asked to repaint.
    int SampleRefreshes() const { return FSampleRefreshes; }
    // Paints the sample of one pattern kind as the field would draw its line.
    void DrawSample(QPainter& Painter, const QRect& Rect, int Kind, bool Selected) const;

    TOrvGroupBox* GBLinie;
    TMyRadioButton* RBRahmen;
    TMyRadioButton* RBHLinie;
    TMyRadioButton* RBVLinie;
    TFloatInput* FIDicke;
    TColorBlend* CBFarbe;
    TMyCheckBox* CBMuster;
    TOrvPanel* PnMuster;
    TDataComboBox* CBMusterType;
    TMyCheckBox* CBOhneHintergrund;
    TIntInput* IIMusterDicke;
    TOrvPanel* PnMuster2;
    TIntInput* IIMusterLaenge;
    TIntInput* IIMusterAbstand;
    TColorBlend* CBMusterFarbe;
    TExtDialog MsgRangeError;

    TNotifyEvent OnLinieChanged;
    TNotifyEvent OnMusterChanged;
    // The text of an input was edited (not yet taken).
    TNotifyEvent OnChangeInput;

private:
    void refreshSamples();
    void linieChanged();
    void musterChanged();

    TFeldLinie* FFeld = nullptr;
    bool FUpdating = false;
    int FSampleRefreshes = 0;
};
