// Walk: the mouse on the layout window as the window system hands it on: clicks through a stack of fields, Ctrl and
// Shift clicks, the rubber band, right clicks, the cursor over a handle, the position labels, a drag with the grid's
// snapping, a double click, a field tool's click and files dropped from the desktop, each looked at in the window.
#include "tests/app/app_fixtures.h"
#include "tests/common/window_input.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/gitter.h"
#include "document/undo/undoredo.h"
#include "foundation/programtypes.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"
#include "properties/dialogs/dlgfeldbasis.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QtTest/qtestspontaneevent.h>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <functional>

namespace apptest {
namespace {

struct WalkLayoutMouse : MainWindowTest {
    TPreview* view = nullptr;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        ASSERT_NE(AktGitter, nullptr);
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
        view = form->LWPreview->Preview();
    }

    void click(int X, int Y, Qt::KeyboardModifiers Keys = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        fwktest::moveThroughWindow(view, layoutPixel(X, Y));
        fwktest::clickThroughWindow(view, layoutPixel(X, Y), Button, Keys);
        QApplication::processEvents();
    }
    void drag(int X1, int Y1, int X2, int Y2, Qt::KeyboardModifiers Keys = {})
    {
        fwktest::moveThroughWindow(view, layoutPixel(X1, Y1));
        fwktest::pressThroughWindow(view, layoutPixel(X1, Y1), Qt::LeftButton, Keys);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(fwktest::windowOf(view),
                             fwktest::pointInWindow(view, layoutPixel(X1 + (X2 - X1) * i / 4, Y1 + (Y2 - Y1) * i / 4)));
        fwktest::releaseThroughWindow(view, layoutPixel(X2, Y2), Qt::LeftButton, Keys);
        QApplication::processEvents();
    }
    // Files dragged from the desktop and dropped at layout point (X, Y), as the platform hands them to the window:
    // enter, move, and the drop where the window took the drag.
    void drop(const QStringList& Files, int X, int Y)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : Files)
            urls.append(QUrl::fromLocalFile(f));
        data.setUrls(urls);
        QWindow* window = fwktest::windowOf(view);
        const QPoint p = fwktest::pointInWindow(view, layoutPixel(X, Y));
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(p, actions, &data, Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&enter);
        QApplication::instance()->notify(window, &enter);
        QDragMoveEvent move(p, actions, &data, Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&move);
        QApplication::instance()->notify(window, &move);
        if (!enter.isAccepted() || !move.isAccepted()) {
            QDragLeaveEvent leave;
            QSpontaneKeyEvent::setSpontaneous(&leave);
            QApplication::instance()->notify(window, &leave);
            return;
        }
        QDropEvent dropped(QPointF(p), actions, &data, Qt::LeftButton, Qt::NoModifier);
        dropped.setDropAction(move.dropAction());
        QSpontaneKeyEvent::setSpontaneous(&dropped);
        QApplication::instance()->notify(window, &dropped);
        QApplication::processEvents();
    }
    QString picture(const QString& Name, QColor Colour)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Colour);
        const QString file = path(Name);
        EXPECT_TRUE(image.save(file));
        return file;
    }
    // The popup menu shown now, closed; its name.
    static QString shownMenu()
    {
        QString name;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) {
                name = menu->objectName();
                menu->close();
            }
        QApplication::processEvents();
        return name;
    }
    void shot(const QString& Name)
    {
        form->LayoutUpdate();
        QApplication::processEvents();
        savePng(*form, QStringLiteral("walks/walk-layoutmouse-%1.png").arg(Name));
    }
};

