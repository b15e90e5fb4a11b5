#pragma once

#include <SDL_image.h>

#include <cstdint>
#include <string>

namespace ws {

// SDL2_image's entry points, loaded from the shared library the first time
// a picture has to be decoded or rasterised rather than when the program
// starts: a start whose pictures all come from the picture cache never
// loads it, nor the JPEG, TIFF and WebP libraries it brings.
struct ImageLibrary {
    decltype(&IMG_Load) Load = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
    decltype(&IMG_Linked_Version) Linked_Version = nullptr;

    // The library, loaded once for the process (from any thread); null
    // when it or an entry point is missing, with the reason in Problem().
    static const ImageLibrary* Get();
    static const std::string& Problem();

    // A number that changes whenever the rasteriser would: the version
    // built against, with the size and time of the library's file where it
    // was found when built. Read without loading the library, unless that
    // file is not there (then the loaded library's own version counts).
    static std::uint64_t RasteriserIdentity();
};

} // namespace ws
