// The object overview window: the field tree, the layer panel with its commands, docking and its grabber.
#include "app/frmfeldinspektor.h"

#include "app/dlglayerloeschen.h"
#include "app/fralayer.h"
#include "app/overviewpictures.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"
#include "document/layers/inspektortree.h"
#include "document/layers/layer.h"
#include "document/layers/layerframe.h"
#include "document/layers/layers.h"
#include "document/mainwindowbasis.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "foundation/zentral.h"
#include "widgets/datacombobox.h"
#include "widgets/inputquery.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QStyleOption>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Set by the constructor and handed out by FeldInspektorForm. The destructor resets it only if it
// still points at the window being destroyed, so an entry made by a newer window survives.
TFrmFeldInspektor* gFeldInspektor = nullptr;

// Greys the nodes of fields that do not lie on the active layer.
class TFeldNodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills Option from the index, palette included; the grey
    // would be overwritten otherwise. Both text roles are changed since a selected row is drawn
    // with HighlightedText. A node without a field keeps the normal colours.
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        // The pointer travels as void*, so it has to be cast back to exactly the type that data()
        // cast from, TFeldBasis. An invalid variant yields null here.
        const auto* feld = static_cast<const TFeldBasis*>(Index.data(TInspektorNode::FeldRole).value<void*>());
        if (feld && AktLayers && feld->Layer() != AktLayers->AktLayer()) {
            Option->palette.setColor(QPalette::Text, QColor(0x90, 0x90, 0x90));
            Option->palette.setColor(QPalette::HighlightedText, QColor(0xC8, 0xC8, 0xC8));
        }
    }
};

// A non-null result also proves that AktLayers is set; callers rely on that and use AktLayers
// without a further check.
TLayer* aktLayer()
{
    return AktLayers ? AktLayers->AktLayer() : nullptr;
}

} // namespace

TFrmFeldInspektor* FeldInspektorForm()
{
    return gFeldInspektor;
}

// --- Nodes

void TInspektorNode::SetText(const QString& Text)
{
    setData(0, Qt::DisplayRole, Text);
}

// The node just refers to the field. No change is signalled, so the colour of a node already in
// view follows at its next repaint.
void TInspektorNode::SetData(TFeldBasis* Feld)
{
    FFeld = Feld;
}

// The second argument is ignored. The views must be told by hand, because data() answers from
// FImageIndex and the item's own storage is not involved.
void TInspektorNode::SetImageIndex(int ImageIndex, int)
{
    if (ImageIndex == FImageIndex)
        return;
    FImageIndex = ImageIndex;
    emitDataChanged();
}

// Column 0 is answered from the members, everything else from the base class. Text, picture and
// field have no copy in the item's storage, so setData has to divert text to FText as well.
QVariant TInspektorNode::data(int Column, int Role) const
{
    if (Column != 0)
        return QTreeWidgetItem::data(Column, Role);
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return FText;
    case Qt::DecorationRole: return FImageIndex == NoImage ? QVariant() : QVariant(OverviewIcon(FImageIndex));
    case FeldRole: return FFeld ? QVariant::fromValue(static_cast<void*>(FFeld)) : QVariant();
    case OrderRole: return FOrder;
    case ImageRole: return FImageIndex == NoImage ? QVariant() : QVariant(FImageIndex);
    default: return QTreeWidgetItem::data(Column, Role);
    }
}

// Display and edit text are one value, FText. Passed on to the base class, the text would land
// where data() does not look. Setting an equal text returns early and triggers no repaint.
void TInspektorNode::setData(int Column, int Role, const QVariant& Value)
{
    if (Column != 0 || (Role != Qt::DisplayRole && Role != Qt::EditRole)) {
        QTreeWidgetItem::setData(Column, Role, Value);
        return;
    }
    const QString text = Value.toString();
    if (text == FText)
        return;
    FText = text;
    emitDataChanged();
}

// Selecting makes the node the tree's current item and brings it into view. A node still waiting
// outside a tree has no current item to become; Tree() makes up for that with the current field's
// node. Deselecting leaves the current item as it is.
void TInspektorNode::SetSelected(bool Selected)
{
    QTreeWidget* tree = treeWidget();
    if (Selected && tree) {
        tree->setCurrentItem(this);
        tree->scrollToItem(this);
    } else {
        setSelected(Selected);
    }
}

// Qt's item destructor takes the node out of its parent or tree and deletes its children too, so
// pointers to any of them are dead after this call.
void TInspektorNode::Delete()
{
    delete this;
}

// Null for a top-level node of the tree: parent() returns null there and the cast passes it on.
TInspektorNodeBasis* TInspektorNode::Parent() const
{
    return dynamic_cast<TInspektorNode*>(parent());
}

