// The tool window that accompanies editing a curved text's path on the page: path type, character rotation, the
// add and delete modes for curve points, and keeping or discarding the edited path.
#pragma once

#include <QPoint>
#include <QWidget>

#include <memory>

class QLabel;
class TDataComboBox;
class TImgSpeedBtn;
class TMyCheckBox;
class TOrvPanel;
class TTextInfo;

// What the window needs of the main window, which installs itself at start-up.
class TEditTextPathHost {
public:
    virtual ~TEditTextPathHost() = default;
    // The main window (the tool window stays in front of it).
    virtual QWidget* MainForm() const = 0;
    // The screen position of a point of the main window's client area.
    virtual QPoint ClientToScreen(QPoint ClientPoint) const = 0;
    // The layout window's preview must show the edited path again.
    virtual void InvalidatePreview() = 0;
    // A mode button changed: the cursor at the last mouse position is evaluated again.
    virtual void UpdatePathCursor() = 0;
    // The properties panel shows the taken-over settings.
    virtual void UpdateTextFormatierung(TTextInfo* TextInfo) = 0;
};

void SetEditTextPathHost(TEditTextPathHost* Host);
TEditTextPathHost* EditTextPathHost();

class TFrmEditTextPath : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpContextId = 121;

    explicit TFrmEditTextPath(QWidget* Parent = nullptr);
    ~TFrmEditTextPath() override;

    // The program's one instance, made on first use.
    static TFrmEditTextPath* Instance();

    // Starts editing the live settings of a field: a copy is kept for "Verwerfen"; the window shows.
    void ShowForm(TTextInfo* TextInfo);
    // The host clicked with a mode on and the path changed: the mode button goes up, the curve caption follows.
    void PointEdited();
    // The path-type captions again (the curve's shows its number of points).
    void UpdatePathTypeCaptions();

    bool AddMode() const;
    bool DelMode() const;

    QLabel* Label7;
    TDataComboBox* CBTextPfadTyp;
    TMyCheckBox* CBRotateChars;
    TOrvPanel* PnAnkerpunkte;
    TImgSpeedBtn* BtnPointAdd;
    TImgSpeedBtn* BtnPointDel;
    QLabel* Label1;
    TImgSpeedBtn* BtnUebernehmen;
    TImgSpeedBtn* BtnVerwerfen;
    TImgSpeedBtn* BtnHilfe;

signals:
    // The window was closed (by one of its two buttons, or as "Verwerfen" by the window manager); the host ends
    // the path-edit mode.
    void OnHide();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void pathTypeChanged();
    void btnUebernehmenClick();
    void btnVerwerfenClick();
    void finish();
    void invalidatePreview();
    void watchKeys(QWidget* Widget);

    TTextInfo* FOrgTextInfo = nullptr;
    std::unique_ptr<TTextInfo> FOldTextInfo;
    bool FUpdating = false;
};
