// Area field: defaults, copying, the inner rectangle, the class record of every version, painting and resources.
#include "tests/document/document_fixtures.h"

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"
#include "tests/common/filer_support.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/layout/layoutbereich.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "fills/textures/structures.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"

#include "fills/old_fill_records.h"

#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace doctest;
using fwktest::hex;

namespace {

// A field with content of its own: the area's fill objects start unfilled; it may paint no area at all.
class TestTextFeld : public TFeldFlaeche {
public:
    TestTextFeld(TLayoutBereich* Bereich, TPreviewBasis* Preview, float X, float Y)
        : TFeldFlaeche(Bereich, Preview, X, Y, TUnfilled{})
    {
        FFeldType = ftText;
    }
    using TFeldFlaeche::FCanEdit;
    using TFeldFlaeche::FFeldType;
    bool DoPaintFlaeche() const override { return FPaintArea; }
    bool FPaintArea = true;
};

std::unique_ptr<TFeldFlaeche> placedArea(TLayoutBereich* Bereich, TPreviewBasis* Preview, float X, float Y,
                                         float W = 300, float H = 200)
{
    auto feld = std::make_unique<TFeldFlaeche>(Bereich, Preview, X, Y);
    feld->SetWidth(W);
    feld->SetHeight(H);
    feld->EndChanging();
    feld->SetIstNeu(false);
    return feld;
}

// The base record of versions up to 12 without area: old area number -1, position 10, 20, size 300 × 200,
// no automatic sizes, absolute position; from 8 the rotation, from 9 the fill-rotation flag.
void writeOldBase(TWriter& w, int version)
{
    for (int32_t v : {-1, 10, 20, 300, 200})
        w.WriteInteger(v);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteInteger(int32_t(0));
    w.WriteInteger(int32_t(0));
    if (version > 7)
        w.WriteFloat(0.0);
    if (version > 8)
        w.WriteBoolean(true);
}

using fwktest::channelDistance;

struct FlaecheTest : AreaPaintTest {};

} // namespace

TEST_F(FlaecheTest, DefaultsAndCopies)
{
    auto feld = placedArea(area(), nullptr, 600, 400);
    EXPECT_EQ(feld->FeldType(), ftFlaeche);
    EXPECT_EQ(feld->GetTypName(), QStringLiteral("Fläche"));
    EXPECT_FALSE(feld->DoOuterFill());
    TFillInfo* fill = feld->InnerFill();
    EXPECT_TRUE(fill->DoFill());
    EXPECT_TRUE(feld->HasFilling());
    EXPECT_EQ(fill->DoFillRead(), frtNone);
    EXPECT_EQ(static_cast<TFillBlending*>(fill->FillBG())->BlendInfo(), TBlendInfo(bfVert, 0xFF0000FF, 0xFF00FFFF));
    EXPECT_FLOAT_EQ(feld->OuterFill()->LineWidth(), 5);
    EXPECT_EQ(feld->OuterFill()->FillLine()->FillBlending()->BlendInfo(), TBlendInfo(bfVert, 0xFF00FFFF, 0xFF0000FF));

    // A subclass has the same objects, unfilled.
    TestTextFeld text(area(), nullptr, 600, 400);
    EXPECT_FALSE(text.InnerFill()->DoFill());
    EXPECT_EQ(static_cast<TFillBlending*>(text.InnerFill()->FillBG())->BlendInfo(),
              TBlendInfo(bfVert, 0xFF0000FF, 0xFF00FFFF));

    // Clone and copy carry the area's own values, deeply.
    feld->SetID(12);
    feld->SetDoOuterFill(true);
    feld->OuterFill()->SetLineWidth(9);
    feld->InnerFill()->SetBGColor(0xFF00FF00);
    const TFeldFlaeche clone(feld.get());
    const TFeldFlaeche copy(feld.get(), 50, 25);
    for (const TFeldFlaeche* f : {&clone, &copy}) {
        EXPECT_TRUE(f->DoOuterFill());
        EXPECT_FLOAT_EQ(f->OuterFill()->LineWidth(), 9);
        EXPECT_NE(f->InnerFill(), feld->InnerFill());
        EXPECT_NE(f->InnerFill()->FillBG(), feld->InnerFill()->FillBG());
        EXPECT_EQ(static_cast<TFillBlending*>(f->InnerFill()->FillBG())->BlendInfo(),
                  TBlendInfo(bfColor1, 0xFF00FF00, 0xFF00FF00));
    }
    EXPECT_EQ(clone.ID(), 12);
    EXPECT_EQ(copy.ID(), 0);
    EXPECT_FLOAT_EQ(copy.PosX(), feld->PosX() + 50);

    // CopyValues takes the base and the area's values.
    TFeldFlaeche target(area(), nullptr, 0, 0);
    target.CopyValues(*feld);
    EXPECT_TRUE(target.DoOuterFill());
    EXPECT_EQ(target.ID(), 12);
}

