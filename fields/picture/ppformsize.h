// The size rule of a passe-partout's cut-out and picture: a scale, relative margins or fixed margins.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#include <cstdint>

class TReader;
class TWriter;

enum TPPFormSizeType : uint8_t { fstRelativ, fstRelAbstand, fstAbsAbstand };

class TPPFormSize {
public:
    TPPFormSize() = default;
    explicit TPPFormSize(const TPPFormSize* Source) { Assign(Source); }

    void Assign(const TPPFormSize* Source);
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    // The inner rectangle the rule derives from an outer one.
    TGPRectF GetInnerRect(const TGPRectF& Outer) const;

    TPPFormSizeType SizeType = fstRelativ;
    float Relative = 0.9f;
    float RelMarginLeft = 0.1f;
    float RelMarginTop = 0.1f;
    float RelMarginRight = 0.1f;
    float RelMarginBottom = 0.1f;
    float AbsMarginLeft = 50;
    float AbsMarginTop = 50;
    float AbsMarginRight = 50;
    float AbsMarginBottom = 50;
};
