// Tests of the text field: shown texts, moves that align, the record by hand, old records and painting.
#include "tests/fields/textfields_fixtures.h"
#include "tests/texteffects/record_bytes.h"

#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "foundation/filerhelpers.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include <gtest/gtest.h>

using namespace textfieldstest;
using fwktest::hex;

// One field goes through all the kinds, and each step builds on the mail merge state left by the
// one before, so the order of the blocks matters.
TEST_F(TextFieldsTest, TextFieldShownTexts)
{
    auto* feld = place<TFeldText>(bereich(0), 100, 100);
    EXPECT_EQ(feld->GetTypName(), QStringLiteral("Textfeld"));
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("<?\?\?>"));
    feld->SetFixText(QStringLiteral("Hallo"));
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Hallo"));

    feld->SetTextType(ttSD);
    feld->SetSDText(QStringLiteral("Lieber \u00BBName\u00AB!"));
    mailMerge.Record.insert(QStringLiteral("Name"), QStringLiteral("Anna"));
    // Editing shows the placeholder as typed although the record holds a name for it. Edit stays
    // on in the next step, which shows that Printing outranks it.
    mailMerge.Edit = true;
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Lieber \u00BBName\u00AB!"));
    mailMerge.Printing = true; // printing always shows the record
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Lieber Anna!"));
    mailMerge.Printing = false;
    mailMerge.Edit = false;
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Lieber Anna!"));
    // The entry for Name is still in the map here; HasRecord alone decides that the placeholder
    // stays unresolved.
    mailMerge.HasRecord = false;
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Lieber \u00BBName\u00AB!"));

    // The fixed and the mail merge text are both still set from above, so this also shows that the
    // kind picks the text and nothing falls back to the others.
    feld->SetTextType(ttMenge);
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Mengentext ..."));
    EXPECT_TRUE(feld->HatMengenText());
    EXPECT_TRUE(feld->IsSpecial());
}

// Whether a field was laid out again is told from the address of its layout: the same pointer
// means it was kept, null means it was dropped and awaits the next painting.
TEST_F(TextFieldsTest, ARecordLaysOutAgainOnlyThePlaceholderTextsItChanges)
{
    mailMerge.Record.insert(QStringLiteral("Name"), QStringLiteral("Anna"));
    mailMerge.Record.insert(QStringLiteral("Ort"), QStringLiteral("Bonn"));
    auto* gruss = place<TFeldText>(bereich(0), 100, 100, 1200, 300);
    gruss->SetTextType(ttSD);
    gruss->SetSDText(QStringLiteral("Liebe \u00BBName\u00AB,"));
    auto* ort = place<TFeldText>(bereich(0), 100, 600, 1200, 300);
    ort->SetTextType(ttSD);
    ort->SetSDText(QStringLiteral("in \u00BBOrt\u00AB"));
    // Outlines or, for plain text, glyphs: whichever the field laid out.
    const auto layoutOf = [](const TFeldText* f) -> const void* {
        return f->TextChars() ? static_cast<const void*>(f->TextChars()) : static_cast<const void*>(f->TextGlyphs());
    };
    // Painting is what creates the layouts, so it has to come before the pointers are taken. The
    // image serves as the reference for the comparisons further down.
    const QImage anna = paintArea(bereich(0));
    const void* laidOut = layoutOf(gruss);
    ASSERT_NE(laidOut, nullptr);
    ASSERT_NE(layoutOf(ort), nullptr);

    // Only the place changes: the greeting keeps its characters.
    mailMerge.Record[QStringLiteral("Ort")] = QStringLiteral("Kiel");
    // Both fields hold a placeholder, but only the resolved text of the second differs now, from
    // "in Bonn" to "in Kiel", so only its layout goes.
    felder.ResetSerienTexte();
    EXPECT_EQ(layoutOf(gruss), laidOut);
    EXPECT_EQ(layoutOf(ort), nullptr);

    // Another name is laid out anew, also when nobody said the record changed.
    mailMerge.Record[QStringLiteral("Name")] = QStringLiteral("Wolfgang");
    // There is deliberately no ResetSerienTexte between the change and this painting: the painting
    // itself has to notice that the text is no longer the one laid out.
    const QImage wolfgang = paintArea(bereich(0));
    // This is the first field at a quarter of its layout units: 100, 100 and 1200 x 300 become 25,
    // 25 and 300 x 75. The second field starts at 600 / 4 = 150, below it, so the changed place
    // cannot affect the comparison.
    const QRect greeting(25, 25, 300, 75);
    EXPECT_NE(wolfgang.copy(greeting), anna.copy(greeting));
    // The first reset meets the name already painted, the second a changed one. Going back to Anna
    // must then give the same pixels as at the start, with nothing left of the longer name.
    felder.ResetSerienTexte();
    mailMerge.Record[QStringLiteral("Name")] = QStringLiteral("Anna");
    felder.ResetSerienTexte();
    EXPECT_EQ(paintArea(bereich(0)).copy(greeting), anna.copy(greeting));
}

