// A read RTF document filled into a QTextDocument, and the RTF writer of the same subset.
#include "text/richtext/rtftextdocument.h"

#include "platform/codepage.h"
#include "text/richtext/rtfdocument.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace {

// Converts rich text both ways between a read RTF document and a QTextDocument. FillTextDocument
// turns paragraphs into blocks, bullets into Qt lists and runs into formatted text. Next to the
// rounded pixel values Qt lays out with, it stores the exact twips, tab codes and bullet texts as
// user properties, and the writer takes these, so pixel rounding does not reach the RTF. WriteRTF
// runs a TRTFWriter, which gathers fonts and colours, writes the paragraphs while tracking the
// format in force, and puts the header with the finished tables in front.
const QString richSymbolFont = QStringLiteral("Symbol");
constexpr char16_t richBulletChar = 0x00B7;

// Digits with at most one closing dot or bracket count as a number: "3", "3." and "12)" match,
// "a)" and "(1)" do not. The answer decides between a decimal and a disc list.
bool isNumberBullet(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\d+[.)]?$"));
    return number.match(text).hasMatch();
}

// Sets family, size, weight and the other style attributes explicitly, so a run takes nothing over
// from the text before it. A font index outside the table falls back to the first font, and to
// Arial when the table is empty.
QTextCharFormat charFormatOf(const TRTFDocument& doc, const TRTFRun& run)
{
    QTextCharFormat f;
    const QString name = run.FontIndex >= 0 && size_t(run.FontIndex) < doc.Fonts.size()
                             ? doc.Fonts[size_t(run.FontIndex)].Name
                             : (doc.Fonts.empty() ? QStringLiteral("Arial") : doc.Fonts.front().Name);
    f.setFontFamilies(QStringList{name});
    f.setFontPointSize(run.Size);
    const TARGB color = doc.TextColorAt(run.ColorIndex);
    // Colour 0 in black is the automatic colour.
    if (run.ColorIndex > 0 || color != 0xFF000000u)
        f.setForeground(QColor::fromRgba(color));
    // Index 0 means no highlight. The background then stays unset, which the writer turns back
    // into index 0.
    if (run.HighlightIndex > 0)
        f.setBackground(QColor::fromRgba(doc.HighlightColorAt(run.HighlightIndex)));
    f.setFontWeight(run.Style & rsBold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.Style & rsItalic);
    f.setFontStrikeOut(run.Style & rsStrikeOut);
    // The solid underline wins when both underline bits are set, just as superscript wins over
    // subscript below.
    if (run.Style & rsUnderline)
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    else if (run.Style & rsDottedUnderline)
        f.setUnderlineStyle(QTextCharFormat::DotLine);
    else
        f.setUnderlineStyle(QTextCharFormat::NoUnderline);
    f.setVerticalAlignment(run.Style & rsSuperscript ? QTextCharFormat::AlignSuperScript
                           : run.Style & rsSubscript ? QTextCharFormat::AlignSubScript
                                                     : QTextCharFormat::AlignNormal);
    return f;
}

// The format made here belongs to no list yet, so its text indent is the full first-line indent.
// FillTextDocument sets the geometry again once a bullet paragraph has joined its list.
QTextBlockFormat blockFormatOf(const TRTFParagraph& p, int dpi)
{
    QTextBlockFormat f;
    switch (p.Alignment) {
    case rpaRight: f.setAlignment(Qt::AlignRight); break;
    case rpaCenter: f.setAlignment(Qt::AlignHCenter); break;
    case rpaJustify: f.setAlignment(Qt::AlignJustify); break;
    default: f.setAlignment(Qt::AlignLeft); break;
    }
    SetRichBlockGeometry(f, p.FirstIndent, p.LeftIndent, p.RightIndent, dpi);
    QList<int> tabs;
    for (const TRTFTab& t : p.Tabs)
        tabs << EncodeRichTab(t.Position, t.Alignment, t.Leader);
    SetRichBlockTabs(f, tabs, dpi);
    return f;
}

} // namespace

