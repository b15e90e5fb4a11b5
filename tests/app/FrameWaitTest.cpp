#include "platform/app/FrameWait.h"
#include "platform/time/DelayedCall.h"
#include "tests/time/TimeFixture.h"

namespace ws::test {
namespace {

using FrameWaitTest = TimeTest;

TEST_F(FrameWaitTest, WaitsUntilTheNextDueTimeOrForInputWhenNothingIsDue) {
    EXPECT_LT(FrameWait::SecondsUntilNextFrame(engine, false, 0.0), 0.0) << "nothing due: idle until input";
    EXPECT_EQ(FrameWait::SecondsUntilNextFrame(engine, true, 0.0), 0.0) << "input asks for a frame now";

    Owner* owner = Object::Create("Owner")->AddComponent<Owner>();
    Invoke(*owner, 1.0, [] {});
    struct Case {
        double sinceLastFrame;
        double expected;
    };
    // The real time since the last frame counts towards the wait; within the
    // slack of the next refresh it is due now.
    for (const Case c : {Case{0.0, 1.0}, Case{0.3, 0.7}, Case{0.998, 0.0}, Case{2.0, 0.0}}) {
        SCOPED_TRACE(c.sinceLastFrame);
        EXPECT_NEAR(FrameWait::SecondsUntilNextFrame(engine, false, c.sinceLastFrame), c.expected, 1e-9);
    }
}

TEST(FrameWaitTime, BusyFramesAreCappedIdleOnesTakeTheWholeWaitTheFirstTakesNone) {
    EXPECT_EQ(FrameWait::FrameTime(0.5, false, true), 0.0);
    EXPECT_EQ(FrameWait::FrameTime(0.016, false, false), 0.016);
    EXPECT_EQ(FrameWait::FrameTime(3.0, false, false), FrameWait::MaxBusyFrameSeconds);
    EXPECT_EQ(FrameWait::FrameTime(3.0, true, false), 3.0);
}

} // namespace
} // namespace ws::test
