// Text measuring behind the controls' layouts: line breaking and extents as pure functions of a font's metrics.
#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

// Widths and line height of one font. Layout code takes this interface, so tests can give fixed metrics.
class TTextMetrics {
public:
    virtual ~TTextMetrics() = default;
    virtual int TextWidth(const QString& Line) const = 0;
    virtual int LineHeight() const = 0;

    // The lines of a text: a break (CR LF, LF or CR) always ends a line, and a text ending in a break has an empty
    // last line; with WrapWidth > 0 lines also break between words to fit, a word wider than that standing alone.
    // An empty text has no lines.
    QStringList Lines(const QString& Text, int WrapWidth) const;
    // The widest line and the height of all lines.
    QSize TextExtent(const QString& Text, int WrapWidth) const;

private:
    void WrapLine(const QString& Line, int WrapWidth, QStringList& Out) const;
};

class TFontTextMetrics : public TTextMetrics {
public:
    explicit TFontTextMetrics(const QFont& Font) : FMetrics(Font) {}
    int TextWidth(const QString& Line) const override { return FMetrics.horizontalAdvance(Line); }
    int LineHeight() const override { return FMetrics.height(); }

private:
    QFontMetrics FMetrics;
};

// A caption as shown: "&" before a character marks it as accelerator and disappears, "&&" shows one "&".
QString StripAccelChars(const QString& Caption);

// Draws the lines one below the other from the top of Rect, each placed horizontally by HAlign
// (Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight), in the painter's pen.
void DrawTextLines(QPainter& Painter, const QStringList& Lines, const QRect& Rect, int LineHeight,
                   Qt::Alignment HAlign);
