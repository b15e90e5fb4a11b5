/*
 * Checks where timed work falls within a frame, what the scheduler reports as pending, and how an
 * engine behaves once its scheduler is gone. The first test makes several kinds of work due in one
 * frame and compares the order in which they write to a shared log.
 */
#include "platform/time/Scheduler.h"
#include "platform/time/DelayedCall.h"
#include "platform/time/Routine.h"
#include "platform/time/Tween.h"
#include "tests/time/TimeFixture.h"

namespace ws::test {
namespace {

using Log = std::vector<std::string>;

// Updates and draws happen in other frames too; this keeps them out of the log except in the frame
// under test.
bool InFrame31() {
    return Engine::Current().GetClock().FrameCount() == 31;
}

// A routine, a delayed call and a tween of this component all fall due in
// frame 31, half a second after its Start in frame 1.
struct Clockwork : Component {
    Log* log = nullptr;
    Ref<Object> doomed;

    void Start() override {
        StartRoutine(*this, Run());
        Invoke(*this, 0.5, [this] { log->push_back("delayed call"); });
        // The completion destroys the doomed object, so the log also shows that destruction is
        // carried out after the timed work and before drawing.
        MoveTo(*GetObject(), {1, 1, 0}, 0.5, {.onComplete = [this] {
            log->push_back("tween completed");
            Destroy(doomed.Get());
        }});
    }
    void Update() override {
        if (InFrame31())
            log->push_back("update");
    }
    Routine Run() {
        co_await Wait(0.5);
        log->push_back("routine");
        co_await EndOfFrame();
        log->push_back("end of frame");
    }
};

struct Mortal : Component {
    Log* log = nullptr;
    void OnDestroy() override { log->push_back("destroyed"); }
};

struct Drawing : DrawPhase {
    Log* log = nullptr;
    void Draw(const Scene&) override {
        if (InFrame31())
            log->push_back("draw");
    }
};

class SchedulerTest : public TimeTest {};

TEST_F(SchedulerTest, TimedWorkRunsAtItsPlacesInTheFrame) {
    Drawing drawing;
    drawing.log = &log;
    engine.SetDrawPhase(&drawing);
    Object* doomed = Object::Create("Doomed");
    doomed->AddComponent<Mortal>()->log = &log;
    auto* clockwork = Object::Create("Clockwork")->AddComponent<Clockwork>();
    clockwork->log = &log;
    clockwork->doomed = doomed;

    Frames(31);
    EXPECT_EQ(log, (Log{"update", "routine", "delayed call", "tween completed", "destroyed", "draw",
                        "end of frame"}));
    engine.SetDrawPhase(nullptr);
}

TEST_F(SchedulerTest, ReportsPendingWorkAndTheNextDueTime) {
    Owner* owner = Object::Create("Owner")->AddComponent<Owner>();
    EXPECT_FALSE(scheduler.HasPendingWork());
    EXPECT_FALSE(scheduler.NextDueTime());
    const CallHandle call = Invoke(*owner, 2.0, [] {});
    Invoke(*owner, 3.0, [] {});
    EXPECT_TRUE(scheduler.HasPendingWork());
    EXPECT_DOUBLE_EQ(*scheduler.NextDueTime(), 2.0);
    call.Cancel();
    // With the earlier call cancelled, the next due time moves on to the remaining one.
    EXPECT_DOUBLE_EQ(*scheduler.NextDueTime(), 3.0);
}

TEST_F(SchedulerTest, SchedulerThatGoesFirstLeavesTheEngineWithoutATimePhase) {
    {
        Scheduler second;
        // Takes the fixture scheduler's place; its destructor then leaves the engine with no time
        // phase, and the first scheduler does not return by itself.
        second.Install(engine);
        EXPECT_EQ(Scheduler::Current(), &second);
    }
    EXPECT_EQ(engine.GetTimePhase(), nullptr);
    EXPECT_EQ(Scheduler::Current(), nullptr);
    Owner* owner = Object::Create("Owner")->AddComponent<Owner>();
    // Without a current scheduler the call is not taken, and its handle says so.
    EXPECT_FALSE(Invoke(*owner, 1, [] {}).IsPending());
    Frames(1);
    // Puts the fixture's own scheduler back before the test ends.
    scheduler.Install(engine);
}

} // namespace
} // namespace ws::test