TEST_F(WalkLayoutMouse, ClicksTheBandAndTheMenus)
{
    TFeldBasis* unten = area(1000, 1000);
    TFeldBasis* oben = area(1050, 1050);
    TFeldBasis* daneben = area(2000, 2000);
    TFeldBasis* fern = area(2000, 500);

    struct TStep {
        const char* What;
        std::function<void()> Do;
        TFeldBasis* Current;
        int Selected;
        const char* Menu;
    };
    const TStep steps[] = {
        {"a click takes the top field", [&] { click(1100, 1100); }, oben, 1, ""},
        {"a second click the one below it", [&] { click(1100, 1100); }, unten, 1, ""},
        {"a third click the top one again", [&] { click(1100, 1100); }, oben, 1, ""},
        {"a Ctrl click keeps the current field", [&] { click(1100, 1100, Qt::ControlModifier); }, oben, 1, ""},
        {"Shift adds a field and keeps the current one", [&] { click(2100, 2100, Qt::ShiftModifier); }, oben, 2, ""},
        {"Shift again takes it out", [&] { click(2100, 2100, Qt::ShiftModifier); }, oben, 1, ""},
        {"a right click on a field not selected takes it and shows the field's menu",
         [&] { click(2100, 600, {}, Qt::RightButton); }, fern, 1, "PMFeld"},
        {"a right click on empty space keeps the selection and shows the page's menu",
         [&] { click(3000, 3000, {}, Qt::RightButton); }, fern, 1, "PMBlatt"},
        {"a click on empty space clears the selection", [&] { click(3000, 3000); }, nullptr, 0, ""},
        {"a band down and right takes the fields wholly inside", [&] { drag(900, 900, 1400, 1300); }, nullptr, 2, ""},
        {"a click on empty space", [&] { click(3000, 3000); }, nullptr, 0, ""},
        {"a band up and left takes them too", [&] { drag(1400, 1300, 900, 900); }, nullptr, 2, ""},
        {"a band cutting a field leaves it out, and its press on empty space cleared the selection",
         [&] { drag(1900, 1900, 2200, 2150); }, nullptr, 0, ""},
        {"a band around the stack again", [&] { drag(900, 900, 1400, 1300); }, nullptr, 2, ""},
    };
    int index = 0;
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        s.Do();
        EXPECT_EQ(shownMenu(), QString::fromLatin1(s.Menu));
        if (s.Current) {
            EXPECT_EQ(AktFeld, s.Current);
        }
        EXPECT_EQ(EditHelper->SelCount(), s.Selected);
        shot(QStringLiteral("click-%1").arg(++index));
    }
    // The last band took the stack and nothing else.
    EXPECT_TRUE(EditHelper->IsInSelBuffer(unten));
    EXPECT_TRUE(EditHelper->IsInSelBuffer(oben));
    EXPECT_FALSE(EditHelper->IsInSelBuffer(daneben));
    // Nothing of it moved a field or made a step.
    EXPECT_EQ(UndoRedo->UndoCount(), 0);
}

