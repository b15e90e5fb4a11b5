/*
 * Turns an SVG text and a requested size into a file name, and moves rasters or runs between
 * memory and that file. Both kinds of entry are a fixed header followed by raw data, and a load
 * succeeds only when header, length and checksum agree. A successful load stamps the file's
 * modification time and a store adds to a running size; KeepWithinBound uses both to decide when
 * to prune and what goes first. Find has to come before Read, which uses up the file Find left
 * open. An empty folder path turns loading and storing off through Wanted.
 */
#include "platform/render/PictureCache.h"

#include "platform/render/ImageLibrary.h"
#include "platform/render/ReplacingFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace ws {

namespace {

// Changes whenever the entries' layout or what goes into their key does.
constexpr std::uint32_t EntryLayoutVersion = 4;
// Exactly eight bytes with the closing null written out, compared with memcmp and not as a string.
constexpr char Magic[8] = {'W', 'S', 'P', 'I', 'C', 'T', '\n', '\0'};

// Written and read as raw memory, so the order and width of the fields are the file format: 72
// bytes with no padding between them. A change here needs a new EntryLayoutVersion, or old entries
// would be read with the wrong fields.
struct EntryHeader {
    char magic[8];
    std::uint32_t layoutVersion;
    std::uint32_t format;
    std::uint64_t key;
    // A second guard beside the key: a text of another length whose hash happens to collide is
    // still refused.
    std::uint64_t svgBytes;
    // The size asked for, and the raster's own.
    std::int32_t width;
    std::int32_t height;
    std::int32_t rasterWidth;
    std::int32_t rasterHeight;
    // Pixels: the rows' pitch. Runs: the count of runs.
    std::int32_t pitch;
    std::uint32_t kind;
    // Runs only: the format's alpha bits.
    std::uint32_t alphaMask;
    // Fills the four bytes after alphaMask, so that checksum falls on a multiple of eight without
    // hidden padding.
    std::uint32_t reserved;
    // Covers the data after the header, not the header's own fields, which ReadHeader and the
    // loaders check one by one.
    std::uint64_t checksum;
};

// What an entry holds: the raster's pixels, or its runs (the rows' starts,
// then the runs; see RunLengthPicture).
enum EntryKind : std::uint32_t { PixelEntry = 0, RunEntry = 1 };

// FNV-1a, one byte at a time. Passing an earlier result as `hash` continues it, which is how KeyOf
// joins the text and the numbers into one key.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The key: the SVG text, the raster's size, the rasteriser it came from
// (the SDL_image this runs with, and this layout) and the entry's kind. A
// picture's pixels and its runs are entries of their own, so a window on
// the GPU path (pixels) and one on the software path (runs) never write
// over each other's.
std::uint64_t KeyOf(std::string_view svg, int width, int height, EntryKind kind) {
    // Found once: a start whose pictures are all here never loads SDL_image.
    static const std::uint64_t rasteriser = ImageLibrary::RasteriserIdentity();
    // All widened to 64 bits so the array has no padding, whose bytes would otherwise be hashed
    // too and could differ between runs.
    const std::uint64_t parts[] = {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                                   EntryLayoutVersion, rasteriser, kind};
    return Fnv1a(parts, sizeof parts, Fnv1a(svg.data(), svg.size()));
}

// A quick sum of the pixels, eight bytes at a time, to tell a damaged entry.
std::uint64_t Checksum(const void* pixels, int pitch, int rows) {
    std::uint64_t sum = 0x9E3779B97F4A7C15ull;
    // The whole pitch is summed, padding at the row's end included, because Store writes and Read
    // reads the rows with it.
    const std::size_t rowBytes = static_cast<std::size_t>(pitch);
    for (int y = 0; y < rows; ++y) {
        const auto* row = static_cast<const unsigned char*>(pixels) + rowBytes * static_cast<std::size_t>(y);
        std::size_t i = 0;
        // With a pitch of 20 bytes, two words are taken here and the last four bytes go one by one
        // below. The memcpy avoids reading a word from an unaligned address.
        for (; i + 8 <= rowBytes; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, row + i, 8);
            sum = (sum ^ word) * 0x100000001B3ull + (sum >> 29);
        }
        for (; i < rowBytes; ++i)
            sum = (sum ^ row[i]) * 0x100000001B3ull;
    }
    return sum;
}

