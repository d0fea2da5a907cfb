// A paragraph of the formatted text: its parts, its attributes and, after formatting, its lines.
#pragma once

#include "foundation/objpool.h"
#include "text/formtext/formtextlines.h"
#include "text/formtext/formtextpart.h"
#include "text/formtext/formtexttypes.h"

#include <memory>
#include <vector>

class TMyFormCaretPos;
class TMyFormParaAttributes;
class TMyFormText;
class TMyGraphics;
class TReader;
class TWriter;

class TMyFormTextParagraph {
public:
    // Left aligned, no margins or indents, single spacing; with CreatePart one empty closing part.
    TMyFormTextParagraph(TMyFormText* parent, bool createPart);
    // A paragraph of Source's text with Source's attributes and no parts.
    explicit TMyFormTextParagraph(const TMyFormTextParagraph* source);
    // Reads a paragraph (attributes and parts) of a stream of the given version.
    TMyFormTextParagraph(TMyFormText* parent, TReader& reader, int version);
    // Splits Source at a position of the current layout: this paragraph takes Source's attributes,
    // the rest of the part there and every part behind it; that part ends Source's paragraph.
    TMyFormTextParagraph(TMyFormTextParagraph* source, int partIdx, int subPartIdx, int charIdx);
    ~TMyFormTextParagraph();
    TMyFormTextParagraph(const TMyFormTextParagraph&) = delete;
    TMyFormTextParagraph& operator=(const TMyFormTextParagraph&) = delete;

    // Source's attributes and a copy of each part, of its own kind.
    static std::unique_ptr<TMyFormTextParagraph> Clone(TMyFormText* parent, const TMyFormTextParagraph* source);
    void CopyAttributes(const TMyFormTextParagraph* source);

    TMyFormText* Parent() const { return FParent; }
    void SetParent(TMyFormText* parent) { FParent = parent; }
    int GetParaIdx() const;

    int PartsCount() const { return FParts.Count(); }
    TMyFormTextPart* GetPart(int index) const { return FParts.Items(index); }
    TMyFormTextPart* Parts(int index) const { return FParts.Items(index); }
    // The owning list, for the editing operations that insert, move and remove parts.
    TObjPool<TMyFormTextPart>& PartList() { return FParts; }

    TBTJustification Justification() const { return FJustification; }
    void SetJustification(TBTJustification value) { FJustification = value; }
    float MarginTop() const { return FMarginTop; }
    void SetMarginTop(float value) { FMarginTop = value; }
    float MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(float value) { FMarginBottom = value; }
    // Kept, stored and offered for editing; the layout does not indent the first line.
    float IndentFirst() const { return FIndentFirst; }
    void SetIndentFirst(float value) { FIndentFirst = value; }
    float IndentLeft() const { return FIndentLeft; }
    void SetIndentLeft(float value) { FIndentLeft = value; }
    float IndentRight() const { return FIndentRight; }
    void SetIndentRight(float value) { FIndentRight = value; }
    TMyFormTextLineDistance LineDistance() const { return FLineDistance; }
    void SetLineDistance(TMyFormTextLineDistance value) { FLineDistance = value; }
    float Proportional() const { return FProportional; }
    void SetProportional(float value) { FProportional = value; }
    float MinLineHeight() const { return FMinLineHeight; }
    void SetMinLineHeight(float value) { FMinLineHeight = value; }
    float Leading() const { return FLeading; }
    void SetLeading(float value) { FLeading = value; }
    TARGB BackColor() const { return FBackColor; }
    void SetBackColor(TARGB value) { FBackColor = value; }

    QString AsString() const;
    // Characters for positions: the sum of the parts' text lengths.
    int CharCount() const;

    void Write(TWriter& writer) const;
    // The leading True and the attribute block.
    void WriteAttributes(TWriter& writer) const;

    // Layout results: lines, the indented rectangle of the lines (margins excluded) and the height
    // with the margins.
    const TMyFormTextLines& Lines() const { return FLines; }
    TGPRectF ParaRect() const { return FParaRect; }
    float ParaHeight() const { return FParaHeight; }

