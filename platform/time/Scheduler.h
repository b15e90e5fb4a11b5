#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/time/DelayedCall.h"
#include "platform/time/Routine.h"
#include "platform/time/Tween.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ws {

class Component;
class Object;

// Runs the engine's timed work: routines, delayed calls and tweens. It is the
// engine's time phase, so all of it happens at fixed points of the frame:
//   routines whose wait is over -> delayed calls that are due -> tweens and
//   their completion callbacks ... draw -> routines waiting for the end of
//   the frame.
// Things due in the same frame run in the order of their due time, then in
// the order they were scheduled. Whatever is scheduled while a step walks
// its queue waits at least for that step of the next frame.
//
// Queues are walked by copy into reused vectors and owners are re-read
// through weak handles after every call out, so a callback may destroy,
// stop or start anything. In steady state a frame allocates nothing.
class Scheduler final : public TimePhase {
public:
    Scheduler() = default;
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Plugs this scheduler into the engine's frame and makes it the one that
    // StartRoutine, Invoke and the tween functions use.
    void Install(Engine& engine);
    static Scheduler* Current() { return current; }

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines(const Component& owner);
    bool IsRunning(RoutineHandle routine) const;

    CallHandle Invoke(Component& owner, double seconds, std::function<void()> call);
    void CancelInvoke(CallHandle call);
    void CancelInvokes(const Component& owner);
    bool IsPending(CallHandle call) const;

    TweenHandle StartTween(TweenRequest request);
    void KillTween(TweenHandle tween);
    void KillTweens(const Object& target);
    bool IsPlaying(TweenHandle tween) const;

    std::size_t RoutineCount() const;
    std::size_t PendingCallCount() const;
    std::size_t TweenCount() const;
    // The tweens of `target` still to play (waiting for their delay or running).
    std::size_t TweenCountOn(const Object& target) const;

    // Used by the awaiters.
    void SuspendFor(Routine::Handle routine, double seconds);
    void SuspendUntilEndOfFrame(Routine::Handle routine);

    // TimePhase
    void ResumeDueRoutines() override;
    void RunDueCalls() override;
    void AdvanceTweens() override;
    void FinishMovingTweens() override;
    void ResumeEndOfFrameRoutines() override;
    void StopForScreenChange() override;
    bool HasPendingWork() const override;
    std::optional<double> NextDueTime() const override;

private:
    struct Call {
        Ref<Component> owner;
        std::uint32_t ownerDisableCount = 0;
        std::uint64_t id = 0;
        double due = 0;
        std::function<void()> call;
        bool cancelled = false;
    };

    struct Tween {
        Ref<Object> target;
        TweenProperty property = TweenProperty::Position;
        Vec3 from{};
        Vec3 to{};
        double begin = 0;
        double duration = 0;
        std::function<void()> onComplete;
        std::uint64_t id = 0;
        bool begun = false;
        bool finished = false;
        bool killed = false;
    };

    double Now() const;
    bool CanRun(const RoutineState& state) const;
    void Resume(Routine::Handle routine);
    void Free(Routine::Handle routine);
    // Frees stopped routines from the waiting queues, unless a walk is on.
    void SweepStopped();
    void ReserveWalk();
    // Resumes the routines of `walk` that may still run, frees the others
    // and empties it.
    void ResumeWalk();
    void BeginTween(Tween& tween, Object& target);
    static void ApplyTween(Tween& tween, Object& target, double eased);

    static Scheduler* current;

    Engine* engine = nullptr;
    std::uint64_t nextId = 1;
    std::uint64_t nextOrder = 1;

    // Every routine not yet freed, running or waiting.
    std::vector<Routine::Handle> live;
    std::vector<Routine::Handle> timed;
    std::vector<Routine::Handle> endOfFrame;
    std::vector<Routine::Handle> walk; // reused by both routine steps

    std::vector<Call> calls;
    std::vector<Call> dueCalls;
    bool walkingCalls = false;

    std::vector<Tween> tweens;
    std::vector<Tween> newTweens;
    bool walkingTweens = false;

    // Runs the completion callbacks of the tweens that finished in this
    // walk, then drops them and ends the walk.
    void CompleteFinishedTweens();
};

} // namespace ws