// The new node goes behind the existing children and belongs to this node from then on; the caller
// must not delete it separately.
TInspektorNodeBasis* TInspektorNode::AddChild()
{
    auto* node = new TInspektorNode;
    addChild(node);
    return node;
}

// --- The tree

TFeldTree::TFeldTree(QWidget* Parent) : QTreeWidget(Parent)
{
    setObjectName(QStringLiteral("TVFelder"));
    setHeaderHidden(true);
    setIndentation(25);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Names show whole; a long one scrolls the tree sideways.
    setTextElideMode(Qt::ElideNone);
    // A stretched last section ignores its resize mode. The tree's single column would then be
    // held to the width of the view and could not grow with a long name.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setItemDelegate(new TFeldNodeDelegate(this));
    // Without tracking, moves arrive only while a button is down, and mouseMoveEvent could not
    // change the cursor on hovering.
    setMouseTracking(true);
    // Qt measures one row and takes its height for the rest, so a node of a different height would
    // be drawn wrongly.
    setUniformRowHeights(true);
}

// Pos is in viewport coordinates. Null stands for empty space as well as for a node that has no
// field.
TFeldBasis* TFeldTree::FeldAt(const QPoint& Pos) const
{
    const auto* node = dynamic_cast<const TInspektorNode*>(itemAt(Pos));
    return node ? node->Feld() : nullptr;
}

void TFeldTree::mousePressEvent(QMouseEvent* Event)
{
    // The keys held at the press decide in mouseReleaseEvent, even if they are let go before the
    // button.
    FShift = Event->modifiers();
    // The selection follows the field's selection, never the click itself.
    if (FeldAt(Event->position().toPoint()))
        return;
    QTreeWidget::mousePressEvent(Event);
}

// Acts on the release, as presses on fields are swallowed. A double click arrives as press,
// release, double click, release: the first release selects the field, mouseDoubleClickEvent sets
// FDoubleClick, and the second release just clears it. Without the flag that last release would
// report the field once more as a plain click.
void TFeldTree::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FDoubleClick) {
        FDoubleClick = false;
        return;
    }
    TFeldBasis* feld = FeldAt(Event->position().toPoint());
    if (!feld || Event->button() != Qt::LeftButton) {
        QTreeWidget::mouseReleaseEvent(Event);
        return;
    }
    // With nothing selected yet there is nothing to add to, so a click with Shift or Ctrl counts
    // as a plain one and may switch the layer.
    const bool adding =
        (FShift & (Qt::ShiftModifier | Qt::ControlModifier)) && EditHelper && EditHelper->SelCount() > 0;
    if (adding) {
        // Only fields of the active layer join a selection.
        if (feld->Layer() == aktLayer() && OnSelectField)
            OnSelectField(feld, false, false);
        return;
    }
    // The layer is switched before the field is reported, so the receiver of OnSelectField already
    // finds the field's layer active.
    if (AktLayers && feld->Layer())
        AktLayers->ActivateLayer(feld->Layer());
    if (OnSelectField)
        OnSelectField(feld, true, false);
}

// The flag is set before the checks, so the release that follows is swallowed on every path, also
// where no field was hit. The last argument of OnSelectField, true here, is what tells a double
// click from a single one.
void TFeldTree::mouseDoubleClickEvent(QMouseEvent* Event)
{
    FDoubleClick = true;
    TFeldBasis* feld = FeldAt(Event->position().toPoint());
    if (!feld) {
        QTreeWidget::mouseDoubleClickEvent(Event);
        return;
    }
    // The first click of the pair has already reported the field. If it is still not selected by
    // now, the double click has no further effect.
    if (!feld->Selected())
        return;
    if (AktLayers && feld->Layer())
        AktLayers->ActivateLayer(feld->Layer());
    if (OnSelectField)
        OnSelectField(feld, true, true);
}

// The forbidden cursor announces what mouseReleaseEvent does when adding to a selection: a field
// of another layer is not taken. Moves over a field are kept from the base class, which could
// otherwise change the selection while a button is held.
void TFeldTree::mouseMoveEvent(QMouseEvent* Event)
{
    const TFeldBasis* feld = FeldAt(Event->position().toPoint());
    const bool modifier = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    setCursor(modifier && feld && feld->Layer() != aktLayer() ? Qt::ForbiddenCursor : Qt::ArrowCursor);
    if (!feld)
        QTreeWidget::mouseMoveEvent(Event);
}

// Painting and mouse events of the viewport pass through here too, so everything but the tooltip
// request must reach the base class.
bool TFeldTree::viewportEvent(QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(Event);
    auto* help = static_cast<QHelpEvent*>(Event);
    const QTreeWidgetItem* item = itemAt(help->pos());
    if (!item) {
        QToolTip::hideText();
        return true;
    }
    // The node's text is the default hint. It is replaced by the field's text only if it contains
    // the ellipsis character U+2026, the sign of a shortened name.
    QString hint = item->text(0);
    // A cut name shows the field's whole text.
    if (const auto* node = dynamic_cast<const TInspektorNode*>(item);
        node && node->Feld() && hint.contains(QChar(0x2026)))
        hint = node->Feld()->GetText(0, false);
    // Given the row's rectangle, Qt hides the hint as soon as the mouse leaves that row.
    QToolTip::showText(help->globalPos(), hint, viewport(), visualItemRect(item));
    return true;
}

