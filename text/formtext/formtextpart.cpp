// Parts of a formatted-text paragraph: attributes with inheritance, texts, copies and their stream form.
#include "text/formtext/formtextpart.h"

#include "drawing/fontinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextfonts.h"
#include "text/formtext/formtextparagraph.h"
#include "text/formtext/formtextstream.h"

#include <cmath>

// Holds what a part of formatted text stores and how it resolves, copies and streams it, together
// with the list that owns a part's runs. Setters compare a value with the default of the text,
// reached through the parent paragraph, and store an inherit marker when the two are equal; the
// Akt methods turn the marker back into the current default. Copying and writing use the stored
// markers, so inheritance survives both. The reading constructors take fields in exactly the order
// in which Write puts them out, so both sides must change together.
TMyFormTextSubPart* TMyFormTextSubParts::Items(int Index) const
{
    // Before the first Add there is no vector and Count() is 0, so any index raises the error
    // before FItems is dereferenced.
    if (Index < 0 || Index >= Count())
        throw EListError(errmsg::ListIndexError(), Index);
    return (*FItems)[size_t(Index)].get();
}

// The list owns Item from here on: the caller must not delete it or add it to a second list.
void TMyFormTextSubParts::Add(TMyFormTextSubPart* Item)
{
    if (!FItems)
        FItems = std::make_unique<std::vector<std::unique_ptr<TMyFormTextSubPart>>>();
    FItems->emplace_back(Item);
}

int TMyFormTextSubParts::IndexOf(const TMyFormTextSubPart* Item) const
{
    for (int i = 0; i < Count(); ++i)
        if ((*FItems)[size_t(i)].get() == Item)
            return i;
    return -1;
}

// The runs keep their addresses, as only ownership moves. Other must be a different list, since
// each Add would otherwise raise the Count() the loop runs to.
void TMyFormTextSubParts::TakeAll(TMyFormTextSubParts& Other)
{
    for (int i = 0; i < Other.Count(); ++i)
        Add((*Other.FItems)[size_t(i)].release());
    // release() leaves null entries behind, which Count() would still report as runs.
    Other.Clear();
}

TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* parent, TMFTTerminator terminator)
    : FParent(parent), FTerminator(terminator)
{
}

TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* parent, const TMyFormTextPart* source)
    : FParent(parent), FTerminator(source->FTerminator)
{
    // CopyAttributes leaves the terminator alone, which is why the initializer list takes it over.
    CopyAttributes(source);
}

TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* parent, const TMyFormTextPart* source, QChar ch)
    : FParent(parent)
{
    CopyAttributes(source);
    // Either way the part is one position long: 'a' gives the text "a" without a terminator, a
    // blank gives an empty text whose terminator counts as one.
    if (ch == QLatin1Char(' ')) {
        FTerminator = mfttSpace;
    } else {
        FText = QString(ch);
        FTerminator = mfttNone;
    }
}

// Starts at the text, so the True and the part kind that Write puts in front must already have
// been read.
TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* parent, TReader& reader) : FParent(parent)
{
    FText = reader.ReadString();
    FTerminator = TMFTTerminator(ReadMFTOrdinal(reader, MFTTerminatorMax));
    // Stored directly rather than through SetFontName, so the name is not compared with the text's
    // default; an empty name means inherited.
    storeFontName(reader.ReadString());
    FFontSize = ReadMFTFontSize(reader);
    FBold = TBoolState(ReadMFTOrdinal(reader, bsIndefinite));
    FItalic = TBoolState(ReadMFTOrdinal(reader, bsIndefinite));
    FFontColor = ReadMFTColor(reader);
    FUppercase = reader.ReadBoolean();
    FSmallCaps = reader.ReadBoolean();
    FUnderline = TMyFormTextUnderline(ReadMFTOrdinal(reader, MyFormTextUnderlineMax));
    FUnderWord = reader.ReadBoolean();
    FUnderColor = ReadMFTColor(reader);
    FBackColor = ReadMFTColor(reader);
}

TMyFormTextPart::~TMyFormTextPart() = default;

// Runs and the resolved font are not copied, so the clone has no layout until it is prepared
// itself.
std::unique_ptr<TMyFormTextPart> TMyFormTextPart::Clone(TMyFormTextParagraph* parent) const
{
    auto part = std::make_unique<TMyFormTextPart>(parent, this);
    part->FText = FText;
    return part;
}

TMyFormText* TMyFormTextPart::FormText() const
{
    return FParent ? FParent->Parent() : nullptr;
}