TEST_F(FlaecheTest, InnerRectangleShrinksOnlyByTheDrawnLine)
{
    auto feld = placedArea(area(), nullptr, 600, 400);
    feld->SetAbstand(20); // the inner distance plays no part for areas
    EXPECT_EQ(feld->GetInnerRect(), feld->OrgRect());
    feld->SetDoOuterFill(true);
    const TGPRectF org = feld->OrgRect();
    EXPECT_EQ(feld->GetInnerRect(), TGPRectF(org.X + 5, org.Y + 5, org.Width - 10, org.Height - 10));
    EXPECT_FLOAT_EQ(feld->InnerWidth(), 290);
    EXPECT_FLOAT_EQ(feld->InnerHeight(), 190);
}

TEST_F(FlaecheTest, GoldenClassDataAndRoundTrip)
{
    TFileVersionGuard guard(19, 37);
    auto feld = placedArea(nullptr, nullptr, 0, 0);
    const QByteArray record = fwktest::written([&](TWriter& w) { feld->_Write(w); });
    const QByteArray base = fwktest::written([&](TWriter& w) { feld->TFeldBasis::_Write(w); });
    // Framing: True and the stream id 0xFF04 (a 4-byte Integer).
    const QByteArray framing = hex("09  04 04FF0000");
    // Line not drawn, area filled; the line: width 5, solid, flat, centred, no multi-lines; its fill a vertical
    // blend cyan to blue with the placeholder texture and the default hatch, its gaps' fill off (red to yellow);
    // one stripe (blue, at 0.4, 0.2 wide). The fill: no structure, the blue-to-cyan blend, no element fill,
    // no pattern, the empty structure.
    const QByteArray hatch = hex("02 04  02 03  13 00BFBFFF00000000  13 8CE6F0FF00000000");
    const QByteArray texture = hex("02 03  02 00  02 00");
    const QByteArray classData =
        hex("08 09") + hex("05 00000000000000A0 0140  02 00  02 00  02 00  08")
        + hex("02 02  09  02 02  13 FFFF00FF00000000  13 FF0000FF00000000  02 02") + texture + hatch
        + hex("02 02  08  02 02  13 0000FFFF00000000  13 00FFFFFF00000000  02 02") + texture + hatch
        + hex("02 01  13 FF0000FF00000000  05 0000000000CDCCCC FD3F  05 0000000000CDCCCC FC3F")
        + hex("08  02 02  13 FF0000FF00000000  13 FFFF00FF00000000  02 02  02 00  02 00  02 00 02 00");
    EXPECT_EQ(record.toHex(' '), (framing + base + classData).toHex(' '));

    // Changed values read back and are written again unchanged.
    feld->SetDoOuterFill(true);
    feld->OuterFill()->SetLineWidth(12.5f);
    feld->OuterFill()->SetLineAlignment(laInner);
    feld->InnerFill()->SetDoFill(false);
    feld->InnerFill()->ChangeBGTo(TFillHatch(HatchStyleCross, 0xFF102030, 0x80FFFFFF));
    const QByteArray changed = fwktest::written([&](TWriter& w) { feld->_Write(w); });
    auto back = ReadRecord<TFeldFlaeche>(changed.mid(framing.size()), 19, 37);
    EXPECT_TRUE(back->DoOuterFill());
    EXPECT_FALSE(back->InnerFill()->DoFill());
    EXPECT_EQ(back->OuterFill()->LineAlignment(), laInner);
    EXPECT_EQ(fwktest::written([&](TWriter& w) { back->_Write(w); }), changed);

    // A field of another type writes no framing of its own; one that cannot be edited writes nothing.
    TestTextFeld text(nullptr, nullptr, 0, 0);
    EXPECT_FALSE(fwktest::written([&](TWriter& w) { text._Write(w); }).startsWith(framing));
    text.FFeldType = ftFlaeche;
    EXPECT_TRUE(fwktest::written([&](TWriter& w) { text._Write(w); }).startsWith(framing));
    text.FCanEdit = false;
    EXPECT_TRUE(fwktest::written([&](TWriter& w) { text._Write(w); }).isEmpty());
}

