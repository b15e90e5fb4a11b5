/*
 * Picks SDL's video drivers from environment values and starts SDL's video on them. The choosing
 * depends on its arguments alone, while the start gathers the environment and the built-in driver
 * list, hands the choice to SDL as a hint and takes that hint away again before it returns. The
 * displays named in the choice also decide how often the start is tried and how a failure is
 * worded.
 */
#include "platform/app/VideoStart.h"

#include <SDL.h>

#include <cstdlib>

namespace ws {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

constexpr Uint32 RetryDelayMs = 250;

} // namespace

VideoDriverChoice ChooseVideoDrivers(const char* userDrivers, const char* xDisplay,
                                     const char* waylandDisplay, const char* runtimeFolder,
                                     const std::vector<std::string>& builtDrivers) {
    VideoDriverChoice choice;
    if (IsSet(xDisplay))
        choice.namedDisplays = std::string("the X display \"") + xDisplay + "\"";
    if (IsSet(waylandDisplay))
        choice.namedDisplays += std::string(choice.namedDisplays.empty() ? "" : " and ") +
                                "the Wayland display \"" + waylandDisplay + "\"";
    // The displays are collected before this return, so a start on the user's own drivers still
    // gets the second try and an error that names the display.
    if (IsSet(userDrivers))
        return choice;
    const auto add = [&choice](const std::string& driver) {
        choice.drivers += (choice.drivers.empty() ? "" : ",") + driver;
    };
    if (!choice.namedDisplays.empty()) {
        if (IsSet(xDisplay))
            add("x11");
        if (IsSet(waylandDisplay))
            add("wayland");
        return choice;
    }
    // Only an absolute path counts: a relative value such as "run" is treated like an unset one,
    // and wayland is left out below.
    if (IsSet(runtimeFolder) && runtimeFolder[0] == '/')
        return choice;
    for (const std::string& driver : builtDrivers)
        if (driver != "wayland")
            add(driver);
    return choice;
}

bool StartVideo(std::string& error) {
    std::vector<std::string> built;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i))
            built.emplace_back(name);
    const VideoDriverChoice choice =
        ChooseVideoDrivers(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                           std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"), built);
    // SDL reads the hint while it initialises video, so it has to be set before the first attempt
    // and stay set through the second.
    if (!choice.drivers.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
    const int attempts = choice.namedDisplays.empty() ? 1 : 2;
    bool started = false;
    for (int attempt = 1; attempt <= attempts && !started; ++attempt) {
        if (attempt > 1)
            SDL_Delay(RetryDelayMs);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!started) {
        error = choice.namedDisplays.empty()
                    ? std::string("no display to open a window on: ") + SDL_GetError()
                    : choice.namedDisplays + " could not be opened (tried twice): " + SDL_GetError();
    }
    // Later starts choose again; the user's own SDL_VIDEODRIVER reads as before.
    if (!choice.drivers.empty())
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

} // namespace ws