// --- Grabber

TMyDockTree::TMyDockTree(QDockWidget* Dock) : QWidget(Dock), FDock(Dock)
{
    setObjectName(QStringLiteral("DockGrabber"));
}

// Read from the dock widget at each call, so size hint, close button and painting agree with its
// features without a copy kept here.
bool TMyDockTree::Vertical() const
{
    return FDock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar);
}

QSize TMyDockTree::sizeHint() const
{
    return Vertical() ? QSize(GrabberSize, 40) : QSize(40, GrabberSize);
}

// Painting and both mouse handlers use this one rectangle, so the cross and its click area cannot
// drift apart. In the horizontal case it ends one pixel before the right edge: it starts at width
// - GrabberSize + 1 and is GrabberSize - 2 wide, which adds up to width - 1.
QRect TMyDockTree::CloseRect() const
{
    // At the top of a grabber on the left, at the right end of one along the top.
    return Vertical() ? QRect(1, 1, GrabberSize - 2, GrabberSize - 2)
                      : QRect(width() - GrabberSize + 1, 1, GrabberSize - 2, GrabberSize - 2);
}

void TMyDockTree::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.window());
    const QRect close = CloseRect();
    p.setPen(QPen(pal.color(QPalette::WindowText), 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cross = QRectF(close).adjusted(2.5, 2.5, -2.5, -2.5);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
    // The cross needs smoothing for its slanted strokes; the grip lines would be smeared over two
    // pixels by it.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Two raised grip lines: light above (left of) dark.
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    for (int i = 0; i < 2; ++i) {
        // Gives 3 and 7: the light lines lie at 3 and 7, the dark ones next to them at 4 and 8.
        const int offset = 3 + 4 * i;
        if (Vertical()) {
            // The lines keep clear of the close button, starting 4 px past its edge, and stop
            // short of the far end.
            const int top = close.bottom() + 4;
            p.setPen(light);
            p.drawLine(offset, top, offset, height() - 3);
            p.setPen(dark);
            p.drawLine(offset + 1, top, offset + 1, height() - 3);
        } else {
            const int right = close.left() - 4;
            p.setPen(light);
            p.drawLine(2, offset, right, offset);
            p.setPen(dark);
            p.drawLine(2, offset + 1, right, offset + 1);
        }
    }
}

// A press on the close button stays accepted, so the dock widget does not see it and starts no
// drag.
void TMyDockTree::mousePressEvent(QMouseEvent* Event)
{
    if (CloseRect().contains(Event->position().toPoint())) {
        FClosePressed = true;
        return;
    }
    Event->ignore(); // the dock widget drags by the grabber
}

// Closes only if the release is on the button as well; moving off before letting go cancels. The
// closing ends up in TFrmFeldInspektor::closeEvent, which docks a floating window back and hides
// nothing.
void TMyDockTree::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FClosePressed) {
        FClosePressed = false;
        if (CloseRect().contains(Event->position().toPoint()))
            FDock->close();
        return;
    }
    Event->ignore();
}

// --- The window