TEST_F(FlaecheTest, AreasKeepingTheDefaultStripesShareThemUntilOneChanges)
{
    TFileVersionGuard guard(19, 37);
    // Areas as a layout file brings them, and a copy of one: one set of stripes for all of them.
    const QByteArray framing = hex("09  04 04FF0000");
    const QByteArray record = fwktest::written([](TWriter& w) { placedArea(nullptr, nullptr, 0, 0)->_Write(w); });
    auto first = ReadRecord<TFeldFlaeche>(record.mid(framing.size()), 19, 37);
    auto second = ReadRecord<TFeldFlaeche>(record.mid(framing.size()), 19, 37);
    TFeldFlaeche copy(first.get());
    const auto stripesOf = [](const TFeldFlaeche& feld) { return std::as_const(*feld.OuterFill()).MultiLines(); };
    EXPECT_EQ(stripesOf(*first), stripesOf(*second));
    EXPECT_EQ(stripesOf(copy), stripesOf(*first));
    const auto gapsOf = [](const TFeldFlaeche& feld) { return std::as_const(*feld.OuterFill()).FillSpaces(); };
    EXPECT_EQ(gapsOf(*first), gapsOf(*second));

    // Stripes changed on one area (as the outline frame does) leave the others' stripes and records as they were.
    second->SetDoOuterFill(true);
    second->OuterFill()->SetDoMultiLines(true);
    second->OuterFill()->MultiLines()->Lines(0)->SetColor(0xFF00FF00);
    second->OuterFill()->FillSpaces()->SetDoFill(true);
    EXPECT_NE(stripesOf(*second), stripesOf(*first));
    EXPECT_NE(gapsOf(*second), gapsOf(*first));
    EXPECT_EQ(stripesOf(*first)->Lines(0)->Color(), 0xFF0000FFu);
    EXPECT_FALSE(gapsOf(*first)->DoFill());
    EXPECT_EQ(fwktest::written([&](TWriter& w) { first->_Write(w); }), record);
    EXPECT_EQ(fwktest::written([&](TWriter& w) { copy._Write(w); }), record);
    const QByteArray changed = fwktest::written([&](TWriter& w) { second->_Write(w); });
    EXPECT_NE(changed, record);
    auto back = ReadRecord<TFeldFlaeche>(changed.mid(framing.size()), 19, 37);
    EXPECT_EQ(stripesOf(*back)->Lines(0)->Color(), 0xFF00FF00u);
    EXPECT_TRUE(gapsOf(*back)->DoFill());
    EXPECT_EQ(fwktest::written([&](TWriter& w) { back->_Write(w); }), changed);
}

