// Parts of a formatted-text paragraph: runs of characters with one set of attributes, variables and functions.
#pragma once

#include "foundation/objpool.h"
#include "platform/gdiplus/gdiplus.h"
#include "text/formtext/formtextlines.h"
#include "text/formtext/formtexttypes.h"

#include <QString>

#include <limits>
#include <memory>
#include <vector>

class TGPFontInfo;
class TMyFormCaretPos;
class TMyFormText;
class TMyFormTextAttributes;
class TMyFormTextFont;
class TMyFormTextParagraph;
class TReader;
class TWriter;

// The part kinds of the stream.
enum TMFTPartKind : int { mftpkText = 0, mftpkVariable = 1, mftpkFunction = 2 };

// The font size that stands for "the text's default size".
constexpr float MFTInheritedSize = std::numeric_limits<float>::infinity();

// The runs of a part, owned, in order. The list itself is made with the first run: a text may hold a hundred
// thousand parts, most of them without runs when only the lines shown keep theirs.
class TMyFormTextSubParts {
public:
    int Count() const { return FItems ? int(FItems->size()) : 0; }
    // An index outside the list raises EListError.
    TMyFormTextSubPart* Items(int Index) const;
    TMyFormTextSubPart* Last() const { return Count() == 0 ? nullptr : FItems->back().get(); }
    void Add(TMyFormTextSubPart* Item);
    // No runs; the room stays for the next layout.
    void Clear()
    {
        if (FItems)
            FItems->clear();
    }
    // Removes the runs from From up to To - 1.
    void Erase(int from, int to)
    {
        if (from < to)
            FItems->erase(FItems->begin() + from, FItems->begin() + to);
    }
    // No runs and no room kept for them.
    void Release() { FItems.reset(); }
    int IndexOf(const TMyFormTextSubPart* Item) const;
    // Every run of Other, moved behind these; Other is left empty.
    void TakeAll(TMyFormTextSubParts& Other);

private:
    std::unique_ptr<std::vector<std::unique_ptr<TMyFormTextSubPart>>> FItems;
};

// What a part's line contributes while a paragraph gathers its lines.
struct TFormTextLineMetrics {
    float LineWidth = 0;
    float LineHeight = 0;
    float LineLeading = 0;
    float ULinePos = 0;
    float ULineWidth = 0;
};

// A run of characters with one set of attributes, ended by its terminator (a blank or line break is
// stored as the terminator, not as a character). Every attribute equal to the text's default is stored
// as inherited: an empty name, an infinite size, bsIndefinite, colour 0.
class TMyFormTextPart {
public:
    TMyFormTextPart(TMyFormTextParagraph* parent, TMFTTerminator terminator);
    // Source's attributes and terminator, no text.
    TMyFormTextPart(TMyFormTextParagraph* parent, const TMyFormTextPart* source);
    // Source's attributes; a blank gives an empty text ending in a blank, any other character that text.
    TMyFormTextPart(TMyFormTextParagraph* parent, const TMyFormTextPart* source, QChar ch);
    // Reads the text, terminator and attribute block of the stream.
    TMyFormTextPart(TMyFormTextParagraph* parent, TReader& reader);
    // Splits Source (a text part) at a position of the current layout: this part takes Source's
    // attributes, its terminator and the text from there on. Source keeps the text before; a blank
    // just before the split becomes its terminator.
    TMyFormTextPart(TMyFormTextParagraph* parent, TMyFormTextPart* source, int subPartIdx, int charIdx);
    virtual ~TMyFormTextPart();
    TMyFormTextPart(const TMyFormTextPart&) = delete;
    TMyFormTextPart& operator=(const TMyFormTextPart&) = delete;

    // A copy of the same kind: text, terminator, attributes (and name or function text).
    virtual std::unique_ptr<TMyFormTextPart> Clone(TMyFormTextParagraph* parent) const;
    virtual TMFTPartKind PartKind() const { return mftpkText; }
    // Variables and functions: one indivisible character.
    bool IsValuePart() const { return PartKind() != mftpkText; }

    TMyFormTextParagraph* Parent() const { return FParent; }
    void SetParent(TMyFormTextParagraph* parent) { FParent = parent; }
    TMyFormText* FormText() const;
    int GetPartIdx() const;

