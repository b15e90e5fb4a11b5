#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ws {

enum class LogLevel { Debug, Info, Warning, Error };

// What a logged line starts with: "" for debug lines, "info: ",
// "warning: " or "error: " for the others.
const char* LogLevelPrefix(LogLevel level);

// `text` with every byte that is not printable ASCII, and the backslash and
// double quote, written as \xNN (or \\, \"), for quoting text that came
// from outside (a broken file's bytes) in a log line.
std::string EscapedForLog(std::string_view text);

// The debug log: plain lines. Sinks see every line; the default sink writes
// to standard error and can be switched off (the headless driver traces the
// lines instead).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Writes the line only the first time this key is reported in the
    // process, for faults that would otherwise repeat every frame (a missing
    // clip, picture or font).
    static void Once(LogLevel level, std::string_view key, std::string_view line);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void SetStandardErrorEnabled(bool enabled);
    static void SetMinimumLevel(LogLevel level);
    static void ForgetOnceKeys();
};

} // namespace ws