// An inch has 1440 twips: 720 twips at 96 dpi give 48 pixels. At 72 dpi, 30 twips are 1.5 and give
// 2, and 50 twips are 2.5 and give 2 as well.
double RichTwipsToPixels(int twips, int dpi)
{
    return std::nearbyint(double(twips) * dpi / 1440.0);
}

// Keeps the twips as properties for the writer and gives Qt the pixels. The result depends on list
// membership, so call it again when a block enters or leaves a list. With a first indent of -360
// and a left indent of 360 at 96 dpi, a plain paragraph gets text indent -24 and left margin 24, a
// list item text indent 0 and the same margin.
void SetRichBlockGeometry(QTextBlockFormat& format, int firstIndent, int leftIndent, int rightIndent, int dpi)
{
    format.setProperty(rtpFirstIndent, firstIndent);
    format.setProperty(rtpLeftIndent, leftIndent);
    format.setProperty(rtpRightIndent, rightIndent);
    // A list item's first line starts with its bullet, which Qt puts in front of the text: the text keeps to the
    // left indent, the bullet stands at the first-line indent.
    format.setTextIndent(format.objectIndex() >= 0 ? 0 : RichTwipsToPixels(firstIndent, dpi));
    format.setLeftMargin(RichTwipsToPixels(leftIndent, dpi));
    format.setRightMargin(RichTwipsToPixels(rightIndent, dpi));
}

// Splits the encoded tabs in two: the property keeps every code with its leader and bar tabs,
// while Qt gets just position and alignment of the kinds it can lay out. Both lists replace what
// the format held before.
void SetRichBlockTabs(QTextBlockFormat& format, const QList<int>& tabs, int dpi)
{
    QList<QVariant> stored;
    QList<QTextOption::Tab> shown;
    for (int t : tabs) {
        stored << t;
        const qreal x = RichTwipsToPixels(RichTabTwips(t), dpi);
        switch (RichTabJustify(t)) {
        case 0: shown << QTextOption::Tab(x, QTextOption::LeftTab); break;
        case 1: shown << QTextOption::Tab(x, QTextOption::CenterTab); break;
        case 2: shown << QTextOption::Tab(x, QTextOption::RightTab); break;
        // The decimal tab lines numbers up at the comma, not at a point.
        case 3: shown << QTextOption::Tab(x, QTextOption::DelimiterTab, QLatin1Char(',')); break;
        default: break; // a bar tab is no stop
        }
    }
    format.setProperty(rtpTabStops, stored);
    format.setTabPositions(shown);
}

// A format without the property yields an invalid variant, whose list is empty, so blocks that
// never had tabs need no check by the caller.
QList<int> RichBlockTabs(const QTextBlockFormat& format)
{
    QList<int> tabs;
    for (const QVariant& v : format.property(rtpTabStops).toList())
        tabs << v.toInt();
    return tabs;
}

