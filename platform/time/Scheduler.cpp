/*
 * Runs coroutines, delayed calls and tweens against the engine's clock, each kind in steps of its
 * own. A step first picks out what is due and only then runs outside code, because that code may
 * start, stop or cancel entries of the same kind. The list live holds the frames the scheduler
 * owns, while timed and endOfFrame hold handles to those that wait; a frame being resumed is in
 * neither queue. Stopping mostly sets a flag, and the entry is removed at a point where its list
 * may change. Install has to run before the free functions can find this scheduler.
 */
#include "platform/time/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ws {
namespace {

// Engine time is a sum of frame times, so a wait of exactly 60 frames can end
// a rounding error short of its due time; anything due within a microsecond
// counts as due.
constexpr double DueSlack = 1e-6;

// The topmost parent decides for everything below it, whatever a child's own setting says. A null
// object, as from an owner that is gone, does not survive.
bool SurvivesScreenChange(const Object* object) {
    if (!object)
        return false;
    while (object->GetParent())
        object = object->GetParent();
    return object->SurvivesScreenChange();
}

bool SurvivesScreenChange(const Component* component) {
    return component && SurvivesScreenChange(component->GetObject());
}

double NonNegative(double seconds) {
    return seconds > 0 ? seconds : 0; // also turns NaN into 0
}

std::string OwnerName(const Component& owner) {
    const Object* object = owner.GetObject();
    return object ? "\"" + object->GetName() + "\"" : "an unattached component";
}

// Sets `flag` on every entry of both lists that `picks` chooses: a call or a
// tween can wait in either of its scheduler's two lists.
template <class Entry, class Picks>
void MarkIn(std::vector<Entry>& first, std::vector<Entry>& second, bool Entry::*flag, Picks picks) {
    for (Entry& entry : first)
        if (picks(entry))
            entry.*flag = true;
    for (Entry& entry : second)
        if (picks(entry))
            entry.*flag = true;
}

// The signed turn from `from` to `to` in (-180, 180].
float ShorterTurn(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes a turn of +20 through 360. A half turn
    // comes out as +180 from either side, since -180 is moved up as well.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f)
        turn -= 360.0f;
    else if (turn <= -180.0f)
        turn += 360.0f;
    return turn;
}

} // namespace

Scheduler* Scheduler::current = nullptr;

Scheduler::~Scheduler() {
    if (current == this)
        current = nullptr;
    // The engine is followed only if it is still the current one, as the stored pointer may
    // outlive it. A time phase installed by someone else since then is left in place.
    if (engine && Engine::CurrentOrNull() == engine && engine->GetTimePhase() == this)
        engine->SetTimePhase(nullptr);
    // Destroying a frame runs the destructors of its locals, which may call back into the
    // scheduler. The lists are emptied first, so such code finds no handle to a frame that is
    // being destroyed.
    auto frames = std::move(live);
    timed.clear();
    endOfFrame.clear();
    walk.clear();
    for (Routine::Handle routine : frames)
        routine.destroy();
}

void Scheduler::Install(Engine& target) {
    engine = &target;
    target.SetTimePhase(this);
    current = this;
}

// Without an engine, time stands at 0, so only waits of zero length come due.
double Scheduler::Now() const {
    const Engine* running = Engine::CurrentOrNull();
    return running ? running->GetClock().Now() : 0.0;
}

// ---- Routines

bool Scheduler::CanRun(const RoutineState& state) const {
    // Being active now is not enough: the owner's disable count must also match the one noted at
    // the start. An owner that was disabled and enabled again between two steps therefore doesn't
    // get its old routines back.
    const Component* owner = state.owner.Get();
    return !state.stopped && owner && owner->IsActiveAndEnabled() &&
           owner->GetDisableCount() == state.ownerDisableCount;
}

RoutineHandle Scheduler::StartRoutine(Component& owner, Routine routine) {
    // From here the frame is a bare handle that nothing frees by itself, so each way out must
    // destroy it or leave it in live.
    Routine::Handle frame = routine.Release();
    if (!frame)
        return {};
    if (!owner.IsActiveAndEnabled()) {
        Log::Error("a routine of " + OwnerName(owner) + " was not started: its component is not active");
        frame.destroy();
        return {};
    }
    RoutineState& state = frame.promise().state;
    state.owner = &owner;
    state.ownerDisableCount = owner.GetDisableCount();
    state.id = nextId++;
    live.push_back(frame);
    // The handle is made before the body runs. A routine that reaches its end without waiting is
    // freed inside Resume, and state then refers to freed memory.
    const RoutineHandle handle(state.id);
    Resume(frame);
    return handle;
}