    const QString& Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }
    void SetText(const QString& text, TMFTTerminator terminator);
    TMFTTerminator Terminator() const { return FTerminator; }
    void SetTerminator(TMFTTerminator value) { FTerminator = value; }
    // The text with its terminator's text: " " for a blank, LF for a manual break, CR LF at a paragraph end.
    QString GetText() const;
    virtual QString AsString() const;
    // Characters for positions: the text plus one for a terminating blank or manual break.
    int GetTextLength() const;
    int CharCount() const { return int(FText.size()); }

    // Stored attributes.
    const QString& FontName() const;
    float FontSize() const { return FFontSize; }
    TBoolState Bold() const { return FBold; }
    TBoolState Italic() const { return FItalic; }
    TARGB FontColor() const { return FFontColor; }
    bool Uppercase() const { return FUppercase; }
    void SetUppercase(bool value) { FUppercase = value; }
    bool SmallCaps() const { return FSmallCaps; }
    void SetSmallCaps(bool value) { FSmallCaps = value; }
    TMyFormTextUnderline Underline() const { return FUnderline; }
    void SetUnderline(TMyFormTextUnderline value) { FUnderline = value; }
    bool UnderWord() const { return FUnderWord; }
    void SetUnderWord(bool value) { FUnderWord = value; }
    TARGB UnderColor() const { return FUnderColor; }
    void SetUnderColor(TARGB value) { FUnderColor = value; }
    TARGB BackColor() const { return FBackColor; }
    void SetBackColor(TARGB value) { FBackColor = value; }

    // Setters that store the inherit value when the value equals the text's default.
    void SetFontName(const QString& value);
    void SetFontSize(float value);
    void SetBold(bool value);
    void SetItalic(bool value);
    void SetFontColor(TARGB value);
    // Name, size, bold and italic from a font description, by the same rule.
    void ChangeFont(const TGPFontInfo* fontInfo);
    // All attributes inherited, no case change, no underline, no colours.
    void SetDefault();
    void CopyAttributes(const TMyFormTextPart* source);

    // Effective values.
    QString AktFontName() const;
    float AktFontSize() const;
    bool AktBold() const;
    bool AktItalic() const;
    TARGB AktFontColor() const;
    TARGB AktUnderlineColor() const;

    // True when both are text parts with the same attributes and the same resolved font.
    virtual bool HasSameAttributes(const TMyFormTextPart* textPart) const;

    void Write(TWriter& writer) const;
    // The part with a given text and terminator (a selection writes parts cut to its ends).
    virtual void Write(TWriter& writer, const QString& text, TMFTTerminator terminator) const;
    void WriteAttributes(TWriter& writer) const;

    // Layout results.
    TMyFormTextFont* Font() const { return FFont; }
    // The font of lower-case letters in small capitals, or null.
    TMyFormTextFont* SmallFont() const;
    int SubPartsCount() const { return FSubParts.Count(); }
    TMyFormTextSubPart* GetSubPart(int index) const { return FSubParts.Items(index); }
    TMyFormTextSubParts& SubPartList() { return FSubParts; }
    // Drops the runs of a finished layout whose lines are not kept; the fonts stay.
    void DropRuns() { FSubParts.Release(); }
    // The union of the runs' rectangles (with their blanks), made when asked for: few parts have a background.
    TGPRegion Region() const;

    // Cuts the part into runs at its break opportunities and decides the line breaks (text parts lay
    // out their text, variables and functions their name or value).
    virtual void PrepareText(const TGPRectF& outRect, int partIdx, float& linePosX, TMyFormTextPart* prevPart,
                             TMyFormTextSubPart*& prevSubPart, bool editMode, bool showVarValue);
    // The part alone in the text's formatting rectangle, in edit mode.
    void PrepareText();
    // Adds runs from Idx to SubParts until a line end (True) or the part's end (False).
    bool GetLineParts(int& idx, std::vector<TMyFormTextSubPart*>& subParts, TFormTextLineMetrics& line) const;
    // The character the next part's first run is kerned against, or 0.
    char16_t GetKerningChar(const TMyFormTextPart* nextPart) const;
    char16_t GetLastChar() const;
    bool IsLineEnd() const;

    // Editing. Text indices are 1-based; the terminating blank or line break counts as the character
    // behind the text.
    // The caret's top left at a character of a run (the line's bottom for a variable or function in
    // insert mode); sets the caret's size in editor pixels. (0, 0) when there is no such run.
    TGPPointF GetCaretPos(int subPartIdx, int charIndex, TMyFormCaretPos* caretPos) const;
    // The text index of a position of the current layout.
    int CurrentIndex(int subPartIdx, int charIdx) const;
    // One more than the breaks (CR, blank, hyphen) before the last character; CharIdx becomes the
    // number of characters behind the last of them.
    int GetMaxSubPart(int& charIdx) const;
    void InsertChar(int index, QChar ch);
    void DeleteChar(int index);
    // Deletes the characters from IdxS up to IdxE - 1; an IdxE behind the terminating blank or line
    // break deletes that too.
    void DeleteChars(int idxS, int idxE);
    // Takes over the other part's runs, its text (behind this part's blank or line break) and its
    // terminator; the other part is left without runs.
    void Append(TMyFormTextPart* textPart);
    // Every value of the attributes that is not a marker for mixed values.
    void SetAttribute(const TMyFormTextAttributes* attribute);

    // Background, glyphs and underline of one run are drawn by the paragraph; this underlines one run alone.
    void DrawWordUnderline(TMyGraphics* graphics, const TGPPointF& outPos, float width) const;

