// The masked entry field's rules: the mask language, which characters a type or position takes, and editing.
#include "widgets/maskengine.h"

#include <QList>

namespace {

// Turns a mask string and a field type into rules for what a text may hold, and applies typing,
// deleting, pasting, formatting and validation by them. Each mask character is classified by
// MaskCharKind, and SetEditMask stores the result per edit position in FLiteral and FOffsets,
// which the masked branches then index directly. TypeChar, DeleteKey, BlankRange and Paste work on
// the TMaskEditState handed in and leave FEditText alone, so a caller has to carry the result
// back. The setters, Text, IsEmptyText and AutoCompleted work on FEditText instead. Mask offsets
// are 1-based, edit positions 0-based, and both count UTF-16 units, so a surrogate pair takes two
// positions.
bool IsPositionChar(QChar C)
{
    return QStringView(u"#$&*0@ABGKXab").contains(C);
}

bool IsLetter(char32_t C)
{
    switch (QChar::category(C)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other: return true;
    default: return false;
    }
}

// Below U+0100 only 0-9; above, any decimal digit of the Unicode tables.
bool IsDecDigit(char32_t C)
{
    return C <= 0xFF ? (C >= '0' && C <= '9') : QChar::category(C) == QChar::Number_DecimalDigit;
}

bool IsAsciiLetter(char32_t C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

bool IsAsciiDigit(char32_t C)
{
    return C >= '0' && C <= '9';
}

bool IsHexLetter(char32_t C)
{
    return (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
}

char32_t Upper(char32_t C)
{
    return QChar::toUpper(C);
}

char32_t Lower(char32_t C)
{
    return QChar::toLower(C);
}

// Returns the character to store, which may differ from C in case: 'A' turns 'x' into 'X', and 'X'
// turns 'F' into 'f'. The result 0 means refused, so a NUL character is refused up front, even for
// '*', because it could not be told from a refusal.
char32_t AcceptPosition(QChar MaskChar, char32_t C)
{
    if (C == 0)
        return 0;
    switch (MaskChar.unicode()) {
    case '0': return IsDecDigit(C) ? C : 0;
    case '#': return IsLetter(C) || IsDecDigit(C) ? C : 0;
    case '@': return IsLetter(C) ? C : 0;
    case 'G': return IsLetter(C) ? Upper(C) : 0;
    case 'K': return IsLetter(C) ? Lower(C) : 0;
    case '$': return IsAsciiLetter(C) || IsAsciiDigit(C) ? C : 0;
    case 'A': return IsAsciiLetter(C) || IsAsciiDigit(C) ? Upper(C) : 0;
    case 'a': return IsAsciiLetter(C) || IsAsciiDigit(C) ? Lower(C) : 0;
    case '&': return IsAsciiLetter(C) ? C : 0;
    case 'B': return IsAsciiLetter(C) ? Upper(C) : 0;
    case 'b': return IsAsciiLetter(C) ? Lower(C) : 0;
    case 'X': return IsAsciiDigit(C) || IsHexLetter(C) ? Lower(C) : 0;
    case '*': return C;
    default: return 0;
    }
}

// Gives one QChar up to U+FFFF and a surrogate pair above it. Callers test the size for 2 to learn
// that a character needs two positions.
QString CodePoint(char32_t C)
{
    return QString::fromUcs4(&C, 1);
}

// The bounds are checked here, so callers may pass Pos - 1 at the start of the text or a position
// at its end and simply get false.
bool StartsPair(const QString& Text, int Pos)
{
    return Pos >= 0 && Pos + 1 < Text.size() && Text.at(Pos).isHighSurrogate() && Text.at(Pos + 1).isLowSurrogate();
}

// Halves of surrogate pairs left without their partner become blanks.
void RepairPairs(QString& Text, QChar Blank)
{
    // Replacing in place keeps the text's length, so positions in a mask stay aligned with their
    // literals.
    for (int i = 0; i < Text.size(); ++i) {
        if (StartsPair(Text, i))
            ++i;
        else if (Text.at(i).isSurrogate())
            Text[i] = Blank;
    }
}

QString RemoveChar(QString Text, QChar C)
{
    Text.remove(C);
    return Text;
}

} // namespace

// Works on a 1-based offset and looks only at neighbouring characters and the distance to the end.
// In "00;1;_" offsets 1 and 2 are positions, 3 and 5 separators, 4 and 6 fields, so the text shown
// is two characters long.
TMaskCharKind MaskCharKind(const QString& Mask, int MaskOffset)
{
    const int len = int(Mask.size());
    if (MaskOffset < 1 || MaskOffset > len)
        return mkNone;
    const auto at = [&Mask](int Offset) { return Mask.at(Offset - 1); };
    const auto escapedBy = [&](int Offset) { return Offset > 1 && at(Offset - 1) == u'\\'; };
    // Has to come before the other tests: an escaped character is shown as it stands, even if it
    // is a position character, a ':' or a ';'. In "\0" the backslash is a directive and the 0 a
    // literal.
    if (escapedBy(MaskOffset) && !escapedBy(MaskOffset - 1))
        return mkLiteral;
    // Separators and fields are recognised in the last four characters alone; a ';' further to the
    // left is an ordinary literal.
    const bool tail = len >= 4 && MaskOffset > len - 4;
    const QChar c = at(MaskOffset);
    if (tail && c == u';')
        return mkFieldSeparator;
    if (tail && MaskOffset > 1 && at(MaskOffset - 1) == u';' && !escapedBy(MaskOffset - 1))
        return mkField;
    // Directives take no place in the edited text, so an unescaped ':' is not shown; "\:" shows
    // one.
    if (c == u':' || c == u'\\')
        return mkDirective;
    return IsPositionChar(c) ? mkPosition : mkLiteral;
}

// Counts the literals and positions up to and including MaskOffset. An offset beyond the mask is
// capped at its length, and an offset below 1 gives 0.
int MaskEditPositions(const QString& Mask, int MaskOffset)
{
    int count = 0;
    for (int o = 1; o <= std::min(MaskOffset, int(Mask.size())); ++o) {
        const TMaskCharKind kind = MaskCharKind(Mask, o);
        if (kind == mkLiteral || kind == mkPosition)
            ++count;
    }
    return count;
}

// Walks the mask from the left, stepping over directives, until Pos places have been passed. In
// "\-00" position 0 is offset 2 (the '-') and position 1 is offset 3. A mask without places, or a
// Pos outside 0 to the count, gives -1.
int EditPosToMaskOffset(const QString& Mask, int Pos)
{
    const int count = MaskEditPositions(Mask);
    // Pos equal to the count is let through for a caret behind the last place; the result is then
    // the character after that place, or the mask's last character if none follows.
    if (count == 0 || count < Pos || Pos < 0)
        return -1;
    const int len = int(Mask.size());
    int offset = 1;
    for (;;) {
        while (offset <= len && MaskCharKind(Mask, offset) == mkDirective)
            ++offset;
        if (Pos == 0 || offset >= len)
            break;
        --Pos;
        ++offset;
    }
    return std::min(offset, len);
}

bool IsLiteralPos(const QString& Mask, int Pos)
{
    const int offset = EditPosToMaskOffset(Mask, Pos);
    return offset > 0 && MaskCharKind(Mask, offset) == mkLiteral;
}

// The character after the first separator decides: "00;0;_" drops the literals from the value,
// while "00;1;_" and a mask without a separator keep them.
bool MaskSaveLiterals(const QString& Mask)
{
    const int len = int(Mask.size());
    // Separators can stand in the last four offsets alone, so the search starts there; the lower
    // bound of 1 covers shorter masks.
    for (int o = std::max(1, len - 3); o <= len; ++o)
        if (MaskCharKind(Mask, o) == mkFieldSeparator)
            return !(o < len && Mask.at(o) == u'0');
    return true;
}

// The last character is the blank only when a separator stands right before it and another one or
// two places further left, as in "00;1;_". With a single separator the default blank applies.
QChar MaskBlankChar(const QString& Mask)
{
    const int len = int(Mask.size());
    if (MaskCharKind(Mask, len - 1) == mkFieldSeparator
        && (MaskCharKind(Mask, len - 2) == mkFieldSeparator || MaskCharKind(Mask, len - 3) == mkFieldSeparator))
        return Mask.back();
    return QChar(DefaultMaskBlank);
}

// Value must come without literals: its characters fill the positions from left to right, missing
// ones become Blank and surplus ones are dropped. "00-00" with "123" and '_' gives "12-3_".
QString MaskFormatText(const QString& Mask, const QString& Value, QChar Blank)
{
    QString result;
    int used = 0;
    for (int o = 1; o <= Mask.size(); ++o) {
        const TMaskCharKind kind = MaskCharKind(Mask, o);
        if (kind == mkLiteral)
            result += Mask.at(o - 1);
        else if (kind == mkPosition)
            result += used < Value.size() ? Value.at(used++) : Blank;
    }
    return result;
}

// Lines up a value that carries its own literals with the mask. Each literal is searched in turn
// and the section before it is padded or cut to the mask's width. "00-00" with "1-23" and '_'
// gives "1_-23", and "123-4" gives "12-4_".
QString PadMaskLiterals(const QString& Mask, const QString& Value, QChar Blank)
{
    QString v = Value;
    int place = 0;
    int previous = -1;
    int pos = 0;
    for (int o = 1; o <= Mask.size(); ++o) {
        const TMaskCharKind kind = MaskCharKind(Mask, o);
        if (kind == mkPosition)
            ++pos;
        if (kind != mkLiteral)
            continue;
        const QChar literal = Mask.at(o - 1);
        // The number of edit positions between this literal and the one before. Starting previous
        // at -1 makes the first section count from position 0.
        const int width = pos - previous - 1;
        int found = int(v.indexOf(literal, place));
        // A literal missing from the value is appended, so that the section still ends in one and
        // later sections keep their place.
        if (found < 0) {
            found = int(v.size());
            v += literal;
        }
        const int stretch = found - place;
        if (stretch < width)
            v.insert(found, QString(width - stretch, Blank));
        else if (stretch > width)
            v.remove(place + width, stretch - width);
        // The search for the next literal starts behind this one; otherwise a mask with the same
        // literal twice would find the first one again.
        place = place + width + 1;
        previous = pos;
        ++pos;
    }
    const int count = pos;
    if (v.size() > count)
        v.truncate(count);
    else
        v += QString(count - v.size(), Blank);
    // Spaces in edit positions count as unfilled and become blanks, while a space that is a
    // literal of the mask stays.
    for (int i = 0; i < v.size(); ++i)
        if (v.at(i) == u' ' && !IsLiteralPos(Mask, i))
            v[i] = Blank;
    return v;
}

// Each type is mapped to the mask character with the same rule, so AcceptPosition decides for
// typed fields and masks alike. As there, the result may be changed in case, and 0 means refused.
char32_t CheckTypeChar(TMyExtMaskType Type, char32_t Ch, bool BlanksAllowed)
{
    if (BlanksAllowed && Ch == ' ')
        return Ch;
    switch (Type) {
    case mtAlleZeichen:
    case mtMaske: return AcceptPosition(u'*', Ch);
    case mtAlphaNum: return AcceptPosition(u'#', Ch);
    case mtBuchstaben: return AcceptPosition(u'@', Ch);
    case mtGrossBst: return AcceptPosition(u'G', Ch);
    case mtKleinBst: return AcceptPosition(u'K', Ch);
    case mtAlphabet: return AcceptPosition(u'&', Ch);
    case mtAlphabetGross: return AcceptPosition(u'B', Ch);
    case mtAlphabetKlein: return AcceptPosition(u'b', Ch);
    case mtZiffern: return AcceptPosition(u'0', Ch);
    case mtHexaDezimal: return IsHexLetter(Ch) ? Lower(Ch) : AcceptPosition(u'0', Ch);
    }
    return 0;
}

// At a literal the result is the literal itself, whatever Ch is; a separator, field, directive or
// offset outside the mask gives 0.
char32_t CheckMaskChar(const QString& Mask, int MaskOffset, char32_t Ch)
{
    switch (MaskCharKind(Mask, MaskOffset)) {
    case mkLiteral: return Mask.at(MaskOffset - 1).unicode();
    case mkPosition: return AcceptPosition(Mask.at(MaskOffset - 1), Ch);
    default: return 0;
    }
}

QString TypeAllowedText(TMyExtMaskType Type, bool BlanksAllowed)
{
    QString text;
    switch (Type) {
    case mtAlleZeichen:
    case mtMaske: return QStringLiteral("Alle Zeichen");
    case mtAlphaNum: text = QStringLiteral("Nur Buchstaben oder Ziffern"); break;
    case mtBuchstaben: text = QStringLiteral("Nur Buchstaben"); break;
    case mtGrossBst: text = QStringLiteral("Nur Großbuchstaben"); break;
    case mtKleinBst: text = QStringLiteral("Nur Kleinbuchstaben"); break;
    case mtAlphabet: text = QStringLiteral("Nur \"A\" bis \"Z\" oder \"a\" bis \"z\""); break;
    case mtAlphabetGross: text = QStringLiteral("Nur \"A\" bis \"Z\""); break;
    case mtAlphabetKlein: text = QStringLiteral("Nur \"a\" bis \"z\""); break;
    case mtZiffern: text = QStringLiteral("Nur Ziffern"); break;
    case mtHexaDezimal: text = QStringLiteral("Nur \"0\" bis \"9\" und \"A\" bis \"F\""); break;
    }
    if (BlanksAllowed)
        text += QStringLiteral(" oder Leerzeichen");
    return text;
}

QString MaskAllowedText(QChar MaskChar)
{
    switch (MaskChar.unicode()) {
    case '#': return QStringLiteral("Nur Buchstaben oder Ziffern");
    case '$': return QStringLiteral("Nur \"A\" bis \"Z\" bzw. \"a\" bis \"z\" oder Ziffern");
    case '&': return QStringLiteral("Nur \"A\" bis \"Z\" oder \"a\" bis \"z\"");
    case '*': return QStringLiteral("Alle Zeichen");
    case '0': return QStringLiteral("Nur Ziffern");
    case '@': return QStringLiteral("Nur Buchstaben");
    case 'A': return QStringLiteral("Nur \"A\" bis \"Z\" oder Ziffern");
    case 'B': return QStringLiteral("Nur \"A\" bis \"Z\"");
    case 'G': return QStringLiteral("Nur Großbuchstaben");
    case 'K': return QStringLiteral("Nur Kleinbuchstaben");
    case 'X': return QStringLiteral("Nur \"0\" bis \"9\" und \"A\" bis \"F\"");
    case 'a': return QStringLiteral("Nur \"a\" bis \"z\" oder Ziffern");
    case 'b': return QStringLiteral("Nur \"a\" bis \"z\"");
    default: return QString();
    }
}

// A null QChar tells AutoCompleted to leave the blanks as they are.
QChar TypeFillChar(TMyExtMaskType Type)
{
    switch (Type) {
    case mtAlleZeichen: return u' ';
    case mtKleinBst:
    case mtAlphabetKlein: return u'a';
    case mtZiffern:
    case mtHexaDezimal: return u'0';
    case mtMaske: return QChar();
    default: return u'A';
    }
}

// Each fill character is one that AcceptPosition takes unchanged for that mask character; a new
// position character needs an entry in both, as well as in IsPositionChar and MaskAllowedText.
QChar MaskFillChar(QChar MaskChar)
{
    switch (MaskChar.unicode()) {
    case '#':
    case '$':
    case '0':
    case 'A':
    case 'X':
    case 'a': return u'0';
    case '&':
    case '@':
    case 'B':
    case 'G': return u'A';
    case 'K':
    case 'b': return u'a';
    case '*': return u' ';
    default: return QChar();
    }
}

// 0 means no limit. With a mask the number of its places, literals included, takes precedence over
// FMaxLength, and the mask type without a mask has no limit.
int TMaskEngine::LengthLimit() const
{
    if (IsMasked())
        return FMaxChars;
    return FMaskType == mtMaske ? 0 : FMaxLength;
}

void TMaskEngine::SetMaskType(TMyExtMaskType Value)
{
    if (Value == FMaskType)
        return;
    // Taken before FMaskType changes, because Unformat needs the old mask state to tell literals
    // from content.
    const QString plain = IsMasked() ? Unformat(FEditText) : RemoveChar(FEditText, FMaskBlank);
    FMaskType = Value;
    if (Value == mtMaske) {
        if (IsMasked()) {
            FMaskBlank = MaskBlankChar(FEditMask);
            FEditText = MaskFormatText(FEditMask, plain, FMaskBlank);
        }
        return;
    }
    QString kept;
    const QString cut = FEditText.left(FMaxLength);
    for (const char32_t c : cut.toUcs4())
        if (const char32_t accepted = CheckTypeChar(Value, c, FBlanksAllowed))
            kept += CodePoint(accepted);
    FMaskBlank = QChar(DefaultMaskBlank);
    if (kept.size() < FMinLength)
        kept += QString(FMinLength - kept.size(), FMaskBlank);
    FEditText = kept;
}

void TMaskEngine::SetEditMask(const QString& Value)
{
    if (Value == FEditMask)
        return;
    // The content must be read while the old mask, its tables and its blank still apply; after the
    // next lines the old text could no longer be taken apart.
    const QString plain = IsMasked() ? Unformat(FEditText) : RemoveChar(FEditText, FMaskBlank);
    FEditMask = Value;
    FMaxChars = MaskEditPositions(Value);
    FMaskSave = MaskSaveLiterals(Value);
    FLiteral.assign(size_t(FMaxChars), false);
    FOffsets.assign(size_t(FMaxChars), 0);
    int pos = 0;
    for (int o = 1; o <= Value.size() && pos < FMaxChars; ++o) {
        const TMaskCharKind kind = MaskCharKind(Value, o);
        if (kind != mkLiteral && kind != mkPosition)
            continue;
        FOffsets[size_t(pos)] = o;
        FLiteral[size_t(pos)] = kind == mkLiteral;
        ++pos;
    }
    // The tables are already built at this point whatever the type, so a later
    // SetMaskType(mtMaske) needs to set just the blank and the text.
    if (FMaskType != mtMaske)
        return;
    FMaskBlank = MaskBlankChar(Value);
    FEditText = IsMasked() ? MaskFormatText(FEditMask, plain, FMaskBlank) : plain;
}

void TMaskEngine::SetMinLength(int Value)
{
    Value = std::max(Value, 0);
    if (Value == FMinLength)
        return;
    FMinLength = Value;
    // With a mask the minimum is merely remembered, since the mask fixes the length of the text.
    if (IsMasked())
        return;
    QString t = FEditText.left(Value);
    t.replace(u' ', FMaskBlank);
    t += QString(Value - t.size(), FMaskBlank);
    // Cutting at Value may split a surrogate pair; the half left over becomes a blank.
    RepairPairs(t, FMaskBlank);
    FEditText = t;
}

// Drops the literals by position, so EditText must be laid out by the current mask. Trailing
// blanks go, but inner ones become spaces to hold their places: "1_-3_" in "00-00" gives "1 3",
// which formats back with the 3 behind the '-'.
QString TMaskEngine::Unformat(const QString& EditText) const
{
    QString plain;
    for (int i = 0; i < EditText.size(); ++i)
        if (!IsLiteral(i))
            plain += EditText.at(i);
    while (plain.endsWith(FMaskBlank))
        plain.chop(1);
    if (FMaskBlank != u' ')
        plain.replace(FMaskBlank, u' ');
    return plain;
}

QString TMaskEngine::FormatFromPlain(const QString& Value) const
{
    return MaskFormatText(FEditMask, Value, FMaskBlank);
}

QString TMaskEngine::Text() const
{
    if (!IsMasked())
        return RemoveChar(FEditText, FMaskBlank);
    const QString plain = Unformat(FEditText);
    // Saved literals are put back with spaces in the unfilled positions, so the blank character
    // does not show up there in the value: "1_-3_" gives "1 -3 ".
    return FMaskSave ? MaskFormatText(FEditMask, plain, u' ') : plain;
}

void TMaskEngine::SetText(const QString& Value)
{
    // What is expected matches what Text returns: with literals saved the value is aligned by
    // them, otherwise its characters simply fill the positions.
    if (IsMasked())
        FEditText = FMaskSave ? PadMaskLiterals(FEditMask, Value, FMaskBlank) : FormatFromPlain(Value);
    else if (FMaxLength != 0 && Value.size() < FMinLength)
        FEditText = Value + QString(FMinLength - Value.size(), FMaskBlank);
    else
        FEditText = Value;
}

bool TMaskEngine::IsLiteral(int Pos) const
{
    return IsMasked() && Pos >= 0 && Pos < FMaxChars && FLiteral[size_t(Pos)];
}

// Returns FMaxChars when nothing but literals follows, so callers must be ready for a position
// behind the last place.
int TMaskEngine::NextEditPos(int Pos) const
{
    while (Pos < FMaxChars && IsLiteral(Pos))
        ++Pos;
    return Pos;
}

// When only literals stand to the left, the result is the first edit position, which lies at or to
// the right of where the search began; DeleteKey relies on this to notice that there is nothing to
// go back to.
int TMaskEngine::PriorEditPos(int Pos) const
{
    while (Pos >= 0 && IsLiteral(Pos))
        --Pos;
    return Pos < 0 ? NextEditPos(0) : Pos;
}

// Builds a new state with the caret on a character rather than between two: in a mask, and inside
// the minimum length of an unmasked text, the character at the caret is selected, so typing
// overwrites it. Behind the last place, or beyond the minimum, the selection is empty.
TMaskEditState TMaskEngine::PlaceCaret(const QString& Text, int Pos) const
{
    TMaskEditState state{Text, 0, 0};
    const int len = int(Text.size());
    if (IsMasked()) {
        const int end = std::min(FMaxChars, len);
        Pos = NextEditPos(std::max(Pos, 0));
        // A caret on the second half of a surrogate pair moves to the first, so the pair is
        // selected and replaced as a whole.
        if (StartsPair(Text, Pos - 1))
            --Pos;
        if (Pos >= end) {
            state.SelStart = end;
            return state;
        }
        state.SelStart = Pos;
        state.SelLength = StartsPair(Text, Pos) ? 2 : 1;
        return state;
    }
    Pos = std::clamp(Pos, 0, len);
    if (StartsPair(Text, Pos - 1))
        --Pos;
    state.SelStart = Pos;
    if (Pos < FMinLength && Pos < len)
        state.SelLength = StartsPair(Text, Pos) ? 2 : 1;
    return state;
}

QString TMaskEngine::AllowedText(int Pos) const
{
    if (!IsMasked())
        return TypeAllowedText(FMaskType, FBlanksAllowed);
    const int offset = Pos >= 0 && Pos < FMaxChars ? FOffsets[size_t(Pos)] : EditPosToMaskOffset(FEditMask, Pos);
    if (offset <= 0 || MaskCharKind(FEditMask, offset) != mkPosition)
        return QString();
    return MaskAllowedText(FEditMask.at(offset - 1));
}

// Without a mask the character replaces the selection if type and limit admit it. In a mask it
// overwrites the position at the caret, or, when refused there, may jump over the next literal.
// The caret then stands where the next character goes.
TTypeResult TMaskEngine::TypeChar(TMaskEditState& State, char32_t Ch) const
{
    if (!IsMasked()) {
        const char32_t accepted = CheckTypeChar(FMaskType, Ch, FBlanksAllowed);
        if (!accepted)
            return trRefused;
        const QString s = CodePoint(accepted);
        const int limit = LengthLimit();
        // The selected characters are taken off first, so a full field still accepts a character
        // that overwrites another one.
        if (limit > 0 && State.Text.size() - State.SelLength + s.size() > limit)
            return trRefused;
        State.Text.replace(State.SelStart, State.SelLength, s);
        State = PlaceCaret(State.Text, State.SelStart + int(s.size()));
        return trInserted;
    }
    // BlankRange moves the selection to the first edit position of the range, so p may be read
    // only afterwards.
    if (State.SelLength >= 2)
        BlankRange(State);
    const int p = State.SelStart;
    if (p < 0 || p >= std::min(FMaxChars, int(State.Text.size())))
        return trRefused;
    const int offset = FOffsets[size_t(p)];
    const char32_t accepted = CheckMaskChar(FEditMask, offset, Ch);
    if (!accepted) {
        if (MaskCharKind(FEditMask, offset) != mkPosition)
            return trRefused;
        // Typing the next literal before it steps over it.
        for (int q = p + 1; q < FMaxChars; ++q) {
            if (!FLiteral[size_t(q)])
                continue;
            // The first literal to the right alone decides. In "00-00" with the caret on position
            // 1, typing '-' leaves that position unfilled and moves to position 3. A '*' position
            // never gets here with '-', as it takes the character itself.
            if (FEditMask.at(FOffsets[size_t(q)] - 1).unicode() != Ch)
                return trRefused;
            State = PlaceCaret(State.Text, NextEditPos(q + 1));
            return trJumped;
        }
        return trRefused;
    }
    const QString s = CodePoint(accepted);
    // A pair takes this position and the next, which must take it too.
    if (s.size() == 2
        && (p + 1 >= std::min(FMaxChars, int(State.Text.size())) || FLiteral[size_t(p + 1)]
            || !CheckMaskChar(FEditMask, FOffsets[size_t(p + 1)], Ch)))
        return trRefused;
    State.Text.replace(p, s.size(), s);
    // Overwriting one half of a pair leaves the other half behind, which is turned into a blank
    // here.
    RepairPairs(State.Text, FMaskBlank);
    State = PlaceCaret(State.Text, NextEditPos(p + int(s.size())));
    return trInserted;
}

// Empties the selected range and puts the caret at its start. In a mask the literals stay and the
// length does not change.
void TMaskEngine::BlankRange(TMaskEditState& State) const
{
    const int start = std::clamp(State.SelStart, 0, int(State.Text.size()));
    const int end = std::clamp(State.SelStart + State.SelLength, start, int(State.Text.size()));
    if (IsMasked()) {
        for (int i = start; i < std::min(end, FMaxChars); ++i)
            if (!FLiteral[size_t(i)])
                State.Text[i] = FMaskBlank;
        RepairPairs(State.Text, FMaskBlank);
        State = PlaceCaret(State.Text, NextEditPos(start));
        return;
    }
    // Inside the minimum length the places stay as blanks; beyond it the characters go.
    const int blanks = std::max(0, std::min(end, FMinLength) - start);
    // With a minimum of 4, deleting the three characters from position 2 of "123456" leaves
    // "12__6": two places lie inside the minimum and turn into blanks, the third is removed.
    State.Text = State.Text.left(start) + QString(blanks, FMaskBlank) + State.Text.mid(end);
    State = PlaceCaret(State.Text, start);
}

bool TMaskEngine::DeleteKey(TMaskEditState& State, bool Backspace) const
{
    // A selection of at most one place is treated as the caret, so Backspace first moves to the
    // place before and then deletes there. A longer selection is deleted as it stands, by either
    // key.
    if (Backspace && State.SelLength <= 1) {
        const int from = State.SelStart;
        const int prior = IsMasked() ? PriorEditPos(from - 1) : from - 1;
        // At the start there is nothing to delete: without a mask prior is -1, and in a mask
        // PriorEditPos returns from itself when just literals stand before it.
        if (prior < 0 || prior == from)
            return false;
        State = PlaceCaret(State.Text, prior);
    }
    if (State.SelLength >= 1) {
        BlankRange(State);
        return true;
    }
    // Reached without a selection. In a mask that means the caret is behind the last place, where
    // there is nothing to delete.
    const int p = State.SelStart;
    if (IsMasked() || p < 0 || p >= State.Text.size())
        return false;
    const int n = StartsPair(State.Text, p) ? 2 : 1;
    if (p < FMinLength)
        State.Text.replace(p, n, QString(n, FMaskBlank));
    else
        State.Text.remove(p, n);
    State = PlaceCaret(State.Text, p);
    return true;
}

void TMaskEngine::Paste(TMaskEditState& State, const QString& Clip) const
{
    if (IsMasked()) {
        // Read before BlankRange, which moves SelStart over literals; a clip that begins with the
        // literal at the old start still lines up.
        const int start = State.SelStart;
        if (State.SelLength > 0)
            BlankRange(State);
        const QList<uint> chars = Clip.toUcs4();
        const int end = std::min(FMaxChars, int(State.Text.size()));
        int pos = std::max(start, 0);
        for (qsizetype i = 0; i < chars.size() && pos < end;) {
            if (FLiteral[size_t(pos)]) {
                // A literal comes from the mask; the pasted character there moves on unless it is that literal.
                const QChar literal = FEditMask.at(FOffsets[size_t(pos)] - 1);
                State.Text[pos++] = literal;
                // In "00-00" both "1234" and "12-34" give "12-34": the '-' is used up when it
                // matches, while the 3 waits for the next position.
                if (chars[i] == literal.unicode())
                    ++i;
                continue;
            }
            const char32_t c = CheckMaskChar(FEditMask, FOffsets[size_t(pos)], chars[i++]);
            const QString s = CodePoint(c);
            if (c && s.size() == 2 && pos + 1 < end && !FLiteral[size_t(pos + 1)]
                && CheckMaskChar(FEditMask, FOffsets[size_t(pos + 1)], c)) {
                State.Text.replace(pos, 2, s);
                pos += 2;
                continue;
            }
            // A refused character, or a pair that does not fit into two positions, still uses up a
            // place as a blank, so the characters after it keep their alignment.
            State.Text[pos++] = c && s.size() == 1 ? s.at(0) : FMaskBlank;
        }
        RepairPairs(State.Text, FMaskBlank);
        State = PlaceCaret(State.Text, pos);
        return;
    }
    QString inserted;
    if (PlainPaste()) {
        inserted = Clip;
    } else {
        for (const char32_t c : Clip.toUcs4()) {
            if (const char32_t accepted = CheckTypeChar(FMaskType, c, FBlanksAllowed))
                inserted += CodePoint(accepted);
            else if (FMaxLength != 0)
                inserted += FMaskBlank;
        }
        if (FMaxLength != 0 && inserted.size() < FMinLength)
            inserted += QString(FMinLength - inserted.size(), FMaskBlank);
    }
    // Inside the minimum length the pasted characters take the places of the blanks, as typing does.
    const int start = std::clamp(State.SelStart, 0, int(State.Text.size()));
    // The number of places from the caret to the end of the minimum. With minimum 4, maximum 6 and
    // "____", a filtered paste of "12" at 0 is padded to "12__" and replaces all four places
    // instead of pushing them to the right.
    const int zone = std::max(0, std::min(FMinLength, int(State.Text.size())) - start);
    const int replaced =
        std::min(std::max(State.SelLength, std::min(int(inserted.size()), zone)), int(State.Text.size()) - start);
    const int limit = LengthLimit();
    // Room is what the limit leaves after the characters that stay: with limit 6, "12345" and
    // nothing replaced, one character of the clip is kept.
    if (limit > 0)
        inserted.truncate(std::max(0, limit - (int(State.Text.size()) - replaced)));
    // Cutting at the limit may leave the first half of a pair at the end, which is dropped.
    if (!inserted.isEmpty() && inserted.back().isHighSurrogate())
        inserted.chop(1);
    State.Text.replace(start, replaced, inserted);
    State = PlaceCaret(State.Text, PlainPaste() ? start + int(inserted.size()) : start);
}

// Pos is written on failure and left as it was on success. Refused tells a character the type does
// not admit from a text that is merely unfilled or too short.
bool TMaskEngine::ValidateText(const QString& Value, int& Pos, bool* Refused) const
{
    if (Refused)
        *Refused = false;
    if (IsMasked()) {
        if (Value.isEmpty())
            return true;
        for (int p = 0; p < FMaxChars; ++p) {
            if (FLiteral[size_t(p)])
                continue;
            const QChar c = p < Value.size() ? Value.at(p) : FMaskBlank;
            const bool any = FEditMask.at(FOffsets[size_t(p)] - 1) == u'*';
            // A mask is checked for being filled, not for its character classes. A space counts as
            // unfilled except at '*', and even there when the space is the blank itself.
            if (c == FMaskBlank || (!any && c == u' ')) {
                Pos = p;
                return false;
            }
        }
        return true;
    }
    for (int i = 0; i < Value.size();) {
        const char32_t c = Value.at(i) == FMaskBlank && FBlanksAllowed
                               ? char32_t(' ')
                               : (StartsPair(Value, i) ? QChar::surrogateToUcs4(Value.at(i), Value.at(i + 1))
                                                       : char32_t(Value.at(i).unicode()));
        if (!CheckTypeChar(FMaskType, c, FBlanksAllowed)) {
            Pos = i;
            if (Refused)
                *Refused = true;
            return false;
        }
        // Characters above U+FFFF take up two QChars, so the step keeps i, and with it Pos, at the
        // start of a character.
        i += c > 0xFFFF ? 2 : 1;
    }
    // Where blanks are allowed a text shorter than the minimum counts as complete.
    if (FBlanksAllowed)
        return true;
    if (Value.size() < FMinLength) {
        Pos = 0;
        return false;
    }
    return true;
}

bool TMaskEngine::IsEmptyText() const
{
    // Without a mask a text of nothing but blanks and white space is empty; in a mask a space
    // counts as content unless it is the blank character.
    if (!IsMasked())
        return Text().trimmed().isEmpty();
    for (int p = 0; p < std::min(FMaxChars, int(FEditText.size())); ++p)
        if (!FLiteral[size_t(p)] && FEditText.at(p) != FMaskBlank)
            return false;
    return true;
}

// Returns a filled copy and leaves FEditText as it is. In a mask each blank is filled by the rule
// of its own position: "1_-__" in "00-00" becomes "10-00".
QString TMaskEngine::AutoCompleted() const
{
    QString t = FEditText;
    if (IsMasked()) {
        for (int p = 0; p < std::min(FMaxChars, int(t.size())); ++p)
            if (!FLiteral[size_t(p)] && t.at(p) == FMaskBlank)
                t[p] = MaskFillChar(FEditMask.at(FOffsets[size_t(p)] - 1));
        return t;
    }
    const QChar fill = FBlanksAllowed ? QChar(u' ') : TypeFillChar(FMaskType);
    if (!fill.isNull())
        t.replace(FMaskBlank, fill);
    return t;
}
