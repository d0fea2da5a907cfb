// A scroll area's frame drawn again above its viewport and scroll bars at fractional device pixel ratios.
#include "widgets/frameedges.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <optional>

namespace {

// QFrame fills its style option in a protected member; the frame is drawn as QFrame draws it.
struct TFrameOption : QFrame {
    static void Fill(const QFrame* frame, QStyleOptionFrame* option)
    {
        (frame->*(&TFrameOption::initStyleOption))(option);
    }
};

class TFrameEdges : public QWidget {
public:
    explicit TFrameEdges(QAbstractScrollArea* area) : QWidget(area), FArea(area)
    {
        setObjectName(QStringLiteral("FrameEdges"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(area->rect());
        area->installEventFilter(this);
        for (QObject* child : area->children())
            if (child != this && child->isWidgetType())
                child->installEventFilter(this);
        show();
        raise();
    }

protected:
    struct TEdgeColours {
        QColor Left, Top, Right, Bottom;
    };

    // The colours the style gives the frame's outer edges, read off a small frame drawn at whole pixels; drawn again
    // only when the style, the palette or the frame's state (focus, enabled) has changed since, not at every paint.
    TEdgeColours edgeColours()
    {
        constexpr int Side = 16;
        QStyleOptionFrame option;
        TFrameOption::Fill(FArea, &option);
        option.rect = QRect(0, 0, Side, Side);
        const TColourKey key{FArea->style(), FArea->palette().cacheKey(), int(option.state)};
        if (FColours && key == FColourKey)
            return *FColours;
        QImage probe(Side, Side, QImage::Format_ARGB32_Premultiplied);
        probe.fill(FArea->palette().color(FArea->backgroundRole()));
        {
            QPainter painter(&probe);
            FArea->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, FArea);
        }
        FColours = TEdgeColours{probe.pixelColor(0, Side / 2), probe.pixelColor(Side / 2, 0),
                                probe.pixelColor(Side - 1, Side / 2), probe.pixelColor(Side / 2, Side - 1)};
        FColourKey = key;
        return *FColours;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FArea) {
            switch (event->type()) {
            case QEvent::Resize: setGeometry(FArea->rect()); break;
            // Children the area gets later (corner widgets, its own scroll bars) must not cover the edges again;
            // the area raises its scroll bars when it lays them out, which they are told.
            case QEvent::ChildAdded:
                if (QObject* child = static_cast<QChildEvent*>(event)->child(); child != this && child->isWidgetType())
                    child->installEventFilter(this);
                break;
            case QEvent::ChildPolished: raise(); break;
            default: break;
            }
        } else if (event->type() == QEvent::ZOrderChange && watched->parent() == FArea) {
            raise();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The painter's scale, not the screen's: a picture of the area may be made at another ratio.
        const QTransform toDevice = painter.deviceTransform();
        const qreal ratio = toDevice.m11();
        if (ratio == std::floor(ratio) || FArea->frameWidth() == 0)
            return;
        // The style's frame scaled to a fraction of a device pixel lands half on one column and half on the next,
        // faint, or under the viewport; each edge is drawn once more as one whole device pixel in the style's
        // colour, on the outermost column (row) that lies wholly inside the area.
        const QRectF area = toDevice.mapRect(QRectF(rect()));
        const int left = int(std::ceil(area.left() - 0.01)), top = int(std::ceil(area.top() - 0.01));
        const int right = int(std::floor(area.right() + 0.01)) - 1, bottom = int(std::floor(area.bottom() + 0.01)) - 1;
        if (right <= left || bottom <= top)
            return;
        const TEdgeColours colours = edgeColours();
        painter.setWorldTransform(toDevice.inverted());
        painter.fillRect(QRect(left, top, right - left + 1, 1), colours.Top);
        painter.fillRect(QRect(left, bottom, right - left + 1, 1), colours.Bottom);
        painter.fillRect(QRect(left, top, 1, bottom - top + 1), colours.Left);
        painter.fillRect(QRect(right, top, 1, bottom - top + 1), colours.Right);
    }

private:
    struct TColourKey {
        const QStyle* Style = nullptr;
        qint64 Palette = 0;
        int State = 0;
        bool operator==(const TColourKey&) const = default;
    };

    QAbstractScrollArea* FArea;
    std::optional<TEdgeColours> FColours;
    TColourKey FColourKey;
};

} // namespace

void KeepFrameEdgesWhole(QAbstractScrollArea* Area)
{
    if (Area && !Area->findChild<QWidget*>(QStringLiteral("FrameEdges"), Qt::FindDirectChildrenOnly))
        new TFrameEdges(Area);
}
