// Character formatting as CSS: the font description, its transfer to and from inline styles, keyword parsers.
#pragma once

#include "helpviewer/css/cssmodel.h"
#include "helpviewer/css/htmlstyles.h"

#include "platform/wintypes.h"

#include <memory>

namespace helpviewer {

class TFontInfo {
public:
    TFontInfo() : TFontInfo(false) {}
    // A popup font starts at 10 pixels; otherwise everything is unstated.
    explicit TFontInfo(bool popup);
    TFontInfo(TReader& reader, int fileVersion);
    explicit TFontInfo(const TFontInfo* source);
    explicit TFontInfo(const THtmlFontStyles* fontStyles);
    virtual ~TFontInfo() = default;

    TFontInfo(const TFontInfo&) = delete;
    TFontInfo& operator=(const TFontInfo&) = delete;

    virtual void Read(TReader& reader, int fileVersion);
    virtual void Write(TWriter& writer) const;

    void AddStyle(const TFontInfo* fontInfo) { CurrentStyles(fontInfo); }
    QString AsText(bool cssFile) const;
    void ComputeStyles(const THtmlElement& element);
    void CurrentStyles(const TFontInfo* fontInfo);
    void Copy(const THtmlFontStyles* source);
    void Copy(const TFontInfo* source);
    bool Equal(const TFontInfo* fontInfo) const;
    void GetFromStyle(const THtmlStyle& style);
    void GetFromStyle(const THtmlElement& element) { GetFromStyle(element.Style); }
    void SetDefaults();
    void SetToStyle(THtmlElement& element) const;

    QString FontColor() const { return FFontStyles->fsFgColor; }
    QString FontFamily() const;
    QString FontSize() const { return HtmlValueToText(FFontStyles->fsSize, true); }
    PHtmlFontStyles Styles() const { return FFontStyles.get(); }
    TColor TextColor() const;
    void SetTextColor(TColor value);

private:
    std::unique_ptr<THtmlFontStyles> FFontStyles;
};

// AsText of a possibly absent description: " " for none.
QString FontInfoAsText(const TFontInfo* fontInfo, bool cssFile);

void AddFontStylesFromStyle(THtmlFontStyles& fontStyles, const THtmlStyle& style);
void CompleteFontStyle(const THtmlStyle& source, THtmlStyle& target);
void MergeFontStylesFromStyle(THtmlFontStyles& fontStyles, const THtmlStyle& style);
void FontStylesFromStyle(const THtmlStyle& style, THtmlFontStyles& fontStyles);
void FontStylesToStyle(const THtmlFontStyles& fontStyles, THtmlStyle& style);

TCheckBoxState ParseFontWeight(const QString& text);
TCheckBoxState ParseFontStyle(const QString& text);
TCheckBoxState ParseFontVariant(const QString& text);
TCheckBoxState ParseUnderline(const QString& text);
TCheckBoxState ParseOverline(const QString& text);
TCheckBoxState ParseLineThrough(const QString& text);
TCheckBoxState ParseCapitalize(const QString& text);
TCheckBoxState ParseUppercase(const QString& text);
TCheckBoxState ParseLowercase(const QString& text);
TFontVertAlign ParseFontVertAlign(const QString& text);

// The first rule of the document whose selector equals the text exactly; nullptr when none does.
THtmlStyleRule* FindStyleRule(THtmlDocument& document, const QString& selectorText);
// "c" and the name's letters, digits and '-', umlauts spelled out, anything else "_"; at most 32 characters.
QString MakeCssClassName(const QString& text);

} // namespace helpviewer
