// Fuzz target of the fill descriptor: any bytes read as a descriptor at file versions 2, 12, 28 and 37 (or as a
// pattern element fill) end in a descriptor or EReadError; what reads writes back stably and paints without harm.
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/patterns/patternfill.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "tests/common/filer_support.h"
#include "tests/fuzz/fuzz_application.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// Drives one descriptor through three drawing routes: a plain rectangle, an ellipse path and the
// paint box. No pixel is checked, so only a crash, a hang or an escaping exception counts. The
// inner block destroys the graphics object before the QPainter opens, because Qt lets only one
// painter at a time work on an image.
void paint(TFillInfo& info)
{
    QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics graphics(&image, false, true);
        info.Fill(&graphics, TGPRectF(2, 2, 44, 28), false);
        TGPGraphicsPath path;
        path.AddEllipse(TGPRectF(0, 0, 48, 32));
        info.FillPath(&graphics, TGPRectF(0, 0, 48, 32), &path, 4, laOuter);
    }
    QPainter painter(&image);
    TFillInfo::FillPaintBox(&info, &painter, TRect{0, 0, 48, 32});
}

// Only the first read may fail with EReadError. The second read takes bytes this program has just
// written and stands outside the try, so an error there leaves the target and is reported as a
// finding.
void fuzzElementFill(const QByteArray& bytes)
{
    TFileVersionGuard guard(19, 37);
    std::unique_ptr<TPatternFill> fill;
    try {
        fwktest::readFrom(bytes, [&](TReader& r) { fill = std::make_unique<TPatternFill>(r); });
    } catch (const EReadError&) {
        return;
    }
    const QByteArray first = fwktest::written(*fill);
    std::unique_ptr<TPatternFill> back;
    fwktest::readFrom(first, [&](TReader& r) { back = std::make_unique<TPatternFill>(r); });
    // Compares the two written forms, not the input, since different input bytes may read as the
    // same fill.
    if (fwktest::written(*back) != first)
        std::abort();
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    {
        TMyGraphics graphics(&image, true, true);
        for (int i = 0; i < 3; ++i)
            fill->Fill(&graphics, TGPRectF(float(i) * 12, 0, 10, 10), i == 1, nullptr);
        fill->NextLineIdx(-1);
        fill->CurrentColor();
    }
    QPainter painter(&image);
    fill->DrawInfoBox(&painter, TRect{0, 0, 40, 20});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();

    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // The top bit selects the element fill. Otherwise bits 0 and 1 pick the version and the bits
    // above them, modulo 3, the place: 0x0A gives index 2, version 28, and place 2.
    if (data[0] & 0x80) {
        fuzzElementFill(bytes);
        return 0;
    }
    const int versions[] = {2, 12, 28, 37};
    const int version = versions[data[0] & 3];
    const TFillReadType place = TFillReadType((data[0] >> 2) % 3);
    TFillInfo info(false, place);
    try {
        // Lives only inside the try, so the old version numbers no longer cover the writing below.
        // Versions 28 and 37 both take the Read branch.
        TFileVersionGuard guard(version < 3 ? 2 : 19, version);
        fwktest::readFrom(bytes, [&](TReader& r) {
            if (version < 3)
                info.ReadV2(r);
            else if (version < 13)
                info.ReadV12(r);
            else
                info.Read(r);
        });
    } catch (const EReadError&) {
        return 0;
    }

    // Written at the current version, read back and written again: the same bytes.
    TFileVersionGuard current(19, 37);
    const QByteArray first = fwktest::written(info);
    // Needs the same place as the first descriptor, so that a difference in bytes can come only
    // from writing and reading.
    TFillInfo back(false, place);
    fwktest::readFrom(first, [&](TReader& r) { back.Read(r); });
    if (fwktest::written(back) != first)
        std::abort();
    paint(info);
    return 0;
}
