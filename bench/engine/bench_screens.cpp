// One headless frame of the real app on each of its game screens: left alone
// (idle: nothing but what runs by itself) and in the middle of a drag (a
// word tile held and moved a little every frame). The app runs under the
// headless driver as in the tests, on the virtual clock, drawing nothing.

#include "Screens/AppSetup.h"

#include "Grabble/Scripts/DragAndDropItem.h"
#include "Scripts/ApplicationModel.h"

#include "platform/app/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double FrameTime = 1.0 / 60;
constexpr int FingerId = 1;

struct GameScreen {
    const char* name;
    int index;
    // Driver lines from the home screen to it.
    std::vector<std::string> route;
};

const std::vector<GameScreen>& GameScreens() {
    static const std::vector<GameScreen> screens{
        {"home", 0, {}},
        {"word_building", 3, {"load 1", "tap LevelButton1"}},
        {"closed_sort", 4, {"load 2", "tap LevelButton1"}},
        {"open_sort", 5, {"load 2", "tap LevelButton5"}},
    };
    return screens;
}

class RunningApp {
public:
    explicit RunningApp(const GameScreen& screen) {
        // Nothing of the run lands in the user's own cache folder.
        const std::filesystem::path cache = std::filesystem::temp_directory_path() / "ws-bench-screens-cache";
        std::filesystem::create_directories(cache);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        ApplicationModel::ResetForTests();
        ws::AppOptions options;
        options.headless = true;
        options.seed = 1;
        driver = std::make_unique<ws::HeadlessDriver>(WordStudyConfig(), options, [](std::string_view) {});
        ok = driver->Start();
        int line = 0;
        for (const std::string& step : screen.route)
            ok = ok && driver->RunLine(step, ++line);
        // Its pictures and words come in and settle.
        ok = ok && driver->RunLine("wait 5", ++line) && driver->GetEngine().CurrentScreen() == screen.index;
    }
    ~RunningApp() {
        driver.reset();
        ApplicationModel::ResetForTests();
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    ws::Engine& Engine() { return driver->GetEngine(); }

    // Presses on the first word tile and moves it past the drag threshold.
    bool PickUpATile(ws::Vec2& at) {
        std::vector<DragAndDropItem*> items;
        ws::Scene& scene = Engine().GetScene();
        for (std::size_t i = 0; i < scene.GetRootCount(); ++i)
            scene.GetRoot(i)->GetComponentsInChildren(items);
        ws::EventSystem* events = ws::EventSystem::Current();
        if (items.empty() || !events)
            return false;
        at = items.front()->Transform().GetScreenRect().Center();
        events->InjectPress(FingerId, at);
        Engine().Frame(FrameTime);
        at = at + ws::Vec2{events->DragThreshold() * 2, 0};
        events->InjectMove(FingerId, at);
        Engine().Frame(FrameTime);
        return events->IsDragging();
    }

    bool ok = false;

private:
    std::unique_ptr<ws::HeadlessDriver> driver;
};

void IdleFrame(benchmark::State& state, const GameScreen& screen) {
    RunningApp app(screen);
    if (!app.ok) {
        state.SkipWithError("the screen could not be opened");
        return;
    }
    for (auto _ : state)
        app.Engine().Frame(FrameTime);
}

void DragFrame(benchmark::State& state, const GameScreen& screen) {
    RunningApp app(screen);
    ws::Vec2 at{};
    if (!app.ok || !app.PickUpATile(at)) {
        state.SkipWithError("no word tile could be picked up");
        return;
    }
    ws::EventSystem* events = ws::EventSystem::Current();
    long frame = 0;
    for (auto _ : state) {
        // Back and forth over a small circle, one move a frame.
        const double angle = 0.2 * static_cast<double>(frame++);
        events->InjectMove(FingerId, at + ws::Vec2{static_cast<float>(40 * std::cos(angle)),
                                                   static_cast<float>(40 * std::sin(angle))});
        app.Engine().Frame(FrameTime);
    }
    state.counters["still_dragging"] = events->IsDragging() ? 1 : 0;
}

const bool registered = [] {
    for (const GameScreen& screen : GameScreens()) {
        benchmark::RegisterBenchmark((std::string("BM_IdleFrame/") + screen.name).c_str(), IdleFrame, screen)
            ->Unit(benchmark::kMicrosecond);
        if (screen.index != 0)
            benchmark::RegisterBenchmark((std::string("BM_DragFrame/") + screen.name).c_str(), DragFrame,
                                         screen)
                ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
