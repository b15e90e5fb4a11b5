/*
 * Passes delayed calls and their handles on to the current Scheduler, which keeps the calls.
 */
#include "platform/time/DelayedCall.h"

#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"

namespace ws {

void CallHandle::Cancel() const {
    CancelInvoke(*this);
}

bool CallHandle::IsPending() const {
    const Scheduler* scheduler = Scheduler::Current();
    return scheduler && scheduler->IsPending(*this);
}

CallHandle Invoke(Component& owner, double seconds, std::function<void()> call) {
    // Without a scheduler the function is dropped and the caller gets a handle with id 0, on which
    // cancelling does nothing and IsPending is false.
    if (Scheduler* scheduler = Scheduler::Current())
        return scheduler->Invoke(owner, seconds, std::move(call));
    Log::Error("a delayed call was not made: no scheduler runs");
    return {};
}

void CancelInvoke(CallHandle call) {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->CancelInvoke(call);
}

void CancelInvokes(const Component& owner) {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->CancelInvokes(owner);
}

} // namespace ws
