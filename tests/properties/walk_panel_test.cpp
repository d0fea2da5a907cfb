// A walk through the properties panel as its user meets it: a field of each kind shown, its groups opened and closed
// by their caption buttons, and in each frame the controls a user reaches for clicked, chosen and typed into through
// the window. Each step leaves a picture of the panel as "walk-panel-<step>.png" in build/test-output/.
#include "tests/properties/objectframes_fixtures.h"

#include "tests/common/window_input.h"
#include "tests/common/wheel_turns.h"

#include "document/fwkedithelper.h"
#include "properties/dialogs/dlgfarbenmuster.h"
#include "properties/dialogs/dlgrahmenmuster.h"
#include "properties/dialogs/dlgrahmenzeichen.h"
#include "editors/dlgricheditfont.h"
#include "editors/texteffects/cellstrip.h"
#include "editors/texteffects/fratanzendezeichen.h"
#include "properties/dialogs/dlgshapeinfo.h"
#include "fields/frames/rahmensymbole.h"
#include "fills/passepartout/shapeinfo.h"
#include "widgets/bitmapgrid.h"
#include "properties/frames/frabild.h"
#include "properties/frames/frabildausrichtung.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/frainnerefuellung.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/fraobjlinie.h"
#include "properties/frames/fraobjmengentext.h"
#include "properties/frames/fraobjrahmen.h"
#include "properties/frames/fralinien.h"
#include "outlines/frames/rahmeninfos.h"
#include "outlines/frames/rahmenlinie.h"
#include "properties/frames/frappinnersize.h"
#include "properties/frames/frashapeparams.h"
#include "properties/frames/frapprahmeninfos.h"
#include "properties/frames/frarahmen3.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "drawing/imagefilter/bildinfos.h"
#include "fields/schatten/feldschatten.h"
#include "editors/promptediting.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "text/richtext/myrichedit.h"
#include "fills/lines/lineinfo.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/inputgrid.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"
#include "widgets/tabbar.h"
#include "widgets/pagecontrols.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QToolButton>

namespace {

using namespace panelstest;

// Whether the user can work a control: the panels and group boxes of the frames keep their own flag and pass it on
// to what they hold.
bool usable(const QWidget* Control)
{
    if (auto* panel = qobject_cast<const TCustomOrvPanel*>(Control))
        return panel->Enabled() && panel->isEnabled();
    if (auto* box = qobject_cast<const TOrvGroupBox*>(Control))
        return box->Enabled() && box->isEnabled();
    return Control->isEnabled();
}

// Every modal window the panel opens: its title, answered with Result.
struct TitleRunner : TModalRunner {
    QStringList Titles;
    int Result = 2;
    // When set, the next dialog shows and the user works in it until it closes; dialogs it opens get Result.
    std::function<void(QDialog*)> Inside;
    int RunModal(QDialog* Dialog) override
    {
        Titles << Dialog->windowTitle();
        if (!Inside)
            return Result;
        const auto inside = std::exchange(Inside, nullptr);
        QWidget* before = QApplication::activeWindow();
        Dialog->setResult(-1);
        Dialog->show();
        QApplication::setActiveWindow(Dialog);
        QApplication::processEvents();
        inside(Dialog);
        const int result = Dialog->result();
        Dialog->hide();
        if (before)
            QApplication::setActiveWindow(before);
        return result < 0 ? Result : result;
    }
};

struct PanelWalk : ObjectPanelTest {
    TitleRunner titles;

    void SetUp() override
    {
        ObjectPanelTest::SetUp();
        SetModalRunner(&titles);
    }

    QScrollArea* scrollBox() const { return panel->SBEigenschaften; }

    // The containers of the shown set, top to bottom.
    QList<TFraEigenschaft*> shownContainers() const
    {
        QList<TFraEigenschaft*> list;
        for (TFraEigenschaft* c : scrollBox()->widget()->findChildren<TFraEigenschaft*>())
            if (c->isVisible())
                list << c;
        std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return list;
    }

    // Turns the wheel over the panel until Widget lies wholly in its view (or the box scrolls no further).
    void reveal(QWidget* Widget)
    {
        QApplication::processEvents();
        QWidget* view = scrollBox()->viewport();
        for (int turn = 0; turn < 60; ++turn) {
            const QRect inView(Widget->mapTo(view, QPoint(0, 0)), Widget->size());
            if (view->rect().contains(inView))
                return;
            QScrollBar* bar = scrollBox()->verticalScrollBar();
            const int before = bar->value();
            const bool down = inView.bottom() > view->rect().bottom();
            fwktest::turnWheel(view->window(), view->mapTo(view->window(), QPoint(view->width() - 4, 4)),
                               QPoint(0, down ? -fwktest::WheelNotch : fwktest::WheelNotch));
            QApplication::processEvents();
            if (bar->value() == before)
                return;
        }
    }

    void clickOn(QWidget* Widget, QPoint Pos = QPoint(-1, -1))
    {
        reveal(Widget);
        fwktest::clickThroughWindow(Widget, Pos);
        QApplication::processEvents();
    }

    // The user clicks a check box or radio button on its box, at its left, as a wide one takes no click beyond its
    // caption.
    void tick(QAbstractButton* Button) { clickOn(Button, QPoint(7, Button->height() / 2)); }

    // The user opens the group of ClassName by its caption button and closes every other one the same way.
    void openOnly(const QString& ClassName)
    {
        for (TFraEigenschaft* c : shownContainers()) {
            const bool wanted = c == container(ClassName);
            if (c->IsOpen() != wanted)
                clickOn(c->BtnOpenClose);
        }
        ASSERT_NE(container(ClassName), nullptr) << qPrintable(ClassName);
        ASSERT_TRUE(container(ClassName)->IsOpen()) << qPrintable(ClassName);
    }

    // The user picks the item with Text from a combo's list: a click opens it, a click on the item chooses.
    void choose(QComboBox* Combo, const QString& Text)
    {
        const int index = Combo->findText(Text);
        ASSERT_GE(index, 0) << qPrintable(Text);
        clickOn(Combo);
        QAbstractItemView* list = Combo->view();
        ASSERT_TRUE(list->isVisible()) << "the list opens";
        list->scrollTo(list->model()->index(index, 0));
        const QRect item = list->visualRect(list->model()->index(index, 0));
        fwktest::clickThroughWindow(list->viewport(), item.center());
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
    }

