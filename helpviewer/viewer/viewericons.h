// The viewer's own pictures: tool-bar icons and the annotation paper clip, drawn rather than shipped.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

namespace helpviewer {

enum TViewerIcon { viHide, viShow, viTocPrev, viTocNext, viBack, viForward, viStop, viRefresh, viHome, viFontSize,
                   viPrint, viOptions, viJump };

QIcon ViewerIcon(TViewerIcon icon);
// The paper clip of annotated topics as PNG bytes, served as "image:NotePin.png" when the help file has none.
const QByteArray& NotePinPng();

} // namespace helpviewer
