// Draggable panel groups: an accordion of collapsible panels with drawn headers, reordered by dragging a caption.
#pragma once

#include "platform/colors.h"
#include "platform/wintypes.h"
#include "widgets/controlevents.h"
#include "widgets/controlhelpers.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>

// Declares an accordion: a scroll area that stacks panels, each with a painted header over a
// surface for the caller's widget. Callers mostly talk to the group, which creates panels around
// the widgets they pass and reports selection, dragging and deletion through callbacks. Panel and
// group are friends, since a panel turns input into calls to the group and the group in turn
// folds, opens and numbers the panels. The link between them runs both ways and is kept by
// InsertPanel and RemovePanel, so neither side should be changed alone.
class QPainter;
class QVBoxLayout;
class TCustomImageList;
class TDragablePanel;
class TDragablePanelGroup;

using TOnPanelDraged = std::function<void(TDragablePanelGroup* Sender, TDragablePanel* Panel)>;
using TOnPanelSelected = std::function<void(TDragablePanelGroup* Sender, TDragablePanel* Panel)>;
using TOnPanelDelete = std::function<void(TDragablePanelGroup* Sender, TDragablePanel* Panel)>;
using TOnPanelCanDelete = std::function<void(TDragablePanelGroup* Sender, TDragablePanel* Panel, bool& Alllowed)>;

enum TGradientDirection { gdHorizontal, gdVertical };

// The body of a panel, below its header: the client frame lives on it.
class TDragablePanelSurface : public QWidget {
    Q_OBJECT
public:
    explicit TDragablePanelSurface(QWidget* Parent);
};

// Lives in one group at a time and paints its header itself, so chevron, caption and delete button
// are areas within the panel, not widgets. Its height is fixed by its own state and never by the
// layout.
class TDragablePanel : public QWidget {
    Q_OBJECT
public:
    // Used for the chevron and the delete button separately; a press on one leaves the state of
    // the other alone.
    enum THeaderState { hsNormal, hsHot, hsPressed };

