// The ident hash of picture bytes.
#include "fills/textures/picturehash.h"

// Kept apart from the drawing headers: foundation/basics.h and the GDI+ types both declare a
// MakePointF, so one unit cannot include both.
#include "foundation/basics.h"

uint32_t PictureHash(const QByteArray& Bytes)
{
    return uint32_t(StreamWordSum(Bytes));
}
