// The ident hash of picture bytes.
#pragma once

#include <QByteArray>

#include <cstdint>

// Word sum of picture bytes: the wrapping sum of their complete 32-bit little-endian words.
uint32_t PictureHash(const QByteArray& Bytes);
