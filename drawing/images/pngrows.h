// A PNG read a row at a time, so that a picture of any size is shown without ever being held whole.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QSize>

#include <functional>
#include <vector>

// The size from the picture's header; an invalid size for bytes that are no PNG.
QSize PngPixelSize(const QByteArray& Bytes);

// How the rows of a PNG come: a grey or palette picture of at most eight bits a pixel as its packed indices, the
// first pixel in the highest bits of a byte, into Colours; any other as premultiplied ARGB32 pixels.
struct TPngRowForm {
    QSize Size;
    int IndexBits = 0;         // 1, 2, 4 or 8 for indices; 0 for ARGB32 pixels
    std::vector<QRgb> Colours; // premultiplied, one per index
};

// Hands Row every row of the picture, top first, after Start has its size and form (a Start that answers false ends
// the reading there, as does a Row that answers false). False for bytes that are no PNG, a damaged or cut short one,
// one larger than MaxImagePixels and an interlaced one (whose rows come in seven passes).
bool ReadPngRows(const QByteArray& Bytes, const std::function<bool(const TPngRowForm&)>& Start,
                 const std::function<bool(int Y, const uchar* Row)>& Row);