TEST_F(TextFieldsTest, ShiftMovesAlignTheText)
{
    // The moves share one signature, so a member pointer lets a single loop run them all;
    // horizontal says which of the two alignments the move is expected to set.
    struct TCase {
        const char* name;
        void (TFeldBasis::*move)(bool);
        bool horizontal;
        TStringAlignment expected;
    };
    const TCase cases[] = {
        {"left", &TFeldBasis::MoveLeft, true, StringAlignmentNear},
        {"centre", &TFeldBasis::MoveHCenter, true, StringAlignmentCenter},
        {"right", &TFeldBasis::MoveRight, true, StringAlignmentFar},
        {"top", &TFeldBasis::MoveTop, false, StringAlignmentNear},
        {"middle", &TFeldBasis::MoveVCenter, false, StringAlignmentCenter},
        {"bottom", &TFeldBasis::MoveBottom, false, StringAlignmentFar},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* feld = place<TFeldText>(bereich(0), 100, 100);
        // Something no move gives, so that a change shows.
        feld->TextInfo()->SetAlignmentH(c.expected == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear);
        // For "left", which expects Near, both alignments start at Far; for "centre" and "right"
        // they start at Near. Starting at the expected value would let a move that does nothing
        // pass.
        feld->TextInfo()->SetAlignmentV(c.expected == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear);
        const TStringAlignment beforeH = feld->TextInfo()->AlignmentH();
        const TStringAlignment beforeV = feld->TextInfo()->AlignmentV();
        (feld->*c.move)(false);
        // With false the field may change its place, but neither alignment may follow.
        EXPECT_EQ(feld->TextInfo()->AlignmentH(), beforeH);
        EXPECT_EQ(feld->TextInfo()->AlignmentV(), beforeV);
        (feld->*c.move)(true);
        EXPECT_EQ(c.horizontal ? feld->TextInfo()->AlignmentH() : feld->TextInfo()->AlignmentV(), c.expected);
    }
    // Aligning the text does not replace the move: the field must also take the position mode for
    // the right edge.
    auto* rechts = place<TFeldText>(bereich(0), 100, 100);
    rechts->MoveRight(true);
    EXPECT_EQ(rechts->RelXPos(), rxpRahmenRechts);
}

