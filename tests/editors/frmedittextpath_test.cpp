// Text-path tool window with the main window simulated on a graphic-text field: path types, the Shift and Ctrl
// modes, points added through the host, and keeping or discarding the edited path.
#include "tests/editors/graphicfonteditor_support.h"
#include "tests/fields/grafiktext_fixtures.h"

#include "drawing/mygraphics.h"
#include "editors/frmedittextpath.h"
#include "foundation/zentral.h"
#include "texteffects/textinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace grafiktexttest;

namespace {

// The main window as far as the tool window sees it: it counts what it is asked to do.
struct THostSim : TEditTextPathHost {
    // A real widget, because the tool window needs it as parent and for turning its points into
    // screen positions.
    QWidget main;
    int invalidated = 0;
    int cursorUpdates = 0;
    // The info last handed over for display in the panel. Null means that the host was never
    // asked, which the discard test relies on.
    TTextInfo* formatted = nullptr;
    QWidget* MainForm() const override { return const_cast<QWidget*>(&main); }
    QPoint ClientToScreen(QPoint p) const override { return main.mapToGlobal(p); }
    void InvalidatePreview() override { ++invalidated; }
    void UpdatePathCursor() override { ++cursorUpdates; }
    void UpdateTextFormatierung(TTextInfo* info) override { formatted = info; }
};

// Takes the place of the layout window: it draws the field, passes clicks to it with the modes of
// the tool window, and reports back when a point was edited. Field, tool window and host thus work
// together as in the program.
struct TextPathWindow : GrafikTextTest {
    THostSim host;
    std::unique_ptr<TFrmEditTextPath> win;
    // At the drawing scale of 0.4 the 480 by 280 pixels cover 1200 by 700 page units.
    QImage frame{480, 280, QImage::Format_ARGB32_Premultiplied};

    void SetUp() override
    {
        GrafikTextTest::SetUp();
        // The tool window reaches its host through this global setting, so it is made before the
        // window is created.
        SetEditTextPathHost(&host);
        host.main.setGeometry(40, 30, 900, 600);
        host.main.show();
        win = std::make_unique<TFrmEditTextPath>(&host.main);
        // A global flag that other tests may have left set. The checks on keeping and discarding
        // need it to start as false.
        LayoutModified = false;
        make(QStringLiteral("WELLE"));
        // The first drawing has to come before any click, since it sets the rectangle in which
        // mouse positions are understood.
        draw();
    }
    void TearDown() override
    {
        // The window goes first, while the host is still registered and its parent widget still
        // exists.
        win.reset();
        SetEditTextPathHost(nullptr);
        LayoutModified = false;
        GrafikTextTest::TearDown();
    }
    // The layout window's drawing in path-edit mode; it sets the rectangle the mouse works in.
    void draw()
    {
        frame.fill(Qt::white);
        TMyGraphics g(&frame, false, true);
        g.ScaleTransform(0.4f, 0.4f);
        feld->DrawEditTextPath(g, 1, true);
    }
    // A click of the host on the page with the window's modes.
    bool click(const TGPPointF& p)
    {
        // The mouse moves to the point before it is pressed, as it would in the layout window, and
        // both calls get the same modes.
        feld->EditTextPathMouseMove(p, win->AddMode(), win->DelMode());
        if (!feld->EditTextPathMouseDown(p, win->AddMode(), win->DelMode()))
            return false;
        // Reached only if the field took the click. This call lets the window renew the number of
        // points in its caption and release the mode button. Drawing again then brings the picture
        // in line with the changed path.
        win->PointEdited();
        draw();
        return true;
    }
    void open()
    {
        win->ShowForm(feld->TextInfo());
        win->activateWindow();
        // The keys for the modes need the focus in the window.
        win->setFocus();
        QApplication::processEvents();
    }
    // Looks the type up by its stored value, since the order of the entries is up to the window.
    // The result is -1 for a type not offered, the same index the box has when nothing is chosen.
    int indexOf(TTextPfadTyp kind) const
    {
        for (int i = 0; i < win->CBTextPfadTyp->count(); ++i)
            if (win->CBTextPfadTyp->Values(i) == int(kind))
                return i;
        return -1;
    }
};

} // namespace

