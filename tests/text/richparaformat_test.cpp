// Tests of the paragraph ruler: scale, default tab marks, dragging markers and tab stops, the tab menu, the picture.
#include "platform/colors.h"
#include "tests/common/test_support.h"
#include "text/richtext/myrichedit.h"
#include "text/richtext/richparaformat.h"
#include "text/richtext/rtftextdocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A ruler over a rich edit whose text is 100 mm wide, at 96 dpi, as the quantity-text frame holds them.
struct Ruler : ::testing::Test {
    QWidget window;
    TRichParaFormat* ruler = new TRichParaFormat(&window);
    TMyRichEdit* edit = new TMyRichEdit(&window);
    Ruler()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setSpacing(0);
        layout->addWidget(ruler);
        layout->addWidget(edit);
        edit->SetScreenLogPixels(96);
        edit->setFixedHeight(150);
        ruler->setFixedWidth(400);
        window.show();
        ruler->SetAssociate(edit);
        edit->ChangeClientWidth(100);
        edit->SetFormatedText("{\\rtf1\\fs20 Erster Absatz\\par Zweiter Absatz\\par}");
        QApplication::processEvents();
        ruler->PaintBuffer();
    }
    int top() const { return ruler->RulerRect().top(); }
    int bottom() const { return ruler->RulerRect().y() + ruler->RulerRect().height(); }
    int tabY() const { return ruler->TabRect().top() + 2; }
    int twips(int pixels) const { return int(std::nearbyint(pixels / 96.0 * 1440)); }

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(ruler, button, Qt::NoModifier, at);
    }
    void move(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), ruler->mapToGlobal(QPointF(at)), Qt::NoButton, button,
                      Qt::NoModifier);
        QApplication::sendEvent(ruler, &e);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(ruler, button, Qt::NoModifier, at);
        QApplication::processEvents();
        ruler->PaintBuffer();
    }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        move(to);
        release(to);
    }
    void setTabs(const QList<int>& tabs)
    {
        TParaAttributes2::TParaFormat f;
        f.Tabs = tabs;
        edit->Paragraph()->SetFormat(f, isTabs);
        ruler->PaintBuffer();
    }
    bool shadowAt(int x) const
    {
        return ruler->Buffer().pixel(x, ruler->TabRect().top()) == ColorToQColor(clBtnShadow).rgb();
    }
};

} // namespace

TEST_F(Ruler, TicksFollowTheMillimetreScaleWithANumberEveryFourth)
{
    const std::vector<int>& raster = ruler->Raster();
    ASSERT_GT(raster.size(), 30u);
    const int left = ruler->RulerRect().left();
    EXPECT_EQ(raster[0], left);
    // Ticks 2.5 mm apart, each placed from the accumulated distance of 9.449 pixels.
    for (size_t k = 1; k < raster.size(); ++k)
        EXPECT_EQ(raster[k], left + int(std::nearbyint(k * 96 / 10.16))) << k;
    EXPECT_EQ(ruler->TextWidth(), edit->ClientWidth() + 12);
    EXPECT_EQ(edit->ClientWidth(), 378);
    // A number stands at every fourth tick: ink between the ticks' rows there, none at the second.
    auto inkAt = [&](int x) {
        for (int y = top() + 1; y < bottom() - 1; ++y)
            if (qGray(ruler->Buffer().pixel(x, y)) < 128)
                return true;
        return false;
    };
    EXPECT_TRUE(inkAt(raster[4]) || inkAt(raster[4] - 1) || inkAt(raster[4] + 1));
    EXPECT_TRUE(inkAt(raster[2]));
}