// The header of an entry of `svg` asked for at width x height, of a
// raster of rasterWidth x rasterHeight in `format`; the rest is the kind's.
EntryHeader NewHeader(std::string_view svg, int width, int height, std::uint32_t format, int rasterWidth,
                      int rasterHeight, EntryKind kind) {
    // Zeroed first, so fields a kind doesn't use, such as alphaMask for pixels, are written as 0.
    // The caller still has to set pitch and checksum, and alphaMask for runs.
    EntryHeader header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.layoutVersion = EntryLayoutVersion;
    header.format = format;
    header.key = KeyOf(svg, width, height, kind);
    header.svgBytes = svg.size();
    header.width = width;
    header.height = height;
    header.rasterWidth = rasterWidth;
    header.rasterHeight = rasterHeight;
    header.kind = kind;
    return header;
}

// Each array is summed as a single row. One sum is multiplied before the two are joined, so that
// equal sums do not cancel out and exchanging them changes the result.
std::uint64_t ChecksumOfRuns(const std::vector<std::uint32_t>& rowStarts,
                             const std::vector<RunLengthPicture::Run>& runs) {
    const int rowBytes = static_cast<int>(rowStarts.size() * sizeof(std::uint32_t));
    const std::uint64_t starts = Checksum(rowStarts.data(), rowBytes, 1);
    const int runBytes = static_cast<int>(runs.size() * sizeof(RunLengthPicture::Run));
    return starts ^ (Checksum(runs.data(), runBytes, 1) * 0x9E3779B97F4A7C15ull);
}

// With XDG_CACHE_HOME at /var/tmp/c this gives /var/tmp/c/wordstudy/pictures. An unset, empty or
// relative value falls through to HOME, and if that fails too the empty path returned makes Wanted
// refuse every size.
std::filesystem::path FolderFor(const char* xdgCacheHome, const char* home) {
    // A relative cache folder would depend on the working directory, so it
    // is ignored, as the base directory rules ask.
    if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/')
        return std::filesystem::path(xdgCacheHome) / "wordstudy" / "pictures";
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".cache" / "wordstudy" / "pictures";
    return {};
}

// KeepWithinBound counts and prunes files with this ending and leaves other names alone, apart
// from old .part files.
constexpr std::string_view EntryExtension = ".px";

} // namespace

// Touches no disk: the folder is made by the first store that needs it.
PictureCache::PictureCache(std::filesystem::path cacheFolder, std::uintmax_t bound)
    : folder(std::move(cacheFolder)), maxBytes(bound) {
}

std::filesystem::path PictureCache::DefaultFolder() {
    return FolderFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

// The name is the key as 16 hex digits, so the same text, size and kind lead back to the same file
// and a new store replaces the old entry. The kind is a plain integer here because EntryKind is
// local to this source file.
std::filesystem::path PictureCache::EntryPath(std::string_view svg, int width, int height,
                                              std::uint32_t kind) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(KeyOf(svg, width, height, static_cast<EntryKind>(kind))));
    return folder / (std::string(name) + std::string(EntryExtension));
}

// Closes the file when Find succeeded but Read was not called; Read sets the pointer to null after
// closing, so it is not closed twice.
PictureCache::Found::~Found() {
    if (file)
        std::fclose(file);
}

namespace {

// Reads an entry's header and checks it is one of `svg` at width x height,
// of the kind.
bool ReadHeader(std::FILE* file, std::string_view svg, int width, int height, EntryKind kind,
                EntryHeader& header) {
    // The read comes first, so a file shorter than a header fails before any field is looked at.
    // On success the file stands at the first byte of the data, where the loaders go on reading.
    // Only packed formats of four bytes a pixel pass.
    return std::fread(&header, sizeof header, 1, file) == 1 &&
           std::memcmp(header.magic, Magic, sizeof Magic) == 0 &&
           header.layoutVersion == EntryLayoutVersion && header.kind == kind &&
           header.key == KeyOf(svg, width, height, kind) && header.svgBytes == svg.size() &&
           header.width == width && header.height == height && header.rasterWidth > 0 &&
           header.rasterHeight > 0 && !SDL_ISPIXELFORMAT_FOURCC(header.format) &&
           SDL_BYTESPERPIXEL(header.format) == 4;
}

} // namespace

bool PictureCache::Find(std::string_view svg, int width, int height, bool anySize, Found& found) const {
    // A Found may be used again: the file of an earlier search is closed first, and after a failed
    // search it holds none.
    if (found.file) {
        std::fclose(found.file);
        found.file = nullptr;
    }
    if (!Wanted(width, height, anySize))
        return false;
    found.path = EntryPath(svg, width, height, PixelEntry);
    std::FILE* file = std::fopen(found.path.c_str(), "rb");
    if (!file)
        return false;
    EntryHeader header{};
    // A row has to hold its pixels: a raster 300 wide needs a pitch of at least 1200.
    const bool fits =
        ReadHeader(file, svg, width, height, PixelEntry, header) && header.pitch >= header.rasterWidth * 4;
    if (!fits) {
        std::fclose(file);
        return false;
    }
    // From here the open file belongs to `found`, closed by Read, by the next Find or by its
    // destructor.
    found.file = file;
    found.width = header.rasterWidth;
    found.height = header.rasterHeight;
    found.format = header.format;
    found.pitch = header.pitch;
    found.checksum = header.checksum;
    return true;
}

