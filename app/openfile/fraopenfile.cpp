// The open dialog's tiles and their painted view.
#include "app/openfile/fraopenfile.h"

#include "app/openfile/openfileinfos.h"
#include "foundation/hashfiles.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Shows files as tiles that one scrolling view paints itself, without a widget for each. The view
// owns the tiles in FFrames, finds them by file info through FByInfo and remembers the one under
// the mouse in FHover; a tile's index is its place in FFrames, and painting and hit tests rely on
// that. Mouse events are turned into content coordinates, matched to a tile and passed on through
// the tile's callbacks. Layout and scrolling tell BitmapCreator() which tiles are visible, and its
// PreviewMade signal comes back to repaint the tile concerned. After tiles are added,
// ArrangeFrames must run to bring the scroll range and the visible range up to date.
const QColor kHighlightColour(226, 226, 226);

// The remove button: a small flat square with a cross.
void paintRemoveGlyph(QPainter& canvas, const QRect& rect)
{
    canvas.setPen(QPen(QColor(160, 160, 160), 1));
    canvas.setBrush(QColor(245, 245, 245));
    // The inset of half a pixel puts the 1 px outline on whole pixels, which keeps it sharp under
    // antialiasing.
    canvas.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    canvas.setPen(QPen(QColor(190, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF inner = QRectF(rect).adjusted(5, 5, -5, -5);
    canvas.drawLine(inner.topLeft(), inner.bottomRight());
    canvas.drawLine(inner.topRight(), inner.bottomLeft());
}

// The favourite mark: a gold star.
void paintFavoritGlyph(QPainter& canvas, const QRect& rect)
{
    QPainterPath star;
    const QPointF centre = QRectF(rect).center();
    // The outer radius stays 1 px short of the edge to leave room for the outline: a width of 20
    // gives 9 outside and 4.05 inside.
    const double outer = rect.width() / 2.0 - 1, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting at the top; even ones are tips, odd ones notches.
        // Point 2 lies at -18 degrees, the upper right tip, as y grows downwards.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    canvas.setPen(QPen(QColor(170, 120, 0), 1));
    canvas.setBrush(QColor(255, 200, 40));
    canvas.drawPath(star);
}

} // namespace

// --- TFraOpenFile

TFraOpenFile::~TFraOpenFile()
{
    // The link is cleared only if the info still points to this tile, as another tile may have
    // taken the info over. The info is read here, so it has to outlive its tile.
    if (FFileInfo && FFileInfo->Frame() == this)
        FFileInfo->SetFrame(nullptr);
}

void TFraOpenFile::SetFileInfo(TImageFileInfo* Value, const QColor& TextColor, bool CanDelete)
{
    FFileInfo = Value;
    if (FFileInfo)
        FFileInfo->SetFrame(this);
    FTextColor = TextColor;
    FCanDelete = CanDelete;
}

void TFraOpenFile::MouseEnter()
{
    if (FHighlighted)
        return;
    FHighlighted = true;
    if (OnShowInfos)
        OnShowInfos(FFileInfo);
}

void TFraOpenFile::MouseLeave()
{
    // A disabled tile keeps its highlight when the mouse leaves; Unhighlight takes it away in
    // either state.
    if (FEnabled)
        Unhighlight();
}

void TFraOpenFile::Unhighlight()
{
    if (!FHighlighted)
        return;
    FHighlighted = false;
    if (OnShowInfos)
        OnShowInfos(nullptr);
}

bool TFraOpenFile::OverRemoveButton(const QPoint& Local) const
{
    return FHighlighted && FCanDelete && RemoveRect.contains(Local);
}

void TFraOpenFile::Click(const QPoint& Local)
{
    // Only a highlighted tile reacts, so the view has to update the hover before it passes a click
    // on.
    if (!FHighlighted)
        return;
    if (OverRemoveButton(Local)) {
        if (OnClickRemove)
            OnClickRemove(this);
        // Leaves at once, so that the cross never also chooses the file and no member is touched
        // after a handler that may have removed the tile.
        return;
    }
    if (OnClickFrame)
        OnClickFrame(FFileInfo);
}

void TFraOpenFile::Paint(QPainter& Canvas) const
{
    Canvas.save();
    // From here on the drawing uses the tile's own coordinates; the restore at the end gives the
    // next tile an unshifted canvas.
    Canvas.translate(FPos);
    if (FHighlighted) {
        Canvas.setRenderHint(QPainter::Antialiasing);
        Canvas.setPen(Qt::NoPen);
        Canvas.setBrush(kHighlightColour);
        // drawRoundedRect expects radii, while Rounding is used as the diameter of the corner.
        Canvas.drawRoundedRect(QRectF(0, 0, Width, Height), Rounding / 2.0, Rounding / 2.0);
    }
    if (FFileInfo) {
        Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        FFileInfo->DrawImage(Canvas, QRectF(PictureRect));
        const QString name = FFileInfo->Filename() + FFileInfo->FileSuffix();
        const QFontMetrics metrics(Canvas.font());
        Canvas.setPen(FHighlighted ? QColor(Qt::black) : FTextColor);
        Canvas.drawText(LabelRect, Qt::AlignHCenter | Qt::AlignVCenter,
                        metrics.elidedText(name, Qt::ElideRight, LabelRect.width()));
    }
    // Drawn last so that the marks lie on top of the picture.
    if (FHighlighted) {
        Canvas.setRenderHint(QPainter::Antialiasing);
        if (FFileInfo && FFileInfo->IstFavorit())
            paintFavoritGlyph(Canvas, FavoritRect);
        if (FCanDelete)
            paintRemoveGlyph(Canvas, RemoveRect);
    }
    Canvas.restore();
}

// --- TOpenFileView

TOpenFileView::TOpenFileView(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    setObjectName(QStringLiteral("SBDateien"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(WheelStep);
    // Without tracking, moves would arrive only while a button is held and nothing would be
    // highlighted by hovering.
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    FTxtNoFiles = new QLabel(viewport());
    FTxtNoFiles->setObjectName(QStringLiteral("TxtNoFiles"));
    FTxtNoFiles->setAlignment(Qt::AlignCenter);
    FTxtNoFiles->setWordWrap(true);
    FTxtNoFiles->hide();
    auto* layout = new QVBoxLayout(viewport());
    layout->addWidget(FTxtNoFiles);
    // Queued, so the slot runs from the view's own event loop even when the signal is emitted in
    // another thread.
    connect(&BitmapCreator(), &TCreateBitmap::PreviewMade, this, &TOpenFileView::PreviewMade, Qt::QueuedConnection);
}

TOpenFileView::~TOpenFileView()
{
    // Previews already on their way find no tile any more.
    FHover = nullptr;
    FByInfo.clear();
    FFrames.clear();
}

// Whole tiles that fit beside the left margin, with the remaining width shared among the gaps
// between them. Four columns with 10 px left over get three gaps of 3 px, and 1 px stays free at
// the right. Below two columns there is no gap to divide by, so Gap stays 0.
TOpenFileView::TGrid TOpenFileView::CalcColumns(int ClientWidth)
{
    TGrid grid;
    const int w = ClientWidth - Margin;
    if (w <= 0)
        return grid;
    grid.Columns = w / FrameWidth;
    const int rest = w % FrameWidth;
    grid.Gap = rest > 0 && grid.Columns >= 2 ? rest / (grid.Columns - 1) : 0;
    return grid;
}

QPoint TOpenFileView::TilePos(const TGrid& Grid, int Index)
{
    // Without a full column every tile starts a row of its own.
    const int columns = std::max(Grid.Columns, 1);
    // Rows fill from the left: with 3 columns, index 5 stands in column 2 of row 1.
    const int column = Index % columns, row = Index / columns;
    return QPoint(Margin + column * (FrameWidth + Grid.Gap), Margin + row * FrameHeight);
}

void TOpenFileView::ClearFrames()
{
    // The hover and the map hold plain pointers into FFrames, so they are emptied before the tiles
    // are destroyed. Scrolling back comes last because it can call scrollContentsBy, which looks
    // for tiles again.
    FHover = nullptr;
    FByInfo.clear();
    FFrames.clear();
    verticalScrollBar()->setValue(0);
}

TFraOpenFile* TOpenFileView::AddFrame(TImageFileInfo* Info, const QColor& TextColor, bool CanDelete)
{
    // The new index is the current count, which keeps it equal to the tile's place in FFrames.
    auto frame = std::make_unique<TFraOpenFile>(int(FFrames.size()));
    frame->SetFileInfo(Info, TextColor, CanDelete);
    // Uses the grid of the last ArrangeFrames; the scroll range is left alone here.
    frame->SetPos(TilePos(FGrid, frame->Index()));
    frame->SetEnabled(FFramesEnabled);
    FByInfo.insert(Info, frame.get());
    FFrames.push_back(std::move(frame));
    return FFrames.back().get();
}

void TOpenFileView::RemoveFrame(TFraOpenFile* Frame)
{
    const auto place =
        std::find_if(FFrames.begin(), FFrames.end(), [Frame](const auto& f) { return f.get() == Frame; });
    if (place == FFrames.end())
        return;
    if (FHover == Frame)
        FHover = nullptr;
    // Reads the tile's info, so it has to come before the erase that destroys the tile.
    FByInfo.remove(Frame->FileInfo());
    FFrames.erase(place);
    // Closes the gap in the numbering: after tile 2 of five is removed, tiles 3 and 4 become 2 and
    // 3, and ArrangeFrames moves them up.
    for (size_t i = 0; i < FFrames.size(); ++i)
        FFrames[i]->SetIndex(int(i));
    ArrangeFrames();
}

void TOpenFileView::ArrangeFrames()
{
    // While this is set, positions, scroll range and published range all stay as they were.
    if (FSBUpdating)
        return;
    // The grid comes first because the positions, the row count and the visible range are derived
    // from it. The visible range is published last, since a new scroll range can change the scroll
    // position.
    FGrid = CalcColumns(viewport()->width());
    for (const auto& frame : FFrames)
        frame->SetPos(TilePos(FGrid, frame->Index()));
    updateScrollRange();
    viewport()->update();
    publishVisible();
}

void TOpenFileView::updateScrollRange()
{
    const int columns = std::max(FGrid.Columns, 1);
    // Rounded up, so that a partly filled last row counts: 7 tiles in 3 columns need 3 rows.
    const int rows = (int(FFrames.size()) + columns - 1) / columns;
    const int contentHeight = rows > 0 ? Margin + rows * FrameHeight : 0;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    // A new range can show or hide the scroll bar, which changes the viewport's width and brings
    // ArrangeFrames back through resizeEvent.
    bar->setRange(0, std::max(0, contentHeight - viewport()->height()));
}

void TOpenFileView::VisibleRange(int& First, int& Last) const
{
    // Nothing visible is given as 0 and -1, so that a loop from First to Last does not run at all.
    First = 0;
    Last = -1;
    const int count = int(FFrames.size());
    const int height = viewport()->height();
    if (count == 0 || height <= 0)
        return;
    const int columns = std::max(FGrid.Columns, 1);
    const int top = verticalScrollBar()->value();
    // Row r covers Margin + r * FrameHeight up to 180 px further down.
    const int firstRow = std::max(0, (top - Margin - TFraOpenFile::Height) / FrameHeight
                                         + (top >= Margin + TFraOpenFile::Height ? 1 : 0));
    const int bottom = top + height;
    // The bottom edge itself is no longer visible, hence the 1 taken off: at Margin + FrameHeight
    // the last row is still 0, one pixel further it is 1.
    const int lastRow = bottom <= Margin ? -1 : (bottom - Margin - 1) / FrameHeight;
    First = firstRow * columns;
    // The end of the last row, cut to the tiles that exist: row 1 with 3 columns ends at index 5,
    // or at 4 when there are only five tiles.
    Last = std::min(count - 1, (lastRow + 1) * columns - 1);
    if (Last < First) {
        First = 0;
        Last = -1;
    }
}

void TOpenFileView::publishVisible()
{
    int first = 0, last = -1;
    VisibleRange(first, last);
    BitmapCreator().SetVisibleRange(first, last);
}

QRect TOpenFileView::FrameRect(const TFraOpenFile* Frame) const
{
    // Tiles are placed in content coordinates; the viewport shows them moved up by the scroll
    // position.
    return Frame->Geometry().translated(0, -verticalScrollBar()->value());
}

TFraOpenFile* TOpenFileView::FrameAt(const QPoint& ViewportPos) const
{
    const QPoint content = ViewportPos + QPoint(0, verticalScrollBar()->value());
    const int columns = std::max(FGrid.Columns, 1);
    const int row = (content.y() - Margin) / FrameHeight;
    // Integer division rounds towards zero, so a point in the top margin would count as row 0
    // without this test.
    if (content.y() < Margin || row < 0)
        return nullptr;
    for (int column = 0; column < columns; ++column) {
        const int index = row * columns + column;
        if (index >= int(FFrames.size()))
            break;
        // The tile's own rectangle decides, so the gaps between columns and rows belong to no
        // tile.
        if (FFrames[size_t(index)]->Geometry().contains(content))
            return FFrames[size_t(index)].get();
    }
    return nullptr;
}

void TOpenFileView::SetFramesEnabled(bool Value)
{
    // Kept in the view as well, because AddFrame hands it to tiles made later and hoverAt stops
    // while it is off.
    FFramesEnabled = Value;
    for (const auto& frame : FFrames)
        frame->SetEnabled(Value);
}

void TOpenFileView::ShowNoFiles(const QString& Text)
{
    FTxtNoFiles->setText(Text);
    // The label is hidden only when there are tiles and no text.
    FTxtNoFiles->setVisible(!Text.isEmpty() || FFrames.empty());
    viewport()->update();
}

void TOpenFileView::SetBackground(const QColor& Value)
{
    FBackground = Value;
    viewport()->update();
}

void TOpenFileView::WheelScroll(int Delta)
{
    const int notches = FWheel.Add(Delta);
    if (notches == 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    // A positive turn scrolls towards the top, and the scroll bar keeps the value within its
    // range.
    bar->setValue(bar->value() - notches * bar->singleStep());
}

void TOpenFileView::PreviewMade(TImageFileInfo* FileInfo, int Tile)
{
    // The number may be out of date by now, as RemoveFrame renumbers the tiles.
    Q_UNUSED(Tile);
    // Looked up by address only: an info that left the view is never dereferenced here.
    if (TFraOpenFile* frame = FByInfo.value(FileInfo))
        viewport()->update(FrameRect(frame));
}

void TOpenFileView::paintEvent(QPaintEvent* Event)
{
    Q_UNUSED(Event);
    QPainter canvas(viewport());
    // An empty view is white behind its text; with tiles the run's colour shows.
    canvas.fillRect(viewport()->rect(), FFrames.empty() ? QColor(Qt::white) : FBackground);
    int first = 0, last = -1;
    VisibleRange(first, last);
    canvas.translate(0, -verticalScrollBar()->value());
    for (int i = first; i <= last; ++i)
        FFrames[size_t(i)]->Paint(canvas);
}

void TOpenFileView::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    ArrangeFrames();
}

void TOpenFileView::scrollContentsBy(int Dx, int Dy)
{
    Q_UNUSED(Dx);
    Q_UNUSED(Dy);
    viewport()->update();
    publishVisible();
    // The tiles move under a resting mouse without a mouse event, so the hover is worked out anew.
    hoverAt(viewport()->mapFromGlobal(QCursor::pos()));
}

void TOpenFileView::hoverAt(const QPoint& ViewportPos)
{
    // Disabled tiles freeze the hover: the tile highlighted last stays so until they are enabled
    // again and the mouse is looked at anew.
    if (!FFramesEnabled)
        return;
    TFraOpenFile* frame = viewport()->rect().contains(ViewportPos) ? FrameAt(ViewportPos) : nullptr;
    if (frame == FHover)
        return;
    if (FHover) {
        // The old tile leaves before the new one enters. Its OnShowInfos(nullptr) would otherwise
        // wipe out the details the new tile has just reported.
        FHover->MouseLeave();
        viewport()->update(FrameRect(FHover));
    }
    FHover = frame;
    if (FHover) {
        FHover->MouseEnter();
        viewport()->update(FrameRect(FHover));
    }
}

void TOpenFileView::mouseMoveEvent(QMouseEvent* Event)
{
    hoverAt(Event->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(Event);
}

void TOpenFileView::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(Event);
        return;
    }
    // A press can arrive without a move before it, and Click ignores a tile that is not
    // highlighted.
    hoverAt(Event->position().toPoint());
    if (TFraOpenFile* frame = FrameAt(Event->position().toPoint()); frame && frame->Enabled())
        frame->Click(Event->position().toPoint() - FrameRect(frame).topLeft());
    Event->accept();
}

void TOpenFileView::leaveEvent(QEvent* Event)
{
    // A point outside the viewport matches no tile, which ends the hover.
    hoverAt(QPoint(-1, -1));
    QAbstractScrollArea::leaveEvent(Event);
}

void TOpenFileView::contextMenuEvent(QContextMenuEvent* Event)
{
    // Moves the highlight to the tile the menu is for before the handler is called.
    hoverAt(Event->pos());
    TFraOpenFile* frame = FrameAt(Event->pos());
    if (!frame || !OnFrameContextMenu)
        return;
    OnFrameContextMenu(frame, Event->globalPos());
    Event->accept();
}

void TOpenFileView::wheelEvent(QWheelEvent* Event)
{
    WheelScroll(Event->angleDelta().y());
    // Accepted even when the view cannot scroll further, so the turn does not go on to the parent.
    Event->accept();
}

bool TOpenFileView::viewportEvent(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(Event);
        TFraOpenFile* frame = FrameAt(help->pos());
        // OverRemoveButton also requires the highlight and a removable tile, so the hint appears
        // only where the cross is painted.
        if (frame && frame->OverRemoveButton(help->pos() - FrameRect(frame).topLeft())) {
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("Datei aus Auswahl entfernen.\r\n(Löscht nicht die Datei!)"), viewport(),
                               FrameRect(frame));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    // The base class hands the other events on to the handlers above, such as paintEvent and
    // mouseMoveEvent, so they must reach it.
    return QAbstractScrollArea::viewportEvent(Event);
}
