// Frame field: records of every kind and their old forms, picture frames, symbols, pattern lines and caches.
#include "fields/felder/feldklassen.h"
#include "fields/frames/feldrahmen.h"

#include "drawing/imagefilter/imageinfos.h"
#include "fills/fillinfo.h"
#include "fills/passepartout/shapeinfo.h"
#include "foundation/errors.h"
#include "outlines/frames/rahmeninfos.h"

#include "tests/drawing/metafile_writer.h"
#include "tests/fields/shapefield_fixtures.h"
#include "tests/common/work_clock.h"
#include "tests/fills/old_fill_records.h"

using fwktest::hex;
using namespace shapetest;

namespace {

std::unique_ptr<TFeldRahmen> rahmen(TRahmenType typ)
{
    auto feld = std::make_unique<TFeldRahmen>(nullptr, nullptr, 0, 0);
    feld->SetRahmenType(typ);
    return feld;
}

const QByteArray kRahmenFloat20 = hex("05 00 00 00 00 00 00 00 A0 03 40");
const QByteArray kFloat25 = hex("05 00 00 00 00 00 00 00 C8 03 40");
const QByteArray kFloat025 = hex("05 00 00 00 00 00 00 00 80 FD 3F");
const QByteArray kFloat012 = hex("05 00 00 00 00 00 8F C2 F5 FB 3F");
const QByteArray kFloat013 = hex("05 00 00 00 00 00 B8 1E 85 FC 3F");

// The default pattern line: type 1, green, width 2, distance 50, not stretched, heights 25, cycle 100, the nine
// sections, four straight transitions, not coloured, oscillating, red, yellow and green, bands of 100.
QByteArray defaultPatternLine()
{
    using namespace fwktest;
    return hex("02 00  13 008000FF00000000") + kFloat2 + kFloat50 + hex("08") + kFloat25 + kFloat25 + kFloat100
           + kFloat012 + kFloat0 + kFloat025 + kFloat0 + kFloat025 + kFloat0 + kFloat025 + kFloat0 + kFloat013
           + hex("02 00 02 00 02 00 02 00  08 09  02 03")
           + hex("13 0000FFFF00000000  13 00FFFFFF00000000  13 008000FF00000000") + kFloat100;
}

// The picture record of layouts 13 to 35 without a picture.
void writeImageBis35(TWriter& w, int version)
{
    if (version >= 26)
        w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteString(QString());
    w.WriteString(QString());
    w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteFloat(0);
    w.WriteInteger(int64_t(0));
    w.WriteBoolean(false);
    w.WriteInteger(int64_t(0));
    w.WriteBoolean(true);
    for (int i = 0; i < 4; ++i)
        w.WriteInteger(int32_t(0));
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    if (version <= 16) {
        w.WriteInteger(int32_t(0));
    } else {
        w.WriteInteger(int64_t(0));
        w.WriteInteger(int32_t(0));
    }
    w.WriteBoolean(false);
    for (int32_t v : {0, 0, 0, 0, 0, 256})
        w.WriteInteger(v);
    if (version >= 17)
        w.WriteInteger(int32_t(255));
    w.WriteInteger(int32_t(0));
    w.WriteInteger(int32_t(0));
}

// A frame's pixels painted into a fresh picture.
QImage paintedRahmen(TFeldRahmen& feld, const TGPRectF& rect, int w = 420, int h = 320)
{
    Surface s(w, h);
    feld.PaintRahmen(s.g, rect);
    return s.image();
}

// The frame painted turned by Angle about (X, Y) of the sheet.
void paintTurned(Surface& Sheet, TFeldRahmen& Feld, float X, float Y, float Angle, const TGPRectF& Rect)
{
    const TGraphicsState state = Sheet.g.Save();
    Sheet.g.TranslateTransform(X, Y);
    Sheet.g.RotateTransform(-Angle);
    Feld.PaintRahmen(Sheet.g, Rect);
    Sheet.g.Restore(state);
}

} // namespace

