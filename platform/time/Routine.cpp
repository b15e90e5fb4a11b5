/*
 * Connects co_await and the free routine functions to the current Scheduler, which queues, resumes
 * and frees the coroutine frames.
 */
#include "platform/time/Routine.h"

#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"

namespace ws {
namespace {

void NoScheduler() {
    Log::Once(LogLevel::Error, "time:no-scheduler",
              "a routine waits, but no scheduler runs: it never resumes");
}

} // namespace

// The coroutine is already suspended here. Because this returns void, control goes back to whoever
// resumed the routine, and only the scheduler's queue brings it on again.
void WaitAwaiter::await_suspend(Routine::Handle handle) const {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->SuspendFor(handle, seconds);
    else
        NoScheduler();
}

void EndOfFrameAwaiter::await_suspend(Routine::Handle handle) const {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->SuspendUntilEndOfFrame(handle);
    else
        NoScheduler();
}

void RoutineHandle::Stop() const {
    StopRoutine(*this);
}

bool RoutineHandle::IsRunning() const {
    const Scheduler* scheduler = Scheduler::Current();
    return scheduler && scheduler->IsRunning(*this);
}

// The routine comes by value and has not run yet, as it suspends at its start. Without a scheduler
// its destructor frees the frame, so no line of the body runs.
RoutineHandle StartRoutine(Component& owner, Routine routine) {
    if (Scheduler* scheduler = Scheduler::Current())
        return scheduler->StartRoutine(owner, std::move(routine));
    Log::Error("a routine was not started: no scheduler runs");
    return {};
}

void StopRoutine(RoutineHandle routine) {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->StopRoutine(routine);
}

void StopAllRoutines(const Component& owner) {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->StopAllRoutines(owner);
}

} // namespace ws
