#pragma once

namespace ws {

// A component whose object the keyboard focus can rest on (buttons, and the
// drag-and-drop framework's tiles and cells). The focus moves over the
// shown objects whose Focusable wants it and that a finger could reach at
// their centre; Enter or Space submits the focused one.
class Focusable {
public:
    // Whether the object takes part in keyboard and switch play right now.
    virtual bool WantsFocus() const = 0;
    // Enter or Space while the object has the focus.
    virtual void OnSubmit() = 0;
    // True on a tile picked up by a tap or a key, to be put down elsewhere.
    virtual bool IsPicked() const { return false; }

protected:
    virtual ~Focusable() = default;
};

} // namespace ws
