#pragma once

#include <string>
#include <utility>

namespace ws {

// Names a picture resource, such as "Art/Home/Background". The renderer
// resolves the name to a file; an empty name is no picture.
struct Sprite {
    std::string name;

    Sprite() = default;
    Sprite(std::string resourceName) : name(std::move(resourceName)) {}
    Sprite(const char* resourceName) : name(resourceName ? resourceName : "") {}

    bool IsEmpty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

} // namespace ws
