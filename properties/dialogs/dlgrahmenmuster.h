// "Rahmenmuster bearbeiten ...": the motif of one pattern line (type, period, the shares of its nine sections, the
// curve of its four slopes, the swing above and below the middle line) with a sketch and a live preview.
#pragma once

#include "fields/frames/rmusterinfo.h"
#include "platform/wintypes.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <array>

class QComboBox;
class QLabel;
class QPainter;
class QPainterPath;
class QPushButton;
class TFloatInput;
class TIntInput;
class TMyCheckBox;

// The four ways a slope is drawn: into a bump, out of it, into a dip, out of it. Each runs left to right.
enum TSteigRoutine { srBergAuf, srBergAb, srTalAb, srTalAuf };

// One slope of kind Kind (rstTypeA .. rstTypeK) from Path's current point to the opposite corner of (L, T, R, B);
// other kinds add nothing.
void DrawSteigBergAuf(QPainterPath& Path, const TRect& R, int Kind);
void DrawSteigBergAb(QPainterPath& Path, const TRect& R, int Kind);
void DrawSteigTalAb(QPainterPath& Path, const TRect& R, int Kind);
void DrawSteigTalAuf(QPainterPath& Path, const TRect& R, int Kind);
// The routine that draws slope list Slope (0 B, 1 D, 2 F, 3 H) for a motif type.
TSteigRoutine SteigRoutine(int Slope, TRMusterType Typ);
// Starts Path at the routine's start corner and draws the slope.
void DrawSteigung(QPainterPath& Path, TSteigRoutine Routine, const TRect& R, int Kind);

class TDlgRahmenMuster : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgRahmenMuster(QWidget* Parent = nullptr);

    // Edits a copy; writes every value back and answers True exactly on "&Übernehmen".
    bool Execute(TRMusterInfo& MusterInfo);

    // The working copy while the dialog runs.
    const TRMusterInfo& Muster() const { return FMuster; }
    // Section I in per cent as Txt1I shows it.
    int AbschnittI() const;

    QComboBox* DBType;
    TFloatInput* FILaenge;
    TMyCheckBox* CBDynamisch;
    QWidget* PnMTypeA;
    std::array<TIntInput*, 8> IntInputs{}; // A .. H
    TIntInput* IntInputA;
    TIntInput* IntInputB;
    TIntInput* IntInputC;
    TIntInput* IntInputD;
    TIntInput* IntInputE;
    TIntInput* IntInputF;
    TIntInput* IntInputG;
    TIntInput* IntInputH;
    QLabel* Txt1I;
    std::array<QComboBox*, 4> SteigLists{}; // B, D, F, H
    QComboBox* CBSteigB;
    QComboBox* CBSteigD;
    QComboBox* CBSteigF;
    QComboBox* CBSteigH;
    TFloatInput* FIHoeheO;
    TFloatInput* FIHoeheU;
    QWidget* Preview1;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
    TExtDialog MsgRangeError;

private:
    void buildSketch();
    void load();
    void showAbschnittI();
    // The sum rule: section Section at NewValue with the other seven at most 100 and more than 5.
    bool sumAllowed(int Section, int NewValue) const;
    void paintSketch(QPainter& Canvas);
    void paintPreview(QPainter& Canvas);
    void repaintAll();

    TRMusterInfo FMuster;
    bool FSetting = false;
};
