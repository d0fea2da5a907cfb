// RTF and the rich edit's text document: a read RTF document filled into a QTextDocument, and RTF written from one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QTextFormat>

class QTextDocument;
class TRTFDocument;

// What Qt's formats do not hold, kept for the writer: the exact twips, the tab stops with leader and bar tabs,
// the bullet read from the file and the character set.
enum TRichTextProperty : int {
    rtpCharset = QTextFormat::UserProperty + 1, // character: the font's character set
    rtpTabStops,                                // block: QList<int>, bits 0-23 twips, 24-27 alignment, 28-31 leader
    rtpFirstIndent,                             // block: twips, relative to the left indent
    rtpLeftIndent,                              // block: twips
    rtpRightIndent,                             // block: twips
    rtpBulletText,                              // block: the bullet text a file gave
    rtpBulletFont,                              // block: the font of that bullet
    rtpProtected,                               // character: text the user may change only when allowed
};

// The document's property holding the default character format (a QTextFormat) the writer puts under every run.
inline constexpr char RichDefaultFormatName[] = "richDefaultFormat";

// One tab stop in the rich edit's encoding.
constexpr int EncodeRichTab(int twips, int justify, int filler)
{
    return int((unsigned(filler & 0xF) << 28) | (unsigned(justify & 0xF) << 24) | unsigned(twips & 0xFFFFFF));
}
constexpr int RichTabTwips(int value)
{
    return value & 0xFFFFFF;
}
constexpr int RichTabJustify(int value)
{
    return int((unsigned(value) >> 24) & 0xF);
}
constexpr int RichTabFiller(int value)
{
    return int((unsigned(value) >> 28) & 0xF);
}
// The bar tab, which Qt does not show and the RTF reader does not read.
constexpr int RichTabBar = 4;

// Twips to the document's pixels at a resolution, and back; halves go to even.
double RichTwipsToPixels(int twips, int dpi);

// Replaces the document's content by the RTF document, at the resolution Qt lays the document out for.
void FillTextDocument(QTextDocument& target, const TRTFDocument& source, int dpi);
// Sets the indents and tabs of a block format from twips, both for Qt's layout and the writer.
void SetRichBlockGeometry(QTextBlockFormat& format, int firstIndent, int leftIndent, int rightIndent, int dpi);
void SetRichBlockTabs(QTextBlockFormat& format, const QList<int>& tabs, int dpi);
QList<int> RichBlockTabs(const QTextBlockFormat& format);

// The document as RTF of the subset the reader reads, in the ANSI code page.
QByteArray WriteRTF(const QTextDocument& document);
