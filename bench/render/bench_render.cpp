// Drawing costs: one software-drawn 2048 x 1536 frame of a busy screen with
// warm caches (split between our scene walk and SDL's drawing), the app's
// start to its first drawn frame with its peak memory, and the CPU a still
// window takes while it waits.

#include "platform/app/NativeWindow.h"
#include "platform/audio/ClipStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screens.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"
#include "tests/render/DemoScreen.h"
#include "tests/render/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ws {
namespace {

const std::filesystem::path SourceDir = WS_BENCH_SOURCE_DIR;

AssetPaths BenchAssets() {
    return AssetPaths({SourceDir / "assets", SourceDir / "tests" / "render" / "data"});
}

// 40 pictures (some turned, some tinted), 40 text runs and an overlay layer
// with a popover, on a 2048 x 1536 design.
void BuildBusyScreen(Scene&) {
    const char* pictures[] = {"Demo/Star", "Demo/Card", "Demo/Ball", "Shared/HomeButton", "Home/InfoButton"};
    Object* canvas = Object::Create("Busy");
    canvas->AddComponent<Layer>(LayerUnits::Design);
    Object* background = Object::Create("Background", canvas);
    background->Transform().sizeDelta = {2732, 1536};
    background->AddComponent<Image>()->sprite = "Home/Background";
    for (int i = 0; i < 40; ++i) {
        Object* item = Object::Create("Item" + std::to_string(i), canvas);
        item->Transform().sizeDelta = {180, 150};
        item->Transform().anchoredPosition = {-900.0f + static_cast<float>(i % 8) * 250.0f,
                                              -600.0f + static_cast<float>(i / 8) * 280.0f};
        item->Transform().localRotation = i % 5 == 0 ? 12.0f : 0.0f;
        auto* image = item->AddComponent<Image>();
        image->sprite = pictures[i % 5];
        if (i % 3 == 0)
            image->color = Color::Rgb255(200, 230, 255);
        Object* label = Object::Create("Label" + std::to_string(i), canvas);
        label->Transform().sizeDelta = {240, 60};
        label->Transform().anchoredPosition = item->Transform().anchoredPosition + Vec2{0, -100};
        auto* text = label->AddComponent<Text>();
        text->text = "word " + std::to_string(i);
        text->fontSize = 44;
        text->alignment = TextAnchor::MiddleCenter;
    }
    Object* overlay = Object::Create("Overlay");
    overlay->AddComponent<Layer>(LayerUnits::Design)->sortOrder = 10;
    Object* popover = Object::Create("Popover", overlay);
    popover->Transform().sizeDelta = {1200, 800};
    popover->AddComponent<Image>()->sprite = "Home/InfoPopover";
}

void SoftwareFrameOfABusyScreen(benchmark::State& state) {
    Engine engine;
    engine.SetScreenSize(2048, 1536);
    OffscreenRenderer out(2048, 1536, BenchAssets());
    SdlRenderer* renderer = out.GetRenderer();
    FontMetrics::SetCurrent(&renderer->Metrics());
    engine.GetScreens().Register(0, BuildBusyScreen);
    engine.LoadScreenNow(0);
    out.Draw(engine.GetScene());
    out.Draw(engine.GetScene());

    std::vector<double> ours;
    std::vector<double> sdl;
    for (auto _ : state) {
        out.Draw(engine.GetScene());
        ours.push_back(renderer->LastFrameTimes().buildMilliseconds);
        sdl.push_back(renderer->LastFrameTimes().submitMilliseconds);
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["quads"] = static_cast<double>(renderer->QuadCount());
    state.counters["textures"] = static_cast<double>(renderer->Textures().Size());
    state.counters["our_ms"] = median(ours);
    state.counters["sdl_ms"] = median(sdl);
    FontMetrics::SetCurrent(nullptr);
}
BENCHMARK(SoftwareFrameOfABusyScreen)->Unit(benchmark::kMillisecond);

// A drag over the busy screen as a software window draws it: each frame
// one picture moves and only the damaged rectangles are drawn again (the
// background's runs filled there, or its textures copied). Argument 1:
// large pictures kept as runs, as the window keeps them; 0: as textures,
// for comparison.
void SoftwareDragFrame(benchmark::State& state) {
    Engine engine;
    engine.SetScreenSize(2048, 1536);
    OffscreenRenderer out(2048, 1536, BenchAssets());
    SdlRenderer* renderer = out.GetRenderer();
    if (state.range(0) == 0)
        renderer->SetOutputSurface(nullptr);
    renderer->SetRedrawPolicy(SdlRenderer::RedrawPolicy::Damage);
    FontMetrics::SetCurrent(&renderer->Metrics());
    engine.GetScreens().Register(0, BuildBusyScreen);
    engine.LoadScreenNow(0);
    out.Draw(engine.GetScene());
    Object* dragged = engine.GetScene().Find("Item9");
    const Vec2 start = dragged->Transform().anchoredPosition;
    std::vector<double> frame;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over a quarter of the screen.
        const float along = static_cast<float>(std::abs(step++ % 120 - 60)) * 12.0f;
        dragged->Transform().anchoredPosition = start + Vec2{along, along * 0.5f};
        out.Draw(engine.GetScene());
        frame.push_back(renderer->LastFrameTimes().buildMilliseconds +
                        renderer->LastFrameTimes().submitMilliseconds);
    }
    std::sort(frame.begin(), frame.end());
    state.counters["frame_ms"] = frame.empty() ? 0.0 : frame[frame.size() / 2];
    state.counters["picture_bytes"] = static_cast<double>(renderer->Textures().Bytes());
    FontMetrics::SetCurrent(nullptr);
}
BENCHMARK(SoftwareDragFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// In this process: fonts opened, the demo screen built and drawn once with
// cold caches.
void FirstDrawnFrameInProcess(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Engine engine;
        engine.SetScreenSize(2048, 1536);
        OffscreenRenderer out(2048, 1536, BenchAssets());
        FontMetrics::SetCurrent(&out.GetRenderer()->Metrics());
        engine.GetScreens().Register(0, BuildDemoScreen);
        engine.LoadScreenNow(0);
        engine.Frame(0);
        out.Draw(engine.GetScene());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["first_frame_ms"] = ms;
        FontMetrics::SetCurrent(nullptr);
    }
}
// Repetitions, not iterations: a counter is set per run, so only repeated
// runs give its median.
BENCHMARK(FirstDrawnFrameInProcess)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

#ifdef WS_WORDSTUDY_BINARY
// The app binary, headless, from exec to its first screenshot of the home
// screen at 2048 x 1536, and its peak memory (ru_maxrss). Two moments are
// watched with inotify on the screenshot's folder: the screenshot's new file
// (".shot.png.<pid>-<n>.part") being opened for writing, which the offscreen
// renderer does once the frame is drawn and before any PNG encoding (start
// to first drawn frame), and that file renamed over the target (start to
// screenshot written).
void AppStartToFirstScreenshot(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "ws_bench_first_frame_XXXXXX";
    std::string folderName = folder.string();
    if (!mkdtemp(folderName.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    folder = folderName;
    const std::string shotName = "shot.png";
    const std::string partPrefix = "." + shotName + ".";
    const std::filesystem::path shot = folder / shotName;
    const std::filesystem::path script = folder / "script.txt";
    if (FILE* file = std::fopen(script.string().c_str(), "w")) {
        std::fprintf(file, "screenshot %s\n", shot.string().c_str());
        std::fclose(file);
    }
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watcher < 0 || inotify_add_watch(watcher, folder.string().c_str(), IN_OPEN | IN_MOVED_TO) < 0) {
        state.SkipWithError("inotify is not available");
        return;
    }
    const auto since = [](std::chrono::steady_clock::time_point from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    };
    for (auto _ : state) {
        std::filesystem::remove(shot);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            execl(WS_WORDSTUDY_BINARY, "wordstudy", "--headless", "--script", script.string().c_str(),
                  "--size", "2048x1536", static_cast<char*>(nullptr));
            _exit(127);
        }
        double drawnMs = -1;
        double writtenMs = -1;
        int status = 0;
        rusage usage{};
        for (;;) {
            pollfd events{watcher, POLLIN, 0};
            poll(&events, 1, 2);
            alignas(inotify_event) char buffer[4096];
            for (ssize_t got = 0; (got = read(watcher, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                    if (event->len == 0)
                        continue;
                    const std::string_view name = event->name;
                    if ((event->mask & IN_OPEN) && drawnMs < 0 &&
                        name.substr(0, partPrefix.size()) == partPrefix)
                        drawnMs = since(start);
                    if ((event->mask & IN_MOVED_TO) && writtenMs < 0 && name == shotName)
                        writtenMs = since(start);
                }
            }
            if (wait4(child, &status, WNOHANG, &usage) == child)
                break;
        }
        state.counters["start_to_drawn_ms"] = drawnMs;
        state.counters["start_to_screenshot_ms"] = writtenMs;
        state.counters["start_to_exit_ms"] = since(start);
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["png_kb"] = std::filesystem::exists(shot)
                                       ? static_cast<double>(std::filesystem::file_size(shot)) / 1024.0
                                       : 0;
        state.counters["exit_status"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(watcher);
    std::filesystem::remove_all(folder);
}
BENCHMARK(AppStartToFirstScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
#endif

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A still window (the demo screen: nothing animates) for 5 s under Xvfb:
// CPU used in that time as a share of one core, and the frames drawn.
void IdleCpuOfAStillWindow(benchmark::State& state) {
    test::VirtualDisplay display;
    if (!display.ready) {
        state.SkipWithError(display.message.c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppConfig config;
    config.registerScreens = [](Screens& screens) {
        screens.Register(0, BuildDemoScreen);
    };
    config.loadClips = [] {
        return ClipStore();
    };
    constexpr double Seconds = 5;
    for (auto _ : state) {
        NativeWindowSettings settings;
        settings.fullScreen = false;
        settings.extraAssetFolders.push_back(SourceDir / "tests" / "render" / "data");
        double cpuAtFirstFrame = 0;
        std::chrono::steady_clock::time_point firstFrame;
        settings.afterFrame = [&](NativeWindow&, long frame) {
            if (frame == 1) {
                cpuAtFirstFrame = CpuSeconds();
                firstFrame = std::chrono::steady_clock::now();
            }
        };
        settings.maxSeconds = Seconds;
        NativeWindow window(settings);
        std::string error;
        if (!window.Open(config, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        window.Run(config);
        const double cpu = CpuSeconds() - cpuAtFirstFrame;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame).count();
        state.counters["idle_cpu_percent"] = 100.0 * cpu / wall;
        state.counters["frames"] = static_cast<double>(window.FramesDrawn());
        state.counters["seconds"] = wall;
    }
}
BENCHMARK(IdleCpuOfAStillWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace ws

BENCHMARK_MAIN();
