#pragma once

// QTest's checks report to QTest's own log, which a GoogleTest run never reads: a wait that
// timed out returned quietly and the test passed. Every test file gets this header first
// (forced by the build), so the two waits the tests use fail the GoogleTest test instead.
#include <QTest>
#include <gtest/gtest.h>

#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                      \
    do {                                                                                                             \
        (void)QTest::qWaitFor([&] { return bool(expr); }, (timeout));                                                      \
        ASSERT_TRUE(expr) << "still false after " << (timeout) << " ms";                                              \
    } while (false)

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                           \
    do {                                                                                                             \
        (void)QTest::qWaitFor([&] { return (expr) == (expected); }, (timeout));                                            \
        ASSERT_EQ(expr, expected) << "still different after " << (timeout) << " ms";                                  \
    } while (false)

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 5000)
