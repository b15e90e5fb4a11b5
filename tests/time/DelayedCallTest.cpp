/*
 * Checks when delayed calls run and what drops them, on a clock of 60 frames a second. Each call
 * logs its text with the frame it ran in, so the expected logs fix both order and timing. Calls
 * belong to an owner component, and a handle can cancel a single one.
 */
#include "platform/time/DelayedCall.h"
#include "tests/time/TimeFixture.h"

namespace ws::test {
namespace {

class DelayedCallTest : public TimeTest {
protected:
    // The frame is read when the call runs, not when it is made; the text is copied into the
    // closure because the call outlives this function.
    std::function<void()> Logger(std::string text) {
        return [this, text] {
            log.push_back(At(text));
        };
    }
    Owner* MakeOwner(const char* name = "Owner") { return Object::Create(name)->AddComponent<Owner>(); }
};

TEST_F(DelayedCallTest, CallRunsOnceOnItsExactFrame) {
    Owner* owner = MakeOwner();
    Frames(1);
    const CallHandle call = Invoke(*owner, 1.5, Logger("called"));
    EXPECT_TRUE(call.IsPending());
    // The call is made in frame 1 and 1.5 seconds are 90 frames, so it is due in frame 91; this
    // stops at frame 90.
    Frames(89);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"called@91"}));
    EXPECT_FALSE(call.IsPending());
    Frames(100);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DelayedCallTest, CancelledCallsNeverRun) {
    Owner* owner = MakeOwner();
    Owner* other = MakeOwner("Other");
    const CallHandle one = Invoke(*owner, 0.1, Logger("one"));
    Invoke(*owner, 0.2, Logger("two"));
    Invoke(*other, 0.2, Logger("other"));
    one.Cancel();
    // Drops the calls of this owner only; the other owner's call still runs at 0.2 seconds, frame
    // 12.
    CancelInvokes(*owner);
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"other@12"}));
}

TEST_F(DelayedCallTest, CallIsDroppedWhenItsOwnerIsDisabledDestroyedOrItsScreenLeft) {
    engine.GetScreens().Register(0, [](Scene&) {});
    engine.LoadScreenNow(0);
    Owner* disabled = MakeOwner("Disabled");
    Owner* destroyed = MakeOwner("Destroyed");
    Owner* onScreen = MakeOwner("OnScreen");
    Owner* survivor = MakeOwner("Survivor");
    survivor->GetObject()->MarkSurvivesScreenChange();
    Invoke(*disabled, 0.5, Logger("disabled"));
    Invoke(*destroyed, 0.5, Logger("destroyed"));
    Invoke(*onScreen, 0.5, Logger("on screen"));
    Invoke(*survivor, 0.5, Logger("survivor"));
    disabled->SetEnabled(false);
    // Enabling the owner again does not bring its call back.
    disabled->SetEnabled(true);
    Destroy(destroyed->GetObject());
    Frames(1);
    // The disabled and destroyed owners' calls are gone, leaving two. Loading the screen again,
    // even the same one, then drops the call of the object on it.
    EXPECT_EQ(scheduler.PendingCallCount(), 2u);
    engine.LoadScreen(0);
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"survivor@30"}));
}

TEST_F(DelayedCallTest, CallsDueTogetherRunInDueOrderAndACallMadeByACallWaitsAFrame) {
    Owner* owner = MakeOwner();
    Invoke(*owner, 0.5, Logger("b"));
    // 0.495 seconds are 29.7 frames, so this falls in frame 30 with the others, but its earlier
    // due time puts it first. Calls with equal times run in the order they were made.
    Invoke(*owner, 0.495, Logger("a"));
    Invoke(*owner, 0.5, [this, owner] {
        log.push_back(At("c"));
        Invoke(*owner, 0, Logger("made by c"));
    });
    Frames(31);
    EXPECT_EQ(log, (std::vector<std::string>{"a@30", "b@30", "c@30", "made by c@31"}));
}

TEST_F(DelayedCallTest, CallThatHidesTheOwnerOfAnotherDueCallDropsIt) {
    Owner* first = MakeOwner("First");
    Owner* second = MakeOwner("Second");
    Invoke(*first, 0.1, [this, second] {
        log.push_back(At("first"));
        second->GetObject()->SetActive(false);
    });
    Invoke(*second, 0.1, Logger("second"));
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"first@6"}));
}

} // namespace
} // namespace ws::test
