// MD5 digests (through nettle) for picture keys and password keys.
#pragma once

#include <QByteArray>
#include <QString>

// The 16 digest bytes of the data.
QByteArray Md5Digest(const QByteArray& data);
QByteArray Md5Digest(const char* data, qsizetype length);
// 32 lower-case hexadecimal digits, high nibble first.
QString Md5Hex(const QByteArray& digest);
