// The outline stream: golden records of a set, older file versions, damaged input.
#include "vectorshapes/extpolygons.h"

#include "foundation/errors.h"
#include "tests/vectorshapes/vectorshapes_test_support.h"
#include "vectorshapes/polyparts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace shapetest;

namespace {

constexpr int CurrentVersion = 37;

// Pieces of the golden record of a set of two polygons, written by hand.
const std::string SetHead = i8(0) + F20 + F20 + F20 + F20 + F20 + True; // form, values, symmetric
const std::string TextAllowedTrue = True;
const std::string TextRectBytes = F0 + F025 + F1 + F05; // (0, 0.25, 1, 0.5)
const std::string StandardFalse = False;
const std::string Triangle = F05                           // dent depth
                             + F025 + F025 + F05 + F05     // inner rectangle
                             + i8(1)                       // edkHorz
                             + i8(1) + i8(0)               // top edge [0]
                             + i8(0)                       // right edge []
                             + i8(2) + i8(1) + i8(2)       // bottom edge [1, 2]
                             + i8(0)                       // left edge []
                             + i8(3)                       // parts
                             + i8(0) + F0 + F0 + F1 + F0   // (0, 0) - (1, 0)
                             + i8(0) + F1 + F0 + F05 + F1  // (1, 0) - (0.5, 1)
                             + i8(0) + F05 + F1 + F0 + F0; // (0.5, 1) - (0, 0)
const std::string ArcAndLine = F0 + F0 + F0 + F0 + F0 + i8(0) + i8(0) + i8(0) + i8(0) + i8(0) + i8(2) + i8(1) + F0 + F0
                               + F1 + F0 + F05 + F025       // arc over (0.5, 0.25)
                               + i8(0) + F1 + F0 + F0 + F0; // (1, 0) - (0, 0)
const std::string Polygons = i8(2) + Triangle + ArcAndLine;

std::string golden()
{
    return SetHead + TextAllowedTrue + TextRectBytes + StandardFalse + Polygons;
}

// The set the golden record describes, built through the model.
std::unique_ptr<TGPExtPolygons> goldenSet()
{
    auto set = std::make_unique<TGPExtPolygons>();
    auto triangle = std::make_unique<TGPExtPolygon>(set.get());
    triangle->AddLine(P(0, 0), P(1, 0));
    triangle->AddLine(P(1, 0), P(0.5f, 1));
    triangle->AddLine(P(0.5f, 1), P(0, 0));
    triangle->SetDellung(0.5f);
    triangle->SetInnerRect(TGPRectF(0.25f, 0.25f, 0.5f, 0.5f));
    triangle->SetDeformKind(edkHorz);
    triangle->SetTLParts({0});
    triangle->SetBLParts({1, 2});
    triangle->CloseFigure();
    set->AddPolygon(std::move(triangle));
    auto arc = std::make_unique<TGPExtPolygon>(set.get());
    arc->Parts().Add(new TGPPolyBezier3Part(P(0, 0), P(0.5f, 0.25f), P(1, 0), arc.get()));
    arc->AddLine(P(1, 0), P(0, 0));
    arc->CloseFigure();
    set->AddPolygon(std::move(arc));
    set->SetTextAllowed(true);
    set->SetTextRect(TGPRectF(0, 0.25f, 1, 0.5f));
    set->SetStandardTR(false);
    return set;
}

std::unique_ptr<TGPExtPolygons> readSet(const std::string& hex, int version)
{
    std::unique_ptr<TGPExtPolygons> set;
    readFrom(hexBytes(hex), [&](TReader& reader) { set = std::make_unique<TGPExtPolygons>(reader, version); });
    return set;
}

QString readError(const std::string& hex, int version)
{
    try {
        readSet(hex, version);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

} // namespace

TEST(OutlineStream, GoldenRecordOfTwoPolygons)
{
    const QByteArray expected = hexBytes(golden());
    EXPECT_EQ(bytesOf(*goldenSet()).toHex(' '), expected.toHex(' '));

    const auto read = readSet(golden(), CurrentVersion);
    EXPECT_EQ(read->ClipForm(), esfUserForm);
    EXPECT_TRUE(read->TextAllowed());
    EXPECT_FALSE(read->StandardTR());
    EXPECT_EQ(read->Current(), nullptr);
    ASSERT_EQ(read->Count(), 2);
    const TGPExtPolygon& triangle = *read->Polygon(0);
    EXPECT_EQ(triangle.ClipForm(), esfUserForm);
    EXPECT_EQ(triangle.Value1(), 0);
    EXPECT_EQ(triangle.Dellung(), 0.5f);
    EXPECT_EQ(triangle.DeformKind(), edkHorz);
    EXPECT_EQ(triangle.BLParts(), (TIntegerDynArray{1, 2}));
    EXPECT_EQ(triangle.Path()->Points(), goldenSet()->Polygon(0)->Path()->Points());
    EXPECT_TRUE(near(triangle.Bounds(), TGPRectF(0, 0, 1, 1)));
    EXPECT_EQ(read->Polygon(1)->Part(0)->PartType(), pptBezier3);
    EXPECT_EQ(bytesOf(*read), expected);
}

TEST(OutlineStream, OlderFileVersionsReadWithTheirOwnGates)
{
    // Version 29 holds everything; version 28 has no text permission (the set keeps its False).
    EXPECT_TRUE(readSet(golden(), 29)->TextAllowed());
    const std::string v28 = SetHead + TextRectBytes + StandardFalse + Polygons;
    const auto old = readSet(v28, 28);
    EXPECT_FALSE(old->TextAllowed());
    EXPECT_FALSE(old->StandardTR());
    EXPECT_EQ(old->Count(), 2);

    // Up to version 24 the standard flag is read only when a Boolean follows the text rectangle.
    const auto withFlag = readSet(v28, 24);
    EXPECT_FALSE(withFlag->StandardTR());
    const auto withoutFlag = readSet(SetHead + TextRectBytes + Polygons, 24);
    EXPECT_TRUE(withoutFlag->StandardTR());
    EXPECT_EQ(withoutFlag->Count(), 2);
    // Standard: the text rectangle follows the first polygon's inner rectangle.
    EXPECT_EQ(withoutFlag->TextRect(), TGPRectF(0.25f, 0.25f, 0.5f, 0.5f));
    // Written back it is a record of the current version.
    EXPECT_EQ(bytesOf(*withoutFlag), hexBytes(SetHead + False + F025 + F025 + F05 + F05 + True + Polygons));
}

TEST(OutlineStream, ReadingKeepsAPlacedTextRectangle)
{
    // Placed by the user: the stored rectangle stays.
    EXPECT_EQ(readSet(golden(), CurrentVersion)->TextRect(), TGPRectF(0, 0.25f, 1, 0.5f));
    // Standard, but without a polygon to take it from: the stored rectangle stays too.
    const auto empty = readSet(SetHead + True + TextRectBytes + True + i8(0), CurrentVersion);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->TextRect(), TGPRectF(0, 0.25f, 1, 0.5f));
    // Reading into an existing set replaces its polygons and takes the stored values as they are.
    TGPExtPolygons set(esfRectangle);
    readFrom(hexBytes(SetHead + True + TextRectBytes + True + Polygons),
             [&](TReader& r) { set.Read(r, CurrentVersion); });
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Current(), nullptr);
    EXPECT_EQ(set.PolygonInfos().Parent(), nullptr);
    EXPECT_EQ(set.TextRect(), TGPRectF(0, 0.25f, 1, 0.5f));
}

