// Working on the card in the main window: drawing fields with the tools, selecting, moving and sizing with the
// mouse, undo and redo, dropped and pasted pictures, the edit and view commands, saving and opening.
#include "tests/app/app_fixtures.h"
#include "tests/fields/oleobject_support.h"
#include "tests/common/canvas.h"
#include "tests/common/captions_whole.h"

#include "app/fwkfieldprops.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoitems.h"
#include "document/undo/undoredo.h"
#include "app/imagesourcechoosers.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "editors/imagesource/imagesourceservices.h"
#include "editors/promptediting.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/imagefilter/sourcesteps.h"
#include "drawing/images/extclipboard.h"
#include "drawing/images/imagecache.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldbild.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "fills/fillinfo.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/fieldprops.h"
#include "properties/dialogs/dlgfeldtext.h"
#include "properties/dialogs/dlgfeldvartext.h"
#include "texteffects/textinfo.h"
#include "widgets/extdialog.h"
#include "widgets/scrollbar95.h"
#include "widgets/zoomtrackbar.h"
#include "widgets/frmstatus.h"
#include "widgets/infolabel.h"
#include "widgets/progressline.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

namespace apptest {
namespace {

struct EditingTest : MainWindowTest {
    TPreview* view = nullptr;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        view = form->LWPreview->Preview();
        ASSERT_NE(AktGitter, nullptr);
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
        runner->Titles.clear();
    }

    // The view pixel whose layout position lies nearest to (X, Y).
    QPoint px(int X, int Y) const
    {
        auto nearest = [](int Target, int Limit, const std::function<int(int)>& Map) {
            int best = 0;
            for (int p = 0; p < Limit; ++p)
                if (std::abs(Map(p) - Target) < std::abs(Map(best) - Target))
                    best = p;
            return best;
        };
        return QPoint(nearest(X, view->width(), [this](int p) { return view->MouseXToMM(p); }),
                      nearest(Y, view->height(), [this](int p) { return view->MouseYToMM(p); }));
    }
    TPoint units(const QPoint& P) const { return TPoint{view->MouseXToMM(P.x()), view->MouseYToMM(P.y())}; }
    void send(QEvent::Type Type, const QPoint& P, Qt::MouseButton Button, Qt::MouseButtons Buttons,
              Qt::KeyboardModifiers Keys = Qt::NoModifier)
    {
        QMouseEvent event(Type, QPointF(P), view->mapToGlobal(QPointF(P)), Button, Buttons, Keys);
        QApplication::sendEvent(view, &event);
    }
    // A left drag through the window's real mouse events, in steps.
    void drag(QPoint From, QPoint To, Qt::KeyboardModifiers Keys = Qt::NoModifier)
    {
        send(QEvent::MouseMove, From, Qt::NoButton, Qt::NoButton, Keys);
        send(QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton, Keys);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, From + (To - From) * i / 4, Qt::NoButton, Qt::LeftButton, Keys);
        send(QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton, Keys);
    }
    // The same through the handlers, in layout units.
    void press(int X, int Y, TShiftState Shift = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        form->LWPreviewLayoutMouseMove(Shift, X, Y);
        form->LWPreviewLayoutMouseDown(Button, Shift, X, Y);
    }
    void moveTo(int X, int Y, TShiftState Shift = {}) { form->LWPreviewLayoutMouseMove(Shift | ssLeft, X, Y); }
    void release(int X, int Y, TShiftState Shift = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        form->LWPreviewLayoutMouseUp(Button, Shift, X, Y);
    }
    void click(int X, int Y, TShiftState Shift = {})
    {
        press(X, Y, Shift);
        release(X, Y, Shift);
    }
    void answerText(const QString& Text, int Result = 6)
    {
        runner->Answer = [Text, Result](QDialog* Dialog) {
            if (auto* dlg = qobject_cast<TDlgFeldText*>(Dialog)) {
                dlg->MmFixText->setPlainText(Text);
                return Result;
            }
            return -1;
        };
    }
    QString picture(const QString& Name, QColor Colour = Qt::red)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Colour);
        const QString file = path(Name);
        EXPECT_TRUE(image.save(file));
        return file;
    }
    QByteArray bytes(const QString& File)
    {
        QFile f(File);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(EditingTest, UserDrawsATextMovesItUndoesSavesAndReopens)
{
    answerText(QStringLiteral("Hallo Welt"));
    form->Action(QStringLiteral("AcFelderText"))->trigger();
    ASSERT_EQ(form->NeuesFeld(), ftText);
    const QPoint start = px(200, 200);
    const TPoint at = units(start);
    drag(start, px(200 + 600, 200 + 200));
    ASSERT_EQ(form->FelderList()->Count(), 1);
    auto* feld = dynamic_cast<TFeldText*>(form->FelderList()->GetFeld(0));
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(feld->FixText(), QStringLiteral("Hallo Welt"));
    EXPECT_FALSE(feld->IstNeu());
    EXPECT_EQ(form->NeuesFeld(), ftKeins);
    EXPECT_NEAR(feld->GetWinRect().Left, at.X, 1);
    EXPECT_NEAR(feld->GetWinRect().Top, at.Y, 1);
    EXPECT_NEAR(at.X, 200, 5);
    const TRect created = feld->GetWinRect();
    EXPECT_GE(created.Right - created.Left, 590);
    EXPECT_GE(created.Bottom - created.Top, 190);
    QApplication::processEvents();
    savePng(*form, QStringLiteral("editing-create.png"));

    // Move it by (+30, +20) mm.
    const QPoint inside = px(at.X + 100, at.Y + 50);
    const TPoint grip = units(inside);
    const QPoint target = px(grip.X + 300, grip.Y + 200);
    const TPoint to = units(target);
    drag(inside, target);
    EXPECT_NEAR(feld->GetWinRect().Left, created.Left + (to.X - grip.X), 1);
    EXPECT_NEAR(feld->GetWinRect().Top, created.Top + (to.Y - grip.Y), 1);
    EXPECT_EQ(undoTexts(), (QStringList{QStringLiteral("neu"), QStringLiteral("verschoben")}));
    QApplication::processEvents();
    savePng(*form, QStringLiteral("editing-move.png"));
    const TRect moved = feld->GetWinRect();
    const QList<float> placed{feld->PosX(), feld->PosY(), feld->Width(), feld->Height()};

    // Ctrl+Z puts it back, Ctrl+Y moves it again.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    auto* current = dynamic_cast<TFeldText*>(AktFeld);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetWinRect(), created);
    EXPECT_NEAR(current->GetWinRect().Left, 200, 5);
    EXPECT_NEAR(current->GetWinRect().Top, 200, 5);
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    current = dynamic_cast<TFeldText*>(AktFeld);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetWinRect(), moved);
    EXPECT_EQ(form->FelderList()->Count(), 1);

    // Ctrl+S asks for a name the first time.
    runner->File = path(QStringLiteral("a.fwl"));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("a.fwl"))));
    EXPECT_FALSE(LayoutModified);

    // Opened again through the open dialog: same text and rectangle.
    form->Action(QStringLiteral("AcDateiOeffnen"))->trigger();
    ASSERT_EQ(form->FelderList()->Count(), 1);
    auto* reread = dynamic_cast<TFeldText*>(form->FelderList()->GetFeld(0));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->FixText(), QStringLiteral("Hallo Welt"));
    EXPECT_EQ((QList<float>{reread->PosX(), reread->PosY(), reread->Width(), reread->Height()}), placed);

    runner->File = path(QStringLiteral("b.fwl"));
    form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
    const QByteArray a = bytes(path(QStringLiteral("a.fwl"))), b = bytes(path(QStringLiteral("b.fwl")));
    EXPECT_EQ(a, b);
}

