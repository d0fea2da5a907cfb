// The layer frame: title bar, field list with drag and drop and popup menu, and the grip that sizes it.
#include "app/fralayer.h"

#include "app/frmfeldinspektor.h"
#include "app/frmmain.h"
#include "app/overviewpictures.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "foundation/zentral.h"
#include "platform/colors.h"
#include "widgets/infolabel.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Shows one layer as a frame whose list rows mirror the layer's own list box by index, and turns
// clicks, drags and menu choices into changes of that layer. The controls are made late, so
// setters that run earlier store their state in the frame or the layer, and ensureControls applies
// it afterwards. Selection runs both ways: syncSelection brings the layer's state into the rows,
// ListSelectionChanged takes the user's choice back, and FUpdating keeps the first from triggering
// the second. Changes to the layer's content end with LayoutModified and a repaint of the layout.
constexpr int LayerItemHeight = 18;
constexpr int TitleHeight = 26;
constexpr int GripHeight = 6;
constexpr TColor ActiveTitleColor = 0xE9C89A; // a light caption blue (0x00BBGGRR)

// Gives null for a missing item, so the result of itemAt can be passed in directly. The role value
// must be the packed form made by StoredEntryData, as EntryData unpacks it here.
TFeldBasis* itemFeld(const QListWidgetItem* Item)
{
    return Item ? static_cast<TFeldBasis*>(EntryData(Item->data(Qt::UserRole))) : nullptr;
}

// A row of the layer's field list: the field kept in the item itself, as a layer may list a hundred thousand fields
// and the item's own role table would cost an allocation per row. The row shows no text of its own.
class TLayerFieldItem : public QListWidgetItem {
public:
    explicit TLayerFieldItem(TFeldBasis* Feld) : FFeld(Feld) {}

    // The field is packed anew on each request. Text roles are answered here with an empty string,
    // because the delegate takes the name from the field when it paints.
    QVariant data(int Role) const override
    {
        if (Role == Qt::UserRole)
            return StoredEntryData(FFeld);
        if (Role == Qt::DisplayRole || Role == Qt::EditRole)
            return QString();
        return QListWidgetItem::data(Role);
    }

    // A field is stored without calling the base class, so no item change is signalled for it.
    // Values for the text roles are dropped, which keeps the row free of its own role table.
    void setData(int Role, const QVariant& Value) override
    {
        if (Role == Qt::UserRole)
            FFeld = static_cast<TFeldBasis*>(EntryData(Value));
        else if (Role != Qt::DisplayRole && Role != Qt::EditRole)
            QListWidgetItem::setData(Role, Value);
    }

private:
    TFeldBasis* FFeld;
};

// The arrows of the open/close button: 0 up (open), 1 down (closed).
TCustomImageList* arrowImages()
{
    // Built on the first call and then shared by all frames; it is never deleted. The order of the
    // two Add calls fixes the indexes that setOpenCloseLook uses.
    static TCustomImageList* list = [] {
        auto* l = new TCustomImageList(16, 16);
        l->Add(ArrowPicture(true, 16));
        l->Add(ArrowPicture(false, 16));
        return l;
    }();
    return list;
}

TImgSpeedBtn* titleButton(QWidget* Parent, const char* Name, TCustomImageList* Images, int Index)
{
    auto* button = new TImgSpeedBtn(Parent);
    button->setObjectName(QLatin1String(Name));
    button->SetFlat(true);
    button->SetEnabledImages(Images);
    button->SetEnabledIndex(Index);
    button->setFixedSize(22, 22);
    return button;
}

} // namespace

// --- The list

