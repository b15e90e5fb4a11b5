/*
 * Translates between keys and their spelled names by searching one shared table from the top, so
 * the two directions agree as long as each key and each name has a single row.
 */
#include "platform/ui/Keys.h"

#include <array>
#include <utility>

namespace ws {

namespace {

constexpr std::array<std::pair<Key, const char*>, 9> Names{{
    {Key::Tab, "Tab"},
    {Key::ShiftTab, "Shift+Tab"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Enter, "Enter"},
    {Key::Space, "Space"},
    {Key::Escape, "Escape"},
}};

} // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [key, keyName] : Names)
        if (name == keyName)
            return key;
    return std::nullopt;
}

const char* KeyName(Key key) {
    for (const auto& [k, keyName] : Names)
        if (k == key)
            return keyName;
    // Reached only for a value without a row in Names.
    return "";
}

} // namespace ws
