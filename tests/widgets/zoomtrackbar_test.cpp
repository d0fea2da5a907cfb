// Zoom track bar: slider layout, the position written by code and by the user, the tick labels and their look.
#include "widgets/zoomtrackbar.h"

#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QMouseEvent>
#include <QStyleOptionSlider>

using namespace widgetstest;

namespace {

struct TScrollCall {
    TScrollCode Code;
    int Pos;
};

// The columns (horizontal) or rows (vertical) of Rect in Image that hold a pixel close to Color.
std::vector<int> InkLines(const QImage& Image, const QRect& Rect, const QColor& Color, bool Columns, int Tolerance = 60)
{
    std::vector<int> lines;
    const QRect r = Rect.intersected(Image.rect());
    const int outerFrom = Columns ? r.left() : r.top();
    const int outerTo = Columns ? r.right() : r.bottom();
    for (int o = outerFrom; o <= outerTo; ++o) {
        const int innerFrom = Columns ? r.top() : r.left();
        const int innerTo = Columns ? r.bottom() : r.right();
        for (int i = innerFrom; i <= innerTo; ++i) {
            const QColor c = Image.pixelColor(Columns ? o : i, Columns ? i : o);
            if (std::abs(c.red() - Color.red()) + std::abs(c.green() - Color.green())
                    + std::abs(c.blue() - Color.blue())
                < Tolerance) {
                lines.push_back(o);
                break;
            }
        }
    }
    return lines;
}

QStringList ShownLabels(const TZoomTrackBar& Bar, int Steps)
{
    QStringList texts;
    for (int step = 0; step < Steps; ++step) {
        QString text;
        int pos = 0;
        texts.append(Bar.StepLabel(step, text, pos) ? text : QStringLiteral("-"));
    }
    return texts;
}

} // namespace

TEST(ZoomTrackBar, NewBarShowsNumbersBelowTheSlider)
{
    TZoomTrackBar bar;
    bar.resize(240, 50);
    EXPECT_EQ(bar.TrackBar()->geometry().height(), 27);
    EXPECT_EQ(bar.TrackBar()->parentWidget(), &bar);
    EXPECT_EQ(bar.LineSize(), 10);
    EXPECT_EQ(bar.PageSize(), 20);
    EXPECT_EQ(bar.Frequency(), 20);
    EXPECT_EQ(ShownLabels(bar, 7), QStringList({"0", "20", "40", "60", "80", "100", "-"}));

    // Each label sits at its value along the slider, from left to right.
    int last = -1;
    for (int step = 0; step < 6; ++step) {
        QString text;
        int pos = 0;
        ASSERT_TRUE(bar.StepLabel(step, text, pos));
        EXPECT_GT(pos, last) << step;
        last = pos;
    }

    // The labels' ink lies below the slider.
    const QImage picture = Picture(bar);
    const QColor ink = bar.palette().color(QPalette::WindowText);
    const std::vector<int> rows = InkLines(picture, QRect(0, 27, 240, 23), ink, false);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 27);
    fwktest::savePng(picture, QStringLiteral("widgets_zoombar_default.png"));
}

