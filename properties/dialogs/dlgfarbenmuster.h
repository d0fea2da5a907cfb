// "Verlaufs-Farbmuster bearbeiten ...": the colour sequence of a pattern line's gradient, 2 to 8 colours, with
// the oscillating switch, the extent of one colour and a live preview.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <vector>

class QPainter;
class QPushButton;
class QRect;
class QTableWidget;
class TFloatInput;
class TMyCheckBox;
class TOrvColorBox;
class TRMusterInfo;
struct TRect;

// The preview band: white, the sequence shown twice as gradient segments over the chequerboard. Returns the
// segment width used.
int DrawFarbenVorschau(QPainter& Canvas, const QRect& Rect, const std::vector<TARGB>& Colors, bool Oszillierend);

class TDlgFarbenMuster : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgFarbenMuster(QWidget* Parent = nullptr);

    // Edits the line's gradient; True, and the line drawn with it, exactly on "&Übernehmen".
    bool Execute(TRMusterInfo& MusterInfo);

    const std::vector<TARGB>& Colors() const { return FColors; }
    // The colour of the current column, as the colour box's button would set it.
    void SetCurrentColor(TARGB Color);
    int CurrentColumn() const;
    void SetCurrentColumn(int Column);

    TFloatInput* FIAbstand;
    QWidget* PBVorschau;
    QTableWidget* DGFarben;
    TOrvColorBox* CBFarbe;
    TMyCheckBox* CBOszilierend;
    QPushButton* BtnHinzufuegen;
    QPushButton* BtnEinfuegen;
    QPushButton* BtnEntfernen;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
    TExtDialog MsgRangeError;

private:
    void fillGrid();
    void buttonRule();
    void insertColor(int Index);
    void columnMoved(int OldVisual, int NewVisual);

    std::vector<TARGB> FColors;
};
