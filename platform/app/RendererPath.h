#pragma once

#include <optional>
#include <string_view>

namespace ws {

// How the window draws. Auto: the GPU's renderer when there is a GPU, SDL's
// software renderer where GL would only be emulated on the processor (Mesa's
// llvmpipe, softpipe or swrast), which costs several times the processor
// time for the same pixels. Gpu and Software force one of the two.
enum class RendererPath { Auto, Gpu, Software };

// "auto", "gpu" or "software"; nullopt for anything else.
std::optional<RendererPath> ParseRendererPath(std::string_view text);
const char* RendererPathName(RendererPath path);

} // namespace ws
