// The record loops of the metafile player, the bitmaps their records carry and their colours.
#pragma once

#include "drawing/metafile/metafile.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QImage>

class TMetafileCanvas;
struct TMfBrush;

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
// A pattern brush of the bitmap; a monochrome one takes the text and background colours where it is used. A
// bitmap that cannot be read gives a grey brush.
TMfBrush PatternBrush(const QByteArray& packedDib, bool mono);
