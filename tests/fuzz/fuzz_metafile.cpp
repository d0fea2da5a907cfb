// Fuzz target: metafiles played into a small picture, and the picture pool's stored list.
#include "drawing/images/membilder.h"
#include "drawing/metafile/metafile.h"
#include "drawing/mygraphics.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "tests/fuzz/fuzz_application.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();

    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        TMyGraphics graphics(&image, true, true);
        DrawMetafile(&graphics, bytes, TGPRectF(0, 0, 48, 48), data[0] & 2, QStringLiteral("fuzz"));
        graphics.endPainting();
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            TReader reader(&buffer);
            TMemBilder pool;
            pool.Read(reader);
            MemBilder().GetBild(reader);
        } catch (const Exception&) {
            // a clear error is the expected answer to bad input
        }
    }
    return 0;
}
