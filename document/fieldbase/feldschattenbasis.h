// The shadow every field carries: the field base holds, copies, stores and paints it; the field library makes it.
#pragma once

#include <functional>
#include <memory>

class TGPGraphicsPath;
class TMyGraphics;
class TReader;
class TWriter;

class TFeldSchattenBasis {
public:
    virtual ~TFeldSchattenBasis() = default;

    // The kind of shadow; 0 is none.
    virtual int Art() const = 0;
    virtual void Assign(const TFeldSchattenBasis& Source) = 0;
    // The shadow record inside the field's base record.
    virtual void Read(TReader& Reader) = 0;
    virtual void Write(TWriter& Writer) const = 0;
    // Paints the shadow of Path; the origin is at the field centre and Angle is the field angle in degrees.
    virtual void Paint(TMyGraphics& Graphics, const TGPGraphicsPath& Path, float Angle) const = 0;
};

// Makes a shadow with its defaults; the field library installs it once at start (tests install their own).
using TFeldSchattenFactory = std::function<std::unique_ptr<TFeldSchattenBasis>()>;
void SetFeldSchattenFactory(TFeldSchattenFactory Factory);
// A new shadow from the installed factory; a program that installed none cannot make fields (std::logic_error).
std::unique_ptr<TFeldSchattenBasis> CreateFeldSchatten();
