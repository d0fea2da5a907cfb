// The colour-list editor of the text effects: a strip of colour cells with the buttons that change the list, used
// once for the multi-coloured outline and once for the multi-coloured fill.
#pragma once

#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/orvpanel.h"

#include <functional>
#include <vector>

class QPainter;
class TCellStrip;
class TDataComboBox;
class TImgButton;
class TImgSpeedBtn;
class TMyCheckBox;
class TOrvColorBox;
class TSchriftInfo;

enum TEffectColorListKind { eclOutline, eclFill };

// The row of the strip while all cells fit; a scroll bar takes its height from it.
constexpr int ColorStripHeight = 40;

class TEffectColorList : public TOrvPanel {
    Q_OBJECT
public:
    // Prefix "MUL" or "MFF" names the controls.
    TEffectColorList(QWidget* Parent, TEffectColorListKind Kind);

    // Shows the list of Info (not owned); fires nothing.
    void SetInfos(TSchriftInfo* Info);
    // Delete-button rule: only in an enabled panel and for more than one colour.
    void UpdateDelete();
    // Row-height rule: 40 pixels, less the scroll bar while not all cells fit.
    void SizeRow();
    // A random colour of the editor's brightness class and grey setting, opaque.
    TARGB RandomEditorColor() const;
    TEffectColorListKind Kind() const { return FKind; }

    // Wired by the frame: its change guard, its notification and its character count.
    std::function<bool()> Changing;
    std::function<void()> Changed;
    std::function<int()> GetCharCount;

    TCellStrip* DGColors;
    TOrvColorBox* CBCurrentColor;
    TImgSpeedBtn* BtnColorAppend;
    TImgSpeedBtn* BtnColorInsert;
    TImgSpeedBtn* BtnColorDelete;
    TImgButton* BtnAnzahl;
    TImgButton* BtnZufall;
    TDataComboBox* CBColorRange;
    TMyCheckBox* CBGrayAllowed;
    TMyCheckBox* CBOszilieren;

private:
    // The settings' list and its switches of this editor's kind.
    struct TListRefs {
        std::vector<TARGB>* Colors;
        bool* Oszilieren;
        TRandomColorRange* Bereich;
        bool* GrauErlaubt;
    };
    TListRefs refs() const;
    void createControls(const QString& Prefix);
    void connectHandlers();
    void drawColorCell(QPainter& Canvas, int Col, const QRect& Rect);
    void showCurrentColor();
    void addColor(bool Insert);
    void deleteColor();
    void countToChars();
    void randomColors();
    void notify();

    TEffectColorListKind FKind;
    TSchriftInfo* FInfo = nullptr;
};
