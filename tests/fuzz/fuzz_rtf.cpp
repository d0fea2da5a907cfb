// Fuzz target of the RTF reader, layout and drawing: any bytes read, laid out and drawn turned, aligned and as a sample.
#include "drawing/mygraphics.h"
#include "text/richtext/drawrichtext.h"
#include "text/richtext/rtflayout.h"
#include "text/richtext/rtfreader.h"
#include "tests/fuzz/fuzz_application.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();

    if (size == 0)
        return 0;
    // The first byte chooses the turn, the vertical alignment, the width and the way of drawing.
    const uint8_t options = data[0];
    const QByteArray rtf(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    const std::unique_ptr<TRTFDocument> document = ReadRTF(rtf);
    if (!document)
        return 0;

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (options & 0x80) {
        QPainter painter(&image);
        DrawRichText(&painter, QString::fromLatin1(rtf), TRect{2, 2, 2 + (options & 0x3F), 60}, options % 4,
                     (options & 0x40) ? 300 : 0);
        return 0;
    }
    TMyGraphics graphics(&image, false, false);
    graphics.SetPageScale(0.05f);
    const float angles[] = {0, 90, -33, 180};
    const float width = float(1 + (options & 0x0F) * 40);
    DrawRTFText(&graphics, rtf, TGPRectF(0, 0, width, 400), angles[(options >> 4) & 3], (options >> 6) & 1 ? 1 : 2);
    return 0;
}
