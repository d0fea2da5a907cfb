// Layout files of older program and file versions, made by hand section by section under the gates they were
// written with: every one reads, with its fields on the layers of their pages.
#include "tests/fields/layoutfile_fixtures.h"

#include "tests/document/old_area_record.h"
#include "tests/fills/old_fill_records.h"

#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/images/imagecache.h"
#include "fills/textures/structures.h"
#include "fills/textures/textures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace feldertest;

namespace {

// Two empty groups, on the outside and on the inside page of a folded card (kind 4), in the base record of the
// version.
void writeBase(TWriter& w, int B, int ID, int Seite)
{
    if (B <= 12) {
        // Old area numbers: 1 the outside, 2 the inside page; program version 2 counts one lower.
        w.WriteInteger(int32_t(Seite + (B < 3 ? 0 : 1)));
        for (int32_t v : {10, 20, 300, 200})
            w.WriteInteger(v);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
        if (B > 7)
            w.WriteFloat(0.0);
        if (B > 8)
            w.WriteBoolean(false);
    } else {
        if (B > 27) {
            w.WriteInteger(int32_t(ID));
            w.WriteInteger(int32_t(0));
        }
        w.WriteInteger(int32_t(Seite));
        w.WriteInteger(int32_t(0));
        for (double v : {10.0, 20.0, 300.0, 200.0})
            w.WriteFloat(v);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(0));
        w.WriteInteger(int32_t(0));
        w.WriteFloat(0.0);
        w.WriteBoolean(false);
        if (B > 16)
            TFeldSchatten().Write(w);
        if (B > 17)
            w.WriteBoolean(false);
        if (B > 27) {
            w.WriteInteger(int32_t(0));
            w.WriteInteger(int32_t(0));
        }
        if (B >= 32)
            w.WriteBoolean(false);
    }
}

void writeGroup(TWriter& w, int B, int ID, int Seite)
{
    w.WriteInteger(int32_t(0xFF00));
    writeBase(w, B, ID, Seite);
    if (B >= 28)
        w.WriteBoolean(false); // no member IDs
    else
        w.WriteInteger(int32_t(0)); // no member records
}

// A data source of one condition on field 1: the text part from 31, the case flag and switches from 34.
void writeMailMerge(TWriter& w, int B)
{
    if (B != 30 && B != 33 && B != 34) {
        w.WriteInteger(int32_t(sdft_None));
        return;
    }
    w.WriteInteger(int32_t(sdft_Word));
    w.WriteString(QStringLiteral("w"));
    w.WriteInteger(int32_t(-1));
    w.WriteInteger(int32_t(1));
    if (B > 30)
        w.WriteString(QStringLiteral("T"));
    w.WriteInteger(int32_t(sdct_HP));
    if (B >= 34)
        w.WriteBoolean(false);
    w.WriteString(QStringLiteral("A"));
    w.WriteInteger(int32_t(-1));
    if (B >= 34) {
        w.WriteBoolean(false);
        w.WriteBoolean(true);
        w.WriteBoolean(true);
        w.WriteInteger(int32_t(4711));
        w.WriteBoolean(false);
    }
    w.WriteString(QString());
    w.WriteString(QString());
    WriteFont(w, TFontDesc{QStringLiteral("Arial"), 12, clBlack, {}, 1});
    WriteFont(w, TFontDesc{QStringLiteral("Arial"), 10, clBlack, {}, 1});
    w.WriteInteger(int32_t(1));
    w.WriteInteger(int32_t(-1));
    w.WriteBoolean(true);
}

