// A paragraph of the formatted text: parts, attributes, copies and the stream form.
#include "text/formtext/formtextparagraph.h"

#include "foundation/filer.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextstream.h"

#include <QSet>

// Holds a paragraph's attributes and its list of parts, and builds, copies, reads and writes them.
// A paragraph starts with one closing part or with none, takes only the attributes of another, is
// read from a stream, or is cloned with its parts. The stream has no field names, so the reading
// constructor and WriteAttributes must keep the same order. Text and character count are gathered
// from the parts at each call.
TMyFormTextParagraph::TMyFormTextParagraph(TMyFormText* parent, bool createPart) : FParent(parent)
{
    if (createPart)
        FParts.Add(new TMyFormTextPart(this, mfttParaEnd));
}

// Takes the attributes and the parent but no parts, so the caller has to supply them, the closing
// one included.
TMyFormTextParagraph::TMyFormTextParagraph(const TMyFormTextParagraph* source) : FParent(source->FParent)
{
    CopyAttributes(source);
}

namespace {

// Equal short texts read into one paragraph share one string: a text of many parts repeats its words. The
// table is bounded, so that a paragraph of ever new words costs no more than before.
class TSharedTexts {
public:
    // Assigning the stored QString makes the part refer to the same character data, as QString
    // shares its buffer until one copy is changed. Value parts, empty texts and texts over 32
    // characters are left alone. Once 4096 texts are stored, new ones are no longer added, but the
    // stored ones are still found.
    void Share(TMyFormTextPart& part)
    {
        const QString& text = part.Text();
        if (part.IsValuePart() || text.isEmpty() || text.size() > MaxLength)
            return;
        if (const auto found = FTexts.constFind(text); found != FTexts.cend())
            part.SetText(*found);
        else if (FTexts.size() < MaxTexts)
            FTexts.insert(text);
    }

private:
    static constexpr qsizetype MaxLength = 32;
    static constexpr qsizetype MaxTexts = 4096;
    QSet<QString> FTexts;
};

} // namespace

TMyFormTextParagraph::TMyFormTextParagraph(TMyFormText* parent, TReader& reader, int version) : FParent(parent)
{
    // Reading begins after the True that WriteAttributes puts first, so the caller must have
    // consumed it. One value read out of order would shift all that follow.
    FJustification = TBTJustification(ReadMFTOrdinal(reader, btjustHard));
    FMarginTop = ReadMFTParaLength(reader);
    FMarginBottom = ReadMFTParaLength(reader);
    FIndentFirst = ReadMFTParaLength(reader);
    FIndentLeft = ReadMFTParaLength(reader);
    FIndentRight = ReadMFTParaLength(reader);
    FLineDistance = TMyFormTextLineDistance(ReadMFTOrdinal(reader, MyFormTextLineDistanceMax));
    FProportional = ReadMFTProportional(reader);
    FMinLineHeight = ReadMFTParaLength(reader);
    FLeading = ReadMFTParaLength(reader);
    FBackColor = ReadMFTColor(reader);
    TSharedTexts shared;
    // A True announces each part and a False ends the list.
    while (reader.ReadBoolean()) {
        // Version 1 knows text parts and variables only, told apart by a Boolean.
        const TMFTPartKind kind = version == 1 ? (reader.ReadBoolean() ? mftpkVariable : mftpkText)
                                               : TMFTPartKind(ReadMFTOrdinal(reader, mftpkFunction));
        // The part stays owned here until release hands it to the list, so an exception while
        // reading or sharing does not leak it.
        std::unique_ptr<TMyFormTextPart> part;
        if (kind == mftpkVariable)
            part = std::make_unique<TMyFormTextVariable>(this, reader);
        else if (kind == mftpkFunction)
            part = std::make_unique<TMyFormTextFunction>(this, reader);
        else
            part = std::make_unique<TMyFormTextPart>(this, reader);
        shared.Share(*part);
        FParts.Add(part.release());
    }
    // Every paragraph the program writes ends in a closing text part; layout and editing rely on it.
    if (FParts.Count() == 0 || FParts.Last()->Terminator() != mfttParaEnd || FParts.Last()->IsValuePart())
        FParts.Add(new TMyFormTextPart(this, mfttParaEnd));
}

TMyFormTextParagraph::~TMyFormTextParagraph() = default;

std::unique_ptr<TMyFormTextParagraph> TMyFormTextParagraph::Clone(TMyFormText* parent,
                                                                  const TMyFormTextParagraph* source)
{
    // Made without a closing part, because the source's own is cloned with the others; passing
    // true would put an extra one in front.
    auto paragraph = std::make_unique<TMyFormTextParagraph>(parent, false);
    paragraph->CopyAttributes(source);
    for (int i = 0; i < source->PartsCount(); ++i)
        paragraph->FParts.Add(source->GetPart(i)->Clone(paragraph.get()).release());
    return paragraph;
}

// The parent and the parts stay untouched, so this also works between paragraphs of different
// texts. A new attribute has to be added here as well as to the reading constructor and
// WriteAttributes.
void TMyFormTextParagraph::CopyAttributes(const TMyFormTextParagraph* source)
{
    FJustification = source->FJustification;
    FMarginTop = source->FMarginTop;
    FMarginBottom = source->FMarginBottom;
    FIndentFirst = source->FIndentFirst;
    FIndentLeft = source->FIndentLeft;
    FIndentRight = source->FIndentRight;
    FLineDistance = source->FLineDistance;
    FProportional = source->FProportional;
    FMinLineHeight = source->FMinLineHeight;
    FLeading = source->FLeading;
    FBackColor = source->FBackColor;
}

int TMyFormTextParagraph::GetParaIdx() const
{
    // Looked up at each call, so the index stays right when paragraphs before this one come or go.
    // The cast is needed only to search for a const object.
    return FParent ? FParent->ParaList().IndexOf(const_cast<TMyFormTextParagraph*>(this)) : -1;
}

QString TMyFormTextParagraph::AsString() const
{
    QString result;
    for (int i = 0; i < PartsCount(); ++i)
        result += GetPart(i)->AsString();
    return result;
}

// Adds up the lengths the parts report and does not measure AsString: parts of 5, 1 and 4 give 10.
int TMyFormTextParagraph::CharCount() const
{
    int count = 0;
    for (int i = 0; i < PartsCount(); ++i)
        count += GetPart(i)->GetTextLength();
    return count;
}

void TMyFormTextParagraph::Write(TWriter& writer) const
{
    WriteAttributes(writer);
    for (int i = 0; i < PartsCount(); ++i)
        GetPart(i)->Write(writer);
    // Ends the part list; without it the reader would take the next value in the stream for the
    // flag of another part.
    writer.WriteBoolean(false);
}

void TMyFormTextParagraph::WriteAttributes(TWriter& writer) const
{
    // Tells the reader that a paragraph follows. After the attributes the stream still needs the
    // parts and the closing False, which Write adds.
    writer.WriteBoolean(true);
    // Enumerations are stored by number, so renumbering them would change the meaning of texts
    // already saved.
    writer.WriteInteger(int32_t(FJustification));
    writer.WriteFloat(FMarginTop);
    writer.WriteFloat(FMarginBottom);
    writer.WriteFloat(FIndentFirst);
    writer.WriteFloat(FIndentLeft);
    writer.WriteFloat(FIndentRight);
    writer.WriteInteger(int32_t(FLineDistance));
    writer.WriteFloat(FProportional);
    writer.WriteFloat(FMinLineHeight);
    writer.WriteFloat(FLeading);
    WriteMFTColor(writer, FBackColor);
}
