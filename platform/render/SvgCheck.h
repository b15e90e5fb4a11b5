#pragma once

#include <string>
#include <string_view>

namespace ws {

// What is wrong with an SVG file's text that the SVG loader would accept
// without a word and draw blank: an empty file, no <svg> element, a file
// that ends before its closing </svg> (cut off), or nothing that draws (no
// path, rect, circle, ellipse, line, polyline or polygon). Empty when the
// text looks drawable.
std::string SvgProblem(std::string_view text);

} // namespace ws
