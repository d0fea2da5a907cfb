// Tests of the variable-text field: shown texts, variables by name or value, conversion, moves and the record.
#include "tests/fields/textfields_fixtures.h"

#include "drawing/fontinfopersistent.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpbitmap.h"
#include "text/formtext/formtext.h"
#include "texteffects/textinfo.h"

#include <gtest/gtest.h>

using namespace textfieldstest;
using fwktest::hex;

// GetText chooses between the first line of the text, the type name and nothing. A new field has
// no text yet and so answers its type name.
TEST_F(TextFieldsTest, VarTextShownTexts)
{
    auto* feld = place<TFeldVarText>(bereich(0), 100, 100);
    EXPECT_EQ(feld->GetTypName(), QStringLiteral("Variabler Text"));
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Variabler Text"));
    EXPECT_FALSE(feld->InnerFill()->DoFill());
    EXPECT_TRUE(feld->UseDatenquelle());
    EXPECT_TRUE(feld->IsSpecial());

    feld->VarText()->SetText(QStringLiteral("Erste Zeile\rZweite"), btjustLeft);
    // The carriage return ends the first line; "Zweite" is not part of the answer.
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Erste Zeile"));
    // The draft view goes before the text, even when there is one.
    AnzeigeEntwurf = true;
    EXPECT_EQ(feld->GetText(0, false), QStringLiteral("Variabler Text"));
    AnzeigeEntwurf = false;

    // An empty first line: the type name, except for a print asking without Edit.
    feld->VarText()->SetText(QString(), btjustLeft);
    PrintOutput = true;
    EXPECT_TRUE(feld->GetText(0, false).isEmpty());
    EXPECT_EQ(feld->GetText(0, true), QStringLiteral("Variabler Text"));
}

// Calls the variable callback directly, so the choice between name and value is tested without
// painting. The name appears while editing without printing, without a record and without a
// source; in the other states the record's value appears.
TEST_F(TextFieldsTest, VariablesShowNamesInEditModeAndValuesOtherwise)
{
    auto* feld = place<TFeldVarText>(bereich(0), 100, 100);
    mailMerge.Record.insert(QStringLiteral("Name"), QStringLiteral("Anna"));
    // Each call starts with an empty string, so an earlier answer cannot pass for a new one.
    auto value = [&] {
        QString v;
        feld->VarText()->OnVarRequest(feld->VarText(), QStringLiteral("Name"), v);
        return v;
    };
    mailMerge.Edit = true;
    EXPECT_EQ(value(), QStringLiteral("\u00ABName\u00BB"));
    // Printing outranks edit mode, which is still on here.
    mailMerge.Printing = true;
    EXPECT_EQ(value(), QStringLiteral("Anna"));
    mailMerge.Printing = false;
    mailMerge.Edit = false;
    EXPECT_EQ(value(), QStringLiteral("Anna"));
    // The source now answers sdveNoRecord, although Record still holds the name.
    mailMerge.HasRecord = false;
    EXPECT_EQ(value(), QStringLiteral("\u00ABName\u00BB"));
    SetMergeValueSource(nullptr);
    EXPECT_EQ(value(), QStringLiteral("\u00ABName\u00BB"));
}

// The 4 by 4 bitmaps only mark whether a cache survived. The area field's picture does not depend
// on the mail merge and must stay.
TEST_F(TextFieldsTest, ResetSerienTexteDropsCachedPictures)
{
    auto* var = place<TFeldVarText>(bereich(0), 100, 100);
    auto* fest = place<TFeldFlaeche>(bereich(0), 500, 100);
    var->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
    fest->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
    felder.ResetSerienTexte();
    EXPECT_EQ(var->ShowBitmap(), nullptr);
    EXPECT_NE(fest->ShowBitmap(), nullptr);
}

// Every property is set on the source before the conversion. A new variable text has no fill and
// stands at the top, so the fill and the bottom alignment found afterwards must come from the
// source.
TEST_F(TextFieldsTest, TextFieldBecomesVarTextKeepingPlaceFontAlignmentAndFill)
{
    auto* text = place<TFeldText>(bereich(0), 120, 140, 400, 250);
    text->SetFldAngle(30);
    text->SetTextType(ttSD);
    text->SetSDText(QStringLiteral("Hallo \u00BBName\u00AB"));
    text->SetUseParentFont(false);
    text->DefinedFontInfo()->SetSize(33);
    text->SetAbstand(7);
    text->TextInfo()->SetAlignmentV(StringAlignmentFar);
    text->InnerFill()->SetDoFill(true);

    // The new field takes over the source's ID but is not added to the field list, where the
    // source remains.
    const TFeldVarText var(text);
    EXPECT_EQ(var.ID(), text->ID());
    EXPECT_EQ(var.FeldType(), ftVarText);
    EXPECT_EQ(var.Bereich(), text->Bereich());
    EXPECT_FLOAT_EQ(var.PosX(), 120);
    EXPECT_FLOAT_EQ(var.PosY(), 140);
    EXPECT_FLOAT_EQ(var.Width(), 400);
    EXPECT_FLOAT_EQ(var.FldAngle(), 30);
    EXPECT_FLOAT_EQ(var.DefinedFontInfo()->Size(), 33);
    EXPECT_FALSE(var.UseParentFont());
    EXPECT_FLOAT_EQ(var.Abstand(), 7);
    EXPECT_EQ(var.AlignmentV(), StringAlignmentFar);
    EXPECT_TRUE(var.InnerFill()->DoFill());
    // The reference became a variable, which the first line shows by name.
    EXPECT_EQ(var.VarText()->FirstLineText(), QStringLiteral("Hallo \u00ABName\u00BB"));

    // A clone of a filled field is filled too.
    const std::unique_ptr<TFeldBasis> clone = felder.CloneFeld(&var);
    // The check has to be fatal, because the static casts below rely on the clone's type.
    ASSERT_NE(dynamic_cast<TFeldVarText*>(clone.get()), nullptr);
    EXPECT_TRUE(static_cast<TFeldVarText*>(clone.get())->InnerFill()->DoFill());
    EXPECT_EQ(static_cast<TFeldVarText*>(clone.get())->VarText()->FirstLineText(), var.VarText()->FirstLineText());
}

