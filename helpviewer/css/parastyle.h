// Paragraph formatting as CSS: indents, alignments, margins, paddings, border, background and language.
#pragma once

#include "helpviewer/css/cssmodel.h"
#include "helpviewer/css/htmlstyles.h"

#include "platform/wintypes.h"

#include <array>
#include <memory>

namespace helpviewer {

// Holds the paragraph-level part of a style as typed fields and declares the ways in and out of
// it: the binary reader and writer, HTML styles and elements, and CSS text. The keyword enums
// begin with an Unused value, and the keyword fields start there, so an unset property stays
// distinct from one set to its ordinary value. The Parse functions map CSS words to these enums.
// Styles combine with one another through methods that take the other style by const pointer and
// change only the object they are called on. The border is held apart from the other fields
// because a style can exist without one.
class TLanguageInfo;

// The values double as indices into the box arrays, so their order and BoxSideCount must change
// together. They start at the left, whereas the CSS shorthand starts at the top.
enum TBoxSides : uint8_t { bsLeft, bsTop, bsRight, bsBottom };
constexpr int BoxSideCount = 4;

// Shares the bs prefix with TBoxSides. Both are unscoped enums in one namespace, so a name added
// here must not exist there. bsUnused has to stay first, because the zero-initialised Styles array
// in TBorder relies on zero meaning unset.
enum TBorderStyle : uint8_t {
    bsUnused,
    bsNone,
    bsHidden,
    bsDotted,
    bsDashed,
    bsSolid,
    bsDouble,
    bsGroove,
    bsRidge,
    bsInset,
    bsOutset
};
enum TTextAlign : uint8_t { taUnused, taLeft, taCenter, taRight, taJustify };
enum TVertAlign : uint8_t { vaUnused, vaTop, vaMiddle, vaBottom, vaBaseline, vaSub, vaSuper, vaTextTop, vaTextBottom };
enum TWhiteSpace : uint8_t { wsUnused, wsNormal, wsPre, wsNoWrap };
enum TBgRepeat : uint8_t { brUnused, brRepeat, brRepeatX, brRepeatY, brNoRepeat };
enum TBgAttachment : uint8_t { baUnused, baScroll, baFixed };
// One type serves both axes, FBgPositionH and FBgPositionV, which is why two of the names join a
// horizontal and a vertical word.
enum TBgPosition : uint8_t { bpUnused, bpLeftTop, bpCenter, bpRightBottom, bpValue };

using TBoxValues = std::array<THtmlValue, BoxSideCount>;
using TBorderColors = std::array<TColor, BoxSideCount>;
using TBorderStyles = std::array<TBorderStyle, BoxSideCount>;

// Carries one width, colour and style for the whole border next to arrays with one of each per
// side, indexed by TBoxSides. Code that changes one set does not change the other by itself.
struct TBorder {
    bool Boxed = false;
    THtmlValue Width;
    TColor Color = clDefault;
    TBorderStyle Style = bsUnused;
    TBoxValues Widths{};
    // Spelled out four times because a shorter list would leave the remaining sides
    // value-initialised instead of clDefault.
    TBorderColors Colors{clDefault, clDefault, clDefault, clDefault};
    TBorderStyles Styles{};
};
using PBorder = TBorder*;

TBorderStyle ParseBorderStyle(const QString& text);
TTextAlign ParseTextAlign(const QString& text);
TVertAlign ParseVerticalAlign(const QString& text);
TWhiteSpace ParseWhiteSpace(const QString& text);
TBgRepeat ParseBgRepeat(const QString& text);
TBgAttachment ParseBgAttachment(const QString& text);
TBgPosition ParseBgPositionH(const QString& text);
TBgPosition ParseBgPositionV(const QString& text);

class TParaStyle {
public:
    TParaStyle();
    TParaStyle(TReader& reader, int fileVersion);
    explicit TParaStyle(const TParaStyle* source);
    ~TParaStyle();

    // Deleting the copy operations also suppresses the implicit moves, so a style can be neither
    // copied nor moved by value. Duplicates are made through Copy or the constructor that takes a
    // pointer.
    TParaStyle(const TParaStyle&) = delete;
    TParaStyle& operator=(const TParaStyle&) = delete;

    void SetDefaults();
    void Copy(const TParaStyle* source);
    void AddStyle(const TParaStyle* paraStyle);
    void CurrentStyles(const TParaStyle* paraStyle);
    void ComputeStyles(const TParaStyle* paraStyle);
    void ComputeStyles(const THtmlElement& element);
    void GetFromStyle(const THtmlStyle& style);
    void GetFromStyle(const THtmlElement& element);
    void SetToStyle(THtmlElement& element) const;
    void UpdateToStyle(THtmlElement& element) const;
    // BgColor clNone stands for the style's own background colour.
    QString AsBodyStyle(const QString& imagesPath, bool cssFile, TColor bgColor) const;
    QString AsText(const QString& imagesPath, bool cssFile, TColor bgColor) const
    {
        return AsBodyStyle(imagesPath, cssFile, bgColor);
    }
    void SetMargin(TBoxSides side, const THtmlValue& value) { FMargin[side] = value; }
    // A bare number is taken as pixels: SetMargin(bsTop, 12.0f) stores {hvtPixel, 12} in
    // FMargin[1]. The side is used as an index without a range check.
    void SetMargin(TBoxSides side, float value) { FMargin[side] = THtmlValue{hvtPixel, value}; }
    void SetPadding(TBoxSides side, const THtmlValue& value) { FPadding[side] = value; }
    void SetPadding(TBoxSides side, float value) { FPadding[side] = THtmlValue{hvtPixel, value}; }
    PBorder CreateBorder();
    PBorder NewBorder();
    void UpdateFromText(const QString&) {}
    void Read(TReader& reader, int fileVersion);
    // Takes no file version, unlike Read, so a caller cannot ask for an older layout.
    void Write(TWriter& writer) const;

