// Draggable panel groups: header geometry and painting, the accordion, reordering by caption drags, deletion.
#include "widgets/dragablepanelgroups.h"

#include "foundation/basics.h"
#include "foundation/errors.h"
#include "widgets/myimagelist.h"
#include "widgets/stdimages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs an accordion whose panels draw their own headers and carry a caller's widget beneath. Mouse
// and key handlers of a panel end in Collapse or Expand, and Expand goes through the group's
// ExpandOnly, which folds the other panels. The group's list holds the order, and SortPanels
// carries it over to the layout and the panel indexes, so code that reorders the list has to call
// it afterwards. A caption drag gathers its target during mouse moves and hands it to the group in
// endDrag. Panel heights are fixed heights, read back through maximumHeight.
const QString WrongPanelParent = QStringLiteral("Dem CategoryPanel muss eine CategoryPanelGroup übergeordnet sein");
const QString WrongGroupChild = QStringLiteral("Nur CategoryPanels können in eine CategoryPanelGroup eingefügt werden");
// The standard image of the delete button kind.
constexpr int DeleteButtonImage = 12;
// How far the pointer moves on a caption before a drag begins.
constexpr int PanelDragThreshold = 4;

QRect panelQRect(const TRect& r)
{
    return r.toQRect();
}

} // namespace

TDragablePanelSurface::TDragablePanelSurface(QWidget* Parent) : QWidget(Parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// ---- panel

TDragablePanel::TDragablePanel(TDragablePanelGroup* Group, int Index) : QWidget(nullptr), FPanelIndex(Index)
{
    FPanelSurface = new TDragablePanelSurface(this);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(FPanelSurface);
    // Qt sends a widget no leave event when the pointer moves onto its child, so the panel watches
    // the surface to learn that the pointer has left the header.
    FPanelSurface->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the hot states of chevron
    // and delete button would not appear.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the background first; paintEvent therefore has to fill the whole panel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A starting height until SetClient derives one from the client.
    applyHeight(200);
    if (Group)
        SetParentControl(Group);
}

TDragablePanel::~TDragablePanel()
{
    // The application-wide filter is there only during a drag; a panel destroyed in mid-drag takes
    // it out here.
    if (FDragActive)
        qApp->removeEventFilter(this);
    // The frame is the caller's: it outlives the panel.
    if (FClient) {
        FClient->hide();
        // Being a child of the surface, the client would be deleted with it; cutting the parent
        // link keeps it alive.
        FClient->setParent(nullptr);
    }
    // The link is null when the group itself is being destroyed or has already removed this panel,
    // so the list is not touched a second time.
    if (FPanelGroup)
        FPanelGroup->RemovePanel(this);
}

int TDragablePanel::headerHeight() const
{
    // The height belongs to the group, so a panel without one has a header of 0 and nothing to
    // paint.
    return FPanelGroup ? FPanelGroup->HeaderHeight() : 0;
}
int TDragablePanel::CollapsedPanelHeight() const
{
    return headerHeight() + 6;
}
int TDragablePanel::BandHeight() const
{
    return FCollapsed ? CollapsedPanelHeight() : headerHeight();
}

void TDragablePanel::applyHeight(int Height)
{
    // Sets minimum and maximum together, so the layout can neither stretch nor squeeze the panel,
    // and maximumHeight returns the height given here even before the layout has run.
    setFixedHeight(std::max(Height, 0));
}

void TDragablePanel::updateBand()
{
    // The top margin of the layout keeps the surface below the painted band. It has to be set
    // again whenever the collapsed state or the group's header height changes.
    layout()->setContentsMargins(0, BandHeight(), 0, 0);
    update();
}

void TDragablePanel::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    UpdateHeader();
}

void TDragablePanel::SetCanDelete(bool Value)
{
    FCanDelete = Value;
    UpdateHeader();
}

void TDragablePanel::SetColor(TColor Value)
{
    SetProperty(this, FColor, Value);
}

void TDragablePanel::SetParentControl(QWidget* Value)
{
    auto* group = qobject_cast<TDragablePanelGroup*>(Value);
    // The cast gives null for a null widget as well, so a panel cannot be taken out of its group
    // by passing null; that raises the exception too.
    if (!group)
        throw EInvalidOperation(WrongPanelParent);
    if (group == FPanelGroup)
        return;
    // Leaves the old group first, so that a panel is never listed in two groups.
    if (FPanelGroup)
        FPanelGroup->RemovePanel(this);
    group->InsertPanel(this);
}