    explicit TDragablePanel(TDragablePanelGroup* Group, int Index);
    ~TDragablePanel() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool Value);
    // Collapse also opens the group's last panel, and Expand folds all the others; use them, or
    // SetCollapsed, rather than the private steps below.
    void Collapse();
    void Expand();
    bool Dragable() const { return FDragable; }
    void SetDragable(bool Value) { FDragable = Value; }
    bool CanDelete() const { return FCanDelete; }
    void SetCanDelete(bool Value);
    QWidget* Client() const { return FClient; }
    // The client stays the caller's property and is not deleted with the panel. Its height at the
    // time of the call determines the panel's expanded height.
    void SetClient(QWidget* Value);
    void* Data() const { return FData; }
    // Kept for the caller only; the panel neither reads nor frees it.
    void SetData(void* Value) { FData = Value; }
    THeaderState HeaderState() const { return FHeaderState; }
    THeaderState ButtonState() const { return FButtonState; }
    TDragablePanelGroup* PanelGroup() const { return FPanelGroup; }
    // Only a panel group may hold a panel: anything else raises EInvalidOperation.
    void SetParentControl(QWidget* Value);
    int PanelIndex() const { return FPanelIndex; }
    // Brought up to date when the panel folds, so for an open panel it can differ from the present
    // height.
    int ExpandedHeight() const { return FExpandedHeight; }
    TDragablePanelSurface* Surface() const { return FPanelSurface; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // Positions in the group's image list. With -1 as the base index the chevron is drawn as
    // lines; a hot or pressed index of -1 shows the base image.
    int CollapsedImageIndex = -1;
    int CollapsedHotImageIndex = -1;
    int CollapsedPressedImageIndex = -1;
    int ExpandedImageIndex = -1;
    int ExpandedHotImageIndex = -1;
    int ExpandedPressedImageIndex = -1;

    // The header's parts in panel coordinates, as the last paint placed them.
    TRect GlyphRect() const { return FGlyphRect; }
    TRect ButtonRect() const { return FButtonRect; }
    TRect TextRect() const { return FTextRect; }
    // The height of the band above the surface: HeaderHeight, plus 6 while collapsed.
    int BandHeight() const;
    int CollapsedPanelHeight() const;
    void CalcHeaderRects();
    // The whole header into a painter (panel coordinates).
    void PaintHeader(QPainter& Canvas);
    // True while the panel's caption is being dragged past the threshold.
    bool Dragging() const { return FDragActive; }
    // Ends a running drag without a drop, as Escape does.
    void CancelDrag();

    // Raised once the panel has its new state and height, and not when it was already in that
    // state.
    TNotifyEvent OnCollapse;
    TNotifyEvent OnExpand;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    friend class TDragablePanelGroup;
    int headerHeight() const;
    void CollapsePanel();
    void ExpandPanel();
    // Repaints the band alone and leaves the client below untouched.
    void UpdateHeader() { update(0, 0, width(), BandHeight()); }
    void PaintHeaderBackground(QPainter& Canvas);
    void PaintChevron(QPainter& Canvas);
    void PaintHeaderCaption(QPainter& Canvas);
    void PaintDeleteButton(QPainter& Canvas);
    void PaintCollapsedEdge(QPainter& Canvas);
    void applyHeight(int Height);
    void updateBand();
    void endDrag(bool Drop);
    int glyphImageIndex() const;

    int FPanelIndex;
    bool FCollapsed = false;
    int FExpandedHeight = 200;
    TRect FGlyphRect;
    TRect FButtonRect;
    TRect FTextRect;
    THeaderState FHeaderState = hsNormal;
    THeaderState FButtonState = hsNormal;
    // A plain pointer: InsertPanel sets it, RemovePanel and the group's destructor clear it. Null
    // means the panel has no header height and cannot be opened.
    TDragablePanelGroup* FPanelGroup = nullptr;
    bool FMouseInClient = false;
    bool FCanDelete = true;
    bool FDragable = true;
    // Becomes null by itself when the caller deletes the widget first, which the panel's
    // destructor relies on.
    QPointer<QWidget> FClient;
    void* FData = nullptr;
    TDragablePanelSurface* FPanelSurface;
    QString FCaption;
    TColor FColor = clBtnFace;
    // The caption press that may become a drag, and the drag itself.
    bool FDragPending = false;
    bool FDragActive = false;
    QPoint FDragStart;
    // Set only while the pointer is over a panel that accepts the drop; it turns null if that
    // panel is deleted during the drag.
    QPointer<TDragablePanel> FDropTarget;
};

// Owns its panels through the container widget and keeps their order in FPanels. Indexes and
// layout follow that list and have to be renewed after each change of it.
class TDragablePanelGroup : public QScrollArea {
    Q_OBJECT
public:
    // Only hsImage with an image set is painted differently; the other cases give the gradient.
    enum THeaderStyle { hsGradient, hsImage, hsThemed };

    explicit TDragablePanelGroup(QWidget* Parent = nullptr);
    ~TDragablePanelGroup() override;

    // Sets up the two fixed panels between which AddPanel places the others, and opens the first.
    // Call it before AddPanel, because a new panel goes above the one that is last at that moment.
    void Init(QWidget* First, const QString& FirstTitle, QWidget* Last, const QString& LastTitle);
    TDragablePanel* AddPanel(QWidget* Client);
    // Removes everything between the first and the last panel and opens the first.
    void Clear();
    int Count() const { return int(FPanels.size()); }
    // Null or a panel of another group folds every panel.
    void ExpandOnly(TDragablePanel* Panel);
    // A position outside 0 .. Count - 1 raises EListError.
    TDragablePanel* GetPanel(int Idx) const;
    TDragablePanel* Panels(int Idx) const { return GetPanel(Idx); }
    TDragablePanel* CurrentPanel() const { return FCurrentPanel; }
    void SetCurrentPanel(TDragablePanel* Value);
    // -1 while there is no current panel.
    int CurrentIndex() const { return FCurrentPanel ? FCurrentPanel->PanelIndex() : -1; }
    void SetCurrentIndex(int Value);
    TDragablePanel* FirstPanel() const { return FFirstPanel; }
    TDragablePanel* LastPanel() const { return FLastPanel; }
    // Only panels may be put into a group: anything else raises EInvalidOperation.
    void InsertControl(QWidget* Control);

