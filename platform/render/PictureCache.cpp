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
constexpr std::uint32_t EntryLayoutVersion = 3;
constexpr char Magic[8] = {'W', 'S', 'P', 'I', 'C', 'T', '\n', '\0'};

struct EntryHeader {
    char magic[8];
    std::uint32_t layoutVersion;
    std::uint32_t format;
    std::uint64_t key;
    std::uint64_t svgBytes;
    // The size asked for, and the raster's own.
    std::int32_t width;
    std::int32_t height;
    std::int32_t rasterWidth;
    std::int32_t rasterHeight;
    std::int32_t pitch;
    std::uint32_t reserved;
    std::uint64_t checksum;
};

std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The key: the SVG text, the raster's size and the rasteriser it came from
// (the SDL_image this runs with, and this layout).
std::uint64_t KeyOf(std::string_view svg, int width, int height) {
    // Found once: a start whose pictures are all here never loads SDL_image.
    static const std::uint64_t rasteriser = ImageLibrary::RasteriserIdentity();
    const std::uint64_t parts[] = {static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                                   EntryLayoutVersion, rasteriser};
    return Fnv1a(parts, sizeof parts, Fnv1a(svg.data(), svg.size()));
}

// A quick sum of the pixels, eight bytes at a time, to tell a damaged entry.
std::uint64_t Checksum(const SDL_Surface& surface) {
    std::uint64_t sum = 0x9E3779B97F4A7C15ull;
    const std::size_t rowBytes = static_cast<std::size_t>(surface.pitch);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(surface.pixels) + rowBytes * static_cast<std::size_t>(y);
        std::size_t i = 0;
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

std::filesystem::path FolderFor(const char* xdgCacheHome, const char* home) {
    // A relative cache folder would depend on the working directory, so it
    // is ignored, as the base directory rules ask.
    if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/')
        return std::filesystem::path(xdgCacheHome) / "wordstudy" / "pictures";
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".cache" / "wordstudy" / "pictures";
    return {};
}

constexpr std::string_view EntryExtension = ".px";

} // namespace

PictureCache::PictureCache(std::filesystem::path cacheFolder, std::uintmax_t bound)
    : folder(std::move(cacheFolder)), maxBytes(bound) {
}

std::filesystem::path PictureCache::DefaultFolder() {
    return FolderFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

std::filesystem::path PictureCache::EntryPath(std::string_view svg, int width, int height) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(KeyOf(svg, width, height)));
    return folder / (std::string(name) + std::string(EntryExtension));
}

SDL_Surface* PictureCache::Load(std::string_view svg, int width, int height, bool anySize) const {
    if (folder.empty() || width <= 0 || height <= 0 ||
        (!anySize && static_cast<long>(width) * height < MinPixels))
        return nullptr;
    const std::filesystem::path path = EntryPath(svg, width, height);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    EntryHeader header{};
    SDL_Surface* surface = nullptr;
    const bool headerFits =
        std::fread(&header, sizeof header, 1, file) == 1 &&
        std::memcmp(header.magic, Magic, sizeof Magic) == 0 && header.layoutVersion == EntryLayoutVersion &&
        header.key == KeyOf(svg, width, height) && header.svgBytes == svg.size() && header.width == width &&
        header.height == height && header.rasterWidth > 0 && header.rasterHeight > 0 &&
        !SDL_ISPIXELFORMAT_FOURCC(header.format) && SDL_BYTESPERPIXEL(header.format) == 4;
    if (headerFits)
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, header.rasterWidth, header.rasterHeight, 32, header.format);
    bool whole = surface && surface->pitch == header.pitch;
    if (whole) {
        const std::size_t bytes =
            static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
        whole = std::fread(surface->pixels, 1, bytes, file) == bytes && std::fgetc(file) == EOF &&
                Checksum(*surface) == header.checksum;
    }
    std::fclose(file);
    if (!whole) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // Used now: the last to go when the folder is over its bound.
    std::error_code ignored;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ignored);
    return surface;
}

void PictureCache::Store(std::string_view svg, int width, int height, const SDL_Surface& surface,
                         bool anySize) {
    if (folder.empty() || !surface.format || surface.format->BytesPerPixel != 4 ||
        (!anySize && static_cast<long>(width) * height < MinPixels))
        return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return;
    EntryHeader header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.layoutVersion = EntryLayoutVersion;
    header.format = surface.format->format;
    header.key = KeyOf(svg, width, height);
    header.svgBytes = svg.size();
    header.width = width;
    header.height = height;
    header.rasterWidth = surface.w;
    header.rasterHeight = surface.h;
    header.pitch = surface.pitch;
    header.checksum = Checksum(surface);
    const std::size_t bytes = static_cast<std::size_t>(surface.pitch) * static_cast<std::size_t>(surface.h);
    ReplacingFile out;
    std::string message;
    if (!out.Open(EntryPath(svg, width, height), message))
        return;
    if (std::fwrite(&header, sizeof header, 1, out.Stream()) != 1 ||
        std::fwrite(surface.pixels, 1, bytes, out.Stream()) != bytes) {
        out.Discard();
        return;
    }
    if (out.Commit(message))
        KeepWithinBound(sizeof header + bytes);
}

void PictureCache::KeepWithinBound(std::uintmax_t added) {
    const std::lock_guard lock(sizeMutex);
    std::error_code error;
    if (knownBytes >= 0) {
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
            if (total <= maxBytes / 4 * 3)
                break;
            if (std::filesystem::remove(entry.path, error))
                total -= entry.bytes;
        }
    }
    knownBytes = static_cast<std::intmax_t>(total);
}

} // namespace ws