TEST(FeldRahmen, GoldenDefaultRecordPerKind)
{
    ensureShadow();
    TFileVersionGuard guard(19, 37);
    auto feld = rahmen(rtLinien);
    const QByteArray framing = hex("09 04 09FF0000");
    const QByteArray base = fwktest::written([&](TWriter& w) { feld->TFeldBasis::_Write(w); });
    const QByteArray fill = fwktest::written(*feld->InnerFill());
    const QByteArray image = fwktest::written(*feld->InnerBild());
    // No picture shown or fitted, centred both ways, the inside under the frame.
    const QByteArray flags = hex("08 08  02 01 02 01  08");
    const QByteArray shapes = fwktest::written(*feld->SShapeInfoH()) + fwktest::written(*feld->SShapeInfoV());
    const QByteArray character =
        hex("09  06 09") + QByteArray("Wingdings") + kRahmenFloat20 + hex("13 000000FF00000000  06 01 21");
    struct Kind {
        TRahmenType typ;
        QString name;
        QByteArray section;
    };
    const Kind kinds[] = {
        {rtLinien, QStringLiteral("Linien-Rahmen"), fwktest::written(*feld->LinienInfos())},
        // Raised, 50 wide, one colour, light grey, no texture.
        {rtBild, QStringLiteral("Bilder-Rahmen"), hex("02 01  02 32  02 01  04 C0C0C000  12 00000000")},
        // Characters, no own column character, both characters, no metafiles, no own column shape, both shapes,
        // turned with the sides, gap 5, not fixed, all equal, smallest 50 %.
        {rtSymbol, QStringLiteral("Symbol-Rahmen"),
         hex("02 00  08") + character + character + hex("08 08  08") + shapes + hex("09  02 05  08  02 00  02 32")},
        {rtMuster, QStringLiteral("Muster-Rahmen"), hex("02 01") + defaultPatternLine()},
        {rtSchmuck, QStringLiteral("Schmuck-Rahmen"), QByteArray()},
    };
    for (const Kind& kind : kinds) {
        feld->SetRahmenType(kind.typ);
        EXPECT_EQ(feld->GetTypName(), kind.name);
        const QByteArray expected =
            framing + base + hex("02") + QByteArray(1, char(kind.typ)) + fill + image + flags + kind.section;
        const QByteArray bytes = record(*feld);
        EXPECT_EQ(bytes.toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << kind.typ;
        auto back = readRecord<TFeldRahmen>(bytes.mid(framing.size()), 19, 37);
        EXPECT_EQ(record(*back), bytes) << kind.typ;
    }
}

TEST(FeldRahmen, ChangedValuesSurviveRoundTripsAndCopies)
{
    ensureShadow();
    TFileVersionGuard guard(19, 37);
    auto feld = rahmen(rtSymbol);
    feld->SetSFontVert(true);
    feld->SFontCharV()->SetChar(QChar(0x6C));
    feld->SFontCharV()->SetFontColor(0x80FF0000);
    feld->SFontCharH()->SetFontSize(12.5f);
    feld->CreateMetaInfoH(QByteArray("not really a metafile"), 40, 30);
    feld->SetSShapeVert(true);
    feld->SShapeInfoV()->SetWidth(33);
    feld->SetSSpiegeln(false);
    feld->SetSMinAbstand(3);
    feld->SetSFixAbstand(true);
    feld->SetSVarGroesse(rsvGroesser);
    feld->SetSMinGroesse(20);
    feld->SetZeigeBild(true);
    feld->SetHBildAusr(halRight);
    feld->SetFuellungInnen(true);
    const QByteArray bytes = record(*feld);
    auto back = readRecord<TFeldRahmen>(bytes.mid(6), 19, 37);
    ASSERT_NE(back->SMetaInfoH(), nullptr);
    EXPECT_EQ(back->SMetaInfoH()->EMF(), QByteArray("not really a metafile"));
    EXPECT_EQ(back->SMetaInfoV(), nullptr);
    EXPECT_EQ(back->SFontCharV()->FontColor(), 0x80FF0000u);
    EXPECT_EQ(back->SVarGroesse(), rsvGroesser);
    EXPECT_EQ(record(*back), bytes);

    const TFeldRahmen clone(feld.get());
    const TFeldRahmen copy(feld.get(), 10, 10);
    for (const TFeldRahmen* c : {&clone, &copy}) {
        EXPECT_NE(c->SMetaInfoH(), feld->SMetaInfoH());
        EXPECT_NE(c->SFontCharV(), feld->SFontCharV());
        EXPECT_EQ(*c->SFontCharV(), *feld->SFontCharV());
        EXPECT_FLOAT_EQ(c->SShapeInfoV()->Width(), 33);
    }

    // Pattern lines, coloured, with their colours.
    feld->SetRahmenType(rtMuster);
    auto info = std::make_unique<TRMusterInfo>();
    info->Colored = true;
    info->Colors = {0xFF112233, 0x80445566};
    info->Steigung = {rstTypeK, rstTypeB, rstTypeJ, rstTypeE};
    feld->MusterInfos()->Add(std::move(info));
    const QByteArray muster = record(*feld);
    auto backMuster = readRecord<TFeldRahmen>(muster.mid(6), 19, 37);
    EXPECT_EQ(backMuster->MusterInfos()->Count(), 2);
    EXPECT_EQ(*backMuster->MusterInfos()->GetInfo(1), *feld->MusterInfos()->GetInfo(1));
    EXPECT_EQ(record(*backMuster), muster);

    // A picture frame whose texture the list does not hold drops the name.
    feld->SetRahmenType(rtBild);
    feld->SetBilderRahmenName(QStringLiteral("Keine solche Textur"));
    EXPECT_TRUE(feld->BilderRahmenName().isEmpty());
    EXPECT_EQ(feld->BilderRahmenImage(), nullptr);
}

TEST(FeldRahmen, OldFrameRecordsReadAndWriteBackInTodaysForm)
{
    ensureShadow();
    const TFeldRahmen blank(nullptr, nullptr, 0, 0);
    struct Case {
        int prog, version;
        TRahmenType typ;
        bool sectionPresent;
        bool zeigeBild;
    };
    // 36: the current form; 13..35 (two ends); below 13 at program 8 (flags stored) and 7 (picture fill kind
    // means "show the picture"); at 8 and below no symbol or pattern section.
    for (const Case c :
         {Case{19, 36, rtSymbol, true, true}, Case{19, 35, rtSymbol, true, true}, Case{19, 13, rtMuster, true, true},
          Case{13, 12, rtSymbol, true, true}, Case{8, 12, rtMuster, true, true}, Case{7, 12, rtBild, true, true},
          Case{7, 9, rtSymbol, true, true}, Case{7, 8, rtSymbol, false, true}, Case{7, 8, rtMuster, false, true},
          Case{7, 8, rtBild, true, true}, Case{19, 36, rtLinien, true, true}, Case{19, 35, rtLinien, true, true},
          Case{19, 20, rtSchmuck, true, true}, Case{7, 8, rtSchmuck, true, true}}) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.prog).arg(c.version).arg(c.typ).toStdString());
        TFileVersionGuard writeGuard(c.prog, c.version);
        QByteArray data = baseRecord(const_cast<TFeldRahmen&>(blank), c.version);
        data += fwktest::written([&](TWriter& w) {
            w.WriteInteger(int32_t(c.typ));
            if (c.version > 35) {
                blank.InnerFill()->Write(w);
                blank.InnerBild()->Write(w);
            } else if (c.version >= 13) {
                blank.InnerFill()->Write(w);
                writeImageBis35(w, c.version);
            } else {
                w.WriteInteger(int32_t(c.prog > 7 ? 1 : 3)); // a blend, or a picture at program 7
                fillstest::writeOldColours(w, c.version);
                w.WriteString(QString());
                if (c.version >= 10)
                    fillstest::writeOldHatch(w);
                fillstest::writeOldImageRecord(w, c.version);
            }
            if (c.version >= 13 || c.prog > 7) {
                w.WriteBoolean(true);
                w.WriteBoolean(false);
                w.WriteInteger(int32_t(halRight));
                w.WriteInteger(int32_t(valBottom));
            }
            w.WriteBoolean(true);
            if (!c.sectionPresent)
                return;
            switch (c.typ) {
            case rtLinien:
                if (c.version > 35) {
                    blank.LinienInfos()->Write(w);
                } else {
                    // Up to 35 the form ends before its old-hexagon flag.
                    const QByteArray lines = fwktest::written(*blank.LinienInfos());
                    const qsizetype form = fwktest::written(blank.LinienInfos()->Form()).size();
                    const QByteArray old = lines.left(form - 1) + lines.mid(form);
                    w.Write(old.constData(), int(old.size()));
                }
                break;
            case rtBild:
                for (int32_t v : {int32_t(brtVertieft), 70, int32_t(fueMuster), 0x112233})
                    w.WriteInteger(v);
                w.WriteString(QStringLiteral("Holz"));
                break;
            case rtSymbol:
                w.WriteInteger(int32_t(rsaEMFImage));
                if (c.version > 35)
                    w.WriteBoolean(true);
                w.WriteBoolean(true);
                w.WriteString(QStringLiteral("Symbol"));
                if (c.version > 35) {
                    w.WriteFloat(30.0);
                    w.WriteInteger(int64_t(0xFF0000FF));
                } else {
                    w.WriteInteger(int32_t(30));
                    w.WriteInteger(int32_t(0x00FF0000)); // blue as a Windows colour
                }
                w.WriteChar(QLatin1Char('x'));
                if (c.version > 35)
                    blank.SFontCharV()->Write(w);
                w.WriteBoolean(false);
                w.WriteBoolean(false);
                if (c.version > 35) {
                    w.WriteBoolean(false);
                    blank.SShapeInfoH()->Write(w);
                    blank.SShapeInfoV()->Write(w);
                }
                w.WriteBoolean(false);
                w.WriteInteger(int32_t(12));
                w.WriteBoolean(true);
                w.WriteInteger(int32_t(rsvWKleiner));
                w.WriteInteger(int32_t(30));
                break;
            case rtMuster:
                w.WriteInteger(int32_t(1));
                if (c.version > 32) {
                    TRMusterInfo().Write(w);
                } else {
                    // Whole numbers, sections in percent, colours as they are.
                    for (int32_t v : {int32_t(rmType3), 0x0000FF, 3, 40})
                        w.WriteInteger(v);
                    w.WriteBoolean(true);
                    for (int32_t v : {20, 30, 120, 10, 15, 20, 5, 20, 5, 20, 0, 5, 0, 1, 2, 3})
                        w.WriteInteger(v);
                    w.WriteBoolean(true);
                    w.WriteBoolean(false);
                    for (int32_t v : {2, int32_t(0xFF00FF00), int32_t(0x800000FF), 60})
                        w.WriteInteger(v);
                }
                break;
            case rtSchmuck: break;
            }
        });
        auto back = readRecord<TFeldRahmen>(data, c.prog, c.version);
        const QString where = QStringLiteral("%1/%2/%3").arg(c.prog).arg(c.version).arg(c.typ);
        EXPECT_EQ(back->RahmenType(), c.typ) << where.toStdString();
        EXPECT_EQ(back->ZeigeBild(), c.zeigeBild) << where.toStdString();
        EXPECT_TRUE(back->FuellungInnen());
        if (c.version >= 13 || c.prog > 7) {
            EXPECT_EQ(back->HBildAusr(), halRight) << where.toStdString();
        }
        EXPECT_EQ(back->LinienInfos()->Form().Alt6EckForm(), c.version <= 35) << where.toStdString();
        if (c.version < 13) {
            EXPECT_EQ(back->InnerFill()->DoFill(), c.prog > 7) << where.toStdString();
        }
        if (c.typ == rtSymbol && c.sectionPresent) {
            EXPECT_EQ(back->SymbolArt(), rsaEMFImage);
            EXPECT_EQ(back->SFontCharH()->FontName(), QStringLiteral("Symbol"));
            EXPECT_FLOAT_EQ(back->SFontCharH()->FontSize(), 30);
            EXPECT_EQ(back->SFontCharH()->FontColor(), 0xFF0000FFu) << where.toStdString();
            EXPECT_EQ(back->SFontCharH()->Char(), QLatin1Char('x'));
            EXPECT_EQ(back->SMinAbstand(), 12);
            EXPECT_TRUE(back->SFixAbstand());
            EXPECT_EQ(back->SVarGroesse(), rsvWKleiner);
            EXPECT_FALSE(back->SSpiegeln());
        }
        if (c.typ == rtSymbol && !c.sectionPresent) {
            EXPECT_EQ(back->SymbolArt(), rsaTTFont);
        }
        if (c.typ == rtMuster && c.sectionPresent && c.version <= 32) {
            const TRMusterInfo& info = *back->MusterInfos()->GetInfo(0);
            EXPECT_EQ(info.Typ, rmType3);
            EXPECT_EQ(info.Farbe, 0xFFFF0000u);
            EXPECT_FLOAT_EQ(info.Abschnitt[0], 0.10f);
            EXPECT_FLOAT_EQ(info.Abschnitt[8], 0.05f);
            EXPECT_EQ(info.Steigung[3], rstTypeD);
            EXPECT_EQ(info.Colors, (std::vector<TARGB>{0xFF00FF00, 0x800000FF}));
            EXPECT_FLOAT_EQ(info.ColorWidth, 60);
        }
        if (c.typ == rtBild) {
            EXPECT_EQ(back->BilderRahmenType(), brtVertieft);
            EXPECT_EQ(back->BilderRahmenBreite(), 70);
        }
        // Saved in the current form it reads back to the same record; the line list, and with it the old
        // hexagon mark, is stored only for line frames.
        const QByteArray now = record(*back);
        auto again = readRecord<TFeldRahmen>(now.mid(6), 19, 37);
        EXPECT_EQ(record(*again), now) << where.toStdString();
        if (c.typ == rtLinien) {
            EXPECT_EQ(again->LinienInfos()->Form().Alt6EckForm(), c.version <= 35) << where.toStdString();
        }
    }
}