TEST_F(EditingTest, SmallDragsAreClicksAndTheFirstStepMovesTheWholeDistance)
{
    TFeldBasis* feld = area(1000, 1000);
    click(1100, 1100);
    ASSERT_EQ(AktFeld, feld);
    const TRect before = feld->GetWinRect();
    press(1100, 1100);
    moveTo(1105, 1095);
    release(1105, 1095);
    EXPECT_EQ(feld->GetWinRect(), before);
    EXPECT_EQ(UndoRedo->UndoCount(), 0);
    press(1100, 1100);
    moveTo(1106, 1100);
    EXPECT_EQ(feld->GetWinRect().Left, before.Left + 6);
    moveTo(1110, 1100);
    release(1110, 1100);
    EXPECT_EQ(feld->GetWinRect().Left, before.Left + 10);
    EXPECT_EQ(undoTexts(), QStringList{QStringLiteral("verschoben")});

    // Ctrl inside the selection moves along the first axis that passes 10 units; 10 or less does nothing.
    const TRect mid = feld->GetWinRect();
    press(1120, 1120, ssCtrl);
    moveTo(1130, 1127, ssCtrl);
    release(1130, 1127, ssCtrl);
    EXPECT_EQ(feld->GetWinRect(), mid);
    press(1120, 1120, ssCtrl);
    moveTo(1125, 1140, ssCtrl);
    moveTo(1160, 1150, ssCtrl);
    release(1160, 1150, ssCtrl);
    EXPECT_EQ(feld->GetWinRect().Left, mid.Left);
    EXPECT_EQ(feld->GetWinRect().Top, mid.Top + 30);
}

TEST_F(EditingTest, ClicksCycleThroughTheStackShiftTogglesAndRightClickShowsTheMenus)
{
    TFeldBasis* unten = area(1000, 1000);
    TFeldBasis* oben = area(1050, 1050);
    TFeldBasis* daneben = area(2000, 2000);
    click(1100, 1100);
    EXPECT_EQ(AktFeld, oben);
    click(1100, 1100);
    EXPECT_EQ(AktFeld, unten);
    click(1100, 1100);
    EXPECT_EQ(AktFeld, oben);
    click(1100, 1100, ssCtrl);
    EXPECT_EQ(AktFeld, oben);

    click(2100, 2100, ssShift);
    EXPECT_EQ(EditHelper->SelCount(), 2);
    EXPECT_EQ(AktFeld, oben);
    click(2100, 2100, ssShift);
    EXPECT_EQ(EditHelper->SelCount(), 1);
    EXPECT_FALSE(EditHelper->IsInSelBuffer(daneben));

    // Alone under the pointer, a second click switches the rotation handles.
    click(2100, 2100);
    ASSERT_EQ(AktFeld, daneben);
    const bool rot = daneben->ShowRotMarks();
    click(2100, 2100);
    EXPECT_NE(daneben->ShowRotMarks(), rot);

    press(1100, 1100, {}, Qt::RightButton);
    release(1100, 1100, {}, Qt::RightButton);
    EXPECT_TRUE(form->PMFeld->isVisible());
    form->PMFeld->hide();
    const TFeldBasis* selected = AktFeld;
    press(3000, 500, {}, Qt::RightButton);
    release(3000, 500, {}, Qt::RightButton);
    EXPECT_TRUE(form->PMBlatt->isVisible());
    form->PMBlatt->hide();
    EXPECT_EQ(AktFeld, selected);
}

TEST_F(EditingTest, TheRotationHandleTurnsTheFieldAsOneStep)
{
    TFeldBasis* feld = area(1000, 1000, 600, 300);
    click(1300, 1150);
    click(1300, 1150);
    ASSERT_TRUE(feld->ShowRotMarks());
    view->repaint();
    // Where the handle lies the hover finds it.
    int hx = -1, hy = -1;
    for (int y = 700; y < 1600 && hx < 0; y += 2)
        for (int x = 700; x < 1900 && hx < 0; x += 2)
            if (feld->HitArea(x, y) == haRotate) {
                hx = x;
                hy = y;
            }
    ASSERT_GE(hx, 0);
    press(hx, hy);
    moveTo(hx + 150, hy + 250);
    moveTo(hx + 300, hy + 400);
    release(hx + 300, hy + 400);
    EXPECT_NE(feld->Rotate(), 0.0);
    EXPECT_TRUE(feld->Rotated());
    EXPECT_EQ(undoTexts(), QStringList{QStringLiteral("Drehung verändert")});
    EXPECT_TRUE(LayoutModified);
    form->LayoutUpdate();
    QApplication::processEvents();
    savePng(*form, QStringLiteral("editing-rotate.png"));
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_EQ(AktFeld->Rotate(), 0.0);
}

TEST_F(EditingTest, TheRubberBandTakesWhollyContainedFieldsInEitherDirection)
{
    TFeldBasis* a = area(500, 500, 200, 200);
    TFeldBasis* b = area(900, 500, 200, 200);
    TFeldBasis* half = area(1300, 500, 400, 200);
    for (bool upward : {false, true}) {
        SCOPED_TRACE(upward);
        click(3000, 3000);
        ASSERT_EQ(EditHelper->SelCount(), 0);
        const int y0 = upward ? 800 : 400, y1 = upward ? 400 : 800;
        press(upward ? 1500 : 400, y0);
        moveTo(1000, 600);
        moveTo(upward ? 400 : 1500, y1);
        release(upward ? 400 : 1500, y1);
        EXPECT_TRUE(EditHelper->IsInSelBuffer(a));
        EXPECT_TRUE(EditHelper->IsInSelBuffer(b));
        EXPECT_FALSE(EditHelper->IsInSelBuffer(half));
        EXPECT_NE(AktFeld, nullptr);
    }
    form->LayoutUpdate();
    QApplication::processEvents();
    savePng(*form, QStringLiteral("editing-band.png"));
}

TEST_F(EditingTest, ADragOffTheHandlesMovesNothingButMarksTheLayout)
{
    TFeldBasis* sel = area(500, 500);
    TFeldBasis* other = area(1500, 1500);
    click(600, 600);
    ASSERT_EQ(AktFeld, sel);
    LayoutModified = false;
    const TRect a = sel->GetWinRect(), b = other->GetWinRect();
    press(1600, 1600);
    moveTo(1700, 1700);
    release(1700, 1700);
    EXPECT_EQ(sel->GetWinRect(), a);
    EXPECT_EQ(other->GetWinRect(), b);
    EXPECT_EQ(AktFeld, sel);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(EditingTest, AToolClickMakesTheDefaultSizeAndCancellingRemovesIt)
{
    answerText(QStringLiteral("Kurz"));
    form->Action(QStringLiteral("AcFelderText"))->trigger();
    click(1000, 1000);
    ASSERT_EQ(form->FelderList()->Count(), 1);
    const TRect r = form->FelderList()->GetFeld(0)->GetWinRect();
    EXPECT_GT(r.Right - r.Left, 0);
    EXPECT_GT(r.Bottom - r.Top, 0);
    EXPECT_EQ(undoTexts(), QStringList{QStringLiteral("neu")});

    answerText(QStringLiteral("weg"), 7);
    form->Action(QStringLiteral("AcFelderText"))->trigger();
    click(1500, 1500);
    EXPECT_EQ(form->FelderList()->Count(), 1);
    EXPECT_EQ(GetAktLayer()->Count(), 1);
    EXPECT_EQ(UndoRedo->UndoCount(), 1);

    // The variable-text tool opens its dialog; accepted, the field stays as drawn, as one undo step.
    int askedVarText = 0;
    runner->Answer = [&askedVarText](QDialog* Dialog) {
        if (!qobject_cast<TDlgFeldVarText*>(Dialog))
            return -1;
        ++askedVarText;
        return 6;
    };
    form->Action(QStringLiteral("AcFelderVarText"))->trigger();
    press(2000, 2000);
    moveTo(2300, 2200);
    release(2300, 2200);
    EXPECT_EQ(askedVarText, 1);
    EXPECT_EQ(form->FelderList()->Count(), 2);
    EXPECT_EQ(undoTexts(), (QStringList{QStringLiteral("neu"), QStringLiteral("neu")}));
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->FelderList()->Count(), 1);

    // The area tool opens the area's dialog: accepted, the field stays as one step; discarded, it goes.
    for (const int answer : {6, 7}) {
        int asked = 0;
        runner->Answer = [&asked, answer](QDialog* Dialog) {
            if (!qobject_cast<TDlgFeldFlaeche*>(Dialog))
                return -1;
            ++asked;
            return answer;
        };
        form->Action(QStringLiteral("AcFelderFlaeche"))->trigger();
        press(3000, 2000);
        moveTo(3300, 2200);
        release(3300, 2200);
        EXPECT_EQ(asked, 1);
    }
    EXPECT_EQ(form->FelderList()->Count(), 2);
    EXPECT_EQ(undoTexts(), (QStringList{QStringLiteral("neu"), QStringLiteral("neu")}));
}

