// Choice lists with a value behind every entry: the combo box, the data combo box and the list box.
#include "widgets/datacombobox.h"

#include "drawing/images/imageloading.h"
#include "foundation/resources.h"
#include "widgets/myimagelist.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// QComboBox::addItem keeps its user data under this same role, so what AddItem stores is what
// itemData and findData read back here.
constexpr int DataRole = Qt::UserRole;
// What a squeezed combo box still shows of its entry, in characters.
constexpr int ShortestEntryChars = 8;

// The value read from a data pointer, as a 32-bit integer.
int DataAsInt(void* data)
{
    return static_cast<int>(reinterpret_cast<qintptr>(data));
}

// Widening through qintptr keeps the sign: -1 becomes a pointer with every bit set, and DataAsInt
// turns it back into -1. Lookups compare whole pointers, so a value must be widened the same way
// when stored and when searched.
void* IntAsData(int value)
{
    return reinterpret_cast<void*>(static_cast<qintptr>(value)); // sign-extended
}

// Draws a list box entry: hot entry underlined, the owner's events, the divider line below or above.
class TListEntryDelegate : public QStyledItemDelegate {
public:
    explicit TListEntryDelegate(TMyListBox* list) : QStyledItemDelegate(list), FList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        // A copy, so that the underline and link colour hold for this one entry. A selected entry
        // gets the underline alone and keeps its highlight text colour.
        QStyleOptionViewItem opt(option);
        if (FList->HotLight() && row == FList->HotLightIndex()) {
            opt.font.setUnderline(true);
            if (!(opt.state & QStyle::State_Selected))
                opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Link));
        }
        if (FList->OnBeforeDrawItem)
            FList->OnBeforeDrawItem(FList, row);
        painter->save();
        if (FList->OnPrepareDrawItem)
            FList->OnPrepareDrawItem(FList, row);
        QStyledItemDelegate::paint(painter, opt, index);
        painter->restore();
        // The dividers are drawn after the entry, whose background would cover them. With entries
        // 20 pixels high and the divider at entry 2, that entry (40 to 59) gets a line at 59 and
        // entry 3 one at 61.
        const QRect r = option.rect;
        painter->save();
        painter->setPen(QPen(Qt::gray, 1));
        if (FList->DividerBelow(row))
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if (FList->DividerAbove(row))
            painter->drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
        painter->restore();
    }

private:
    TMyListBox* FList;
};

} // namespace

void* EntryData(const QVariant& stored)
{
    return reinterpret_cast<void*>(stored.value<qintptr>());
}

QVariant StoredEntryData(void* data)
{
    return QVariant::fromValue(reinterpret_cast<qintptr>(data));
}

// --- TMyComboBox ---

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
}

QString TMyComboBox::Text() const
{
    if (currentIndex() >= 0)
        return itemText(currentIndex());
    return isEditable() && lineEdit() != nullptr ? lineEdit()->text() : QString();
}

void TMyComboBox::SetText(const QString& value)
{
    const int index = findText(value, Qt::MatchExactly);
    if (index >= 0 || !isEditable()) {
        setCurrentIndex(index);
        return;
    }
    // Clearing the index comes first: it empties the line edit, and with the old index left in
    // place Text() would go on returning the old entry.
    setCurrentIndex(-1);
    lineEdit()->setText(value);
}

QSize TMyComboBox::minimumSizeHint() const
{
    const QSize full = QComboBox::minimumSizeHint();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize entry(fontMetrics().horizontalAdvance(QLatin1Char('x')) * ShortestEntryChars, full.height());
    const QSize least = style()->sizeFromContents(QStyle::CT_ComboBox, &option, entry, this);
    // The smaller width wins, so a box with short entries does not ask for more than before. If
    // eight characters with the frame need 86 pixels, a full width of 200 shrinks to 86 and one of
    // 60 stays.
    return QSize(std::min(full.width(), least.width()), full.height());
}

void TMyComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (FDropDownWidth > 0) {
        popup->setFixedWidth(FDropDownWidth);
        return;
    }
    // A box squeezed below its entries' width still lists them whole.
    const int entries =
        view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + view()->verticalScrollBar()->sizeHint().width();
    // The popup is only widened here. Entries 180 wide with a 1-pixel frame and a 15-pixel scroll
    // bar need 197: a popup of 90 grows to 197, one of 250 stays.
    if (popup->width() < entries)
        popup->resize(entries, popup->height());
}

