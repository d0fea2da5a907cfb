// The list view: the item model over the rows, the tree and list views that show it, their header, the
// drawing delegate with the custom-draw events, selection and edit notifications, owner data and sorting.
#include "widgets/mylistview.h"

#include "widgets/myimagelist.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <climits>

// ---------------------------------------------------------------- model

// Serves the rows to the views: one model row per row, one model column per column (0 the caption, n the
// sub-item n - 1).
class TMyListModel : public QAbstractItemModel {
public:
    // The view is the QObject parent and so frees the model. The model holds no texts or states
    // and reads the rows at each request, so a change of the rows has to be announced through the
    // methods below or the views keep showing old cells.
    explicit TMyListModel(TMyCustomListView* View) : QAbstractItemModel(View), FView(View) {}

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override
    {
        if (Parent.isValid() || Row < 0 || Column < 0 || Row >= rowCount() || Column >= columnCount())
            return {};
        // An index carries just row and column, no item pointer; the item is looked up by row at
        // each use. Rows that move must therefore go through Relayout or the Begin and End calls,
        // which let Qt correct its persistent indexes.
        return createIndex(Row, Column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& Parent = {}) const override
    {
        // The table is flat: a valid parent has no rows and no columns, so the tree never finds
        // children.
        return Parent.isValid() ? 0 : FView->Items()->Count();
    }
    int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : FShownColumns; }

    QVariant data(const QModelIndex& Index, int Role) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

    // The column count follows the collection (at least one, so the icon styles show the captions).
    void SyncColumnCount()
    {
        // FShownColumns changes only between the begin and end calls, as Qt requires. From 1 shown
        // to 3 wanted, columns 1 to 2 are inserted; from 3 back to 1, columns 1 to 2 are removed.
        // Column 0 is never removed.
        const int wanted = std::max(1, FView->Columns()->Count());
        if (wanted > FShownColumns) {
            beginInsertColumns({}, FShownColumns, wanted - 1);
            FShownColumns = wanted;
            endInsertColumns();
        } else if (wanted < FShownColumns) {
            beginRemoveColumns({}, wanted, FShownColumns - 1);
            FShownColumns = wanted;
            endRemoveColumns();
        }
    }
    // rowCount reads the row storage directly, so each Begin call must come before the storage
    // changes and its End call after it. Changing the rows outside such a pair leaves the views
    // with wrong row numbers.
    void BeginInsert(int First, int Last) { beginInsertRows({}, First, Last); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int First, int Last) { beginRemoveRows({}, First, Last); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void RowChanged(int Row, int First, int Last)
    {
        // Callers may pass a Last beyond the shown columns, such as INT_MAX for the whole row; it
        // is cut to the last shown column. A change that lies wholly in columns not shown sends no
        // signal.
        Last = std::min(Last, FShownColumns - 1);
        if (First <= Last)
            emit dataChanged(createIndex(Row, First), createIndex(Row, Last));
    }
    void AllChanged()
    {
        // With no rows there is no last cell to name, so an empty list sends nothing.
        if (rowCount() > 0)
            emit dataChanged(createIndex(0, 0), createIndex(rowCount() - 1, FShownColumns - 1));
    }
    void HeaderChanged() { emit headerDataChanged(Qt::Horizontal, 0, FShownColumns - 1); }

    // Reorders the rows with one layout change; selection and current row follow their items.
    template <typename Reorder>
    void Relayout(Reorder reorder)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Persistent indexes stand for the selection, the current row and the like. Their items
        // are noted before the reordering, since afterwards the old row numbers point to other
        // items.
        const QModelIndexList before = persistentIndexList();
        std::vector<TMyListItem*> items;
        items.reserve(size_t(before.size()));
        for (const QModelIndex& index : before)
            items.push_back(FView->Items()->Item(index.row()));
        reorder();
        QModelIndexList after;
        after.reserve(before.size());
        // The new place of each index is found through its item: when the item from row 4 now
        // stands in row 1, the index (4, 0) becomes (1, 0). The column stays as it was.
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(createIndex(FView->Items()->IndexOf(items[size_t(i)]), before[i].column()));
        // Both lists must have the same length and order, because Qt replaces entry i of the first
        // by entry i of the second. This has to happen before layoutChanged, when the views read
        // the indexes again.
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    TMyCustomListView* FView;
    int FShownColumns = 1;
};

QVariant TMyListModel::data(const QModelIndex& Index, int Role) const
{
    // In owner-data mode RowItem hands out one shared item refilled per row, so the pointer is
    // used within this call and not kept.
    TMyListItem* item = Index.isValid() ? FView->RowItem(Index.row()) : nullptr;
    if (!item)
        return {};
    // The model column equals a column's OrderTag, not its position on screen. Model column 3
    // reads sub-item 2 even after the user has dragged that column to the front.
    const int column = Index.column();
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == 0)
            return item->Caption();
        // A row may have fewer sub-items than there are columns; its missing cells show as empty
        // text.
        return column - 1 < item->SubItems().Count() ? item->SubItems()[column - 1] : QString();
    case Qt::DecorationRole: {
        // The large images serve the vsIcon style alone; the other styles, the report included,
        // use the small ones.
        const TCustomImageList* images = FView->ViewStyle() == vsIcon ? FView->LargeImages() : FView->SmallImages();
        if (!images)
            return {};
        if (column == 0) {
            // The handler gets no index to fill in, so it has to set the image on the item. That
            // is why ImageIndex is read after the call.
            if (FView->OnGetImageIndex)
                FView->OnGetImageIndex(FView, item);
            return FView->ImageOf(images, item->ImageIndex());
        }
        if (column - 1 >= item->SubItems().Count())
            return {};
        // Unlike the event for column 0, this one receives the index as a variable, so a handler
        // can change what is drawn without touching the item.
        int image = item->SubItemImages(column - 1);
        if (FView->OnGetSubItemImage)
            FView->OnGetSubItemImage(FView, item, column - 1, image);
        return FView->ImageOf(images, image);
    }
    case Qt::CheckStateRole:
        // An empty answer, rather than Unchecked, makes the view draw no box at all.
        if (column == 0 && FView->Checkboxes())
            return item->Checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        const TMyListColumn* c = FView->GetColumnFromTag(column);
        // The column standing first is shown left-aligned whatever its Alignment says. Index() is
        // the position in the collection, so after a drag the rule applies to the column that is
        // then in front. The heading in headerData follows the same rule.
        const TAlignment a = c && c->Index() != 0 ? c->Alignment() : taLeftJustify;
        return int((a == taRightJustify ? Qt::AlignRight
                    : a == taCenter     ? Qt::AlignHCenter
                                        : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole:
        if (FView->OnInfoTip) {
            // The handler starts from the caption and may replace it. Without a handler the role
            // stays empty and no tip appears.
            QString tip = item->Caption();
            FView->OnInfoTip(FView, item, tip);
            return tip;
        }
        return {};
    default: return {};
    }
}

bool TMyListModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    TMyListItem* item = Index.isValid() ? FView->RowItem(Index.row()) : nullptr;
    if (!item)
        return false;
    if (Role == Qt::CheckStateRole && Index.column() == 0) {
        // The state goes to the item itself, so check marks survive while the boxes are switched
        // off.
        item->SetChecked(Value.toInt() == Qt::Checked);
        return true;
    }
    if (Role == Qt::EditRole && Index.column() == 0) {
        // An edited text is not written here: Edit first lets OnEdited change it and then sets the
        // caption. False marks this as a committed edit, not a cancelled one.
        FView->Edit(item, Value.toString(), false);
        return true;
    }
    return false;
}

