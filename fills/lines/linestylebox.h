// The line style box without its controls: the line it edits, what its controls show, its handlers and entry painting.
#pragma once

#include "drawing/gpextpen.h"
#include "fills/lines/linestyle.h"
#include "platform/wintypes.h"

#include <functional>

class QPainter;
class TLineStyle;

// The box's list: entry 0 is "no line" (data -1), entries 1 to 17 the dash styles 0 to 16.
constexpr int LineStyleBoxEntryCount = ExtDashStyleCount + 1;

// The control that hosts this (a panel with a spin control for the width in millimetres, a list of
// the dash styles and a colour button) mirrors SpinPosition, ListIndex and ControlsEnabled after
// OnControlsChanged and repaints after OnInvalidate; the user's actions come back through the handlers.
class TLineStyleBoxState {
public:
    // Asks the owner for a colour: Color is the Windows colour, Alpha its alpha; Changed says the user chose.
    using TColorBtnClick = std::function<void(TColor& Color, uint8_t& Alpha, bool& Changed)>;

    TLineStyleBoxState();

    bool LineUsed() const { return FUsed; }
    void SetLineUsed(bool Value);
    TARGB LineColor() const { return FColor; }
    void SetLineColor(TARGB Value);
    // In layout units (tenths of a millimetre).
    float LineWidth() const { return FWidth; }
    void SetLineWidth(float Value);
    TExtDashStyle LineStyle() const { return FStyle; }
    void SetLineStyle(TExtDashStyle Value);

    // Colour, width and style; the used flag stays.
    void SetInfos(TARGB Color, float Width, TExtDashStyle Style);
    // All four values of the line style.
    void SetInfos(const TLineStyle* LineStyle);
    void GetInfos(TLineStyle* LineStyle) const;

    // What the controls show: the spin control's value in millimetres (0.1 to 5), the list's selected
    // entry, and whether the spin control and the colour button are enabled.
    double SpinPosition() const { return FSpinPosition; }
    int ListIndex() const { return FListIndex; }
    bool ControlsEnabled() const { return FUsed; }
    static constexpr double SpinMin = LineStyleWidthRange.Min / 10.0;
    static constexpr double SpinMax = LineStyleWidthRange.Max / 10.0;
    static constexpr double SpinIncrement = 0.1;
    // The data of list entry Index: -1 for no line, else the dash style.
    static int EntryData(int Index) { return Index - 1; }

    // The user changed the spin control (millimetres; kept within its range).
    void WidthChanged(double Millimetres);
    // The user selected list entry Index.
    void StyleSelected(int Index);
    // The user clicked the colour button; nothing happens without OnBtnClick.
    void ColorClicked();

    // Paints list entry Index into R on the list's canvas: the open list shows every style with the
    // selection, the closed box the line in its own colour on a background it shows on, with its width.
    void DrawEntry(QPainter& Canvas, int Index, const TRect& R, bool ListOpen, bool Selected) const;

    TColorBtnClick OnBtnClick;
    // The user changed the line.
    std::function<void()> OnChanged;
    std::function<void()> OnControlsChanged;
    std::function<void()> OnInvalidate;

private:
    void UpdateControls();
    void Invalidate();
    void Changed();

    bool FUsed = false;
    TARGB FColor = 0xFF000000;
    float FWidth = 1.0f;
    TExtDashStyle FStyle = edsSolid;
    double FSpinPosition = 1.0;
    int FListIndex = 0;
};
