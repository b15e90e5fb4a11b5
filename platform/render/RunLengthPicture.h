#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ws {

// A picture kept as rows of runs of one colour. Our art is flat: a
// background's row is a few long runs (sky, hill, sun), so a picture of
// 2048 x 1536 takes a few hundred kilobytes instead of twelve megabytes,
// and drawing a run is a fill. Lossless: expanded, the pixels are the ones
// it was made from. Colours are ARGB8888 (alpha in the top byte).
class RunLengthPicture {
public:
    struct Run {
        std::uint32_t length = 0;
        std::uint32_t pixel = 0;
        bool operator==(const Run&) const = default;
    };

    RunLengthPicture() = default;

    // From width x height 32-bit pixels of `format`, whose alpha bits are
    // `alphaMask` (0 for none), rows `pitch` bytes apart.
    static RunLengthPicture FromPixels(const void* pixels, int pitch, int width, int height,
                                       std::uint32_t format, std::uint32_t alphaMask);
    // From runs as RowStarts() and AllRuns() give them (read back from a
    // file): false, and `out` untouched, when they do not make a picture of
    // width x height (a row's runs summing to another width, say).
    static bool FromRuns(int width, int height, std::uint32_t format, std::uint32_t alphaMask,
                         std::vector<std::uint32_t> rowStarts, std::vector<Run> runs, RunLengthPicture& out);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    std::uint32_t Format() const { return format; }
    std::uint32_t AlphaMask() const { return alphaMask; }
    // Whether every pixel has full alpha.
    bool Opaque() const { return opaque; }
    std::size_t RunCount() const { return runs.size(); }
    // The memory it holds.
    std::size_t Bytes() const { return runs.size() * sizeof(Run) + rowStarts.size() * sizeof(std::uint32_t); }

    // Row y's runs, left to right: [RowBegin(y), RowEnd(y)).
    const Run* RowBegin(int y) const { return runs.data() + rowStarts[static_cast<std::size_t>(y)]; }
    const Run* RowEnd(int y) const { return runs.data() + rowStarts[static_cast<std::size_t>(y) + 1]; }
    // Where each row's runs start in AllRuns(), and one past the last's.
    const std::vector<std::uint32_t>& RowStarts() const { return rowStarts; }
    const std::vector<Run>& AllRuns() const { return runs; }

    // Pixels [x, x + w) of rows [y, y + h), which must lie inside the
    // picture, into `out`, rows `outPitch` pixels apart.
    void Expand(int x, int y, int w, int h, std::uint32_t* out, std::size_t outPitch) const;

private:
    int width = 0;
    int height = 0;
    std::uint32_t format = 0;
    std::uint32_t alphaMask = 0;
    bool opaque = false;
    std::vector<std::uint32_t> rowStarts;
    std::vector<Run> runs;
};

} // namespace ws
