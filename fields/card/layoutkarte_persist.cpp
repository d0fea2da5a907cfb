// The card layout in layout files: card kind, layout values or the old card form, the mail-merge section, and
// the preview picture at the head of the file.
#include "fields/card/layoutkarte.h"

#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fields/card/fwkbereich.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

namespace {

// The preview is a thumbnail; a front beyond this many pixels a side (over 2 m) is a damaged layout.
constexpr double MaxPreviewSide = 10000;

} // namespace

void TLayoutKarte::ReadValues(TReader& Reader)
{
    const int32_t art = Reader.ReadInteger();
    if (art < 0 || art > KartenArtCount)
        throw EReadError(errmsg::InvalidPropertyValue());
    const auto kartenArt = TKartenArt(art);
    SetDefault(kartenArt);
    if (FileProgVersion >= 13) {
        FontInfo()->Read(Reader);
        TLayoutBasis::ReadValues(Reader);
        // Once more, so that the geometry follows the bleed just read.
        SetDefault(kartenArt);
    } else {
        readOldCard(Reader);
    }
    GetSeriendruckInfo().Read(Reader);
    // The stored bleed counts here whatever the bleed switches say.
    if (AktBlattFormat() == ssUnknown)
        SetAktBlattFormat(BleedSheetSize(kartenArt));
}

void TLayoutKarte::readOldCard(TReader& Reader)
{
    if (FileProgVersion >= 8) {
        AussenS()->Fuellung()->ReadV12(Reader);
        InnenS()->Fuellung()->ReadV12(Reader);
    }
    // The old layout values: an area record that nothing uses any more.
    CreateBereich()->_ReadV12(Reader);
    if (FSeitenAnz > 1) {
        AussenS()->GetBereiche(0)->_Read(Reader);
        InnenS()->GetBereiche(0)->_Read(Reader);
        InnenS()->GetBereiche(1)->_Read(Reader);
        AussenS()->GetBereiche(1)->_Read(Reader);
    } else {
        AussenS()->_ReadV12(Reader);
    }
}

void TLayoutKarte::WriteValues(TWriter& Writer)
{
    Writer.WriteInteger(int32_t(FKartenArt));
    FontInfo()->Write(Writer);
    TLayoutBasis::WriteValues(Writer);
    GetSeriendruckInfo().Write(Writer);
}

void TLayoutKarte::WritePreview(TWriter& Writer, const TPaintProc& PaintProc) const
{
    const TFWKBereich* front = GetBereich(stSeite1);
    const double w = front ? std::nearbyint(double(front->Breite()) / 2) : 0;
    const double h = front ? std::nearbyint(double(front->Hoehe()) / 2) : 0;
    if (!(w >= 1 && h >= 1 && w <= MaxPreviewSide && h <= MaxPreviewSide)) {
        Writer.WriteBoolean(false);
        return;
    }
    QImage image(int(w), int(h), QImage::Format_RGB16);
    image.fill(Qt::white);
    {
        TMyGraphics graphics(&image, false, false);
        // Half the screen scale: one pixel covers 0.2 mm.
        graphics.SetPageScale(graphics.Faktor() / 2);
        graphics.SetFaktor(graphics.Faktor() / 2);
        graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        if (PaintProc)
            PaintProc(graphics);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Writer.WriteBoolean(true);
    Writer.WriteBinary(png);
}
