// Mask engine: the mask language, formatting, acceptance of characters, allowed-keys texts and editing on the text.
#include "widgets/maskengine.h"

#include "tests/widgets/input_support.h"

#include <gtest/gtest.h>

namespace {

// The default blank as a QChar, U+02FD, for building expected texts without writing the character
// into the source.
const QChar Shelf(DefaultMaskBlank);

QString Blanks(int Count)
{
    return QString(Count, Shelf);
}

// Builds an engine in mask mode with an empty text. A mask that carries its own fields, such as
// "AAA-000;0;_", also sets the save flag and the blank, so tests choose these through the mask
// string alone.
TMaskEngine Masked(const QString& Mask)
{
    TMaskEngine engine;
    engine.SetMaskType(mtMaske);
    engine.SetEditMask(Mask);
    return engine;
}

// Builds an engine that judges characters by type, not by a mask. No edit mask and no lengths are
// set here; a test that needs a minimum length sets it afterwards.
TMaskEngine Typed(TMyExtMaskType Type, bool BlanksAllowed = false)
{
    TMaskEngine engine;
    engine.SetMaskType(Type);
    engine.SetBlanksAllowed(BlanksAllowed);
    return engine;
}

} // namespace

// Offsets into a mask count from 1, and both ends are probed: "AAA-000;0;_" has 11 characters, so
// 0 and 12 give mkNone. The table spells masks as C++ strings, so "00\\:00" is the six characters
// 00\:00 with the backslash at offset 3.
TEST(MaskEngine, EachMaskCharacterHasItsKind)
{
    const struct {
        const char* Mask;
        int Offset;
        TMaskCharKind Kind;
    } cases[] = {
        {"00\\:00", 3, mkDirective},   // the backslash
        {"00\\:00", 4, mkLiteral},     // the escaped colon
        {"00:00", 3, mkDirective},     // a bare colon is no place at all
        {"\\\\0", 2, mkLiteral},       // two backslashes give a literal one
        {"\\\\0", 3, mkPosition},      // and the next character is a position again
        {"AAA-000;0;_", 4, mkLiteral}, // the dash
        {"AAA-000;0;_", 8, mkFieldSeparator},
        {"AAA-000;0;_", 9, mkField}, // the save flag
        {"AAA-000;0;_", 10, mkFieldSeparator},
        {"AAA-000;0;_", 11, mkField}, // the blank character
        {"A;A-00000", 2, mkLiteral},  // a ";" before the last four is a literal
        {"AAA-000;0;_", 1, mkPosition},
        {"AAA-000;0;_", 12, mkNone},
        {"AAA-000;0;_", 0, mkNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Mask) + " @" + std::to_string(c.Offset));
        EXPECT_EQ(MaskCharKind(QString::fromUtf8(c.Mask), c.Offset), c.Kind);
    }
    // Each of the 13 position characters forms a mask of its own, so offset 1 is the character
    // under test.
    for (const QChar c : QStringView(u"#$&*0@ABGKXab"))
        EXPECT_EQ(MaskCharKind(QString(c), 1), mkPosition) << QString(c).toStdString();
}

// Edit positions count from 0 and cover positions and literals, but no directives and no fields.
// That is why 00\:00 has 5 of them and 00:00 has 4: the escaped colon takes a place in the text,
// the bare one does not. Without fields the literals are saved and the blank is the default one.
TEST(MaskEngine, DerivedValuesOfMasks)
{
    const struct {
        const char* Mask;
        int Positions;
        bool SaveLiterals;
        char16_t Blank;
        const char* Literals; // 'L' for a literal edit position, '.' for a position
    } cases[] = {
        {"00\\:00", 5, true, DefaultMaskBlank, "..L.."},
        {"00:00", 4, true, DefaultMaskBlank, "...."},
        {"AAA-000;0;_", 7, false, u'_', "...L..."},
        {"AAA-000;1;_", 7, true, u'_', "...L..."},
        {"AAA-000;0", 7, false, DefaultMaskBlank, "...L..."},
        {"(000) 000", 9, true, DefaultMaskBlank, "L...LL..."},
        {"0-;", 3, true, DefaultMaskBlank, ".LL"}, // too short for fields: the ";" is a literal
        {"", 0, true, DefaultMaskBlank, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mask);
        const QString mask = QString::fromUtf8(c.Mask);
        EXPECT_EQ(MaskEditPositions(mask), c.Positions);
        EXPECT_EQ(MaskSaveLiterals(mask), c.SaveLiterals);
        EXPECT_EQ(MaskBlankChar(mask), QChar(c.Blank));
        QString literals;
        // The loop runs to the expected count, not the computed one, so a wrong count fails in its
        // own check above and leaves the length of this string alone.
        for (int p = 0; p < c.Positions; ++p)
            literals += IsLiteralPos(mask, p) ? u'L' : u'.';
        EXPECT_EQ(literals, QString::fromUtf8(c.Literals));
    }
    // The two ways of counting meet here. Edit positions 0 and 1 are offsets 1 and 2, the bare
    // colon at offset 3 is skipped, and so edit position 2 is offset 4. A position past the end
    // gives -1, as does an empty mask.
    EXPECT_EQ(EditPosToMaskOffset(QStringLiteral("00:00"), 2), 4);
    EXPECT_EQ(EditPosToMaskOffset(QStringLiteral("00:00"), 5), -1);
    EXPECT_EQ(EditPosToMaskOffset(QString(), 0), -1);
}

