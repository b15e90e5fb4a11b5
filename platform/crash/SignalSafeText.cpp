/*
 * Builds a line of text piece by piece in a fixed member array. The other writers all end in the
 * counted Append, which alone checks for room, so a number or a time that does not fit is cut off
 * mid-way like plain text. Numbers are turned into digits in small local arrays, and a time is
 * worked out in integer arithmetic before its fields are appended in order.
 */
#include "platform/crash/SignalSafeText.h"

namespace ws {

void SignalSafeText::Clear() {
    length = 0;
    truncated = false;
    buffer[0] = '\0';
}

void SignalSafeText::Append(const char* text) {
    std::size_t textLength = 0;
    while (text[textLength] != '\0')
        ++textLength;
    Append(text, textLength);
}

void SignalSafeText::Append(const char* text, std::size_t textLength) {
    for (std::size_t i = 0; i < textLength; ++i) {
        // One byte stays free for the terminator, so at most Capacity - 1 = 4607 characters are
        // kept.
        if (length + 1 >= Capacity) {
            truncated = true;
            break;
        }
        buffer[length++] = text[i];
    }
    buffer[length] = '\0';
}

void SignalSafeText::AppendDecimal(std::uint64_t value, int minDigits) {
    char digits[24];
    int count = 0;
    // Runs at least once, so zero gives "0". Digits come out lowest first: 305 is stored as 5, 0,
    // 3 and turned round below. The largest 64-bit value has 20 digits, so 24 places are enough.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 24);
    while (count < minDigits && count < 24)
        digits[count++] = '0';
    char ordered[24];
    for (int i = 0; i < count; ++i)
        ordered[i] = digits[count - 1 - i];
    Append(ordered, static_cast<std::size_t>(count));
}

void SignalSafeText::AppendSignedDecimal(std::int64_t value) {
    if (value < 0) {
        Append("-", 1);
        // Negate in unsigned arithmetic so the smallest value does not overflow.
        AppendDecimal(~static_cast<std::uint64_t>(value) + 1);
        return;
    }
    AppendDecimal(static_cast<std::uint64_t>(value));
}

void SignalSafeText::AppendUtcTime(std::int64_t secondsSinceEpoch) {
    std::int64_t days = secondsSinceEpoch / 86400;
    std::int64_t secondOfDay = secondsSinceEpoch % 86400;
    // Division rounds towards zero, so a time before the epoch has a negative remainder: -1 gives
    // day 0, second -1, and becomes day -1, second 86399 (23:59:59).
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Civil date from a day count, in 400-year eras starting on 1 March so
    // that the leap day falls at the end of each year.
    const std::int64_t shifted = days + 719468;
    // The subtraction makes negative day counts round down, which keeps dayOfEra within 0 to
    // 146096. Day 0 has shifted 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and
    // monthIndex 10, which is 1 January 1970.
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // January and February end a year that began in March, so they belong to the next calendar
    // year.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    if (year < 0) {
        Append("-", 1);
        AppendDecimal(static_cast<std::uint64_t>(-year), 4);
    } else {
        AppendDecimal(static_cast<std::uint64_t>(year), 4);
    }
    Append("-", 1);
    AppendDecimal(static_cast<std::uint64_t>(month), 2);
    Append("-", 1);
    AppendDecimal(static_cast<std::uint64_t>(day), 2);
    Append("T", 1);
    AppendDecimal(static_cast<std::uint64_t>(secondOfDay / 3600), 2);
    Append(":", 1);
    AppendDecimal(static_cast<std::uint64_t>(secondOfDay / 60 % 60), 2);
    Append(":", 1);
    AppendDecimal(static_cast<std::uint64_t>(secondOfDay % 60), 2);
    Append("Z", 1);
}

} // namespace ws