Qt::ItemFlags TMyListModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return {};
    // ItemNeverHasChildren spares the tree the question whether a row can be expanded.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Without this flag Qt refuses to open an editor even for a call by the program, so a
    // read-only list cannot be edited through EditRow either.
    if (Index.column() == 0 && !FView->ReadOnly())
        f |= Qt::ItemIsEditable;
    if (Index.column() == 0 && FView->Checkboxes())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TMyListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal)
        return {};
    // Section is the logical number, which stays with a column when it is moved. A section without
    // a column, as when the collection is empty and one model column remains, has no heading data.
    const TMyListColumn* c = FView->GetColumnFromTag(Section);
    if (!c)
        return {};
    if (Role == Qt::DisplayRole)
        return c->Caption();
    if (Role == Qt::TextAlignmentRole) {
        const TAlignment a = c->Index() != 0 ? c->Alignment() : taLeftJustify;
        return int((a == taRightJustify ? Qt::AlignRight
                    : a == taCenter     ? Qt::AlignHCenter
                                        : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    }
    return {};
}

// ---------------------------------------------------------------- selection

// Asks OnChanging before rows change their selection; a veto keeps the whole request from happening.
class TMyListSelection : public QItemSelectionModel {
public:
    TMyListSelection(QAbstractItemModel* Model, TMyCustomListView* View) : QItemSelectionModel(Model, View), FView(View)
    {
    }
    using QItemSelectionModel::select;
    void select(const QItemSelection& Selection, QItemSelectionModel::SelectionFlags Command) override
    {
        // Owner-data lists skip the question; for them ItemSelectionChanged reports finished
        // changes as row ranges instead.
        if (FView->OnChanging && !FView->OwnerData()) {
            const bool selecting = Command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle);
            // Clear is checked against the present selection, because those rows would lose it. A
            // row that the same command selects again, as ClearAndSelect can do, is asked about as
            // well.
            if ((Command & QItemSelectionModel::Clear) && FView->SelectionVetoed(selection(), false))
                return;
            if ((Command & (QItemSelectionModel::Select | QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
                && FView->SelectionVetoed(Selection, selecting))
                return;
        }
        // Reached when no handler objected. The base class then changes the selection and emits
        // selectionChanged, which brings the change to ItemSelectionChanged.
        QItemSelectionModel::select(Selection, Command);
    }

private:
    TMyCustomListView* FView;
};

bool TMyCustomListView::SelectionVetoed(const QItemSelection& Rows, bool Select) const
{
    // A selection can hold several ranges over the same rows in different columns, so the row
    // numbers are gathered without duplicates and a handler is asked once per row and call.
    QList<int> rows;
    for (const QItemSelectionRange& range : Rows)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (!rows.contains(r))
                rows.append(r);
    for (int r : rows) {
        // Rows already in the wanted state do not change and are not asked about.
        if (SelectionHas(r) == Select)
            continue;
        bool allow = true;
        if (TMyListItem* item = RowItem(r))
            allow = const_cast<TMyCustomListView*>(this)->CanChange(item, ctState);
        // The first refusal decides for the whole request; the rows after it are not asked.
        if (!allow)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- drawing

// Draws the cells with the font and colours a custom-draw handler set for the row or the cell, raises the
// sub-item events, and draws state images.
class TMyListDelegate : public QStyledItemDelegate {
public:
    explicit TMyListDelegate(TMyCustomListView* View) : QStyledItemDelegate(View), FView(View) {}

    // What the row's pre-paint left for its cells.
    struct TRowLook {
        bool Active = false;
        QFont Font;
        QColor FontColor;
        QColor BrushColor;
        bool FontChanged = false;
        bool FontColorChanged = false;
        bool BrushChanged = false;
    };
    // TMyListTree::drawRow fills this before a row's cells are painted and empties it afterwards.
    // The icon view has a delegate of its own with no row pass, so there it stays inactive.
    TRowLook Row;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
    {
        // The text takes the way over setData and Edit, so OnEdited sees it before it becomes the
        // caption.
        if (auto* edit = qobject_cast<QLineEdit*>(Editor))
            Model->setData(Index, edit->text(), Qt::EditRole);
    }

    // Prepares the canvas for a handler and notes afterwards what it changed.
    void StartCanvas(QPainter* Painter) const
    {
        // The canvas is shared by all drawing events of the list. Font and colours are set back to
        // the list's own before a handler runs, so what another row's handler set does not carry
        // over.
        TMyListCanvas& canvas = FView->Canvas();
        canvas.Painter = Painter;
        canvas.Font = FView->font();
        canvas.FontColor = FView->palette().color(QPalette::Text);
        canvas.BrushColor = FView->palette().color(QPalette::Base);
    }
    TRowLook LookOfCanvas() const
    {
        const TMyListCanvas& canvas = FView->Canvas();
        TRowLook look;
        look.Active = true;
        look.Font = canvas.Font;
        look.FontColor = canvas.FontColor;
        look.BrushColor = canvas.BrushColor;
        // A change is found by comparing with the same defaults that StartCanvas set. A handler
        // that assigns just the default font or colour therefore counts as having changed nothing.
        look.FontChanged = canvas.Font != FView->font();
        look.FontColorChanged = canvas.FontColor != FView->palette().color(QPalette::Text);
        look.BrushChanged = canvas.BrushColor != FView->palette().color(QPalette::Base);
        return look;
    }

private:
    TMyCustomListView* FView;
};

TCustomDrawState DrawStateOf(const QStyleOptionViewItem& Option)
{
    TCustomDrawState state = 0;
    // The flags are independent and can be combined: a selected row under the mouse yields
    // cdsSelected and cdsHot together.
    if (Option.state & QStyle::State_Selected)
        state |= cdsSelected;
    if (!(Option.state & QStyle::State_Enabled))
        state |= cdsDisabled;
    if (Option.state & QStyle::State_HasFocus)
        state |= cdsFocused;
    if (Option.state & QStyle::State_MouseOver)
        state |= cdsHot;
    return state;
}

void TMyListDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    TMyListItem* item = FView->RowItem(Index.row());
    if (!item)
        return;
    QStyleOptionViewItem option = Option;
    // A copy of the row's look, since a sub-item handler below may replace it for this one cell
    // while the following cells start from the row's look again.
    TRowLook look = Row;
    const TCustomDrawState state = DrawStateOf(Option);
    const int column = Index.column();
    const bool iconStyle = FView->ViewStyle() != vsReport;
    // The icon styles have no row pass: the cell is the row.
    if (iconStyle && FView->IsCustomDrawn(dtItem, cdPrePaint)) {
        StartCanvas(Painter);
        // A handler that clears its default-draw flag has drawn the cell itself, so the state
        // image, the text and the post-paint event are left out too.
        if (!FView->CustomDrawItem(item, state, cdPrePaint))
            return;
        look = LookOfCanvas();
    }
    // Column 0 is the row's own drawing: a sub-item pass for it raises nothing.
    const bool subItemDrawn = !iconStyle && column > 0;
    if (subItemDrawn && FView->IsCustomDrawn(dtSubItem, cdPrePaint)) {
        StartCanvas(Painter);
        // The sub-item handler begins with what the row's handler chose. If the row was set to red
        // text and the cell's handler changes only the background, the cell gets both, because
        // LookOfCanvas compares with the list's defaults again.
        if (look.Active) {
            FView->Canvas().Font = look.Font;
            FView->Canvas().FontColor = look.FontColor;
            FView->Canvas().BrushColor = look.BrushColor;
        }
        if (!FView->CustomDrawSubItem(item, column, state, cdPrePaint))
            return;
        look = LookOfCanvas();
    }
    if (look.Active) {
        // The changes go into the option copy. The model answers no font or colour role, so the
        // base delegate keeps these values when it fills in the rest from the index.
        if (look.FontChanged)
            option.font = look.Font;
        if (look.FontColorChanged)
            option.palette.setColor(QPalette::Text, look.FontColor);
        // A selected cell is not filled, so that the handler's background does not mix with the
        // selection colour. The fill comes before the base paint because text and image must lie
        // on top.
        if (look.BrushChanged && !(Option.state & QStyle::State_Selected))
            Painter->fillRect(Option.rect, look.BrushColor);
    }
    // A state image stands before the row's image when there are no check boxes.
    if (column == 0 && !FView->Checkboxes() && FView->StateImages() && item->StateIndex() >= 0) {
        const TCustomImageList* states = FView->StateImages();
        const QRect r = option.rect;
        // The image is centred vertically: a 16 pixel image in a 30 pixel row starts 7 pixels
        // below the top.
        states->Draw(*Painter, r.left(), r.top() + (r.height() - states->Height()) / 2, item->StateIndex(),
                     Option.state & QStyle::State_Enabled);
        // The rest of the cell moves right by the width of the state image; an indent below is
        // added on top of that.
        option.rect.setLeft(r.left() + states->Width());
    }
    // The row's indent, in image widths.
    if (column == 0 && item->Indent() > 0) {
        const TCustomImageList* images = FView->SmallImages();
        // An indent of 2 with 16 pixel images moves the cell's content 32 pixels to the right.
        // Without a small image list a width of 16 is assumed.
        option.rect.setLeft(option.rect.left() + item->Indent() * (images ? images->Width() : 16));
    }
    QStyledItemDelegate::paint(Painter, option, Index);
    if (subItemDrawn && FView->IsCustomDrawn(dtSubItem, cdPostPaint)) {
        // A handler for the cell may have left other settings on the canvas; for the post-paint
        // event only the painter is set again, and the handler's answer is not used.
        FView->Canvas().Painter = Painter;
        FView->CustomDrawSubItem(item, column, state, cdPostPaint);
    }
    if (iconStyle && FView->IsCustomDrawn(dtItem, cdPostPaint)) {
        FView->Canvas().Painter = Painter;
        FView->CustomDrawItem(item, state, cdPostPaint);
    }
}

// ---------------------------------------------------------------- the two item views

// The label edit of either view: OnEditing may veto it, and a cancelled edit of a row that had no caption still
// ends in a caption assignment.
template <typename Base>
class TMyListItemView : public Base {
public:
    explicit TMyListItemView(TMyCustomListView* View) : Base(View), FView(View) {}

    // Starts the label edit as a program call; a veto is an answer, not a failure worth a warning.
    bool StartEdit(const QModelIndex& Index) { return edit(Index, QAbstractItemView::AllEditTriggers, nullptr); }
    void CancelEditing()
    {
        // FEditingRow is -1 while no label edit runs, so a call without an open editor does
        // nothing.
        if (FView->FEditingRow < 0)
            return;
        // The open editor is found by its index in column 0. It is closed by the override below
        // with RevertModelCache, so the typed text is dropped and a row that began without a
        // caption still gets its assignment.
        if (QWidget* editor = this->indexWidget(this->model()->index(FView->FEditingRow, 0)))
            this->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }

protected:
    bool edit(const QModelIndex& Index, QAbstractItemView::EditTrigger Trigger, QEvent* Event) override
    {
        // Qt calls this for many mouse and key events, not just when an editor is about to open.
        // Other columns and read-only lists go straight to the base class, so OnEditing is not
        // raised for them.
        if (!Index.isValid() || Index.column() != 0 || FView->ReadOnly())
            return Base::edit(Index, Trigger, Event);
        // The same holds for triggers that are not switched on. Calls by the program come with
        // AllEditTriggers and pass this test whatever triggers are set.
        if (Trigger != QAbstractItemView::AllEditTriggers && !(this->editTriggers() & Trigger))
            return Base::edit(Index, Trigger, Event);
        TMyListItem* item = FView->RowItem(Index.row());
        // Cleared before the handler is asked, so a refused edit leaves no mark from an earlier
        // one.
        FView->FNewItem = false;
        if (!item || !FView->CanEdit(item))
            return false;
        const bool started = Base::edit(Index, Trigger, Event);
        if (started) {
            // Both marks are set after the base class has reported success. closeEditor needs them
            // to know which row was edited and whether its caption was empty at the start.
            FView->FEditingRow = Index.row();
            FView->FNewItem = item->Caption().isEmpty();
        }
        return started;
    }
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override
    {
        // The row is copied because the member is reset before anything else runs; during the base
        // call and an OnEdited raised below, IsEditing already answers false.
        const int row = FView->FEditingRow;
        FView->FEditingRow = -1;
        Base::closeEditor(Editor, Hint);
        // A committed text has reached Edit through setModelData already, so this covers the
        // cancelled edit alone. The handler receives an empty text and may supply a caption.
        if (Hint == QAbstractItemDelegate::RevertModelCache && FView->FNewItem && row >= 0)
            if (TMyListItem* item = FView->RowItem(row))
                FView->Edit(item, QString(), true);
        FView->FNewItem = false;
    }
    void paintEvent(QPaintEvent* Event) override
    {
        // Both calls come before any row is fetched for drawing, so an OnDataHint handler can load
        // the visible rows in one go ahead of the single OnData requests.
        FView->NewPaintPass();
        FView->VisibleRangeHint();
        const QRect client = this->viewport()->rect();
        if (FView->IsCustomDrawn(dtControl, cdPrePaint)) {
            // This painter lives in the inner block and is gone before the base class opens its
            // own on the same viewport; two active painters on one viewport are not allowed.
            QPainter painter(this->viewport());
            FView->FDelegate->StartCanvas(&painter);
            const bool defaultDraw = FView->CustomDraw(client, cdPrePaint);
            // The painter is about to be destroyed, so the canvas must not keep pointing to it.
            FView->Canvas().Painter = nullptr;
            // When the handler has drawn the whole control, neither the rows nor the post-paint
            // event follow.
            if (!defaultDraw)
                return;
        }
        Base::paintEvent(Event);
        if (FView->IsCustomDrawn(dtControl, cdPostPaint)) {
            QPainter painter(this->viewport());
            FView->Canvas().Painter = &painter;
            FView->CustomDraw(client, cdPostPaint);
            FView->Canvas().Painter = nullptr;
        }
    }

    TMyCustomListView* FView;
};

class TMyListTree : public TMyListItemView<QTreeView> {
public:
    using TMyListItemView<QTreeView>::TMyListItemView;
    // The width of the widest text of a model column among the laid-out rows.
    int FitWidth(int Column) const { return sizeHintForColumn(Column); }

protected:
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};

class TMyListIcons : public TMyListItemView<QListView> {
public:
    using TMyListItemView<QListView>::TMyListItemView;
};

void TMyListTree::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    TMyListItem* item = FView->RowItem(Index.row());
    TMyListDelegate* delegate = FView->FDelegate;
    // Emptied first, because the early returns below would otherwise leave the look of an earlier
    // row in the delegate.
    delegate->Row = {};
    if (!item)
        return;
    QStyleOptionViewItem option = Option;
    // Qt adds the selected flag later, cell by cell, so the option passed in may lack it. The copy
    // exists to give the handlers the right state; the base class gets the original option.
    if (selectionModel()->isRowSelected(Index.row(), {}))
        option.state |= QStyle::State_Selected;
    const TCustomDrawState state = DrawStateOf(option);
    if (FView->OwnerDraw()) {
        Painter->save();
        // An owner-drawn row is finished here: custom-draw events, grid lines and cells are
        // skipped. Without a handler the caption is drawn as plain text on the base colour, 2
        // pixels in from the left.
        FView->Canvas().Painter = Painter;
        if (FView->OnDrawItem) {
            FView->OnDrawItem(FView, item, Option.rect, state);
        } else {
            Painter->fillRect(Option.rect, FView->palette().color(QPalette::Base));
            Painter->drawText(Option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, item->Caption());
        }
        FView->Canvas().Painter = nullptr;
        Painter->restore();
        return;
    }
    if (FView->IsCustomDrawn(dtItem, cdPrePaint)) {
        delegate->StartCanvas(Painter);
        // The handler may change pen, clip or transformation; save and restore keep that away from
        // the cells. Font and colours still reach them, since they are passed on through the
        // canvas and not the painter.
        Painter->save();
        const bool defaultDraw = FView->CustomDrawItem(item, state, cdPrePaint);
        Painter->restore();
        if (!defaultDraw) {
            FView->Canvas().Painter = nullptr;
            return;
        }
        delegate->Row = delegate->LookOfCanvas();
    }
    QTreeView::drawRow(Painter, Option, Index);
    // Emptied as soon as the cells are drawn, so a row's look cannot colour a cell painted outside
    // this pass.
    delegate->Row = {};
    // The lines come after the cells, so that a cell's background fill does not cover them.
    if (FView->GridLines()) {
        Painter->save();
        Painter->setPen(FView->palette().color(QPalette::Midlight));
        const QRect r = Option.rect;
        Painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        for (int p = 0; p < header()->count(); ++p) {
            const int logical = header()->logicalIndex(p);
            // The line runs on the last pixel column of each section: one that starts at 100 and
            // is 50 wide gets its line at 149. The viewport position already takes horizontal
            // scrolling into account.
            const int x = header()->sectionViewportPosition(logical) + header()->sectionSize(logical) - 1;
            Painter->drawLine(x, r.top(), x, r.bottom());
        }
        Painter->restore();
    }
    if (FView->IsCustomDrawn(dtItem, cdPostPaint)) {
        FView->Canvas().Painter = Painter;
        FView->CustomDrawItem(item, state, cdPostPaint);
    }
    FView->Canvas().Painter = nullptr;
}

// The report view's header: sections whose column the view draws itself are handed to it.
class TMyListHeader : public QHeaderView {
public:
    explicit TMyListHeader(TMyCustomListView* View) : QHeaderView(Qt::Horizontal), FView(View) {}

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int Logical) const override
    {
        // A section looks pressed only while the button is held for a plain click; once the press
        // turns into a resize or a drag it is drawn as released.
        const bool pressed = FView->FHeaderPressed && !FView->FHeaderResizing && !FView->FHeaderDragging
                             && FView->FHeaderPressedLogical == Logical;
        Painter->save();
        const bool drawn = FView->PaintHeaderSection(Painter, Rect, Logical, pressed);
        Painter->restore();
        if (!drawn)
            QHeaderView::paintSection(Painter, Rect, Logical);
    }

private:
    TMyCustomListView* FView;
};

// ---------------------------------------------------------------- the view

TMyCustomListView::TMyCustomListView(QWidget* Parent) : QWidget(Parent)
{
    // The collections are made before the model, because attaching it to the views makes them ask
    // for the row count, which the model reads from the items.
    FListColumns = std::make_unique<TMyListColumns>(this);
    FListGroups = std::make_unique<TMyListGroups>(this);
    FListItems = std::make_unique<TMyListItems>(this);
    FTempItem = std::make_unique<TMyListItem>(FListItems.get());
    FIconOptions = std::make_unique<TMyIconOptions>(this);

    FModel = new TMyListModel(this);
    // One selection model serves both views, so selection and current row stay when the style
    // switches between report and icons.
    FSelection = new TMyListSelection(FModel, this);
    FDelegate = new TMyListDelegate(this);

    FTree = new TMyListTree(this);
    FTree->setObjectName(QStringLiteral("ReportView"));
    FHeader = new TMyListHeader(this);
    FTree->setHeader(FHeader);
    // setModel gives a view a selection model of its own, so the shared one has to be set after
    // it. Qt also demands that it belongs to the same model.
    FTree->setModel(FModel);
    FTree->setSelectionModel(FSelection);
    FTree->setItemDelegate(FDelegate);
    FTree->setRootIsDecorated(false);
    FTree->setItemsExpandable(false);
    FTree->setUniformRowHeights(true);
    FTree->setSortingEnabled(false);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FHeader->setStretchLastSection(false);
    FHeader->setSectionsMovable(false);
    FHeader->setSectionsClickable(true);
    FHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    FIcons = new TMyListIcons(this);
    FIcons->setObjectName(QStringLiteral("IconView"));
    FIcons->setModel(FModel);
    FIcons->setSelectionModel(FSelection);
    // A delegate per view: a delegate's editor signals reach every view it serves.
    FIcons->setItemDelegate(new TMyListDelegate(this));
    FIcons->setModelColumn(0);

    FStack = new QStackedLayout(this);
    FStack->setContentsMargins(0, 0, 0, 0);
    FStack->addWidget(FTree);
    FStack->addWidget(FIcons);

    for (QWidget* w : {static_cast<QWidget*>(FTree), FTree->viewport(), static_cast<QWidget*>(FIcons),
                       FIcons->viewport(), FHeader->viewport()})
        w->installEventFilter(this);

    connect(FSelection, &QItemSelectionModel::selectionChanged, this, &TMyCustomListView::ItemSelectionChanged);
    connect(FHeader, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (FColumnClick)
            HeaderSectionClicked(logical);
    });
    connect(FHeader, &QHeaderView::sectionPressed, this, [this](int logical) { HeaderSectionPressed(logical); });
    // Reacts to the user's divider alone: FHeaderPressed is set by the event filter, and
    // FApplyingColumns marks widths set by the program. The first size change of a press counts as
    // the begin of the resize.
    connect(FHeader, &QHeaderView::sectionResized, this, [this](int logical, int oldSize, int newSize) {
        if (FApplyingColumns || !FHeaderPressed)
            return;
        if (!FHeaderResizing) {
            FHeaderResizing = true;
            HeaderResizeBegun(logical, oldSize);
        }
        // The user's divider stops at the column's limits.
        int clamped = newSize;
        if (const TMyListColumn* column = GetColumnFromTag(logical)) {
            if (clamped <= column->MinWidth())
                clamped = column->MinWidth();
            else if (column->MaxWidth() > 0 && clamped >= column->MaxWidth())
                clamped = column->MaxWidth();
        }
        // resizeSection emits sectionResized again, and FApplyingColumns stops that inner call.
        // With a minimum of 50, a drag to 30 sets the section back to 50 and reports 50.
        if (clamped != newSize) {
            FApplyingColumns = true;
            FHeader->resizeSection(logical, clamped);
            FApplyingColumns = false;
        }
        // A press on a divider emits no sectionPressed, so the section is noted here; the release
        // handling needs it to store the final width.
        FHeaderPressedLogical = logical;
        HeaderResizing(logical, clamped);
    });
    connect(FHeader, &QHeaderView::sectionMoved, this, [this](int logical, int oldVisual, int) {
        // Moves made by SetColumnOrderArray already come from the collection and must not be
        // written back to it.
        if (FApplyingColumns)
            return;
        HeaderDragEnded(logical, oldVisual);
        // The header already shows the new order. The flag keeps column updates from being applied
        // to it while the collection catches up; UpdateColumnOrder clears it.
        FUpdatingColumnOrder = true;
        UpdateColumnOrder();
    });

    resize(250, 150);
    SyncStyle();
}

