// The rich edit's character and paragraph attributes over Qt's formats: cached reads with mixed values, writes.
#include "platform/colors.h"
#include "text/richtext/myrichedit.h"
#include "text/richtext/rtftextdocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace {

// Qt stores a list of families, and the first one stands for the face here. A format with no
// family set gives an empty list, and so an empty name.
QString familyOfFormat(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

// A colour counts as absent both when the property was never set and when it holds a NoBrush
// brush. The second form is how SetColor and SetBkColor take a colour away, so a plain hasProperty
// test would report a colour where there is none.
bool hasBrush(const QTextCharFormat& f, int property)
{
    return f.hasProperty(property) && f.brushProperty(property).style() != Qt::NoBrush;
}

TREFontStyles stylesOfFormat(const QTextCharFormat& f)
{
    TREFontStyles s;
    // Any weight above Medium reads as bold, so DemiBold counts although SetStyle itself writes
    // only Bold or Normal.
    if (f.fontWeight() > QFont::Medium)
        s |= rfsBold;
    if (f.fontItalic())
        s |= rfsItalic;
    if (f.fontStrikeOut())
        s |= rfsStrikeOut;
    // Other underline styles, such as a wavy line, set neither flag.
    if (f.underlineStyle() == QTextCharFormat::SingleUnderline)
        s |= rfsUnderline;
    else if (f.underlineStyle() == QTextCharFormat::DotLine)
        s |= rfsDotted;
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s |= rfsSubScript;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s |= rfsSuperScript;
    return s;
}

// The attributes in which two formats differ.
TConsistentAttributes2 differences(const QTextCharFormat& a, const QTextCharFormat& b)
{
    TConsistentAttributes2 d;
    if ((a.fontWeight() > QFont::Medium) != (b.fontWeight() > QFont::Medium))
        d |= isBold;
    if (a.fontItalic() != b.fontItalic())
        d |= isItalic;
    if (a.fontStrikeOut() != b.fontStrikeOut())
        d |= isStrikeOut;
    // The raw underline styles are compared, so dotted against single counts as mixed. There is no
    // separate mask flag for dotted.
    if (a.underlineStyle() != b.underlineStyle())
        d |= isUnderline;
    // Subscript and superscript are judged apart: subscript against normal text clears only
    // isSubScript, while subscript against superscript clears both.
    if ((a.verticalAlignment() == QTextCharFormat::AlignSubScript)
        != (b.verticalAlignment() == QTextCharFormat::AlignSubScript))
        d |= isSubScript;
    if ((a.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        != (b.verticalAlignment() == QTextCharFormat::AlignSuperScript))
        d |= isSuperScript;
    if (familyOfFormat(a) != familyOfFormat(b))
        d |= isFace;
    // Exact point sizes are compared, so 10 and 10.5 are mixed although Size() gives 10 for both.
    if (a.fontPointSize() != b.fontPointSize())
        d |= isSize;
    // The colours are compared only once both formats are known to have a brush. When the first
    // test finds no difference, checking a alone is enough to know that b has one too.
    if (hasBrush(a, QTextFormat::ForegroundBrush) != hasBrush(b, QTextFormat::ForegroundBrush)
        || (hasBrush(a, QTextFormat::ForegroundBrush) && a.foreground().color() != b.foreground().color()))
        d |= isColor;
    if (hasBrush(a, QTextFormat::BackgroundBrush) != hasBrush(b, QTextFormat::BackgroundBrush)
        || (hasBrush(a, QTextFormat::BackgroundBrush) && a.background().color() != b.background().color()))
        d |= isBackColor;
    if (a.boolProperty(rtpProtected) != b.boolProperty(rtpProtected))
        d |= isProtected;
    return d;
}

// The eleven flags from 0x001 to 0x400 add up to 0x7FF. A new flag in the enum has to be added
// here as well, or it would never be reported as consistent.
constexpr TConsistentAttributes2 allCharAttributes = TConsistentAttributes2(0x7FF);

} // namespace

// Refills FFormat and FMask, from which the getters answer. The mask starts full and can only lose
// flags as further fragments are compared with the first one.
void TTextAttributes2::GetAttributes()
{
    if (FType == atDefaultText) {
        FFormat = FRichEdit->DefaultCharFormat();
        FMask = {};
        return;
    }
    const QTextCursor cursor = FRichEdit->textCursor();
    FMask = allCharAttributes;
    // Without a selection there is nothing to be mixed, so the mask stays full and the format is
    // the one at the caret.
    if (!cursor.hasSelection()) {
        FFormat = cursor.charFormat();
        return;
    }
    // The fragments of the selection decide which attributes are mixed.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument* doc = FRichEdit->document();
    bool first = true;
    // A block that starts exactly at the selection's end holds no selected character and ends the
    // loop.
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments that merely touch the selection are skipped. For a selection of 5 to 10, a
            // fragment covering 0 to 5 is out (0 + 5 <= 5), and so is one starting at 10.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            if (first) {
                FFormat = fragment.charFormat();
                first = false;
            } else {
                // Each fragment is compared with the first one, not with its neighbour, because
                // FFormat is what the getters return.
                FMask &= ~differences(FFormat, fragment.charFormat());
            }
        }
    // No fragment was met, as when the selection spans only empty paragraphs. The caret's format
    // is used and the mask stays full.
    if (first)
        FFormat = cursor.charFormat();
}

