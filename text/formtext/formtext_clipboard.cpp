// The selection on the clipboard: plain text and the own format of part and paragraph records, copy, cut and paste.
#include "text/formtext/formtexteditrange.h"

#include "drawing/images/extclipboard.h"
#include "foundation/filer.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextstream.h"
#include "text/formtext/formtextundo.h"

#include <QBuffer>

const QString FormTextClipboardFormat = QStringLiteral("TQM: FormText");

namespace {

constexpr int ClipboardBufferSize = 1024;

// What a terminator adds to plain text.
QString terminatorText(TMFTTerminator terminator)
{
    switch (terminator) {
    case mfttSpace: return QStringLiteral(" ");
    case mfttReturn: return QStringLiteral("\n");
    case mfttParaEnd: return QStringLiteral("\r\n");
    default: return QString();
    }
}

// A part, or a piece of it, as it goes to the clipboard.
struct TPiece {
    const TMyFormTextPart* Part;
    QString Text;
    TMFTTerminator Terminator;
};

TPiece wholePart(const TMyFormTextPart* part)
{
    return {part, part->Text(), part->Terminator()};
}

// The characters from text index From to the part's end, with its terminator.
TPiece pieceToEnd(const TMyFormTextPart* part, int from)
{
    return {part, part->Text().mid(from - 1), part->Terminator()};
}

// The characters from text index From up to (not including) To; a To behind the terminating blank
// or line break takes that too.
TPiece pieceBetween(const TMyFormTextPart* part, int from, int to)
{
    const int length = part->CharCount();
    const int count = std::max(std::min(to - 1, length) - (from - 1), 0);
    const bool withTerminator = to - 1 > length && MFTCountsAsCharacter(part->Terminator());
    return {part, part->Text().mid(from - 1, count), withTerminator ? part->Terminator() : mfttNone};
}

// The selection cut into pieces: form A is one piece of one part; form B the pieces of one
// paragraph; form C the pieces of the first paragraph, the paragraphs between, and the pieces of
// the last paragraph.
struct TRangePieces {
    enum { FormA, FormB, FormC } Form = FormA;
    std::vector<TPiece> First;
    std::vector<const TMyFormTextParagraph*> Between;
    const TMyFormTextParagraph* LastPara = nullptr;
    std::vector<TPiece> Last;
};

TRangePieces cutRange(const TMyFormText* text, const TMyFormTextPos* from, const TMyFormTextPos* to)
{
    TRangePieces pieces;
    int pf = 0, sf = 0, cf = 0, pt = 0, st = 0, ct = 0;
    from->GetPosIndices(pf, sf, cf);
    to->GetPosIndices(pt, st, ct);
    const TMyFormTextParagraph* fromPara = text->GetPara(from->ParaIdx());
    const TMyFormTextParagraph* toPara = text->GetPara(to->ParaIdx());
    const TMyFormTextPart* first = fromPara->GetPart(pf);
    const TMyFormTextPart* last = toPara->GetPart(pt);
    const int iF = first->CurrentIndex(sf, cf);
    const int iT = last->CurrentIndex(st, ct);
    if (fromPara == toPara && pf == pt) {
        pieces.First.push_back(pieceBetween(first, iF, iT));
        return pieces;
    }
    // The first part's rest (its paragraph end counts when the selection leaves the paragraph).
    const bool firstIsLast = pf == fromPara->PartsCount() - 1;
    if (iF <= first->GetTextLength() || (firstIsLast && fromPara != toPara))
        pieces.First.push_back(pieceToEnd(first, iF));
    std::vector<TPiece>* tail = &pieces.First;
    if (fromPara == toPara) {
        pieces.Form = TRangePieces::FormB;
        for (int p = pf + 1; p < pt; ++p)
            pieces.First.push_back(wholePart(fromPara->GetPart(p)));
    } else {
        pieces.Form = TRangePieces::FormC;
        for (int p = pf + 1; p < fromPara->PartsCount(); ++p)
            pieces.First.push_back(wholePart(fromPara->GetPart(p)));
        for (int pi = from->ParaIdx() + 1; pi < to->ParaIdx(); ++pi)
            pieces.Between.push_back(text->GetPara(pi));
        pieces.LastPara = toPara;
        for (int p = 0; p < pt; ++p)
            pieces.Last.push_back(wholePart(toPara->GetPart(p)));
        tail = &pieces.Last;
    }
    // A variable is either whole in the selection or not at all.
    TPiece lastPiece = pieceBetween(last, 1, iT);
    if (!last->IsValuePart() || !lastPiece.Text.isEmpty())
        tail->push_back(lastPiece);
    return pieces;
}

QString piecesText(const std::vector<TPiece>& pieces)
{
    QString text;
    for (const TPiece& piece : pieces)
        text += piece.Text + terminatorText(piece.Terminator);
    return text;
}

void writePieces(TWriter& writer, const std::vector<TPiece>& pieces)
{
    for (const TPiece& piece : pieces)
        piece.Part->Write(writer, piece.Text, piece.Terminator);
}

// Reads one part record whose leading True has been read.
TMyFormTextPart* readPart(TReader& reader, TMyFormTextParagraph* parent)
{
    switch (ReadMFTOrdinal(reader, mftpkFunction)) {
    case mftpkVariable: return new TMyFormTextVariable(parent, reader);
    case mftpkFunction: return new TMyFormTextFunction(parent, reader);
    default: return new TMyFormTextPart(parent, reader);
    }
}

void readParts(TReader& reader, TMyFormTextParagraph* holder)
{
    while (reader.ReadBoolean())
        holder->PartList().Add(readPart(reader, holder));
}

// Moves the parts of a holder into a paragraph at an index; answers how many.
int moveParts(TMyFormTextParagraph* holder, TMyFormTextParagraph* into, int at)
{
    int moved = 0;
    while (holder->PartsCount() > 0) {
        TMyFormTextPart* part = holder->PartList().Remove(0);
        part->SetParent(into);
        into->PartList().Insert(at + moved++, part);
    }
    into->ClearLines();
    return moved;
}

} // namespace

