// The paragraph ruler: scale, markers and tab stops painted into a buffer, dragging, the tab menu and the guide line.
#include "text/richtext/richparaformat.h"

#include "platform/colors.h"
#include "platform/gdiplus/gpscreen.h"
#include "text/richtext/rtftextdocument.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Windows rectangles: the right and bottom edges lie outside.
int rightOf(const QRect& r)
{
    // QRect::right() would give one less: for x 6 and width 100 this returns 106, the first column
    // past the rectangle.
    return r.x() + r.width();
}
int bottomOf(const QRect& r)
{
    return r.y() + r.height();
}

// Paints the dotted guide line over the editor's text at its own place.
class TRulerGuideLine : public QWidget {
public:
    explicit TRulerGuideLine(QWidget* parent) : QWidget(parent)
    {
        // The line lies over the editor's viewport, so mouse events pass through it to the text
        // beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // With no background filled in, the text stays visible between the dots.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(0, 0, 0, height());
    }
};

} // namespace

TRichParaFormat::TRichParaFormat(QWidget* Parent) : TCustomOrvPanel(Parent)
{
    setObjectName(QStringLiteral("RPFText"));
    SetBevelOuter(bvNone);
    setFixedHeight(30);
    // Until an editor is associated the buffer holds just the two margins, 12 pixels wide.
    FBuffer = QImage(2 * FIndent, 30, QImage::Format_RGB32);
}

TRichParaFormat::~TRichParaFormat()
{
    // FRichEdit is a QPointer, so it reads null here if the editor was destroyed first.
    if (FRichEdit)
        FRichEdit->SetRichParaFormat(nullptr);
}

void TRichParaFormat::SetAssociate(TMyRichEdit* Value)
{
    if (Value == FRichEdit)
        return;
    // The previous editor is detached before FRichEdit is overwritten, while the pointer to it is
    // still at hand.
    if (FRichEdit)
        FRichEdit->SetRichParaFormat(nullptr);
    FRichEdit = Value;
    if (FRichEdit) {
        FRichEdit->SetRichParaFormat(this);
        // The buffer covers the whole text width, not the widget's: a client width of 600 gives
        // 612 pixels, and paintEvent shows the part that starts at FOffset.
        FBuffer = QImage(2 * FIndent + FRichEdit->ClientWidth(), std::max(1, height()), QImage::Format_RGB32);
    }
    update();
}

void TRichParaFormat::SetTextWidth(int Value)
{
    if (Value == FBuffer.width())
        return;
    FBuffer = QImage(std::max(1, Value + 2 * FIndent), std::max(1, height()), QImage::Format_RGB32);
    update();
}

void TRichParaFormat::SetOffset(int Value)
{
    const int m = FBuffer.width() - width();
    if (m <= 0)
        return;
    // The offset stops where the buffer's right end meets the widget's: with a buffer of 812 and a
    // widget of 600, a request for 300 becomes 212.
    Value = std::min(Value, m);
    if (Value != FOffset) {
        FOffset = Value;
        update();
    }
}

void TRichParaFormat::resizeEvent(QResizeEvent* Event)
{
    TCustomOrvPanel::resizeEvent(Event);
    // A change of width alone keeps the buffer, since its width follows the text and not the
    // widget. The lower bound of 1 avoids a null image, which QPainter cannot paint on.
    if (FBuffer.height() != height())
        FBuffer = QImage(FBuffer.width(), std::max(1, height()), QImage::Format_RGB32);
}

int TRichParaFormat::dpi() const
{
    // The editor's own resolution comes first, so that ruler positions agree with the text below.
    return FRichEdit ? FRichEdit->ScreenLogPixels() : ScreenPixelsPerInch();
}

int TRichParaFormat::pixels(int twips) const
{
    // There are 1440 twips to the inch, so at 96 dpi 720 twips become 48 pixels.
    return int(std::nearbyint(double(twips) * dpi() / 1440.0));
}

int TRichParaFormat::twips(int pixels) const
{
    // The inverse of pixels() up to rounding: at 96 dpi a pixel is 15 twips, so 100 twips become 7
    // pixels and come back as 105.
    return int(std::nearbyint(double(pixels) / dpi() * 1440.0));
}