// Both paths merge, so only the properties set in Format change and each character keeps the rest.
// That is why the setters start from an empty format and fill in just their own property.
void TTextAttributes2::apply(const QTextCharFormat& Format)
{
    if (FType == atDefaultText)
        FRichEdit->MergeDefaultCharFormat(Format);
    else
        FRichEdit->mergeCurrentCharFormat(Format);
}

QString TTextAttributes2::Name() const
{
    return familyOfFormat(FFormat);
}

// The name is cut to 31 characters, and the character set is overwritten along with the face. A
// caller who wants another character set must call SetCharset afterwards.
void TTextAttributes2::SetName(const QString& Value)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{Value.left(31)});
    // The symbol character set, as the rich edit marks a face set by name.
    f.setProperty(rtpCharset, RichSymbolCharset);
    apply(f);
}

// Fractions are dropped, so 10.5 points read as 10; a format without a point size gives 0.
int TTextAttributes2::Size() const
{
    return int(FFormat.fontPointSize());
}

void TTextAttributes2::SetSize(int Value)
{
    QTextCharFormat f;
    f.setFontPointSize(Value);
    apply(f);
}

// Points to pixels at the control's resolution, rounded to the nearest: 10 points at 96 dpi are
// 13.33, so 13.
int TTextAttributes2::Height() const
{
    return int(std::nearbyint(double(Size()) * FRichEdit->ScreenLogPixels() / 72.0));
}

void TTextAttributes2::SetHeight(int Value)
{
    // Multiplying before the integer division keeps the precision: 16 * 72 / 96 is 12, whereas 72
    // / 96 on its own would be 0.
    SetSize(Value * 72 / FRichEdit->ScreenLogPixels());
}

TColor TTextAttributes2::Color() const
{
    if (!hasBrush(FFormat, QTextFormat::ForegroundBrush))
        return clWindowText;
    return ARGBToColor(FFormat.foreground().color().rgba());
}

void TTextAttributes2::SetColor(TColor Value)
{
    QTextCharFormat f;
    // A merge cannot remove a property, so the default colour is written as an explicit NoBrush,
    // which Color() reads back as clWindowText.
    if (Value == clWindowText)
        f.setForeground(QBrush(Qt::NoBrush));
    else
        f.setForeground(ColorToQColor(Value));
    apply(f);
}

TColor TTextAttributes2::BkColor() const
{
    if (!hasBrush(FFormat, QTextFormat::BackgroundBrush))
        return RichNoBackColor;
    return ARGBToColor(FFormat.background().color().rgba());
}

void TTextAttributes2::SetBkColor(TColor Value)
{
    QTextCharFormat f;
    // As with the text colour, an explicit NoBrush overrides an existing background in the merge,
    // where an unset property would leave it standing.
    if (Value == RichNoBackColor)
        f.setBackground(QBrush(Qt::NoBrush));
    else
        f.setBackground(ColorToQColor(Value));
    apply(f);
}

int TTextAttributes2::Charset() const
{
    // Reads as 0 when no character set was stored.
    return FFormat.intProperty(rtpCharset);
}

void TTextAttributes2::SetCharset(int Value)
{
    QTextCharFormat f;
    f.setProperty(rtpCharset, Value);
    apply(f);
}

TREFontStyles TTextAttributes2::Style() const
{
    return stylesOfFormat(FFormat);
}

// The mask 0x7F covers all seven styles, so those missing from Value are switched off.
void TTextAttributes2::SetStyle(TREFontStyles Value)
{
    SetStyle(Value, TREFontStyles(0x7F));
}

