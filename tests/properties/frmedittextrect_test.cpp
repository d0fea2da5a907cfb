// The text-rectangle tool window driven with the mouse: discard, accept with one step, presets and the developer
// helper's clipboard line.
#include "tests/common/test_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/undo/undoredo.h"
#include "fields/felder/felder.h"
#include "fields/schatten/feldschatten.h"
#include "fields/shapes/feldshape.h"
#include "foundation/zentral.h"
#include "properties/dialogs/frmedittextrect.h"
#include "vectorshapes/extpolygons.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// Mouse clicks on the tool window's buttons change the text rectangle of one shape's polygons
// directly, and the tests then read the result back from the polygons, the undo list and a fake
// host. ShowForm opens an editing session, and BtnVerwerfen or BtnUebernehmen ends it. The host
// only records what the tool tells it, so locks and ended sessions can be counted. The fixture
// connects its own card, field list and undo list through global pointers, which therefore have to
// be set before a tool is shown.
struct FakeHost : ITextRectHost {
    QPoint ClientToScreen(const QPoint& Client) const override { return Client + QPoint(100, 50); }
    bool CanPlaceWindows() const override { return Placeable; }
    void LockForTextRect(bool Locked) override { Locks.append(Locked); }
    void TextRectEditEnded() override { ++Ended; }
    bool Placeable = true;
    QList<bool> Locks;
    int Ended = 0;
};

struct TextRectTest : cardtest::CardTest {
    TFelder felder{&preview};
    TUndoRedo undo{100};
    FakeHost host;
    TFeldShape* shape = nullptr;
    TGPExtPolygons* polygons = nullptr;
    const TOptionValuesGuard optionValues;

    void SetUp() override
    {
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        Felder = &felder;
        UndoRedo = &undo;
        // Cleared here because the tests read this global to see whether a session counted as a
        // change.
        LayoutModified = false;
        shape = new TFeldShape(karte.GetBereich(stSeite1), &preview, 0, 0);
        shape->SetWidth(400);
        shape->SetHeight(300);
        felder.Add(shape);
        felder.AddToLayer(shape);
        polygons = shape->OFPolygons();
        // A fatal failure in SetUp skips the test body, so the tests can use polygons without
        // checking it again.
        ASSERT_NE(polygons, nullptr);
        ASSERT_GT(polygons->Count(), 0);
        // The inner rectangle differs from the text rectangle below, so a click on BtnStandard,
        // which takes over the inner one, is visible in the values.
        polygons->Polygon(0)->SetInnerRect(TGPRectF(0.2f, 0.2f, 0.6f, 0.6f));
        polygons->SetTextRect(TGPRectF(0.1f, 0.1f, 0.3f, 0.2f));
        polygons->SetStandardTR(false);
    }
    void TearDown() override
    {
        karte.Clear();
        felder.ClearList();
        // Takes back the factory installed in SetUp, so it does not stay set after this test.
        SetFeldSchattenFactory(nullptr);
        CardTest::TearDown();
    }
    void click(QPushButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }
};

TEST_F(TextRectTest, DiscardRestoresRectangleAndFlagExactly)
{
    TFrmEditTextRect tool(&host);
    tool.ShowForm(polygons, &preview, shape);
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(host.Locks, QList<bool>{true});
    // Less the host's offset of (100, 50), this is client point (412, 0).
    EXPECT_EQ(tool.pos(), QPoint(512, 50));
    click(tool.BtnStandard);
    EXPECT_TRUE(polygons->StandardTR());
    click(tool.BtnMoveRight);
    click(tool.BtnCenter);
    // A drag in the layout window changes the live rectangle the same way.
    polygons->SetTextRect(TGPRectF(0.05f, 0.3f, 0.5f, 0.4f));
    click(tool.BtnVerwerfen);
    EXPECT_FALSE(tool.isVisible());
    // The last change bypassed the tool's buttons, so restoring needs the values from the start of
    // the session; reversing the clicks would not be enough.
    EXPECT_EQ(polygons->TextRect(), TGPRectF(0.1f, 0.1f, 0.3f, 0.2f));
    EXPECT_FALSE(polygons->StandardTR());
    EXPECT_EQ(host.Locks, (QList<bool>{true, false}));
    EXPECT_EQ(host.Ended, 1);
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_FALSE(LayoutModified);
}