// Works once for each successful Find, as the file is closed whatever the outcome. `pixels` must
// have room for pitch times height bytes, and after a failure may already be partly overwritten,
// so the caller has to discard them.
bool PictureCache::Read(Found& found, void* pixels, int pitch) const {
    if (!found.file)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(found.pitch) * static_cast<std::size_t>(found.height);
    // The pitch is compared before anything is read, as rows of another length would land in the
    // wrong places. The fgetc then refuses a file with bytes left over.
    const bool whole = pitch == found.pitch && std::fread(pixels, 1, bytes, found.file) == bytes &&
                       std::fgetc(found.file) == EOF &&
                       Checksum(pixels, found.pitch, found.height) == found.checksum;
    std::fclose(found.file);
    found.file = nullptr;
    if (whole) {
        // Used now: the last to go when the folder is over its bound.
        std::error_code ignored;
        std::filesystem::last_write_time(found.path, std::filesystem::file_time_type::clock::now(), ignored);
    }
    return whole;
}

// The caller owns the surface returned. SDL chooses its pitch, so an entry stored with a different
// one fails in Read and counts as missing.
SDL_Surface* PictureCache::Load(std::string_view svg, int width, int height, bool anySize) const {
    Found found;
    if (!Find(svg, width, height, anySize, found))
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, found.width, found.height, 32, found.format);
    if (surface && !Read(found, surface->pixels, surface->pitch)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

void PictureCache::Store(std::string_view svg, int width, int height, const SDL_Surface& surface,
                         bool anySize) {
    // MakeFolder is asked last, so a raster that won't be kept creates no folder.
    if (!surface.format || surface.format->BytesPerPixel != 4 || !Wanted(width, height, anySize) ||
        !MakeFolder())
        return;
    EntryHeader header =
        NewHeader(svg, width, height, surface.format->format, surface.w, surface.h, PixelEntry);
    header.pitch = surface.pitch;
    header.checksum = Checksum(surface.pixels, surface.pitch, surface.h);
    const std::size_t bytes = static_cast<std::size_t>(surface.pitch) * static_cast<std::size_t>(surface.h);
    ReplacingFile out;
    std::string message;
    if (!out.Open(EntryPath(svg, width, height, PixelEntry), message))
        return;
    if (std::fwrite(&header, sizeof header, 1, out.Stream()) != 1 ||
        std::fwrite(surface.pixels, 1, bytes, out.Stream()) != bytes) {
        // Nothing is committed after a short write, for instance on a full disk, so no cut-off
        // entry takes the final name.
        out.Discard();
        return;
    }
    if (out.Commit(message))
        KeepWithinBound(sizeof header + bytes);
}

bool PictureCache::MakeFolder() const {
    std::error_code error;
    // The error is what counts, since create_directories also returns false when the folder
    // already exists.
    std::filesystem::create_directories(folder, error);
    return !error;
}

bool PictureCache::Wanted(int width, int height, bool anySize) const {
    // Without anySize, 200 x 300 (60,000 pixels) is refused and 256 x 256 (65,536) is kept. Loads
    // and stores both ask here, so they have to be given the same anySize to agree.
    return !folder.empty() && width > 0 && height > 0 &&
           (anySize || static_cast<long>(width) * height >= MinPixels);
}

bool PictureCache::LoadRuns(std::string_view svg, int width, int height, bool anySize,
                            RunLengthPicture& picture) const {
    if (!Wanted(width, height, anySize))
        return false;
    const std::filesystem::path path = EntryPath(svg, width, height, RunEntry);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    EntryHeader header{};
    // Here pitch is the count of runs and must be above zero, which StoreRuns ensures by skipping
    // empty pictures. The limits of 65,536 a side keep the row starts below to at most 65,537
    // numbers.
    bool whole = ReadHeader(file, svg, width, height, RunEntry, header) && header.pitch > 0 &&
                 header.rasterWidth <= 1 << 16 && header.rasterHeight <= 1 << 16;
    std::vector<std::uint32_t> rowStarts;
    std::vector<RunLengthPicture::Run> runs;
    if (whole) {
        // Never more runs than pixels: a damaged count cannot ask for much.
        const auto count = static_cast<std::uint64_t>(header.pitch);
        // A 300 x 200 raster may claim up to 60,000 runs. This has to be settled before the
        // resize, which allocates by that count.
        whole = count <= static_cast<std::uint64_t>(header.rasterWidth) *
                             static_cast<std::uint64_t>(header.rasterHeight);
        if (whole) {
            rowStarts.resize(static_cast<std::size_t>(header.rasterHeight) + 1);
            runs.resize(static_cast<std::size_t>(count));
            whole =
                std::fread(rowStarts.data(), sizeof(std::uint32_t), rowStarts.size(), file) ==
                    rowStarts.size() &&
                std::fread(runs.data(), sizeof(RunLengthPicture::Run), runs.size(), file) == runs.size() &&
                std::fgetc(file) == EOF && ChecksumOfRuns(rowStarts, runs) == header.checksum;
        }
    }
    std::fclose(file);
    // The arrays are moved only if the checks above passed, and FromRuns has the last word on
    // whether they form a picture.
    whole =
        whole && RunLengthPicture::FromRuns(header.rasterWidth, header.rasterHeight, header.format,
                                            header.alphaMask, std::move(rowStarts), std::move(runs), picture);
    if (whole) {
        std::error_code ignored;
        // Marks the entry as just used, as Read does for pixels.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ignored);
    }
    return whole;
}

void PictureCache::StoreRuns(std::string_view svg, int width, int height, const RunLengthPicture& picture,
                             bool anySize) {
    // Both conditions on the picture and its size come before MakeFolder, as in Store.
    if (picture.Empty() || !Wanted(width, height, anySize) || !MakeFolder())
        return;
    EntryHeader header =
        NewHeader(svg, width, height, picture.Format(), picture.Width(), picture.Height(), RunEntry);
    header.pitch = static_cast<std::int32_t>(picture.RunCount());
    header.alphaMask = picture.AlphaMask();
    header.checksum = ChecksumOfRuns(picture.RowStarts(), picture.AllRuns());
    ReplacingFile out;
    std::string message;
    if (!out.Open(EntryPath(svg, width, height, RunEntry), message))
        return;
    const auto& rowStarts = picture.RowStarts();
    const auto& runs = picture.AllRuns();
    // The order is the one LoadRuns reads: header, row starts, runs.
    if (std::fwrite(&header, sizeof header, 1, out.Stream()) != 1 ||
        std::fwrite(rowStarts.data(), sizeof(std::uint32_t), rowStarts.size(), out.Stream()) !=
            rowStarts.size() ||
        std::fwrite(runs.data(), sizeof(RunLengthPicture::Run), runs.size(), out.Stream()) != runs.size()) {
        out.Discard();
        return;
    }
    if (out.Commit(message))
        KeepWithinBound(sizeof header + picture.Bytes());
}

void PictureCache::KeepWithinBound(std::uintmax_t added) {
    // Stores may come from several threads; the lock guards knownBytes and keeps two of them from
    // pruning at once.
    const std::lock_guard lock(sizeMutex);
    std::error_code error;
    if (knownBytes >= 0) {
        // Replacing an entry adds its size again although the old file is gone, so this can run
        // ahead of the real total; the recount below puts it right.
        knownBytes += static_cast<std::intmax_t>(added);
        if (static_cast<std::uintmax_t>(knownBytes) <= maxBytes)
            return;
    }
    // Counted once a run, and again whenever the bound is passed.
    struct Entry {
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
        std::filesystem::path path;
    };
    // The entry just stored is already in place and is counted by this walk, so `added` is not
    // added again.
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        if (it->path().extension() == ".part") {
            // Left by a run that stopped while writing.
            if (std::filesystem::file_time_type::clock::now() - it->last_write_time(error) >
                std::chrono::hours(1))
                std::filesystem::remove(it->path(), error);
            continue;
        }
        if (it->path().extension() != EntryExtension)
            continue;
        const std::uintmax_t bytes = it->file_size(error);
        const auto used = it->last_write_time(error);
        if (error)
            continue;
        entries.push_back({used, bytes, it->path()});
        total += bytes;
    }
    if (total > maxBytes) {
        // Down to three quarters, so the next few stores prune nothing.
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.used < b.used; });
        for (const Entry& entry : entries) {
            // With a bound of 96 MiB, removal stops once the total is at 72 MiB or less.
            if (total <= maxBytes / 4 * 3)
                break;
            // A file that could not be removed stays in the total, so the loop goes on to the next
            // oldest.
            if (std::filesystem::remove(entry.path, error))
                total -= entry.bytes;
        }
    }
    knownBytes = static_cast<std::intmax_t>(total);
}

} // namespace ws
