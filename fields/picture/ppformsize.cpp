// The passe-partout size rule: inner rectangles and the rule's record.
#include "fields/picture/ppformsize.h"

#include "document/fieldbase/fieldmath.h"
#include "foundation/errors.h"
#include "foundation/filer.h"

#include <cmath>

// A null source leaves the values as they are, so constructing from null gives the default rule.
void TPPFormSize::Assign(const TPPFormSize* Source)
{
    if (Source)
        *this = *Source;
}

TGPRectF TPPFormSize::GetInnerRect(const TGPRectF& O) const
{
    switch (SizeType) {
    case fstRelativ: {
        // Scales about the centre: 200 by 100 at the origin with 0.9 gives 180 by 90 at (10, 5).
        const float w = O.Width * Relative, h = O.Height * Relative;
        return TGPRectF(O.X + (O.Width - w) / 2, O.Y + (O.Height - h) / 2, w, h);
    }
    case fstRelAbstand:
        // Margins are fractions of the outer size: 0.1 on each side of 200 by 100 gives 160 by 80
        // at (20, 10).
        return TGPRectF(O.X + RelMarginLeft * O.Width, O.Y + RelMarginTop * O.Height,
                        O.Width * (1 - RelMarginLeft - RelMarginRight),
                        O.Height * (1 - RelMarginTop - RelMarginBottom));
    case fstAbsAbstand:
        // Margins are fixed lengths: 50 on each side of 300 by 200 gives 200 by 100 at (50, 50).
        return TGPRectF(O.X + AbsMarginLeft, O.Y + AbsMarginTop, O.Width - AbsMarginLeft - AbsMarginRight,
                        O.Height - AbsMarginTop - AbsMarginBottom);
    }
    return O;
}

void TPPFormSize::Read(TReader& Reader)
{
    const int32_t type = Reader.ReadInteger();
    // Checked before the cast, so a stored number without a matching rule never reaches SizeType.
    if (type < fstRelativ || type > fstAbsAbstand)
        throw EReadError(errmsg::InvalidPropertyValue());
    SizeType = TPPFormSizeType(type);
    for (float* value : {&Relative, &RelMarginLeft, &RelMarginTop, &RelMarginRight, &RelMarginBottom, &AbsMarginLeft,
                         &AbsMarginTop, &AbsMarginRight, &AbsMarginBottom}) {
        const double v = Reader.ReadFloat();
        // Sizes from a file: a value that is no number would make every rectangle unusable.
        if (!std::isfinite(v))
            throw EReadError(errmsg::InvalidPropertyValue());
        *value = float(v);
    }
}

void TPPFormSize::Write(TWriter& Writer) const
{
    // All nine values are written whichever rule is active. The record keeps one layout, and the
    // settings of the inactive rules survive; the order must match Read.
    Writer.WriteInteger(int32_t(SizeType));
    for (float value : {Relative, RelMarginLeft, RelMarginTop, RelMarginRight, RelMarginBottom, AbsMarginLeft,
                        AbsMarginTop, AbsMarginRight, AbsMarginBottom})
        WriteFiniteSingle(Writer, value);
}