// --- TDataComboBox ---

TDataComboBox::TDataComboBox(QWidget* parent) : TMyComboBox(parent)
{
    setEditable(false); // owner-drawn fixed: a pick list
}

void TDataComboBox::AddItem(const QString& text, void* data)
{
    addItem(text, StoredEntryData(data));
}

// NoData stands for "nothing chosen" only; a chosen entry with null data returns nullptr, where
// Value() would use NoData.
void* TDataComboBox::Data() const
{
    return currentIndex() >= 0 ? EntryData(itemData(currentIndex(), DataRole)) : NoData;
}

void TDataComboBox::SetData(void* value)
{
    int index = findData(StoredEntryData(value), DataRole, Qt::MatchExactly);
    if (index < 0 && NoData != nullptr)
        index = findData(StoredEntryData(NoData), DataRole, Qt::MatchExactly);
    setCurrentIndex(index);
    update();
}

// Null data, whether from no choice or from the chosen entry, is replaced by NoData first. Without
// a handler the resulting pointer itself is the number; with one, data that is still null gives 0
// without a call.
int TDataComboBox::Value() const
{
    void* data = currentIndex() >= 0 ? EntryData(itemData(currentIndex(), DataRole)) : nullptr;
    if (data == nullptr)
        data = NoData;
    if (!OnGetValue)
        return DataAsInt(data);
    int result = 0;
    if (data != nullptr)
        OnGetValue(const_cast<TDataComboBox*>(this), data, result);
    return result;
}

// Without a match handler this is a search by data with SetData's fallback to NoData. With one, an
// unmatched value leaves the current choice as it was.
void TDataComboBox::SetValue(int value)
{
    if (!OnSetValue) {
        SetData(IntAsData(value));
        return;
    }
    // Match is not reset between entries: the first entry after whose visit it holds wins.
    bool match = false;
    for (int i = 0; i < count(); ++i) {
        void* data = EntryData(itemData(i, DataRole));
        if (data == nullptr)
            continue;
        OnSetValue(this, data, value, match);
        if (match) {
            setCurrentIndex(i);
            return;
        }
    }
}

int TDataComboBox::Values(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    return DataAsInt(EntryData(itemData(index, DataRole)));
}

void TDataComboBox::SetValues(int index, int value)
{
    if (index >= 0 && index < count())
        setItemData(index, StoredEntryData(IntAsData(value)), DataRole);
}

// Removes the first entry with this data; a second one stays. What the pointer refers to is not
// freed here.
void TDataComboBox::DeleteItem(void* item)
{
    const int index = findData(StoredEntryData(item), DataRole, Qt::MatchExactly);
    if (index >= 0)
        removeItem(index);
}

void TDataComboBox::FillFrom(const std::function<void(QStringList&, QList<void*>&)>& producer, void* selItem)
{
    // Read before clear(), which drops the choice. A null selItem means "keep the present one", so
    // null data cannot be asked for through it.
    void* keep = selItem != nullptr ? selItem : Data();
    QStringList texts;
    QList<void*> datas;
    producer(texts, datas);
    clear();
    for (qsizetype i = 0; i < texts.size(); ++i)
        AddItem(texts[i], i < datas.size() ? datas[i] : nullptr);
    // Must follow the filling: adding to an empty pick list makes its first entry current, and
    // SetData replaces that with the kept data, the NoData entry or nothing.
    SetData(keep);
}

// --- TMyListBox ---

TMyListBox::TMyListBox(QWidget* parent) : QListWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial")));
    setItemDelegate(new TListEntryDelegate(this));
    SetVariableHeights(false);
    // Tied to the current row, not to the selection: in a multi-select list, selecting further
    // entries without moving the current row does not reach Changed.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) { Changed(); });
}

void TMyListBox::AddItem(const QString& text, void* data)
{
    // Given its data before it joins the list: a change to an item in the list is a change the view looks at.
    auto* item = new QListWidgetItem(text);
    item->setData(DataRole, StoredEntryData(data));
    addItem(item);
}

void TMyListBox::SetItemIndex(int value)
{
    setCurrentRow(value);
}

void* TMyListBox::Data() const
{
    const int index = currentRow();
    return index >= 0 ? EntryData(item(index)->data(DataRole)) : NoData;
}