    // The user clicks into an input, replaces its text and presses Return.
    void typeInto(TCustomInput* Input, const QString& Text)
    {
        clickOn(Input->Edit());
        fwktest::keyThroughWindow(Input->Edit(), Qt::Key_A, Qt::ControlModifier);
        fwktest::typeThroughWindow(Input->Edit(), Text);
        fwktest::keyThroughWindow(Input->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // The same in a dialog the panel opened, whose inputs need no scrolling to.
    void typeIntoDialog(TCustomInput* Input, const QString& Text)
    {
        fwktest::clickThroughWindow(Input->Edit());
        fwktest::keyThroughWindow(Input->Edit(), Qt::Key_A, Qt::ControlModifier);
        fwktest::typeThroughWindow(Input->Edit(), Text);
        fwktest::keyThroughWindow(Input->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // The user clicks the tab of Page.
    void clickTab(TMyPageControl* Control, TMyTabSheet* Page)
    {
        TOrvTabBar* bar = Control->TabBar();
        const int tab = Page->TabIndex();
        ASSERT_GE(tab, 0);
        clickOn(bar, bar->TabRect(tab).center());
        ASSERT_EQ(Control->ActivePage(), Page);
    }

    void shot(const QString& Name)
    {
        QApplication::processEvents();
        const QImage picture = mainWindow.grab().toImage();
        EXPECT_FALSE(fwktest::oneColour(picture)) << Name.toStdString();
        fwktest::savePng(picture, QStringLiteral("walk-panel-") + Name + QStringLiteral(".png"));
    }

    QStringList stepsSince(int Count) const
    {
        QStringList list;
        for (int i = Count; i < undo.UndoCount(); ++i)
            list << undo.UndoItem(i)->Text();
        return list;
    }
};

TEST_F(PanelWalk, GroupsOpenAndCloseByTheirCaptionButtonsAndKeepTheirHeights)
{
    TFeldFlaeche* feld = area();
    show(feld);
    EXPECT_TRUE(panel->Title().startsWith(QStringLiteral("Fläche (")));
    shot(QStringLiteral("area"));
    TFraEigenschaft* lage = container(TFraLageGroesse::ClassName());
    ASSERT_NE(lage, nullptr);
    const int closed = lage->ClosedHeight();
    EXPECT_EQ(closed, 26);

    // Open by the button, close by the button, open again by a double click on the caption bar.
    struct Step {
        const char* Gesture;
        bool OpenAfter;
    };
    const Step steps[] = {{"button", true},   {"button", false},      {"caption", true},
                          {"caption", false}, {"double click", true}, {"double click", false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Gesture);
        // Apart from the last click, so that no two steps make a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QByteArray gesture(step.Gesture);
        const QPoint at(lage->PnCaption->width() / 2, lage->PnCaption->height() / 2);
        if (gesture == "button") {
            clickOn(lage->BtnOpenClose);
        } else if (gesture == "caption") {
            clickOn(lage->PnCaption, at);
        } else {
            reveal(lage->PnCaption);
            QTest::mouseDClick(fwktest::windowOf(lage), Qt::LeftButton, {},
                               fwktest::pointInWindow(lage->PnCaption, at));
            fwktest::releaseThroughWindow(lage->PnCaption, at);
            QApplication::processEvents();
        }
        EXPECT_EQ(lage->IsOpen(), step.OpenAfter);
        EXPECT_EQ(lage->height(), step.OpenAfter ? lage->FrameHeight() + 30 : closed);
        EXPECT_EQ(lage->PnClient->isVisible(), step.OpenAfter);
    }
    EXPECT_EQ(undo.UndoCount(), 0) << "opening and closing changes no field";
}

// Each kind of field keeps which of its groups are open: closing the position group of an area leaves it open for a
// picture and closed again for the next area. Two edits in a row are two steps, and undoing the second gives back
// what the first left.
TEST_F(PanelWalk, EachFieldKindKeepsItsOpenGroupsAndEachEditIsAStep)
{
    TFeldFlaeche* flaeche = area();
    TFeldBild* bild = image();
    show(flaeche);
    TFraEigenschaft* lage = container(TFraLageGroesse::ClassName());
    ASSERT_NE(lage, nullptr);
    if (!lage->IsOpen())
        clickOn(lage->BtnOpenClose);
    ASSERT_TRUE(lage->IsOpen());
    clickOn(lage->BtnOpenClose);
    EXPECT_FALSE(lage->IsOpen());

    show(bild);
    EXPECT_EQ(container(TFraLageGroesse::ClassName()), lage) << "one container per frame for every kind";
    if (!lage->IsOpen())
        clickOn(lage->BtnOpenClose);
    EXPECT_TRUE(lage->IsOpen());
    shot(QStringLiteral("picture-position-open"));
    show(flaeche);
    EXPECT_FALSE(lage->IsOpen()) << "the area's position group was closed by the user";
    show(bild);
    EXPECT_TRUE(lage->IsOpen()) << "the picture's position group was opened by the user";

    show(flaeche);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraLageGroesse::ClassName()));
    auto* f = static_cast<TFraLageGroesse*>(frame(TFraLageGroesse::ClassName()));
    const int before = undo.UndoCount();
    typeInto(f->FIPosX, QStringLiteral("12"));
    const float first = flaeche->PosX();
    typeInto(f->FIPosX, QStringLiteral("34"));
    EXPECT_NE(flaeche->PosX(), first);
    const QStringList steps = stepsSince(before);
    ASSERT_EQ(steps.size(), 2) << qPrintable(steps.join(QLatin1Char('|')));
    EXPECT_EQ(steps[0], steps[1]);
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_FLOAT_EQ(flaeche->PosX(), first);
}

TEST_F(PanelWalk, PositionAndSizeFrame)
{
    TFeldForm* feld = form(ftRechteck);
    // The field alone selected, as only then can it turn.
    TFWKEditHelper helper;
    EditHelper = &helper;
    helper.AddSelBuffer(feld, true);
    struct Forget {
        ~Forget() { EditHelper = nullptr; }
    } forget;
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraLageGroesse::ClassName()));
    auto* f = static_cast<TFraLageGroesse*>(frame(TFraLageGroesse::ClassName()));
    shot(QStringLiteral("position-size"));

    // "Automatisch" for the width centres the field: centre anchor, distance 0, the area's inner width.
    ASSERT_FALSE(f->RBAutoBreite->isChecked());
    tick(f->RBAutoBreite);
    EXPECT_TRUE(f->RBAutoBreite->isChecked());
    EXPECT_FALSE(usable(f->PnWidth));
    EXPECT_EQ(f->CBRelHPos->currentText(), QStringLiteral("von der Mitte der Rand-Markierung"));
    EXPECT_DOUBLE_EQ(f->FIPosX->Value(), 0.0);
    EXPECT_NEAR(f->FIWidth->Value(), f->AutoWidth() / 10.0, 0.005);
    EXPECT_EQ(undo.UndoCount(), 1);

    // "Fest:" gives the width back to the input.
    tick(f->RBFesteBreite);
    EXPECT_TRUE(usable(f->PnWidth));

    // The rotation buttons: each click is a step, also for the angle already set.
    struct Turn {
        TImgSpeedBtn* Button;
        double Angle;
    };
    const Turn turns[] = {{f->BtnGrad090, 90}, {f->BtnGrad090, 90}, {f->BtnGrad315, -45}, {f->BtnGrad000, 0}};
    for (const Turn& turn : turns) {
        const int before = undo.UndoCount();
        clickOn(turn.Button);
        EXPECT_DOUBLE_EQ(f->FIDrehung->Value(), turn.Angle);
        EXPECT_EQ(undo.UndoCount(), before + 1) << turn.Angle;
    }

    // Values at and beyond the ends of the rotation's range.
    struct Typed {
        const char* Text;
        bool Refused;
    };
    const Typed typed[] = {{"180", false}, {"-180", false}, {"181", true}, {"-200", true}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Text);
        titles.Titles.clear();
        typeInto(f->FIDrehung, QString::fromLatin1(t.Text));
        EXPECT_EQ(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")), t.Refused);
        if (!t.Refused) {
            EXPECT_NEAR(feld->FldAngle(), QString::fromLatin1(t.Text).toDouble(), 0.01);
        }
    }
    shot(QStringLiteral("position-size-turned"));
}

TEST_F(PanelWalk, SnapPointFrame)
{
    TFeldFlaeche* feld = area();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraEinrastpunkt::ClassName()));
    auto* f = static_cast<TFraEinrastpunkt*>(frame(TFraEinrastpunkt::ClassName()));
    EXPECT_EQ(undo.UndoCount(), 0);
    const int before = undo.UndoCount();
    tick(f->RBRechts);
    tick(f->RBUnten);
    EXPECT_EQ(feld->SnapHPos(), shpRight);
    EXPECT_EQ(feld->SnapVPos(), svpBottom);
    EXPECT_EQ(stepsSince(before),
              QStringList({QStringLiteral("(Einrastpunkt geändert)"), QStringLiteral("(Einrastpunkt geändert)")}));
    // The cross sits on the bottom right corner of the silver field in the sketch.
    const QImage sketch = f->PaintBox1->grab().toImage();
    const QRect field = f->PaintBox1->rect().adjusted(10, 10, -10, -10);
    const QColor corner = sketch.pixelColor(field.right(), field.bottom());
    EXPECT_GT(corner.red(), 180);
    EXPECT_LT(corner.green(), 80);
    shot(QStringLiteral("snap-point"));
}

