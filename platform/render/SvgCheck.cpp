/*
 * Searches SVG text for a few tags without parsing it, so a shape named inside an XML comment also
 * counts as drawable. The tests run in order and the first to fail picks the message; an empty
 * string means none failed.
 */
#include "platform/render/SvgCheck.h"

#include <array>

namespace ws {
namespace {

// An element starts with "<name" followed by a blank, '>' or '/'.
bool HasElement(std::string_view text, std::string_view name) {
    // For "<line", the start of "<linearGradient" matches too but is followed by 'a', so the
    // search resumes one character later.
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if (after >= text.size())
            return false;
        const char next = text[after];
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/')
            return true;
    }
    return false;
}

} // namespace

std::string SvgProblem(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return "the file is empty";
    if (!HasElement(text, "<svg"))
        return "it holds no <svg> element";
    // The last closing tag is tested, and it needs its '>' too: text ending in "</svg" counts as
    // cut off.
    const std::size_t close = text.rfind("</svg");
    if (close == std::string_view::npos || text.find('>', close) == std::string_view::npos)
        return "it ends before its closing </svg> (a cut-off file?)";
    constexpr std::array<std::string_view, 7> shapes{"<path", "<rect",     "<circle", "<ellipse",
                                                     "<line", "<polyline", "<polygon"};
    for (const std::string_view shape : shapes)
        if (HasElement(text, shape))
            return {};
    return "it holds no shapes, so it draws nothing";
}

} // namespace ws