TEST(OutlineStream, DamagedRecordsAreReadErrors)
{
    const std::string head = SetHead + True + TextRectBytes + False;
    const QString invalid = QStringLiteral("Ungültiger Eigenschaftswert");
    const struct {
        const char* what;
        std::string hex;
        QString message;
    } cases[] = {
        {"part kind 5",
         head + i8(1) + F0 + F0 + F0 + F0 + F0 + i8(0) + i8(0) + i8(0) + i8(0) + i8(0) + i8(1) + i8(5) + F0 + F0 + F1
             + F0,
         invalid},
        {"curve of one point",
         head + i8(1) + F0 + F0 + F0 + F0 + F0 + i8(0) + i8(0) + i8(0) + i8(0) + i8(0) + i8(1) + i8(3) + F0 + F0 + F1
             + F0 + i8(1) + F0 + F0,
         invalid},
        {"edge index past the parts",
         head + i8(1) + F0 + F0 + F0 + F0 + F0 + i8(1) + i8(1) + i8(3) + i8(0) + i8(0) + i8(0) + i8(3) + i8(0) + F0 + F0
             + F1 + F0 + i8(0) + F1 + F0 + F05 + F1 + i8(0) + F05 + F1 + F0 + F0,
         invalid},
        {"negative edge index",
         head + i8(1) + F0 + F0 + F0 + F0 + F0 + i8(1) + i8(0) + i8(0) + i8(1) + i8(-1) + i8(0) + i8(1) + i8(0) + F0
             + F0 + F1 + F0,
         invalid},
        {"negative polygon count", head + i8(-1), invalid},
        {"polygons beyond the bytes", head + "04 00000100", QStringLiteral("Stream-Lesefehler")},
        {"parts beyond the bytes",
         head + i8(1) + F0 + F0 + F0 + F0 + F0 + i8(0) + i8(0) + i8(0) + i8(0) + i8(0) + "04 FFFFFF7F",
         QStringLiteral("Stream-Lesefehler")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readError(c.hex, CurrentVersion), c.message);
    }
}

