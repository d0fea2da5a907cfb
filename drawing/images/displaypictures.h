// Pictures decoded at about the size they are shown, on threads of their own, shared by every holder of the same
// picture: a window shows what is ready and a placeholder for the rest instead of waiting for full-size decodes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QThreadPool;

// One decoded form of a picture: its content key, the crop (empty: the whole picture) and the scale it is decoded
// at, Eighths / (8 Shrink) of the full size (8 and 1: full size).
struct TDisplayPictureKey {
    QString Hash;
    QSize FullSize;
    QRect Crop;
    int Eighths = 8;
    int Shrink = 1;

    QString Text() const;
};

// The eighths of the full size (1 to 8) that still give at least DevicePerPixel device pixels per picture pixel.
int DisplayEighths(double DevicePerPixel, QSize FullSize);
// Beyond an eighth: the power of two that an eighth of the size may still be halved by (1: none), so that a picture
// shown far smaller than an eighth of it is decoded to about the pixels shown.
int DisplayShrink(double DevicePerPixel, QSize FullSize);

// Decodes the picture at the key's size and crops it (a large PNG a row at a time, keeping only what is shown); parts of the crop outside the picture stay transparent. A null
// image when the bytes are no picture.
QImage DecodeDisplayPicture(const QByteArray& Bytes, const TDisplayPictureKey& Key);

// The form of the key: decoded on the calling thread, or, while a TDeferDisplayPictures is alive on it, handed to
// the decoding threads with a null image back and Pending set; the ready handler runs once it has arrived.
// Failed is set for bytes that are no picture (the caller then takes its own way). Bytes is asked only for a decode.
QImage DisplayPicture(const std::function<QByteArray()>& Bytes, const TDisplayPictureKey& Key, bool& Pending,
                      bool& Failed);

// While alive, DisplayPicture on this thread does not wait for decoding (the main window's paint sets it).
class TDeferDisplayPictures {
public:
    TDeferDisplayPictures();
    ~TDeferDisplayPictures();
    TDeferDisplayPictures(const TDeferDisplayPictures&) = delete;
    TDeferDisplayPictures& operator=(const TDeferDisplayPictures&) = delete;

private:
    bool FWas;
};
bool DisplayPicturesDeferred();

// Runs on the GUI thread after pictures arrived (several arrivals may share one call); empty: nothing runs.
void SetDisplayPicturesReadyHandler(std::function<void()> Handler);
// Decodes still queued or running.
int DisplayPicturesPending();
// The threads the deferred decodes run on.
QThreadPool& DisplayPicturePool();
// Drops every decoded form kept (the layout is closed).
void ClearDisplayPictures();