TFrmFeldInspektor::TFrmFeldInspektor(QWidget* Parent) : QDockWidget(Parent)
{
    setObjectName(QStringLiteral("FrmFeldInspektor"));
    // Closable is left out. The grabber's own button calls close() and closeEvent decides what
    // comes of it.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setTitleBarWidget(new TMyDockTree(this));
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool Floating) { FOldFloating = Floating; });

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new TMyPageControl(body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    column->addWidget(PageControl1);

    TSFeldInspektor = new TMyTabSheet(PageControl1);
    TSFeldInspektor->setObjectName(QStringLiteral("TSFeldInspektor"));
    TSFeldInspektor->SetCaption(QStringLiteral("Objektübersicht"));
    // The tree is made when its page first shows: the page is hidden at the start.
    auto* treeColumn = new QVBoxLayout(TSFeldInspektor);
    treeColumn->setContentsMargins(2, 2, 2, 2);

    TSEbenen = new TMyTabSheet(PageControl1);
    TSEbenen->setObjectName(QStringLiteral("TSEbenen"));
    TSEbenen->SetCaption(QStringLiteral("Ebenen"));
    auto* layerColumn = new QVBoxLayout(TSEbenen);
    layerColumn->setContentsMargins(2, 2, 2, 2);
    layerColumn->setSpacing(2);
    SBEbenen = new QScrollArea(TSEbenen);
    SBEbenen->setObjectName(QStringLiteral("SBEbenen"));
    SBEbenen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's size is set by hand in SetLayerPanelHeight and eventFilter; a resizable widget
    // would be resized by the scroll area instead.
    SBEbenen->setWidgetResizable(false);
    FLayerPanel = new QWidget;
    FLayerPanel->setObjectName(QStringLiteral("LayerPanel"));
    SBEbenen->setWidget(FLayerPanel);
    // Watched for resizes. The viewport is used rather than the scroll area because its width
    // already excludes a visible scroll bar.
    SBEbenen->viewport()->installEventFilter(this);
    // Only the frames in view are made and placed: scrolling places those that come into view.
    connect(SBEbenen->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showLayerFrames(); });
    layerColumn->addWidget(SBEbenen, 1);

    PnEbenenBtns = new QWidget(TSEbenen);
    PnEbenenBtns->setObjectName(QStringLiteral("PnEbenenBtns"));
    auto* buttons = new QHBoxLayout(PnEbenenBtns);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    // layerButton parents the buttons to PnEbenenBtns, which must therefore exist by now.
    BtnLayerNew = layerButton("BtnLayerNew", lcNew, QStringLiteral("Neue Ebene hinzufügen"),
                              &TFrmFeldInspektor::BtnLayerNewClick);
    BtnLayerEdit = layerButton("BtnLayerEdit", lcEdit, QStringLiteral("Name der Ebene ändern"),
                               &TFrmFeldInspektor::BtnLayerEditClick);
    BtnLayerDup =
        layerButton("BtnLayerDup", lcDup, QStringLiteral("Ebene duplizieren"), &TFrmFeldInspektor::BtnLayerDupClick);
    BtnLayerUp = layerButton("BtnLayerUp", lcUp, QStringLiteral("Ebene eins höher\r\nverschieben"),
                             &TFrmFeldInspektor::BtnLayerUpClick);
    BtnLayerDown = layerButton("BtnLayerDown", lcDown, QStringLiteral("Ebene eins tiefer\r\nverschieben"),
                               &TFrmFeldInspektor::BtnLayerDownClick);
    BtnLayerDel =
        layerButton("BtnLayerDel", lcDel, QStringLiteral("Ebene löschen"), &TFrmFeldInspektor::BtnLayerDelClick);
    BtnLayerTop = layerButton("BtnLayerTop", lcTop, QStringLiteral("Ebene ganz nach\r\noben verschieben"),
                              &TFrmFeldInspektor::BtnLayerTopClick);
    BtnLayerBottom = layerButton("BtnLayerBottom", lcBottom, QStringLiteral("Ebene ganz nach\r\nunten verschieben"),
                                 &TFrmFeldInspektor::BtnLayerBottomClick);
    for (TImgSpeedBtn* button :
         {BtnLayerNew, BtnLayerEdit, BtnLayerDup, BtnLayerUp, BtnLayerDown, BtnLayerDel, BtnLayerTop, BtnLayerBottom})
        buttons->addWidget(button);
    buttons->addStretch();
    layerColumn->addWidget(PnEbenenBtns);

    PageControl1->OnChange = [this](QObject*) {
        if (TMyTabSheet* page = PageControl1->ActivePage())
            setWindowTitle(page->Caption());
    };
    PageControl1->SetActivePage(TSEbenen);
    // Set directly as well, so that the first title does not depend on whether SetActivePage calls
    // OnChange.
    setWindowTitle(TSEbenen->Caption());
    setWidget(body);
    // The page's Show event is what leads to Tree() in eventFilter.
    TSFeldInspektor->installEventFilter(this);

    DlgDoppelterName.setParent(this);
    DlgDoppelterName.SetDialogType(mtError);
    DlgDoppelterName.SetTitle(QStringLiteral("Doppelter Name!"));
    // The %s stands for the rejected name, which BtnLayerEditClick hands to ExecuteParams.
    DlgDoppelterName.SetInfo({QStringLiteral("Es gibt bereits eine andere Ebene"),
                              QStringLiteral("mit dem Namen \"%s\"."), QString(),
                              QStringLiteral("Die Ebenennamen müssen eindeutig sein."),
                              QStringLiteral("Geben Sie einen anderen Namen ein.")});
    DlgDoppelterName.SetBtnSystem({mbOK, mbCancel});

    gFeldInspektor = this;
    FrmFeldInspektor = this;
    // Frames are made without a parent; PlaceLayerFrame puts them into the panel when they are
    // first placed.
    SetLayerFrameFactory([] { return std::make_unique<TFraLayer>(); });
    resize(240, 480);
}

