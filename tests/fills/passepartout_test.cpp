// Passe-partout forms and settings: the list of 234 forms, their outlines and previews, the settings record,
// the cached outline and when it goes, and the mends for unknown types and shared preset outlines.
#include "fills/passepartout/passepartoutinfo.h"

#include "fills/passepartout/passepartoutforms.h"
#include "vectorshapes/extpolygon.h"
#include "vectorshapes/polyparts.h"

#include "tests/common/test_support.h"
#include "tests/fills/fills_test_support.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

using fwktest::hex;
using namespace fillstest;

namespace passepartouttest {

// Floats are the filer's 10-byte extended values, built by hand: mantissa with its leading bit, then the
// biased exponent, little-endian.
const char* const F0 = "05 0000000000000000 0000";
const char* const F20 = "05 00000000000000A0 0340";
const char* const F50 = "05 00000000000000C8 0440";
const char* const F100 = "05 00000000000000C8 0540";
const char* const F02 = "05 0000000000CDCCCC FC3F"; // 0.2 as a Single

QByteArray infoBytes(const TPassepartoutInfo& info)
{
    return written([&](TWriter& w) { info.Write(w); });
}

std::unique_ptr<TPassepartoutInfo> readInfo(const QByteArray& bytes)
{
    std::unique_ptr<TPassepartoutInfo> info;
    EXPECT_TRUE(readAll(bytes, [&](TReader& r) { info = std::make_unique<TPassepartoutInfo>(r); }));
    return info;
}

std::vector<TGPPointF> pointsOf(const TGPGraphicsPath* path)
{
    return path ? path->Points() : std::vector<TGPPointF>{};
}

bool samePoints(const std::vector<TGPPointF>& a, const std::vector<TGPPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].X != b[i].X || a[i].Y != b[i].Y)
            return false;
    return true;
}

// Leaves a mark in the cached path: a path that still has it was kept, one without it was rebuilt.
void mark(const TGPGraphicsPath* path)
{
    const_cast<TGPGraphicsPath*>(path)->AddRectangle(TGPRectF(-50, -50, 1, 1));
}

bool marked(const TGPGraphicsPath* path)
{
    return !path->Points().empty() && path->Points().back().X == -50;
}

TGPRectF boundsOf(const TGPGraphicsPath& path)
{
    TGPRectF bounds;
    path.GetBounds(bounds);
    return bounds;
}

TEST(PassepartoutForms, EveryTypeHasItsFormInOrder)
{
    TPassepartoutFormen& formen = PPFormen();
    ASSERT_EQ(formen.Count(), 234);
    for (int i = 0; i < formen.Count(); ++i) {
        ASSERT_NE(formen.Items(i), nullptr);
        EXPECT_EQ(int(formen.Items(i)->PPTyp()), i);
        EXPECT_EQ(formen.GetForm(i), formen.Items(i));
        EXPECT_EQ(formen.Items(i)->Polygon() == nullptr, i <= pptZylinder) << i;
    }
    // The low byte names the type; past the list there is none.
    EXPECT_EQ(formen.GetForm(0x105), formen.Items(5));
    EXPECT_EQ(formen.GetForm(234), nullptr);
    EXPECT_EQ(formen.GetForm(255), nullptr);
    EXPECT_EQ(formen.Items(-1), nullptr);
}

TEST(PassepartoutForms, PresetOutlinesByName)
{
    struct Case {
        TPassepartoutTyp typ;
        TGPExtShapeForm form;
    };
    for (const Case& c :
         {Case{pptKissen2, esfKissen}, Case{pptKreuz02, esfKreuz2}, Case{pptRectHKoncav, esfRectHKoncav},
          Case{pptKarteKaro1, esfKarteKaro1}, Case{pptSchild34, esfSchild34}, Case{pptSonne5, esfSonne5}}) {
        const TPassepartoutForm* form = PPFormen().GetForm(c.typ);
        ASSERT_NE(form->Polygon(), nullptr);
        EXPECT_EQ(form->Polygon()->ClipForm(), c.form) << int(c.typ);
    }
    EXPECT_EQ(int(pptSonne5), 233);
    EXPECT_EQ(int(pptRectHKoncav), 17);
}

