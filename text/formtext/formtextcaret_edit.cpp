// Editing at the caret of a formatted text: typing and overwriting, Backspace and Delete, paragraphs, inserted texts, variables and functions.
#include "text/formtext/formtextpos.h"

#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextundo.h"

namespace {

bool blankOrBreak(TMFTTerminator terminator)
{
    return terminator == mfttSpace || terminator == mfttLinefeed || terminator == mfttReturn;
}

} // namespace

void TMyFormCaretPos::finishEdit()
{
    FNextPart = false;
    FUpdateMode = true;
    FCaretWidth = -1;
    FFormText->FormatText();
    UpdateCurrentPos();
    FSelRange->SetStartPos(this);
}

void TMyFormCaretPos::ProcessChar(QChar ch, bool undo)
{
    if (!Paragraph())
        return;
    if (ch == BackspaceChar) {
        DeletePrevChar();
        finishEdit();
        if (undo)
            Change(true);
        return;
    }
    bool pending = undo;
    if (!FSelRange->IsEmpty()) {
        if (pending) {
            FUndoStack->UndoComplete();
            pending = false;
        }
        FSelRange->DeleteRange(); // records its own step and leaves the caret at the selection's start
    }
    TMyFormTextParagraph* para = Paragraph();
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    const TMyFormTextPart* part = para->GetPart(p);
    // Behind a variable, or behind a part's blank or line break, typing goes into the next part.
    if ((part->IsValuePart() && (c > 0 || s > 0)) || (part->Terminator() >= mfttSpace && IsBehindPart(p, s, c))) {
        ++p;
        s = c = 0;
    }
    if (!FInsertMode && IsBehindPart(p, s, c) && para->GetPart(p + 1)->IsValuePart()) {
        ++p;
        s = c = 0;
    }
    if (para->GetPart(p)->IsValuePart())
        typeAtValuePart(p, ch, pending);
    else
        typeIntoText(p, s, c, ch, pending);
    finishEdit();
    if (undo)
        Change(true);
}

void TMyFormCaretPos::typeAtValuePart(int partIdx, QChar ch, bool undo)
{
    TMyFormTextParagraph* para = Paragraph();
    if (undo)
        FUndoStack->UndoComplete();
    std::unique_ptr<TMyFormTextPart> newPart;
    if (!FInsertMode) {
        // The unit is replaced by a text part holding the character.
        newPart = std::make_unique<TMyFormTextPart>(para, para->GetPart(partIdx), ch);
        para->PartList().Delete(partIdx);
    } else if (partIdx > 0 && !para->GetPart(partIdx - 1)->IsValuePart()) {
        // In front of a variable the character ends the text part before it.
        TMyFormTextPart* before = para->GetPart(partIdx - 1);
        before->InsertChar(before->GetTextLength() + 1, ch);
        ++FCharIdx;
        return;
    } else {
        newPart = std::make_unique<TMyFormTextPart>(para, para->GetPart(std::max(partIdx - 1, 0)), ch);
    }
    para->PartList().Insert(partIdx, newPart.release());
    SetNewPos(partIdx, 0, 1, false);
    para->ReduceTextParts();
}

void TMyFormCaretPos::typeIntoText(int partIdx, int subPartIdx, int charIdx, QChar ch, bool undo)
{
    TMyFormTextParagraph* para = Paragraph();
    TMyFormTextPart* part = para->GetPart(partIdx);
    int index = part->CurrentIndex(subPartIdx, charIdx);
    // Typing at the very end of the paragraph always inserts.
    if (FInsertMode || (index > part->GetTextLength() && part->Terminator() == mfttParaEnd)) {
        if (undo)
            FUndoStack->UndoOnlyText(part);
        part->InsertChar(index, ch);
        ++FCharIdx;
        return;
    }
    // Overwriting at the end of a part that runs on into the next one replaces the next one's first character.
    if (index > part->CharCount() && !MFTCountsAsCharacter(part->Terminator()) && partIdx + 1 < para->PartsCount()) {
        ++partIdx;
        part = para->GetPart(partIdx);
        if (part->IsValuePart()) {
            typeAtValuePart(partIdx, ch, undo);
            return;
        }
        index = part->CurrentIndex(0, 0);
    }
    if (undo)
        FUndoStack->UndoOnlyText(part);
    if (index >= 1 && index <= part->CharCount()) {
        part->DeleteChar(index);
        part->InsertChar(index, ch);
    } else if (index == part->CharCount() + 1 && MFTCountsAsCharacter(part->Terminator())) {
        // The terminating blank or line break is the character overwritten.
        part->InsertChar(index, ch);
        part->SetTerminator(mfttNone);
    } else {
        part->InsertChar(index, ch);
    }
    ++FCharIdx;
}