TEST_F(PanelWalk, ShadowFrame)
{
    TFeldFlaeche* feld = area();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraSchatten::ClassName()));
    auto* f = static_cast<TFraSchatten*>(frame(TFraSchatten::ClassName()));

    // Each kind enables its own box; "none" leaves only the kind's list.
    struct Kind {
        const char* Caption;
        bool Shadow, Glow, Gradient;
    };
    const Kind kinds[] = {
        {"Glüh-Effekt", false, true, false},
        {"Schatten", true, false, false},
        {"Farbverlauf zu Transparent ", false, false, true},
        {"Kein Schatten oder sonstiger Effekt", false, false, false},
    };
    for (const Kind& kind : kinds) {
        const QString caption = QString::fromUtf8(kind.Caption);
        SCOPED_TRACE(caption.toStdString());
        ASSERT_NO_FATAL_FAILURE(choose(f->CBSchattenArt, caption));
        EXPECT_EQ(usable(f->GBSchatten), kind.Shadow);
        EXPECT_EQ(usable(f->GBGluehen), kind.Glow);
        EXPECT_EQ(usable(f->GBVerlauf), kind.Gradient);
        EXPECT_EQ(usable(f->FIBreite), kind.Shadow || kind.Glow || kind.Gradient);
        EXPECT_TRUE(usable(f->CBSchattenArt));
        EXPECT_EQ(lastStep(), QStringLiteral("(Objektschatten geändert)"));
        shot(QStringLiteral("shadow-") + QString::number(f->CBSchattenArt->currentIndex()));
    }

    // The width's ends: 0.2 and 50 mm are taken, below and above are refused with the range.
    ASSERT_NO_FATAL_FAILURE(choose(f->CBSchattenArt, QStringLiteral("Schatten")));
    struct Typed {
        const char* Text;
        float Stored;
    };
    const Typed typed[] = {{"0,2", 2}, {"50", 500}, {"0,1", -1}, {"50,1", -1}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Text);
        titles.Titles.clear();
        typeInto(f->FIBreite, QString::fromLatin1(t.Text));
        if (t.Stored < 0) {
            EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")));
        } else {
            EXPECT_FLOAT_EQ(static_cast<TFeldSchatten*>(feld->Schatten())->Breite(), t.Stored);
        }
    }
}

TEST_F(PanelWalk, OutlineFrame)
{
    TFeldFlaeche* feld = area();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraRahmenFuellung::ClassName()));
    auto* rf = static_cast<TFraRahmenFuellung*>(frame(TFraRahmenFuellung::ClassName()));
    TFraRahmen3* f = rf->FraRahmen;
    shot(QStringLiteral("outline-fill"));

    // A solid line has no gaps to fill; a dashed one has, and going back to solid while that page shows returns to
    // the line's own fill.
    auto tabShown = [](TCheckTabSheet* Page) { return Page->TabVisible(); };
    ASSERT_EQ(f->CBDashStyle->currentIndex(), 0);
    EXPECT_FALSE(tabShown(f->TSInverse));
    clickOn(f->CBDashStyle);
    QAbstractItemView* list = f->CBDashStyle->view();
    ASSERT_TRUE(list->isVisible());
    fwktest::clickThroughWindow(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(f->CBDashStyle->currentIndex(), 2);
    EXPECT_TRUE(tabShown(f->TSInverse));
    EXPECT_EQ(lastStep(), QStringLiteral("(Rahmen geändert)"));
    f->CPCRahmen->SetActivePage(f->TSInverse);
    shot(QStringLiteral("outline-dashed"));
    clickOn(f->CBDashStyle);
    ASSERT_TRUE(list->isVisible());
    fwktest::clickThroughWindow(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QApplication::processEvents();
    EXPECT_FALSE(tabShown(f->TSInverse));
    EXPECT_EQ(f->CPCRahmen->ActivePage(), f->TSFuellung);

    // The width's ends.
    struct Typed {
        const char* Text;
        float Stored;
    };
    const Typed typed[] = {{"0,1", 1}, {"20", 200}, {"0,3", 3}, {"0", -1}, {"20,1", -1}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Text);
        titles.Titles.clear();
        typeInto(f->FIDicke, QString::fromLatin1(t.Text));
        if (t.Stored < 0) {
            EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")));
        } else {
            EXPECT_FLOAT_EQ(feld->OuterFill()->LineWidth(), t.Stored);
        }
    }

    // The outline off greys its controls.
    clickOn(f->CPRahmen, QPoint(8, 8));
    EXPECT_FALSE(feld->DoOuterFill());
    EXPECT_FALSE(usable(f->FIDicke));
    shot(QStringLiteral("outline-off"));
}

TEST_F(PanelWalk, ImageFrames)
{
    TFeldBild* feld = image();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraBild::ClassName()));
    auto* f = static_cast<TFraBild*>(frame(TFraBild::ClassName()));
    EXPECT_FALSE(usable(f->PnVignette));
    shot(QStringLiteral("image"));

    tick(f->CBVignette);
    EXPECT_TRUE(usable(f->PnVignette));
    EXPECT_EQ(usable(f->CBFarbe), f->RBFarbe->isChecked());
    // "Verlaufsbreite:" only for the kinds that grow from a middle.
    struct Kind {
        const char* Caption;
        bool Widths;
    };
    const Kind kinds[] = {{"Kreis", true}, {"vertikal", false}, {"Oval", true}, {"konisch", false}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.Caption);
        ASSERT_NO_FATAL_FAILURE(choose(f->CBVerlauf, QString::fromUtf8(kind.Caption)));
        EXPECT_EQ(usable(f->GBVerlauf), kind.Widths);
    }
    ASSERT_NO_FATAL_FAILURE(choose(f->CBVerlauf, QStringLiteral("Kreis")));
    tick(f->RBVerlAnders);
    EXPECT_TRUE(usable(f->PnVerlAnders));
    EXPECT_FALSE(usable(f->PnVerlGleich));
    tick(f->RBFarbe);
    EXPECT_TRUE(usable(f->CBFarbe));
    shot(QStringLiteral("image-vignette"));

    // Transparency at its ends; 101 is refused.
    struct Typed {
        const char* Text;
        int Stored;
    };
    const Typed typed[] = {{"0", 0}, {"100", 100}, {"101", -1}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Text);
        titles.Titles.clear();
        typeInto(f->IITransparenz, QString::fromLatin1(t.Text));
        if (t.Stored < 0) {
            EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")));
        } else {
            EXPECT_EQ(feld->BildInfos()->Transparenz(), t.Stored);
        }
    }

    // The vignette off greys the whole panel again.
    tick(f->CBVignette);
    EXPECT_FALSE(usable(f->PnVignette));
    EXPECT_FALSE(usable(f->GBVerlauf));
    EXPECT_FALSE(usable(f->CBFarbe));
}

TEST_F(PanelWalk, InnerFillOfAFrameField)
{
    TFeldRahmen* feld = frameField();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraInnereFuellung::ClassName()));
    auto* f = static_cast<TFraInnereFuellung*>(frame(TFraInnereFuellung::ClassName()));
    EXPECT_FALSE(usable(f->PnBild));
    shot(QStringLiteral("inner-fill"));

    // Turning the picture on without a picture asks for one; cancelled, the option goes back off, so that the field
    // holds nothing the undo list does not know of.
    titles.Result = mrCancel;
    titles.Titles.clear();
    const int before = undo.UndoCount();
    tick(f->CBBildZeigen);
    EXPECT_EQ(titles.Titles.size(), 1);
    EXPECT_FALSE(f->CBBildZeigen->isChecked());
    EXPECT_FALSE(feld->ZeigeBild());
    EXPECT_FALSE(usable(f->PnBild));
    EXPECT_EQ(undo.UndoCount(), before);
    // Taken with "Übernehmen", the picture shows and its own switches follow.
    titles.Result = mrYes;
    tick(f->CBBildZeigen);
    EXPECT_TRUE(feld->ZeigeBild());
    EXPECT_TRUE(usable(f->PnBild));
    EXPECT_EQ(undo.UndoCount(), before + 1);
    tick(f->CBRahmenAnBild);
    EXPECT_EQ(usable(f->PnBildAusr), f->CBRahmenAnBild->isChecked());
    shot(QStringLiteral("inner-fill-picture"));
}

