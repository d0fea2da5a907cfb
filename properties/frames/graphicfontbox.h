// The graphic fonts as list items: a sample glyph and the name on 40-pixel rows, in a combo box or a list box.
#pragma once

#include "widgets/datacombobox.h"

#include <QStyledItemDelegate>

class QListWidget;
class TGraphicFont;

// Draws each entry's font (the entry's data) as the font draws itself as a list item.
class TGraphicFontItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 40;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};

// The font an entry of the box or list carries; nil for none.
TGraphicFont* GraphicFontOfItem(const QModelIndex& Index);

// A combo box of the pool's fonts whose closed face shows the chosen font as its list item does.
class TGraphicFontBox : public TDataComboBox {
    Q_OBJECT
public:
    explicit TGraphicFontBox(QWidget* Parent = nullptr);
    // Refills from the program's pool, each name with its font, and selects Selected (none: no entry).
    void FillFromPool(TGraphicFont* Selected);
    TGraphicFont* Font() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// An empty font given to the font editor; when the user saves it there it joins the pool and is returned, else it
// is freed and the answer is nil. A name the pool holds already was overwritten on disk with the user's consent:
// the pool's font of that name is returned.
TGraphicFont* NewGraphicFontFromEditor();

// Refills a list box from the program's pool, each name with its font.
void FillGraphicFontList(QListWidget* List);
