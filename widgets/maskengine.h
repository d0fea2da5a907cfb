// The rules of the masked entry field without a widget: mask language, character acceptance, formatting and editing.
#pragma once

#include <QChar>
#include <QString>

#include <algorithm>
#include <vector>

// What one entry field admits: a character class of its own or, with mtMaske, an edit mask.
enum TMyExtMaskType {
    mtAlleZeichen,
    mtAlphaNum,
    mtBuchstaben,
    mtGrossBst,
    mtKleinBst,
    mtAlphabet,
    mtAlphabetGross,
    mtAlphabetKlein,
    mtZiffern,
    mtHexaDezimal,
    mtMaske
};

enum TMaskCharKind { mkNone, mkLiteral, mkDirective, mkFieldSeparator, mkField, mkPosition };

// Shown in unfilled positions unless a mask names its own blank.
inline constexpr char16_t DefaultMaskBlank = 0x02FD;

// The kind of the mask character at the 1-based MaskOffset.
TMaskCharKind MaskCharKind(const QString& Mask, int MaskOffset);
// The number of edit-text places (literals and positions) among the first MaskOffset mask characters.
int MaskEditPositions(const QString& Mask, int MaskOffset);
inline int MaskEditPositions(const QString& Mask)
{
    return MaskEditPositions(Mask, int(Mask.size()));
}
// The 1-based mask offset of the 0-based edit position; -1 when the mask has no edit positions or fewer than Pos.
int EditPosToMaskOffset(const QString& Mask, int Pos);
bool IsLiteralPos(const QString& Mask, int Pos);
// Whether the plain text keeps the mask's literals (the first trailing field, "0" meaning no).
bool MaskSaveLiterals(const QString& Mask);
// The blank character the mask names in its second trailing field, else DefaultMaskBlank.
QChar MaskBlankChar(const QString& Mask);
// Value laid into the mask: literals in place, every position filled from Value in turn, Blank where it ran out.
QString MaskFormatText(const QString& Mask, const QString& Value, QChar Blank);
// Value that already holds the literals, each stretch between them brought to the mask's width with Blank.
QString PadMaskLiterals(const QString& Mask, const QString& Value, QChar Blank);

// A character accepted by a type without mask (converted), or 0 when refused.
char32_t CheckTypeChar(TMyExtMaskType Type, char32_t Ch, bool BlanksAllowed);
// A character accepted at the 1-based mask offset (converted; a literal offset gives its literal), or 0.
char32_t CheckMaskChar(const QString& Mask, int MaskOffset, char32_t Ch);
// The words for the keys a type or a mask position character admits ("" for a literal).
QString TypeAllowedText(TMyExtMaskType Type, bool BlanksAllowed);
QString MaskAllowedText(QChar MaskChar);
// What AutoComplete writes into a blank; 0 when the blank stays.
QChar TypeFillChar(TMyExtMaskType Type);
QChar MaskFillChar(QChar MaskChar);

// A text with its selection (Start and Length in UTF-16 units).
struct TMaskEditState {
    QString Text;
    int SelStart = 0;
    int SelLength = 0;
};

enum TTypeResult { trInserted, trJumped, trRefused };

// The field's settings, its edit text (literals and blanks included) and the editing rules on them.
class TMaskEngine {
public:
    TMyExtMaskType MaskType() const { return FMaskType; }
    void SetMaskType(TMyExtMaskType Value);
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value);
    // The edit positions of the mask when masked, else the given limit (0 none).
    int MaxLength() const { return IsMasked() ? FMaxChars : FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = std::max(Value, 0); }
    int MinLength() const { return FMinLength; }
    void SetMinLength(int Value);
    bool BlanksAllowed() const { return FBlanksAllowed; }
    void SetBlanksAllowed(bool Value) { FBlanksAllowed = Value; }
    bool IsMasked() const { return FMaskType == mtMaske && !FEditMask.isEmpty(); }
    // The most UTF-16 units typing and pasting may give; 0 no limit.
    int LengthLimit() const;
    QChar MaskBlank() const { return FMaskBlank; }
    int MaxChars() const { return FMaxChars; }

    const QString& EditText() const { return FEditText; }
    void SetEditText(const QString& Value) { FEditText = Value; }
    QString Text() const;
    void SetText(const QString& Value);
    // The edit text without literals and trailing blanks, the blanks left inside as spaces.
    QString Unformat(const QString& EditText) const;

    // Whether the edit position holds a literal of the mask.
    bool IsLiteral(int Pos) const;
    int NextEditPos(int Pos) const;
    int PriorEditPos(int Pos) const;
    // The selection that puts the caret at Pos: one position selected in a mask and in the minimum-length zone.
    TMaskEditState PlaceCaret(const QString& Text, int Pos) const;
    // The words for the keys admitted at Pos.
    QString AllowedText(int Pos) const;

    // Typing one character at the selection.
    TTypeResult TypeChar(TMaskEditState& State, char32_t Ch) const;
    // Delete or Backspace; false when nothing changed.
    bool DeleteKey(TMaskEditState& State, bool Backspace) const;
    // Pastes Clip at the selection by the field's rules; Plain for a field that takes the text unchecked.
    void Paste(TMaskEditState& State, const QString& Clip) const;
    bool PlainPaste() const { return FEditMask.isEmpty() || FMaskType == mtAlleZeichen; }

    // Whether Value is complete; else Pos is its first bad 0-based position and Refused says whether a character
    // was refused (not only too short).
    bool ValidateText(const QString& Value, int& Pos, bool* Refused = nullptr) const;
    bool IsEmptyText() const;
    // The edit text with every blank replaced by its fill character.
    QString AutoCompleted() const;

private:
    // Every selected position blanked, literals and characters beyond the minimum length handled by the mode.
    void BlankRange(TMaskEditState& State) const;
    QString FormatFromPlain(const QString& Value) const;

    TMyExtMaskType FMaskType = mtAlleZeichen;
    QString FEditMask;
    QChar FMaskBlank = QChar(DefaultMaskBlank);
    int FMaxChars = 0;
    int FMaxLength = 0;
    bool FMaskSave = true;
    int FMinLength = 0;
    bool FBlanksAllowed = false;
    QString FEditText;
    // Per edit position of the mask: its 1-based mask offset and whether it is a literal.
    std::vector<int> FOffsets;
    std::vector<bool> FLiteral;
};