void TTextAttributes2::SetStyle(TREFontStyles Value, TREFontStyles Mask)
{
    QTextCharFormat f;
    if (Mask & rfsBold)
        f.setFontWeight(Value & rfsBold ? QFont::Bold : QFont::Normal);
    if (Mask & rfsItalic)
        f.setFontItalic(Value & rfsItalic);
    if (Mask & rfsStrikeOut)
        f.setFontStrikeOut(Value & rfsStrikeOut);
    // Single wins over dotted when both are asked for.
    if (Mask & (TREFontStyles(rfsUnderline) | rfsDotted))
        f.setUnderlineStyle(Value & rfsUnderline ? QTextCharFormat::SingleUnderline
                            : Value & rfsDotted  ? QTextCharFormat::DotLine
                                                 : QTextCharFormat::NoUnderline);
    // Both positions share the vertical alignment in the same way, and subscript wins when both
    // are asked for.
    if (Mask & (TREFontStyles(rfsSubScript) | rfsSuperScript))
        f.setVerticalAlignment(Value & rfsSubScript     ? QTextCharFormat::AlignSubScript
                               : Value & rfsSuperScript ? QTextCharFormat::AlignSuperScript
                                                        : QTextCharFormat::AlignNormal);
    apply(f);
}

bool TTextAttributes2::Protected() const
{
    return FFormat.boolProperty(rtpProtected);
}

void TTextAttributes2::SetProtected(bool Value)
{
    QTextCharFormat f;
    // False is stored explicitly, since leaving the property out of the merge would keep existing
    // protection.
    f.setProperty(rtpProtected, Value);
    apply(f);
}

TConsistentAttributes2 TTextAttributes2::ConsistentAttributes() const
{
    return FType == atDefaultText ? TConsistentAttributes2() : FMask;
}

// Copies from Source's cached values, so Source should have been refreshed first. Background and
// protection of the target stay as they are.
void TTextAttributes2::Assign(const TTextAttributes2& Source)
{
    SetColor(Source.Color());
    SetName(Source.Name());
    // Must follow SetName, which sets the symbol character set and would otherwise overwrite the
    // copied one.
    SetCharset(Source.Charset());
    SetStyle(Source.Style());
    SetSize(Source.Size());
}

// Paragraphs.

namespace {

TParaAlignment alignmentOf(const QTextBlockFormat& f)
{
    if (f.alignment() & Qt::AlignRight)
        return paaRight;
    if (f.alignment() & Qt::AlignHCenter)
        return paaCenter;
    if (f.alignment() & Qt::AlignJustify)
        return paaJustify;
    return paaLeft;
}

TNumbStyle numberingOf(const QTextBlock& block)
{
    if (!block.textList())
        return nusNone;
    // Every list style other than the disc reads as numbers.
    return block.textList()->format().style() == QTextListFormat::ListDisc ? nusBullet : nusNumbers;
}

// Converts RTF indents, where the first line is relative to the left indent, to a start indent and
// an offset of the other lines. A left indent of 720 with a first indent of -360 gives StartIndent
// 360 and Offset 360; setIndents does the reverse.
TParaAttributes2::TParaFormat formatOfBlock(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    TParaAttributes2::TParaFormat p;
    p.Alignment = alignmentOf(f);
    const int fi = f.intProperty(rtpFirstIndent);
    p.StartIndent = f.intProperty(rtpLeftIndent) + fi;
    p.Offset = -fi;
    p.RightIndent = f.intProperty(rtpRightIndent);
    p.Numbering = numberingOf(block);
    p.Tabs = RichBlockTabs(f);
    return p;
}

// The blocks the selection touches, each changed by the function, as one undo step.
void changeSelectedBlocks(TMyRichEdit* edit, const std::function<void(QTextBlockFormat&)>& change)
{
    const QTextCursor selection = edit->textCursor();
    QTextDocument* doc = edit->document();
    QTextBlock block = doc->findBlock(selection.selectionStart());
    // The paragraph holding the selection's end is included even if the selection stops at its
    // very start. Without a selection, both ends lie in the caret's paragraph.
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    // A cursor of its own does the writing, so the user's selection is not moved.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (; block.isValid(); block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        change(f);
        cursor.setPosition(block.position());
        // This replaces the block's format as a whole, which is why f starts as a copy of the
        // existing one.
        cursor.setBlockFormat(f);
        // Tested after the change, so that the last paragraph, or the only one, is changed too.
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}

// Start indent and offset (twips) of a block into its RTF indents.
void setIndents(QTextBlockFormat& f, int startIndent, int offset, int dpi)
{
    // For a start of 360 and an offset of 360 this passes a first indent of -360 and a left indent
    // of 720. The geometry is set as a unit, so the right indent is handed back unchanged.
    SetRichBlockGeometry(f, -offset, startIndent + offset, f.intProperty(rtpRightIndent), dpi);
}

} // namespace