// Everything that outlives the window has to be detached here, before the base class deletes the
// child widgets: frames belong to layers, and fields hold pointers to nodes. A frame left in the
// panel would be deleted with it and then again by its layer.
TFrmFeldInspektor::~TFrmFeldInspektor()
{
    SetLayerFrameFactory(nullptr);
    // The layers own their frames: they must not go with the panel.
    for (TFraLayer* frame : FLayerPanel->findChildren<TFraLayer*>(Qt::FindDirectChildrenOnly)) {
        frame->hide();
        frame->setParent(nullptr);
    }
    // Fields forget their nodes, which go with the tree.
    if (Felder)
        for (int i = 0; i < Felder->Count(); ++i)
            Felder->GetFeld(i)->SetInspektorNode(nullptr);
    ResetTypNodes();
    if (FrmFeldInspektor == this)
        FrmFeldInspektor = nullptr;
    if (gFeldInspektor == this)
        gFeldInspektor = nullptr;
}

// Image is an index into LayerCommandImages, and Click is called on this window. The constructor
// puts the finished buttons into the row, in its own order.
TImgSpeedBtn* TFrmFeldInspektor::layerButton(const char* Name, int Image, const QString& Hint,
                                             void (TFrmFeldInspektor::*Click)())
{
    auto* button = new TImgSpeedBtn(PnEbenenBtns);
    button->setObjectName(QLatin1String(Name));
    button->SetFlat(true);
    button->SetEnabledImages(LayerCommandImages());
    button->SetEnabledIndex(Image);
    button->setToolTip(Hint);
    button->setFixedSize(24, 24);
    connect(button, &TCustomSpeedBtn::clicked, this, Click);
    return button;
}

// --- Tree

TFeldTree* TFrmFeldInspektor::Tree()
{
    // Made once, at the first need. Until then the nodes are kept in FPendingNodes, and the node
    // methods below work on whichever of the two is in use.
    if (TVFelder)
        return TVFelder;
    TVFelder = new TFeldTree(TSFeldInspektor);
    TVFelder->OnSelectField = FOnSelectField;
    // A BeginTreeUpdate that ran before the tree existed could freeze nothing, so its effect is
    // applied now. Example: Begin raises the counter to 1, the tree is made frozen here, and End
    // brings the counter to 0 and releases it.
    if (FTreeUpdates > 0) {
        TVFelder->setUpdatesEnabled(false);
        TVFelder->blockSignals(true);
    }
    TSFeldInspektor->layout()->addWidget(TVFelder);
    // The same node objects change hands from FPendingNodes to the tree, so pointers that fields
    // hold to them stay valid.
    TVFelder->addTopLevelItems(FPendingNodes.takeChildren());
    // Must follow the move: an item outside a view cannot be expanded.
    TVFelder->expandAll();
    // The current field's node is the tree's current item, as if the tree had been there all along.
    if (AktFeld)
        if (auto* node = dynamic_cast<TInspektorNode*>(AktFeld->InspektorNode()); node && node->treeWidget())
            node->SetSelected(true);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    TVFelder->show();
    return TVFelder;
}

// Kept here as well as in the tree, because the tree may not exist yet; Tree() passes it on later.
void TFrmFeldInspektor::SetOnSelectField(TSelectField Value)
{
    FOnSelectField = std::move(Value);
    if (TVFelder)
        TVFelder->OnSelectField = FOnSelectField;
}

// The tree and FPendingNodes do not hold top nodes at the same time, as Tree() moves them over
// completely. Indexes therefore mean the same before and after.
int TFrmFeldInspektor::TopNodeCount() const
{
    return TVFelder ? TVFelder->topLevelItemCount() : FPendingNodes.childCount();
}

// An index out of range gives null, since Qt returns no item for it.
TInspektorNodeBasis* TFrmFeldInspektor::TopNode(int Index) const
{
    return dynamic_cast<TInspektorNode*>(TVFelder ? TVFelder->topLevelItem(Index) : FPendingNodes.child(Index));
}

// Index must lie between 0 and TopNodeCount(), as Qt ignores an insertion elsewhere. The node
// belongs to the tree or to FPendingNodes, not to the caller.
TInspektorNodeBasis* TFrmFeldInspektor::InsertTopNode(int Index)
{
    auto* node = new TInspektorNode;
    if (!TVFelder) {
        FPendingNodes.insertChild(Index, node);
        return node;
    }
    TVFelder->insertTopLevelItem(Index, node);
    // Has an effect only after the insertion, as the expanded state is held by the view.
    node->setExpanded(true);
    return node;
}

// Deletes the nodes with their children. Whoever keeps pointers to them has to forget these first.
void TFrmFeldInspektor::ClearTree()
{
    if (TVFelder)
        TVFelder->clear();
    else
        qDeleteAll(FPendingNodes.takeChildren());
}

// Calls may be nested: Begin, Begin, End, End counts 1, 2, 1, 0, and the tree is frozen and
// released once. The counter runs without a tree too, which Tree() relies on.
void TFrmFeldInspektor::BeginTreeUpdate()
{
    if (FTreeUpdates++ == 0 && TVFelder) {
        TVFelder->setUpdatesEnabled(false);
        TVFelder->blockSignals(true);
    }
}

