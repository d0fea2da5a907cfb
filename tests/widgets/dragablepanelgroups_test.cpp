// Draggable panel groups: the accordion, reordering by caption drags, deletion, header height, keys, the look.
#include "widgets/dragablepanelgroups.h"

#include "foundation/errors.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>

#include <memory>

using namespace widgetstest;

namespace {

// The frames belong to the caller, not to the panels: they outlive the group that showed them.
struct TFrames {
    std::vector<std::unique_ptr<QWidget>> List;
    QWidget* operator()(const QString& text)
    {
        auto* f = new QLabel(text);
        f->resize(240, 100);
        List.emplace_back(f);
        return f;
    }
};

// A shown group after Init ("Originalbild", "Ausgabebild") and three AddPanel calls (A, B, C), recording events.
struct TGroupFixture {
    TFrames frame;
    TDragablePanelGroup Group;
    TDragablePanel* A;
    TDragablePanel* B;
    TDragablePanel* C;
    std::vector<TDragablePanel*> Draged;
    std::vector<TDragablePanel*> Selected;
    std::vector<TDragablePanel*> Deleted;
    bool AllowDelete = false;

    TGroupFixture()
    {
        Group.resize(300, 700);
        Group.Init(frame(QStringLiteral("Quelle")), QStringLiteral("Originalbild"), frame(QStringLiteral("Ausgabe")),
                   QStringLiteral("Ausgabebild"));
        A = Group.AddPanel(frame(QStringLiteral("a")));
        B = Group.AddPanel(frame(QStringLiteral("b")));
        C = Group.AddPanel(frame(QStringLiteral("c")));
        A->SetCaption(QStringLiteral("Helligkeit"));
        B->SetCaption(QStringLiteral("Kontrast"));
        C->SetCaption(QStringLiteral("Weichzeichnen"));
        Group.OnPanelDraged = [this](TDragablePanelGroup*, TDragablePanel* p) { Draged.push_back(p); };
        Group.OnPanelSelected = [this](TDragablePanelGroup*, TDragablePanel* p) { Selected.push_back(p); };
        Group.OnPanelDelete = [this](TDragablePanelGroup*, TDragablePanel* p) { Deleted.push_back(p); };
        Group.OnPanelCanDeleted = [this](TDragablePanelGroup*, TDragablePanel*, bool& allowed) {
            allowed = AllowDelete;
        };
        Group.show();
        QCoreApplication::processEvents();
    }
    std::vector<TDragablePanel*> order() const
    {
        std::vector<TDragablePanel*> panels;
        for (int i = 0; i < Group.Count(); ++i)
            panels.push_back(Group.Panels(i));
        return panels;
    }
    static QPoint captionPoint(TDragablePanel* p)
    {
        p->CalcHeaderRects();
        return p->TextRect().toQRect().center();
    }
    static QPoint chevronPoint(TDragablePanel* p)
    {
        p->CalcHeaderRects();
        return p->GlyphRect().toQRect().center();
    }
    // Presses on Dragged's caption and moves, still pressed, onto Target's header.
    void dragOnto(TDragablePanel* dragged, TDragablePanel* target)
    {
        QTest::mousePress(dragged, Qt::LeftButton, Qt::NoModifier, captionPoint(dragged));
        const QPoint onTarget = dragged->mapFromGlobal(target->mapToGlobal(QPoint(120, 10)));
        QTest::mouseMove(dragged, onTarget);
        QTest::mouseRelease(dragged, Qt::LeftButton, Qt::NoModifier, onTarget);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(DragablePanelGroup, InitAndAddPanelBuildTheAccordion)
{
    TFrames frame;
    TDragablePanelGroup group;
    group.Init(frame(QStringLiteral("Quelle")), QStringLiteral("Originalbild"), frame(QStringLiteral("Ausgabe")),
               QStringLiteral("Ausgabebild"));
    ASSERT_EQ(group.Count(), 2);
    EXPECT_FALSE(group.FirstPanel()->Collapsed());
    EXPECT_FALSE(group.FirstPanel()->CanDelete());
    EXPECT_FALSE(group.FirstPanel()->Dragable());
    EXPECT_TRUE(group.LastPanel()->Collapsed());
    EXPECT_EQ(group.LastPanel()->Caption(), QStringLiteral("Ausgabebild"));
    EXPECT_EQ(group.CurrentPanel(), nullptr);
    EXPECT_EQ(group.CurrentIndex(), -1);
    // A panel is as high as its frame plus the header; collapsed it is the header plus the separator.
    EXPECT_EQ(group.FirstPanel()->height(), 128);
    EXPECT_EQ(group.LastPanel()->height(), 34);

    TGroupFixture f;
    EXPECT_EQ(f.order(), (std::vector<TDragablePanel*>{f.Group.FirstPanel(), f.A, f.B, f.C, f.Group.LastPanel()}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.Group.Panels(i)->PanelIndex(), i);
        EXPECT_EQ(f.Group.Panels(i)->Collapsed(), i != 3) << i;
    }
    EXPECT_THROW(f.Group.Panels(5), EListError);
}

TEST(DragablePanelGroup, DraggingACaptionMovesThePanelAboveTheTarget)
{
    TGroupFixture f;
    f.dragOnto(f.C, f.A);
    EXPECT_EQ(f.order(), (std::vector<TDragablePanel*>{f.Group.FirstPanel(), f.C, f.A, f.B, f.Group.LastPanel()}));
    ASSERT_EQ(f.Draged, std::vector<TDragablePanel*>{f.C});
    EXPECT_EQ(f.C->PanelIndex(), 1);
    EXPECT_LT(f.C->y(), f.A->y());

    TGroupFixture g;
    g.dragOnto(g.A, g.Group.LastPanel());
    EXPECT_EQ(g.order(), (std::vector<TDragablePanel*>{g.Group.FirstPanel(), g.B, g.C, g.A, g.Group.LastPanel()}));

    // The first panel refuses; the drag still ends with the event.
    TGroupFixture h;
    const auto before = h.order();
    h.dragOnto(h.B, h.Group.FirstPanel());
    EXPECT_EQ(h.order(), before);
    EXPECT_EQ(h.Draged, std::vector<TDragablePanel*>{h.B});
    // Less than 4 pixels is no drag.
    QTest::mousePress(h.B, Qt::LeftButton, Qt::NoModifier, TGroupFixture::captionPoint(h.B));
    QTest::mouseMove(h.B, TGroupFixture::captionPoint(h.B) + QPoint(3, 2));
    EXPECT_FALSE(h.B->Dragging());
    QTest::mouseRelease(h.B, Qt::LeftButton, Qt::NoModifier, TGroupFixture::captionPoint(h.B) + QPoint(3, 2));
    EXPECT_EQ(h.Draged.size(), 1u);
}

TEST(DragablePanelGroup, ACancelledDragStillReportsThePanel)
{
    TGroupFixture f;
    QTest::mousePress(f.C, Qt::LeftButton, Qt::NoModifier, TGroupFixture::captionPoint(f.C));
    QTest::mouseMove(f.C, f.C->mapFromGlobal(f.A->mapToGlobal(QPoint(120, 10))));
    EXPECT_TRUE(f.C->Dragging());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.C, Qt::Key_Escape);
    EXPECT_FALSE(f.C->Dragging());
    ASSERT_EQ(f.Draged, std::vector<TDragablePanel*>{f.C});
    EXPECT_EQ(f.C->PanelIndex(), 3);
    QTest::mouseRelease(f.C, Qt::LeftButton, Qt::NoModifier, f.C->mapFromGlobal(f.A->mapToGlobal(QPoint(120, 10))));
    EXPECT_EQ(f.Draged.size(), 1u);
    EXPECT_EQ(f.C->PanelIndex(), 3);
}

TEST(DragablePanelGroup, ChevronClicksCollapseIntoTheLastPanel)
{
    TGroupFixture f;
    TDragablePanel* last = f.Group.LastPanel();
    QTest::mouseClick(f.C, Qt::LeftButton, Qt::NoModifier, TGroupFixture::chevronPoint(f.C));
    EXPECT_TRUE(f.C->Collapsed());
    EXPECT_FALSE(last->Collapsed());
    EXPECT_EQ(f.Group.CurrentPanel(), last);
    EXPECT_EQ(f.Selected, std::vector<TDragablePanel*>{last});

    // The last panel's header keeps it expanded and selects it once more.
    QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, TGroupFixture::chevronPoint(last));
    EXPECT_FALSE(last->Collapsed());
    EXPECT_EQ(f.Selected, (std::vector<TDragablePanel*>{last, last}));

