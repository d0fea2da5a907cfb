// Panels: enabled pushed down to the children, the check panel's box, the drop panel's filter, the inner rectangle.
#include "widgets/orvpanel.h"

#include "widgets/buttoncontrols.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

using namespace widgetstest;

// A panel's Enabled() is a state of its own beside Qt's isEnabled(): switching it off disables the
// children and leaves the panel's window enabled. The children cover the cases to reach: a direct
// one, a nested panel with a button, and a label inside an ordinary widget.
TEST(OrvPanel, DisablingReachesEveryChild)
{
    TOrvPanel panel;
    panel.resize(200, 120);
    panel.SetCaption(QStringLiteral("Rahmen"));
    auto* edit = new QLineEdit(QStringLiteral("12"), &panel);
    edit->setGeometry(10, 8, 80, 22);
    auto* inner = new TOrvPanel(&panel);
    inner->setGeometry(10, 76, 180, 38);
    auto* button = new QPushButton(QStringLiteral("Knopf"), inner);
    button->setGeometry(6, 5, 90, 28);
    auto* plain = new QWidget(&panel);
    plain->setGeometry(100, 8, 90, 22);
    auto* label = new QLabel(QStringLiteral("Beschriftung"), plain);
    label->setGeometry(0, 0, 90, 22);
    // Each child in a place of its own, clear of the caption in the middle, so the picture shows all of them.
    EXPECT_FALSE(edit->geometry().intersects(inner->geometry()));
    EXPECT_FALSE(edit->geometry().intersects(plain->geometry()));
    EXPECT_FALSE(plain->geometry().intersects(inner->geometry()));
    // The casts give the braced list a single element type, without which the loop does not
    // compile; plain is a QWidget* already.
    for (const QWidget* child : {static_cast<QWidget*>(edit), static_cast<QWidget*>(inner), plain})
        EXPECT_FALSE(child->geometry().contains(panel.rect().center()));
    int changes = 0;
    panel.OnChange = [&](QObject*) { ++changes; };

    panel.SetEnabled(false);
    EXPECT_FALSE(panel.Enabled());
    EXPECT_TRUE(panel.isEnabled()); // the panel's own window stays enabled
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(inner->Enabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_EQ(changes, 1);
    // Setting the value it already has sends no second OnChange.
    panel.SetEnabled(false);
    EXPECT_EQ(changes, 1);
    SaveWidgetPng(panel, QStringLiteral("widgets_panel_disabled.png"));

    panel.SetEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(label->isEnabled());
}

TEST(OrvPanel, InnerRectOfSomeEdges)
{
    TOrvPanel panel;
    panel.resize(100, 50);
    // Only the left edge has a bevel, so its width of 2 moves the left side from 0 to 2, while the
    // top stays 0 and the right and bottom stay 100 and 50.
    panel.SetBevelEdges(beLeft);
    panel.SetFlat(true);
    panel.SetBevelWidth(2);
    EXPECT_EQ(panel.InnerRect(), Rect(2, 0, 100, 50));
}

// Two conditions decide whether the children are enabled: the panel's own Enabled and the tick.
// The check box itself follows only the first, or an unticked panel could never be ticked again.
TEST(OrvCheckPanel, BoxEnablesTheChildren)
{
    TOrvCheckPanel panel;
    panel.SetCaption(QStringLiteral("Schatten"));
    auto* edit = new QLineEdit(QStringLiteral("3"), &panel);
    edit->setGeometry(12, 40, 80, 22);
    int checked = 0;
    panel.OnChecked = [&](QObject*) { ++checked; };
    // A child added to an unticked panel is disabled from the start, with no further call.
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(panel.CheckBox()->isEnabled());
    EXPECT_FALSE(panel.Enabled());

    panel.CheckBox()->click();
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(panel.CheckBox()->isEnabled());
    EXPECT_TRUE(panel.Enabled());
    EXPECT_EQ(checked, 1);

    // Disabled: box and children off; setting Checked then only changes the tick.
    panel.SetEnabled(false);
    EXPECT_FALSE(panel.CheckBox()->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    // OnChecked stays at 1: a tick changed by code while the panel is disabled is not reported.
    panel.SetChecked(false);
    EXPECT_FALSE(panel.Checked());
    EXPECT_EQ(checked, 1);
    panel.SetChecked(true);
    EXPECT_FALSE(edit->isEnabled());
    // Enabling applies the tick as it stands now, so the edit comes back because the tick was set
    // again while the panel was off.
    panel.SetEnabled(true);
    EXPECT_TRUE(edit->isEnabled());

    panel.SetIndent(12);
    EXPECT_EQ(panel.Indent(), 12);
    EXPECT_EQ(panel.CheckBox()->x(), 12);
    panel.resize(185, 105);
    // The edit lies below the check box and leaves it free to be seen.
    EXPECT_FALSE(edit->geometry().intersects(panel.CheckBox()->geometry()));
    SaveWidgetPng(panel, QStringLiteral("widgets_checkpanel_checked.png"));
}

TEST(DropFilesPanel, ExtensionFilterAndDrop)
{
    TDropFilesPanel panel;
    // Entries are stored in lower case with a leading dot, and empty ones are dropped: "JPG"
    // becomes ".jpg", ".Png" becomes ".png".
    panel.SetAllowedFileExt({QStringLiteral("JPG"), QStringLiteral(".Png"), QString()});
    EXPECT_EQ(panel.AllowedFileExt(), QStringList({".jpg", ".png"}));
    int drops = 0;
    panel.OnDropFiles = [&](QObject*) { ++drops; };

    // Plays a whole drag, entry and drop, with one QMimeData that outlives both events. A failed
    // ASSERT inside leaves only this lambda, not the test.
    const auto drop = [&](const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls.append(QUrl::fromLocalFile(f));
        data.setUrls(urls);
        // Qt routes a drop only to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&panel, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&panel, &event);
    };
    // The filter ignores case, so A.JPG passes as ".jpg" and keeps its spelling in the list, while
    // b.txt is left out. The handler is called once for the drop, not once for each file.
    drop({QStringLiteral("/tmp/A.JPG"), QStringLiteral("/tmp/b.txt")});
    EXPECT_EQ(panel.DropedFiles(), QStringList({"/tmp/A.JPG"}));
    EXPECT_EQ(drops, 1);
    // The drag's entry is accepted even with no allowed file in it; the filter acts at the drop,
    // and when nothing passes the handler is not called.
    drop({QStringLiteral("/tmp/b.txt")});
    EXPECT_EQ(drops, 1);
}
