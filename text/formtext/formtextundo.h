// The undo stack of a formatted text's caret: steps of one part's text, of paragraph attributes, of the whole text.
#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

class TMyFormCaretPos;
class TMyFormEditRange;
class TMyFormText;
class TMyFormTextParagraph;
class TMyFormTextPart;
class TReader;
class TWriter;

enum TMFTUndoAction : int { mftaOnlyText, mftaParaAttr, mftaComplete };

// One recorded step: what an edit is about to change, with the selection and the caret position.
class TMFTUndoItem {
public:
    explicit TMFTUndoItem(TMFTUndoAction action) : FUndoAction(action) {}
    TMFTUndoAction UndoAction() const { return FUndoAction; }
    const QByteArray& Stream() const { return FStream; }
    QByteArray& Stream() { return FStream; }

private:
    TMFTUndoAction FUndoAction;
    QByteArray FStream;
};

// Steps are recorded before an edit and restored newest first; there is no redo. Only the newest
// MaxSteps steps are kept.
class TMFTUndoStack {
public:
    static constexpr int MaxSteps = 50;

    TMFTUndoStack(TMyFormText* formText, TMyFormCaretPos* caretPos);
    ~TMFTUndoStack();
    TMFTUndoStack(const TMFTUndoStack&) = delete;
    TMFTUndoStack& operator=(const TMFTUndoStack&) = delete;

    bool Empty() const { return FStack.empty(); }
    int Count() const { return int(FStack.size()); }
    const TMFTUndoItem* Item(int index) const { return FStack[size_t(index)].get(); }
    // Forgets every step: they belong to the contents they were recorded for.
    void Clear() { FStack.clear(); }

    // The text and terminator of one part; for edits that change nothing else.
    void UndoOnlyText(const TMyFormTextPart* textPart);
    void UndoParaAttr(const std::vector<TMyFormTextParagraph*>& paras);
    void UndoComplete();
    // Restores the newest step and drops it; False when there is none.
    bool PullFormStack();

private:
    void PushItem(std::unique_ptr<TMFTUndoItem> item);
    void writeRangeAndCaret(TWriter& writer) const;
    void readRangeAndCaret(TReader& reader);
    void RestoreOnlyText(TReader& reader);
    void RestoreParaAttr(TReader& reader);
    void RestoreComplete(TReader& reader);

    TMyFormText* FFormText;
    TMyFormCaretPos* FCaretPos;
    TMyFormEditRange* FEditRange;
    std::vector<std::unique_ptr<TMFTUndoItem>> FStack;
};
