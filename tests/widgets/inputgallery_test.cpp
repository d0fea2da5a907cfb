// Pictures of the input controls side by side, enabled, focused and disabled; each one must look different disabled.
#include "widgets/listupdown.h"
#include "widgets/myupdown.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"
#include "widgets/numupdown.h"
#include "widgets/orvpanel.h"
#include "widgets/updownfloat.h"
#include "widgets/updownint.h"

#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using namespace widgetstest;

// Puts the input controls on one host widget, paints it enabled, with one control focused, and
// disabled, and compares the first picture with the last control by control. Each control gets its
// value and then goes through place(), which positions it and remembers it with its name for the
// final loop. The controls are direct children of the host, so their geometry is also their
// rectangle in the pictures.
TEST(InputControls, PicturesOfTheirStates)
{
    // Declared first, so the German separators hold while the controls are created and painted,
    // and go last.
    TGermanLocale german;
    TTestForm form;
    form.resize(420, 200);
    // Ends at y 170, above the form's own button at 200, so painting and disabling the host touch
    // only the controls under test.
    auto* host = new QWidget(&form);
    host->setGeometry(0, 0, 420, 170);
    std::vector<std::pair<const char*, QWidget*>> controls;
    // Without w and h a control keeps its own size; h counts only when w is positive.
    const auto place = [&](const char* name, QWidget* control, int x, int y, int w = -1, int h = -1) {
        control->move(x, y);
        if (w > 0)
            control->resize(w, h);
        controls.emplace_back(name, control);
    };

    auto* intInput = new TIntInput(host);
    intInput->SetValue(40);
    place("TIntInput", intInput, 10, 10);
    auto* floatInput = new TFloatInput(host);
    floatInput->SetMax(10);
    floatInput->SetValue(7.5);
    place("TFloatInput", floatInput, 90, 10);
    auto* numEdit = new TNumEdit(host);
    numEdit->SetMaxValue(100000);
    numEdit->SetValue(12345);
    place("TNumEdit", numEdit, 170, 10, 80, 22);
    auto* floatEdit = new TFloatEdit(host);
    floatEdit->SetValue(3.25);
    place("TFloatEdit", floatEdit, 260, 10, 80, 22);

    auto* intEdit = new QLineEdit(host);
    // The edit gets its place before it is bound, because binding puts the spinner beside it and
    // intSpinner->x() is read from that below.
    intEdit->setGeometry(10, 50, 50, 22);
    auto* intSpinner = new TUpDownInt(host);
    intSpinner->SetAssociate(intEdit);
    intSpinner->SetMax(50);
    intSpinner->SetPosition(12);
    // Binding moves the spinner beside the edit only sideways.
    place("TUpDownInt", intSpinner, intSpinner->x(), 50, 13, 22);
    auto* floatEditOfSpinner = new QLineEdit(host);
    floatEditOfSpinner->setGeometry(90, 50, 50, 22);
    auto* floatSpinner = new TUpDownFloat(host);
    floatSpinner->SetAssociate(floatEditOfSpinner);
    place("TUpDownFloat", floatSpinner, floatSpinner->x(), 50, 13, 22);
    auto* upDown = new TMyUpDown(host);
    place("TMyUpDown", upDown, 170, 50, 16, 22);
    auto* numUpDown = new TNumUpDown(host);
    numUpDown->SetMax(100000);
    numUpDown->SetValue(2500);
    place("TNumUpDown", numUpDown, 200, 50, 80, 22);
    auto* list = new TListUpDown(host);
    list->SetItems({QStringLiteral("klein"), QStringLiteral("mittel"), QStringLiteral("groß")});
    list->SetText(QStringLiteral("mittel"));
    place("TListUpDown", list, 290, 50, 90, 22);

    auto* group = new TOrvGroupBox(host);
    group->setTitle(QStringLiteral("Abstände"));
    new QLineEdit(QStringLiteral("12"), group);
    group->findChild<QLineEdit*>()->setGeometry(10, 22, 60, 22);
    place("TOrvGroupBox", group, 10, 90, 180, 60);
    auto* checkPanel = new TOrvCheckPanel(host);
    checkPanel->SetCaption(QStringLiteral("Schatten"));
    checkPanel->SetChecked(true);
    (new QLineEdit(QStringLiteral("3"), checkPanel))->setGeometry(10, 26, 60, 22);
    place("TOrvCheckPanel", checkPanel, 200, 90, 180, 60);

    // The form was already visible when the host was added, and Qt keeps such a late child hidden
    // until it is shown.
    host->show();
    const QImage enabled = Picture(*host);
    fwktest::savePng(enabled, QStringLiteral("widgets_inputs_enabled.png"));

    numUpDown->setFocus();
    fwktest::savePng(Picture(*host), QStringLiteral("widgets_inputs_focused.png"));

    // Qt passes the disabled state on to the children, so one call covers them all.
    host->setEnabled(false);
    const QImage disabled = Picture(*host);
    fwktest::savePng(disabled, QStringLiteral("widgets_inputs_disabled.png"));
    for (const auto& [name, control] : controls) {
        const QRect r = control->geometry();
        EXPECT_NE(enabled.copy(r), disabled.copy(r)) << name;
    }
    // The number edits and the list spinner grey their field as a plain edit does.
    const QPoint inField(3, 3);
    // For the edit at (10, 50) this reads pixel (13, 53).
    const QRgb plainField = disabled.pixel(intEdit->geometry().topLeft() + inField);
    // Makes sure the plain edit really changes; otherwise the three comparisons below could hold
    // with nothing greyed.
    EXPECT_NE(plainField, enabled.pixel(intEdit->geometry().topLeft() + inField));
    EXPECT_EQ(disabled.pixel(numEdit->geometry().topLeft() + inField), plainField);
    EXPECT_EQ(disabled.pixel(floatEdit->geometry().topLeft() + inField), plainField);
    EXPECT_EQ(disabled.pixel(list->geometry().topLeft() + inField), plainField);
}
