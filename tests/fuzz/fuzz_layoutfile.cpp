// Fuzz target of layout files: any bytes read as a whole layout end in a layout or a failure with its reason;
// what reads is written, read back and written again to the same bytes. Each input gets a layout of its own over
// the program's field list, so a finding reproduces alone.
#include "tests/fuzz/program_layout.h"

#include "foundation/filer.h"
#include "tests/fuzz/fuzz_application.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray written(TLayoutFile& Datei)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Datei.WriteLayout(out);
    return out.data();
}

bool readFrom(TLayoutFile& Datei, QByteArray Data)
{
    QBuffer in(&Data);
    in.open(QIODevice::ReadOnly);
    return Datei.ReadLayout(in, false).Ok();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();
    TProgramLayoutFixture layout;

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!readFrom(layout.datei, bytes))
        return 0;
    const QByteArray first = written(layout.datei);
    if (!readFrom(layout.datei, first) || written(layout.datei) != first)
        std::abort();
    return 0;
}
