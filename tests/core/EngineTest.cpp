/*
 * Checks the sequence of one engine frame by plugging in fake input, time and draw phases that log
 * their calls between the entries of real components. It also covers opening a screen at once or
 * at the end of a frame, the clock, a refused screen number and the scale factor. The engine is
 * handed plain pointers to the fakes, which are declared after it and so destroyed before it; the
 * tests therefore set each phase back to null at the end.
 */
#include "platform/core/Engine.h"
#include "tests/core/Probe.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

using Log = std::vector<std::string>;

// Fake phases that write their step into the log.
struct FakeInput : PointerInputPhase {
    Log* log;
    explicit FakeInput(Log& l) : log(&l) {}
    void ProcessPointerInput() override { log->push_back("input"); }
};

struct FakeTime : TimePhase {
    Log* log;
    explicit FakeTime(Log& l) : log(&l) {}
    void ResumeDueRoutines() override { log->push_back("routines"); }
    void RunDueCalls() override { log->push_back("calls"); }
    void AdvanceTweens() override { log->push_back("tweens"); }
    void ResumeEndOfFrameRoutines() override { log->push_back("end of frame"); }
    void StopForScreenChange() override { log->push_back("stop timed work"); }
    // With no pending work and no due time, this fake never gives the engine a reason of its own
    // to act; only the calls the frame makes are observed.
    bool HasPendingWork() const override { return false; }
    std::optional<double> NextDueTime() const override { return std::nullopt; }
};

struct FakeDraw : DrawPhase {
    Log* log;
    explicit FakeDraw(Log& l) : log(&l) {}
    void Draw(const Scene& scene) override {
        // Logging the root count shows which objects are still in the scene at the moment of
        // drawing.
        log->push_back("draw " + std::to_string(scene.GetRootCount()) + " roots");
    }
};

struct Doomed : Component {
    Log* log = nullptr;
    void Update() override {
        log->push_back("update");
        // Destroy only marks the object here. The log shows OnDestroy running later in the same
        // frame, after the tweens.
        Destroy(GetObject());
    }
    void OnDestroy() override { log->push_back("destroyed"); }
};

// Built with a new screen: its Start must come before the screen is drawn,
// and what it destroys there must be gone by then.
struct Starter : Component {
    Log* log = nullptr;
    // Filled in by the screen's builder once AddComponent has returned, which is in time because
    // Start runs only after the build.
    Ref<Object> doomed;
    void Start() override {
        log->push_back("start");
        Destroy(doomed.Get());
    }
    void Update() override { log->push_back("new screen update"); }
};

TEST(EngineTest, FrameRunsItsStepsInTheOneOrder) {
    Log log;
    Engine engine;
    FakeInput input(log);
    FakeTime time(log);
    FakeDraw draw(log);
    engine.SetPointerInput(&input);
    engine.SetTimePhase(&time);
    engine.SetDrawPhase(&draw);
    engine.GetScreens().Register(1, [&log](Scene&) {
        log.push_back("build screen");
        Starter* starter = Object::Create("Screen")->AddComponent<Starter>();
        starter->log = &log;
        starter->doomed = Object::Create("GoneBeforeDrawn");
    });
    Object::Create("Doomed")->AddComponent<Doomed>()->log = &log;
    // This only asks for the screen. The change happens inside the next frame, after the old
    // objects have been updated and the marked ones destroyed.
    engine.LoadScreen(1);

    engine.Frame(1.0 / 60);
    // The builder makes two roots, "Screen" and "GoneBeforeDrawn". Start destroys the second and
    // the draw step counts 1, so a destruction step must run between Start and Draw. The new
    // screen gets no Update in this frame.
    EXPECT_EQ(log, (Log{"input", "update", "routines", "calls", "tweens", "destroyed", "stop timed work",
                        "build screen", "start", "draw 1 roots", "end of frame"}));
    EXPECT_EQ(engine.CurrentScreen(), 1);
    log.clear();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"input", "new screen update", "routines", "calls", "tweens", "draw 1 roots",
                        "end of frame"}));
    // The fakes go out of scope before the engine does, so the engine must let go of them first.
    engine.SetPointerInput(nullptr);
    engine.SetTimePhase(nullptr);
    engine.SetDrawPhase(nullptr);
}

// Opened at once (the app's first screen), a screen has started before its
// first frame reads the pointers: a press then finds it as it is drawn.
TEST(EngineTest, AScreenOpenedAtOnceStartsBeforeItsFirstFrame) {
    Log log;
    Engine engine;
    FakeInput input(log);
    engine.SetPointerInput(&input);
    engine.GetScreens().Register(1, [&log](Scene&) {
        log.push_back("build screen");
        Starter* starter = Object::Create("Screen")->AddComponent<Starter>();
        starter->log = &log;
        starter->doomed = Object::Create("GoneBeforeDrawn");
    });
    engine.LoadScreenNow(1);
    // Opening at once runs the build and Start without a frame, so neither "input" nor an update
    // is logged yet.
    EXPECT_EQ(log, (Log{"build screen", "start"}));
    EXPECT_EQ(engine.GetScene().Find("GoneBeforeDrawn"), nullptr);
    log.clear();
    engine.Frame(0);
    // Start is not repeated by the first frame. Even a frame of zero seconds reads the input and
    // updates.
    EXPECT_EQ(log, (Log{"input", "new screen update"}));
    engine.SetPointerInput(nullptr);
}

TEST(EngineTest, ClockAdvancesByEachFrameTime) {
    Engine engine;
    for (int i = 0; i < 3; ++i)
        engine.Frame(0.5);
    engine.Frame(-1); // a negative step counts as none
    // Three steps of 0.5 give 1.5. The negative step adds 0 to the time and leaves a delta of 0,
    // yet it still counts as the fourth frame.
    EXPECT_DOUBLE_EQ(engine.GetClock().Now(), 1.5);
    EXPECT_EQ(engine.GetClock().FrameCount(), 4u);
    EXPECT_EQ(engine.GetClock().DeltaTime(), 0.0);
}

TEST(EngineTest, UnknownScreenIsRefusedAndTheCurrentOneStays) {
    Engine engine;
    engine.GetScreens().Register(0, [](Scene&) { Object::Create("Home"); });
    engine.LoadScreenNow(0);
    engine.LoadScreen(42);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.CurrentScreen(), 0);
    // Finding "Home" proves that the refusal comes before anything of the current screen is torn
    // down.
    EXPECT_NE(engine.GetScene().Find("Home"), nullptr);
}

TEST(EngineTest, ScaleFactorIsScreenHeightOverTheDesignHeight) {
    Engine engine;
    engine.SetScreenSize(1024, 768);
    // 768 / 1536 = 0.5, where 1536 is the design height; the width of 1024 plays no part.
    EXPECT_FLOAT_EQ(engine.ScaleFactor(), 0.5f);
}

} // namespace
} // namespace ws