void TMyFormCaretPos::recordBackspace(int partIdx, const QString& newText, TMFTTerminator newTerminator,
                                      bool partDeleted)
{
    // A step of the part's text alone is only sound when that part stays where it is and nothing
    // else changes: no part removed, none joined to its neighbour.
    const TMyFormTextParagraph* para = Paragraph();
    bool alone = !partDeleted;
    for (int i = 0; alone && i + 1 < para->PartsCount(); ++i) {
        const TMyFormTextPart* part = para->GetPart(i);
        const bool empty = i == partIdx
                               ? newText.isEmpty() && newTerminator == mfttNone
                               : !part->IsValuePart() && part->Text().isEmpty() && part->Terminator() == mfttNone;
        if (empty || part->HasSameAttributes(para->GetPart(i + 1)))
            alone = false;
    }
    if (alone)
        FUndoStack->UndoOnlyText(para->GetPart(partIdx));
    else
        FUndoStack->UndoComplete();
}

void TMyFormCaretPos::DeletePrevChar()
{
    FUpdateMode = true;
    if (!FSelRange->IsEmpty()) {
        FSelRange->DeleteRange();
        return;
    }
    TMyFormTextParagraph* para = Paragraph();
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    if (p == 0 && s == 0 && c == 0) {
        // At a paragraph's start Backspace joins it to the previous one.
        if (FParaIdx == 0)
            return;
        FUndoStack->UndoComplete();
        TMyFormTextParagraph* previous = FFormText->GetPara(FParaIdx - 1);
        const int joint = previous->CharCount();
        previous->Append(para);
        FFormText->ParaList().Delete(FParaIdx);
        --FParaIdx;
        FCharIdx = joint;
        para = previous;
    } else if (TMyFormTextPart* part = para->GetPart(p); part->IsValuePart()) {
        FUndoStack->UndoComplete();
        // A variable goes also when it is the paragraph's first part.
        para->PartList().Delete(p);
        para->ClearLines();
        --FCharIdx;
    } else {
        const int index = part->CurrentIndex(s, c);
        QString text = part->Text();
        TMFTTerminator terminator = part->Terminator();
        bool removed = false;
        bool partDeleted = false;
        if (index <= part->GetTextLength()) {
            if (index >= 2 && index - 2 < text.size()) {
                text.remove(index - 2, 1);
                removed = true;
            }
            partDeleted = removed && p > 0 && text.isEmpty() && !MFTCountsAsCharacter(terminator);
        } else if (MFTCountsAsCharacter(terminator)) {
            terminator = mfttNone;
            removed = true;
        } else if (const int before = part->CurrentIndex(s, c - 1); before >= 1 && before <= text.size()) {
            text.remove(before - 1, 1);
            removed = true;
        }
        if (!removed)
            return;
        recordBackspace(p, text, terminator, partDeleted);
        part->SetText(text, terminator);
        --FCharIdx;
        if (partDeleted)
            para->DeleteTextPart(p);
    }
    para->ReduceTextParts();
}

void TMyFormCaretPos::DeleteChar()
{
    if (!Paragraph())
        return;
    // A selection's deletion records its own step.
    if (FSelRange->IsEmpty())
        FUndoStack->UndoComplete();
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    DeleteChar(p, s, c);
    Change(true);
}

void TMyFormCaretPos::DeleteChar(int partIdx, int subPartIdx, int charIdx)
{
    FUpdateMode = true;
    TMyFormTextParagraph* para = Paragraph();
    if (!para)
        return;
    if (!FSelRange->IsEmpty()) {
        FSelRange->DeleteRange();
        finishEdit();
        return;
    }
    const bool behind = IsBehindPart(partIdx, subPartIdx, charIdx);
    const int index = behind ? partIdx + 1 : partIdx;
    TMyFormTextPart* part = para->GetPart(index);
    if (part->IsValuePart()) {
        para->PartList().Delete(index);
        para->ClearLines();
    } else if (const int pos = behind ? part->CurrentIndex(0, 0) : part->CurrentIndex(subPartIdx, charIdx);
               pos > 0 && pos <= part->CharCount()) {
        part->DeleteChar(pos);
    } else if (blankOrBreak(part->Terminator())) {
        part->SetTerminator(mfttNone);
    } else if (index < para->PartsCount() - 1) {
        // The first character of what follows, over parts that hold nothing.
        for (int next = index + 1; next < para->PartsCount(); ++next) {
            TMyFormTextPart* following = para->GetPart(next);
            if (following->IsValuePart()) {
                para->DeleteTextPart(next);
                break;
            }
            if (!following->Text().isEmpty()) {
                following->DeleteChar(1);
                break;
            }
            if (blankOrBreak(following->Terminator())) {
                following->SetTerminator(mfttNone);
                break;
            }
        }
    } else if (FParaIdx + 1 < FFormText->ParaCount()) {
        // At the paragraph's end the next paragraph joins it; the caret stays at the joint.
        para->Append(FFormText->GetPara(FParaIdx + 1));
        FFormText->ParaList().Delete(FParaIdx + 1);
    }
    finishEdit();
}