TLayerFieldList::TLayerFieldList(TFraLayer* Frame) : TMyListBox(Frame), FFrame(Frame)
{
    setObjectName(QStringLiteral("LBFelder"));
    SetMultiSelect(true);
    setItemDelegate(new TLayerItemDelegate(this));
    // The view may measure one row and use its size for all of them, which holds because sizeHint
    // returns the same size for each index.
    setUniformItemSizes(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Counts from the bottom, the way the layer's insert index does. With five rows, a drop on the top
// row 0 gives 5, on the last row 4 gives 1, and on the empty area below the rows gives 0, the
// bottom.
int TLayerFieldList::DropIndex(const QPoint& Pos) const
{
    const QListWidgetItem* item = itemAt(Pos);
    return item ? count() - row(item) : 0;
}

void TLayerFieldList::startDrag(Qt::DropActions)
{
    if (!FFrame->Layer() || selectedItems().isEmpty())
        return;
    auto* mime = new QMimeData;
    // The drag carries the layer's address as decimal text, not the fields: the drop takes
    // whatever is selected in that layer's list box. The address has meaning only inside this
    // process.
    mime->setData(QLatin1String(LayerFieldsMime), QByteArray::number(quintptr(FFrame->Layer())));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The result is not used. The base class would delete the dragged rows after a move, whereas
    // here DropFelder refills the list boxes of the layers involved.
    drag->exec(Qt::MoveAction);
}

void TLayerFieldList::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->mimeData()->hasFormat(QLatin1String(LayerFieldsMime)))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TLayerFieldList::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Event->mimeData()->hasFormat(QLatin1String(LayerFieldsMime)))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TLayerFieldList::dropEvent(QDropEvent* Event)
{
    const QByteArray data = Event->mimeData()->data(QLatin1String(LayerFieldsMime));
    // A drag without this format yields empty bytes; the conversion then leaves ok false and the
    // drop is refused before the pointer is used.
    bool ok = false;
    auto* source = reinterpret_cast<TLayer*>(quintptr(data.toULongLong(&ok)));
    // Only a layer that still exists is taken: the drag may come from a list that is gone.
    if (!ok || !TLayer::Exists(source)) {
        Event->ignore();
        return;
    }
    Event->setDropAction(Qt::CopyAction); // the move is ours: the source list must not remove items itself
    Event->accept();
    FFrame->DropFelder(source, DropIndex(Event->position().toPoint()));
}

void TLayerFieldList::mousePressEvent(QMouseEvent* Event)
{
    // Activation comes before the base class handles the click, because SetActive replaces the
    // selection with the layer's saved one and would wipe out what the click had just chosen.
    if (AktLayers && FFrame->Layer())
        AktLayers->ActivateLayer(FFrame->Layer());
    TMyListBox::mousePressEvent(Event);
}

// A double click on a field goes to the edit helper and skips the base class; on the empty area,
// or without a helper, the list handles it as usual.
void TLayerFieldList::mouseDoubleClickEvent(QMouseEvent* Event)
{
    TFeldBasis* feld = itemFeld(itemAt(Event->position().toPoint()));
    if (feld && EditHelper)
        EditHelper->EditFeld(feld);
    else
        TMyListBox::mouseDoubleClickEvent(Event);
}

void TLayerFieldList::contextMenuEvent(QContextMenuEvent* Event)
{
    // The menu is there only while fields are selected.
    if (selectedItems().isEmpty())
        return;
    // Must come before the next line: PMFelder is created in here on the first use, and its
    // entries are enabled to suit the present selection.
    FFrame->PreparePopup();
    FFrame->PMFelder->popup(Event->globalPos());
}

// --- Items

void TLayerItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    PaintEnabledOrGreyed(*Painter, Option.rect, Option.state & QStyle::State_Enabled, Option.palette,
                         [&](QPainter& Canvas) { paintRow(Canvas, Option, Index); });
}

void TLayerItemDelegate::paintRow(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index)
{
    const auto* feld = static_cast<const TFeldBasis*>(EntryData(Index.data(Qt::UserRole)));
    const bool selected = Option.state.testFlag(QStyle::State_Selected);
    const QPalette& pal = Option.palette;
    // The background is filled before the field is tested, so a row without a field still shows
    // its selection colour instead of old pixels.
    Painter.fillRect(Option.rect, selected ? pal.highlight() : pal.base());
    if (!feld)
        return;
    // Two 16-pixel pictures and the name share the row. With left edge 0 and right edge 99, the
    // pictures start at 2 and 22 and the text at 44, leaving 53 pixels before the name is
    // shortened.
    int x = Option.rect.left() + 2;
    const int y = Option.rect.top() + (Option.rect.height() - 16) / 2;
    // Every item shows the area it lies on first.
    Painter.drawPixmap(x, y, OverviewPixmap(feld->Bereich() ? feld->Bereich()->ImageIdx() : 0));
    x += 20;
    Painter.drawPixmap(x, y, OverviewPixmap(feld->TypImg16Idx()));
    x += 22;
    const QRect text(x, Option.rect.top(), Option.rect.right() - 2 - x, Option.rect.height());
    Painter.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    Painter.setFont(Option.font);
    Painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     Option.fontMetrics.elidedText(feld->GetFeldName(), Qt::ElideRight, text.width()));
}