    // The formatting rectangle less the left and right indents (only positive indents count).
    TGPRectF IndentedRect(const TGPRectF& outRect) const;
    // Cuts every part into runs with the line breaks decided, and forms the lines with their alignment and
    // positions from Pos down; Pos.Y moves below the paragraph. With Keeping, only the lines it keeps keep their
    // runs: a long text keeps the layout of what the device shows, and no other. A line is formed as soon as it
    // ends, so the runs of lines not kept go on the way.
    void LayOut(const TGPRectF& outRect, TGPPointF& pos, bool editMode, bool showVarValues,
                TFormTextKeeping* keeping = nullptr);
    // Drops the first or last line kept, with its runs (the first or last runs of their parts).
    void DropFirstLine();
    void DropLastLine();
    // A margin or line spacing that puts a line above the end of the one before.
    bool MayMoveUp() const;
    // The distance from one line's top to the next by the line distance.
    float CurrentLineHeight(float lineHeight, float lineLeading) const;
    // An overflow inside a word that started in an earlier part: breaks at the last blank or variable
    // before it on the line, else between the parts. LinePosX becomes the width moved to the next line.
    void FindPrevSpace(int partIdx, TMyFormTextSubPart* prevSubPart, float& linePosX);

    void DrawText(TMyGraphics* graphics, bool editMode) const;

    // Positions on the layout.
    // The run under a point; below every line the end of the paragraph.
    void GetClickedPos(float posX, float posY, int& partIdx, int& subPartIdx, int& charIdx, int& caretWidth) const;
    // The point is not below the paragraph.
    bool IsClicked(float posY) const;
    // The caret's point at a position; a position at a run's end stands at the next run's start.
    // Tells the caret the part it stands in.
    TGPPointF GetCaretPos(int partIdx, int subPartIdx, int charIndex, TMyFormCaretPos* caretPos) const;
    // The top left of the character at a position.
    TGPPointF StartPos(int partIdx, int subPartIdx, int charIdx) const;
    // The width of the first character from that run on; 0 at the paragraph's end.
    float NextCharWidth(int partIdx, int subPartIdx) const;

    // Editing parts.
    // Splits the part at the position and moves the position to the start of the part behind it
    // (PartIdx + 1, 0, 0). A position behind a part's last character needs no split.
    void InsertAfterPart(int& partIdx, int& subPartIdx, int& charIdx);
    // The same so that a part begins at the position; formats the text when it splits.
    void InsertBeforePart(int& partIdx, int& subPartIdx, int& charIdx);
    // Removes a part other than the first.
    void DeleteTextPart(int index);
    // Drops empty parts that end inside a word and joins neighbours of equal attributes.
    void ReduceTextParts();
    // Makes the run (a word with its blank) a part of its own; PartIdx names it, SubPartIdx becomes 0.
    void SeparateTextPart(int& partIdx, int& subPartIdx);
    // Joins the following paragraph to this one; the other is left without parts.
    void Append(TMyFormTextParagraph* paragraph);
    void SetAttribute(const TMyFormParaAttributes* attribute);
    // Deletes from a text index of one part to a text index of a later part; FromPartIdx becomes the
    // part that now ends before the deletion.
    void DeleteRange(int& fromPartIdx, int fromTextIdx, int toPartIdx, int toTextIdx);
    // The layout's lines hold runs of the parts: they go when parts go.
    void ClearLines() { FLines.Clear(); }
    // A run became a line end: the runs up to it are final, and the layout may form the line.
    void NoteLineEnd() { ++FLineEnds; }
    // The layout forms the lines that have ended as soon as a run closes.
    void RunClosed();

private:
    struct TLineGathering;
    // Forms the lines that have ended, or with ToEnd every line left.
    void gatherLines(TLineGathering& lines, bool toEnd);
    // The runs gathered as one line; LastPartIdx holds the last of them.
    void addLine(TLineGathering& lines, int lastPartIdx);
    // Drops the runs on lines made and not kept.
    void dropRuns(TLineGathering& lines);
    void dropLine(int lineIdx, bool first);

    TMyFormText* FParent;
    TObjPool<TMyFormTextPart> FParts{true, false};
    TMyFormTextLines FLines;
    TBTJustification FJustification = btjustLeft;
    float FMarginTop = 0;
    float FMarginBottom = 0;
    float FIndentFirst = 0;
    float FIndentLeft = 0;
    float FIndentRight = 0;
    TMyFormTextLineDistance FLineDistance = mftldEinzeilig;
    float FProportional = 1.0f;
    float FMinLineHeight = 0;
    float FLeading = 0;
    TARGB FBackColor = 0;
    TGPRectF FParaRect;
    float FParaHeight = 0;
    int FLineEnds = 0;
    // The lines being formed while the paragraph is laid out, and whether its parts are being cut into runs.
    TLineGathering* FGathering = nullptr;
    bool FPreparing = false;
};
