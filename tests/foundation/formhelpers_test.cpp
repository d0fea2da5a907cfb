// Tests of form placement and check-box groups.
#include "foundation/formhelpers.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Checks where PositionForm puts a form and which check box KeepOneCheckBoxChecked locks.
// SetMainForm sets state that outlives a single test, so the first test clears it before the
// screen case and again at its end, when the local main form goes away.
TEST(FormHelpers, PositionFormFallsBackToTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget form;
    form.resize(200, 100);
    SetMainForm(nullptr);
    PositionForm(&form, poAppCenter); // no main form: centred on the screen
    EXPECT_EQ(form.pos(), QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2));

    QWidget mainForm;
    mainForm.setGeometry(10, 20, 600, 400);
    SetMainForm(&mainForm);
    PositionForm(&form, poParentCenter); // no owner: over the main form
    const QRect frame = mainForm.frameGeometry();
    EXPECT_EQ(form.pos(), QPoint(frame.x() + (frame.width() - 200) / 2, frame.y() + (frame.height() - 100) / 2));

    const QPoint before = form.pos();
    PositionForm(&form, poDefault);
    EXPECT_EQ(form.pos(), before);
    SetMainForm(nullptr);
}

TEST(FormHelpers, KeepOneCheckBoxChecked)
{
    // With b as the only checked box the call disables it, so the user can't clear the last one;
    // with c checked too, the next call enables b again.
    QCheckBox a, b, c;
    b.setChecked(true);
    KeepOneCheckBoxChecked({&a, &b, &c});
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_TRUE(c.isEnabled());
    c.setChecked(true);
    KeepOneCheckBoxChecked({&a, &b, &c});
    EXPECT_TRUE(b.isEnabled());
}

} // namespace