// A payload read whole, its parts and paragraphs belonging to no text's list yet.
struct TMFTRangePayload {
    bool MultiPara = false;
    std::unique_ptr<TMyFormTextParagraph> FirstParts;
    std::vector<std::unique_ptr<TMyFormTextParagraph>> Between;
    std::unique_ptr<TMyFormTextParagraph> LastPara;
};

QString TMyFormEditRange::SelText() const
{
    return IsEmpty() ? QString() : GetRangeText();
}

void TMyFormEditRange::SetSelText(const QString& value)
{
    if (FCaretPos)
        FCaretPos->InsertText(value);
}

QString TMyFormEditRange::GetRangeText() const
{
    const TRangePieces pieces = cutRange(FFormText, FromPos(), ToPos());
    QString text = piecesText(pieces.First);
    for (const TMyFormTextParagraph* para : pieces.Between)
        for (int p = 0; p < para->PartsCount(); ++p)
            text += para->GetPart(p)->GetText();
    return text + piecesText(pieces.Last);
}

void TMyFormEditRange::WriteRange(TWriter& writer) const
{
    const TRangePieces pieces = cutRange(FFormText, FromPos(), ToPos());
    writer.WriteBoolean(pieces.Form != TRangePieces::FormA);
    writePieces(writer, pieces.First);
    writer.WriteBoolean(false);
    if (pieces.Form == TRangePieces::FormA)
        return;
    writer.WriteBoolean(pieces.Form == TRangePieces::FormC);
    if (pieces.Form == TRangePieces::FormB)
        return;
    for (const TMyFormTextParagraph* para : pieces.Between)
        para->Write(writer);
    writer.WriteBoolean(false);
    pieces.LastPara->WriteAttributes(writer);
    writePieces(writer, pieces.Last);
    writer.WriteBoolean(false);
}

QByteArray TMyFormEditRange::RangeData() const
{
    QByteArray data;
    if (IsEmpty())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    TWriter writer(&buffer, ClipboardBufferSize);
    WriteRange(writer);
    writer.FlushBuffer();
    return data;
}

void TMyFormEditRange::CopyToClipboard()
{
    // Without a selection the clipboard keeps what it holds.
    if (IsEmpty() || FFormText->ParaCount() == 0)
        return;
    TExtClipboard& clipboard = ExtClipboard();
    const QString text = GetRangeText();
    const QByteArray data = RangeData();
    clipboard.Open();
    clipboard.SetAsText(text);
    clipboard.SetMemoryStream(FormTextClipboardFormat, data);
    clipboard.Close();
}

void TMyFormEditRange::CutToClipboard()
{
    if (IsEmpty() || FFormText->ParaCount() == 0)
        return;
    CopyToClipboard();
    DeleteRange();
    if (FCaretPos) {
        FCaretPos->SetUpdateMode(true);
        FCaretPos->UpdateCurrentPos();
        FCaretPos->DoRedraw();
        FCaretPos->Change(false);
    }
}

std::unique_ptr<TMFTRangePayload> TMyFormEditRange::ReadPayload(const QByteArray& data) const
{
    auto payload = std::make_unique<TMFTRangePayload>();
    payload->FirstParts = std::make_unique<TMyFormTextParagraph>(FFormText, false);
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, ClipboardBufferSize);
    const bool multiPart = reader.ReadBoolean();
    readParts(reader, payload->FirstParts.get());
    if (!multiPart || !reader.ReadBoolean())
        return payload;
    payload->MultiPara = true;
    // Payloads are written by this program in the newest form.
    while (reader.ReadBoolean())
        payload->Between.push_back(std::make_unique<TMyFormTextParagraph>(FFormText, reader, FormTextStreamVersion));
    if (reader.ReadBoolean())
        payload->LastPara = std::make_unique<TMyFormTextParagraph>(FFormText, reader, FormTextStreamVersion);
    return payload;
}