// Values come from the first paragraph of the selection, and each later paragraph that differs
// clears its flag in the mask. Here isFirstIndent stands for StartIndent and isLeftIndent for
// Offset.
void TParaAttributes2::GetAttributes()
{
    const QTextCursor selection = FRichEdit->textCursor();
    const QTextDocument* doc = FRichEdit->document();
    QTextBlock block = doc->findBlock(selection.selectionStart());
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    FFormat = formatOfBlock(block);
    // 0x3F is all six flags, which is the final answer when only one paragraph is touched.
    FFormat.Mask = TSameParaAttributes(0x3F);
    for (block = block.next(); block.isValid() && block.position() <= last.position(); block = block.next()) {
        const TParaFormat other = formatOfBlock(block);
        if (other.Alignment != FFormat.Alignment)
            FFormat.Mask &= ~TSameParaAttributes(isAlignment);
        if (other.StartIndent != FFormat.StartIndent)
            FFormat.Mask &= ~TSameParaAttributes(isFirstIndent);
        if (other.Offset != FFormat.Offset)
            FFormat.Mask &= ~TSameParaAttributes(isLeftIndent);
        if (other.RightIndent != FFormat.RightIndent)
            FFormat.Mask &= ~TSameParaAttributes(isRightIndent);
        if (other.Numbering != FFormat.Numbering)
            FFormat.Mask &= ~TSameParaAttributes(isNumbering);
        if (other.Tabs != FFormat.Tabs)
            FFormat.Mask &= ~TSameParaAttributes(isTabs);
    }
}

TParaAlignment TParaAttributes2::Alignment() const
{
    return FFormat.Alignment;
}

void TParaAttributes2::SetAlignment(TParaAlignment Value)
{
    // Indexed by the enum's value, so the order must match TParaAlignment.
    static const Qt::Alignment qtAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    changeSelectedBlocks(FRichEdit, [&](QTextBlockFormat& f) { f.setAlignment(qtAlignments[Value]); });
}

int TParaAttributes2::FirstIndent() const
{
    return FRichEdit->TwipsToUnits(FFormat.StartIndent);
}

// Each paragraph keeps its own offset, so its other lines move along with the first. With left 720
// and first -360, a new start of 0 gives left 360 and first -360.
void TParaAttributes2::SetFirstIndent(int Value)
{
    const int twips = FRichEdit->UnitsToTwips(Value);
    const int dpi = FRichEdit->ScreenLogPixels();
    changeSelectedBlocks(FRichEdit,
                         [&](QTextBlockFormat& f) { setIndents(f, twips, -f.intProperty(rtpFirstIndent), dpi); });
}

int TParaAttributes2::LeftIndent() const
{
    return FRichEdit->TwipsToUnits(FFormat.Offset);
}

void TParaAttributes2::SetLeftIndent(int Value)
{
    const int twips = FRichEdit->UnitsToTwips(Value);
    const int dpi = FRichEdit->ScreenLogPixels();
    changeSelectedBlocks(FRichEdit, [&](QTextBlockFormat& f) {
        // The start is read from each paragraph, so the first lines stay where they are and only
        // the other lines move.
        const int start = f.intProperty(rtpLeftIndent) + f.intProperty(rtpFirstIndent);
        setIndents(f, start, twips, dpi);
    });
}

int TParaAttributes2::RightIndent() const
{
    return FRichEdit->TwipsToUnits(FFormat.RightIndent);
}

void TParaAttributes2::SetRightIndent(int Value)
{
    const int twips = FRichEdit->UnitsToTwips(Value);
    const int dpi = FRichEdit->ScreenLogPixels();
    changeSelectedBlocks(FRichEdit, [&](QTextBlockFormat& f) {
        SetRichBlockGeometry(f, f.intProperty(rtpFirstIndent), f.intProperty(rtpLeftIndent), twips, dpi);
    });
}

TNumbStyle TParaAttributes2::Numbering() const
{
    return FFormat.Numbering;
}