TEST_F(PanelWalk, FrameFieldFrame)
{
    TFeldRahmen* feld = frameField();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjRahmen::ClassName()));
    auto* f = static_cast<TFraObjRahmen*>(frame(TFraObjRahmen::ClassName()));
    shot(QStringLiteral("frame-lines"));

    // Each page's tab sets the frame's kind, one step each.
    struct Page {
        TMyTabSheet* Sheet;
        TRahmenType Kind;
        const char* Name;
    };
    const Page pages[] = {{f->TSRaBild, rtBild, "frame-picture"},
                          {f->TSSymbol, rtSymbol, "frame-symbols"},
                          {f->TSRaMuster, rtMuster, "frame-pattern"},
                          {f->TSRaLinien, rtLinien, "frame-lines-again"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.Name);
        const int before = undo.UndoCount();
        ASSERT_NO_FATAL_FAILURE(clickTab(f->PCRahmen, page.Sheet));
        EXPECT_EQ(feld->RahmenType(), page.Kind);
        EXPECT_EQ(stepsSince(before), QStringList({QStringLiteral("(Rahmenart geändert)")}));
        shot(QString::fromLatin1(page.Name));
    }

    // The picture frame's width at its ends.
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCRahmen, f->TSRaBild));
    struct Typed {
        const char* Text;
        int Stored;
    };
    const Typed typed[] = {{"2,5", 25}, {"99", 990}, {"0", 0}, {"99,1", -1}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Text);
        titles.Titles.clear();
        typeInto(f->FIBRaBreite, QString::fromLatin1(t.Text));
        if (t.Stored < 0) {
            EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")));
        } else {
            EXPECT_EQ(feld->BilderRahmenBreite(), t.Stored);
        }
    }
    // A refused value keeps the input until the user mends it.
    typeInto(f->FIBRaBreite, QStringLiteral("2,5"));
    EXPECT_EQ(feld->BilderRahmenBreite(), 25);
    // Colour and texture only with their buttons.
    tick(f->RBBRaFarbe);
    EXPECT_TRUE(usable(f->CBBRaFarbe));
    EXPECT_FALSE(usable(f->MBBRaMuster));
    tick(f->RBBRaKeine);
    EXPECT_FALSE(usable(f->CBBRaFarbe));

    // Symbols: the reduction only when the sizes vary.
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCRahmen, f->TSSymbol));
    EXPECT_EQ(usable(f->PnSRMinGroesse), f->CBSRVarGroesse->currentIndex() != 0);
    clickOn(f->CBSRVarGroesse);
    QAbstractItemView* list = f->CBSRVarGroesse->view();
    ASSERT_TRUE(list->isVisible());
    fwktest::clickThroughWindow(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QApplication::processEvents();
    EXPECT_FALSE(usable(f->PnSRMinGroesse));
    clickOn(f->CBSRVarGroesse);
    ASSERT_TRUE(list->isVisible());
    fwktest::clickThroughWindow(list->viewport(), list->visualRect(list->model()->index(5, 0)).center());
    QApplication::processEvents();
    EXPECT_TRUE(usable(f->PnSRMinGroesse));
    titles.Titles.clear();
    typeInto(f->IISRMinGroesse, QStringLiteral("70"));
    EXPECT_EQ(f->IISRMinGroesse->Value(), 70) << qPrintable(titles.Titles.join(QLatin1Char('|')));
    EXPECT_EQ(feld->SMinGroesse(), 30);
    // The mirror switch names what it does to the symbols of each page.
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCSymbole, f->TSGrafik));
    EXPECT_EQ(f->CBSRSpiegeln->text(), QStringLiteral("Symbole spiegeln"));
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCSymbole, f->TSShape));
    EXPECT_EQ(f->CBSRSpiegeln->text(), QStringLiteral("Symbole drehen"));
    shot(QStringLiteral("frame-symbols-shapes"));

    // Pattern lines: the last line cannot go; the move buttons follow the current row.
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCRahmen, f->TSRaMuster));
    const int lines = feld->MusterInfos()->Count();
    EXPECT_EQ(usable(f->BtnMREntfernen), lines > 1);
    clickOn(f->BtnMRHinzufuegen);
    EXPECT_EQ(feld->MusterInfos()->Count(), lines + 1);
    EXPECT_TRUE(usable(f->BtnMREntfernen));
    shot(QStringLiteral("frame-pattern-lines"));
}

// The symbol page's pickers opened by their buttons: the character picker chooses a character by a click in its
// grid and a size typed within its range, the shape picker a preset by a click and square sizes by its button;
// "Verwerfen" and Escape leave the symbol as it was.
TEST_F(PanelWalk, FrameCharacterAndShapePickers)
{
    TFeldRahmen* feld = frameField();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjRahmen::ClassName()));
    auto* f = static_cast<TFraObjRahmen*>(frame(TFraObjRahmen::ClassName()));
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCRahmen, f->TSSymbol));
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCSymbole, f->TSZeichen));
    TRSFontChar* zeichen = feld->SFontCharH();
    ASSERT_NE(zeichen, nullptr);

    // The character picker.
    ushort chosen = 0;
    titles.Inside = [&](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgRahmenZeichen*>(Dialog);
        ASSERT_NE(d, nullptr) << Dialog->windowTitle().toStdString();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Rahmen-Zeichen festlegen ..."));
        QTableWidget* grid = d->SGZeichen;
        EXPECT_EQ(grid->columnCount(), 10);
        EXPECT_EQ(grid->columnWidth(0), 34);
        EXPECT_EQ(grid->rowHeight(0), 34);
        const QModelIndex cell = grid->model()->index(1, 3);
        fwktest::clickThroughWindow(grid->viewport(), grid->visualRect(cell).center());
        QApplication::processEvents();
        chosen = d->CellCode(1, 3);
        EXPECT_NE(chosen, 0);
        EXPECT_EQ(d->Zeichen(), chosen);
        // Beyond 100 points the size is refused with the range message; 60 is taken and previewed at the 20 mm cap.
        titles.Titles.clear();
        typeIntoDialog(d->FIFontSize, QStringLiteral("120"));
        EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")))
            << qPrintable(titles.Titles.join(QLatin1Char('|')));
        typeIntoDialog(d->FIFontSize, QStringLiteral("60"));
        EXPECT_FLOAT_EQ(d->FontSize(), 60);
        EXPECT_DOUBLE_EQ(d->PreviewSizeMM(), 20.0);
        QApplication::processEvents();
        fwktest::savePng(d->grab().toImage(), QStringLiteral("walk-panel-frame-character-picker.png"));
        fwktest::clickThroughWindow(d->BtnUebernehmen);
        QApplication::processEvents();
    };
    const int before = undo.UndoCount();
    clickOn(f->BtnSRZeichenH);
    EXPECT_EQ(zeichen->Char().unicode(), chosen);
    EXPECT_FLOAT_EQ(zeichen->FontSize(), 60);
    EXPECT_EQ(undo.UndoCount(), before + 1) << "a confirmed character is one step";

    // Opened again and left by Escape, nothing changes.
    titles.Inside = [&](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgRahmenZeichen*>(Dialog);
        ASSERT_NE(d, nullptr);
        const QModelIndex cell = d->SGZeichen->model()->index(0, 0);
        fwktest::clickThroughWindow(d->SGZeichen->viewport(), d->SGZeichen->visualRect(cell).center());
        fwktest::keyThroughWindow(d, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    };
    clickOn(f->BtnSRZeichenH);
    EXPECT_EQ(zeichen->Char().unicode(), chosen);
    EXPECT_EQ(undo.UndoCount(), before + 1);

    // The shape picker.
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCSymbole, f->TSShape));
    TShapeInfo* shape = feld->SShapeInfoH();
    ASSERT_NE(shape, nullptr);
    const auto formBefore = shape->ShapeForm();
    titles.Inside = [&](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgShapeInfo*>(Dialog);
        ASSERT_NE(d, nullptr) << Dialog->windowTitle().toStdString();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Informationen zum Shape"));
        TBitmapGrid* grid = d->BGShapeForm;
        ASSERT_GT(grid->ItemCount(), 5);
        const int other = (std::max(grid->ItemIndex(), 0) + 5) % grid->ItemCount();
        const QModelIndex cell = grid->model()->index(other / grid->ColCount(), other % grid->ColCount());
        grid->scrollTo(cell);
        fwktest::clickThroughWindow(grid->viewport(), grid->visualRect(cell).center());
        QApplication::processEvents();
        EXPECT_NE(d->ShapeInfo()->ShapeForm(), formBefore);
        // Width and height apart, then the button joins them at the width.
        if (d->BtnShapeSquare->isChecked())
            fwktest::clickThroughWindow(d->BtnShapeSquare);
        EXPECT_EQ(d->BtnShapeSquare->text(), QStringLiteral("≠"));
        typeIntoDialog(d->FIShapeWidth, QStringLiteral("30"));
        typeIntoDialog(d->FIShapeHeight, QStringLiteral("12"));
        EXPECT_DOUBLE_EQ(d->FIShapeWidth->Value(), 30.0);
        fwktest::clickThroughWindow(d->BtnShapeSquare);
        QApplication::processEvents();
        EXPECT_EQ(d->BtnShapeSquare->text(), QStringLiteral("="));
        EXPECT_DOUBLE_EQ(d->FIShapeHeight->Value(), 30.0);
        fwktest::savePng(d->grab().toImage(), QStringLiteral("walk-panel-frame-shape-picker.png"));
        fwktest::clickThroughWindow(d->BtnVerwerfen);
        QApplication::processEvents();
    };
    const float widthBefore = shape->Width();
    const int beforeShape = undo.UndoCount();
    clickOn(f->BtnSRShapeH);
    EXPECT_EQ(shape->ShapeForm(), formBefore) << "Verwerfen keeps the shape";
    EXPECT_FLOAT_EQ(shape->Width(), widthBefore);
    EXPECT_EQ(undo.UndoCount(), beforeShape) << "a discarded shape is no step";
}