TEST(PassepartoutForms, DrawnOutlinesFitTheRectangle)
{
    const TGPRectF rect(0, 0, 100, 50);
    TPassepartoutInfo info(pptRechteck);
    const auto rectangle = PPFormen().GetForm(pptRechteck)->CreateFormPath(rect, &info);
    EXPECT_EQ(rectangle->GetPointCount(), 4);
    const TGPRectF r = boundsOf(*rectangle);
    EXPECT_FLOAT_EQ(r.X, 0);
    EXPECT_FLOAT_EQ(r.Y, 0);
    EXPECT_FLOAT_EQ(r.Width, 100);
    EXPECT_FLOAT_EQ(r.Height, 50);

    const auto ellipse = PPFormen().GetForm(pptEllipse)->CreateFormPath(rect, &info);
    const TGPRectF e = boundsOf(*ellipse);
    EXPECT_NEAR(e.X, 0, 0.01);
    EXPECT_NEAR(e.Y, 0, 0.01);
    EXPECT_NEAR(e.Width, 100, 0.01);
    EXPECT_NEAR(e.Height, 50, 0.01);
    // Touching all four sides at their middles, inside at the corners.
    EXPECT_TRUE(ellipse->IsVisible(50, 25));
    EXPECT_TRUE(ellipse->IsVisible(1, 25));
    EXPECT_TRUE(ellipse->IsVisible(50, 1));
    EXPECT_FALSE(ellipse->IsVisible(5, 5));
    EXPECT_FALSE(ellipse->IsVisible(95, 45));
}

TEST(PassepartoutForms, CylinderUsesTheBulges)
{
    const TPassepartoutForm* form = PPFormen().GetForm(16);
    ASSERT_EQ(form->PPTyp(), pptZylinder);
    EXPECT_EQ(form->Polygon(), nullptr);
    TPassepartoutInfo info(pptZylinder);
    const auto before = form->CreateFormPath(TGPRectF(0, 0, 100, 100), &info);
    info.Buchtungen().SetBuchtungO(5);
    const auto after = form->CreateFormPath(TGPRectF(0, 0, 100, 100), &info);
    EXPECT_FALSE(samePoints(before->Points(), after->Points()));
}

TEST(PassepartoutForms, EachFormNamesTheValuesItsSidesChange)
{
    struct Case {
        TPassepartoutTyp typ;
        TGPExtAlterValues values;
    };
    for (const Case& c :
         {Case{pptRectVKonvex, eavTopBottom}, Case{pptRectVKoncav, eavTopBottom}, Case{pptRectHKoncav, eavLeftRight},
          Case{pptRectHKonvex, eavLeftRight}, Case{pptRectKoncav, eavSides}, Case{pptRectKonvex, eavSides},
          Case{pptEi1Oben, eavNone}, Case{pptRechteck, eavNone}, Case{pptSonne5, eavNone}})
        EXPECT_EQ(PPFormen().GetForm(c.typ)->GetAlterValues(), c.values) << int(c.typ);
}