// Looked up on each call rather than stored, so inserting or moving parts leaves no stale index;
// -1 without a paragraph.
int TMyFormTextPart::GetPartIdx() const
{
    return FParent ? FParent->PartList().IndexOf(const_cast<TMyFormTextPart*>(this)) : -1;
}

void TMyFormTextPart::SetText(const QString& text, TMFTTerminator terminator)
{
    FText = text;
    FTerminator = terminator;
}

// Its size is not a measure for positions: "ab" at a paragraph end gives four characters here, but
// GetTextLength answers 2.
QString TMyFormTextPart::GetText() const
{
    switch (FTerminator) {
    case mfttSpace: return FText + QLatin1Char(' ');
    case mfttReturn: return FText + QLatin1Char('\n');
    case mfttParaEnd: return FText + QStringLiteral("\r\n");
    default: return FText;
    }
}

QString TMyFormTextPart::AsString() const
{
    return GetText();
}

int TMyFormTextPart::GetTextLength() const
{
    return int(FText.size()) + (MFTCountsAsCharacter(FTerminator) ? 1 : 0);
}

const QString& TMyFormTextPart::FontName() const
{
    // A reference is returned, so the inherited case needs an empty string that outlives the call.
    static const QString inherited;
    return FFontName ? *FFontName : inherited;
}

void TMyFormTextPart::storeFontName(const QString& value)
{
    FFontName = value.isEmpty() ? nullptr : std::make_unique<QString>(value);
}

void TMyFormTextPart::SetFontName(const QString& value)
{
    const TMyFormText* text = FormText();
    storeFontName((text && value == text->DefaultFontName()) ? QString() : value);
}

// With a default of 10, setting 10 stores the infinite marker, and the part follows when the
// default becomes 12. A part without a text stores 10 itself.
void TMyFormTextPart::SetFontSize(float value)
{
    const TMyFormText* text = FormText();
    FFontSize = (text && value == text->DefaultFontSize()) ? MFTInheritedSize : value;
}

void TMyFormTextPart::SetBold(bool value)
{
    const TMyFormText* text = FormText();
    // With a bold default, true is stored as bsIndefinite and false as bsFalse.
    FBold = (text && value == text->DefaultBold()) ? bsIndefinite : (value ? bsTrue : bsFalse);
}

void TMyFormTextPart::SetItalic(bool value)
{
    const TMyFormText* text = FormText();
    FItalic = (text && value == text->DefaultItalic()) ? bsIndefinite : (value ? bsTrue : bsFalse);
}

void TMyFormTextPart::SetFontColor(TARGB value)
{
    const TMyFormText* text = FormText();
    // 0 is the inherit marker, so passing 0 also means the default colour and cannot be kept as a
    // colour of its own.
    FFontColor = (text && value == text->DefaultColor()) ? 0 : value;
}

void TMyFormTextPart::ChangeFont(const TGPFontInfo* fontInfo)
{
    SetFontName(fontInfo->Name());
    SetFontSize(fontInfo->Size());
    SetBold(fontInfo->Bold());
    SetItalic(fontInfo->Italic());
}

// Text, terminator, resolved font and existing runs stay as they are.
void TMyFormTextPart::SetDefault()
{
    FFontName.reset();
    FFontSize = MFTInheritedSize;
    FBold = bsIndefinite;
    FItalic = bsIndefinite;
    FUppercase = false;
    FSmallCaps = false;
    FUnderline = mftuNone;
    FUnderWord = false;
    FFontColor = 0;
    FUnderColor = 0;
    FBackColor = 0;
}

// Copies markers, not effective values: a part copied into another text takes on that text's
// defaults.
void TMyFormTextPart::CopyAttributes(const TMyFormTextPart* source)
{
    storeFontName(source->FontName());
    FFontSize = source->FFontSize;
    FBold = source->FBold;
    FItalic = source->FItalic;
    FFontColor = source->FFontColor;
    FUppercase = source->FUppercase;
    FSmallCaps = source->FSmallCaps;
    FUnderline = source->FUnderline;
    FUnderWord = source->FUnderWord;
    FUnderColor = source->FUnderColor;
    FBackColor = source->FBackColor;
}

QString TMyFormTextPart::AktFontName() const
{
    if (FFontName)
        return *FFontName;
    const TMyFormText* text = FormText();
    return text ? text->DefaultFontName() : QStringLiteral("Arial");
}

float TMyFormTextPart::AktFontSize() const
{
    // The marker is infinity, so this test must come before any arithmetic with the size.
    if (!std::isinf(FFontSize))
        return FFontSize;
    const TMyFormText* text = FormText();
    return text ? text->DefaultFontSize() : 10.0f;
}