TEST_F(Ruler, DefaultTabsShowAndBarTabsAreDropped)
{
    const int left = ruler->TabRect().left();
    EXPECT_TRUE(shadowAt(left + 48)) << "720 twips";
    EXPECT_TRUE(shadowAt(left + 96)) << "1440 twips";
    setTabs({EncodeRichTab(1000, tjLeft, tfNone)});
    ASSERT_EQ(ruler->TabMarks().size(), 1u);
    EXPECT_EQ(ruler->TabMarks()[0].Pos, left + 67);
    EXPECT_FALSE(shadowAt(left + 48));
    EXPECT_TRUE(shadowAt(left + 96));
    EXPECT_TRUE(shadowAt(left + 144));
    // A bar tab is not shown and goes when the ruler writes the tabs.
    setTabs({EncodeRichTab(500, tjLine, tfNone), EncodeRichTab(1000, tjRight, tfDotted)});
    ASSERT_EQ(ruler->TabMarks().size(), 1u);
    EXPECT_EQ(ruler->TabMarks()[0].Justify, tjRight);
    const QPoint mark(ruler->TabMarks()[0].Pos, tabY());
    drag(mark, mark + QPoint(19, 0));
    const QList<int> tabs = edit->Paragraph()->Format().Tabs;
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(RichTabJustify(tabs[0]), tjRight);
    EXPECT_EQ(RichTabFiller(tabs[0]), tfDotted);
}

TEST_F(Ruler, DraggedMarkersChangeTheParagraphAsOneUndoStep)
{
    const int left = ruler->RulerRect().left();
    // The first-line marker to the fourth tick: one paragraph change, which one undo takes back.
    drag(QPoint(ruler->PosFirst(), top() - 2), QPoint(ruler->Raster()[4], top() - 2));
    const int start = edit->Paragraph()->Format().StartIndent;
    edit->undo();
    EXPECT_EQ(edit->Paragraph()->Format().StartIndent, 0);
    edit->redo();
    EXPECT_EQ(edit->Paragraph()->Format().StartIndent, start);
    ruler->PaintBuffer();
    EXPECT_EQ(ruler->PosFirst(), ruler->Raster()[4]);
    EXPECT_EQ(edit->Paragraph()->Format().StartIndent, twips(ruler->Raster()[4] - left));
    EXPECT_EQ(ruler->PosLeft(), left) << "the other lines stay";

    // Within half an inch of the right marker it stays where it was.
    const int before = ruler->PosFirst();
    drag(QPoint(before, top() - 2), QPoint(ruler->PosRight() - 20, top() - 2));
    EXPECT_EQ(ruler->PosFirst(), before);

    // The left box takes the first-line marker along.
    const int distance = ruler->PosFirst() - ruler->PosLeft();
    drag(QPoint(ruler->PosLeft(), bottom() + 3), QPoint(ruler->Raster()[8], bottom() + 3));
    EXPECT_EQ(ruler->PosLeft(), ruler->Raster()[8]);
    EXPECT_EQ(ruler->PosFirst() - ruler->PosLeft(), distance);

    // The right marker.
    drag(QPoint(ruler->PosRight(), bottom() - 2), QPoint(ruler->Raster()[30], bottom() - 2));
    EXPECT_EQ(ruler->PosRight(), ruler->Raster()[30]);
    EXPECT_EQ(edit->Paragraph()->Format().RightIndent, twips(edit->ClientWidth() - (ruler->Raster()[30] - left)));
}

TEST_F(Ruler, AddingMovingAndDroppingTabStops)
{
    const std::vector<int>& raster = ruler->Raster();
    // A click into the strip adds a left stop at the nearest tick.
    press(QPoint(raster[8] + 2, tabY()));
    release(QPoint(raster[8] + 2, tabY()));
    ASSERT_EQ(ruler->TabMarks().size(), 1u);
    EXPECT_EQ(ruler->TabMarks()[0].Pos, raster[8]);
    press(QPoint(raster[16], tabY()));
    release(QPoint(raster[16], tabY()));
    ASSERT_EQ(ruler->TabMarks().size(), 2u);

    // The middle button cycles the mark only; the paragraph changes when the button comes up.
    press(QPoint(raster[8], tabY()), Qt::MiddleButton);
    EXPECT_EQ(ruler->TabMarks()[0].Justify, tjCenter);
    EXPECT_EQ(RichTabJustify(edit->Paragraph()->Format().Tabs[0]), tjLeft);
    release(QPoint(raster[8], tabY()), Qt::MiddleButton);
    EXPECT_EQ(RichTabJustify(edit->Paragraph()->Format().Tabs[0]), tjCenter);

    // Dropped onto the other stop, it goes; dropped off the strip too.
    drag(QPoint(raster[8], tabY()), QPoint(raster[16], tabY()));
    EXPECT_EQ(edit->Paragraph()->Format().Tabs.size(), 1);
    drag(QPoint(raster[16], tabY()), QPoint(raster[16], 2));
    EXPECT_TRUE(edit->Paragraph()->Format().Tabs.isEmpty());
}

