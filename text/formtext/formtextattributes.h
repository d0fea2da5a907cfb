// The character and paragraph attributes of a selection, with the markers that stand for mixed values.
#pragma once

#include "foundation/boolstate.h"
#include "platform/wintypes.h"
#include "text/formtext/formtexttypes.h"

#include <QString>

#include <limits>

class TMyFormEditRange;
class TMyFormTextParagraph;
class TMyFormTextPart;

// A colour that stands for "mixed" (and that therefore cannot be applied through attributes).
constexpr TARGB MFTMixedColor = 0x00FFFFFF;
// A size or length that stands for "mixed".
constexpr float MFTMixedValue = std::numeric_limits<float>::infinity();
// The justification that stands for "mixed"; the editor never applies it.
constexpr TBTJustification MFTMixedJustification = btjustHard;

// What the selected characters have in common. A setter passes a real change to the range, which
// applies it to the selection and recomputes these values; between BeginUpdate and EndUpdate the
// values are only collected and EndUpdate applies them at once. Setters ignore the mixed markers.
class TMyFormTextAttributes {
public:
    explicit TMyFormTextAttributes(TMyFormEditRange* parent) : FParent(parent) {}

    const QString& FontName() const { return FFontName; }
    float FontSize() const { return FFontSize; }
    TBoolState Bold() const { return FBold; }
    TBoolState Italic() const { return FItalic; }
    TBoolState Uppercase() const { return FUppercase; }
    TBoolState SmallCaps() const { return FSmallCaps; }
    TMyFormTextUnderline Underline() const { return FUnderline; }
    TBoolState UnderWord() const { return FUnderWord; }
    TARGB UnderColor() const { return FUnderColor; }
    TARGB FontColor() const { return FFontColor; }
    TARGB BackColor() const { return FBackColor; }

    void SetFontName(const QString& value);
    void SetFontSize(float value);
    void SetBold(TBoolState value);
    void SetItalic(TBoolState value);
    void SetUppercase(TBoolState value);
    void SetSmallCaps(TBoolState value);
    void SetUnderline(TMyFormTextUnderline value);
    void SetUnderWord(TBoolState value);
    void SetUnderColor(TARGB value);
    void SetFontColor(TARGB value);
    void SetBackColor(TARGB value);

    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    bool Updating() const { return FUpdating; }
    // The values of one part (its effective font values).
    void SetAttributes(const TMyFormTextPart* textPart);
    // Folds one more part in: values that differ become their markers.
    void AddAttributes(const TMyFormTextPart* textPart);
    // The selection back to the text's default font.
    void SetDefault();

private:
    TMyFormEditRange* FParent;
    QString FFontName;
    float FFontSize = 0;
    TBoolState FBold = bsFalse;
    TBoolState FItalic = bsFalse;
    TBoolState FUppercase = bsFalse;
    TBoolState FSmallCaps = bsFalse;
    TMyFormTextUnderline FUnderline = mftuDifferent;
    TBoolState FUnderWord = bsFalse;
    TARGB FUnderColor = 0;
    TARGB FFontColor = 0;
    TARGB FBackColor = 0;
    bool FUpdating = false;
};

// What the selected paragraphs have in common, in the same way.
class TMyFormParaAttributes {
public:
    explicit TMyFormParaAttributes(TMyFormEditRange* parent) : FParent(parent) {}

    TBTJustification Justification() const { return FJustification; }
    float MarginTop() const { return FMarginTop; }
    float MarginBottom() const { return FMarginBottom; }
    float IndentFirst() const { return FIndentFirst; }
    float IndentLeft() const { return FIndentLeft; }
    float IndentRight() const { return FIndentRight; }
    TMyFormTextLineDistance LineDistance() const { return FLineDistance; }
    float Proportional() const { return FProportional; }
    float MinLineHeight() const { return FMinLineHeight; }
    float Leading() const { return FLeading; }
    TARGB BackColor() const { return FBackColor; }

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
    void SetBackColor(TARGB value);

    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    void SetAttributes(const TMyFormTextParagraph* para);
    void AddAttributes(const TMyFormTextParagraph* para);

private:
    TMyFormEditRange* FParent;
    TBTJustification FJustification = btjustLeft;
    float FMarginTop = 0;
    float FMarginBottom = 0;
    float FIndentFirst = 0;
    float FIndentLeft = 0;
    float FIndentRight = 0;
    TMyFormTextLineDistance FLineDistance = mftldDifferent;
    float FProportional = 0;
    float FMinLineHeight = 0;
    float FLeading = 0;
    TARGB FBackColor = 0;
    bool FUpdating = false;
};