void TDragablePanel::SetClient(QWidget* Value)
{
    if (Value == FClient)
        return;
    FClient = Value;
    if (!Value)
        return;
    // The client's height as it came: the surface's layout fits it to the panel's present height.
    const int h = Value->height() + headerHeight();
    Value->setParent(FPanelSurface);
    FPanelSurface->layout()->addWidget(Value);
    static_cast<QVBoxLayout*>(FPanelSurface->layout())->setAlignment(Value, Qt::AlignTop);
    Value->setVisible(!FCollapsed);
    // A collapsed panel keeps its small height and only remembers the new one, which ExpandPanel
    // applies later.
    if (FCollapsed)
        FExpandedHeight = h;
    else
        applyHeight(h);
}

void TDragablePanel::SetCollapsed(bool Value)
{
    if (Value == FCollapsed)
        return;
    if (FCollapsed)
        Expand();
    else
        Collapse();
}

void TDragablePanel::Collapse()
{
    // Folding a panel by hand opens the group's last panel in its place, so that one stays open.
    // When this is the last panel itself, it folds and opens again at once, and both OnCollapse
    // and OnExpand are raised.
    if (FCollapsed)
        return;
    CollapsePanel();
    if (FPanelGroup && FPanelGroup->LastPanel())
        FPanelGroup->LastPanel()->ExpandPanel();
}

void TDragablePanel::Expand()
{
    // Goes through the group so that the other panels fold; without a group nothing happens.
    if (FCollapsed && FPanelGroup)
        FPanelGroup->ExpandOnly(this);
}

void TDragablePanel::CollapsePanel()
{
    // The bare folding step, without opening another panel. ExpandOnly depends on that: with
    // Collapse it would open the last panel again for every panel it folds.
    if (FCollapsed)
        return;
    FPanelSurface->hide();
    FCollapsed = true;
    // Has to be read before applyHeight overwrites it. A panel of 328 remembers 328 here, shrinks
    // to 34 under a header of 28, and gets its 328 back in ExpandPanel.
    FExpandedHeight = maximumHeight();
    updateBand();
    applyHeight(CollapsedPanelHeight());
    if (OnCollapse)
        OnCollapse(this);
}

void TDragablePanel::ExpandPanel()
{
    if (!FCollapsed)
        return;
    FPanelSurface->show();
    FCollapsed = false;
    updateBand();
    applyHeight(FExpandedHeight);
    // Scrolls only after the new height is set, since the position to scroll to depends on the
    // panel's full size.
    if (FPanelGroup)
        FPanelGroup->scrollPanelIntoView(this);
    if (OnExpand)
        OnExpand(this);
    // Opening a panel also makes it the current one; OnExpand is therefore raised before the
    // group's OnPanelSelected.
    if (FPanelGroup)
        FPanelGroup->SelectPanel(this);
}

// ---- header geometry and painting

int TDragablePanel::glyphImageIndex() const
{
    // Returns -1 when the chevron is to be drawn as lines: without a group, without an image list,
    // or without a base image for the present state. A missing hot or pressed image falls back to
    // the base image.
    if (!FPanelGroup || !FPanelGroup->Images())
        return -1;
    const int base = FCollapsed ? CollapsedImageIndex : ExpandedImageIndex;
    if (base < 0)
        return -1;
    const int hot = FCollapsed ? CollapsedHotImageIndex : ExpandedHotImageIndex;
    const int pressed = FCollapsed ? CollapsedPressedImageIndex : ExpandedPressedImageIndex;
    if (FHeaderState == hsHot && hot >= 0)
        return hot;
    if (FHeaderState == hsPressed && pressed >= 0)
        return pressed;
    return base;
}

namespace {

TAlignment effectiveChevronAlignment(const TDragablePanel* Panel, TAlignment Alignment)
{
    // Mirrors left and right for right-to-left layouts; a centred chevron stays where it is.
    if (Panel->layoutDirection() == Qt::RightToLeft) {
        if (Alignment == taLeftJustify)
            return taRightJustify;
        if (Alignment == taRightJustify)
            return taLeftJustify;
    }
    return Alignment;
}

} // namespace

