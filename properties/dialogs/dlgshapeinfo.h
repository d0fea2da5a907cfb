// "Informationen zum Shape": the preset shape of a symbol frame with its size, rotation, fill and outline. One
// instance serves the whole program and keeps its grid and window between calls.
#pragma once

#include "widgets/modaldialog.h"

#include <memory>

class QLabel;
class QToolButton;
class TBitmapGrid;
class TExpandBox;
class TFloatInput;
class TLineStyleBox;
class TShapeInfo;

class TDlgShapeInfo : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgShapeInfo(QWidget* Parent = nullptr);
    ~TDlgShapeInfo() override;

    // The program's one picker, made on first use.
    static TDlgShapeInfo* Instance();
    // Edits a copy in the one picker; writes it back and answers True exactly on "&Übernehmen".
    static bool Execute(TShapeInfo& ShapeInfo, bool CanMultiColor);

    // The three steps of a run, for callers and tests that drive the form themselves.
    void Prepare(const TShapeInfo& ShapeInfo, bool CanMultiColor);
    bool Finish(int ModalResult, TShapeInfo& ShapeInfo) const;

    TShapeInfo* ShapeInfo() const { return FShapeInfo.get(); }
    bool CanMultiColor() const { return FCanMultiColor; }

    TBitmapGrid* BGShapeForm;
    TFloatInput* FIShapeWidth;
    TFloatInput* FIShapeHeight;
    QToolButton* BtnShapeSquare;
    TFloatInput* FIShapeAngle;
    QWidget* PBVorschau;
    TExpandBox* EBShapeFill;
    TLineStyleBox* LSBShapeLine;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;

private:
    void squareClicked(bool Down);
    void repaintPreview();

    std::unique_ptr<TShapeInfo> FShapeInfo;
    bool FCanMultiColor = false;
    bool FSetting = false;
};
