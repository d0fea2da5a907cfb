// The button strip at the right edge of every field dialog: window corners, preview, apply, reset, accept,
// discard and help.
#pragma once

#include "widgets/extdialog.h"

#include <QRect>
#include <QWidget>

#include <functional>

class TImgSpeedBtn;

enum TFraDlgBtnType { fdbPreview, fdbOpenChange, fdbReset, fdbCloseChange, fdbCancel, fdbHelp };

using TFraDlgBtnClick = std::function<void(QObject* Sender, TFraDlgBtnType BtnType)>;

class TFraDlgButtons : public QWidget {
    Q_OBJECT
public:
    explicit TFraDlgButtons(QWidget* Parent = nullptr);

    // "Zuweisen", "Zurücksetzen" and "Übernehmen" take Enabled; "Vorschau" only while the automatic update is off.
    void SetEnabled(bool Enabled);
    // True when nothing can be lost ("Übernehmen" disabled) or the user confirms "Verwerfen?".
    bool CanClose();
    void DoBtnClick(TFraDlgBtnType BtnType);

    // The work area the corner buttons align the dialog with; tests inject one.
    std::function<QRect()> WorkArea;

    QWidget* PnButtons;
    TImgSpeedBtn* BtnTopLeft;
    TImgSpeedBtn* BtnTopRight;
    TImgSpeedBtn* BtnButtomLeft;
    TImgSpeedBtn* BtnButtonRight;
    TImgSpeedBtn* BtnVorschau;
    TImgSpeedBtn* BtnZuweisen;
    TImgSpeedBtn* BtnReset;
    TImgSpeedBtn* BtnUebernehmen;
    TImgSpeedBtn* BtnVerwerfen;
    TImgSpeedBtn* BtnHilfe;
    TExtDialog DlgDoCancel;

    TFraDlgBtnClick OnBtnClick;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The height that holds every button at its designed place, and how much of it the gaps between the groups give
    // up in a shorter dialog.
    static constexpr int DesignedHeight = 280;
    static constexpr int ShrinkableGaps = 17 + 20 + 8;
    // Moves the dialog flush with the work area's edges: Right and Bottom pick the far sides.
    void moveToCorner(bool Right, bool Bottom);
    // The focused input takes over what was typed (and fires its events) before the button acts.
    void commitFocusedInput();
};
