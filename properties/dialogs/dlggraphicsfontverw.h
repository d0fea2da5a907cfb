// The graphic-font manager: the fonts of the program's pool, a preview of one, adding a font and editing one.
#pragma once

#include "widgets/modaldialog.h"

class QGroupBox;
class QLabel;
class QListWidget;
class TGraphicFont;
class TImgButton;
class TPaintBox;

class TDlgGraphicsFontVerw : public TModalDialog {
    Q_OBJECT
public:
    static constexpr int HelpContextId = 103;

    explicit TDlgGraphicsFontVerw(QWidget* Parent = nullptr);

    // The one dialog, made on first use and kept; refilled from the pool each time. True when it ended with
    // mrYes, which its own buttons never give: the main window ignores the result.
    static bool Execute(TGraphicFont* GraphicFont);
    static TDlgGraphicsFontVerw* Instance();

    // The list from the pool, nothing selected and "&Bearbeiten" off: the step of Execute before the modal run.
    void Prepare();
    TGraphicFont* SelectedFont() const { return FGraphicFont; }

    QLabel* LbSchriften;
    QListWidget* LBSchriften;
    QGroupBox* GBSchrift;
    TPaintBox* PBSchrift;
    TImgButton* BtnNeu;
    TImgButton* BtnAendern;
    TImgButton* BtnSchliessen;
    TImgButton* BtnHilfe;

private:
    void LBSchriftenClick();
    void PBSchriftPaint(QPainter& Canvas);
    void BtnNeuClick();
    void BtnAendernClick();
    void selectFont(TGraphicFont* Font);

    TGraphicFont* FGraphicFont = nullptr;
};
