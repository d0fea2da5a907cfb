// The open dialog's tiles: the per-file tile object and the one painted view (SBDateien) that shows them.
#pragma once

#include "widgets/wheelnotches.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TFraOpenFile;
class TImageFileInfo;

using TNotifyFileInfo = std::function<void(TImageFileInfo* FileInfo)>;
using TNotifyFrame = std::function<void(TFraOpenFile* Frame)>;

// One file's tile: 160 × 180 with the picture at (5, 5), the name below it, the remove button at the top right and
// the favourite mark at the top left; painted by the view, no widget of its own (a thousand tiles stay cheap).
class TFraOpenFile : public QObject {
public:
    static constexpr int Width = 160;
    static constexpr int Height = 180;
    static constexpr QRect PictureRect{5, 5, 150, 150};
    static constexpr QRect LabelRect{5, 160, 150, 18};
    static constexpr QRect RemoveRect{Width - 18 - 2, 2, 18, 18};
    static constexpr QRect FavoritRect{2, 2, 18, 18};
    static constexpr int Rounding = 20;

    explicit TFraOpenFile(int Index) : FIndex(Index) {}
    ~TFraOpenFile() override;
    TFraOpenFile(const TFraOpenFile&) = delete;
    TFraOpenFile& operator=(const TFraOpenFile&) = delete;

    // Binds the tile to the file (and the file to the tile), with the label colour and the remove permission.
    void SetFileInfo(TImageFileInfo* Value, const QColor& TextColor, bool CanDelete);
    TImageFileInfo* FileInfo() const { return FFileInfo; }
    QColor TextColor() const { return FTextColor; }
    bool CanDelete() const { return FCanDelete; }
    int Index() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }
    // Place in the view's content, in pixels.
    QPoint Pos() const { return FPos; }
    void SetPos(const QPoint& Value) { FPos = Value; }
    QRect Geometry() const { return QRect(FPos, QSize(Width, Height)); }
    bool Highlighted() const { return FHighlighted; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }

    // The mouse came onto the tile: highlight, buttons, info panel.
    void MouseEnter();
    // The mouse left it (only while enabled): the highlight goes.
    void MouseLeave();
    // Ends the highlight, enabled or not.
    void Unhighlight();
    // A left click at Local (tile coordinates): the remove button or the file, only while highlighted.
    void Click(const QPoint& Local);
    // The remove button is shown and under Local.
    bool OverRemoveButton(const QPoint& Local) const;

    // Paints the tile at its place; the background is the view's.
    void Paint(QPainter& Canvas) const;

    TNotifyFileInfo OnClickFrame;
    TNotifyFrame OnClickRemove;
    TNotifyFileInfo OnShowInfos;

private:
    TImageFileInfo* FFileInfo = nullptr;
    QColor FTextColor = Qt::white;
    bool FCanDelete = false;
    bool FHighlighted = false;
    bool FEnabled = true;
    int FIndex;
    QPoint FPos;
};

// The scroll box of the tiles: paints only the tiles in view, tells the preview worker which those are after every
// fill, scroll and resize, and repaints a tile when its preview arrives.
class TOpenFileView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int FrameWidth = 168; // tile pitch
    static constexpr int FrameHeight = 188;
    static constexpr int Margin = 8;
    static constexpr int WheelStep = 94;

    explicit TOpenFileView(QWidget* Parent = nullptr);
    ~TOpenFileView() override;

    // Columns and the extra gap between them for a client width.
    struct TGrid {
        int Columns = 0;
        int Gap = 0;
    };
    static TGrid CalcColumns(int ClientWidth);
    // The place of tile Index in a grid.
    static QPoint TilePos(const TGrid& Grid, int Index);

    // Replaces the tiles (the old ones go first). Updating: resizes do not re-place them meanwhile.
    void ClearFrames();
    TFraOpenFile* AddFrame(TImageFileInfo* Info, const QColor& TextColor, bool CanDelete);
    // Removes one tile; the tiles are re-placed.
    void RemoveFrame(TFraOpenFile* Frame);
    int FrameCount() const { return int(FFrames.size()); }
    TFraOpenFile* Frame(int Idx) const { return FFrames.at(size_t(Idx)).get(); }
    TFraOpenFile* FrameAt(const QPoint& ViewportPos) const;
    // The rectangle of a tile in the viewport.
    QRect FrameRect(const TFraOpenFile* Frame) const;

    // Recomputes the columns and re-places the tiles, unless the tiles are being rebuilt.
    void ArrangeFrames();
    TGrid Grid() const { return FGrid; }
    void SetUpdating(bool Value) { FSBUpdating = Value; }
    // Tiles keep their highlight while disabled (the popup menu is open).
    void SetFramesEnabled(bool Value);
    // The index range of the tiles in view (Last < First: none).
    void VisibleRange(int& First, int& Last) const;
    // The empty-view text; an empty text hides it and shows the tiles' colour again.
    void ShowNoFiles(const QString& Text);
    QLabel* TxtNoFiles() const { return FTxtNoFiles; }
    void SetBackground(const QColor& Value);
    // Scrolls by one increment per whole notch of a wheel delta, against its sign; a touchpad's fractions add up.
    void WheelScroll(int Delta);

    // A right click on a tile (global position for the menu).
    std::function<void(TFraOpenFile* Frame, const QPoint& GlobalPos)> OnFrameContextMenu;

public slots:
    void PreviewMade(TImageFileInfo* FileInfo, int Tile);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;

private:
    void updateScrollRange();
    void publishVisible();
    void hoverAt(const QPoint& ViewportPos);

    std::vector<std::unique_ptr<TFraOpenFile>> FFrames;
    QHash<const TImageFileInfo*, TFraOpenFile*> FByInfo;
    TGrid FGrid;
    TFraOpenFile* FHover = nullptr;
    bool FSBUpdating = false;
    bool FFramesEnabled = true;
    QColor FBackground = Qt::gray;
    QLabel* FTxtNoFiles;
    TWheelNotches FWheel;
};