TEST(PassepartoutForms, PreviewsKeepATwoPixelMargin)
{
    // All 234 previews on one sheet for a person to look at.
    QImage sheet(18 * 69, 13 * 82, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < PPFormen().Count(); ++i)
        painter.drawImage((i % 18) * 69, (i / 18) * 82, PPFormen().Items(i)->Bitmap());
    painter.end();
    fwktest::savePng(sheet, "passepartout_previews.png");

    TPassepartoutInfo info(pptRechteck);
    std::vector<int> mitred;
    for (int i = 0; i < PPFormen().Count(); ++i) {
        const TPassepartoutForm* form = PPFormen().Items(i);
        ASSERT_EQ(form->Bitmap().size(), QSize(67, 80)) << i;
        // The cushion's arcs, made by the frame form routine, overshoot the sides by a few units.
        if (i == pptKissen)
            continue;
        // The outline lies in (2, 2)-(65, 78); the line of 2 reaches one pixel beyond it.
        const TGPRectF bounds = boundsOf(*form->CreateFormPath(TGPRectF(2, 2, 63, 76), &info));
        EXPECT_GE(bounds.X, 1.99f) << i;
        EXPECT_GE(bounds.Y, 1.99f) << i;
        EXPECT_LE(bounds.X + bounds.Width, 65.01f) << i;
        EXPECT_LE(bounds.Y + bounds.Height, 78.01f) << i;
        // Pixels sit on whole coordinates, so the outermost left and top ones stay (nearly) white, except
        // where a sharp corner on the top or left side puts the line's miter into the margin.
        bool white = true;
        for (int y = 0; y < 80; ++y)
            white = white && near(TARGB(form->Bitmap().pixel(0, y)), White, 8);
        for (int x = 0; x < 67; ++x)
            white = white && near(TARGB(form->Bitmap().pixel(x, 0)), White, 8);
        if (!white)
            mitred.push_back(i);
    }
    EXPECT_EQ(mitred,
              (std::vector<int>{
                  pptFahne1,       pptFahne2,     pptFahne3,      pptFahne4,      pptVerjuengendRU, pptVerjuengendLU,
                  pptDoppelpfeilU, pptZickZack1,  pptZickZack2,   pptZickZack6,   pptZickZack7,     pptForm5,
                  pptForm6,        pptGekruemmt1, pptGekruemmt2,  pptForm20,      pptForm25,        pptMalteserKreuz,
                  pptKreuz05,      pptStern03,    pptStern04,     pptStern05,     pptStern06,       pptStern07,
                  pptStern08,      pptStern10,    pptStern12,     pptStern20,     pptStern30,       pptStern40,
                  pptStern50,      pptStern60,    pptStern108,    pptStern110,    pptStern115,      pptPfeilO,
                  pptPfeilR,       pptPfeilU,     pptPfeilL,      pptKartePik1,   pptKartePik2,     pptKarteKaro2,
                  pptTropfen,      pptTropfen2,   pptAbzeichen02, pptAbzeichen04, pptAbzeichen05,   pptSchild15,
                  pptSchild16,     pptSchild22,   pptSchild27,    pptSchild28,    pptSchild29,      pptSchild30,
                  pptSchild31,     pptSchild32,   pptSchild33,    pptSonne4}));

    // The rectangle: grey inside, the green line on the outline.
    const QImage& rectangle = PPFormen().GetForm(pptRechteck)->Bitmap();
    EXPECT_TRUE(near(TARGB(rectangle.pixel(33, 40)), 0xFFDCDCDC));
    EXPECT_TRUE(near(TARGB(rectangle.pixel(2, 40)), 0xFF228B22, 40));
    EXPECT_TRUE(near(TARGB(rectangle.pixel(65, 40)), 0xFF228B22, 40));
}

class PassepartoutSettings : public ::testing::Test {
protected:
    CurrentVersion version;
};

// The outline of a form drawn with a line of the given width and join into a 240-pixel square, the form
// fitted into (20, 20, 200, 200).
QImage drawnOutline(const TGPGraphicsPath& path, float width, TLineJoin join)
{
    Canvas canvas(240, 240);
    TGPPen pen(Black, width);
    pen.SetLineJoin(join);
    canvas.g.DrawPath(&pen, &path);
    return canvas.image();
}

// The signed area of a path's figures, flattened finely; positive where they run clockwise on the screen.
double signedArea(const TGPGraphicsPath& path)
{
    TGPGraphicsPath flat(path);
    flat.Flatten(nullptr, 0.01f);
    TGPGraphicsPathIterator it(&flat);
    int start = 0, end = 0;
    bool closed = false;
    double area = 0;
    const std::vector<TGPPointF>& p = flat.Points();
    while (it.NextSubpath(start, end, closed) > 0)
        for (int i = start; i <= end; ++i) {
            const int j = i == end ? start : i + 1;
            area += double(p[size_t(i)].X) * p[size_t(j)].Y - double(p[size_t(j)].X) * p[size_t(i)].Y;
        }
    return area / 2;
}