TEST(FeldRahmen, DamagedPatternRecordsAreReadErrors)
{
    ensureShadow();
    TFileVersionGuard guard(19, 37);
    TRMusterInfo info;
    QByteArray bytes = fwktest::written(info);
    // The colour count lies just after the two Booleans; claim far more colours than bytes follow.
    const int countAt = bytes.indexOf(hex("08 09 02 03")) + 2;
    ASSERT_GT(countAt, 2);
    for (const QByteArray& count : {hex("04 40420F00"), hex("02 FF"), hex("04 00000080")}) {
        QByteArray damaged = bytes.left(countAt) + count + bytes.mid(countAt + 2);
        QBuffer buffer(&damaged);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        TRMusterInfo back;
        const fwktest::TWorkClock clock;
        EXPECT_THROW(back.Read(reader), EReadError);
        EXPECT_LT(clock.Yardsticks(), fwktest::YardsticksFor(5));
    }
}

TEST(FeldRahmen, PictureFrameStripsAndBevels)
{
    ensureShadow();
    struct Case {
        TRBRahmenType bevel;
        int left, top, right, bottom;
    };
    // Grey 128 strips; white or black at alpha 48 on the sides and 64 on top and bottom.
    const Case cases[] = {
        {brtFlach, 128, 128, 128, 128}, {brtErhoben, 152, 160, 104, 96}, {brtVertieft, 104, 96, 152, 160}};
    Surface all(960, 220);
    int column = 0;
    for (const Case& c : cases) {
        auto feld = rahmen(rtBild);
        feld->SetBilderRahmenFarbe(0x808080);
        feld->SetBilderRahmenType(c.bevel);
        Surface s(300, 200);
        feld->PaintRahmen(s.g, TGPRectF(0, 0, 300, 200));
        EXPECT_EQ(feld->InnerRect(), TGPRectF(50, 50, 200, 100));
        feld->PaintRahmen(all.g, TGPRectF(float(10 + 320 * column++), 10, 300, 200));
        EXPECT_NEAR(qRed(s.at(10, 100)), c.left, 4) << c.bevel;
        EXPECT_NEAR(qRed(s.at(150, 10)), c.top, 4) << c.bevel;
        EXPECT_NEAR(qRed(s.at(290, 100)), c.right, 4) << c.bevel;
        EXPECT_NEAR(qRed(s.at(150, 190)), c.bottom, 4) << c.bevel;
        // The mitre: just below the diagonal of the top left corner is the left strip.
        EXPECT_NEAR(qRed(s.at(20, 30)), c.left, 4) << c.bevel;
        EXPECT_NEAR(qRed(s.at(30, 20)), c.top, 4) << c.bevel;
        EXPECT_TRUE(isWhite(s.at(150, 100)));
    }
    all.save(QStringLiteral("frames_picture.png"));
}

