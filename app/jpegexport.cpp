// The card picture and the sheet picture: painted through the program's graphics at their resolutions, encoded as
// JPEG at quality 100.
#include "app/jpegexport.h"

#include "app/printrun.h"

#include "document/layout/layoutbereich.h"
#include "drawing/images/imageloading.h"
#include "drawing/mygraphics.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpinplace.h"
#include "widgets/frmstatus.h"

#include <QString>

#include <cmath>

namespace {

int dotsPerMeter(double Dpi)
{
    return int(std::lround(Dpi / 0.0254));
}

// A graphics on Bitmap where one layout unit is Scale pixels.
void setLayoutScale(TMyGraphics& Graphics, double PixelsPerUnit)
{
    // Page unit millimetre at the screen's resolution: Faktor is one pixel.
    const float scale = float(Graphics.Faktor() * PixelsPerUnit);
    Graphics.SetPageScale(scale);
    Graphics.SetFaktor(scale);
    Graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
}

} // namespace

QImage PaintKartenBild(const TLayoutKarte& Karte, const std::function<void(TMyGraphics&)>& PaintPreview)
{
    const TFWKBereich* front = Karte.GetBereich(stSeite1);
    const int w = front ? int(std::nearbyint(double(front->Breite()) / 4)) : 0;
    const int h = front ? int(std::nearbyint(double(front->Hoehe()) / 4)) : 0;
    if (w < 1 || h < 1)
        return {};
    QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::white);
    {
        TMyGraphics graphics(&bitmap, false, false);
        setLayoutScale(graphics, 0.25);
        if (PaintPreview)
            PaintInPlace(graphics, [&] { PaintPreview(graphics); });
    }
    return bitmap.convertToFormat(QImage::Format_RGB16);
}

void PaintSeiteToBitmap(QImage& Bitmap, TKartenSeite& Seite, float OffsetX, float OffsetY, bool Clear)
{
    if (Clear)
        Bitmap.fill(Qt::white);
    TMyGraphics graphics(&Bitmap, false, false);
    // Layout units are tenths of a millimetre.
    setLayoutScale(graphics, Bitmap.dotsPerMeterX() / 10000.0);
    // The page where the print puts it on the sheet: the outside page of a sheet folded in four lies below or
    // beside the inside page, the centred DIN Lang card in the middle.
    const TGPPointF lage = Seite.LageImLayout();
    graphics.TranslateTransform(lage.X - OffsetX, lage.Y - OffsetY);
    // A page is thousands of small fills; see PaintInPlace.
    // Every panel of the page, in the order the print paints them: a field reaching over the fold lies under the
    // next panel on paper too.
    const auto* karte = dynamic_cast<const TLayoutKarte*>(Seite.Layout());
    PaintInPlace(graphics, [&] {
        Seite.PaintHintergrund(graphics);
        if (!karte)
            return;
        // The inside panels follow in the back job's order.
        QList<TSeitenTyp> folge = AussenFolge(karte->KartenArt());
        for (const TSeitenTyp typ : {stSeite2, stSeite3})
            if (!folge.contains(typ))
                folge.append(typ);
        // A kind without a panel of its own shows another panel's area in its place: each area once.
        QList<const TFWKBereich*> painted;
        for (const TSeitenTyp typ : std::as_const(folge))
            if (TFWKBereich* bereich = karte->GetBereich(typ);
                bereich && bereich->Seite() == &Seite && !painted.contains(bereich)) {
                painted.append(bereich);
                PaintBereich(graphics, *bereich, false);
            }
    });
}

QImage PaintBlattBild(TLayoutKarte& Karte, TKartenSeite& Seite)
{
    const TGPRectF sheet = Karte.GetBlattRect();
    const int w = int(std::nearbyint(double(sheet.Width) / 254 * BlattJpegDpi));
    const int h = int(std::nearbyint(double(sheet.Height) / 254 * BlattJpegDpi));
    if (w < 1 || h < 1)
        return {};
    QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
    bitmap.setDotsPerMeterX(dotsPerMeter(BlattJpegDpi));
    bitmap.setDotsPerMeterY(dotsPerMeter(BlattJpegDpi));
    PaintSeiteToBitmap(bitmap, Seite, sheet.X, sheet.Y, true);
    return bitmap.convertToFormat(QImage::Format_RGB16);
}

void ExportSeiteJpeg(TLayoutKarte& Karte, TKartenSeite& Seite, const QString& FileName)
{
    TFrmStatus& status = FrmStatus();
    struct THide {
        TFrmStatus& S;
        bool Shown;
        ~THide()
        {
            if (Shown)
                S.Hide(true);
        }
    } hide{status, StatusPanel && StatusPanel->window()->isVisible()};
    if (hide.Shown) {
        status.ShowStatus(QStringLiteral("Exportieren \"") + KartenArtName(Karte.KartenArt()) + QStringLiteral("\"..."),
                          true);
        status.OneStep();
    }
    const QImage bitmap = PaintBlattBild(Karte, Seite);
    SaveBitmapAsJpeg(FileName, bitmap, 100);
}

void ExportBlattJpeg(TLayoutKarte& Karte, const QString& FileName)
{
    const TPaintModeGuard output(true);
    if (TKartenSeite* aussen = Karte.AussenS())
        ExportSeiteJpeg(Karte, *aussen, FileName);
}
