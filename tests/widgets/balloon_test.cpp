// Tests of the balloon form of the message dialog: where it opens, where its stem points, its shape and mask.
#include "widgets/extdialog.h"

#include "widgets/imgbutton.h"
#include "widgets_support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

TEST(Balloon, StemPositionAndSide)
{
    const QRect control(200, 40, 100, 30);
    EXPECT_EQ(BalloonStemX(control, -10), 290);
    EXPECT_EQ(BalloonStemX(control, 0), 250);
    EXPECT_EQ(BalloonStemX(control, 15), 215);

    struct TCase {
        int StemX;
        int Side;
    };
    // The left and right 40 percent of a 200-pixel body (80 pixels) lean the stem against that wall.
    const TCase cases[] = {{10, -1}, {79, -1}, {80, 0}, {100, 0}, {120, 0}, {121, 1}, {190, 1}};
    for (const TCase& c : cases) {
        EXPECT_EQ(BalloonShape(QSize(200, 100), c.StemX, false).StemSide, c.Side) << c.StemX;
        EXPECT_EQ(BalloonShape(QSize(200, 100), c.StemX, true).StemSide, c.Side) << c.StemX;
    }
    const TBalloonShape below = BalloonShape(QSize(200, 100), 100, false);
    EXPECT_EQ(below.Body, QRect(0, 10, 200, 90));
    EXPECT_EQ(below.Stem, QPolygon({QPoint(100, 0), QPoint(105, 10), QPoint(95, 10)}));
    const TBalloonShape above = BalloonShape(QSize(200, 100), 30, true);
    EXPECT_EQ(above.Body, QRect(0, 0, 200, 90));
    EXPECT_EQ(above.Stem, QPolygon({QPoint(35, 90), QPoint(25, 100), QPoint(25, 90)}));
}

// A form with one control, placed so that the control is near the top or near the bottom of the work area.
struct TBalloonHost {
    explicit TBalloonHost(bool nearBottom)
    {
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        form.setGeometry(work.x() + 50, nearBottom ? work.bottom() + 1 - 120 : work.y() + 20, 500, 100);
        control = new QWidget(&form);
        control->setGeometry(200, 40, 100, 30);
        form.show();
    }
    QWidget form;
    QWidget* control;
};

TEST(Balloon, OpensBelowOrAboveItsControl)
{
    TExtDialog dialog;
    dialog.SetDialogType(mtInformation);
    dialog.SetTitle(QStringLiteral("Hinweis"));
    dialog.SetInfo({QStringLiteral("Bitte wählen Sie zuerst ein Objekt aus.")});

    TBalloonHost top(false);
    dialog.PrepareBalloon(dialog.JoinedInfo(), top.control, -10);
    ASSERT_TRUE(dialog.ShowingBalloon());
    EXPECT_FALSE(dialog.PopAbove());
    const QPoint tip = top.form.mapToGlobal(QPoint(290, 40 + 30 + 4));
    EXPECT_EQ(dialog.StemPos().x() + dialog.DlgForm()->x(), tip.x());
    EXPECT_EQ(dialog.DlgForm()->y(), tip.y());
    const int textTopBelow = dialog.Layout().InfoRect.Top;
    const int buttonTopBelow = dialog.DlgForm()->findChild<TImgButton*>()->y();
    const int symbolTopBelow = dialog.DlgForm()->findChild<QWidget*>(QStringLiteral("PaintBox"))->y();
    // The title is drawn inside: the text starts below it.
    EXPECT_GE(textTopBelow, QFontMetrics(dialog.Font()).height() + 15 + 10);
    EXPECT_FALSE(dialog.DlgForm()->mask().isEmpty());
    dialog.DlgForm()->show();
    EXPECT_TRUE(widgetstest::SaveWidgetPng(*dialog.DlgForm(), QStringLiteral("widgets_balloon_below.png")));
    const QImage below = widgetstest::Picture(*dialog.DlgForm());
    dialog.Finish(0);

    TBalloonHost bottom(true);
    dialog.PrepareBalloon(dialog.JoinedInfo(), bottom.control, -10);
    EXPECT_TRUE(dialog.PopAbove());
    const QPoint aboveTip = bottom.form.mapToGlobal(QPoint(290, 40 - 4));
    EXPECT_EQ(dialog.DlgForm()->y() + dialog.DlgForm()->height(), aboveTip.y());
    EXPECT_EQ(dialog.StemPos().x() + dialog.DlgForm()->x(), aboveTip.x());
    EXPECT_EQ(dialog.Layout().InfoRect.Top, textTopBelow - 11);
    EXPECT_EQ(dialog.DlgForm()->findChild<TImgButton*>()->y(), buttonTopBelow - 11);
    EXPECT_EQ(dialog.DlgForm()->findChild<QWidget*>(QStringLiteral("PaintBox"))->y(), symbolTopBelow - 11);
    // The window is masked to the balloon: its corners outside the stem are not part of it.
    const QRegion mask = dialog.DlgForm()->mask();
    const int h = dialog.DlgForm()->height();
    EXPECT_FALSE(mask.contains(QPoint(1, h - 2)));
    EXPECT_TRUE(mask.contains(QPoint(dialog.StemPos().x(), h - 8)));
    EXPECT_TRUE(mask.contains(QPoint(20, 20)));
    dialog.DlgForm()->show();
    EXPECT_TRUE(widgetstest::SaveWidgetPng(*dialog.DlgForm(), QStringLiteral("widgets_balloon_above.png")));
    dialog.Finish(0);

    // The body's gradient runs from white at the top to a light blue-grey at the bottom, framed in grey.
    const QColor topColor = below.pixelColor(below.width() / 2, 12);
    EXPECT_GE(topColor.lightness(), 245);
    const QColor bottomColor = below.pixelColor(below.width() / 2, below.height() - 3);
    EXPECT_NEAR(bottomColor.red(), 227, 6);
    EXPECT_NEAR(bottomColor.blue(), 239, 6);
    EXPECT_NEAR(below.pixelColor(below.width() / 2, below.height() - 1).red(), 118, 12);
}

} // namespace
