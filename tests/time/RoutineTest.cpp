/*
 * Checks how routines, which are coroutines owned by a component, start, wait, resume and stop.
 * The tests log each step with its frame, at 60 frames a second, and some use a guard object to
 * show when a coroutine's frame is freed. Stopping is tried through the owner, the screen, a
 * handle and the routine itself.
 */
#include "platform/time/Routine.h"
#include "tests/time/TimeFixture.h"

namespace ws::test {
namespace {

class RoutineTest : public TimeTest {
protected:
    // The text is taken by value because a coroutine keeps its parameters in its frame; a
    // reference could dangle once the starting statement ends.
    Routine WaitThenLog(double seconds, std::string text) {
        log.push_back(At(text + " begins"));
        co_await Wait(seconds);
        log.push_back(At(text + " resumes"));
    }

    // Writes its name when resumed and when its frame is freed.
    Routine Guarded(double seconds, std::string text) {
        Guard guard{this, text};
        co_await Wait(seconds);
        log.push_back(At(text + " resumes"));
    }

    // Lives in the coroutine's frame, so its destructor runs whether the routine finishes or is
    // stopped while waiting. "freed" without "resumes" before it therefore means it was stopped.
    struct Guard {
        RoutineTest* test;
        std::string text;
        ~Guard() { test->log.push_back(test->At(text + " freed")); }
    };

    Owner* MakeOwner(const char* name = "Owner") { return Object::Create(name)->AddComponent<Owner>(); }
};

TEST_F(RoutineTest, StartingRunsTheBodyAtOnceAndAWaitEndsOnItsExactFrame) {
    Owner* owner = MakeOwner();
    Frames(1);
    StartRoutine(*owner, WaitThenLog(1.0, "r"));
    EXPECT_EQ(log, (std::vector<std::string>{"r begins@1"}));
    // The wait began in frame 1 and lasts 60 frames, so frame 60 must still be silent and frame 61
    // resumes it.
    Frames(59);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r begins@1", "r resumes@61"}));
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterDrawingOncePerAwait) {
    struct Drawing : DrawPhase {
        RoutineTest* test = nullptr;
        void Draw(const Scene&) override { test->log.push_back(test->At("draw")); }
    } draw;
    draw.test = this;
    engine.SetDrawPhase(&draw);
    Owner* owner = MakeOwner();
    // The routine reads its captures through the lambda object, so the lambda is kept in a named
    // variable that outlives the routine.
    auto twice = [this]() -> Routine {
        co_await EndOfFrame();
        log.push_back(At("first end"));
        co_await EndOfFrame();
        log.push_back(At("second end"));
    };
    StartRoutine(*owner, twice());
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"draw@1", "first end@1", "draw@2", "second end@2"}));
    // The draw phase is a local object, so the engine must let go of it before the test returns.
    engine.SetDrawPhase(nullptr);
}

TEST_F(RoutineTest, RoutineStopsWhenItsOwnerIsDisabledEvenIfEnabledAgainBeforeItsWaitEnds) {
    Owner* owner = MakeOwner();
    StartRoutine(*owner, Guarded(0.5, "r"));
    Frames(1);
    owner->SetEnabled(false);
    owner->SetEnabled(true);
    // The routine is freed in the very next frame, not at its due time in frame 30, and enabling
    // the owner again has not saved it.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r freed@2"}));
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineStopsWhenItsOwnersObjectIsHiddenOrDestroyed) {
    Owner* hidden = MakeOwner("Hidden");
    Owner* destroyed = MakeOwner("Destroyed");
    StartRoutine(*hidden, Guarded(0.5, "hidden"));
    StartRoutine(*destroyed, Guarded(0.5, "destroyed"));
    hidden->GetObject()->SetActive(false);
    Destroy(destroyed->GetObject());
    Frames(1);
    // The destroyed owner is freed after the routine step; its routine is
    // freed at the next walk of its queue.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden freed@1", "destroyed freed@2"}));
}

TEST_F(RoutineTest, LeavingTheScreenStopsRoutinesOfItsObjectsButNotOfSurvivors) {
    engine.GetScreens().Register(0, [](Scene&) {});
    engine.GetScreens().Register(1, [](Scene&) {});
    engine.LoadScreenNow(0);
    Owner* screenOwner = MakeOwner("ScreenObject");
    Owner* survivor = MakeOwner("Model");
    survivor->GetObject()->MarkSurvivesScreenChange();
    StartRoutine(*screenOwner, Guarded(0.5, "screen"));
    StartRoutine(*survivor, WaitThenLog(0.5, "survivor"));
    // The change happens in the next frame, so the screen's routine is freed at frame 1, while the
    // survivor's wait runs its full 30 frames.
    engine.LoadScreen(1);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"survivor begins@0", "screen freed@1"}));
    Frames(29);
    EXPECT_EQ(log.back(), "survivor resumes@30");
}