TMyCustomListView::~TMyCustomListView()
{
    // The views send events while they are torn down; this half-destroyed list must not hear them.
    for (QWidget* w : {static_cast<QWidget*>(FTree), FTree->viewport(), static_cast<QWidget*>(FIcons),
                       FIcons->viewport(), FHeader->viewport()})
        w->removeEventFilter(this);
    // The views go first, so that nothing asks the rows while they are freed.
    FTree->setModel(nullptr);
    // Detached like the tree, so neither view reads the rows while the other is being deleted.
    FIcons->setModel(nullptr);
    delete FTree;
    FTree = nullptr;
    delete FIcons;
    FIcons = nullptr;
    FListItems.reset();
}

QTreeView* TMyCustomListView::TreeView() const
{
    return FTree;
}

QListView* TMyCustomListView::IconView() const
{
    return FIcons;
}

QHeaderView* TMyCustomListView::Header() const
{
    return FHeader;
}

QAbstractItemModel* TMyCustomListView::Model() const
{
    return FModel;
}

QWidget* TMyCustomListView::ShownView() const
{
    return ActiveItemView();
}

QAbstractItemView* TMyCustomListView::ActiveItemView() const
{
    if (FViewStyle == vsReport)
        return FTree;
    return FIcons;
}

TMyListColumn* TMyCustomListView::GetColumnFromTag(int Tag) const
{
    // Searches by tag, the number a column keeps as its logical header section, and not by
    // position. Unknown tags, including -1 from a header without a hit, give nullptr when no
    // column carries them.
    for (int i = 0; i < FListColumns->Count(); ++i)
        if (FListColumns->Items(i)->OrderTag() == Tag)
            return FListColumns->Items(i);
    return nullptr;
}

