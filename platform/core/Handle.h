#pragma once

#include <cstdint>

namespace ws {

// Identity of a tracked engine object: a slot and the generation the slot had
// when the object took it. Slots are reused; generations never repeat for a
// slot, so an old handle can never reach a newer object.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live object

    friend bool operator==(HandleId, HandleId) = default;
};

// Base of everything a Ref<T> can point at (objects and components). Taking a
// slot on construction and freeing it on destruction is all it does; a copy
// gets a slot of its own.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&);
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked();

    HandleId GetHandleId() const { return handleId; }

    // The live object behind a handle, or null once it was destroyed.
    static Tracked* Resolve(HandleId id);

private:
    HandleId handleId;
};

} // namespace ws
