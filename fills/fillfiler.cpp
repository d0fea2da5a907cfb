// Unsigned 32-bit values through the filer's 64-bit integer form.
#include "fills/fillfiler.h"

#include "foundation/filer.h"

void WriteUnsigned(TWriter& Writer, uint32_t Value)
{
    Writer.WriteInteger(int64_t(Value));
}

uint32_t ReadUnsigned(TReader& Reader)
{
    return uint32_t(uint64_t(Reader.ReadInt64()) & 0xFFFFFFFFu);
}