QImage TRichParaFormat::TabPicture(TTabJustify Justify)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Both ends of the ranges are included, so ink(3, 4, 0, 3) fills two columns and four rows.
    auto ink = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
    };
    ink(3, 4, 0, 3); // the stem
    // The foot in the two lowest rows tells the alignment: it runs right from the stem for a left
    // stop, left for a right stop and both ways otherwise. The decimal stop adds a dot beside the
    // stem.
    switch (Justify) {
    case tjLeft: ink(3, 7, 4, 5); break;
    case tjRight: ink(0, 4, 4, 5); break;
    case tjDecimal:
        ink(0, 7, 4, 5);
        ink(6, 7, 1, 2);
        break;
    default: ink(0, 7, 4, 5); break;
    }
    return picture;
}

void TRichParaFormat::drawScale(QPainter& Painter, const QColor& Background)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    Painter.setFont(font);
    Painter.fillRect(FRulerRect, Background);
    Painter.setPen(QPen(Qt::black, 1));
    // An inch is 25.4 mm, hence 10.16 steps per inch; at 96 dpi a step is about 9.45 pixels.
    const double step = dpi() / 10.16; // 2.5 mm
    // The raster is rebuilt with each drawing in ascending order, which snapToRaster relies on. It
    // starts with the ruler's left edge, which gets no tick.
    FRaster.clear();
    FRaster.reserve(size_t(FRulerRect.width() / std::max(1.0, std::nearbyint(step))) + 10);
    FRaster.push_back(FRulerRect.left());
    const int top = FRulerRect.top();
    const int bottom = bottomOf(FRulerRect);
    double pos = FRulerRect.left();
    for (int k = 1;; ++k) {
        // The exact position is summed and rounded just for drawing, so rounding errors do not add
        // up along the ruler: from 6 the ticks fall on 15, 25, 34 and 44.
        pos += step;
        const int x = int(std::nearbyint(pos));
        if (x >= rightOf(FRulerRect))
            break;
        // Four steps make a centimetre and get its number, two make half a centimetre and get a
        // tick of 6 pixels, and the odd steps get one of 2 pixels.
        switch (k % 4) {
        case 0:
            Painter.drawText(QRect(x - 10, top, 20, FRulerRect.height()), Qt::AlignCenter | Qt::TextDontClip,
                             QString::number(k / 4));
            break;
        case 2: Painter.drawLine(x, top + 5, x, bottom - 5 - 1); break;
        default: Painter.drawLine(x, top + 7, x, bottom - 7 - 1); break;
        }
        FRaster.push_back(x);
    }
}

// Draws the markers at FPosFirst, FPosLeft and FPosRight and keeps their outlines as the regions
// that mousePressEvent tests, so what can be grabbed matches what is seen.
void TRichParaFormat::drawMarkers(QPainter& Painter, bool GreyFirst, bool GreyNext, bool GreyRight)
{
    const int t = FRulerRect.top();
    const int b = bottomOf(FRulerRect);
    const int mid = (t + b) / 2;
    auto polygon = [](std::initializer_list<QPoint> points) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(points))));
        path.closeSubpath();
        return path;
    };
    // A raised look comes from a light and a shadow line; a grey marker uses one colour for both
    // and looks flat.
    auto draw = [&](const QPainterPath& path, bool grey, std::initializer_list<QPoint> light,
                    std::initializer_list<QPoint> shadow) {
        Painter.setRenderHint(QPainter::Antialiasing, false);
        Painter.fillPath(path, ColorToQColor(clBtnFace));
        Painter.setPen(ColorToQColor(grey ? clGrayText : clBtnHighlight));
        Painter.drawPolyline(QPolygon(QList<QPoint>(light)));
        Painter.setPen(ColorToQColor(grey ? clGrayText : clBtnShadow));
        Painter.drawPolyline(QPolygon(QList<QPoint>(shadow)));
    };
    int x = FPosFirst;
    FRgnFirst = polygon({{x, mid - 3}, {x - 4, t}, {x - 4, t - 4}, {x + 4, t - 4}, {x + 4, t}});
    draw(FRgnFirst, GreyFirst, {{x - 4, t}, {x - 4, t - 4}, {x + 4, t - 4}},
         {{x + 4, t - 4}, {x + 4, t}, {x, mid - 3}, {x - 4, t}});
    auto hanging = [&](int x, QPainterPath& region, bool grey) {
        region = polygon({{x, mid - 1}, {x + 4, b - 4}, {x + 4, b}, {x - 4, b}, {x - 4, b - 4}});
        draw(region, grey, {{x, mid - 1}, {x - 4, b - 4}, {x - 4, b}},
             {{x - 4, b}, {x + 4, b}, {x + 4, b - 4}, {x, mid - 1}});
    };
    x = FPosLeft;
    hanging(x, FRgnNext, GreyNext);
    // This box hangs below the ruler and reaches into the tab strip, which starts at the same row.
    // It shares FPosLeft with the marker above it, but dragging it moves both indents.
    FRgnLeft = polygon({{x - 4, b + 1}, {x + 4, b + 1}, {x + 4, b + 5}, {x - 4, b + 5}});
    draw(FRgnLeft, GreyNext, {{x - 4, b + 5}, {x - 4, b + 1}, {x + 4, b + 1}},
         {{x + 4, b + 1}, {x + 4, b + 5}, {x - 4, b + 5}});
    hanging(FPosRight, FRgnRight, GreyRight);
}

