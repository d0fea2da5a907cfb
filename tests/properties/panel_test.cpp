// The panel and its containers as the user meets them: heights, the enabled rule, what ShowProps shows and keeps,
// the title, collapsing and the group states shared between the sets.
#include "tests/properties/panel_fixtures.h"

#include "document/fieldbase/feldgruppe.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/text/feldtext.h"
#include "foundation/systemservices.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraschatten.h"
#include "properties/panel/propimages.h"
#include "tests/common/double_click.h"
#include "widgets/myimagelist.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace {

using namespace panelstest;

struct ContainerCase {
    int dpi;
    int closed;
    int open;
};

TEST(ContainerTest, HeightsFollowTheFrameAndTheDensity)
{
    for (const ContainerCase& c : {ContainerCase{96, 26, 238}, ContainerCase{144, 39, 253}}) {
        SCOPED_TRACE(c.dpi);
        TFieldPropGroup group(QStringLiteral("Lage + Größe"), 267, QStringLiteral("TFraLageGroesse"), true);
        TFraEigenschaft container(nullptr, c.dpi);
        container.SetFrameHeight(200);
        container.SetFieldProp(&group);
        EXPECT_EQ(container.height(), c.open);
        EXPECT_TRUE(container.PnClient->isVisibleTo(&container));
        container.BtnOpenCloseClick();
        EXPECT_EQ(container.height(), c.closed);
        EXPECT_FALSE(group.Open());
        EXPECT_FALSE(container.PnClient->isVisibleTo(&container));
        EXPECT_EQ(container.BtnOpenClose->arrowType(), Qt::DownArrow);
    }
}

TEST(ContainerTest, DisablingClosesAnOpenContainerAndEnablingReopensIt)
{
    TFieldPropGroup open(QStringLiteral("A"), -1, QStringLiteral("TFraA"), true);
    TFraEigenschaft container(nullptr, 96);
    container.SetFrameHeight(100);
    container.SetFieldProp(&open);
    container.SetEnabled(false);
    EXPECT_FALSE(container.IsOpen());
    container.SetEnabled(true);
    EXPECT_TRUE(container.IsOpen());
    // A closed one stays closed.
    container.FrameClose();
    container.SetEnabled(false);
    container.SetEnabled(true);
    EXPECT_FALSE(container.IsOpen());
}

TEST(ContainerTest, TheCaptionBarTogglesWithSpaceEnterAndDoubleClick)
{
    TFieldPropGroup group(QStringLiteral("A"), -1, QStringLiteral("TFraA"), false);
    TFraEigenschaft container(nullptr, 96);
    container.SetFrameHeight(50);
    container.SetFieldProp(&group);
    QTest::keyClick(container.PnCaption, Qt::Key_Space);
    EXPECT_TRUE(container.IsOpen());
    QTest::keyClick(container.PnCaption, Qt::Key_Return);
    EXPECT_FALSE(container.IsOpen());
    fwktest::doubleClick(container.PnCaption);
    EXPECT_TRUE(group.Open());
}

using PanelShowTest = PanelTest;

TEST_F(PanelShowTest, TheSameFieldKeepsItsSnapshotAndAnotherGetsANewClone)
{
    TFeldBasis* feld = area();
    show(feld);
    TFeldBasis* snapshot = props->OldFeld();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_NE(snapshot, feld);
    feld->SetPosX(777);
    props->ShowProps(feld);
    EXPECT_EQ(props->OldFeld(), snapshot);
    EXPECT_EQ(record(snapshot), record(feld));

    props->ShowPropsClear(true, false);
    EXPECT_EQ(props->AktFeld(), nullptr);
    EXPECT_EQ(props->OldFeld(), snapshot);
    props->ShowProps(feld);
    EXPECT_NE(props->OldFeld(), snapshot);
    EXPECT_EQ(props->AktFeld(), feld);
}

TEST_F(PanelShowTest, ACollapsedPanelIgnoresShowProps)
{
    TFeldBasis* first = area();
    TFeldBasis* second = image();
    show(first);
    panel->Collapse();
    EXPECT_EQ(dock->width(), panel->CollapsedWidth());
    props->ShowProps(second);
    EXPECT_EQ(props->AktFeld(), first);
    // Expanding asks the selection again (none here).
    panel->Expand();
    EXPECT_EQ(props->AktFeld(), nullptr);
    EXPECT_EQ(panel->Title(), QStringLiteral("(Kein Objekt ausgewählt)"));
}

TEST_F(PanelShowTest, TitlesAndTypeIconsNameWhatIsShown)
{
    auto* ole = listed(new TFeldObjekt(bereich(0), &window, 0, 0));
    ASSERT_FALSE(ole->CanEdit());
    props->ShowProps(ole);
    EXPECT_EQ(panel->Title(), QStringLiteral("(Objekt nicht beareitbar)"));
    EXPECT_EQ(props->AktFeld(), nullptr);
    panel->Clear(true, true);
    EXPECT_EQ(panel->Title(), QStringLiteral("(Mehrere Objekte ausgewählt)"));
    EXPECT_EQ(panel->TypeImageIndex(), 82);
    panel->Clear(true, false);
    EXPECT_EQ(panel->TypeImageIndex(), -1);

    TFeldBasis* feld = area();
    show(feld);
    EXPECT_TRUE(panel->Title().startsWith(QStringLiteral("Fläche (")));
    EXPECT_EQ(panel->TypeImageIndex(), feld->TypImg22Idx());
}