QSize TLayerItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {100, LayerItemHeight};
}

// --- The frame

TFraLayer::TFraLayer(QWidget* Parent) : QFrame(Parent)
{
    setObjectName(QStringLiteral("FraLayer"));
    setFrameShape(QFrame::StyledPanel);
    resize(200, 160);
    // The controls come with the first show: layers of pages not shown, and layers replaced before the window
    // shows, never need them.
}

void TFraLayer::setVisible(bool Visible)
{
    // Where the frame shows at once its controls are there before; a frame placed in a panel that is not shown yet
    // makes them when it really shows (or never, when its layer is replaced before).
    if (Visible && parentWidget() && parentWidget()->isVisible())
        ensureControls();
    QFrame::setVisible(Visible);
}

// A frame told to show inside a hidden parent gets no second setVisible call when that parent
// appears, only this event, so the controls are made here at the latest.
void TFraLayer::showEvent(QShowEvent* Event)
{
    if (!PnLayer) {
        ensureControls();
        // Made inside a frame already visible: they show now, before the frame's first paint, not at the event
        // loop's next pass.
        PnLayer->show();
        layout()->activate();
    }
    QFrame::showEvent(Event);
}

// PnLayer stands for the whole set of controls, since createControls makes them together. Calling
// this again is harmless: it returns at once when the panel exists. The popup menu is not part of
// the set and has its own ensurePopup.
void TFraLayer::ensureControls()
{
    if (PnLayer)
        return;
    createControls();
    // What the frame was told while it had no controls is in the layer and the frame's own state.
    showActive();
    LBFelder->setVisible(!FClosed);
    PnSizing->setVisible(!FClosed);
    setOpenCloseLook();
    UpdateFrame();
    fillList();
}

TFraLayer::~TFraLayer()
{
    if (FLayer && FLayer->FrameIfMade() == this)
        FLayer = nullptr;
}

