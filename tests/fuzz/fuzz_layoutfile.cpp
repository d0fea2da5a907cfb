// Fuzz target of layout files: any bytes read as a whole layout end in a layout or a failure with its reason;
// what reads is written, read back and written again to the same bytes.
#include "document/docstate.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "document/previewbasis.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/felder.h"
#include "fields/layoutfile/layoutfile.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/filer.h"
#include "tests/fuzz/fuzz_application.h"
#include "tests/fuzz/fuzz_preview.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <cstdlib>

namespace {

class FuzzPanel : public TLayoutFileSection {
public:
    void Read(TReader& Reader) override { FValue = Reader.ReadInteger(); }
    void Write(TWriter& Writer) override { Writer.WriteInteger(FValue); }

private:
    int32_t FValue = 0;
};

struct FuzzLayout {
    FuzzPreview preview;
    TLayoutKarte karte{&preview};
    TFelder felder{&preview};
    FuzzPanel panel;
    TLayoutFile datei{karte, felder};

    FuzzLayout()
    {
        InstallFeldSchatten();
        Layout = &karte;
        Felder = &felder;
        SetPanelGroupsSection(&panel);
    }
};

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
    static FuzzLayout* layout = new FuzzLayout;

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!readFrom(layout->datei, bytes))
        return 0;
    const QByteArray first = written(layout->datei);
    if (!readFrom(layout->datei, first) || written(layout->datei) != first)
        std::abort();
    return 0;
}
