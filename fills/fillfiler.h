// Unsigned 32-bit values (colours, picture hashes) in the filer's 64-bit integer form.
#pragma once

#include <cstdint>

class TReader;
class TWriter;

// Widened without sign, so values from 0x80000000 on take the 8-byte integer kind.
void WriteUnsigned(TWriter& Writer, uint32_t Value);
// Any integer kind; the low 32 bits count.
uint32_t ReadUnsigned(TReader& Reader);