TEST_F(WalkLayoutMouse, PointerCursorsAndPositionLabels)
{
    TFeldBasis* feld = area(1000, 1000);
    click(1100, 1100);
    ASSERT_EQ(AktFeld, feld);
    view->repaint();
    // A pixel of the layout window at which the field reports the part, the first one found row by row.
    const auto pixelOf = [&](THitArea Part) {
        for (int y = 0; y < view->height(); ++y)
            for (int x = 0; x < view->width(); ++x)
                if (feld->HitArea(view->MouseXToMM(x) - 10 * form->LWPreview->OriginX(),
                                  view->MouseYToMM(y) - 10 * form->LWPreview->OriginY())
                    == Part)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    const struct {
        const char* What;
        THitArea Part;
        Qt::CursorShape Cursor;
    } handles[] = {
        {"inside the selection: moving", haCenter, Qt::SizeAllCursor},
        {"the top left handle", haTLeft, Qt::SizeFDiagCursor},
        {"the bottom right handle", haBRight, Qt::SizeFDiagCursor},
        {"the top right handle", haTRight, Qt::SizeBDiagCursor},
        {"the right side's handle", haRight, Qt::SizeHorCursor},
        {"the bottom side's handle", haBottom, Qt::SizeVerCursor},
    };
    for (const auto& h : handles) {
        SCOPED_TRACE(h.What);
        const QPoint p = pixelOf(h.Part);
        ASSERT_NE(p, QPoint(-1, -1));
        fwktest::moveThroughWindow(view, p);
        QApplication::processEvents();
        EXPECT_EQ(view->cursor().shape(), h.Cursor);
    }
    fwktest::moveThroughWindow(view, layoutPixel(500, 500));
    QApplication::processEvents();
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    // With Ctrl held over the inside, the pointing hand: the move goes along one axis.
    fwktest::moveThroughWindow(view, pixelOf(haCenter));
    QTest::keyPress(fwktest::windowOf(view), Qt::Key_Control, Qt::ControlModifier);
    QTest::mouseEvent(QTest::MouseMove, fwktest::windowOf(view), Qt::NoButton, Qt::ControlModifier,
                      fwktest::pointInWindow(view, pixelOf(haCenter) + QPoint(1, 0)));
    QApplication::processEvents();
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    QTest::keyRelease(fwktest::windowOf(view), Qt::Key_Control);
    shot(QStringLiteral("cursor"));

    // The labels show the pointer's place in millimetres, black on the page and grey off it.
    const auto shownMM = [&] { return QLocale(QLocale::German).toDouble(form->TxtPosX->text()); };
    const auto grey = [&] { return form->TxtPosX->palette().color(QPalette::WindowText) == QColor(Qt::gray); };
    fwktest::moveThroughWindow(view, layoutPixel(500, 700));
    QApplication::processEvents();
    EXPECT_NEAR(shownMM(), 50.0, 0.5);
    EXPECT_NEAR(QLocale(QLocale::German).toDouble(form->TxtPosY->text()), 70.0, 0.5);
    EXPECT_FALSE(grey());
    const QPoint offPage = layoutPixel(2400, 700);
    ASSERT_LT(offPage.x(), view->width()) << "the layout window shows no room right of the page";
    fwktest::moveThroughWindow(view, offPage);
    QApplication::processEvents();
    EXPECT_GT(shownMM(), 210.0);
    EXPECT_TRUE(grey());
    // Out of the layout window the labels are empty.
    fwktest::moveThroughWindow(form->TxtPosX);
    QApplication::processEvents();
    EXPECT_TRUE(form->TxtPosX->text().isEmpty());
    EXPECT_TRUE(form->TxtPosY->text().isEmpty());
}

TEST_F(WalkLayoutMouse, DragsWithTheGridDoubleClickAndATool)
{
    TFeldBasis* feld = area(1000, 1000);
    click(1100, 1100);
    ASSERT_EQ(AktFeld, feld);

    // A drag moves by the whole way the pointer went, as one step. At the zoom that shows the whole page a pixel is
    // more than the few units a click may wander, so a drag of one pixel moves too.
    const QPoint from = layoutPixel(1100, 1100), to = layoutPixel(1230, 1160);
    drag(1100, 1100, 1230, 1160);
    EXPECT_EQ(feld->GetWinRect().Left, 1000 + view->MouseXToMM(to.x()) - view->MouseXToMM(from.x()));
    EXPECT_EQ(feld->GetWinRect().Top, 1000 + view->MouseYToMM(to.y()) - view->MouseYToMM(from.y()));
    EXPECT_EQ(undoTexts(), QStringList{QStringLiteral("verschoben")});
    EXPECT_TRUE(LayoutModified);
    shot(QStringLiteral("drag"));

    // With the grid's snapping chosen in the menu, the field lands on the grid.
    form->Action(QStringLiteral("AcGitterEinrasten"))->trigger();
    ASSERT_TRUE(AktGitter->Einrasten);
    const TRect before = feld->GetWinRect();
    drag(before.Left + 50, before.Top + 50, before.Left + 50 + 137, before.Top + 50 + 88);
    const TRect snapped = feld->GetWinRect();
    EXPECT_NE(snapped.Left, before.Left);
    EXPECT_EQ(std::lround(snapped.Left - AktGitter->GVersatzX) % std::lround(AktGitter->RasterX), 0) << snapped.Left;
    EXPECT_EQ(std::lround(snapped.Top - AktGitter->GVersatzY) % std::lround(AktGitter->RasterY), 0) << snapped.Top;
    shot(QStringLiteral("drag-grid"));
    form->Action(QStringLiteral("AcGitterEinrasten"))->trigger();
    ASSERT_FALSE(AktGitter->Einrasten);

    // A double click opens the field's dialog once; leaving it keeps the field.
    int opened = 0;
    runner->Answer = [&opened](QDialog* Dialog) {
        if (!qobject_cast<TDlgFeldBasis*>(Dialog))
            return -1;
        ++opened;
        return int(mrCancel);
    };
    const QPoint inside = layoutPixel(snapped.Left + 100, snapped.Top + 100);
    fwktest::moveThroughWindow(view, inside);
    QTest::mouseDClick(fwktest::windowOf(view), Qt::LeftButton, {}, fwktest::pointInWindow(view, inside));
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form->FelderList()->Count(), 1);
    EXPECT_EQ(AktFeld, feld);

    // A tool's click makes a field and opens its dialog; cancelled, the field goes and the arrow is back.
    form->Action(QStringLiteral("AcFelderFlaeche"))->trigger();
    click(2500, 2500);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(form->FelderList()->Count(), 1);
    EXPECT_FALSE(form->Action(QStringLiteral("AcFelderFlaeche"))->isChecked());
    // Taken, it stays as drawn, as one step.
    runner->Answer = [&opened](QDialog* Dialog) {
        if (!qobject_cast<TDlgFeldBasis*>(Dialog))
            return -1;
        ++opened;
        return int(mrYes);
    };
    const int steps = UndoRedo->UndoCount();
    form->Action(QStringLiteral("AcFelderFlaeche"))->trigger();
    drag(2500, 2500, 2900, 2800);
    runner->Answer = nullptr;
    EXPECT_EQ(opened, 3);
    ASSERT_EQ(form->FelderList()->Count(), 2);
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
    ASSERT_NE(AktFeld, feld);
    // Within a pixel of the way drawn.
    EXPECT_NEAR(AktFeld->GetWinRect().Right - AktFeld->GetWinRect().Left, 400, 7);
    EXPECT_NEAR(AktFeld->GetWinRect().Bottom - AktFeld->GetWinRect().Top, 300, 7);
    shot(QStringLiteral("tool"));
}