TEST_F(PanelShowTest, OneContainerIsOpenForTheGroupAndClosedForTheImage)
{
    auto* gruppe = new TFeldGruppe(&window);
    felder.Add(gruppe);
    show(gruppe);
    TFraEigenschaft* lage = container(QStringLiteral("TFraLageGroesse"));
    ASSERT_NE(lage, nullptr);
    EXPECT_TRUE(lage->IsOpen());
    EXPECT_EQ(lage->parentWidget(), panel->Content());

    show(image());
    EXPECT_EQ(container(QStringLiteral("TFraLageGroesse")), lage);
    EXPECT_FALSE(lage->IsOpen());
    // The image set's own groups come first, in their order.
    const QList<TFraEigenschaft*> shown = panel->Content()->findChildren<TFraEigenschaft*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(shown.size(), 5);
    EXPECT_EQ(container(QStringLiteral("TFraBild"))->Caption(), QStringLiteral("Bild / Bild-Vignette"));
    EXPECT_LT(container(QStringLiteral("TFraBild"))->y(), lage->y());
    // Opening it in the image set leaves the group set's state alone.
    lage->FrameOpen();
    EXPECT_TRUE(props->FPropGrp_Bild->Items(3)->Open());
    EXPECT_TRUE(props->FPropGrp_Gruppe->Items(0)->Open());
}

TEST_F(PanelShowTest, GroupsWithoutAFrameKeepTheirPlaceButAreNotShown)
{
    TFeldRahmen* rahmen = frameField();
    show(rahmen);
    // "Rahmen", the inner fill, position and snap point.
    const QList<TFraEigenschaft*> shown = panel->Content()->findChildren<TFraEigenschaft*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(props->FPropGrp_Rahmen->Items(0)->FrameClass(), QStringLiteral("TFraObjRahmen"));
    EXPECT_NE(props->FPropGrp_Rahmen->Items(0)->Group(), nullptr);
    // A class the catalogue lacks (while some frames are still to come) keeps its group without a frame.
    for (TFieldPropGroups* set : {props->FPropGrp_Shape.get(), props->FPropGrp_Passepartout.get()})
        for (int i = 0; i < set->Count(); ++i) {
            if (!props->Catalogue().Find(set->Items(i)->FrameClass())) {
                EXPECT_EQ(set->Items(i)->Group(), nullptr) << set->Items(i)->FrameClass().toStdString();
            }
        }
    auto* lage = static_cast<TFraLageGroesse*>(frame(QStringLiteral("TFraLageGroesse")));
    EXPECT_EQ(lage->LbAbstand->text(), QStringLiteral("Abstand des Rahmens zum Rand:"));
}

TEST_F(PanelShowTest, TheCatalogueMakesEachFrameOnceAndFindsItByName)
{
    const TPropertyGroups& catalogue = props->Catalogue();
    for (int i = 1; i < catalogue.Count(); ++i)
        EXPECT_LT(catalogue.Items(i - 1)->Name(), catalogue.Items(i)->Name());
    EXPECT_EQ(catalogue.Find(QStringLiteral("TFraSchatten"))->PropFrame(), nullptr);
    show(area());
    QWidget* schatten = frame(QStringLiteral("TFraSchatten"));
    ASSERT_NE(schatten, nullptr);
    show(image());
    EXPECT_EQ(frame(QStringLiteral("TFraSchatten")), schatten);
    EXPECT_EQ(props->FraSchatten(), schatten);
}

TEST_F(PanelShowTest, TheDockTakesThePanelsWidths)
{
    show(area());
    EXPECT_EQ(dock->width(), panel->ExpandedWidth());
    EXPECT_GE(panel->ExpandedWidth(), ScaleToDpi(412));
    panel->Collapse();
    EXPECT_EQ(dock->width(), ScaleToDpi(20));
}

TEST_F(PanelShowTest, PicturesOfThePanel)
{
    show(area());
    savePicture(&mainWindow, QStringLiteral("panel_area.png"));
    show(image());
    savePicture(&mainWindow, QStringLiteral("panel_image.png"));
    // The group icons the sets use are drawn; unused indexes stay empty.
    EXPECT_FALSE(PropImages22().Image(267).isNull());
    EXPECT_NE(PropImages22().Image(267).pixel(11, 20), 0u);
    EXPECT_EQ(PropImages22().Image(3).pixel(11, 11), 0u);
}

} // namespace