// Strips and inside meet without the paper showing through: no light seam along the mitres or between the
// inside and the frame, also at a scale that puts the edges between pixels and on a turned frame.
TEST(FeldRahmen, PictureFrameShowsNoSeams)
{
    ensureShadow();
    auto feld = rahmen(rtBild);
    feld->SetBilderRahmenFarbe(0x808080);
    feld->SetBilderRahmenType(brtFlach);
    feld->InnerFill()->Reset(TARGB(0xFF203080), true);
    for (const float angle : {0.0f, 25.0f}) {
        SCOPED_TRACE(angle);
        Surface s(400, 300);
        s.g.TranslateTransform(200, 150);
        s.g.RotateTransform(angle);
        s.g.ScaleTransform(1.37f, 1.37f);
        feld->PaintRahmen(s.g, TGPRectF(-110, -70, 220, 140));
        const QImage image = s.image();
        // Grey frame, dark blue inside: no pixel well inside the outline is redder than the frame's grey.
        const QTransform toImage = QTransform().translate(200, 150).rotate(angle).scale(1.37, 1.37);
        int lightest = 0;
        for (float fy = -66; fy <= 66; fy += 0.5f)
            for (float fx = -106; fx <= 106; fx += 0.5f) {
                const QPoint p = toImage.map(QPointF(fx, fy)).toPoint();
                lightest = std::max(lightest, qRed(image.pixel(p)));
            }
        EXPECT_LE(lightest, 128 + 4);
        if (angle != 0)
            s.save(QStringLiteral("frames_picture_seams.png"));
    }
}

