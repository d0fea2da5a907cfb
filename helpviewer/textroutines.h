// The viewer's own text and file routines: case-insensitive searches, fields, numbers, file comparison.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace helpviewer {

// Upper case of one character by the ANSI rules the viewer's searches use: only characters up to 255 change.
QChar AnsiUpperChar(QChar c);
QString AnsiUpperText(const QString& text);

// All positions are 1-based; 0 means "not found".
int PosText(const QString& subStr, const QString& str, int from);
int PosTextBack(const QString& subStr, const QString& str, int from);
int TextBetween(const QString& text, const QString& startTag, const QString& endTag, int from, QString& result);
QString ReplaceBetween(const QString& text, const QString& startTag, const QString& endTag, bool withTags, int from,
                       const QString& newText);
QString TextAfterKey(const QString& text, const QString& key, const QStringList& terminators);
QString GetDelimitedField(const QString& text, QChar delimiter, int index);
QString TextBeforeAnyOf(const QString& text, const QString& chars);
QString TextAfterAnyOf(const QString& text, const QString& chars);
QString FirstLineEllipsis(const QString& text);
int FirstNumberDef(const QString& text, int defaultValue);
int TextToIntFrom(const QString& text, int from, int defaultValue);
QChar NextChar(const QString& text, int& index);
bool SameTextStart(const QString& a, const QString& b, int count);
QString AnsiTextFromPChar(const char* bytes);

// A decimal integer with optional sign and leading blanks; false for anything else or a value beyond 32 bits.
bool TryStrToInt(const QString& text, int& value);

QString TempFileName(const QString& suffix);
bool SameFileContent(const QString& fileA, const QString& fileB);
QString CopyFileToFolder(const QString& fileName, const QString& folder);

} // namespace helpviewer

namespace helpviewer {

// Case-insensitive comparison by the user's locale, as the sorted name lists of the help file use it.
int AnsiCompareText(const QString& a, const QString& b);
// Comparison without regard to ASCII letter case only (names of topics, windows and targets).
int CompareTextAscii(const QString& a, const QString& b);

} // namespace helpviewer