// An End without a Begin changes nothing, as the counter does not fall below 0. Painting is
// switched on last, so the expanding is not seen step by step.
void TFrmFeldInspektor::EndTreeUpdate()
{
    if (FTreeUpdates > 0 && --FTreeUpdates == 0 && TVFelder) {
        TVFelder->blockSignals(false);
        TVFelder->expandAll();
        TVFelder->setUpdatesEnabled(true);
    }
}

// The rows are painted on the viewport. A repaint is enough to bring the grey up to date, as the
// delegate compares layers each time it draws.
void TFrmFeldInspektor::RepaintTree()
{
    if (TVFelder)
        TVFelder->viewport()->update();
}

// --- Layer panel

void TFrmFeldInspektor::PlaceLayerFrame(TLayerFrameBasis& Frame, int Top)
{
    auto* frame = dynamic_cast<TFraLayer*>(&Frame);
    if (!frame)
        return;
    // setParent hides the widget, so it is done only when needed, and show() has to come after it.
    if (frame->parentWidget() != FLayerPanel)
        frame->setParent(FLayerPanel);
    // Position and width are set here, while the frame keeps its own height.
    frame->setGeometry(0, Top, SBEbenen->viewport()->width(), frame->height());
    frame->show();
}

bool TFrmFeldInspektor::ShowsLayerFrameAt(int Top, int Height) const
{
    // A screen's height more either way, so that scrolling a little finds its frames there.
    const int first = SBEbenen->verticalScrollBar()->value(), shown = std::max(SBEbenen->viewport()->height(), 1);
    // Example: scrolled to 500 with 300 px in view, the range is 200 to 1100. A frame at 100 of
    // height 80 ends at 180 and is left out; one at 130 ends at 210 and counts.
    return Top + Height >= first - shown && Top <= first + 2 * shown;
}

// Worked out without a frame, so layers whose frame is not made yet can be stacked too. A stored
// height of 50 gives 80, and a closed layer gives 32.
int TFrmFeldInspektor::LayerFrameHeight(int StoredHeight, bool Closed) const
{
    return TFraLayer::FrameHeightFor(StoredHeight, Closed);
}

// The new height may move the scroll bar, which calls showLayerFrames; the flag there stops that
// from running in circles.
void TFrmFeldInspektor::SetLayerPanelHeight(int Height)
{
    FLayerPanel->resize(SBEbenen->viewport()->width(), Height);
}

// Moves as little as needed. Example with 300 px in view, scrolled to 100: a frame at 350 of
// height 80 ends at 430, past 400, and the bar goes to 130; one at 60 sets it to 60; one at 200
// changes nothing. The bar limits values to its range, so the panel needs its final height
// beforehand.
void TFrmFeldInspektor::ScrollLayerPanelTo(int Top, int Height)
{
    // A frame taller than the panel shows from its top, where its header is: Qt's ensureVisible would show its
    // bottom, or its middle, and leave a sliver of the header in view, or none.
    QScrollBar* bar = SBEbenen->verticalScrollBar();
    const int shown = SBEbenen->viewport()->height();
    if (Top < bar->value() || Height > shown)
        bar->setValue(Top);
    else if (Top + Height > bar->value() + shown)
        bar->setValue(Top + Height - shown);
}

// The frame stays a hidden child of the panel because its layer owns it; PlaceLayerFrame can show
// it again.
void TFrmFeldInspektor::RemoveLayerFrame(TLayerFrameBasis& Frame)
{
    if (auto* frame = dynamic_cast<TFraLayer*>(&Frame))
        frame->hide();
}

// The frame's y is a scroll position only while it lies in the panel; outside of it the call does
// nothing.
void TFrmFeldInspektor::ScrollLayerFrameInView(TLayerFrameBasis& Frame)
{
    if (auto* frame = dynamic_cast<TFraLayer*>(&Frame); frame && frame->parentWidget() == FLayerPanel)
        ScrollLayerPanelTo(frame->y(), frame->height());
}

void TFrmFeldInspektor::showLayerFrames()
{
    // Placing frames resizes the panel, which may move the scroll bar again.
    if (FPlacingLayerFrames || !AktLayers)
        return;
    // Reset when the scope is left, whichever way, so an exception cannot block later placing.
    const QScopedValueRollback<bool> placing(FPlacingLayerFrames, true);
    AktLayers->ShowLayers();
}

void TFrmFeldInspektor::scrollActiveInView()
{
    if (TLayer* layer = aktLayer())
        AktLayers->ScrollIntoView(layer);
}

// --- Docking