void TDragablePanel::CalcHeaderRects()
{
    const int H = headerHeight();
    const int W = width();
    int w = 16;
    int h = 16;
    // An index of 0 or more implies a group with an image list, so both pointers can be used here
    // without another test.
    if (glyphImageIndex() >= 0) {
        w = FPanelGroup->Images()->Width();
        h = FPanelGroup->Images()->Height();
    }
    // Example for a header of 28, a width of 200, no images and a left chevron: the glyph runs
    // from 4 to 20 across and from 5 to 21 down, the delete button from 170 to 196 and from 1 to
    // 27, and the text from 24 to 166.
    const int top = (H - h) / 2 - 1;
    const TAlignment align =
        effectiveChevronAlignment(this, FPanelGroup ? FPanelGroup->ChevronAlignment() : taLeftJustify);
    const int left = align == taLeftJustify ? 4 : align == taRightJustify ? W - w - 4 : (W - w) / 2;
    FGlyphRect = TRect{left, top, left + w, top + h};
    if (FCanDelete) {
        const int bt = (H - 26) / 2;
        FButtonRect = TRect{W - 30, bt, W - 4, bt + 26};
        FTextRect = TRect{w + 8, 0, FButtonRect.Left - 4, H - 1};
    } else {
        FButtonRect = TRect{};
        // Keeps the same room free on both sides, so the text clears a chevron at either edge:
        // with a width of 200 and a glyph of 16 it runs from 24 to 176.
        FTextRect = TRect{w + 8, 0, W - w - 8, H - 1};
    }
}

void TDragablePanel::PaintHeader(QPainter& Canvas)
{
    if (!FPanelGroup)
        return;
    // Recomputed on every paint, so a change of images, chevron alignment or delete button needs
    // only a repaint to take its place.
    CalcHeaderRects();
    Canvas.save();
    PaintHeaderBackground(Canvas);
    PaintChevron(Canvas);
    PaintHeaderCaption(Canvas);
    if (FCanDelete)
        PaintDeleteButton(Canvas);
    if (FCollapsed)
        PaintCollapsedEdge(Canvas);
    Canvas.restore();
}

void TDragablePanel::PaintHeaderBackground(QPainter& Canvas)
{
    const QRect r(0, 0, width(), headerHeight());
    const QImage& image = FPanelGroup->HeaderImage();
    // The image is stretched over the whole header. An image style without an image ends up at the
    // gradient below.
    if (FPanelGroup->HeaderStyle() == TDragablePanelGroup::hsImage && !image.isNull()) {
        Canvas.drawImage(r, image);
        return;
    }
    // Without visual styles the themed look falls back to the gradient as well.
    const bool vertical = FPanelGroup->GradientDirection() == gdVertical;
    // The end point lies along one axis only, which gives a gradient from top to bottom or from
    // left to right.
    QLinearGradient gradient(0, 0, vertical ? 0 : r.width(), vertical ? r.height() : 0);
    gradient.setColorAt(0, ColorToQColor(FPanelGroup->GradientBaseColor()));
    gradient.setColorAt(1, ColorToQColor(FPanelGroup->GradientColor()));
    Canvas.fillRect(r, gradient);
}

void TDragablePanel::PaintChevron(QPainter& Canvas)
{
    const int image = glyphImageIndex();
    if (image >= 0) {
        FPanelGroup->Images()->Draw(Canvas, FGlyphRect.Left, FGlyphRect.Top, image, true);
        return;
    }
    const int H = headerHeight();
    // Example with a glyph from 4 to 20 and a header of 28: x is 8 and y is 11; an open panel
    // moves y to 13, a collapsed one moves x to 10.
    int x = FGlyphRect.Left + (FGlyphRect.Width() - 6) / 2 - 1;
    int y = (H - 6) / 2;
    if (FCollapsed)
        x += 2;
    else
        y += 2;
    enum { pointDown, pointRight, pointLeft } direction = pointDown;
    // A collapsed chevron points towards the caption: to the left when it stands at the right
    // edge, otherwise to the right.
    if (FCollapsed)
        direction =
            effectiveChevronAlignment(this, FPanelGroup->ChevronAlignment()) == taRightJustify ? pointLeft : pointRight;
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setPen(QPen(
        ColorToQColor(FHeaderState == hsNormal ? FPanelGroup->ChevronColor() : FPanelGroup->ChevronHotColor()), 0));
    // Two arrows of two lines each; Qt draws the end pixel that Windows' polyline left out, so the ends are the
    // arrows' own corners.
    for (int shift : {-3, -2, 1, 2}) {
        const int bx = direction == pointDown ? x : x + shift;
        const int by = direction == pointDown ? y + shift : y;
        QPoint pts[3];
        switch (direction) {
        case pointDown:
            pts[0] = {bx, by};
            pts[1] = {bx + 3, by + 3};
            pts[2] = {bx + 6, by};
            break;
        case pointRight:
            pts[0] = {bx, by};
            pts[1] = {bx + 3, by + 3};
            pts[2] = {bx, by + 6};
            break;
        case pointLeft:
            pts[0] = {bx + 3, by};
            pts[1] = {bx, by + 3};
            pts[2] = {bx + 3, by + 6};
            break;
        }
        Canvas.drawPolyline(pts, 3);
    }
}

