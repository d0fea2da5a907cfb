// The program's panel on a text field: the text-object frame as its first group, one step per pause in typing
// under its own caption, and record moves that record nothing but tell the main window.
#include "app/fwkfieldprops.h"

#include "tests/common/captions_whole.h"
#include "tests/properties/objtext_fixtures.h"

#include "editors/promptediting.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/text/feldvartext.h"
#include "properties/frames/fraobjtext.h"
#include "properties/frames/serienavigation.h"
#include "properties/panel/fraeigenschaft.h"
#include "text/formtext/formtext.h"
#include "texteffects/textinfo.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QSpinBox>
#include <QToolButton>
#include "tests/common/wait_until.h"

namespace {

using namespace objtexttest;

struct TextPanelProps : TFWKFieldProps {
    using TFWKFieldProps::FPropGrp_Text;
};

struct FwkTextPanelTest : ObjTextTest {
    std::unique_ptr<TextPanelProps> fwk;
    int serTextChanges = 0;

    void SetUp() override
    {
        ObjTextTest::SetUp();
        fwk = std::make_unique<TextPanelProps>();
        fwk->CreateGroups(&mainWindow);
        fwk->OnSerTextChanged = [this](QObject*) { ++serTextChanges; };
    }
    void TearDown() override
    {
        fwk.reset();
        ObjTextTest::TearDown();
    }
    TFraObjText* frame() const { return fwk->FraObjText(); }
};

TEST_F(FwkTextPanelTest, TheTextFrameLeadsTheSetAndTypingIsOneStepAfterThePause)
{
    CountingText* feld = textField(QStringLiteral("Alt"));
    const QByteArray before = record(feld);
    fwk->ShowProps(feld);
    ASSERT_NE(frame(), nullptr);
    TFieldPropGroups* set = fwk->FPropGrp_Text.get();
    EXPECT_EQ(fwk->AktGroups(), set);
    EXPECT_EQ(set->Items(0)->Caption(), QStringLiteral("Angezeigte Informationen"));
    EXPECT_TRUE(set->Items(0)->Shown());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->Feld(), feld);

    frame()->MmFixText->setFocus();
    frame()->MmFixText->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame()->MmFixText, QStringLiteral(" und neu"));
    EXPECT_EQ(feld->FixText(), QStringLiteral("Alt und neu"));
    EXPECT_EQ(undo.UndoCount(), 0);
    frame()->Timer1->setInterval(5);
    frame()->Timer1->start();
    FWK_ASSERT_EVENTUALLY_EQ(undo.UndoCount(), 1, 5000);
    EXPECT_EQ(lastStep(), QStringLiteral("(Angezeigte Infos geändert)"));
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

// The panel shows the field anew (after an undo, say) before the pause in typing ended: the typing is still a step.
TEST_F(FwkTextPanelTest, ARefreshBeforeThePauseGivesTheTypingItsStepFirst)
{
    CountingText* feld = textField(QStringLiteral("Alt"));
    const QByteArray before = record(feld);
    fwk->ShowProps(feld);
    frame()->MmFixText->setFocus();
    frame()->MmFixText->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame()->MmFixText, QStringLiteral(" und neu"));
    ASSERT_TRUE(frame()->Timer1->isActive());
    ASSERT_EQ(undo.UndoCount(), 0);

    fwk->ShowProps(feld);
    EXPECT_FALSE(frame()->Timer1->isActive());
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Angezeigte Infos geändert)"));
    EXPECT_EQ(frame()->MmFixText->toPlainText(), QStringLiteral("Alt und neu"));
    // Typing on from the refreshed state is a step of its own.
    const QByteArray typed = record(feld);
    frame()->MmFixText->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame()->MmFixText, QStringLiteral("!"));
    frame()->Timer1->setInterval(5);
    frame()->Timer1->start();
    FWK_ASSERT_EVENTUALLY_EQ(undo.UndoCount(), 2, 5000);
    undoOnce();
    EXPECT_EQ(record(feld), typed);
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