TEST_F(RoutineTest, StopByHandleFreesTheFrameAndAStoppedHandleDoesNothing) {
    Owner* owner = MakeOwner();
    RoutineHandle handle = StartRoutine(*owner, Guarded(0.5, "r"));
    EXPECT_TRUE(handle.IsRunning());
    handle.Stop();
    EXPECT_EQ(log, (std::vector<std::string>{"r freed@0"}));
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();
    // A handle that was not given a routine can be stopped too, without effect.
    RoutineHandle().Stop();
    Frames(40);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, RoutineCanStopItselfAndAnotherDueInTheSameFrame) {
    Owner* owner = MakeOwner();
    // Both handles are captured by reference and filled in after the lambda is written. The
    // stopper waits before using them, so they are set by then.
    RoutineHandle victim;
    RoutineHandle self;
    auto stopper = [&]() -> Routine {
        co_await Wait(0.25);
        victim.Stop();
        // Stopping itself does not cut the running body short: it goes on to its next wait and is
        // not resumed from there.
        self.Stop();
        log.push_back(At("stopper runs on"));
        co_await Wait(0.25);
        log.push_back(At("stopper resumes"));
    };
    self = StartRoutine(*owner, stopper());
    victim = StartRoutine(*owner, Guarded(0.25, "victim"));
    Frames(30);
    // The victim was due in the same frame 15 but does not resume. Its frame is freed after the
    // stopper's step, not inside the call to Stop.
    EXPECT_EQ(log, (std::vector<std::string>{"stopper runs on@15", "victim freed@15"}));
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStartsManyWaitingRoutinesLetsTheOthersDueInItsFrameResume) {
    Owner* owner = MakeOwner();
    auto starter = [&]() -> Routine {
        co_await Wait(0.25);
        log.push_back(At("starter resumes"));
        // Enough new waits to outgrow the queues' room while the frame's walk is on.
        for (int i = 0; i < 64; ++i)
            StartRoutine(*owner, WaitThenLog(1.0, "new"));
    };
    StartRoutine(*owner, starter());
    StartRoutine(*owner, WaitThenLog(0.25, "other"));
    // Removes the "begins" lines, so the log holds only what happens from the first frame on.
    log.clear();
    Frames(15);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "starter resumes@15");
    // "other" resumes after the 64 new routines have begun, so adding them did not make the walk
    // lose its place. Those 64 are still waiting at the end.
    EXPECT_EQ(log.back(), "other resumes@15");
    EXPECT_EQ(scheduler.RoutineCount(), 64u);
}

TEST_F(RoutineTest, RoutinesDueTogetherResumeByDueTimeThenByWhenTheyBeganWaiting) {
    Owner* owner = MakeOwner();
    Frames(1);
    StartRoutine(*owner, WaitThenLog(0.5, "b"));
    // 0.49 seconds are 29.4 frames, which rounds up to the same frame as 0.5; the earlier due time
    // puts it ahead of "b", though it started later.
    StartRoutine(*owner, WaitThenLog(0.49, "a")); // earlier, same frame
    StartRoutine(*owner, WaitThenLog(0.5, "c"));
    log.clear();
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"a resumes@31", "b resumes@31", "c resumes@31"}));
}

TEST_F(RoutineTest, ZeroWaitFromAnUpdateResumesThatFrameButFromARoutineTheNext) {
    struct Starter : Component {
        RoutineTest* test = nullptr;
        void Start() override {
            // The lambda is a temporary that is gone after this statement, so it captures nothing
            // and gets the test as a parameter, which the coroutine's frame keeps. The first zero
            // wait begins before the frame's routine step and ends in it; the second begins during
            // that step and has to wait for the next.
            StartRoutine(*this, [](RoutineTest* t) -> Routine {
                co_await Wait(0);
                t->log.push_back(t->At("after update"));
                co_await Wait(0);
                t->log.push_back(t->At("after routine"));
            }(test));
        }
    };
    Object::Create("Starter")->AddComponent<Starter>()->test = this;
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"after update@1", "after routine@2"}));
}

TEST_F(RoutineTest, InactiveComponentCannotStartARoutine) {
    Owner* owner = MakeOwner();
    owner->SetEnabled(false);
    // The coroutine is created here but its body does not begin, as the empty log shows: calling
    // the function alone runs nothing, and only a successful start does.
    const RoutineHandle handle = StartRoutine(*owner, WaitThenLog(0.1, "r"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectRunsOnlyToItsNextWait) {
    Owner* owner = MakeOwner();
    auto selfDestroying = [this](Owner* self) -> Routine {
        co_await Wait(0.1);
        // The body goes on after destroying its owner, as far as its next wait, so the line below
        // is logged and "never" is not.
        Destroy(self->GetObject());
        log.push_back(At("destroyed own object"));
        co_await Wait(0.1);
        log.push_back(At("never"));
    };
    StartRoutine(*owner, selfDestroying(owner));
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed own object@6"}));
    EXPECT_EQ(engine.GetScene().GetRootCount(), 0u);
}

} // namespace
} // namespace ws::test