void TFraLayer::createControls()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    // The layout puts no size limits on the frame itself; its height is set by SetClosed and by
    // the grip.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    PnLayer = new TOrvPanel(this);
    PnLayer->setObjectName(QStringLiteral("PnLayer"));
    PnLayer->setFixedHeight(TitleHeight);
    PnLayer->SetColor(clBtnFace);
    PnLayer->installEventFilter(this);
    auto* title = new QHBoxLayout(PnLayer);
    title->setContentsMargins(2, 2, 2, 2);
    title->setSpacing(2);
    BtnSichtbar = titleButton(PnLayer, "BtnSichtbar", LayerStateImages(), ImgSichtbar);
    // A group number of its own together with AllowAllUp makes each state button toggle
    // independently of the other, so stateClicked can read the new state from Down().
    BtnSichtbar->SetGroupIndex(1);
    BtnSichtbar->SetAllowAllUp(true);
    BtnSichtbar->setToolTip(QStringLiteral("Ebene anzeigen oder ausblenden"));
    BtnDruckbar = titleButton(PnLayer, "BtnDruckbar", LayerStateImages(), ImgDruckbar);
    BtnDruckbar->SetGroupIndex(2);
    BtnDruckbar->SetAllowAllUp(true);
    BtnDruckbar->setToolTip(QStringLiteral("Ebene drucken oder nicht drucken"));
    TxtName = new TInfoLabel(PnLayer);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setEnabled(false);
    TxtName->installEventFilter(this);
    BtnOpenClose = titleButton(PnLayer, "BtnOpenClose", arrowImages(), 0);
    title->addWidget(BtnSichtbar);
    title->addWidget(BtnDruckbar);
    title->addWidget(TxtName, 1);
    title->addWidget(BtnOpenClose);
    column->addWidget(PnLayer);

    LBFelder = new TLayerFieldList(this);
    // The grip may shrink the frame to its least height, whatever the list would like.
    LBFelder->setMinimumHeight(10);
    column->addWidget(LBFelder, 1);

    auto* grip = new TOrvPanel(this);
    grip->SetColor(clBtnFace);
    // The grip must stay a TOrvPanel: eventFilter casts PnSizing back to that class to change its
    // colour.
    PnSizing = grip;
    PnSizing->setObjectName(QStringLiteral("PnSizing"));
    PnSizing->setFixedHeight(GripHeight);
    PnSizing->setCursor(Qt::SizeVerCursor);
    PnSizing->installEventFilter(this);
    column->addWidget(PnSizing);

    // A click leaves the button down (hidden, not printed) or up; programmatic changes do not click.
    connect(BtnSichtbar, &TCustomSpeedBtn::clicked, this, [this] { stateClicked(true, BtnSichtbar->Down()); });
    connect(BtnDruckbar, &TCustomSpeedBtn::clicked, this, [this] { stateClicked(false, BtnDruckbar->Down()); });
    connect(BtnOpenClose, &TCustomSpeedBtn::clicked, this, [this] { SetClosed(!FClosed); });
    // Filling the list and copying the layer's selection into it raise this signal too. FUpdating
    // holds those back, so that only the user's own choice is written to the layer.
    connect(LBFelder, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FUpdating)
            ListSelectionChanged();
    });
}

void TFraLayer::ensurePopup()
{
    if (PMFelder)
        return;
    PMFelder = new QMenu(this);
    PMFelder->setObjectName(QStringLiteral("PMFelder"));
    // The insert index -1 stands for the top and 0 for the bottom, in line with DropIndex, which
    // counts upwards from the lowest row.
    MIGanzOben = PMFelder->addAction(QStringLiteral("Ganz nach oben"), this, [this] { moveSelected(-1); });
    MIEinsOben = PMFelder->addAction(QStringLiteral("Eins nach oben"), this, [this] { moveOneStep(true); });
    MIEinsUnten = PMFelder->addAction(QStringLiteral("Eins nach unten"), this, [this] { moveOneStep(false); });
    MIGanzUnten = PMFelder->addAction(QStringLiteral("Ganz nach unten"), this, [this] { moveSelected(0); });
    PMFelder->addSeparator();
    MIVerschieben = PMFelder->addMenu(QStringLiteral("Nach Ebene verschieben"));
    MIDuplizieren = PMFelder->addMenu(QStringLiteral("Nach Ebene duplizieren"));
    // Editing and deleting are handed to the main window as messages, so these two entries need
    // nothing from the frame.
    MIBearbeiten =
        PMFelder->addAction(QStringLiteral("Objekt bearbeiten"), this, [] { PostMainWindowMessage(WM_FWK_EDITFELD); });
    MILoeschen =
        PMFelder->addAction(QStringLiteral("Objekt löschen"), this, [] { PostMainWindowMessage(WM_FWK_DELETEFELD); });
}

// Null only drops the link; the controls keep what they last showed. With a layer, its active
// state is copied straight into FActive, because SetActive would also restore and rebuild the edit
// selection.
void TFraLayer::SetLayer(TLayer* Layer)
{
    FLayer = Layer;
    if (!Layer)
        return;
    // A frame made for a layer that is active already only looks so: the layer's selection is its own.
    FActive = Layer->Active();
    showActive();
    UpdateFrame();
    fillList();
    // SetClosed returns early when nothing changes. For a closed layer FClosed becomes false
    // first, so the call with true runs in full and also sets the frame's height.
    FClosed = !Layer->FrameClosed(); // forces the change below
    SetClosed(Layer->FrameClosed());
}

