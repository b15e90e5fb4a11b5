/*
 * Passes log lines to standard error and to registered sinks, and makes outside text printable for
 * them. Debug, Warning, Error and Once all end in Write, which applies the minimum level before
 * any output. The settings, sinks and reported keys live in one process-wide state.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace ws {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    std::set<std::string, std::less<>> onceKeys;
    int nextId = 1;
    bool standardError = true;
    LogLevel minimum = LogLevel::Debug;
};

// Built on first call, so code that logs during static initialisation finds it ready.
LogState& GetLogState() {
    static LogState state;
    return state;
}

} // namespace

std::string EscapedForLog(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15: byte 0xe9 becomes \xe9,
        // and a newline becomes \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            escaped += '\\';
            escaped += c;
        } else if (byte < 0x20 || byte > 0x7e) {
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

const char* LogLevelPrefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "";
    case LogLevel::Info:
        return "info: ";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}

void Log::Debug(std::string_view line) {
    Write(LogLevel::Debug, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = GetLogState();
    // Lines under the minimum reach neither standard error nor the sinks.
    if (level < state.minimum)
        return;
    // The precision bounds the read, because a string_view need not end in a null character.
    if (state.standardError)
        std::fprintf(stderr, "%s%.*s\n", LogLevelPrefix(level), static_cast<int>(line.size()), line.data());
    // A sink may add or remove sinks; walk a copy.
    const auto sinks = state.sinks;
    // Because of the copy, a sink removed while this line is being delivered may still receive it,
    // and one added now starts with the next line.
    for (const auto& [id, sink] : sinks)
        sink(level, line);
}

void Log::Once(LogLevel level, std::string_view key, std::string_view line) {
    LogState& state = GetLogState();
    // The key is used up even if Write then drops the line for its level; only ForgetOnceKeys
    // makes it reportable again.
    if (!state.onceKeys.emplace(key).second)
        return;
    Write(level, line);
}

int Log::AddSink(Sink sink) {
    LogState& state = GetLogState();
    // Ids count up and are not reused after removal, so an old id cannot remove a newer sink.
    const int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = GetLogState().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStandardErrorEnabled(bool enabled) {
    GetLogState().standardError = enabled;
}
void Log::SetMinimumLevel(LogLevel level) {
    GetLogState().minimum = level;
}
void Log::ForgetOnceKeys() {
    GetLogState().onceKeys.clear();
}

} // namespace ws