TEST(PassepartoutForms, EveryOutlineIsOneFigureWhoseLineKeepsToIt)
{
    const TGPRectF rect(20, 20, 200, 200);
    // The heart's dip and the bracket plaques' crest points are cusps by design: a mitred line runs on past
    // them by the miter limit.
    const std::set<int> cusped{pptKarteHerz2, pptSchild27, pptSchild28, pptSchild29,
                               pptSchild30,   pptSchild31, pptSchild32, pptSchild33};
    std::vector<int> strayInk;
    for (int i = 0; i < PPFormen().Count(); ++i) {
        const auto path = PPFormen().Items(i)->CreateFormPath(rect, nullptr);
        const std::vector<uint8_t>& types = path->Types();
        ASSERT_FALSE(types.empty()) << i;
        EXPECT_EQ(std::count_if(types.begin(), types.end(),
                                [](uint8_t t) { return (t & PathPointTypePathTypeMask) == PathPointTypeStart; }),
                  1)
            << i;
        EXPECT_TRUE(types.back() & PathPointTypeCloseSubpath) << i;
        // A preset form encloses what its outline encloses, turning the same way, within a pixel.
        const double area = signedArea(*path);
        if (const TGPExtShapeForm preset = PresetFormOf(TPassepartoutTyp(i)); preset != esfUserForm) {
            const TGPExtPolygon outline(preset);
            TGPGraphicsPath drawn;
            for (int k = 0; k < outline.PartCount(); ++k)
                drawn.AddPath(&outline.Part(k)->Path(), true);
            drawn.CloseFigure();
            TGPExtPolygon::MovePathTo(drawn, rect);
            EXPECT_NEAR(area, signedArea(drawn), 1) << i;
        }
        EXPECT_GT(std::abs(area), 200 * 200 / 20) << i;
        if (cusped.count(i))
            continue;
        // The preview's line: 2 wide and mitred. Every pixel of it lies within 12 pixels of the outline, which
        // a corner as sharp as a brace's point keeps to; a join that turns straight back draws a spike of 20.
        const QImage line = drawnOutline(*path, 2, LineJoinMiter);
        const QImage band = drawnOutline(*path, 2 + 2 * 12, LineJoinRound);
        bool kept = true;
        for (int y = 0; y < line.height() && kept; ++y)
            for (int x = 0; x < line.width() && kept; ++x)
                kept = qGray(line.pixel(x, y)) >= 128 || band.pixel(x, y) != QColor(Qt::white).rgb();
        if (!kept)
            strayInk.push_back(i);
    }
    EXPECT_EQ(strayInk, std::vector<int>{});
}

TEST_F(PassepartoutSettings, RecordMatchesTheBytesWrittenByHand)
{
    TPassepartoutInfo info(pptRechteck);
    const QByteArray expected = hex("02 00")
                                // Polygon values: corners 5, turn 0, sharpness 50, rounding 0.2, relative 25.
                                + hex("02 05") + hex(F0) + hex(F50) + hex(F02) + hex("09")
                                + hex("02 19")
                                // Roundings: four corners, uniform, radii 50, 50, 100.
                                + hex("09 09 09 09 09") + hex(F50) + hex(F50)
                                + hex(F100)
                                // Bulges: top, right, bottom, left.
                                + hex(F50) + hex(F0) + hex(F50)
                                + hex(F0)
                                // Preset values 20 and symmetric, then the dent.
                                + hex(F20) + hex(F20) + hex(F20) + hex(F20) + hex(F20) + hex("09") + hex(F0);
    EXPECT_EQ(infoBytes(info), expected);
}

TEST_F(PassepartoutSettings, WriteReadWriteKeepsFormAndBytes)
{
    TPassepartoutInfo info(pptSternPoly);
    info.FormInfos().SetEcken(7);
    info.Rundungen().SetEckeUR(false);
    info.Buchtungen().SetBuchtungL(12);
    info.ShapeInfos().SetSymetrisch(false);
    info.ShapeInfos().SetAltValue3(42);
    info.SetDellung(3.5f);
    const QByteArray bytes = infoBytes(info);
    auto read = readInfo(bytes);
    EXPECT_EQ(read->PPForm(), info.PPForm());
    EXPECT_EQ(infoBytes(*read), bytes);

    TPassepartoutInfo copy(&info);
    EXPECT_EQ(infoBytes(copy), bytes);
}

