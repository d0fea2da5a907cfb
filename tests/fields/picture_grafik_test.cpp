// Graphic field: the metafile it shows fitted or stretched, its record in every version, old metafile places.
#include "fields/picture/feldgrafik.h"

#include "document/docstate.h"
#include "drawing/metafile/metafile.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "tests/drawing/metafile_writer.h"
#include "tests/fields/picture_fixtures.h"
#include "tests/fills/old_fill_records.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

using mftest::Rgb;
using mftest::TEmfWriter;
using mftest::TWmfWriter;

namespace {

// A tall red picture: 50 x 100 mm, filled over its whole frame.
QByteArray TallRed()
{
    return TEmfWriter(QRect(0, 0, 5000, 10000))
        .Brush(1, 0, Rgb(255, 0, 0))
        .Select(1)
        .Select(0x80000008)
        .Rect(43, QRect(0, 0, 500, 1000))
        .Finish();
}

// A metafile of at least Size bytes: rectangles in turn.
QByteArray LargeWmf(int size)
{
    TWmfWriter writer(QRect(0, 0, 1000, 1000));
    writer.Brush(0, Rgb(0, 0, 255)).Select(0);
    for (int i = 0; writer.Finish().size() < size; ++i)
        writer.Rectangle(i % 900, i % 700, i % 900 + 100, i % 700 + 300);
    return writer.Finish();
}

std::unique_ptr<TFeldGrafik> GrafikFeld(const QByteArray& bytes, float w = 200, float h = 100)
{
    auto feld = std::make_unique<TFeldGrafik>(nullptr, nullptr, 0, 0);
    // Without an area the window rectangle is not kept, so the size is set and left alone. The area's
    // fill is switched off, so that probes see the metafile alone.
    feld->InnerFill()->SetDoFill(false);
    feld->SetWidth(w);
    feld->SetHeight(h);
    feld->SetIstNeu(false);
    feld->SetGrafik(bytes);
    return feld;
}

// Paints PaintGrafik into a picture of the field's size, one pixel a unit, the origin at its centre.
QImage PaintedGrafik(TFeldGrafik& feld, float angle = 0)
{
    QImage image(int(feld.Width()), int(feld.Height()), QImage::Format_ARGB32_Premultiplied);
    {
        TMyGraphics g(&image, true, true);
        g.TranslateTransform(feld.Width() / 2, feld.Height() / 2);
        feld.PaintGrafik(g, TGPRectF(-feld.Width() / 2, -feld.Height() / 2, feld.Width(), feld.Height()), angle);
        g.endPainting();
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool IsWhite(QRgb c)
{
    return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}

template <typename Feld>
std::unique_ptr<Feld> ReadGrafikRecord(const QByteArray& bytes, int progVersion, int fileVersion,
                                       const std::function<void(Feld&, TReader&)>& after = {})
{
    TFileVersionGuard guard(progVersion, fileVersion);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    auto feld = std::make_unique<Feld>(nullptr, nullptr, 0, 0);
    feld->_Read(reader);
    if (after)
        after(*feld, reader);
    EXPECT_EQ(reader.BytesLeft(), 0) << "version " << fileVersion;
    return feld;
}

// The base and area values of a version 16 record: no area, position 10/20, size 300 x 200, then the
// area's class data in the form this program writes.
QByteArray BaseAndAreaV16()
{
    TFeldGrafik area(nullptr, nullptr, 0, 0);
    const QByteArray current = fwktest::written([&](TWriter& w) { area.TFeldFlaeche::_Write(w); });
    const QByteArray currentBase = fwktest::written([&](TWriter& w) { area.TFeldBasis::_Write(w); });
    return fwktest::written([](TWriter& w) {
               w.WriteInteger(int32_t(-1));
               for (double v : {10.0, 20.0, 300.0, 200.0})
                   w.WriteFloat(v);
               w.WriteBoolean(false);
               w.WriteBoolean(false);
               w.WriteInteger(int32_t(0));
               w.WriteInteger(int32_t(0));
               w.WriteFloat(0.0);
               w.WriteBoolean(false);
           })
           + current.mid(currentBase.size());
}

// Base and area of version 12: old area number -1, whole-number geometry, the old line and fill.
QByteArray BaseAndAreaV12()
{
    return fwktest::written([](TWriter& w) {
               for (int32_t v : {-1, 10, 20, 300, 200})
                   w.WriteInteger(v);
               w.WriteBoolean(false);
               w.WriteBoolean(false);
               w.WriteInteger(int32_t(0));
               w.WriteInteger(int32_t(0));
               w.WriteFloat(0.0);
               w.WriteBoolean(false);
               w.WriteInteger(int32_t(0)); // no line
               w.WriteInteger(int32_t(7));
               fillstest::writeOldColours(w, 12);
               w.WriteString(QString());
               fillstest::writeOldHatch(w);
           })
           + fillstest::oldFillRecord(12, 0, frtNone);
}

struct GrafikTest : picturetest::PictureFieldTest {};

} // namespace

TEST_F(GrafikTest, DefaultsNamesAndCopies)
{
    TFeldGrafik feld(nullptr, nullptr, 0, 0);
    EXPECT_EQ(feld.FeldType(), ftGrafik);
    EXPECT_FALSE(feld.HasGraphic());
    EXPECT_TRUE(feld.InnerFill()->DoFill()); // an area field's fill
    EXPECT_TRUE(feld.Intern());
    EXPECT_FALSE(feld.Stretch());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clip.emf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(TallRed());
    out.close();
    TFeldGrafik loaded(file, nullptr, nullptr, 0, 0);
    EXPECT_EQ(loaded.Grafik(), TallRed());
    EXPECT_EQ(loaded.Datei(), QStringLiteral("clip.emf"));
    EXPECT_EQ(loaded.FullName(), file);
    EXPECT_FALSE(loaded.IstNeu());

    TFeldGrafik copy(&loaded, 10, 10);
    EXPECT_EQ(copy.Grafik(), loaded.Grafik());
    EXPECT_EQ(copy.Datei(), loaded.Datei());
    loaded.RemoveImagePathInfos();
    EXPECT_EQ(loaded.Datei(), QStringLiteral("clip.emf"));
    EXPECT_TRUE(loaded.Pfad().isEmpty());

    EXPECT_THROW(TFeldGrafik(dir.filePath(QStringLiteral("none.wmf")), nullptr, nullptr, 0, 0), EFOpenError);
}

TEST_F(GrafikTest, FittedCentredOrStretched)
{
    auto feld = GrafikFeld(TallRed());
    const QImage fitted = PaintedGrafik(*feld);
    EXPECT_TRUE(IsRed(fitted.pixel(100, 50)));
    EXPECT_TRUE(IsWhite(fitted.pixel(20, 50)));
    EXPECT_TRUE(IsWhite(fitted.pixel(180, 50)));
    EXPECT_TRUE(IsRed(fitted.pixel(76, 50)));
    EXPECT_TRUE(IsWhite(fitted.pixel(70, 50)));

    feld->SetStretch(true);
    const QImage stretched = PaintedGrafik(*feld);
    EXPECT_TRUE(IsRed(stretched.pixel(5, 5)));
    EXPECT_TRUE(IsRed(stretched.pixel(195, 95)));

    // An empty field draws only its area; a metafile that cannot be played shows its name's placeholder.
    const QImage empty = PaintedGrafik(*GrafikFeld(QByteArray()));
    EXPECT_TRUE(IsWhite(empty.pixel(100, 50)));
    const QImage broken = PaintedGrafik(*GrafikFeld(QByteArray(200, 'x')));
    int red = 0;
    for (int x = 0; x < 200; ++x)
        red += IsRed(broken.pixel(x, 20)) ? 1 : 0;
    EXPECT_GT(red, 0);
}

TEST_F(GrafikTest, LargeMetafileRoundTripsUnchanged)
{
    TFileVersionGuard guard(19, 37);
    const QByteArray big = LargeWmf(70000);
    ASSERT_GE(big.size(), 70000);
    auto feld = GrafikFeld(big);
    feld->SetStretch(true);
    feld->LoadFromFile(QStringLiteral("/bilder/clip.wmf")); // no such file: the bytes stay
    const QByteArray record = fwktest::written([&](TWriter& w) { feld->_Write(w); });
    const QByteArray framing = fwktest::hex("09 04 07FF0000");
    ASSERT_TRUE(record.startsWith(framing));
    // The record ends in the byte count (a 4-byte integer) and the raw bytes.
    const QByteArray count = fwktest::written([&](TWriter& w) { w.WriteInteger(int64_t(big.size())); });
    EXPECT_EQ(record.right(big.size() + count.size()), count + big);

    auto back = ReadGrafikRecord<TFeldGrafik>(record.mid(framing.size()), 19, 37);
    EXPECT_EQ(back->Grafik(), big);
    EXPECT_TRUE(back->Stretch());
    EXPECT_TRUE(back->Intern());
    EXPECT_EQ(back->Datei(), QStringLiteral("clip.wmf"));
    EXPECT_EQ(back->Pfad(), QStringLiteral("/bilder/"));
    EXPECT_EQ(fwktest::written([&](TWriter& w) { back->_Write(w); }), record);
}

TEST_F(GrafikTest, CountsBeyondTheBytesLeftAreReadErrors)
{
    TFileVersionGuard guard(19, 37);
    auto feld = GrafikFeld(TallRed());
    const QByteArray record = fwktest::written([&](TWriter& w) { feld->_Write(w); }).mid(6);
    for (int cut : {1, 50, int(TallRed().size())}) {
        QBuffer buffer;
        buffer.setData(record.left(record.size() - cut));
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        TFeldGrafik back(nullptr, nullptr, 0, 0);
        EXPECT_THROW(back._Read(reader), EReadError) << cut;
    }
}

TEST_F(GrafikTest, Version16InternAndLinkedGroupMembers)
{
    const QByteArray emf = TallRed();
    // An internal group member: its metafile is a binary value behind its record.
    const QByteArray intern = BaseAndAreaV16() + fwktest::written([&](TWriter& w) {
                                  w.WriteBoolean(true); // Intern
                                  w.WriteBoolean(false);
                                  w.WriteString(QStringLiteral("a.emf"));
                                  w.WriteString(QStringLiteral("/bilder/"));
                                  w.WriteFloat(5.0);
                                  w.WriteBinary(emf);
                              });
    auto feld = ReadGrafikRecord<TFeldGrafik>(intern, 19, 16, [](TFeldGrafik& f, TReader& r) { f._ReadGrafik(r); });
    EXPECT_TRUE(feld->Intern());
    EXPECT_EQ(feld->Grafik(), emf);
    EXPECT_FLOAT_EQ(feld->Abstand(), 5);

    // A linked one whose file is missing stays empty and draws only its area.
    const QByteArray linked = BaseAndAreaV16() + fwktest::written([&](TWriter& w) {
                                  w.WriteBoolean(false);
                                  w.WriteBoolean(true);
                                  w.WriteString(QStringLiteral("fehlt.wmf"));
                                  w.WriteString(QStringLiteral("/kein/ordner/"));
                                  w.WriteFloat(0.0);
                              });
    feld = ReadGrafikRecord<TFeldGrafik>(linked, 19, 16, [](TFeldGrafik& f, TReader& r) { f._ReadGrafik(r); });
    EXPECT_FALSE(feld->Intern());
    EXPECT_TRUE(feld->Stretch());
    EXPECT_FALSE(feld->HasGraphic());
    EXPECT_EQ(feld->FullName(), QStringLiteral("/kein/ordner/fehlt.wmf"));
    // Written again it is internal: the record has no Intern flag any more.
    TFileVersionGuard guard(19, 37);
    const QByteArray again = fwktest::written([&](TWriter& w) { feld->_Write(w); });
    auto reread = ReadGrafikRecord<TFeldGrafik>(again.mid(6), 19, 37);
    EXPECT_TRUE(reread->Intern());
}

TEST_F(GrafikTest, Version12MetafilesBehindTheFilerDataInIdOrder)
{
    const QByteArray wmf =
        TWmfWriter(QRect(0, 0, 100, 100)).Brush(0, Rgb(0, 255, 0)).Select(0).Rectangle(0, 0, 50, 50).Finish();
    const QByteArray emf = TallRed();
    auto record = [](bool intern, const char* name) {
        return BaseAndAreaV12() + fwktest::written([&](TWriter& w) {
                   w.WriteBoolean(intern);
                   w.WriteBoolean(false);
                   w.WriteString(QString::fromLatin1(name));
                   w.WriteString(QString());
                   w.WriteInteger(int32_t(3)); // the margin as a whole number
               });
    };
    auto first = ReadGrafikRecord<TFeldGrafik>(record(true, "a.wmf"), 3, 12);
    auto second = ReadGrafikRecord<TFeldGrafik>(record(true, "b.emf"), 3, 12);
    EXPECT_FLOAT_EQ(first->Abstand(), 3);
    EXPECT_FALSE(first->HasGraphic());

    // The extension data: each metafile as long as its header says, in the fields' ID order.
    QByteArray extension = wmf + emf + QByteArray("tail");
    QBuffer stream(&extension);
    stream.open(QIODevice::ReadOnly);
    first->_ReadGrafik(stream);
    second->_ReadGrafik(stream);
    EXPECT_EQ(first->Grafik(), wmf);
    EXPECT_EQ(second->Grafik(), emf);
    EXPECT_EQ(stream.pos(), wmf.size() + emf.size());

    // A header claiming more than is left, or no metafile at all, is a read error.
    for (const QByteArray& bad : {wmf.left(wmf.size() - 2), QByteArray("no metafile here, just bytes")}) {
        QByteArray data = bad;
        QBuffer cut(&data);
        cut.open(QIODevice::ReadOnly);
        EXPECT_THROW(first->_ReadGrafik(cut), EReadError);
    }
}

TEST_F(GrafikTest, ClipboardMetafileIsNamedAsFromTheClipboard)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/x-wmf"), TWmfWriter(QRect(0, 0, 10, 10)).Rectangle(0, 0, 5, 5).Finish());
    QGuiApplication::clipboard()->setMimeData(data);
    TFeldGrafik feld(nullptr, nullptr, 0, 0);
    if (!QGuiApplication::clipboard()->mimeData()
        || !QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/x-wmf")))
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_TRUE(feld.LoadFromClipboard());
    EXPECT_EQ(feld.Datei(), QStringLiteral("(Aus Zwischenablage)"));
    EXPECT_TRUE(feld.Pfad().isEmpty());
    EXPECT_TRUE(feld.HasGraphic());
}
