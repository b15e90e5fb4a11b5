#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ws {

// The objects of the screen that is open, plus those that survive screen
// changes. It owns its root objects; each object owns its children.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the running engine. Null when no engine exists.
    static Scene* Current();

    std::size_t GetRootCount() const { return roots.size(); }
    Object* GetRoot(std::size_t index) const { return roots[index].get(); }

    // Look-ups see active objects only, depth first over the roots in order.
    Object* Find(std::string_view name) const;
    void FindAllWithTag(std::string_view tag, std::vector<Object*>& out) const;

    // While a screen is being built, life steps wait: its builder can make
    // every object and wire every field before the first Awake runs.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return building; }

    // Frees the objects marked by Destroy, skipping any already gone.
    void FlushDestruction();
    // Frees every root that does not survive screen changes, at once.
    void ClearForScreenChange();
    // Frees everything, survivors included (engine shutdown, tests).
    void Clear();

    // Something a walk over the scene depends on changed: an object was
    // made, moved, reordered, shown, hidden or freed, or a component was
    // attached, switched on or off or destroyed. What is kept from such a
    // walk (the update list, the layer list) is kept with the stamp it was
    // built at and built again once the stamp moves on. Stamps never repeat,
    // not even across scenes.
    void NoteChange() { stamp = ++lastStamp; }
    std::uint64_t ChangeStamp() const { return stamp; }
    // NoteChange on the running engine's scene, if there is one.
    static void NoteChangeInCurrent();

    // Starts what has not started yet, then updates every active, enabled
    // component whose class has an Update. Components added meanwhile wait
    // for the next frame. While nothing changes, a frame visits only the
    // components that update.
    void RunUpdates();
    // Runs Start on every active, enabled component that has not started:
    // a screen just opened takes this step before it is first drawn.
    void RunStarts();

    std::size_t PendingDestructionCount() const { return destroyQueue.size(); }

private:
    friend class Object;
    friend void Destroy(Object*);

    void AddRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> TakeRoot(const Object* object);
    void QueueDestruction(Object* object);
    void CollectIfChanged();
    static void CollectUpdatable(Object& object, std::vector<Ref<Component>>& starts,
                                 std::vector<Ref<Component>>& updates);
    void StartCollected();

    static std::uint64_t lastStamp;

    std::vector<std::unique_ptr<Object>> roots;
    std::vector<Ref<Object>> destroyQueue;
    // Kept from the last walk, in scene order: what had not started, and
    // what updates.
    std::vector<Ref<Component>> startList;
    std::vector<Ref<Component>> updateList;
    std::uint64_t stamp = 0;
    std::uint64_t collectedStamp = 0;
    bool building = false;
};

} // namespace ws