// Only the left button draws with a field tool: a right click shows the page menu and a middle click does nothing,
// neither leaves a field behind that no layer holds.
TEST_F(EditingTest, OtherButtonsThanTheLeftDrawNothingWithATool)
{
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(button));
        form->Action(QStringLiteral("AcFelderText"))->trigger();
        press(1000, 1000, {}, button);
        release(1000, 1000, {}, button);
        QApplication::processEvents();
        QMenu* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                shown = menu;
        EXPECT_EQ(shown ? shown->objectName() : QString(), button == Qt::RightButton ? "PMBlatt" : QString());
        if (shown)
            shown->close();
        EXPECT_EQ(form->FelderList()->Count(), 0);
        EXPECT_EQ(AktFeld, nullptr);
        EXPECT_TRUE(form->Action(QStringLiteral("AcFelderText"))->isChecked());
    }
}

TEST_F(EditingTest, PositionLabelsAndTextEditingPresses)
{
    form->LWPreviewLayoutMouseMove({}, 500, 500);
    EXPECT_EQ(form->TxtPosX->text(), QStringLiteral("50,0"));
    EXPECT_NE(form->TxtPosX->palette().color(QPalette::WindowText), QColor(Qt::gray));
    form->LWPreviewLayoutMouseMove({}, -30, 500);
    EXPECT_EQ(form->TxtPosX->palette().color(QPalette::WindowText), QColor(Qt::gray));
    form->LWPreviewLayoutMouseLeaving();
    EXPECT_TRUE(form->TxtPosX->text().isEmpty());
    EXPECT_TRUE(form->TxtPosY->text().isEmpty());

    TFeldBasis* feld = area(500, 500);
    click(600, 600);
    EditTextRectAktiv = true;
    press(3000, 3000, {}, Qt::RightButton);
    press(3000, 3000, {}, Qt::MiddleButton);
    EXPECT_EQ(AktFeld, feld);
    EXPECT_FALSE(form->LWPreviewAcceptFiles());
    EditTextRectAktiv = false;
}

TEST_F(EditingTest, FivePicturesOnEmptySpaceAskOnceAndFollowTheRunningPosition)
{
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files.append(picture(QStringLiteral("bild%1.png").arg(i)));
    files.append(path(QStringLiteral("ohne")));
    // "Abbrechen" makes none.
    runner->Result = 2;
    form->LWPreviewDropFiles(files, TPoint{100, 100});
    EXPECT_EQ(form->FelderList()->Count(), 0);
    ASSERT_EQ(runner->Titles, QStringList{QStringLiteral("Bilder einfügen ...")});
    runner->Result = 1;
    form->LWPreviewDropFiles(files, TPoint{100, 100});
    ASSERT_EQ(form->FelderList()->Count(), 5);
    const TLayoutBereich* bereich = AktBereich;
    const int left = int(std::nearbyint(bereich->RandLinks()));
    const QList<TPoint> expected{{100, 100}, {610, 100}, {1120, 100}, {left, 130}, {left + 510, 130}};
    TLayer* layer = GetAktLayer();
    for (int i = 0; i < 5; ++i) {
        auto* bild = dynamic_cast<TFeldBild*>(layer->GetFeld(i));
        ASSERT_NE(bild, nullptr);
        SCOPED_TRACE(i);
        EXPECT_EQ(bild->GetWinRect().Left, expected[i].X);
        EXPECT_EQ(bild->GetWinRect().Top, expected[i].Y);
        EXPECT_EQ(bild->GetWinRect().Right - bild->GetWinRect().Left, 500);
        // Reverse of the dropped order.
        EXPECT_TRUE(bild->GetText(0, true).endsWith(QStringLiteral("bild%1.png").arg(4 - i)));
    }
    EXPECT_EQ(UndoRedo->UndoCount(), 5);
    EXPECT_EQ(AktFeld, layer->GetFeld(4));
    EXPECT_EQ(runner->Titles.size(), 2);
    form->LayoutUpdate();
    QApplication::processEvents();
    savePng(*form, QStringLiteral("drop-pictures.png"));
}

