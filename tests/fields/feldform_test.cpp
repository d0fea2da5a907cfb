// Form field: record with and without stripe values, older forms, the form list, boards, stripes, text and cache.
#include "fields/forms/feldform.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/gpextpen.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "fills/fillline.h"
#include "fills/lines/lineinfo.h"
#include "foundation/shapeparams.h"
#include "outlines/frames/rahmeninfos.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include "tests/fields/shapefield_fixtures.h"
#include "tests/fills/old_fill_records.h"

using fwktest::hex;
using namespace shapetest;

namespace {

// Builds a form field with null pointers for the first two constructor arguments and hands
// ownership to the caller. The type is set after construction, so everything else keeps the
// constructor's defaults, which the byte-exact records below depend on.
std::unique_ptr<TFeldForm> form(TFormTyp typ)
{
    auto feld = std::make_unique<TFeldForm>(nullptr, nullptr, 0, 0);
    feld->SetFormTyp(typ);
    return feld;
}

// The number 5 as the stream holds a float: a tag byte 05, then the ten little-endian bytes of an
// 80-bit extended. The exponent word 4001 hex stands for a factor of 4 and the leading mantissa
// byte A0 for 1.25, and 1.25 times 4 is 5.
const QByteArray kFloat5 = hex("05 00 00 00 00 00 00 00 A0 01 40");

// The text-field part of a record after the base record, as the current writer leaves it.
QByteArray textPart(TFeldForm& feld)
{
    // The qualified calls switch off virtual dispatch, so the writers of the two base classes run
    // instead of the form's own. The text writer puts the base record first; cutting off as many
    // bytes as the base writer yields leaves the text values alone.
    const QByteArray all = fwktest::written([&](TWriter& w) { feld.TFeldTextBasis::_Write(w); });
    const QByteArray base = fwktest::written([&](TWriter& w) { feld.TFeldBasis::_Write(w); });
    return all.mid(base.size());
}

} // namespace

// Compares whole records byte for byte, so a changed order, width or default value in the writer
// shows up here. The parts written by other classes are produced by their own writers, and just
// the form's own values are spelled out in hex.
TEST(FeldForm, GoldenRecordsWithAndWithoutStripeValues)
{
    ensureShadow();
    // The version pair is in force until the end of the test, for the writing of the expected
    // parts as well as for the records they are compared with.
    TFileVersionGuard guard(19, 37);
    auto feld = form(ftRechteck);
    EXPECT_EQ(feld->FeldType(), ftForm);
    EXPECT_TRUE(feld->DoOuterFill());
    EXPECT_FLOAT_EQ(feld->OuterFill()->LineWidth(), 3);
    EXPECT_TRUE(feld->InnerFill()->DoFill());
    // The six bytes in front of a record in a section: the true flag that announces another field,
    // then the stream ID FF05 as a tagged little-endian integer. readRecord starts behind them,
    // which is why they are cut off before reading.
    const QByteArray framing = hex("09 04 05FF0000");
    const QByteArray text = fwktest::written([&](TWriter& w) { feld->TFeldTextBasis::_Write(w); });
    // Not equal-sided, bevel 50 chosen automatically from light and dark grey; no board lines, 0.5 mm, red, solid.
    const QByteArray head = hex("08") + fwktest::kFloat50 + hex("09  04 C0C0C000  04 80808000");
    const QByteArray tail = hex("08") + kFloat5 + hex("13 0000FFFF00000000  02 00");
    const QByteArray plain = framing + text + fwktest::written(*feld->FormInfos()) + head + tail;
    // Both sides are compared as hex text, so a mismatch prints readable bytes.
    EXPECT_EQ(record(*feld).toHex(' ').toStdString(), plain.toHex(' ').toStdString());

    // For this form type three more integers stand between the bevel colours and the board lines.
    // Position 3, height 33 (21 hex) and angle 45 (2D hex) take two bytes apiece, a tag and a
    // value.
    feld->SetFormTyp(ftDiagStreifen);
    // Bottom right, 33 % of the shorter side, 45 degrees.
    const QByteArray stripe =
        framing + text + fwktest::written(*feld->FormInfos()) + head + hex("02 03  02 21  02 2D") + tail;
    EXPECT_EQ(record(*feld).toHex(' ').toStdString(), stripe.toHex(' ').toStdString());

    // The stripe angle is kept through write, read and copy; another form drops the stripe values.
    feld->SetDStrWinkel(30);
    feld->SetDStrPosition(fdspObenLinks);
    feld->SetTafelLinien(true);
    feld->SetTLStil(4);
    const QByteArray changed = record(*feld);
    // The reader gets the record without its framing, and writing the result must give the full
    // record again, framing included. Values lost or reordered on either side would break this
    // equality even where no getter is checked.
    auto back = readRecord<TFeldForm>(changed.mid(framing.size()), 19, 37);
    EXPECT_EQ(back->DStrWinkel(), 30);
    EXPECT_EQ(back->DStrPosition(), fdspObenLinks);
    EXPECT_EQ(record(*back), changed);
    // The copy constructor has to carry the stripe values itself; the two fives are an offset and
    // do not touch them.
    const TFeldForm copy(back.get(), 5, 5);
    EXPECT_EQ(copy.DStrWinkel(), 30);
    back->SetFormTyp(ftStern);
    // Both form types fit in a one-byte integer, so the size differs by the stripe values alone:
    // three integers of two bytes make 6.
    EXPECT_EQ(record(*back).size(), changed.size() - 6);
}