TRichParaFormat::TTabMark TRichParaFormat::makeMark(int Pos, TTabJustify Justify, TTabFiller Filler) const
{
    // The hit area is centred on the stop: for Pos 50 it covers columns 47 to 53. The picture is
    // drawn from its top left corner, which puts the stem on columns 50 and 51.
    TTabMark mark{Pos, Justify, Filler, QRect(Pos - 3, FTabRect.top(), 7, 6)};
    return mark;
}

void TRichParaFormat::drawTabMark(QPainter& Painter, const TTabMark& Mark)
{
    // Black on white, combined with the strip by AND.
    Painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    Painter.drawImage(Mark.Hit.topLeft(), TabPicture(Mark.Justify));
    // The marks drawn after this need normal painting again.
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TRichParaFormat::drawTabs(QPainter& Painter, const QList<int>& Tabs)
{
    // The marks are derived anew from the paragraph, so outside a drag any unwritten change to
    // them is lost at the next paint.
    FTabInfos.clear();
    for (int t : Tabs) {
        const int justify = RichTabJustify(t);
        if (justify >= tjLine)
            continue; // a bar tab has no mark
        // Leaders beyond tfDoubleLine are cut to it, the last one that the tab menu offers.
        FTabInfos.push_back(makeMark(FTabRect.left() + pixels(RichTabTwips(t)), TTabJustify(justify),
                                     TTabFiller(std::min(RichTabFiller(t), int(tfDoubleLine)))));
        drawTabMark(Painter, FTabInfos.back());
    }
    // The default stops every half inch after the last own stop.
    int first = 720;
    if (!FTabInfos.empty()) {
        const int last = twips(FTabInfos.back().Pos - FTabRect.left());
        // The next multiple of 720 strictly after the last stop: 1000 gives 1440, and so does 720
        // itself. This takes the last mark in the list for the rightmost one.
        first = (last / 720 + 1) * 720;
    }
    Painter.setPen(ColorToQColor(clBtnShadow));
    for (int t = first;; t += 720) {
        const int x = FTabRect.left() + pixels(t);
        if (x >= FPosRight)
            break;
        // Default stops at or left of the first line marker are left out; the loop ends at the
        // right marker.
        if (x > FPosFirst)
            Painter.drawLine(x, FTabRect.top(), x, FTabRect.top() + 3 - 1);
    }
}

// Lays out the ruler and draws it in one of three states: from the paragraph, from the positions
// held during a drag, or greyed without markers. The mouse handlers work with the rectangles,
// regions and raster left here by the last paint.
void TRichParaFormat::PaintBuffer()
{
    QPainter painter(&FBuffer);
    // Only what this paint draws can be hit: a ruler drawn disabled has no markers and no tab strip.
    FRgnFirst = FRgnNext = FRgnLeft = FRgnRight = QPainterPath();
    FBuffer.fill(ColorToQColor(Color()));
    const QRect r = InnerRect().toQRect();
    const int width = FRichEdit ? FRichEdit->ClientWidth() : r.width() - 2 * FIndent;
    // The scale is 16 pixels high and centred: in an inner area from 0 to 30 it covers rows 7 to
    // 22.
    FRulerRect = QRect(r.left() + FIndent, (r.top() + bottomOf(r) - 16) / 2, width, 16);
    if (FRichEdit && Enabled() && isEnabled()) {
        // The strip takes the rows between the scale and the lower edge, with one row free: in
        // that area rows 24 to 29, just the height of a tab picture.
        FTabRect = QRect(QPoint(FRulerRect.left(), bottomOf(FRulerRect) + 1),
                         QPoint(rightOf(FRulerRect) - 1, bottomOf(r) - 1));
        drawScale(painter, Qt::white);
        // During a drag the paragraph is not read, because it still holds the old values and would
        // throw the marker back.
        if (FDownObj != doNone) {
            for (const TTabMark& mark : FTabInfos)
                if (mark.Pos >= 0)
                    drawTabMark(painter, mark);
            drawMarkers(painter, false, false, false);
        } else {
            FRichEdit->Paragraph();
            FParaFormat = FRichEdit->Paragraph()->Format();
            FPosFirst = FRulerRect.left() + pixels(FParaFormat.StartIndent);
            FPosRight = rightOf(FRulerRect) - pixels(FParaFormat.RightIndent);
            // Offset counts from the first line, not from the margin: at 96 dpi, with the ruler at
            // 6, a StartIndent of 720 and an Offset of -360 put the first line at 54 and the other
            // lines at 30.
            FPosLeft = FPosFirst + pixels(FParaFormat.Offset);
            // The tabs need FPosFirst and FPosRight set above; the markers come last and lie on
            // top.
            drawTabs(painter, FParaFormat.Tabs);
            drawMarkers(painter, !(FParaFormat.Mask & isFirstIndent), !(FParaFormat.Mask & isLeftIndent),
                        !(FParaFormat.Mask & isRightIndent));
        }
    } else {
        FTabRect = QRect();
        FTabInfos.clear();
        drawScale(painter, ColorToQColor(clGrayText));
    }
}

void TRichParaFormat::paintEvent(QPaintEvent*)
{
    PaintBuffer();
    QPainter painter(this);
    // The mouse handlers add FOffset to reach the same buffer coordinates.
    painter.drawImage(QPoint(0, 0), FBuffer, QRect(FOffset, 0, width(), height()));
}

int TRichParaFormat::snapToRaster(int X) const
{
    if (FRaster.empty() || X < 0)
        return FRulerRect.left();
    if (FRaster.size() == 1)
        return FRaster.front();
    // The nearer raster point wins, and a tie goes right: between 15 and 25, 19 gives 15 and 20
    // gives 25. Positions left of the first point or beyond the last give that end point.
    for (size_t i = 1; i < FRaster.size(); ++i)
        if (X < FRaster[i])
            return X - FRaster[i - 1] >= FRaster[i] - X ? FRaster[i] : FRaster[i - 1];
    return FRaster.back();
}

void TRichParaFormat::sortMarks()
{
    // Sorting can move a stop to another index, so FTabIndex must not be used afterwards until a
    // new press sets it.
    std::stable_sort(FTabInfos.begin(), FTabInfos.end(),
                     [](const TTabMark& a, const TTabMark& b) { return a.Pos < b.Pos; });
}

QList<int> TRichParaFormat::tabValues() const
{
    QList<int> values;
    // The strip's left edge counts as zero: at 96 dpi a mark 96 pixels to its right is encoded
    // with 1440 twips.
    for (const TTabMark& mark : FTabInfos)
        values << EncodeRichTab(twips(mark.Pos - FTabRect.left()), mark.Justify, mark.Filler);
    return values;
}

void TRichParaFormat::writeTabs()
{
    if (!FRichEdit)
        return;
    TParaAttributes2::TParaFormat format;
    format.Tabs = tabValues();
    // The mask names just the tabs, as the other fields of format hold defaults and not the
    // paragraph's values.
    FRichEdit->Paragraph()->SetFormat(format, isTabs);
}

void TRichParaFormat::openTabsMenu(int X, TTabJustify Justify, TTabFiller Filler)
{
    // The menu is built at first use and kept; the ruler owns it as its parent.
    if (!FTabsPopup) {
        FTabsPopup = new QMenu(this);
        FTabsPopup->setObjectName(QStringLiteral("RichParaFormatTabPopup"));
        auto* justifyGroup = new QActionGroup(FTabsPopup);
        const QStringList justifies = {QStringLiteral("Tabstop &links"), QStringLiteral("Tabstop &zentriert"),
                                       QStringLiteral("Tabstop &rechts"), QStringLiteral("Tabstop &dezimal")};
        // The tag is cast to TTabJustify later, so the order of the texts must match that enum;
        // the leaders below depend on TTabFiller in the same way.
        for (int tag = 0; tag < justifies.size(); ++tag) {
            QAction* item = FTabsPopup->addAction(justifies[tag]);
            item->setCheckable(true);
            item->setData(tag);
            justifyGroup->addAction(item);
            connect(item, &QAction::triggered, this, [this, tag] { chooseJustify(tag); });
        }
        FTabsPopup->addSeparator();
        auto* fillerGroup = new QActionGroup(FTabsPopup);
        const QStringList fillers = {
            QStringLiteral("Füllzeichen: &Keine"),       QStringLiteral("Füllzeichen: &Punkte"),
            QStringLiteral("Füllzeichen: &Striche"),     QStringLiteral("Füllzeichen: L&inie"),
            QStringLiteral("Füllzeichen: Di&cke Linie"), QStringLiteral("Füllzeichen: D&oppelte Linie")};
        for (int tag = 0; tag < fillers.size(); ++tag) {
            QAction* item = FTabsPopup->addAction(fillers[tag]);
            item->setCheckable(true);
            item->setData(tag);
            fillerGroup->addAction(item);
            connect(item, &QAction::triggered, this, [this, tag] { chooseFiller(tag); });
        }
    }
    const QList<QAction*> items = FTabsPopup->actions();
    // setChecked does not emit triggered, so presetting the marks does not run the choose methods.
    items[Justify]->setChecked(true);
    // Four alignments and the separator come first, so the leaders start at index 5. Another item
    // above them would shift this.
    items[5 + Filler]->setChecked(true);
    // The chosen item has done its work when the menu returns.
    FTabsPopup->exec(mapToGlobal(QPoint(X - FOffset + 5, bottomOf(FTabRect) + 2)));
}

void TRichParaFormat::chooseJustify(int Tag)
{
    if (!FRichEdit)
        return;
    // With no stop under the mouse, the choice is kept as the preset for new stops, the one about
    // to be added and later ones.
    if (FTabIndex < 0 || size_t(FTabIndex) >= FTabInfos.size()) {
        FNewJustify = TTabJustify(Tag);
        return;
    }
    FTabInfos[size_t(FTabIndex)].Justify = TTabJustify(Tag);
    writeTabs();
    update();
}

void TRichParaFormat::chooseFiller(int Tag)
{
    if (!FRichEdit)
        return;
    if (FTabIndex < 0 || size_t(FTabIndex) >= FTabInfos.size()) {
        FNewFiller = TTabFiller(Tag);
        return;
    }
    FTabInfos[size_t(FTabIndex)].Filler = TTabFiller(Tag);
    writeTabs();
    update();
}

void TRichParaFormat::mousePressEvent(QMouseEvent* Event)
{
    TCustomOrvPanel::mousePressEvent(Event);
    if (!FRichEdit || !Enabled() || !isEnabled())
        return;
    // Widget coordinates become buffer coordinates, in which the regions and marks are held.
    const QPoint p(int(Event->position().x()) + FOffset, int(Event->position().y()));
    FDownObj = doNone;
    // The markers are tested before the tab strip because the box lies inside it; otherwise
    // grabbing the box would add a tab stop.
    if (FRgnLeft.contains(p)) {
        FDownObj = doLeft;
        FLinePos = FPosLeft;
    } else if (FRgnFirst.contains(p)) {
        FDownObj = doFirst;
        FLinePos = FPosFirst;
    } else if (FRgnNext.contains(p)) {
        FDownObj = doNext;
        FLinePos = FPosLeft;
    } else if (FRgnRight.contains(p)) {
        FDownObj = doRight;
        FLinePos = FPosRight;
    } else if (FTabRect.contains(p)) {
        FTabIndex = -1;
        for (size_t i = 0; i < FTabInfos.size(); ++i)
            if (FTabInfos[i].Hit.contains(p)) {
                FTabIndex = int(i);
                break;
            }
        if (FTabIndex >= 0) {
            TTabMark& mark = FTabInfos[size_t(FTabIndex)];
            if (Event->button() == Qt::RightButton) {
                // The menu runs its own event loop, in which a paint can rebuild FTabInfos. The
                // reference mark must not be used once it returns.
                openTabsMenu(mark.Pos, mark.Justify, mark.Filler);
                return;
            }
            FLinePos = mark.Pos;
            if (Event->button() == Qt::MiddleButton) {
                // The modulus wraps round before tjLine, so a bar tab is not reached. The new
                // alignment is written to the paragraph at release.
                mark.Justify = TTabJustify((mark.Justify + 1) % tjLine);
                update();
            }
            FDownObj = doTabs;
        } else {
            FLinePos = snapToRaster(p.x());
            const bool right = Event->button() == Qt::RightButton;
            // The menu comes before the stop is made, so that makeMark already uses the alignment
            // and leader chosen in it.
            if (right)
                openTabsMenu(FLinePos, FNewJustify, FNewFiller);
            // The new stop goes to the end of the list whatever its position; sortMarks puts it in
            // order before the tabs are written.
            FTabInfos.push_back(makeMark(FLinePos, FNewJustify, FNewFiller));
            FTabIndex = int(FTabInfos.size() - 1);
            if (right) {
                sortMarks();
                writeTabs();
                update();
                return;
            }
            update();
            // update() merely schedules the paint, so this is set in time for that paint to keep
            // the new mark instead of reading the paragraph.
            FDownObj = doTabs;
        }
    }
    if (FDownObj != doNone)
        startGuideLine();
}

void TRichParaFormat::mouseMoveEvent(QMouseEvent* Event)
{
    TCustomOrvPanel::mouseMoveEvent(Event);
    if (FDownObj == doNone)
        return;
    const QPoint p(int(Event->position().x()) + FOffset, int(Event->position().y()));
    int n = snapToRaster(p.x());
    const int halfInch = dpi() / 2;
    if (FDownObj == doRight) {
        // The right edge is not a raster point, as the scale stops short of it, so dragging beyond
        // it is what brings the marker back to a right indent of zero.
        if (p.x() > rightOf(FRulerRect))
            n = rightOf(FRulerRect);
        else if (n - halfInch <= std::max(FPosFirst, FPosLeft))
            n = FLinePos;
    } else if (FDownObj != doTabs && n + halfInch >= FPosRight) {
        n = FLinePos; // a marker stays half an inch left of the right one
    }
    // A tab stop goes on even in the same column, since the mouse may have left or re-entered the
    // strip vertically.
    if (n == FLinePos && FDownObj != doTabs)
        return;
    FLinePos = n;
    switch (FDownObj) {
    case doFirst: FPosFirst = n; break;
    case doNext: FPosLeft = n; break;
    case doLeft:
        // The first line moves by the same distance, which has to be taken before FPosLeft
        // changes: from 54 and 30, a drag to 44 gives 68 and 44.
        FPosFirst += n - FPosLeft;
        FPosLeft = n;
        break;
    case doRight: FPosRight = n; break;
    case doTabs:
        if (FTabIndex >= 0 && size_t(FTabIndex) < FTabInfos.size()) {
            TTabMark& mark = FTabInfos[size_t(FTabIndex)];
            // Off the strip the stop is hidden but keeps its alignment and leader, so it reappears
            // unchanged when the mouse returns.
            mark = FTabRect.contains(p) ? makeMark(n, mark.Justify, mark.Filler)
                                        : TTabMark{-1, mark.Justify, mark.Filler, QRect()};
        }
        break;
    case doNone: break;
    }
    update();
    moveGuideLine();
}

void TRichParaFormat::mouseReleaseEvent(QMouseEvent* Event)
{
    TCustomOrvPanel::mouseReleaseEvent(Event);
    if (FDownObj == doNone || !FRichEdit)
        return;
    endGuideLine();
    const QPoint p(int(Event->position().x()) + FOffset, int(Event->position().y()));
    const int left = FRulerRect.left();
    TParaAttributes2::TParaFormat format;
    TSameParaAttributes mask;
    switch (FDownObj) {
    case doFirst:
        // Offset is relative to the first line, so moving that alone would shift the other lines
        // too. With the ruler at 6, the first line dropped at 44 and the others at 30, 96 dpi
        // gives a StartIndent of 570 and an Offset of 360 - 570 = -210.
        mask = TSameParaAttributes(isFirstIndent) | isLeftIndent;
        format.StartIndent = twips(FLinePos - left);
        format.Offset = twips(FPosLeft - left) - format.StartIndent;
        break;
    case doNext:
        mask = isLeftIndent;
        format.Offset = twips(FLinePos - FPosFirst);
        break;
    case doLeft:
        mask = TSameParaAttributes(isFirstIndent) | isLeftIndent;
        // FPosLeft has followed the drag, so the difference is the unchanged gap between the two
        // markers. For 44 and 68 at 96 dpi, StartIndent is 930 and Offset 570 - 930 = -360, as
        // before the drag.
        format.StartIndent = twips(FLinePos - left - (FPosLeft - FPosFirst));
        format.Offset = twips(FLinePos - left) - format.StartIndent;
        break;
    case doRight:
        mask = isRightIndent;
        // The right indent counts from the text's right edge: with a client width of 600, the
        // ruler at 6 and the marker at 558, 48 pixels remain, 720 twips at 96 dpi.
        format.RightIndent = twips(FRichEdit->ClientWidth() - (FLinePos - left));
        break;
    case doTabs: {
        mask = isTabs;
        bool taken = false;
        // The dragged stop is left out of the comparison, as it sits at FLinePos itself.
        for (size_t i = 0; i < FTabInfos.size(); ++i)
            if (int(i) != FTabIndex && FTabInfos[i].Pos == FLinePos)
                taken = true;
        // Dropped on another stop or off the strip, the stop goes.
        if (FTabRect.contains(p) && !taken)
            sortMarks();
        else if (FTabIndex >= 0 && size_t(FTabIndex) < FTabInfos.size())
            FTabInfos.erase(FTabInfos.begin() + FTabIndex);
        format.Tabs = tabValues();
        break;
    }
    case doNone: break;
    }
    // The drag ends before the paragraph changes, so paints from here on read the paragraph again.
    FDownObj = doNone;
    FRichEdit->Paragraph()->SetFormat(format, mask);
    update();
}

void TRichParaFormat::startGuideLine()
{
    // A second button pressed during a drag comes here again; the earlier line has to go or it
    // would stay on the text.
    endGuideLine();
    FGuideLine = new TRulerGuideLine(FRichEdit->viewport());
    moveGuideLine();
    FGuideLine->show();
}

void TRichParaFormat::moveGuideLine()
{
    if (!FGuideLine || !FRichEdit)
        return;
    // The editor's text starts one pixel inside its viewport.
    const int x = FLinePos - FRulerRect.left() + (FRichEdit->viewport()->width() - FRichEdit->ClientWidth()) / 2;
    // Ruler position 54 with the ruler at 6 and a viewport two pixels wider than the client width
    // gives column 49.
    FGuideLine->setGeometry(x, 0, 1, FRichEdit->viewport()->height());
}

void TRichParaFormat::endGuideLine()
{
    if (FGuideLine) {
        FGuideLine->hide();
        // The line vanishes at once and is deleted when control is back in the event loop;
        // clearing the pointer lets startGuideLine make a new one straight away.
        FGuideLine->deleteLater();
        FGuideLine = nullptr;
    }
}