// Each paragraph needs at least one run, since the first run also formats the block itself. With
// no paragraphs the target ends up as one empty block.
void FillTextDocument(QTextDocument& target, const TRTFDocument& source, int dpi)
{
    target.clear();
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    // The list that the next bullet paragraph may join; null after a paragraph without a bullet,
    // so numbering starts anew behind plain text.
    QTextList* list = nullptr;
    bool listIsNumbers = false;
    // Rich-edit text ends with a paragraph mark: what follows it is no line of its own, as in the drawing. The
    // caret would otherwise find a second, empty line below an empty field's only one.
    size_t count = source.Paragraphs.size();
    // A lone empty paragraph is kept, so that its format still reaches the document's only block.
    if (count > 1 && !source.Paragraphs.back().HasContent())
        --count;
    for (size_t i = 0; i < count; ++i) {
        const TRTFParagraph& p = source.Paragraphs[i];
        const QTextBlockFormat blockFormat = blockFormatOf(p, dpi);
        // The first run's format becomes the block's character format even if that run has no
        // text: an empty line thus keeps its font and height.
        const QTextCharFormat first = charFormatOf(source, p.Runs.front());
        // A cleared document still has one block. The first paragraph formats it; inserting a
        // block here would leave an empty line on top.
        if (i == 0) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(first);
        } else {
            cursor.insertBlock(blockFormat, first);
        }
        if (!p.BulletText.isEmpty()) {
            // Following bullet paragraphs of one kind make one list.
            const bool numbers = isNumberBullet(p.BulletText);
            // "1." and "2." in a row share one decimal list; a disc bullet right after them starts
            // a second list.
            if (list && numbers == listIsNumbers) {
                list->add(cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(numbers ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
                // Qt would add its own indent step for the list on top of the left margin; 0
                // leaves the position to the margin alone.
                lf.setIndent(0);
                list = cursor.createList(lf);
                listIsNumbers = numbers;
            }
            // Fetched again because joining the list has put the list's object index into the
            // block's format. The geometry call needs that index to choose text indent 0, and
            // setting the earlier blockFormat instead would take the block out of its list.
            QTextBlockFormat bullet = cursor.blockFormat();
            SetRichBlockGeometry(bullet, p.FirstIndent, p.LeftIndent, p.RightIndent, dpi);
            bullet.setProperty(rtpBulletText, p.BulletText);
            const int font = p.BulletFontIndex;
            bullet.setProperty(rtpBulletFont, font >= 0 && size_t(font) < source.Fonts.size()
                                                  ? source.Fonts[size_t(font)].Name
                                                  : QStringLiteral("Arial"));
            cursor.setBlockFormat(bullet);
        } else {
            list = nullptr;
        }
        for (const TRTFRun& run : p.Runs) {
            if (run.Text.isEmpty())
                continue;
            QString text = run.Text;
            // insertText starts a new block at a newline. The line separator breaks the line
            // within the block, and writeText turns it into \line again.
            text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
            cursor.insertText(text, charFormatOf(source, run));
        }
    }
    cursor.endEditBlock();
}

namespace {

// The state the reader keeps between control words; the writer writes only what changes.
struct TRTFWriteState {
    // The starting values are those RTF assumes before any control word: font 0, 24 half points,
    // automatic colour, plain style. A first run that matches them gets no format words.
    int Font = 0;
    int Size = 24; // half points
    int Color = 0;
    int Highlight = 0;
    uint8_t Style = 0;
};

// Serves for one Write call, because output, tables and state are not reset. The document is held
// by reference and must outlive the writer.
class TRTFWriter {
public:
    explicit TRTFWriter(const QTextDocument& document)
        : FDocument(document), FDefault(document.property(RichDefaultFormatName).value<QTextFormat>().toCharFormat())
    {
    }
    QByteArray Write();

private:
    // A run's format over the document's default format.
    QTextCharFormat effective(const QTextCharFormat& f) const
    {
        // Merging needs formats of one type: an unset default is none.
        QTextCharFormat merged;
        if (FDefault.isCharFormat())
            merged.merge(FDefault);
        // The run goes in last and wins: a default of 11 points under a run that sets just bold
        // gives 11 points bold.
        merged.merge(f);
        return merged;
    }
    QString familyOf(const QTextCharFormat& f) const;
    int sizeOf(const QTextCharFormat& f) const;
    uint8_t styleOf(const QTextCharFormat& f) const;
    int fontIndex(const QString& name, int charset);
    int colorIndex(const QColor& color);
    void collectTables();
    void writeParagraph(const QTextBlock& block);
    void writeBullet(const QTextBlock& block);
    void writeFormat(const QTextCharFormat& f);
    void writeText(const QString& text);
    void word(const char* w, int n);
    void word(const char* w);

    const QTextDocument& FDocument;
    const QTextCharFormat FDefault;
    // Name and character set; the position in the list is the number after \f.
    QList<QPair<QString, int>> FFonts;
    // Position 0 here is colour 1 in the RTF, as entry 0 of the colour table is the automatic
    // colour.
    QList<QRgb> FColors;
    QByteArray FOut;
    TRTFWriteState FState;
    // Set after a control word that nothing has ended yet. Text that follows must put a space
    // first, or \b and "ar" would run together as \bar.
    bool FNeedDelimiter = false;
};

QString TRTFWriter::familyOf(const QTextCharFormat& f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        return families.front();
    return FDocument.defaultFont().family();
}

// Half points, so 10.5 points give 21. A default font set in pixels reports a point size of -1,
// and then 12 points, that is 24, are used.
int TRTFWriter::sizeOf(const QTextCharFormat& f) const
{
    double points = f.fontPointSize();
    if (points <= 0)
        points = FDocument.defaultFont().pointSizeF();
    if (points <= 0)
        points = 12;
    return int(std::nearbyint(points * 2));
}

// Weights above Medium count as bold. Underlines that are neither dotted nor absent, such as waves
// or dashes, become the plain one, and at most one underline bit and one script bit are set.
uint8_t TRTFWriter::styleOf(const QTextCharFormat& f) const
{
    uint8_t style = 0;
    if (f.fontWeight() > QFont::Medium)
        style |= rsBold;
    if (f.fontItalic())
        style |= rsItalic;
    if (f.fontStrikeOut())
        style |= rsStrikeOut;
    if (f.underlineStyle() == QTextCharFormat::DotLine)
        style |= rsDottedUnderline;
    else if (f.underlineStyle() != QTextCharFormat::NoUnderline || f.fontUnderline())
        style |= rsUnderline;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        style |= rsSuperscript;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        style |= rsSubscript;
    return style;
}

// Looks up by name alone, so the character set given at a font's first use stays. An unknown font
// is appended, also while the body is being written, which works because Write puts out the font
// table afterwards.
int TRTFWriter::fontIndex(const QString& name, int charset)
{
    for (qsizetype i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].first == name)
            return int(i);
    FFonts.append({name, charset});
    return int(FFonts.size() - 1);
}

// Returns a number from 1 up; 0 is left for the automatic colour. rgb() drops the transparency, so
// colours that differ in alpha alone share an entry.
int TRTFWriter::colorIndex(const QColor& color)
{
    const QRgb rgb = color.rgb();
    const qsizetype at = FColors.indexOf(rgb);
    if (at >= 0)
        return int(at) + 1;
    FColors.append(rgb);
    return int(FColors.size());
}

// Fonts and colours in the order of their first use, so that equal documents give equal bytes.
void TRTFWriter::collectTables()
{
    for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
        if (block.textList()) {
            // The Symbol font for a bullet without a stored font must be entered here with
            // character set 2: writeBullet asks for it later with 0, and fontIndex keeps the first
            // entry.
            const QString bulletFont = block.blockFormat().property(rtpBulletFont).toString();
            if (block.textList()->format().style() == QTextListFormat::ListDisc)
                fontIndex(bulletFont.isEmpty() ? richSymbolFont : bulletFont, bulletFont.isEmpty() ? 2 : 0);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = effective(it.fragment().charFormat());
            fontIndex(familyOf(f), f.intProperty(rtpCharset));
            // The same test as in writeFormat, so that the table holds the colours the runs will
            // ask for.
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                colorIndex(f.foreground().color());
            if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
                colorIndex(f.background().color());
        }
    }
}