TEST_F(EditingTest, DroppedPicturesReplaceAndBadFilesAreToldWithoutAStep)
{
    const QString red = picture(QStringLiteral("rot.png"));
    const QString blue = picture(QStringLiteral("blau.jpg"), Qt::blue);
    form->LWPreviewDropFiles({red}, TPoint{800, 800});
    ASSERT_EQ(form->FelderList()->Count(), 1);
    EXPECT_TRUE(runner->Titles.isEmpty());
    auto* bild = static_cast<TFeldBild*>(form->FelderList()->GetFeld(0));
    // A picture field with a picture asks first; No keeps it.
    runner->Result = 7;
    form->LWPreviewDropFiles({blue}, TPoint{900, 900});
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Bild ersetzen?")});
    EXPECT_TRUE(bild->GetText(0, true).endsWith(QStringLiteral("rot.png")));
    runner->Result = 6;
    form->LWPreviewDropFiles({blue}, TPoint{900, 900});
    EXPECT_TRUE(bild->GetText(0, true).endsWith(QStringLiteral("blau.jpg")));
    EXPECT_EQ(undoTexts(), (QStringList{QStringLiteral("hinzugefügt"), QStringLiteral("Bild ersetzt")}));

    // Names that only look like pictures are ignored; an unreadable picture is told and leaves nothing.
    QFile bad(path(QStringLiteral("kaputt.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("kein Bild");
    bad.close();
    QFile::copy(red, path(QStringLiteral("falsch.jp")));
    runner->Titles.clear();
    form->LWPreviewDropFiles({path(QStringLiteral("falsch.jp")), path(QStringLiteral("ohne"))}, TPoint{2000, 2000});
    EXPECT_EQ(form->FelderList()->Count(), 1);
    form->LWPreviewDropFiles({bad.fileName()}, TPoint{2000, 2000});
    EXPECT_EQ(form->FelderList()->Count(), 1);
    EXPECT_EQ(UndoRedo->UndoCount(), 2);
    EXPECT_EQ(runner->Titles.size(), 1);
}

TEST_F(EditingTest, APictureDroppedAsAFillShowsAtOnceAlsoWhereTheFieldWasCached)
{
    TLayoutBereich* bereich = AktBereich;
    ASSERT_NE(bereich, nullptr);
    struct TCase {
        const char* Kind;
        std::function<TFeldBasis*(float X, float Y)> Make;
    };
    const auto placed = [this](TFeldBasis* Feld, TFillInfo* Fill) {
        Feld->SetWidth(600);
        Feld->SetHeight(400);
        Feld->CalcWinRect();
        Feld->SetIstNeu(false);
        Fill->Reset(0xFF00FF00, true);
        form->FelderList()->Add(Feld);
        form->FelderList()->AddToLayer(Feld);
        return Feld;
    };
    const TCase cases[] = {
        {"area",
         [&](float X, float Y) {
             auto* feld = static_cast<TFeldFlaeche*>(area(X, Y, 600, 400));
             feld->InnerFill()->Reset(0xFF00FF00, true);
             return static_cast<TFeldBasis*>(feld);
         }},
        {"frame",
         [&](float X, float Y) {
             auto* feld = new TFeldRahmen(bereich, view, X, Y);
             return placed(feld, feld->InnerFill());
         }},
        {"form",
         [&](float X, float Y) {
             auto* feld = new TFeldForm(bereich, view, X, Y);
             return placed(feld, feld->InnerFill());
         }},
    };
    const QString red = picture(QStringLiteral("rot.png"));
    float y = 300;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TFeldBasis* feld = c.Make(400, y);
        const QPoint centre = px(700, int(y) + 200);
        y += 600;
        // Shown once unselected, so that the window keeps a picture of the green field.
        EditHelper->ClearSelBuffer();
        AktFeld = nullptr;
        form->LayoutUpdate();
        QApplication::processEvents();
        ASSERT_NE(feld->ShowBitmap(), nullptr);
        ASSERT_TRUE(fwktest::nearRgb(view->grab().toImage().pixel(centre), qRgb(0, 255, 0), 40));

        // "Yes" to the question whether the fill is to be replaced.
        runner->Result = 6;
        form->LWPreviewDropFiles({red}, units(centre));
        form->LayoutUpdate();
        QApplication::processEvents();
        EXPECT_TRUE(fwktest::nearRgb(view->grab().toImage().pixel(centre), qRgb(255, 0, 0), 40));
        savePng(*view, QStringLiteral("drop-fill-%1.png").arg(QLatin1String(c.Kind)));
    }
}

// The field a picture is dropped on is selected as a click selects it: alone and current, whatever the answer to the
// question whether its picture or fill is to be replaced; clearing the selection then takes its handles away.
TEST_F(EditingTest, AFieldAPictureIsDroppedOnIsSelectedAsAClickSelectsIt)
{
    const QString red = picture(QStringLiteral("rot.png"));
    const QString blue = picture(QStringLiteral("blau.png"), Qt::blue);
    const struct {
        const char* Kind;
        bool PictureField;
        int Answer;
    } cases[] = {
        {"picture replaced", true, 6},
        {"picture kept", true, 7},
        {"fill replaced", false, 6},
        {"fill kept", false, 7},
    };
    // One case in each quarter of the page.
    int place = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        const int x = place % 2 == 0 ? 200 : 1100, y = place < 2 ? 200 : 1500;
        ++place;
        TFeldBasis* target = nullptr;
        if (c.PictureField) {
            form->LWPreviewDropFiles({red}, TPoint{x, y});
            target = AktFeld;
        } else {
            auto* feld = static_cast<TFeldFlaeche*>(area(float(x), float(y), 500, 500));
            feld->InnerFill()->Reset(0xFF00FF00, true);
            target = feld;
        }
        ASSERT_NE(target, nullptr);
        TFeldBasis* other = area(float(x), float(y + 600), 400, 200);
        click(x + 200, y + 700);
        ASSERT_EQ(AktFeld, other);
        form->LayoutUpdate();
        QApplication::processEvents();
        // The pixels just outside the field's top left corner, where its handle shows.
        const QRect handle(px(x, y) - QPoint(20, 20), QSize(20, 20));
        const QImage unselected = view->grab().toImage().copy(handle);

        runner->Result = c.Answer;
        form->LWPreviewDropFiles({blue}, TPoint{x + 200, y + 200});
        EXPECT_EQ(AktFeld, target);
        EXPECT_TRUE(EditHelper->IsInSelBuffer(target));
        EXPECT_EQ(EditHelper->SelCount(), 1);
        EXPECT_FALSE(other->Selected());
        form->LayoutUpdate();
        QApplication::processEvents();
        EXPECT_NE(view->grab().toImage().copy(handle), unselected);

        // A click on empty space clears the selection.
        click(x + 200, y + 1000);
        EXPECT_EQ(EditHelper->SelCount(), 0);
        EXPECT_FALSE(target->Selected());
        form->LayoutUpdate();
        QApplication::processEvents();
        EXPECT_EQ(view->grab().toImage().copy(handle), unselected);
        savePng(*view, QStringLiteral("drop-selects-%1.png").arg(place));
    }
}

TEST_F(EditingTest, EditCommandsUndoAndRedoWithTheCurrentField)
{
    EXPECT_EQ(UndoRedo->GetUndoText(), QStringLiteral("Rückgängig"));
    EXPECT_EQ(UndoRedo->GetRedoText(), QStringLiteral("Wiederholen"));
    EXPECT_FALSE(form->Action(QStringLiteral("AcEditUndo"))->isEnabled());
    TFeldBasis* a = area(500, 500);
    TFeldBasis* b = area(1000, 500);
    click(600, 600);
    ASSERT_EQ(AktFeld, a);

    // Delete, undone: the field is back and current.
    const int id = a->ID();
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    EXPECT_EQ(form->FelderList()->Find(id), nullptr);
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    ASSERT_NE(form->FelderList()->Find(id), nullptr);
    EXPECT_EQ(AktFeld, form->FelderList()->Find(id));
    form->Action(QStringLiteral("AcEditRedo"))->trigger();
    EXPECT_EQ(form->FelderList()->Find(id), nullptr);
    EXPECT_EQ(AktFeld, nullptr);
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    a = form->FelderList()->Find(id);
    ASSERT_NE(a, nullptr);

    // Group and ungroup, each one step.
    click(1100, 600, ssShift);
    ASSERT_EQ(EditHelper->SelCount(), 2);
    form->Action(QStringLiteral("AcGruppeGruppiert"))->trigger();
    ASSERT_NE(AktFeld, nullptr);
    EXPECT_EQ(AktFeld->FeldType(), ftGruppe);
    EXPECT_EQ(GetAktLayer()->Count(), 1);
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_EQ(GetAktLayer()->Count(), 2);
    form->Action(QStringLiteral("AcEditRedo"))->trigger();
    EXPECT_EQ(GetAktLayer()->Count(), 1);
    click(600, 600);
    form->Action(QStringLiteral("AcGruppeGruppiert"))->trigger();
    EXPECT_EQ(GetAktLayer()->Count(), 2);
    EXPECT_EQ(EditHelper->SelCount(), 2);
    Q_UNUSED(b);

    // The order in the layer.
    click(600, 600);
    TFeldBasis* first = AktFeld;
    form->Action(QStringLiteral("AcAnordnenVorne"))->trigger();
    EXPECT_EQ(GetAktLayer()->Last(), first);
    form->Action(QStringLiteral("AcAnordnenHinten"))->trigger();
    EXPECT_EQ(GetAktLayer()->First(), first);
}

// Copies of a picture field outlive the layout they came from: the panel's, the field dialog's, the copy buffer's
// and the undo list's. Opening other layouts frees none of their pictures, and every file holds exactly the pictures
// of its own fields.
TEST_F(EditingTest, PictureCopiesOutliveTheirLayoutAndNoFileHoldsAnotherLayoutsPicture)
{
    const QByteArray red = bytes(picture(QStringLiteral("rot.png")));
    const QByteArray blue = bytes(picture(QStringLiteral("blau.png"), Qt::blue));
    // How often each picture's bytes are in the file saved under the name.
    const auto saveAs = [&](const QString& Name) {
        runner->File = path(Name);
        EXPECT_TRUE(form->SaveLayout(true));
        runner->File.clear();
        const QByteArray saved = bytes(path(Name));
        return QList<qsizetype>{saved.count(red), saved.count(blue)};
    };
    const auto clickOn = [&](const TFeldBasis* Feld) {
        const TRect r = Feld->GetWinRect();
        click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    const auto act = [&](const char* Name) { form->Action(QString::fromLatin1(Name))->trigger(); };
    const auto dropped = [&](const QString& File) {
        form->LWPreviewDropFiles({path(File)}, TPoint{800, 800});
        return form->FelderList()->Count() == 1 ? dynamic_cast<TFeldBild*>(form->FelderList()->GetFeld(0)) : nullptr;
    };

    // The red picture: picked in the open panel (the panel's copy), its dialog opened (the dialog's copy), copied
    // (the copy buffer's) and centred (the undo list's).
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    TFeldBild* rot = dropped(QStringLiteral("rot.png"));
    ASSERT_NE(rot, nullptr);
    clickOn(rot);
    ASSERT_EQ(AktFeld, rot);
    ASSERT_NE(dynamic_cast<TFeldBild*>(FWKFieldProps().OldFeld()), nullptr);
    act("AcFelderEigenschaft");
    act("AcEditCopy");
    act("AcPosBereichHCenter");
    EXPECT_EQ(saveAs(QStringLiteral("Rot.fwl")), (QList<qsizetype>{1, 0}));

    // File › Neu: nothing of the red layout is in the new one's file.
    act("AcDateiNeu");
    ASSERT_EQ(form->FelderList()->Count(), 0);
    EXPECT_EQ(saveAs(QStringLiteral("Leer.fwl")), (QList<qsizetype>{0, 0}));

    // The blue picture, picked and centred.
    TFeldBild* blau = dropped(QStringLiteral("blau.png"));
    ASSERT_NE(blau, nullptr);
    clickOn(blau);
    act("AcPosBereichHCenter");
    EXPECT_EQ(saveAs(QStringLiteral("Blau.fwl")), (QList<qsizetype>{0, 1}));

    // The red layout opened and the blue one again, while the copies hold both pictures; then the blue field
    // picked and its dialog opened (the panel and the dialog give their copies back) and the red one pasted.
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("Rot.fwl"))));
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("Blau.fwl"))));
    ASSERT_EQ(form->FelderList()->Count(), 1);
    blau = dynamic_cast<TFeldBild*>(form->FelderList()->GetFeld(0));
    ASSERT_NE(blau, nullptr);
    clickOn(blau);
    ASSERT_EQ(AktFeld, blau);
    act("AcFelderEigenschaft");
    act("AcEditPaste");
    ASSERT_EQ(form->FelderList()->Count(), 2);
    auto* pasted = dynamic_cast<TFeldBild*>(AktFeld);
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted->BildInfos()->OriginalBild()->MemImage(), nullptr);
    EXPECT_EQ(pasted->BildInfos()->OriginalBild()->MemImage()->EncodedBytes(), red);
    EXPECT_EQ(saveAs(QStringLiteral("Beide.fwl")), (QList<qsizetype>{1, 1}));

    // The paste undone: the red picture is gone from the file again.
    act("AcEditUndo");
    ASSERT_EQ(form->FelderList()->Count(), 1);
    EXPECT_EQ(saveAs(QStringLiteral("Blau2.fwl")), (QList<qsizetype>{0, 1}));
    // Read back, the layout with both shows both.
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("Beide.fwl"))));
    QList<QByteArray> shown;
    for (int i = 0; i < form->FelderList()->Count(); ++i)
        if (auto* bild = dynamic_cast<TFeldBild*>(form->FelderList()->GetFeld(i)))
            shown.append(bild->BildInfos()->OriginalBild()->MemImage()->EncodedBytes());
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.contains(red) && shown.contains(blue));
}

