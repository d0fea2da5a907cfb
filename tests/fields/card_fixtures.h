// A card layout on a small layout window, with the paint mode and the current document put back after each test.
#pragma once

#include "document/docstate.h"
#include "document/previewbasis.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "tests/platform/fake_printer.h"

#include <QImage>

#include <gtest/gtest.h>

namespace cardtest {

// The layout window: a white frame at zoom 100.
class CardPreview : public TPreviewBasis {
public:
    CardPreview() : FFrame(400, 300, QImage::Format_ARGB32_Premultiplied) { FFrame.fill(Qt::white); }
    int Zoom() const override { return 100; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override { return QTransform(); }
    void Invalidate(const TRect&) override {}
    void InvalidateAll() override {}

private:
    QImage FFrame;
};

struct CardTest : ::testing::Test {
    // An A4 printer without borders, first made and last gone.
    fakeprinter::TProgramPrinter printer;
    CardPreview preview;
    TLayoutKarte karte{&preview};
    // The paint mode and the program-wide document the tests change come back before the card goes.
    const TPaintModeGuard paintMode;
    const TCurrentDocumentGuard document;

    // Bleed of 50 a side, switched on and added as asked.
    void bleed(bool On, bool Added)
    {
        karte.SetAnschnitt(50, 50, 50, 50);
        karte.SetAnschnitte(On);
        karte.SetAddAnschnitte(Added);
    }
};

} // namespace cardtest
