// The undo stack of a formatted text: recording steps in the filer encoding and restoring them.
#include "text/formtext/formtextundo.h"

#include "foundation/filer.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextpos.h"
#include "text/formtext/formtextstream.h"

#include <QBuffer>

namespace {

constexpr int UndoBufferSize = 1024;

// Writes a step's payload into the item's bytes.
template <typename Write>
std::unique_ptr<TMFTUndoItem> recordStep(TMFTUndoAction action, Write write)
{
    // The item is created first because the buffer writes straight into its byte array. It lives
    // on the heap, so the array stays in place while the item is handed to PushItem.
    auto item = std::make_unique<TMFTUndoItem>(action);
    QBuffer buffer(&item->Stream());
    buffer.open(QIODevice::WriteOnly);
    TWriter writer(&buffer, UndoBufferSize);
    write(writer);
    // Moves what the writer still holds into the item's bytes before writer and buffer go out of
    // scope.
    writer.FlushBuffer();
    return item;
}

} // namespace

// Keeps plain pointers to the text, its selection range and the caret, and deletes none of them.
// The range is fetched once here, so the text must go on using the same range object while the
// stack is in use.
TMFTUndoStack::TMFTUndoStack(TMyFormText* formText, TMyFormCaretPos* caretPos)
    : FFormText(formText), FCaretPos(caretPos), FEditRange(formText->SelRange())
{
}

TMFTUndoStack::~TMFTUndoStack() = default;

void TMFTUndoStack::PushItem(std::unique_ptr<TMFTUndoItem> item)
{
    // With 50 steps held, the 51st push first erases index 0, the oldest, so the count stays at
    // 50.
    if (int(FStack.size()) >= MaxSteps)
        FStack.erase(FStack.begin());
    FStack.push_back(std::move(item));
}

// Closes every step. The stream has no tags, so readRangeAndCaret must read selection and caret in
// this same order.
void TMFTUndoStack::writeRangeAndCaret(TWriter& writer) const
{
    FEditRange->UndoWrite(writer);
    FCaretPos->UndoWrite(writer);
}

void TMFTUndoStack::readRangeAndCaret(TReader& reader)
{
    FEditRange->UndoRead(reader);
    FCaretPos->UndoRead(reader);
}

// Names the part by paragraph and part index, not by pointer: RestoreComplete replaces the
// paragraph objects, so a pointer kept in an older step could outlive its part.
void TMFTUndoStack::UndoOnlyText(const TMyFormTextPart* textPart)
{
    PushItem(recordStep(mftaOnlyText, [&](TWriter& writer) {
        writer.WriteInteger(int32_t(textPart->Parent()->GetParaIdx()));
        writer.WriteInteger(int32_t(textPart->GetPartIdx()));
        writer.WriteString(textPart->Text());
        writer.WriteInteger(int32_t(textPart->Terminator()));
        writeRangeAndCaret(writer);
    }));
}

void TMFTUndoStack::UndoParaAttr(const std::vector<TMyFormTextParagraph*>& paras)
{
    PushItem(recordStep(mftaParaAttr, [&](TWriter& writer) {
        for (const TMyFormTextParagraph* para : paras) {
            // A True stands before each paragraph's record and a False after the last. An empty
            // list therefore records just the False, the selection and the caret.
            writer.WriteBoolean(true);
            writer.WriteInteger(int32_t(para->GetParaIdx()));
            writer.WriteInteger(int32_t(para->Justification()));
            writer.WriteFloat(para->MarginTop());
            writer.WriteFloat(para->MarginBottom());
            writer.WriteFloat(para->IndentFirst());
            writer.WriteFloat(para->IndentLeft());
            writer.WriteFloat(para->IndentRight());
            writer.WriteInteger(int32_t(para->LineDistance()));
            writer.WriteFloat(para->Proportional());
            writer.WriteFloat(para->MinLineHeight());
            writer.WriteFloat(para->Leading());
            WriteMFTColor(writer, para->BackColor());
        }
        writer.WriteBoolean(false);
        writeRangeAndCaret(writer);
    }));
}

void TMFTUndoStack::UndoComplete()
{
    PushItem(recordStep(mftaComplete, [&](TWriter& writer) {
        // RestoreComplete reads a True before each paragraph. None is written here, so it has to
        // come first in what the paragraph's own Write puts out.
        for (int i = 0; i < FFormText->ParaCount(); ++i)
            FFormText->GetPara(i)->Write(writer);
        writer.WriteBoolean(false);
        writeRangeAndCaret(writer);
    }));
}