// The line list of a line frame worked by clicks: a click on a row chooses the line the buttons act on, the move
// buttons are offered only where the line can go, the last line cannot be removed, and a frame form other than the
// rectangle hides the corner columns.
TEST_F(PanelWalk, LineFrameListByItsButtonsAndRows)
{
    TFeldRahmen* feld = frameField();
    TRahmenInfos* infos = feld->LinienInfos();
    ASSERT_GE(infos->Count(), 1);
    while (infos->Count() > 1) {
        int last = infos->Count() - 1;
        infos->Delete(last);
    }
    infos->Linie(0)->SetDicke(15);
    infos->Linie(0)->SetFarbe(0xFFFF0000);
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjRahmen::ClassName()));
    auto* f = static_cast<TFraObjRahmen*>(frame(TFraObjRahmen::ClassName()));
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCRahmen, f->TSRaLinien));
    TFraLinien* list = f->FraRahmenLinien->FraLinien;
    TInputGrid* grid = list->IGLinien;
    const auto clickRow = [&](int Row) {
        const TRect cell = grid->CellRect(0, Row);
        clickOn(grid, QPoint(cell.Left + 6, (cell.Top + cell.Bottom) / 2));
    };
    const auto buttons = [&] {
        return std::make_tuple(usable(list->BtnEntfernen), usable(list->BtnZumAnfang), usable(list->BtnNachOben),
                               usable(list->BtnNachUnten), usable(list->BtnZumEnde));
    };
    // One line: nothing to remove or move.
    EXPECT_EQ(buttons(), std::make_tuple(false, false, false, false, false));

    // Added with the red 1.5 mm line chosen: another like it, at the end.
    clickRow(0);
    clickOn(list->BtnHinzufuegen);
    ASSERT_EQ(infos->Count(), 2);
    EXPECT_FLOAT_EQ(infos->Linie(1)->Dicke(), 15);
    EXPECT_EQ(infos->Linie(1)->Farbe(), 0xFFFF0000u);
    infos->Linie(1)->SetDicke(5);
    clickOn(list->BtnHinzufuegen);
    ASSERT_EQ(infos->Count(), 3);
    grid->update();

    clickRow(0);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(buttons(), std::make_tuple(true, false, false, true, true)) << "the outermost line only goes in";
    clickRow(2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(buttons(), std::make_tuple(true, true, true, false, false)) << "the innermost line only goes out";
    clickRow(1);
    EXPECT_EQ(buttons(), std::make_tuple(true, true, true, true, true));
    // The 0.5 mm line moved outward to the top.
    const TRLinienInfo* thin = infos->Linie(1);
    clickOn(list->BtnZumAnfang);
    EXPECT_EQ(infos->Linie(0), thin);
    EXPECT_EQ(grid->Row(), 0) << "the moved line stays the chosen one";
    shot(QStringLiteral("frame-line-list"));

    // Removed down to one line, the button goes off.
    clickOn(list->BtnEntfernen);
    clickOn(list->BtnEntfernen);
    EXPECT_EQ(infos->Count(), 1);
    EXPECT_FALSE(usable(list->BtnEntfernen));

    // An oval has no corners: the columns go and come back with the rectangle, the corner kind kept.
    infos->Linie(0)->SetTyp(rletRund);
    const int ovalIndex = [&] {
        TDataComboBox* box = f->FraRahmenLinien->CBRahmenTyp;
        for (int i = 0; i < box->count(); ++i)
            if (box->Values(i) == int(ftOval))
                return i;
        return -1;
    }();
    ASSERT_GE(ovalIndex, 0);
    ASSERT_NO_FATAL_FAILURE(
        choose(f->FraRahmenLinien->CBRahmenTyp, f->FraRahmenLinien->CBRahmenTyp->itemText(ovalIndex)));
    EXPECT_EQ(infos->Form().Form(), ftOval);
    EXPECT_FALSE(grid->Columns()[3]->Visible());
    EXPECT_FALSE(grid->Columns()[4]->Visible());
    shot(QStringLiteral("frame-line-list-oval"));
}

TEST_F(PanelWalk, FormAndLineFrames)
{
    TFeldForm* feld = form(ftRechteck);
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjForm::ClassName()));
    auto* f = static_cast<TFraObjForm*>(frame(TFraObjForm::ClassName()));
    shot(QStringLiteral("form"));
    // "Alle Seiten sind gleich lang" makes the field square at once and locks the height; unticking frees it and
    // keeps the size.
    ASSERT_TRUE(f->CBGleichseitig->isVisible());
    tick(f->CBGleichseitig);
    EXPECT_FLOAT_EQ(feld->Height(), feld->Width());
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraLageGroesse::ClassName()));
    auto* lage = static_cast<TFraLageGroesse*>(frame(TFraLageGroesse::ClassName()));
    EXPECT_FALSE(usable(lage->FIHeight));
    EXPECT_FLOAT_EQ(float(lage->FIHeight->Value() * 10), feld->Height());
    shot(QStringLiteral("form-equal-sides"));
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjForm::ClassName()));
    tick(f->CBGleichseitig);
    EXPECT_FLOAT_EQ(feld->Height(), feld->Width());
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraLageGroesse::ClassName()));
    EXPECT_EQ(usable(lage->FIHeight), lage->RBFesteHoehe->isChecked());

    // A line's pattern: no pattern greys length and gap but keeps them; "Muster:" off greys the pattern panel.
    TFeldLinie* linie = line(true);
    show(linie);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjLinie::ClassName()));
    auto* l = static_cast<TFraObjLinie*>(frame(TFraObjLinie::ClassName()));
    EXPECT_TRUE(usable(l->PnMuster2));
    const int length = l->IIMusterLaenge->Value();
    clickOn(l->CBMusterType);
    QAbstractItemView* list = l->CBMusterType->view();
    ASSERT_TRUE(list->isVisible());
    fwktest::clickThroughWindow(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(linie->MusterType(), mtKeins);
    EXPECT_FALSE(usable(l->PnMuster2));
    EXPECT_EQ(l->IIMusterLaenge->Value(), length);
    tick(l->CBMuster);
    EXPECT_FALSE(linie->Muster());
    EXPECT_FALSE(usable(l->PnMuster));
    EXPECT_FALSE(usable(l->CBMusterFarbe));
    shot(QStringLiteral("line-no-pattern"));
}