void Scheduler::Resume(Routine::Handle routine) {
    routine.resume();
    if (routine.done())
        Free(routine);
}

// The last entry fills the gap, so live keeps no order. The caller must have taken the frame out
// of the waiting queues, or must be about to, since their handles would dangle.
void Scheduler::Free(Routine::Handle routine) {
    const auto it = std::find(live.begin(), live.end(), routine);
    if (it != live.end()) {
        *it = live.back();
        live.pop_back();
    }
    routine.destroy();
}

void Scheduler::SuspendFor(Routine::Handle routine, double seconds) {
    RoutineState& state = routine.promise().state;
    // Even a wait of zero goes through the queue. When a routine asks for it during ResumeWalk, it
    // lands in timed, not in the running walk, and resumes at the next timed step.
    state.due = Now() + NonNegative(seconds);
    state.order = nextOrder++;
    timed.push_back(routine);
    ReserveWalk();
}

void Scheduler::SuspendUntilEndOfFrame(Routine::Handle routine) {
    RoutineState& state = routine.promise().state;
    state.order = nextOrder++;
    endOfFrame.push_back(routine);
    ReserveWalk();
}

void Scheduler::ReserveWalk() {
    // A walk never holds more than one queue, so once the walk vector is as
    // big as the biggest queue, frames stop allocating.
    const std::size_t needed = std::max(timed.capacity(), endOfFrame.capacity());
    if (walk.capacity() < needed)
        walk.reserve(needed);
}

void Scheduler::StopRoutine(RoutineHandle routine) {
    if (routine.id == 0)
        return;
    // Frames are marked first and freed after the loop, because Free reorders live. A routine that
    // stops itself keeps running to its next suspension or its end, as it is in no queue to be
    // swept from.
    for (Routine::Handle frame : live)
        if (frame.promise().state.id == routine.id)
            frame.promise().state.stopped = true;
    SweepStopped();
}

void Scheduler::StopAllRoutines(const Component& owner) {
    for (Routine::Handle frame : live)
        if (frame.promise().state.owner == &owner)
            frame.promise().state.stopped = true;
    SweepStopped();
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    if (routine.id == 0)
        return false;
    for (Routine::Handle frame : live)
        if (frame.promise().state.id == routine.id)
            return CanRun(frame.promise().state);
    return false;
}

std::size_t Scheduler::RoutineCount() const {
    std::size_t count = 0;
    for (Routine::Handle frame : live)
        if (CanRun(frame.promise().state))
            ++count;
    return count;
}

void Scheduler::SweepStopped() {
    // Only the waiting queues are swept: a routine being walked or running
    // is not in them, and is freed by its walk or when it next suspends.
    auto sweep = [this](std::vector<Routine::Handle>& queue) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const Routine::Handle frame = queue[i];
            if (frame.promise().state.stopped)
                Free(frame);
            else
                queue[kept++] = frame;
        }
        queue.resize(kept);
    };
    sweep(timed);
    sweep(endOfFrame);
}

void Scheduler::ResumeWalk() {
    // By index: a resumed routine that makes a queue outgrow its room makes
    // room in the walk as well (ReserveWalk), which moves its elements.
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const Routine::Handle frame = walk[i];
        if (CanRun(frame.promise().state))
            Resume(frame);
        else
            Free(frame);
    }
    walk.clear();
}

