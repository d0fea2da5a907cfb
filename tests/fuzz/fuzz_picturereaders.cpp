// Fuzz target: picture decoding, protected pictures, the zip stream's saved form and the pictures section.
#include "drawing/images/imagecache.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/filer.h"
#include "foundation/protectedpicture.h"
#include "foundation/zipstream.h"
#include "tests/fuzz/fuzz_application.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

// Runs one reader and swallows only Exception and types derived from it. Anything else, such as
// std::bad_alloc, passes through and ends the run as a finding.
template <typename F>
void Guarded(F run)
{
    try {
        run();
    } catch (const Exception&) {
        // a clear error is the expected answer to bad input
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();

    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // The low two bits choose the reader. Bit 0x80 does not disturb the remainder, so the last
    // case can use it for the version: 0x03 reads at 40, 0x83 at 35.
    switch (data[0] % 4) {
    case 0: Guarded([&] { DecodeImage(bytes); }); break;
    case 1:
        Guarded([&] {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            TPVXImage picture;
            picture.LoadFromStream(buffer);
        });
        break;
    case 2:
        Guarded([&] {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            TMemoryZipStream stream;
            stream.LoadFromStream(buffer);
            // Reached only when loading did not throw, as both steps share one guard.
            stream.Decompress();
        });
        break;
    default:
        Guarded([&] {
            SetImageMemoryThreshold(64);
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            TReader reader(&buffer);
            TImageCache cache;
            cache.Read(reader, (data[0] & 0x80) ? 35 : 40);
            // Goes on with the same reader, so pictures are fetched from the bytes behind the
            // cache's own data. The loop ends at the first null or at an exception, and each
            // picture is removed before the next is fetched.
            while (TMemoryImage* image = cache.GetBild(reader, (data[0] & 0x80) ? 35 : 40))
                cache.RemoveImage(image);
        });
        break;
    }
    return 0;
}
