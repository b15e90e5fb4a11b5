#pragma once

#include "platform/core/Ref.h"
#include "platform/time/Coroutine.h"

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace ws {

class Component;

// What the scheduler keeps about a routine, stored in the routine's own frame.
struct RoutineState {
    Ref<Component> owner;
    std::uint32_t ownerDisableCount = 0;
    std::uint64_t id = 0;
    double due = 0;
    // When it began its current wait; routines due in the same frame resume
    // in the order of their due time, then of this.
    std::uint64_t order = 0;
    bool stopped = false;
};

// A timed routine: a coroutine that a component starts and owns.
//
//   Routine LXC_City12::DisplayFormedWord(float delayTime) {
//       co_await Wait(delayTime);
//       ...
//   }
//   StartRoutine(*this, DisplayFormedWord(clipLength));
//
// Starting runs the body at once up to its first co_await; the engine's
// scheduler resumes it from its queues after that. It stops (its frame is
// freed, the rest never runs) when the owner is disabled or destroyed and
// when the screen is left.
class Routine {
public:
    struct promise_type {
        RoutineState state;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // The frame stays until its resumer sees it is done and frees it.
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (frame)
            frame.destroy();
    }

    // Hands the frame over; the Routine is empty afterwards.
    Handle Release() { return std::exchange(frame, {}); }

private:
    explicit Routine(Handle handle) : frame(handle) {}

    Handle frame;
};

// Awaiters. Suspending hands the routine to the scheduler's queue; nothing
// ever resumes a routine from inside another one's suspension.
struct WaitAwaiter {
    double seconds = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of engine time have passed, in the routine step of
// that frame. Negative values count as zero.
// Any number type: game code keeps its delays in floats, taken here without
// the implicit promotion clang warns of.
template <class Seconds>
requires std::is_arithmetic_v<Seconds>
inline WaitAwaiter Wait(Seconds seconds) {
    return WaitAwaiter{static_cast<double>(seconds)};
}

// Resumes after this frame has been drawn.
inline EndOfFrameAwaiter EndOfFrame() {
    return {};
}

// Names a started routine. A handle of a routine that has ended does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;

    void Stop() const;
    bool IsRunning() const;
    std::uint64_t Id() const { return id; }

private:
    friend class Scheduler;
    explicit RoutineHandle(std::uint64_t routineId) : id(routineId) {}

    std::uint64_t id = 0;
};

// Starts `routine`, owned by `owner`. A routine is not started (and the
// error is logged) when the owner is not active and enabled, or when no
// scheduler runs.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(RoutineHandle routine);
void StopAllRoutines(const Component& owner);

} // namespace ws
