// Walks through what the controls show rather than take: the status window with its lent progress bar, progress bars
// in every state at their real size, the read-only labels and the text box, and the glyphs of the image buttons in
// the three standard sizes, enabled and greyed. Each walk leaves a picture of its window.
#include "tests/widgets/walk_support.h"

#include "foundation/format.h"
#include "platform/colors.h"
#include "tests/common/wheel_turns.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/extprogressbar.h"
#include "widgets/frmstatus.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/progressline.h"
#include "widgets/speedbuttons.h"
#include "widgets/stdimages.h"

#include <QMenu>
#include <QScrollBar>
#include <QStyle>

namespace {

using fwktest::clickThroughWindow;
using walktest::Holds;
using walktest::Same;

// Share of the pixels in Area of Image whose red, green and blue differ by more than a trace: what is coloured.
double ColouredShare(const QImage& Image, const QRect& Area)
{
    // Both counters run over the same pixels, so the result is a fraction from 0.0 to 1.0. The
    // caller picks an area inside the image and clear of frames, because frame pixels would count
    // towards the total too.
    int coloured = 0;
    int all = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=
    // here. With < the last row and column would be missed.
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            // The spread between the strongest and the weakest channel is 0 for pure grey. A pixel
            // of 200, 190, 180 has spread 20 and counts as grey, while 200, 180, 170 has spread 30
            // and counts as coloured.
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            coloured += spread > 24 ? 1 : 0;
            ++all;
        }
    }
    // An empty area gives 0.0 instead of a division by zero, so it reads as "no colour" to the
    // callers.
    return all ? double(coloured) / all : 0.0;
}

// Number of pixels of Colour in Area of Image.
int CountColour(const QImage& Image, const QRect& Area, const QColor& Colour)
{
    // The match is exact on red, green and blue, and QColor::rgb() leaves alpha out. Blended edge
    // pixels of a shape or a letter are therefore not counted.
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += Image.pixelColor(x, y).rgb() == Colour.rgb() ? 1 : 0;
    return n;
}

// The status window lends its bar to the progress line while shown: counted work fills it by percent, the host
// stays usable meanwhile, and hiding hands the bar back reset.
TEST(WalkDisplays, StatusWindowShowsCountedWorkAndStaysOutOfTheWay)
{
    walktest::THost host(QSize(300, 160));
    int clicks = 0;
    // The lambda writes to the local counter by reference, so the counter has to live as long as
    // the button can be clicked during the walk.
    QObject::connect(host.Other, &QPushButton::clicked, [&] { ++clicks; });
    host.Open();
    TFrmStatus& status = FrmStatus();
    // The reference is taken once and used after the window is hidden as well, so the walk relies
    // on the bar outliving Hide().
    TExtProgressBar& bar = *status.MyProgressBar;
    // The steps build on each other: the value left by one is the start of the next. An entry with
    // nullptr as its action only checks the state that is already there.
    walktest::Walk(
        QStringLiteral("status-window"), status,
        {
            {"shown for 50 steps it stands centred, borderless and on top, at 441 x 92",
             [&] { status.ShowStatus(QStringLiteral("Karten werden gedruckt ..."), 50); },
             [&] {
                 // The conditions are tested one by one with an early return, so a failure names
                 // the condition that broke and not just the whole step.
                 if (!status.isVisible())
                     return Holds(false, "the window is shown");
                 if (!(status.windowFlags() & Qt::FramelessWindowHint)
                     || !(status.windowFlags() & Qt::WindowStaysOnTopHint))
                     return Holds(false, "borderless and on top");
                 return Same(status.size(), QSize(441, 92));
             }},
            {"its bar is lent to the progress line and starts empty", nullptr,
             [&] {
                 // The addresses are compared, because an equal-looking second bar would not prove
                 // that the progress line drives this one.
                 if (StatusProgressBar() != &bar)
                     return Holds(false, "the progress line drives the window's bar");
                 // The maximum stays 100 although 50 steps were announced: the bar counts percent.
                 // That is why the later checks expect 30 of 50 steps to read as 60, and 80 of 50
                 // to stop at 100.
                 return Same(std::make_tuple(bar.Position(), bar.Max(), bar.Marquee()), std::make_tuple(0, 100, false));
             }},
            {"the host's button still takes a click while the window is up", [&] { clickThroughWindow(host.Other); },
             [&] { return Same(clicks, 1); }},
            {"25 of 50 steps show the bar half full",
             [&] {
                 // With 50 steps announced one step is worth 2 percent, so 25 calls bring the bar
                 // from 0 to 50. The later steps use SetValue(), which sets the step count
                 // directly instead of adding to it.
                 for (int i = 0; i < 25; ++i)
                     status.OneStep();
             },
             [&] { return Same(bar.Position(), 50); }},
            {"a new message replaces the line", [&] { status.ChangeText(QStringLiteral("Seite 2 von 4")); },
             [&] { return Same(status.TxtMsg->Caption(), QStringLiteral("Seite 2 von 4")); }},
            {"steps past the end leave it full", [&] { status.SetValue(80); },
             [&] { return Same(bar.Position(), 100); }},
            {"a negative value shows it empty", [&] { status.SetValue(-5); }, [&] { return Same(bar.Position(), 0); }},
            {"a value in the middle again", [&] { status.SetValue(30); }, [&] { return Same(bar.Position(), 60); }},
            {"hidden it hands the bar back at 0 without marquee or text", [&] { status.Hide(true); },
             [&] {
                 if (status.isVisible() || StatusProgressBar() != nullptr)
                     return Holds(false, "hidden and the bar taken back");
                 // Position, marquee and text are compared together, since a leftover in one of
                 // them would show up the next time the bar is used.
                 return Same(std::make_tuple(bar.Position(), bar.Marquee(), bar.Text()),
                             std::make_tuple(0, false, QString()));
             }},
        });
}

