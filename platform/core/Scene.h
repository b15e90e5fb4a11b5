#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ws {

// The objects of the screen that is open, plus those that survive screen
// changes. It owns its root objects; each object owns its children.
class Scene {
public:
    Scene() = default;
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

    // Starts what has not started yet, then updates every active, enabled
    // component. Components added meanwhile wait for the next frame.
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
    void CollectActiveComponents();
    void StartCollected();

    std::vector<std::unique_ptr<Object>> roots;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Component>> updateList; // reused every frame
    bool building = false;
};

} // namespace ws