void TDragablePanel::PaintHeaderCaption(QPainter& Canvas)
{
    Canvas.setFont(FPanelGroup->HeaderFont());
    Canvas.setPen(palette().color(QPalette::WindowText));
    const QRect r = panelQRect(FTextRect);
    Qt::Alignment align = HorizontalAlignment(FPanelGroup->HeaderAlignment());
    if (layoutDirection() == Qt::RightToLeft) {
        if (align & Qt::AlignLeft)
            align = Qt::AlignRight;
        else if (align & Qt::AlignRight)
            align = Qt::AlignLeft;
    }
    // A narrow panel can give the text a negative width, which is raised to 0 before the text is
    // shortened.
    const QString text = Canvas.fontMetrics().elidedText(FCaption, Qt::ElideRight, std::max(r.width(), 0));
    Canvas.drawText(r, int(align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs), text);
    if (hasFocus()) {
        Canvas.setPen(QPen(Qt::black, 0, Qt::DotLine));
        Canvas.setBrush(Qt::NoBrush);
        // QPainter draws an outlined rectangle one pixel larger than its size, so at 200 by 28 the
        // focus frame reaches from 2 to 196 across and from 2 to 25 down.
        Canvas.drawRect(QRect(2, 2, width() - 6, headerHeight() - 5));
    }
}

void TDragablePanel::PaintDeleteButton(QPainter& Canvas)
{
    const QRect r = panelQRect(FButtonRect);
    const QColor light = ColorToQColor(clBtnHighlight);
    const QColor dark = ColorToQColor(clBtnShadow);
    // Draws a one-pixel frame in two colours: light at the top left looks raised (hot), dark at
    // the top left looks pressed in. In the normal state there is no frame, only the image.
    auto edge = [&Canvas, &r](const QColor& topLeft, const QColor& bottomRight) {
        Canvas.setPen(QPen(topLeft, 0));
        Canvas.drawLine(r.left(), r.bottom(), r.left(), r.top());
        Canvas.drawLine(r.left(), r.top(), r.right(), r.top());
        Canvas.setPen(QPen(bottomRight, 0));
        Canvas.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
        Canvas.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
    };
    if (FButtonState == hsHot)
        edge(light, dark);
    else if (FButtonState == hsPressed)
        edge(dark, light);
    const TMyImageList& images = DMStdImages().StdImages22;
    const TRect glyph = CenterRectInRect(TRect{0, 0, images.Width(), images.Height()}, FButtonRect);
    images.Draw(Canvas, glyph.Left, glyph.Top, DeleteButtonImage, true);
}

void TDragablePanel::PaintCollapsedEdge(QPainter& Canvas)
{
    const int H = headerHeight();
    const int W = width();
    // Fills the 6 rows that a collapsed panel has below its header. With a header of 28 these are
    // rows 28 to 33, with the light line in row 30 and the dark one in row 31.
    Canvas.fillRect(QRect(0, H, W, 6), ColorToQColor(FColor));
    Canvas.setPen(QPen(ColorToQColor(clBtnHighlight), 0));
    Canvas.drawLine(5, H + 2, W - 6, H + 2);
    Canvas.setPen(QPen(ColorToQColor(clBtnShadow), 0));
    Canvas.drawLine(5, H + 3, W - 6, H + 3);
}

void TDragablePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ColorToQColor(FColor));
    PaintHeader(p);
}

void TDragablePanel::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    CalcHeaderRects();
}

// ---- mouse and keys over the header

void TDragablePanel::mousePressEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    // Other buttons and presses below the band, such as those the client passes up, are left to
    // the parent widget.
    if (Event->button() != Qt::LeftButton || pos.y() >= BandHeight()) {
        Event->ignore();
        return;
    }
    CalcHeaderRects();
    if (FCanDelete && FButtonRect.Contains(pos.x(), pos.y())) {
        FButtonState = hsPressed;
        update(panelQRect(FButtonRect));
    } else if (FTextRect.Contains(pos.x(), pos.y())) {
        if (FDragable) {
            FDragPending = true;
            // Kept in global coordinates, as the distance in mouseMoveEvent is measured in them as
            // well.
            FDragStart = Event->globalPosition().toPoint();
        }
    } else {
        // Whatever is neither delete button nor text counts as the chevron, including the 6 rows
        // under a collapsed header.
        FHeaderState = hsPressed;
        update(panelQRect(FGlyphRect));
        if (focusPolicy() & Qt::TabFocus)
            setFocus(Qt::MouseFocusReason);
    }
    Event->accept();
}

