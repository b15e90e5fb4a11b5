#pragma once

#include "platform/core/ComponentKind.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace ws {

class Object;
class RectTransform;

// Maps the objects and components of an original hierarchy to their copies,
// so a copied component can point its references at the copy's own parts.
struct CopyMap {
    std::unordered_map<const Tracked*, Tracked*> copies;

    template <class T>
    T* Find(const T* original) const {
        const auto it = copies.find(original);
        return it == copies.end() ? nullptr : static_cast<T*>(it->second);
    }
};

// Behaviour attached to a screen object. Its life, in order: Awake (the first
// time its object is active), OnEnable / OnDisable (each time it becomes
// active and enabled, or stops being so), Start (once, before its first
// Update), Update (every frame while active and enabled), OnDestroy.
//
// A component is disabled as a whole with SetEnabled(false): it then gets no
// updates and no pointer events.
class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    Object* GetObject() const { return owner; }
    RectTransform& Transform() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool enabled);
    // True when the component is enabled and its object is active.
    bool IsActiveAndEnabled() const;
    // How many times OnDisable has run. Routines and delayed calls remember
    // it when they start and stop once it changes, even if the component was
    // enabled again meanwhile.
    std::uint32_t GetDisableCount() const { return disableCount; }

    // A copy for Instantiate; components that cannot be copied return null
    // and are left out of the copy. WS_COMPONENT_COPYABLE(Type) writes it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // The number of its concrete class (ComponentKind.h); 0 until the
    // component is attached to an object.
    std::uint32_t GetKind() const { return kind; }

protected:
    // A copy starts unattached and with no life steps taken.
    Component(const Component& other) : Tracked(other), enabled(other.enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Every frame while active and enabled. The scene calls only components
    // whose class overrides it: this empty one, called once, takes its
    // component off the scene's update list. An override therefore never
    // calls Component::Update.
    virtual void Update();
    virtual void OnDestroy() {}
    // Called on a copy once the whole hierarchy is copied.
    virtual void OnCopied(const CopyMap&) {}

private:
    friend class Object;
    friend class Scene;

    Object* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enableNotified = false;
    bool started = false;
    bool destroyed = false;
    // Its class does not override Update (learnt at the first call).
    bool updateIsEmpty = false;
    std::uint32_t kind = 0;
    std::uint32_t disableCount = 0;
};

// The component as a T (a component class or an interface it implements), or
// null: a look-up by kind, which costs a table read once the pair of kind and
// T has been seen.
template <class T>
T* ComponentAs(Component* component) {
    if (!component)
        return nullptr;
    if (component->GetKind() == 0)
        return dynamic_cast<T*>(component);
    if (!detail::KindIs<T>(component->GetKind(), component))
        return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);
}

template <class T>
const T* ComponentAs(const Component* component) {
    return ComponentAs<T>(const_cast<Component*>(component));
}

#define WS_COMPONENT_COPYABLE(Type)                                                                          \
    std::unique_ptr<::ws::Component> Clone() const override {                                                \
        return std::make_unique<Type>(*this);                                                                \
    }

} // namespace ws