void TFrmFeldInspektor::DockToMain(QWidget* DockPanel)
{
    FDockPanel = DockPanel;
    // Made at the first call. Later calls find the site in place, dock a floating window back and
    // show it.
    if (!FDockSite) {
        // A main window of its own inside the panel gives the dock widget a place to float from and return to.
        FDockSite = new QMainWindow(DockPanel);
        // A main window always makes itself a window of its own; inside the panel it must be a plain child.
        FDockSite->setWindowFlags(Qt::Widget);
        FDockSite->setObjectName(QStringLiteral("DockSite"));
        // Replaces Qt's default options, which would also allow dock widgets to be stacked as
        // tabs.
        FDockSite->setDockOptions(QMainWindow::AnimatedDocks);
        FDockSite->addDockWidget(Qt::LeftDockWidgetArea, this);
        // The site fills the panel, whatever the panel's size.
        FDockSite->setGeometry(DockPanel->rect());
        DockPanel->installEventFilter(this);
    }
    setFloating(false);
    // The site was added to a panel that may be visible already, so it has to be shown explicitly.
    FDockSite->show();
    show();
}

// Reached through the grabber's close button among others. The base class is not called, so the
// window stays visible. Before DockToMain there is no site to return to, and a floating window
// stays as it is.
void TFrmFeldInspektor::closeEvent(QCloseEvent* Event)
{
    // The window is never closed: a floating one docks back, a docked one stays.
    Event->ignore();
    if (isFloating() && FDockSite)
        setFloating(false);
}

// Serves three watched objects: the tree's page, the dock panel and the scroll area's viewport.
// The events are only observed; the result of the base class decides whether they go on.
bool TFrmFeldInspektor::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == TSFeldInspektor && Event->type() == QEvent::Show)
        Tree();
    if (Watched == FDockPanel && Event->type() == QEvent::Resize && FDockSite)
        FDockSite->setGeometry(FDockPanel->rect());
    // The frames take the panel's width.
    if (Watched == SBEbenen->viewport() && Event->type() == QEvent::Resize) {
        // Widths come first, hidden frames included, and heights stay; after that showLayerFrames
        // looks which frames the new height brings into view.
        const int width = SBEbenen->viewport()->width();
        FLayerPanel->resize(width, FLayerPanel->height());
        for (TFraLayer* frame : FLayerPanel->findChildren<TFraLayer*>(Qt::FindDirectChildrenOnly))
            frame->resize(width, frame->height());
        // A taller panel shows more frames.
        showLayerFrames();
    }
    return QDockWidget::eventFilter(Watched, Event);
}

void TFrmFeldInspektor::changeEvent(QEvent* Event)
{
    QDockWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) {
        // The row of buttons follows the window as a whole. On enabling, the single buttons are
        // worked out afresh, since the layers may have changed meanwhile.
        PnEbenenBtns->setEnabled(isEnabled());
        if (isEnabled())
            CheckLayerBtns();
    }
}

// --- Layers

void TFrmFeldInspektor::ClearAll()
{
    // As in the destructor, ResetTypNodes runs before the nodes are removed.
    ResetTypNodes();
    ClearInspektorTree();
    CheckLayerBtns();
}

// Run after changes to the layers or the active one. Example with three layers and the topmost
// active: Up and Top are off, Down, Bottom and Delete on. With a single layer all five are off;
// without an active layer the four move buttons are off.
void TFrmFeldInspektor::CheckLayerBtns()
{
    if (!AktLayers)
        return;
    TLayer* layer = aktLayer();
    const bool up = layer && !AktLayers->IsTopLayer(layer);
    const bool down = layer && !AktLayers->IsBottomLayer(layer);
    BtnLayerUp->setEnabled(up);
    BtnLayerTop->setEnabled(up);
    BtnLayerDown->setEnabled(down);
    BtnLayerBottom->setEnabled(down);
    BtnLayerDel->setEnabled(AktLayers->Count() > 1);
}

// NewLayer must already belong to AktLayers. It is activated and shown before its fields are
// copied, so FillListBox comes after CopyFields to bring the copies into its list. A null
// FieldsFromLayer adds the layer without copying.
void TFrmFeldInspektor::AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer)
{
    if (!AktLayers || !NewLayer)
        return;
    AktLayers->ActivateLayer(NewLayer);
    AktLayers->ShowLayers();
    if (FieldsFromLayer) {
        NewLayer->CopyFields(FieldsFromLayer);
        NewLayer->FillListBox();
    }
    CheckLayerBtns();
    scrollActiveInView();
    layerChanged();
}

// NewAktLayer is null when BtnLayerDelClick deletes the fields along with their layer. The buttons
// are checked after the removal, as the number of layers decides whether Delete stays enabled.
void TFrmFeldInspektor::DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer)
{
    if (!AktLayers)
        return;
    AktLayers->DeleteLayer(DelLayer, NewAktLayer);
    AktLayers->ShowLayers();
    scrollActiveInView();
    CheckLayerBtns();
    layerChanged();
}

