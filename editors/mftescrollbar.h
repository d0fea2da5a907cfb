// One scroll bar of the formatted-text editor: range, position, steps, look and smooth line and page moves.
#pragma once

#include "platform/wintypes.h"

#include <QScrollBar>

#include <functional>

class QAbstractScrollArea;

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollBarStyle { ssRegular, ssFlat, ssHotTrack };

class TMFTEScrollBar : public QScrollBar {
    Q_OBJECT
public:
    TMFTEScrollBar(QAbstractScrollArea* Control, TScrollBarKind Kind);

    TScrollBarKind Kind() const { return FKind; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value);
    int PageIncrement() const { return FPageIncrement; }
    // Clamped to 0 .. CalcRange; a change repaints the editor.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Range() const { return FRange; }
    // An explicit range: the editor stops setting it from its buffer.
    void SetRange(int Value);
    // The range as the editor's buffer gives it.
    void StoreRange(int Value) { FRange = std::max(0, Value); }
    bool Scaled() const { return FScaled; }
    // The largest position: range less the visible size, at least 0.
    int CalcRange() const { return FCalcRange; }
    int Margin() const { return FMargin; }
    void SetMargin(int Value) { FMargin = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    int Delay() const { return FDelay; }
    void SetDelay(int Value) { FDelay = std::max(0, Value); }
    int PageDiv() const { return FPageDiv; }
    int LineDiv() const { return FLineDiv; }
    int ButtonSize() const { return FButtonSize; }
    void SetButtonSize(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // Thickness; 0 is the system's.
    int Size() const { return FSize; }
    void SetSize(int Value);
    TScrollBarStyle Style() const { return FStyle; }
    void SetStyle(TScrollBarStyle Value);
    int ThumbSize() const { return FThumbSize; }
    void SetThumbSize(int Value);
    bool UpdateNeeded() const { return FUpdateNeeded; }

    // The position while the bar is visible, else 0.
    int ScrollPos() const { return FVisible ? FPosition : 0; }
    bool IsScrollBarVisible() const;
    void Assign(const TMFTEScrollBar& Source);
    // A visible horizontal bar to its right end (right-to-left) or its start.
    void ChangeBiDiPosition(bool RightToLeft);
    // The thickness the bar takes from the editor's area.
    int Thickness() const;

    // Sets calculated range, page and steps for the given visible size, the look when it changed, and clamps
    // the position; PageVisibleSize is the size a page moves through.
    void UpdateBar(int VisibleSize, int PageVisibleSize);

    // Run by the editor after its range or position changed, and after a look property changed.
    std::function<void()> OnUpdateNeeded;

private:
    void actionDone(int Action);
    void moveSmoothly(int From, int Target, int Steps);
    void applyLook();
    void changed(bool Look);

    QAbstractScrollArea* FControl;
    int FIncrement = 8;
    int FPageIncrement = 80;
    int FPosition = 0;
    int FRange = 0;
    int FCalcRange = 0;
    TScrollBarKind FKind;
    int FMargin = 0;
    bool FVisible = true;
    bool FTracking = false;
    bool FScaled = false;
    bool FSmooth = false;
    int FDelay = 10;
    int FButtonSize = 0;
    TColor FColor;
    bool FParentColor = true;
    int FSize = 0;
    TScrollBarStyle FStyle = ssRegular;
    int FThumbSize = 0;
    int FPageDiv = 12;
    int FLineDiv = 4;
    bool FUpdateNeeded = true;
    bool FMoving = false;
};
