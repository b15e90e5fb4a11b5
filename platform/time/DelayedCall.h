#pragma once

#include <cstdint>
#include <functional>

namespace ws {

class Component;

// Names a delayed call made with Invoke.
class CallHandle {
public:
    CallHandle() = default;

    void Cancel() const;
    bool IsPending() const;
    std::uint64_t Id() const { return id; }

private:
    friend class Scheduler;
    explicit CallHandle(std::uint64_t callId) : id(callId) {}

    std::uint64_t id = 0;
};

// Calls `call` once `seconds` of engine time have passed, in the delayed-call
// step of that frame. The call belongs to `owner`: it is dropped when the
// owner is disabled or destroyed and when the screen is left.
CallHandle Invoke(Component& owner, double seconds, std::function<void()> call);
void CancelInvoke(CallHandle call);
void CancelInvokes(const Component& owner);

} // namespace ws