TEST(FeldRahmen, OrnamentFrameSetsOnlyTheInnerRectangle)
{
    ensureShadow();
    auto feld = rahmen(rtSchmuck);
    feld->InnerFill()->SetDoFill(true);
    feld->SetAbstand(10);
    for (bool inside : {false, true}) {
        feld->SetFuellungInnen(inside);
        const QImage image = paintedRahmen(*feld, TGPRectF(0, 0, 300, 200));
        EXPECT_TRUE(isWhite(image.pixel(150, 100)));
        EXPECT_TRUE(isWhite(image.pixel(2, 2)));
        EXPECT_EQ(feld->InnerRect(), TGPRectF(10, 10, 280, 180));
    }
}

TEST(FeldRahmen, SymbolCountsGapsAndProgressions)
{
    ensureShadow();
    // Counts: Round(length + gap) div (Round(symbol) + gap); a divisor of 0 or less gives none.
    EXPECT_EQ(SymbolCount(400, 40, 5), 9);
    EXPECT_EQ(SymbolCount(30, 40, 5), 0);
    EXPECT_EQ(SymbolCount(100, 0.3, 0), 0);
    EXPECT_EQ(SymbolCount(100, 2, -5), 0);
    EXPECT_EQ(SymbolCount(1e12, 1, 0), MaxSymbolsPerSide);
    EXPECT_DOUBLE_EQ(SymbolGap(100, 30, 1, 7, false), 7);
    EXPECT_DOUBLE_EQ(SymbolGap(100, 30, 3, 7, false), 5);
    EXPECT_DOUBLE_EQ(SymbolGap(100, 30, 3, 7, true), 7);

    struct Case {
        TRSVarGroesse kind;
        bool columns;
        double start;
        bool grow;
        double step;
    };
    // Four symbols, smallest 50 %: pair kinds step over n / 2, one-run kinds over n.
    for (const Case c : {Case{rsvGleich, false, 1, false, 0}, Case{rsvIKleiner, false, 1, false, 0.25},
                         Case{rsvIGroesser, true, 0.5, true, 0.25}, Case{rsvWKleiner, true, 1, false, 0.125},
                         Case{rsvWGroesser, false, 0.5, true, 0.125}, Case{rsvKleiner, false, 1, false, 0.125},
                         Case{rsvKleiner, true, 0.5, true, 0.125}, Case{rsvGroesser, false, 0.5, true, 0.125},
                         Case{rsvGroesser, true, 1, false, 0.125}}) {
        const TSymbolSizes s = SymbolSizes(c.kind, c.columns, 4, 50);
        EXPECT_DOUBLE_EQ(s.Factor, c.start) << c.kind << c.columns;
        EXPECT_EQ(s.Grow, c.grow) << c.kind << c.columns;
        EXPECT_DOUBLE_EQ(s.Step, c.step) << c.kind << c.columns;
    }
    // Four symbols shrinking in pairs: 100 % at both ends, (1 + 0.5) / 2 inside.
    TSymbolSizes pairs = SymbolSizes(rsvIKleiner, false, 4, 50);
    pairs.Next();
    EXPECT_DOUBLE_EQ(pairs.Factor, 0.75);
}