TMyListItem* TMyCustomListView::CreateListItem()
{
    // A handler may supply an item of a derived class; if it answers nullptr, the standard item is
    // created.
    if (OnCreateItemClass)
        if (TMyListItem* item = OnCreateItemClass(FListItems.get()))
            return item;
    return new TMyListItem(FListItems.get());
}

// ---------------------------------------------------------------- properties

void TMyCustomListView::SyncStyle()
{
    // Both views always exist on the stack; switching the style only chooses the visible one, so
    // selection and rows need no copying.
    FStack->setCurrentWidget(FViewStyle == vsReport ? static_cast<QWidget*>(FTree) : FIcons);
    const bool large = FViewStyle == vsIcon;
    const TCustomImageList* images = large ? FLargeImages : FSmallImages;
    // Without an image list the icons fall back to 32 × 32 in the icon style and 16 × 16 in the
    // others.
    const QSize iconSize = images ? QSize(images->Width(), images->Height()) : (large ? QSize(32, 32) : QSize(16, 16));
    FIcons->setIconSize(iconSize);
    if (FSmallImages)
        FTree->setIconSize(QSize(FSmallImages->Width(), FSmallImages->Height()));
    if (FViewStyle == vsIcon) {
        FIcons->setViewMode(QListView::IconMode);
        FIcons->setFlow(FIconOptions->Arrangement() == iaLeft ? QListView::TopToBottom : QListView::LeftToRight);
        FIcons->setWordWrap(FIconOptions->WrapText());
    } else {
        FIcons->setViewMode(QListView::ListMode);
        FIcons->setFlow(FViewStyle == vsList ? QListView::TopToBottom : QListView::LeftToRight);
        FIcons->setWrapping(true);
        FIcons->setWordWrap(false);
    }
    FIcons->setMovement(QListView::Static);
    // Outside the icon style the rows are always laid out anew on a resize; in the icon style this
    // depends on AutoArrange.
    FIcons->setResizeMode(FIconOptions->AutoArrange() || FViewStyle != vsIcon ? QListView::Adjust : QListView::Fixed);
    FTree->setHeaderHidden(!FShowColumnHeaders);
    FHeader->setSectionsClickable(FColumnClick);
    FHeader->setSectionsMovable(FFullDrag);
    FHeader->setFirstSectionMovable(true);
    FTree->setAllColumnsShowFocus(FRowSelect);
    const auto mode = FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    FTree->setSelectionMode(mode);
    FIcons->setSelectionMode(mode);
    const auto triggers = FReadOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked;
    FTree->setEditTriggers(triggers);
    FIcons->setEditTriggers(triggers);
    FTree->viewport()->update();
    // Comes last, because widths that fit the text are computed for the report style alone and
    // depend on the style and image size set above.
    UpdateColumns();
}

void TMyCustomListView::SetViewStyle(TViewStyle Value)
{
    if (Value == FViewStyle)
        return;
    FViewStyle = Value;
    SyncStyle();
}

void TMyCustomListView::SetCheckboxes(bool Value)
{
    if (Value == FCheckboxes)
        return;
    // The rows keep their check states in their items, so switching changes only what is shown.
    FCheckboxes = Value;
    FModel->AllChanged();
}

void TMyCustomListView::SetStyleFlag(bool& Field, bool Value)
{
    // The early return matters, as SyncStyle resets many properties of both views and applies the
    // column widths again.
    if (Value == Field)
        return;
    Field = Value;
    SyncStyle();
}

void TMyCustomListView::SetColumnClick(bool Value)
{
    SetStyleFlag(FColumnClick, Value);
}

void TMyCustomListView::SetShowColumnHeaders(bool Value)
{
    SetStyleFlag(FShowColumnHeaders, Value);
}

void TMyCustomListView::SetFullDrag(bool Value)
{
    SetStyleFlag(FFullDrag, Value);
}

void TMyCustomListView::SetGridLines(bool Value)
{
    SetStyleFlag(FGridLines, Value);
}

void TMyCustomListView::SetRowSelect(bool Value)
{
    SetStyleFlag(FRowSelect, Value);
}

void TMyCustomListView::SetMultiSelect(bool Value)
{
    SetStyleFlag(FMultiSelect, Value);
}

void TMyCustomListView::SetReadOnly(bool Value)
{
    SetStyleFlag(FReadOnly, Value);
}

void TMyCustomListView::SetOwnerData(bool Value)
{
    if (Value == FOwnerData)
        return;
    // The rows are cleared before the reset begins, so that any row notices sent by Clear are not
    // nested inside it.
    FListItems->Clear();
    FModel->BeginReset();
    FOwnerData = Value;
    FListItems->FOwnerDataCount = 0;
    // The shared item may still hold a row from before the switch; -1 forces a new fetch.
    FFetchedRow = -1;
    FModel->EndReset();
}