void Scheduler::ResumeDueRoutines() {
    const double now = Now();
    walk.clear();
    // Entries still waiting are moved down over the gaps, while due ones go to walk and those that
    // can't run are freed. All of this is finished before the first resume, since a resumed
    // routine may append to timed.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timed.size(); ++i) {
        const Routine::Handle frame = timed[i];
        const RoutineState& state = frame.promise().state;
        if (!CanRun(state))
            Free(frame);
        else if (state.due <= now + DueSlack)
            walk.push_back(frame);
        else
            timed[kept++] = frame;
    }
    timed.resize(kept);
    std::sort(walk.begin(), walk.end(), [](Routine::Handle a, Routine::Handle b) {
        const RoutineState& x = a.promise().state;
        const RoutineState& y = b.promise().state;
        // With dues of 1.0, 0.98 and 1.0 and orders 3, 7 and 5, the routines resume in the order
        // 7, 3, 5.
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    // A resumed routine may stop or disable the owner of one further on.
    ResumeWalk();
}

void Scheduler::ResumeEndOfFrameRoutines() {
    // The queue is emptied before anything resumes, so a routine that waits for the end of the
    // frame in a loop joins the next round and can't keep this one going forever.
    walk.assign(endOfFrame.begin(), endOfFrame.end());
    endOfFrame.clear();
    ResumeWalk();
}

// ---- Delayed calls

CallHandle Scheduler::Invoke(Component& owner, double seconds, std::function<void()> call) {
    if (!call)
        return {};
    if (!owner.IsActiveAndEnabled()) {
        Log::Error("a delayed call of " + OwnerName(owner) + " was not made: its component is not active");
        return {};
    }
    Call entry;
    entry.owner = &owner;
    entry.ownerDisableCount = owner.GetDisableCount();
    entry.id = nextId++;
    entry.due = Now() + NonNegative(seconds);
    entry.call = std::move(call);
    const CallHandle handle(entry.id);
    calls.push_back(std::move(entry));
    // Room for all calls is made here, so that RunDueCalls needn't allocate when many of them come
    // due at once.
    if (dueCalls.capacity() < calls.capacity())
        dueCalls.reserve(calls.capacity());
    return handle;
}

namespace {

template <class CallEntry>
bool CallCanRun(const CallEntry& entry) {
    const Component* owner = entry.owner.Get();
    return !entry.cancelled && owner && owner->IsActiveAndEnabled() &&
           owner->GetDisableCount() == entry.ownerDisableCount;
}

} // namespace

void Scheduler::RunDueCalls() {
    const double now = Now();
    dueCalls.clear();
    std::size_t kept = 0;
    // Calls that can't run are simply not kept. With A and C waiting and B due between them, A
    // stays in slot 0, B goes to dueCalls, C moves to slot 1 and the tail from slot 2 is erased.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        Call& entry = calls[i];
        if (!CallCanRun(entry))
            continue;
        if (entry.due <= now + DueSlack) {
            dueCalls.push_back(std::move(entry));
        } else {
            // An entry already in its place is skipped, as moving it onto itself could lose its
            // function.
            if (kept != i)
                calls[kept] = std::move(entry);
            ++kept;
        }
    }
    calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(kept), calls.end());
    std::sort(dueCalls.begin(), dueCalls.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });

    // New calls made meanwhile go to `calls` and wait for the next frame;
    // dueCalls keeps its size, so the references below stay valid.
    walkingCalls = true;
    for (std::size_t i = 0; i < dueCalls.size(); ++i) {
        Call& entry = dueCalls[i];
        // Checked a second time because a call run earlier in this loop may have cancelled this
        // one or disabled its owner.
        if (!CallCanRun(entry))
            continue;
        // Marked before it runs, so that IsPending is already false inside the call itself.
        entry.cancelled = true;
        // The function moves to a local and entry isn't used after it runs: an Invoke made inside
        // it may reserve more room in dueCalls and move the elements.
        const std::function<void()> call = std::move(entry.call);
        call();
    }
    walkingCalls = false;
    dueCalls.clear();
}

void Scheduler::CancelInvoke(CallHandle call) {
    if (call.id == 0)
        return;
    // Only a flag is set, so this may be called from inside a running delayed call. RunDueCalls
    // passes over the entry and drops it.
    MarkIn(calls, dueCalls, &Call::cancelled, [&call](const Call& entry) { return entry.id == call.id; });
}

void Scheduler::CancelInvokes(const Component& owner) {
    MarkIn(calls, dueCalls, &Call::cancelled, [&owner](const Call& entry) { return entry.owner == &owner; });
}

bool Scheduler::IsPending(CallHandle call) const {
    if (call.id == 0)
        return false;
    for (const Call& entry : calls)
        if (entry.id == call.id)
            return CallCanRun(entry);
    for (const Call& entry : dueCalls)
        if (entry.id == call.id)
            return CallCanRun(entry);
    return false;
}

// Calls already taken into dueCalls for the current step are not counted.
std::size_t Scheduler::PendingCallCount() const {
    std::size_t count = 0;
    for (const Call& entry : calls)
        if (CallCanRun(entry))
            ++count;
    return count;
}