TEST_F(PanelWalk, PassepartoutBorder)
{
    TFeldPassepartout* feld = passepartout();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraPPRahmenInfos::ClassName()));
    auto* f = static_cast<TFraPPRahmenInfos*>(frame(TFraPPRahmenInfos::ClassName()));
    TFraPPInnerSize* size = f->FraInnerSize;
    TPPFormSize& rule = feld->InnerSize();
    shot(QStringLiteral("passepartout-border"));

    // Each page of the size rule at the ends of its inputs; a refused value is mended before the next page.
    struct Typed {
        QWidget* Page;
        TFloatInput* Input;
        const char* Text;
        float* Stored;
        float Expected; // below 0: refused
    };
    const Typed typed[] = {
        {size->TSRelativ, size->FIRelativ, "30", &rule.Relative, 0.3f},
        {size->TSRelativ, size->FIRelativ, "100", &rule.Relative, 1.0f},
        {size->TSRelativ, size->FIRelativ, "29,9", &rule.Relative, -1},
        {size->TSRelativ, size->FIRelativ, "90", &rule.Relative, 0.9f},
        {size->TSRelAbstand, size->FIRelAbstandL, "40", &rule.RelMarginLeft, 0.4f},
        {size->TSRelAbstand, size->FIRelAbstandU, "0", &rule.RelMarginBottom, 0.0f},
        {size->TSRelAbstand, size->FIRelAbstandO, "40,1", &rule.RelMarginTop, -1},
        {size->TSRelAbstand, size->FIRelAbstandO, "12,5", &rule.RelMarginTop, 0.125f},
        {size->TSAbsAbstand, size->FIAbsAbstandR, "30", &rule.AbsMarginRight, 300},
        {size->TSAbsAbstand, size->FIAbsAbstandL, "31", &rule.AbsMarginLeft, -1},
        {size->TSAbsAbstand, size->FIAbsAbstandL, "2,5", &rule.AbsMarginLeft, 25},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Text);
        if (size->PCGroessenArt->currentWidget() != t.Page) {
            QTabBar* bar = size->PCGroessenArt->tabBar();
            clickOn(bar, bar->tabRect(size->PCGroessenArt->indexOf(t.Page)).center());
            ASSERT_EQ(size->PCGroessenArt->currentWidget(), t.Page);
        }
        const float before = *t.Stored;
        titles.Titles.clear();
        typeInto(t.Input, QString::fromLatin1(t.Text));
        if (t.Expected < 0) {
            EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")));
            EXPECT_FLOAT_EQ(*t.Stored, before);
        } else {
            EXPECT_TRUE(titles.Titles.isEmpty());
            EXPECT_NEAR(*t.Stored, t.Expected, 1e-5);
            EXPECT_EQ(lastStep(), QStringLiteral("(Rand geändert)"));
        }
    }
    // The page shown is the rule the border follows; the other pages keep their numbers.
    EXPECT_EQ(rule.SizeType, fstAbsAbstand);
    EXPECT_NEAR(rule.Relative, 0.9f, 1e-5);
    EXPECT_NEAR(rule.RelMarginTop, 0.125f, 1e-5);
    shot(QStringLiteral("passepartout-border-absolute"));
}

TEST_F(PanelWalk, CornersAndPointsOfPolygonsAndStars)
{
    for (const PolygonBoundsRow& c : PolygonBounds) {
        SCOPED_TRACE(c.label + std::to_string(int(c.typ)));
        TFeldForm* feld = form(c.typ);
        show(feld);
        ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjForm::ClassName()));
        TFraPolygonInfos* p = static_cast<TFraObjForm*>(frame(TFraObjForm::ClassName()))->FraPolygonInfos;
        ASSERT_TRUE(p->isVisible());
        EXPECT_EQ(p->LbEckenAnz->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(p->PnSchaerfe->isVisible(), c.schaerfe);
        EXPECT_EQ(p->PnAbrundung->isVisible(), c.abrundung);
        // Every input shows whole, in its own row, inside the open group.
        QApplication::processEvents();
        QWidget* client = container(TFraObjForm::ClassName())->PnClient;
        QList<QRect> rows;
        for (TCustomInput* input : p->findChildren<TCustomInput*>()) {
            if (!input->isVisible())
                continue;
            const QRect r(input->mapTo(client, QPoint(0, 0)), input->size());
            EXPECT_TRUE(client->rect().contains(r)) << qPrintable(input->objectName());
            EXPECT_GE(input->height(), input->sizeHint().height()) << qPrintable(input->objectName());
            for (const QRect& other : rows)
                EXPECT_FALSE(r.intersects(other)) << qPrintable(input->objectName());
            rows << r;
        }
        const TPolygonInfos& infos = feld->FormInfos()->Form().FormInfos();
        // Below the least the input refuses; above the most it refuses too, or takes no third digit at all.
        const struct {
            int Value;
            bool Taken;
        } typed[] = {{c.min - 1, false}, {c.min, true}, {c.max + 1, false}, {c.max, true}};
        for (const auto& t : typed) {
            SCOPED_TRACE(t.Value);
            titles.Titles.clear();
            typeInto(p->IIEcken, QString::number(t.Value));
            const bool refused = titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!"));
            if (t.Taken) {
                EXPECT_FALSE(refused);
                EXPECT_EQ(infos.Ecken(), t.Value);
            } else {
                EXPECT_TRUE(refused || p->IIEcken->Value() != t.Value);
                EXPECT_GE(infos.Ecken(), c.min);
                EXPECT_LE(infos.Ecken(), c.max);
            }
        }
        if (c.abrundung) {
            typeInto(p->FIAbrundung, QStringLiteral("20"));
            EXPECT_FLOAT_EQ(infos.Abrundung(), 0.2f);
            shot(QStringLiteral("form-rounded-star"));
        }
    }
}

TEST_F(PanelWalk, PatternLineDialogsOpenFromTheirGridButtonsAndEscapeLeavesTheLine)
{
    TFeldRahmen* feld = frameField();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjRahmen::ClassName()));
    auto* f = static_cast<TFraObjRahmen*>(frame(TFraObjRahmen::ClassName()));
    ASSERT_NO_FATAL_FAILURE(clickTab(f->PCRahmen, f->TSRaMuster));
    TRMusterInfo* line = feld->MusterInfos()->GetInfo(0);
    const TRMusterInfo original = *line;
    const int steps = undo.UndoCount();
    TInputGrid* grid = f->IGMuster;
    auto clickCell = [&](int Col) {
        const QRect cell = grid->CellRect(Col, 0).toQRect();
        ASSERT_FALSE(cell.isEmpty());
        clickOn(grid->viewport(), cell.center());
    };

    // The colour sequence: the buttons follow the count of colours, down to two; Escape keeps the line.
    bool seen = false;
    titles.Inside = [&](QDialog* D) {
        auto* dlg = qobject_cast<TDlgFarbenMuster*>(D);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        fwktest::savePng(dlg->grab().toImage(), QStringLiteral("walk-panel-gradient-colours.png"));
        while (dlg->BtnEntfernen->isEnabled()) {
            const int before = dlg->DGFarben->columnCount();
            fwktest::clickThroughWindow(dlg->BtnEntfernen);
            QApplication::processEvents();
            ASSERT_EQ(dlg->DGFarben->columnCount(), before - 1);
        }
        EXPECT_EQ(dlg->DGFarben->columnCount(), 2);
        EXPECT_TRUE(dlg->BtnHinzufuegen->isEnabled());
        EXPECT_TRUE(dlg->BtnEinfuegen->isEnabled());
        fwktest::keyThroughWindow(dlg, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(dlg->isVisible());
    };
    ASSERT_NO_FATAL_FAILURE(clickCell(2));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Verlaufs-Farbmuster bearbeiten ...")));
    EXPECT_TRUE(*line == original);
    EXPECT_EQ(undo.UndoCount(), steps);

    // The motif: a length typed, then Escape twice (the input gives back its value, then the dialog goes).
    seen = false;
    titles.Inside = [&](QDialog* D) {
        auto* dlg = qobject_cast<TDlgRahmenMuster*>(D);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        fwktest::savePng(dlg->grab().toImage(), QStringLiteral("walk-panel-frame-motif.png"));
        fwktest::clickThroughWindow(dlg->FILaenge->Edit());
        fwktest::keyThroughWindow(dlg, Qt::Key_A, Qt::ControlModifier);
        fwktest::typeThroughWindow(dlg, QStringLiteral("12,5"));
        fwktest::keyThroughWindow(dlg, Qt::Key_Escape);
        if (dlg->isVisible())
            fwktest::keyThroughWindow(dlg, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(dlg->isVisible());
    };
    ASSERT_NO_FATAL_FAILURE(clickCell(5));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Rahmenmuster bearbeiten ...")));
    EXPECT_TRUE(*line == original);
    EXPECT_EQ(undo.UndoCount(), steps);
}

TEST_F(PanelWalk, RichTextFrame)
{
    auto* feld = listed(new TFeldMengenText(bereich(0), &window, 0, 0));
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjMengentext::ClassName()));
    auto* f = static_cast<TFraObjMengentext*>(frame(TFraObjMengentext::ClassName()));
    EXPECT_GE(f->REText->height(), 132);
    shot(QStringLiteral("rich-text"));

    // Typed text is the field's at once; the step is recorded once, half a second after the last key.
    const int steps = undo.UndoCount();
    clickOn(f->REText->viewport(), QPoint(20, 10));
    fwktest::keyThroughWindow(f->REText, Qt::Key_End, Qt::ControlModifier);
    fwktest::typeThroughWindow(f->REText, QStringLiteral("Hallo Welt"));
    EXPECT_TRUE(QString::fromLatin1(feld->MengenText()).contains(QStringLiteral("Hallo Welt")));
    // A new field's text is one empty line: the end of the text is on it.
    EXPECT_EQ(f->REText->toPlainText(), QStringLiteral("Hallo Welt"));
    EXPECT_EQ(undo.UndoCount(), steps);
    QTest::qWait(700);
    EXPECT_EQ(stepsSince(steps), QStringList({QStringLiteral("(Text geändert)")}));

    // The size box takes two digits and nothing else; what it takes sizes the marked text.
    fwktest::keyThroughWindow(f->REText, Qt::Key_A, Qt::ControlModifier);
    QLineEdit* size = f->CBSize->lineEdit();
    ASSERT_NE(size, nullptr);
    clickOn(size);
    fwktest::keyThroughWindow(size, Qt::Key_A, Qt::ControlModifier);
    fwktest::typeThroughWindow(size, QStringLiteral("ab"));
    EXPECT_TRUE(size->text().isEmpty() || size->text().at(0).isDigit()) << qPrintable(size->text());
    fwktest::keyThroughWindow(size, Qt::Key_A, Qt::ControlModifier);
    fwktest::typeThroughWindow(size, QStringLiteral("148"));
    EXPECT_EQ(size->text(), QStringLiteral("14"));
    fwktest::keyThroughWindow(size, Qt::Key_Return);
    QApplication::processEvents();
    QTextCursor marked = f->REText->textCursor();
    EXPECT_TRUE(marked.hasSelection());
    EXPECT_DOUBLE_EQ(marked.charFormat().fontPointSize(), 14.0);
    // A size the list does not offer is taken as well and stays out of the list; an empty one is 8 points.
    const int offered = f->CBSize->count();
    const struct {
        const char* Typed;
        double Points;
    } sizes[] = {{"13", 13}, {"", 8}};
    for (const auto& t : sizes) {
        SCOPED_TRACE(t.Typed);
        fwktest::keyThroughWindow(f->REText, Qt::Key_A, Qt::ControlModifier);
        clickOn(size);
        fwktest::keyThroughWindow(size, Qt::Key_A, Qt::ControlModifier);
        fwktest::keyThroughWindow(size, Qt::Key_Backspace);
        fwktest::typeThroughWindow(size, QString::fromLatin1(t.Typed));
        fwktest::keyThroughWindow(size, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(f->REText->textCursor().charFormat().fontPointSize(), t.Points);
        EXPECT_EQ(f->CBSize->count(), offered);
    }
    shot(QStringLiteral("rich-text-typed"));
}