TEST_F(TextFieldsTest, TextRecordBytesAndRoundTrip)
{
    auto* feld = place<TFeldText>(bereich(0), 100, 100);
    feld->SetTextType(ttSD);
    feld->SetSDText(QStringLiteral("Kunde"));
    const QByteArray bytes = record(*feld);
    // True, $FF01 as a 32-bit integer, the text-field base values, Integer 1 (ttSD), the short string "Kunde".
    const QByteArray base = [&] {
        TFileVersionGuard version(WriteProgVersion, WriteFileVersion);
        // The qualified call bypasses the virtual one and writes the base part alone, so the
        // expected bytes can be put together around it.
        return fwktest::written([&](TWriter& w) { feld->TFeldTextBasis::_Write(w); });
    }();
    EXPECT_EQ(bytes.toHex(' '),
              (hex("09 04 01 FF 00 00") + base + hex("02 01 06 05") + QByteArray("Kunde")).toHex(' '));

    {
        TFeldText plain(bereich(0), &preview, 0, 0);
        // The 6 is the length of the framing in front of the base part: one byte for True and five
        // for the 32-bit integer.
        EXPECT_EQ(readRecord(plain, bytes, WriteProgVersion, WriteFileVersion, 6), 0);
    }
    // Non-default values everywhere the field adds something, and in the base.
    feld->SetSDText(QStringLiteral("\u00BBName\u00AB \u00E4\u00F6\u00FC\u00DF\u20AC"));
    feld->SetFixText(QStringLiteral("fest"));
    feld->SetAbstand(12.5f);
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetSize(31);
    feld->TextInfo()->SetAlignmentV(StringAlignmentFar);
    feld->SchriftInfo()->FTextFuellung = tfMaske;
    const QByteArray first = record(*feld);
    TFeldText back(bereich(0), &preview, 0, 0);
    EXPECT_EQ(readRecord(back, first, WriteProgVersion, WriteFileVersion, 6), 0);
    EXPECT_EQ(back.TextType(), ttSD);
    EXPECT_EQ(back.SDText(), feld->SDText());
    EXPECT_EQ(back.FixText(), QStringLiteral("fest"));
    EXPECT_FLOAT_EQ(back.Abstand(), 12.5f);
    EXPECT_FALSE(back.UseParentFont());
    EXPECT_FALSE(back.DoPaintFlaeche());
    // Writing the field again also covers the values not checked one by one above, such as the
    // font size and the vertical alignment.
    EXPECT_EQ(record(back).toHex(' '), first.toHex(' '));
}

TEST_F(TextFieldsTest, BadTextKindIsAReadError)
{
    auto* feld = place<TFeldText>(bereich(0), 100, 100);
    QByteArray bytes = record(*feld);
    // The kind is the last but one value: 02 00, then the empty string 12 00 00 00 00.
    const qsizetype kind = bytes.size() - 7;
    // The offset counts from the end: two bytes of kind and five of empty string make 7. Should
    // the layout of the record change, the test stops here instead of damaging some other value.
    ASSERT_EQ(bytes.mid(kind, 2), hex("02 00"));
    // Only the value byte changes. The tag 02 stays, so the number itself can still be read and it
    // is the kind 7 that has to be refused.
    bytes[kind + 1] = char(7);
    TFeldText back(bereich(0), &preview, 0, 0);
    EXPECT_THROW(readRecord(back, bytes, WriteProgVersion, WriteFileVersion, 6), EReadError);
}