// With false the move leaves the vertical alignment alone; with true it sets it. The sequence goes
// from top to bottom, centre and top again, so each step must really change the value.
TEST_F(TextFieldsTest, VarTextShiftMovesAlignVertically)
{
    auto* feld = place<TFeldVarText>(bereich(0), 100, 100);
    feld->MoveBottom(false);
    EXPECT_EQ(feld->AlignmentV(), StringAlignmentNear);
    feld->MoveBottom(true);
    EXPECT_EQ(feld->AlignmentV(), StringAlignmentFar);
    EXPECT_EQ(feld->RelYPos(), rypRahmenUnten);
    feld->MoveVCenter(true);
    EXPECT_EQ(feld->AlignmentV(), StringAlignmentCenter);
    feld->MoveTop(true);
    EXPECT_EQ(feld->AlignmentV(), StringAlignmentNear);
}

TEST_F(TextFieldsTest, VarTextRecordBytesAndRoundTrip)
{
    auto* feld = place<TFeldVarText>(bereich(0), 100, 100);
    feld->SetAbstand(2);
    feld->SetAlignmentV(StringAlignmentCenter);
    const QByteArray bytes = record(*feld);
    QByteArray parts;
    {
        TFileVersionGuard version(WriteProgVersion, WriteFileVersion);
        // The qualified call writes only the part of the base class, without the variable text's
        // own values behind it. The versions are those that record() sets, otherwise the bytes
        // could not be compared.
        parts = fwktest::written([&](TWriter& w) {
            feld->TFeldFlaeche::_Write(w);
            feld->DefinedFontInfo()->Write(w);
        });
    }
    // True, $FF16, area values, own font, False (own font used), Float 2, Integer 1 (centre), the empty text:
    // its stream version and the closing False.
    const QByteArray text = fwktest::written([&](TWriter& w) { feld->VarText()->Write(w); });
    ASSERT_EQ(text.right(1), hex("08"));
    // The first six bytes are one for True and five for the stream ID: a type byte and four bytes,
    // lowest first. This is why the reads below skip 6.
    EXPECT_EQ(bytes.toHex(' '),
              (hex("09 04 16 FF 00 00") + parts + hex("08") + fwktest::kFloat2 + hex("02 01") + text).toHex(' '));

    feld->VarText()->SetText(QStringLiteral("Zeile eins\rZeile \u00E4\u00F6\u00FC\u00DF\u20AC"), btjustRight);
    feld->SetUseParentFont(true);
    feld->DefinedFontInfo()->SetSize(17);
    feld->SetAlignmentV(StringAlignmentFar);
    feld->InnerFill()->SetDoFill(true);
    const QByteArray first = record(*feld);
    TFeldVarText back(bereich(0), &preview, 0, 0);
    // An answer of 0 means that the reader used up the record exactly.
    EXPECT_EQ(readRecord(back, first, WriteProgVersion, WriteFileVersion, 6), 0);
    EXPECT_EQ(back.AlignmentV(), StringAlignmentFar);
    EXPECT_TRUE(back.UseParentFont());
    EXPECT_TRUE(back.InnerFill()->DoFill());
    EXPECT_EQ(back.VarText()->FirstLineText(), QStringLiteral("Zeile eins"));
    // Writing the field again also covers values without a check of their own here, such as the
    // font size of 17.
    EXPECT_EQ(record(back).toHex(' '), first.toHex(' '));

    // A damaged alignment or text is a read error, not a field with garbage behind it.
    QByteArray bad = first;
    // Looks for the alignment, an Integer of 2 for the bottom, together with the first two bytes
    // of the text behind it, so that a chance "02 02" elsewhere is not taken. A miss gives -1 and
    // stops the test.
    const qsizetype at = bad.indexOf(hex("02 02") + text.left(2), 6);
    ASSERT_GT(at, 0);
    // Overwrites only the value byte behind the type byte; 9 is outside the alignments 0 to 2.
    bad[at + 1] = char(9);
    TFeldVarText worse(bereich(0), &preview, 0, 0);
    EXPECT_THROW(readRecord(worse, bad, WriteProgVersion, WriteFileVersion, 6), EReadError);
}