// The font dialog of the rich text opened by its tool button for the marked text: the two underlines exclude each
// other, a typed face scrolls the list without choosing, a face no font begins with takes "Übernehmen" away, a size
// clicked in the list is the size; "Übernehmen" gives the marked text what was chosen, Escape gives it nothing.
TEST_F(PanelWalk, RichTextFontDialogForTheMarkedText)
{
    auto* feld = listed(new TFeldMengenText(bereich(0), &window, 0, 0));
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjMengentext::ClassName()));
    auto* f = static_cast<TFraObjMengentext*>(frame(TFraObjMengentext::ClassName()));
    clickOn(f->REText->viewport(), QPoint(20, 10));
    fwktest::keyThroughWindow(f->REText, Qt::Key_End, Qt::ControlModifier);
    fwktest::typeThroughWindow(f->REText, QStringLiteral("Hallo Welt"));
    // The line typed marked from its end to its start.
    fwktest::keyThroughWindow(f->REText, Qt::Key_Home, Qt::ShiftModifier);
    QTest::qWait(700);
    ASSERT_EQ(f->REText->SelText(), QStringLiteral("Hallo Welt"));
    const int steps = undo.UndoCount();

    titles.Inside = [&](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgRichEditFont*>(Dialog);
        ASSERT_NE(d, nullptr) << Dialog->windowTitle().toStdString();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Schrift / Zeichen"));
        const auto ink = [&] {
            const QImage shown = d->PBVorschau->grab().toImage();
            int n = 0;
            for (int y = 4; y < shown.height() - 4; ++y)
                for (int x = 4; x < shown.width() - 4; ++x)
                    n += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
            return n;
        };
        const auto tickBox = [&](QCheckBox* Box) {
            fwktest::clickThroughWindow(Box, QPoint(7, Box->height() / 2));
            QApplication::processEvents();
        };
        tickBox(d->CBUnderline);
        EXPECT_EQ(d->CBUnderline->checkState(), Qt::Checked);
        tickBox(d->CBDotted);
        EXPECT_EQ(d->CBDotted->checkState(), Qt::Checked);
        EXPECT_EQ(d->CBUnderline->checkState(), Qt::Unchecked) << "one underline at a time";
        tickBox(d->CBSuperScript);
        tickBox(d->CBSubScript);
        EXPECT_EQ(d->CBSuperScript->checkState(), Qt::Unchecked) << "raised and lowered exclude each other";
        tickBox(d->CBSubScript);
        EXPECT_EQ(d->CBSubScript->checkState(), Qt::Unchecked);

        // A face typed in part scrolls the list, the chosen face and "Übernehmen" stay as they were.
        QListWidgetItem* before = d->LBArt->currentItem();
        const bool offered = d->BtnUebernehmen->isEnabled();
        ASSERT_GT(d->LBArt->count(), 1);
        const QString last = d->LBArt->item(d->LBArt->count() - 1)->text();
        fwktest::clickThroughWindow(d->EdtArt);
        fwktest::keyThroughWindow(d->EdtArt, Qt::Key_A, Qt::ControlModifier);
        fwktest::typeThroughWindow(d->EdtArt, last.left(2));
        QApplication::processEvents();
        if (d->LBArt->findItems(last.left(2), Qt::MatchExactly).isEmpty()) {
            EXPECT_EQ(d->LBArt->currentItem(), before);
            EXPECT_EQ(d->BtnUebernehmen->isEnabled(), offered);
        }
        // No face begins so: no face chosen, nothing to take over.
        fwktest::keyThroughWindow(d->EdtArt, Qt::Key_A, Qt::ControlModifier);
        fwktest::typeThroughWindow(d->EdtArt, QStringLiteral("Qqqzz"));
        QApplication::processEvents();
        EXPECT_EQ(d->LBArt->currentItem(), nullptr);
        EXPECT_FALSE(d->BtnUebernehmen->isEnabled());
        // A click on a face in the list chooses it; the preview shows the marked text in it.
        QListWidgetItem* first = d->LBArt->item(
            std::max(0, d->LBArt->row(d->LBArt->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly).value(0))));
        d->LBArt->scrollToItem(first);
        fwktest::clickThroughWindow(d->LBArt->viewport(), d->LBArt->visualItemRect(first).center());
        QApplication::processEvents();
        EXPECT_EQ(d->EdtArt->text(), first->text());
        EXPECT_TRUE(d->BtnUebernehmen->isEnabled());
        // A size from the list.
        const QList<QListWidgetItem*> fourteen = d->LBGrad->findItems(QStringLiteral("14"), Qt::MatchExactly);
        ASSERT_EQ(fourteen.size(), 1);
        d->LBGrad->scrollToItem(fourteen[0]);
        fwktest::clickThroughWindow(d->LBGrad->viewport(), d->LBGrad->visualItemRect(fourteen[0]).center());
        QApplication::processEvents();
        EXPECT_EQ(d->IIGrad->Value(), 14);
        EXPECT_GT(ink(), 20) << "the preview shows the marked text";
        fwktest::savePng(d->grab().toImage(), QStringLiteral("walk-panel-rich-text-font-dialog.png"));
        fwktest::clickThroughWindow(d->BtnUebernehmen);
        QApplication::processEvents();
    };
    clickOn(f->TBSchrift);
    QTextCharFormat chosen = f->REText->textCursor().charFormat();
    EXPECT_DOUBLE_EQ(chosen.fontPointSize(), 14.0);
    EXPECT_NE(chosen.underlineStyle(), QTextCharFormat::NoUnderline);
    EXPECT_EQ(stepsSince(steps).size(), 1);

    // Escape leaves the marked text as it was.
    titles.Inside = [&](QDialog* Dialog) {
        auto* d = qobject_cast<TDlgRichEditFont*>(Dialog);
        ASSERT_NE(d, nullptr);
        const QList<QListWidgetItem*> big = d->LBGrad->findItems(QStringLiteral("48"), Qt::MatchExactly);
        ASSERT_EQ(big.size(), 1);
        d->LBGrad->scrollToItem(big[0]);
        fwktest::clickThroughWindow(d->LBGrad->viewport(), d->LBGrad->visualItemRect(big[0]).center());
        fwktest::keyThroughWindow(d, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    };
    clickOn(f->TBSchrift);
    EXPECT_DOUBLE_EQ(f->REText->textCursor().charFormat().fontPointSize(), 14.0);
    EXPECT_EQ(stepsSince(steps).size(), 1);
}

