/*
 * Writes a file under a temporary name in the target's folder and renames it over the target at
 * the end. Open picks the name and makes the stream, the caller writes through that stream, and
 * Commit flushes, closes and renames. Discard is the shared clean-up: Open starts with it, Commit
 * falls back on it and the destructor ends with it, so a file not committed is removed. A
 * non-empty `temporary` means there is still a file to remove.
 */
#include "platform/render/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ws {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Files may be replaced from several threads at once.
std::atomic<int> temporaryCounter{0};

} // namespace

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open(const std::filesystem::path& file, std::string& error) {
    Discard();
    const std::string& name = file.native();
    if (name.find('\0') != std::string::npos) {
        error = "the file name holds a NUL byte";
        return false;
    }
    if (name.empty() || !file.has_filename()) {
        error = "no file name given";
        return false;
    }
    struct stat status {};
    // lstat looks at a symbolic link itself, where stat would follow it and let the link pass as a
    // regular file.
    if (::lstat(name.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            error = std::string("it is ") + KindOf(status.st_mode) + ", not a regular file; it is left alone";
            return false;
        }
    } else if (errno != ENOENT) {
        error = std::string("cannot look at it: ") + std::strerror(errno);
        return false;
    }
    // Kept in the target's own folder because rename cannot move a file between file systems; a
    // bare name such as a.txt has no parent, so the current folder is used.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The new file is made with the mode a plain new file gets (the umask
    // applies), and never opens something that is already there.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                      std::to_string(++temporaryCounter) + ".part");
        const int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor < 0) {
            // A file left by an earlier process with the same id can hold this name; the counter
            // has moved on, so the next attempt tries another.
            if (errno == EEXIST)
                continue;
            error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
            return false;
        }
        stream = ::fdopen(descriptor, "wb");
        if (!stream) {
            error = std::string("cannot write: ") + std::strerror(errno);
            ::close(descriptor);
            ::unlink(candidate.c_str());
            return false;
        }
        target = file;
        temporary = std::move(candidate);
        return true;
    }
    error = "cannot create a file in " + folder.string() + ": too many leftover files";
    return false;
}

bool ReplacingFile::Commit(std::string& error) {
    if (!stream) {
        error = "nothing to write";
        return false;
    }
    // Cleared so that an errno left from earlier is not reported; a failure that sets none is
    // reported as EIO.
    errno = 0;
    const bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
    const int flushError = errno;
    const bool closed = std::fclose(stream) == 0;
    const int closeError = errno;
    // fclose releases the stream even when it fails, so Discard must not see it again.
    stream = nullptr;
    if (!flushed || !closed) {
        error = std::string("writing failed: ") +
                std::strerror(!flushed ? (flushError ? flushError : EIO) : (closeError ? closeError : EIO));
        Discard();
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = std::string("cannot put the file in place: ") + std::strerror(errno);
        Discard();
        return false;
    }
    temporary.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
}

} // namespace ws
