// Fill descriptor records and ownership: the current record at its three DoFill places, the older forms, copying.
#include "fills/fillinfo.h"

#include "drawing/imagefilter/imageinfos.h"
#include "drawing/imagefilter/sourcesteps.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/imagecodecs.h"
#include "drawing/mygraphics.h"
#include "fills/fillkinds.h"
#include "fills/textures/structures.h"
#include "fills/textures/textures.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"
#include "tests/fills/old_fill_records.h"
#include "tests/fills/test_patterns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using fwktest::hex;
using namespace fillstest;

namespace {

// A solid red background (blend kind bfColor1, both colours 0xFFFF0000 in the 8-byte form), no element fill,
// no pattern, no structure (hash 0, size 0); DrawStructure False.
const char* RedParts = "08  02 02  13 0000FFFF00000000  13 0000FFFF00000000  02 00  02 00  02 00  02 00 02 00";

TFillInfo readInfo(const QByteArray& bytes, TFillReadType type, bool fillBefore, bool* allRead)
{
    TFillInfo info(fillBefore, type);
    *allRead = readAll(bytes, [&](TReader& r) { info.Read(r); });
    return TFillInfo(&info);
}

QByteArray ohneBildRecord(int version, int32_t kind)
{
    return written([&](TWriter& w) {
        w.WriteInteger(kind);
        writeOldColours(w, version);
        writeOldHatch(w);
        w.WriteString(QStringLiteral("Keine solche Textur"));
    });
}

TBlendInfo oldBlend(int version)
{
    return version < 10 ? TBlendInfo(bfHorz, 0xFFFF0000, 0x00FFFFFF) : TBlendInfo(bfHorz, 0xFFFF0000, 0x800000FF);
}

} // namespace

TEST(FillInfo, GoldenRecordAtEachPlaceOfDoFill)
{
    CurrentVersion version;
    const QByteArray parts = hex(RedParts);
    struct Place {
        TFillReadType type;
        QByteArray record;
    };
    const Place places[] = {
        {frtReadFirst, hex("09") + parts},
        {frtReadLast, parts + hex("09")},
        {frtNone, parts},
    };
    for (const Place& place : places) {
        const TFillInfo red(Red, true, place.type);
        EXPECT_EQ(bytesOf(red).toHex(), place.record.toHex()) << int(place.type);
        bool all = false;
        const TFillInfo back = readInfo(place.record, place.type, false, &all);
        EXPECT_TRUE(all) << int(place.type);
        EXPECT_EQ(back.FillBG()->FillType(), ftBlending);
        EXPECT_EQ(static_cast<TFillBlending*>(back.FillBG())->BlendInfo(), TBlendInfo(bfColor1, Red, Red));
        EXPECT_EQ(back.FillPF(), EmptyFill());
        EXPECT_EQ(back.Pattern(), EmptyPattern());
        EXPECT_EQ(back.Structure(), TStrukturen::Empty());
        // frtNone stores no DoFill: reading leaves it as it was.
        EXPECT_EQ(back.DoFill(), place.type != frtNone) << int(place.type);
        TFillInfo copy(&back);
        copy.SetDoFill(true);
        EXPECT_EQ(bytesOf(copy).toHex(), place.record.toHex());
    }
    bool all = false;
    EXPECT_TRUE(readInfo(parts, frtNone, true, &all).DoFill());

    // The reader's argument overrides the descriptor's own place.
    TFillInfo info(false, frtNone);
    EXPECT_TRUE(readAll(hex("09") + parts, [&](TReader& r) { info.Read(r, frtReadFirst); }));
    EXPECT_TRUE(info.DoFill());
    EXPECT_EQ(info.DoFillRead(), frtNone);

    // A pattern the program cannot read is a read error; the parts read before it stay.
    const QByteArray stripes = hex("08  02 02  13 0000FFFF00000000  13 0000FFFF00000000  02 00  02 00  02 05 09");
    TFillInfo damaged(false, frtNone);
    EXPECT_THROW(readAll(stripes, [&](TReader& r) { damaged.Read(r); }), EReadError);
    EXPECT_EQ(damaged.FillBG()->FillType(), ftBlending);
    // An unknown structure ident gives the empty structure.
    QByteArray unknown = parts;
    unknown.replace(unknown.size() - 4, 4, hex("02 11 02 22"));
    EXPECT_TRUE(readAll(unknown, [&](TReader& r) { damaged.Read(r); }));
    EXPECT_EQ(damaged.Structure(), TStrukturen::Empty());
}

