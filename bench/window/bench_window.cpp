// The real window as a child uses it: the app binary full screen on an Xvfb
// screen at 2048 x 1536 and at 1334 x 750, on both drawing paths, watched
// and driven from outside through X (XTest for input, XDamage for what
// reaches the screen, /proc for the process). Runs of every configuration
// are interleaved; the figures are their medians. They are printed and
// written to window_figures.txt beside this program. Not a timed test.
//
// Beside the app, in the same interleaved runs, the floor of this display
// path (window_floor: a borderless window at the display's size with SDL's
// software renderer, drawn and presented once) gives the least time to first
// pixels and the least memory any SDL program has here; the app's first
// pixels are also given as a multiple of the floor's.
//
// Each run: exec to the first drawn pixels; VmRSS, VmHWM, threads and
// shared libraries mapped after 3 s; idle CPU; CPU while the mouse hovers
// over the still home screen; the time from a tap on the home screen's
// word-building button to the new screen's pixels; then, on the
// word-building screen, CPU and frames a second while it is left alone, and
// while a word tile is dragged at 36 and at 200 motion events a second.
//
// Environment: WS_BENCH_WINDOW_RUNS (runs of each configuration, default
// 1), WS_BENCH_WINDOW_BINARY (another build of the app, to compare),
// WS_BENCH_WINDOW_NO_RENDERER_FLAG=1 (for a build without --renderer: its
// software path is asked for through SDL's environment instead),
// WS_BENCH_WINDOW_WINDOWED=1 (a window of the screen's size instead of full
// screen, for a build whose full screen does not cover a display without a
// window manager), WS_BENCH_WINDOW_START_ONLY=1 (only the start: first
// pixels and memory, on the software path, for quick comparisons),
// WS_BENCH_WINDOW_TOUR=1 (also, on the software path, open every level
// of both activities in turn and give VmRSS after the tour, back on the
// home screen, and its ratio to VmRSS at the start: several minutes).

#include "tests/render/StopProcess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

