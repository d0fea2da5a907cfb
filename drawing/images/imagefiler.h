// Pictures, point arrays and colour arrays as filer values in layout and preview streams.
#pragma once

#include "drawing/gphelpers.h"
#include "drawing/images/imagecodecs.h"
#include "platform/wintypes.h"

#include <QPointF>

#include <optional>
#include <vector>

class TReader;
class TWriter;

using TQPointFArray = std::vector<QPointF>;

// Kind 0 writes nothing; otherwise the picture encoded in that kind as one Binary value.
void WriteGPBitmapAs(TWriter& writer, const QImage& bitmap, TImageKind kind, int quality);
// Kind 0 means the picture's own kind (nothing when it has none); JPEG at quality 100.
void WriteGPBitmap(TWriter& writer, const TDecodedImage& bitmap, TImageKind kind);
// A Binary value holding a picture; any other value gives nothing and is not consumed.
// Bytes that are no picture raise EImageError.
std::optional<TDecodedImage> ReadGPBitmap(TReader& reader);
// As ReadGPBitmap, but the tag byte is consumed whatever it is.
std::optional<TDecodedImage> ReadGPImage(TReader& reader);

void WritePointFArray(TWriter& writer, const TQPointFArray& points);
TQPointFArray ReadPointFArray(TReader& reader);
void WriteGPColors(TWriter& writer, const TGPColors& colors);
TGPColors ReadGPColors(TReader& reader);
