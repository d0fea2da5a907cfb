// The panel of one layer in the object overview: title bar with name and buttons, the field list, its grip and menu.
#pragma once

#include "document/layers/layerframe.h"
#include "widgets/datacombobox.h"

#include <QFrame>
#include <QStyledItemDelegate>

#include <algorithm>

class QMenu;
class QAction;
class TCustomOrvPanel;
class TImgSpeedBtn;
class TInfoLabel;
class TLayer;
class TFraLayer;

// The drag format between layer lists: the address of the source layer, checked to still exist on the drop.
inline constexpr char LayerFieldsMime[] = "application/x-fwk-layer-fields";

// The list of a layer's fields: owner-drawn items, multi-select, dragging to and from other layer lists.
class TLayerFieldList : public TMyListBox {
    Q_OBJECT
public:
    explicit TLayerFieldList(TFraLayer* Frame);
    TFraLayer* Frame() const { return FFrame; }
    // The insert index in the drawing order for a drop at Pos: items minus the item's row, 0 below the last item.
    int DropIndex(const QPoint& Pos) const;

protected:
    void startDrag(Qt::DropActions Actions) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    TFraLayer* FFrame;
};

// Draws an item: the area's picture at x 2, the kind's picture 20 px on, the name 22 px further, elided.
class TLayerItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    static void paintRow(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index);
};

class TFraLayer : public QFrame, public TLayerFrameBasis {
    Q_OBJECT
public:
    static constexpr int ClosedHeight = 32;
    static constexpr int MinHeight = 80;
    // The frame's height for a layer's stored height and collapsed state.
    static int FrameHeightFor(int StoredHeight, bool Closed)
    {
        return Closed ? ClosedHeight : std::max(StoredHeight, MinHeight);
    }

    explicit TFraLayer(QWidget* Parent = nullptr);
    ~TFraLayer() override;

    // --- TLayerFrameBasis
    void SetLayer(TLayer* Layer) override;
    bool Active() const override { return FActive; }
    void SetActive(bool Value) override;
    int Height() const override { return height(); }
    void ListChanged() override;
    void UpdateFrame() override;

    TLayer* Layer() const { return FLayer; }
    bool Closed() const { return FClosed; }
    void SetClosed(bool Closed);
    // Shows a layer state on its button without changing the layer (down = hidden or not printed).
    void SetSichtbar(bool Sichtbar);
    void SetDruckbar(bool Druckbar);
    // The fields Source's selected items name dropped at InsertIdx of this layer's drawing order.
    void DropFelder(TLayer* Source, int InsertIdx);
    // Makes the popup menu's items fit the selection, as on opening; the menu is made at the first call.
    void PreparePopup();
    // The list's selection became the user's: the layer becomes active and the selection the editor's.
    void ListSelectionChanged();

    TCustomOrvPanel* PnLayer = nullptr;
    TImgSpeedBtn* BtnSichtbar = nullptr;
    TImgSpeedBtn* BtnDruckbar = nullptr;
    TImgSpeedBtn* BtnOpenClose = nullptr;
    TInfoLabel* TxtName = nullptr;
    TLayerFieldList* LBFelder = nullptr;
    QWidget* PnSizing = nullptr;
    QMenu* PMFelder = nullptr;
    QAction* MIGanzOben = nullptr;
    QAction* MIEinsOben = nullptr;
    QAction* MIEinsUnten = nullptr;
    QAction* MIGanzUnten = nullptr;
    QMenu* MIVerschieben = nullptr;
    QMenu* MIDuplizieren = nullptr;
    QAction* MIBearbeiten = nullptr;
    QAction* MILoeschen = nullptr;

    // A frame shown for the first time makes its controls first.
    void setVisible(bool Visible) override;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ensureControls();
    // The title's look of an active or inactive layer.
    void showActive();
    void createControls();
    void ensurePopup();
    void fillList();
    void syncSelection();
    void setOpenCloseLook();
    void stateClicked(bool Sichtbar, bool Down);
    void moveSelected(int InsertIdx);
    void moveOneStep(bool Up);
    void toLayer(TLayer* Target, bool Copy);
    void fillLayerMenu(QMenu* Menu, bool Copy);
    void applyHeight(int NewHeight);
    // Restacks the frames of the panel after a height change.
    void restack();
    int seitenID() const;
    void repaintLayout();

    TLayer* FLayer = nullptr;
    bool FClosed = false;
    bool FActive = false;
    int FDeltaY = 0;
    bool FSizing = false;
    bool FUpdating = false;
    // The list as shown, row by row, to refresh only what changed.
    QList<void*> FShownFelder;
    QList<bool> FShownSelected;
};