TEST_F(FlaecheTest, OldRecords)
{
    // Version 12: the line's own fill flag says whether it is drawn; the fill is filled when it has a background.
    for (int32_t lineKind : {0, 1}) {
        for (int32_t fillKind : {0, 1, 4}) {
            const QByteArray record = fwktest::written([&](TWriter& w) {
                                          writeOldBase(w, 12);
                                          w.WriteInteger(lineKind);
                                          w.WriteInteger(int32_t(7)); // whole-number width
                                          fillstest::writeOldColours(w, 12);
                                          w.WriteString(QString());
                                          fillstest::writeOldHatch(w);
                                      })
                                      + fillstest::oldFillRecord(12, fillKind, frtNone);
            auto feld = ReadRecord<TFeldFlaeche>(record, 3, 12);
            EXPECT_EQ(feld->DoOuterFill(), lineKind != 0) << lineKind;
            EXPECT_FLOAT_EQ(feld->OuterFill()->LineWidth(), 7);
            EXPECT_EQ(feld->InnerFill()->DoFill(), fillKind != 0) << fillKind;
            EXPECT_EQ(feld->InnerFill()->FillBG()->FillType(), fillKind == 0 ? ftNone : ConvertOldFillType(fillKind));
        }
    }

    // Version 2: line flag, whole-number width, the line's colours, fill flag, the fill's colours.
    const QByteArray v2 = fwktest::written([&](TWriter& w) {
        writeOldBase(w, 2);
        w.WriteBoolean(true);
        w.WriteInteger(int32_t(3));
        for (int32_t v : {0x000000FF, 0x00FF0000, 3})
            w.WriteInteger(v);
        w.WriteBoolean(true);
        for (int32_t v : {0x0000FF00, 0x00000000, 2})
            w.WriteInteger(v);
    });
    auto feld = ReadRecord<TFeldFlaeche>(v2, 2, 2);
    EXPECT_TRUE(feld->DoOuterFill());
    EXPECT_FLOAT_EQ(feld->OuterFill()->LineWidth(), 3);
    EXPECT_EQ(feld->OuterFill()->FillLine()->FillBlending()->BlendInfo(), TBlendInfo(bfHorz, 0xFFFF0000, 0xFF0000FF));
    EXPECT_TRUE(feld->InnerFill()->DoFill());
    EXPECT_EQ(static_cast<TFillBlending*>(feld->InnerFill()->FillBG())->BlendInfo(),
              TBlendInfo(bfVert, 0xFF00FF00, 0xFF000000));
}

TEST_F(FlaecheTest, TurnedFillStaysUprightUnlessItTurnsAlong)
{
    for (bool turnAlong : {false, true}) {
        TestPreview preview(100, 1);
        auto g = WindowGraphics(preview);
        auto feld = placedArea(area(), &preview, 600, 400);
        feld->InnerFill()->ChangeBGTo(bfVert, 0xFFFF0000, 0xFF0000FF);
        feld->SetFldAngle(30);
        feld->SetRotateFilling(turnAlong);
        feld->Paint(*g);
        g->endPainting();
        // Two points on one line across the page: the same colour only when the blend stays upright.
        const QRgb left = Probe(preview, 700, 500);
        const QRgb right = Probe(preview, 800, 500);
        if (turnAlong)
            EXPECT_GT(channelDistance(left, right), 40);
        else
            EXPECT_LT(channelDistance(left, right), 6);
        // Down the page the blend runs from red to blue in both cases.
        EXPECT_GT(qRed(Probe(preview, 750, 450)), qRed(Probe(preview, 750, 550)) + 40) << turnAlong;
        // Outside the turned rectangle nothing is painted.
        EXPECT_EQ(Probe(preview, 610, 410), qRgb(255, 255, 255)) << turnAlong;
    }
}

TEST_F(FlaecheTest, OuterLineAndDirectPainting)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = placedArea(area(), &preview, 600, 400);
    feld->SetDoOuterFill(true);
    feld->OuterFill()->SetLineWidth(20);
    feld->OuterFill()->FillLine()->FillBlending()->SetSolidColor(0xFF000000);
    // Selected and without a cached picture: painted directly, no show bitmap made.
    feld->SetSelected(true);
    feld->Paint(*g);
    EXPECT_EQ(feld->ShowBitmap(), nullptr);
    g->endPainting();
    EXPECT_EQ(Probe(preview, 605, 500), qRgb(0, 0, 0));
    EXPECT_EQ(Probe(preview, 750, 405), qRgb(0, 0, 0));
    EXPECT_NE(Probe(preview, 750, 500), qRgb(0, 0, 0));
    // Deselected, the next paint makes and uses the show bitmap.
    feld->SetSelected(false);
    feld->Paint(*g);
    EXPECT_NE(feld->ShowBitmap(), nullptr);
    // While printing the field paints directly again.
    feld->FreeShowBitmap();
    PrintOutput = true;
    feld->Paint(*g);
    EXPECT_EQ(feld->ShowBitmap(), nullptr);
}