TEST(FeldRahmen, SymbolPaintersLeaveTheirInnerRectangle)
{
    ensureShadow();
    Surface all(860, 660);
    // Shapes 40 × 20, gap 5: 9 per row; columns between the rows, 10 each.
    auto shapes = rahmen(rtSymbol);
    shapes->SetSymbolArt(rsaShape);
    shapes->SShapeInfoH()->SetWidth(40);
    shapes->SShapeInfoH()->SetHeight(20);
    shapes->SetSSpiegeln(false);
    const QImage image = paintedRahmen(*shapes, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(shapes->InnerRect(), TGPRectF(40, 25, 320, 250));
    EXPECT_FALSE(isWhite(image.pixel(20, 10)));
    EXPECT_FALSE(isWhite(image.pixel(380, 290)));
    EXPECT_FALSE(isWhite(image.pixel(20, 37)));
    EXPECT_TRUE(isWhite(image.pixel(200, 150)));
    shapes->PaintRahmen(all.g, TGPRectF(10, 10, 400, 300));
    // Turned with the sides: the columns take the shape across, 20 wide.
    shapes->SetSSpiegeln(true);
    paintedRahmen(*shapes, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(shapes->InnerRect(), TGPRectF(20, 25, 360, 250));

    // Metafiles: rows of 40 × 30, gap 10, columns of the same; each symbol is an EMF with a red top left quarter.
    auto meta = rahmen(rtSymbol);
    meta->SetSymbolArt(rsaEMFImage);
    meta->CreateMetaInfoH(mftest::TEmfWriter(QRect(0, 0, 10000, 10000))
                              .Brush(1, 0, mftest::Rgb(255, 0, 0))
                              .Select(1)
                              .Select(0x80000008)
                              .Rect(43, QRect(0, 0, 500, 500))
                              .Finish(),
                          40, 30);
    meta->SetSMinAbstand(10);
    for (bool mirror : {false, true}) {
        meta->SetSSpiegeln(mirror);
        const QImage m = paintedRahmen(*meta, TGPRectF(0, 0, 400, 300));
        EXPECT_EQ(meta->InnerRect(), TGPRectF(40, 40, 320, 220));
        // The red quarter sits in the top left corner of an unmirrored symbol: the bottom row keeps it at
        // its top unless mirrored, the right column keeps it at its left.
        EXPECT_EQ(!isWhite(m.pixel(4, 274)), !mirror) << mirror;
        EXPECT_EQ(!isWhite(m.pixel(4, 296)), mirror) << mirror;
        EXPECT_EQ(!isWhite(m.pixel(364, 48)), !mirror) << mirror;
        EXPECT_EQ(!isWhite(m.pixel(396, 48)), mirror) << mirror;
    }
    EXPECT_EQ(paintedRahmen(*meta, TGPRectF(0, 0, 400, 300)).pixel(10, 5), qRgb(255, 0, 0));
    meta->PaintRahmen(all.g, TGPRectF(440, 10, 400, 300));
    // Bytes the player cannot play show its placeholder and keep the layout of the frame.
    meta->CreateMetaInfoH(QByteArray("emf"), 40, 30);
    paintedRahmen(*meta, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(meta->InnerRect(), TGPRectF(40, 40, 320, 220));

    // Characters: the inner rectangle follows the character's bounds.
    auto chars = rahmen(rtSymbol);
    chars->SFontCharH()->SetFontColor(0xFF800000);
    chars->SetSVarGroesse(rsvKleiner);
    for (bool turn : {false, true}) {
        chars->SetSSpiegeln(turn);
        Surface s(420, 320);
        chars->PaintRahmen(s.g, TGPRectF(0, 0, 400, 300));
        TGPRectF b;
        chars->SFontCharH()->CreatePath(s.g)->GetBounds(b);
        TGPRectF expected = DeflateRectF(TGPRectF(0, 0, 400, 300), b.Width + 5, b.Height + 5);
        if (turn)
            expected = DeflateRectF(expected, -(b.Width - b.Height), 0);
        EXPECT_NEAR(chars->InnerRect().X, expected.X, 0.01) << turn;
        EXPECT_NEAR(chars->InnerRect().Height, expected.Height, 0.01) << turn;
        const QImage c = s.image();
        int ink = 0;
        for (int x = 0; x < 400; ++x)
            ink += !isWhite(c.pixel(x, int(b.Height / 2)));
        EXPECT_GT(ink, 40) << turn;
    }
    chars->PaintRahmen(all.g, TGPRectF(10, 340, 400, 300));
    all.save(QStringLiteral("frames_symbols.png"));
    // The stored name and character stay as they were, whatever font drew them.
    EXPECT_EQ(chars->SFontCharH()->FontName(), QStringLiteral("Wingdings"));
    EXPECT_EQ(chars->SFontCharH()->Char(), QLatin1Char('!'));
}

TEST(FeldRahmen, MissingSymbolFontDrawsItsLookAlikes)
{
    ensureShadow();
    // No symbol font is installed for the tests: the character's look-alike of DejaVu Sans stands in.
    Surface s;
    TRSFontChar stored, lookAlike;
    stored.SetChar(QLatin1Char('!'));
    lookAlike.SetFontName(QStringLiteral("DejaVu Sans"));
    lookAlike.SetChar(QChar(0x270F));
    TGPRectF a, b;
    stored.CreatePath(s.g)->GetBounds(a);
    lookAlike.CreatePath(s.g)->GetBounds(b);
    EXPECT_GT(a.Width, 1);
    EXPECT_NEAR(a.X, b.X, 0.01);
    EXPECT_NEAR(a.Width, b.Width, 0.01);
    EXPECT_NEAR(a.Height, b.Height, 0.01);
    // The stored name and character stay.
    EXPECT_EQ(stored.FontName(), QStringLiteral("Wingdings"));
    EXPECT_EQ(stored.Char(), QLatin1Char('!'));
}

TEST(FeldRahmen, SymbolSidesWithoutRoomAreSkippedQuickly)
{
    ensureShadow();
    const fwktest::TWorkClock clock;
    auto feld = rahmen(rtSymbol);
    feld->SetSymbolArt(rsaShape);
    for (float size : {0.2f, 0.0f, -10.0f}) {
        feld->SShapeInfoH()->SetWidth(size);
        feld->SShapeInfoH()->SetHeight(size);
        for (int gap : {0, -1, -50}) {
            feld->SetSMinAbstand(gap);
            const QImage image = paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
            EXPECT_TRUE(isWhite(image.pixel(200, 150)));
        }
    }
    EXPECT_LT(clock.Yardsticks(), fwktest::YardsticksFor(20));
}

TEST(FeldRahmen, PatternProfilesFitWholeCyclesIntoTheBand)
{
    ensureShadow();
    TRMusterInfo info;
    // One cycle of 100 exactly over a band 100 long: O = U = 25, D = 2.
    auto profile = [&](const TRMusterInfo& i, float width) {
        TGPGraphicsPath path;
        path.AddMoveTo(27, 27);
        i.DrawMusterH(path, TGPRectF(0, 0, width, 54), false, 25, 25, i.Laenge, 2);
        return path;
    };
    // Shorter than one cycle: a straight line along the base line.
    {
        const TGPGraphicsPath p = profile(info, 120);
        for (int k = 0; k < p.GetPointCount(); ++k)
            EXPECT_FLOAT_EQ(p.Points()[size_t(k)].Y, 27);
        TGPPointF last;
        p.GetLastPoint(last);
        EXPECT_FLOAT_EQ(last.X, 25 + 70 - 2);
    }
    // A cycle rounding to 0 behaves the same.
    {
        TRMusterInfo tiny;
        tiny.Laenge = 0.3f;
        const TGPGraphicsPath p = profile(tiny, 150);
        EXPECT_EQ(p.GetPointCount(), 3);
    }
    // Stretching: a rest of 10 over two cycles adds 5 to each; a rest of 2 or less leaves the cycle alone.
    struct Stretch {
        bool dynamisch;
        float width;
        float firstX;
    };
    for (const Stretch s :
         {Stretch{false, 260, 30}, Stretch{true, 260, 25}, Stretch{true, 252, 26}, Stretch{true, 253, 25.5f}}) {
        TRMusterInfo i;
        i.Dynamisch = s.dynamisch;
        const TGPGraphicsPath p = profile(i, s.width);
        EXPECT_FLOAT_EQ(p.Points()[2].X, s.firstX) << s.dynamisch << " " << s.width;
    }

    // Each slope form of a transition over the whole cycle from the base line (y 27) to the outer level (y 2).
    struct Form {
        TRSteigType k;
        std::vector<TGPPointF> points;
    };
    const Form forms[] = {
        {rstTypeA, {{125, 2}}},
        {rstTypeB, {{25, 14.5f}, {75, 2}, {125, 2}}},
        {rstTypeC, {{25, 14.5f}, {75, 14.5f}, {75, 2}, {125, 2}}},
        {rstTypeD, {{25, 14.5f}, {75, 2}, {125, 2}}},
        {rstTypeE, {{75, 27}, {125, 14.5f}, {125, 2}}},
        {rstTypeF, {{25, 2}, {25, 2}, {125, 2}}},
        {rstTypeG, {{125, 27}, {125, 27}, {125, 2}}},
        {rstTypeH, {{25, 2}, {125, 27}, {125, 2}}},
        {rstTypeI, {{125, 27}, {25, 2}, {125, 2}}},
        {rstTypeJ, {{25, -23}, {125, 52}, {125, 2}}},
        {rstTypeK, {{225, 27}, {-75, 2}, {125, 2}}},
    };
    for (const Form& f : forms) {
        TRMusterInfo i;
        i.Abschnitt = {0, 1, 0, 0, 0, 0, 0, 0, 0};
        i.Steigung = {f.k, rstTypeA, rstTypeA, rstTypeA};
        const TGPGraphicsPath p = profile(i, 150);
        // The move (two points), the half rest (0), section A (0), then the transition.
        ASSERT_GE(p.GetPointCount(), 4 + int(f.points.size())) << f.k;
        for (size_t k = 0; k < f.points.size(); ++k) {
            EXPECT_FLOAT_EQ(p.Points()[4 + k].X, f.points[k].X) << f.k << " " << k;
            EXPECT_FLOAT_EQ(p.Points()[4 + k].Y, f.points[k].Y) << f.k << " " << k;
        }
    }

    // Colours run forth and back only above two colours.
    TRMusterInfo two;
    two.Colors = {1, 2};
    EXPECT_EQ(MusterBandColors(two), (std::vector<TARGB>{1, 2}));
    TRMusterInfo four;
    four.Colors = {1, 2, 3, 4};
    EXPECT_EQ(MusterBandColors(four), (std::vector<TARGB>{1, 2, 3, 4, 3, 2}));
    four.Oszilated = false;
    EXPECT_EQ(MusterBandColors(four), (std::vector<TARGB>{1, 2, 3, 4}));
}

TEST(FeldRahmen, PatternFramesAndTheirCache)
{
    ensureShadow();
    Surface all(860, 340);
    auto feld = rahmen(rtMuster);
    auto& first = *feld->MusterInfos()->GetInfo(0);
    first.Dicke = 4;
    first.Steigung = {rstTypeD, rstTypeD, rstTypeD, rstTypeD};
    auto second = std::make_unique<TRMusterInfo>();
    second->Dicke = 4;
    second->Colored = true;
    second->Farbe = 0xFF000000;
    second->Typ = rmType3;
    second->Colors = {0xFFFF0000, 0xFF0000FF, 0xFFFFC000};
    second->ColorWidth = 60;
    feld->MusterInfos()->Add(std::move(second));
    const QImage cached1 = paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(feld->MusterBitmapBuilds(), 1);
    const QImage cached2 = paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(feld->MusterBitmapBuilds(), 1);
    EXPECT_EQ(cached1, cached2);
    // A fresh clone paints without the cache: the same pixels.
    TFeldRahmen fresh(feld.get());
    EXPECT_EQ(paintedRahmen(fresh, TGPRectF(0, 0, 400, 300)), cached1);
    // Another rectangle or a reset builds anew.
    paintedRahmen(*feld, TGPRectF(0, 0, 380, 300));
    EXPECT_EQ(feld->MusterBitmapBuilds(), 2);
    feld->ResetPaths();
    paintedRahmen(*feld, TGPRectF(0, 0, 380, 300));
    EXPECT_EQ(feld->MusterBitmapBuilds(), 3);
    // The plain line is green, the coloured one carries its band colours.
    int red = 0, blue = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const QRgb c = cached1.pixel(x, y);
            red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            blue += qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    feld->PaintRahmen(all.g, TGPRectF(10, 10, 400, 300));

    // A coloured line too small for one colour sequence is skipped and does not move the next one inwards.
    auto skipped = rahmen(rtMuster);
    skipped->MusterInfos()->GetInfo(0)->Colored = true;
    skipped->MusterInfos()->GetInfo(0)->ColorWidth = 1000;
    skipped->MusterInfos()->Add(std::make_unique<TRMusterInfo>());
    auto alone = rahmen(rtMuster);
    const QImage a = paintedRahmen(*skipped, TGPRectF(0, 0, 400, 300));
    const QImage b = paintedRahmen(*alone, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(a, b);
    EXPECT_EQ(skipped->InnerRect(), alone->InnerRect());

    // Turned: the frame turns about the field centre.
    auto turned = rahmen(rtMuster);
    turned->MusterInfos()->GetInfo(0)->Colored = true;
    turned->MusterInfos()->GetInfo(0)->ColorWidth = 40;
    paintTurned(all, *turned, 640, 170, 20, TGPRectF(-150, -100, 300, 200));
    all.save(QStringLiteral("frames_patterns.png"));
}

TEST(FeldRahmen, PatternGuardsEndQuickly)
{
    ensureShadow();
    const fwktest::TWorkClock clock;
    struct Case {
        float laenge, colorWidth;
        bool colored;
    };
    for (const Case c : {Case{0.3f, 100, false}, Case{-50, 100, false}, Case{100, 0.2f, true}, Case{100, -10, true},
                         Case{0.01f, 100, true}}) {
        auto feld = rahmen(rtMuster);
        auto& info = *feld->MusterInfos()->GetInfo(0);
        info.Laenge = c.laenge;
        info.ColorWidth = c.colorWidth;
        info.Colored = c.colored;
        paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
    }
    // Side bitmaps beyond the limits are not made: the line is skipped.
    auto huge = rahmen(rtMuster);
    huge->MusterInfos()->GetInfo(0)->Colored = true;
    huge->MusterInfos()->GetInfo(0)->HoeheO = 1e6f;
    paintedRahmen(*huge, TGPRectF(0, 0, 400, 300));
    auto longSide = rahmen(rtMuster);
    longSide->MusterInfos()->GetInfo(0)->Colored = true;
    paintedRahmen(*longSide, TGPRectF(0, 0, 1e7f, 300));
    EXPECT_LT(clock.Yardsticks(), fwktest::YardsticksFor(30));
}

TEST(FeldRahmen, LineFramesAndTheWholePicture)
{
    ensureShadow();
    Surface all(1300, 700);
    auto linien = rahmen(rtLinien);
    linien->InnerFill()->SetDoFill(true);
    linien->PaintRahmen(all.g, TGPRectF(10, 10, 400, 300));
    const QImage image = paintedRahmen(*linien, TGPRectF(0, 0, 400, 300));
    // Lines near the edge, the inside filled under them.
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        ink += !isWhite(image.pixel(200, y));
    EXPECT_GT(ink, 4);
    EXPECT_FALSE(isWhite(image.pixel(200, 150)));
    linien->SetFuellungInnen(true);
    linien->PaintRahmen(all.g, TGPRectF(440, 10, 400, 300));

    auto bild = rahmen(rtBild);
    bild->SetBilderRahmenFarbe(0x2060A0);
    bild->InnerFill()->SetDoFill(true);
    bild->PaintRahmen(all.g, TGPRectF(870, 10, 400, 300));
    auto symbole = rahmen(rtSymbol);
    symbole->SetSymbolArt(rsaShape);
    symbole->SShapeInfoH()->SetWidth(36);
    symbole->SShapeInfoH()->SetHeight(36);
    symbole->SetSVarGroesse(rsvIKleiner);
    symbole->PaintRahmen(all.g, TGPRectF(10, 350, 400, 300));
    auto muster = rahmen(rtMuster);
    muster->MusterInfos()->GetInfo(0)->Steigung = {rstTypeC, rstTypeC, rstTypeJ, rstTypeJ};
    muster->MusterInfos()->GetInfo(0)->Typ = rmType1;
    muster->PaintRahmen(all.g, TGPRectF(440, 350, 400, 300));
    paintTurned(all, *bild, 1070, 500, 15, TGPRectF(-160, -110, 320, 220));
    all.save(QStringLiteral("frames.png"));
}

TEST(FeldRahmen, SymbolCharacterPathsAreCached)
{
    ensureShadow();
    auto feld = rahmen(rtSymbol);
    feld->SetSFontVert(true);
    feld->SFontCharV()->SetChar(QChar(0x6C));
    const QImage first = paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(feld->SymbolPathBuilds(), 2);
    const QImage second = paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(feld->SymbolPathBuilds(), 2);
    EXPECT_EQ(first, second);
    TFeldRahmen fresh(feld.get());
    EXPECT_EQ(paintedRahmen(fresh, TGPRectF(0, 0, 400, 300)), first);
    // A changed character or a reset makes the path anew.
    feld->SFontCharH()->SetFontSize(14);
    paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(feld->SymbolPathBuilds(), 3);
    feld->ResetPaths();
    paintedRahmen(*feld, TGPRectF(0, 0, 400, 300));
    EXPECT_EQ(feld->SymbolPathBuilds(), 5);
}

TEST(FeldRahmen, TheFieldListCreatesTheNewFieldTypes)
{
    ensureShadow();
    TFeldKlassen klassen;
    RegisterFeldKlassen(klassen);
    for (const TFeldType typ : {ftDynRahmen, ftLinie, ftForm, ftShape}) {
        const TFeldKlasse* klasse = klassen.FindStreamID(FeldStreamID(typ));
        ASSERT_NE(klasse, nullptr) << typ;
        const std::unique_ptr<TFeldBasis> feld = klasse->Create(nullptr);
        EXPECT_EQ(feld->FeldType(), typ);
        EXPECT_EQ(klasse->Clone(*feld)->FeldType(), typ);
    }
}
