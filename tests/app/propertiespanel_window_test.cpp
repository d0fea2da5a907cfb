// The properties panel in the main window: docked into its strip and opened from it, following the selection, a
// move with the mouse and undo from the main window.
#include "tests/app/app_fixtures.h"
#include "tests/common/canvas.h"
#include "tests/common/test_support.h"

#include "app/fralayer.h"
#include "app/fwkfieldprops.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/editing/editservices.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/undo/undoredo.h"
#include "foundation/systemservices.h"
#include "outlines/frames/rahmeninfos.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/frames/feldrahmen.h"
#include "fields/picture/feldbild.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldtext.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlgfeldrahmen.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "properties/fieldprops.h"
#include "properties/frames/fralinien.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjrahmen.h"
#include "properties/panel/fraeigenschaft.h"
#include "properties/panel/fraeigenschaften.h"
#include "tests/common/leave_question.h"
#include "tests/common/wheel_turns.h"
#include "widgets/buttoncontrols.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/inputgrid.h"
#include "widgets/orvpanel.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace apptest {
namespace {

struct PropertiesPanelWindowTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        ASSERT_NE(AktGitter, nullptr);
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
    }
    void press(int X, int Y)
    {
        form->LWPreviewLayoutMouseMove({}, X, Y);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, X, Y);
    }
    void release(int X, int Y) { form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, X, Y); }
    // An area field of 30 × 20 mm at 50/50 mm, selected with a click.
    TFeldBasis* selectNewField()
    {
        TFeldBasis* feld = addField(500, 500);
        feld->SetWidth(300);
        feld->SetHeight(200);
        feld->CalcWinRect();
        feld->SetIstNeu(false);
        press(600, 600);
        release(600, 600);
        return feld;
    }
};

// The collapsed panel as the main window shows it: a narrow strip beside the layout window with the button that
// opens the panel and the caption "Objekt-Eigenschaften" turned down the strip (properties/panel_collapsed.png).
TEST_F(PropertiesPanelWindowTest, TheCollapsedPanelShowsItsStripWithItsButtonAndCaption)
{
    TFraEigenschaften* panel = FraEigenschaften();
    ASSERT_NE(panel, nullptr);
    panel->Expand();
    panel->Collapse();
    QApplication::processEvents();
    QWidget* strip = form->PnEigenschaften;
    EXPECT_EQ(strip->width(), ScaleToDpi(20));
    auto* open = strip->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"));
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(open->isEnabled());
    const QImage shown = strip->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The turned caption's ink below the button.
    const QImage caption = shown.copy(0, open->geometry().bottom() + 4, shown.width(), shown.height());
    EXPECT_GT(fwktest::countMatching(caption, [](QRgb c) { return qGray(c) < 80; }), 100);
    // The strip with the edge of the layout window beside it.
    const QPoint at = strip->mapTo(form.get(), QPoint(0, 0));
    const QRect around(at.x() - 160, at.y(), strip->width() + 160, strip->height());
    const QString file = QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/properties/panel_collapsed.png");
    QDir().mkpath(QFileInfo(file).absolutePath());
    form->grab(around).save(file);
    EXPECT_TRUE(panel->isHidden());
}

// Nothing of the strip shows under the open panel: the strip's open button, whose left and top edge peeked out
// beside the field kind's picture in the panel's caption, is away while the panel is open and back once it folds.
TEST_F(PropertiesPanelWindowTest, NothingOfTheStripShowsUnderTheOpenPanel)
{
    TFraEigenschaften* panel = FraEigenschaften();
    ASSERT_NE(panel, nullptr);
    QWidget* strip = form->PnEigenschaften;
    auto* open = strip->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"));
    ASSERT_NE(open, nullptr);
    open->click();
    selectNewField();
    QApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    QStringList under;
    for (const QWidget* widget : strip->findChildren<const QWidget*>())
        if (widget->isVisible() && widget != panel && !panel->isAncestorOf(widget)
            && QRect(widget->mapTo(strip, QPoint(0, 0)), widget->size()).intersects(panel->geometry()))
            under.append(widget->objectName());
    EXPECT_EQ(under.join(QLatin1Char(' ')).toStdString(), std::string());
    // Left of the field kind's picture the caption shows its background alone.
    const QWidget* picture = panel->findChild<const QWidget*>(QStringLiteral("PBFeldTyp"));
    ASSERT_NE(picture, nullptr);
    const QPoint at = picture->mapTo(strip, QPoint(0, 0));
    const QImage left = strip->grab(QRect(0, at.y() - 2, at.x(), picture->height() + 4))
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    const QRgb background = left.pixel(0, left.height() / 2);
    EXPECT_EQ(fwktest::countMatching(left, [&](QRgb c) { return fwktest::channelDistance(c, background) > 24; }), 0);
    panel->Collapse();
    QApplication::processEvents();
    EXPECT_TRUE(open->isVisible());
}

