// The program's central module: the shared image lists and the keyboard moving and sizing of selected fields.
#pragma once

#include "widgets/extdialog.h"

#include <QObject>

#include <memory>

class TCustomImageList;
class TMyImageList;

class TDMZentral : public QObject {
    Q_OBJECT
public:
    explicit TDMZentral(QObject* Parent = nullptr);
    ~TDMZentral() override;

    // The shared image lists (owned by the module). Each is drawn when it is first asked for: the start does not
    // wait for pictures no window shows yet.
    TCustomImageList* ILMenue();
    TCustomImageList* IMNavIconsN();
    TCustomImageList* IMNavIconsD();
    TCustomImageList* ILButtons();
    TCustomImageList* IKButtons16();
    TCustomImageList* ILMeTxtButtons();
    TMyImageList* ILMenue22();
    TCustomImageList* ILTabImages22();
    TMyImageList* ILImages16();
    TMyImageList* ILSchatten22();

    // The shared messages of the templates and the gallery; "%s" in their first line is the service's host.
    TExtDialog DlgVorlagenInternet;
    TExtDialog MsgNoConnect;
    TExtDialog DlgGalerieInternet;
    TExtDialog MsgQVDReadError;
    TExtDialog MsgQVDWrongVers;

    bool KeyPosChange() const { return FKeyPosChange; }
    bool KeySizeChange() const { return FKeySizeChange; }

protected:
    // Arrow keys with Ctrl move, with Shift size the selection while the main window is active; one held modifier
    // makes one undo step.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void createMessages();

    struct TLists;
    std::unique_ptr<TLists> FLists;

    bool FKeyPosChange = false;
    bool FKeySizeChange = false;
};

// The program's central module, nil while it does not exist.
TDMZentral* DMZentral();
// The central module, made (owned by the application) when it does not exist yet.
TDMZentral& EnsureDMZentral();
// The picture gallery's name in captions and messages.
QString GalerieName();