TEST_F(WalkLayoutMouse, FilesDroppedFromTheDesktop)
{
    const QString rot = picture(QStringLiteral("rot.png"), Qt::red);
    const QString gruen = picture(QStringLiteral("gruen.jpg"), Qt::green);
    const QString blau = picture(QStringLiteral("blau.bmp"), Qt::blue);
    QFile text(path(QStringLiteral("notiz.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    const QString ohne = path(QStringLiteral("ohne"));
    ASSERT_TRUE(QFile::copy(rot, ohne));
    TFWKFelder* felder = form->FelderList();
    runner->Titles.clear();
    // The picture each field shows, in the order the fields were made.
    const auto pictures = [felder] {
        QStringList names;
        for (int i = 0; i < felder->Count(); ++i)
            if (auto* bild = dynamic_cast<TFeldBild*>(felder->GetFeld(i)))
                names << QFileInfo(bild->GetText(0, true)).fileName();
        return names;
    };

    // Files that are no pictures, a name without an extension among them: nothing happens, nothing is asked.
    drop({text.fileName(), ohne}, 500, 500);
    EXPECT_EQ(felder->Count(), 0);
    EXPECT_TRUE(runner->Titles.isEmpty());
    EXPECT_EQ(UndoRedo->UndoCount(), 0);

    // One picture on empty space: a picture field of 50 × 50 mm at the drop point, selected, one step.
    drop({rot}, 500, 500);
    ASSERT_EQ(felder->Count(), 1);
    EXPECT_TRUE(runner->Titles.isEmpty());
    const TRect r = felder->GetFeld(0)->GetWinRect();
    EXPECT_NEAR(r.Left, 500, 7);
    EXPECT_NEAR(r.Top, 500, 7);
    EXPECT_EQ(r.Right - r.Left, 500);
    EXPECT_EQ(r.Bottom - r.Top, 500);
    EXPECT_EQ(AktFeld, felder->GetFeld(0));
    EXPECT_EQ(undoTexts(), QStringList{QStringLiteral("hinzugefügt")});
    EXPECT_TRUE(LayoutModified);
    shot(QStringLiteral("drop-one"));

    // Several on empty space ask first: "Abbrechen" makes none; taken, they come in the reverse of the dropped
    // order, the last one made selected.
    runner->Result = 2;
    drop({gruen, blau}, 1200, 1500);
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Bilder einfügen ...")});
    EXPECT_EQ(felder->Count(), 1);
    runner->Titles.clear();
    runner->Result = 1;
    drop({gruen, blau}, 1200, 1500);
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Bilder einfügen ...")});
    EXPECT_EQ(pictures(),
              (QStringList{QStringLiteral("rot.png"), QStringLiteral("blau.bmp"), QStringLiteral("gruen.jpg")}));
    EXPECT_EQ(AktFeld, felder->GetFeld(2));
    EXPECT_EQ(EditHelper->SelCount(), 1);
    shot(QStringLiteral("drop-several"));

    // On a picture field with a picture the question comes; No keeps it, Yes replaces it as one step.
    runner->Titles.clear();
    runner->Result = int(mrNo);
    const int steps = UndoRedo->UndoCount();
    drop({gruen}, 700, 700);
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Bild ersetzen?")});
    EXPECT_EQ(pictures().first(), QStringLiteral("rot.png"));
    EXPECT_EQ(UndoRedo->UndoCount(), steps);
    // Of several the first of the reversed list, the last one dropped, is taken; the others are left.
    runner->Result = int(mrYes);
    drop({gruen, blau}, 700, 700);
    EXPECT_EQ(pictures().first(), QStringLiteral("blau.bmp"));
    EXPECT_EQ(felder->Count(), 3);
    EXPECT_EQ(undoTexts().last(), QStringLiteral("Bild ersetzt"));
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);

    // While a text's rectangle is edited the drop is refused.
    runner->Titles.clear();
    EditTextRectAktiv = true;
    drop({rot}, 3000, 3000);
    EditTextRectAktiv = false;
    EXPECT_EQ(felder->Count(), 3);
    EXPECT_TRUE(runner->Titles.isEmpty());
}

} // namespace
} // namespace apptest
