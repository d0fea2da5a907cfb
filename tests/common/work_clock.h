// Processor time judged against a fixed piece of work measured in the same process, so that a bound holds on a
// slow, emulated or busy processor as it does on a quiet fast one.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>

namespace fwktest {

// Milliseconds of processor time of this process (every thread): other programs on the machine do not count.
inline double ProcessorMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The yardstick: work of the kinds readers and painters do. Antialiased paths painted into a picture, the picture
// packed, thousands of small allocations and fresh pages touched, so that what a busy machine stretches (caches,
// the allocator, page faults) stretches it as well.
inline void YardstickWork()
{
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 40; ++i) {
            QPainterPath path;
            path.addEllipse(QRectF(i % 17 * 18.5, i % 13 * 17.25, 40 + i % 7 * 9, 30 + i % 5 * 11));
            path.cubicTo(QPointF(i, 0), QPointF(320 - i, 240), QPointF(i * 2 % 320, i % 240));
            painter.fillPath(path, QColor::fromRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256, 160));
        }
    }
    const QByteArray packed = qCompress(image.constBits(), int(image.sizeInBytes()), 6);
    std::vector<std::unique_ptr<std::string>> pieces;
    for (int i = 0; i < 20000; ++i)
        pieces.push_back(std::make_unique<std::string>(size_t(24 + i % 40), char('a' + i % 26)));
    // Mapped afresh each time: the allocator would hand back the pages of the last call.
    const size_t fresh = size_t(1) << 20;
    void* mapped = mmap(nullptr, fresh, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    auto* pages = static_cast<volatile char*>(mapped);
    for (size_t at = 0; at < fresh; at += 4096)
        pages[at] = char(at + size_t(packed.size()) + pieces.size());
    munmap(mapped, fresh);
}

// Milliseconds of processor time the yardstick takes now; the first call readies what it needs first.
inline double YardstickMilliseconds()
{
    static const bool warmed = [] {
        YardstickWork();
        return true;
    }();
    (void)warmed;
    const double start = ProcessorMilliseconds();
    YardstickWork();
    return ProcessorMilliseconds() - start;
}

// A bound meant as QuietSeconds of processor time on a quiet desktop processor, in yardsticks: the yardstick takes
// about 15 ms there.
constexpr double YardsticksFor(double QuietSeconds)
{
    return QuietSeconds * 1000 / 15;
}

// Processor time since its making or the last Restart, also in yardsticks: the yardstick is measured when the
// clock is made and again at the reading and the slower of both counts, so that a machine growing busy in between
// weighs on both.
class TWorkClock {
public:
    TWorkClock() : FYardstick(YardstickMilliseconds()) { Restart(); }
    void Restart() { FStart = ProcessorMilliseconds(); }
    double Milliseconds() const { return ProcessorMilliseconds() - FStart; }
    // The yardstick in milliseconds: the slower of its measure at the making and one now.
    double Yardstick() const { return std::max({FYardstick, YardstickMilliseconds(), 1e-3}); }
    // Milliseconds measured with this clock, in yardsticks.
    double InYardsticks(double Ms) const { return Ms / Yardstick(); }
    double Yardsticks() const { return InYardsticks(Milliseconds()); }

private:
    double FYardstick = 0;
    double FStart = 0;
};

} // namespace fwktest