// Scrolling through the open panel with the wheel changes nothing: an area field selected on the canvas, its frame
// "Rahmen" ticked with a click, every group opened by a click on its caption, and then two notches down and two up
// over each combo box and number input of every open group, the panel scrolled to show it first, as a mouse's
// wheel sends them to whatever lies under the pointer: the panel scrolls, no value and no undo step changes.
TEST_F(PropertiesPanelWindowTest, TheWheelOverThePanelChangesNoValue)
{
    TFraEigenschaften* panel = FraEigenschaften();
    ASSERT_NE(panel, nullptr);
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TFeldBasis* feld = selectNewField();
    QApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    QScrollArea* scroller = panel->SBEigenschaften;
    const auto shown = [&](QWidget* Widget) {
        scroller->ensureWidgetVisible(Widget);
        QApplication::processEvents();
        return Widget->mapTo(form.get(), Widget->rect().center());
    };
    // A click where the window shows the point: on the widget there.
    const auto click = [&](QPoint At) {
        QWidget* target = form->childAt(At);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(form.get(), At));
        QApplication::processEvents();
    };
    // The groups' open state outlives the window: the test closes those it opened when it ends.
    QList<QPointer<TFraEigenschaft>> opened;
    const auto closeOpened = qScopeGuard([&] {
        for (TFraEigenschaft* group : std::as_const(opened))
            if (group)
                group->FrameClose();
    });
    for (TFraEigenschaft* group : panel->Content()->findChildren<TFraEigenschaft*>())
        if (group->isVisible() && !group->IsOpen()) {
            click(shown(group->PnCaption));
            EXPECT_TRUE(group->IsOpen()) << group->Caption().toStdString();
            opened.append(group);
        }
    auto* rahmen = panel->findChild<TOrvCheckPanel*>(QStringLiteral("CPRahmen"));
    ASSERT_TRUE(rahmen && rahmen->isVisible());
    if (!rahmen->Checked())
        click(shown(rahmen->CheckBox()));
    ASSERT_TRUE(rahmen->Checked());
    QApplication::processEvents();

    const auto file = [&] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TLayoutFile(*form->Karte(), *form->FelderList()).WriteLayout(buffer, false);
        return buffer.data();
    };
    const QByteArray before = file();
    const int steps = UndoRedo->UndoCount();
    QList<QWidget*> inputs;
    for (QWidget* w : panel->Content()->findChildren<QWidget*>())
        if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<TCustomInput*>(w))
            && w->isVisible() && w->isEnabled())
            inputs.append(w);
    ASSERT_GT(inputs.size(), 10);
    int scrolled = 0;
    for (QWidget* input : std::as_const(inputs)) {
        const QPoint at = shown(input);
        for (const int notch : {-1, -1, 1, 1}) {
            const int value = scroller->verticalScrollBar()->value();
            fwktest::turnWheel(form.get(), at, QPoint(0, notch * fwktest::WheelNotch));
            QApplication::processEvents();
            scrolled += scroller->verticalScrollBar()->value() != value ? 1 : 0;
        }
        ASSERT_EQ(UndoRedo->UndoCount(), steps) << input->objectName().toStdString();
    }
    EXPECT_GT(scrolled, 0) << "the panel scrolls instead";
    EXPECT_TRUE(file() == before) << "the field is as it was";
    EXPECT_EQ(AktFeld, feld);
}

