// The object field of older layouts: read between other fields with its object's bytes and class, dropped on
// saving, and its placeholder.
#include "tests/fields/felder_fixtures.h"
#include "tests/fields/oleobject_support.h"

#include "fields/objekt/feldobjekt.h"

#include "document/docstate.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"

#include <gtest/gtest.h>

using namespace feldertest;
using fwktest::hex;

namespace {

// The record of an object field: an area field's record under the object field's stream ID, then not
// stretched, a margin of 10 and whether an object follows elsewhere.
QByteArray objektRecord(FelderTest& t, int ID, bool LoadObject)
{
    TFeldFlaeche* flaeche = t.flaeche(t.bereich(0), 100, 100, 400, 300);
    flaeche->SetID(ID);
    QByteArray record = fwktest::written([&](TWriter& w) { flaeche->_Write(w); });
    t.karte.Clear();
    t.felder.ClearList();
    EXPECT_TRUE(record.startsWith(hex("09 04 04 FF 00 00")));
    record[2] = char(0x08);
    return record + hex("08") + fwktest::kFloat10 + (LoadObject ? hex("09") : hex("08"));
}

QByteArray flaecheRecord(FelderTest& t, int ID)
{
    TFeldFlaeche* flaeche = t.flaeche(t.bereich(1), 10, 20);
    flaeche->SetID(ID);
    QByteArray record = fwktest::written([&](TWriter& w) { flaeche->_Write(w); });
    t.karte.Clear();
    t.felder.ClearList();
    return record;
}

int redPixels(const QImage& Image)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            n += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
        }
    return n;
}

} // namespace

TEST_F(FelderTest, ObjectFieldsReadSkipTheirObjectAndAreDroppedOnSaving)
{
    for (bool loadObject : {true, false}) {
        SCOPED_TRACE(loadObject);
        const QByteArray section = objektRecord(*this, 1, loadObject) + flaecheRecord(*this, 2) + hex("08");
        EXPECT_EQ(read(section), 0);
        ASSERT_EQ(felder.Count(), 2);
        auto* objekt = dynamic_cast<TFeldObjekt*>(felder.GetFeld(0));
        ASSERT_NE(objekt, nullptr);
        EXPECT_EQ(objekt->LoadObject(), loadObject);
        EXPECT_FLOAT_EQ(objekt->Abstand(), 10);
        EXPECT_FALSE(objekt->CanEdit());
        EXPECT_EQ(objekt->GetTypName(), QStringLiteral("Objekt (OLE)"));
        EXPECT_EQ(felder.GetFeld(1)->FeldType(), ftFlaeche);
        EXPECT_EQ(felder.GetFeld(1)->Bereich(), bereich(1));

        // The raw data behind the filer data: an object without its header takes the rest, nothing of ours follows.
        QByteArray raw = hex("D0 CF 11 E0 A1 B1 1A E1 00 00");
        QBuffer stream(&raw);
        stream.open(QIODevice::ReadOnly);
        {
            TFileVersionGuard version(19, 37);
            felder._ReadExtended(stream);
        }
        EXPECT_EQ(stream.pos(), loadObject ? raw.size() : 0);

        // Saving leaves it out and says so.
        int dropped = -1;
        const QByteArray saved = fwktest::written([&](TWriter& w) { dropped = felder._Write(w); });
        EXPECT_EQ(dropped, 1);
        EXPECT_EQ(saved, flaecheRecord(*this, 2) + hex("08"));
        karte.Clear();
        felder.ClearList();
    }
}

// Inside the group records of files before 28 an object follows its member's record as one binary value.
TEST_F(FelderTest, ObjectOfAnOldGroupMemberIsSkipped)
{
    EXPECT_EQ(read(objektRecord(*this, 1, true) + hex("08")), 0);
    TFeldBasis* objekt = felder.GetFeld(0);
    QByteArray data = hex("0A 03 00 00 00 41 42 43") + hex("09");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    felder.ReadObject(*objekt, reader);
    EXPECT_TRUE(reader.ReadBoolean());
}

TEST_F(FelderTest, ObjectFieldShowsTheNoticeOrItsNameInDraftView)
{
    EXPECT_EQ(TFeldObjekt::Hinweis().count(QLatin1Char('\n')), 2);
    EXPECT_FALSE(TFeldObjekt::Hinweis().contains(QLatin1Char('\r')));
    EXPECT_TRUE(TFeldObjekt::Hinweis().startsWith(QStringLiteral("Objekt-Feld:\nWird ab Version 5\n")));

    // Three lines take three line heights.
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics g(&image, false, true);
        TFontInfo font;
        const std::unique_ptr<TGPFont> gpFont = font.CreateFont(&g);
        TGPStringFormat format;
        TGPRectF one, three;
        g.MeasureString(QStringLiteral("Objekt-Feld:"), -1, gpFont.get(), TGPRectF(0, 0, 600, 400), &format, one);
        g.MeasureString(TFeldObjekt::Hinweis(), -1, gpFont.get(), TGPRectF(0, 0, 600, 400), &format, three);
        EXPECT_NEAR(three.Height / one.Height, 3.0, 0.2);
    }

    EXPECT_EQ(read(objektRecord(*this, 1, false) + hex("08")), 0);
    auto* objekt = static_cast<TFeldObjekt*>(felder.GetFeld(0));
    {
        TMyGraphics g(&image, false, true);
        g.TranslateTransform(300, 200);
        g.ScaleTransform(1.0f, 1.0f);
        objekt->CalcRelRect();
        objekt->PaintOnBitmap(g);
    }
    fwktest::savePng(image, QStringLiteral("object-field-notice.png"));
    EXPECT_GT(redPixels(image), 500);

    image.fill(Qt::white);
    AnzeigeEntwurf = true;
    {
        TMyGraphics g(&image, false, true);
        objekt->Paint(g);
    }
    AnzeigeEntwurf = false;
    EXPECT_EQ(redPixels(image), 0);
}

