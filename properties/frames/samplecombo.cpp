// Drawn entries in the open list and in the closed box.
#include "properties/frames/samplecombo.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws entries through one callback in two places: this delegate serves the open list,
// TSampleCombo::paintEvent the closed box. The entries have no text; the row number alone tells
// the callback what to draw. Background and text colour are chosen here, so the callback needs to
// know nothing of selection or enabled state.
class TSampleDelegate : public QStyledItemDelegate {
public:
    TSampleDelegate(QObject* Parent, TSamplePaint Paint, int Height)
        : QStyledItemDelegate(Parent), FPaint(std::move(Paint)), FHeight(Height)
    {
    }
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const bool selected = Option.state.testFlag(QStyle::State_Selected);
        Painter->fillRect(Option.rect, selected ? Option.palette.highlight() : Option.palette.base());
        FPaint(*Painter, Index.row(), Option.rect,
               selected ? Option.palette.highlightedText().color() : Option.palette.text().color());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {60, FHeight}; }

private:
    TSamplePaint FPaint;
    int FHeight;
};

} // namespace

TSampleCombo::TSampleCombo(QWidget* Parent, TSamplePaint Paint, int ItemHeight, int Count)
    : QComboBox(Parent), FPaint(std::move(Paint))
{
    // Copies the member, since the parameter Paint has already been moved from.
    setItemDelegate(new TSampleDelegate(this, FPaint, ItemHeight));
    for (int i = 0; i < Count; ++i)
        addItem(QString());
    // The 4 extra pixels are the inset of 2 above and below in paintEvent, which leaves exactly
    // ItemHeight for the sample.
    setFixedHeight(ItemHeight + 4);
}

void TSampleCombo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().mid().color());
    // A one-pixel outline reaches one pixel past the rectangle's size, hence the reduction.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The 16 pixels on the right are kept free for the arrow.
    const QRect item = rect().adjusted(2, 2, -16, -2);
    // The index is -1 when no entry is current, so the callback must accept that.
    FPaint(p, currentIndex(), item, isEnabled() ? palette().text().color() : palette().mid().color());
    p.setPen(palette().text().color());
    p.drawText(QRect(rect().right() - 15, 0, 14, height()), Qt::AlignCenter, QStringLiteral("▾"));
}
