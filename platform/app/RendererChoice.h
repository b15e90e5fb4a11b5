#pragma once

#include "platform/app/RendererPath.h"

#include <string>
#include <string_view>

struct SDL_Window;

namespace ws {

struct RendererChoice {
    bool software = false;
    // Why, for the one log line that names the choice.
    std::string reason;
};

// The path to start the window's drawing on, decided before any renderer
// exists and without loading GL (loading Mesa alone costs tens of
// megabytes and a pool of threads): the software path when asked, or in
// Auto when GL could only be emulated: Mesa told to render in software,
// an X display without direct rendering (a virtual or remote display), or
// no GPU device to render on (no render node, or only display drivers that
// draw nothing themselves, as many virtual machines have). Where a render
// node could still fall back to Mesa's software rasteriser, the window
// reads GL_RENDERER once GL is up (CurrentGlRendererName).
RendererChoice ChooseRendererPath(RendererPath asked, SDL_Window* window);

// The current GL context's GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)"),
// empty when SDL draws without GL.
std::string CurrentGlRendererName();

// Whether a GL_RENDERER names one of Mesa's processor rasterisers.
bool IsEmulatedGl(std::string_view glRenderer);

} // namespace ws
