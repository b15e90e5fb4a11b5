#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ws {

class Scene;

enum class KeepWorldPosition { Yes, No };
enum class IncludeInactive { Yes, No };

// A screen object: a name, a tag, a frame (RectTransform), components, and
// ordered children that it owns. Objects are made with Object::Create, copied
// with Instantiate and freed with Destroy, which is deferred to the end of the
// frame's updates. Everything held across frames refers to objects through
// Ref<Object>.
class Object final : public Tracked {
public:
    // Makes a new object under `parent`, or as a root of the current scene.
    static Object* Create(std::string name, Object* parent = nullptr);

    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }

    // Shown: the object's own switch. Active: shown, and every ancestor shown.
    bool IsSelfActive() const { return selfActive; }
    bool IsActive() const { return active; }
    void SetActive(bool shown);

    Object* GetParent() const { return parent; }
    // Moves the object under `newParent` (null: a root of the scene), as its
    // last child. With KeepWorldPosition::Yes its screen position, rotation
    // and scale stay as they were.
    void SetParent(Object* newParent, KeepWorldPosition keep = KeepWorldPosition::Yes);
    std::size_t GetChildCount() const { return children.size(); }
    Object* GetChild(std::size_t index) const { return children[index].get(); }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    // First direct child with that name, active or not.
    Object* FindChild(std::string_view childName) const;
    bool IsDescendantOf(const Object* ancestor) const;

    RectTransform& Transform() { return transform; }
    const RectTransform& Transform() const { return transform; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* match = ComponentAs<T>(c.get()); match && !c->destroyed)
                return match;
        return nullptr;
    }
    // Depth first from this object, children in order.
    template <class T>
    T* GetComponentInChildren(IncludeInactive include = IncludeInactive::No) const {
        if (include == IncludeInactive::No && !active)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (const auto& child : children)
            if (T* found = child->GetComponentInChildren<T>(include))
                return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, IncludeInactive include = IncludeInactive::No) const {
        if (include == IncludeInactive::No && !active)
            return;
        for (const auto& c : components)
            if (auto* match = ComponentAs<T>(c.get()); match && !c->destroyed)
                out.push_back(match);
        for (const auto& child : children)
            child->GetComponentsInChildren<T>(out, include);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent)
            if (T* found = o->GetComponent<T>())
                return found;
        return nullptr;
    }
    std::size_t GetComponentCount() const { return components.size(); }
    Component* GetComponentAt(std::size_t index) const { return components[index].get(); }

    // The object moves to the roots of the scene and outlives every later
    // change of screen.
    void MarkSurvivesScreenChange();
    bool SurvivesScreenChange() const { return survivesScreenChange; }

    bool IsDestroyPending() const { return destroyPending; }

private:
    friend class Scene;
    friend class Component;
    friend Object* Instantiate(const Object&, Object*, KeepWorldPosition);
    friend void Destroy(Object*);

    explicit Object(std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    // Brings every component's life steps in line with the active state,
    // here and below. Does nothing while the scene is being built.
    void SyncLifecycle();
    void SyncOwnComponents();
    void RefreshActive();
    void DestroyNow();
    static std::unique_ptr<Object> CopyTree(const Object& from, Object* copyParent, CopyMap& map);
    static void RemapCopies(Object& object, const CopyMap& map);
    static Object* InstantiateCopy(const Object& original, Object* parent, KeepWorldPosition keep);
    void ActivateCopy();
    std::unique_ptr<Object> DetachFromParent();

    std::string name;
    std::string tag;
    RectTransform transform{*this};
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool selfActive = true;
    bool active = false;
    bool destroyPending = false;
    bool survivesScreenChange = false;
};

// A copy of `original` with all its components and children, placed under
// `parent` (null: a root). With KeepWorldPosition::Yes the copy keeps the
// original's screen position.
Object* Instantiate(const Object& original, Object* parent = nullptr,
                    KeepWorldPosition keep = KeepWorldPosition::No);

// The objects of `owned`, held weakly. A walk that calls out to game code,
// which may destroy or move anything, reads each one again before use.
std::vector<Ref<Object>> HoldWeakly(const std::vector<std::unique_ptr<Object>>& owned);

// Marks the object (and its children) for destruction after this frame's
// updates. It stays usable, and a child of its parent, until then.
void Destroy(Object* object);

} // namespace ws
