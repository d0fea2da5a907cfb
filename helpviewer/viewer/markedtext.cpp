// Rows of the index and search lists with the filter or search term marked in bold red.
#include "helpviewer/viewer/markedtext.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>

namespace helpviewer {

namespace {

// Terms shorter than this mark nothing.
constexpr qsizetype minMarkedTerm = 3;

} // namespace

// Without whole words the first hit is the answer; with them each hit is tested at both ends and
// the search goes on after a refused one. "art" in "Start Art" is found at 2, refused for the "t"
// before it, then found at 6, where a space and the end of the text bound it.
qsizetype MarkedTextPosition(const QString& text, const QString& term, bool wholeWords)
{
    // indexOf finds an empty term at any position, and the whole-word loop would then have nothing
    // to step over.
    if (term.isEmpty())
        return -1;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(term, from, Qt::CaseInsensitive);
        if (at < 0 || !wholeWords)
            return at;
        const qsizetype end = at + term.size();
        // Digits and punctuation are no letters, so "XML" counts as a whole word in "XML2".
        const bool letterBefore = at > 0 && text.at(at - 1).isLetter();
        const bool letterAfter = end < text.size() && text.at(end).isLetter();
        if (!letterBefore && !letterAfter)
            return at;
        // The term is not empty here, so the start moves on with each round and the loop ends.
        from = end;
    }
}

// The row is drawn as up to three pieces, before, in and after the term, each starting where the
// one before it ended.
void DrawMarkedText(QPainter& painter, const QPalette& palette, const QString& text, bool selected, const QRect& rect,
                    bool wholeWords, const QString& term)
{
    // The pieces change the painter's font and pen, so both ways out restore what is saved here.
    painter.save();
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    const QColor textColor = selected ? palette.highlightedText().color() : palette.text().color();
    const QFont normal = painter.font();
    QRect room = rect;
    // Draws a piece at the left edge of what is left and gives its width.
    auto piece = [&painter, &room](const QString& part, const QFont& font, const QColor& color) {
        // Measured in the piece's own font: bold text runs wider than normal text.
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(part, Qt::ElideRight, room.width()));
        // The full width, not the shortened one: a piece of 120 in a room of 100 moves the left
        // edge past the right one, and the pieces after it are skipped.
        return metrics.horizontalAdvance(part);
    };
    const qsizetype at = MarkedTextPosition(text, term, wholeWords);
    if (at < 0) {
        piece(text, normal, textColor);
        painter.restore();
        return;
    }
    if (at > 0)
        room.setLeft(room.left() + piece(text.left(at), normal, textColor));
    if (room.left() <= rect.right()) {
        QFont bold = normal;
        bold.setBold(true);
        // The piece is cut from the text, so it keeps the row's own upper and lower case.
        room.setLeft(room.left() + piece(text.mid(at, term.size()), bold, selected ? textColor : QColor(Qt::red)));
        if (room.left() <= rect.right())
            piece(text.mid(at + term.size()), normal, textColor);
    }
    painter.restore();
}

// The function is called at each paint, so a changed term shows with the next repaint; it must not
// be empty.
TMarkedTextDelegate::TMarkedTextDelegate(std::function<TMarkTerm()> term, QObject* parent)
    : QStyledItemDelegate(parent), FTerm(std::move(term))
{
}

void TMarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TMarkTerm mark = FTerm();
    if (mark.Term.size() < minMarkedTerm) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style would otherwise draw the text too, beneath the marked one.
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    // The view's own background, selection and focus; the text comes on top.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    painter->save();
    // DrawMarkedText takes its normal font from the painter, and a row may have a font of its own
    // from the model.
    painter->setFont(item.font);
    DrawMarkedText(*painter, item.palette, text, item.state & QStyle::State_Selected, textRect, mark.WholeWords,
                   mark.Term);
    painter->restore();
}

} // namespace helpviewer