// Works in order: the offset, then list membership, then the geometry again, and finally the
// notification.
void TParaAttributes2::SetNumbering(TNumbStyle Value)
{
    if (Value == nusNone) {
        SetLeftIndent(0);
    } else {
        // LeftIndent() reads the cache, which has to be current before it is compared.
        GetAttributes();
        // The text needs at least 360 twips, a quarter of an inch, beside the marker. The test
        // looks at the first paragraph's offset, but raising it applies to the whole selection.
        if (LeftIndent() < FRichEdit->TwipsToUnits(360))
            SetLeftIndent(FRichEdit->TwipsToUnits(360));
    }
    QTextCursor cursor = FRichEdit->textCursor();
    cursor.beginEditBlock();
    if (Value == nusNone) {
        const QTextDocument* doc = FRichEdit->document();
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            if (QTextList* list = block.textList())
                list->remove(block);
            if (block == last)
                break;
        }
    } else {
        QTextListFormat lf;
        lf.setStyle(Value == nusBullet ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
        // A new list format has an indent of 1, which Qt would add to the paragraph's own indents.
        lf.setIndent(0);
        // All selected paragraphs join one new list, so numbers run on through them.
        cursor.createList(lf);
    }
    cursor.endEditBlock();
    // The first line's indent depends on whether a bullet stands in front of it.
    const int dpi = FRichEdit->ScreenLogPixels();
    // The indents go back in unchanged; the call is made for its recalculation, and so has to come
    // after the list has been changed.
    changeSelectedBlocks(FRichEdit, [&](QTextBlockFormat& f) {
        SetRichBlockGeometry(f, f.intProperty(rtpFirstIndent), f.intProperty(rtpLeftIndent),
                             f.intProperty(rtpRightIndent), dpi);
    });
    // The selection itself has not moved, so the handler and the ruler are told explicitly.
    FRichEdit->SelectionChanged();
}

TRETabInfo TParaAttributes2::Tab(int Index) const
{
    TRETabInfo info;
    // An index outside the cached list gives the default: position 0, left aligned, no filler.
    if (Index < 0 || Index >= FFormat.Tabs.size())
        return info;
    const int t = FFormat.Tabs[Index];
    info.Pos = FRichEdit->TwipsToUnits(RichTabTwips(t));
    // Stored values past the last enumerator are capped, so the cast yields no value above tjLine,
    // nor above tfDoubleLine for the filler.
    info.Justify = TTabJustify(std::min(RichTabJustify(t), int(tjLine)));
    info.Filler = TTabFiller(std::min(RichTabFiller(t), int(tfDoubleLine)));
    return info;
}

void TParaAttributes2::SetTab(int Index, const TRETabInfo& Value)
{
    if (Index < 0 || Index >= RichMaxTabs)
        return;
    // The first paragraph's tab list is the base, and the edited list then replaces the tabs of
    // every selected paragraph.
    GetAttributes();
    QList<int> tabs = FFormat.Tabs;
    // Gaps are filled with zero entries: with two tabs and Index 3, entries 2 and 3 are added and
    // entry 3 is then overwritten.
    while (tabs.size() <= Index)
        tabs << 0;
    tabs[Index] = EncodeRichTab(FRichEdit->UnitsToTwips(Value.Pos), Value.Justify, Value.Filler);
    const int dpi = FRichEdit->ScreenLogPixels();
    changeSelectedBlocks(FRichEdit, [&](QTextBlockFormat& f) { SetRichBlockTabs(f, tabs, dpi); });
}

int TParaAttributes2::TabCount() const
{
    return int(FFormat.Tabs.size());
}

void TParaAttributes2::SetTabCount(int Value)
{
    GetAttributes();
    QList<int> tabs = FFormat.Tabs;
    // Shrinking drops tabs from the end, growing appends zero entries, and the count is held
    // within 0 to RichMaxTabs.
    tabs.resize(std::clamp(Value, 0, RichMaxTabs));
    const int dpi = FRichEdit->ScreenLogPixels();
    changeSelectedBlocks(FRichEdit, [&](QTextBlockFormat& f) { SetRichBlockTabs(f, tabs, dpi); });
}

TSameParaAttributes TParaAttributes2::SameParaAttributes() const
{
    return FFormat.Mask;
}

void TParaAttributes2::SetFormat(const TParaFormat& Format, TSameParaAttributes Mask)
{
    const int dpi = FRichEdit->ScreenLogPixels();
    changeSelectedBlocks(FRichEdit, [&](QTextBlockFormat& f) {
        // Start and offset begin with the paragraph's own values, so an indent outside Mask
        // survives although setIndents writes both together.
        int start = f.intProperty(rtpLeftIndent) + f.intProperty(rtpFirstIndent);
        int offset = -f.intProperty(rtpFirstIndent);
        if (Mask & isFirstIndent)
            start = Format.StartIndent;
        if (Mask & isLeftIndent)
            offset = Format.Offset;
        // Comes before setIndents, which reads the right indent back from f and passes it on.
        if (Mask & isRightIndent)
            SetRichBlockGeometry(f, f.intProperty(rtpFirstIndent), f.intProperty(rtpLeftIndent), Format.RightIndent,
                                 dpi);
        setIndents(f, start, offset, dpi);
        if (Mask & isTabs)
            SetRichBlockTabs(f, Format.Tabs, dpi);
    });
}
