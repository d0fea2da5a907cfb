// Line breaking, text extents, accelerator captions and line drawing.
#include "widgets/textmetrics.h"

#include <QPainter>
#include <QRegularExpression>

// Breaks text into lines, measures them and draws them. Lines splits at the line breaks and passes
// each paragraph through WrapLine when there is a width to keep; TextExtent measures those same
// lines, so drawing them with the same line height fills the height it reported.
QStringList TTextMetrics::Lines(const QString& Text, int WrapWidth) const
{
    QStringList result;
    if (Text.isEmpty())
        return result;
    // CR LF comes first among the alternatives, so the pair counts as one break and not as two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    const QStringList paragraphs = Text.split(breaks);
    for (const QString& paragraph : paragraphs) {
        if (WrapWidth > 0)
            WrapLine(paragraph, WrapWidth, result);
        else
            result.append(paragraph);
    }
    return result;
}

void TTextMetrics::WrapLine(const QString& Line, int WrapWidth, QStringList& Out) const
{
    if (TextWidth(Line) <= WrapWidth) {
        Out.append(Line);
        return;
    }
    QString current;
    int pos = 0;
    const int n = int(Line.size());
    while (pos < n) {
        // The next word with the blanks in front of it.
        int end = pos;
        while (end < n && Line.at(end) == u' ')
            ++end;
        while (end < n && Line.at(end) != u' ')
            ++end;
        const QString word = Line.mid(pos, end - pos);
        // With characters 1 wide and a WrapWidth of 7, "one two three" gives "one two" and
        // "three". The blanks before the word that moves down are trimmed, so a wrapped line does
        // not start with them.
        if (!current.isEmpty() && TextWidth(current + word) > WrapWidth) {
            Out.append(current);
            current = word.trimmed();
        } else {
            current += word;
        }
        pos = end;
    }
    Out.append(current);
}

QSize TTextMetrics::TextExtent(const QString& Text, int WrapWidth) const
{
    const QStringList lines = Lines(Text, WrapWidth);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, TextWidth(line));
    return QSize(width, int(lines.size()) * LineHeight());
}

QString StripAccelChars(const QString& Caption)
{
    QString result;
    result.reserve(Caption.size());
    for (int i = 0; i < Caption.size(); ++i) {
        // The character after "&" is copied without a look at what it is: "&Save && Quit" gives
        // "Save & Quit". A single "&" at the very end is dropped.
        if (Caption.at(i) == u'&' && i + 1 < Caption.size())
            ++i;
        else if (Caption.at(i) == u'&')
            continue;
        result += Caption.at(i);
    }
    return result;
}

void DrawTextLines(QPainter& Painter, const QStringList& Lines, const QRect& Rect, int LineHeight, Qt::Alignment HAlign)
{
    int y = Rect.top();
    for (const QString& line : Lines) {
        Painter.drawText(QRect(Rect.left(), y, Rect.width(), LineHeight),
                         int(HAlign | Qt::AlignTop | Qt::TextSingleLine), line);
        y += LineHeight;
    }
}
