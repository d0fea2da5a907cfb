// Benchmarks of the outline editor: one drag step of a control point on a 200-part outline in an edit box at
// zoom 150 (pointer move, work-layer paint and composition), and a click's polygon hit test on a 50-polygon set.
#include "fills/editbox/gpeditbox.h"
#include "fills/editbox/outlineedithost.h"
#include "foundation/basics.h"
#include "vectorshapes/extpolygons.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <numbers>

namespace {

constexpr int DragParts = 200;
constexpr int HitPolygons = 50;

// A ring of lines about (cx, cy); the first part is an arc whose control point lies outside the ring.
std::unique_ptr<TGPExtPolygon> ring(TGPExtPolygons* owner, float cx, float cy, float radius, int parts)
{
    auto polygon = std::make_unique<TGPExtPolygon>(owner);
    std::vector<TGPPointF> points;
    for (int i = 0; i < parts; ++i) {
        const double a = 2 * std::numbers::pi * i / parts;
        points.emplace_back(float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a)));
    }
    polygon->AddLines(points.data(), int(points.size()), true);
    polygon->CloseFigure();
    return polygon;
}

void sendMouse(TGPEditBox& box, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPoint at(RoundInt(x * double(box.Scale())), RoundInt(y * double(box.Scale())));
    QMouseEvent event(type, QPointF(at), QPointF(box.PaintBox()->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(box.PaintBox(), &event);
}

void BM_DragControlPointStep(benchmark::State& state)
{
    TGPExtPolygons set;
    set.AddPolygon(ring(&set, 200, 150, 120, DragParts));
    TGPExtPolygon& polygon = *set.Polygon(0);
    polygon.ChangePartTo(0, pptBezier3, 1);
    const TGPPointF ps = polygon.Part(0)->Ps(), pe = polygon.Part(0)->Pe();
    const TGPPointF control((ps.X + pe.X) / 2 + 40, (ps.Y + pe.Y) / 2);
    polygon.MoveCtrlPointTo(0, 0, control.X, control.Y, 1);
    set.SetCurrent(nullptr);

    TGPEditBox box;
    box.resize(640, 480);
    box.SetScrollWidth(400);
    box.SetScrollHeight(300);
    box.SetZoom(150);
    box.show();
    TOutlineEditHost host(&box, &set);
    // Select the ring, then its arc (at the middle of its figure), then press on the arc's control point.
    const int ax = int(std::lround((ps.X + pe.X) / 8 + 0.75f * control.X));
    const int ay = int(std::lround((ps.Y + pe.Y) / 8 + 0.75f * control.Y));
    for (int i = 0; i < 3; ++i) {
        sendMouse(box, QEvent::MouseMove, ax, ay, Qt::NoButton, {});
        sendMouse(box, QEvent::MouseButtonPress, ax, ay, Qt::LeftButton, Qt::LeftButton);
        sendMouse(box, QEvent::MouseButtonRelease, ax, ay, Qt::LeftButton, {});
    }
    const int cx = int(std::lround(control.X)), cy = int(std::lround(control.Y));
    sendMouse(box, QEvent::MouseMove, cx, cy, Qt::NoButton, {});
    sendMouse(box, QEvent::MouseButtonPress, cx, cy, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        ++step;
        sendMouse(box, QEvent::MouseMove, cx + step % 20, cy + step % 7, Qt::NoButton, Qt::LeftButton);
        box.PaintBox()->repaint();
    }
    sendMouse(box, QEvent::MouseButtonRelease, cx, cy, Qt::LeftButton, {});
    state.counters["parts"] = double(polygon.PartCount());
    state.counters["edit mode"] = set.SelMode() == esmSelEdit ? 1 : 0;
}
BENCHMARK(BM_DragControlPointStep)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_HitPolygonOf50(benchmark::State& state)
{
    TGPExtPolygons set;
    // Ten by five rings of 24 parts; the pointer is on the last one's outline, so every polygon is looked at.
    for (int i = 0; i < HitPolygons; ++i)
        set.AddPolygon(ring(&set, 40.0f + 80.0f * float(i % 10), 40.0f + 80.0f * float(i / 10), 30, 24));
    const TGPExtPolygon& last = *set.Polygon(HitPolygons - 1);
    const TGPPointF target = last.Part(0)->Ps();
    bool hit = false;
    for (auto _ : state) {
        set.SetCurrent(nullptr);
        hit = set.HitPolygon(int(std::lround(target.X)), int(std::lround(target.Y)));
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit && set.Current() == &last ? 1 : 0;
}
BENCHMARK(BM_HitPolygonOf50)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