TEST_F(PassepartoutSettings, UnknownStoredTypeReadsAsRectangle)
{
    TPassepartoutInfo info(pptEllipse);
    QByteArray bytes = infoBytes(info);
    for (const char* code : {"02 EA", "02 FF"}) {
        bytes.replace(0, 2, hex(code));
        auto read = readInfo(bytes);
        EXPECT_EQ(read->PPTyp(), pptRechteck) << code;
        EXPECT_NE(read->GetFormPath(TGPRectF(0, 0, 10, 10)), nullptr);
    }
}

TEST_F(PassepartoutSettings, FormPathIsCachedPerRectangle)
{
    TPassepartoutInfo info(pptRoundRect);
    const TGPRectF rect(10, 20, 300, 200);
    const TGPGraphicsPath* first = info.GetFormPath(rect);
    EXPECT_EQ(info.GetFormPath(rect), first);
    const std::vector<TGPPointF> firstPoints = pointsOf(first);
    // One value differs: a new path, fitted to the new rectangle.
    const TGPGraphicsPath* wider = info.GetFormPath(TGPRectF(10, 20, 301, 200));
    EXPECT_NE(wider, first);
    EXPECT_NEAR(boundsOf(*wider).Width, 301, 0.01);
    // CreatePath gives a new path of the caller's.
    const auto own = info.CreatePath(rect);
    EXPECT_TRUE(samePoints(own->Points(), firstPoints));
}

TEST_F(PassepartoutSettings, WhatDiscardsTheCachedPath)
{
    const TGPRectF rect(0, 0, 300, 200);
    TPassepartoutInfo info(pptRoundRect);
    const std::vector<TGPPointF> before = pointsOf(info.GetFormPath(rect));
    mark(info.GetFormPath(rect));
    info.Rundungen().SetRundungA(20);
    EXPECT_FALSE(marked(info.GetFormPath(rect)));
    EXPECT_FALSE(samePoints(pointsOf(info.GetFormPath(rect)), before));

    // Preset values do not discard it, nor does choosing the type it has.
    mark(info.GetFormPath(rect));
    info.ShapeInfos().SetAltValue1(60);
    EXPECT_TRUE(marked(info.GetFormPath(rect)));
    info.SetPPTyp(pptRoundRect);
    EXPECT_TRUE(marked(info.GetFormPath(rect)));
    info.SetDellung(4);
    EXPECT_TRUE(marked(info.GetFormPath(rect)));
    // The polygon and bulge values, another form, Invalidate and Assign do.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    TPassepartoutInfo other(pptRaute);
    const std::vector<Case> cases = {
        {"corners", [&] { info.FormInfos().SetEcken(9); }}, {"bulge", [&] { info.Buchtungen().SetBuchtungR(7); }},
        {"form", [&] { info.SetPPTyp(pptEllipse); }},       {"invalidate", [&] { info.Invalidate(); }},
        {"assign", [&] { info.Assign(&other); }},
    };
    for (const Case& c : cases) {
        mark(info.GetFormPath(rect));
        c.change();
        EXPECT_FALSE(marked(info.GetFormPath(rect))) << c.name;
    }
    EXPECT_EQ(info.PPTyp(), pptRaute);
    // The copied values report to this info, not to the source.
    mark(other.GetFormPath(rect));
    mark(info.GetFormPath(rect));
    info.Rundungen().SetRundungA(33);
    EXPECT_TRUE(marked(other.GetFormPath(rect)));
    EXPECT_FALSE(marked(info.GetFormPath(rect)));
}

TEST_F(PassepartoutSettings, DrawnFormsHaveNoPresetOutline)
{
    TPassepartoutInfo info(pptKreuz2);
    EXPECT_EQ(info.ShapeInfos().Parent(), nullptr);
    info.ShapeInfos().SetAltValue(70);
    info.ShapeInfos().UpdatePolygon();
    EXPECT_EQ(info.Polygon(), nullptr);
    info.SetPPTyp(pptHerz);
    ASSERT_NE(info.Polygon(), nullptr);
    EXPECT_EQ(info.ShapeInfos().Parent(), info.Polygon());
    EXPECT_FLOAT_EQ(info.Polygon()->Value1(), 0.7f);
}