// An Xvfb screen of its own, at the given size.
class XvfbScreen {
public:
    XvfbScreen(int width, int height) {
        int channel[2] = {-1, -1};
        if (pipe(channel) != 0)
            return;
        const std::string fd = std::to_string(channel[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const char* argv[] = {"Xvfb",      "-displayfd", fd.c_str(), "-screen", "0",    screen.c_str(),
                              "-nolisten", "tcp",        "-noreset", "-br",     nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(channel[1]);
        if (spawned != 0) {
            close(channel[0]);
            server = 0;
            return;
        }
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~XvfbScreen() {
        if (server > 0)
            ws::test::StopProcess(server);
    }
    XvfbScreen(const XvfbScreen&) = delete;
    XvfbScreen& operator=(const XvfbScreen&) = delete;

    std::string name;

private:
    pid_t server = 0;
};

// A rectangle of the app's screen in X's pixels (y down).
struct Target {
    double x = 0, y = 0;
};

// Where the run taps and drags, from the app's own headless driver at the
// same size (the window lays the screens out the same way).
struct Layout {
    Target wordBuildingButton;
    Target levelButton;
    Target tile;
    bool ok = false;
};

std::optional<Target> FindCentre(const std::string& dump, const std::string& pathEnd, int screenHeight) {
    const std::string key = pathEnd + "\"";
    const std::size_t at = dump.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t end = dump.find('}', at);
    const std::string object = dump.substr(at, end - at);
    const auto number = [&object](const char* field) {
        const std::string name = std::string("\"") + field + "\":";
        const std::size_t from = object.find(name);
        return from == std::string::npos ? 0.0 : std::atof(object.c_str() + from + name.size());
    };
    return Target{number("x") + number("w") / 2, screenHeight - (number("y") + number("h") / 2)};
}

Layout FindLayout(const std::string& binary, int width, int height) {
    Layout layout;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path script = folder / ("ws_bench_window_" + std::to_string(getpid()) + ".txt");
    const std::filesystem::path trace = folder / ("ws_bench_window_" + std::to_string(getpid()) + ".trace");
    {
        std::ofstream out(script);
        out << "dump scene\ntap WordBuildingButton\nwait 1\ndump scene\ntap LevelButton1\nwait 3\ndump "
               "scene\n";
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string command = "'" + binary + "' --headless --script '" + script.string() + "' --trace '" +
                                trace.string() + "' --size " + size + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(trace);
    std::vector<std::string> dumps;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" dump [") != std::string::npos)
            dumps.push_back(line);
    }
    std::filesystem::remove(script);
    std::filesystem::remove(trace);
    if (status != 0 || dumps.size() != 3)
        return layout;
    const auto button = FindCentre(dumps[0], "/WordBuildingButton", height);
    const auto level = FindCentre(dumps[1], "/LevelButton1", height);
    const auto tile = FindCentre(dumps[2], "TilesArea/TileSlot1/Tile", height);
    if (!button || !level || !tile)
        return layout;
    layout = {*button, *level, *tile, true};
    return layout;
}

// A tour of every level shown on the first page of both level choices: for
// each, the activity's button on the home screen, the level's button, and
// the game screen's home button, in X's pixels, found as FindLayout finds
// its targets.
struct TourStop {
    Target activity;
    Target level;
    Target home;
};

std::vector<TourStop> FindTour(const std::string& binary, int width, int height) {
    std::vector<TourStop> tour;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string stem = "ws_bench_tour_" + std::to_string(getpid());
    const std::filesystem::path script = folder / (stem + ".txt");
    const std::filesystem::path trace = folder / (stem + ".trace");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto run = [&](const std::string& lines) {
        std::ofstream(script) << lines;
        const std::string command = "'" + binary + "' --headless --script '" + script.string() +
                                    "' --trace '" + trace.string() + "' --size " + size + " > /dev/null 2>&1";
        std::vector<std::string> dumps;
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(trace);
            for (std::string line; std::getline(in, line);)
                if (line.find(" dump [") != std::string::npos)
                    dumps.push_back(line);
        }
        return dumps;
    };
    for (const char* activity : {"WordBuildingButton", "SortingButton"}) {
        const std::string open = std::string("tap ") + activity + "\nwait 1\ndump scene\n";
        const std::vector<std::string> choice = run("dump scene\n" + open);
        if (choice.size() != 2)
            continue;
        const auto button = FindCentre(choice[0], std::string("/") + activity, height);
        for (int level = 1; button; ++level) {
            const std::string name = "LevelButton" + std::to_string(level);
            const auto levelButton = FindCentre(choice[1], "/" + name, height);
            if (!levelButton)
                break;
            const std::vector<std::string> game = run(open + "tap " + name + "\nwait 2\ndump scene\n");
            const auto home = game.size() == 2 ? FindCentre(game[1], "/HomeButton", height) : std::nullopt;
            if (!home)
                break;
            tour.push_back({*button, *levelButton, *home});
        }
    }
    std::filesystem::remove(script);
    std::filesystem::remove(trace);
    return tour;
}

// The X side: the root window's pixels and its damage.
class Watcher {
public:
    explicit Watcher(const std::string& display) {
        x = XOpenDisplay(display.c_str());
        if (!x)
            return;
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(x, &event, &error, &major, &minor) ||
            !XDamageQueryExtension(x, &damageEvent, &error)) {
            XCloseDisplay(x);
            x = nullptr;
            return;
        }
        root = DefaultRootWindow(x);
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, root, &attributes);
        width = attributes.width;
        height = attributes.height;
        damage = XDamageCreate(x, root, XDamageReportNonEmpty);
        XSync(x, False);
    }
    ~Watcher() {
        if (x) {
            XDamageDestroy(x, damage);
            XCloseDisplay(x);
        }
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    bool Ready() const { return x != nullptr; }

    // Rows of the screen: a quarter, a half and three quarters down.
    std::vector<unsigned long> Sample() {
        std::vector<unsigned long> pixels;
        for (int row : {height / 4, height / 2, height * 3 / 4}) {
            XImage* image = XGetImage(x, root, 0, row, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
            if (!image)
                continue;
            for (int i = 0; i < width; i += 4)
                pixels.push_back(XGetPixel(image, i, 0) & 0xFFFFFF);
            XDestroyImage(image);
        }
        return pixels;
    }
    static std::size_t Colours(const std::vector<unsigned long>& pixels) {
        return std::set<unsigned long>(pixels.begin(), pixels.end()).size();
    }
    static double ShareChanged(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            changed += a[i] != b[i] ? 1 : 0;
        return a.empty() ? 0 : static_cast<double>(changed) / static_cast<double>(a.size());
    }

    // Reads what X sent; each update of the screen's pixels is noted.
    void Pump() {
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == damageEvent + XDamageNotify) {
                updates.push_back(Clock::now());
                XDamageSubtract(x, damage, None, None);
            }
        }
    }
    // Frames shown since `from`: updates less than 4 ms apart are one frame
    // (a frame may put several rectangles).
    int FramesSince(Clock::time_point from) const {
        int frames = 0;
        std::optional<Clock::time_point> last;
        for (const Clock::time_point& at : updates) {
            if (at < from)
                continue;
            if (!last || at - *last > std::chrono::milliseconds(4))
                ++frames;
            last = at;
        }
        return frames;
    }
    void ForgetUpdates() { updates.clear(); }

    void MoveTo(double px, double py) {
        XTestFakeMotionEvent(x, -1, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)),
                             CurrentTime);
        XFlush(x);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
        XFlush(x);
    }

    int width = 0;
    int height = 0;

