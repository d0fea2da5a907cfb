// User buttons that help-file macros add to a viewer window's button panel, kept per window name.
#pragma once

#include "helpviewer/model/resources.h"
#include "helpviewer/model/windowclasses.h"
#include "widgets/speedbuttons.h"

#include "widgets/speedbuttons.h" // QPointer needs the whole class

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace helpviewer {

class TMacroCalls;
class TMacroBtn;

using TMacroBtnClick = std::function<void(TMacroBtn*)>;

class TMacroBtn {
public:
    explicit TMacroBtn(const QString& buttonID);
    TMacroBtn(const TMacroBtn& source) = default;

    const QString& ID() const { return FID; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    TImgSpeedBtn* Button() const { return FButton; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    const TButtonImage& Image() const { return FImage; }
    void SetImage(const TButtonImage& value) { FImage = value; }
    TMacroCalls* Macro() const { return FMacro; }
    void SetMacro(TMacroCalls* value) { FMacro = value; }

    void CreateButton(QWidget* owner, const TMacroBtnClick& onClick, bool flatButtons, TBtnImgPosition imgPosition);
    void FreeButton() { FButton = nullptr; }

private:
    QString FID;
    QString FCaption;
    QPointer<TImgSpeedBtn> FButton;
    bool FEnabled = true;
    TButtonImage FImage;
    TMacroCalls* FMacro = nullptr;
};

class TMacroBtns {
public:
    // The window's button (the global one for an empty name), made when there is none.
    TMacroBtn* AddButton(const QString& winName, const QString& buttonID);
    void DeleteButton(const QString& winName, TMacroBtn* button);
    TMacroBtn* FindButton(const QString& winName, const QString& buttonID);
    // Makes the controls of the window's buttons anew; true when the window has a button.
    bool RecreateMacroBtns(const QString& winName, QWidget* owner, const TMacroBtnClick& onClick, bool flatButtons,
                           TBtnImgPosition imgPosition);
    // One size for all, rows that wrap at the panel's width; the panel's height follows.
    void ResizeMacroBtns(const QString& winName, QWidget* panel, int dpi);
    void Clear();
    // The lists the buttons' pictures come from (the viewer's, while it runs).
    void SetImageLists(TCustomImageList* enabled, TCustomImageList* disabled);
    TCustomImageList* EnabledImages() const { return FEnabledImages; }
    TCustomImageList* DisabledImages() const { return FDisabledImages; }

private:
    using TBtnList = std::vector<std::unique_ptr<TMacroBtn>>;
    TBtnList& list(const QString& winName);
    TBtnList FGlobals;
    std::map<QString, TBtnList> FButtons; // by lower-case window name
    TCustomImageList* FEnabledImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
};

TMacroBtns& MacroBtns();

// A button a macro put into a window's tool bar.
class TToolBtn {
public:
    explicit TToolBtn(const QString& buttonID) : FID(buttonID) {}
    const QString& ID() const { return FID; }
    QString Caption;
    TMacroCalls* Macro = nullptr;
    TButtonImage Image;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    QAction* Button() const { return FButton; }

private:
    friend class TToolbarBtns;
    QString FID;
    bool FEnabled = false;
    QPointer<QAction> FButton;
};

// Makes the tool-bar entry of a button in its window: caption and image index.
using TCreateTBButton = std::function<QAction*(const QString& caption, int imageIndex)>;

class TToolbarBtns {
public:
    // An existing button of that identifier comes back unchanged; a new one gets its control and is enabled.
    TToolBtn* AddButton(const QString& winName, const QString& buttonID, const QString& caption, TMacroCalls* macro,
                        const TButtonImage& image, const TCreateTBButton& create);
    void DeleteButton(const QString& winName, TToolBtn* button);
    TToolBtn* FindButton(const QString& winName, const QString& buttonID);
    void Clear();

private:
    std::map<QString, std::vector<std::unique_ptr<TToolBtn>>> FButtons; // by lower-case window name
};

TToolbarBtns& ToolbarBtns();

} // namespace helpviewer
