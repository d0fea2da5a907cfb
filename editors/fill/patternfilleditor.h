// The element fill editor of patterns: the frame, the drop-down box that shows a fill and the one pop-up window.
#pragma once

#include "editors/fill/colorlistgrid.h"
#include "widgets/controlevents.h"
#include "widgets/orvpanel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class TColorBlend;
class TDataComboBox;
class TExpandBox;
class TGPHatchStyleBox;
class TGPMusterBox;
class THatchPanel;
class TImgButton;
class TImgSpeedBtn;
class TMyCheckBox;
class TMyRadioButton;
class TOrvColorBox;
class TPatternFill;

class TFraPatternFill : public QWidget {
    Q_OBJECT
public:
    explicit TFraPatternFill(QWidget* Parent = nullptr);

    // Binds the fill under the change guard: nothing fires.
    void SetInfos(TPatternFill* PatternFill);
    TPatternFill* PatternFill() const { return FPatternFill; }
    void SetEnabled(bool Value);
    bool Changing() const { return FChanging; }
    void SetChanging(bool Value) { FChanging = Value; }

    // The column whose colour CBCurrentColor shows.
    int CurrentColumn() const;
    void SelectColumn(int Column);
    // What the colour-list buttons do; the appended or inserted colour comes from the colour dialog.
    void BtnColorAppendClick();
    void BtnColorInsertClick();
    void BtnColorDeleteClick();
    // The heights of the colour grid's two rows as they are laid out now.
    int NumberRowHeight() const;
    int ColorRowHeight() const;

    TOrvGroupBox* GBFuellung;
    TMyRadioButton* RBKeine;
    TMyRadioButton* RBBild;
    TImgButton* BtnBild;
    TMyRadioButton* RBFarbe;
    TColorBlend* CBFarbe;
    TMyRadioButton* RBMuster;
    TGPMusterBox* MBMuster;
    TMyRadioButton* RBSchraffur;
    THatchPanel* PnSchraffur;
    TOrvColorBox* CBVGFarbe;
    TOrvColorBox* CBHGFarbe;
    TGPHatchStyleBox* CBSchraffur;
    TMyRadioButton* RBMehrfarbig;
    TOrvPanel* PnMehrfarbig;
    TColorListGrid* DGColors;
    TOrvColorBox* CBCurrentColor;
    TImgSpeedBtn* BtnColorAppend;
    TImgSpeedBtn* BtnColorInsert;
    TImgSpeedBtn* BtnColorDelete;
    TMyCheckBox* CBRandom;
    TMyCheckBox* CBExtInfo1;
    TMyCheckBox* CBExtInfo2;
    TOrvPanel* PnExtColor;
    QLabel* LbExtColor;
    TOrvColorBox* CBExtColor;
    TMyRadioButton* RBZufaellig;
    TOrvPanel* PnZufaellig;
    TDataComboBox* CBColorRange;
    TMyCheckBox* CBGrayAllowed;

    TNotifyEvent OnChange;

private:
    void ApplyEnableRule();
    void ApplyDeleteRule();
    void FillColorColumns();
    void KindClicked(int Kind);
    void Changed();
    void ColumnMoved(int From, int To);
    void CurrentColorButton(TColor& Color, uint8_t& Alpha, bool& Changed);

    TPatternFill* FPatternFill = nullptr;
    bool FChanging = false;
};

// A one-line box that shows a fill preview drawn by its host, with a button at its right that opens the editor.
class TExpandBox : public TCustomOrvPanel {
    Q_OBJECT
public:
    using TDrawEvent = std::function<void(QObject* Sender, QPainter& Canvas, const TRect& Rect)>;

    explicit TExpandBox(QWidget* Parent = nullptr);

    bool Opened() const { return FOpened; }
    QToolButton* Button() const { return FButton; }
    // A click on the box or its button: closes an open box, opens a closed one (OnOpen), then OnClick.
    void Click();
    // Back to closed unless the mouse is over the box (the click under way closes it).
    void Close();

    TDrawEvent OnDraw;
    TNotifyEvent OnOpen;
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    friend class TFrmPatternFill;
    void SetOpened(bool Value);
    void PlaceButton();

    QToolButton* FButton;
    bool FOpened = false;
};

// The program's one pop-up with the element fill frame, shown below an expand box until it loses activation.
class TFrmPatternFill : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPatternFill(QWidget* Parent = nullptr);

    static TFrmPatternFill* Instance();
    // Whether the one pop-up exists and shows: hosts open nothing while it does.
    static bool Showing();

    // What an expand box's OnOpen does: nothing while the pop-up shows (the box stays closed), else ShowAt.
    static bool OpenFor(TExpandBox* Control, TPatternFill* PatternFill, const TNotifyEvent& OnChangeProc,
                        bool MultiColor, bool RandomColors, const QString& ExtColorText = QString());
    void ShowAt(TExpandBox* Control, TPatternFill* PatternFill, const TNotifyEvent& OnChangeProc, bool MultiColor,
                bool RandomColors, const QString& ExtColorText = QString());
    // Hides the pop-up and lets the box close itself.
    void FormDeactivate();

    bool Changing() const;
    void SetChanging(bool Value);
    TMyCheckBox* CheckBox1() const;
    TMyCheckBox* CheckBox2() const;
    TExpandBox* Control() const { return FControl; }

    TFraPatternFill* FraPatternFill1;

protected:
    void hideEvent(QHideEvent* Event) override;

private:
    QPointer<TExpandBox> FControl;
    bool FDeactivating = false;
};
