// A scroll area's frame drawn again above its viewport and scroll bars at fractional device pixel ratios.
#include "widgets/frameedges.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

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
        const qreal ratio = painter.deviceTransform().m11();
        if (ratio == std::floor(ratio))
            return;
        QStyleOptionFrame option;
        TFrameOption::Fill(FArea, &option);
        // Only the frame band (and one pixel inside, where the rounding lands) in case a style fills the panel.
        const int inset = FArea->frameWidth() + 1;
        painter.setClipRegion(QRegion(rect()) - QRegion(rect().adjusted(inset, inset, -inset, -inset)));
        FArea->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, FArea);
    }

private:
    QAbstractScrollArea* FArea;
};

} // namespace

void KeepFrameEdgesWhole(QAbstractScrollArea* Area)
{
    if (Area && !Area->findChild<QWidget*>(QStringLiteral("FrameEdges"), Qt::FindDirectChildrenOnly))
        new TFrameEdges(Area);
}
