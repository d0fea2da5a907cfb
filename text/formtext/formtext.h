// The formatted text of variable-text fields: paragraphs of parts with attributes, variables and functions.
#pragma once

#include "foundation/objpool.h"
#include "platform/gdiplus/gdiplus.h"
#include "text/formtext/formtextparagraph.h"
#include "text/formtext/formtexttypes.h"

#include <QString>

#include <memory>

class TGPFont;
class TGPFontInfo;
class TMyFormCaretPos;
class TMyFormEditRange;
class TMyFormTextPos;
class TMyFormTextFont;
class TMyGraphics;
class TReader;
class TWriter;

// The newest FormText stream; readers accept it and every older one.
constexpr int FormTextStreamVersion = 2;

// One underline of a kind from X1 to X2 with its top edge at Y; PenWidth is the thickness of a single line.
void DrawUnderline(TMyGraphics* graphics, TMyFormTextUnderline kind, float penWidth, float y, float x1, float x2,
                   TARGB color);

// A list of paragraphs, each a list of parts. Every part inherits what it does not set from the text's
// default font (from the font cache, not owned) and its default colour. Lengths are tenths of a
// millimetre, font sizes points. Layout results are valid after FormatText until the next change.
class TMyFormText {
public:
    // No paragraph and no default font: a working copy that SetOrgFormText fills.
    TMyFormText();
    // One paragraph with one empty part, in the font and colour of the description.
    explicit TMyFormText(const TGPFontInfo* fontInfo);
    // The same in opaque black.
    TMyFormText(const QString& fontName, float fontSize, bool bold, bool italic);
    // Family, size (taken as points) and style of a font.
    explicit TMyFormText(const TGPFont* font);
    ~TMyFormText();
    TMyFormText(const TMyFormText&) = delete;
    TMyFormText& operator=(const TMyFormText&) = delete;

    // Default font, default colour and a copy of every paragraph; callbacks and the master stay.
    void Assign(const TMyFormText* source);

    int ParaCount() const { return FParagraphs.Count(); }
    TMyFormTextParagraph* GetPara(int index) const { return FParagraphs.Items(index); }
    TMyFormTextParagraph* Paras(int index) const { return FParagraphs.Items(index); }
    // The owning list, for the editing operations that split, join and remove paragraphs.
    TObjPool<TMyFormTextParagraph>& ParaList() { return FParagraphs; }

    QString AsString() const;
    // The first paragraph up to its first CR; empty when there is none.
    QString FirstLineText() const;
    // The same as a finished layout draws it: functions by their values, variables by theirs when asked.
    QString FirstLineShown(bool showVarValues);
    // Exactly one paragraph with nothing visible in it.
    bool IsEmpty() const;
    // Replaces the content by a plain text: CR ends a paragraph, a name between "»" and "«" is a
    // variable, a text in braces that the owner accepts is a function.
    void SetText(const QString& text, TBTJustification justification);

    TMyFormTextFont* DefaultFont() const { return FDefaultFont; }
    // Takes the font and the colour of its description.
    void SetDefaultFont(TMyFormTextFont* value);
    // The cached font for the description, and its colour.
    void ChangeDefaultFont(const TGPFontInfo* fontInfo);
    TARGB DefaultColor() const { return FDefaultColor; }
    // The colour belongs to this text alone; the shared font is not touched.
    void SetDefaultColor(TARGB value) { FDefaultColor = value; }
    // The default font's values; "Arial", 10 points, regular without a default font.
    QString DefaultFontName() const;
    float DefaultFontSize() const;
    bool DefaultBold() const;
    bool DefaultItalic() const;

    // The master of a working copy: SetOrgFormText copies it in, UpdateOrgFormText writes the copy back.
    // New contents forget the undo steps of the old ones, and the caret and selection go to the start.
    TMyFormText* OrgFormText() const { return FOrgFormText; }
    void SetOrgFormText(TMyFormText* orgFormText);
    void UpdateOrgFormText();

    // The owner's answers; empty strings and False while no handler is set.
    QString VarRequest(const QString& varName);
    QString FuncRequest(const QString& funcText);
    bool IsFuncText(const QString& funcText);
    TMFTVarRequest OnVarRequest;
    TMFTFuncRequest OnFuncRequest;
    TMFTFuncTextOK OnFuncTextOK;

    // The selection, made with the text; empty until an editor sets its ends.
    TMyFormEditRange* SelRange() const { return FSelRange.get(); }
    bool HasSelRange() const;
    void SetStartPos(TMyFormCaretPos* caretPos);
    void SetEndPos(TMyFormCaretPos* caretPos);
    // Deletes from a position into a later paragraph: the first paragraph keeps what lies before
    // From, the last what lies behind To, the two are joined and the paragraphs between go.
    void DeleteRange(TMyFormTextPos* fromPos, TMyFormTextPos* toPos);

    // The FormText stream. Read answers False for a newer version or a damaged stream (keeping the
    // paragraphs read before the damage).
    bool Read(TReader& reader);
    void Write(TWriter& writer) const;

    // Lays the text out into the width of OutRect and writes the height used back into it.
    void FormatText(TGPRectF& outRect, bool editMode, bool showVarValues);
    // Into (0, 0, OutWidth, OutHeight) in edit mode, names shown.
    void FormatText(float outWidth, float outHeight);
    // Again into the last rectangle, in edit mode.
    void FormatText();
    TGPRectF OutRect() const { return FOutRect; }
    // The paragraphs' heights less the outer margins of the first and last paragraph.
    float TextHeight() const;

    // Formats (values shown as asked) and draws into OutRect with the vertical alignment; an empty text
    // shows a placeholder. The layout keeps only the lines the device shows.
    void DrawText(TMyGraphics* graphics, const TGPRectF& outRect, TStringAlignment vertAlignment, bool showVarValues);
    // The text as last formatted, in edit mode, with the right margin line and the selection.
    void DrawEditText(TMyGraphics* graphics);
    void DrawParagraphs(TMyGraphics* graphics, bool editMode) const;

private:
    // FormatText; with Keeping only the lines it keeps keep their runs.
    void layOut(TGPRectF& outRect, bool editMode, bool showVarValues, TFormTextKeeping* keeping);

    TObjPool<TMyFormTextParagraph> FParagraphs{true, false};
    TMyFormTextFont* FDefaultFont = nullptr;
    TARGB FDefaultColor = 0xFF000000;
    TGPRectF FOutRect;
    TMyFormText* FOrgFormText = nullptr;
    std::unique_ptr<TMyFormEditRange> FSelRange;
};
