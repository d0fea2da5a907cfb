// The card and its printed sheet as JPEG pictures: painting them into bitmaps and writing the files.
#pragma once

#include <QImage>

#include <functional>

class QString;
class TKartenSeite;
class TLayoutKarte;
class TMyGraphics;

// Pixels per inch of the sheet picture.
constexpr int BlattJpegDpi = 150;

// The card's front at 2.5 pixels per millimetre (a quarter pixel per layout unit) on white, painted by
// PaintPreview; 5-6-5 colours as the file gets them.
QImage PaintKartenBild(const TLayoutKarte& Karte, const std::function<void(TMyGraphics&)>& PaintPreview);

// A page's background and its card panels, in the order the print paints them, into a bitmap whose top left is the sheet point (OffsetX, OffsetY); at the
// bitmap's resolution when it has one, else at 150 dpi. Clear: white first.
void PaintSeiteToBitmap(QImage& Bitmap, TKartenSeite& Seite, float OffsetX, float OffsetY, bool Clear);
// The sheet of the card with one page painted, at 150 dpi, 5-6-5 colours.
QImage PaintBlattBild(TLayoutKarte& Karte, TKartenSeite& Seite);
// The sheet picture of a page written to FileName at quality 100, the status window telling of it.
void ExportSeiteJpeg(TLayoutKarte& Karte, TKartenSeite& Seite, const QString& FileName);
// The outside page's sheet picture, the program in output mode meanwhile.
void ExportBlattJpeg(TLayoutKarte& Karte, const QString& FileName);
