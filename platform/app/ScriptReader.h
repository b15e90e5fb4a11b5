#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace ws {

// Reads a headless script line by line with bounds, so that a script that
// never ends (a device, a runaway pipe) or a line that never ends cannot
// grow the app's memory, and a read error is not taken for the end.
class ScriptReader {
public:
    static constexpr std::size_t MaxLineBytes = 4096;
    static constexpr std::size_t MaxScriptBytes = std::size_t{8} << 20;

    enum class Result { Line, End, Failed };

    // Lines from a stream (scripts in memory, tests).
    explicit ScriptReader(std::istream& in);
    // Lines from an open file descriptor, which stays the caller's.
    explicit ScriptReader(int descriptor);

    // The next line, without its line break (and a '\r' before it), in
    // `line`; End after the last; Failed with a message in `error` for a
    // line or script over the bounds, or a read error.
    Result Next(std::string& line, std::string& error);
    // The number of the line Next returned last (1-based).
    int LineNumber() const { return lineNumber; }

private:
    // Bytes read into `buffer`: 0 at the end, negative on error (with a
    // message in `error`).
    using Source = std::function<long(char* buffer, std::size_t size, std::string& error)>;

    Source source;
    std::string pending;
    std::size_t pendingStart = 0;
    std::size_t totalBytes = 0;
    int lineNumber = 0;
    bool atEnd = false;
};

// Opens a script for reading: standard input for "-", else a regular file
// or a pipe. Returns the descriptor, or -1 with a message in `error` (a
// folder, a device, no permission, no such file).
int OpenScript(const std::string& path, std::string& error);

} // namespace ws
