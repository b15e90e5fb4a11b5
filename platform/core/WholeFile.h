#pragma once

#include <string>

namespace ws {

// Reads the whole file at `path` into `text`. False, with the reason in
// `error`, when it cannot be opened or a read fails part way; `text` then
// holds what was read.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

} // namespace ws