// The delimiter matters after a number too: without it, \fs24 before the text "5" would read as
// \fs245.
void TRTFWriter::word(const char* w, int n)
{
    FOut += '\\';
    FOut += w;
    FOut += QByteArray::number(n);
    FNeedDelimiter = true;
}

void TRTFWriter::word(const char* w)
{
    FOut += '\\';
    FOut += w;
    FNeedDelimiter = true;
}

// Writes the difference between the run and the state the reader has reached, then takes the run's
// format as the new state. After \pard, a bold run of 10 points in font 0 following plain text of
// 12 points in that font gives \fs20\b.
void TRTFWriter::writeFormat(const QTextCharFormat& f)
{
    const int font = fontIndex(familyOf(f), f.intProperty(rtpCharset));
    const int size = sizeOf(f);
    const bool hasColor = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush;
    const int color = hasColor ? colorIndex(f.foreground().color()) : 0;
    const bool hasBack = f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush;
    const int highlight = hasBack ? colorIndex(f.background().color()) : 0;
    const uint8_t style = styleOf(f);
    if (font != FState.Font)
        word("f", font);
    if (size != FState.Size)
        word("fs", size);
    if (color != FState.Color)
        word("cf", color);
    if (highlight != FState.Highlight)
        word("highlight", highlight);
    // Has a bit for each attribute that differs, whether it is switched on or off.
    const uint8_t changed = style ^ FState.Style;
    if (changed & rsBold)
        style& rsBold ? word("b") : word("b", 0);
    if (changed & rsItalic)
        style& rsItalic ? word("i") : word("i", 0);
    if (changed & (rsUnderline | rsDottedUnderline))
        style& rsUnderline ? word("ul") : style& rsDottedUnderline ? word("uld") : word("ulnone");
    if (changed & rsStrikeOut)
        style& rsStrikeOut ? word("strike") : word("strike", 0);
    if (changed & (rsSuperscript | rsSubscript))
        style& rsSuperscript ? word("super") : style& rsSubscript ? word("sub") : word("nosupersub");
    FState = TRTFWriteState{font, size, color, highlight, style};
}