// At the program's end the panel and the field dialogs still hold their copies of the last picture field shown, and
// they go after the picture cache: a run that ends so must end cleanly (a memory checker sees what a plain run may
// not).
TEST_F(EditingTest, CopiesOfAPictureFieldHeldAtTheProgramsEnd)
{
    if (qEnvironmentVariableIsSet("FWK_PICTURE_AT_END")) {
        form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
        form->LWPreviewDropFiles({picture(QStringLiteral("rot.png"))}, TPoint{800, 800});
        ASSERT_EQ(form->FelderList()->Count(), 1);
        click(900, 900);
        ASSERT_NE(dynamic_cast<TFeldBild*>(AktFeld), nullptr);
        ASSERT_NE(dynamic_cast<TFeldBild*>(FWKFieldProps().OldFeld()), nullptr);
        form->Action(QStringLiteral("AcFelderEigenschaft"))->trigger();
        return;
    }
    EXPECT_EQ(fwktest::RerunFailures({QStringLiteral("FWK_PICTURE_AT_END=1")},
                                     QStringLiteral("EditingTest.CopiesOfAPictureFieldHeldAtTheProgramsEnd"))
                  .toStdString(),
              std::string());
}

TEST_F(EditingTest, TheWindowKeepsAHundredUndoSteps)
{
    area(500, 500);
    area(1000, 500);
    click(600, 600);
    ASSERT_NE(AktFeld, nullptr);
    // Each order change is one step; the oldest go once there are more than a hundred.
    for (int i = 0; i < 120; ++i)
        form->Action(QString::fromLatin1(i % 2 ? "AcAnordnenHinten" : "AcAnordnenVorne"))->trigger();
    EXPECT_EQ(UndoRedo->UndoCount(), 100);
    for (int i = 0; i < 100; ++i)
        form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_FALSE(form->Action(QStringLiteral("AcEditUndo"))->isEnabled());
    EXPECT_EQ(UndoRedo->RedoCount(), 100);
}

TEST_F(EditingTest, EveryKindOfFieldStepUndoneAndRedoneWithTheCurrentField)
{
    TFeldBasis* a = area(500, 500);
    TFeldBasis* b = area(1000, 500);
    const int idA = a->ID(), idB = b->ID();
    auto find = [this](int Id) { return form->FelderList()->Find(Id); };
    auto undoRedo = [this](bool Undo) {
        form->Action(Undo ? QStringLiteral("AcEditUndo") : QStringLiteral("AcEditRedo"))->trigger();
    };
    auto middle = [&](int Id) { return find(Id)->GetWinRect().toQRect().center(); };
    auto selectBoth = [&] {
        click(middle(idA).x(), middle(idA).y());
        click(middle(idB).x(), middle(idB).y(), ssShift);
        ASSERT_EQ(EditHelper->SelCount(), 2);
    };

    // A new field (the tool), uaFieldNew: undone it goes and nothing is current; redone it is back and current.
    answerText(QStringLiteral("Neu"));
    form->Action(QStringLiteral("AcFelderText"))->trigger();
    click(2000, 2000);
    ASSERT_NE(AktFeld, nullptr);
    const int idNew = AktFeld->ID();
    undoRedo(true);
    EXPECT_EQ(find(idNew), nullptr);
    EXPECT_EQ(AktFeld, nullptr);
    undoRedo(false);
    ASSERT_NE(find(idNew), nullptr);
    EXPECT_EQ(AktFeld, find(idNew));

    // A changed field, uaFieldChanged: the old alignment comes back, the field current.
    auto align = [&] {
        const TTextInfo* info = static_cast<TFeldText*>(find(idNew))->TextInfo();
        return info->NeueAusricht() ? int(info->Justification()) : int(info->AlignmentH());
    };
    const int alignment = align();
    form->SetTextAlignment(alignment == 2 ? 0 : 2);
    undoRedo(true);
    EXPECT_EQ(align(), alignment);
    EXPECT_EQ(AktFeld, find(idNew));
    undoRedo(false);
    EXPECT_EQ(align(), alignment == 2 ? 0 : 2);

    // Two fields moved with the mouse, uaSelGroupChanged: back and forth, both selected.
    selectBoth();
    const float x = find(idA)->PosX();
    const QPoint from = middle(idA);
    press(from.x(), from.y());
    moveTo(from.x() + 100, from.y() + 50);
    moveTo(from.x() + 200, from.y() + 100);
    release(from.x() + 200, from.y() + 100);
    ASSERT_NE(find(idA)->PosX(), x);
    undoRedo(true);
    EXPECT_EQ(find(idA)->PosX(), x);
    EXPECT_EQ(EditHelper->SelCount(), 2);
    EXPECT_NE(AktFeld, nullptr);
    undoRedo(false);
    EXPECT_NE(find(idA)->PosX(), x);
    EXPECT_EQ(EditHelper->SelCount(), 2);

    // Two fields duplicated, uaSelGroupNew: undone the copies go, redone they come back selected.
    const int count = form->FelderList()->Count();
    form->Action(QStringLiteral("AcEditDuplicate"))->trigger();
    ASSERT_EQ(form->FelderList()->Count(), count + 2);
    undoRedo(true);
    EXPECT_EQ(form->FelderList()->Count(), count);
    undoRedo(false);
    EXPECT_EQ(form->FelderList()->Count(), count + 2);
    EXPECT_EQ(EditHelper->SelCount(), 2);
    undoRedo(true);

    // Two fields deleted, uaSelGroupDeleted: undone both are back and selected.
    selectBoth();
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    EXPECT_EQ(find(idA), nullptr);
    EXPECT_EQ(find(idB), nullptr);
    undoRedo(true);
    ASSERT_NE(find(idA), nullptr);
    ASSERT_NE(find(idB), nullptr);
    EXPECT_EQ(EditHelper->SelCount(), 2);
    undoRedo(false);
    EXPECT_EQ(find(idA), nullptr);
    EXPECT_EQ(AktFeld, nullptr);
    undoRedo(true);
    EXPECT_EQ(UndoRedo->GetRedoText(), QStringLiteral("Gruppe löschen")) << UndoRedo->GetRedoText().toStdString();
}

