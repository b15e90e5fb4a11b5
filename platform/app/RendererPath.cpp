/*
 * Converts between the renderer setting and its lowercase word; each word given out here parses
 * back to the same value.
 */
#include "platform/app/RendererPath.h"

namespace ws {

std::optional<RendererPath> ParseRendererPath(std::string_view text) {
    if (text == "auto")
        return RendererPath::Auto;
    if (text == "gpu")
        return RendererPath::Gpu;
    if (text == "software")
        return RendererPath::Software;
    return std::nullopt;
}

const char* RendererPathName(RendererPath path) {
    switch (path) {
    case RendererPath::Auto:
        return "auto";
    case RendererPath::Gpu:
        return "gpu";
    case RendererPath::Software:
        return "software";
    }
    // Reached only by a value outside the enum.
    return "auto";
}

} // namespace ws
