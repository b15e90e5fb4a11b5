#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// Splits a script line into words as a shell would: blanks separate words,
// double or single quotes group (a backslash escapes the next character
// outside single quotes), and a line whose first word starts with '#' is a
// comment. Returns nullopt with a message for an unclosed quote.
std::optional<std::vector<std::string>> SplitScriptWords(std::string_view line, std::string& error);

} // namespace ws
