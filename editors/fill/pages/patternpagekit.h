// The controls the pattern pages share: number inputs, the distribution group, element fill and outline boxes.
#pragma once

#include "platform/gdiplus/gphatchbrush.h"
#include "platform/wintypes.h"
#include "widgets/controlevents.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include <QScrollArea>

class QGridLayout;
class QHBoxLayout;
class QPixmap;
class QToolButton;
class QVBoxLayout;
class TImgSpeedBtn;
class QWidget;
class TDlgFuellung;
class TExpandBox;
class TFloatInput;
class TIntInput;
class TLineStyle;
class TLineStyleBox;
class TMyCheckBox;
class TOrvColorBox;
class TOrvCheckPanel;
class TDataComboBox;
class TColorListGrid;
class TOrvGroupBox;
class TPatternFill;
class TPatternRepeat;

namespace patternpages {

// How a page shows an edit: the texture pages rebuild their texture first. Null repaints the preview.
using TRefresh = void (TDlgFuellung::*)();

// A page's edit: skipped while the dialog loads, else written and the preview refreshed.
void Edit(TDlgFuellung& Dlg, const std::function<void()>& Write, TRefresh Refresh = nullptr);

TOrvGroupBox* MakeGroup(QWidget* Parent, const char* Name, const QString& Caption);
// A labelled row of a group's grid; the control takes Columns columns (-1: to the end of the row).
void AddRow(QGridLayout* Grid, int Row, const QString& Caption, QWidget* Control, int Columns = 1);
TFloatInput* MakeFloatInput(QWidget* Parent, const char* Name, double Min, double Max);
TIntInput* MakeIntInput(QWidget* Parent, const char* Name, int Min, int Max);
// Writes on every user change of the value.
void OnValue(TFloatInput* Input, TDlgFuellung& Dlg, const std::function<void(double)>& Write,
             TRefresh Refresh = nullptr);
void OnValue(TIntInput* Input, TDlgFuellung& Dlg, const std::function<void(int)>& Write, TRefresh Refresh = nullptr);
TMyCheckBox* MakeCheck(QWidget* Parent, const char* Name, const QString& Caption);
// A check panel "Alle Streifen mit ..." holding one labelled input in millimetres from Min to 100.
std::pair<TOrvCheckPanel*, TFloatInput*> MakeSamePanel(QWidget* Parent, const char* PanelName, const char* InputName,
                                                       const QString& Caption, double Min);
// The random-colour box: the six brightness classes, its Value the class.
TDataComboBox* MakeBrightnessBox(QWidget* Parent, const char* Name);

// A colour box whose button asks for a colour with opacity.
TOrvColorBox* MakeColorBox(QWidget* Parent, const char* Name);

// An exclusive row of picture buttons, one per value, one of them down. A press by the user on a button that is not
// down reports its value; Show only shows one.
class TChoiceButtons {
public:
    explicit TChoiceButtons(QWidget* Parent);
    QToolButton* Add(const QString& Name, int Value, const QPixmap& Picture, const QString& Hint = QString());
    // The button of Value goes down; for a value no button has, none is down.
    void Show(int Value);

    QHBoxLayout* Row;
    std::function<void(int Value)> OnChoice;

private:
    QWidget* FParent;
    std::vector<std::pair<QToolButton*, int>> FButtons;
};

// The six ways crossing stripes of the woven patterns are drawn, as one exclusive row of picture buttons named
// <Prefix>Solid, Hatch50, Downward, Upward, Vert, Horz.
class THatchButtons {
public:
    THatchButtons(QWidget* Parent, const QString& Prefix);
    // The button of Style goes down; for a style none of them draws, none is down.
    void Show(THatchStyle Style);

    QHBoxLayout* Row;
    // A button went down by the user.
    std::function<void(THatchStyle Style)> OnStyle;

private:
    TChoiceButtons FChoice;
};

// The colour list of the confetti and squares pages: a one-row grid reordered by dragging a cell, the colour box
// "Aktuell:" and buttons to insert, append and delete. It works on the list through the access given.
struct TColorListAccess {
    std::function<const std::vector<TARGB>&()> List;
    std::function<void(const std::vector<TARGB>&)> SetList;
    std::function<void(TARGB)> Add;
    std::function<void(TARGB, int)> Insert;
    std::function<void(int)> Delete;
    std::function<void(int, int)> Move;
    // The proposal of a new colour: a clear one of this brightness class.
    std::function<int()> BrightnessClass;
    // After every change of the list: recolour the pattern and repaint.
    std::function<void()> Changed;
};
class TColorListEditor {
public:
    TColorListEditor(TDlgFuellung& Dlg, QWidget* Panel, const QString& GridName, const QString& CurrentName,
                     const QString& InsertName, const QString& AppendName, const QString& DeleteName,
                     TColorListAccess Access);
    // The columns, Current selected, its colour in "Aktuell:", the delete rule.
    void Show(int Current);
    // Delete only while the panel is enabled and more than one colour is left.
    void DeleteRule();

    TColorListGrid* Grid;
    TOrvColorBox* Current;
    TImgSpeedBtn* BtnInsert;
    TImgSpeedBtn* BtnAppend;
    TImgSpeedBtn* BtnDelete;

private:
    void addColor(bool Insert);
    void deleteColor();

    TDlgFuellung& FDlg;
    QWidget* FPanel;
    TColorListAccess FAccess;
};

// A small button showing one of the program's pictures.
TImgSpeedBtn* MakePictureButton(QWidget* Parent, const char* Name, int Kind, const QString& Hint);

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

// One row of a list page: its controls, then buttons that move or delete the item at the row's position.
class TListRow : public QWidget {
public:
    explicit TListRow(QWidget* Parent);

    int Index() const { return FIndex; }
    // The row's controls go here, before the buttons.
    QHBoxLayout* Controls() const { return FControls; }
    // Move buttons shown only where a move is possible (HideMoves) or always shown and disabled where not; delete
    // enabled while more than one item is left unless the list may run empty.
    void ShowPosition(int Index, int Count, bool HideMoves, bool KeepOne);
    // While the row shows newly bound values, its controls report nothing.
    bool Binding() const { return FBinding; }
    void SetBinding(bool Value) { FBinding = Value; }

    TImgSpeedBtn* BtnMoveUp;
    TImgSpeedBtn* BtnMoveDown;
    TImgSpeedBtn* BtnDelete;
    std::function<void(int Index)> OnUpClick;
    std::function<void(int Index)> OnDownClick;
    std::function<void(int Index)> OnDeleteClick;
    std::function<void()> OnChange;

protected:
    void Changed();

private:
    QHBoxLayout* FControls;
    int FIndex = -1;
    bool FBinding = false;
};

// A scroll box of rows stacked from the top, row i showing item i of its list.
class TRowBox : public QScrollArea {
public:
    TRowBox(QWidget* Parent, const char* Name);

    int Count() const { return int(FRows.size()); }
    QWidget* Row(int Index) const { return FRows[size_t(Index)]; }
    void Append(QWidget* Row);
    // The last row goes only once the running event has returned: it may be the row whose button was clicked.
    void ReleaseLast();
    void Clear();

private:
    QWidget* FContent;
    QVBoxLayout* FLayout;
    std::vector<QWidget*> FRows;
};

} // namespace patternpages
