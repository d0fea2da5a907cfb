// A card layout on a small layout window, with the printer sheet and draft view put back after each test.
#pragma once

#include "document/previewbasis.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "foundation/zentral.h"
#include "printing/sheetsize.h"

#include <QImage>
#include <QPageLayout>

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

// A4 portrait with borders of the given width (tenths of a millimetre) on every side.
inline QPageLayout SheetWithBorders(int Border)
{
    const double mm = Border / 10.0;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(mm, mm, mm, mm),
                       QPageLayout::Millimeter);
}

struct CardTest : ::testing::Test {
    CardPreview preview;
    TLayoutKarte karte{&preview};

    void SetUp() override { PrinterSheet().SetPageLayout(SheetWithBorders(0)); }
    void TearDown() override
    {
        ViewSwitches.Entwurf = false;
        PrinterSheet().SetPageLayout(SheetWithBorders(0));
    }
    // Bleed of 50 a side, switched on and added as asked.
    void bleed(bool On, bool Added)
    {
        karte.SetAnschnitt(50, 50, 50, 50);
        karte.SetAnschnitte(On);
        karte.SetAddAnschnitte(Added);
    }
};

} // namespace cardtest