// For changes that affect the printed content; renaming and moving set just LayoutModified.
// Preview and main window may be missing and are checked one by one.
void TFrmFeldInspektor::layerChanged()
{
    LayoutModified = true;
    if (FPreview)
        FPreview->InvalidateAll();
    if (FrmMain)
        FrmMain->LayoutUpdate();
}

void TFrmFeldInspektor::BtnLayerNewClick()
{
    if (!AktLayers)
        return;
    // Remembered for the undo step before AddLayer makes the new layer the active one.
    TLayer* old = aktLayer();
    TLayer* layer = AktLayers->AddNewLayer();
    if (UndoRedo)
        UndoRedo->AddUndoLayerNew(AktLayers->SeitenID(), layer, old, true);
    AddLayer(layer, nullptr);
}

void TFrmFeldInspektor::BtnLayerDupClick()
{
    if (!AktLayers || !aktLayer())
        return;
    // Fetched before AddLayer activates the new layer; afterwards aktLayer() would return the copy
    // itself.
    TLayer* source = aktLayer();
    AddLayer(AktLayers->AddNewLayer(), source);
}

void TFrmFeldInspektor::BtnLayerEditClick()
{
    TLayer* layer = aktLayer();
    if (!layer)
        return;
    // Lives outside the loop, so after a duplicate the user goes on from the name just typed.
    // Cancelling either dialog leaves the layer unchanged.
    QString name = layer->Name();
    for (;;) {
        if (!ExtInputQuery(QStringLiteral("Ebenenname ändern"), QStringLiteral("Geben Sie einen neuen Namen ein:"),
                           name, 300, 0))
            return;
        // The layer itself is passed along to be left out of the search, so confirming its present
        // name is no duplicate.
        if (!AktLayers->NameExists(name, layer))
            break;
        if (DlgDoppelterName.ExecuteParams(QStringList{name}) != mrOk)
            return;
    }
    // Recorded while the layer still has its old name.
    if (UndoRedo)
        UndoRedo->AddUndoLayerChanged(QStringLiteral("Name geändert"), AktLayers->SeitenID(), layer, true);
    layer->SetName(name);
    layer->UpdateFrame();
    LayoutModified = true;
}

// Shared by the four move buttons, which differ only in the TLayers method passed in. The undo
// step must be recorded before the move, while the old order still stands.
void TFrmFeldInspektor::moveLayer(void (TLayers::*Move)(TLayer*))
{
    TLayer* layer = aktLayer();
    if (!layer)
        return;
    if (UndoRedo)
        UndoRedo->AddUndoLayerMoved(AktLayers, layer, true);
    (AktLayers->*Move)(layer);
    scrollActiveInView();
    CheckLayerBtns();
    LayoutModified = true;
}

void TFrmFeldInspektor::BtnLayerUpClick()
{
    moveLayer(&TLayers::MoveUp);
}
void TFrmFeldInspektor::BtnLayerDownClick()
{
    moveLayer(&TLayers::MoveDown);
}
void TFrmFeldInspektor::BtnLayerTopClick()
{
    moveLayer(&TLayers::MoveTop);
}
void TFrmFeldInspektor::BtnLayerBottomClick()
{
    moveLayer(&TLayers::MoveBottom);
}

void TFrmFeldInspektor::BtnLayerDelClick()
{
    TLayer* layer = aktLayer();
    if (!layer || AktLayers->Count() <= 1)
        return;
    // Stays null if the fields are to be deleted with the layer, otherwise names the layer that
    // takes them over. If Execute returns false, nothing has been changed yet.
    TLayer* target = nullptr;
    if (!TDlgLayerLoeschen::Execute(*AktLayers, *layer, target, this))
        return;
    // Both branches keep the same order: undo step, selection, fields. The layer must still be in
    // the list for the comparison of indexes: with the target at 1 and the layer at 3 it is true,
    // and the fields go on top.
    if (target) {
        if (UndoRedo)
            UndoRedo->AddUndoLayerDelMoved(AktLayers, layer, target, true);
        if (EditHelper)
            EditHelper->ClearSelBuffer();
        // Fields from above go on top of the target's own, fields from below under them.
        target->MoveFelder(layer, AktLayers->IndexOfLayer(target) < AktLayers->IndexOfLayer(layer));
        target->FillListBox();
    } else {
        if (UndoRedo)
            UndoRedo->AddUndoLayerDeleted(AktLayers, layer, true);
        // The selection may hold fields that DelFelder is about to delete, so it is emptied first.
        if (EditHelper)
            EditHelper->ClearSelBuffer();
        layer->DelFelder();
    }
    // Comes last, when the layer's fields have been moved or deleted and its index is no longer
    // needed.
    DeleteLayer(layer, target);
}