void TDragablePanel::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    const QPoint global = Event->globalPosition().toPoint();
    if (FDragPending && (Event->buttons() & Qt::LeftButton)) {
        const QPoint moved = global - FDragStart;
        // Either axis alone is enough: a move by 4 and 0 starts the drag, one by 3 and 3 does not.
        if (std::abs(moved.x()) >= PanelDragThreshold || std::abs(moved.y()) >= PanelDragThreshold) {
            FDragPending = false;
            FDragActive = true;
            // Escape cancels the drag wherever the focus is.
            qApp->installEventFilter(this);
        }
    }
    if (FDragActive && FPanelGroup) {
        TDragablePanel* target = FPanelGroup->PanelAt(global);
        const bool accept = target && FPanelGroup->PanelDragOver(target, this);
        // Renewed on every move, so a release over a forbidden place finds no target even if an
        // earlier move had one.
        FDropTarget = accept ? target : nullptr;
        setCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        return;
    }
    // Hot states are set only over the band and while no button is held.
    if (pos.y() >= BandHeight() || Event->buttons() != Qt::NoButton)
        return;
    CalcHeaderRects();
    FMouseInClient = true;
    if (FCanDelete && FButtonState == hsNormal && FButtonRect.Contains(pos.x(), pos.y())) {
        FButtonState = hsHot;
        update(panelQRect(FButtonRect));
    } else if (FHeaderState == hsNormal && !FTextRect.Contains(pos.x(), pos.y())) {
        FHeaderState = hsHot;
        update(panelQRect(FGlyphRect));
    }
}

void TDragablePanel::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    // A release that ends a drag must not toggle or delete anything, so it returns before the
    // header is looked at.
    if (FDragActive) {
        endDrag(true);
        return;
    }
    FDragPending = false;
    const QPoint pos = Event->position().toPoint();
    // Qt keeps sending mouse events to the pressed widget when the pointer has left it, so the
    // release can lie above or below the band.
    if (pos.y() >= BandHeight() || pos.y() < 0 || !FPanelGroup) {
        Event->ignore();
        return;
    }
    CalcHeaderRects();
    if (FCanDelete && FButtonRect.Contains(pos.x(), pos.y())) {
        FButtonState = hsHot;
        update(panelQRect(FButtonRect));
        // DeletePanel takes the panel out of its group and clears FPanelGroup, so nothing that
        // needs the group may follow it here.
        if (FPanelGroup->CanDeletePanel(this))
            FPanelGroup->DeletePanel(this);
    } else if (!FTextRect.Contains(pos.x(), pos.y())) {
        FHeaderState = hsHot;
        update(panelQRect(FGlyphRect));
        if (FCollapsed)
            Expand();
        else
            Collapse();
    }
}

void TDragablePanel::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    // This is where both states return to normal; it runs for a real leave and also from
    // eventFilter when the pointer enters the surface.
    FMouseInClient = false;
    if (FButtonState != hsNormal) {
        FButtonState = hsNormal;
        update(panelQRect(FButtonRect));
    }
    if (FHeaderState != hsNormal) {
        FHeaderState = hsNormal;
        update(panelQRect(FGlyphRect));
    }
}

bool TDragablePanel::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FPanelSurface && Event->type() == QEvent::Enter)
        leaveEvent(Event);
    // During a drag this filter sees the key events of the whole application. Returning true keeps
    // the Escape from also reaching the focused widget, where it might close a dialog.
    if (FDragActive && Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
        CancelDrag();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TDragablePanel::CancelDrag()
{
    if (FDragActive)
        endDrag(false);
}

void TDragablePanel::endDrag(bool Drop)
{
    // The drag state is cleared before the group is called, because the group's OnPanelDraged
    // handler may run any code, including CancelDrag.
    FDragActive = false;
    qApp->removeEventFilter(this);
    unsetCursor();
    TDragablePanel* target = FDropTarget;
    FDropTarget = nullptr;
    if (!FPanelGroup)
        return;
    if (Drop && target)
        FPanelGroup->PanelDragDrop(target, this);
    // Also a drag without a drop reports the panel, with its index unchanged.
    FPanelGroup->PanelEndDrag(this);
}

void TDragablePanel::keyPressEvent(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Return, Enter and Space toggle, while Left only folds and Right only opens. These keys
        // are accepted even when they change nothing; other keys go on to the base class.
        if (FCollapsed)
            Expand();
        else
            Collapse();
        break;
    case Qt::Key_Left:
        if (!FCollapsed)
            Collapse();
        break;
    case Qt::Key_Right:
        if (FCollapsed)
            Expand();
        break;
    default: QWidget::keyPressEvent(Event); return;
    }
    Event->accept();
}

