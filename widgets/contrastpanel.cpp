// A sample panel whose font colour stays readable on its background.
#include "widgets/contrastpanel.h"

#include "foundation/fonthelpers.h"

#include <QPalette>
#include <QWidget>

void SetContrastPanelColor(QWidget* Panel)
{
    if (!Panel)
        return;
    QPalette palette = Panel->palette();
    const TARGB font = palette.color(QPalette::WindowText).rgba();
    palette.setColor(QPalette::Window, QColor::fromRgba(ContrastColorARGB(font)));
    Panel->setAutoFillBackground(true);
    Panel->setPalette(palette);
}