// Here ShowStatus() gets false where the counted walk passes a number of steps. The walk checks
// the marquee first by the bar's own state, then by its movement over time, and last by the pixels
// it paints.
TEST(WalkDisplays, StatusWindowRunsAMarqueeForEndlessWork)
{
    TFrmStatus& status = FrmStatus();
    TExtProgressBar& bar = *status.MyProgressBar;
    // Declared outside the walk because the action of one step writes it and the check of the same
    // step reads it.
    int before = 0;
    walktest::Walk(QStringLiteral("status-marquee"), status,
                   {
                       {"shown without a marquee asked for, it still runs one",
                        [&] { status.ShowStatus(QStringLiteral("Layout wird geladen ..."), false); },
                        [&] { return Holds(bar.Marquee() && bar.MarqueeRunning(), "the marquee runs"); }},
                       {"the block moves on by itself",
                        [&] {
                            // The position is read right before the wait, so the comparison covers
                            // just this span. The check asks for a different position, not a
                            // greater one, and so also holds when the block has started again from
                            // the left.
                            before = bar.MarqueePos();
                            // qWait() keeps the event loop running, so timers and repaints get
                            // their turn. A plain sleep would block them.
                            QTest::qWait(120);
                        },
                        [&] { return Holds(bar.MarqueePos() != before, "the block moved"); }},
                       {"the block is a quarter of the bar in green", nullptr,
                        [&] {
                            const QImage image = bar.grab().toImage();
                            // The area leaves out one pixel on each side, so the frame of the bar
                            // cannot add to the count or cover for a missing block.
                            const int green =
                                CountColour(image, bar.rect().adjusted(1, 1, -1, -1), ColorToQColor(clGreen));
                            // The quarter is taken from the inner width and rounded down before it
                            // is multiplied by the inner height: a bar of 289 x 17 gives 287 / 4 =
                            // 71 columns of 15 pixels, so 1065. It is an upper limit, which leaves
                            // room for a block that is partly out of view.
                            const int expected = ((bar.width() - 2) / 4) * (bar.height() - 2);
                            return Holds(green > 0 && green <= expected, "a green block of at most a quarter");
                        }},
                   });
    // The window is hidden after the walk and not as a step of it. This also hands the bar back,
    // which the progress line test needs when it runs in the same process.
    status.Hide(true);
    EXPECT_FALSE(bar.MarqueeRunning()) << "hiding stops the marquee";
}