void TMyCustomListView::SetOwnerDraw(bool Value)
{
    if (Value == FOwnerDraw)
        return;
    FOwnerDraw = Value;
    ActiveItemView()->viewport()->update();
}

void TMyCustomListView::SetSortType(TMySortType Value)
{
    // The value is stored without comparing, so assigning the same type again sorts again. Text
    // and both sort at once, data only with an OnCompare handler. stIndex does not sort here, but
    // makes CustomSort and DragDrop renumber the rows.
    FSortType = Value;
    if (Value == stText || Value == stBoth || ((Value == stData || Value == stBoth) && OnCompare))
        AlphaSort();
}

void TMyCustomListView::SetLargeImages(TCustomImageList* Value)
{
    FLargeImages = Value;
    // The icon size follows the new list, and AllChanged then makes the views ask for the images
    // again.
    SyncStyle();
    FModel->AllChanged();
}

void TMyCustomListView::SetSmallImages(TCustomImageList* Value)
{
    FSmallImages = Value;
    SyncStyle();
    FModel->AllChanged();
}

void TMyCustomListView::SetStateImages(TCustomImageList* Value)
{
    FStateImages = Value;
    FModel->AllChanged();
}

QPixmap TMyCustomListView::ImageOf(const TCustomImageList* List, int Index) const
{
    // A missing list or an index outside it, such as -1 for no image, gives a null pixmap and so
    // an empty place.
    if (!List || !List->ValidIndex(Index))
        return {};
    return QPixmap::fromImage(List->Image(Index));
}

// ---------------------------------------------------------------- what the model classes tell the view

void TMyCustomListView::RowsAboutToBeInserted(int First, int Last)
{
    FModel->BeginInsert(First, Last);
}

void TMyCustomListView::RowsInserted(TMyListItem* Item)
{
    // The insertion is completed before OnInsert runs, so a handler that reads or changes the row
    // finds the model and the views in step.
    FModel->EndInsert();
    InsertItem(Item);
}

void TMyCustomListView::RowsAboutToBeRemoved(int First, int Last)
{
    FModel->BeginRemove(First, Last);
}

void TMyCustomListView::RowsRemoved()
{
    FModel->EndRemove();
}

void TMyCustomListView::ResetRows(bool Begin)
{
    if (Begin)
        FModel->BeginReset();
    else
        FModel->EndReset();
    // Called once with true before the change and once with false after it. The fetched row is
    // forgotten both times, since in owner-data mode the same number may now mean other data.
    FFetchedRow = -1;
}

void TMyCustomListView::RowChanged(const TMyListItem* Item, int FirstColumn, int LastColumn)
{
    // During a bulk update changes are only remembered. After 500 new captions UpdatesSwitched
    // sends one signal for the whole table instead of 500 single ones, each with its search for
    // the row.
    if (FListItems->UpdateCount() > 0) {
        FRowsDirty = true;
        return;
    }
    const int row = FListItems->IndexOf(Item);
    if (row >= 0)
        FModel->RowChanged(row, FirstColumn, LastColumn);
}

void TMyCustomListView::UpdatesSwitched(bool Enabled)
{
    FTree->setUpdatesEnabled(Enabled);
    FIcons->setUpdatesEnabled(Enabled);
    // Painting is switched on before the signal goes out, so the views repaint with the changed
    // rows.
    if (Enabled && FRowsDirty) {
        FRowsDirty = false;
        FModel->AllChanged();
    }
}

void TMyCustomListView::ColumnCountChanged()
{
    FModel->SyncColumnCount();
}

void TMyCustomListView::SetColumnOrderArray(const std::vector<int>& Tags)
{
    FApplyingColumns = true;
    for (int p = 0; p < int(Tags.size()); ++p) {
        // Works from left to right, so the places before p are final. With sections 0, 1, 2 and
        // Tags {2, 0, 1}, section 2 moves from place 2 to 0, after which 0 and 1 already stand
        // right. Tags unknown to the header are passed over.
        const int visual = FHeader->visualIndex(Tags[size_t(p)]);
        if (visual >= 0 && visual != p)
            FHeader->moveSection(visual, p);
    }
    FApplyingColumns = false;
}

void TMyCustomListView::UpdateColumnOrder()
{
    FListColumns->BeginUpdate();
    // The reverse of SetColumnOrderArray: the header's order is copied into the collection. With
    // header order 1, 2, 0 the column tagged 1 moves to index 0, then the one tagged 2 to index 1,
    // and the one tagged 0 ends up last.
    for (int p = 0; p < FHeader->count() && p < FListColumns->Count(); ++p) {
        TMyListColumn* column = GetColumnFromTag(FHeader->logicalIndex(p));
        const int from = column ? column->Index() : -1;
        if (from >= 0 && from != p)
            FListColumns->FColumns.Move(from, p);
    }
    FListColumns->FPendingAll = false;
    FListColumns->EndUpdate();
    // Cleared after EndUpdate, because the notices sent there must still find it set.
    // OnColumnDragged then sees the finished order with normal updating.
    FUpdatingColumnOrder = false;
    if (OnColumnDragged)
        OnColumnDragged(this);
}

void TMyCustomListView::ApplyColumnToHeader(const TMyListColumn* Column)
{
    const int tag = Column->OrderTag();
    // A column may exist before the header has a section for it; its width is then left for a
    // later update.
    if (tag < 0 || tag >= FHeader->count())
        return;
    FApplyingColumns = true;
    const int width = Column->WidthType();
    // A positive width type is a size in pixels and 0 leaves the section alone. Negative ones fit
    // the text: with a widest cell of 80 and a heading of 95, -2 gives 95 and the other negative
    // values 80.
    if (width > 0) {
        FHeader->resizeSection(tag, width);
    } else if (width < 0 && FViewStyle == vsReport && !FOwnerData) {
        // Owner-data lists are not fitted, as measuring would have to fetch rows. The result is
        // kept at 1 pixel or more, so the section never vanishes.
        int fitted = FTree->FitWidth(tag);
        if (width == -2)
            fitted = std::max(fitted, FHeader->sectionSizeHint(tag));
        FHeader->resizeSection(tag, std::max(fitted, 1));
    }
    FApplyingColumns = false;
}

void TMyCustomListView::UpdateColumn(int Index)
{
    if (FUpdatingColumnOrder || Index < 0 || Index >= FListColumns->Count())
        return;
    ApplyColumnToHeader(FListColumns->Items(Index));
    FModel->HeaderChanged();
    // A column's alignment also affects its cells, so they are refreshed together with the
    // heading.
    FModel->AllChanged();
    RefreshSortIndicator();
    FHeader->viewport()->update();
}

void TMyCustomListView::UpdateColumns()
{
    if (FUpdatingColumnOrder)
        return;
    for (int i = 0; i < FListColumns->Count(); ++i)
        ApplyColumnToHeader(FListColumns->Items(i));
    FModel->HeaderChanged();
    RefreshSortIndicator();
    FHeader->viewport()->update();
}

void TMyCustomListView::ColumnsChanged(TMyListColumn* Column)
{
    if (Column)
        UpdateColumn(Column->Index());
    else
        UpdateColumns();
}

void TMyCustomListView::DoAutoSize()
{
    std::vector<TMyListColumn*> automatic;
    // What the columns with a fixed width leave of the viewport is shared among the automatic
    // ones.
    int w = FTree->viewport()->width();
    for (int i = 0; i < FListColumns->Count(); ++i) {
        TMyListColumn* column = FListColumns->Items(i);
        if (column->AutoSize())
            automatic.push_back(column);
        else
            w -= column->Width();
    }
    if (automatic.empty())
        return;
    FListColumns->BeginUpdate();
    for (;;) {
        const int n = int(automatic.size());
        const int share = w / n;
        const int rest = w % n;
        std::vector<int> given(automatic.size());
        for (int i = n - 1; i >= 0; --i) {
            // The first column also takes the remainder: 100 pixels for three columns gives 34, 33
            // and 33.
            given[size_t(i)] = i == 0 ? share + rest : share;
            automatic[size_t(i)]->SetWidth(given[size_t(i)]);
        }
        bool removed = false;
        for (int i = n - 1; i >= 0; --i)
            if (automatic[size_t(i)]->WidthType() != given[size_t(i)]) {
                w -= automatic[size_t(i)]->WidthType();
                automatic.erase(automatic.begin() + i);
                removed = true;
            }
        // Each further round has at least one column fewer, so the loop ends at the latest when
        // none is left.
        if (automatic.empty() || !removed)
            break;
    }
    FListColumns->EndUpdate();
}

void TMyCustomListView::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    DoAutoSize();
}

void TMyCustomListView::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        FHeader->viewport()->update();
}

// ---------------------------------------------------------------- rows

TMyListItem* TMyCustomListView::RowItem(int Row) const
{
    // In owner-data mode each row comes back as the same shared item, so a pointer is good only
    // until another row is asked for. Rows outside the list give nullptr in both modes.
    if (FOwnerData)
        return Row >= 0 && Row < FListItems->Count() ? FetchOwnerData(Row, true) : nullptr;
    return Row >= 0 && Row < FListItems->FRows.Count() ? FListItems->FRows.Items(Row) : nullptr;
}

