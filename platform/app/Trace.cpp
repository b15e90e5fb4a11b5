/*
 * Turns one event into a single line of text for the sink; the line carries no line break of its
 * own, and without a sink the event is dropped.
 */
#include "platform/app/Trace.h"

#include <cstdio>
#include <string>

namespace ws {

void Trace::Write(double seconds, std::string_view kind, std::string_view payload) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", seconds);
    std::string line = stamp;
    line += kind;
    line += ' ';
    for (char c : payload)
        line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (sink)
        sink(line);
}

} // namespace ws