void TMyListBox::SetData(void* value)
{
    auto find = [this](void* data) {
        for (int i = 0; i < count(); ++i)
            if (EntryData(item(i)->data(DataRole)) == data)
                return i;
        return -1;
    };
    int index = find(value);
    if (index < 0 && NoData != nullptr)
        index = find(NoData);
    // An unknown value selects nothing, in a multi-select list as well (never every entry).
    if (MultiSelect())
        clearSelection();
    setCurrentRow(index);
    if (index >= 0 && MultiSelect())
        item(index)->setSelected(true);
    update();
}

int TMyListBox::Value() const
{
    return DataAsInt(Data());
}

void TMyListBox::SetValue(int value)
{
    SetData(IntAsData(value));
}

int TMyListBox::Values(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    return DataAsInt(EntryData(item(index)->data(DataRole)));
}

void TMyListBox::SetValues(int index, int value)
{
    if (index >= 0 && index < count())
        item(index)->setData(DataRole, StoredEntryData(IntAsData(value)));
}

QString TMyListBox::Text() const
{
    const int index = currentRow();
    return index >= 0 ? item(index)->text() : QString();
}

void TMyListBox::SetText(const QString& value)
{
    int index = -1;
    if (!value.isEmpty()) {
        for (int i = 0; i < count() && index < 0; ++i)
            if (item(i)->text().compare(value, Qt::CaseInsensitive) == 0)
                index = i;
    }
    setCurrentRow(index);
}

// Two passes, so a match at the start of an entry beats an inner match higher up: "den" in
// "Garden", "Denmark" gives 1, not 0. An empty text matches the first entry; an empty list gives
// -1.
int TMyListBox::MatchIndex(const QString& matchText) const
{
    const QString wanted = matchText.toLower();
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().left(wanted.size()).toLower() == wanted)
            return i;
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().toLower().contains(wanted))
            return i;
    return -1;
}

void TMyListBox::SetMultiSelect(bool value)
{
    setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Automatic selection marks a run of entries and so needs the multi-select mode, which stays on
// when this is switched off. It excludes hot-tracking, and both need mouse tracking to get moves
// without a button held.
void TMyListBox::SetAutoSelect(bool value)
{
    FAutoSelect = value;
    if (value) {
        FHotLight = false;
        SetMultiSelect(true);
    }
    setMouseTracking(FAutoSelect || FHotLight);
}

void TMyListBox::SetHotLight(bool value)
{
    FHotLight = value;
    if (value)
        FAutoSelect = false;
    setMouseTracking(FAutoSelect || FHotLight);
}

// Selects entries 0 to value and deselects the rest: 3 in a list of 10 marks four entries. A
// negative value, as mouseMoveEvent passes for the space below the entries, becomes 0 and marks
// the first entry alone.
void TMyListBox::SetAutoSelectIndex(int value)
{
    value = std::max(value, 0);
    if (value == FAutoSelectIdx)
        return;
    FAutoSelectIdx = value;
    {
        // Silences the list's own signals while entries change one by one. The block ends before
        // OnAutoSelect, which reports the finished run once.
        const QSignalBlocker blocker(this);
        for (int i = 0; i < count(); ++i)
            item(i)->setSelected(i <= value);
    }
    if (OnAutoSelect)
        OnAutoSelect(this);
    // NoUpdate drops the current row but keeps the run selected. From here Data() returns NoData
    // and Text() is empty until a row becomes current again.
    setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

void TMyListBox::SetDividerIndex(int value)
{
    if (value == FDividerIndex)
        return;
    FDividerIndex = value;
    viewport()->update();
}

// The divider lies between the entry at FDividerIndex and the next, and each draws its share. With
// index 2 of five entries, 2 draws below and 3 above; with index 4, the last, neither draws.
bool TMyListBox::DividerBelow(int index) const
{
    return FDividerIndex >= 0 && index == FDividerIndex && index < count() - 1;
}

bool TMyListBox::DividerAbove(int index) const
{
    return FDividerIndex >= 0 && index == FDividerIndex + 1 && index > 0 && index < count();
}

bool TMyListBox::CanSelectItem(int Index) const
{
    Q_UNUSED(Index);
    return true;
}

void TMyListBox::Changed()
{
    if (currentRow() == FLastIndex && !MultiSelect())
        return;
    FLastIndex = currentRow();
    if (OnChanged)
        OnChanged(this);
}

void TMyListBox::Selected()
{
    if (OnSelected)
        OnSelected(this);
    // The handler may have hidden a container, such as a drop-down holding the list. The hot row
    // is then forgotten, so that it is not still underlined when the list is shown again.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (!w->isVisible()) {
            FHotLightIdx = -1;
            break;
        }
}

int TMyListBox::EntryAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

void TMyListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && FRightClickSelect) {
        const int index = EntryAt(event->position().toPoint());
        if (index >= 0 && CanSelectItem(index)) {
            if (!MultiSelect())
                setCurrentRow(index);
            else if (!item(index)->isSelected()) {
                // Only a right click outside the present selection replaces it; one on a selected
                // entry keeps the whole selection.
                clearSelection();
                setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            }
        }
        Selected();
    } else if (event->button() == Qt::LeftButton) {
        // The base class moves the current row first, so OnSelected sees the new choice. The
        // return keeps the event from reaching the base class a second time below.
        QListWidget::mousePressEvent(event);
        Selected();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TMyListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (FHotLight || FAutoSelect) {
        const QPoint pos = event->position().toPoint();
        // With a button held, moves arrive from outside the viewport too. Returning here leaves
        // the automatic selection as it was; passing on -1 would shrink it to the first entry.
        if (!viewport()->rect().contains(pos)) {
            FHotLightIdx = -1;
            viewport()->update();
            return;
        }
        int index = EntryAt(pos);
        if (index >= 0 && !CanSelectItem(index))
            index = -1;
        if (FHotLight && index != FHotLightIdx) {
            FHotLightIdx = index;
            viewport()->update();
        }
        if (FAutoSelect)
            SetAutoSelectIndex(index);
        return; // the built-in drag selection would fight the automatic one
    }
    QListWidget::mouseMoveEvent(event);
}

