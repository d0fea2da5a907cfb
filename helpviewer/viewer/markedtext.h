// Rows of the index and search lists with the filter or search term marked in bold red.
#pragma once

#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QPainter;
class QPalette;
class QRect;

namespace helpviewer {

// Where Term first stands in Text, without regard to case; with WholeWords only where neither the character
// before nor the one after it is a letter (the ends of the text count as boundaries). -1 when nowhere.
qsizetype MarkedTextPosition(const QString& text, const QString& term, bool wholeWords);

// Draws one row into Rect: the background (the highlight when selected), then the text on one line, centred
// vertically, each piece cut with an ellipsis where it does not fit; the term's first occurrence in bold and,
// unless the row is selected, in red.
void DrawMarkedText(QPainter& painter, const QPalette& palette, const QString& text, bool selected, const QRect& rect,
                    bool wholeWords, const QString& term);

// The term a list marks and whether it counts whole words only.
struct TMarkTerm {
    QString Term;
    bool WholeWords = false;
};

// Paints the rows of a list or tree with DrawMarkedText while its term has 3 characters or more; shorter
// terms leave the rows as the view paints them.
class TMarkedTextDelegate : public QStyledItemDelegate {
public:
    TMarkedTextDelegate(std::function<TMarkTerm()> term, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<TMarkTerm()> FTerm;
};

} // namespace helpviewer