void TRTFWriter::writeText(const QString& text)
{
    // Goes by UTF-16 units, so a character outside the basic plane is written as its two surrogate
    // halves. Control characters other than the tab are dropped.
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // These become control words themselves, whose backslash ends a word before them, so they
        // come ahead of the delimiter check.
        if (c == u'\t' || c == QChar::LineSeparator) {
            word(c == u'\t' ? "tab" : "line");
            continue;
        }
        // The reader swallows this one space as the end of the control word; a space that belongs
        // to the text still follows as its own character.
        if (FNeedDelimiter) {
            FOut += ' ';
            FNeedDelimiter = false;
        }
        if (c == u'\\' || c == u'{' || c == u'}') {
            FOut += '\\';
            FOut += char(c);
        } else if (c >= 0x20 && c < 0x80) {
            FOut += char(c);
        } else if (c >= 0x20 && codepage::isAnsiRepresentable(QString(ch))) {
            // A backslash, an apostrophe and two hex digits, such as \'e4 for the byte 0xE4.
            FOut += "\\'" + codepage::toAnsi(QString(ch)).toHex();
        } else if (c >= 0x20) {
            // A 16-bit signed number and one replacement for readers without Unicode.
            FOut += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
        }
    }
}

// Needs a block that is in a list. The bullet goes out twice: as ready text in \pntext for readers
// that do not know \pn, and as a description in the \pn group for those that do.
void TRTFWriter::writeBullet(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    const QTextBlockFormat bf = block.blockFormat();
    const bool numbers = list->format().style() != QTextListFormat::ListDisc;
    QString text = bf.property(rtpBulletText).toString();
    QString font = bf.property(rtpBulletFont).toString();
    if (numbers) {
        // Numbers come from the item's place in the list and not from the stored text, so they
        // stay right after items are added or removed. The third item, itemNumber 2, gives "3.".
        text = QString::number(list->itemNumber(block) + 1) + QLatin1Char('.');
        font = familyOf(block.charFormat());
    } else if (text.isEmpty()) {
        text = QString(QChar(richBulletChar));
        font = richSymbolFont;
    }
    const int fontIdx = fontIndex(font.isEmpty() ? richSymbolFont : font, 0);
    FOut += "{\\pntext";
    // Written directly and not through writeFormat: the font ends with the group's brace, so
    // FState must not take it over.
    word("f", fontIdx);
    writeText(text);
    word("tab");
    FOut += "}{\\*\\pn";
    word(numbers ? "pnlvlbody" : "pnlvlblt");
    word("pnf", fontIdx);
    word("pnindent", 0);
    if (numbers) {
        word("pnstart", 1);
        word("pndec");
        FOut += "{\\pntxta.}";
    } else {
        FOut += "{\\pntxtb";
        FNeedDelimiter = false;
        writeText(text);
        FOut += '}';
    }
    FOut += '}';
    // The brace has ended the last word; a space now would show up as text before the paragraph's
    // own.
    FNeedDelimiter = false;
}