// The dancing characters of a graphic text in their own group: the rotation list grows by its button with the new
// value shown, a click on a cell shows its value, the last value cannot be deleted, the switch greys the list and
// keeps its values, and the count button fits the list to the text.
TEST_F(PanelWalk, DancingCharactersOfAGraphicText)
{
    auto* feld = listed(new TFeldGrafikText(bereich(0), &window, 0, 0));
    feld->Text = QStringLiteral("Tanzende");
    feld->CharRotate = true;
    feld->CharRotates = {-5, 5};
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(QStringLiteral("TFraTanzendeZeichen")));
    auto* f = static_cast<TFraTanzendeZeichen*>(frame(QStringLiteral("TFraTanzendeZeichen")));
    ASSERT_NE(f, nullptr);
    TCellStrip* strip = f->DGRotates;
    EXPECT_EQ(strip->ColCount(), 2);
    const auto clickCell = [&](int Col) {
        reveal(strip);
        fwktest::clickThroughWindow(strip->viewport(), strip->CellRect(Col, 0).center());
        QApplication::processEvents();
    };
    const int steps = undo.UndoCount();

    clickOn(f->BtnRotAdd);
    ASSERT_EQ(feld->CharRotates.size(), 3u);
    EXPECT_EQ(strip->ColCount(), 3);
    EXPECT_EQ(strip->Col(), 2) << "the new value is the current one";
    EXPECT_FLOAT_EQ(float(f->FIAktRotate->Value()), feld->CharRotates[2]);
    EXPECT_EQ(stepsSince(steps).size(), 1);

    clickCell(1);
    EXPECT_EQ(strip->Col(), 1);
    EXPECT_DOUBLE_EQ(f->FIAktRotate->Value(), 5.0);
    typeInto(f->FIAktRotate, QStringLiteral("-12,5"));
    EXPECT_FLOAT_EQ(feld->CharRotates[1], -12.5f);
    shot(QStringLiteral("dancing-characters"));

    // Down to one value the delete button goes off.
    clickOn(f->BtnRotDelete);
    clickOn(f->BtnRotDelete);
    EXPECT_EQ(feld->CharRotates.size(), 1u);
    EXPECT_FALSE(usable(f->BtnRotDelete));

    // "Werteanzahl = Zeichenanzahl": one value per character of the text.
    clickOn(f->BtnRotAnzahl);
    EXPECT_EQ(feld->CharRotates.size(), 8u);
    EXPECT_EQ(strip->ColCount(), 8);
    EXPECT_TRUE(usable(f->BtnRotDelete));

    // The switch off: the list greyed, its values kept.
    const std::vector<float> kept = feld->CharRotates;
    tick(f->CPRotate->CheckBox());
    EXPECT_FALSE(feld->CharRotate);
    EXPECT_FALSE(usable(f->BtnRotAdd));
    EXPECT_FALSE(usable(f->BtnRotDelete));
    EXPECT_EQ(feld->CharRotates, kept);
    shot(QStringLiteral("dancing-characters-off"));
}

TEST_F(PanelWalk, GraphicTextFrame)
{
    auto* feld = listed(new TFeldGrafikText(bereich(0), &window, 0, 0));
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraObjGrafikText::ClassName()));
    auto* f = static_cast<TFraObjGrafikText*>(frame(TFraObjGrafikText::ClassName()));
    shot(QStringLiteral("graphic-text"));

    // The text is the field's at each key; the step comes once, half a second after the last one.
    const int steps = undo.UndoCount();
    clickOn(f->MmText->viewport(), QPoint(10, 10));
    fwktest::keyThroughWindow(f->MmText, Qt::Key_A, Qt::ControlModifier);
    fwktest::typeThroughWindow(f->MmText, QStringLiteral("Abc"));
    EXPECT_EQ(feld->Text, QStringLiteral("Abc"));
    EXPECT_EQ(undo.UndoCount(), steps);
    QTest::qWait(700);
    EXPECT_EQ(undo.UndoCount(), steps + 1);

    // The character height from 5 mm on; the line spacing as typed.
    struct Typed {
        TFloatInput* Input;
        const char* Text;
        float* Stored;
        float Expected; // below 0: refused
    };
    const Typed typed[] = {
        {f->FIFontSize, "5", &feld->FontSize, 50},         {f->FIFontSize, "4,9", &feld->FontSize, -1},
        {f->FIFontSize, "100", &feld->FontSize, 1000},     {f->FIFontSize, "12,5", &feld->FontSize, 125},
        {f->FILineSpace, "12,5", &feld->LineSpace, 12.5f}, {f->FILineSpace, "0", &feld->LineSpace, 0},
        {f->FILineSpace, "100,1", &feld->LineSpace, -1},   {f->FILineSpace, "100", &feld->LineSpace, 100},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Text);
        const float before = *t.Stored;
        titles.Titles.clear();
        typeInto(t.Input, QString::fromLatin1(t.Text));
        if (t.Expected < 0) {
            EXPECT_TRUE(titles.Titles.contains(QStringLiteral("Fehlerhafter Wert!")));
            EXPECT_FLOAT_EQ(*t.Stored, before);
        } else {
            EXPECT_TRUE(titles.Titles.isEmpty());
            EXPECT_FLOAT_EQ(*t.Stored, t.Expected);
        }
    }
    shot(QStringLiteral("graphic-text-typed"));
}

TEST_F(PanelWalk, PictureAlignmentFrame)
{
    TFeldBild* feld = image();
    show(feld);
    ASSERT_NO_FATAL_FAILURE(openOnly(TFraBildAusrichtung::ClassName()));
    auto* f = static_cast<TFraBildAusrichtung*>(frame(TFraBildAusrichtung::ClassName()));
    EXPECT_EQ(undo.UndoCount(), 0) << "showing records nothing";

    // Each button a step of its own, written at once.
    struct Click {
        QAbstractButton* Button;
        TRectAlign H, V;
        bool Pic;
    };
    const Click clicks[] = {
        {f->RBHAlignFar, raFar, feld->VAlign(), feld->AlignPic()}, {f->RBVAlignNear, raFar, raNear, feld->AlignPic()},
        {f->RBHAlignCenter, raCenter, raNear, feld->AlignPic()},   {f->RBVAlignFar, raCenter, raFar, feld->AlignPic()},
        {f->CBAlignPic, raCenter, raFar, !feld->AlignPic()},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.Button->objectName().toStdString());
        const int before = undo.UndoCount();
        tick(c.Button);
        EXPECT_EQ(feld->HAlign(), c.H);
        EXPECT_EQ(feld->VAlign(), c.V);
        EXPECT_EQ(feld->AlignPic(), c.Pic);
        EXPECT_EQ(stepsSince(before), QStringList({QStringLiteral("(Bildausrichtung geändert)")}));
    }
    shot(QStringLiteral("picture-alignment"));
}

} // namespace
