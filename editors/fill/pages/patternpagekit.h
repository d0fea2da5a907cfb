// The controls the pattern pages share: number inputs, the distribution group, element fill and outline boxes.
#pragma once

#include "widgets/controlevents.h"

#include <QString>

#include <functional>

class QGridLayout;
class QWidget;
class TDlgFuellung;
class TExpandBox;
class TFloatInput;
class TIntInput;
class TLineStyle;
class TLineStyleBox;
class TMyCheckBox;
class TOrvGroupBox;
class TPatternFill;
class TPatternRepeat;

namespace patternpages {

// A page's edit: skipped while the dialog loads, else written and the preview repainted.
void Edit(TDlgFuellung& Dlg, const std::function<void()>& Write);

TOrvGroupBox* MakeGroup(QWidget* Parent, const char* Name, const QString& Caption);
// A labelled row of a group's grid.
void AddRow(QGridLayout* Grid, int Row, const QString& Caption, QWidget* Control);
TFloatInput* MakeFloatInput(QWidget* Parent, const char* Name, double Min, double Max);
TIntInput* MakeIntInput(QWidget* Parent, const char* Name, int Min, int Max);
// Writes on every user change of the value.
void OnValue(TFloatInput* Input, TDlgFuellung& Dlg, const std::function<void(double)>& Write);
void OnValue(TIntInput* Input, TDlgFuellung& Dlg, const std::function<void(int)>& Write);

// The five controls of "Verteilung:" over OffsetX, OffsetY, DeltaX, DeltaY (in mm) and Stagger.
class TDistributionGroup {
public:
    // Prefix names the controls (FI<Prefix>OffsetX, CB<Prefix>Stagger); Pattern gives the working pattern.
    TDistributionGroup(TDlgFuellung& Dlg, QWidget* Parent, const QString& Prefix, const QString& DistanceCaption,
                       std::function<TPatternRepeat*()> Pattern);
    void Load(const TPatternRepeat& Pattern);

    TOrvGroupBox* Group;
    TFloatInput* OffsetX;
    TFloatInput* OffsetY;
    TFloatInput* DeltaX;
    TFloatInput* DeltaY;
    TMyCheckBox* Stagger;
};

// An element fill box: draws its fill and opens the shared pop-up on it. AfterOpen sets the pop-up's extra
// boxes (under its Changing flag); OnChange runs after every change in the pop-up, before the repaint.
struct TFillBoxSetup {
    bool MultiColor = true;
    bool RandomColors = true;
    QString ExtColorText;
    std::function<void()> AfterOpen;
    std::function<void()> OnChange;
};
TExpandBox* MakeFillBox(TDlgFuellung& Dlg, QWidget* Parent, const char* Name, std::function<TPatternFill*()> Fill,
                        TFillBoxSetup Setup = {});
// The centre-blend boxes of a fill: "von innen heraus" for a multi-colour fill, "Reihenfolge drehen" also only
// while blending from the centre without random colours.
struct TCentreBlendAccess {
    std::function<TPatternFill*()> Fill;
    std::function<bool()> BlendCenter;
    std::function<void(bool)> SetBlendCenter;
    std::function<bool()> BlendReverse;
    std::function<void(bool)> SetBlendReverse;
};
TFillBoxSetup CentreBlendSetup(const TCentreBlendAccess& Access);
// Shows one extra check box of the open pop-up with caption and state.
void ShowPopupCheck(TMyCheckBox* Box, const QString& Caption, bool Checked);

// An outline box writing into the working pattern's line style; its colour button asks with opacity.
TLineStyleBox* MakeOutlineBox(TDlgFuellung& Dlg, QWidget* Parent, const char* Name, std::function<TLineStyle*()> Line);

} // namespace patternpages