// Without the status window the progress shows as a red line of 2 pixels along the top edge of the active window:
// counted work draws its share from the left, a lower position shortens it, the end of the work takes it away.
TEST(WalkDisplays, ProgressLineAlongTheTopOfTheActiveWindow)
{
    // The width of 400 makes the expected runs whole numbers: one of 10 steps is worth 40 pixels.
    walktest::THost host(QSize(400, 120));
    host.Open();
    TProgressLine& line = ProgressLine();
    // This is a precondition and not a result: with a bar still lent, the progress would go there
    // and not to the top edge. ASSERT leaves the test at once, since the steps below would then
    // mean nothing.
    ASSERT_EQ(StatusProgressBar(), nullptr);
    const QColor red = ColorToQColor(clRed);
    // Red pixels in the first and the third pixel row of the window, counted from the left, without a gap.
    const auto redRun = [&](int Row) {
        // A new picture is taken on each call, so the run reflects what the window paints at that
        // moment. Row counts from 0: rows 0 and 1 belong to the line, row 2 is the first one below
        // it.
        const QImage shown = host.grab().toImage();
        int n = 0;
        // The width is tested before the pixel is read, so a line across the whole window ends the
        // count at 400 instead of reading past the image. If the first pixel is not red the result
        // is 0.
        while (n < shown.width() && shown.pixelColor(n, Row) == red)
            ++n;
        return n;
    };
    walktest::Walk(
        QStringLiteral("progress-line"), host,
        {
            {"started for 10 steps it shows nothing yet", [&] { line.InitLine(10, true, true); },
             [&] { return Same(redRun(0), 0); }},
            {"4 steps draw 40 % of the width, 2 pixels high",
             [&] {
                 // 4 of 10 steps on 400 pixels give 160. Row 2 has to stay at 0, which proves the
                 // height of 2 pixels.
                 for (int i = 0; i < 4; ++i)
                     line.OneStep();
             },
             [&] { return Same(std::make_tuple(redRun(0), redRun(1), redRun(2)), std::make_tuple(160, 160, 0)); }},
            {"a lower position shortens the line", [&] { line.PaintLine(2); }, [&] { return Same(redRun(0), 80); }},
            {"steps past the end show the whole width",
             [&] {
                 // The line is put at its end first, then three more steps take the count past the
                 // 10 announced. The run has to stay at the full 400 pixels.
                 line.PaintLine(10);
                 for (int i = 0; i < 3; ++i)
                     line.OneStep();
             },
             [&] { return Same(redRun(1), 400); }},
            {"the end of the work takes the line away", [&] { line.RemoveLine(); }, [&] { return Same(redRun(0), 0); }},
        });
}

