// The properties panel: a caption bar naming the shown field over a scroll area of group containers.
#pragma once

#include "widgets/controlevents.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TFeldBasis;
class TFraEigenschaft;
class TInfoLabel;

class TFraEigenschaften : public QWidget {
    Q_OBJECT
public:
    explicit TFraEigenschaften(QWidget* Parent = nullptr);
    ~TFraEigenschaften() override;

    // Makes the program's one panel on the first call (child of Panel) and puts it into Panel.
    static TFraEigenschaften* DockTo(QWidget* Panel);

    void Collapse();
    void Expand();
    // The panel shows a field's groups only while expanded.
    bool Expanded() const { return FExpanded; }
    bool Changing() const { return FChanging; }

    // Names the field in the title: type name and field name in brackets.
    void SetFeld(TFeldBasis* Feld);
    void UpdateName();
    // No field: several selected (Grouped), none (Editable), or one that cannot be edited.
    void Clear(bool Editable, bool Grouped);
    TFeldBasis* Feld() const { return FFeld; }
    bool Grouped() const { return FGrouped; }
    QString Title() const;
    // The icon the type picture shows: the field's type icon, 82 for several fields, -1 for none.
    int TypeImageIndex() const;

    // Clipboard notifications for a frame that pastes; left again whenever another field or none is shown.
    void SetClipboadViewer();
    void UnsetClipboadViewer();
    bool ViewerSet() const { return FViewerSet; }
    TNotifyEvent OnDrawClipboard;

    // The widths the dock panel takes: open (412 scaled, plus the scroll bar when it shows) and collapsed.
    int ExpandedWidth() const;
    int CollapsedWidth() const;

    // Where the containers of the shown set stack, top down.
    void AddContainer(TFraEigenschaft* Container);
    // Shows the groups from the first.
    void ScrollToTop();
    void RemoveContainer(TFraEigenschaft* Container);
    QWidget* Content() const { return FContent; }

    QWidget* PnCaption;
    QWidget* PBFeldTyp;
    QLabel* Label1;
    TInfoLabel* TxtFeldtyp;
    QToolButton* BtnClose;
    QScrollArea* SBEigenschaften;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void adjustDockWidth();
    // A wheel over one of the panel's inputs (however and whenever made): whether it goes to the panel.
    bool wheelForPanel(QWidget* Widget) const;

    QPointer<QWidget> FDockPanel;
    // The input the user put the focus into with a click or the keyboard: the only one that takes the wheel.
    QPointer<QWidget> FWheelInput;
    // A Tab key pressed in the panel moves the focus: the input it lands on is the user's choice.
    bool FTabbing = false;
    QWidget* FContent;
    QVBoxLayout* FContentLayout;
    TFeldBasis* FFeld = nullptr;
    bool FGrouped = false;
    bool FChanging = false;
    bool FExpanded = false;
    bool FViewerSet = false;
    QMetaObject::Connection FClipboardLink;
};

// The program's one panel; nil before DockTo and after its dock panel went.
TFraEigenschaften* FraEigenschaften();