void TDragablePanel::focusInEvent(QFocusEvent* Event)
{
    QWidget::focusInEvent(Event);
    // Brings a panel reached with the Tab key into the visible part; the repaint then shows the
    // focus frame.
    if (FPanelGroup)
        FPanelGroup->scrollPanelIntoView(this);
    UpdateHeader();
}

void TDragablePanel::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    UpdateHeader();
}

// ---- group

TDragablePanelGroup::TDragablePanelGroup(QWidget* Parent) : QScrollArea(Parent), FContainer(new QWidget)
{
    FContainer->setObjectName(QStringLiteral("PanelContainer"));
    FLayout = new QVBoxLayout(FContainer);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    // The stretch stays the last item of the layout and takes up the free height, so the panels
    // gather at the top.
    FLayout->addStretch(1);
    FContainer->setAutoFillBackground(true);
    // The scroll area takes ownership of the container and, with it, of the panels inside.
    setWidget(FContainer);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setTracking(true);
    SetColor(FColor);
    resize(200, 350);
}

TDragablePanelGroup::~TDragablePanelGroup()
{
    // The panels die with the container: they must not reach back into this group then.
    for (TDragablePanel* panel : std::as_const(FPanels))
        panel->FPanelGroup = nullptr;
    FPanels.clear();
}

void TDragablePanelGroup::SetColor(TColor Value)
{
    FColor = Value;
    QPalette pal = FContainer->palette();
    pal.setColor(QPalette::Window, ColorToQColor(Value));
    FContainer->setPalette(pal);
}

TDragablePanel* TDragablePanelGroup::NewPanel()
{
    // Count is taken before the constructor adds the panel, so the index equals the position it
    // gets at the end of the list.
    return new TDragablePanel(this, Count());
}

void TDragablePanelGroup::InsertControl(QWidget* Control)
{
    auto* panel = qobject_cast<TDragablePanel*>(Control);
    if (!panel)
        throw EInvalidOperation(WrongGroupChild);
    panel->SetParentControl(this);
}

void TDragablePanelGroup::InsertPanel(TDragablePanel* Panel)
{
    FPanels.append(Panel);
    Panel->FPanelGroup = this;
    Panel->setParent(FContainer);
    // The list already contains the panel, so size minus 1 is its own position, just before the
    // stretch.
    FLayout->insertWidget(int(FPanels.size()) - 1, Panel);
    // The header height is known only now that the panel has a group, so its margin is set again.
    Panel->updateBand();
    // setParent hides a widget, so the panel has to be shown again.
    Panel->show();
    scrollPanelIntoView(Panel);
}

void TDragablePanelGroup::RemovePanel(TDragablePanel* Panel)
{
    // Cleared first, so that the panel's destructor does not call RemovePanel again. The panel
    // remains a child of the container; whoever removes it decides what becomes of it.
    Panel->FPanelGroup = nullptr;
    FPanels.removeAll(Panel);
    FLayout->removeWidget(Panel);
    // A freed current panel leaves no current panel behind.
    if (FCurrentPanel == Panel)
        FCurrentPanel = nullptr;
    if (FFirstPanel == Panel)
        FFirstPanel = nullptr;
    if (FLastPanel == Panel)
        FLastPanel = nullptr;
    // Closes the gap in the numbering; CurrentIndex reads the stored index and would otherwise be
    // off by one.
    for (int i = 0; i < FPanels.size(); ++i)
        FPanels[i]->FPanelIndex = i;
}

void TDragablePanelGroup::Init(QWidget* First, const QString& FirstTitle, QWidget* Last, const QString& LastTitle)
{
    auto setUp = [this](QWidget* client, const QString& title) {
        TDragablePanel* panel = NewPanel();
        panel->SetClient(client);
        // The two fixed panels can be neither dragged nor deleted, which holds them at the ends of
        // the list.
        panel->SetDragable(false);
        panel->FCanDelete = false;
        panel->SetCaption(title);
        return panel;
    };
    FFirstPanel = setUp(First, FirstTitle);
    FLastPanel = setUp(Last, LastTitle);
    ExpandOnly(FFirstPanel);
}

