#pragma once

#include "platform/render/RunLengthPicture.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace ws {

// Rasterised pictures kept on disk between runs, so a window's start draws
// its pictures from a file read instead of rasterising them again. An entry
// is keyed by the SVG text it was rasterised from (a crop or strip rewrites
// that text, so it is part of the key), the raster's size and the
// rasteriser's version, and holds the raster's pixels as made (or, for a
// picture kept as runs, its runs: a far smaller file).
//
// The cache is never required: an entry that is missing, cut off, damaged,
// of another format or of another key is ignored (the picture is rasterised
// again and its entry rewritten), and a folder that cannot be made or
// written is no error. Entries are written whole under another name and
// renamed into place, so a reader never sees half of one. The folder is
// kept under a size bound, the entries used longest ago going first.
//
// Load and Store may be called from several threads at once.
class PictureCache {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 96u << 20;
    // For the first frames' pictures alone (a start at each screen shape).
    static constexpr std::uintmax_t DefaultStartMaxBytes = 64u << 20;
    // Smaller rasters are neither kept nor looked for, unless `anySize` is
    // given (the pictures of a window's first frame, so that its start
    // rasterises nothing): they are made in little time, and a picture that
    // scales in an animation would leave an entry for every size it passes
    // through.
    static constexpr long MinPixels = 256 * 256;

    explicit PictureCache(std::filesystem::path folder, std::uintmax_t maxBytes = DefaultMaxBytes);

    // $XDG_CACHE_HOME/wordstudy/pictures when that is an absolute path,
    // else ~/.cache/wordstudy/pictures; empty when neither can be named.
    static std::filesystem::path DefaultFolder();

    // An entry found and its header checked, to be read into pixels of
    // the raster's size, format and pitch (a texture's own, say).
    struct Found {
        Found() = default;
        ~Found();
        Found(const Found&) = delete;
        Found& operator=(const Found&) = delete;

        int width = 0;
        int height = 0;
        std::uint32_t format = 0;
        int pitch = 0;

    private:
        friend class PictureCache;
        std::FILE* file = nullptr;
        std::filesystem::path path;
        std::uint64_t checksum = 0;
    };

    // The raster of `svg` at width x height, or null.
    SDL_Surface* Load(std::string_view svg, int width, int height, bool anySize = false) const;
    // The same in two steps: whether the entry is there with a header that
    // fits, then its pixels read into `pixels` (rows `pitch` bytes apart,
    // which must be the entry's); false when it is cut off or damaged.
    bool Find(std::string_view svg, int width, int height, bool anySize, Found& found) const;
    bool Read(Found& found, void* pixels, int pitch) const;
    // Keeps the raster made of `svg` when asked for width x height (the
    // rasteriser may make it another size, keeping the picture's shape);
    // failures are silent.
    void Store(std::string_view svg, int width, int height, const SDL_Surface& surface, bool anySize = false);

    // The same for a raster kept as runs: an entry of runs is read only as
    // runs, one of pixels only as pixels.
    bool LoadRuns(std::string_view svg, int width, int height, bool anySize, RunLengthPicture& picture) const;
    void StoreRuns(std::string_view svg, int width, int height, const RunLengthPicture& picture,
                   bool anySize = false);

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path EntryPath(std::string_view svg, int width, int height, std::uint32_t kind) const;
    bool MakeFolder() const;
    // Whether rasters of this size are kept (see MinPixels).
    bool Wanted(int width, int height, bool anySize) const;
    void KeepWithinBound(std::uintmax_t added);

    std::filesystem::path folder;
    std::uintmax_t maxBytes;
    std::mutex sizeMutex;
    // The folder's size as last counted plus what was stored since; -1
    // until counted.
    std::intmax_t knownBytes = -1;
};

} // namespace ws