TEST(ZoomTrackBar, SliderSideAndSizeByOrientationAndTickMarks)
{
    struct TCase {
        TTrackBarOrientation Orientation;
        TTickMark Marks;
        QRect Expected; // in a 200 × 100 bar without bevel
    };
    const TCase cases[] = {
        {trHorizontal, tmBottomRight, QRect(0, 0, 200, 27)}, {trHorizontal, tmTopLeft, QRect(0, 70, 200, 30)},
        {trHorizontal, tmBoth, QRect(0, 0, 200, 35)},        {trVertical, tmBottomRight, QRect(0, 0, 29, 100)},
        {trVertical, tmTopLeft, QRect(168, 0, 32, 100)},     {trVertical, tmBoth, QRect(0, 0, 35, 100)}};
    for (const TCase& c : cases) {
        TZoomTrackBar bar;
        bar.SetBevelOuter(bvNone);
        bar.resize(200, 100);
        bar.SetOrientation(c.Orientation);
        bar.SetTickMarks(c.Marks);
        EXPECT_EQ(bar.TrackBar()->geometry(), c.Expected) << c.Orientation << " " << c.Marks;
    }

    // Vertical: Min on top.
    TZoomTrackBar bar;
    bar.resize(60, 200);
    bar.SetOrientation(trVertical);
    QString text;
    int top = 0;
    int bottom = 0;
    ASSERT_TRUE(bar.StepLabel(0, text, top));
    EXPECT_EQ(text, QStringLiteral("0"));
    ASSERT_TRUE(bar.StepLabel(5, text, bottom));
    EXPECT_LT(top, bottom);
    const QImage vertical = Picture(bar);
    fwktest::savePng(vertical, QStringLiteral("widgets_zoombar_vertical.png"));
    // The ticks end a clear gap before the labels begin, so no label reads with a dash in front. Ticks are told
    // from the window by a plain step in grey: the style draws its first slider of a size in another shade than
    // the ones after it (its pixmap cache), so no shade of its own may decide.
    const QRect slider = bar.TrackBar()->geometry();
    int tickRight = -1, labelLeft = vertical.width();
    for (int y = slider.top(); y <= slider.bottom(); ++y)
        for (int x = slider.left(); x < vertical.width(); ++x)
            if (qGray(vertical.pixel(x, y)) < 200) {
                if (x <= slider.right())
                    tickRight = std::max(tickRight, x);
                else
                    labelLeft = std::min(labelLeft, x);
            }
    ASSERT_GE(tickRight, 0);
    ASSERT_LT(labelLeft, vertical.width());
    EXPECT_GE(labelLeft - tickRight - 1, 2);

    // A range turned upside down is refused.
    bar.SetMin(200);
    EXPECT_EQ(bar.Min(), 0);
    bar.SetMax(-5);
    EXPECT_EQ(bar.Max(), 100);
}

TEST(ZoomTrackBar, PositionSetByCodeIsAnnouncedAndMayBeCorrected)
{
    TZoomTrackBar bar;
    std::vector<TScrollCall> calls;
    int correction = -1;
    bar.OnScroll = [&](QObject* sender, TScrollCode code, int& pos) {
        EXPECT_EQ(sender, &bar);
        calls.push_back({code, pos});
        if (correction >= 0)
            pos = correction;
    };
    bar.SetPosition(0);
    EXPECT_TRUE(calls.empty());

    bar.SetPosition(150);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Code, scEndScroll);
    EXPECT_EQ(calls[0].Pos, 100);
    EXPECT_EQ(bar.Position(), 100);

    correction = 50;
    bar.SetPosition(-20);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Pos, 0);
    EXPECT_EQ(bar.Position(), 50);
}

TEST(ZoomTrackBar, DragAndKeysReportTheSlidersPosition)
{
    TTestForm form;
    auto* bar = new TZoomTrackBar(&form);
    bar->setGeometry(10, 10, 260, 50);
    bar->show();
    std::vector<TScrollCall> calls;
    bool meddle = true;
    bar->OnScroll = [&](QObject*, TScrollCode code, int& pos) {
        calls.push_back({code, pos});
        if (meddle)
            pos = 77; // not applied to what the user did
    };

    TTrackBar* slider = bar->TrackBar();
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    const QPoint handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(slider, &event);
    };
    send(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    send(QEvent::MouseMove, handle + QPoint(40, 0), Qt::LeftButton);
    send(QEvent::MouseMove, handle + QPoint(80, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, handle + QPoint(80, 0), Qt::NoButton);

    ASSERT_GE(calls.size(), 3u);
    for (size_t i = 0; i + 1 < calls.size(); ++i)
        EXPECT_EQ(calls[i].Code, scTrack) << i;
    EXPECT_EQ(calls.back().Code, scEndScroll);
    EXPECT_GT(calls.back().Pos, 0);
    EXPECT_EQ(calls.back().Pos, bar->Position());
    EXPECT_NE(bar->Position(), 77);

    // Keys: a line step, then the end of the stroke.
    meddle = false;
    bar->SetPosition(40);
    calls.clear();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Code, scLineDown);
    EXPECT_EQ(calls[0].Pos, 50);
    EXPECT_EQ(calls[1].Code, scEndScroll);
    EXPECT_EQ(bar->Position(), 50);
}