// A picture of an old layout that cannot be decoded (not a picture, or one claiming more pixels than a picture may
// have) reads as newer layouts read it, instead of stopping the whole layout: the fill keeps the picture's bytes,
// writes them back, and where the picture is asked for the missing-picture placeholder stands in.
TEST(FillInfo, OldPictureThatCannotBeDecodedGivesThePlaceholder)
{
    QImage small(8, 6, QImage::Format_RGB32);
    small.fill(qRgb(40, 80, 160));
    QByteArray forged = EncodeImage(small, ikPng);
    // The header's width and height claim 60000 × 60000 (the checksum no longer fits either).
    qToBigEndian<uint32_t>(60000u, reinterpret_cast<uchar*>(forged.data()) + 16);
    qToBigEndian<uint32_t>(60000u, reinterpret_cast<uchar*>(forged.data()) + 20);
    const QByteArray notAPicture("Dies ist kein Bild, nur Text.");
    for (const QByteArray* picture : {static_cast<const QByteArray*>(&forged), &notAPicture}) {
        EXPECT_THROW(DecodeImage(*picture), EImageError);
        for (int version : {8, 12}) {
            SCOPED_TRACE(version);
            TFillInfo info(false, frtNone);
            {
                TFileVersionGuard guard(3, version);
                bool all = false;
                ASSERT_NO_THROW(
                    all = readAll(oldFillRecord(version, 3, frtNone, picture), [&](TReader& r) { info.ReadV12(r); }));
                EXPECT_TRUE(all);
            }
            ASSERT_EQ(info.FillBG()->FillType(), ftImage);
            TImageInfos& bild = static_cast<TFillImage*>(info.FillBG())->Bild();
            // The picture's bytes are kept, to be written with the layout's pictures; the descriptor is written at
            // the current version and reads back the same.
            ASSERT_NE(bild.OriginalBild()->MemImage(), nullptr);
            EXPECT_EQ(bild.OriginalBild()->MemImage()->EncodedBytes(), *picture);
            TFileVersionGuard now(19, 37);
            const QByteArray current = written([&](TWriter& w) { info.Write(w); });
            TFillInfo back(false, frtNone);
            EXPECT_TRUE(readAll(current, [&](TReader& r) { back.Read(r); }));
            EXPECT_EQ(written([&](TWriter& w) { back.Write(w); }), current);

            QImage canvas(240, 160, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            TMyGraphics graphics(&canvas, false, true);
            ASSERT_NO_THROW(info.Fill(&graphics, TGPRectF(0, 0, 240, 160), false));
            const QImage shown = bild.GetOutBitmap(&graphics, TGPRectF(0, 0, 240, 160), false, false);
            fwktest::savePng(shown, QStringLiteral("old_fill_picture_placeholder.png"));
            const int red = fwktest::countMatching(
                shown, [](QRgb p) { return qAlpha(p) > 200 && qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; });
            EXPECT_GT(red, 20) << "\"Hier fehlt Ihr Bild\"";
        }
    }
}

// An old layout's picture taken from a file that is no picture (a folder, a text) reads as a missing one: the
// layout reads on, the names stay as stored.
TEST(FillInfo, OldPictureFileThatIsNoPictureReadsAsAMissingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("Notiz.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Dies ist kein Bild.");
    text.close();
    QDir(dir.path()).mkdir(QStringLiteral("Ordner.png"));
    for (const QString& name : {QStringLiteral("Notiz.jpg"), QStringLiteral("Ordner.png"), QStringLiteral(".")}) {
        SCOPED_TRACE(name.toStdString());
        TFileVersionGuard guard(3, 5);
        const QByteArray record = written([&](TWriter& w) {
            w.WriteInteger(int32_t(3));
            writeOldColours(w, 5);
            w.WriteString(QString());
            writeOldImageRecord(w, 5, nullptr, dir.path() + QLatin1Char('/'), name);
        });
        TFillInfo info(false, frtNone);
        bool all = false;
        ASSERT_NO_THROW(all = readAll(record, [&](TReader& r) { info.ReadV12(r); }));
        EXPECT_TRUE(all);
        ASSERT_EQ(info.FillBG()->FillType(), ftImage);
        const TBF_OriginalBild* source = static_cast<TFillImage*>(info.FillBG())->Bild().OriginalBild();
        EXPECT_EQ(source->MemImage(), nullptr);
        EXPECT_EQ(source->Datei, name);
        EXPECT_EQ(source->Pfad, dir.path() + QLatin1Char('/'));
    }
}

TEST(FillInfo, OldRecordsOfEveryKind)
{
    for (int version : {5, 11}) {
        TFileVersionGuard guard(3, version);
        for (int32_t kind = 0; kind <= 4; ++kind) {
            for (TFillReadType type : {frtReadFirst, frtReadLast, frtNone}) {
                TFillInfo info(false, type);
                TestSquares squares;
                info.SetPattern(&squares);
                info.SetFillPF(TFillPtr(new TFillBlending(Green)));
                bool all = false;
                ASSERT_NO_THROW(all = readAll(oldFillRecord(version, kind, type), [&](TReader& r) { info.ReadV12(r); }))
                    << version << " " << kind;
                EXPECT_TRUE(all) << version << " " << kind << " " << int(type);
                EXPECT_EQ(info.DoFill(), type != frtNone);
                // The other parts stay as they were.
                EXPECT_EQ(info.Pattern()->PatternType(), ptFlower);
                EXPECT_EQ(info.FillPF()->FillType(), ftBlending);
                TFillBasic* bg = info.FillBG();
                switch (kind) {
                case 0: EXPECT_EQ(bg, EmptyFill()); break;
                case 1: EXPECT_EQ(static_cast<TFillBlending*>(bg)->BlendInfo(), oldBlend(version)); break;
                case 2: EXPECT_EQ(static_cast<TFillTexture*>(bg)->Texture(), TGPTextures::Placeholder()); break;
                case 3: EXPECT_EQ(bg->FillType(), ftImage); break;
                case 4:
                    // Before version 10 no hatch values are stored: the default hatch.
                    EXPECT_EQ(static_cast<TFillHatch*>(bg)->HatchInfo(),
                              version < 10 ? TGPHatchInfo() : TGPHatchInfo(HatchStyleCross, 0xFF00FF00, 0x00FFFFFF));
                    break;
                }
            }
        }
    }
}

TEST(FillInfo, RecordsWithoutPictureAndOfVersionTwo)
{
    for (int version : {5, 11}) {
        TFileVersionGuard guard(3, version);
        for (int32_t kind = 0; kind <= 4; ++kind) {
            TFillInfo info(kind == 0, frtReadFirst);
            bool all = false;
            EXPECT_NO_THROW(all = readAll(ohneBildRecord(version, kind), [&](TReader& r) { info.ReadOhneBild(r); }));
            EXPECT_TRUE(all);
            // A picture kind has no picture here: the empty fill, yet filled.
            EXPECT_EQ(info.DoFill(), kind != 0) << version << " " << kind;
            TFillBasic* bg = info.FillBG();
            switch (kind) {
            case 0:
            case 3: EXPECT_EQ(bg, EmptyFill()) << kind; break;
            case 1: EXPECT_EQ(static_cast<TFillBlending*>(bg)->BlendInfo(), oldBlend(version)); break;
            case 2: EXPECT_EQ(bg->FillType(), ftTexture); break;
            case 4:
                EXPECT_EQ(static_cast<TFillHatch*>(bg)->HatchInfo(),
                          TGPHatchInfo(HatchStyleCross, 0xFF00FF00, 0x00FFFFFF));
                break;
            }
        }
    }

    // Version 2: the old colour record (opaque red and black, old kind 3: horizontal); DoFill is not part of it.
    TFileVersionGuard guard(2, 2);
    TFillInfo info(false, frtReadFirst);
    EXPECT_TRUE(readAll(hex("03 FF00  02 00  02 03"), [&](TReader& r) { info.ReadV2(r); }));
    EXPECT_EQ(static_cast<TFillBlending*>(info.FillBG())->BlendInfo(), TBlendInfo(bfHorz, 0xFFFF0000, 0xFF000000));
    EXPECT_FALSE(info.DoFill());
}

TEST(FillInfo, OwnershipCopyAndChange)
{
    CurrentVersion version;
    TFillInfo info(Red, true, frtReadLast);
    TestSquares squares(8);
    info.SetPattern(&squares);
    TPatternBasic* own = info.Pattern();
    EXPECT_NE(own, &squares); // a clone of its own
    info.SetPattern(own);     // its own pattern: nothing changes
    EXPECT_EQ(info.Pattern(), own);
    EXPECT_EQ(bytesOf(*info.Pattern()), bytesOf(squares));
    TFillBasic* bg = info.FillBG();
    info.SetFillBG(TFillPtr(bg)); // its own fill: kept, not freed
    EXPECT_EQ(info.FillBG(), bg);
    EXPECT_EQ(info.FillBG()->FillType(), ftBlending);
    info.SetDrawStructure(true);

    // A clone is deep: own fills and pattern, the same record.
    const auto clone = info.Clone();
    EXPECT_NE(clone->FillBG(), info.FillBG());
    EXPECT_NE(clone->Pattern(), info.Pattern());
    EXPECT_EQ(bytesOf(*clone), bytesOf(info));

    // Copy(nil): everything empty, unfilled, stored with DoFill first.
    TFillInfo copy(&info);
    copy.Copy(nullptr);
    EXPECT_TRUE(copy.NoFilling());
    EXPECT_FALSE(copy.DoFill());
    EXPECT_FALSE(copy.DrawStructure());
    EXPECT_EQ(copy.DoFillRead(), frtReadFirst);
    copy.Copy(&info);
    EXPECT_EQ(bytesOf(copy), bytesOf(info));

    // NoFilling ignores DoFill; setters given nothing store the shared empty parts.
    TFillInfo empty(true, frtNone);
    EXPECT_TRUE(empty.NoFilling());
    empty.SetFillPF(TFillPtr(new TFillHatch()));
    EXPECT_FALSE(empty.NoFilling());
    empty.SetFillPF(TFillPtr());
    empty.SetPattern(nullptr);
    empty.SetStructure(nullptr);
    EXPECT_TRUE(empty.NoFilling());

    // A change to the same kind copies the values into the fill held; another kind replaces it.
    TFillBasic* held = info.FillBG();
    info.ChangeBGTo(TFillBlending(bfVert, Green, Blue));
    EXPECT_EQ(info.FillBG(), held);
    EXPECT_EQ(static_cast<TFillBlending*>(held)->BlendInfo(), TBlendInfo(bfVert, Green, Blue));
    const TFillHatch hatch(HatchStyleCross, Red, White);
    info.ChangeBGTo(hatch);
    EXPECT_EQ(static_cast<TFillHatch*>(info.FillBG())->HatchInfo(), hatch.HatchInfo());
    info.SetBGColor(Blue);
    EXPECT_EQ(static_cast<TFillBlending*>(info.FillBG())->BlendInfo(), TBlendInfo(bfColor1, Blue, Blue));
    info.ChangePFTo(TFillTexture());
    EXPECT_EQ(info.FillPF()->FillType(), ftTexture);
    info.SetPFColor(Green);
    EXPECT_EQ(static_cast<TFillBlending*>(info.FillPF())->BlendInfo(), TBlendInfo(bfColor1, Green, Green));

    info.Reset(HatchStyleVertical, Red, Blue, false);
    EXPECT_FALSE(info.DoFill());
    EXPECT_EQ(info.Pattern(), EmptyPattern());
    EXPECT_EQ(info.FillPF(), EmptyFill());
    EXPECT_EQ(static_cast<TFillHatch*>(info.FillBG())->HatchInfo(), TGPHatchInfo(HatchStyleVertical, Red, Blue));

    // The shared empty parts outlive every holder.
    for (int i = 0; i < 3; ++i) {
        TFillInfo holder(true, frtReadFirst);
        holder.Reset(true);
        holder.Copy(nullptr);
    }
    EXPECT_EQ(EmptyFill()->FillType(), ftNone);
    EXPECT_EQ(EmptyPattern()->PatternType(), ptNone);
    EXPECT_EQ(TStrukturen::Empty()->Size(), 0u);
}

TEST(FillInfo, UsedStructureIsMarkedOnlyWhenPainted)
{
    CurrentVersion version;
    TStruktur* struktur = Strukturen().AddItem(std::make_unique<TStruktur>(QStringLiteral("s.png"), pngBytes(Grey)));
    struct Case {
        bool doFill, draw, used;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        struktur->SetUsed(false);
        TFillInfo info(c.doFill, frtReadFirst);
        info.SetStructure(struktur);
        info.SetDrawStructure(c.draw);
        info.UpdateUsedStruktur();
        EXPECT_EQ(struktur->Used(), c.used);
    }
    // The structure is written as its ident and found again.
    TFillInfo info(true, frtReadFirst);
    info.SetStructure(struktur);
    TFillInfo back(false, frtReadFirst);
    EXPECT_TRUE(readAll(bytesOf(info), [&](TReader& r) { back.Read(r); }));
    EXPECT_EQ(back.Structure(), struktur);
    Strukturen().Delete(struktur);
}
