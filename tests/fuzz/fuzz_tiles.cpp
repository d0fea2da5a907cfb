// Fuzz target of the tile, shape and passe-partout records: the first byte picks the record, any bytes end in
// a record or EReadError; what reads writes back stably and paints without harm or hang.
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillkinds.h"
#include "fills/passepartout/passepartoutinfo.h"
#include "fills/passepartout/shapeinfo.h"
#include "fills/tiles/patterntiles.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "tests/common/filer_support.h"
#include "tests/fuzz/fuzz_application.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// False when the bytes are no record: the reader said so with EReadError.
bool readsAsRecord(const QByteArray& data, const std::function<void(TReader&)>& read)
{
    try {
        fwktest::readFrom(data, read);
    } catch (const EReadError&) {
        return false;
    }
    return true;
}

// Reads a record, writes it, reads that and writes again: the two writes must agree.
template <typename T>
std::unique_ptr<T> readStably(const QByteArray& bytes, const std::function<std::unique_ptr<T>(TReader&)>& make)
{
    std::unique_ptr<T> object;
    if (!readsAsRecord(bytes, [&](TReader& r) { object = make(r); }))
        return nullptr;
    const QByteArray first = fwktest::written(*object);
    std::unique_ptr<T> back;
    readsAsRecord(first, [&](TReader& r) { back = make(r); });
    if (!back || fwktest::written(*back) != first)
        std::abort();
    return object;
}

// Paints with the record's own fills and with one fill kind across all elements.
class PlainFill : public TFillBasic {
public:
    PlainFill() : TFillBasic(ftBlending) {}
    using TFillBasic::Fill;
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool) override
    {
        TGPSolidBrush brush(0xFF336699);
        Graphics->FillRectangle(&brush, FillRect);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TFileVersionGuard current(19, 37);
    QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TMyGraphics graphics(&image, false, true);
    const TGPRectF area(0, 0, 48, 32);

    switch (data[0] % 3) {
    case 0:
        if (auto tile = readStably<TPatternTileBasic>(bytes, [](TReader& r) { return TPatternTileBasic::Load(r); })) {
            tile->Draw(&graphics, area);
            PlainFill fill;
            tile->Draw(&graphics, area, &fill);
        }
        break;
    case 1:
        if (auto shape = readStably<TShapeInfo>(bytes, [](TReader& r) { return std::make_unique<TShapeInfo>(r); })) {
            shape->Draw(&graphics, area, false);
            shape->BeginDrawing();
            shape->Draw(&graphics, area, 0.5f, 180);
            shape->EndDrawing();
        }
        break;
    default:
        if (auto info = readStably<TPassepartoutInfo>(
                bytes, [](TReader& r) { return std::make_unique<TPassepartoutInfo>(r); })) {
            if (const TGPGraphicsPath* path = info->GetFormPath(area))
                graphics.FillPath(SharedSolidBrush(), path);
        }
        break;
    }
    return 0;
}