// Field pictures share memory with other pictures: one made again where other pixels lay before is the same as
// the first, its transparent margin too.
TEST_F(FlaecheTest, PicturesMadeAgainInReusedMemoryAreTheSame)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    std::vector<std::unique_ptr<TFeldFlaeche>> felder;
    std::vector<QImage> first;
    for (int i = 0; i < 12; ++i) {
        auto feld = placedArea(area(), &preview, float(100 + 150 * (i % 6)), float(100 + 250 * (i / 6)),
                               float(140 + 3 * i), 220);
        feld->InnerFill()->SetDoFill(true);
        feld->InnerFill()->SetBGColor(0xFF000000u | (0x151515u * uint32_t(i + 1)));
        feld->Paint(*g);
        ASSERT_NE(feld->ShowBitmap(), nullptr);
        first.push_back(feld->ShowBitmap()->image().copy());
        felder.push_back(std::move(feld));
    }
    g->endPainting();
    EXPECT_EQ(qAlpha(first[0].pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(first[0].pixel(first[0].width() / 2, first[0].height() / 2)), 255);
    for (size_t round = 0; round < 2; ++round) {
        for (size_t i = round; i < felder.size(); i += 2)
            felder[i]->FreeShowBitmap();
        {
            // Opaque pictures take the freed space and leave their pixels there.
            std::vector<QImage> others;
            for (int i = 0; i < 8; ++i) {
                others.push_back(NewZeroedImage(150, 230, QImage::Format_ARGB32_Premultiplied));
                others.back().fill(0xFFFF00FFu);
            }
        }
        for (size_t i = round; i < felder.size(); i += 2) {
            felder[i]->Paint(*g);
            ASSERT_NE(felder[i]->ShowBitmap(), nullptr);
            EXPECT_TRUE(felder[i]->ShowBitmap()->image() == first[i]) << "round " << round << " field " << i;
        }
        g->endPainting();
    }
}

TEST_F(FlaecheTest, DraftViewShadowAndSubclasses)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto countBlue = [&](float x0, float y0, float x1, float y1) {
        const QRect r = preview.LayoutToDevice().mapRect(QRectF(x0, y0, x1 - x0, y1 - y0)).toRect();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qBlue(preview.Frame().pixel(x, y)) > 150 && qRed(preview.Frame().pixel(x, y)) < 100 ? 1 : 0;
        return n;
    };
    AnzeigeEntwurf = true;
    auto feld = placedArea(area(), &preview, 600, 400);
    feld->Paint(*g);
    TestTextFeld text(area(), &preview, 1000, 400);
    text.SetWidth(300);
    text.SetHeight(200);
    text.EndChanging();
    text.InnerFill()->SetDoFill(true);
    text.Paint(*g);
    g->endPainting();
    // Silver underlay with the type name for the area; the silver alone for a text field.
    EXPECT_EQ(Probe(preview, 610, 410), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_GT(countBlue(600, 400, 900, 600), 30);
    EXPECT_EQ(Probe(preview, 1010, 410), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(countBlue(1000, 400, 1300, 600), 0);
    EXPECT_EQ(feld->ShowBitmap(), nullptr);
    AnzeigeEntwurf = false;

    // The shadow is asked to paint only when it has a kind.
    auto* schatten = static_cast<TestSchatten*>(feld->Schatten());
    feld->Paint(*g);
    EXPECT_EQ(schatten->PaintCount, 0);
    schatten->FArt = 2;
    feld->Paint(*g);
    EXPECT_EQ(schatten->PaintCount, 1);

    // A subclass that paints no area leaves its rectangle as it was.
    TestPreview empty(100, 1);
    auto eg = WindowGraphics(empty);
    TestTextFeld bare(area(), &empty, 600, 400);
    bare.SetWidth(300);
    bare.SetHeight(200);
    bare.EndChanging();
    bare.InnerFill()->SetDoFill(true);
    bare.FPaintArea = false;
    bare.Paint(*eg);
    eg->endPainting();
    EXPECT_EQ(Probe(empty, 750, 500), qRgb(255, 255, 255));
}

TEST_F(FlaecheTest, PictureFillAndResources)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bild.png"));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    TestTextFeld feld(area(), nullptr, 600, 400);
    EXPECT_FALSE(feld.HasFilling());
    feld.NewFilling(file);
    EXPECT_TRUE(feld.HasFilling());
    EXPECT_EQ(feld.InnerFill()->FillBG()->FillType(), ftImage);

    TStruktur* struktur = Strukturen().AddItem(std::make_unique<TStruktur>(QStringLiteral("s.png"), QByteArray("x")));
    feld.InnerFill()->SetStructure(struktur);
    feld.InnerFill()->SetDrawStructure(true);
    feld.UpdateUsedResources();
    EXPECT_TRUE(struktur->Used());
    Strukturen().Delete(struktur);
}