TDragablePanel* TDragablePanelGroup::AddPanel(QWidget* Client)
{
    TDragablePanel* panel = NewPanel();
    panel->SetClient(Client);
    // Every added panel lands directly above the one that was last in the list.
    if (FPanels.size() > 1) {
        // Example: with F and L in the list, the new N stands last as F, L, N. Taking N out and
        // inserting it at position 1 gives F, N, L; a further M gives F, N, M, L.
        FPanels.removeLast();
        FPanels.insert(FPanels.size() - 1, panel);
        SortPanels();
    }
    ExpandOnly(panel);
    return panel;
}

void TDragablePanelGroup::Clear()
{
    // The panel's destructor removes it from the list, which is what ends this loop. The first and
    // last entries stay, clients survive, and neither OnPanelCanDeleted nor OnPanelDelete is
    // raised.
    while (FPanels.size() > 2)
        delete FPanels[1];
    if (FFirstPanel)
        ExpandOnly(FFirstPanel);
    SortPanels();
}

void TDragablePanelGroup::ExpandOnly(TDragablePanel* Panel)
{
    // Works on a copy of the list, since the OnCollapse and OnExpand handlers called on the way
    // may reorder or extend the original. A panel that is already in the wanted state is skipped
    // without an event.
    const QList<TDragablePanel*> panels = FPanels;
    for (TDragablePanel* p : panels) {
        if (p == Panel)
            p->ExpandPanel();
        else
            p->CollapsePanel();
    }
}

TDragablePanel* TDragablePanelGroup::GetPanel(int Idx) const
{
    if (Idx < 0 || Idx >= Count())
        throw EListError(errmsg::ListIndexError(), Idx);
    return FPanels[Idx];
}

void TDragablePanelGroup::SetCurrentPanel(TDragablePanel* Value)
{
    if (Value == FCurrentPanel)
        return;
    FCurrentPanel = Value;
    if (!Value)
        return;
    // Both ways raise OnPanelSelected: a collapsed panel through ExpandPanel, an open one
    // directly. Setting null clears the current panel without an event.
    if (Value->Collapsed())
        Value->Expand();
    else
        SelectPanel(Value);
}

void TDragablePanelGroup::SetCurrentIndex(int Value)
{
    // With no current panel, -1 equals CurrentIndex and does nothing; otherwise -1 reaches
    // GetPanel and raises EListError.
    if (Value != CurrentIndex())
        SetCurrentPanel(GetPanel(Value));
}

void TDragablePanelGroup::SelectPanel(TDragablePanel* Panel)
{
    FCurrentPanel = Panel;
    if (OnPanelSelected)
        OnPanelSelected(this, Panel);
}

bool TDragablePanelGroup::CanDeletePanel(TDragablePanel* Panel)
{
    if (!OnPanelCanDeleted)
        return true;
    // Starts as false, so a handler has to allow the deletion expressly; without a handler it is
    // allowed.
    bool allowed = false;
    OnPanelCanDeleted(this, Panel, allowed);
    return allowed;
}

void TDragablePanelGroup::DeletePanel(TDragablePanel* Panel)
{
    // The handler runs while the panel is still in the group, so its index and client can still be
    // read.
    if (OnPanelDelete)
        OnPanelDelete(this, Panel);
    // When the open panel goes, the first one is opened before the removal, so the group keeps an
    // open panel.
    if (!Panel->Collapsed() && FFirstPanel)
        ExpandOnly(FFirstPanel);
    RemovePanel(Panel);
    Panel->hide();
    // The request comes from the panel's own mouse handler: it goes once that handler has returned.
    Panel->deleteLater();
    SortPanels();
}

void TDragablePanelGroup::SortPanels()
{
    for (int i = 0; i < FPanels.size(); ++i) {
        // Taking out and inserting at position i builds up the order from the front, and the
        // stretch stays behind the last panel.
        FLayout->removeWidget(FPanels[i]);
        FLayout->insertWidget(i, FPanels[i]);
        FPanels[i]->FPanelIndex = i;
    }
}

void TDragablePanelGroup::UpdateHeaders()
{
    for (TDragablePanel* p : std::as_const(FPanels))
        p->UpdateHeader();
}