TEST(OutlineStream, UnknownDeformKindIsKeptButWarpsNothing)
{
    std::string hex = golden();
    // The triangle's deform kind 1 becomes 7.
    const std::string head =
        SetHead + TextAllowedTrue + TextRectBytes + StandardFalse + i8(2) + F05 + F025 + F025 + F05 + F05;
    ASSERT_EQ(hex.compare(0, head.size(), head), 0);
    hex.replace(head.size(), i8(1).size(), i8(7));
    const auto set = readSet(hex, CurrentVersion);
    EXPECT_EQ(int(set->Polygon(0)->DeformKind()), 7);
    EXPECT_FALSE(set->CanDeform());
    TGPGraphicsPath source, out;
    source.AddLine(0, 5, 10, 5);
    EXPECT_FALSE(set->DeformPath(TGPRectF(0, 0, 10, 10), source, out));
    EXPECT_EQ(out.Points(), source.Points());
    EXPECT_EQ(bytesOf(*set), hexBytes(hex));
}

TEST(OutlineStream, EveryShortenedRecordFailsCleanly)
{
    const QByteArray full = hexBytes(golden());
    for (int length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        QByteArray cut = full.left(length);
        EXPECT_THROW(readFrom(
                         cut, [](TReader& r) { TGPExtPolygons set(r, CurrentVersion); }, false),
                     EReadError);
    }
    // Single changed bytes either read or end in a read error.
    for (int i = 0; i < full.size(); ++i) {
        for (uint8_t value : {uint8_t(0), uint8_t(0x05), uint8_t(0x7F), uint8_t(0xFF)}) {
            QByteArray changed = full;
            changed[i] = char(value);
            try {
                readFrom(
                    changed, [](TReader& r) { TGPExtPolygons set(r, CurrentVersion); }, false);
            } catch (const EReadError&) {
            }
        }
    }
}

TEST(OutlineStream, EditedPresetsStayReadable)
{
    // Deleting and inserting parts keeps the warp edges pointing at existing parts.
    TGPExtPolygons set(esfRectangle);
    set.Polygon(0)->DelPoint(3, 1);
    set.Polygon(0)->AddPoint(0, P(0.5f, 0.1f), 1);
    const QByteArray bytes = bytesOf(set);
    std::unique_ptr<TGPExtPolygons> read;
    readFrom(bytes, [&](TReader& r) { read = std::make_unique<TGPExtPolygons>(r, CurrentVersion); });
    EXPECT_EQ(read->Polygon(0)->PartCount(), 4);
    EXPECT_EQ(bytesOf(*read), bytes);
}

TEST(OutlineStream, StoredValuesAreBroughtIntoTheRangeOfTheirInputs)
{
    // Values no input gives (the inputs offer 0 to 100 %), then the rounded rectangle chosen: it is built from
    // the values in range instead of ending in an error of the path library.
    TGPExtPolygons set(esfEllipse);
    TGPExtPolygonInfos& infos = set.PolygonInfos();
    infos.SetAltValue(1e30f);
    infos.SetAltValue1(std::numeric_limits<float>::quiet_NaN());
    infos.SetAltValue2(-7);
    infos.SetAltValue3(250);
    infos.SetAltValue4(50);
    for (bool symmetric : {true, false}) {
        SCOPED_TRACE(symmetric);
        infos.SetSymetrisch(symmetric);
        std::unique_ptr<TGPExtPolygons> read;
        readFrom(bytesOf(set), [&](TReader& r) { read = std::make_unique<TGPExtPolygons>(r, CurrentVersion); });
        const TGPExtPolygonInfos& got = read->PolygonInfos();
        EXPECT_EQ(got.AltValue(), 100);
        EXPECT_EQ(got.AltValue1(), 20);
        EXPECT_EQ(got.AltValue2(), 0);
        EXPECT_EQ(got.AltValue3(), 100);
        EXPECT_EQ(got.AltValue4(), 50);
        read->SetClipForm(esfRoundRect);
        ASSERT_EQ(read->Count(), 1);
        for (const TGPPointF& p : read->Polygon(0)->Path()->Points())
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1);
    }
}