void TFraLayer::UpdateFrame()
{
    if (!FLayer || !PnLayer)
        return;
    SetSichtbar(FLayer->Sichtbar());
    SetDruckbar(FLayer->Druckbar());
    TxtName->SetCaption(FLayer->Name());
    // The rows keep only field pointers and are painted from the fields, so a repaint is enough to
    // show renamed fields or changed pictures.
    LBFelder->viewport()->update();
}

// Only the display changes here; the layer is set in stateClicked. The button is the opposite of
// the value: true leaves it up with the ImgSichtbar picture, false presses it and shows
// ImgUnsichtbar.
void TFraLayer::SetSichtbar(bool Sichtbar)
{
    if (!BtnSichtbar)
        return;
    BtnSichtbar->SetDown(!Sichtbar);
    BtnSichtbar->SetEnabledIndex(Sichtbar ? ImgSichtbar : ImgUnsichtbar);
}

void TFraLayer::SetDruckbar(bool Druckbar)
{
    if (!BtnDruckbar)
        return;
    BtnDruckbar->SetDown(!Druckbar);
    BtnDruckbar->SetEnabledIndex(Druckbar ? ImgDruckbar : ImgNichtDruckbar);
}

void TFraLayer::stateClicked(bool Sichtbar, bool Down)
{
    if (!FLayer)
        return;
    // Recorded before the layer is changed, while it still holds the old state that undoing has to
    // bring back.
    if (UndoRedo && AktLayers)
        UndoRedo->AddUndoLayerChanged(Sichtbar ? QStringLiteral("Sichtbarkeit geändert")
                                               : QStringLiteral("Druckbarkeit geändert"),
                                      seitenID(), FLayer, true);
    // Down means off: a press that leaves the button down calls SetSichtbar(false) on the layer,
    // and the same on the frame so that the picture follows.
    if (Sichtbar) {
        FLayer->SetSichtbar(!Down);
        SetSichtbar(!Down);
    } else {
        FLayer->SetDruckbar(!Down);
        SetDruckbar(!Down);
    }
    LayoutModified = true;
    repaintLayout();
}

void TFraLayer::SetClosed(bool Closed)
{
    if (Closed == FClosed)
        return;
    // Hidden while it changes; a frame not yet placed in the panel stays as it is.
    const bool shown = isVisible();
    if (shown)
        hide();
    FClosed = Closed;
    if (FLayer)
        FLayer->SetFrameClosed(Closed);
    if (PnLayer) {
        LBFelder->setVisible(!Closed);
        PnSizing->setVisible(!Closed);
        setOpenCloseLook();
    }
    // The layer's stored height is not touched by closing, so opening again brings back the size
    // set with the grip. Without a layer 160 is used, the height the constructor gives.
    setFixedHeight(FrameHeightFor(FLayer ? FLayer->FrameHeight() : 160, Closed));
    if (shown)
        show();
    // A new height moves the frames stacked below this one, so the stack is laid out again.
    restack();
}

void TFraLayer::setOpenCloseLook()
{
    // Up while open, down while closed (the captions "t" and "u" of the symbol font).
    BtnOpenClose->SetEnabledIndex(FClosed ? 1 : 0);
    BtnOpenClose->setAccessibleName(FClosed ? QStringLiteral("u") : QStringLiteral("t"));
    BtnOpenClose->setToolTip(FClosed ? QStringLiteral("Ebene aufklappen") : QStringLiteral("Ebene zuklappen"));
}

void TFraLayer::showActive()
{
    if (PnLayer) {
        PnLayer->SetColor(FActive ? ActiveTitleColor : clBtnFace);
        TxtName->setEnabled(FActive);
    }
}

