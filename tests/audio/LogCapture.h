/*
 * Gives a test a scoped record of log lines: it must be constructed before the code that logs, and
 * its destructor turns standard error back on.
 */
#pragma once

#include "platform/core/Log.h"

#include <string>
#include <vector>

// Collects the debug log's lines while it lives, with standard error quiet.
class LogCapture {
public:
    LogCapture() {
        // A once-only message already logged by an earlier test in this process would otherwise
        // not appear again.
        ws::Log::ForgetOnceKeys();
        ws::Log::SetStandardErrorEnabled(false);
        sinkId = ws::Log::AddSink([this](ws::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        ws::Log::RemoveSink(sinkId);
        ws::Log::SetStandardErrorEnabled(true);
    }
    // The sink captures this, so a copy would share one sink id and remove it twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Counts matching lines, not matches: a line holding the text twice counts once.
    int CountContaining(const std::string& text) const {
        int count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> lines;

private:
    int sinkId = 0;
};
