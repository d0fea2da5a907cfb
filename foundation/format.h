// Printf-like formatting with typed arguments, as message texts and format labels use it.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

// One argument of Format: an integer, a floating value, a text or a pointer.
class TVarRec {
public:
    enum TKind { vkInteger, vkFloat, vkString, vkPointer };

    TVarRec(int value) : FKind(vkInteger), FInteger(value), FIs64(false) {}
    TVarRec(unsigned value) : FKind(vkInteger), FInteger(value), FIs64(false) {}
    TVarRec(long value) : FKind(vkInteger), FInteger(value), FIs64(true) {}
    TVarRec(long long value) : FKind(vkInteger), FInteger(value), FIs64(true) {}
    TVarRec(double value) : FKind(vkFloat), FFloat(value) {}
    TVarRec(float value) : FKind(vkFloat), FFloat(value) {}
    TVarRec(const QString& value) : FKind(vkString), FString(value) {}
    TVarRec(const char* value) : FKind(vkString), FString(QString::fromUtf8(value)) {}
    TVarRec(QChar value) : FKind(vkString), FString(value) {}
    TVarRec(const void* value) : FKind(vkPointer), FPointer(value) {}
    // A truth value fits no format; forbidding it keeps pointers and integers from sliding into it.
    TVarRec(bool) = delete;

    TKind Kind() const { return FKind; }
    int64_t Integer() const { return FInteger; }
    // Integers of 32 bits show negative values as 32-bit patterns in %u and %x.
    bool Is64() const { return FIs64; }
    double Float() const { return FFloat; }
    const QString& String() const { return FString; }
    const void* Pointer() const { return FPointer; }

private:
    TKind FKind;
    int64_t FInteger = 0;
    bool FIs64 = false;
    double FFloat = 0;
    QString FString;
    const void* FPointer = nullptr;
};

using TConstArray = std::vector<TVarRec>;

// Formats like the class library's Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d, u, x (integers), e, f, g, n, m (floating values, German separators), s (texts) and p (pointers); "*" takes
// width, precision or index from an integer argument; "%%" is a percent sign.
// A type that does not match its argument, or an unknown type, raises EConvertError "Format '…' ungültig oder
// nicht kompatibel mit Argument"; a missing argument raises EConvertError "Kein Argument für Format '…'".
QString Format(const QString& FormatText, const TConstArray& Args);
// Every argument a text, for callers that only have texts.
QString FormatStrings(const QString& FormatText, const QStringList& Args);
