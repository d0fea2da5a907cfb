// The object overview: a dockable window with the field tree of the shown page and its layer panel and buttons.
#pragma once

#include "document/feldinspektor.h"
#include "document/inspektornode.h"
#include "widgets/extdialog.h"

#include <QDockWidget>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>
#include <limits>

class QMainWindow;
class QScrollArea;
class TImgSpeedBtn;
class TLayer;
class TLayers;
class TMyPageControl;
class TMyTabSheet;
class TPreviewBasis;

// Feld made current (ClearSelBuffer: a new selection), its dialog opened when DoEdit.
using TSelectField = std::function<void(TFeldBasis* Feld, bool ClearSelBuffer, bool DoEdit)>;

// A node of the field tree: a kind's group node (its order kept) or a field's node (its field kept). A layout may
// hold a hundred thousand fields, so a node keeps its text, field, order and picture number in members of its own
// rather than in the item's role table (two allocations less per node); the picture is the shared one of its number.
class TInspektorNode : public QTreeWidgetItem, public TInspektorNodeBasis {
public:
    enum : int { FeldRole = Qt::UserRole + 1, OrderRole, ImageRole };
    TInspektorNode() = default;

    void SetText(const QString& Text) override;
    void SetData(TFeldBasis* Feld) override;
    void SetImageIndex(int ImageIndex, int SelectedIndex) override;
    void SetSelected(bool Selected) override;
    void Delete() override;
    TInspektorNodeBasis* Parent() const override;
    int ChildCount() const override { return childCount(); }
    TInspektorNodeBasis* AddChild() override;
    int Order() const override { return FOrder; }
    void SetOrder(int Order) override { FOrder = Order; }

    TFeldBasis* Feld() const { return FFeld; }
    int ImageIndex() const { return FImageIndex; }

    QVariant data(int Column, int Role) const override;
    void setData(int Column, int Role, const QVariant& Value) override;

private:
    QString FText;
    TFeldBasis* FFeld = nullptr;
    int FOrder = 0;
    static constexpr int NoImage = std::numeric_limits<int>::min();
    int FImageIndex = NoImage;
};

// The field tree: clicks select fields, a double click opens one; nodes of other layers are grey.
class TFeldTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TFeldTree(QWidget* Parent);
    TSelectField OnSelectField;
    // The field of the node at Pos, nil for a group node or none.
    TFeldBasis* FeldAt(const QPoint& Pos) const;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;

private:
    Qt::KeyboardModifiers FShift;
    bool FDoubleClick = false;
};

// The 12-pixel grabber of a docked window: close button and two grip lines, along the top or at the left.
class TMyDockTree : public QWidget {
    Q_OBJECT
public:
    static constexpr int GrabberSize = 12;
    explicit TMyDockTree(QDockWidget* Dock);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Whether the grabber stands at the left (a dock site aligned to the top or bottom).
    bool Vertical() const;
    QRect CloseRect() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QDockWidget* FDock;
    bool FClosePressed = false;
};

class TFrmFeldInspektor : public QDockWidget, public TFeldInspektorBasis {
    Q_OBJECT
public:
    explicit TFrmFeldInspektor(QWidget* Parent = nullptr);
    ~TFrmFeldInspektor() override;

    // --- TFeldInspektorBasis
    int TopNodeCount() const override;
    TInspektorNodeBasis* TopNode(int Index) const override;
    TInspektorNodeBasis* InsertTopNode(int Index) override;
    void ClearTree() override;
    void BeginTreeUpdate() override;
    void EndTreeUpdate() override;
    void RepaintTree() override;
    void PlaceLayerFrame(TLayerFrameBasis& Frame, int Top) override;
    void RemoveLayerFrame(TLayerFrameBasis& Frame) override;
    void ScrollLayerFrameInView(TLayerFrameBasis& Frame) override;
    bool ShowsLayerFrameAt(int Top, int Height) const override;
    int LayerFrameHeight(int StoredHeight, bool Closed) const override;
    void SetLayerPanelHeight(int Height) override;
    void ScrollLayerPanelTo(int Top, int Height) override;

    // Docks the window into the panel, filling it, and shows it.
    void DockToMain(QWidget* DockPanel);
    void ClearAll();
    void CheckLayerBtns();
    void AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer);
    void DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer);

    TSelectField OnSelectField() const { return FOnSelectField; }
    void SetOnSelectField(TSelectField Value);
    // The field tree, made here if its page has not shown yet.
    TFeldTree* Tree();
    TPreviewBasis* Preview() const { return FPreview; }
    void SetPreview(TPreviewBasis* Value) { FPreview = Value; }
    bool OldFloating() const { return FOldFloating; }

    // --- The layer commands
    void BtnLayerNewClick();
    void BtnLayerEditClick();
    void BtnLayerDupClick();
    void BtnLayerUpClick();
    void BtnLayerDownClick();
    void BtnLayerTopClick();
    void BtnLayerBottomClick();
    void BtnLayerDelClick();

    TMyPageControl* PageControl1 = nullptr;
    TMyTabSheet* TSFeldInspektor = nullptr;
    TMyTabSheet* TSEbenen = nullptr;
    // Made when the page "Objektübersicht" first shows (Tree()).
    TFeldTree* TVFelder = nullptr;
    QScrollArea* SBEbenen = nullptr;
    QWidget* PnEbenenBtns = nullptr;
    TImgSpeedBtn* BtnLayerNew = nullptr;
    TImgSpeedBtn* BtnLayerEdit = nullptr;
    TImgSpeedBtn* BtnLayerDup = nullptr;
    TImgSpeedBtn* BtnLayerUp = nullptr;
    TImgSpeedBtn* BtnLayerDown = nullptr;
    TImgSpeedBtn* BtnLayerDel = nullptr;
    TImgSpeedBtn* BtnLayerTop = nullptr;
    TImgSpeedBtn* BtnLayerBottom = nullptr;
    TExtDialog DlgDoppelterName;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    TImgSpeedBtn* layerButton(const char* Name, int Image, const QString& Hint, void (TFrmFeldInspektor::*Click)());
    void moveLayer(void (TLayers::*Move)(TLayer*));
    void layerChanged();
    void scrollActiveInView();
    // The shown page's frames placed again for the part of the panel in view.
    void showLayerFrames();

    QWidget* FLayerPanel = nullptr;
    bool FPlacingLayerFrames = false;
    QPointer<QMainWindow> FDockSite;
    QPointer<QWidget> FDockPanel;
    TPreviewBasis* FPreview = nullptr;
    bool FOldFloating = false;
    int FTreeUpdates = 0;
    // The top nodes while the tree is not made yet; they move into it when it is.
    QTreeWidgetItem FPendingNodes;
    TSelectField FOnSelectField;
};

// The program's object overview, nil while it does not exist.
TFrmFeldInspektor* FeldInspektorForm();
