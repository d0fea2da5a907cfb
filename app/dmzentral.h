// The program's central module: the shared image lists and the keyboard moving and sizing of selected fields.
#pragma once

#include <QObject>

class TCustomImageList;
class TMyImageList;

class TDMZentral : public QObject {
    Q_OBJECT
public:
    explicit TDMZentral(QObject* Parent = nullptr);
    ~TDMZentral() override;

    TCustomImageList* ILMenue;
    TCustomImageList* IMNavIconsN;
    TCustomImageList* IMNavIconsD;
    TCustomImageList* ILButtons;
    TCustomImageList* IKButtons16;
    TCustomImageList* ILMeTxtButtons;
    TMyImageList* ILMenue22;
    TCustomImageList* ILTabImages22;
    TMyImageList* ILImages16;
    TMyImageList* ILSchatten22;

    bool KeyPosChange() const { return FKeyPosChange; }
    bool KeySizeChange() const { return FKeySizeChange; }

protected:
    // Arrow keys with Ctrl move, with Shift size the selection while the main window is active; one held modifier
    // makes one undo step.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool FKeyPosChange = false;
    bool FKeySizeChange = false;
};

// The program's central module, nil while it does not exist.
TDMZentral* DMZentral();
