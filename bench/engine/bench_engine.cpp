// One frame of a headless scene: 1,000 objects under a layer, 100 running
// tweens, 50 routines waiting, an update on every tenth object, and the
// pointer input phase with nothing queued. Reports the time per frame and
// the heap allocations per frame once the scene has settled.

#include "bench/support/HeapCount.h"
#include "platform/core/Engine.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double FrameTime = 1.0 / 60;

struct Spinner : ws::Component {
    float angle = 0;
    void Update() override { angle += 1; }
};

// Waits and wakes forever, each with its own period, so a few resume in
// every frame.
struct Waiter : ws::Component {
    double period = 0.5;
    void Start() override { ws::StartRoutine(*this, Loop()); }
    ws::Routine Loop() {
        for (;;)
            co_await ws::Wait(period);
    }
};

struct HeadlessScene {
    ws::Engine engine;
    ws::Scheduler scheduler;
    ws::EventSystem events{engine};

    HeadlessScene() {
        scheduler.Install(engine);
        ws::Object* canvas = ws::Object::Create("Canvas");
        canvas->AddComponent<ws::Layer>();
        int made = 1;
        int tweens = 0;
        int waiters = 0;
        for (int group = 0; group < 37; ++group) {
            ws::Object* row = ws::Object::Create("Row", canvas);
            ++made;
            for (int i = 0; i < 26 && made < 1000; ++i, ++made) {
                ws::Object* tile = ws::Object::Create("Tile", row);
                tile->Transform().anchoredPosition = {static_cast<float>(i * 40),
                                                      static_cast<float>(group * 40)};
                tile->AddComponent<ws::Image>();
                if (made % 10 == 0)
                    tile->AddComponent<Spinner>();
                if (tweens < 100 && made % 9 == 0) {
                    // Long enough never to end while measured.
                    ws::MoveTo(*tile, {2000, 1500, 0}, 1e7);
                    ++tweens;
                }
                if (waiters < 50 && made % 19 == 0) {
                    tile->AddComponent<Waiter>()->period = 0.2 + 0.013 * waiters;
                    ++waiters;
                }
            }
        }
        // Let every routine wake a few times and every queue reach its size.
        for (int i = 0; i < 600; ++i)
            engine.Frame(FrameTime);
        routines = scheduler.RoutineCount();
        runningTweens = scheduler.TweenCount();
        objects = CountObjects(*canvas);
    }

    static std::size_t CountObjects(const ws::Object& object) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < object.GetChildCount(); ++i)
            count += CountObjects(*object.GetChild(i));
        return count;
    }

    std::size_t routines = 0;
    std::size_t runningTweens = 0;
    std::size_t objects = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    HeadlessScene scene;
    const long long before = HeapAllocations();
    for (auto _ : state)
        scene.engine.Frame(FrameTime);
    const long long allocated = HeapAllocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["objects"] = static_cast<double>(scene.objects);
    state.counters["tweens"] = static_cast<double>(scene.runningTweens);
    state.counters["routines"] = static_cast<double>(scene.routines);
}

BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
