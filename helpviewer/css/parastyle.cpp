// Paragraph formatting: keyword tables, transfer to and from inline styles, merging, CSS text and streaming.
#include "helpviewer/css/parastyle.h"

#include "helpviewer/spell/languages.h"

#include "foundation/colornames.h"
#include "foundation/filer.h"

namespace helpviewer {

namespace {

// Holds paragraph formatting as enums, lengths, colours and an optional border, and moves it
// between inline styles, CSS text and a stream. The keyword tables are indexed by enum ordinal,
// with an empty entry 0 for "not set"; parsing, output and range checks share them. GetFromStyle
// fills an object, AddStyle overlays one style on another, and ComputeStyles reduces styles to
// what they have in common. SetToStyle, UpdateToStyle and AsBodyStyle put the result out. Read and
// Write depend on the same field order.
const char* const borderStyleWords[] = {"",       "none",   "hidden", "dotted", "dashed", "solid",
                                        "double", "groove", "ridge",  "inset",  "outset"};
const char* const textAlignWords[] = {"", "left", "center", "right", "justify"};
const char* const vertAlignWords[] = {"",    "top",   "middle",   "bottom",     "baseline",
                                      "sub", "super", "text-top", "text-bottom"};
const char* const whiteSpaceWords[] = {"", "normal", "pre", "nowrap"};
const char* const bgRepeatWords[] = {"", "repeat", "repeat-x", "repeat-y", "no-repeat"};
const char* const bgAttachmentWords[] = {"", "scroll", "fixed"};
// The empty last entry stands for an ordinal without a keyword. parseWord skips it, while
// readEnum, which takes its limit from the table length, still accepts it.
const char* const bgPositionHWords[] = {"", "left", "center", "right", ""};
const char* const bgPositionVWords[] = {"", "top", "center", "bottom", ""};
// The two side tables run in the same order, which is also the index order of the margin, padding
// and border arrays. The first builds CSS names such as "margin-left", the second style properties
// such as "marginLeft".
const char* const sideNames[BoxSideCount] = {"left", "top", "right", "bottom"};
const char* const sidePropNames[BoxSideCount] = {"Left", "Top", "Right", "Bottom"};

// Returns the table index of the word, ignoring case and outer blanks. Empty entries are skipped,
// and empty or unknown text gives the fallback, so " Center " in textAlignWords gives 2.
template <size_t N>
int parseWord(const QString& text, const char* const (&words)[N], int fallback)
{
    const QString key = text.trimmed().toLower();
    if (!key.isEmpty())
        for (size_t i = 1; i < N; ++i)
            if (*words[i] && key == QLatin1String(words[i]))
                return int(i);
    return fallback;
}

// The reverse of parseWord. An ordinal outside the table gives empty text instead of reading past
// its end.
template <size_t N>
QString keyword(const char* const (&words)[N], int value)
{
    return value >= 0 && size_t(value) < N ? QString::fromLatin1(words[value]) : QString();
}

// The table is passed only for its length N, so adding a keyword also widens the accepted range.
// An ordinal outside it becomes 0, "not set"; the integer is consumed either way.
template <typename E, size_t N>
E readEnum(TReader& reader, const char* const (&)[N])
{
    const int32_t v = reader.ReadInteger();
    return v >= 0 && size_t(v) < N ? E(v) : E(0);
}

QString prop(const char* name)
{
    return QString::fromLatin1(name);
}

// Builds the property name of one side: "border", side 0 and "Style" give "borderLeftStyle".
QString sideProp(const char* prefix, int side, const char* suffix = "")
{
    return QLatin1String(prefix) + QLatin1String(sidePropNames[side]) + QLatin1String(suffix);
}

// A measured position is written as a length, any other as its keyword. With css false an unset
// length gives empty text, which is what the inline style properties receive.
QString positionText(TBgPosition pos, const THtmlValue& value, const char* const (&words)[5], bool css)
{
    if (pos == bpValue)
        return css ? HtmlValueToCss(value) : HtmlValueToText(value, true);
    return keyword(words, pos);
}

// Overlays a set value; a value equal to unset says nothing.
template <typename E>
void takeSet(E& own, E other, E unset)
{
    if (other != unset)
        own = other;
}

// Keeps a value only where both styles agree.
template <typename E>
void keepCommon(E& own, E other, E unset)
{
    if (own != other)
        own = unset;
}

QString cssColor(TColor color)
{
    return ColorToHtmlColor(color);
}

} // namespace

// These parsers cast a table index straight to the enum, so the order of enum and table must
// agree. Text that matches no keyword counts as "not set".
TBorderStyle ParseBorderStyle(const QString& text)
{
    return TBorderStyle(parseWord(text, borderStyleWords, bsUnused));
}
TTextAlign ParseTextAlign(const QString& text)
{
    return TTextAlign(parseWord(text, textAlignWords, taUnused));
}
TVertAlign ParseVerticalAlign(const QString& text)
{
    return TVertAlign(parseWord(text, vertAlignWords, vaUnused));
}
TBgRepeat ParseBgRepeat(const QString& text)
{
    return TBgRepeat(parseWord(text, bgRepeatWords, brUnused));
}
TBgAttachment ParseBgAttachment(const QString& text)
{
    return TBgAttachment(parseWord(text, bgAttachmentWords, baUnused));
}
TBgPosition ParseBgPositionH(const QString& text)
{
    return TBgPosition(parseWord(text, bgPositionHWords, bpUnused));
}
TBgPosition ParseBgPositionV(const QString& text)
{
    return TBgPosition(parseWord(text, bgPositionVWords, bpUnused));
}

// Empty text also ends up as wsNormal through the fallback, which differs from the other parsers
// here.
TWhiteSpace ParseWhiteSpace(const QString& text)
{
    // Blanks only trim to nothing and mean "not set"; an unknown word is the normal flow.
    if (!text.isEmpty() && text.trimmed().isEmpty())
        return wsUnused;
    return TWhiteSpace(parseWord(text, whiteSpaceWords, wsNormal));
}

// An empty border counts as boxed, meaning one common setting for all four sides; GetFromStyle
// switches that off once it finds single sides.
void ClearBorder(TBorder& border)
{
    border = TBorder();
    border.Boxed = true;
}

// Takes the "#" and six digits behind it; in "#ff0000 1.00px solid" that is "#ff0000". Without a
// "#" the colour is unset.
TColor BorderColorFromText(const QString& text)
{
    const int hash = text.indexOf(u'#');
    if (hash < 0)
        return clDefault;
    return HtmlColorToColor(text.mid(hash, 7));
}

// Looks for the width behind the colour, the order in which BorderText joins the parts. In
// "#ff0000 1.00px solid" the scan starts at 7, skips the blank and cuts from 8 up to 14, giving
// "1.00px".
THtmlValue BorderWidthFromText(const QString& text)
{
    const int hash = text.indexOf(u'#');
    if (hash < 0)
        return HtmlValueUnused;
    int pos = hash + 7;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    // A word in this place, such as a style or "thin", is no length; passing it on would make
    // StrToHtmlValue raise an error.
    if (pos >= text.size() || !text[pos].isDigit())
        return HtmlValueUnused;
    int end = text.indexOf(u' ', pos);
    if (end < 0)
        end = int(text.size());
    return StrToHtmlValue(text.mid(pos, end - pos));
}

// The style is the last word. Without a blank lastIndexOf gives -1, so the whole text is parsed,
// and a bare "solid" works as well.
TBorderStyle BorderStyleFromText(const QString& text)
{
    if (text.isEmpty())
        return bsUnused;
    return ParseBorderStyle(text.mid(text.lastIndexOf(u' ') + 1));
}

// Builds the text from back to front by prepending, so the result reads colour, width, style.
// Unset colour and width are left out; callers test the style beforehand.
QString BorderText(const THtmlValue& width, TColor color, TBorderStyle style)
{
    QString text = keyword(borderStyleWords, style);
    if (width.Typ != hvtUnused)
        text = HtmlValueToCss(width) + u' ' + text;
    if (color != clDefault)
        text = cssColor(color) + u' ' + text;
    return text;
}

TParaStyle::TParaStyle()
{
    SetDefaults();
}

// The default constructor runs first because Read leaves the language alone for file versions
// below 5.
TParaStyle::TParaStyle(TReader& reader, int fileVersion) : TParaStyle()
{
    Read(reader, fileVersion);
}

// SetDefaults does not run here; the fields come from Copy, which does nothing for a null source.
TParaStyle::TParaStyle(const TParaStyle* source)
{
    Copy(source);
}

TParaStyle::~TParaStyle() = default;

void TParaStyle::SetDefaults()
{
    FTextIndent = FLineHeight = FWordSpacing = HtmlValueUnused;
    FMargin.fill(HtmlValueUnused);
    FPadding.fill(HtmlValueUnused);
    FBgPositionX = FBgPositionY = HtmlValueUnused;
    FVericalAlign = vaUnused;
    FTextAlign = taUnused;
    // White space starts as "normal", not as unset. An untouched style therefore writes
    // "white-space:normal" in AsBodyStyle and overrides the white space of the style it is added
    // to.
    FWhiteSpace = wsNormal;
    FBgColor = clDefault;
    FBgImage.clear();
    FBgRepeat = brUnused;
    FBgAttachment = baUnused;
    FBgPositionH = FBgPositionV = bpUnused;
    FLanguageInfo = StandardLanguage();
    FBorder.reset();
}

// A null source or the object itself changes nothing. The border is duplicated, so later changes
// to one style do not reach the other, while the language entry is shared by pointer.
void TParaStyle::Copy(const TParaStyle* source)
{
    if (!source || source == this)
        return;
    FTextIndent = source->FTextIndent;
    FLineHeight = source->FLineHeight;
    FWordSpacing = source->FWordSpacing;
    FVericalAlign = source->FVericalAlign;
    FTextAlign = source->FTextAlign;
    FWhiteSpace = source->FWhiteSpace;
    FLanguageInfo = source->FLanguageInfo;
    FMargin = source->FMargin;
    FPadding = source->FPadding;
    AssignBorder(source->FBorder.get());
    FBgColor = source->FBgColor;
    FBgImage = source->FBgImage;
    FBgRepeat = source->FBgRepeat;
    FBgAttachment = source->FBgAttachment;
    FBgPositionH = source->FBgPositionH;
    FBgPositionV = source->FBgPositionV;
    FBgPositionX = source->FBgPositionX;
    FBgPositionY = source->FBgPositionY;
}

// Null removes the border. Otherwise the values are copied into the existing object, so a pointer
// handed out by NewBorder stays valid.
void TParaStyle::AssignBorder(const TBorder* border)
{
    if (!border) {
        FBorder.reset();
        return;
    }
    if (!FBorder)
        FBorder = std::make_unique<TBorder>();
    *FBorder = *border;
}

// Overlays the set parts of a border on the own one, creating it if needed; unset parts leave the
// own values standing. If the own width is 1px and only the added colour is set, the width stays
// 1px.
void TParaStyle::AddBorder(const TBorder& border)
{
    if (!FBorder)
        FBorder = std::make_unique<TBorder>();
    TBorder& own = *FBorder;
    // The flag can only be switched on here; adding a border with single sides leaves a boxed one
    // boxed.
    if (border.Boxed)
        own.Boxed = true;
    if (border.Width.Typ != hvtUnused)
        own.Width = border.Width;
    takeSet(own.Color, border.Color, TColor(clDefault));
    takeSet(own.Style, border.Style, bsUnused);
    for (int s = 0; s < BoxSideCount; ++s) {
        if (border.Widths[s].Typ != hvtUnused)
            own.Widths[s] = border.Widths[s];
        takeSet(own.Colors[s], border.Colors[s], TColor(clDefault));
        takeSet(own.Styles[s], border.Styles[s], bsUnused);
    }
}

// Replaces any existing border, so pointers obtained earlier from CreateBorder or NewBorder become
// invalid. The style keeps ownership of the returned object.
PBorder TParaStyle::CreateBorder()
{
    FBorder = std::make_unique<TBorder>();
    ClearBorder(*FBorder);
    return FBorder.get();
}

// Unlike CreateBorder it keeps an existing border with its values. The returned pointer belongs to
// the style and lasts until the border is replaced or reset.
PBorder TParaStyle::NewBorder()
{
    if (!FBorder)
        FBorder = std::make_unique<TBorder>();
    return FBorder.get();
}

// Walks the fields of both styles in pairs, so that AddStyle and ComputeStyles share one list; a
// new length or keyword field added here takes part in both. Background colour, picture, border
// and language are not covered and need handling in the callers.
template <typename LengthOp, typename KeywordOp>
void TParaStyle::eachField(const TParaStyle& other, LengthOp length, KeywordOp keyword)
{
    length(FTextIndent, other.FTextIndent);
    length(FLineHeight, other.FLineHeight);
    length(FWordSpacing, other.FWordSpacing);
    for (int s = 0; s < BoxSideCount; ++s) {
        length(FMargin[s], other.FMargin[s]);
        length(FPadding[s], other.FPadding[s]);
    }
    length(FBgPositionX, other.FBgPositionX);
    length(FBgPositionY, other.FBgPositionY);
    keyword(FVericalAlign, other.FVericalAlign, vaUnused);
    keyword(FTextAlign, other.FTextAlign, taUnused);
    keyword(FWhiteSpace, other.FWhiteSpace, wsUnused);
    keyword(FBgRepeat, other.FBgRepeat, brUnused);
    keyword(FBgAttachment, other.FBgAttachment, baUnused);
    keyword(FBgPositionH, other.FBgPositionH, bpUnused);
    keyword(FBgPositionV, other.FBgPositionV, bpUnused);
}

// Set values of p win and unset ones leave the own value: a margin of 5px stays when p has none
// and becomes 10px when p says 10px. The language is not taken over.
void TParaStyle::AddStyle(const TParaStyle* p)
{
    if (!p)
        return;
    eachField(
        *p,
        [](THtmlValue& to, const THtmlValue& from) {
            if (from.Typ != hvtUnused)
                to = from;
        },
        [](auto& own, auto other, auto unset) { takeSet(own, other, unset); });
    takeSet(FBgColor, p->FBgColor, TColor(clDefault));
    if (!p->FBgImage.isEmpty())
        FBgImage = p->FBgImage;
    if (p->FBorder)
        AddBorder(*p->FBorder);
}

// Rebuilds the style from paraStyle alone but keeps the own language, which SetDefaults would
// replace. The argument must not be this object, since its values are cleared before AddStyle
// reads them.
void TParaStyle::CurrentStyles(const TParaStyle* paraStyle)
{
    TLanguageInfo* language = FLanguageInfo;
    SetDefaults();
    // SetDefaults left "normal" here; unset means that only a white-space setting from paraStyle
    // counts.
    FWhiteSpace = wsUnused;
    FLanguageInfo = language;
    AddStyle(paraStyle);
}

// Called for one style after another, it leaves only what all of them share. With text alignments
// left, left and right, the field survives the first comparison and is unset by the next; once
// unset it stays so.
void TParaStyle::ComputeStyles(const TParaStyle* p)
{
    if (!p)
        return;
    // Only the type is cleared; the old number may stay behind because SameHtmlValue ignores it
    // for unset values.
    auto value = [](THtmlValue& own, const THtmlValue& other) {
        if (!SameHtmlValue(own, other))
            own.Typ = hvtUnused;
    };
    eachField(*p, value, [](auto& own, auto other, auto unset) { keepCommon(own, other, unset); });
    if (FBorder) {
        // A boxed border and one with single sides have no comparable parts, so the border is
        // dropped as a whole. If the own style has none, it stays without one.
        if (!p->FBorder || FBorder->Boxed != p->FBorder->Boxed) {
            FBorder.reset();
        } else {
            TBorder& own = *FBorder;
            const TBorder& other = *p->FBorder;
            value(own.Width, other.Width);
            keepCommon(own.Color, other.Color, clDefault);
            keepCommon(own.Style, other.Style, bsUnused);
            for (int s = 0; s < BoxSideCount; ++s) {
                value(own.Widths[s], other.Widths[s]);
                keepCommon(own.Colors[s], other.Colors[s], clDefault);
                keepCommon(own.Styles[s], other.Styles[s], bsUnused);
            }
        }
    }
    keepCommon(FBgColor, p->FBgColor, TColor(clDefault));
    if (FBgImage != p->FBgImage)
        FBgImage.clear();
    // Differing languages have no unset mark, so AnyLanguage stands for the disagreement.
    if (FLanguageInfo != p->FLanguageInfo)
        FLanguageInfo = AnyLanguage();
}

// Reads the element into a temporary style first, so that the own values are still there for the
// comparison.
void TParaStyle::ComputeStyles(const THtmlElement& element)
{
    TParaStyle temp;
    temp.GetFromStyle(element);
    ComputeStyles(&temp);
}

// The language comes from the element itself. The overload for a bare style leaves FLanguageInfo
// as it was.
void TParaStyle::GetFromStyle(const THtmlElement& element)
{
    FLanguageInfo = LanguagePool().GetLanguage(element);
    GetFromStyle(element.Style);
}

// Overwrites the fields it reads, so a property that is absent resets its field. A length text
// that has digits but is malformed raises EConvertError and leaves the object partly filled.
void TParaStyle::GetFromStyle(const THtmlStyle& style)
{
    FTextIndent = VarToHtmlValue(style.Get(prop("textIndent")));
    FLineHeight = VarToHtmlValue(style.Get(prop("lineHeight")));
    FWordSpacing = VarToHtmlValue(style.Get(prop("wordSpacing")));
    FVericalAlign = ParseVerticalAlign(style.Get(prop("verticalAlign")));
    FTextAlign = ParseTextAlign(style.Get(prop("textAlign")));
    FWhiteSpace = ParseWhiteSpace(style.Get(prop("whiteSpace")));
    for (int s = 0; s < BoxSideCount; ++s) {
        FMargin[s] = VarToHtmlValue(style.Get(sideProp("margin", s)));
        FPadding[s] = VarToHtmlValue(style.Get(sideProp("padding", s)));
    }
    const QString border = style.Get(prop("border"));
    if (!border.isEmpty()) {
        if (!FBorder)
            FBorder = std::make_unique<TBorder>();
        FBorder->Boxed = true;
        FBorder->Width = BorderWidthFromText(border);
        FBorder->Color = BorderColorFromText(border);
        FBorder->Style = BorderStyleFromText(border);
        // The sides receive the common values too, so code that looks at single sides finds the
        // same border.
        FBorder->Widths.fill(FBorder->Width);
        FBorder->Colors.fill(FBorder->Color);
        FBorder->Styles.fill(FBorder->Style);
    } else {
        // Clears what an earlier read left, so that old side values cannot mix with the new ones.
        if (FBorder)
            ClearBorder(*FBorder);
        bool anySide = false;
        for (int s = 0; s < BoxSideCount; ++s) {
            const QString shorthand = style.Get(sideProp("border", s));
            const QString sideStyle = style.Get(sideProp("border", s, "Style"));
            if (shorthand.isEmpty() && sideStyle.isEmpty())
                continue;
            if (!FBorder)
                CreateBorder();
            TBorder& b = *FBorder;
            // The shorthand of a side takes precedence; its separate colour and style are read
            // only when it is empty.
            if (!shorthand.isEmpty()) {
                b.Widths[s] = BorderWidthFromText(shorthand);
                b.Colors[s] = BorderColorFromText(shorthand);
                b.Styles[s] = BorderStyleFromText(shorthand);
            } else {
                b.Colors[s] = BorderColorFromText(style.Get(sideProp("border", s, "Color")));
                b.Styles[s] = BorderStyleFromText(sideStyle);
            }
            // The first side with a set value also supplies the common one: with left 1px and top
            // 2px the common width becomes 1px.
            if (b.Width.Typ == hvtUnused)
                b.Width = b.Widths[s];
            if (b.Color == clDefault)
                b.Color = b.Colors[s];
            if (b.Style == bsUnused)
                b.Style = b.Styles[s];
            anySide = true;
        }
        // CreateBorder marks the border as boxed, so the flag must be turned off after single
        // sides were found. With none found, a border from an earlier read is removed.
        if (anySide)
            FBorder->Boxed = false;
        else
            FBorder.reset();
    }
    FBgColor = HtmlColorToColor(style.Get(prop("backgroundColor")));
    QString image = style.Get(prop("backgroundImage"));
    if (!image.isEmpty()) {
        // Strips "url(" in front and ")" behind, five characters in all, and unifies the slashes:
        // "url(images/a.png)" gives "images\a.png", of which "a.png" remains below.
        image = image.mid(4, image.size() - 5).replace(u'/', u'\\');
        // Only the file name is kept: the picture always lives in the project's images folder.
        image = image.mid(image.lastIndexOf(u'\\') + 1);
        // An opening quote is still there only if the address had no folder, because otherwise it
        // was cut off with the folder.
        if (image.size() >= 2 && (image.startsWith(u'"') || image.startsWith(u'\'')))
            image = image.mid(1);
        // The closing quote survives the folder cut, so it is removed independently of the opening
        // one.
        if (image.endsWith(u'"') || image.endsWith(u'\''))
            image.chop(1);
    }
    FBgImage = image;
    FBgRepeat = ParseBgRepeat(style.Get(prop("backgroundRepeat")));
    FBgAttachment = ParseBgAttachment(style.Get(prop("backgroundAttachment")));
    FBgPositionH = ParseBgPositionH(style.Get(prop("backgroundPositionX")));
    FBgPositionV = ParseBgPositionV(style.Get(prop("backgroundPositionY")));
}

// Without a border, or with an unset style, nothing is written and the element's own border
// properties stay as they are. A boxed border writes one shorthand, otherwise each side with a
// style gets its own.
void TParaStyle::BorderToStyle(THtmlStyle& style) const
{
    if (!FBorder)
        return;
    const TBorder& b = *FBorder;
    if (b.Boxed) {
        if (b.Style != bsUnused)
            style.Set(prop("border"), BorderText(b.Width, b.Color, b.Style));
        return;
    }
    for (int s = 0; s < BoxSideCount; ++s)
        if (b.Styles[s] != bsUnused)
            style.Set(sideProp("border", s), BorderText(b.Widths[s], b.Colors[s], b.Styles[s]));
}

// Sets the text and length properties even when they are unset, passing empty text, so the
// element's previous values do not survive as they would in UpdateToStyle. The border is written
// only if there is one, and the language not at all.
void TParaStyle::SetToStyle(THtmlElement& element) const
{
    THtmlStyle& style = element.Style;
    style.Set(prop("textIndent"), HtmlValueToText(FTextIndent, true));
    style.Set(prop("lineHeight"), HtmlValueToText(FLineHeight, true));
    style.Set(prop("wordSpacing"), HtmlValueToText(FWordSpacing, true));
    style.Set(prop("verticalAlign"), keyword(vertAlignWords, FVericalAlign));
    style.Set(prop("textAlign"), keyword(textAlignWords, FTextAlign));
    style.Set(prop("whiteSpace"), keyword(whiteSpaceWords, FWhiteSpace));
    for (int s = 0; s < BoxSideCount; ++s)
        style.Set(sideProp("margin", s), HtmlValueToText(FMargin[s], true));
    for (int s = 0; s < BoxSideCount; ++s)
        style.Set(sideProp("padding", s), HtmlValueToText(FPadding[s], true));
    style.Set(prop("backgroundColor"), cssColor(FBgColor));
    style.Set(prop("backgroundImage"), FBgImage);
    style.Set(prop("backgroundRepeat"), keyword(bgRepeatWords, FBgRepeat));
    style.Set(prop("backgroundAttachment"), keyword(bgAttachmentWords, FBgAttachment));
    style.Set(prop("backgroundPositionX"), positionText(FBgPositionH, FBgPositionX, bgPositionHWords, false));
    style.Set(prop("backgroundPositionY"), positionText(FBgPositionV, FBgPositionY, bgPositionVWords, false));
    BorderToStyle(style);
}

// Changes only properties whose field is set and leaves the element's other lengths and keywords
// alone. This suits a partly filled style, such as the result of ComputeStyles.
void TParaStyle::UpdateToStyle(THtmlElement& element) const
{
    THtmlStyle& style = element.Style;
    // A value of the kind "default" passes this test and is written as empty text, while an unused
    // one is skipped.
    auto value = [&](const QString& name, const THtmlValue& v) {
        if (v.Typ != hvtUnused)
            style.Set(name, HtmlValueToText(v, true));
    };
    value(prop("textIndent"), FTextIndent);
    value(prop("lineHeight"), FLineHeight);
    value(prop("wordSpacing"), FWordSpacing);
    if (FVericalAlign != vaUnused)
        style.Set(prop("verticalAlign"), keyword(vertAlignWords, FVericalAlign));
    if (FTextAlign != taUnused)
        style.Set(prop("textAlign"), keyword(textAlignWords, FTextAlign));
    if (FWhiteSpace != wsUnused)
        style.Set(prop("whiteSpace"), keyword(whiteSpaceWords, FWhiteSpace));
    for (int s = 0; s < BoxSideCount; ++s)
        value(sideProp("margin", s), FMargin[s]);
    for (int s = 0; s < BoxSideCount; ++s)
        value(sideProp("padding", s), FPadding[s]);
    if (FBorder) {
        const TBorder& b = *FBorder;
        // Style, width and colour go out as separate properties instead of the shorthand, so a
        // border with only a width set does not disturb the element's border style.
        if (b.Boxed) {
            if (b.Style != bsUnused)
                style.Set(prop("borderStyle"), keyword(borderStyleWords, b.Style));
            value(prop("borderWidth"), b.Width);
            if (b.Color != clNone)
                style.Set(prop("borderColor"), cssColor(b.Color));
        } else {
            for (int s = 0; s < BoxSideCount; ++s)
                if (b.Styles[s] != bsUnused)
                    style.Set(sideProp("border", s, "Style"), keyword(borderStyleWords, b.Styles[s]));
            for (int s = 0; s < BoxSideCount; ++s)
                value(sideProp("border", s, "Width"), b.Widths[s]);
            for (int s = 0; s < BoxSideCount; ++s)
                if (b.Colors[s] != clNone)
                    style.Set(sideProp("border", s, "Color"), cssColor(b.Colors[s]));
        }
    }
    if (FBgColor != clNone)
        style.Set(prop("backgroundColor"), cssColor(FBgColor));
    if (!FBgImage.isEmpty())
        style.Set(prop("backgroundImage"), FBgImage);
    if (FBgRepeat != brUnused)
        style.Set(prop("backgroundRepeat"), keyword(bgRepeatWords, FBgRepeat));
    if (FBgAttachment != baUnused)
        style.Set(prop("backgroundAttachment"), keyword(bgAttachmentWords, FBgAttachment));
    // A measured position needs its length as well; without one the property is left alone instead
    // of being set to empty text.
    if (FBgPositionH != bpUnused && (FBgPositionH != bpValue || FBgPositionX.Typ != hvtUnused))
        style.Set(prop("backgroundPositionX"), positionText(FBgPositionH, FBgPositionX, bgPositionHWords, false));
    if (FBgPositionV != bpUnused && (FBgPositionV != bpValue || FBgPositionY.Typ != hvtUnused))
        style.Set(prop("backgroundPositionY"), positionText(FBgPositionV, FBgPositionY, bgPositionVWords, false));
}

// Joins the set fields as CSS declarations and skips unset ones, so a left margin of 5px adds
// "margin-left:5.00px;". The text starts with a blank and, for a CSS file, has a line break after
// each declaration.
QString TParaStyle::AsBodyStyle(const QString& imagesPath, bool cssFile, TColor bgColor) const
{
    const QString sep = cssFile ? QStringLiteral("\r\n") : QString();
    auto decl = [&](const QString& name, const QString& value) { return name + u':' + value + u';' + sep; };
    QString result = QStringLiteral(" ");
    if (FTextIndent.Typ != hvtUnused)
        result += decl(prop("text-indent"), HtmlValueToCss(FTextIndent));
    if (FLineHeight.Typ != hvtUnused)
        result += decl(prop("line-height"), HtmlValueToCss(FLineHeight));
    if (FVericalAlign != vaUnused)
        result += decl(prop("vertical-align"), keyword(vertAlignWords, FVericalAlign));
    if (FTextAlign != taUnused)
        result += decl(prop("text-align"), keyword(textAlignWords, FTextAlign));
    if (FWhiteSpace != wsUnused)
        result += decl(prop("white-space"), keyword(whiteSpaceWords, FWhiteSpace));
    // clNone means "no override" and uses the style's own colour. Passing clDefault instead
    // suppresses the background colour, even if the style has one.
    const TColor background = bgColor == clNone ? FBgColor : bgColor;
    if (background != clDefault)
        result += decl(prop("background-color"), cssColor(background));
    // FBgImage is joined directly to the path, so imagesPath must end with a separator. An empty
    // path falls back to the relative images folder.
    if (!FBgImage.isEmpty())
        result += QLatin1String("background-image:url(")
                  + (imagesPath.isEmpty() ? QStringLiteral("..\\images\\") : imagesPath) + FBgImage
                  + QLatin1String(");") + sep;
    if (FBgRepeat != brUnused)
        result += decl(prop("background-repeat"), keyword(bgRepeatWords, FBgRepeat));
    if (FBgAttachment != baUnused)
        result += decl(prop("background-attachment"), keyword(bgAttachmentWords, FBgAttachment));
    // CSS takes both axes in one declaration, horizontal first. An unset axis adds no word, so
    // "left" alone gives "left" and a blank.
    if (FBgPositionH != bpUnused || FBgPositionV != bpUnused)
        result +=
            decl(prop("background-position"), positionText(FBgPositionH, FBgPositionX, bgPositionHWords, true) + u' '
                                                  + positionText(FBgPositionV, FBgPositionY, bgPositionVWords, true));
    for (int s = 0; s < BoxSideCount; ++s)
        if (FMargin[s].Typ != hvtUnused)
            result += decl(QLatin1String("margin-") + QLatin1String(sideNames[s]), HtmlValueToCss(FMargin[s]));
    for (int s = 0; s < BoxSideCount; ++s)
        if (FPadding[s].Typ != hvtUnused)
            result += decl(QLatin1String("padding-") + QLatin1String(sideNames[s]), HtmlValueToCss(FPadding[s]));
    // As in BorderToStyle, the style decides whether a border is written; a width or colour
    // without a style produces no declaration.
    if (FBorder) {
        const TBorder& b = *FBorder;
        if (b.Boxed) {
            if (b.Style != bsUnused)
                result += decl(prop("border"), BorderText(b.Width, b.Color, b.Style));
        } else {
            for (int s = 0; s < BoxSideCount; ++s)
                if (b.Styles[s] != bsUnused)
                    result += decl(QLatin1String("border-") + QLatin1String(sideNames[s]),
                                   BorderText(b.Widths[s], b.Colors[s], b.Styles[s]));
        }
    }
    return result;
}

// Must follow the field order of Write. Enum ordinals are range-checked by readEnum, while colours
// are taken as stored.
void TParaStyle::Read(TReader& reader, int fileVersion)
{
    FTextIndent = ReadHtmlValue(reader);
    FLineHeight = ReadHtmlValue(reader);
    FWordSpacing = ReadHtmlValue(reader);
    FVericalAlign = readEnum<TVertAlign>(reader, vertAlignWords);
    FTextAlign = readEnum<TTextAlign>(reader, textAlignWords);
    FWhiteSpace = readEnum<TWhiteSpace>(reader, whiteSpaceWords);
    // Versions below 5 have one more boolean here; it must be consumed or all later fields would
    // be read from the wrong place.
    if (fileVersion < 5)
        reader.ReadBoolean(); // retired flag
    for (THtmlValue& v : FMargin)
        v = ReadHtmlValue(reader);
    for (THtmlValue& v : FPadding)
        v = ReadHtmlValue(reader);
    if (reader.ReadBoolean()) {
        // The border is filled aside and moved in at the end, so an error while reading it leaves
        // the previous border in place.
        auto border = std::make_unique<TBorder>();
        border->Boxed = reader.ReadBoolean();
        border->Width = ReadHtmlValue(reader);
        border->Color = TColor(reader.ReadInteger());
        border->Style = readEnum<TBorderStyle>(reader, borderStyleWords);
        for (THtmlValue& v : border->Widths)
            v = ReadHtmlValue(reader);
        for (TColor& c : border->Colors)
            c = TColor(reader.ReadInteger());
        for (TBorderStyle& st : border->Styles)
            st = readEnum<TBorderStyle>(reader, borderStyleWords);
        FBorder = std::move(border);
    } else {
        // A stored "no border" must also remove one the object already had.
        FBorder.reset();
    }
    FBgColor = TColor(reader.ReadInteger());
    FBgImage = reader.ReadString();
    FBgRepeat = readEnum<TBgRepeat>(reader, bgRepeatWords);
    FBgAttachment = readEnum<TBgAttachment>(reader, bgAttachmentWords);
    FBgPositionH = readEnum<TBgPosition>(reader, bgPositionHWords);
    FBgPositionV = readEnum<TBgPosition>(reader, bgPositionVWords);
    FBgPositionX = ReadHtmlValue(reader);
    FBgPositionY = ReadHtmlValue(reader);
    // Older streams end before this field, so nothing may be read for them and the language stays
    // as it was, the standard one after construction.
    if (fileVersion >= 5)
        FLanguageInfo = LanguagePool().GetInfo(reader.ReadString(), StandardLanguage());
}

// Writes the layout that Read expects from version 5 on: no retired flag, and the language at the
// end. A change in order or type here needs the same change in Read, guarded by the file version.
void TParaStyle::Write(TWriter& writer) const
{
    for (const THtmlValue& v : {FTextIndent, FLineHeight, FWordSpacing})
        WriteHtmlValue(writer, v);
    writer.WriteInteger(int32_t(FVericalAlign));
    writer.WriteInteger(int32_t(FTextAlign));
    writer.WriteInteger(int32_t(FWhiteSpace));
    for (const THtmlValue& v : FMargin)
        WriteHtmlValue(writer, v);
    for (const THtmlValue& v : FPadding)
        WriteHtmlValue(writer, v);
    // The flag tells Read whether a border record follows; without a border its fields are missing
    // from the stream.
    writer.WriteBoolean(bool(FBorder));
    if (FBorder) {
        const TBorder& b = *FBorder;
        writer.WriteBoolean(b.Boxed);
        WriteHtmlValue(writer, b.Width);
        writer.WriteInteger(int32_t(b.Color));
        writer.WriteInteger(int32_t(b.Style));
        // All four sides are written even for a boxed border, so the record has the same fields in
        // both cases.
        for (const THtmlValue& v : b.Widths)
            WriteHtmlValue(writer, v);
        for (TColor c : b.Colors)
            writer.WriteInteger(int32_t(c));
        for (TBorderStyle st : b.Styles)
            writer.WriteInteger(int32_t(st));
    }
    writer.WriteInteger(int32_t(FBgColor));
    writer.WriteString(FBgImage);
    writer.WriteInteger(int32_t(FBgRepeat));
    writer.WriteInteger(int32_t(FBgAttachment));
    writer.WriteInteger(int32_t(FBgPositionH));
    writer.WriteInteger(int32_t(FBgPositionV));
    WriteHtmlValue(writer, FBgPositionX);
    WriteHtmlValue(writer, FBgPositionY);
    // The language is stored by its identifier, not by the pointer, and a missing one as empty
    // text, so the field is there in either case.
    writer.WriteString(FLanguageInfo ? FLanguageInfo->HtmlID() : QString());
}

} // namespace helpviewer
