// Benchmark of the colour chooser's "Farbkreis" page: one drag step on a 300 × 300 colour circle, which rebuilds the
// finished circle picture and the six slider bars and refreshes the number inputs and previews.
#include "bench/bench_timing.h"
#include "widgets/colorctrls.h"
#include "widgets/colordlg.h"
#include "widgets/pagecontrols.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int StepsPerRun = 20;

// Sends a mouse event to the circle's surface as the window system would.
void Send(QWidget* target, QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 9);

    TDlgColors form;
    form.ShowZusatz(TDlgColors::zDeckung);
    form.Prepare(0x0000FF, 255);
    form.ShowPage(form.TSFarbkreis);
    form.show();
    // Painting happens only once the window is exposed.
    for (int i = 0; i < 100 && !(form.windowHandle() && form.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    TColorCircle* circle = form.ColorCircle1;
    QWidget* surface = circle->PaintBox();
    const TGPPointF c = circle->Center();
    const double ring = circle->InnenRadius() + 7.5;
    std::printf("colour circle %d x %d (surface %d x %d), %d drag steps per run, median of %d runs after a warm-up\n",
                circle->width(), circle->height(), surface->width(), surface->height(), StepsPerRun, repeats);

    // A press on the ring, then steps round it: every step is a new hue.
    int step = 0;
    const auto pointAt = [&](int k) {
        const double a = (k % 360) * 3.14159265358979 / 180;
        return QPointF(c.X + ring * std::cos(a), c.Y - ring * std::sin(a));
    };
    Send(surface, QEvent::MouseButtonPress, pointAt(0), Qt::LeftButton);
    bool rebuilt = true;
    const benchtiming::TTiming timing = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            for (int i = 0; i < StepsPerRun; ++i) {
                step += 7;
                Send(surface, QEvent::MouseMove, pointAt(step), Qt::LeftButton);
                rebuilt = rebuilt && circle->HasFinishedImage();
                for (const TColorSlider* slider : form.Sliders)
                    rebuilt = rebuilt && slider->HasFinishedImage();
            }
        });
    Send(surface, QEvent::MouseButtonRelease, pointAt(step), Qt::NoButton);
    if (!rebuilt) {
        std::fprintf(stderr, "Die Bilder wurden nicht neu gezeichnet.\n");
        return 1;
    }
    std::printf("drag step on \"Farbkreis\": %.2f ms CPU, %.2f ms wall per step (target under 8 ms)\n",
                timing.cpu / StepsPerRun, timing.wall / StepsPerRun);
    return 0;
}
