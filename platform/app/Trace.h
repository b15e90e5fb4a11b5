#pragma once

#include <functional>
#include <string_view>

namespace ws {

// The headless run's record of what a user would hear and see change: one
// event a line, "<seconds with three decimals> <kind> <payload>".
class Trace {
public:
    using Sink = std::function<void(std::string_view line)>;

    explicit Trace(Sink lineSink) : sink(std::move(lineSink)) {}

    // Line breaks and other control characters in the payload become spaces,
    // so an event is always exactly one line.
    void Write(double seconds, std::string_view kind, std::string_view payload);

private:
    Sink sink;
};

} // namespace ws
