#include "platform/core/Handle.h"

#include <vector>

namespace ws {
namespace {

struct Slot {
    Tracked* target = nullptr;
    std::uint32_t generation = 0;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty: a default HandleId resolves to null
    std::vector<std::uint32_t> freeSlots;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

HandleId TakeSlot(Tracked* target) {
    SlotTable& table = Table();
    std::uint32_t index;
    if (table.freeSlots.empty()) {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    } else {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    Slot& slot = table.slots[index];
    slot.target = target;
    ++slot.generation;
    if (slot.generation == 0)
        slot.generation = 1;
    return {index, slot.generation};
}

} // namespace

Tracked::Tracked() : handleId(TakeSlot(this)) {
}

Tracked::Tracked(const Tracked&) : handleId(TakeSlot(this)) {
}

Tracked::~Tracked() {
    SlotTable& table = Table();
    Slot& slot = table.slots[handleId.index];
    slot.target = nullptr;
    // Bumping the generation now, not on reuse, is what makes every old
    // handle read null at once.
    ++slot.generation;
    table.freeSlots.push_back(handleId.index);
}

Tracked* Tracked::Resolve(HandleId id) {
    SlotTable& table = Table();
    if (id.index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
}

} // namespace ws
