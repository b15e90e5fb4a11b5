#pragma once

#include <string>
#include <vector>

namespace ws {

// Which of SDL's video drivers a window start asks for.
struct VideoDriverChoice {
    // The SDL_VIDEODRIVER hint to set for the start (a comma-separated
    // list); empty leaves the choice to SDL (and to the user's own
    // SDL_VIDEODRIVER).
    std::string drivers;
    // The displays the environment names, as a message names them ("the X
    // display \":0\""); empty when none is named.
    std::string namedDisplays;
};

// Chooses from the environment's values (null or empty: unset) and the
// drivers SDL was built with, in SDL's order. A user's SDL_VIDEODRIVER
// stands. Otherwise a named display gets only its own drivers (x11 for
// DISPLAY, then wayland for WAYLAND_DISPLAY), so a display that cannot be
// opened is never passed over for one that shows nothing. With no display
// named, SDL's order stands, but without wayland where XDG_RUNTIME_DIR is
// unset: the Wayland library could find no display there and says so on
// standard error.
VideoDriverChoice ChooseVideoDrivers(const char* userDrivers, const char* xDisplay,
                                     const char* waylandDisplay, const char* runtimeFolder,
                                     const std::vector<std::string>& builtDrivers);

// Starts SDL's video (and events) for a window, on the drivers chosen
// above from this process's environment. A named display that fails is
// tried once more after a moment (a busy X server may refuse a client);
// the error then names the display and gives SDL's reason. Returns false
// with `error` set, SDL's video not started.
bool StartVideo(std::string& error);

} // namespace ws