TEST(ZoomTrackBar, ZoomLabelsAndEdgeLabelsInside)
{
    TZoomTrackBar bar;
    bar.resize(240, 50);
    bar.SetMin(100);
    bar.SetMax(400);
    bar.SetFrequency(50);
    bar.SetLabels({"100", "", "200", "", "300", "", "400"});
    EXPECT_EQ(ShownLabels(bar, 8), QStringList({"100", "-", "200", "-", "300", "-", "400", "-"}));
    fwktest::savePng(Picture(bar), QStringLiteral("widgets_zoombar_zoom.png"));

    // Long texts at both ends would be cut when centred on their tick: they are pulled inside the border.
    bar.SetLabels({"Minimalwert", "", "", "", "", "", "Maximalwert"});
    const QImage picture = Picture(bar);
    const QColor ink = bar.palette().color(QPalette::WindowText);
    const std::vector<int> columns = InkLines(picture, QRect(0, 27, 240, 23), ink, true);
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(columns.front(), 2);
    EXPECT_LE(columns.front(), 5);
    EXPECT_LE(columns.back(), 240 - 3);
    EXPECT_GE(columns.back(), 240 - 7);
    fwktest::savePng(picture, QStringLiteral("widgets_zoombar_edge_labels.png"));
}

TEST(ZoomTrackBar, DisabledLabelsAreEmbossed)
{
    TZoomTrackBar bar;
    bar.resize(240, 50);
    const QRect labels(2, 27, 236, 20); // inside the bevel
    const QColor ink = bar.palette().color(QPalette::WindowText);
    const QColor light = bar.palette().color(QPalette::Light);
    const QColor dark = bar.palette().color(QPalette::Dark);
    ASSERT_FALSE(InkLines(Picture(bar), labels, ink, false).empty());

    bar.SetEnabled(false);
    EXPECT_FALSE(bar.TrackBar()->isEnabled());
    const QImage picture = Picture(bar);
    EXPECT_TRUE(InkLines(picture, labels, ink, false).empty());
    // Tight: the light colour is close to the face colour around it.
    const std::vector<int> lightRows = InkLines(picture, labels, light, false, 12);
    const std::vector<int> darkRows = InkLines(picture, labels, dark, false, 12);
    ASSERT_FALSE(lightRows.empty());
    ASSERT_FALSE(darkRows.empty());
    // The light copy lies one pixel lower.
    EXPECT_EQ(lightRows.back(), darkRows.back() + 1);
    fwktest::savePng(picture, QStringLiteral("widgets_zoombar_disabled.png"));

    bar.SetEnabled(true);
    EXPECT_TRUE(bar.TrackBar()->isEnabled());
}

TEST(ZoomTrackBar, TopLeftTicksPutTheLabelsAbove)
{
    TZoomTrackBar bar;
    bar.SetBevelOuter(bvNone);
    bar.resize(240, 50);
    bar.SetTickMarks(tmTopLeft);
    const QRect slider = bar.TrackBar()->geometry();
    EXPECT_EQ(slider.bottom(), 49);
    const QImage picture = Picture(bar);
    const std::vector<int> rows =
        InkLines(picture, QRect(0, 0, 240, slider.top()), bar.palette().color(QPalette::WindowText), false);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.back(), slider.top());
    fwktest::savePng(picture, QStringLiteral("widgets_zoombar_top_labels.png"));
}