TEST_F(EditingTest, AnUndoneDeleteShowsItsPagesLayersAndPageMovesNameTheirTarget)
{
    runner->Kind = kaA4_A5_KlappHoch;
    form->Action(QStringLiteral("AcDateiNeu"))->trigger();
    ASSERT_EQ(form->Karte()->KartenArt(), kaA4_A5_KlappHoch);
    AktGitter->Einrasten = false;
    AktGitter->Einfangen = false;
    form->SelectPageTab(stSeite2);
    TLayers* inside = AktLayers;
    TFeldBasis* feld = area(300, 300);
    click(400, 400);
    ASSERT_EQ(AktFeld, feld);
    const int id = feld->ID();
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    form->SelectPageTab(stSeite1);
    ASSERT_NE(AktLayers, inside);
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_EQ(AktLayers, inside);
    ASSERT_NE(AktFeld, nullptr);
    EXPECT_EQ(AktFeld->ID(), id);

    // On a kind with areas the first three moves name the area, the fourth always the page.
    // The moves name the page; where the parts are areas the first three name the area, the fourth still the page
    // (the kinds in three have no fourth part, so the naming is switched on here).
    form->Action(QStringLiteral("AcPosSeite3"))->trigger();
    EXPECT_TRUE(UndoRedo->GetUndoText().endsWith(QStringLiteral(" zur Seite 3")))
        << UndoRedo->GetUndoText().toStdString();
    BereichModus = true;
    form->Action(QStringLiteral("AcPosSeite2"))->trigger();
    EXPECT_TRUE(UndoRedo->GetUndoText().endsWith(QStringLiteral(" zum Bereich 2")))
        << UndoRedo->GetUndoText().toStdString();
    form->Action(QStringLiteral("AcPosSeite4"))->trigger();
    EXPECT_TRUE(UndoRedo->GetUndoText().endsWith(QStringLiteral(" zur Seite 4")))
        << UndoRedo->GetUndoText().toStdString();
    BereichModus = false;
}

// Fields moved to the other side of the sheet, and that move undone and redone: each time the fields stay selected
// on the page shown, and the status line names them and the layer they are on, not the page's active one; one field
// as several.
TEST_F(EditingTest, MovesToTheOtherSideUndoAndRedoNameTheSelectionAndItsLayer)
{
    runner->Kind = kaA4_A5_KlappHoch;
    form->Action(QStringLiteral("AcDateiNeu"))->trigger();
    ASSERT_EQ(form->Karte()->KartenArt(), kaA4_A5_KlappHoch);
    AktGitter->Einrasten = false;
    AktGitter->Einfangen = false;
    // The outside page has a second layer, the active one.
    form->SelectPageTab(stSeite1);
    form->AddLayer(AktLayers->AddNewLayer(), nullptr);
    ASSERT_EQ(GetAktLayer()->Name(), QStringLiteral("Ebene 1"));
    form->SelectPageTab(stSeite2);
    ASSERT_EQ(GetAktLayer()->Name(), QStringLiteral("Standard"));
    const QList<TFeldBasis*> felder{area(100, 100), area(500, 100), area(100, 500), area(500, 500)};
    const auto select = [&](const QList<TFeldBasis*>& Felder) {
        for (TFeldBasis* feld : Felder)
            form->ChangeFeld(feld, feld == Felder.first(), true, false);
        ASSERT_EQ(EditHelper->SelCount(), Felder.size());
    };
    const auto shownOn = [&](const QList<TFeldBasis*>& Felder, TSeitenTyp Typ, const char* Step) {
        SCOPED_TRACE(Step);
        EXPECT_TRUE(AktSeiten.Contains(Typ));
        EXPECT_EQ(Felder.first()->Layer()->Name().toStdString(), "Standard");
        EXPECT_NE(GetAktLayer()->Name().toStdString(), "Standard") << "the page's active layer is another";
        EXPECT_EQ(EditHelper->SelCount(), Felder.size());
        for (TFeldBasis* feld : Felder)
            EXPECT_TRUE(feld->Selected());
        // One field's text goes on with the hint on its rotation handles.
        const QString status = Felder.size() == 1
                                   ? QStringLiteral("~Fläche~ auf Ebene ~Standard~ ausgewählt. ")
                                   : QStringLiteral("~%1~ Objekte auf Ebene ~Standard~ ausgewählt.").arg(Felder.size());
        EXPECT_EQ(HintText.left(status.size()).toStdString(), status.toStdString());
    };
    for (const QList<TFeldBasis*>& moved : {felder, QList<TFeldBasis*>{felder[1]}}) {
        SCOPED_TRACE(moved.size());
        form->SelectPageTab(stSeite2);
        ASSERT_NO_FATAL_FAILURE(select(moved));
        // To Seite 4: they join the outside page's "Standard", not its active "Ebene 1".
        form->Action(QStringLiteral("AcPosSeite4"))->trigger();
        shownOn(moved, stSeite4, "moved");
        // Meanwhile the inside page gets another active layer; the undo takes the fields back to its "Standard".
        form->SelectPageTab(stSeite2);
        form->AddLayer(AktLayers->AddNewLayer(), nullptr);
        form->SelectPageTab(stSeite4);
        form->Action(QStringLiteral("AcEditUndo"))->trigger();
        shownOn(moved, stSeite2, "undone");
        form->Action(QStringLiteral("AcEditRedo"))->trigger();
        shownOn(moved, stSeite4, "redone");
        form->Action(QStringLiteral("AcEditUndo"))->trigger();
    }
}

TEST_F(EditingTest, ZoomingKeepsAVisibleCurrentFieldInViewAndLeavesAnOtherOutside)
{
    // What the window shows of the layout.
    auto inView = [this](const TFeldBasis* Feld) {
        const QRect shown(units(QPoint(0, 0)).toQPoint(), units(QPoint(view->width(), view->height())).toQPoint());
        return Feld->GetWinRect().toQRect().intersects(shown);
    };
    TFeldBasis* feld = area(1700, 2500);
    click(1800, 2600);
    ASSERT_EQ(AktFeld, feld);
    ASSERT_TRUE(inView(feld));
    form->Action(QStringLiteral("MIZoom300"))->trigger();
    EXPECT_EQ(form->LWPreview->Zoom(), 300);
    EXPECT_TRUE(inView(feld));

    // Scrolled out of view, it stays out when the zoom changes again.
    form->LWPreview->HorzScrollBar()->SetPosition(0);
    form->LWPreview->VertScrollBar()->SetPosition(0);
    view->SetOffsetH(0);
    view->SetOffsetV(0);
    ASSERT_FALSE(inView(feld));
    form->Action(QStringLiteral("MIZoom400"))->trigger();
    EXPECT_FALSE(inView(feld));
}