// The anchor-point modes belong to the free curve. With tptBezier4 chosen both buttons are
// disabled, and returning to the curve enables them again.
TEST_F(TextPathWindow, OffersTheEditablePathTypesAndBezierTypesDisableTheModes)
{
    open();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Verlauf des geschwungenen Textes bearbeiten:"));
    EXPECT_TRUE(win->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(win->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(win->parentWidget(), &host.main);
    ASSERT_EQ(win->CBTextPfadTyp->count(), 5);
    EXPECT_EQ(win->CBTextPfadTyp->itemText(0), QStringLiteral("Eine Kurve mit 4 Verlaufspunkten"));
    EXPECT_EQ(win->CBTextPfadTyp->currentIndex(), indexOf(tptKurve));
    EXPECT_TRUE(win->PnAnkerpunkte->Enabled());
    EXPECT_TRUE(win->BtnPointAdd->isEnabled());
    EXPECT_EQ(host.invalidated, 0) << "loading the controls changes nothing";

    win->CBTextPfadTyp->setCurrentIndex(indexOf(tptBezier4));
    EXPECT_EQ(feld->TextInfo()->TextPfadTyp(), tptBezier4);
    EXPECT_FALSE(win->BtnPointAdd->isEnabled());
    EXPECT_FALSE(win->BtnPointDel->isEnabled());
    EXPECT_EQ(host.invalidated, 1);
    win->CBTextPfadTyp->setCurrentIndex(indexOf(tptKurve));
    EXPECT_TRUE(win->BtnPointAdd->isEnabled());
    EXPECT_TRUE(win->BtnPointDel->isEnabled());

    QTest::mouseClick(win->CBRotateChars, Qt::LeftButton);
    EXPECT_TRUE(feld->TextInfo()->RotateChars());
    // Three changes, three redraws: to tptBezier4, back to the curve, and the rotation of the
    // characters.
    EXPECT_EQ(host.invalidated, 3);
}

TEST_F(TextPathWindow, ShiftAndCtrlPushTheModesAndTheirReleaseLetsThemUp)
{
    open();
    QTest::keyPress(win.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(win->DelMode());
    EXPECT_FALSE(win->AddMode());
    // Ctrl is still held here, so the later key wins: Shift turns adding on and deleting off.
    QTest::keyPress(win.get(), Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(win->AddMode());
    EXPECT_FALSE(win->DelMode()) << "pushing one mode releases the other";
    QTest::keyRelease(win.get(), Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_FALSE(win->AddMode());
    QTest::keyRelease(win.get(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(win->DelMode());

    // Also while a control of the window has the focus.
    win->CBTextPfadTyp->setFocus();
    // The key goes to the combo box and not to the window, which still has to notice it.
    QTest::keyPress(win->CBTextPfadTyp, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(win->AddMode());
    QTest::keyRelease(win->CBTextPfadTyp, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(win->AddMode());
    // Six key events were sent, and each of them changed a mode. Switching from one mode to the
    // other may report twice, so this is a lower limit.
    EXPECT_GE(host.cursorUpdates, 6) << "every change of mode lets the host update the cursor";
}

TEST_F(TextPathWindow, ASecondClickReleasesAButtonAndPushingOneReleasesTheOther)
{
    open();
    QTest::mouseClick(win->BtnPointAdd, Qt::LeftButton);
    EXPECT_TRUE(win->AddMode());
    QTest::mouseClick(win->BtnPointAdd, Qt::LeftButton);
    EXPECT_FALSE(win->AddMode());
    // Adding is switched on once more, so that the click on the delete button has something to
    // release.
    QTest::mouseClick(win->BtnPointAdd, Qt::LeftButton);
    QTest::mouseClick(win->BtnPointDel, Qt::LeftButton);
    EXPECT_TRUE(win->DelMode());
    EXPECT_FALSE(win->AddMode());
    QTest::mouseClick(win->BtnPointDel, Qt::LeftButton);
    EXPECT_FALSE(win->DelMode());
}

TEST_F(TextPathWindow, AddingAPointShowsOneMoreInTheCaptionAndEndsTheAddMode)
{
    open();
    QTest::mouseClick(win->BtnPointAdd, Qt::LeftButton);
    // The curve starts with 4 points, and a click on it in add mode inserts a fifth. The mode
    // lasts for one point only, so another one needs another push of the button.
    ASSERT_TRUE(click(onCurve()));
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 5u);
    EXPECT_EQ(win->CBTextPfadTyp->itemText(0), QStringLiteral("Eine Kurve mit 5 Verlaufspunkten"));
    EXPECT_FALSE(win->AddMode());

    // Deleting an inner point with the delete mode.
    QTest::mouseClick(win->BtnPointDel, Qt::LeftButton);
    ASSERT_TRUE(click(at(0.33f, 0.2f)));
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 4u);
    EXPECT_FALSE(win->DelMode());
    EXPECT_EQ(win->CBTextPfadTyp->itemText(0), QStringLiteral("Eine Kurve mit 4 Verlaufspunkten"));
    win->show();
    QApplication::processEvents();
    gfeditortest::savePng(*win, QStringLiteral("textpath_window.png"));
}

// "Verwerfen", and closing the window through the window manager, which the host must learn of as well: otherwise
// the main window stays in the path-edit mode with its menu off.
TEST_F(TextPathWindow, VerwerfenOrClosingTheWindowRestoresTypeRotationAndEveryPoint)
{
    // A copy of the points taken before the window opens. Comparing with it finds moved points as
    // well as added ones.
    const TTextPointList before = feld->TextInfo()->CurvePts();
    // Both ways out run through the same edits and the same checks. The second pass opens the
    // window on what the first one restored.
    const std::pair<const char*, std::function<void()>> discards[] = {
        {"Verwerfen", [this] { QTest::mouseClick(win->BtnVerwerfen, Qt::LeftButton); }},
        {"window closed", [this] { win->close(); }},
    };
    for (const auto& [name, discard] : discards) {
        SCOPED_TRACE(name);
        open();
        // Created anew in each pass, so the count of one below stands for this closing alone.
        QSignalSpy hidden(win.get(), &TFrmEditTextPath::OnHide);
        QTest::mouseClick(win->BtnPointAdd, Qt::LeftButton);
        ASSERT_TRUE(click(onCurve()));
        // The move without a mode picks the point under the mouse, and the next call drags it.
        // Together with the added point, the rotation and the type, everything the window can
        // change has been changed.
        feld->EditTextPathMouseMove(at(0.66f, 0.8f), false, false);
        feld->EditTextPathPointMove(at(0.7f, 0.9f));
        QTest::mouseClick(win->CBRotateChars, Qt::LeftButton);
        win->CBTextPfadTyp->setCurrentIndex(indexOf(tptBezier7));
        // Makes sure the edits took effect, otherwise the restored values would prove nothing.
        ASSERT_NE(feld->TextInfo()->CurvePts(), before);

        discard();
        EXPECT_EQ(feld->TextInfo()->TextPfadTyp(), tptKurve);
        EXPECT_FALSE(feld->TextInfo()->RotateChars());
        EXPECT_EQ(feld->TextInfo()->CurvePts(), before);
        EXPECT_EQ(hidden.count(), 1);
        EXPECT_FALSE(win->isVisible());
        // Discarding leaves no trace: the layout does not count as modified and the panel is not
        // asked to show anything.
        EXPECT_FALSE(LayoutModified);
        EXPECT_EQ(host.formatted, nullptr);
    }
}

// The counterpart of discarding: the new type stays, the layout counts as modified, and the host
// receives the very info of the field, compared by address. The window hides and reports it once
// here too.
TEST_F(TextPathWindow, UebernehmenMarksTheLayoutModifiedAndShowsTheSettingsInThePanel)
{
    open();
    QSignalSpy hidden(win.get(), &TFrmEditTextPath::OnHide);
    win->CBTextPfadTyp->setCurrentIndex(indexOf(tptBezier3));
    QTest::mouseClick(win->BtnUebernehmen, Qt::LeftButton);
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(host.formatted, feld->TextInfo());
    EXPECT_EQ(feld->TextInfo()->TextPfadTyp(), tptBezier3);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(win->isVisible());
}

TEST_F(TextPathWindow, AnEllipsePathShowsNoItemAndTheWindowSitsAtTheHostsPoint)
{
    // This type is not among the five the window offers. It must show no choice instead of falling
    // back to the first entry, because a choice would overwrite the stored type.
    feld->TextInfo()->SetTextPfadTyp(tptEllipseObenO);
    open();
    EXPECT_EQ(win->CBTextPfadTyp->currentIndex(), -1);
    EXPECT_FALSE(win->PnAnkerpunkte->Enabled());
    // The place is given in the main window's own coordinates and converted to the screen. With
    // the main window's area at (40, 30) that makes (452, 30).
    EXPECT_EQ(win->pos(), host.main.mapToGlobal(QPoint(412, 0)));
    EXPECT_EQ(feld->TextInfo()->TextPfadTyp(), tptEllipseObenO);
}