TEST_F(TextRectTest, StandardAttachesAndEveryOtherButtonDetaches)
{
    TFrmEditTextRect tool(&host);
    tool.ShowForm(polygons, &preview, shape);
    for (QPushButton* button : {tool.BtnMoveLeft, tool.BtnMoveUp, tool.BtnMoveRight, tool.BtnMoveDown, tool.BtnCenter,
                                tool.BtnHCenter, tool.BtnVCenter, tool.BtnFeldRand}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Attaching again in every pass gives each button a set flag to clear; otherwise only the
        // first button would prove anything.
        click(tool.BtnStandard);
        EXPECT_TRUE(polygons->StandardTR());
        EXPECT_EQ(polygons->TextRect(), TGPRectF(0.2f, 0.2f, 0.6f, 0.6f));
        click(button);
        EXPECT_FALSE(polygons->StandardTR());
    }
    click(tool.BtnFeldRand);
    EXPECT_EQ(polygons->TextRect(), TGPRectF(0, 0, 1, 1));
    click(tool.BtnVerwerfen);
}

TEST_F(TextRectTest, AcceptRecordsOneStepOnlyWhenSomethingChanged)
{
    TFrmEditTextRect tool(&host);
    tool.ShowForm(polygons, &preview, shape);
    click(tool.BtnUebernehmen);
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_FALSE(LayoutModified);

    // The same window is opened a second time, so an accepted session must leave it reusable.
    tool.ShowForm(polygons, &preview, shape);
    click(tool.BtnFeldRand);
    click(tool.BtnUebernehmen);
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.UndoItem(0)->Text(), QStringLiteral("(Text-Rechteck geändert)"));
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(polygons->TextRect(), TGPRectF(0, 0, 1, 1));
    // Both sessions count as ended, although only the second one recorded an undo step.
    EXPECT_EQ(host.Ended, 2);
}

TEST_F(TextRectTest, WindowSystemPlacesTheToolWhereItMust)
{
    // With placement refused by the host, ShowForm has to leave the window at the position set
    // beforehand.
    host.Placeable = false;
    TFrmEditTextRect tool(&host);
    tool.move(7, 9);
    tool.ShowForm(polygons, &preview, shape);
    EXPECT_EQ(tool.pos(), QPoint(7, 9));
    click(tool.BtnVerwerfen);
}

TEST_F(TextRectTest, DeveloperCopyLineUsesPointsInAnyLocale)
{
    EXPECT_EQ(TFrmEditTextRect::CopyText(TGPRectF(0.1f, 0.2f, 0.8f, 0.6f)),
              QStringLiteral("FInnerRect := MakeRectF(0.100,0.200,0.800,0.600);\n"));
    TFrmEditTextRect tool(&host);
    tool.ShowForm(polygons, &preview, shape);
    EXPECT_FALSE(tool.BtnCopy->isVisible());
    click(tool.BtnVerwerfen);

    DeveloperMode = true;
    // A default-constructed QLocale is the current default, so it must be taken before the loop
    // replaces it.
    const QLocale before;
    // German writes 0,100 with a comma, which would merge with the commas between the four
    // arguments.
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        QLocale::setDefault(locale);
        polygons->SetTextRect(TGPRectF(0.1f, 0.2f, 0.8f, 0.6f));
        tool.ShowForm(polygons, &preview, shape);
        EXPECT_TRUE(tool.BtnCopy->isVisible());
        click(tool.BtnCopy);
        EXPECT_EQ(QApplication::clipboard()->text(),
                  QStringLiteral("FInnerRect := MakeRectF(0.100,0.200,0.800,0.600);\n"));
        if (locale == QLocale::c()) {
            QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
            QApplication::processEvents();
            fwktest::savePng(tool.grab().toImage(), QStringLiteral("properties/frmedittextrect.png"));
        }
        click(tool.BtnVerwerfen);
    }
    // The loop uses only non-fatal checks, so this restore is reached even when one of them fails.
    QLocale::setDefault(before);
}

} // namespace