void TFraLayer::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    showActive();
    if (!FLayer || !EditHelper)
        return;
    if (LBFelder) {
        FUpdating = true;
        LBFelder->clearSelection();
        FUpdating = false;
    }
    if (Value) {
        EditHelper->RestoreSelection(*FLayer);
        TLayerListBox& list = FLayer->ListBox();
        // The layer's list box is cleared first and then marked from the edit selection, so
        // entries chosen earlier do not remain. Restored fields that this list no longer holds
        // give index -1 and are skipped.
        for (int i = 0; i < list.Count(); ++i)
            list.SetSelected(i, false);
        for (int i = 0; i < EditHelper->SelCount(); ++i) {
            TFeldBasis* feld = EditHelper->GetSelItem(i);
            const int item = list.IndexOf(feld);
            if (item < 0)
                continue;
            list.SetSelected(item, true);
            feld->SetSelected(true);
            // A field selected alone is the overview's highlighted node.
            feld->Select(EditHelper->SelCount() == 1);
        }
        // The first field of the restored selection becomes the current field; with an empty
        // selection AktFeld stays as it was.
        if (EditHelper->SelCount() > 0) {
            AktFeld = EditHelper->GetSelItem(0);
            AktFeld->SetSelected(true);
            PostMainWindowMessage(WM_FWK_CHECKITEMS);
            EditHelper->ShowSelection();
        }
        syncSelection();
        if (TFrmFeldInspektor* overview = FeldInspektorForm())
            overview->CheckLayerBtns();
    } else {
        // Saving must precede clearing, or there would be nothing left to restore at the next
        // activation.
        EditHelper->SaveSelection(*FLayer);
        EditHelper->ClearSelBuffer();
        FLayer->FillListBox(FLayer->ListBox());
        syncSelection();
    }
}

// Compares the fields pointer by pointer in order and rebuilds the rows only on a difference.
// Shown A, B, C against A, C, B differs at index 1 and leads to fillList; an equal list only has
// its selection synchronised. Equal counts are required first, which keeps the index within
// FShownFelder.
void TFraLayer::ListChanged()
{
    if (!FLayer || !LBFelder)
        return;
    const TLayerListBox& list = FLayer->ListBox();
    bool same = list.Count() == FShownFelder.size();
    for (int i = 0; same && i < list.Count(); ++i)
        same = FShownFelder[i] == list.Feld(i);
    if (same)
        syncSelection();
    else
        fillList();
}

void TFraLayer::fillList()
{
    if (!LBFelder)
        return;
    FUpdating = true;
    LBFelder->clear();
    FShownFelder.clear();
    FShownSelected.clear();
    if (FLayer) {
        const TLayerListBox& list = FLayer->ListBox();
        for (int i = 0; i < list.Count(); ++i) {
            LBFelder->addItem(new TLayerFieldItem(list.Feld(i)));
            FShownFelder.append(list.Feld(i));
            // New rows start unselected, so false is their true state; syncSelection then marks
            // those the layer has selected.
            FShownSelected.append(false);
        }
    }
    // The flag is not a counter: syncSelection sets and resets it itself, so it is released here
    // before that call.
    FUpdating = false;
    syncSelection();
}

// Compares the layer's list with FShownSelected, the record of what the rows were last given, and
// touches only rows that differ. In a very long list a single changed field thus costs one
// setSelected call.
void TFraLayer::syncSelection()
{
    if (!FLayer || !LBFelder)
        return;
    const TLayerListBox& list = FLayer->ListBox();
    FUpdating = true;
    for (int i = 0; i < list.Count() && i < FShownSelected.size(); ++i)
        if (FShownSelected[i] != list.Selected(i)) {
            FShownSelected[i] = list.Selected(i);
            LBFelder->item(i)->setSelected(list.Selected(i));
        }
    FUpdating = false;
}

void TFraLayer::ListSelectionChanged()
{
    if (!FLayer || !LBFelder)
        return;
    // A selection made with the keyboard brings no mouse press, so the layer is activated here as
    // well; the FActive test further down depends on it.
    if (AktLayers)
        AktLayers->ActivateLayer(FLayer);
    TLayerListBox& list = FLayer->ListBox();
    QList<TFeldBasis*> items;
    QList<bool> selected;
    // Row i and list entry i are the same field because fillList adds them in that order. The loop
    // stops at the shorter of the two, in case the layer's list has changed and the rows have not
    // followed yet.
    for (int i = 0; i < LBFelder->count() && i < list.Count(); ++i) {
        const bool sel = LBFelder->item(i)->isSelected();
        items.append(list.Feld(i));
        selected.append(sel);
        list.SetSelected(i, sel);
        // Noting the state here keeps the next syncSelection from setting rows the user has
        // already set.
        FShownSelected[i] = sel;
    }
    // The two lists run in parallel and include the unselected fields, so the helper learns of
    // removals as well as additions.
    if (FActive && EditHelper)
        EditHelper->UpdateSelBuffer(items, selected);
    repaintLayout();
}

