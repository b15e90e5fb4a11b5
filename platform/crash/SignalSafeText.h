#pragma once

#include <cstddef>
#include <cstdint>

namespace ws {

// A fixed-capacity text buffer for use inside a signal handler: it never
// allocates, calls no library formatting and keeps a terminating NUL. Text
// that does not fit is cut off and marks the buffer as truncated.
class SignalSafeText {
public:
    // Room for a report path of the longest supported folder plus its file name.
    static constexpr std::size_t Capacity = 4608;

    void Clear();
    void Append(const char* text);
    void Append(const char* text, std::size_t length);
    // Writes at least `minDigits` digits, padding with leading zeros.
    void AppendDecimal(std::uint64_t value, int minDigits = 1);
    void AppendSignedDecimal(std::int64_t value);
    // Seconds since the epoch as "YYYY-MM-DDTHH:MM:SSZ" (UTC, proleptic Gregorian).
    void AppendUtcTime(std::int64_t secondsSinceEpoch);

    const char* Data() const { return buffer; }
    std::size_t Length() const { return length; }
    bool Truncated() const { return truncated; }

private:
    char buffer[Capacity] = {};
    std::size_t length = 0;
    bool truncated = false;
};

} // namespace ws