// Every paragraph ends with its mark, the last one too, as rich-edit text does: readers take what follows the
// last mark for no line.
void TRTFWriter::writeParagraph(const QTextBlock& block)
{
    const QTextBlockFormat bf = block.blockFormat();
    word("pard");
    FState.Style = 0; // the reader clears the character style with \pard
    // Left alignment gets no word, as \pard has just reset the paragraph to it. For the same
    // reason indents of 0 are left out below.
    if (bf.alignment() & Qt::AlignRight)
        word("qr");
    else if (bf.alignment() & Qt::AlignHCenter)
        word("qc");
    else if (bf.alignment() & Qt::AlignJustify)
        word("qj");
    // Indents come from the stored twips alone. Margins set just through Qt are not written, so
    // changes must go through SetRichBlockGeometry.
    if (const int fi = bf.intProperty(rtpFirstIndent))
        word("fi", fi);
    if (const int li = bf.intProperty(rtpLeftIndent))
        word("li", li);
    if (const int ri = bf.intProperty(rtpRightIndent))
        word("ri", ri);
    for (int t : RichBlockTabs(bf)) {
        const int justify = RichTabJustify(t);
        if (justify == RichTabBar)
            continue;
        // Entry 0 is null because a left tab and a missing leader are RTF's defaults and need no
        // word.
        static const char* const justifyWords[] = {nullptr, "tqc", "tqr", "tqdec"};
        static const char* const leaderWords[] = {nullptr, "tldot", "tlhyph", "tlul", "tlth", "tleq"};
        if (justify > 0 && justify < 4)
            word(justifyWords[justify]);
        if (const int filler = RichTabFiller(t); filler > 0 && filler < 6)
            word(leaderWords[filler]);
        // Kind and leader apply to the next \tx, so the position has to come last: a right tab
        // with dots at 4320 twips gives \tqr\tldot\tx4320.
        word("tx", RichTabTwips(t));
    }
    if (block.textList())
        writeBullet(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        writeFormat(effective(fragment.charFormat()));
        writeText(fragment.text());
    }
    word("par");
    FOut += "\r\n";
    // The line break, which RTF readers skip, has already ended \par.
    FNeedDelimiter = false;
}

QByteArray TRTFWriter::Write()
{
    // Must run before the paragraphs are written, or numbers would follow the order in which
    // writeBullet and writeFormat ask for them.
    collectTables();
    QByteArray body;
    FOut.swap(body);
    // The body is built before the header because it can still add fonts, such as that of a number
    // whose block has no text in it.
    for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next())
        writeParagraph(block);
    FOut.swap(body);

    FOut = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl";
    for (qsizetype i = 0; i < FFonts.size(); ++i) {
        FOut += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(FFonts[i].second) + ' ';
        // The space in the literal above already ends \fcharset; another one would become part of
        // the font name.
        FNeedDelimiter = false;
        writeText(FFonts[i].first);
        FOut += ";}";
    }
    FOut += "}\r\n";
    if (!FColors.isEmpty()) {
        // The lone semicolon is the empty entry 0, the automatic colour, which shifts the
        // collected colours to 1 and up.
        FOut += "{\\colortbl ;";
        for (QRgb c : FColors)
            FOut += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
                    + QByteArray::number(qBlue(c)) + ';';
        FOut += "}\r\n";
    }
    FOut += "\\viewkind4\\uc1";
    FOut += body;
    FOut += "}\r\n";
    return FOut;
}

} // namespace

QByteArray WriteRTF(const QTextDocument& document)
{
    return TRTFWriter(document).Write();
}