// Takes the newest step off the stack, opens its bytes for reading and lets the recorded action
// choose the matching Restore method. The fields must be read in exactly the order the Undo method
// wrote them.
bool TMFTUndoStack::PullFormStack()
{
    if (FStack.empty())
        return false;
    // The step goes whatever its restore does.
    const std::unique_ptr<TMFTUndoItem> item = std::move(FStack.back());
    // Popped before the restore, so a read error thrown on the way leaves the stack without this
    // step. The local item keeps the bytes alive for the reader.
    FStack.pop_back();
    QBuffer buffer(&item->Stream());
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, UndoBufferSize);
    switch (item->UndoAction()) {
    case mftaOnlyText: RestoreOnlyText(reader); break;
    case mftaParaAttr: RestoreParaAttr(reader); break;
    case mftaComplete: RestoreComplete(reader); break;
    }
    return true;
}

void TMFTUndoStack::RestoreOnlyText(TReader& reader)
{
    const int paraIdx = reader.ReadInteger();
    const int partIdx = reader.ReadInteger();
    const QString text = reader.ReadString();
    const auto terminator = TMFTTerminator(ReadMFTOrdinal(reader, MFTTerminatorMax));
    // Only the text part the step was recorded for: indices that name nothing, or a variable, are
    // not written to.
    if (paraIdx >= 0 && paraIdx < FFormText->ParaCount()) {
        TMyFormTextParagraph* para = FFormText->GetPara(paraIdx);
        if (partIdx >= 0 && partIdx < para->PartsCount() && !para->GetPart(partIdx)->IsValuePart()) {
            para->GetPart(partIdx)->SetText(text, terminator);
            // The lines laid out from the old characters no longer match the part's text.
            para->ClearLines();
        }
    }
    // Reached even when the indices named nothing: all fields of the part were read before the
    // check, so the reader stands at the selection.
    readRangeAndCaret(reader);
}

void TMFTUndoStack::RestoreParaAttr(TReader& reader)
{
    while (reader.ReadBoolean()) {
        const int paraIdx = reader.ReadInteger();
        const auto justification = TBTJustification(ReadMFTOrdinal(reader, btjustHard));
        // In stream order: top margin, bottom margin, first-line indent, left indent, right
        // indent.
        float values[5];
        for (float& value : values)
            value = float(reader.ReadFloat());
        const auto lineDistance = TMyFormTextLineDistance(ReadMFTOrdinal(reader, MyFormTextLineDistanceMax));
        const float proportional = float(reader.ReadFloat());
        const float minLineHeight = float(reader.ReadFloat());
        const float leading = float(reader.ReadFloat());
        const TARGB backColor = ReadMFTColor(reader);
        // Checked after the whole record is read, so skipping a paragraph that does not exist
        // leaves the reader at the next True or False.
        if (paraIdx < 0 || paraIdx >= FFormText->ParaCount())
            continue;
        TMyFormTextParagraph* para = FFormText->GetPara(paraIdx);
        para->SetJustification(justification);
        para->SetMarginTop(values[0]);
        para->SetMarginBottom(values[1]);
        para->SetIndentFirst(values[2]);
        para->SetIndentLeft(values[3]);
        para->SetIndentRight(values[4]);
        para->SetLineDistance(lineDistance);
        para->SetProportional(proportional);
        para->SetMinLineHeight(minLineHeight);
        para->SetLeading(leading);
        para->SetBackColor(backColor);
    }
    readRangeAndCaret(reader);
}

void TMFTUndoStack::RestoreComplete(TReader& reader)
{
    // Read whole before the text changes. Steps are written by this program in the newest form.
    std::vector<std::unique_ptr<TMyFormTextParagraph>> paras;
    while (reader.ReadBoolean())
        paras.push_back(std::make_unique<TMyFormTextParagraph>(FFormText, reader, FormTextStreamVersion));
    // An exception while reading has left the function before this point, with the old paragraphs
    // still in place.
    FFormText->ParaList().Clear();
    for (auto& para : paras)
        FFormText->ParaList().Add(para.release());
    // Lays out the new paragraphs before the selection and caret are read back, since those refer
    // to positions in the restored text.
    FFormText->FormatText();
    readRangeAndCaret(reader);
}