// The text record before file version 23: the old base, then the parts one after the other.
TEST_F(TextFieldsTest, OldTextRecordsReadPartByPart)
{
    // The two versions act separately: prog decides the form of the font, the distance and the
    // kind, version the alignment code and whether a quantity text follows. A null mengenText
    // stands for none.
    struct TOld {
        const char* name;
        int prog;
        int version;
        TTextType expectedType;
        const char* mengenText;
    };
    const TOld cases[] = {
        {"version 22", 19, 22, ttFix, nullptr},
        {"version 19, quantity text", 12, 19, ttMenge, "Menge"},
        {"program 7, mail merge", 7, 19, ttSD, nullptr},
        {"program 7, fixed", 7, 19, ttFix, nullptr},
    };
    const TFeldFlaeche parts(nullptr, &preview, 0, 0);
    for (const TOld& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordBytes r;
        // The old base: area 0, place and size in whole tenths, auto flags, position modes, angle, turned fill.
        r.integer(0).integer(10).integer(20).integer(300).integer(200).boolean(false).boolean(false);
        r.integer(0).integer(0).real(0).boolean(false);
        // The area: outer line off, fill off, then the line and the fill records.
        r.boolean(false).boolean(false);
        {
            // The guard makes the line and fill records take the form of the case's versions, and
            // its block ends before the rest of the record is put together.
            TFileVersionGuard v(c.prog, c.version);
            r.raw(fwktest::written([&](TWriter& w) {
                parts.OuterFill()->Write(w);
                parts.InnerFill()->Write(w);
            }));
        }
        if (c.prog < 13) { // the font in its older form: name, size, colour (red), bold and italic
            r.utf8(QStringLiteral("Arial")).integer(24).integer(0x0000FF).boolean(true).boolean(false);
        } else {
            TFontInfo font;
            font.SetName(QStringLiteral("Arial"));
            font.SetSize(24);
            r.raw(fwktest::written([&](TWriter& w) { font.Write(w); }));
        }
        r.integer(1).integer(3).boolean(true).integer(0x0000FF).boolean(false); // effects: shadow 3
        r.raw(fwktest::written([](TWriter& w) { TFillInfo(false, frtNone).Write(w); }));
        // Text layout: right (old code 1 before 22) and top, word break off, angle 0, neither vertical nor circular, circle values.
        r.integer(c.version >= 22 ? 2 : 1).integer(0).boolean(false).boolean(false).real(0).boolean(false);
        r.boolean(false);
        r.integer(1).real(225).real(45).boolean(false);
        r.boolean(false).utf8(QStringLiteral("alt")); // own font, text
        // Programs before 13 hold the distance as a whole number, later ones as a float; both must
        // come back as 15.
        if (c.prog < 13)
            r.integer(15);
        else
            r.real(15);
        r.utf8(QStringLiteral("Serie"));
        // From program 8 on the kind is a number, followed before file version 20 by the quantity
        // text. Older programs have just a flag, true for mail merge and false for fixed, so a
        // quantity text cannot occur there.
        if (c.prog >= 8) {
            r.integer(c.expectedType);
            if (c.version < 20)
                r.utf8(QString::fromLatin1(c.mengenText ? c.mengenText : ""));
        } else {
            r.boolean(c.expectedType == ttSD);
        }

        TFeldText feld(nullptr, &preview, 0, 0);
        // No framing was put in front of these bytes, so unlike in the tests above no length to
        // skip is given.
        EXPECT_EQ(readRecord(feld, r.bytes(), c.prog, c.version), 0);
        EXPECT_EQ(feld.TextType(), c.expectedType);
        EXPECT_EQ(feld.FixText(), QStringLiteral("alt"));
        EXPECT_EQ(feld.SDText(), QStringLiteral("Serie"));
        EXPECT_FLOAT_EQ(feld.Abstand(), 15);
        EXPECT_FLOAT_EQ(feld.PosX(), 10);
        EXPECT_FLOAT_EQ(feld.DefinedFontInfo()->Size(), 24);
        EXPECT_FALSE(feld.UseParentFont());
        // The same result is expected from both codes, 2 in the version 22 case and 1 in the
        // others.
        EXPECT_EQ(feld.TextInfo()->AlignmentH(), StringAlignmentFar);
        EXPECT_EQ(feld.MengenText(), QString::fromLatin1(c.mengenText ? c.mengenText : ""));
    }
}

TEST_F(TextFieldsTest, CloneCopyAndCopyValuesTakeTheKindAndMailMergeText)
{
    auto* feld = place<TFeldText>(bereich(0), 100, 100);
    feld->SetTextType(ttSD);
    feld->SetSDText(QStringLiteral("x"));
    // The quantity text is set only to show that it stays behind: clone and copy must both come
    // out with an empty one.
    feld->SetMengenText(QStringLiteral("nicht kopiert"));
    const std::unique_ptr<TFeldBasis> clone = felder.CloneFeld(feld);
    const std::unique_ptr<TFeldBasis> copy = felder.CopyFeld(feld, 10, 10);
    for (const TFeldBasis* f : {clone.get(), copy.get()}) {
        const auto* t = dynamic_cast<const TFeldText*>(f);
        // The check has to stop the test, since the lines after it use the pointer. It also proves
        // that both ways make a real text field and not just some base field.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TextType(), ttSD);
        EXPECT_EQ(t->SDText(), QStringLiteral("x"));
        EXPECT_TRUE(t->MengenText().isEmpty());
    }
    // The clone keeps the number of its source, while the copy has 0 instead of a number of its
    // own.
    EXPECT_EQ(clone->ID(), feld->ID());
    EXPECT_EQ(copy->ID(), 0);
    TFeldText other(bereich(0), &preview, 0, 0);
    other.CopyValues(*feld);
    EXPECT_EQ(other.SDText(), QStringLiteral("x"));
}