void TMyFormEditRange::ReadRange(TMFTRangePayload& payload, int partIdx)
{
    TMyFormTextParagraph* para = FCaretPos->Paragraph();
    const int paraIdx = FCaretPos->ParaIdx();
    TMyFormTextParagraph* first = payload.FirstParts.get();
    // Inside a paragraph only the part that ends the first pasted paragraph may end one.
    for (int p = 0; p < first->PartsCount(); ++p)
        if (first->GetPart(p)->Terminator() == mfttParaEnd && !(payload.MultiPara && p == first->PartsCount() - 1))
            first->GetPart(p)->SetTerminator(mfttNone);
    if (!payload.MultiPara) {
        const int moved = moveParts(first, para, partIdx);
        FCaretPos->SetNewPos(partIdx + moved, 0, 0, false);
        para->ReduceTextParts();
        return;
    }
    // The text behind the caret goes behind the last pasted paragraph's text, in that paragraph.
    std::unique_ptr<TMyFormTextParagraph> rest = std::make_unique<TMyFormTextParagraph>(para, partIdx, 0, 0);
    const int moved = moveParts(first, para, partIdx);
    if (moved > 0 && para->GetPart(partIdx + moved - 1)->Terminator() == mfttParaEnd)
        para->PartList().Delete(partIdx + moved); // the split's empty closing part
    para->ReduceTextParts();
    int insertAt = paraIdx + 1;
    for (auto& between : payload.Between)
        FFormText->ParaList().Insert(insertAt++, between.release());
    if (payload.LastPara) {
        TMyFormTextParagraph* last = payload.LastPara.release();
        FFormText->ParaList().Insert(insertAt, last);
        const int joint = last->CharCount();
        last->Append(rest.get());
        last->ReduceTextParts();
        FCaretPos->SetPosition(insertAt, joint);
    } else {
        FFormText->ParaList().Insert(insertAt, rest.release());
        FCaretPos->SetPosition(insertAt, 0);
    }
}

void TMyFormEditRange::InsertPlainText(const QString& text, int partIdx)
{
    // Characters go before the first one of the part behind the caret; before a variable into a new
    // text part in its attributes.
    const auto textPartAt = [](TMyFormTextParagraph* para, int index) {
        TMyFormTextPart* part = para->GetPart(index);
        if (!part->IsValuePart())
            return part;
        auto before = std::make_unique<TMyFormTextPart>(para, part);
        before->SetText(QString(), mfttNone);
        para->PartList().Insert(index, before.get());
        return before.release();
    };
    TMyFormTextParagraph* para = FCaretPos->Paragraph();
    TMyFormTextPart* part = textPartAt(para, partIdx);
    int index = std::max(part->CurrentIndex(0, 0), 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const bool cr = ch == QLatin1Char('\r');
        const bool lf = ch == QLatin1Char('\n');
        if (lf && i > 0 && text[i - 1] == QLatin1Char('\r'))
            continue;
        if (cr || lf) {
            // A line end starts a new paragraph; text from this desktop ends lines with LF alone.
            const int paraIdx = FCaretPos->ParaIdx();
            auto next = std::make_unique<TMyFormTextParagraph>(para, partIdx, 0, index - 1);
            para = next.get();
            FFormText->ParaList().Insert(paraIdx + 1, next.release());
            FCaretPos->SetPosition(paraIdx + 1, 0);
            partIdx = 0;
            part = textPartAt(para, 0);
            index = 1;
            continue;
        }
        part->InsertChar(index++, ch);
        FCaretPos->SetPosition(FCaretPos->ParaIdx(), FCaretPos->Offset() + 1);
    }
}

void TMyFormEditRange::PasteFromClipboard()
{
    if (!FCaretPos || !FCaretPos->Paragraph())
        return;
    TExtClipboard& clipboard = ExtClipboard();
    const bool ownFormat = clipboard.HasFormat(FormTextClipboardFormat);
    if (!ownFormat && !clipboard.HasFormat(TExtClipboard::CFUnicodeText))
        return;
    // Outside input: read whole before anything changes; a damaged payload raises here.
    std::unique_ptr<TMFTRangePayload> payload;
    QString plainText;
    if (ownFormat) {
        QByteArray data;
        if (!clipboard.GetMemoryStream(FormTextClipboardFormat, data))
            return;
        payload = ReadPayload(data);
    } else {
        plainText = clipboard.GetAsText();
    }
    FCaretPos->UndoStack()->UndoComplete();
    int p = 0, s = 0, c = 0;
    FCaretPos->GetPosIndices(p, s, c);
    if (!IsEmpty()) {
        FCaretPos->DeleteChar(p, s, c); // deletes the selection, recording a step of its own
        FCaretPos->GetPosIndices(p, s, c);
    }
    TMyFormTextParagraph* para = FCaretPos->Paragraph();
    para->InsertAfterPart(p, s, c);
    FCaretPos->SetNewPos(p, 0, 0, false);
    FCaretPos->SetCaretWidth(-1);
    if (payload)
        ReadRange(*payload, p);
    else
        InsertPlainText(plainText, p);
    FFormText->FormatText();
    FCaretPos->SetUpdateMode(true);
    FCaretPos->UpdateCurrentPos();
    SetStartPos(FCaretPos);
    FCaretPos->DoRedraw();
    FCaretPos->Change(false);
}