TMyListItem* TMyCustomListView::FetchOwnerData(int Row, bool Cached) const
{
    TMyListItem* item = FTempItem.get();
    // Painting asks for many roles and columns of one row in turn; the stored row number turns
    // these into one OnData call. A caller that needs fresh data passes false.
    if (Cached && FFetchedRow == Row)
        return item;
    item->FIndex = Row;
    // What the last row left is emptied first, so a handler that does not fill in a sub-item or
    // the data pointer does not show values of another row.
    item->FData = nullptr;
    item->FSubItems.FStrings.clear();
    item->FSubItems.FImageIndices.clear();
    item->FCaption.clear();
    item->FImageIndex = 0;
    item->FIndent = 0;
    const_cast<TMyCustomListView*>(this)->OwnerDataFetch(item);
    FFetchedRow = Row;
    return item;
}

void TMyCustomListView::VisibleRangeHint() const
{
    if (!FOwnerData || FListItems->Count() == 0)
        return;
    const QAbstractItemView* view = ActiveItemView();
    const QRect client = view->viewport()->rect();
    const QModelIndex first = view->indexAt(client.topLeft() + QPoint(1, 1));
    const QModelIndex last = view->indexAt(client.bottomRight() - QPoint(1, 1));
    // When the rows end above the lower edge, no item lies at the bottom corner and the range runs
    // to the last row. The maximum below keeps the end from falling before the start.
    const int from = first.isValid() ? first.row() : 0;
    const int to = last.isValid() ? last.row() : FListItems->Count() - 1;
    const_cast<TMyCustomListView*>(this)->OwnerDataHint(from, std::max(from, to));
}

bool TMyCustomListView::SelectionHas(int Row) const
{
    return Row >= 0 && FSelection->isRowSelected(Row, {});
}

