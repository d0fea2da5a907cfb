// Pictures of the object overview drawn in code: field kinds and page areas, the layer buttons and commands.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

class TCustomImageList;

// Index 0 is the selection mark, a field kind's 16-pixel image index its kind, 30 .. 35 the page areas.
QImage OverviewPicture(int Index, int Size);
// The same as a 16-pixel pixmap, drawn once per index.
const QPixmap& OverviewPixmap(int Index);
// The pixmap as an icon, one per index for every node that shows it.
const QIcon& OverviewIcon(int Index);

// The layer buttons' states in one list: 142 printable, 143 not printed, 144 visible, 145 hidden.
enum : int { ImgDruckbar = 142, ImgNichtDruckbar = 143, ImgSichtbar = 144, ImgUnsichtbar = 145 };
TCustomImageList* LayerStateImages();

// The eight layer commands of the overview, in button order.
enum TLayerCommand : int { lcNew, lcEdit, lcDup, lcUp, lcDown, lcDel, lcTop, lcBottom, lcCount };
TCustomImageList* LayerCommandImages();

// The open/close arrow of a layer frame: up while open, down while closed.
QImage ArrowPicture(bool Up, int Size);
