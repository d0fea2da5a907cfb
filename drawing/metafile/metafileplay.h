// The record loops of the metafile player, the bitmaps their records carry and their colours.
#pragma once

#include "drawing/metafile/metafile.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QImage>

class TMetafileCanvas;

// Plays the records from Offset to the end record; malformed records are counted and skipped.
void PlayWmfRecords(const QByteArray& bytes, qsizetype offset, TMetafileCanvas& canvas, TMetafileStats& stats);
void PlayEmfRecords(const QByteArray& bytes, qsizetype offset, TMetafileCanvas& canvas, TMetafileStats& stats);

// A device-independent bitmap from its info header (with colour table) and its pixels; a null
// picture when they do not make one.
QImage DecodeDib(const QByteArray& info, const QByteArray& bits);
// The same from one block holding both (as WMF records carry them).
QImage DecodeDib(const QByteArray& packed);

// A colour of a record (0x00BBGGRR), opaque.
TARGB MetafileColor(uint32_t colorRef);
// The overall tone of a pattern brush's bitmap: pattern brushes are painted in it.
TARGB AverageColour(const QImage& image);