TEST_F(PropertiesPanelWindowTest, ThePanelFollowsTheSelectionTheMouseAndUndo)
{
    TFraEigenschaften* panel = FraEigenschaften();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), form->PnEigenschaften);
    EXPECT_EQ(FieldProps, &FWKFieldProps());
    EXPECT_FALSE(panel->Expanded());
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    ASSERT_TRUE(panel->Expanded());
    EXPECT_EQ(form->PnEigenschaften->width(), panel->ExpandedWidth());

    TFeldBasis* feld = selectNewField();
    ASSERT_EQ(FWKFieldProps().AktFeld(), feld);
    EXPECT_TRUE(panel->Title().startsWith(QStringLiteral("Fläche")));
    TFraLageGroesse* lage = FWKFieldProps().FraLageGroesse();
    ASSERT_NE(lage, nullptr);

    // A move with the mouse: the position frame shows where the field went.
    press(600, 600);
    form->LWPreviewLayoutMouseMove(ssLeft, 650, 620);
    form->LWPreviewLayoutMouseMove(ssLeft, 700, 640);
    release(700, 640);
    ASSERT_NE(feld->PosX(), 500);
    EXPECT_DOUBLE_EQ(lage->FIPosX->Value(), double(feld->PosX()) / 10);

    // An edit in the panel, undone from the main window: the panel shows the state before it.
    const float before = feld->PosX();
    lage->FIPosX->SetValue(12);
    lage->FIPosX->OnChangeValue(lage->FIPosX);
    ASSERT_FLOAT_EQ(feld->PosX(), 120);
    ASSERT_EQ(UndoRedo->UndoItem(UndoRedo->UndoCount() - 1)->Text(), QStringLiteral("(Lage geändert)"));
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_FLOAT_EQ(feld->PosX(), before);
    EXPECT_DOUBLE_EQ(lage->FIPosX->Value(), double(before) / 10);
}

// Leaving the distance of a text field as it was records nothing, also where the field holds more decimals than
// the panel shows; a new distance is one step.
// Two fields taken by a rubber band, then one of them chosen in the "Ebenen" list: the panel shows that one, as
// the handles and the status line do, not the title of several; the other chosen again there, the panel follows.
TEST_F(PropertiesPanelWindowTest, AFieldChosenInTheLayerListAfterARubberBandShowsInThePanel)
{
    TFraEigenschaften* panel = FraEigenschaften();
    ASSERT_NE(panel, nullptr);
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    ASSERT_TRUE(panel->Expanded());
    const auto field = [this](float X) {
        TFeldBasis* feld = addField(X, 400);
        feld->CalcWinRect();
        feld->SetIstNeu(false);
        return feld;
    };
    TFeldBasis* left = field(400);
    TFeldBasis* right = field(900);
    press(200, 200);
    form->LWPreviewLayoutMouseMove(ssLeft, 700, 500);
    form->LWPreviewLayoutMouseMove(ssLeft, 1300, 800);
    release(1300, 800);
    ASSERT_EQ(EditHelper->SelCount(), 2);
    EXPECT_EQ(panel->Title(), QStringLiteral("(Mehrere Objekte ausgewählt)"));

    auto* frame = dynamic_cast<TFraLayer*>(GetAktLayer()->Frame());
    ASSERT_TRUE(frame && frame->LBFelder);
    const auto choose = [&](TFeldBasis* Feld) {
        QListWidget* list = frame->LBFelder;
        const int row = GetAktLayer()->ListBox().IndexOf(Feld);
        ASSERT_GE(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    };
    for (TFeldBasis* feld : {right, left}) {
        SCOPED_TRACE(feld == left ? "left" : "right");
        choose(feld);
        ASSERT_EQ(EditHelper->SelCount(), 1);
        EXPECT_EQ(AktFeld, feld);
        EXPECT_EQ(FWKFieldProps().AktFeld(), feld);
        EXPECT_TRUE(panel->Title().startsWith(QStringLiteral("Fläche"))) << panel->Title().toStdString();
    }
}

TEST_F(PropertiesPanelWindowTest, ADistanceLeftAsItWasRecordsNothing)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    auto* bild = place(
        new TFeldText(AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 0, 0),
        500, 500, 300, 200);
    bild->SetAbstand(12.345f);
    press(600, 600);
    release(600, 600);
    ASSERT_EQ(FWKFieldProps().AktFeld(), bild);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TFraLageGroesse* lage = FWKFieldProps().FraLageGroesse();
    TNumInputEdit* edit = lage->FIAbstand->Edit();
    const int steps = UndoRedo->UndoCount();
    LayoutModified = false;

    // Into the input and out again, then Return on the value as it stands.
    edit->setFocus();
    QApplication::processEvents();
    lage->CBFixiert->setFocus();
    QApplication::processEvents();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    lage->CBFixiert->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(UndoRedo->UndoCount(), steps);
    EXPECT_FALSE(LayoutModified);
    EXPECT_FLOAT_EQ(bild->Abstand(), 12.345f);

    // Another distance, typed and left: one step.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2,5"));
    lage->CBFixiert->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(UndoRedo->UndoCount(), steps + 1);
    EXPECT_EQ(UndoRedo->UndoItem(steps)->Text(), QStringLiteral("(Textabstand geändert)"));
    EXPECT_FLOAT_EQ(bild->Abstand(), 25);
    EXPECT_TRUE(LayoutModified);
}