// ---- Tweens

TweenHandle Scheduler::StartTween(TweenRequest request) {
    Object* object = request.target.Get();
    if (!object || object->IsDestroyPending())
        return {};
    Tween tween;
    tween.target = request.target;
    tween.property = request.property;
    tween.to = request.to;
    tween.begin = Now() + NonNegative(request.options.delay);
    tween.duration = NonNegative(request.duration);
    tween.onComplete = std::move(request.options.onComplete);
    tween.id = nextId++;
    // Without a delay the starting value is read now; with one it is read when the delay is over,
    // so changes made to the object meanwhile count. The negated test sends NaN the same way as
    // NonNegative does.
    if (!(request.options.delay > 0))
        BeginTween(tween, *object);
    const TweenHandle handle(tween.id);
    // A tween made by a completion callback joins the walk of the next frame.
    (walkingTweens ? newTweens : tweens).push_back(std::move(tween));
    // Leaves room for both lists together, so that AdvanceTweens can append newTweens without
    // allocating.
    if (tweens.capacity() < tweens.size() + newTweens.size())
        tweens.reserve(tweens.size() + newTweens.size());
    return handle;
}

void Scheduler::BeginTween(Tween& tween, Object& target) {
    tween.begun = true;
    const RectTransform& transform = target.Transform();
    switch (tween.property) {
    case TweenProperty::Position:
        tween.from = transform.GetPosition();
        break;
    case TweenProperty::Rotation:
        tween.from = {transform.GetRotation(), 0, 0};
        // The turn is fixed when the tween begins; from then on it is a plain
        // interpolation of that many degrees.
        tween.from.y = ShorterTurn(tween.from.x, tween.to.x);
        break;
    case TweenProperty::Scale:
        tween.from = transform.localScale;
        break;
    }
}

void Scheduler::ApplyTween(Tween& tween, Object& target, double eased) {
    RectTransform& transform = target.Transform();
    // The end sets the target value itself, so no rounding of the interpolation remains. A
    // rotation from 350 to 10 passes 360 halfway and finishes at 10, not 370.
    const bool atEnd = eased >= 1.0;
    const float t = static_cast<float>(eased);
    switch (tween.property) {
    case TweenProperty::Position:
        transform.SetPosition(atEnd ? tween.to : Lerp(tween.from, tween.to, t));
        break;
    case TweenProperty::Rotation:
        transform.SetRotation(atEnd ? tween.to.x : tween.from.x + tween.from.y * t);
        break;
    case TweenProperty::Scale:
        transform.localScale = atEnd ? tween.to : Lerp(tween.from, tween.to, t);
        break;
    }
}

void Scheduler::AdvanceTweens() {
    for (Tween& tween : newTweens)
        tweens.push_back(std::move(tween));
    newTweens.clear();

    const double now = Now();
    walkingTweens = true;
    for (Tween& tween : tweens) {
        if (tween.killed)
            continue;
        Object* target = tween.target.Get();
        if (!target) {
            // A tween whose target is gone ends without its completion callback.
            tween.killed = true;
            continue;
        }
        if (now + DueSlack < tween.begin)
            continue;
        if (!tween.begun)
            BeginTween(tween, *target);
        const double end = tween.begin + tween.duration;
        // A tween that begins at 2 and lasts 0.5 is eased at 0.5 when now is 2.25, and is done at
        // 2.5. Testing for a zero duration first keeps the division from dividing by zero.
        const bool done = tween.duration <= 0 || now + DueSlack >= end;
        ApplyTween(tween, *target, done ? 1.0 : Ease((now - tween.begin) / tween.duration));
        tween.finished = done;
    }
    // Every tween has moved before the first callback runs, so a callback
    // sees all tweens that end in this frame at their targets. The vector
    // keeps its size meanwhile: new tweens wait in newTweens.
    CompleteFinishedTweens();
}

void Scheduler::CompleteFinishedTweens() {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        Tween& tween = tweens[i];
        if (!tween.finished || tween.killed || !tween.onComplete)
            continue;
        // The callback moves to a local and tween isn't used after it runs, since a StartTween
        // inside it may reserve more room in tweens and move the elements. Reading by index copes
        // with that too.
        const std::function<void()> onComplete = std::move(tween.onComplete);
        tween.onComplete = nullptr;
        onComplete();
    }
    walkingTweens = false;
    std::erase_if(tweens, [](const Tween& tween) { return tween.finished || tween.killed; });
}