// Progress bars at their real size: a new one, counted ones in each state, vertical, with text and as a marquee.
TEST(WalkDisplays, ProgressBarsInEveryState)
{
    walktest::THost host(QSize(380, 220));
    // Name tells the bars apart for the reader and marks the one that keeps its own size. Set
    // brings a bar into its state once it has been placed.
    struct TBar {
        const char* Name;
        std::function<void(TExtProgressBar&)> Set;
    };
    // The order matters: the walk picks the bars by index, 0 for the new one, 2 for the smooth
    // one, 3 and 4 for error and pause, 5 for the one with text. A new entry belongs at the end.
    const TBar bars[] = {
        {"new", [](TExtProgressBar&) {}},
        {"40 in blocks", [](TExtProgressBar& b) { b.SetPosition(40); }},
        {"40 smooth", [](TExtProgressBar& b) { b.SetSmooth(true), b.SetPosition(40); }},
        {"error",
         [](TExtProgressBar& b) {
             b.SetSmooth(true), b.SetPosition(70);
             b.SetState(pbsError);
         }},
        {"paused",
         [](TExtProgressBar& b) {
             b.SetSmooth(true), b.SetPosition(70);
             b.SetState(pbsPaused);
         }},
        {"full with text",
         [](TExtProgressBar& b) {
             b.SetSmooth(true), b.SetPosition(100);
             b.SetText(QStringLiteral("100 %"));
         }},
    };
    std::vector<TExtProgressBar*> shown;
    int y = 8;
    for (const TBar& b : bars) {
        // The host is the parent and deletes the bars; the vector holds plain pointers for the
        // checks.
        auto* bar = new TExtProgressBar(&host);
        bar->move(8, y);
        // string_view compares the characters, whereas comparing the pointer with the literal
        // would compare addresses. The new bar is left unsized because its default size is what
        // the first step checks.
        if (std::string_view(b.Name) != "new")
            bar->resize(289, 17);
        b.Set(*bar);
        shown.push_back(bar);
        // The actual height is added after the resize, so the bars do not overlap whatever height
        // the style gives the new one.
        y += bar->height() + 8;
    }
    auto* vertical = new TExtProgressBar(&host);
    // The bar stands at x = 320, to the right of the others, which end at 8 + 289 = 297.
    vertical->setGeometry(320, 8, 17, 120);
    vertical->SetOrientation(pbVertical);
    vertical->SetSmooth(true);
    vertical->SetPosition(50);
    // The window opens after its children exist, so they are shown along with it. A child added to
    // a visible parent would need a show() of its own.
    host.Open();
    const auto image = [](QWidget* w) { return w->grab().toImage(); };
    walktest::Walk(QStringLiteral("progress-bars"), host,
                   {
                       {"a new bar is 150 wide and as high as a scroll bar", nullptr,
                        [&] {
                            // The height is asked from the style of the bar itself, so the check
                            // holds under different styles and scalings.
                            return Same(shown[0]->size(),
                                        QSize(150, shown[0]->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
                        }},
                       {"the new bar shows nothing done", nullptr,
                        [&] { return Same(ColouredShare(image(shown[0]), shown[0]->rect()), 0.0); }},
                       {"40 smooth fills the left 40 % and nothing beyond", nullptr,
                        [&] {
                            // 40 percent of 289 pixels is about 115. The left sample covers
                            // columns 2 to 111 and the right one 120 to 279, so neither touches
                            // the boundary, and rows 2 to 14 stay clear of the frame.
                            const QImage i = image(shown[2]);
                            const double left = ColouredShare(i, QRect(2, 2, 110, 13));
                            const double right = ColouredShare(i, QRect(120, 2, 160, 13));
                            return Holds(left > 0.95 && right == 0.0, "done on the left only");
                        }},
                       {"the error bar is red, the paused one yellow", nullptr,
                        [&] {
                            // Column 20 lies well inside the 70 percent that are filled, and row 8
                            // is the middle of 17. The channels are compared by ratio, so the
                            // exact shade may vary: 220, 200, 40 passes as yellow but not as red,
                            // since 220 is less than twice 200.
                            const QColor error = image(shown[3]).pixelColor(20, 8);
                            const QColor paused = image(shown[4]).pixelColor(20, 8);
                            return Holds(error.red() > 2 * error.green() && paused.red() > 2 * paused.blue()
                                             && paused.green() > 2 * paused.blue(),
                                         "red for an error, yellow for a pause");
                        }},
                       {"a full bar reaches the right end", nullptr,
                        [&] { return Holds(ColouredShare(image(shown[5]), QRect(280, 3, 6, 3)) > 0.9, "filled"); }},
                       {"the text is drawn over the middle of the bar", nullptr,
                        [&] {
                            // The same bar is drawn with and without its text, so a difference can
                            // come from the text alone. The left 60 columns must stay equal, which
                            // shows that the text leaves the rest of the bar as it was.
                            const QImage with = image(shown[5]);
                            shown[5]->SetText(QString());
                            const QImage without = image(shown[5]);
                            // The text is put back so that the bar matches its name again in the
                            // steps and the picture that follow.
                            shown[5]->SetText(QStringLiteral("100 %"));
                            const QRect middle(120, 0, 50, 17);
                            return Holds(with.copy(middle) != without.copy(middle)
                                             && with.copy(0, 0, 60, 17) == without.copy(0, 0, 60, 17),
                                         "the text changes the middle only");
                        }},
                       {"the vertical bar fills from the bottom", nullptr,
                        [&] {
                            // At 50 percent of 120 pixels the boundary lies at row 60. The samples
                            // take rows 70 to 109 and 5 to 44, which leaves a margin on both sides
                            // of it and at the ends.
                            const QImage i = image(vertical);
                            return Holds(ColouredShare(i, QRect(2, 70, 13, 40)) > 0.9
                                             && ColouredShare(i, QRect(2, 5, 13, 40)) == 0.0,
                                         "the lower half done");
                        }},
                   });
}

// The read-only labels: a path too long for its label loses its middle, another text its end; a greyed label is
// drawn embossed; the text box scrolls a long text vertically only, by the wheel too.
TEST(WalkDisplays, LabelsAndTextBoxAtTheirRealSize)
{
    walktest::THost host(QSize(460, 240));
    auto* path = new TInfoLabel(&host);
    path->setGeometry(8, 8, 180, 21);
    // At 180 pixels the label is too narrow for this path, and that is the condition the check on
    // shortened text depends on.
    path->SetCaption(QStringLiteral("C:\\Eigene Dateien\\Karten\\Geburtstag\\Einladung 2026.lay"));
    auto* plain = new TInfoLabel(&host);
    plain->setGeometry(8, 36, 180, 21);
    plain->SetCaption(QStringLiteral("Ein Text, der nicht in das Feld passt und am Ende gekürzt wird"));
    auto* greyed = new TInfoLabel(&host);
    greyed->setGeometry(200, 8, 120, 21);
    greyed->SetValue(1234);
    greyed->setEnabled(false);
    auto* format = new TFormatLabel(&host);
    format->move(200, 40);
    format->SetFormat(QStringLiteral("Es werden nun %d Karten ausgedruckt."));
    // The value 12 takes the place of %d, which gives the sentence that the first step compares in
    // full.
    format->Values({TVarRec(12)});
    auto* box = new TTextBox(&host);
    box->setGeometry(8, 70, 185, 60);
    box->SetBorderStyle(TBorderStyle::bsSingle);
    // The five short lines alone need more than the 60 pixels of height, and the last line is
    // wider than the box. The text thus puts both directions to the test.
    box->SetText(QStringLiteral("Frau\nErika Mustermann\nHauptstraße 12\n12345 Musterstadt\nDeutschland\n"
                                "Ein sehr langer Zusatz, der umbrochen wird, statt nach rechts zu laufen"));
    host.Open();
    // The wheel step comes last and starts from the unscrolled box. The turn is sent to the host
    // at the centre of box->geometry(), which is in host coordinates, and the negative notch means
    // scrolling down.
    walktest::Walk(QStringLiteral("labels"), host,
                   {
                       {"the format label shows its filled-in text", nullptr,
                        [&] { return Same(format->text(), QStringLiteral("Es werden nun 12 Karten ausgedruckt.")); }},
                       {"the long path and the long text are drawn within their labels", nullptr,
                        [&] {
                            // Both labels are sampled two pixels from the right edge at half
                            // height, where text running on to the edge would pass.
                            const QImage p = path->grab().toImage();
                            const QImage t = plain->grab().toImage();
                            // The white edit-like background shows on the right, past the shortened text.
                            return Holds(p.pixelColor(p.width() - 2, p.height() / 2) == QColor(Qt::white)
                                             && t.pixelColor(t.width() - 2, t.height() / 2) == QColor(Qt::white),
                                         "shortened, not cut off at the edge");
                        }},
                       {"the greyed label draws its value in two shades, none black", nullptr,
                        [&] {
                            // The whole label is searched, its border included, so a single pure
                            // black pixel fails the step.
                            const QImage g = greyed->grab().toImage();
                            return Same(CountColour(g, g.rect(), QColor(Qt::black)), 0);
                        }},
                       {"the long text shows a vertical scroll bar and no horizontal one", nullptr,
                        [&] {
                            // isVisible() is true only while the parents are shown too, so this
                            // check needs the opened host.
                            return Holds(box->verticalScrollBar()->isVisible()
                                             && !box->horizontalScrollBar()->isVisible(),
                                         "vertical only");
                        }},
                       {"the wheel over the box scrolls the text down",
                        [&] { fwktest::turnWheel(&host, box->geometry().center(), QPoint(0, -fwktest::WheelNotch)); },
                        [&] { return Holds(box->verticalScrollBar()->value() > 0, "scrolled down"); }},
                   });
}

// The standard glyphs on the image buttons at 18, 22 and 32 pixels: coloured when enabled, grey when disabled, a
// disabled button takes no click, a drop-down arrow makes room for itself.
TEST(WalkDisplays, ButtonGlyphsInTheirSizesEnabledAndGreyed)
{
    // The size follows from the grid: five columns of 114 pixels after a margin of 8 end at 578,
    // and the button with the menu ends at 296 + 24 = 320.
    walktest::THost host(QSize(580, 330));
    const TImgButtonKind kinds[] = {bkOK, bkCancel, bkHelp, bkYes, bkNo};
    const TBtnDefaultSize sizes[] = {dsImages18, dsImages22, dsImages32};
    std::vector<TImgButton*> enabled;
    std::vector<TImgButton*> disabled;
    int clicks = 0;
    int y = 8;
    for (TBtnDefaultSize size : sizes) {
        int x = 8;
        for (TImgButtonKind kind : kinds) {
            // The enabled button comes first and its disabled twin sits right below it, so both
            // lists have the same order and equal indexes mean the same kind and size.
            for (bool on : {true, false}) {
                auto* b = new TImgButton(&host);
                b->SetKind(kind);
                b->SetDefaultSize(size);
                // The 32 pixel glyph needs a taller button: 42 leaves 5 pixels above and below it,
                // 30 leaves 6 around 18 pixels and 4 around 22.
                const int height = size == dsImages32 ? 42 : 30;
                b->setGeometry(x, on ? y : y + height + 4, 110, height);
                b->setEnabled(on);
                // Enabled and disabled buttons share one counter. The walk therefore clicks the
                // disabled one first and expects 0, then the enabled one and expects 1.
                QObject::connect(b, &QPushButton::clicked, [&] { ++clicks; });
                (on ? enabled : disabled).push_back(b);
            }
            x += 114;
        }
        // A pair takes two heights and the gap of 4 between them, plus 8 to the next pair: 2 * 30
        // + 12 = 72 and 2 * 42 + 12 = 96. A change of the heights has to be carried over here.
        y += size == dsImages32 ? 96 : 72;
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Erster Eintrag"));
    auto* arrow = new TImgButton(&host);
    arrow->SetKind(bkNew);
    arrow->setGeometry(8, 296, 110, 24);
    arrow->SetDropDownMenu(&menu);
    host.Open();
    // The glyph's square in a button: the standard images sit left of the caption, centred on the height.
    const auto glyphOf = [](TImgButton* b) {
        // Sizes other than the first two fall through to 32, so a further size in the list would
        // need a case of its own here.
        const int side = b->DefaultSize() == dsImages18 ? 18 : b->DefaultSize() == dsImages22 ? 22 : 32;
        const QImage i = b->grab().toImage();
        // The cut starts 4 pixels in and ends at the middle of the button, 51 columns at a width
        // of 110. For 18 pixels in a height of 30 it starts at row 6.
        return i.copy(QRect(4, (b->height() - side) / 2, b->width() / 2 - 4, side));
    };
    walktest::Walk(QStringLiteral("button-glyphs"), host,
                   {
                       {"each enabled button shows a coloured glyph", nullptr,
                        [&] {
                            for (TImgButton* b : enabled) {
                                const QImage g = glyphOf(b);
                                // The limit is low because the cut is wider than the glyph: of 51
                                // * 18 = 918 pixels, 19 coloured ones are enough.
                                if (ColouredShare(g, g.rect()) < 0.02)
                                    return Holds(false, qPrintable(b->Caption() + QStringLiteral(" coloured")));
                            }
                            return testing::AssertionSuccess();
                        }},
                       {"each disabled button shows its glyph in grey only", nullptr,
                        [&] {
                            for (TImgButton* b : disabled) {
                                const QImage g = glyphOf(b);
                                // A single coloured pixel fails here, though "coloured" still
                                // allows the small spread that ColouredShare() treats as grey.
                                if (ColouredShare(g, g.rect()) > 0.0)
                                    return testing::AssertionFailure()
                                           << b->Caption().toStdString() << " of size " << int(b->DefaultSize())
                                           << " pixels shows colour when disabled";
                            }
                            return testing::AssertionSuccess();
                        }},
                       {"the button with a menu draws its arrow in a strip of its own at the right", nullptr,
                        [&] {
                            const QImage i = arrow->grab().toImage();
                            // At 110 x 24 the strip covers columns 96 to 105 and rows 4 to 19,
                            // which keeps it 4 pixels away from the right, upper and lower edges.
                            const QRect strip(arrow->width() - 14, 4, 10, arrow->height() - 8);
                            // The colour comes from the palette of the button itself, so the check
                            // follows the theme instead of assuming black.
                            return Holds(CountColour(i, strip, arrow->palette().color(QPalette::ButtonText)) > 0,
                                         "an arrow in the strip");
                        }},
                       {"a click on a disabled button does nothing", [&] { clickThroughWindow(disabled[0]); },
                        [&] { return Same(clicks, 0); }},
                       {"a click on an enabled one clicks it", [&] { clickThroughWindow(enabled[0]); },
                        [&] { return Same(clicks, 1); }},
                   });
}

} // namespace
