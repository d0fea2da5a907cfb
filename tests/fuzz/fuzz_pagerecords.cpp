// Fuzz target of the page records: any bytes read as a card page (its grid and guide lines in front of the page
// values at file version 37, the page values alone at 27), as a grid or as guide lines end in the record or
// EReadError; what reads writes back stably, and the grid and the guide lines draw and hit-test without harm.
#include "document/docstate.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/previewbasis.h"
#include "drawing/mygraphics.h"
#include "fields/card/layoutkarte.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "tests/common/filer_support.h"
#include "tests/fuzz/fuzz_application.h"
#include "tests/common/null_preview.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// A fresh card for every record, so that every input starts from the same page.
struct FuzzCard {
    explicit FuzzCard(TPreviewBasis* Preview) : karte(Preview) { karte.SetDefault(kaA4_A5_KlappHoch); }
    TLayoutSeite& page() { return *static_cast<TLayoutSeite*>(karte.GetSeite(0)); }
    TLayoutKarte karte;
};

// Reads with Read; False for a read error.
bool readFrom(const QByteArray& Bytes, const std::function<void(TReader&)>& Read)
{
    try {
        fwktest::readFrom(Bytes, Read);
    } catch (const EReadError&) {
        return false;
    }
    return true;
}

void draw(TGitter& Gitter, TFuehrungslinien& Linien, TPreviewBasis& Preview, const TLayoutBereich* Bereich)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TMyGraphics graphics(&image, false, true);
    graphics.ScaleTransform(0.05f, 0.05f);
    Gitter.Sichtbar = true;
    Gitter.DrawGitter(graphics, Preview, Bereich);
    Linien.DrawLines(graphics, 100, Bereich, false);
    Linien.IsHitLinie(500, 500);
}

// Written, read back into a fresh object and written again: the same bytes.
template <typename T>
void roundTrip(T& Read, const std::function<std::unique_ptr<T>()>& Fresh)
{
    const QByteArray first = fwktest::written([&](TWriter& w) { Read.Write(w); });
    std::unique_ptr<T> back = Fresh();
    if (!readFrom(first, [&](TReader& r) { back->Read(r); }))
        std::abort();
    if (fwktest::written([&](TWriter& w) { back->Write(w); }) != first)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();
    static TNullPreview* preview = [] {
        InstallFeldSchatten();
        // Zoomed out, so that the grid's window spans a good part of the page.
        return new TNullPreview(QTransform::fromScale(0.05, 0.05));
    }();

    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const int mode = data[0] & 3;
    const int version = mode == 1 ? 27 : 37;
    TFileVersionGuard guard(19, version);
    switch (mode) {
    case 0:
    case 1: {
        FuzzCard card(preview);
        TLayoutSeite& page = card.page();
        if (!readFrom(bytes, [&](TReader& r) { page._Read(r); }))
            return 0;
        TFileVersionGuard current(19, 37);
        const QByteArray first = fwktest::written([&](TWriter& w) { page._Write(w); });
        FuzzCard back(preview);
        TLayoutSeite& again = back.page();
        if (!readFrom(first, [&](TReader& r) { again._Read(r); }))
            std::abort();
        if (fwktest::written([&](TWriter& w) { again._Write(w); }) != first)
            std::abort();
        draw(*again.Gitter(), *again.FLinien(), *preview, again.GetBereiche(0));
        break;
    }
    case 2: {
        TGitter gitter(false);
        if (!readFrom(bytes, [&](TReader& r) { gitter.Read(r); }))
            return 0;
        roundTrip<TGitter>(gitter, [] { return std::make_unique<TGitter>(false); });
        TFuehrungslinien linien(preview);
        draw(gitter, linien, *preview, nullptr);
        break;
    }
    default: {
        TFuehrungslinien linien(preview);
        if (!readFrom(bytes, [&](TReader& r) { linien.Read(r); }))
            return 0;
        roundTrip<TFuehrungslinien>(linien, [&] { return std::make_unique<TFuehrungslinien>(preview); });
        TGitter gitter(false);
        FuzzCard card(preview);
        draw(gitter, linien, *preview, card.page().GetBereiche(0));
        break;
    }
    }
    return 0;
}
