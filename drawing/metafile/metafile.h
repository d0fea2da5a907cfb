// Metafile player: WMF (placeable and plain) and EMF pictures drawn through the graphics layer.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

class TGPGraphics;
class TMyGraphics;

enum TMetafileKind { mfkNone, mfkWmfPlaceable, mfkWmf, mfkEmf };

// What the last playback met: records drawn or obeyed, records it does not know (skipped), records
// whose lengths or counts do not fit their bytes (skipped), and EMF+ comments (skipped: dual files
// play their GDI part).
struct TMetafileStats {
    int Played = 0;
    int Unknown = 0;
    int Malformed = 0;
    int EmfPlusComments = 0;
    // The record list ended before its end record (cut short or a record length past the end).
    bool Truncated = false;
};

class TMetafile {
public:
    // Reads the header only; a picture that is not a metafile, or whose header does not hold, is
    // not valid. Never throws.
    explicit TMetafile(QByteArray bytes);

    static TMetafileKind Detect(const QByteArray& bytes);

    bool IsValid() const { return FKind != mfkNone && FBounds.width() > 0 && FBounds.height() > 0; }
    TMetafileKind Kind() const { return FKind; }
    // The picture's frame: WMF in its logical units, EMF in hundredths of a millimetre.
    const QRectF& Bounds() const { return FBounds; }

    // Draws the frame into Dest (world units of the graphics); the graphics state is kept.
    void Play(TGPGraphics* graphics, const TGPRectF& dest);
    const TMetafileStats& Stats() const { return FStats; }

private:
    void ReadWmfHeader();
    void ReadEmfHeader();

    QByteArray FBytes;
    TMetafileKind FKind = mfkNone;
    QRectF FBounds;
    // EMF: reference device size in pixels and in millimetres, to take device units to the frame.
    QSizeF FDevicePixels;
    QSizeF FDeviceMillimetres;
    int FHandles = 0;
    int FUnitsPerInch = 0; // placeable WMF: logical units per inch
    qsizetype FFirstRecord = 0;
    TMetafileStats FStats;
};

// The length of the metafile that starts with these bytes, from its header (WMF: the size in
// words, behind a placeable header; EMF: the header's byte count); 0 when they start none.
qint64 MetafileLengthFromHeader(const QByteArray& head);
// The number of bytes MetafileLengthFromHeader needs to see.
constexpr qsizetype MetafileHeaderPeek = 88;

// The rectangle a picture of this frame takes in Rect: the whole of it when stretched, else
// fitted with its proportions and centred.
TGPRectF MetafileOutRect(const QRectF& bounds, const TGPRectF& rect, bool stretch);

// Draws the metafile into Rect (stretched or fitted); when it cannot be played, the placeholder
// with the name. True when the metafile was played.
bool DrawMetafile(TMyGraphics* graphics, const QByteArray& bytes, const TGPRectF& rect, bool stretch,
                  const QString& name);
