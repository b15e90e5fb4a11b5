/*
 * Steps tweens frame by frame and checks the transforms they drive and the frame on which their
 * callbacks run. Tests on the fixture start tweens on objects they create, run a counted number of
 * 1/60 s frames, then read the transform or the shared log, whose entries carry the frame number.
 * Expected values follow a quadratic ease-in-out: a quarter of the time covers an eighth of the
 * way, half the time covers half.
 */
#include "platform/time/Tween.h"
#include "tests/time/TimeFixture.h"

#include <cmath>

namespace ws::test {
namespace {

class TweenTest : public TimeTest {
protected:
    // The start of (100, 200) is what the expected values count from: a quarter of the time into a
    // move to x 500 gives 100 + 400 * 0.125 = 150.
    Object* MakeTarget(const char* name = "Target") {
        Object* object = Object::Create(name);
        object->Transform().anchoredPosition = {100, 200};
        return object;
    }
    // The text is copied into the callback, which runs after this call has returned. At() is
    // evaluated only then, so the entry holds the frame of completion.
    std::function<void()> Logger(std::string text) {
        return [this, text] {
            log.push_back(At(text));
        };
    }
    static Vec3 Position(const Object* object) { return object->Transform().GetPosition(); }
};

TEST(EaseTest, DefaultEasingIsQuadraticInOut) {
    // The first half is 2t², the second 1 - 2(1 - t)²: 0.25 gives 0.125 and 0.75 gives 1 - 2 *
    // 0.0625 = 0.875. Inputs outside 0 to 1 are held at the ends.
    const std::pair<double, double> cases[] = {
        {-1, 0}, {0, 0}, {0.25, 0.125}, {0.5, 0.5}, {0.75, 0.875}, {1, 1}, {2, 1},
    };
    for (const auto& [t, eased] : cases)
        EXPECT_DOUBLE_EQ(Ease(t), eased) << "t = " << t;
}

TEST_F(TweenTest, MoveFollowsTheEasingAndCompletesOnItsExactFrame) {
    Object* target = MakeTarget();
    // Starting at frame 1 shows that the tween counts from its own start: 60 frames later is frame
    // 61.
    Frames(1);
    MoveTo(*target, {500, 600, 0}, 1.0, {.onComplete = Logger("done")});
    Frames(15);
    EXPECT_NEAR(Position(target).x, 100 + 400 * 0.125, 1e-3);
    Frames(15);
    EXPECT_NEAR(Position(target).y, 200 + 400 * 0.5, 1e-3);
    // Now 59 of the 60 frames have passed, so neither the target nor the callback may be reached
    // yet.
    Frames(29);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(Position(target).x, 500);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"done@61"}));
    EXPECT_EQ(Position(target), (Vec3{500, 600, 0}));
    Frames(10);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(scheduler.TweenCount(), 0u);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItBegins) {
    Object* target = MakeTarget();
    MoveTo(*target, {300, 200, 0}, 0.5, {.delay = 0.5, .onComplete = Logger("done")});
    Frames(10);
    EXPECT_EQ(Position(target), (Vec3{100, 200, 0}));
    target->Transform().anchoredPosition = {200, 200}; // moved during the delay
    // Frame 45 is 15 frames past the delay, half of the 0.5 s move, so x is 250. A start read at
    // the call would give 100 + 200 * 0.5 = 200.
    Frames(35);
    EXPECT_NEAR(Position(target).x, 200 + 100 * 0.5, 1e-3);
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"done@60"}));
}

// A change of screen size lands the tweens in motion at once; one still
// waiting for its delay plays as it would have.
TEST_F(TweenTest, MovingTweensFinishAtOnceForALayoutChangeAndDelayedOnesWaitOn) {
    Object* moving = MakeTarget("Moving");
    Object* waiting = MakeTarget("Waiting");
    MoveTo(*moving, {500, 600, 0}, 1.0, {.onComplete = Logger("moving done")});
    MoveTo(*waiting, {300, 200, 0}, 0.5, {.delay = 1.0, .onComplete = Logger("waiting done")});
    Frames(10);
    // The callback runs inside this call, hence frame 10 in its entry. The waiting tween keeps its
    // timetable: 60 frames of delay plus 30 of motion end at frame 90.
    scheduler.FinishMovingTweens();
    EXPECT_EQ(log, (std::vector<std::string>{"moving done@10"}));
    EXPECT_EQ(Position(moving), (Vec3{500, 600, 0}));
    EXPECT_EQ(Position(waiting), (Vec3{100, 200, 0}));
    Frames(80);
    EXPECT_EQ(log, (std::vector<std::string>{"moving done@10", "waiting done@90"}));
    EXPECT_EQ(scheduler.TweenCount(), 0u);
}

TEST_F(TweenTest, RotationTakesTheShorterWay) {
    struct Case {
        float from, to, halfWay;
    };
    // 170 to -170 turns by +20 through 180, not by -340 through 0. From 0 to 720 the shorter way
    // is no turn at all.
    const Case cases[] = {{0, -10, -5}, {-10, 10, 0}, {170, -170, 180}, {10, 350, 0}, {0, 720, 0}};
    for (const Case& c : cases) {
        Object* target = MakeTarget();
        target->Transform().localRotation = c.from;
        RotateTo(*target, c.to, 0.5);
        Frames(15);
        const float half = target->Transform().GetRotation();
        // Compared modulo 360, because 180 and -180 are the same direction.
        EXPECT_NEAR(std::remainder(half - c.halfWay, 360.0f), 0, 1e-3) << c.from << " -> " << c.to;
        Frames(15);
        // The end reads as the angle asked for, not an equivalent one: the turn from 170 ends at
        // -170, not 190.
        EXPECT_FLOAT_EQ(target->Transform().GetRotation(), c.to);
    }
}

