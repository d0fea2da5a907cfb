// Helpers of the RTF tests: a compact description of a read document, layouts recorded line by line.
#pragma once

#include "drawing/mygraphics.h"
#include "text/richtext/rtflayout.h"
#include "text/richtext/rtfreader.h"

#include <QImage>
#include <QStringList>

#include <memory>
#include <vector>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace rtftest {

// Per paragraph the texts of its runs split by "|" (the last, empty run included), paragraphs by "¶";
// tabs show as "→", line breaks as "↵".
inline QString describe(const TRTFDocument& doc)
{
    QStringList paras;
    for (const TRTFParagraph& p : doc.Paragraphs) {
        QStringList runs;
        for (const TRTFRun& r : p.Runs) {
            QString t = r.Text;
            runs << t.replace(QLatin1Char('\t'), QChar(0x2192)).replace(QLatin1Char('\n'), QChar(0x21B5));
        }
        paras << runs.join(QLatin1Char('|'));
    }
    return paras.join(QChar(0xB6));
}

// "f<font> <size>pt c<colour> h<highlight>" and the style letters b i u d s ^ _ (or "-").
inline QString formatOf(const TRTFCharFormat& f)
{
    QString style;
    const char letters[] = "biuds^_";
    for (int bit = 0; bit < 7; ++bit)
        if (f.Style & (1 << bit))
            style += QLatin1Char(letters[bit]);
    return QStringLiteral("f%1 %2pt c%3 h%4 %5")
        .arg(f.FontIndex)
        .arg(double(f.Size))
        .arg(f.ColorIndex)
        .arg(f.HighlightIndex)
        .arg(style.isEmpty() ? QStringLiteral("-") : style);
}

inline std::unique_ptr<TRTFDocument> read(const char* rtf)
{
    return ReadRTF(QByteArray(rtf));
}

// A document laid out without drawing in Width twips; every line put out, in twips.
struct TRecordedLayout {
    std::unique_ptr<TRTFDocument> doc;
    std::vector<TRTFLineRecord> lines;
    float height = 0;
};

inline TRecordedLayout layout(const QByteArray& rtf, float width, float height = 14400)
{
    TRecordedLayout result;
    result.doc = ReadRTF(rtf);
    if (!result.doc)
        return result;
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&image, false, true);
    TRTFRenderer renderer(&graphics, result.doc.get(), width, height);
    renderer.SetRecorder(&result.lines);
    result.height = renderer.LayoutAll(false);
    return result;
}

// Items of a recorded line that carry text, leaders included.
inline std::vector<TRTFLineItem> textItems(const TRTFLineRecord& line)
{
    std::vector<TRTFLineItem> items;
    for (const TRTFLineItem& i : line.Items)
        if (!i.Text.isEmpty())
            items.push_back(i);
    return items;
}

// The words of a recorded line, trailing spaces dropped, joined by "+".
inline QString lineText(const TRTFLineRecord& line)
{
    QStringList words;
    for (const TRTFLineItem& i : textItems(line))
        words << (i.Leader ? QStringLiteral("<leader>") : i.Text.trimmed());
    return words.join(QLatin1Char('+'));
}

} // namespace rtftest
