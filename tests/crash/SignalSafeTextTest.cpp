/*
 * Tests the fixed-size text buffer of the crash code: calendar arithmetic, number formatting and
 * the cut at its capacity.
 */
#include "platform/crash/SignalSafeText.h"

#include <gtest/gtest.h>

#include <string>

namespace ws {
namespace {

TEST(SignalSafeText, FormatsUtcTimesAcrossLeapDaysAndCenturies) {
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    // 951782400 and 951868800 lie one day of 86400 seconds apart, so 2000 has its leap day. The
    // year 2100 has none; a wrong one would turn its first of March into February 29.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},          {-1, "1969-12-31T23:59:59Z"},
        {951782400, "2000-02-29T00:00:00Z"},  {951868800, "2000-03-01T00:00:00Z"},
        {1709251199, "2024-02-29T23:59:59Z"}, {4107542400, "2100-03-01T00:00:00Z"},
        {1798000000, "2026-12-23T04:26:40Z"},
    };
    for (const Case& c : cases) {
        SignalSafeText text;
        text.AppendUtcTime(c.seconds);
        EXPECT_EQ(std::string(text.Data()), c.expected) << c.seconds;
    }
}

TEST(SignalSafeText, PadsDecimalsAndWritesNegativeNumbers) {
    SignalSafeText text;
    text.AppendDecimal(42, 5);
    text.Append(" ");
    text.AppendDecimal(0);
    text.Append(" ");
    // The lowest 64-bit value is written as a subtraction because its digits alone do not fit a
    // signed literal.
    text.AppendSignedDecimal(-9223372036854775807LL - 1);
    text.Append(" ");
    text.AppendDecimal(18446744073709551615ULL);
    EXPECT_EQ(std::string(text.Data()), "00042 0 -9223372036854775808 18446744073709551615");
}

TEST(SignalSafeText, CutsOffTextThatDoesNotFitAndKeepsItTerminated) {
    SignalSafeText text;
    const std::string longText(SignalSafeText::Capacity + 10, 'x');
    text.Append(longText.c_str());
    EXPECT_TRUE(text.Truncated());
    // One place of the capacity is taken by the terminator.
    EXPECT_EQ(text.Length(), SignalSafeText::Capacity - 1);
    EXPECT_EQ(std::string(text.Data()).size(), text.Length());

    text.Clear();
    EXPECT_FALSE(text.Truncated());
    EXPECT_EQ(text.Length(), 0u);
}

} // namespace
} // namespace ws