TDragablePanel* TDragablePanelGroup::PanelAt(const QPoint& GlobalPos) const
{
    // Only a header band answers: the client frame on a panel takes no drop.
    for (TDragablePanel* p : FPanels) {
        const QPoint local = p->mapFromGlobal(GlobalPos);
        if (p->isVisible() && local.x() >= 0 && local.x() < p->width() && local.y() >= 0 && local.y() < p->BandHeight())
            return p;
    }
    return nullptr;
}

bool TDragablePanelGroup::PanelDragOver(TDragablePanel* Target, QObject* Source) const
{
    auto* dragged = qobject_cast<TDragablePanel*>(Source);
    // Accepts only panels of this group and refuses the first panel as a target, since a drop goes
    // above the target and would displace it.
    return dragged && dragged->PanelGroup() == this && !FPanels.isEmpty() && Target != FPanels.first();
}

void TDragablePanelGroup::PanelDragDrop(TDragablePanel* Target, TDragablePanel* Dragged)
{
    // The dragged panel goes directly above the target, whichever way it was dragged.
    if (Target == Dragged || !FPanels.contains(Target) || !FPanels.contains(Dragged))
        return;
    FPanels.removeAll(Dragged);
    // The target's position is looked up after the removal, because it may have moved up. In F, A,
    // B, L, dropping A on L gives F, B, A, L, and dropping B on A gives the same. Only the list
    // changes; PanelEndDrag updates the layout.
    FPanels.insert(FPanels.indexOf(Target), Dragged);
}

void TDragablePanelGroup::PanelEndDrag(TDragablePanel* Dragged)
{
    // Sorts before the event, so that the handler reads the new PanelIndex.
    SortPanels();
    if (OnPanelDraged)
        OnPanelDraged(this, Dragged);
}

void TDragablePanelGroup::scrollPanelIntoView(TDragablePanel* Panel)
{
    if (!verticalScrollBar()->isVisible())
        return;
    ensureWidgetVisible(Panel, 0, 0);
    // A panel taller than the visible part may end up with its header cut off above; scrolling
    // back to its top keeps the header in view.
    if (Panel->y() < verticalScrollBar()->value())
        verticalScrollBar()->setValue(Panel->y());
}

void TDragablePanelGroup::SetChevronAlignment(TAlignment Value)
{
    setHeaderProperty(FChevronAlignment, Value);
}

void TDragablePanelGroup::SetChevronColor(TColor Value)
{
    setHeaderProperty(FChevronColor, Value);
}

void TDragablePanelGroup::SetChevronHotColor(TColor Value)
{
    setHeaderProperty(FChevronHotColor, Value);
}

void TDragablePanelGroup::SetGradientBaseColor(TColor Value)
{
    setHeaderProperty(FGradientBaseColor, Value);
}

void TDragablePanelGroup::SetGradientColor(TColor Value)
{
    setHeaderProperty(FGradientColor, Value);
}

void TDragablePanelGroup::SetGradientDirection(TGradientDirection Value)
{
    setHeaderProperty(FGradientDirection, Value);
}

void TDragablePanelGroup::SetHeaderAlignment(TAlignment Value)
{
    setHeaderProperty(FHeaderAlignment, Value);
}

void TDragablePanelGroup::SetHeaderFont(const QFont& Value)
{
    FHeaderFont = Value;
    UpdateHeaders();
}

void TDragablePanelGroup::SetHeaderImage(const QImage& Value)
{
    FHeaderImage = Value;
    UpdateHeaders();
}

void TDragablePanelGroup::SetHeaderStyle(THeaderStyle Value)
{
    setHeaderProperty(FHeaderStyle, Value);
}

void TDragablePanelGroup::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    // The old list must no longer trigger repaints of this group.
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = Value;
    if (Value)
        connect(Value, &TCustomImageList::Changed, this, &TDragablePanelGroup::UpdateHeaders);
    UpdateHeaders();
}

void TDragablePanelGroup::SetHeaderHeight(int Value)
{
    if (Value == FHeaderHeight)
        return;
    // Example: from 28 to 32 the difference is 4, so an open panel of 200 becomes 204 and a
    // collapsed one goes from 34 to 38.
    const int diff = Value - FHeaderHeight;
    FHeaderHeight = Value;
    // Every panel grows by the difference; a collapsed panel keeps the expanded height it had.
    for (auto it = FPanels.rbegin(); it != FPanels.rend(); ++it) {
        (*it)->applyHeight((*it)->maximumHeight() + diff);
        (*it)->updateBand();
    }
}