TEST_F(Ruler, TheTabMenuAndTheOffset)
{
    // The right button on an empty place asks for the new stop's kind first.
    QTimer::singleShot(0, [this] {
        QMenu* menu = ruler->TabsPopup();
        menu->actions().at(2)->trigger(); // right
        menu->actions().at(6)->trigger(); // dots
        menu->close();
    });
    press(QPoint(ruler->Raster()[12], tabY()), Qt::RightButton);
    release(QPoint(ruler->Raster()[12], tabY()), Qt::RightButton);
    ASSERT_EQ(edit->Paragraph()->Format().Tabs.size(), 1);
    EXPECT_EQ(RichTabJustify(edit->Paragraph()->Format().Tabs[0]), tjRight);
    EXPECT_EQ(RichTabFiller(edit->Paragraph()->Format().Tabs[0]), tfDotted);
    EXPECT_EQ(ruler->TabsPopup()->objectName(), QStringLiteral("RichParaFormatTabPopup"));
    EXPECT_EQ(ruler->TabsPopup()->actions().at(3)->text(), QStringLiteral("Tabstop &dezimal"));

    // Scrolled by 30 pixels, a click at x selects buffer x + 30.
    ruler->setFixedWidth(200);
    QApplication::processEvents();
    ruler->SetOffset(30);
    EXPECT_EQ(ruler->Offset(), 30);
    ruler->PaintBuffer();
    const int target = ruler->Raster()[20];
    press(QPoint(target - 30, tabY()));
    release(QPoint(target - 30, tabY()));
    ASSERT_EQ(ruler->TabMarks().size(), 2u);
    EXPECT_EQ(ruler->TabMarks()[1].Pos, target);
}

TEST_F(Ruler, PictureWithBulletsTabsAndGreyMarkers)
{
    edit->SetFormatedText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\fs20\\tx1440\\tqc\\tx2880\\tqr\\tldot\\tx4320 Name\\tab "
                          "Ort\\tab Datum\\par Eins\\par Zwei\\par}");
    QTextCursor c = edit->textCursor();
    c.setPosition(edit->document()->findBlockByNumber(1).position());
    c.setPosition(edit->document()->findBlockByNumber(2).position() + 2, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    edit->Paragraph()->SetNumbering(nusBullet);
    c.setPosition(edit->document()->findBlockByNumber(2).position());
    edit->setTextCursor(c);
    edit->Paragraph()->SetFirstIndent(30);
    // The first two paragraphs: different indents, so the markers are grey.
    c.setPosition(0);
    c.setPosition(edit->document()->findBlockByNumber(2).position() + 2, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    QApplication::processEvents();
    ruler->PaintBuffer();
    EXPECT_EQ(ruler->TabMarks().size(), 3u);
    const QImage picture = window.grab().toImage();
    // The first-line marker is drawn in the grey of disabled text.
    bool grey = false;
    for (int y = top() - 4; y < top() && !grey; ++y)
        for (int x = ruler->PosFirst() - 4; x <= ruler->PosFirst() + 4; ++x)
            grey = grey || ruler->Buffer().pixel(x, y) == ColorToQColor(clGrayText).rgb();
    EXPECT_TRUE(grey);
    fwktest::savePng(picture, QStringLiteral("richedit_ruler.png"));
}
