#pragma once

#include <optional>
#include <string_view>

namespace ws {

// The keys of keyboard and switch play. A switch sends Space or Enter.
enum class Key { Tab, ShiftTab, Left, Right, Up, Down, Enter, Space, Escape };

// "Tab", "Shift+Tab", "Left", "Right", "Up", "Down", "Enter", "Space",
// "Escape"; nullopt for any other name.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

} // namespace ws
