// Speed buttons: small buttons that work alone, as push-on/push-off group members, flat and with auto-repeat.
#pragma once

#include "platform/wintypes.h"
#include "widgets/imgbutton.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAction;

class TCustomSpeedBtn : public QWidget {
    Q_OBJECT
public:
    explicit TCustomSpeedBtn(QWidget* Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(bool Value) { FAutoRepeat = Value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    // Without a group a button cannot be down; a down button with AllowAllUp off refuses to come up.
    void SetDown(bool Value) { ChangeDown(Value, false); }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    int Margin() const { return FMargin; }
    // Values below -1 are refused.
    void SetMargin(int Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool AllwaysOpaque() const { return FAllwaysOpaque; }
    void SetAllwaysOpaque(bool Value);
    bool MouseTracking() const { return FMouseTracking; }
    void SetMouseTracking(bool Value);

    TButtonState State() const { return FState; }
    void SetState(TButtonState Value);
    bool MouseInControl() const { return FMouseInControl; }

    // The button's click (OnClick).
    void Click() { emit clicked(); }

signals:
    // The button went down or came up; Clicked is true when the mouse did it, false for code.
    void OnBtnDown(TCustomSpeedBtn* Sender, bool Clicked);
    void OnBtnUp(TCustomSpeedBtn* Sender, bool Clicked);
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

    // Draws glyph and caption into the content rectangle; the plain speed button has no glyph.
    virtual void PaintContent(QPainter& Painter, const TRect& Content);

private:
    friend class TSpeedBtnRepeatTimer;
    void ChangeDown(bool Value, bool Clicked);
    // Tells the other buttons of the group that this one is down (and its AllowAllUp).
    void UpdateExclusive();
    void ButtonPressed(TCustomSpeedBtn* Sender);
    bool Inside(QPoint Pos) const;
    void MouseEnter();
    void MouseLeave();
    void UpdateHot();
    void UpdateStateForPaint();

    QString FCaption;
    bool FAutoRepeat = false;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    bool FFlat = false;
    bool FMouseInControl = false;
    bool FMouseTracking = false;
    bool FAllwaysOpaque = false;
    TButtonState FState = bsUp;
    int FShortcutId = 0;
};

class TImgSpeedBtn : public TCustomSpeedBtn {
    Q_OBJECT
public:
    explicit TImgSpeedBtn(QWidget* Parent = nullptr);

    TImgButtonKind Kind() const { return FGlyphs.Kind; }
    void SetKind(TImgButtonKind Value);
    bool DefaultImages() const { return FGlyphs.DefaultImages; }
    void SetDefaultImages(bool Value);
    TBtnDefaultSize DefaultSize() const { return FGlyphs.DefaultSize; }
    void SetDefaultSize(TBtnDefaultSize Value);
    TCustomImageList* EnabledImages() const { return FGlyphs.EnabledImages(); }
    void SetEnabledImages(TCustomImageList* Value) { FGlyphs.SetEnabledImages(Value); }
    TCustomImageList* DisabledImages() const { return FGlyphs.DisabledImages(); }
    void SetDisabledImages(TCustomImageList* Value) { FGlyphs.SetDisabledImages(Value); }
    int EnabledIndex() const { return FGlyphs.EnabledIndex; }
    void SetEnabledIndex(int Value);
    int DisabledIndex() const { return FGlyphs.DisabledIndex; }
    void SetDisabledIndex(int Value);

    TGlyphChoice GlyphChoice() const { return FGlyphs.Choice(State() != bsDisabled); }
    // Glyph (the 18-pixel figures for kinds and standard images) and caption with gap and margin.
    QSize CalcOptSize() const;
    // With AutoSize on, the button takes its optimal size.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // Enabled, hint, visibility, the click and the image index come from the action; the caption does not.
    void SetAction(QAction* Action);

protected:
    void PaintContent(QPainter& Painter, const TRect& Content) override;

private:
    void ActionChange();

    TButtonGlyphs FGlyphs{this};
    bool FAutoSize = false;
    QPointer<QAction> FAction;
};

// The one auto-repeat timer of all speed buttons, bound to the button pressed last: the first click comes after
// 400 ms, then one every 100 ms while the button is held down.
class TSpeedBtnRepeatTimer : public QTimer {
    Q_OBJECT
public:
    static TSpeedBtnRepeatTimer& Instance();
    void Bind(TCustomSpeedBtn* Button);
    TCustomSpeedBtn* Button() const { return FButton; }
    // One tick: the next interval becomes 100 ms and a held button clicks.
    void Tick();

private:
    TSpeedBtnRepeatTimer();
    QPointer<TCustomSpeedBtn> FButton;
};