void TMyListBox::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter: Selected(); break;
    default: break;
    }
}

void TMyListBox::leaveEvent(QEvent* event)
{
    if (FHotLightIdx >= 0) {
        FHotLightIdx = -1;
        viewport()->update();
    }
    QListWidget::leaveEvent(event);
}

// --- Search icons

namespace {

std::unique_ptr<TMyImageList>& searchIconList()
{
    static std::unique_ptr<TMyImageList> list;
    return list;
}

bool& searchIconsWanted()
{
    static bool wanted = false;
    return wanted;
}

// The resource's picture, drawn here as the viewer ships no picture files: a magnifier, a magnifier with an arrow
// (search again), a list (earlier searches) and a cross (clear).
QImage drawSearchIcons()
{
    // Four cells of 22 pixels side by side, starting at 0, 22, 44 and 66. SearchIcons cuts the
    // picture by dividing its width by four, so each drawing must stay in its cell.
    QImage image(88, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(50, 80, 140);
    auto magnifier = [&](qreal x) {
        p.setPen(QPen(ink, 2.2));
        p.setBrush(QColor(225, 235, 250));
        p.drawEllipse(QPointF(x + 9, 9), 5.5, 5.5);
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 13, 13), QPointF(x + 18.5, 18.5));
    };
    magnifier(0);
    magnifier(22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 60));
    p.drawPolygon(QPolygonF{QPointF(22 + 13, 2), QPointF(22 + 21, 6), QPointF(22 + 13, 10)});
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(44 + 5, 6 + 5 * line), QPointF(44 + 17, 6 + 5 * line));
    p.setPen(QPen(QColor(200, 50, 50), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(66 + 6, 6), QPointF(66 + 16, 16));
    p.drawLine(QPointF(66 + 16, 6), QPointF(66 + 6, 16));
    return image;
}

} // namespace

void InitSearchIcons()
{
    if (FindResource(QStringLiteral("SearchIcon")).isNull())
        RegisterResource(QStringLiteral("SearchIcon"), drawSearchIcons);
    // Drawn when first asked for: a start that shows no search box does not wait for them.
    searchIconsWanted() = true;
}

void DoneSearchIcons()
{
    // With the flag down, a later SearchIcons returns null instead of building the list anew.
    // Pointers it handed out before are invalid from here on.
    searchIconsWanted() = false;
    searchIconList().reset();
}

TMyImageList* SearchIcons()
{
    if (!searchIconList() && searchIconsWanted()) {
        const QImage picture = LoadGPBitmapFromResName(QStringLiteral("SearchIcon")).Image;
        const int width = picture.width() / 4;
        auto list = std::make_unique<TMyImageList>(nullptr, width, picture.height());
        for (int i = 0; i < 4; ++i)
            list->AddPngImage(picture.copy(i * width, 0, width, picture.height()));
        searchIconList() = std::move(list);
    }
    return searchIconList().get();
}