void TMyCustomListView::SelectRow(int Row, bool Select)
{
    const QModelIndex index = FModel->index(Row, 0);
    if (!index.isValid())
        return;
    if (Select) {
        // With multi-selection the row is added to those already selected; otherwise it replaces
        // the old one in a single command, so OnChanging can refuse both steps together.
        const auto how = FMultiSelect ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
        FSelection->select(index, how | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without a further selection command.
        FSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    } else {
        FSelection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

int TMyCustomListView::CurrentRow() const
{
    const QModelIndex current = FSelection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TMyCustomListView::SetCurrentRow(int Row, int ForRow)
{
    // A negative Row takes the focus away from ForRow. If another row is current by then, it keeps
    // the focus.
    if (Row >= 0)
        FSelection->setCurrentIndex(FModel->index(Row, 0), QItemSelectionModel::NoUpdate);
    else if (CurrentRow() == ForRow)
        FSelection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

void TMyCustomListView::MakeRowVisible(int Row, bool)
{
    const QModelIndex index = FModel->index(Row, 0);
    if (index.isValid())
        ActiveItemView()->scrollTo(index, QAbstractItemView::EnsureVisible);
}

bool TMyCustomListView::EditRow(int Row)
{
    const QModelIndex index = FModel->index(Row, 0);
    if (!index.isValid())
        return false;
    ActiveItemView()->setFocus();
    const bool started = FViewStyle == vsReport ? FTree->StartEdit(index) : FIcons->StartEdit(index);
    // The edit counts as running only if the view reports a start and the override of edit has
    // recorded this very row.
    return started && FEditingRow == Row;
}

void TMyCustomListView::CancelRowEdit()
{
    if (FViewStyle == vsReport)
        FTree->CancelEditing();
    else
        FIcons->CancelEditing();
}

bool TMyCustomListView::IsEditing() const
{
    return FEditingRow >= 0;
}

QRect TMyCustomListView::RowRect(int Row, TDisplayCode Code) const
{
    const QModelIndex index = FModel->index(Row, 0);
    if (!index.isValid())
        return {};
    const QAbstractItemView* view = ActiveItemView();
    QRect r = view->visualRect(index);
    if (r.isEmpty())
        return {};
    // The full bounds span all columns from the leftmost one on. The selection bounds do so only
    // with row selection; otherwise they stay at the caption's cell.
    if (FViewStyle == vsReport && (Code == drBounds || (Code == drSelectBounds && FRowSelect))) {
        const int left = FHeader->sectionViewportPosition(FHeader->logicalIndex(0));
        r = QRect(left, r.top(), FHeader->length(), r.height());
    } else if (Code == drIcon) {
        r.setWidth(std::min(r.width(), view->iconSize().width()));
    }
    // visualRect answers in viewport coordinates; callers expect those of this widget, which
    // differ by the header and the frame.
    return r.translated(view->viewport()->mapTo(this, QPoint(0, 0)));
}

TMyListItem* TMyCustomListView::Selected() const
{
    return GetNextItem(nullptr, sdAll, ItemStateBit(isSelected));
}

void TMyCustomListView::SetSelected(TMyListItem* Item)
{
    if (Item) {
        Item->SetSelected(true);
        return;
    }
    FSelection->clearSelection();
}

int TMyCustomListView::ItemIndex() const
{
    // selectedRows counts rows whose columns are all selected, which is why the selection calls
    // here use the Rows flag. Its order is not fixed, so the lowest number is searched for.
    const QModelIndexList rows = FSelection->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows)
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void TMyCustomListView::SetItemIndex(int Value)
{
    if (Value >= 0)
        SelectRow(Value, true);
    else if (const int row = ItemIndex(); row >= 0)
        SelectRow(row, false);
}

int TMyCustomListView::SelCount() const
{
    return int(FSelection->selectedRows().size());
}

TMyListItem* TMyCustomListView::ItemFocused() const
{
    return RowItem(CurrentRow());
}

void TMyCustomListView::SetItemFocused(TMyListItem* Item)
{
    if (Item)
        Item->SetFocused(true);
    else
        FSelection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

TMyListItem* TMyCustomListView::DropTarget() const
{
    if (FOwnerData)
        return nullptr;
    for (TMyListItem* item : FListItems->FRows.List())
        if (item->DropTarget())
            return item;
    return nullptr;
}

TMyListItem* TMyCustomListView::TopItem() const
{
    // The two icon styles have no defined first row, so they give nullptr.
    if (FViewStyle == vsIcon || FViewStyle == vsSmallIcon)
        return nullptr;
    const QAbstractItemView* view = ActiveItemView();
    const QModelIndex index = view->indexAt(QPoint(1, 1));
    return index.isValid() ? FListItems->Item(index.row()) : nullptr;
}

int TMyCustomListView::VisibleRowCount() const
{
    if (FViewStyle != vsReport && FViewStyle != vsList)
        return 0;
    const int rowHeight = FListItems->Count() > 0 ? ActiveItemView()->sizeHintForRow(0) : 0;
    // Counts whole rows based on the height of the first: 205 pixels with rows of 20 give 10. An
    // empty list gives 0 and avoids a division by zero.
    return rowHeight > 0 ? ActiveItemView()->viewport()->height() / rowHeight : 0;
}

TMyListItem* TMyCustomListView::GetItemAt(int X, int Y) const
{
    const QAbstractItemView* view = ActiveItemView();
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, QPoint(X, Y)));
    return index.isValid() ? FListItems->Item(index.row()) : nullptr;
}

TMyListItem* TMyCustomListView::GetNextItem(TMyListItem* StartItem, TSearchDirection Direction,
                                            TItemStates States) const
{
    const int count = FListItems->Count();
    // Without a StartItem the search begins before row 0, so a downward search covers the whole
    // list, while upward it finds nothing. StartItem itself is never a result.
    int row = StartItem ? StartItem->Index() : -1;
    const int step = Direction == sdAbove || Direction == sdLeft ? -1 : 1;
    // Up and left go backwards, the other directions forwards. The conditions add up: with the
    // selected and focused bits both set, a row must meet both, and with no bits the neighbouring
    // row is taken.
    for (row += step; row >= 0 && row < count; row += step) {
        bool ok = true;
        if (States & ItemStateBit(isSelected))
            ok = ok && SelectionHas(row);
        if (States & ItemStateBit(isFocused))
            ok = ok && CurrentRow() == row;
        // Cut and drop marks live in the items, which owner-data lists do not have, so those bits
        // are not tested there.
        if (!FOwnerData) {
            const TMyListItem* item = FListItems->FRows.Items(row);
            if (States & ItemStateBit(isCut))
                ok = ok && item->Cut();
            if (States & ItemStateBit(isDropHilited))
                ok = ok && item->DropTarget();
        }
        if (ok)
            return FListItems->Item(row);
    }
    return nullptr;
}

TMyListItem* TMyCustomListView::FindCaption(int StartIndex, const QString& Value, bool Partial, bool Inclusive,
                                            bool Wrap) const
{
    const int count = FListItems->Count();
    // With six rows, StartIndex 3 and Inclusive false, rows 4 and 5 are searched and, with Wrap,
    // then 0 to 3. No row is looked at twice, and a StartIndex of -1 searches from the top.
    const int first = Inclusive ? StartIndex : StartIndex + 1;
    auto matches = [&](int row) {
        const QString caption = FListItems->Item(row)->Caption();
        return Partial ? caption.startsWith(Value, Qt::CaseInsensitive)
                       : caption.compare(Value, Qt::CaseInsensitive) == 0;
    };
    for (int row = std::max(first, 0); row < count; ++row)
        if (matches(row))
            return FListItems->Item(row);
    if (Wrap)
        for (int row = 0; row < std::min(first, count); ++row)
            if (matches(row))
                return FListItems->Item(row);
    return nullptr;
}

TMyListItem* TMyCustomListView::FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap) const
{
    const int count = FListItems->Count();
    const int first = Inclusive ? StartIndex : StartIndex + 1;
    for (int row = std::max(first, 0); row < count; ++row)
        if (TMyListItem* item = FListItems->Item(row); item->Data() == Value)
            return item;
    if (Wrap)
        for (int row = 0; row < std::min(StartIndex, count); ++row)
            if (TMyListItem* item = FListItems->Item(row); item->Data() == Value)
                return item;
    return nullptr;
}

QPixmap TMyCustomListView::GetDragImages() const
{
    // The picture exists only for exactly one selected row; grab then draws that part of this
    // widget into a pixmap.
    if (SelCount() != 1)
        return {};
    const QRect r = RowRect(ItemIndex(), drBounds);
    return r.isEmpty() ? QPixmap() : const_cast<TMyCustomListView*>(this)->grab(r);
}

void TMyCustomListView::AddItem(const QString& Item, void* AObject)
{
    TMyListItem* item = FListItems->Add();
    if (!item)
        return;
    item->SetCaption(Item);
    item->SetData(AObject);
}

void TMyCustomListView::Clear()
{
    FListItems->BeginUpdate();
    FListItems->Clear();
    FListItems->EndUpdate();
}

void TMyCustomListView::ClearSelection()
{
    FSelection->clearSelection();
}

void TMyCustomListView::SelectAll()
{
    if (FListItems->Count() == 0)
        return;
    if (!FMultiSelect) {
        SelectRow(0, true);
        return;
    }
    // Column 0 is enough, as the Rows flag extends the range to whole rows. One command covers the
    // list, so a single refusal in OnChanging leaves the selection unchanged.
    FSelection->select(QItemSelection(FModel->index(0, 0), FModel->index(FListItems->Count() - 1, 0)),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TMyCustomListView::DeleteSelected()
{
    if (FOwnerData)
        return;
    FListItems->BeginUpdate();
    // Runs backwards because a deletion moves the rows behind it up. With rows 2 and 4 selected, 4
    // goes first and row 2 keeps its number.
    for (int row = FListItems->Count() - 1; row >= 0; --row)
        if (SelectionHas(row))
            Delete(FListItems->Item(row));
    FListItems->EndUpdate();
}

void TMyCustomListView::CopySelection(TMyCustomListView* Destination) const
{
    if (!Destination)
        return;
    for (int row = 0; row < FListItems->Count(); ++row)
        if (SelectionHas(row)) {
            const TMyListItem* item = FListItems->Item(row);
            // Only the caption and the data pointer are copied. Both lists then point to the same
            // object, and sub-items and images do not come along.
            Destination->AddItem(item->Caption(), item->Data());
        }
}

void TMyCustomListView::UpdateItems(int FirstIndex, int LastIndex)
{
    for (int row = std::max(FirstIndex, 0); row <= LastIndex && row < FListItems->Count(); ++row)
        FModel->RowChanged(row, 0, INT_MAX);
}

int TMyCustomListView::StringWidth(const QString& S) const
{
    return fontMetrics().horizontalAdvance(S);
}

void TMyCustomListView::Scroll(int DX, int DY)
{
    QAbstractItemView* view = ActiveItemView();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + DX);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + DY);
}

// ---------------------------------------------------------------- notifications

void TMyCustomListView::ItemSelectionChanged(const QItemSelection& SelectedRows, const QItemSelection& DeselectedRows)
{
    auto rowsOf = [](const QItemSelection& selection) {
        QList<QPair<int, int>> ranges;
        for (const QItemSelectionRange& range : selection) {
            const QPair<int, int> rows(range.top(), range.bottom());
            // One block of rows can arrive as several ranges, one per group of columns. Ranges
            // with the same first and last row are reported once.
            if (!ranges.contains(rows))
                ranges.append(rows);
        }
        return ranges;
    };
    // Owner-data lists get whole ranges with old and new state, so selecting 10000 rows needs one
    // event and not one fetch per row. Deselected ranges are reported first.
    if (FOwnerData) {
        for (const auto& range : rowsOf(DeselectedRows))
            OwnerDataStateChange(range.first, range.second, ItemStateBit(isSelected), 0);
        for (const auto& range : rowsOf(SelectedRows))
            OwnerDataStateChange(range.first, range.second, 0, ItemStateBit(isSelected));
        return;
    }
    auto each = [&](const QItemSelection& selection, bool selected) {
        QList<int> done;
        for (const auto& range : rowsOf(selection))
            for (int row = range.first; row <= range.second; ++row) {
                if (done.contains(row))
                    continue;
                done.append(row);
                // The item is looked up anew for each row, so rows that a handler has removed in
                // the meantime are skipped.
                TMyListItem* item = RowItem(row);
                if (!item)
                    continue;
                Change(item, ctState);
                if (OnSelectItem)
                    OnSelectItem(this, item, selected);
            }
    };
    each(DeselectedRows, false);
    each(SelectedRows, true);
}

bool TMyCustomListView::CanChange(TMyListItem* Item, TItemChange Change)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, Item, Change, allow);
    return allow;
}

void TMyCustomListView::Change(TMyListItem* Item, TItemChange Change)
{
    if (OnChange)
        OnChange(this, Item, Change);
}

bool TMyCustomListView::CanEdit(TMyListItem* Item)
{
    bool allow = true;
    if (OnEditing)
        OnEditing(this, Item, allow);
    return allow;
}

void TMyCustomListView::Edit(TMyListItem* Item, const QString& Text, bool)
{
    // The handler works on a copy and may change it; what it leaves becomes the caption. Item can
    // be nullptr, in which case only the event is raised.
    QString s = Text;
    if (OnEdited)
        OnEdited(this, Item, s);
    if (Item)
        Item->SetCaption(s);
}

void TMyCustomListView::ColClick(TMyListColumn* Column)
{
    if (OnColumnClick)
        OnColumnClick(this, Column);
}

void TMyCustomListView::ColRightClick(TMyListColumn* Column, QPoint Point)
{
    if (OnColumnRightClick)
        OnColumnRightClick(this, Column, Point);
}

void TMyCustomListView::InsertItem(TMyListItem* Item)
{
    if (OnInsert)
        OnInsert(this, Item);
}

void TMyCustomListView::Delete(TMyListItem* Item)
{
    // FDeleting stops a second deletion when a handler calls this for an item already on its way
    // out. The shared owner-data item belongs to the list and must outlive its use for a row.
    if (!Item || Item->FDeleting || Item == FTempItem.get())
        return;
    Item->Delete();
}

bool TMyCustomListView::OwnerDataFetch(TMyListItem* Item)
{
    if (!OnData)
        return false;
    OnData(this, Item);
    return true;
}

int TMyCustomListView::OwnerDataFind(TItemFind Find, const QString& FindString, QPoint FindPosition, void* FindData,
                                     int StartIndex, TSearchDirection Direction, bool Wrap)
{
    // Stays -1, meaning not found, if there is no handler or it sets nothing.
    int index = -1;
    if (OnDataFind)
        OnDataFind(this, Find, FindString, FindPosition, FindData, StartIndex, Direction, Wrap, index);
    return index;
}

bool TMyCustomListView::OwnerDataHint(int StartIndex, int EndIndex)
{
    if (!OnDataHint)
        return false;
    OnDataHint(this, StartIndex, EndIndex);
    return true;
}

bool TMyCustomListView::OwnerDataStateChange(int StartIndex, int EndIndex, TItemStates OldState, TItemStates NewState)
{
    if (!OnDataStateChange)
        return false;
    OnDataStateChange(this, StartIndex, EndIndex, OldState, NewState);
    return true;
}

void TMyCustomListView::HeaderSectionClicked(int Logical)
{
    if (TMyListColumn* column = GetColumnFromTag(Logical))
        ColClick(column);
}

void TMyCustomListView::HeaderSectionPressed(int Logical)
{
    FHeaderPressedLogical = Logical;
}

void TMyCustomListView::HeaderResizeBegun(int, int) {}

void TMyCustomListView::HeaderResizing(int, int) {}

void TMyCustomListView::HeaderResizeEnded(int Logical, int Width)
{
    if (TMyListColumn* column = GetColumnFromTag(Logical)) {
        // The user's width is stored in the column first. The section is then set from the column,
        // so both agree if the column kept another width.
        column->SetWidth(Width);
        ApplyColumnToHeader(column);
    }
}

void TMyCustomListView::HeaderDragBegun(int) {}

void TMyCustomListView::HeaderDragEnded(int, int) {}

bool TMyCustomListView::PaintHeaderSection(QPainter*, const QRect&, int, bool) const
{
    // False lets TMyListHeader draw the section in the usual way; an override that draws it
    // answers true.
    return false;
}

// ---------------------------------------------------------------- custom drawing

bool TMyCustomListView::IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage) const
{
    // A sub-item handler also makes the control and item stages active, as the cells are reached
    // through them. With OnCustomDrawSubItem alone, the pre-paint stages of control, item and
    // sub-item are on, and the post-paint stages are off because those need an advanced handler.
    const bool advancedItem = bool(OnAdvancedCustomDrawItem) || bool(OnAdvancedCustomDrawSubItem);
    switch (Target) {
    case dtControl:
        if (Stage == cdPrePaint)
            return OnCustomDraw || OnCustomDrawItem || OnCustomDrawSubItem || OnAdvancedCustomDraw || advancedItem;
        return OnAdvancedCustomDraw || advancedItem;
    case dtItem:
        if (Stage == cdPrePaint)
            return OnCustomDrawItem || OnCustomDrawSubItem || advancedItem;
        return advancedItem;
    case dtSubItem:
        if (Stage == cdPrePaint)
            return OnCustomDrawSubItem || OnAdvancedCustomDrawSubItem;
        return bool(OnAdvancedCustomDrawSubItem);
    }
    return false;
}