// Objects in the container's stream form follow each other; each field keeps its bytes unchanged and names the
// class its compound file names. Copies carry the same bytes.
TEST_F(FelderTest, ObjectFieldsKeepTheirObjectsBytesAndNameTheirClass)
{
    const QByteArray first = oletest::framed(oletest::compoundFile("Textdokument", "Schreiber.Dokument.1"));
    const QByteArray second = oletest::framed(oletest::compoundFile("Bildobjekt", ""));
    const QByteArray section =
        objektRecord(*this, 1, true) + objektRecord(*this, 2, false) + objektRecord(*this, 3, true) + hex("08");
    EXPECT_EQ(read(section), 0);
    ASSERT_EQ(felder.Count(), 3);
    QByteArray raw = first + second;
    QBuffer stream(&raw);
    stream.open(QIODevice::ReadOnly);
    {
        TFileVersionGuard version(19, 37);
        felder._ReadExtended(stream);
    }
    EXPECT_EQ(stream.pos(), raw.size());
    auto* one = static_cast<TFeldObjekt*>(felder.GetFeld(0));
    auto* none = static_cast<TFeldObjekt*>(felder.GetFeld(1));
    auto* three = static_cast<TFeldObjekt*>(felder.GetFeld(2));
    EXPECT_EQ(one->Objekt(), first);
    EXPECT_FALSE(none->HasObjekt());
    EXPECT_EQ(none->ObjektKlasse(), QString());
    EXPECT_EQ(three->Objekt(), second);
    EXPECT_EQ(one->ObjektKlasse(), QStringLiteral("Schreiber.Dokument.1"));
    // Without a program identifier the user type names the class.
    EXPECT_EQ(three->ObjektKlasse(), QStringLiteral("Bildobjekt"));

    const TFeldObjekt copy(one);
    EXPECT_EQ(copy.Objekt(), first);
    none->CopyValues(*three);
    EXPECT_EQ(none->Objekt(), second);

    // A bare compound file names its class all the same.
    TFeldObjekt bare(nullptr, nullptr, 0, 0);
    bare.SetObjekt(oletest::compoundFile("Paket", "Package"));
    EXPECT_EQ(bare.ObjektKlasse(), QStringLiteral("Package"));
}

// Damaged object data names no class and breaks nothing; the bytes stay as they were read.
TEST_F(FelderTest, DamagedObjectDataNamesNoClass)
{
    const QByteArray good = oletest::compoundFile("Textdokument", "Schreiber.Dokument.1");
    struct TDamage {
        const char* name;
        std::function<QByteArray()> make;
        const char* klasse; // what can still be read
    };
    const auto patched = [&](int At, uint32_t Value) {
        QByteArray d = good;
        oletest::put32(d, At, Value);
        return d;
    };
    const TDamage cases[] = {
        {"empty", [] { return QByteArray(); }, ""},
        {"not a compound file", [] { return QByteArray(600, 'x'); }, ""},
        {"cut inside the header", [&] { return good.left(300); }, ""},
        {"cut before the small blocks", [&] { return good.left(2048); }, ""},
        {"framed with a length beyond the data", [&] { return oletest::framed(good).left(1000); }, ""},
        {"allocation table sector outside", [&] { return patched(0x4C, 4000); }, ""},
        {"huge table count", [&] { return patched(0x2C, 0x7FFFFFFF); }, ""},
        {"directory chain into itself", [&] { return patched(512 + 4, 1); }, "Schreiber.Dokument.1"},
        {"small-block chain into itself", [&] { return patched(1536, 0); }, "Textdokument"},
        {"class string longer than its stream", [&] { return patched(2048 + 28, 100000); }, ""},
        {"sector size of 2^30",
         [&] {
             QByteArray d = good;
             oletest::put16(d, 0x1E, 30);
             return d;
         },
         ""},
    };
    for (const TDamage& c : cases) {
        SCOPED_TRACE(c.name);
        TFeldObjekt feld(nullptr, nullptr, 0, 0);
        const QByteArray data = c.make();
        feld.SetObjekt(data);
        EXPECT_EQ(feld.Objekt(), data);
        EXPECT_EQ(feld.ObjektKlasse(), QString::fromLatin1(c.klasse));
    }
}

// Inside an old group record the object is one binary value; the field keeps its bytes.
TEST_F(FelderTest, ObjectOfAnOldGroupMemberIsKept)
{
    EXPECT_EQ(read(objektRecord(*this, 1, true) + hex("08")), 0);
    auto* objekt = static_cast<TFeldObjekt*>(felder.GetFeld(0));
    const QByteArray object = oletest::framed(oletest::compoundFile("Paket", "Package"));
    QByteArray length(4, '\0');
    oletest::put32(length, 0, uint32_t(object.size()));
    QByteArray data = hex("0A") + length + object + hex("09");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    felder.ReadObject(*objekt, reader);
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(objekt->Objekt(), object);
    EXPECT_EQ(objekt->ObjektKlasse(), QStringLiteral("Package"));
}
