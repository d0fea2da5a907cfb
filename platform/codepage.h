// The Windows "ANSI code page" of the original program, fixed to Windows-1252 in both directions.
#pragma once

#include <QByteArray>
#include <QString>

namespace codepage {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined in Windows-1252; like Windows they map to U+0081 etc.
QString fromAnsi(const QByteArray& bytes);
QString fromAnsi(const char* data, qsizetype size);

// Characters without a Windows-1252 byte become '?'.
QByteArray toAnsi(const QString& text);

// True when every character of the text has a Windows-1252 byte.
bool isAnsiRepresentable(const QString& text);

} // namespace codepage
