/*
 * Reads a file in binary chunks of up to 16384 bytes, so its size need not be known beforehand.
 */
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ws {

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[16384];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    // Taken before fclose, which may change errno; EIO stands in when errno is zero.
    if (failed)
        error = std::strerror(errno ? errno : EIO);
    std::fclose(file);
    return !failed;
}

} // namespace ws
