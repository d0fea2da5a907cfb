// The paint box's painting: its owner draws, nothing else.
#include "widgets/paintbox.h"

#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}