void TMyFormCaretPos::InsertParagraph()
{
    TMyFormTextParagraph* para = Paragraph();
    if (!para)
        return;
    FUndoStack->UndoComplete();
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    if (IsBehindPart(p, s, c)) {
        ++p;
        s = c = 0;
    }
    FFormText->ParaList().Insert(FParaIdx + 1, new TMyFormTextParagraph(para, p, s, c));
    ++FParaIdx;
    FCharIdx = 0;
    finishEdit();
    Change(true);
}

int TMyFormCaretPos::splitAt(int offset)
{
    TMyFormTextPos pos(FFormText);
    pos.SetPosition(FParaIdx, offset);
    int p = 0, s = 0, c = 0;
    pos.GetPosIndices(p, s, c, true);
    Paragraph()->InsertBeforePart(p, s, c);
    return p;
}

void TMyFormCaretPos::InsertChar(QChar ch, const QString& fontname)
{
    if (!Paragraph())
        return;
    FUndoStack->UndoComplete();
    ProcessChar(ch, false);
    // The caret stands behind the new character: it gets a part of its own in the font asked for.
    const TMyFormTextPart* part = TextPart();
    if (FCharIdx > 0 && part && fontname != part->AktFontName()) {
        const int end = FCharIdx;
        const int first = splitAt(end - 1);
        const int behind = splitAt(end);
        for (int i = first; i < behind; ++i)
            Paragraph()->GetPart(i)->SetFontName(fontname);
        finishEdit();
    }
    DoChange();
}

void TMyFormCaretPos::InsertText(const QString& text)
{
    if (!Paragraph())
        return;
    FUndoStack->UndoComplete();
    for (QChar ch : text)
        ProcessChar(ch, false);
    FUpdateMode = true;
    DoChange();
}

void TMyFormCaretPos::insertValuePart(bool variable, const QString& key)
{
    TMyFormTextParagraph* para = Paragraph();
    if (!para)
        return;
    FUndoStack->UndoComplete();
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    if (!FSelRange->IsEmpty()) {
        DeleteChar(p, s, c);
        GetPosIndices(p, s, c);
    }
    const TMyFormTextPart* source = para->GetPart(p);
    std::unique_ptr<TMyFormTextPart> part;
    if (variable)
        part = std::make_unique<TMyFormTextVariable>(para, source, key);
    else
        part = std::make_unique<TMyFormTextFunction>(para, source, key);
    if (IsBehindPart(p, s, c)) {
        ++p;
        s = c = 0;
    } else {
        para->InsertAfterPart(p, s, c);
    }
    para->PartList().Insert(p, part.release());
    SetNewPos(p, 0, 1, false);
    finishEdit();
    CalcCaret(true, false);
    Change(false);
}

void TMyFormCaretPos::InsertVariable(const QString& varName)
{
    insertValuePart(true, varName);
}

void TMyFormCaretPos::InsertFunction(const QString& funcText)
{
    insertValuePart(false, funcText);
}

void TMyFormCaretPos::ChangeVarName(TMyFormTextVariable* varPart, const QString& varName)
{
    FUndoStack->UndoComplete();
    varPart->SetVarName(varName);
    valuePartChanged();
}

void TMyFormCaretPos::ChangeFunction(TMyFormTextFunction* funcPart, const QString& funcText)
{
    FUndoStack->UndoComplete();
    funcPart->SetFuncText(funcText);
    valuePartChanged();
}

// A renamed variable or function takes another width: lay out again and recompute the caret on it.
void TMyFormCaretPos::valuePartChanged()
{
    FFormText->FormatText();
    FUpdateMode = true;
    FCaretWidth = -1;
    CalcCaret(true, false);
    DoChange();
}