bool TMyCustomListView::CustomDraw(const QRect& ARect, TCustomDrawStage Stage)
{
    // Drawing goes on by default. Both handlers share the flag, so the advanced one sees the
    // answer of the simple one and can overrule it. The item and sub-item versions below work the
    // same way.
    bool defaultDraw = true;
    if (Stage == cdPrePaint && OnCustomDraw)
        OnCustomDraw(this, ARect, defaultDraw);
    if (OnAdvancedCustomDraw)
        OnAdvancedCustomDraw(this, ARect, Stage, defaultDraw);
    return defaultDraw;
}

bool TMyCustomListView::CustomDrawItem(TMyListItem* Item, TCustomDrawState State, TCustomDrawStage Stage)
{
    bool defaultDraw = true;
    if (Stage == cdPrePaint && OnCustomDrawItem)
        OnCustomDrawItem(this, Item, State, defaultDraw);
    if (OnAdvancedCustomDrawItem)
        OnAdvancedCustomDrawItem(this, Item, State, Stage, defaultDraw);
    return defaultDraw;
}

bool TMyCustomListView::CustomDrawSubItem(TMyListItem* Item, int SubItem, TCustomDrawState State,
                                          TCustomDrawStage Stage)
{
    bool defaultDraw = true;
    if (Stage == cdPrePaint && OnCustomDrawSubItem)
        OnCustomDrawSubItem(this, Item, SubItem, State, defaultDraw);
    if (OnAdvancedCustomDrawSubItem)
        OnAdvancedCustomDrawSubItem(this, Item, SubItem, State, Stage, defaultDraw);
    return defaultDraw;
}

// ---------------------------------------------------------------- mouse and menus

void TMyCustomListView::ContextMenuAt(QPoint Pos, bool Keyboard)
{
    if (Keyboard) {
        // A menu opened by the keyboard has no mouse position, so it appears at the middle of the
        // first selected row. With nothing selected, the handler and the menu receive the (-1, -1)
        // passed in.
        if (const int row = ItemIndex(); row >= 0)
            Pos = RowRect(row, drSelectBounds).center();
    }
    bool handled = false;
    if (OnContextPopup)
        OnContextPopup(this, Pos, handled);
    // Pos is in this widget's coordinates, also for the handler; only the popup needs screen
    // coordinates.
    if (!handled && FPopupMenu)
        FPopupMenu->popup(mapToGlobal(Pos));
}

bool TMyCustomListView::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(Event);
        // The cast holds because the constructor installs this filter on widgets alone.
        auto* widget = static_cast<QWidget*>(Watched);
        if (Watched == FHeader->viewport()) {
            const int logical = FHeader->logicalIndexAt(menuEvent->pos());
            if (TMyListColumn* column = GetColumnFromTag(logical))
                ColRightClick(column, widget->mapTo(this, menuEvent->pos()));
            // A right click on the header is used up even beside the columns, so the row menu
            // never opens there.
            return true;
        }
        const bool keyboard = menuEvent->reason() == QContextMenuEvent::Keyboard;
        setFocus();
        ContextMenuAt(keyboard ? QPoint(-1, -1) : widget->mapTo(this, menuEvent->pos()), keyboard);
        return true;
    }
    if (Watched == FHeader->viewport()) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
                FHeaderPressed = true;
                FHeaderResizing = false;
                FHeaderDragging = false;
                // The filter runs before the header handles the press. sectionPressed then fills
                // in the section, while a press on a divider leaves -1, which keeps it from being
                // taken for a drag.
                FHeaderPressedLogical = -1;
                FHeaderPressPos = static_cast<QMouseEvent*>(Event)->position().toPoint();
            }
            break;
        case QEvent::MouseMove:
            // A drag begins once the pointer has moved the system's drag distance from the press,
            // counted as horizontal plus vertical pixels; smaller movements remain a click.
            if (FHeaderPressed && FFullDrag && !FHeaderResizing && !FHeaderDragging && FHeaderPressedLogical >= 0
                && (static_cast<QMouseEvent*>(Event)->position().toPoint() - FHeaderPressPos).manhattanLength()
                       >= QApplication::startDragDistance()) {
                FHeaderDragging = true;
                HeaderDragBegun(FHeaderPressedLogical);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (FHeaderPressed && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
                // Reset before the width is stored, so the section sizes set from there on do not
                // count as the user's resizing.
                FHeaderPressed = false;
                if (FHeaderResizing) {
                    FHeaderResizing = false;
                    // The logical number is copied because column events raised on the way may
                    // change the member.
                    const int logical = FHeaderPressedLogical;
                    if (logical >= 0)
                        HeaderResizeEnded(logical, FHeader->sectionSize(logical));
                }
                FHeaderDragging = false;
            }
            break;
        default: break;
        }
    }
    // Press, move and release are only watched here and go on to the header, which does the moving
    // and resizing itself.
    return QWidget::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- sorting

bool TMyCustomListView::SortRows(const std::function<bool(TMyListItem*, TMyListItem*)>& Less)
{
    if (FOwnerData)
        return false;
    // A copy is sorted, and the list keeps its order until ApplyOrder runs inside Relayout, where
    // selection and current row are carried along. The stable sort leaves equal rows in their
    // previous order.
    std::vector<TMyListItem*> rows = FListItems->FRows.List();
    std::stable_sort(rows.begin(), rows.end(), Less);
    FModel->Relayout([&] { FListItems->ApplyOrder(rows); });
    return true;
}

bool TMyCustomListView::CustomSort(const std::function<int(TMyListItem*, TMyListItem*, intptr_t)>& Compare,
                                   intptr_t Data)
{
    bool done;
    if (Compare) {
        // A given Compare goes first, then OnCompare, then the captions. Less is true for negative
        // results only, so 0 means equal and keeps the order of the two rows.
        done = SortRows([&](TMyListItem* a, TMyListItem* b) { return Compare(a, b, Data) < 0; });
    } else if (OnCompare) {
        done = SortRows([&](TMyListItem* a, TMyListItem* b) {
            int compare = 0;
            OnCompare(this, a, b, Data, compare);
            return compare < 0;
        });
    } else {
        // The captions' collation keys are made once, so the sort compares bytes.
        QCollator collator(QLocale(QLocale::German, QLocale::Germany));
        // Text that differs only in case is not treated as equal, so its order does not depend on
        // where the rows stood before.
        collator.setCaseSensitivity(Qt::CaseSensitive);
        const std::vector<TMyListItem*>& rows = FListItems->FRows.List();
        std::vector<std::pair<TMyListItem*, QCollatorSortKey>> keyed;
        keyed.reserve(rows.size());
        for (TMyListItem* item : rows)
            keyed.emplace_back(item, collator.sortKey(item->Caption()));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.second.compare(b.second) < 0; });
        std::vector<TMyListItem*> order;
        order.reserve(keyed.size());
        for (const auto& entry : keyed)
            order.push_back(entry.first);
        // Owner-data lists have no rows to reorder, so nothing is applied and the result is false,
        // as in SortRows.
        done = !FOwnerData;
        if (done)
            FModel->Relayout([&] { FListItems->ApplyOrder(order); });
    }
    if (!done)
        return false;
    // The numbers are brought in line with the new order before OnAfterSort, so a handler already
    // reads the new ones.
    if (FSortType == stIndex)
        UpdateSortIndex();
    if (OnAfterSort)
        OnAfterSort(this);
    return true;
}

bool TMyCustomListView::AlphaSort()
{
    return CustomSort(nullptr, 0);
}

bool TMyCustomListView::IndexSort()
{
    return CustomSort(
        [](TMyListItem* a, TMyListItem* b, intptr_t) {
            // The difference is taken in 64 bits, since two far apart int values, such as
            // 2000000000 and -2000000000, would overflow 32 bits.
            const int64_t d = int64_t(a->SortIndex()) - int64_t(b->SortIndex());
            return d < 0 ? -1 : d > 0 ? 1 : 0;
        },
        0);
}

void TMyCustomListView::UpdateSortIndex()
{
    if (FOwnerData)
        return;
    const std::vector<TMyListItem*>& rows = FListItems->FRows.List();
    // The rows get 10, 20, 30 and so on. The gaps leave room: a row given 15 lands between the
    // first two at the next IndexSort.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->FSortIndex = int(10 * (i + 1));
}

void TMyCustomListView::DragDrop()
{
    // In stIndex mode the present order of the rows is the valid one, so it is written back into
    // the sort numbers; the other modes leave them alone.
    if (FSortType == stIndex)
        UpdateSortIndex();
}