private:
    Display* x = nullptr;
    Window root = 0;
    Damage damage = 0;
    int damageEvent = 0;
    std::vector<Clock::time_point> updates;
};

double CpuSeconds(pid_t pid) {
    std::string text(1024, '\0');
    if (std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
        text.resize(std::fread(text.data(), 1, text.size(), stat));
        std::fclose(stat);
    } else {
        return 0;
    }
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime and stime are 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15)
            ticks += std::atof(field.c_str());
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Shared libraries the process has mapped.
double LibrariesMapped(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    }
    return static_cast<double>(libraries.size());
}

double StatusField(pid_t pid, const char* name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name, 0) == 0)
            return std::atof(line.c_str() + std::strlen(name));
    }
    return -1;
}

struct Config {
    int width = 0;
    int height = 0;
    std::string path; // software, gpu, or floor (the floor program)
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height) + " " + path; }
};

using Figures = std::map<std::string, double>;

// Moves the mouse along a back-and-forth line through `from` at `rate`
// events a second for `seconds`, pumping X meanwhile.
void MoveFor(Watcher& x, Target from, double reach, double rate, double seconds) {
    const Clock::time_point start = Clock::now();
    for (long i = 0;; ++i) {
        const double due = 1000.0 * static_cast<double>(i) / rate;
        if (due >= seconds * 1000.0)
            break;
        while (MillisecondsSince(start) < due) {
            x.Pump();
            SleepMs(0.3);
        }
        const double phase = std::sin(2 * 3.14159265358979 * static_cast<double>(i) / rate);
        x.MoveTo(from.x + reach * phase, from.y + reach * 0.4 * phase);
    }
}

void WaitFor(Watcher& x, double ms) {
    const Clock::time_point start = Clock::now();
    while (MillisecondsSince(start) < ms) {
        x.Pump();
        SleepMs(1);
    }
}

// CPU (percent of one core) and frames a second while `act` runs.
template <typename Act>
void MeasureWhile(Watcher& x, pid_t pid, Figures& out, const std::string& name, Act act) {
    x.Pump();
    const Clock::time_point start = Clock::now();
    const double cpu = CpuSeconds(pid);
    act();
    x.Pump();
    const double seconds = MillisecondsSince(start) / 1000.0;
    out[name + "_cpu_percent"] = 100.0 * (CpuSeconds(pid) - cpu) / seconds;
    out[name + "_frames_per_second"] = x.FramesSince(start) / seconds;
}

// The app's figures after its start: idle, hovering, a tap to a new screen,
// the word-building screen idle and dragged.
void MeasureApp(Watcher& x, pid_t pid, Figures& figures, const Layout& layout) {
    MeasureWhile(x, pid, figures, "idle", [&] { WaitFor(x, 1000); });
    // Over the sky of the home screen, where nothing reacts to hovering.
    const Target sky{x.width * 0.5, x.height * 0.2};
    MeasureWhile(x, pid, figures, "hover", [&] { MoveFor(x, sky, x.width * 0.2, 60, 1.0); });

    if (layout.ok) {
        x.MoveTo(layout.wordBuildingButton.x, layout.wordBuildingButton.y);
        WaitFor(x, 100);
        const std::vector<unsigned long> home = x.Sample();
        x.Button(true);
        WaitFor(x, 30);
        x.Button(false);
        const Clock::time_point tapped = Clock::now();
        while (MillisecondsSince(tapped) < 5000) {
            if (Watcher::ShareChanged(home, x.Sample()) > 0.4) {
                figures["tap_to_new_screen_ms"] = MillisecondsSince(tapped);
                break;
            }
            SleepMs(0.5);
        }
        WaitFor(x, 700);
        x.MoveTo(layout.levelButton.x, layout.levelButton.y);
        WaitFor(x, 50);
        x.Button(true);
        WaitFor(x, 30);
        x.Button(false);
        // The word-building screen settles (its tiles come in).
        WaitFor(x, 3000);
        MeasureWhile(x, pid, figures, "game_idle", [&] { WaitFor(x, 1000); });
        for (const double rate : {36.0, 200.0}) {
            x.MoveTo(layout.tile.x, layout.tile.y);
            WaitFor(x, 100);
            x.Button(true);
            WaitFor(x, 100);
            const std::string name = "drag" + std::to_string(static_cast<int>(rate));
            MeasureWhile(x, pid, figures, name, [&] { MoveFor(x, layout.tile, x.height * 0.12, rate, 1.5); });
            x.MoveTo(layout.tile.x, layout.tile.y);
            WaitFor(x, 50);
            x.Button(false);
            WaitFor(x, 800);
        }
    }
}