// The distance to the edge ("Abstand … zum Rand") is offered, in the panel and in the field's dialog, only for
// the kinds whose record in the layout file keeps it: a value set there survives saving and opening again, and
// the card paints as it did.
TEST_F(PropertiesPanelWindowTest, TheDistanceToTheEdgeIsOfferedOnlyWhereTheLayoutFileKeepsIt)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TLayoutBereich* bereich = AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1);
    TPreviewBasis* preview = form->LWPreview->Preview();
    auto* text = place(new TFeldText(bereich, preview, 0, 0), 100, 900, 900, 400);
    // A text that fills its field, so that the distance moves its lines.
    text->SetText(QStringLiteral("Der Abstand zum Rand rückt diesen Text nach innen und bricht ihn anders um."));
    struct TCase {
        const char* Name;
        TFeldBasis* Feld;
        bool Offered;
    };
    const TCase cases[] = {
        {"Rahmen", place(new TFeldRahmen(bereich, preview, 0, 0), 100, 100, 300, 200), false},
        {"Grafiktext", place(new TFeldGrafikText(bereich, preview, 0, 0), 500, 100, 300, 200), false},
        {"Passepartout", place(new TFeldPassepartout(bereich, preview, 0, 0), 900, 100, 300, 200), false},
        {"Fläche", place(new TFeldFlaeche(bereich, preview, 0, 0), 100, 500, 300, 200), false},
        {"Text", text, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRect r = c.Feld->GetWinRect();
        press((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        release((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(FWKFieldProps().AktFeld(), c.Feld);
        EXPECT_EQ(!FWKFieldProps().FraLageGroesse()->PnAbstand->isHidden(), c.Offered);
        bool asked = false;
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* lage = Dialog->findChild<TFraLageGroesse*>()) {
                EXPECT_EQ(!lage->PnAbstand->isHidden(), c.Offered);
                asked = true;
            }
            return int(mrCancel);
        };
        form->Action(QStringLiteral("AcFelderEigenschaft"))->trigger();
        runner->Answer = nullptr;
        EXPECT_TRUE(asked) << "the field's dialog shows its position page";
    }

    // The text's distance set in the panel: 5 mm inward, kept in the file and painted alike when opened again.
    const TRect r = text->GetWinRect();
    press((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    release((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TNumInputEdit* edit = FWKFieldProps().FraLageGroesse()->FIAbstand->Edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_FLOAT_EQ(text->Abstand(), 50);
    const int id = text->ID();
    runner->File = path(QStringLiteral("Abstand.fwl"));
    form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
    runner->File.clear();
    ASSERT_FALSE(LayoutModified);
    // The card as the sheet's export paints it.
    const auto painted = [this](const QString& Name) {
        form->Action(QStringLiteral("MIDateiBlattExport"))->trigger();
        const QImage sheet(LayoutFileBase + QStringLiteral(".jpg"));
        sheet.save(QStringLiteral(FWK_TEST_OUTPUT_DIR "/panel-distance-%1.png").arg(Name));
        return sheet.convertToFormat(QImage::Format_RGB32);
    };
    const QImage saved = painted(QStringLiteral("saved"));
    ASSERT_FALSE(saved.isNull());
    // The distance shows: without it the text lies otherwise.
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    ASSERT_FLOAT_EQ(text->Abstand(), 0);
    EXPECT_FALSE(painted(QStringLiteral("without")) == saved);
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("Abstand.fwl"))));
    TFeldBasis* reopened = form->FelderList()->Find(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FLOAT_EQ(reopened->Abstand(), 50);
    EXPECT_TRUE(painted(QStringLiteral("reopened")) == saved) << "the reopened card paints otherwise";
}

// A picture field drawn with its tool: while the picture's dialogs are open the panel shows the field as drawn.
TEST_F(PropertiesPanelWindowTest, ANewPictureFieldShowsItsSizeWhileItsDialogsAreOpen)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    QStringList seen;
    runner->Answer = [&](QDialog* Dialog) {
        TFraLageGroesse* lage = FWKFieldProps().FraLageGroesse();
        EXPECT_NE(lage, nullptr);
        EXPECT_EQ(FWKFieldProps().AktFeld(), AktFeld);
        if (lage && AktFeld)
            seen << QStringLiteral("%1: %2 x %3 (%4 x %5)")
                        .arg(Dialog->objectName())
                        .arg(lage->FIWidth->Value(), 0, 'f', 1)
                        .arg(lage->FIHeight->Value(), 0, 'f', 1)
                        .arg(AktFeld->Width() / 10, 0, 'f', 1)
                        .arg(AktFeld->Height() / 10, 0, 'f', 1);
        return -1;
    };
    form->Action(QStringLiteral("AcFelderBild"))->trigger();
    press(300, 300);
    form->LWPreviewLayoutMouseMove(ssLeft, 500, 400);
    form->LWPreviewLayoutMouseMove(ssLeft, 930, 429);
    release(930, 429);
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
              "DlgBildQuelle: 63.0 x 12.9 (63.0 x 12.9)|DlgFeldBild: 63.0 x 12.9 (63.0 x 12.9)");
}

TEST_F(PropertiesPanelWindowTest, TheTextGroupsReachTheTextActionsAndTheMenuOpensTheFontManager)
{
    TFeldBasis* feld = selectNewField();
    ASSERT_EQ(AktFeld, feld);
    // An area field has neither a text rectangle nor a text path: the panel's follow-ups turn both actions off,
    // after the handler that asked.
    QAction* rect = form->Action(QStringLiteral("AcEditTextRect"));
    QAction* path = form->Action(QStringLiteral("AcEditTextPath"));
    rect->setEnabled(true);
    path->setEnabled(true);
    PostUpdateTextRectAction();
    PostUpdateTextPathAction();
    EXPECT_TRUE(rect->isEnabled());
    // Two queued hops on a busy machine may take more than one turn of the loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rect->isEnabled() && !path->isEnabled(); }));
    EXPECT_FALSE(rect->isEnabled());
    EXPECT_FALSE(path->isEnabled());

    QString opened;
    runner->Answer = [&](QDialog* Dialog) {
        opened = Dialog->objectName();
        return int(mrCancel);
    };
    form->Action(QStringLiteral("AcVerwGraphicFonts"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("DlgGraphicsFontVerw"));
    EXPECT_EQ(runner->Titles.last(), QStringLiteral("Verwaltung der Grafikschriften:"));
}

// The lines grid of a frame field's panel, every column and key, the line's row in view and scrolled away: each key
// reaches the grid at most twice (once typed, once left by the cell's editor) and the program goes on; a letter on
// the colour cell went round between the grid and the colour box until the stack was full.
TEST_F(PropertiesPanelWindowTest, TheFrameLinesGridTakesEveryKeyOnEveryColumnOnce)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    auto* rahmen = place(new TFeldRahmen(AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1),
                                         form->LWPreview->Preview(), 0, 0),
                         500, 500, 300, 200);
    press(600, 600);
    release(600, 600);
    ASSERT_EQ(FWKFieldProps().AktFeld(), rahmen);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TFraObjRahmen* frame = FWKFieldProps().FraObjRahmen();
    ASSERT_NE(frame, nullptr);
    auto* grid = frame->findChild<TInputGrid*>(QStringLiteral("IGLinien"));
    auto* add = frame->findChild<QPushButton*>(QStringLiteral("BtnHinzufuegen"));
    ASSERT_TRUE(grid && add);
    frame->PCRahmen->SetActivePage(frame->PCRahmen->Page(0));
    QApplication::processEvents();
    ASSERT_TRUE(grid->isVisible());
    // Lines enough that the first can scroll out of view.
    while (grid->RowCount() < 12)
        add->click();
    struct TRounds : QObject {
        int Count = 0;
        bool Stopped = false;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            if (Event->type() != QEvent::KeyPress)
                return false;
            Stopped = Stopped || ++Count > 10;
            return Count > 10;
        }
    } rounds;
    grid->installEventFilter(&rounds);
    // The colour dialog and the lists' popups that a key opens are closed again.
    const TPopupCloser closer;
    runner->Result = int(mrCancel);
    const Qt::Key keys[] = {Qt::Key_X,  Qt::Key_Space, Qt::Key_Return, Qt::Key_F2,   Qt::Key_Delete,
                            Qt::Key_Up, Qt::Key_Down,  Qt::Key_Left,   Qt::Key_Right};
    for (int col = 0; col < grid->ColCount(); ++col) {
        for (const bool away : {false, true}) {
            for (const Qt::Key key : keys) {
                SCOPED_TRACE(
                    QStringLiteral("column %1, key %2%3")
                        .arg(col)
                        .arg(QKeySequence(key).toString(), away ? QStringLiteral(", scrolled away") : QString())
                        .toStdString());
                grid->SetTopRow(0);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(col, 0).toQRect().center());
                QApplication::processEvents();
                if (away) {
                    grid->SetTopRow(grid->RowCount() - 1);
                    QApplication::processEvents();
                }
                rounds.Count = 0;
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
                QTest::keyClick(target, key);
                QApplication::processEvents();
                EXPECT_FALSE(rounds.Stopped) << "the key went round between the grid and its editor";
                EXPECT_LE(rounds.Count, 2);
                rounds.Stopped = false;
            }
        }
    }
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// A frame's lines in the open panel while its dialog adds one and then takes the change back with "Zurücksetzen":
// the panel shows the lines the field has at each step, never line records the dialog replaced (it painted freed
// ones).
TEST_F(PropertiesPanelWindowTest, TheFramesLinesInThePanelFollowWhatItsDialogDoesToThem)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TLayoutBereich* bereich = AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1);
    auto* rahmen = place(new TFeldRahmen(bereich, form->LWPreview->Preview(), 0, 0), 100, 100, 400, 300);
    const TRect r = rahmen->GetWinRect();
    press((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    release((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ASSERT_EQ(FWKFieldProps().AktFeld(), rahmen);
    TInputGrid* panelLines = nullptr;
    for (TFraLinien* frame : form->findChildren<TFraLinien*>())
        if (frame->window() == form.get() && frame->IGLinien->isVisible())
            panelLines = frame->IGLinien;
    ASSERT_NE(panelLines, nullptr);
    const int rows = panelLines->RowCount();
    const int lines = rahmen->LinienInfos()->Count();

    QStringList seen;
    runner->Answer = [&](QDialog* Dialog) {
        auto* dialog = qobject_cast<TDlgFeldRahmen*>(Dialog);
        if (!dialog)
            return -1;
        TFraLinien* dialogLines = nullptr;
        for (TFraLinien* frame : dialog->findChildren<TFraLinien*>())
            dialogLines = frame;
        EXPECT_NE(dialogLines, nullptr);
        if (!dialogLines)
            return int(mrCancel);
        dialog->show();
        dialogLines->BtnHinzufuegen->click();
        form->grab();
        seen << QStringLiteral("added: %1 lines, the panel %2 rows")
                    .arg(rahmen->LinienInfos()->Count() - lines)
                    .arg(panelLines->RowCount() - rows);
        QTest::mouseClick(dialog->FraDlgButtons->BtnReset, Qt::LeftButton);
        form->grab();
        seen << QStringLiteral("reset: %1 lines, the panel %2 rows")
                    .arg(rahmen->LinienInfos()->Count() - lines)
                    .arg(panelLines->RowCount() - rows);
        dialog->hide();
        return int(mrCancel);
    };
    form->DoEigenschaften(0);
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
              "added: 1 lines, the panel 1 rows|reset: 0 lines, the panel 0 rows");
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// A frame's dialog with a line added, the focus on its lines grid: closing it asks "Verwerfen?". Answered "Nein", or
// left by Escape or its close box, the dialog stays with the line added, and the focus is on the grid again, so the
// next Space typed for the grid adds no line (the focus sat on "Linie hinzufügen" or nowhere). The grid keeps Escape
// for its cells, so the dialog's close box asks here.
TEST_F(PropertiesPanelWindowTest, VerwerfenLeftWithoutDiscardingKeepsTheLinesAndTheFocusOnTheGrid)
{
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TLayoutBereich* bereich = AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1);
    auto* rahmen = place(new TFeldRahmen(bereich, form->LWPreview->Preview(), 0, 0), 100, 100, 400, 300);
    const TRect r = rahmen->GetWinRect();
    press((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    release((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ASSERT_EQ(FWKFieldProps().AktFeld(), rahmen);
    const int linesBefore = rahmen->LinienInfos()->Count();

    enum class TAnswer { Nein, Escape, CloseBox };
    for (const TAnswer how : {TAnswer::Nein, TAnswer::Escape, TAnswer::CloseBox}) {
        SCOPED_TRACE(how == TAnswer::Nein ? "Nein" : how == TAnswer::Escape ? "Escape" : "close box");
        QStringList questions;
        QString focusAfter;
        int rowsBefore = -1;
        int rowsAfter = -1;
        int linesAfterAnswer = -1;
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* question = qobject_cast<TExtDlgWindow*>(Dialog)) {
                questions << question->Dialog()->Title();
                TImgButton* no = nullptr;
                for (TImgButton* button : question->findChildren<TImgButton*>())
                    if (button->Caption() == QStringLiteral("Nein"))
                        no = button;
                EXPECT_NE(no, nullptr);
                QTimer::singleShot(0, question, [question, no, how] {
                    if (!QTest::qWaitForWindowExposed(question))
                        question->done(mrYes);
                    else if (how == TAnswer::Nein && no)
                        fwktest::clickThroughWindow(no);
                    else
                        fwktest::leave(question,
                                       how == TAnswer::Escape ? fwktest::TLeave::Escape : fwktest::TLeave::CloseBox);
                });
                return question->exec();
            }
            auto* dialog = qobject_cast<TDlgFeldRahmen*>(Dialog);
            if (!dialog)
                return -1;
            QTimer::singleShot(0, dialog, [&, dialog] {
                TFraLinien* lines = nullptr;
                for (TFraLinien* frame : dialog->findChildren<TFraLinien*>())
                    if (frame->isVisible())
                        lines = frame;
                if (!lines || !QTest::qWaitForWindowActive(dialog)) {
                    ADD_FAILURE() << "the dialog's lines grid did not show";
                    static_cast<QDialog*>(dialog)->done(mrNo);
                    return;
                }
                QWindow* window = dialog->windowHandle();
                TInputGrid* grid = lines->IGLinien;
                // A line added (something to lose), then a click on a cell of the grid that has no editor.
                fwktest::clickThroughWindow(lines->BtnHinzufuegen);
                const QPoint cell = grid->CellRect(0, 0).toQRect().center();
                QTest::mouseClick(window, Qt::LeftButton, {}, grid->viewport()->mapTo(dialog, cell));
                grid->HideEditor();
                QApplication::processEvents();
                EXPECT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()));
                rowsBefore = grid->RowCount();
                fwktest::requestClose(dialog);
                QApplication::processEvents();
                EXPECT_TRUE(dialog->isVisible());
                linesAfterAnswer = rahmen->LinienInfos()->Count();
                QWidget* focus = QApplication::focusWidget();
                focusAfter = focus ? focus->objectName() : QStringLiteral("(none)");
                QTest::keyClick(window, Qt::Key_Space);
                QApplication::processEvents();
                rowsAfter = grid->RowCount();
                grid->HideEditor();
                QTest::mouseClick(dialog->FraDlgButtons->BtnVerwerfen, Qt::LeftButton);
            });
            return dialog->exec();
        };
        form->DoEigenschaften(0);
        runner->Answer = nullptr;
        EXPECT_EQ(questions, QStringList{QStringLiteral("Verwerfen?")});
        EXPECT_EQ(focusAfter.toStdString(), "IGLinien") << "the focus did not go back to the grid";
        EXPECT_GT(rowsBefore, 0);
        EXPECT_EQ(rowsAfter, rowsBefore) << "Space after the answer added a line";
        EXPECT_EQ(linesAfterAnswer, linesBefore + 1) << "the line added was dropped";
        // "Verwerfen und Fenster schließen" took it back.
        EXPECT_EQ(rahmen->LinienInfos()->Count(), linesBefore);
    }
}

} // namespace
} // namespace apptest