bool TMyFormTextPart::AktBold() const
{
    if (FBold != bsIndefinite)
        return FBold == bsTrue;
    const TMyFormText* text = FormText();
    return text && text->DefaultBold();
}

bool TMyFormTextPart::AktItalic() const
{
    if (FItalic != bsIndefinite)
        return FItalic == bsTrue;
    const TMyFormText* text = FormText();
    return text && text->DefaultItalic();
}

TARGB TMyFormTextPart::AktFontColor() const
{
    if (FFontColor != 0)
        return FFontColor;
    const TMyFormText* text = FormText();
    return text ? text->DefaultColor() : 0xFF000000;
}

// Falls back in two steps: without an underline colour the part's font colour, and without that
// the text's default.
TARGB TMyFormTextPart::AktUnderlineColor() const
{
    return FUnderColor != 0 ? FUnderColor : AktFontColor();
}

bool TMyFormTextPart::HasSameAttributes(const TMyFormTextPart* textPart) const
{
    // Only the other part's kind is tested, because value parts override this method and answer
    // false themselves.
    if (!textPart || textPart->FTerminator == mfttVarBreak || textPart->PartKind() != mftpkText)
        return false;
    // Fonts are unique per name, size, bold and italic in the cache: comparing the effective values
    // equals comparing the resolved fonts, also before a layout has resolved them.
    return FBold == textPart->FBold && FItalic == textPart->FItalic && FUppercase == textPart->FUppercase
           && FSmallCaps == textPart->FSmallCaps && FUnderline == textPart->FUnderline
           && FUnderWord == textPart->FUnderWord && FUnderColor == textPart->FUnderColor
           && FFontColor == textPart->FFontColor && FBackColor == textPart->FBackColor
           && CompareFonts(AktFontName(), AktFontSize(), AktBold(), AktItalic(), textPart->AktFontName(),
                           textPart->AktFontSize(), textPart->AktBold(), textPart->AktItalic())
                  == 0;
}

void TMyFormTextPart::Write(TWriter& writer) const
{
    Write(writer, FText, FTerminator);
}

// Text and terminator come from the arguments, while kind, attributes and extra data are the
// part's own.
void TMyFormTextPart::Write(TWriter& writer, const QString& text, TMFTTerminator terminator) const
{
    writer.WriteBoolean(true);
    // The enum's numbers are part of the stream format, so renumbering the kinds would make stored
    // texts unreadable.
    writer.WriteInteger(int32_t(PartKind()));
    writer.WriteString(text);
    writer.WriteInteger(int32_t(terminator));
    WriteAttributes(writer);
    // Must stay last: the base constructor reads through the attribute block before a value part's
    // constructor reads its key.
    WriteExtra(writer);
}

void TMyFormTextPart::WriteAttributes(TWriter& writer) const
{
    writer.WriteString(FontName());
    writer.WriteFloat(FFontSize);
    writer.WriteInteger(int32_t(FBold));
    writer.WriteInteger(int32_t(FItalic));
    WriteMFTColor(writer, FFontColor);
    writer.WriteBoolean(FUppercase);
    writer.WriteBoolean(FSmallCaps);
    writer.WriteInteger(int32_t(FUnderline));
    writer.WriteBoolean(FUnderWord);
    WriteMFTColor(writer, FUnderColor);
    WriteMFTColor(writer, FBackColor);
}

TMyFormTextValuePart::TMyFormTextValuePart(TMyFormTextParagraph* parent, const TMyFormTextPart* source,
                                           const QString& key)
    : TMyFormTextPart(parent, mfttVarBreak), FKey(key)
{
    // Without a source the attributes keep their inherit markers. The terminator stays
    // mfttVarBreak in both cases.
    if (source)
        CopyAttributes(source);
    FText = QString(QChar(MFTVarPartChar));
}

// The base class is initialized first, so the key is read directly behind the attribute block.
TMyFormTextValuePart::TMyFormTextValuePart(TMyFormTextParagraph* parent, TReader& reader)
    : TMyFormTextPart(parent, reader), FKey(reader.ReadString())
{
    // The unit is one character whatever a damaged stream says: positions rely on it.
    FText = QString(QChar(MFTVarPartChar));
    FTerminator = mfttVarBreak;
}

void TMyFormTextValuePart::WriteExtra(TWriter& writer) const
{
    writer.WriteString(FKey);
}

// A key of Total gives «Total», whereas GetText gives only the placeholder character.
QString TMyFormTextVariable::AsString() const
{
    return QChar(MFTGuillemetLeft) + FKey + QChar(MFTGuillemetRight);
}
