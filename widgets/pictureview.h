// The picture view: caller-owned items as a grid of equal tiles painted by the owner, with selection and dropping.
#pragma once

#include "widgets/controlhelpers.h"
#include "widgets/controlevents.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;
class QPainter;
class QTimer;
class TScrollBar95;
class TPictureView;

using TPictureClick = std::function<void(TPictureView* Sender, int Index, void* Item)>;
using TPicturePaintItem = std::function<void(TPictureView* Sender, const TRect& OutRect, void* Item, bool Selected)>;
using TPictureSelectItem = std::function<void(TPictureView* Sender, int Index, void* Item)>;
using TPictureSortCompare = std::function<void(TPictureView* Sender, void* Item1, void* Item2, int& Compare)>;
// Whether a drag at (X, Y) may drop on the view; Source is the drag's data.
using TPictureDragOver = std::function<void(TPictureView* Sender, QObject* Source, int X, int Y, bool& Accept)>;

enum TPicFormat { pfSquare, pfRectangle };

class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* Parent = nullptr);
    ~TPictureView() override;

    // Items (none is owned or freed by the view).
    int AddItem(void* Item);
    void AddItems(const TPictureView* Source);
    void AddSelItems(const TPictureView* Source);
    void AddUnique(const TPictureView* Source);
    // An index outside 0 .. Count raises EListError.
    void InsertItem(int Index, void* Item);
    void InsertItems(int Index, const TPictureView* Source);
    void InsertSelItems(int Index, const TPictureView* Source);
    void DeleteItem(int Index);
    int RemoveItem(void* Item);
    void Clear();
    void FillItems(const QList<void*>& Items);
    void GetItems(QList<void*>& Items) const { Items = FInfos; }
    void MoveItem(int FromIndex, int ToIndex);
    void MoveSelectedItems(int ToStartIndex);
    void Sort();
    void* Item(int Index) const;
    void SetItem(int Index, void* Value);
    int Count() const { return int(FInfos.size()); }
    const QList<void*>& Items() const { return FInfos; }
    int SelCount() const { return int(FSelected.size()); }
    int ClickedItemIndex() const { return FClickedItemIdx; }
    void BeginUpdate() { ++FNoUpdate; }
    void EndUpdate();

    // Selection.
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    void* SelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(void* Value);
    void SelectAll();
    void SelectNone();
    void SelectInvert();
    void MakeVisible(void* Item);

    // Hit tests in client coordinates.
    int GetItemIndexAtPos(int X, int Y) const;
    int GetDragIndex(int X, int Y) const;

    // Properties (sizes for 96 dpi until ChangeScale).
    TPicFormat PicFormat() const { return FPicFormat; }
    void SetPicFormat(TPicFormat Value);
    int PictureSize() const { return FPictureSize; }
    void SetPictureSize(int Value);
    int PictureHeight() const { return FPictureHeight; }
    void SetPictureHeight(int Value);
    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int Value);
    int PictureSpace() const { return FPictureSpace; }
    void SetPictureSpace(int Value);
    int PictureDelta() const { return FPictureDelta; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value) { FExtendedSelect = Value; }
    bool CanDrag() const { return FCanDrag; }
    void SetCanDrag(bool Value) { FCanDrag = Value; }
    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool Value) { FHorizontal = Value; }
    QString EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString& Value);
    // The view's own enabled state: the window stays enabled so that its scroll bar still scrolls.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    void SetPopupMenu(QMenu* Menu);
    // Scales the sizes from 96 dpi to the program's screen density.
    void ChangeScale();

    // The area the tiles use: the widget without its border and the scroll bar.
    QRect ClientRect() const;
    TScrollBar95* ScrollBar() const { return FScrollBar; }
    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    int VertOffset() const { return FVertOffset; }
    void SetVertOffset(int Value);
    // The drop position (column, row); -1, -1 while no drag is over the view.
    QPoint DropPosition() const { return QPoint(FDragCol, FDragRow); }
    bool DropLineVisible() const { return FDropLineVisible; }
    bool AutoScrolling() const;
    // True while tiles are dragged inside the view (CanDrag); Escape cancels.
    bool Dragging() const { return FDragActive; }
    int AutoScrollDirection() const { return FDragScrollDelta; }
    // The painter of the running paint, on which OnPaintItem draws; null outside a paint.
    QPainter* Canvas() const { return FCanvas; }

    // A drag over the view at (X, Y): OnDragOver decides; the drop line and auto-scrolling follow.
    bool DragOverAt(QObject* Source, int X, int Y);
    // A drag left the view or was dropped or cancelled.
    void DoEndDrag();

    TPictureClick OnClick;
    TPictureClick OnDblClick;
    TPictureSortCompare OnCompare;
    TPicturePaintItem OnPaintItem;
    TPictureSelectItem OnSelectItem;
    TPictureDragOver OnDragOver;
    // The drop on the view at (X, Y): GetDragIndex tells where.
    std::function<void(TPictureView* Sender, QObject* Source, int X, int Y)> OnDragDrop;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // The view shows no focus mark: a focus change repaints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dragLeaveEvent(QDragLeaveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    int cellWidth() const { return FPicFormat == pfSquare ? FPictureDelta : FPictureDeltaX; }
    int cellHeight() const { return FPicFormat == pfSquare ? FPictureDelta : FPictureDeltaY; }
    int tileWidth() const { return FPicFormat == pfSquare ? FPictureSize : FPictureWidth; }
    int tileHeight() const { return FPicFormat == pfSquare ? FPictureSize : FPictureHeight; }
    QPoint clientOrigin() const;
    QPoint toClient(const QPointF& WidgetPos) const;
    // The tile of item Index in client coordinates.
    TRect tileRect(int Index) const;
    void layoutStep();
    void refresh();
    void invalidate();
    void repaintTile(int Index);
    bool isSelected(void* Item) const { return FSelected.contains(Item); }
    void selectStep(int Index, bool Select, bool Notify);
    void deselectAll();
    void singleSelect(int Index, bool Notify);
    void notifySelect(int Index);
    void openContextMenu(const QPoint& ClientPos, const QPoint& GlobalPos);
    void moveCurrentTo(int Index, Qt::KeyboardModifiers Mods);
    void setDropPosition(int Col, int Row);
    void onAutoScroll();
    void onScrollBarChange(int Value);
    void recomputeDeltas();
    // Index fix-ups of the anchor and the ranges after an insert or a delete at Index.
    void shiftAnchors(int Index, int Delta);

    TScrollBar95* FScrollBar;
    QTimer* FTimer;
    QPainter* FCanvas = nullptr;
    QPointer<QMenu> FPopupMenu;
    bool FHorizontal = false;
    TPicFormat FPicFormat = pfSquare;
    int FPictureSize = 126;
    int FPictureHeight = 100;
    int FPictureWidth = 150;
    int FPictureSpace = 8;
    int FPictureDelta = 134;
    int FPictureDeltaX = 158;
    int FPictureDeltaY = 108;
    QString FEmptyText;
    bool FEnabled = true;
    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    TColor FColor = clWindow;
    QList<void*> FInfos;
    QList<void*> FSelected;
    bool FExtendedSelect = true;
    bool FMultiSelect = false;
    int FNoUpdate = 0;
    int FCols = 0;
    int FRows = 0;
    int FFirstPic = -1;
    int FVisibleRows = 0;
    int FVertOffset = 0;
    void* FSelectedItem = nullptr;
    int FSelStart = -1;
    int FSelEnd = -1;
    int FClickedItemIdx = -1;
    int FLastSelItemIdx = -1;
    bool FCanDrag = false;
    bool FDropLineVisible = false;
    int FDragCol = -1;
    int FDragRow = -1;
    int FDragScrollDelta = 0;
    bool FDragging = false;
    // A plain left press on an item that becomes a drag once the pointer moves far enough.
    bool FDragPending = false;
    // A drag of tiles inside the view, and whether the view takes it where the pointer is.
    bool FDragActive = false;
    bool FDragAccepted = false;
    QPoint FPressPos;
    // The press happened while enabled and on this widget: the release may be a click.
    bool FPressed = false;
};
