/*
 * Cuts a script into lines while keeping memory bounded. Both constructors wrap their input in one
 * source function; Next pulls chunks from it into a pending buffer and takes lines off the front,
 * so bytes left over wait for the next call. OpenScript yields a descriptor that the second
 * constructor can read.
 */
#include "platform/app/ScriptReader.h"

#include <cerrno>
#include <cstring>
#include <istream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ws {
namespace {

constexpr std::size_t ChunkBytes = 16384;

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

} // namespace

ScriptReader::ScriptReader(std::istream& in) {
    // The stream is held by reference and must outlive the reader.
    source = [&in](char* buffer, std::size_t size, std::string& error) -> long {
        in.read(buffer, static_cast<std::streamsize>(size));
        const auto got = static_cast<long>(in.gcount());
        // A short last read sets the stream's fail state though it delivered bytes, so the count
        // decides first.
        if (got == 0 && in.bad()) {
            error = "the script cannot be read";
            return -1;
        }
        return got;
    };
}

ScriptReader::ScriptReader(int descriptor) {
    source = [descriptor](char* buffer, std::size_t size, std::string& error) -> long {
        while (true) {
            const ssize_t got = ::read(descriptor, buffer, size);
            if (got >= 0)
                return static_cast<long>(got);
            // A signal came before any byte was read; nothing is lost by asking again.
            if (errno == EINTR)
                continue;
            error = std::string("the script cannot be read: ") + std::strerror(errno);
            return -1;
        }
    };
}

ScriptReader::Result ScriptReader::Next(std::string& line, std::string& error) {
    line.clear();
    char chunk[ChunkBytes];
    while (true) {
        const std::size_t newline = pending.find('\n', pendingStart);
        if (newline != std::string::npos || atEnd) {
            const std::size_t end = newline == std::string::npos ? pending.size() : newline;
            // Text after the last newline is still a line, but an empty rest is not: "a\nb" gives
            // a, b, End, and "a\n" gives a, End.
            if (end == pendingStart && newline == std::string::npos)
                return Result::End;
            ++lineNumber;
            // Measured before the '\r' is dropped, so that byte counts towards the bound.
            if (end - pendingStart > MaxLineBytes) {
                error = "the line is longer than " + std::to_string(MaxLineBytes) + " bytes";
                return Result::Failed;
            }
            line.assign(pending, pendingStart, end - pendingStart);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            pendingStart = newline == std::string::npos ? pending.size() : newline + 1;
            return Result::Line;
        }
        // The line so far is already too long: say so without reading on.
        if (pending.size() - pendingStart > MaxLineBytes) {
            ++lineNumber;
            error = "the line is longer than " + std::to_string(MaxLineBytes) + " bytes";
            return Result::Failed;
        }
        // Drops the lines already handed out. What stays is at most 4096 bytes, so with a new
        // chunk the buffer holds no more than 20480.
        pending.erase(0, pendingStart);
        pendingStart = 0;
        // At the bound one more byte is asked for: only a script that goes
        // on beyond it is refused.
        const std::size_t room = totalBytes < MaxScriptBytes ? MaxScriptBytes - totalBytes : 1;
        const long got = source(chunk, std::min(sizeof chunk, room), error);
        if (got < 0) {
            ++lineNumber;
            return Result::Failed;
        }
        if (got > 0 && totalBytes >= MaxScriptBytes) {
            ++lineNumber;
            error = "the script is longer than " + std::to_string(MaxScriptBytes >> 20) + " MiB";
            return Result::Failed;
        }
        // The loop goes round once more to hand out a last line that has no newline.
        if (got == 0)
            atEnd = true;
        totalBytes += static_cast<std::size_t>(got);
        pending.append(chunk, static_cast<std::size_t>(got));
    }
}

int OpenScript(const std::string& path, std::string& error) {
    if (path == "-")
        return STDIN_FILENO;
    // c_str() would end at the NUL, and a file with a shorter name would be opened.
    if (path.find('\0') != std::string::npos) {
        error = "the script's name holds a NUL byte";
        return -1;
    }
    // Not blocking, so that opening a pipe nobody writes to does not hang.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return -1;
    }
    // Zeroed so that KindOf gets a defined mode even when fstat fails.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))) {
        error = "cannot read the script " + path + ": it is " + KindOf(status.st_mode) +
                "; a script is a regular file, a pipe or - for standard input";
        ::close(descriptor);
        return -1;
    }
    // Back to blocking reads: otherwise a pipe whose writer is slow would fail with EAGAIN, which
    // the reader reports as an error.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

} // namespace ws
