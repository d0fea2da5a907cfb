// The selection of a formatted text: its two ends, the area that marks it, its attributes and what is done to it.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "text/formtext/formtextattributes.h"
#include "text/formtext/formtextpos.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TMyFormCaretPos;
class TMyFormText;
class TMyFormTextParagraph;
class TMyFormTextPart;
class TMyGraphics;
class TReader;
class TWriter;
struct TMFTRangePayload;

// The clipboard format of selections of formatted text, offered beside plain text.
extern const QString FormTextClipboardFormat;

// The selection: the anchor (StartPos) and the moving end (EndPos). It is empty when both stand at
// the same place. Character and paragraph attributes are applied to the selection or, without one,
// to the word at the caret; the marked area is kept in text units for drawing and hit tests.
class TMyFormEditRange {
public:
    explicit TMyFormEditRange(TMyFormText* formText);
    ~TMyFormEditRange();
    TMyFormEditRange(const TMyFormEditRange&) = delete;
    TMyFormEditRange& operator=(const TMyFormEditRange&) = delete;

    TMyFormText* FormText() const { return FFormText; }
    TMyFormCaretPos* CaretPos() const { return FCaretPos; }
    void SetCaretPos(TMyFormCaretPos* caretPos) { FCaretPos = caretPos; }
    TMyFormTextPos* StartPos() const { return FStartPos.get(); }
    TMyFormTextPos* EndPos() const { return FEndPos.get(); }
    // The earlier and the later end.
    TMyFormTextPos* FromPos() const;
    TMyFormTextPos* ToPos() const;
    TMyFormTextAttributes* TextAttributes() { return &FTextAttributes; }
    TMyFormParaAttributes* ParaAttributes() { return &FParaAttributes; }

    // Both ends to the caret: the selection collapses.
    void SetStartPos(const TMyFormTextPos* caretPos);
    // The moving end to the caret.
    void SetEndPos(const TMyFormTextPos* caretPos);
    bool IsEmpty() const;
    // Whether the marked area holds a point in editor pixels.
    bool IsClicked(int mouseX, int mouseY) const;
    // Fills the marked area light blue and outlines it.
    void DrawRange(TMyGraphics* graphics) const;
    // Deletes the selected text; the caret stands where it began.
    void DeleteRange();
    // The marked area and both attribute sets from the current layout.
    void UpdateRange();
    const std::vector<TGPRectF>& MarkedRects() const { return FMarkedRects; }
    const TGPRegion& MarkedArea() const { return FMarkedArea; }

    // The two ends as four Integers; reading them back reformats.
    void UndoWrite(TWriter& writer) const;
    void UndoRead(TReader& reader);

    // Character attributes.
    void SetFontName(const QString& value);
    void SetFontSize(float value);
    void SetFontBold(TBoolState value);
    void SetFontItalic(TBoolState value);
    void SetUppercase(TBoolState value);
    void SetSmallcaps(TBoolState value);
    void SetUnderline(TMyFormTextUnderline value);
    void SetUnderWord(TBoolState value);
    void SetUnderColor(TARGB value);
    void SetFontColor(TARGB value);
    void SetBackColor(TARGB value);
    void SetTextAttribute(const TMyFormTextAttributes* attribute);
    void SetTextDefault();

    // Paragraph attributes of every paragraph the selection touches; only the justification can be undone.
    void SetJustification(TBTJustification value);
    void SetMarginTop(float value);
    void SetMarginBottom(float value);
    void SetIndentFirst(float value);
    void SetIndentLeft(float value);
    void SetIndentRight(float value);
    void SetLineDistance(TMyFormTextLineDistance value);
    void SetProportional(float value);
    void SetMinLineHeight(float value);
    void SetLeading(float value);
    void SetParaBackColor(TARGB value);
    void SetParaAttribute(const TMyFormParaAttributes* attribute);

    // The selection as plain text (empty without one); writing replaces it by a text.
    QString SelText() const;
    void SetSelText(const QString& value);
    // The clipboard: plain text and the own format. Without a selection copy and cut leave the
    // clipboard alone. Pasting reads the own format whole before anything changes, so a damaged one
    // changes nothing; its read error goes to the caller.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // The selection in the own format.
    QByteArray RangeData() const;

private:
    // A character attribute for every part it concerns.
    void applyToParts(const std::function<void(TMyFormTextPart*)>& apply);
    // A paragraph attribute for every paragraph the selection touches.
    void applyToParas(const std::function<void(TMyFormTextParagraph*)>& apply, bool undo = false);
    // The parts an attribute goes to: the selection's, the word's at the caret, or a variable at it.
    void collectAttributeParts();
    void CollectSelParts();
    void CollectWordParts();
    void CollectSelParas();
    void ReduceRangeParts();
    void Reformat();
    void RangeChanged();
    void AddMarkedRect(const TGPPointF& topLeft, const TGPPointF& bottomRight);
    void collectPart(TMyFormTextPart* part);

    QString GetRangeText() const;
    void WriteRange(TWriter& writer) const;
    // The payload into parts and paragraphs that belong to no text yet; EReadError when damaged.
    std::unique_ptr<TMFTRangePayload> ReadPayload(const QByteArray& data) const;
    // Inserts a read payload at a part boundary of the caret's paragraph.
    void ReadRange(TMFTRangePayload& payload, int partIdx);
    void InsertPlainText(const QString& text, int partIdx);

    TMyFormText* FFormText;
    TMyFormCaretPos* FCaretPos = nullptr;
    std::unique_ptr<TMyFormTextPos> FStartPos;
    std::unique_ptr<TMyFormTextPos> FEndPos;
    TMyFormTextAttributes FTextAttributes{this};
    TMyFormParaAttributes FParaAttributes{this};
    std::vector<TGPRectF> FMarkedRects;
    TGPRegion FMarkedArea;
    std::vector<TMyFormTextPart*> FSelParts;
    std::vector<TMyFormTextParagraph*> FSelParas;
};