// What the outline editor and the presets make stays within MaxOutlineParts, a curve counting once per point; a set
// beyond it, in one polygon or across many, or a curve of more points, is a read error, so that no stored outline
// costs seconds to read and paint. The editor stops adding points at the bound.
TEST(OutlineStream, OutlinesBeyondWhatTheEditorMakesAreReadErrors)
{
    for (int form = esfUserForm + 1; form < esfMaxForm; ++form) {
        const TGPExtPolygons preset{TGPExtShapeForm(form)};
        int parts = 0;
        for (int i = 0; i < preset.Count(); ++i)
            parts += std::max(1, preset.Polygon(i)->OutlineParts());
        EXPECT_LE(parts, MaxOutlineParts) << form;
    }
    const auto readsBack = [](const TGPExtPolygons& set) {
        try {
            readFrom(bytesOf(set), [](TReader& reader) { TGPExtPolygons read(reader, CurrentVersion); });
        } catch (const EReadError& e) {
            return e.Message();
        }
        return QStringLiteral("gelesen");
    };
    const auto lines = [](TGPExtPolygons& set, int parts) {
        auto polygon = std::make_unique<TGPExtPolygon>(&set);
        for (int i = 0; i < parts; ++i)
            polygon->AddLine(P(float(i) / parts, 0), P(float(i + 1) / parts, float(i % 2)));
        set.AddPolygon(std::move(polygon));
    };
    const auto curve = [](TGPExtPolygons& set, int points) {
        auto polygon = std::make_unique<TGPExtPolygon>(&set);
        TPointFDynArray at;
        for (int i = 0; i < points; ++i)
            at.push_back(P(float(i) / points, float(i % 3) / 2));
        polygon->Parts().Add(new TGPPolyCurvePart(at, polygon.get()));
        set.AddPolygon(std::move(polygon));
    };
    const QString invalid = QStringLiteral("Ungültiger Eigenschaftswert");
    const struct {
        const char* What;
        std::function<void(TGPExtPolygons&)> Make;
        QString Read;
    } cases[] = {
        {"lines up to the bound", [&](auto& set) { lines(set, MaxOutlineParts); }, QStringLiteral("gelesen")},
        {"one line more", [&](auto& set) { lines(set, MaxOutlineParts + 1); }, invalid},
        {"a curve up to the bound", [&](auto& set) { curve(set, MaxOutlineParts); }, QStringLiteral("gelesen")},
        {"a curve of one point more", [&](auto& set) { curve(set, MaxOutlineParts + 1); }, invalid},
        {"polygons together beyond it",
         [&](auto& set) {
             for (int i = 0; i < 4; ++i)
                 lines(set, MaxOutlineParts / 4 + 1);
         },
         invalid},
        {"empty polygons beyond it",
         [&](auto& set) {
             for (int i = 0; i <= MaxOutlineParts; ++i)
                 set.AddPolygon(std::make_unique<TGPExtPolygon>(&set));
         },
         invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TGPExtPolygons set;
        c.Make(set);
        EXPECT_EQ(readsBack(set), c.Read);
    }

    // The editor: a point added to a full set changes nothing.
    TGPExtPolygons full;
    lines(full, MaxOutlineParts);
    full.SetCurrent(full.Polygon(0));
    full.AddPoint(0, P(0.5f / MaxOutlineParts, 0.25f));
    EXPECT_EQ(full.Polygon(0)->PartCount(), MaxOutlineParts);
    TGPExtPolygons room;
    lines(room, MaxOutlineParts - 1);
    room.SetCurrent(room.Polygon(0));
    room.AddPoint(0, P(0.5f / MaxOutlineParts, 0.25f));
    EXPECT_EQ(room.Polygon(0)->PartCount(), MaxOutlineParts);
}
