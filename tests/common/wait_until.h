// Waiting checks that fail the running gtest test: QtTest's QTRY_ macros report to QtTest's own log and merely return
// from the test body, so a condition that never comes passes the test.
#pragma once

#include <QTest>
#include <gtest/gtest.h>

// Processes events until the condition holds or the time is up, then asserts it.
#define FWK_ASSERT_EVENTUALLY(condition, timeoutMs)                                                                    \
    do {                                                                                                               \
        [[maybe_unused]] const bool fwkWaited = QTest::qWaitFor([&] { return bool(condition); }, timeoutMs);           \
        ASSERT_TRUE(condition) << "still false after " << (timeoutMs) << " ms";                                        \
    } while (false)

// Processes events until actual == expected or the time is up, then asserts the equality.
#define FWK_ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                                          \
    do {                                                                                                               \
        [[maybe_unused]] const bool fwkWaited = QTest::qWaitFor([&] { return (actual) == (expected); }, timeoutMs);    \
        ASSERT_EQ(actual, expected) << "after waiting " << (timeoutMs) << " ms";                                       \
    } while (false)
