#pragma once

#include <functional>
#include <utility>
#include <vector>

class DragAndDropItem;

// The callback type of the item drag events: the item concerned, no result.
using DragEvent = std::function<void(DragAndDropItem&)>;

// An event of DragEvent callbacks, called in the order they subscribed. A
// callback may subscribe or unsubscribe anything while the event is raised:
// one that unsubscribes before its turn is not called, one that subscribes
// waits for the next raise.
class ItemDragEvent {
public:
    // Returns the id that Unsubscribe takes.
    int Subscribe(DragEvent callback) {
        const int id = nextId++;
        entries.push_back({id, std::move(callback)});
        return id;
    }
    void Unsubscribe(int id) {
        std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
    }
    void Raise(DragAndDropItem& item) const {
        // Walk a copy: a callback may unsubscribe itself, which would
        // otherwise free the function while it runs.
        const std::vector<Entry> snapshot = entries;
        for (const Entry& entry : snapshot)
            if (IsSubscribed(entry.id))
                entry.callback(item);
    }
    bool IsSubscribed(int id) const {
        for (const Entry& entry : entries)
            if (entry.id == id)
                return true;
        return false;
    }
    std::size_t SubscriberCount() const { return entries.size(); }

private:
    struct Entry {
        int id = 0;
        DragEvent callback;
    };

    std::vector<Entry> entries;
    int nextId = 1;
};