TEST_F(EditingTest, TextAlignmentRecordsOnlyAChange)
{
    answerText(QStringLiteral("Mitte"));
    form->Action(QStringLiteral("AcFelderText"))->trigger();
    click(1000, 1000);
    ASSERT_NE(dynamic_cast<TFeldText*>(AktFeld), nullptr);
    const int before = UndoRedo->UndoCount();
    auto* text = static_cast<TFeldText*>(AktFeld);
    const TTextInfo* info = text->TextInfo();
    const int current = info->NeueAusricht() ? int(info->Justification()) : int(info->AlignmentH());
    const int other = current == 2 ? 0 : 2;
    form->SetTextAlignment(other);
    EXPECT_EQ(UndoRedo->UndoCount(), before + 1);
    EXPECT_EQ(UndoRedo->UndoItem(UndoRedo->UndoCount() - 1)->Text(), QStringLiteral(" - Text-Ausrichtung"));
    form->SetTextAlignment(other);
    EXPECT_EQ(UndoRedo->UndoCount(), before + 1);
    if (text->TextInfo()->NeueAusricht()) {
        form->SetTextAlignment(3);
        EXPECT_EQ(UndoRedo->UndoCount(), before + 2);
        // "Blocksatz" on justified text records nothing.
        form->SetTextAlignment(3);
        EXPECT_EQ(UndoRedo->UndoCount(), before + 2);
    }
}

TEST_F(EditingTest, PageWideSizesAreOneStepAndAMailMergeTextBecomesAVariableText)
{
    TFeldBasis* a = area(500, 500);
    click(600, 600);
    ASSERT_EQ(AktFeld, a);
    QAction* breite = form->Action(QStringLiteral("AcPosBlattBreite"));
    ASSERT_TRUE(breite->isEnabled());
    auto* position = form->menuBar()->findChild<QMenu*>(QStringLiteral("MIPosition"));
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(position->actions().contains(breite));
    const int steps = UndoRedo->UndoCount();
    breite->trigger();
    ASSERT_NE(AktBereich, nullptr);
    EXPECT_FLOAT_EQ(a->Width(), AktBereich->Breite());
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_FLOAT_EQ(form->FelderList()->Find(a->ID())->Width(), 300);

    // Only a text that shows mail-merge data turns into a variable text, in its place in the layer.
    answerText(QStringLiteral("Hallo"));
    form->Action(QStringLiteral("AcFelderText"))->trigger();
    click(1500, 1500);
    auto* text = dynamic_cast<TFeldText*>(AktFeld);
    ASSERT_NE(text, nullptr);
    QAction* zuVarText = form->Action(QStringLiteral("AcFeldTextZuVarText"));
    EXPECT_FALSE(zuVarText->isEnabled());
    text->SetTextType(ttSD);
    text->SetSDText(QStringLiteral("\u00BBName\u00AB"));
    form->CheckItems();
    ASSERT_TRUE(zuVarText->isEnabled());
    TLayer* layer = GetAktLayer();
    const int count = layer->Count();
    const int index = layer->IndexOfFeld(text);
    const int id = text->ID();
    const QPointF place(text->PosX(), text->PosY());
    LayoutModified = false;
    zuVarText->trigger();
    auto* varText = dynamic_cast<TFeldVarText*>(AktFeld);
    ASSERT_NE(varText, nullptr);
    EXPECT_EQ(form->FelderList()->Find(id), nullptr);
    EXPECT_EQ(layer->Count(), count);
    EXPECT_EQ(layer->IndexOfFeld(varText), index);
    EXPECT_EQ(QPointF(varText->PosX(), varText->PosY()), place);
    EXPECT_EQ(EditHelper->SelCount(), 1);
    EXPECT_TRUE(LayoutModified);
    // The steps recorded for the text field find nothing to undo; the variable text stays.
    form->Action(QStringLiteral("AcEditUndo"))->trigger();
    EXPECT_NE(form->FelderList()->Find(varText->ID()), nullptr);

    QAction* autoUpdate = form->Action(QStringLiteral("MIAnzAutoUpdate"));
    const bool was = DlgAutoUpdate;
    autoUpdate->trigger();
    EXPECT_EQ(DlgAutoUpdate, !was);
    autoUpdate->trigger();
    EXPECT_EQ(DlgAutoUpdate, was);
}

TEST_F(EditingTest, APictureFieldsMenuOpensItsSourceAndEffects)
{
    form->LWPreviewDropFiles({picture(QStringLiteral("rot.png"))}, TPoint{800, 800});
    ASSERT_EQ(form->FelderList()->Count(), 1);
    click(1000, 1000);
    ASSERT_NE(dynamic_cast<TFeldBild*>(AktFeld), nullptr);
    auto* menu = form->findChild<QMenu*>(QStringLiteral("PMFeld"));
    ASSERT_NE(menu, nullptr);
    auto* item = menu->findChild<QAction*>(QStringLiteral("MIBildEigenschaften"));
    ASSERT_NE(item, nullptr);
    emit menu->aboutToShow();
    EXPECT_TRUE(item->isVisible());

    int shown = 0;
    int answer = mrNo;
    runner->Answer = [&](QDialog* Dialog) {
        if (!qobject_cast<TDlgBildQuelle*>(Dialog))
            return -1;
        ++shown;
        return answer;
    };
    LayoutModified = false;
    item->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(LayoutModified);
    answer = mrYes;
    item->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(LayoutModified);

    area(1500, 2000);
    click(1600, 2100);
    ASSERT_EQ(dynamic_cast<TFeldBild*>(AktFeld), nullptr);
    emit menu->aboutToShow();
    EXPECT_FALSE(item->isVisible());
}

TEST_F(EditingTest, TheImageSourceDialogChoosesThroughTheOpenWindowAndTheFolderChooser)
{
    InstallImageSourceChoosers();
    TImageSourceServices* services = ImageSourceServices();
    ASSERT_NE(services, nullptr);
    const QString red = picture(QStringLiteral("rot.png"));
    runner->File = red;
    runner->Titles.clear();
    QString showPath = dir.path() + QLatin1Char('/');
    QString chosen;
    ASSERT_TRUE(services->ChoosePictureFile(showPath, showPath, QStringLiteral("Bild wählen"), chosen));
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(red).canonicalFilePath());
    ASSERT_EQ(runner->Titles.size(), 1);
    runner->File.clear();
    EXPECT_FALSE(services->ChoosePictureFile(showPath, showPath, QString(), chosen));

    // Symbol graphics come through the same window, with its title.
    const QString graphic = path(QStringLiteral("stern.wmf"));
    QFile::copy(red, graphic);
    runner->File = graphic;
    runner->Titles.clear();
    ASSERT_TRUE(services->ChooseGraphicFile(showPath, showPath, QStringLiteral("Symbol auswählen:"), chosen));
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(graphic).canonicalFilePath());
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Symbol auswählen:")});
    runner->File.clear();

    runner->Titles.clear();
    runner->Result = mrNo;
    QString folder;
    EXPECT_FALSE(services->SelectDirectory(QStringLiteral("Ordner"), dir.path(), false, folder));
    ASSERT_EQ(runner->Titles.size(), 1);
    EXPECT_FALSE(services->GalleryAvailable());
    SetImageSourceServices(nullptr);
}

TEST_F(EditingTest, ClipboardPicturesAskWhenSeveral)
{
    const QString one = picture(QStringLiteral("eins.png"));
    const QString two = picture(QStringLiteral("zwei.png"), Qt::green);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
    QApplication::clipboard()->setMimeData(data);
    runner->Result = 3;
    form->AcEditPasteBildExecute(false);
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Mehrere Bilder in Zwischenablage:")});
    EXPECT_EQ(form->FelderList()->Count(), 0);
    runner->Result = 6;
    form->AcEditPasteBildExecute(false);
    EXPECT_EQ(form->FelderList()->Count(), 2);

    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QApplication::clipboard()->setImage(image);
    runner->Titles.clear();
    form->AcEditPasteBildExecute(false);
    EXPECT_TRUE(runner->Titles.isEmpty());
    EXPECT_EQ(form->FelderList()->Count(), 3);
    EXPECT_EQ(UndoRedo->UndoItem(UndoRedo->UndoCount() - 1)->Text(), QStringLiteral("neu (aus Zwischenablage)"));
}