// EditText is what the field shows, with literals and blanks. Text is the value handed out, and
// the save flag decides whether it holds the literals.
TEST(MaskEngine, TextAndEditText)
{
    // With save flag 0 the value goes in and comes out without the dash. A short value is filled
    // with blanks up to the mask's length, and Text drops them again: "AB" shows as "AB_-___" and
    // reads back as "AB".
    TMaskEngine noSave = Masked(QStringLiteral("AAA-000;0;_"));
    noSave.SetText(QStringLiteral("ABC123"));
    EXPECT_EQ(noSave.EditText(), QStringLiteral("ABC-123"));
    EXPECT_EQ(noSave.Text(), QStringLiteral("ABC123"));
    noSave.SetText(QStringLiteral("abc123")); // writing converts no case
    EXPECT_EQ(noSave.EditText(), QStringLiteral("abc-123"));
    noSave.SetText(QStringLiteral("AB"));
    EXPECT_EQ(noSave.EditText(), QStringLiteral("AB_-___"));
    EXPECT_EQ(noSave.Text(), QStringLiteral("AB"));

    // With save flag 1 the dash is part of the value in both directions.
    TMaskEngine save = Masked(QStringLiteral("AAA-000;1;_"));
    save.SetText(QStringLiteral("ABC-123"));
    EXPECT_EQ(save.EditText(), QStringLiteral("ABC-123"));
    EXPECT_EQ(save.Text(), QStringLiteral("ABC-123"));

    // No fields in the mask, so the default blank fills the gaps. The value "12" lacks the colon,
    // which is added after the first two digits.
    TMaskEngine defaultBlank = Masked(QStringLiteral("00\\:00"));
    EXPECT_EQ(defaultBlank.MaskBlank(), Shelf);
    defaultBlank.SetText(QStringLiteral("12"));
    EXPECT_EQ(defaultBlank.EditText(), QStringLiteral("12:") + Blanks(2));
}