    TAlignment ChevronAlignment() const { return FChevronAlignment; }
    void SetChevronAlignment(TAlignment Value);
    TColor ChevronColor() const { return FChevronColor; }
    void SetChevronColor(TColor Value);
    TColor ChevronHotColor() const { return FChevronHotColor; }
    void SetChevronHotColor(TColor Value);
    TColor GradientBaseColor() const { return FGradientBaseColor; }
    void SetGradientBaseColor(TColor Value);
    TColor GradientColor() const { return FGradientColor; }
    void SetGradientColor(TColor Value);
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value);
    TAlignment HeaderAlignment() const { return FHeaderAlignment; }
    void SetHeaderAlignment(TAlignment Value);
    QFont HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const QFont& Value);
    QImage HeaderImage() const { return FHeaderImage; }
    void SetHeaderImage(const QImage& Value);
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value);
    THeaderStyle HeaderStyle() const { return FHeaderStyle; }
    void SetHeaderStyle(THeaderStyle Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // Asked when the delete button is released; the handler must set the flag to true, as it
    // arrives as false.
    TOnPanelCanDelete OnPanelCanDeleted;
    TOnPanelDelete OnPanelDelete;
    // Raised at the end of every drag, even one that was cancelled or found no target; compare
    // PanelIndex to see whether the panel moved.
    TOnPanelDraged OnPanelDraged;
    TOnPanelSelected OnPanelSelected;

    // The panel whose area holds the global point, or none.
    TDragablePanel* PanelAt(const QPoint& GlobalPos) const;

private:
    friend class TDragablePanel;
    TDragablePanel* NewPanel();
    void InsertPanel(TDragablePanel* Panel);
    void RemovePanel(TDragablePanel* Panel);
    void SelectPanel(TDragablePanel* Panel);
    bool CanDeletePanel(TDragablePanel* Panel);
    void DeletePanel(TDragablePanel* Panel);
    void UpdateHeaders();
    // Stores a changed look property and repaints the headers.
    template <typename T>
    void setHeaderProperty(T& Field, const T& Value)
    {
        if (Field != Value) {
            Field = Value;
            UpdateHeaders();
        }
    }
    // Puts the panels into the layout in list order and numbers them.
    void SortPanels();
    bool PanelDragOver(TDragablePanel* Target, QObject* Source) const;
    // Changes the list only and must be followed by PanelEndDrag, which sorts the layout and
    // raises the event.
    void PanelDragDrop(TDragablePanel* Target, TDragablePanel* Dragged);
    void PanelEndDrag(TDragablePanel* Dragged);
    void scrollPanelIntoView(TDragablePanel* Panel);

    QWidget* FContainer;
    // Holds the panels in list order, followed by one stretch item, so a panel's position in the
    // layout equals its position in FPanels.
    QVBoxLayout* FLayout;
    TAlignment FChevronAlignment = taLeftJustify;
    TColor FChevronColor = 0x000000;
    TColor FChevronHotColor = 0x808080;
    TColor FGradientBaseColor = 0xF0F0F0;
    TColor FGradientColor = 0xC0C0C0;
    TGradientDirection FGradientDirection = gdVertical;
    TAlignment FHeaderAlignment = taLeftJustify;
    QFont FHeaderFont;
    QImage FHeaderImage;
    int FHeaderHeight = 28;
    THeaderStyle FHeaderStyle = hsGradient;
    // Not owned; when the list is deleted elsewhere this turns null and the chevrons are drawn as
    // lines.
    QPointer<TCustomImageList> FImages;
    QList<TDragablePanel*> FPanels;
    // RemovePanel clears these three itself, because a panel deleted through its button still
    // exists until the event loop frees it.
    QPointer<TDragablePanel> FCurrentPanel;
    QPointer<TDragablePanel> FFirstPanel;
    QPointer<TDragablePanel> FLastPanel;
    TColor FColor = 0xA4A0A0;
};
