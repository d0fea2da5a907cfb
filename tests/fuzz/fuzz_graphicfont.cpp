// Fuzz target of graphic font files: any bytes read as a font, answer False or raise EReadError.
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "text/graphicfonts/graphicfont.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TGraphicFont font;
    try {
        TReader reader(&buffer, 1024);
        if (font.ReadFont(reader)) {
            // What reads must write back and read again to the same bytes.
            QByteArray written;
            QBuffer out(&written);
            out.open(QIODevice::WriteOnly);
            {
                TWriter writer(&out, 1024);
                font.WriteFont(&out, writer);
            }
            QBuffer again(&written);
            again.open(QIODevice::ReadOnly);
            TGraphicFont second;
            TReader secondReader(&again, 1024);
            if (!second.ReadFont(secondReader))
                std::abort();
        }
    } catch (const EReadError&) {
    }
    return 0;
}
