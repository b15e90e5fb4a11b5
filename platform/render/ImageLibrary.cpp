/*
 * Loads SDL2_image at run time, looks up three entry points and hands out one shared table of
 * them, or null with a stored reason. It also computes a number that identifies the rasteriser,
 * from the header's version and either the library file's details or the loaded library's version.
 */
#include "platform/render/ImageLibrary.h"

#include <SDL.h>

#include <sys/stat.h>

namespace ws {

namespace {

#if defined(_WIN32)
constexpr const char* LibraryName = "SDL2_image.dll";
#elif defined(__APPLE__)
constexpr const char* LibraryName = "libSDL2_image-2.0.0.dylib";
#else
constexpr const char* LibraryName = "libSDL2_image-2.0.so.0";
#endif

// Written only while LoadLibrary runs, which Get does once. Problem calls Get first, so the text
// is final when it is returned.
std::string problem;

template <typename Function>
bool Find(void* library, const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, symbol));
    // Keeps the first missing entry point; later ones do not overwrite it.
    if (!function && problem.empty())
        problem = std::string(LibraryName) + " cannot be used: its entry point " + symbol + " is missing";
    return function != nullptr;
}

const ImageLibrary* LoadLibrary() {
    void* library = SDL_LoadObject(LibraryName);
    if (!library) {
        problem = std::string(LibraryName) + " cannot be loaded (" + SDL_GetError() + ")";
        return nullptr;
    }
    static ImageLibrary image;
    bool found = Find(library, "IMG_Load", image.Load);
    // Find stands before the && so that every entry point is looked up even after one was missing.
    found = Find(library, "IMG_LoadSizedSVG_RW", image.LoadSizedSVG_RW) && found;
    found = Find(library, "IMG_Linked_Version", image.Linked_Version) && found;
    if (!found) {
        // The pointers already stored in the table are invalid after this, so null is returned in
        // place of the table.
        SDL_UnloadObject(library);
        return nullptr;
    }
    // Kept for the rest of the process, as pictures may be decoded at any time.
    return &image;
}

// An FNV-1a step over all eight bytes, lowest first, so the result does not depend on the
// machine's byte order.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        hash = (hash ^ ((value >> (8 * i)) & 0xff)) * 1099511628211ull;
    return hash;
}

} // namespace

const ImageLibrary* ImageLibrary::Get() {
    // Made once, whichever thread asks first; the others wait for it.
    static const ImageLibrary* const library = LoadLibrary();
    return library;
}

const std::string& ImageLibrary::Problem() {
    Get();
    return problem;
}

std::uint64_t ImageLibrary::RasteriserIdentity() {
    std::uint64_t identity = 14695981039346656037ull;
    identity = Mix(identity, SDL_IMAGE_MAJOR_VERSION);
    identity = Mix(identity, SDL_IMAGE_MINOR_VERSION);
    identity = Mix(identity, SDL_IMAGE_PATCHLEVEL);
#ifdef WS_SDL2_IMAGE_LIBDIR
    struct stat file {};
    const std::string path = std::string(WS_SDL2_IMAGE_LIBDIR) + "/" + LibraryName;
    // The early return is what avoids loading the library. If the file cannot be examined, the
    // code below asks the loaded library.
    if (stat(path.c_str(), &file) == 0) {
        identity = Mix(identity, static_cast<std::uint64_t>(file.st_size));
        identity = Mix(identity, static_cast<std::uint64_t>(file.st_mtime));
        return identity;
    }
#endif
    const ImageLibrary* library = Get();
    const SDL_version* version = library ? library->Linked_Version() : nullptr;
    // When loading fails as well, the identity rests on the header's version alone.
    if (version) {
        identity = Mix(identity, version->major);
        identity = Mix(identity, version->minor);
        identity = Mix(identity, version->patch);
    }
    return identity;
}

} // namespace ws
