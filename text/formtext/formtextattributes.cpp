// The character and paragraph attributes of a selection: folding parts and paragraphs in, passing changes to the range.
#include "text/formtext/formtextattributes.h"

#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextparagraph.h"
#include "text/formtext/formtextpart.h"

#include <cmath>

namespace {

// Yields only bsTrue or bsFalse. bsIndefinite comes solely from folding a second, differing part
// in.
TBoolState toBoolState(bool value)
{
    return value ? bsTrue : bsFalse;
}

// Unordered comparisons (with a marker) count as different.
bool sameFloat(float a, float b)
{
    // The comparison is exact, with no tolerance: 12 and 12.01 differ. Two infinities are equal,
    // so a field that already holds MFTMixedValue matches another infinity.
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

// A changed, real value: while updating it is only kept, else the range applies it to the selection.
template <typename T, typename Apply>
void setValue(T& field, const T& value, bool isMarker, bool updating, Apply apply)
{
    // The marker test comes first, so a control that shows "mixed" and writes that state back
    // changes nothing. A field that is itself mixed differs from every real value: with FBold at
    // bsIndefinite, SetBold(bsTrue) goes through, while with FBold at bsTrue it ends here without
    // calling the range.
    if (isMarker || value == field)
        return;
    // During an update the comparison above runs against the collected value, so 12, then 14, then
    // 12 again ends with 12 stored. Outside an update the field is not written here; it changes
    // only when the range refreshes it.
    if (updating)
        field = value;
    else
        apply(value);
}

} // namespace

void TMyFormTextAttributes::SetFontName(const QString& value)
{
    // The empty name is the mixed marker, so an empty font name cannot be set through here.
    setValue(FFontName, value, value.isEmpty(), FUpdating, [this](const QString& v) { FParent->SetFontName(v); });
}

void TMyFormTextAttributes::SetFontSize(float value)
{
    // isfinite rejects NaN as well as the infinite marker. NaN equals nothing, so the equality
    // test in setValue would let it through to the range.
    setValue(FFontSize, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetFontSize(v); });
}

void TMyFormTextAttributes::SetBold(TBoolState value)
{
    setValue(FBold, value, value == bsIndefinite, FUpdating, [this](TBoolState v) { FParent->SetFontBold(v); });
}

void TMyFormTextAttributes::SetItalic(TBoolState value)
{
    setValue(FItalic, value, value == bsIndefinite, FUpdating, [this](TBoolState v) { FParent->SetFontItalic(v); });
}

void TMyFormTextAttributes::SetUppercase(TBoolState value)
{
    setValue(FUppercase, value, value == bsIndefinite, FUpdating, [this](TBoolState v) { FParent->SetUppercase(v); });
}

void TMyFormTextAttributes::SetSmallCaps(TBoolState value)
{
    setValue(FSmallCaps, value, value == bsIndefinite, FUpdating, [this](TBoolState v) { FParent->SetSmallcaps(v); });
}

void TMyFormTextAttributes::SetUnderline(TMyFormTextUnderline value)
{
    setValue(FUnderline, value, value == mftuDifferent, FUpdating,
             [this](TMyFormTextUnderline v) { FParent->SetUnderline(v); });
}

void TMyFormTextAttributes::SetUnderWord(TBoolState value)
{
    setValue(FUnderWord, value, value == bsIndefinite, FUpdating, [this](TBoolState v) { FParent->SetUnderWord(v); });
}

void TMyFormTextAttributes::SetUnderColor(TARGB value)
{
    setValue(FUnderColor, value, value == MFTMixedColor, FUpdating, [this](TARGB v) { FParent->SetUnderColor(v); });
}

void TMyFormTextAttributes::SetFontColor(TARGB value)
{
    setValue(FFontColor, value, value == MFTMixedColor, FUpdating, [this](TARGB v) { FParent->SetFontColor(v); });
}

void TMyFormTextAttributes::SetBackColor(TARGB value)
{
    setValue(FBackColor, value, value == MFTMixedColor, FUpdating, [this](TARGB v) { FParent->SetBackColor(v); });
}

void TMyFormTextAttributes::EndUpdate()
{
    // Without a preceding BeginUpdate this does nothing. The whole object is handed over, so
    // fields that are still mixed and were not set meanwhile reach the range as their markers.
    if (FUpdating)
        FParent->SetTextAttribute(this);
    // Cleared only after the call: a setter reached while the range is working still stores its
    // value instead of starting another change of the selection, as long as the flag has not been
    // reset by SetAttributes.
    FUpdating = false;
}

// Starts a new collection by overwriting every value, so it has to run for the first part before
// AddAttributes folds in the others. Folding into a fresh object would compare with the initial
// values: size 0 against 12 would already give the mixed marker.
void TMyFormTextAttributes::SetAttributes(const TMyFormTextPart* textPart)
{
    FFontName = textPart->AktFontName();
    FFontSize = textPart->AktFontSize();
    FBold = toBoolState(textPart->AktBold());
    FItalic = toBoolState(textPart->AktItalic());
    FUppercase = toBoolState(textPart->Uppercase());
    FSmallCaps = toBoolState(textPart->SmallCaps());
    FUnderline = textPart->Underline();
    FUnderWord = toBoolState(textPart->UnderWord());
    FUnderColor = textPart->UnderColor();
    FFontColor = textPart->AktFontColor();
    FBackColor = textPart->BackColor();
    // This also ends an open update: values collected since BeginUpdate are overwritten, and a
    // later EndUpdate no longer applies anything.
    FUpdating = false;
}

