// The viewer's own pictures: tool-bar icons, contents-tree icons and the annotation paper clip, drawn rather
// than shipped.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

class QColor;
class QPainter;
class QRectF;

namespace helpviewer {

enum TViewerIcon {
    viHide,
    viShow,
    viTocPrev,
    viTocNext,
    viBack,
    viForward,
    viStop,
    viRefresh,
    viHome,
    viFontSize,
    viPrint,
    viOptions,
    viJump,
    viBrowseStart
};

QIcon ViewerIcon(TViewerIcon icon);
// The contents tree's built-in images, 16 × 16, by index: 0-3 book closed, open, new closed, new open;
// 4-7 the same as folders; 8 page, 9 new page. Another index gives a null icon.
QIcon ContentIcon(int index);
// The help sign of the program's pictures: a bold question mark centred in the box.
void DrawQuestionMark(QPainter& painter, const QRectF& box, int pixelSize, const QColor& colour);
inline constexpr int ContentIconCount = 10;
// The paper clip of annotated topics as PNG bytes, served as "image:NotePin.png" when the help file has none.
const QByteArray& NotePinPng();

} // namespace helpviewer
