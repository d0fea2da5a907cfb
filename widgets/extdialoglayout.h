// Where the parts of the message dialog go: a pure function of the text metrics of its two fonts.
#pragma once

#include "platform/wintypes.h"

#include <QSize>
#include <QStringList>

#include <vector>

class TTextMetrics;

// Button width rule: own need; fixed default; all as wide as the widest.
enum TBtnSize { bsNeededSize, bsDefaultSize, bsSameSize };
// Where a bevel goes: none; around the text; around symbol and text.
enum TBevelSize { bsNone, bsTextOnly, bsAll };

struct TExtDlgButtonSpec {
    QString Caption;
    int ImageWidth = 0;
    int ImageHeight = 0;
    int Spacing = 4;
};

struct TExtDlgLayoutInput {
    // The joined message lines, each followed by a line break.
    QString Text;
    int ScreenWidth = 1024;
    // Balloons draw their title inside: its text height + 15; 0 for a window.
    int TitleHeight = 0;
    // The width the title needs across the window, with what is drawn beside it; 0: no need.
    int TitleWidth = 0;
    // Empty without a symbol.
    QSize SymbolSize;
    QString CheckBoxCaption;
    int CheckBoxHeight = 17;
    // Room of the box in front of the caption.
    int CheckBoxIndicator = 19;
    std::vector<TExtDlgButtonSpec> Buttons;
    TBtnSize BtnSize = bsSameSize;
    int BtnMinWidth = 0;
    TBevelSize Bevel = bsNone;
};

struct TExtDlgLayout {
    // The text's lines (the last one the empty line of the closing break) and where they are drawn.
    QStringList Lines;
    int LineHeight = 0;
    TRect InfoRect;
    bool HasSymbol = false;
    TRect SymbolBox;
    bool HasCheckBox = false;
    TRect CheckBox;
    std::vector<TRect> Buttons;
    int ButtonTopLine = 0;
    bool HasBevel = false;
    TRect BevelRect;
    int ClientWidth = 0;
    int ClientHeight = 0;
};

// Text at most half the screen wide, the symbol left of it, buttons from x = 15 with a gap of 6 in a row of at
// least 30 pixels, the check box under the text; a title wider than all that widens the text area. TextMetrics measures the text and check box, ButtonMetrics the
// button captions.
TExtDlgLayout CalcExtDlgLayout(const TExtDlgLayoutInput& Input, const TTextMetrics& TextMetrics,
                               const TTextMetrics& ButtonMetrics);
