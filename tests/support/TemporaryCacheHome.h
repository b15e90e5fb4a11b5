#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test {

// The app's cache home (XDG_CACHE_HOME, below which crash reports go) in a
// new folder of the temporary folder, for one test program, so that
// programs running at once stay apart; the folder goes with this object.
class TemporaryCacheHome {
public:
    explicit TemporaryCacheHome(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~TemporaryCacheHome() {
        if (folder.empty())
            return;
        unsetenv("XDG_CACHE_HOME");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    TemporaryCacheHome(const TemporaryCacheHome&) = delete;
    TemporaryCacheHome& operator=(const TemporaryCacheHome&) = delete;

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
};

} // namespace test