void saveFixture(const QString& Name, const QByteArray& Data)
{
    QFile file(fwktest::outputPath(Name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Data);
}

struct VersionsTest : LayoutFileTest {
    // The whole file of program version A and file version B.
    QByteArray fixture(int A, int B)
    {
        TLayoutKarte source(&preview);
        source.SetDefault(kaA4_A5_KlappHoch);
        // Layers name their fields by ID: 1 on the outside, 2 on the inside page.
        TFeldFlaeche one(nullptr, &preview, 0, 0), two(nullptr, &preview, 0, 0);
        one.SetID(1);
        two.SetID(2);
        static_cast<TLayoutSeite*>(source.AussenS())->Layers()->AktLayer()->AttachFeld(&one, true);
        static_cast<TLayoutSeite*>(source.InnenS())->Layers()->AktLayer()->AttachFeld(&two, true);
        TFileVersionGuard version(A, B);
        const QByteArray bytes = fwktest::written([&](TWriter& w) {
            w.WriteString(TLayoutFile::Magic());
            w.WriteInteger(int32_t(A));
            if (A >= 17)
                w.WriteInteger(int32_t(B));
            if (A >= 13)
                w.WriteBoolean(false); // no preview picture
            if (B >= 28) {
                w.WriteInteger(int32_t(0)); // no user colours
                w.WriteInteger(int32_t(3)); // the panel's group states
            }
            if (A >= 13) {
                GPTextures().Write(w);
                if (B >= 25)
                    Strukturen().Write(w);
                if (B >= 21)
                    ImageCache().Write(w);
            }
            if (B >= 3)
                writeCard(w, source, A, B);
            if (B > 32) {
                for (int s = 0; s < 2; ++s) {
                    w.WriteBoolean(true);
                    writeGroup(w, B, s + 1, s);
                }
                w.WriteBoolean(false);
            } else {
                w.WriteInteger(int32_t(2));
                writeGroup(w, B, 1, 0);
                writeGroup(w, B, 2, 1);
            }
            if (B >= 28)
                source.WriteLayer(w);
        });
        source.Clear();
        return bytes;
    }

    // Grid and guide lines from file version 28 (the guide lines' touch colour from 32), then the page values.
    static void writePage(TWriter& w, TLayoutSeite& Seite, int B)
    {
        const QByteArray gitter = fwktest::written([&](TWriter& g) { Seite.Gitter()->Write(g); });
        const QByteArray linien = fwktest::written([&](TWriter& g) { Seite.FLinien()->Write(g); });
        const QByteArray page = fwktest::written([&](TWriter& g) { Seite._Write(g); });
        ASSERT_TRUE(page.startsWith(gitter + linien));
        if (B >= 28) {
            w.Write(gitter.constData(), gitter.size());
            w.WriteBoolean(false);
            for (int i = 0; i < (B >= 32 ? 3 : 2); ++i)
                w.WriteInteger(int64_t(0xFF0000FFu));
            w.WriteFloat(10.0);
            w.WriteBoolean(true);
            w.WriteBoolean(false);
            w.WriteBoolean(false); // no guide lines
        }
        const QByteArray values = page.mid(gitter.size() + linien.size());
        w.Write(values.constData(), values.size());
    }

    static void writeCard(TWriter& w, TLayoutKarte& Source, int A, int B)
    {
        w.WriteInteger(int32_t(kaA4_A5_KlappHoch));
        if (A >= 13) {
            TFontInfo().Write(w);
            w.WriteFloat(2970.0);
            w.WriteFloat(2100.0);
            TFontInfo().Write(w);
            if (B >= 20) {
                w.WriteBoolean(false);
                for (double v : {30.0, 30.0, 20.0, 20.0})
                    w.WriteFloat(v);
            }
            if (B >= 21)
                w.WriteBoolean(false);
            if (B >= 24) {
                if (B >= 27)
                    w.WriteBoolean(true);
                w.WriteString(QString());
                w.WriteInteger(int32_t(ssUnknown));
                w.WriteInteger(int32_t(ssUnknown));
                w.WriteBoolean(false);
                w.WriteInteger(int64_t(0xFF000000u));
            }
            if (B >= 28) {
                w.WriteBoolean(true);
                w.WriteInteger(int32_t(0));
            }
            for (TKartenSeite* seite : {Source.AussenS(), Source.InnenS()})
                writePage(w, *seite, B);
            if (B >= 28)
                w.WriteBoolean(false);
        } else {
            if (A >= 8) {
                const QByteArray fills =
                    fillstest::oldFillRecord(B, 1, frtReadFirst) + fillstest::oldFillRecord(B, 0, frtReadFirst);
                w.Write(fills.constData(), fills.size());
            }
            // The old layout values, then the four areas of a folded card.
            // A card area keeps no size of its own from program version 9 on, before that integers.
            for (int i = 0; i < 5; ++i) {
                if (A < 9) {
                    for (int32_t v : {900, 500, 0, 0})
                        w.WriteInteger(v);
                    w.WriteBoolean(false);
                    w.WriteBoolean(false);
                }
                // Behind the generic area's four Floats and two Booleans.
                const QByteArray area = oldAreaRecord(B, i % 2).mid(4 * 11 + 2);
                w.Write(area.constData(), area.size());
            }
        }
        writeMailMerge(w, B);
    }
};

} // namespace