void TFraLayer::PreparePopup()
{
    ensureControls();
    ensurePopup();
    const QList<QListWidgetItem*> selected = LBFelder->selectedItems();
    const int n = int(selected.size());
    TFeldBasis* first = n > 0 ? itemFeld(selected.first()) : nullptr;
    MIBearbeiten->setEnabled(n == 1 && first && first->CanEdit());
    if (n < 2) {
        MILoeschen->setText(QStringLiteral("Objekt löschen"));
        // With at most one field selected, the current row decides. Of five rows, row 0 allows
        // only moving down, row 4 only moving up, and -1, no current row, allows neither. With
        // several selected, all four moves are offered.
        const int current = LBFelder->currentRow();
        const bool notFirst = current > 0;
        const bool notLast = current >= 0 && current < LBFelder->count() - 1;
        MIGanzOben->setEnabled(notFirst);
        MIEinsOben->setEnabled(notFirst);
        MIEinsUnten->setEnabled(notLast);
        MIGanzUnten->setEnabled(notLast);
    } else {
        MILoeschen->setText(QStringLiteral("Objekte löschen"));
        for (QAction* action : {MIGanzOben, MIEinsOben, MIEinsUnten, MIGanzUnten})
            action->setEnabled(true);
    }
    fillLayerMenu(MIVerschieben, false);
    fillLayerMenu(MIDuplizieren, true);
}

void TFraLayer::fillLayerMenu(QMenu* Menu, bool Copy)
{
    // Clearing also deletes the old actions along with the layer pointers their handlers captured;
    // the menu is built afresh before each popup because layers may have come or gone.
    Menu->clear();
    // With fewer than two layers there is no other layer to go to, so the submenu stays empty and
    // disabled.
    const bool several = AktLayers && AktLayers->Count() >= 2;
    Menu->setEnabled(several);
    Menu->menuAction()->setEnabled(several);
    if (!several)
        return;
    TStringObjects<TLayer> items;
    AktLayers->CreateMenuItems(items);
    for (const auto& entry : items) {
        TLayer* target = entry.second;
        QAction* action = Menu->addAction(entry.first, this, [this, target, Copy] {
            if (TLayer::Exists(target))
                toLayer(target, Copy);
        });
        action->setData(QVariant::fromValue(static_cast<void*>(target)));
    }
}

// InsertIdx is passed on unchanged, with the same meaning as in DropFelder.
void TFraLayer::moveSelected(int InsertIdx)
{
    if (!FLayer)
        return;
    FLayer->MoveFelder(FLayer->ListBox(), InsertIdx);
    LayoutModified = true;
    repaintLayout();
}

void TFraLayer::moveOneStep(bool Up)
{
    if (!FLayer)
        return;
    // The layer's one-step moves record nothing themselves; the menu's step is undone as one.
    if (UndoRedo && AktLayers)
        UndoRedo->AddUndoLayerFields(seitenID(), FLayer, true);
    if (Up)
        FLayer->MoveUp();
    else
        FLayer->MoveDown();
    LayoutModified = true;
    repaintLayout();
}

void TFraLayer::toLayer(TLayer* Target, bool Copy)
{
    if (!FLayer || Target == FLayer)
        return;
    if (Copy) {
        Target->CopySelFields(FLayer);
        FLayer->FillListBox();
        Target->FillListBox();
        // A copy is recorded after the fact, because the new fields exist in the target only once
        // CopySelFields has run.
        if (UndoRedo && AktLayers)
            UndoRedo->AddUndoLayerFldCopied(seitenID(), FLayer, Target, true);
    } else {
        // A move is recorded beforehand, while the fields still lie in their old layer and order.
        // The index -1 below then puts them at the top of the target.
        if (UndoRedo && AktLayers)
            UndoRedo->AddUndoLayerFldMoved(seitenID(), FLayer, Target, true);
        Target->MoveFelder(FLayer, FLayer->ListBox(), -1);
        FLayer->FillListBox();
        Target->FillListBox();
    }
    LayoutModified = true;
    repaintLayout();
}

