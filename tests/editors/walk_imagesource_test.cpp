// Walk: the filter steps of the image-source dialog as the user works them, opened, closed, reordered by dragging a
// header and deleted after the question; every click and key goes through the dialog's window.
#include "editors/imagesource/dlgbildquelle.h"

#include "drawing/imagefilter/bildfilter.h"
#include "drawing/imagefilter/imageinfos.h"
#include "tests/common/leave_question.h"
#include "tests/common/test_support.h"
#include "tests/common/window_input.h"
#include "tests/editors/imagesource_support.h"
#include "widgets/dragablepanelgroups.h"
#include "widgets/imgbutton.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using fwktest::clickThroughWindow;
using fwktest::keyThroughWindow;

QList<TBildFilterTyp> Steps(const TImageInfos& Infos)
{
    QList<TBildFilterTyp> types;
    for (int i = 0; i < Infos.Count(); ++i)
        types << Infos.GetEffekt(i)->FilterTyp();
    return types;
}

TEST(WalkImageSource, FilterPanelsByClicksKeysDragAndDelete)
{
    imagesourcetest::TScriptedChoosers choosers;
    TImageInfos infos;
    imagesourcetest::FillThreeSteps(infos);
    auto dlg = std::make_unique<TDlgBildQuelle>();
    dlg->Prepare(infos);
    dlg->show();
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    QApplication::processEvents();
    TDragablePanelGroup* group = dlg->DPGEffekte;
    ASSERT_EQ(group->Count(), 5);
    const auto panel = [&](int index) { return group->Panels(index); };
    const auto chevron = [](TDragablePanel* p) {
        p->CalcHeaderRects();
        return p->GlyphRect().toQRect().center();
    };
    const auto caption = [](TDragablePanel* p) {
        p->CalcHeaderRects();
        return p->TextRect().toQRect().center();
    };
    const QList<TBildFilterTyp> before = Steps(*dlg->WorkingCopy());
    ASSERT_EQ(before.size(), 3);

    // A click on the chevron of the second step opens it alone and gives it the focus; the keys then work it.
    TDragablePanel* second = panel(2);
    clickThroughWindow(second, chevron(second));
    QApplication::processEvents();
    EXPECT_FALSE(second->Collapsed());
    EXPECT_EQ(group->CurrentPanel(), second);
    EXPECT_TRUE(second->hasFocus()) << "the click on the header gave the panel the focus";
    keyThroughWindow(dlg.get(), Qt::Key_Left);
    EXPECT_TRUE(second->Collapsed());
    EXPECT_FALSE(group->LastPanel()->Collapsed()) << "closing a step opens the output";
    keyThroughWindow(dlg.get(), Qt::Key_Space);
    EXPECT_FALSE(second->Collapsed());
    fwktest::savePng(dlg->grab().toImage(), QStringLiteral("walk-image-source-panels.png"));

    // The third step's header dragged onto the first step's header moves it to the front.
    TDragablePanel* third = panel(3);
    TDragablePanel* first = panel(1);
    const QPoint from = caption(third);
    const QPoint onFirst = third->mapFromGlobal(first->mapToGlobal(QPoint(first->width() / 2, 10)));
    fwktest::pressThroughWindow(third, from);
    fwktest::moveThroughWindow(third, from + QPoint(0, -6));
    fwktest::moveThroughWindow(third, onFirst);
    fwktest::releaseThroughWindow(third, onFirst);
    QApplication::processEvents();
    EXPECT_EQ(Steps(*dlg->WorkingCopy()), (QList<TBildFilterTyp>{before[2], before[0], before[1]}));
    EXPECT_TRUE(dlg->Changed());

    // The delete button asks first: Escape keeps the step, "Ja" deletes it.
    TDragablePanel* front = panel(1);
    front->CalcHeaderRects();
    const QPoint deleteAt = front->ButtonRect().toQRect().center();
    {
        fwktest::TQuestionLeaver leaver(fwktest::TLeave::Escape);
        clickThroughWindow(front, deleteAt);
        QApplication::processEvents();
        EXPECT_TRUE(leaver.Left);
        EXPECT_EQ(leaver.Title, QStringLiteral("Filter / Effekt entfernen?"));
    }
    EXPECT_EQ(dlg->WorkingCopy()->Count(), 3) << "Escape keeps the step";
    {
        fwktest::TQuestionLeaver yes(fwktest::TLeave::Escape);
        yes.Inside = [](QWidget* question) {
            for (TImgButton* button : question->findChildren<TImgButton*>())
                if (button->Caption() == QStringLiteral("Ja")) {
                    clickThroughWindow(button);
                    return;
                }
            ADD_FAILURE() << "the question has no button Ja";
        };
        clickThroughWindow(front, deleteAt);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(Steps(*dlg->WorkingCopy()), (QList<TBildFilterTyp>{before[0], before[1]}));
    EXPECT_EQ(group->Count(), 4);
    dlg->EndRun();
}

} // namespace