    THtmlValue TextIndent() const { return FTextIndent; }
    void SetTextIndent(const THtmlValue& v) { FTextIndent = v; }
    THtmlValue LineHeight() const { return FLineHeight; }
    void SetLineHeight(const THtmlValue& v) { FLineHeight = v; }
    THtmlValue WordSpacing() const { return FWordSpacing; }
    void SetWordSpacing(const THtmlValue& v) { FWordSpacing = v; }
    TVertAlign VericalAlign() const { return FVericalAlign; }
    void SetVericalAlign(TVertAlign v) { FVericalAlign = v; }
    TTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TTextAlign v) { FTextAlign = v; }
    TWhiteSpace WhiteSpace() const { return FWhiteSpace; }
    void SetWhiteSpace(TWhiteSpace v) { FWhiteSpace = v; }
    // Counts wsNoWrap as well as wsPre; wsNormal and an unset value give false.
    bool PreFormText() const { return FWhiteSpace == wsPre || FWhiteSpace == wsNoWrap; }
    const TBoxValues& Margin() const { return FMargin; }
    const TBoxValues& Padding() const { return FPadding; }
    // The style keeps ownership and the result may be null, so test it before use and do not
    // delete it.
    PBorder Border() const { return FBorder.get(); }
    // Goes through AssignBorder, unlike the plain setters, because the border sits behind an
    // owning pointer and is not a value that can simply be overwritten.
    void SetBorder(const TBorder* border) { AssignBorder(border); }
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor v) { FBgColor = v; }
    QString BgImage() const { return FBgImage; }
    void SetBgImage(const QString& v) { FBgImage = v; }
    TBgRepeat BgRepeat() const { return FBgRepeat; }
    void SetBgRepeat(TBgRepeat v) { FBgRepeat = v; }
    TBgAttachment BgAttachment() const { return FBgAttachment; }
    void SetBgAttachment(TBgAttachment v) { FBgAttachment = v; }
    TBgPosition BgPositionH() const { return FBgPositionH; }
    void SetBgPositionH(TBgPosition v) { FBgPositionH = v; }
    TBgPosition BgPositionV() const { return FBgPositionV; }
    void SetBgPositionV(TBgPosition v) { FBgPositionV = v; }
    THtmlValue BgPositionX() const { return FBgPositionX; }
    void SetBgPositionX(const THtmlValue& v) { FBgPositionX = v; }
    THtmlValue BgPositionY() const { return FBgPositionY; }
    void SetBgPositionY(const THtmlValue& v) { FBgPositionY = v; }
    TLanguageInfo* LanguageInfo() const { return FLanguageInfo; }
    // Stores the bare pointer: the object is not copied, and the one replaced is not released.
    void SetLanguageInfo(TLanguageInfo* v) { FLanguageInfo = v; }

private:
    void AssignBorder(const TBorder* border);
    void AddBorder(const TBorder& border);
    void BorderToStyle(THtmlStyle& style) const;
    // length(own, other's) for every length, keyword(own, other's, unset) for every keyword field.
    template <typename LengthOp, typename KeywordOp>
    void eachField(const TParaStyle& other, LengthOp length, KeywordOp keyword);

    THtmlValue FTextIndent, FLineHeight, FWordSpacing;
    TVertAlign FVericalAlign = vaUnused;
    TTextAlign FTextAlign = taUnused;
    TWhiteSpace FWhiteSpace = wsUnused;
    TLanguageInfo* FLanguageInfo = nullptr;
    TBoxValues FMargin{}, FPadding{};
    // Null stands for no border object at all, which differs from a border whose members are all
    // unset.
    std::unique_ptr<TBorder> FBorder;
    TColor FBgColor = clDefault;
    QString FBgImage;
    TBgRepeat FBgRepeat = brUnused;
    TBgAttachment FBgAttachment = baUnused;
    TBgPosition FBgPositionH = bpUnused, FBgPositionV = bpUnused;
    THtmlValue FBgPositionX, FBgPositionY;
};

// Works on a reference, so it can reset a border but not detach it from its style: Border() is
// still non-null afterwards.
void ClearBorder(TBorder& border);
TColor BorderColorFromText(const QString& text);
THtmlValue BorderWidthFromText(const QString& text);
TBorderStyle BorderStyleFromText(const QString& text);
// "colour width style" as the border shorthand is written: colour and width only where set.
QString BorderText(const THtmlValue& width, TColor color, TBorderStyle style);

} // namespace helpviewer