// Here this frame's layer is the receiver, the reverse of toLayer. A drop within one layer only
// reorders it; one from elsewhere records the move first and then also refills the source's list
// box, which has lost fields.
void TFraLayer::DropFelder(TLayer* Source, int InsertIdx)
{
    if (!FLayer || !Source)
        return;
    if (Source == FLayer) {
        FLayer->MoveFelder(FLayer->ListBox(), InsertIdx);
    } else {
        if (UndoRedo && AktLayers)
            UndoRedo->AddUndoLayerFldMoved(seitenID(), Source, FLayer, true);
        FLayer->MoveFelder(Source, Source->ListBox(), InsertIdx);
        Source->FillListBox();
    }
    FLayer->FillListBox();
    LayoutModified = true;
    repaintLayout();
}

bool TFraLayer::eventFilter(QObject* Watched, QEvent* Event)
{
    if ((Watched == PnLayer || Watched == TxtName) && Event->type() == QEvent::MouseButtonPress) {
        if (AktLayers && FLayer)
            AktLayers->ActivateLayer(FLayer);
        // The press is passed on, so activating the layer does not take the click away from the
        // title bar or the label.
        return false;
    }
    if (Watched != PnSizing)
        return false;
    auto* grip = static_cast<TOrvPanel*>(PnSizing);
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        FSizing = true;
        grip->SetColor(clRed);
        // The grip is only 6 pixels high; grabbing the mouse keeps the moves coming when the
        // pointer leaves it. The release branch must give the grab back, or other widgets would
        // get no mouse input.
        grip->grabMouse();
        // Global coordinates are needed because the grip moves along with the frame's lower edge,
        // which would shift local ones during the drag.
        FDeltaY = int(mouse->globalPosition().y());
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (!FSizing || !mouse->buttons().testFlag(Qt::LeftButton))
            return false;
        const int y = int(mouse->globalPosition().y());
        // Each move adds only the distance since the last applied one. At height 160, pressed at
        // 500 and moved to 510, the frame becomes 170 and FDeltaY 510. A height below MinHeight is
        // ignored and FDeltaY kept, so sizing resumes only when the pointer has come back far
        // enough.
        const int newHeight = height() + y - FDeltaY;
        if (newHeight != height() && newHeight >= MinHeight) {
            applyHeight(newHeight);
            FDeltaY = y;
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!FSizing)
            return false;
        FSizing = false;
        grip->SetColor(clBtnFace);
        grip->releaseMouse();
        LBFelder->viewport()->update();
        return true;
    default: return false;
    }
}

// The height is also kept in the layer, where SetClosed finds it when the frame is opened again.
// The grip is hidden while closed, so only open heights are stored.
void TFraLayer::applyHeight(int NewHeight)
{
    setFixedHeight(NewHeight);
    if (FLayer)
        FLayer->SetFrameHeight(NewHeight);
    restack();
}

void TFraLayer::restack()
{
    // Frames are stacked by the layer list; only the shown list's frames are placed.
    if (FLayer && AktLayers && AktLayers->IndexOfLayer(FLayer) >= 0 && parentWidget())
        AktLayers->ShowLayers();
}

// Undo steps are filed under this page number; 0 is returned when there is no current layer list.
int TFraLayer::seitenID() const
{
    return AktLayers ? AktLayers->SeitenID() : 0;
}

// Redraws the layer's preview, if it has one, and then updates the main window. It does not set
// LayoutModified: a mere change of selection also ends here, and callers that alter the layer set
// it themselves.
void TFraLayer::repaintLayout()
{
    if (FLayer && FLayer->Preview())
        FLayer->Preview()->InvalidateAll();
    if (FrmMain)
        FrmMain->LayoutUpdate();
}
