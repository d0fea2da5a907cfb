// The snap-grid dialog of a page: grid lines (shown, capturing) and the finer raster fields snap to.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class TFloatInput;
class TGitter;

class TDlgGitterlinien : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgGitterlinien(QWidget* Parent = nullptr);

    // Edits the grid of the page SeitenID; on "Übernehmen" one undo step holds the grid as it was and the grid
    // takes the values. True then; cancelling leaves the grid untouched.
    static bool Execute(TGitter* Gitter, int SeitenID);

    // The steps of Execute, for tests that drive the dialog without a nested loop.
    void Prepare(const TGitter& Gitter);
    void Finish(TGitter& Gitter, int SeitenID) const;

    // The offset bounds of a distance d (millimetres): 1 − d to d − 1, and 0 to 0 where d is below 1 mm.
    static double OffsetBound(double Distance);

    TFloatInput* FIGitterX;
    TFloatInput* FIGitterY;
    TFloatInput* FIGVersatzX;
    TFloatInput* FIGVersatzY;
    QCheckBox* CBSichtbar;
    QGroupBox* CPEinfangen;
    TFloatInput* FIFangDeltaX;
    TFloatInput* FIFangDeltaY;
    TFloatInput* FIRasterX;
    TFloatInput* FIRasterY;
    TFloatInput* FIRVersatzX;
    TFloatInput* FIRVersatzY;
    QCheckBox* CBeinrasten;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
    TExtDialog MsgRangeError;

private:
    void gitterChanged();
    void rasterChanged();
};
