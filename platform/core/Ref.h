#pragma once

#include "platform/core/Handle.h"

#include <cstddef>
#include <type_traits>

namespace ws {

// Weak handle to an engine object or component. It reads as null once its
// target is destroyed, so anything held across frames (a dragged item, a
// tween target, a routine owner) can never dangle. Get() is a table look-up;
// call it again after any call out to game code.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target)
            Set(target);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        Tracked* tracked = Tracked::Resolve(id);
        // The cast is exact: the id was taken from a T, and a slot's
        // generation changes when its object goes, so it still is that T.
        return tracked ? static_cast<T*>(tracked) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    void Reset() { id = {}; }

private:
    void Set(T* target) {
        const Tracked* tracked = target;
        id = tracked->GetHandleId();
    }

    HandleId id;
};

} // namespace ws
