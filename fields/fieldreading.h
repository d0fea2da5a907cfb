// Reading field records: enumerations stored as ordinals, checked against their members.
#pragma once

#include "document/fieldbase/fieldmath.h"
#include "foundation/errors.h"
#include "foundation/filer.h"

// An ordinal outside 0..Last comes from a damaged file and ends the read.
template <typename E>
E ReadOrdinal(TReader& Reader, int Last)
{
    const int32_t v = Reader.ReadInteger();
    if (v < 0 || v > Last)
        throw EReadError(errmsg::InvalidPropertyValue());
    return E(v);
}