protected:
    void UpdateFont();
    void PrepareSubParts(const QString& text, const TGPRectF& outRect, int partIdx, float& linePosX,
                         TMyFormTextPart* prevPart, TMyFormTextSubPart*& prevSubPart, bool editMode);
    // A name or function text as one unit that breaks only when it is wider than a line.
    void PrepareUnit(const QString& text, QChar open, QChar close, const TGPRectF& outRect, int partIdx,
                     float& linePosX, TMyFormTextSubPart*& prevSubPart);
    // Resolves the fonts and drops the runs of the last layout; answers the small font for small capitals, or null.
    const TMyFormTextFont* startLayout();
    // What a variable or function writes after the attribute block: its name or function text.
    virtual void WriteExtra(TWriter&) const {}

    // A font name of its own, or none for the inherited one.
    void storeFontName(const QString& value);

    // Kept small: a text may hold a hundred thousand parts. Rare values (a font name of its own) are held apart.
    TMyFormTextParagraph* FParent;
    QString FText;
    TMyFormTextFont* FFont = nullptr;
    TMyFormTextSubParts FSubParts;
    std::unique_ptr<QString> FFontName;
    float FFontSize = MFTInheritedSize;
    TARGB FFontColor = 0;
    TARGB FUnderColor = 0;
    TARGB FBackColor = 0;
    TMFTTerminator FTerminator : 8 = mfttNone;
    TBoolState FBold : 8 = bsIndefinite;
    TBoolState FItalic : 8 = bsIndefinite;
    TMyFormTextUnderline FUnderline : 8 = mftuNone;
    bool FUppercase : 1 = false;
    bool FSmallCaps : 1 = false;
    bool FUnderWord : 1 = false;
};

// What variables and functions share: the text "¤", the terminator mfttVarBreak, a key (the name or
// the function text) stored after the attribute block, and the value obtained at the last layout that
// showed values. They are never merged with their neighbours and count as one character for positions.
class TMyFormTextValuePart : public TMyFormTextPart {
public:
    bool HasSameAttributes(const TMyFormTextPart*) const override { return false; }

protected:
    TMyFormTextValuePart(TMyFormTextParagraph* parent, const TMyFormTextPart* source, const QString& key);
    TMyFormTextValuePart(TMyFormTextParagraph* parent, TReader& reader);
    void WriteExtra(TWriter& writer) const override;
    // A copy of the same class with Source's attributes, text, terminator and key; the value is not copied.
    template <typename TPart>
    std::unique_ptr<TMyFormTextPart> cloneAs(TMyFormTextParagraph* parent) const
    {
        auto part = std::make_unique<TPart>(parent, this, FKey);
        part->SetText(FText, FTerminator);
        return part;
    }

    QString FKey;
    QString FValue;
};

// A variable: shown by name in the editor, by the value the text's owner answers in a finished layout.
class TMyFormTextVariable : public TMyFormTextValuePart {
public:
    TMyFormTextVariable(TMyFormTextParagraph* parent, const TMyFormTextPart* source, const QString& varName)
        : TMyFormTextValuePart(parent, source, varName)
    {
    }
    TMyFormTextVariable(TMyFormTextParagraph* parent, TReader& reader) : TMyFormTextValuePart(parent, reader) {}

    std::unique_ptr<TMyFormTextPart> Clone(TMyFormTextParagraph* parent) const override
    {
        return cloneAs<TMyFormTextVariable>(parent);
    }
    TMFTPartKind PartKind() const override { return mftpkVariable; }
    QString AsString() const override;
    void PrepareText(const TGPRectF& outRect, int partIdx, float& linePosX, TMyFormTextPart* prevPart,
                     TMyFormTextSubPart*& prevSubPart, bool editMode, bool showVarValue) override;
    using TMyFormTextPart::PrepareText;

    const QString& VarName() const { return FKey; }
    void SetVarName(const QString& value) { FKey = value; }
    const QString& VarText() const { return FValue; }
};

// A function: its text (without braces) in the editor, the value the text's owner answers elsewhere.
class TMyFormTextFunction : public TMyFormTextValuePart {
public:
    TMyFormTextFunction(TMyFormTextParagraph* parent, const TMyFormTextPart* source, const QString& funcText)
        : TMyFormTextValuePart(parent, source, funcText)
    {
    }
    TMyFormTextFunction(TMyFormTextParagraph* parent, TReader& reader) : TMyFormTextValuePart(parent, reader) {}

    std::unique_ptr<TMyFormTextPart> Clone(TMyFormTextParagraph* parent) const override
    {
        return cloneAs<TMyFormTextFunction>(parent);
    }
    TMFTPartKind PartKind() const override { return mftpkFunction; }
    QString AsString() const override { return FKey; }
    void PrepareText(const TGPRectF& outRect, int partIdx, float& linePosX, TMyFormTextPart* prevPart,
                     TMyFormTextSubPart*& prevSubPart, bool editMode, bool showVarValue) override;
    using TMyFormTextPart::PrepareText;

    const QString& FuncText() const { return FKey; }
    void SetFuncText(const QString& value) { FKey = value; }
    const QString& FuncValue() const { return FValue; }
};