// The list order is the order offered to the user, not the numeric order of the form types, so
// both the positions and the names are pinned.
TEST(FeldForm, FormListAndTypeNames)
{
    ensureShadow();
    TFormTypList list;
    // A leftover entry shows that filling replaces the content: had the list been appended to, it
    // would hold 25 entries and not 24.
    list.append({QStringLiteral("alt"), ftStern3D});
    FillFormTypList(list);
    ASSERT_EQ(list.size(), 24);
    // The position is the index, the number is the form type's value. Types 23 and 24 stand behind
    // 2, types 19, 20 and 22 behind 10, and 21 does not appear, which gives 24 entries for values
    // that run up to 24.
    const int order[] = {0, 1, 2, 23, 24, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 22, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(int(list[i].second), order[i]) << i;
    EXPECT_EQ(list[3].first, QStringLiteral("Kissen (Seiten mit. Aus-/Einbuchtungen)"));
    EXPECT_EQ(list[1].first, QStringLiteral("Abgerundestes Rechteck"));
    auto feld = form(ftErhTafel);
    EXPECT_EQ(feld->GetTypName(), QStringLiteral("Erhöhte Tafel"));
    feld->SetFormTyp(ftStern3D);
    EXPECT_EQ(feld->GetTypName(), QStringLiteral("3D-Stern"));
    // 25 lies one past the highest type in the list; such a value has to give an empty name.
    EXPECT_TRUE(FormTypName(TFormTyp(25)).isEmpty());
}

// Puts together records of versions 28, 29 and 32 from three blocks behind the text values. The
// versions differ here in the last float, which exists from 29 on.
TEST(FeldForm, OlderFormRecordsReadIntoTodaysForm)
{
    ensureShadow();
    for (int version : {32, 29, 28}) {
        SCOPED_TRACE(version);
        auto feld = form(ftRechteck);
        feld->SetUseParentFont(false);
        feld->SetText(QStringLiteral("Alt"));
        TFileVersionGuard guard(19, version);
        QByteArray data = baseRecord(*feld, version);
        // The text values come from the current writer and can stand in the older records
        // unchanged, since from version 23 on they form a block of their own in front of the
        // form's values.
        const QByteArray text = textPart(*feld);
        // The sequence is fixed, as the stream carries no names: type, equal sides, rounding,
        // corners, rotation, sharpness, the relative flag with its value, bevel width, the
        // automatic flag, light and dark colour, then the three stripe values. One value left out
        // would shift everything behind it.
        auto formBlock = [&](TWriter& w) {
            w.WriteInteger(int32_t(ftDiagStreifen));
            w.WriteBoolean(true);
            w.WriteInteger(int32_t(7));
            for (int32_t v : {6, 15, 40})
                w.WriteInteger(v);
            w.WriteBoolean(true);
            w.WriteInteger(int32_t(60));
            w.WriteFloat(25.0);
            w.WriteBoolean(false);
            w.WriteInteger(int32_t(0x112233));
            w.WriteInteger(int32_t(0x445566));
            // These three may follow because the type written first is the stripe; a record of
            // another form goes straight on to what comes next.
            for (int32_t v : {int32_t(fdspObenRechts), 40, 30})
                w.WriteInteger(v);
        };
        auto boardLines = [](TWriter& w) {
            w.WriteBoolean(true);
            w.WriteFloat(7.0);
            // The colour is written as 64 bits because its alpha byte sets the top bit: FF00FF00
            // hex is larger than the greatest positive 32-bit integer.
            w.WriteInteger(int64_t(0xFF00FF00));
            w.WriteInteger(int32_t(1));
        };
        // The switch comes first, then the horizontal and vertical radius, then the corners in the
        // order top left, top right, bottom left, bottom right.
        auto rundungen = [](TWriter& w) {
            w.WriteBoolean(true);
            w.WriteInteger(int32_t(11));
            w.WriteInteger(int32_t(12));
            for (bool b : {true, false, true, false})
                w.WriteBoolean(b);
        };
        // Versions below 23 are read field by field in OldRecordsReadFieldByField.
        data += text + fwktest::written([&](TWriter& w) {
                    formBlock(w);
                    boardLines(w);
                    rundungen(w);
                    if (version >= 29)
                        w.WriteFloat(0.25);
                });
        auto back = readRecord<TFeldForm>(data, 19, version);
        EXPECT_EQ(back->FormTyp(), ftDiagStreifen);
        EXPECT_TRUE(back->Gleichseitig());
        EXPECT_EQ(back->RahmenForm().FormInfos().Ecken(), 6);
        EXPECT_TRUE(back->RahmenForm().FormInfos().Relativ());
        EXPECT_FLOAT_EQ(back->RahmenBreite(), 25);
        EXPECT_FALSE(back->RahmenAuto());
        EXPECT_EQ(back->RahmenDunkel(), 0x445566u);
        EXPECT_EQ(back->DStrPosition(), fdspObenRechts);
        EXPECT_EQ(back->DStrHoehe(), 40);
        EXPECT_TRUE(back->TafelLinien());
        EXPECT_FLOAT_EQ(back->TLDicke(), 7);
        EXPECT_EQ(back->TLFarbe(), 0xFF00FF00u);
        EXPECT_EQ(back->TLStil(), 1);
        // Nothing in the bytes built above stands for this flag, yet the field must have it after
        // reading each of the three versions.
        EXPECT_TRUE(back->RahmenForm().Alt6EckForm());
        EXPECT_EQ(back->Text(), QStringLiteral("Alt"));
        EXPECT_TRUE(back->RahmenForm().Rundungen().RundungG());
        // Version 28 has no such float, so the value must stay what a newly built field has; feld
        // still holds that default because the test never changes it.
        EXPECT_FLOAT_EQ(back->RahmenForm().FormInfos().Abrundung(),
                        version >= 29 ? 0.25f : feld->RahmenForm().FormInfos().Abrundung());
    }
}

// Old records, one row per version that changes the layout: the form's own values laid out by hand byte by byte,
// the records of other kinds (font, text effects, text layout, line, fill) in the form their readers take there.
TEST(FeldForm, OldRecordsReadFieldByField)
{
    ensureShadow();
    // Stripe (18), equal sides, rounding 7, 6 corners turned by 15 with sharpness 40.
    const QByteArray polygon = hex("02 12  09  02 07  02 06  02 0F  02 28");
    // Relative, 60.
    const QByteArray relative = hex("09  02 3C");
    // Bevel colours chosen by hand: light $112233, dark $445566; stripe top right, 40 %, 30 degrees.
    const QByteArray bevelColours = hex("08  04 33 22 11 00  04 66 55 44 00");
    const QByteArray stripe = hex("02 01  02 28  02 1E");
    const QByteArray width25 = hex("05 00 00 00 00 00 00 00 C8 03 40");
    // Board lines on, 0.7 mm, green, dash style 1.
    const QByteArray boardLines = hex("09  05 00 00 00 00 00 00 00 E0 01 40  13 00 FF 00 FF 00 00 00 00  02 01");
    // Rounded corners: on, 11 by 12, top left and bottom left.
    const QByteArray rundungen = hex("09  02 0B  02 0C  09 08 09 08");
    // A rounding of 0.25, as the form panel offers it.
    const QByteArray abrundung = hex("05 00 00 00 00 00 00 00 80 FD 3F");
    // A string is a tag byte 06, a length byte and the characters, here the three of "Alt".
    const QByteArray text = hex("06 03 41 6C 74");
    const QByteArray abstand12 = hex("05 00 00 00 00 00 00 00 C0 02 40");
    // Arial 12 in the old font form, plain.
    const QByteArray oldFont = hex("06 05 41 72 69 61 6C  02 0C  02 00  08  08");
    // No text effect: kind 0 with its value, off, black (the fill follows from version 13 behind a flag).
    const QByteArray noEffect = hex("02 00  02 00  08  02 00");

    // The versions stand on both sides of each threshold used below: 29 and 28 for the rounding
    // value, 28 and 22 for the separate text block, 22 and 16 for the alignment codes, 16 and 15
    // for the rounded corners, 13 and 12 for the newer fonts and fills, 12 and 10 for the circle
    // values, 10 and 9 for the dash style, 3 and 2 for bevels and stripes.
    for (int version : {32, 29, 28, 22, 16, 15, 13, 12, 10, 9, 3, 2}) {
        SCOPED_TRACE(version);
        auto feld = form(ftRechteck);
        feld->SetUseParentFont(false);
        feld->SetText(QStringLiteral("Alt"));
        // In versions 13 to 22 this fill is part of the record even though the effect is off and
        // the flag in front of it is false. The reader has to consume it, or the text behind it
        // would be read from the wrong place.
        const TFillInfo effectFill(bfColor1, 0xFFFFFFFF, 0xFFFFFF00, true, frtNone);
        // The text layout of versions 13 to 22: centred both ways (old codes before 22), word break, angle 0,
        // not upright, not on a circle.
        const QByteArray layout13 = (version >= 22 ? hex("02 01  02 01") : hex("02 02  02 01")) + hex("09 08")
                                    + fwktest::kFloat0 + hex("08  08  02 00") + fwktest::kFloat0 + fwktest::kFloat0
                                    + hex("08");
        // Before 13 the angle is a whole number and the circle values come from 12.
        const QByteArray layoutOld =
            hex("02 02  02 01  09 08  02 00  08")
            + (version >= 12 ? hex("08  02 00") + fwktest::kFloat0 + fwktest::kFloat0 + hex("08") : QByteArray());
        // The base record comes first in every version. What follows changes its order at 23: from
        // there the text values precede the form's values, while before it the form's values come
        // first and font, effect, text, distance and layout follow them.
        QByteArray data = baseRecord(*feld, version);
        if (version >= 23) {
            data += textPart(*feld) + polygon + relative + width25 + bevelColours + stripe + boardLines + rundungen;
            if (version >= 29)
                data += abrundung;
        } else if (version >= 13) {
            // Behind the board lines stand the outer and the inner fill, each with a true flag
            // before it. The board lines are stored separately from the outer fill here, whereas
            // records before 13 hold the line just once.
            data += polygon + relative + width25 + bevelColours + stripe
                    + fwktest::written([&](TWriter& w) { feld->DefinedFontInfo()->Write(w); }) + hex("08") + noEffect
                    + hex("08") + fwktest::written(effectFill) + text + abstand12 + layout13 + boardLines + hex("09")
                    + fwktest::written([&](TWriter& w) { feld->OuterFill()->Write(w); }) + hex("09")
                    + fwktest::written([&](TWriter& w) { feld->InnerFill()->Write(w); });
            // The corner values were added behind the fills, at the very end of the record;
            // version 15 ends without them.
            if (version >= 16)
                data += rundungen;
        } else if (version >= 3) {
            // Whole-number bevel 40, distance 7, board-line width 6, green as a Windows colour, from 10 dotted.
            data += polygon + relative + hex("02 28") + bevelColours + stripe + oldFont + hex("08") + noEffect
                    + fillstest::oldFillRecord(version, 0, frtNone) + text + hex("02 07") + layoutOld
                    + hex("09  02 06  04 00 FF 00 00") + (version >= 10 ? hex("02 02") : QByteArray())
                    + fillstest::oldFillRecord(version, 1, frtNone);
        } else {
            // Distance 70 in tenths, word break, angle 0; board lines 6 wide in green; the fill on, its old record.
            data += polygon + oldFont + hex("08") + text + hex("02 46  09  02 00  09  02 06  04 00 FF 00 00  09")
                    + fwktest::written([](TWriter& w) {
                          // The old fill of version 2 is three plain integers behind its true
                          // flag.
                          for (int32_t v : {0x0000FF00, 0x00000000, 2})
                              w.WriteInteger(v);
                      });
        }
        // The first number changes together with the field version: records before 13 are read
        // with 8, later ones with 19, the same split the field list tests use.
        auto back = readRecord<TFeldForm>(data, version >= 13 ? 19 : 8, version);
        const TRahmenForm& f = back->RahmenForm();
        EXPECT_EQ(back->FormTyp(), ftDiagStreifen);
        EXPECT_TRUE(back->Gleichseitig());
        EXPECT_FLOAT_EQ(f.Rundungen().RundungA(), 7);
        EXPECT_EQ(f.FormInfos().Ecken(), 6);
        EXPECT_FLOAT_EQ(f.FormInfos().Drehung(), 15);
        EXPECT_FLOAT_EQ(f.FormInfos().Schaerfe(), 40);
        EXPECT_TRUE(f.Alt6EckForm());
        EXPECT_EQ(back->Text(), QStringLiteral("Alt"));
        EXPECT_TRUE(back->TafelLinien());
        // An untouched field supplies the expected defaults for values a version does not store,
        // so the checks need no defaults written out as numbers.
        const TFeldForm fresh(nullptr, nullptr, 0, 0);
        if (version >= 3) {
            EXPECT_TRUE(f.FormInfos().Relativ());
            EXPECT_EQ(f.FormInfos().RelValue(), 60);
            // The two expected widths come from different data: the float 25 from version 13 on,
            // and the whole number 40 (28 hex) in versions 3 to 12.
            EXPECT_FLOAT_EQ(back->RahmenBreite(), version >= 13 ? 25 : 40);
            EXPECT_FALSE(back->RahmenAuto());
            EXPECT_EQ(back->RahmenHell(), 0x112233u);
            EXPECT_EQ(back->RahmenDunkel(), 0x445566u);
            EXPECT_EQ(back->DStrPosition(), fdspObenRechts);
            EXPECT_EQ(back->DStrHoehe(), 40);
            EXPECT_EQ(back->DStrWinkel(), 30);
        } else {
            // Version 2 stores neither the relative value nor bevels nor stripe values, so they
            // must stay at the defaults although the form is a stripe.
            EXPECT_EQ(f.FormInfos().Relativ(), fresh.RahmenForm().FormInfos().Relativ());
            EXPECT_FLOAT_EQ(back->RahmenBreite(), fresh.RahmenBreite());
            EXPECT_EQ(back->DStrPosition(), fresh.DStrPosition());
        }
        if (version >= 13) {
            EXPECT_FLOAT_EQ(back->TLDicke(), 7);
            EXPECT_EQ(back->TLFarbe(), 0xFF00FF00u);
            EXPECT_EQ(back->TLStil(), 1);
        } else {
            // The outer line is rebuilt from the board line: on with it, its width, its colour made opaque.
            EXPECT_FLOAT_EQ(back->TLDicke(), 6);
            // The stored Windows colour 0000FF00 has no alpha. The reader sets it to FF, as green
            // with alpha 0 would make the line invisible.
            EXPECT_EQ(back->TLFarbe(), 0xFF00FF00u);
            EXPECT_TRUE(back->DoOuterFill());
            EXPECT_FLOAT_EQ(back->OuterFill()->LineWidth(), 6);
            EXPECT_EQ(back->OuterFill()->FillLine()->FillBlending()->BlendInfo().Color1(), 0xFF00FF00u);
            // Version 9 ends the board line after its colour, so the style stays 0 and the line
            // solid; from version 10 the stored 2 becomes the dotted pen.
            EXPECT_EQ(back->TLStil(), version >= 10 ? 2 : 0);
            EXPECT_EQ(back->OuterFill()->DashStyle(), version >= 10 ? edsDot : edsSolid);
            EXPECT_TRUE(back->InnerFill()->DoFill());
        }
        if (version < 23) {
            // Version 2 holds ten times the distance: 46 hex is 70, read as 7. Versions 3 to 12
            // store the 7 directly, and from 13 on it is the float 12.
            EXPECT_FLOAT_EQ(back->Abstand(), version >= 13 ? 12 : 7);
            EXPECT_TRUE(back->TextInfo()->WordBreak());
            // Horizontally centred is code 2 before version 22 and code 1 from then on, so the
            // reader must translate the older code. Version 2 stores no alignment and keeps the
            // default.
            EXPECT_EQ(back->TextInfo()->AlignmentH(),
                      version >= 3 ? StringAlignmentCenter : fresh.TextInfo()->AlignmentH());
        }
        if (version >= 13 && version < 23) {
            EXPECT_TRUE(back->DoOuterFill());
            EXPECT_TRUE(back->InnerFill()->DoFill());
        }
        const TRundungenInfos& r = f.Rundungen();
        const bool hasRundungen = version >= 16;
        // Version 15 and older leave the corner values at their defaults, and version 16 is the
        // first that must deliver the stored ones.
        EXPECT_EQ(r.RundungG(), hasRundungen ? true : fresh.RahmenForm().Rundungen().RundungG());
        EXPECT_FLOAT_EQ(r.RundungH(), hasRundungen ? 11 : fresh.RahmenForm().Rundungen().RundungH());
        EXPECT_FLOAT_EQ(r.RundungV(), hasRundungen ? 12 : fresh.RahmenForm().Rundungen().RundungV());
        if (hasRundungen) {
            EXPECT_TRUE(r.EckeOL());
            EXPECT_FALSE(r.EckeOR());
            EXPECT_TRUE(r.EckeUL());
            EXPECT_FALSE(r.EckeUR());
        }
        EXPECT_FLOAT_EQ(f.FormInfos().Abrundung(), version >= 29 ? 0.25f : fresh.RahmenForm().FormInfos().Abrundung());
        // Saved again it reads back to the same record.
        const QByteArray now = record(*back);
        // The record is read without its six framing bytes, the flag and the tagged stream ID.
        // Comparing bytes after the second write covers values that have no check of their own
        // above.
        EXPECT_EQ(record(*readRecord<TFeldForm>(now.mid(6), 19, 37)), now);
    }
}

// Writes the records of versions 3 to 12 value by value for a form without a stripe, then one of
// version 2 with its board line switched off. Reading has to turn the single board line of these
// versions into the outer fill that a form has today.
TEST(FeldForm, FormsBeforeVersion13RebuildTheOuterLine)
{
    ensureShadow();
    // The old font form: name, size, an integer and two flags. The version 2 record at the end
    // uses it as well.
    auto oldFont = [](TWriter& w) {
        w.WriteString(QStringLiteral("Arial"));
        w.WriteInteger(int32_t(12));
        w.WriteInteger(int32_t(0));
        w.WriteBoolean(false);
        w.WriteBoolean(false);
    };
    for (int version : {12, 10, 9, 3}) {
        SCOPED_TRACE(version);
        auto feld = form(ftRechteck);
        const QByteArray data = baseRecord(*feld, version) + fwktest::written([&](TWriter& w) {
                                    // With this type no stripe values are stored, so the font
                                    // follows directly on the two bevel colours. A reader that
                                    // expected them regardless would take the font name for a
                                    // number.
                                    w.WriteInteger(int32_t(ftRaute));
                                    w.WriteBoolean(false);
                                    // Rounding, corners, rotation and sharpness, in that order.
                                    for (int32_t v : {0, 5, 0, 0})
                                        w.WriteInteger(v);
                                    w.WriteBoolean(false);
                                    w.WriteInteger(int32_t(0));
                                    w.WriteInteger(int32_t(40));
                                    w.WriteBoolean(true);
                                    w.WriteInteger(int32_t(0xC0C0C0));
                                    w.WriteInteger(int32_t(0x808080));
                                    oldFont(w);
                                    w.WriteBoolean(false);
                                    // Effects of old layouts: none with its value, off, black, and their fill.
                                    w.WriteInteger(int32_t(0));
                                    w.WriteInteger(int32_t(0));
                                    w.WriteBoolean(false);
                                    w.WriteInteger(int32_t(0));
                                })
                                + fillstest::oldFillRecord(version, 0, frtNone) + fwktest::written([&](TWriter& w) {
                                      w.WriteString(QStringLiteral("Alt"));
                                      w.WriteInteger(int32_t(7));
                                      for (int32_t v : {0, 0})
                                          w.WriteInteger(v);
                                      w.WriteBoolean(true);
                                      w.WriteBoolean(false);
                                      w.WriteInteger(int32_t(0));
                                      w.WriteBoolean(false);
                                      // The circle values exist from version 12 on. In versions
                                      // 10, 9 and 3 the board line follows the layout directly.
                                      if (version >= 12) {
                                          w.WriteBoolean(false);
                                          w.WriteInteger(int32_t(0));
                                          w.WriteFloat(0);
                                          w.WriteFloat(0);
                                          w.WriteBoolean(false);
                                      }
                                      // The board line's switch, width and colour; the outer fill
                                      // is rebuilt from these and is checked below for being on, 6
                                      // wide and opaque green.
                                      w.WriteBoolean(true);
                                      w.WriteInteger(int32_t(6));
                                      w.WriteInteger(int32_t(0x00FF00));
                                      if (version >= 10)
                                          w.WriteInteger(int32_t(2));
                                  })
                                + fillstest::oldFillRecord(version, 1, frtNone);
        auto back = readRecord<TFeldForm>(data, 8, version);
        EXPECT_EQ(back->FormTyp(), ftRaute);
        EXPECT_FLOAT_EQ(back->RahmenBreite(), 40);
        EXPECT_EQ(back->Text(), QStringLiteral("Alt"));
        EXPECT_FLOAT_EQ(back->Abstand(), 7);
        EXPECT_TRUE(back->DoOuterFill());
        EXPECT_FLOAT_EQ(back->OuterFill()->LineWidth(), 6);
        EXPECT_EQ(back->OuterFill()->FillLine()->FillBlending()->BlendInfo().Color1(), 0xFF00FF00u);
        EXPECT_EQ(back->TLStil(), version >= 10 ? 2 : 0);
        EXPECT_EQ(back->OuterFill()->DashStyle(), version >= 10 ? edsDot : edsSolid);
        EXPECT_TRUE(back->InnerFill()->DoFill());
        EXPECT_TRUE(back->RahmenForm().Alt6EckForm());
    }

    // Version 2: no polygon extras, the distance in whole millimetres, word break and angle, the fill flag.
    auto feld = form(ftRechteck);
    // Between the four polygon values and the font there is nothing in this version: no relative
    // value, no bevel and no stripe. Likewise no effect and no alignment is stored around the
    // text.
    const QByteArray v2 = baseRecord(*feld, 2) + fwktest::written([&](TWriter& w) {
                              w.WriteInteger(int32_t(ftOval));
                              w.WriteBoolean(false);
                              for (int32_t v : {0, 5, 0, 0})
                                  w.WriteInteger(v);
                              oldFont(w);
                              w.WriteBoolean(false);
                              w.WriteString(QStringLiteral("Zwei"));
                              w.WriteInteger(int32_t(50));
                              w.WriteBoolean(true);
                              w.WriteInteger(int32_t(0));
                              // The board line is off here, so the rebuilt outer fill must be off
                              // too, while its width and colour are still stored and have to be
                              // read past.
                              w.WriteBoolean(false);
                              w.WriteInteger(int32_t(3));
                              w.WriteInteger(int32_t(0x10FFFFFF));
                              // The flag for the inner fill, followed by its three integers.
                              w.WriteBoolean(true);
                              for (int32_t v : {0x0000FF00, 0x00000000, 2})
                                  w.WriteInteger(v);
                          });
    auto back = readRecord<TFeldForm>(v2, 2, 2);
    EXPECT_EQ(back->FormTyp(), ftOval);
    EXPECT_FLOAT_EQ(back->Abstand(), 5);
    EXPECT_EQ(back->Text(), QStringLiteral("Zwei"));
    EXPECT_TRUE(back->TextInfo()->WordBreak());
    EXPECT_FALSE(back->DoOuterFill());
    // The transparent marker gives a fully transparent line.
    EXPECT_EQ(back->TLFarbe(), 0u);
    EXPECT_TRUE(back->InnerFill()->DoFill());
}

// Draws a raised and a sunken board in one plain grey and samples the flat middle and the bevels.
// The light falls from the top left, so the two boards must show light and dark on opposite sides.
TEST(FeldForm, BoardsShadeTheirBevels)
{
    ensureShadow();
    struct Case {
        TFormTyp typ;
        bool lighterTopLeft;
    };
    for (const Case c : {Case{ftErhTafel, true}, Case{ftVertTafel, false}}) {
        auto feld = form(c.typ);
        // Without the outer line and with both fill colours the same grey, differences between the
        // samples come from the bevel shading.
        feld->SetDoOuterFill(false);
        feld->InnerFill()->ChangeBGTo(bfColor1, 0xFF808080, 0xFF808080);
        Surface s(300, 200);
        feld->DrawForm(s.g, TGPRectF(0, 0, 300, 200));
        const int grey = qRed(s.at(150, 100));
        EXPECT_NEAR(grey, 128, 3);
        const int left = qRed(s.at(10, 100)), top = qRed(s.at(150, 10));
        const int right = qRed(s.at(290, 100)), bottom = qRed(s.at(150, 190));
        if (c.lighterTopLeft) {
            // The automatic shading moves the grey of 128 by 24 either way: 152 on the lit sides
            // and 104 on the shaded ones. The tolerance of 4 leaves room for rounding.
            EXPECT_NEAR(left, 152, 4);
            EXPECT_NEAR(top, 152, 4);
            EXPECT_NEAR(right, 104, 4);
            EXPECT_NEAR(bottom, 104, 4);
        } else {
            EXPECT_NEAR(left, 104, 4);
            EXPECT_NEAR(right, 152, 4);
        }
    }
    // Chosen colours and board lines.
    auto feld = form(ftErhTafel);
    feld->SetRahmenAuto(false);
    // The bevel colours are Windows colours with red in the lowest byte, so 0000FF is red and
    // FF0000 blue, as the two samples below show. The board line colour is different: it has alpha
    // on top.
    feld->SetRahmenHell(0x0000FF);
    feld->SetRahmenDunkel(0xFF0000);
    feld->SetTafelLinien(true);
    feld->SetTLDicke(4);
    feld->SetTLFarbe(0xFF000000);
    feld->SetDoOuterFill(false);
    Surface s(300, 200);
    feld->DrawForm(s.g, TGPRectF(0, 0, 300, 200));
    EXPECT_TRUE(near(s.at(20, 100), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(s.at(280, 100), qRgb(0, 0, 255)));
    // One pixel from the edge lies within the 4 wide board line; the wide tolerance allows for a
    // softened edge.
    EXPECT_TRUE(near(s.at(1, 100), qRgb(0, 0, 0), 40));
}

// Takes the default height of 33 percent and angle of 45 degrees through the four corners. Corners
// that lie diagonally opposite share the slope of their stripe, so they share the text angle as
// well.
TEST(FeldForm, StripeCornersAndTextAngles)
{
    ensureShadow();
    struct Case {
        TFormDStrPos pos;
        float rotate;
        int inX, inY;   // inside the stripe
        int outX, outY; // outside it, in the same corner
    };
    // A 300 × 200 field: s = 200, a = 66, g = 134.
    for (const Case c : {Case{fdspObenLinks, 45, 80, 100, 20, 20}, Case{fdspObenRechts, -45, 220, 100, 280, 20},
                         Case{fdspUntenLinks, -45, 80, 100, 20, 180}, Case{fdspUntenRechts, 45, 220, 100, 280, 180}}) {
        auto feld = form(ftDiagStreifen);
        feld->SetDoOuterFill(false);
        feld->InnerFill()->ChangeBGTo(bfColor1, 0xFF0000FF, 0xFF0000FF);
        feld->SetDStrPosition(c.pos);
        Surface s(300, 200);
        feld->DrawForm(s.g, TGPRectF(0, 0, 300, 200));
        // The text runs along the stripe: 45 for top left and bottom right, and minus 45 for the
        // other two.
        EXPECT_FLOAT_EQ(feld->TxtRotate(), c.rotate) << c.pos;
        // Add the horizontal and vertical distance from the stripe's corner: the inner point gives
        // 80 + 100 = 180, between g = 134 and s = 200, so it is filled. The outer point gives 20 +
        // 20 = 40 and the field's centre 150 + 100 = 250, and both stay white.
        EXPECT_TRUE(near(s.at(c.inX, c.inY), qRgb(0, 0, 255))) << c.pos;
        EXPECT_TRUE(isWhite(s.at(c.outX, c.outY))) << c.pos;
        EXPECT_TRUE(isWhite(s.at(150, 100))) << c.pos;
    }
}

// Turned forms keep their fill: at points of the field the turned form shows the colour the upright one shows there.
TEST(FeldForm, TurnedFormsFillLikeUprightOnes)
{
    ensureShadow();
    const TFormTyp typen[] = {ftKissen, ftZylinder, ftOval, ftSechseckH, ftRaute, ftRechteck};
    const float angles[] = {0, 20, 45, -30};
    // Offsets from the field's centre, well inside the 200 by 140 rectangle so that they hit the
    // fill of each of these forms.
    const TGPPointF probes[] = {{0, 0}, {0, -25}, {0, 30}, {-40, 0}, {45, 5}};
    // One cell of 250 by 250 per form and angle. The diagonal of a 200 by 140 field is about 244,
    // so a field fits its cell at whatever angle it stands.
    Surface sheet(int(std::size(angles)) * 250, int(std::size(typen)) * 250);
    for (size_t row = 0; row < std::size(typen); ++row) {
        for (size_t column = 0; column < std::size(angles); ++column) {
            auto feld = form(typen[row]);
            feld->SetFldAngle(angles[column]);
            // The shift to the cell's centre is undone after drawing; otherwise the shifts would
            // add up from cell to cell.
            const TGraphicsState state = sheet.g.Save();
            sheet.g.TranslateTransform(float(125 + 250 * column), float(125 + 250 * row));
            feld->DrawForm(sheet.g, TGPRectF(-100, -70, 200, 140));
            sheet.g.Restore(state);
        }
    }
    sheet.save(QStringLiteral("forms_turned.png"));
    const QImage image = sheet.image();
    for (size_t row = 0; row < std::size(typen); ++row) {
        for (size_t column = 0; column < std::size(angles); ++column) {
            SCOPED_TRACE(testing::Message() << "form " << int(typen[row]) << " at " << angles[column]);
            // The sign is reversed because y grows downwards in the picture while a positive field
            // angle turns counterclockwise. At 45 degrees the probe (-40, 0) moves to about (-28,
            // 28), to the left and below the centre.
            const double a = -angles[column] * M_PI / 180;
            for (const TGPPointF& p : probes) {
                // The reference is taken from the first column, where the angle is 0, in the same
                // row and thus from the same form.
                const QPoint upright(int(std::lround(125 + p.X)), int(std::lround(125 + 250 * row + p.Y)));
                const QPoint turned(int(std::lround(125 + 250 * column + p.X * std::cos(a) - p.Y * std::sin(a))),
                                    int(std::lround(125 + 250 * row + p.X * std::sin(a) + p.Y * std::cos(a))));
                const QRgb expected = image.pixel(upright);
                // Without this check an unpainted form would pass, because white equals white in
                // the comparison that follows.
                EXPECT_FALSE(isWhite(expected)) << p.X << "," << p.Y;
                EXPECT_TRUE(near(image.pixel(turned), expected, 16)) << p.X << "," << p.Y;
            }
        }
    }
}

// Counts how often the form's path is built and compares pictures pixel by pixel, so reuse has to
// save work without changing the result.
TEST(FeldForm, PathsAreCachedAndPaintTheSame)
{
    ensureShadow();
    auto feld = form(ftStern);
    feld->SetUseParentFont(false);
    feld->SetText(QStringLiteral("Stern"));
    Surface a(300, 200), b(300, 200);
    feld->DrawForm(a.g, TGPRectF(0, 0, 300, 200));
    // The fill and the centred line run on the same rectangle here: one build serves both.
    const int builds = feld->FormPathBuilds();
    EXPECT_EQ(builds, 1);
    feld->DrawForm(b.g, TGPRectF(0, 0, 300, 200));
    // The same field on the same rectangle draws from the kept path, so the count stays where it
    // was.
    EXPECT_EQ(feld->FormPathBuilds(), builds);
    TFeldForm fresh(feld.get());
    Surface c(300, 200);
    fresh.DrawForm(c.g, TGPRectF(0, 0, 300, 200));
    // The clone builds for itself exactly once. A count taken over from the source and then raised
    // would give 2.
    EXPECT_EQ(fresh.FormPathBuilds(), builds);
    // A clone (as the zoom thread paints) shares no path with its field.
    EXPECT_NE(fresh.FormInfos()->FormPath(), feld->FormInfos()->FormPath());
    EXPECT_NE(fresh.FormInfos()->InnerPath(), feld->FormInfos()->InnerPath());
    EXPECT_EQ(a.image(), b.image());
    EXPECT_EQ(a.image(), c.image());
    // A changed form or another rectangle builds anew.
    feld->RahmenForm().FormInfos().SetEcken(7);
    feld->DrawForm(b.g, TGPRectF(0, 0, 300, 200));
    EXPECT_EQ(feld->FormPathBuilds(), 2 * builds);
}

// Giving up the draw caches may cost a second build but must not alter the picture or take away
// the path that is currently shown.
TEST(FeldForm, KeptPathsGivenUpAreBuiltAgainAndPaintTheSame)
{
    ensureShadow();
    auto feld = form(ftStern);
    Surface a(300, 200), b(300, 200);
    feld->DrawForm(a.g, TGPRectF(0, 0, 300, 200));
    EXPECT_EQ(feld->FormPathBuilds(), 1);
    // As when the picture budget drops the field's picture: the kept copies go, the shown paths stay.
    feld->FreeDrawCaches();
    EXPECT_NE(feld->FormInfos()->OuterPath(), nullptr);
    feld->DrawForm(b.g, TGPRectF(0, 0, 300, 200));
    // The second build proves that the kept copies are really gone, since the drawing had the same
    // form and rectangle as before.
    EXPECT_EQ(feld->FormPathBuilds(), 2);
    EXPECT_EQ(a.image(), b.image());
}

TEST(FeldForm, EveryFormWithText)
{
    ensureShadow();
    const int columns = 6;
    // 24 forms in six columns fill four rows; the fifth row is for the turned forms drawn once
    // more upright.
    Surface sheet(columns * 220, 5 * 160);
    TFormTypList list;
    FillFormTypList(list);
    for (int i = 0; i < list.size(); ++i) {
        auto feld = form(list[i].second);
        feld->SetUseParentFont(false);
        feld->SetText(QStringLiteral("Form %1").arg(i));
        const TGraphicsState state = sheet.g.Save();
        sheet.g.TranslateTransform(float(110 + 220 * (i % columns)), float(80 + 160 * (i / columns)));
        // This picks the indices 4, 9, 14 and 19, so four forms are turned by 20 degrees. The loop
        // further down starts at 4 and steps by 5 to reach the same ones, and they fit in one row.
        if (i % 5 == 4)
            feld->SetFldAngle(20);
        feld->DrawForm(sheet.g, TGPRectF(-100, -70, 200, 140));
        sheet.g.Restore(state);
        // Every form paints something at its centre (fill or text).
    }
    // The turned ones once more, upright, in the last row.
    int column = 0;
    for (int i = 4; i < list.size(); i += 5) {
        auto feld = form(list[i].second);
        const TGraphicsState state = sheet.g.Save();
        sheet.g.TranslateTransform(float(110 + 220 * column++), float(80 + 160 * 4));
        feld->DrawForm(sheet.g, TGPRectF(-100, -70, 200, 140));
        sheet.g.Restore(state);
    }
    sheet.save(QStringLiteral("forms.png"));
    const QImage image = sheet.image();
    // The pixel is the centre of the first cell, half of 220 across and half of 160 down, where
    // the first form of the list stands.
    EXPECT_FALSE(isWhite(image.pixel(110, 80)));
}

// A text running far out of its form: only the lines the form can show become outlines, so ten times the text
// costs no more and shows the same.
TEST(FeldForm, ALongTextLaysOutOnlyWhatTheFormShows)
{
    ensureShadow();
    // Paints a text of the given length and returns the picture; the number of points in the
    // text's outline comes back through the reference, taken after drawing.
    auto paint = [](int characters, int& outlinePoints) {
        auto feld = form(ftAchteck);
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(12);
        // The text starts at the top, so both lengths show the same first lines. Centred, the form
        // would show the middle of each text, and the pictures could differ.
        feld->TextInfo()->SetAlignmentV(StringAlignmentNear);
        QString text;
        while (text.size() < characters)
            text += QStringLiteral("Gruß an Jäger und Äbtissin, ");
        // Whole phrases overshoot the wanted length: 72 phrases of 28 characters give 2016, cut
        // here to 2000. The shorter text is thus exactly the beginning of the longer one.
        feld->SetText(text.left(characters));
        Surface surface(300, 200);
        feld->DrawForm(surface.g, TGPRectF(0, 0, 300, 200));
        outlinePoints = feld->TextPath()->GetPointCount();
        return surface.image();
    };
    int few = 0, many = 0;
    const QImage shorter = paint(2000, few);
    const QImage longer = paint(20000, many);
    // Makes sure that text was laid out at all, as two empty outlines would also be equal.
    EXPECT_GT(few, 500);
    EXPECT_EQ(few, many);
    EXPECT_EQ(shorter, longer);
    fwktest::savePng(shorter, QStringLiteral("form_long_text.png"));
}
