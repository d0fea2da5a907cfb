// The program's edit helper: one undo step per drag, snapping, sizes to the area, selection through the main window.
#include "tests/document/undo_fixtures.h"

#include "document/docstate.h"
#include "document/fwkedithelper.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/painter/painter.h"
#include "document/undo/undoredo.h"
#include "foundation/savedvalues.h"
#include "foundation/zentral.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

struct FWKEditHelperTest : ::testing::Test {
    UndoEnv u;
    TFWKEditHelper helper;
    TGitter* gitter = nullptr;
    QList<TestFeld*> f;
    const TCurrentDocumentGuard document;

    void SetUp() override
    {
        EditHelper = &helper;
        gitter = u.layout.Page(0)->Gitter();
        gitter->Sichtbar = false;
        for (int i = 0; i < 2; ++i)
            f.append(u.Field(0, 200 + 400 * float(i), 300));
        for (TestFeld* feld : f)
            helper.AddSelBuffer(feld, false);
        AktFeld = f[0];
        LayoutModified = false;
    }

    TUndoRedo& undo() { return u.env.undo; }

    // Lets the event loop run until the sizing timer has fired (or a generous bound has passed).
    void letSizingTimerFire()
    {
        const QDeadlineTimer bound(5000);
        while (helper.SizingTimerObject().isActive() && !bound.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    // A shown grid with a raster of 50 that the current field sits on, so a step below 25 is swallowed.
    void snapToRaster()
    {
        gitter->Sichtbar = true;
        gitter->Einrasten = true;
        const float origin = f[0]->Bereich()->GetGitterRect().X;
        f[0]->ChangePos(origin + 100 - f[0]->GetSnapPosX(), 0, false);
        f[0]->SetMovePosX(f[0]->GetSnapPosX());
        f[0]->SetMovePosY(f[0]->GetSnapPosY());
        const float gy = f[0]->Bereich()->GetGitterRect().Y;
        f[0]->ChangePos(0, gy + 100 - f[0]->GetSnapPosY(), false);
        f[0]->SetMovePosY(f[0]->GetSnapPosY());
    }
};

TEST_F(FWKEditHelperTest, OneDragRecordsOneStep)
{
    const float x0 = f[0]->WinRect().X;
    for (int i = 0; i < 3; ++i)
        helper.ChangePos(10, 0, false, true, false);
    ASSERT_EQ(undo().UndoCount(), 1);
    EXPECT_EQ(undo().GetUndoText(), QStringLiteral("Gruppe verschoben"));
    EXPECT_FLOAT_EQ(f[0]->WinRect().X, x0 + 30);
    EXPECT_TRUE(u.main.MoveRecorded);
    EXPECT_EQ(u.main.Updates, 6); // the window after each field's step
    // The positions before the drag are what undo restores.
    const auto* step = static_cast<const TUndoGroup*>(undo().UndoItem(0));
    EXPECT_FLOAT_EQ(step->GetField(0)->Feld()->WinRect().X, x0);

    u.main.MoveRecorded = false; // the drag ended
    helper.ChangePos(10, 0, false, true, false);
    EXPECT_EQ(undo().UndoCount(), 2);
}

TEST_F(FWKEditHelperTest, MovesWithoutUndoRecordNothing)
{
    const float x0 = f[1]->WinRect().X;
    helper.ChangePos(-20, 5, false, false, false);
    EXPECT_EQ(undo().UndoCount(), 0);
    EXPECT_FLOAT_EQ(f[1]->WinRect().X, x0 - 20);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(FWKEditHelperTest, GridSwallowsSmallStepsButTheLayoutIsModified)
{
    snapToRaster();
    float dx = 5, dy = 0;
    ASSERT_FALSE(gitter->FeldEinfangen(f[0], dx, dy)); // the arrangement holds
    const float x0 = f[0]->WinRect().X, x1 = f[1]->WinRect().X;
    helper.ChangePos(5, 0, false, false, false);
    EXPECT_FLOAT_EQ(f[0]->WinRect().X, x0);
    EXPECT_FLOAT_EQ(f[1]->WinRect().X, x1);
    EXPECT_TRUE(LayoutModified);
    // Shift skips the grid: the step is taken as it is.
    helper.ChangePos(5, 0, true, false, false);
    EXPECT_FLOAT_EQ(f[0]->WinRect().X, x0 + 5);
    EXPECT_FLOAT_EQ(f[1]->WinRect().X, x1 + 5);
}

TEST_F(FWKEditHelperTest, HandleSizingAlwaysRecords)
{
    snapToRaster();
    const float w0 = f[0]->Width();
    helper.ChangeSize(3, 0, TSizeTypeSet{stLeft}, false, false, false);
    EXPECT_EQ(undo().UndoCount(), 1); // recorded although the grid let nothing change
    EXPECT_EQ(undo().GetUndoText(), QStringLiteral("Gruppe Größe verändert"));
    EXPECT_FLOAT_EQ(f[0]->Width(), w0);
    EXPECT_TRUE(LayoutModified);
    helper.ChangeSize(3, 0, TSizeTypeSet{stLeft}, false, false, false);
    EXPECT_EQ(undo().UndoCount(), 1); // once per drag
}

// The sizing picture is made anew once the handle rests: every step restarts the wait, also one the grid swallows.
TEST_F(FWKEditHelperTest, HandleSizingRefreshesItsPictureWhenTheHandleRests)
{
    TestPreview preview{100, 1};
    TPainter painter(&preview);
    const TSavedValues<TPainter*> savedPainter(Painter);
    Painter = &painter;
    painter.StartSizing(false);
    snapToRaster();
    for (const bool swallowed : {true, false}) {
        SCOPED_TRACE(swallowed ? "step the grid swallows" : "step that sizes");
        const int repaints = preview.InvalidatedAll;
        helper.ChangeSize(swallowed ? 3 : 40, 0, TSizeTypeSet{stRight}, false, false, false);
        EXPECT_TRUE(helper.SizingTimerObject().isActive());
        letSizingTimerFire();
        EXPECT_FALSE(helper.SizingTimerObject().isActive());
        EXPECT_GT(preview.InvalidatedAll, repaints); // the painter asked for the pictures again
    }
    helper.ChangeSize(40, 0, TSizeTypeSet{stRight}, false, false, false);
    helper.EndSizing(); // the drag ended before the handle rested
    EXPECT_FALSE(helper.SizingTimerObject().isActive());
}

// With raster snapping an arrow key takes the field to the next raster line of its area, as a drag does, also when
// the bleed puts the area's raster origin off the layout's: the key must not be swallowed by the drag's snapping.
TEST_F(FWKEditHelperTest, ArrowKeysStepFromRasterLineToRasterLineOfTheArea)
{
    TLayoutBereich* bereich = f[0]->Bereich();
    u.layout.SetAnschnitte(true);
    u.layout.SetAnschnitt(30, 20, 0, 0);
    bereich->SetAnschnSeiten(TAnschnSeiten{asLinks, asOben});
    const TGPRectF g = bereich->GetGitterRect();
    ASSERT_FLOAT_EQ(g.X, 30);
    helper.ClearSelBuffer();
    helper.AddSelBuffer(f[0], true);
    AktFeld = f[0];
    gitter->Sichtbar = true;
    gitter->Einrasten = true;
    // On a raster line of the area: 100 right of and below its raster origin.
    f[0]->ChangePos(g.X + 100 - f[0]->GetSnapPosX(), g.Y + 100 - f[0]->GetSnapPosY(), false);
    f[0]->EndChanging();
    struct Row {
        int DirX, DirY;
        float X, Y; // the snap point afterwards, from the area's raster origin
    };
    for (const Row& row : {Row{1, 0, 150, 100}, Row{1, 0, 200, 100}, Row{0, 1, 200, 150}, Row{-1, -1, 150, 100}}) {
        SCOPED_TRACE(testing::Message() << row.DirX << ", " << row.DirY);
        static_cast<TEditHelper&>(helper).ChangePos(row.DirX, row.DirY); // the arrow keys
        helper.ChangeEnd();
        u.main.MoveRecorded = false;
        EXPECT_FLOAT_EQ(f[0]->GetSnapPosX() - g.X, row.X);
        EXPECT_FLOAT_EQ(f[0]->GetSnapPosY() - g.Y, row.Y);
    }
}

TEST_F(FWKEditHelperTest, KeySizingGrowsEveryField)
{
    helper.ChangeSize(10, 20, true);
    helper.ChangeSize(10, 20, true);
    EXPECT_EQ(undo().UndoCount(), 1);
    EXPECT_FLOAT_EQ(f[0]->Width(), 320);
    EXPECT_FLOAT_EQ(f[1]->Height(), 240);
}

TEST_F(FWKEditHelperTest, WidthAndHeightOfTheArea)
{
    // A field of the second area, 2000 units wide like the first; the area shown alone is made narrower.
    TLayoutBereich* zweiter = u.layout.Area(0, 1);
    zweiter->ChangeSize(1200, 900);
    TestFeld* g = u.env.Field(zweiter, 100, 100);
    u.Layer(0, 0)->AddFeld(g, nullptr);
    helper.AddSelBuffer(g, false);

    helper.BreiteWieSeite(); // whole pages shown: each field its own area's width
    EXPECT_FLOAT_EQ(f[0]->Width(), u.layout.Area(0, 0)->Breite());
    EXPECT_FLOAT_EQ(g->Width(), 1200);
    EXPECT_EQ(undo().GetUndoText(), QStringLiteral("Gruppe - Breiten verändert"));

    AktBereich = zweiter; // one area shown alone: its width for all
    helper.HoeheWieSeite();
    EXPECT_FLOAT_EQ(f[0]->Height(), 900);
    EXPECT_FLOAT_EQ(g->Height(), 900);
    EXPECT_EQ(undo().GetUndoText(), QStringLiteral("Gruppe - Höhen verändert"));
    AktBereich = nullptr;

    undo().Undo(u.sel);
    EXPECT_FLOAT_EQ(g->Height(), 200);
}

TEST_F(FWKEditHelperTest, ClearingSelection)
{
    f[0]->SetSelected(true);
    helper.ClearSelBuffer();
    EXPECT_EQ(helper.SelCount(), 0);
    EXPECT_FALSE(f[0]->Selected());
    EXPECT_FALSE(f[1]->Selected());
    EXPECT_EQ(AktFeld, nullptr);
    // An empty selection still runs the base clearing: a selected current field is given up.
    AktFeld = f[1];
    f[1]->SetSelected(true);
    helper.ClearSelBuffer();
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_FALSE(f[1]->Selected());
}

TEST_F(FWKEditHelperTest, SelectionAndRotationThroughTheMainWindow)
{
    helper.ChangeField(f[1]);
    helper.EditFeld(f[0]);
    ASSERT_EQ(u.main.ChangeFeldFlags.size(), 2);
    EXPECT_EQ(u.main.ChangeFeldFlags[0], (QList<bool>{false, true, false}));
    EXPECT_EQ(u.main.ChangeFeldFlags[1], (QList<bool>{true, true, true}));
    helper.ChangeAngle(0.5);
    EXPECT_DOUBLE_EQ(f[0]->Rotate(), 0.5);
    EXPECT_EQ(undo().UndoCount(), 0);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(FWKEditHelperTest, SelectionStepsComeBackAsTheSelection)
{
    // Changed widths: undo and redo through the helper; the restored fields become the selection.
    helper.BreiteWieWert(900);
    helper.ClearSelBuffer();
    helper.UndoGroupChanged();
    EXPECT_FLOAT_EQ(f[0]->Width(), 300);
    EXPECT_FLOAT_EQ(f[1]->Width(), 300);
    EXPECT_EQ(helper.SelCount(), 2);
    EXPECT_NE(AktFeld, nullptr);
    EXPECT_EQ(AktFeld, helper.GetSelItem(0));
    helper.RedoGroupChanged();
    EXPECT_FLOAT_EQ(f[0]->Width(), 900);
    EXPECT_FLOAT_EQ(f[1]->Width(), 900);
    EXPECT_EQ(helper.SelCount(), 2);

    // Deleted selection: undo brings both back selected, redo removes them again and leaves no selection.
    const int ids[] = {f[0]->ID(), f[1]->ID()};
    const QList<TFeldBasis*> selected{f[0], f[1]};
    undo().AddUndoDeleted(QStringLiteral("löschen"), selected, true);
    for (TFeldBasis* feld : selected) {
        helper.RemoveSelItem(feld);
        feld->Layer()->DelFeld(feld);
        u.env.felder.Delete(feld);
    }
    AktFeld = nullptr;
    helper.UndoGroupDeleted();
    ASSERT_EQ(helper.SelCount(), 2);
    EXPECT_EQ(helper.GetSelItem(0)->ID(), ids[0]);
    EXPECT_EQ(helper.GetSelItem(1)->ID(), ids[1]);
    EXPECT_EQ(AktFeld, helper.GetSelItem(0));
    helper.RedoGroupDeleted();
    EXPECT_EQ(helper.SelCount(), 0);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_EQ(u.Layer(0, 0)->Count(), 0);
}

} // namespace
