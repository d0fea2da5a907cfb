// The preview picture at the head of a layout file, read for the open dialog's tiles and its enlarged view.
#pragma once

#include <QImage>
#include <QString>

class TImageFileInfo;

// The stored preview picture; a null image when the file is no layout, is too old to have one, has none or cannot
// be read. Touches nothing but the file, so it may run on the preview thread.
QImage ReadLayoutPreviewImage(const QString& FileName);
// The tile of a layout file: its preview fitted and centred into 150 × 150, or the state "no image".
void CreateLayoutThumbnail(TImageFileInfo& Info);
