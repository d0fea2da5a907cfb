// A persistent holder of one picture, stored as the bytes of its own kind under "Data".
#pragma once

#include "drawing/images/imagecodecs.h"

#include <optional>

class TMyPicture {
public:
    // Holds a copy of the picture (or nothing); the same picture again changes nothing.
    void SetImage(const TDecodedImage* value);
    const TDecodedImage* Image() const { return FImage ? &*FImage : nullptr; }
    void Clear();
    std::optional<TDecodedImage> CloneImage() const { return FImage; }
    bool Empty() const { return !FImage; }
    // Another holder's picture (a copy); nullptr empties this one.
    void Assign(const TMyPicture* source);
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }

    // The "Data" property: stored only while a picture is held.
    bool HasData() const { return !Empty(); }
    // Empties the holder first; bytes that are no picture raise EImageError.
    void ReadData(const QByteArray& bytes);
    QByteArray WriteData() const;

private:
    std::optional<TDecodedImage> FImage;
    int32_t FHeight = 0;
    int32_t FWidth = 0;
};