TEST_F(PassepartoutSettings, MatsOfOnePresetKeepTheirOwnValues)
{
    TPassepartoutInfo outer(pptRectHKoncav), inner(pptRectHKoncav);
    outer.ShapeInfos().SetAltValue(30);
    inner.ShapeInfos().SetAltValue(60);
    ASSERT_NE(outer.Polygon(), inner.Polygon());
    EXPECT_FLOAT_EQ(outer.Polygon()->Value1(), 0.3f);
    EXPECT_FLOAT_EQ(inner.Polygon()->Value1(), 0.6f);
    // The shared form's outline is left alone.
    EXPECT_FLOAT_EQ(PPFormen().GetForm(pptRectHKoncav)->Polygon()->Value1(), 0.2f);

    // Read and copied infos draw with the values they hold.
    auto read = readInfo(infoBytes(outer));
    EXPECT_FLOAT_EQ(read->Polygon()->Value1(), 0.3f);
    TPassepartoutInfo copy(&inner);
    EXPECT_FLOAT_EQ(copy.Polygon()->Value1(), 0.6f);
    EXPECT_FLOAT_EQ(outer.Polygon()->Value1(), 0.3f);
}

} // namespace passepartouttest

namespace {

// Where the closed polygon P crosses itself: pairs of edges that are not neighbours and cut each other properly
// (each one's ends lie on both sides of the other, farther than rounding from it). Edges are sorted by their
// left end, so only edges whose spans in x overlap are compared.
std::vector<std::pair<int, int>> selfCrossings(const std::vector<TGPPointF>& P)
{
    const int n = int(P.size());
    std::vector<std::pair<int, int>> found;
    if (n < 4)
        return found;
    const auto edge = [&](int i) { return std::pair{P[size_t(i)], P[size_t((i + 1) % n)]}; };
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    const auto left = [&](int i) { return std::min(edge(i).first.X, edge(i).second.X); };
    const auto right = [&](int i) { return std::max(edge(i).first.X, edge(i).second.X); };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return left(a) < left(b); });
    // The signed distance of P from the line through A and B, 0 within rounding.
    const auto side = [](const TGPPointF& a, const TGPPointF& b, const TGPPointF& p) {
        const double length = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
        const double d = ((double(b.X) - a.X) * (double(p.Y) - a.Y) - (double(b.Y) - a.Y) * (double(p.X) - a.X)) /
                         length;
        return std::abs(d) < 1e-3 ? 0.0 : d;
    };
    for (size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        const auto [a, b] = edge(i);
        for (size_t m = k + 1; m < order.size() && left(order[m]) <= right(i); ++m) {
            const int j = order[m];
            if (std::abs(i - j) <= 1 || std::abs(i - j) == n - 1)
                continue;
            const auto [c, d] = edge(j);
            if (std::max(c.Y, d.Y) < std::min(a.Y, b.Y) || std::max(a.Y, b.Y) < std::min(c.Y, d.Y))
                continue;
            const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
            if (((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0)))
                found.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
    return found;
}

} // namespace

TEST(PassepartoutForms, NoOutlineCrossesItself)
{
    // Sampled densely: a hundredth of a unit on a form 1000 units wide.
    const TGPRectF rect(0, 0, 1000, 1000);
    for (int i = 0; i < PPFormen().Count(); ++i) {
        const auto path = PPFormen().Items(i)->CreateFormPath(rect, nullptr);
        TGPGraphicsPath flat(*path);
        flat.Flatten(nullptr, 0.01f);
        std::vector<TGPPointF> points = flat.Points();
        // Repeated points make edges of no length, which cross nothing.
        points.erase(std::unique(points.begin(), points.end(),
                                 [](const TGPPointF& a, const TGPPointF& b) { return a.X == b.X && a.Y == b.Y; }),
                     points.end());
        if (points.size() > 1 && points.front().X == points.back().X && points.front().Y == points.back().Y)
            points.pop_back();
        const auto found = selfCrossings(points);
        if (!found.empty()) {
            const TGPPointF p = points[size_t(found.front().first)];
            ADD_FAILURE() << "form " << i << " crosses itself " << found.size() << " times, first near ("
                          << p.X / 1000 << ", " << p.Y / 1000 << ")";
        }
    }
}