struct Options {
    bool noRendererFlag = false;
    bool windowed = false;
    bool startOnly = false;
    bool tour = false;
};

// Taps through the tour in the window; VmRSS after it, once settled.
void Tour(Watcher& x, pid_t pid, Figures& figures, const std::vector<TourStop>& tour) {
    const auto tap = [&x](Target at, double settleMs) {
        x.MoveTo(at.x, at.y);
        WaitFor(x, 50);
        x.Button(true);
        WaitFor(x, 30);
        x.Button(false);
        WaitFor(x, settleMs);
    };
    for (const TourStop& stop : tour) {
        tap(stop.activity, 1000);
        tap(stop.level, 2000);
        tap(stop.home, 1000);
    }
    WaitFor(x, 3000);
    figures["tour_levels"] = static_cast<double>(tour.size());
    figures["vmrss_after_tour_mb"] = StatusField(pid, "VmRSS:") / 1024.0;
    figures["vmrss_after_tour_vs_start"] = figures["vmrss_after_tour_mb"] / figures["vmrss_mb"];
}

Figures RunOnce(const std::string& binary, const std::string& display, const Config& config,
                const Layout& layout, const std::vector<TourStop>& tour, const Options& options) {
    const bool floor = config.path == "floor";
    Figures figures;
    Watcher x(display);
    if (!x.Ready())
        return figures;
    x.MoveTo(2, 2);
    const std::vector<unsigned long> empty = x.Sample();

    std::vector<std::string> args{floor ? "window_floor" : "wordstudy"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_", 0) != 0)
            env.emplace_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_AUDIODRIVER=dummy");
    if (floor) {
        // Its own choice of path: the software renderer.
    } else if (options.windowed) {
        args.push_back("--windowed");
        args.push_back(std::to_string(config.width) + "x" + std::to_string(config.height));
    }
    if (floor) {
    } else if (!options.noRendererFlag) {
        args.push_back("--renderer");
        args.push_back(config.path);
    } else if (config.path == "software") {
        env.push_back("SDL_RENDER_DRIVER=software");
        env.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const std::string program = floor ? std::string(WS_WINDOW_FLOOR_BINARY) : binary;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return figures;

    // The first drawn pixels: the rows show the screen's many colours
    // (a window mapped but not drawn yet is one colour).
    while (MillisecondsSince(start) < 10000) {
        const std::vector<unsigned long> now = x.Sample();
        if (Watcher::Colours(now) >= 4 && Watcher::ShareChanged(empty, now) > 0.5) {
            figures["first_pixels_ms"] = MillisecondsSince(start);
            break;
        }
        SleepMs(0.5);
    }
    WaitFor(x, 3000 - MillisecondsSince(start));
    figures["vmrss_mb"] = StatusField(pid, "VmRSS:") / 1024.0;
    figures["vmhwm_mb"] = StatusField(pid, "VmHWM:") / 1024.0;
    figures["threads"] = StatusField(pid, "Threads:");
    figures["libraries_mapped"] = LibrariesMapped(pid);

    if (floor || options.startOnly) {
        // Nothing more to see of it.
    } else {
        MeasureApp(x, pid, figures, layout);
    }
    if (!floor && options.tour && config.path == "software")
        Tour(x, pid, figures, tour);
    ws::test::StopProcess(pid);
    return figures;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    (void)argc;
    const char* binaryEnv = std::getenv("WS_BENCH_WINDOW_BINARY");
    const std::string binary = binaryEnv && *binaryEnv ? binaryEnv : WS_WORDSTUDY_BINARY;
    const char* runsEnv = std::getenv("WS_BENCH_WINDOW_RUNS");
    const int runs = std::max(1, runsEnv ? std::atoi(runsEnv) : 1);
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && std::string_view(value) == "1";
    };
    Options options;
    options.noRendererFlag = set("WS_BENCH_WINDOW_NO_RENDERER_FLAG");
    options.windowed = set("WS_BENCH_WINDOW_WINDOWED");
    options.startOnly = set("WS_BENCH_WINDOW_START_ONLY");
    options.tour = set("WS_BENCH_WINDOW_TOUR");

    const std::vector<std::pair<int, int>> sizes{{2048, 1536}, {1334, 750}};
    std::vector<std::unique_ptr<XvfbScreen>> screens;
    std::vector<Layout> layouts;
    std::vector<std::vector<TourStop>> tours;
    for (const auto& [width, height] : sizes) {
        screens.push_back(std::make_unique<XvfbScreen>(width, height));
        if (screens.back()->name.empty()) {
            std::printf("bench_window: skipped, no Xvfb (Debian package xvfb)\n");
            return 0;
        }
        layouts.push_back(FindLayout(binary, width, height));
        tours.push_back(options.tour ? FindTour(binary, width, height) : std::vector<TourStop>());
        if (!layouts.back().ok)
            std::printf("bench_window: the word-building screen's tile was not found at %dx%d: no tap or "
                        "drag figures\n",
                        width, height);
    }
    std::vector<Config> configs;
    std::vector<const char*> paths{"floor", "software", "gpu"};
    if (options.startOnly)
        paths.pop_back();
    for (const auto& [width, height] : sizes)
        for (const char* path : paths)
            configs.push_back({width, height, path});
    const std::size_t configsPerSize = paths.size();

    std::map<std::string, std::map<std::string, std::vector<double>>> samples;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t c = 0; c < configs.size(); ++c) {
            const std::size_t size = c / configsPerSize;
            const Figures figures =
                RunOnce(binary, screens[size]->name, configs[c], layouts[size], tours[size], options);
            if (figures.empty())
                std::printf("bench_window: %s: the app could not be started or watched\n",
                            configs[c].Name().c_str());
            for (const auto& [name, value] : figures)
                samples[configs[c].Name()][name].push_back(value);
        }
    }

    // The app's first pixels over the floor's at the same size.
    for (const Config& config : configs) {
        if (config.path == "floor")
            continue;
        const Config floor{config.width, config.height, "floor"};
        const double ratio = Median(samples[config.Name()]["first_pixels_ms"]) /
                             Median(samples[floor.Name()]["first_pixels_ms"]);
        samples[config.Name()]["first_pixels_vs_floor"].push_back(ratio);
    }

    const char* rows[] = {"first_pixels_ms",
                          "first_pixels_vs_floor",
                          "vmrss_mb",
                          "vmhwm_mb",
                          "threads",
                          "libraries_mapped",
                          "idle_cpu_percent",
                          "idle_frames_per_second",
                          "hover_cpu_percent",
                          "hover_frames_per_second",
                          "tap_to_new_screen_ms",
                          "game_idle_cpu_percent",
                          "game_idle_frames_per_second",
                          "drag36_cpu_percent",
                          "drag36_frames_per_second",
                          "drag200_cpu_percent",
                          "drag200_frames_per_second",
                          "tour_levels",
                          "vmrss_after_tour_mb",
                          "vmrss_after_tour_vs_start"};
    std::ostringstream table;
    table << "window figures: medians of " << runs << " interleaved run(s) of " << binary << "\n";
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-24s", "");
    table << cell;
    for (const Config& config : configs) {
        std::snprintf(cell, sizeof cell, "%22s", config.Name().c_str());
        table << cell;
    }
    table << "\n";
    for (const char* row : rows) {
        std::snprintf(cell, sizeof cell, "%-24s", row);
        table << cell;
        for (const Config& config : configs) {
            const std::vector<double>& values = samples[config.Name()][row];
            if (values.empty())
                std::snprintf(cell, sizeof cell, "%22s", "-");
            else
                std::snprintf(cell, sizeof cell,
                              std::string_view(row).find("_vs_") != std::string_view::npos ? "%22.2f"
                                                                                           : "%22.1f",
                              Median(values));
            table << cell;
        }
        table << "\n";
    }
    std::fputs(table.str().c_str(), stdout);
    const std::filesystem::path out = std::filesystem::absolute(argv[0]).parent_path() / "window_figures.txt";
    std::ofstream(out) << table.str();
    std::printf("written to %s\n", out.string().c_str());
    return 0;
}
