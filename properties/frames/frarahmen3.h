// The outline frame: on/off, width, dashes, line position, dash caps, the fills of line and gaps, overlaid lines.
#pragma once

#include "widgets/controlevents.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class TCheckPageControl;
class TCheckTabSheet;
class TColorBlend;
class TDataComboBox;
class TFillLine;
class TFloatInput;
class TGPHatchStyleBox;
class TGPMusterBox;
class THatchPanel;
class TImgButton;
class TImgSpeedBtn;
class TIntInput;
class TLineInfo;
class TMultiLineInfo;
class TMultiLineInfos;
class TMyRadioButton;
class TOrvCheckPanel;
class TOrvColorBox;
class TOrvPanel;

// One row of the overlaid lines: colour, position and width in percent, moving and deleting.
class TFraMultiLine : public QWidget {
    Q_OBJECT
public:
    using TFraMultiLineClick = std::function<void(QObject* Sender, int Index)>;

    explicit TFraMultiLine(QWidget* Parent = nullptr);

    void SetLineInfo(TMultiLineInfo* LineInfo, int Index, int Lines);
    int Index() const { return FIndex; }
    TMultiLineInfo* Line() const { return FLine; }
    void SetEnabled(bool Value);

    TOrvPanel* PnMultiLine;
    TOrvColorBox* CBLineColor;
    TIntInput* IILinePos;
    TIntInput* IILineWidth;
    TImgSpeedBtn* BtnMoveUp;
    TImgSpeedBtn* BtnMoveDown;
    TImgSpeedBtn* BtnDelete;

    TNotifyEvent OnChange;
    TFraMultiLineClick OnDeleteClick;
    TFraMultiLineClick OnDownClick;
    TFraMultiLineClick OnUpClick;

private:
    void updateButtons();
    void changed();

    int FIndex = 0;
    int FLines = 0;
    TMultiLineInfo* FLine = nullptr;
    bool FUpdating = false;
};

class TFraRahmen3 : public QWidget {
    Q_OBJECT
public:
    explicit TFraRahmen3(QWidget* Parent = nullptr);

    // Binds an outline and shows it; nothing is reported.
    void SetLineInfo(bool DoInnerFill, TLineInfo* LineInfo);
    bool DoFill() const { return FDoFill; }
    TLineInfo* LineInfo() const { return FLineInfo; }
    int RowCount() const { return int(FLineFrames.size()); }
    TFraMultiLine* Row(int Index) const { return FLineFrames.at(size_t(Index)); }
    // "Linie hinzufügen": a copy of the last line, or the default line on an empty list.
    void ImgButton1Click();

    // The controls of one fill page: the line's (prefix F) or the gaps' (prefix I).
    struct TFillPage {
        TCheckTabSheet* Sheet = nullptr;
        TMyRadioButton* RBVerlauf = nullptr;
        TColorBlend* CBVerlauf = nullptr;
        TMyRadioButton* RBMuster = nullptr;
        TGPMusterBox* MBMuster = nullptr;
        TMyRadioButton* RBSchraffur = nullptr;
        THatchPanel* PnSchraffur = nullptr;
        TFillLine* Fill = nullptr;
    };

    TOrvCheckPanel* CPRahmen;
    TFloatInput* FIDicke;
    TDataComboBox* CBDashStyle;
    TImgSpeedBtn* BtnLinePosCenter;
    TImgSpeedBtn* BtnLinePosInner;
    TImgSpeedBtn* BtnLinePosOuter;
    TOrvPanel* PnDashCaps;
    TImgSpeedBtn* BtnDashCapNormal;
    TImgSpeedBtn* BtnDashCapTriangle;
    TImgSpeedBtn* BtnDashCapRound;
    TCheckPageControl* CPCRahmen;
    TCheckTabSheet* TSFuellung;
    TCheckTabSheet* TSInverse;
    TCheckTabSheet* TSMultiLines;
    TFillPage LineFill;
    TFillPage SpaceFill;
    QScrollArea* SBMultiLines;
    TImgButton* ImgButton1;

    TNotifyEvent OnChange;

private:
    void buildFillPage(TFillPage& Page, TCheckTabSheet* Sheet, char Prefix);
    void showFill(TFillPage& Page, TFillLine* Fill);
    // The enabled rule of a page, then (unguarded by nothing but FChanging) the fill's state from the controls.
    void fillPageClicked(TFillPage& Page);
    void applyPageEnabling(TFillPage& Page);
    void showInversePage(bool Show);
    void rebuildRows();
    void makeRow(int Index);
    void rebindRows();
    void deleteLine(int Index);
    void moveLine(int Index, int Delta);
    void changed();

    bool FDoFill = false;
    TLineInfo* FLineInfo = nullptr;
    TMultiLineInfos* FMultiLines = nullptr;
    bool FChanging = false;
    std::vector<TFraMultiLine*> FLineFrames;
};