TEST_F(TweenTest, ScaleTweensTheLocalScale) {
    Object* target = MakeTarget();
    target->Transform().localScale = {2, 2, 1};
    ScaleTo(*target, {0.8f, 0.4f, 1}, 4.0);
    Frames(120);
    EXPECT_NEAR(target->Transform().localScale.x, 1.4f, 1e-5);
    Frames(120);
    EXPECT_EQ(target->Transform().localScale, (Vec3{0.8f, 0.4f, 1}));
}

TEST_F(TweenTest, KilledTweensStopWhereTheyAreWithoutCallback) {
    Object* a = MakeTarget("A");
    Object* b = MakeTarget("B");
    const TweenHandle handle = MoveTo(*a, {500, 200, 0}, 1.0, {.onComplete = Logger("a")});
    MoveTo(*b, {500, 200, 0}, 1.0, {.onComplete = Logger("b")});
    ScaleTo(*b, {3, 3, 1}, 1.0, {.onComplete = Logger("b scale")});
    EXPECT_EQ(scheduler.TweenCountOn(*b), 2u);
    Frames(30);
    // The handle ends its own tween alone, while KillTweens takes the object and ends both its
    // move and its scale.
    handle.Kill();
    EXPECT_EQ(scheduler.TweenCountOn(*a), 0u);
    EXPECT_EQ(scheduler.TweenCountOn(*b), 2u);
    KillTweens(*b);
    EXPECT_EQ(scheduler.TweenCountOn(*b), 0u);
    const Vec3 stopped = Position(a);
    Frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Position(a), stopped);
    EXPECT_FALSE(handle.IsPlaying());
}

TEST_F(TweenTest, TweenStopsWithItsDestroyedTargetButGoesOnWhileTheTargetIsHidden) {
    Object* destroyed = MakeTarget("Destroyed");
    Object* hidden = MakeTarget("Hidden");
    MoveTo(*destroyed, {0, 0, 0}, 0.5, {.onComplete = Logger("destroyed")});
    MoveTo(*hidden, {0, 0, 0}, 0.5, {.onComplete = Logger("hidden")});
    Frames(10);
    Destroy(destroyed);
    hidden->SetActive(false);
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden@30"}));
    EXPECT_EQ(Position(hidden), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, LeavingTheScreenStopsTweensExceptOnSurvivors) {
    engine.GetScreens().Register(0, [](Scene&) {});
    engine.LoadScreenNow(0);
    Object* onScreen = MakeTarget("OnScreen");
    Object* survivor = MakeTarget("Survivor");
    survivor->MarkSurvivesScreenChange();
    MoveTo(*onScreen, {0, 0, 0}, 0.5, {.onComplete = Logger("on screen")});
    MoveTo(*survivor, {0, 0, 0}, 0.5, {.onComplete = Logger("survivor")});
    // Screen 0 is loaded over itself, which still counts as leaving it.
    engine.LoadScreen(0);
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"survivor@30"}));
}

TEST_F(TweenTest, CallbackChainSwingsOnExactFrames) {
    Object* pencil = MakeTarget("Pencil");
    // swing is captured by reference because it calls itself, so it must outlive the tweens it
    // starts; angle is copied, as each call has its own.
    std::function<void(float)> swing = [&](float angle) {
        log.push_back(At("swing to " + std::to_string(static_cast<int>(angle))));
        RotateTo(*pencil, angle, 0.5, {.onComplete = [&swing, angle] {
            swing(-angle);
        }});
    };
    swing(-10);
    Frames(90);
    EXPECT_EQ(log, (std::vector<std::string>{"swing to -10@0", "swing to 10@30", "swing to -10@60",
                                             "swing to 10@90"}));
    // A tween started in a callback loses no frame, so frame 105 is exactly halfway from -10 to
    // 10.
    Frames(15);
    EXPECT_NEAR(pencil->Transform().GetRotation(), 0, 1e-3);
    KillTweens(*pencil);
}

TEST_F(TweenTest, EveryTweenEndingInAFrameIsAtItsTargetBeforeTheFirstCallback) {
    Object* a = MakeTarget("A");
    Object* b = MakeTarget("B");
    Object* c = MakeTarget("C");
    bool bAtTargetInFirstCallback = false;
    // a is started first and gets its callback first, so b's callback is still pending here and
    // can be dropped.
    MoveTo(*a, {0, 0, 0}, 0.5, {.onComplete = [&] {
        bAtTargetInFirstCallback = Position(b) == Vec3{10, 10, 0};
        KillTweens(*b); // already finished: its callback is dropped
        Destroy(c);     // deferred: c still gets its callback
    }});
    MoveTo(*b, {10, 10, 0}, 0.5, {.onComplete = Logger("b")});
    MoveTo(*c, {20, 20, 0}, 0.5, {.onComplete = Logger("c")});
    Frames(31);
    EXPECT_TRUE(bAtTargetInFirstCallback);
    EXPECT_EQ(log, (std::vector<std::string>{"c@30"}));
}

TEST_F(TweenTest, ZeroDurationTweenJumpsInTheTweenStepOfTheSameFrame) {
    Object* target = MakeTarget();
    MoveTo(*target, {7, 8, 0}, 0, {.onComplete = Logger("done")});
    // Even without a duration, starting the tween changes nothing yet; the jump and the callback
    // wait for the next frame.
    EXPECT_EQ(Position(target), (Vec3{100, 200, 0}));
    Frames(1);
    EXPECT_EQ(Position(target), (Vec3{7, 8, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"done@1"}));
}

} // namespace
} // namespace ws::test