// Copying a selection with an object field leaves the field out but puts its object on the clipboard, bytes
// unchanged, for the object page of another object field to paste.
TEST_F(EditingTest, CopyingAnObjectFieldPutsItsObjectOnTheClipboard)
{
    const QByteArray object = oletest::framed(oletest::compoundFile("Paket", "Package"));
    TLayoutBereich* bereich = AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1);
    auto* feld = new TFeldObjekt(bereich, form->LWPreview->Preview(), 400, 400);
    feld->SetWidth(300);
    feld->SetHeight(200);
    feld->SetObjekt(object);
    feld->SetIstNeu(false);
    form->FelderList()->Add(feld);
    form->FelderList()->AddToLayer(feld);
    feld->CalcWinRect();
    TFeldBasis* flaeche = area(1200, 400);
    QApplication::clipboard()->clear();
    click(550, 500);
    click(1300, 500, ssShift);
    ASSERT_EQ(EditHelper->SelCount(), 2);
    form->Action(QStringLiteral("AcEditClipCopy"))->trigger();
    QByteArray copied;
    ASSERT_TRUE(ExtClipboard().GetMemoryStream(TFeldObjekt::ClipboardFormat(), copied));
    EXPECT_EQ(copied, object);
    // The area field went as a field, alone: its record and the closing False.
    QByteArray fields;
    ASSERT_TRUE(ExtClipboard().GetMemoryStream(CFZLMField, fields));
    EXPECT_EQ(fields, TEditHelper::FieldsStream({flaeche}));
}

// Copying to the clipboard tells what it does in the status window, counting the fields, and takes the window
// away again.
TEST_F(EditingTest, ClipboardCopyShowsItsStatus)
{
    TFeldBasis* a = area(500, 500);
    TFeldBasis* b = area(1200, 500);
    click(550, 550);
    click(1250, 550, ssShift);
    ASSERT_EQ(EditHelper->SelCount(), 2);
    ASSERT_TRUE(a->Selected() && b->Selected());
    FrmStatus().ChangeText(QStringLiteral("-"));
    ProgressLine().SetMax(100);
    form->Action(QStringLiteral("AcEditClipCopy"))->trigger();
    EXPECT_EQ(FrmStatus().TxtMsg->Caption(), QStringLiteral("Kopieren in Zwischenablage ..."));
    EXPECT_EQ(ProgressLine().Max(), 2);
    EXPECT_FALSE(FrmStatus().isVisible());
}

TEST_F(EditingTest, WheelZoomsAndModifiersScroll)
{
    auto wheel = [this](int Delta, Qt::KeyboardModifiers Keys) {
        const QPointF at(view->width() / 2, view->height() / 2);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Keys, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(form.get(), &event);
    };
    EXPECT_EQ(form->ZTBZoom->Position(), 100);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(form->ZTBZoom->Position(), 100);
    for (int i = 0; i < 8; ++i)
        wheel(120, Qt::NoModifier);
    EXPECT_EQ(form->ZTBZoom->Position(), 400);
    EXPECT_EQ(form->LWPreview->Zoom(), 400);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(form->ZTBZoom->Position(), 350);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(form->ZTBZoom->Position(), 350);
}

TEST_F(EditingTest, CommandsWithoutTheirWindowsAndTheGuideLineFirst)
{
    // Commands whose windows are not there stay off.
    for (const char* name : {"AcEditClone", "AcEditTextPath"})
        EXPECT_FALSE(form->Action(QLatin1String(name))->isEnabled()) << name;
    form->Action(QStringLiteral("AcFelderObjekt"))->trigger();
    EXPECT_EQ(form->NeuesFeld(), ftKeins);
    form->Action(QStringLiteral("AcFelderGrafikText"))->trigger();
    EXPECT_EQ(form->NeuesFeld(), ftKeins);
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Keine Grafik-Schriften gefunden!")});

    // Delete takes the active guide line before the selection.
    TFeldBasis* feld = area(500, 500);
    click(600, 600);
    ASSERT_NE(AktFuehrungslinien, nullptr);
    AktFuehrungslinien->CreateNewLine(AktSeite->SeitenID(), 2000, 2000, 0);
    ASSERT_TRUE(AktFuehrungslinien->AktLinie());
    EditHelper->AddSelBuffer(feld, true);
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    EXPECT_FALSE(AktFuehrungslinien->HatLinien());
    EXPECT_EQ(form->FelderList()->Count(), 1);
    form->Action(QStringLiteral("AcEditDelete"))->trigger();
    EXPECT_EQ(form->FelderList()->Count(), 0);

    // "Neu ..." cancelled keeps the layout.
    area(500, 500);
    LayoutModified = false;
    runner->Kind = kaUnbekannt;
    form->Action(QStringLiteral("AcDateiNeu"))->trigger();
    EXPECT_EQ(form->FelderList()->Count(), 1);
    EXPECT_EQ(form->Karte()->KartenArt(), kaA4_A4_Hochformat);

    // The Ctrl hint only while a guide line is active.
    click(600, 600);
    HintText.clear();
    QTest::keyPress(form.get(), Qt::Key_Control);
    QTest::keyRelease(form.get(), Qt::Key_Control);
    EXPECT_FALSE(HintText.startsWith(QStringLiteral("~Strg~")));
    AktFuehrungslinien->CreateNewLine(AktSeite->SeitenID(), 2000, 2000, 0);
    QTest::keyPress(form.get(), Qt::Key_Control);
    QTest::keyRelease(form.get(), Qt::Key_Control);
    EXPECT_TRUE(HintText.startsWith(QStringLiteral("~Strg~: "))) << HintText.toStdString();
}

// A field cut or deleted from under the pointer leaves the default cursor, not the move cross it showed.
TEST_F(EditingTest, CutAndDeleteLeaveTheDefaultCursor)
{
    for (const char* command : {"AcEditCut", "AcEditDelete"}) {
        SCOPED_TRACE(command);
        area(500, 500);
        click(600, 600);
        form->LWPreviewLayoutMouseMove({}, 600, 600);
        ASSERT_EQ(ScreenCursor, crSizeAll);
        form->Action(QLatin1String(command))->trigger();
        EXPECT_EQ(form->FelderList()->Count(), 0);
        EXPECT_EQ(ScreenCursor, crDefault);
    }
}

// Copying into the copy buffer changes nothing of the layout: closing afterwards asks nothing.
TEST_F(EditingTest, CopyingLeavesTheLayoutUnchanged)
{
    area(500, 500);
    click(600, 600);
    LayoutModified = false;
    form->Action(QStringLiteral("AcEditCopy"))->trigger();
    EXPECT_TRUE(form->Action(QStringLiteral("AcEditPaste"))->isEnabled());
    EXPECT_FALSE(LayoutModified);
    form->Action(QStringLiteral("AcEditPaste"))->trigger();
    EXPECT_EQ(form->FelderList()->Count(), 2);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(EditingTest, DeleteKeyRemovesTheGuideLineClickedOn)
{
    // A click on a guide line makes it the active one and drops the selection; the Delete key then takes the line,
    // and only the line.
    TFeldBasis* feld = area(500, 500);
    AktFuehrungslinien->CreateNewLine(AktSeite->SeitenID(), 2000, 2000, 0);
    AktFuehrungslinien->SetSichtbar(true);
    AktFuehrungslinien->ClearAktLinie();
    click(600, 600);
    ASSERT_EQ(AktFeld, feld);
    click(1500, 2000);
    ASSERT_TRUE(AktFuehrungslinien->AktLinie());
    ASSERT_EQ(EditHelper->SelCount(), 0);
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_FALSE(AktFuehrungslinien->HatLinien());
    EXPECT_EQ(form->FelderList()->Count(), 1);
    // With neither a line nor a field the key does nothing.
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_EQ(form->FelderList()->Count(), 1);
}

} // namespace
} // namespace apptest