// Another text field selected before the pause: the typing is a step of the field it went into.
TEST_F(FwkTextPanelTest, AnotherFieldBeforeThePauseLeavesTheStepWithTheFirst)
{
    CountingText* first = textField(QStringLiteral("Erstes"));
    CountingText* second = textField(QStringLiteral("Zweites"));
    const QByteArray firstBefore = record(first);
    const QByteArray secondBefore = record(second);
    fwk->ShowProps(first);
    frame()->MmFixText->setFocus();
    frame()->MmFixText->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame()->MmFixText, QStringLiteral(" Feld"));
    fwk->ShowProps(second);
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(frame()->Feld(), second);
    EXPECT_EQ(first->FixText(), QStringLiteral("Erstes Feld"));
    undoOnce();
    EXPECT_EQ(record(first), firstBefore);
    EXPECT_EQ(record(second), secondBefore);
}

TEST_F(FwkTextPanelTest, RecordMovesRecordNothingAndTellTheMainWindow)
{
    CountingText* feld = serField(QStringLiteral("\u00BBVorname\u00AB"));
    fwk->ShowProps(feld);
    TSerienNavigation* nav = frame()->SerNavigation;
    nav->TBSDNext->click();
    QTest::mouseClick(nav->TBSDEditMode, Qt::LeftButton);
    EXPECT_EQ(serTextChanges, 2);
    EXPECT_EQ(undo.UndoCount(), 0);
    // A new source reaches the frame's field menu through the controller.
    source.AppendField(QStringLiteral("Telefon"));
    fwk->UpdateSeriendruck();
    EXPECT_EQ(nav->PMFields->actions().size(), 4);
}

TEST_F(FwkTextPanelTest, TheMemoFollowsTheFieldsAlignment)
{
    CountingText* feld = textField();
    fwk->ShowProps(feld);
    feld->TextInfo()->SetNeueAusricht(true);
    feld->TextInfo()->SetJustification(btjustRight);
    fwk->UpdateTextAlignment();
    EXPECT_EQ(frame()->MmFixText->Alignment(), taRightJustify);
}

// The program's panel shows a text field and a variable text field with every group open, their texts whole, at 96
// and at 144 dpi (pictures in build/test-output/texts/).
TEST_F(FwkTextPanelTest, TextAndVariableTextFieldsShowTheirTextsWhole)
{
    auto* varText = existing(listed(new TFeldVarText(bereich(0), &window, 0, 0)));
    varText->VarText()->SetText(QStringLiteral("Hallo »Name«"), btjustLeft);
    const std::pair<const char*, TFeldBasis*> kinds[] = {{"text", textField()}, {"vartext", varText}};
    QStringList cut;
    for (const auto& [name, feld] : kinds) {
        SCOPED_TRACE(name);
        fwk->ShowProps(feld);
        QApplication::processEvents();
        int groups = 0;
        for (TFraEigenschaft* group : dock->findChildren<TFraEigenschaft*>())
            if (group->isVisible()) {
                ++groups;
                if (!group->IsOpen())
                    group->FrameOpen();
            }
        // The kind's own groups, each open: an empty panel has no texts to look at.
        EXPECT_GT(groups, 1);
        QApplication::processEvents();
        for (const QString& text : fwktest::CutCaptions(dock))
            cut.append(QString::fromLatin1(name) + QStringLiteral(": ") + text);
        fwktest::SaveTextsPicture(dock, QStringLiteral("panel-%1").arg(QString::fromLatin1(name)));
    }
    EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), std::string());
    if (!fwktest::IsRerun()) {
        EXPECT_EQ(
            fwktest::RerunFailures({QStringLiteral("QT_FONT_DPI=144")},
                                   QStringLiteral("FwkTextPanelTest.TextAndVariableTextFieldsShowTheirTextsWhole"))
                .toStdString(),
            std::string());
    }
}

} // namespace
