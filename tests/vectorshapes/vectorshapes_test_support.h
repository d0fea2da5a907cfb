// Helpers of the outline model tests: stream round trips, hand-written filer values, point checks.
#pragma once

#include "foundation/filer.h"
#include "platform/gdiplus/gdiplus.h"

#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace shapetest {

template <typename T>
QByteArray bytesOf(const T& object)
{
    return fwktest::written(object);
}

// Runs read on a reader over data; with all set, every byte must have been used.
template <typename Read>
void readFrom(QByteArray data, Read read, bool all = true)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    read(reader);
    if (all) {
        EXPECT_EQ(reader.Position(), data.size());
    }
}

// Filer values written out by hand (tag byte, then the payload), to build golden records.
// Integers of one byte: tag 2.
inline std::string i8(int v)
{
    char text[8];
    std::snprintf(text, sizeof text, "02%02X ", unsigned(uint8_t(v)));
    return text;
}
inline const std::string False = "08 ";
inline const std::string True = "09 ";
// 80-bit extended floats, tag 5: eight bytes of significand with its integer bit, then the
// little-endian sign and exponent (bias 16383).
inline const std::string F0 = "05 00000000000000000000 ";
inline const std::string F025 = "05 0000000000000080FD3F ";
inline const std::string F05 = "05 0000000000000080FE3F ";
inline const std::string F075 = "05 00000000000000C0FE3F ";
inline const std::string F1 = "05 0000000000000080FF3F ";
inline const std::string F20 = "05 00000000000000A00340 ";

inline QByteArray hexBytes(const std::string& text)
{
    return fwktest::hex(text.c_str());
}

inline TGPPointF P(float x, float y)
{
    return TGPPointF(x, y);
}

inline ::testing::AssertionResult near(const TGPPointF& a, const TGPPointF& b, float tolerance = 1e-4f)
{
    if (std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.X << ", " << a.Y << ") is not (" << b.X << ", " << b.Y << ")";
}

inline ::testing::AssertionResult near(const TGPRectF& a, const TGPRectF& b, float tolerance = 1e-4f)
{
    if (std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance && std::abs(a.Width - b.Width) <= tolerance
        && std::abs(a.Height - b.Height) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.X << ", " << a.Y << ", " << a.Width << ", " << a.Height
                                         << ") is not (" << b.X << ", " << b.Y << ", " << b.Width << ", " << b.Height
                                         << ")";
}

inline double distance(const TGPPointF& a, const TGPPointF& b)
{
    return std::hypot(double(a.X) - b.X, double(a.Y) - b.Y);
}

} // namespace shapetest
