// Layout of the message dialog: text block, symbol, check box, button row and bevel.
#include "widgets/extdialoglayout.h"

#include "widgets/textmetrics.h"

namespace {

constexpr int ButtonGap = 6;
constexpr int ButtonRowHeight = 30;
constexpr int ButtonRowStart = 15;

void OffsetRect(TRect& r, int dx, int dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

} // namespace

TExtDlgLayout CalcExtDlgLayout(const TExtDlgLayoutInput& Input, const TTextMetrics& TextMetrics,
                               const TTextMetrics& ButtonMetrics)
{
    TExtDlgLayout out;
    const int titleHeight = Input.TitleHeight;

    // The symbol box, placed later.
    out.HasSymbol = !Input.SymbolSize.isEmpty();
    const int boxWidth = out.HasSymbol ? Input.SymbolSize.width() : 0;
    const int boxHeight = out.HasSymbol ? Input.SymbolSize.height() : 0;

    // The text block, at most half the screen wide; the closing break adds an empty line.
    const int wrapWidth = std::max(1, Input.ScreenWidth / 2);
    out.Lines = TextMetrics.Lines(Input.Text, wrapWidth);
    out.LineHeight = TextMetrics.LineHeight();
    const QSize extent = TextMetrics.TextExtent(Input.Text, wrapWidth);
    TRect info = Rect(0, 0, extent.width(), extent.height());
    info.Bottom += titleHeight;

    int checkBoxWidth = 0;
    out.HasCheckBox = !Input.CheckBoxCaption.isEmpty();
    if (out.HasCheckBox) {
        checkBoxWidth = TextMetrics.TextWidth(StripAccelChars(Input.CheckBoxCaption)) + Input.CheckBoxIndicator;
        info.Right = std::max(info.Right, checkBoxWidth);
        info.Bottom += Input.CheckBoxHeight + 8;
    }

    const int textHeight = info.Height();
    int contentHeight = textHeight + 10;
    if (out.HasSymbol)
        contentHeight = std::max(contentHeight, boxHeight + 16);

    // Vertically: a taller symbol centres the text on itself, otherwise the symbol is centred on the text.
    int boxTop = 0;
    if (out.HasSymbol && boxHeight > textHeight) {
        boxTop = titleHeight + 8;
        OffsetRect(info, 0, boxTop + boxHeight / 2 - textHeight / 2);
        out.ButtonTopLine = boxTop + boxHeight + 8;
    } else {
        // The spare line of the closing break keeps this move off the last text line.
        info.Top = titleHeight + 10;
        if (out.HasSymbol)
            boxTop = info.Top + info.Height() / 2 - boxHeight / 2;
        out.ButtonTopLine = info.Bottom + 12;
    }
    constexpr int boxLeft = 10;
    if (out.HasSymbol)
        out.SymbolBox = Rect(boxLeft, boxTop, boxLeft + boxWidth, boxTop + boxHeight);
    OffsetRect(info, out.HasSymbol ? boxLeft + boxWidth + 10 : 10, 0);

    if (out.HasCheckBox) {
        const int top = info.Bottom - Input.CheckBoxHeight - 4;
        const int left = (info.Left + info.Right - checkBoxWidth) / 2;
        out.CheckBox = Rect(left, top, left + checkBoxWidth, top + Input.CheckBoxHeight);
    }

    // The button row.
    int x = ButtonRowStart;
    int widest = 0;
    int rowHeight = ButtonRowHeight;
    std::vector<int> widths;
    for (const TExtDlgButtonSpec& button : Input.Buttons) {
        rowHeight = std::max(rowHeight, button.ImageHeight);
        int width = button.ImageWidth > 0 ? button.ImageWidth + 8 : 4;
        if (Input.BtnSize == bsDefaultSize) {
            width = std::max(75, Input.BtnMinWidth);
        } else {
            width += button.Spacing + ButtonMetrics.TextWidth(StripAccelChars(button.Caption)) + 16;
            if (Input.BtnSize == bsSameSize && width < widest)
                width = std::max(widest, Input.BtnMinWidth);
        }
        widest = std::max(widest, width);
        widths.push_back(width);
        x += width + ButtonGap;
    }
    if (Input.BtnSize == bsSameSize) {
        const int common = std::max(widest, Input.BtnMinWidth);
        std::fill(widths.begin(), widths.end(), common);
        x = ButtonRowStart + int(widths.size()) * (common + ButtonGap);
    }
    const int buttonTop = out.ButtonTopLine + 6;
    int left = ButtonRowStart;
    for (const int width : widths) {
        out.Buttons.push_back(Rect(left, buttonTop, left + width, buttonTop + rowHeight));
        left += width + ButtonGap;
    }

    const int rowRight = x - ButtonGap + ButtonRowStart;
    info.Right = std::max(info.Right, rowRight - 10);
    // The window grows rather than cut its title; the text area takes the room, and the buttons centre under it.
    info.Right = std::max(info.Right, Input.TitleWidth - 10);
    out.ClientWidth = std::max(info.Right + 10, rowRight);
    out.ClientHeight = std::max(55, contentHeight + 41);
    if (info.Right > rowRight)
        for (TRect& button : out.Buttons)
            OffsetRect(button, (out.ClientWidth - rowRight) / 2, 0);

    out.HasBevel = Input.Bevel != bsNone;
    if (out.HasBevel) {
        if (out.HasSymbol && Input.Bevel == bsAll) {
            out.BevelRect = Rect(5, 5, out.ClientWidth - 5, out.ButtonTopLine);
        } else {
            out.BevelRect = Rect(info.Left - 5, info.Top - 5, info.Right + 5, out.ButtonTopLine);
        }
    }
    out.InfoRect = info;
    return out;
}
