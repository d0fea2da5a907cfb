// Bob Jenkins' lookup3 hash (hashlittle), the program's hash of file names and table rows.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal);

// The hash of a text over its UTF-16 little-endian bytes (two per character, no terminator), initial value 0,
// read as a signed integer.
int32_t HashText(const QString& Text);
// The same over UTF-16 code units.
int32_t HashUtf16(const char16_t* Data, size_t Count);