// Each field is folded on its own, and a mixed field stays mixed. Bold parts true, false, true
// give bsTrue, then bsIndefinite, and the third part differs from bsIndefinite and writes it
// again. The getters must match those in SetAttributes, effective values included, or equal parts
// would look different.
void TMyFormTextAttributes::AddAttributes(const TMyFormTextPart* textPart)
{
    const auto fold = [](TBoolState& field, bool value) {
        if (field != toBoolState(value))
            field = bsIndefinite;
    };
    // Colours that differ are mixed too: applying the collected values (EndUpdate) must not give
    // every part the colour of the last one.
    const auto foldColor = [](TARGB& field, TARGB value) {
        if (field != value)
            field = MFTMixedColor;
    };
    if (FFontName != textPart->AktFontName())
        FFontName.clear();
    if (!sameFloat(FFontSize, textPart->AktFontSize()))
        FFontSize = MFTMixedValue;
    fold(FBold, textPart->AktBold());
    fold(FItalic, textPart->AktItalic());
    fold(FUppercase, textPart->Uppercase());
    fold(FSmallCaps, textPart->SmallCaps());
    fold(FUnderWord, textPart->UnderWord());
    if (FUnderline != textPart->Underline())
        FUnderline = mftuDifferent;
    foldColor(FUnderColor, textPart->UnderColor());
    foldColor(FFontColor, textPart->AktFontColor());
    foldColor(FBackColor, textPart->BackColor());
}

void TMyFormTextAttributes::SetDefault()
{
    // Goes straight to the range even during an update; it is not collected and leaves the stored
    // values alone here.
    FParent->SetTextDefault();
}

void TMyFormParaAttributes::SetJustification(TBTJustification value)
{
    // A justification equal to the marker is ignored, so btjustHard cannot be set from here.
    setValue(FJustification, value, value == MFTMixedJustification, FUpdating,
             [this](TBTJustification v) { FParent->SetJustification(v); });
}

void TMyFormParaAttributes::SetMarginTop(float value)
{
    setValue(FMarginTop, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetMarginTop(v); });
}

void TMyFormParaAttributes::SetMarginBottom(float value)
{
    setValue(FMarginBottom, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetMarginBottom(v); });
}

void TMyFormParaAttributes::SetIndentFirst(float value)
{
    setValue(FIndentFirst, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetIndentFirst(v); });
}

void TMyFormParaAttributes::SetIndentLeft(float value)
{
    setValue(FIndentLeft, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetIndentLeft(v); });
}

void TMyFormParaAttributes::SetIndentRight(float value)
{
    setValue(FIndentRight, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetIndentRight(v); });
}

void TMyFormParaAttributes::SetLineDistance(TMyFormTextLineDistance value)
{
    setValue(FLineDistance, value, value == mftldDifferent, FUpdating,
             [this](TMyFormTextLineDistance v) { FParent->SetLineDistance(v); });
}

void TMyFormParaAttributes::SetProportional(float value)
{
    setValue(FProportional, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetProportional(v); });
}

void TMyFormParaAttributes::SetMinLineHeight(float value)
{
    setValue(FMinLineHeight, value, !std::isfinite(value), FUpdating,
             [this](float v) { FParent->SetMinLineHeight(v); });
}

void TMyFormParaAttributes::SetLeading(float value)
{
    setValue(FLeading, value, !std::isfinite(value), FUpdating, [this](float v) { FParent->SetLeading(v); });
}

void TMyFormParaAttributes::SetBackColor(TARGB value)
{
    // Paragraph background has its own range method; SetBackColor on the same range serves the
    // character attributes.
    setValue(FBackColor, value, value == MFTMixedColor, FUpdating, [this](TARGB v) { FParent->SetParaBackColor(v); });
}

void TMyFormParaAttributes::EndUpdate()
{
    // As with the characters, the range receives all fields at once, including markers of values
    // that are still mixed.
    if (FUpdating)
        FParent->SetParaAttribute(this);
    FUpdating = false;
}

void TMyFormParaAttributes::SetAttributes(const TMyFormTextParagraph* para)
{
    FJustification = para->Justification();
    FMarginTop = para->MarginTop();
    FMarginBottom = para->MarginBottom();
    FIndentFirst = para->IndentFirst();
    FIndentLeft = para->IndentLeft();
    FIndentRight = para->IndentRight();
    FLineDistance = para->LineDistance();
    FProportional = para->Proportional();
    FMinLineHeight = para->MinLineHeight();
    FLeading = para->Leading();
    FBackColor = para->BackColor();
    // Reading a paragraph discards an open update, so BeginUpdate belongs after the values have
    // been read.
    FUpdating = false;
}

void TMyFormParaAttributes::AddAttributes(const TMyFormTextParagraph* para)
{
    // Top margins of 6, 12 and 6 give 6, then infinity, and infinity remains, since no finite
    // value equals it.
    const auto fold = [](float& field, float value) {
        if (!sameFloat(field, value))
            field = MFTMixedValue;
    };
    if (FJustification != para->Justification())
        FJustification = MFTMixedJustification;
    fold(FMarginTop, para->MarginTop());
    fold(FMarginBottom, para->MarginBottom());
    fold(FIndentFirst, para->IndentFirst());
    fold(FIndentLeft, para->IndentLeft());
    fold(FIndentRight, para->IndentRight());
    // Line distance and the three values below are folded independently: paragraphs can share the
    // kind of line distance and still have a mixed FProportional.
    if (FLineDistance != para->LineDistance())
        FLineDistance = mftldDifferent;
    fold(FProportional, para->Proportional());
    fold(FMinLineHeight, para->MinLineHeight());
    fold(FLeading, para->Leading());
    if (FBackColor != para->BackColor())
        FBackColor = MFTMixedColor;
}