// A group of file version 25 holding an object field whose object follows its record as a binary value; the
// field after the group reads.
TEST_F(VersionsTest, ObjectInAnOldGroupIsSkipped)
{
    // The area field's own values, behind its record header and base values (the same from 13 on).
    auto* muster = new TFeldFlaeche(bereich(0), &preview, 0, 0);
    felder.Add(muster);
    const QByteArray record = fwktest::written([&](TWriter& w) { muster->_Write(w); });
    const QByteArray base = fwktest::written([&](TWriter& w) { muster->TFeldBasis::_Write(w); });
    const QByteArray values = record.mid(6 + base.size());
    clearAll();

    TFileVersionGuard version(19, 25);
    const QByteArray section = fwktest::written([&](TWriter& w) {
        w.WriteInteger(int32_t(2));
        w.WriteInteger(int32_t(0xFF00));
        writeBase(w, 25, 0, 0);
        w.WriteInteger(int32_t(1)); // one member
        w.WriteInteger(int32_t(0xFF08));
        writeBase(w, 25, 0, 0);
        w.Write(values.constData(), values.size());
        w.WriteBoolean(false);
        w.WriteFloat(10.0);
        w.WriteBoolean(true);
        w.WriteBinary(QByteArray("OLE-Daten"));
        writeGroup(w, 25, 0, 1);
    });
    QByteArray data = section;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    felder._Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    ASSERT_EQ(ids(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(felder.Find(2)->FeldType(), ftObjekt);
    EXPECT_EQ(felder.Find(2)->Gruppe(), felder.Find(1));
    EXPECT_EQ(felder.Find(3)->Bereich(), bereich(1));
}

TEST_F(VersionsTest, OlderFilesReadAtEveryVersion)
{
    struct Row {
        int a;
        int b;
    };
    const Row rows[] = {{8, 8},   {12, 12}, {2, 2},   {16, 16}, {19, 20}, {19, 25}, {19, 27},
                        {19, 28}, {19, 30}, {19, 32}, {19, 33}, {19, 34}, {19, 37}};
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(r.a).arg(r.b).toStdString());
        karte.SetDefault(kaA4_A5_KlappHoch);
        const QByteArray data = fixture(r.a, r.b);
        saveFixture(QStringLiteral("layoutfile-%1-%2.fwl").arg(r.a).arg(r.b), data);
        const TLayoutReadStatus status = readFile(data);
        ASSERT_TRUE(status.Ok()) << status.Grund.toStdString();
        EXPECT_EQ(FileProgVersion, r.a);
        EXPECT_EQ(FileVersion, r.b);
        EXPECT_EQ(karte.KartenArt(), kaA4_A5_KlappHoch);
        ASSERT_EQ(ids(), (QList<int>{1, 2}));
        EXPECT_EQ(felder.Find(1)->Bereich(), bereich(0));
        EXPECT_EQ(felder.Find(2)->Bereich(), bereich(1));
        EXPECT_EQ(aktLayer(0)->Count(), 1);
        EXPECT_EQ(aktLayer(1)->Count(), 1);
        EXPECT_EQ(aktLayer(1)->GetFeld(0), felder.Find(2));
        if (r.b >= 28) {
            EXPECT_EQ(panel.Value, 3);
        }
        const TSeriendruckInfo& sd = GetSeriendruckInfo();
        if (r.b == 30 || r.b == 33 || r.b == 34) {
            EXPECT_EQ(sd.FileType, sdft_Word);
            EXPECT_EQ(sd.Conditions[0].FldIdx, 1);
            EXPECT_EQ(sd.Conditions[0].Part, r.b > 30 ? QStringLiteral("T") : QString());
            EXPECT_EQ(sd.Conditions[0].CaseIg, r.b < 34);
            EXPECT_EQ(sd.UseFilter, r.b < 34);
            EXPECT_EQ(sd.UseSelected, r.b >= 34);
            EXPECT_EQ(sd.Unselected, r.b >= 34 ? QList<int32_t>{4711} : QList<int32_t>{});
        } else {
            EXPECT_EQ(sd.FileType, sdft_None);
        }
        GetSeriendruckInfo().Reset();
        clearAll();
    }
}