// Puts tweens that have begun at their targets and runs their callbacks. Those still waiting out a
// delay stay as they are, and tweens started by the callbacks go to newTweens, so they aren't
// finished here as well.
void Scheduler::FinishMovingTweens() {
    walkingTweens = true;
    for (Tween& tween : tweens) {
        Object* target = tween.target.Get();
        if (tween.killed || !tween.begun || !target)
            continue;
        ApplyTween(tween, *target, 1.0);
        tween.finished = true;
    }
    CompleteFinishedTweens();
}

void Scheduler::KillTween(TweenHandle tween) {
    if (tween.id == 0)
        return;
    // Killing leaves the object where the tween last put it and skips the callback. The entry
    // itself goes at the end of a later walk.
    MarkIn(tweens, newTweens, &Tween::killed, [&tween](const Tween& entry) { return entry.id == tween.id; });
}

void Scheduler::KillTweens(const Object& target) {
    MarkIn(tweens, newTweens, &Tween::killed,
           [&target](const Tween& entry) { return entry.target == &target; });
}

bool Scheduler::IsPlaying(TweenHandle tween) const {
    if (tween.id == 0)
        return false;
    auto playing = [&tween](const Tween& entry) {
        return entry.id == tween.id && !entry.killed && !entry.finished && entry.target;
    };
    return std::any_of(tweens.begin(), tweens.end(), playing) ||
           std::any_of(newTweens.begin(), newTweens.end(), playing);
}

std::size_t Scheduler::TweenCount() const {
    auto playing = [](const Tween& entry) {
        return !entry.killed && !entry.finished && entry.target;
    };
    return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), playing) +
                                    std::count_if(newTweens.begin(), newTweens.end(), playing));
}

std::size_t Scheduler::TweenCountOn(const Object& target) const {
    auto playing = [&target](const Tween& entry) {
        return !entry.killed && !entry.finished && entry.target == &target;
    };
    return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), playing) +
                                    std::count_if(newTweens.begin(), newTweens.end(), playing));
}

// ---- The screen changes

void Scheduler::StopForScreenChange() {
    // Marks before sweeping, as StopRoutine does. A routine that causes the screen change itself
    // is only marked and gets no further than its next wait.
    for (Routine::Handle frame : live) {
        RoutineState& state = frame.promise().state;
        if (!SurvivesScreenChange(state.owner.Get()))
            state.stopped = true;
    }
    SweepStopped();
    for (Call& entry : calls)
        if (!SurvivesScreenChange(entry.owner.Get()))
            entry.cancelled = true;
    for (Call& entry : dueCalls)
        if (!SurvivesScreenChange(entry.owner.Get()))
            entry.cancelled = true;
    // While due calls are running, cancelled entries stay in calls, and the next RunDueCalls drops
    // them.
    if (!walkingCalls)
        std::erase_if(calls, [](const Call& entry) { return entry.cancelled; });
    for (Tween& entry : tweens)
        if (!SurvivesScreenChange(entry.target.Get()))
            entry.killed = true;
    for (Tween& entry : newTweens)
        if (!SurvivesScreenChange(entry.target.Get()))
            entry.killed = true;
}

bool Scheduler::HasPendingWork() const {
    return RoutineCount() > 0 || PendingCallCount() > 0 || TweenCount() > 0;
}

// Gives the earliest time at which something has to run, or nothing if no work waits. A moving
// tween needs every frame and so counts as due now: at time 10, a tween begun at 9 and a call due
// at 12 give 10. If the tween begins only at 11, the answer is 11.
std::optional<double> Scheduler::NextDueTime() const {
    std::optional<double> next;
    auto consider = [&next](double due) {
        if (!next || due < *next)
            next = due;
    };
    for (Routine::Handle frame : timed)
        if (CanRun(frame.promise().state))
            consider(frame.promise().state.due);
    for (Routine::Handle frame : endOfFrame)
        if (CanRun(frame.promise().state))
            consider(Now());
    for (const Call& entry : calls)
        if (CallCanRun(entry))
            consider(entry.due);
    for (const Tween& entry : tweens)
        if (!entry.killed && !entry.finished)
            consider(std::max(entry.begin, Now()));
    for (const Tween& entry : newTweens)
        if (!entry.killed)
            consider(std::max(entry.begin, Now()));
    return next;
}

} // namespace ws