// The value is split at the mask's literals and each stretch is fitted on its own, so a short part
// does not shift the parts behind it. In "1/2/2026" the "1" and the "2" each get one blank before
// their slash, and "2026" already fits.
TEST(MaskEngine, TextIsPaddedOrCutAroundTheMaskLiterals)
{
    const struct {
        const char* Mask;
        const char* Value;
        const char* Padded;
    } cases[] = {
        {"AAA-000;1;_", "ABC-123", "ABC-123"},
        {"AAA-000;1;_", "A-1", "A__-1__"},        // short stretches filled in front of the literal
        {"AAA-000;1;_", "ABCD-12345", "ABC-123"}, // long ones cut at their end
        {"AAA-000;1;_", "AB", "AB_-___"},         // a missing literal is appended
        {"AAA-000;1;_", "A C-1 3", "A_C-1_3"},    // spaces off the literals become blanks
        {"000;1;_", "12", "12_"},                 // no literals at all
        {"000;1;_", "12345", "123"},
        {"00/00/0000;1;_", "1/2/2026", "1_/2_/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Mask) + " " + c.Value);
        const QString mask = QString::fromUtf8(c.Mask);
        EXPECT_EQ(PadMaskLiterals(mask, QString::fromUtf8(c.Value), MaskBlankChar(mask)), QString::fromUtf8(c.Padded));
    }
}

// The check returns the character to store, not a yes or no: it may change the case, and 0 means
// refused. On a literal place the literal itself comes back whatever was typed, here "-" for "x".
// Hexadecimal places store lower case. ß stays as it is for mtGrossBst because its upper case
// would be two letters, but mtAlphabetGross refuses it as outside "A" to "Z".
TEST(MaskEngine, EachPlaceAcceptsOnlyItsKindOfCharacter)
{
    const struct {
        const char* Name;
        TMyExtMaskType Type; // mtMaske: Mask decides
        const char* Mask;
        // A char32_t holds a whole code point, so the emoji is checked as one character and not as
        // two surrogate halves.
        char32_t Typed;
        char32_t Stored; // 0: refused
    } cases[] = {
        {"g on G", mtMaske, "G", U'g', U'G'},
        {"G on K", mtMaske, "K", U'G', U'g'},
        {"B on X", mtMaske, "X", U'B', U'b'},
        {"G on X", mtMaske, "X", U'G', 0},
        {"ä on @", mtMaske, "@", U'ä', U'ä'},
        {"ä on &", mtMaske, "&", U'ä', 0},
        {"ä on G", mtMaske, "G", U'ä', U'Ä'},
        {"Arabic-Indic digit on 0", mtMaske, "0", 0x0663, 0x0663},
        {"superscript two on 0", mtMaske, "0", U'²', 0},
        {"5 on A", mtMaske, "A", U'5', U'5'},
        {"q on A", mtMaske, "A", U'q', U'Q'},
        {"é on $", mtMaske, "$", U'é', 0},
        {"Q on b", mtMaske, "b", U'Q', U'q'},
        {"space on *", mtMaske, "*", U' ', U' '},
        {"dash on literal", mtMaske, "-", U'x', U'-'},
        {"mtHexaDezimal F", mtHexaDezimal, "", U'F', U'f'},
        {"mtHexaDezimal G", mtHexaDezimal, "", U'G', 0},
        {"mtHexaDezimal 7", mtHexaDezimal, "", U'7', U'7'},
        {"mtAlphabetGross q", mtAlphabetGross, "", U'q', U'Q'},
        {"mtAlphabetGross ß", mtAlphabetGross, "", U'ß', 0},
        {"mtGrossBst ß stays one character", mtGrossBst, "", U'ß', U'ß'},
        {"mtKleinBst Ä", mtKleinBst, "", U'Ä', U'ä'},
        {"mtAlphaNum 7", mtAlphaNum, "", U'7', U'7'},
        {"mtAlphaNum dash", mtAlphaNum, "", U'-', 0},
        {"mtZiffern space", mtZiffern, "", U' ', 0},
        {"mtAlleZeichen emoji", mtAlleZeichen, "", 0x1F600, 0x1F600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The masks in the table are one character long, so the offset is 1. CheckTypeChar gets
        // false for BlanksAllowed, which is why the space on mtZiffern is refused in the table.
        const char32_t stored = c.Type == mtMaske ? CheckMaskChar(QString::fromUtf8(c.Mask), 1, c.Typed)
                                                  : CheckTypeChar(c.Type, c.Typed, false);
        // Compared as numbers, so a failure prints the code points.
        EXPECT_EQ(uint(stored), uint(c.Stored));
    }
    EXPECT_EQ(uint(CheckTypeChar(mtZiffern, U' ', true)), uint(U' ')); // BlanksAllowed takes a space
}

TEST(MaskEngine, AllowedKeysTextNamesWhatThePlaceTakes)
{
    // Indexed by the value of TMyExtMaskType, so the entries must stand in the order of the
    // enumeration. A type added to it needs its text at the same place here, or the later ones are
    // compared with the wrong text.
    const QString types[] = {
        QStringLiteral("Alle Zeichen"),        QStringLiteral("Nur Buchstaben oder Ziffern"),
        QStringLiteral("Nur Buchstaben"),      QStringLiteral("Nur Großbuchstaben"),
        QStringLiteral("Nur Kleinbuchstaben"), QStringLiteral("Nur \"A\" bis \"Z\" oder \"a\" bis \"z\""),
        QStringLiteral("Nur \"A\" bis \"Z\""), QStringLiteral("Nur \"a\" bis \"z\""),
        QStringLiteral("Nur Ziffern"),         QStringLiteral("Nur \"0\" bis \"9\" und \"A\" bis \"F\""),
        QStringLiteral("Alle Zeichen"),
    };
    for (int t = mtAlleZeichen; t <= mtMaske; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(TypeAllowedText(TMyExtMaskType(t), false), types[t]);
        // The two types whose text is "Alle Zeichen" get no suffix: that text already covers the
        // space.
        const bool suffixed = t != mtAlleZeichen && t != mtMaske;
        EXPECT_EQ(TypeAllowedText(TMyExtMaskType(t), true),
                  types[t] + (suffixed ? QStringLiteral(" oder Leerzeichen") : QString()));
    }
    const struct {
        char16_t MaskChar;
        const char* Text;
    } positions[] = {
        {u'#', "Nur Buchstaben oder Ziffern"},
        {u'$', "Nur \"A\" bis \"Z\" bzw. \"a\" bis \"z\" oder Ziffern"},
        {u'&', "Nur \"A\" bis \"Z\" oder \"a\" bis \"z\""},
        {u'*', "Alle Zeichen"},
        {u'0', "Nur Ziffern"},
        {u'@', "Nur Buchstaben"},
        {u'A', "Nur \"A\" bis \"Z\" oder Ziffern"},
        {u'B', "Nur \"A\" bis \"Z\""},
        {u'G', "Nur Großbuchstaben"},
        {u'K', "Nur Kleinbuchstaben"},
        {u'X', "Nur \"0\" bis \"9\" und \"A\" bis \"F\""},
        {u'a', "Nur \"a\" bis \"z\" oder Ziffern"},
        {u'b', "Nur \"a\" bis \"z\""},
    };
    for (const auto& p : positions)
        EXPECT_EQ(MaskAllowedText(QChar(p.MaskChar)), QString::fromUtf8(p.Text)) << char(p.MaskChar);
    // On an edit text: the literal's position reports nothing.
    const TMaskEngine engine = Masked(QStringLiteral("AAA-000"));
    // AllowedText takes an edit position counted from 0, so 3 is the dash and 4 the first digit.
    EXPECT_EQ(engine.AllowedText(3), QString());
    EXPECT_EQ(engine.AllowedText(4), QStringLiteral("Nur Ziffern"));
}

// Editing works on the TMaskEditState handed in; the engine is const and its own text plays no
// part. The state runs on from step to step, so each expectation depends on the calls before it.
TEST(MaskEngine, TypingInAMask)
{
    const TMaskEngine engine = Masked(QStringLiteral("AAA-000;0;_"));
    TMaskEditState state = engine.PlaceCaret(QStringLiteral("___-___"), 0);
    // The caret selects the position it stands on, so the next character replaces it instead of
    // pushing the rest along.
    EXPECT_EQ(state.SelLength, 1);
    // A dash before the dash jumps to the first 0 position; nothing is written.
    EXPECT_EQ(engine.TypeChar(state, U'-'), trJumped);
    EXPECT_EQ(state.Text, QStringLiteral("___-___"));
    EXPECT_EQ(state.SelStart, 4);
    // A refused character leaves the caret where it was: the "1" that follows still lands on
    // position 4.
    EXPECT_EQ(engine.TypeChar(state, U'x'), trRefused);
    EXPECT_EQ(engine.TypeChar(state, U'1'), trInserted);
    EXPECT_EQ(state.Text, QStringLiteral("___-1__"));
    EXPECT_EQ(state.SelStart, 5);
    // Typing before the literal steps over it.
    state = engine.PlaceCaret(state.Text, 2);
    // Position 2 is the last one before the dash. The "c" is stored as "C" by the mask, and the
    // caret goes to 4 because it does not rest on the literal at 3.
    EXPECT_EQ(engine.TypeChar(state, U'c'), trInserted);
    EXPECT_EQ(state.Text, QStringLiteral("__C-1__"));
    EXPECT_EQ(state.SelStart, 4);
    // A selection of several positions is blanked before the character goes in.
    state.SelStart = 0;
    // Positions 0 to 5 are selected, which includes the dash. The dash stays, while the "C" and
    // the "1" become blanks.
    state.SelLength = 6;
    EXPECT_EQ(engine.TypeChar(state, U'z'), trInserted);
    EXPECT_EQ(state.Text, QStringLiteral("Z__-___"));

    // A surrogate pair on "*" takes both halves, and the caret lands after it.
    const TMaskEngine any = Masked(QStringLiteral("****"));
    state = any.PlaceCaret(any.EditText(), 0);
    EXPECT_EQ(any.TypeChar(state, 0x1F600), trInserted);
    // The emoji is two UTF-16 units and uses up two of the four places, so two blanks remain.
    EXPECT_EQ(state.Text, QStringLiteral("😀") + Blanks(2));
    EXPECT_EQ(state.SelStart, 2);
    state = any.PlaceCaret(state.Text, 1); // never between the halves
    EXPECT_EQ(state.SelStart, 0);
    EXPECT_EQ(state.SelLength, 2);
}

// The second argument of DeleteKey is true for Backspace and false for Delete. The result tells
// whether there was something to delete.
TEST(MaskEngine, DeletingLeavesBlanksInsideTheMinimumLength)
{
    const TMaskEngine engine = Masked(QStringLiteral("AAA-000;0;_"));
    TMaskEditState state = engine.PlaceCaret(QStringLiteral("ABC-123"), 4);
    EXPECT_TRUE(engine.DeleteKey(state, true)); // Backspace blanks the position before, over the literal
    EXPECT_EQ(state.Text, QStringLiteral("AB_-123"));
    EXPECT_EQ(state.SelStart, 2);
    // Positions 1 to 5 hold "B_-12". All but the dash turn into blanks, and the "3" at position 6
    // does not move up, since a mask fixes every place.
    state.SelStart = 1;
    state.SelLength = 5;
    EXPECT_TRUE(engine.DeleteKey(state, false)); // a range: literals kept
    EXPECT_EQ(state.Text, QStringLiteral("A__-__3"));
    EXPECT_EQ(state.SelStart, 1);
    state = engine.PlaceCaret(state.Text, 0);
    EXPECT_FALSE(engine.DeleteKey(state, true)); // nothing before the first position

    // Without a mask a selected range goes; inside the minimum length its places stay as blanks.
    TMaskEngine plain = Typed(mtAlleZeichen);
    plain.SetMinLength(4);
    // The range covers "cdef", places 2 to 5. Places 2 and 3 lie inside the minimum length of 4
    // and stay as blanks; places 4 and 5 vanish, so the "g" moves up to place 4.
    state = {QStringLiteral("abcdefg"), 2, 4};
    EXPECT_TRUE(plain.DeleteKey(state, false));
    EXPECT_EQ(state.Text, QStringLiteral("ab") + Blanks(2) + QStringLiteral("g"));
    EXPECT_EQ(state.SelStart, 2);
    // Both selected places lie beyond the minimum length, so they are removed without leaving
    // blanks. With a selection Backspace removes the range itself, not the character before it.
    state = {QStringLiteral("abcdefg"), 5, 2};
    EXPECT_TRUE(plain.DeleteKey(state, true));
    EXPECT_EQ(state.Text, QStringLiteral("abcde"));
    state = {QStringLiteral("abcdef"), 6, 0};
    EXPECT_TRUE(plain.DeleteKey(state, true)); // a plain Backspace beyond the minimum length
    EXPECT_EQ(state.Text, QStringLiteral("abcde"));
    EXPECT_EQ(state.SelStart, 5);
}

// What happens to a refused character depends on MaxLength: with 0 it is dropped and the rest
// closes up, with a fixed length its place becomes a blank. An empty edit mask switches the check
// off even for a digit type, so the other rows set "0".
TEST(MaskEngine, PastingByTheRules)
{
    const struct {
        const char* Name;
        TMyExtMaskType Type;
        const char* Mask;
        int MaxLength;
        int MinLength;
        const char* Expected; // edit text after pasting "12ab" into the empty field; '~' for U+02FD
    } cases[] = {
        {"digits, MaxLength 0: refused dropped", mtZiffern, "0", 0, 0, "12"},
        {"digits, MaxLength 6: refused blanks, filled to MinLength", mtZiffern, "0", 6, 6, "12~~~~"},
        {"empty EditMask: taken unchecked", mtZiffern, "", 0, 0, "12ab"},
        {"mtAlleZeichen: taken unchecked", mtAlleZeichen, "0", 0, 0, "12ab"},
        {"letters", mtAlphabetGross, "0", 0, 0, "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMaskEngine engine;
        engine.SetEditMask(QString::fromUtf8(c.Mask));
        engine.SetMaxLength(c.MaxLength);
        engine.SetMaskType(c.Type);
        engine.SetMinLength(c.MinLength);
        TMaskEditState state = engine.PlaceCaret(engine.EditText(), 0);
        engine.Paste(state, QStringLiteral("12ab"));
        EXPECT_EQ(state.Text, QString::fromUtf8(c.Expected).replace(u'~', Shelf));
    }

    const TMaskEngine masked = Masked(QStringLiteral("AAA-000;0;_"));
    TMaskEditState state = masked.PlaceCaret(QStringLiteral("___-___"), 0);
    // "a" and "b" fill positions 0 and 1. The dash in the text moves on to the mask's dash at 3
    // and leaves position 2 blank. "1" and "2" follow, the "x" is refused, and the caret ends at
    // 7, behind the last place.
    masked.Paste(state, QStringLiteral("ab-12x"));
    EXPECT_EQ(state.Text, QStringLiteral("AB_-12_"));
    EXPECT_EQ(state.SelStart, 7);
    state = masked.PlaceCaret(QStringLiteral("___-___"), 0);
    // The text is longer than the mask; what is left after the last place, "-more", is dropped.
    masked.Paste(state, QStringLiteral("XYZ-789-more")); // the literal in the text is taken as the literal
    EXPECT_EQ(state.Text, QStringLiteral("XYZ-789"));
}

// ValidateText judges the text passed in, not the engine's own, and reports the first wrong
// position counted from 0. An empty text is valid, but one made up of blanks and literals is not,
// although IsEmptyText counts it as empty.
TEST(MaskEngine, ValidationEmptinessAndCompletion)
{
    TMaskEngine engine = Masked(QStringLiteral("AA-*0;0;_"));
    int pos = -1;
    EXPECT_TRUE(engine.ValidateText(QString(), pos));
    EXPECT_FALSE(engine.ValidateText(QStringLiteral("__-__"), pos));
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(engine.ValidateText(QStringLiteral("A -1 "), pos));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(engine.ValidateText(QStringLiteral("AB- _"), pos)); // "*" takes a space, not a blank
    EXPECT_EQ(pos, 4);
    EXPECT_TRUE(engine.ValidateText(QStringLiteral("AB- 1"), pos));
    engine.SetEditText(QStringLiteral("__-__"));
    EXPECT_TRUE(engine.IsEmptyText());
    engine.SetEditText(QStringLiteral("a_-__"));
    EXPECT_FALSE(engine.IsEmptyText());
    // Each blank is filled with a character its place takes: "0" for the "A" and "0" places, a
    // space for "*". The "a" already there keeps its case.
    EXPECT_EQ(engine.AutoCompleted(), QStringLiteral("a0- 0"));

    TMaskEngine digits = Typed(mtZiffern);
    // A minimum length makes the empty field show blanks, yet Text stays empty because trailing
    // blanks are not part of the value.
    digits.SetMinLength(4);
    EXPECT_EQ(digits.EditText(), Blanks(4));
    EXPECT_EQ(digits.Text(), QString());
    EXPECT_TRUE(digits.IsEmptyText());
    EXPECT_EQ(digits.AutoCompleted(), QStringLiteral("0000"));
    EXPECT_FALSE(digits.ValidateText(QStringLiteral("12") + Blanks(2), pos));
    EXPECT_EQ(pos, 2);
    // A text that is too short reports position 0, not the place where it ends.
    EXPECT_FALSE(digits.ValidateText(QStringLiteral("12"), pos)); // too short
    EXPECT_EQ(pos, 0);
    // With blanks allowed the same text becomes valid, and completion fills with spaces instead of
    // zeros.
    digits.SetBlanksAllowed(true);
    EXPECT_TRUE(digits.ValidateText(QStringLiteral("12") + Blanks(2), pos));
    EXPECT_EQ(digits.AutoCompleted(), QStringLiteral("    "));
}

// One engine goes through three types, each change starting from the text the one before left.
TEST(MaskEngine, ChangingTheTypeKeepsWhatItAdmits)
{
    TMaskEngine engine;
    engine.SetMaxLength(5);
    engine.SetText(QStringLiteral("a1b2c3d"));
    engine.SetMaskType(mtZiffern);
    // The order matters: "a1b2c3d" is cut to "a1b2c" and then filtered to "12". Filtering first
    // would keep the "3" too.
    EXPECT_EQ(engine.EditText(), QStringLiteral("12")); // cut to MaxLength, then filtered
    engine.SetMaskType(mtMaske);
    engine.SetEditMask(QStringLiteral("0-0;1;_"));
    EXPECT_EQ(engine.EditText(), QStringLiteral("1-2"));
    engine.SetMaskType(mtHexaDezimal);
    // The "_" belongs to the mask; outside mask mode the blank is the default one again, although
    // the edit mask is still set.
    EXPECT_EQ(engine.MaskBlank(), Shelf);
}