    // A collapsed panel's header expands only it.
    QTest::mouseClick(f.A, Qt::LeftButton, Qt::NoModifier, TGroupFixture::chevronPoint(f.A));
    EXPECT_FALSE(f.A->Collapsed());
    EXPECT_TRUE(last->Collapsed());
    EXPECT_EQ(f.Group.CurrentIndex(), 1);

    // Setting the current panel expands it and announces it once.
    f.Selected.clear();
    f.Group.SetCurrentIndex(2);
    EXPECT_FALSE(f.B->Collapsed());
    EXPECT_EQ(f.Selected, std::vector<TDragablePanel*>{f.B});
}

TEST(DragablePanelGroup, DeleteButtonAsksAndDeletes)
{
    TGroupFixture f;
    const QPoint button = [&] {
        f.C->CalcHeaderRects();
        return f.C->ButtonRect().toQRect().center();
    }();
    QTest::mouseClick(f.C, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(f.Group.Count(), 5);
    EXPECT_TRUE(f.Deleted.empty());

    f.AllowDelete = true;
    QPointer<TDragablePanel> c = f.C;
    QTest::mouseClick(f.C, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(f.Deleted, std::vector<TDragablePanel*>{f.C});
    EXPECT_EQ(f.Group.Count(), 4);
    // C was expanded: the first panel takes over.
    EXPECT_FALSE(f.Group.FirstPanel()->Collapsed());
    EXPECT_EQ(f.Group.CurrentPanel(), f.Group.FirstPanel());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(f.Group.LastPanel()->PanelIndex(), 3);

    // Freeing the current panel leaves no current panel.
    f.Group.SetCurrentPanel(f.B);
    delete f.B;
    EXPECT_EQ(f.Group.CurrentPanel(), nullptr);
    EXPECT_EQ(f.Group.CurrentIndex(), -1);
    EXPECT_EQ(f.Group.Count(), 3);

    f.Group.Clear();
    EXPECT_EQ(f.Group.Count(), 2);
    EXPECT_FALSE(f.Group.FirstPanel()->Collapsed());
    EXPECT_TRUE(f.Group.LastPanel()->Collapsed());
    EXPECT_EQ(f.Deleted.size(), 1u);
}

TEST(DragablePanelGroup, HeaderHeightGrowsEveryPanel)
{
    TGroupFixture f;
    std::vector<int> heights;
    for (auto* p : f.order())
        heights.push_back(p->height());
    f.Group.SetHeaderHeight(32);
    QCoreApplication::processEvents();
    for (int i = 0; i < f.Group.Count(); ++i)
        EXPECT_EQ(f.Group.Panels(i)->height(), heights[size_t(i)] + 4) << i;
    // A collapsed panel expanded later gets back the height it had.
    f.A->Expand();
    EXPECT_EQ(f.A->height(), 128);
}

TEST(DragablePanelGroup, KeysOnAFocusedPanel)
{
    TGroupFixture f;
    f.B->setFocus();
    QTest::keyClick(f.B, Qt::Key_Right);
    EXPECT_FALSE(f.B->Collapsed());
    EXPECT_TRUE(f.C->Collapsed());
    QTest::keyClick(f.B, Qt::Key_Left);
    EXPECT_TRUE(f.B->Collapsed());
    EXPECT_FALSE(f.Group.LastPanel()->Collapsed());
    QTest::keyClick(f.B, Qt::Key_Space);
    EXPECT_FALSE(f.B->Collapsed());
    QTest::keyClick(f.B, Qt::Key_Return);
    EXPECT_TRUE(f.B->Collapsed());
}

TEST(DragablePanelGroup, OnlyPanelsInOnlyGroups)
{
    TGroupFixture f;
    QWidget other;
    try {
        f.A->SetParentControl(&other);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dem CategoryPanel muss eine CategoryPanelGroup übergeordnet sein"));
    }
    EXPECT_EQ(f.A->PanelGroup(), &f.Group);
    QLabel label;
    try {
        f.Group.InsertControl(&label);
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nur CategoryPanels können in eine CategoryPanelGroup eingefügt werden"));
    }
}

TEST(DragablePanelGroup, HeadersShowGradientChevronStatesAndDeleteButton)
{
    TGroupFixture f;
    // B hot (pointer over its chevron), A pressed. The pointer comes from B's caption: Qt drops a move to where
    // the pointer already is, and an earlier run of this test left it on the chevron.
    QTest::mouseMove(f.B, TGroupFixture::captionPoint(f.B));
    QTest::mouseMove(f.B, TGroupFixture::chevronPoint(f.B));
    EXPECT_EQ(f.B->HeaderState(), TDragablePanel::hsHot);
    QTest::mousePress(f.A, Qt::LeftButton, Qt::NoModifier, TGroupFixture::chevronPoint(f.A));
    EXPECT_EQ(f.A->HeaderState(), TDragablePanel::hsPressed);
    QCoreApplication::processEvents();
    const QImage img = Picture(f.Group);
    SaveWidgetPng(f.Group, QStringLiteral("dragablepanelgroup.png"));
    QTest::mouseRelease(f.A, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));

    // The expanded C: light at the top of its header, silver at the bottom; the separator of collapsed B.
    const QPoint c = f.C->mapTo(&f.Group, QPoint(0, 0));
    EXPECT_GT(img.pixelColor(c + QPoint(150, 0)).lightness(), img.pixelColor(c + QPoint(150, 27)).lightness());
    const QPoint b = f.B->mapTo(&f.Group, QPoint(0, 0));
    EXPECT_EQ(img.pixelColor(b + QPoint(50, 30)), ColorToQColor(clBtnHighlight));
    EXPECT_EQ(img.pixelColor(b + QPoint(50, 31)), ColorToQColor(clBtnShadow));
    // The chevrons: black on a normal header, grey on the hot one.
    auto hasInk = [&img](QPoint origin, TRect glyph, QColor ink) {
        for (int y = glyph.Top; y < glyph.Bottom + 4; ++y)
            for (int x = glyph.Left; x < glyph.Right; ++x)
                if (img.pixelColor(origin + QPoint(x, y)) == ink)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(c, f.C->GlyphRect(), QColor(Qt::black)));
    EXPECT_TRUE(hasInk(b, f.B->GlyphRect(), QColor(0x80, 0x80, 0x80)));
    EXPECT_FALSE(hasInk(b, f.B->GlyphRect(), QColor(Qt::black)));
}