namespace {

using namespace panelstest;

TEST(CharCountTest, OnlyCharactersAboveABlankCountAndAtLeastFour)
{
    EXPECT_EQ(PropsCharCount(QStringLiteral("a b")), 4);
    EXPECT_EQ(PropsCharCount(QStringLiteral("abcd efghi")), 9);
    EXPECT_EQ(PropsCharCount(QStringLiteral("ab\r\ncdefg\t")), 7);
}

TEST_F(PanelShowTest, AnInputTakesTheWheelOnlyWithTheFocus)
{
    TFeldBasis* feld = area();
    show(feld);
    auto* anchor = control<QComboBox>(frame(QStringLiteral("TFraLageGroesse")), "CBRelHPos");
    const int before = anchor->currentIndex();
    const auto turn = [&] {
        const QPoint at = anchor->rect().center();
        QWheelEvent wheel(at, anchor->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(anchor, &wheel);
    };
    turn();
    EXPECT_EQ(anchor->currentIndex(), before);
    EXPECT_EQ(undo.UndoCount(), 0);
    // A focus the user did not give it (the program set it, or it came when another input went) does not count.
    anchor->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    turn();
    EXPECT_EQ(anchor->currentIndex(), before);
    EXPECT_EQ(undo.UndoCount(), 0);
    // Nor does the focus a wheel gives a combo box as it passes over it, nor a focus handed on with the Tab reason
    // while no Tab key was pressed (the focused input went away).
    anchor->clearFocus();
    anchor->setFocus(Qt::MouseFocusReason);
    turn();
    anchor->setFocus(Qt::TabFocusReason);
    turn();
    EXPECT_EQ(anchor->currentIndex(), before);
    // With the focus the user gave it with a click, the wheel chooses (the list the click opened closed again,
    // handing the focus back).
    QTest::mouseClick(anchor, Qt::LeftButton);
    anchor->hidePopup();
    anchor->window()->activateWindow();
    QApplication::processEvents();
    anchor->setFocus(Qt::PopupFocusReason);
    ASSERT_TRUE(anchor->hasFocus());
    turn();
    EXPECT_NE(anchor->currentIndex(), before);
}

} // namespace

namespace {

using namespace panelstest;

// The mouse moves the field outside the panel; undoing the panel's next edit returns to where the mouse left it.
TEST_F(PanelShowTest, AMoveWithTheMouseRenewsTheSnapshot)
{
    TFeldBasis* feld = area();
    show(feld);
    feld->SetPosX(650);
    props->UpdateLageGroesse();
    auto* posX = control<TFloatInput>(frame(QStringLiteral("TFraLageGroesse")), "FIPosX");
    EXPECT_DOUBLE_EQ(posX->Value(), 65.0);
    typeValue(posX, 10);
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_FLOAT_EQ(feld->PosX(), 650);
}

} // namespace

namespace {

using namespace panelstest;

// What the program's controller adds: a frame of its own in the catalogue, a set for text fields, and the step
// that shows them.
struct TextProps : PanelProps {
    QPointer<QWidget> textFrame;
    std::unique_ptr<TFieldPropGroups> textSet;
    int made = 0;

    void AddGroupSets() override
    {
        PanelProps::AddGroupSets();
        textSet = std::make_unique<TFieldPropGroups>();
        textSet->AddGroup(QStringLiteral("Angezeigte Informationen"), 399, QStringLiteral("TFraObjText"), true);
        propgroups::AddLageGroesse(*textSet, false);
    }
    void RegisterFrames() override
    {
        PanelProps::RegisterFrames();
        FCatalogue.Add(QStringLiteral("TFraObjText"), [this]() -> QWidget* {
            if (!textFrame) {
                ++made;
                textFrame = new QWidget(FOwner);
                textFrame->setFixedSize(400, 120);
            }
            return textFrame;
        });
    }
    bool ShowPropsOther(TFeldBasis* Feld) override
    {
        if (Feld->FeldType() != ftText)
            return false;
        ShowSet(textSet.get(), Feld, [&] { BindPosition(Feld); });
        return true;
    }
};

TEST_F(PanelShowTest, ASubclassAddsFramesSetsAndSteps)
{
    props.reset();
    auto own = std::make_unique<TextProps>();
    own->CreateGroups(&mainWindow);
    TextProps* text = own.get();
    props = std::move(own);
    auto* feld = listed(new TFeldText(bereich(0), &window, 0, 0));
    show(feld);
    ASSERT_NE(text->textFrame, nullptr);
    EXPECT_EQ(text->made, 1);
    TFraEigenschaft* own0 = container(QStringLiteral("TFraObjText"));
    ASSERT_NE(own0, nullptr);
    EXPECT_EQ(own0->parentWidget(), panel->Content());
    EXPECT_EQ(own0->height(), 120 + 8 + 30);
    EXPECT_FALSE(container(QStringLiteral("TFraLageGroesse"))->IsOpen());
    // The frame is made once, whatever shows it next.
    show(area());
    show(feld);
    EXPECT_EQ(text->made, 1);
}

} // namespace
