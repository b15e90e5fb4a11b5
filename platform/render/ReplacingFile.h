#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace ws {

// Writes a file so that a failure destroys nothing: the bytes go to a new
// file of this app's own beside the target, which is renamed over the
// target only once it is complete and closed. A target that exists and is
// not a regular file (a folder, a device, a pipe, a symbolic link) is
// refused before anything is written; a failed write removes only the file
// this created.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the new file; false with a message in `error`.
    bool Open(const std::filesystem::path& target, std::string& error);
    // The stream to write to, while open.
    std::FILE* Stream() const { return stream; }
    // Closes the new file and puts it in the target's place; false with a
    // message in `error` (the new file is gone then, the target untouched).
    bool Commit(std::string& error);
    // Removes the new file, if any.
    void Discard();

private:
    std::filesystem::path target;
    std::filesystem::path temporary;
    std::FILE* stream = nullptr;
};

} // namespace ws
