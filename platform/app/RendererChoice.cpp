/*
 * Decides whether a window draws through the GPU or SDL's software renderer, from signs checked in
 * a fixed order: the explicit request, Mesa's environment variables, the X server's extensions,
 * then the render nodes under /dev/dri. The first sign of emulated GL settles it, and a reason
 * travels with the result. Once a GL context is current, its renderer name can be read back and
 * put through the same name test that GALLIUM_DRIVER gets.
 */
#include "platform/app/RendererChoice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace ws {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Unset, empty, "0" and "false" in any letter case leave the question to GALLIUM_DRIVER. The
// reason is written only on the way to returning true, so the caller can pass its result's own
// field.
bool EnvironmentForcesSoftwareGl(std::string& reason) {
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (always && *always && std::string_view(always) != "0" && Lower(always) != "false") {
        reason = "LIBGL_ALWAYS_SOFTWARE is set";
        return true;
    }
    if (const char* driver = std::getenv("GALLIUM_DRIVER"); driver && IsEmulatedGl(driver)) {
        reason = std::string("GALLIUM_DRIVER is ") + driver;
        return true;
    }
    return false;
}

// An X server offers direct rendering through DRI3 or DRI2; without both
// (Xvfb, VNC servers, a display across the network) Mesa rasterises on the
// processor. Asked through the libX11 that SDL has already loaded, so
// nothing new is linked or loaded.
bool XDisplayLacksDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL wants the caller's version in the struct before the call, and refuses to fill it in
    // otherwise.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11)
        return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    // Stays false when the symbol is not found: a question that could not be asked is not taken
    // for a missing extension.
    bool lacks = false;
    if (query) {
        int opcode = 0, event = 0, error = 0;
        lacks = !query(info.info.x11.display, "DRI3", &opcode, &event, &error) &&
                !query(info.info.x11.display, "DRI2", &opcode, &event, &error);
    }
    dlclose(x11);
    return lacks;
#else
    (void)window;
    return false;
#endif
}

// A render node whose kernel driver draws: display-only drivers (those of
// virtual machines' plain framebuffers, firmware framebuffers, server
// management chips) offer nothing Mesa could render on but the processor.
bool NoGpuDevice() {
#if defined(__linux__)
    static constexpr const char* DisplayOnly[] = {"bochs-drm",  "bochs",     "cirrus", "qxl",
                                                  "simpledrm",  "vboxvideo", "ast",    "mgag200",
                                                  "hyperv_drm", "udl",       "vkms",   "efifb"};
    std::error_code error;
    // The error code keeps a missing /dev/dri from throwing: the loop is then empty and the answer
    // is that there is no GPU.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        // A node this process may not both read and write is no use for rendering, so it counts as
        // absent.
        if (name.rfind("renderD", 0) != 0 || access(entry.path().c_str(), R_OK | W_OK) != 0)
            continue;
        // The link's last part is the driver's name: one ending in "drivers/qxl" gives "qxl". An
        // unreadable link gives an empty name, which matches nothing in the list, so the node
        // counts as a GPU.
        const std::filesystem::path driver =
            std::filesystem::read_symlink("/sys/class/drm/" + name + "/device/driver", error).filename();
        bool displayOnly = false;
        for (const char* known : DisplayOnly)
            displayOnly = displayOnly || driver == known;
        if (!displayOnly)
            return false;
    }
    return true;
#else
    return false;
#endif
}

} // namespace

bool IsEmulatedGl(std::string_view glRenderer) {
    // Searched for anywhere in the lowercased name, since drivers add details such as versions
    // after the rasteriser's own name.
    const std::string name = Lower(glRenderer);
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(rasteriser) != std::string::npos)
            return true;
    }
    return false;
}

RendererChoice ChooseRendererPath(RendererPath asked, SDL_Window* window) {
    if (asked == RendererPath::Software)
        return {true, "asked for with --renderer software"};
    if (asked == RendererPath::Gpu)
        return {false, "asked for with --renderer gpu"};
    RendererChoice choice;
    if (EnvironmentForcesSoftwareGl(choice.reason)) {
        choice.software = true;
    } else if (XDisplayLacksDirectRendering(window)) {
        choice = {true, "the X display offers no direct rendering, so GL would be emulated"};
    } else if (NoGpuDevice()) {
        choice = {true, "no GPU device to render on, so GL would be emulated"};
    } else {
        choice.reason = "a GPU device is there";
    }
    return choice;
}

std::string CurrentGlRendererName() {
    // glGetString has an answer only while a context is current.
    if (!SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

} // namespace ws
