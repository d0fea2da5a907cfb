// The graphic fonts as list items in combo and list boxes.
#include "properties/frames/graphicfontbox.h"

#include "editors/graphicfonts/dlggraphicfonts.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "widgets/myimagelist.h"

#include <QListWidget>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <memory>

namespace {

// The entry's font rides in the user role as a plain pointer; the pool owns the fonts.
constexpr int graphicFontRole = Qt::UserRole + 17;

// Stored as an integer, the pointer needs no meta type of its own. The reader must ask for the
// same quintptr, and the entry does not keep the font alive.
QVariant graphicFontData(TGraphicFont* Font)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(Font));
}

} // namespace

// An invalid index or an entry without this role yields an empty variant, which converts to 0 and
// so to a null pointer.
TGraphicFont* GraphicFontOfItem(const QModelIndex& Index)
{
    return reinterpret_cast<TGraphicFont*>(Index.data(graphicFontRole).value<quintptr>());
}

// Entries without a font fall back to the standard text drawing.
void TGraphicFontItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                     const QModelIndex& Index) const
{
    TGraphicFont* font = GraphicFontOfItem(Index);
    if (!font) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const QRect r = Option.rect;
    // The font must be drawn on the Canvas handed to the lambda, not on Painter directly.
    PaintEnabledOrGreyed(*Painter, r, Option.state & QStyle::State_Enabled, Option.palette, [&](QPainter& Canvas) {
        font->DrawListItem(Canvas, TRect::fromQRect(r), Option.state.testFlag(QStyle::State_Selected));
    });
}

QSize TGraphicFontItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), ItemHeight);
}

TGraphicFontBox::TGraphicFontBox(QWidget* Parent) : TDataComboBox(Parent)
{
    // A view does not own its delegate; the box as parent frees it.
    setItemDelegate(new TGraphicFontItemDelegate(this));
    setFixedHeight(TGraphicFontItemDelegate::ItemHeight + 6);
}

// Signals are blocked because clearing and adding would report changes of the current entry that
// no user made.
void TGraphicFontBox::FillFromPool(TGraphicFont* Selected)
{
    const QSignalBlocker blocker(this);
    clear();
    int selectedIndex = -1;
    if (TGraphicsFontsPool* pool = GraphicFontsPool()) {
        for (const auto& [name, font] : pool->FillStrings()) {
            // Before addItem, count() is the index the new entry will get.
            if (font == Selected)
                selectedIndex = count();
            addItem(name);
            setItemData(count() - 1, graphicFontData(font), graphicFontRole);
        }
    }
    // Adding to an empty box makes the first entry current, so -1 must be set explicitly when
    // Selected is null or not in the pool.
    setCurrentIndex(selectedIndex);
}

TGraphicFont* TGraphicFontBox::Font() const
{
    return currentIndex() < 0 ? nullptr : GraphicFontOfItem(model()->index(currentIndex(), 0));
}

// The style draws frame and arrow, and the font draws itself in the edit field only, so the arrow
// stays uncovered.
void TGraphicFontBox::paintEvent(QPaintEvent* Event)
{
    TGraphicFont* font = Font();
    if (!font) {
        TDataComboBox::paintEvent(Event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    PaintEnabledOrGreyed(painter, field, isEnabled(), palette(),
                         [&](QPainter& Canvas) { font->DrawListItem(Canvas, TRect::fromQRect(field), false); });
}

// Without a pool the list ends up empty instead of keeping old entries.
void FillGraphicFontList(QListWidget* List)
{
    const QSignalBlocker blocker(List);
    List->clear();
    TGraphicsFontsPool* pool = GraphicFontsPool();
    if (!pool)
        return;
    for (const auto& [name, font] : pool->FillStrings()) {
        // Passing List to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(name, List);
        item->setData(graphicFontRole, graphicFontData(font));
    }
}

TGraphicFont* NewGraphicFontFromEditor()
{
    auto font = std::make_unique<TGraphicFont>();
    TGraphicsFontsPool* pool = GraphicFontsPool();
    // The pool is tested first, so the editor does not open when there is nowhere to put the font.
    if (!pool || !TDlgGraphicFonts::Execute(font.get()))
        return nullptr;
    // Pointer and name are taken before the move, which leaves font empty.
    TGraphicFont* added = font.get();
    const QString name = font->Filename();
    if (!pool->AddNewFont(std::move(font)))
        added = pool->FindFont(name);
    return added;
}
