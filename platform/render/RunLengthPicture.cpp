/*
 * Turns rows of pixels into runs of equal colour and back. FromPixels and FromRuns both fill
 * `runs`, with the rows' runs end to end, and `rowStarts`, the index of each row's first run with
 * a closing entry; Expand finds a row through them and fills pixels from its runs. Runs do not
 * cross rows and a row's lengths add up to the width, which is what lets Expand walk without an
 * end check.
 */
#include "platform/render/RunLengthPicture.h"

#include <algorithm>
#include <cstring>

namespace ws {

namespace {

const std::uint32_t* PixelRow(const void* pixels, int pitch, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(pixels) +
                                                  static_cast<std::size_t>(pitch) *
                                                      static_cast<std::size_t>(y));
}

} // namespace

RunLengthPicture RunLengthPicture::FromPixels(const void* pixels, int pitch, int width, int height,
                                              std::uint32_t format, std::uint32_t alphaMask) {
    RunLengthPicture picture;
    // No pixels or an empty size gives the default picture, for which Empty() is true.
    if (!pixels || width <= 0 || height <= 0)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.format = format;
    picture.alphaMask = alphaMask;
    // Counted first, so the runs take exactly their memory and no more (a
    // growing vector would leave up to half as much again unused).
    std::size_t count = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = PixelRow(pixels, pitch, y);
        // A row's first run; each change of colour adds one more, so A A B counts 2.
        ++count;
        for (int x = 1; x < width; ++x)
            count += row[x] != row[x - 1] ? 1 : 0;
    }
    picture.runs.reserve(count);
    picture.rowStarts.reserve(static_cast<std::size_t>(height) + 1);
    std::uint32_t alpha = alphaMask;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = PixelRow(pixels, pitch, y);
        picture.rowStarts.push_back(static_cast<std::uint32_t>(picture.runs.size()));
        int start = 0;
        // Goes one past the last column so that the final run is closed too: A A B of width 3
        // stores {2, A} at x = 2 and {1, B} at x = 3.
        for (int x = 1; x <= width; ++x) {
            if (x < width && row[x] == row[start])
                continue;
            picture.runs.push_back({static_cast<std::uint32_t>(x - start), row[start]});
            // A bit cleared by one run stays cleared, so full alpha survives only when each run
            // has it.
            alpha &= row[start];
            start = x;
        }
    }
    picture.rowStarts.push_back(static_cast<std::uint32_t>(picture.runs.size()));
    picture.opaque = alphaMask != 0 && (alpha & alphaMask) == alphaMask;
    return picture;
}

bool RunLengthPicture::FromRuns(int width, int height, std::uint32_t format, std::uint32_t alphaMask,
                                std::vector<std::uint32_t> rowStarts, std::vector<Run> runs,
                                RunLengthPicture& out) {
    if (width <= 0 || height <= 0 || rowStarts.size() != static_cast<std::size_t>(height) + 1 ||
        rowStarts.front() != 0 || rowStarts.back() != runs.size())
        return false;
    std::uint32_t alpha = alphaMask;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t begin = rowStarts[static_cast<std::size_t>(y)];
        const std::uint32_t end = rowStarts[static_cast<std::size_t>(y) + 1];
        if (end <= begin)
            return false;
        // 64 bits, so that lengths cannot wrap round to the width: 0xFFFFFFFF and 11 would add up
        // to 10 in 32 bits.
        std::uint64_t pixels = 0;
        for (std::uint32_t i = begin; i < end; ++i) {
            if (runs[i].length == 0)
                return false;
            pixels += runs[i].length;
            alpha &= runs[i].pixel;
        }
        if (pixels != static_cast<std::uint64_t>(width))
            return false;
    }
    out.width = width;
    out.height = height;
    out.format = format;
    out.alphaMask = alphaMask;
    out.opaque = alphaMask != 0 && (alpha & alphaMask) == alphaMask;
    out.rowStarts = std::move(rowStarts);
    out.runs = std::move(runs);
    return true;
}

void RunLengthPicture::Expand(int x, int y, int w, int h, std::uint32_t* out, std::size_t outPitch) const {
    for (int row = 0; row < h; ++row) {
        std::uint32_t* pixel = out + outPitch * static_cast<std::size_t>(row);
        const Run* run = RowBegin(y + row);
        // Skips to the run holding column x.
        int runStart = 0;
        while (runStart + static_cast<int>(run->length) <= x) {
            runStart += static_cast<int>(run->length);
            ++run;
        }
        int left = w;
        // Only the first run can start left of x, so the skip is cleared after it.
        int skip = x - runStart;
        while (left > 0) {
            const int take = std::min(left, static_cast<int>(run->length) - skip);
            std::fill_n(pixel, take, run->pixel);
            pixel += take;
            left -= take;
            skip = 0;
            ++run;
        }
    }
}

} // namespace ws
