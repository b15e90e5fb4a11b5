/*
 * Plays a script of commands against an engine without a window and writes what happens as trace
 * lines. RunHeadless opens the script and the trace; the driver's constructor leads log lines,
 * opened screens and audio events into Trace; RunScript starts the app and passes each line to
 * RunLine, which splits it into words for RunCommand. Commands inject pointer and key events and
 * step frames of a fixed length, so the engine's time follows the script and not the speed of the
 * machine. The first command that fails writes an error line and ends the run.
 */
#include "platform/app/HeadlessDriver.h"

#include "platform/app/SceneQuery.h"
#include "platform/app/ScriptWords.h"
#include "platform/audio/AssetFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <optional>

#include <unistd.h>

namespace ws {
namespace {

// A finger, so the pointer is over the screen only while down.
constexpr int DriverPointer = 0;

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which would pass the other two tests, so finiteness is
    // checked by itself.
    if (errno != 0 || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Takes digits only, so a sign is refused and the result is never negative. Twelve digits at most
// stay far inside a 64-bit long; the limit itself is checked once the whole number is known.
bool ParseWhole(const std::string& text, long maxValue, long& out) {
    if (text.empty() || text.size() > 12)
        return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > maxValue)
        return false;
    out = value;
    return true;
}

} // namespace

HeadlessDriver::HeadlessDriver(const AppConfig& appConfig, const AppOptions& appOptions,
                               Trace::Sink traceSink)
    : config(appConfig), options(appOptions), trace(std::move(traceSink)) {
    // Seeded before any of the app's hooks run, so that whatever they draw already comes from this
    // seed.
    Random::Seed(options.seed ? *options.seed : Random::FreshSeed());
    // The trace takes the log's lines; standard error stays quiet.
    Log::SetStandardErrorEnabled(false);
    logSink = Log::AddSink([this](LogLevel level, std::string_view line) {
        Trace("log", std::string(LogLevelPrefix(level)) + std::string(line));
    });
    // RunApp makes this call too, so a run started from there gives the app its options twice.
    // Here the log sink is already in place and takes what the hook logs.
    if (config.useOptions)
        config.useOptions(options);
    // The current metrics are shared by the whole process. They are kept here for the destructor
    // to put back, and replaced before the engine exists, so that no text is laid out with the old
    // ones.
    previousMetrics = &FontMetrics::Current();
    if (config.textMetrics)
        if (const FontMetrics* metrics = config.textMetrics())
            FontMetrics::SetCurrent(metrics);
    engine = std::make_unique<Engine>();
    engine->SetHeadless(true);
    engine->SetScreenSize(options.width, options.height);
    engine->SetPixelRatio(static_cast<float>(options.pixelRatio));
    scheduler = std::make_unique<Scheduler>();
    scheduler->Install(*engine);
    events = std::make_unique<EventSystem>(*engine);
    events->Focus().SetScanHold(config.scanHold);
    events->Focus().SetScanInterval(options.scanSeconds);
    screenListener =
        engine->AddScreenOpenedListener([this](int index) { Trace("scene", std::to_string(index)); });
    // The assignment replaces the whole object, so the listener is set after it. The app gets the
    // output only in Start.
    audio = RecordingAudioOutput(config.loadClips ? config.loadClips() : LoadAssetFolderClips());
    audio.SetListener(
        [this](AudioEventKind kind, std::string_view name) { Trace(AudioEventKindName(kind), name); });
}

HeadlessDriver::~HeadlessDriver() {
    // What the app logs while it shuts down is not part of the run, and a
    // clean run prints nothing on standard error: it stays quiet until the
    // engine is gone.
    Log::RemoveSink(logSink);
    audio.SetListener(nullptr);
    engine->RemoveScreenOpenedListener(screenListener);
    // The event system and the scheduler were set up on the engine, so they go before it.
    events.reset();
    scheduler.reset();
    engine.reset();
    FontMetrics::SetCurrent(previousMetrics);
    // The app loses its audio output only after the engine is gone, so code that runs while the
    // screens are torn down can still reach it.
    if (config.useAudioOutput)
        config.useAudioOutput(nullptr);
    Log::SetStandardErrorEnabled(true);
}

void HeadlessDriver::Trace(std::string_view kind, std::string_view payload) {
    // The log sink is in place before the engine is made, so a line logged that early finds no
    // clock and is stamped 0.
    const double now = engine ? engine->GetClock().Now() : 0.0;
    trace.Write(now, kind, payload);
}

bool HeadlessDriver::Start() {
    if (started)
        return true;
    started = true;
    // The check comes before the app gets its audio output or registers a screen. A refusal goes
    // into the trace as an error line, and RunScript ends with CommandFailed.
    if (config.startupCheck) {
        if (const std::optional<std::string> refusal = config.startupCheck()) {
            Trace("error", "start: " + *refusal);
            return false;
        }
    }
    if (config.useAudioOutput)
        config.useAudioOutput(&audio);
    if (config.registerScreens)
        config.registerScreens(engine->GetScreens());
    if (!engine->GetScreens().Has(0)) {
        Trace("error", "start: the app registers no screen 0");
        return false;
    }
    engine->LoadScreenNow(0);
    // The first frame shows the screen at time 0; every later frame is 1/60 s.
    engine->Frame(0);
    return true;
}

void HeadlessDriver::Frames(long count) {
    for (long i = 0; i < count; ++i)
        engine->Frame(FrameTime);
}

// Returns false every time, so that a caller can report and fail in one statement.
bool HeadlessDriver::Fail(int lineNumber, const std::string& message) {
    Trace("error", "line " + std::to_string(lineNumber) + ": " + message);
    return false;
}

// Looks the selector up in the scene as it stands at this moment, so an object that moved since
// the last command is hit where it is now. `centre` is written only on success.
bool HeadlessDriver::ResolveCentre(std::string_view selector, Vec2& centre, std::string& error) {
    const SceneQuery query(engine->GetScene());
    const Object* object = query.Select(selector, error);
    if (!object)
        return false;
    centre = object->Transform().GetScreenRect().Center();
    return true;
}

// Press and release each get a frame of their own, so the app lives through one frame with the
// finger down. A tap therefore moves the clock by two frames.
void HeadlessDriver::Tap(Vec2 at) {
    events->InjectPress(DriverPointer, at);
    Frames(1);
    events->InjectRelease(DriverPointer, at);
    Frames(1);
}

// Gives the first move of a drag whose equal steps would be too short to cross the threshold, or
// nullopt when they are long enough. With a threshold of 10 the reach is 11: at eight moves, a
// drag of 88 pixels or more needs no help, while one of 40 pixels starts with a move of 11. A drag
// of 5 pixels also goes out to 11, past its target, and the later moves bring it back.
std::optional<Vec2> HeadlessDriver::ShortDragFirstMove(Vec2 from, Vec2 to) const {
    // A pixel past the threshold, so rounding never leaves a move just short.
    const float reach = events->DragThreshold() + 1;
    Vec2 direction = to - from;
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length / DragMoveFrames >= reach)
        return std::nullopt;
    if (length < 0.5f) {
        // Onto the same point: out towards the middle of the screen (so the
        // finger stays on it), and back in the later moves.
        direction = Vec2{engine->ScreenWidth() / 2.0f, engine->ScreenHeight() / 2.0f} - from;
        length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        // Already at the middle, there is no direction to take, and the division below would be by
        // almost nothing or by zero. Any direction does; this one is to the right.
        if (length < 0.5f) {
            direction = {1, 0};
            length = 1;
        }
    }
    return from + direction * (reach / length);
}

void HeadlessDriver::Drag(Vec2 from, Vec2 to) {
    events->InjectPress(DriverPointer, from);
    Frames(1);
    // The first move crosses the drag threshold, so every drag begins in the
    // same frame: a long drag moves by eighths of the way; a short one goes
    // past the threshold first and shares the rest among the other moves.
    const std::optional<Vec2> shortFirst = ShortDragFirstMove(from, to);
    for (int step = 1; step <= DragMoveFrames; ++step) {
        Vec2 at;
        if (!shortFirst) {
            const float t = static_cast<float>(step) / DragMoveFrames;
            at = Lerp(from, to, Vec2{t, t});
        } else {
            // The first step gives 0, the point past the threshold, and the last gives 1. Both
            // branches thus end on `to`, and the release happens where the finger already is.
            const float t = static_cast<float>(step - 1) / (DragMoveFrames - 1);
            at = Lerp(*shortFirst, to, Vec2{t, t});
        }
        events->InjectMove(DriverPointer, at);
        Frames(1);
    }
    events->InjectRelease(DriverPointer, to);
    Frames(1);
}

// Needs at least one word, which RunLine sees to. A failure is only described in `error`; RunLine
// adds the line number and writes it to the trace.
bool HeadlessDriver::RunCommand(const std::vector<std::string>& words, std::string& error) {
    const std::string& command = words[0];
    const std::size_t arguments = words.size() - 1;
    auto expect = [&](std::size_t count, const char* usage) {
        if (arguments == count)
            return true;
        error = std::string("usage: ") + usage;
        return false;
    };

    if (command == "wait") {
        if (!expect(1, "wait SECONDS"))
            return false;
        double seconds = 0;
        // The upper limit is the one of the `frames` command, turned into seconds.
        if (!ParseNumber(words[1], seconds) || seconds < 0 ||
            seconds > static_cast<double>(MaxFrames) * FrameTime) {
            error = "wait needs seconds from 0 to 86400, not \"" + words[1] + "\"";
            return false;
        }
        // Rounds to the nearest frame: at 60 frames a second, 0.5 seconds is 30 frames, 0.01 is
        // 0.6 of a frame and runs one, and 0.005 is 0.3 and runs none.
        Frames(std::lround(seconds / FrameTime));
        return true;
    }
    if (command == "frames") {
        if (!expect(1, "frames COUNT"))
            return false;
        long count = 0;
        if (!ParseWhole(words[1], MaxFrames, count)) {
            error = "frames needs a whole number from 0 to " + std::to_string(MaxFrames) + ", not \"" +
                    words[1] + "\"";
            return false;
        }
        Frames(count);
        return true;
    }
    if (command == "tap") {
        if (!expect(1, "tap SELECTOR"))
            return false;
        Vec2 at;
        if (!ResolveCentre(words[1], at, error))
            return false;
        Tap(at);
        return true;
    }
    if (command == "tap-at") {
        if (!expect(2, "tap-at X Y"))
            return false;
        double x = 0, y = 0;
        if (!ParseNumber(words[1], x) || !ParseNumber(words[2], y)) {
            error = "tap-at needs two pixel coordinates, not \"" + words[1] + " " + words[2] + "\"";
            return false;
        }
        // The point is not held to the screen's size; one outside it is injected as it stands.
        Tap({static_cast<float>(x), static_cast<float>(y)});
        return true;
    }
    if (command == "drag") {
        if (!expect(2, "drag SELECTOR SELECTOR"))
            return false;
        Vec2 from, to;
        // Both ends are found before the press, so a target that moves once the drag is under way
        // is still aimed at where it was.
        if (!ResolveCentre(words[1], from, error) || !ResolveCentre(words[2], to, error))
            return false;
        Drag(from, to);
        return true;
    }
    if (command == "drag-to") {
        if (!expect(3, "drag-to SELECTOR X Y"))
            return false;
        Vec2 from;
        double x = 0, y = 0;
        if (!ParseNumber(words[2], x) || !ParseNumber(words[3], y)) {
            error = "drag-to needs two pixel coordinates, not \"" + words[2] + " " + words[3] + "\"";
            return false;
        }
        if (!ResolveCentre(words[1], from, error))
            return false;
        Drag(from, {static_cast<float>(x), static_cast<float>(y)});
        return true;
    }
    if (command == "resize") {
        if (!expect(2, "resize WIDTH HEIGHT"))
            return false;
        long w = 0, h = 0;
        // ParseWhole only knows an upper limit, so a side of 0 has to be caught here.
        if (!ParseWhole(words[1], MaxScreenSide, w) || !ParseWhole(words[2], MaxScreenSide, h) || w < 1 ||
            h < 1) {
            error = "resize needs a width and a height in pixels, each from 1 to " +
                    std::to_string(MaxScreenSide) + ", not \"" + words[1] + " " + words[2] + "\"";
            return false;
        }
        // As a rotation: the new layout shows at the next frame.
        engine->SetScreenSize(static_cast<int>(w), static_cast<int>(h));
        Frames(1);
        return true;
    }
    if (command == "key") {
        if (!expect(1, "key NAME"))
            return false;
        const std::optional<Key> key = KeyFromName(words[1]);
        if (!key) {
            error = "key needs Tab, Shift+Tab, Left, Right, Up, Down, Enter, Space or Escape, not \"" +
                    words[1] + "\"";
            return false;
        }
        events->InjectKey(*key);
        Frames(1);
        return true;
    }
    if (command == "load") {
        if (!expect(1, "load SCREEN"))
            return false;
        long index = 0;
        // The limit keeps the number small enough for the cast to int; without it a large number
        // could turn into the index of another screen.
        if (!ParseWhole(words[1], 1000000, index) || !engine->GetScreens().Has(static_cast<int>(index))) {
            error = "no screen " + words[1];
            return false;
        }
        engine->LoadScreen(static_cast<int>(index));
        Frames(1);
        return true;
    }
    if (command == "dump") {
        if (!expect(1, "dump model|scene"))
            return false;
        // Neither dump runs a frame, so it shows the state the command before left and takes no
        // time on the clock.
        if (words[1] == "scene") {
            Trace("dump", SceneQuery(engine->GetScene()).DumpJson());
            return true;
        }
        if (words[1] == "model") {
            if (!config.dumpModel) {
                error = "dump model needs the app's model, which this build does not register";
                return false;
            }
            Trace("dump", config.dumpModel(engine->CurrentScreen()));
            return true;
        }
        error = "dump needs \"model\" or \"scene\", not \"" + words[1] + "\"";
        return false;
    }
    if (command == "screenshot") {
        if (!expect(1, "screenshot FILE"))
            return false;
        if (!config.screenshot) {
            error = "screenshot needs the renderer, which this build does not have";
            return false;
        }
        std::string failure;
        // Uses the engine's present size, so a screenshot after `resize` has the new one.
        if (!config.screenshot(words[1], engine->ScreenWidth(), engine->ScreenHeight(), failure)) {
            error = "screenshot " + words[1] + ": " + (failure.empty() ? "could not be written" : failure);
            return false;
        }
        return true;
    }
    error = "unknown command \"" + command + "\"";
    return false;
}

bool HeadlessDriver::RunLine(std::string_view line, int lineNumber) {
    std::string error;
    const std::optional<std::vector<std::string>> words = SplitScriptWords(line, error);
    if (!words)
        return Fail(lineNumber, error);
    // A line without words counts as done. This also keeps RunCommand from reading a first word
    // that is not there.
    if (words->empty())
        return true;
    if (!RunCommand(*words, error))
        return Fail(lineNumber, error);
    return true;
}

HeadlessDriver::ExitStatus HeadlessDriver::RunScript(ScriptReader& script,
                                                     const std::function<bool()>& outputWorks) {
    if (!Start())
        return ExitStatus::CommandFailed;
    std::string line;
    std::string error;
    while (true) {
        // Asked before every line, so that a script stops soon after its trace can no longer be
        // written, instead of playing on to the end with nothing recorded.
        if (outputWorks && !outputWorks())
            return ExitStatus::CommandFailed;
        const ScriptReader::Result next = script.Next(line, error);
        if (next == ScriptReader::Result::End)
            return ExitStatus::Ok;
        if (next == ScriptReader::Result::Failed) {
            Fail(script.LineNumber(), error);
            return ExitStatus::CommandFailed;
        }
        if (!RunLine(line, script.LineNumber()))
            return ExitStatus::CommandFailed;
    }
}

HeadlessDriver::ExitStatus HeadlessDriver::RunScript(std::istream& script) {
    ScriptReader reader(script);
    return RunScript(reader);
}

namespace {

// The trace on a stream; the first write that fails is kept, with why.
class TraceFile {
public:
    explicit TraceFile(std::FILE* stream) : file(stream) {}

    void Write(std::string_view line) {
        // After one failure nothing more is written, so the trace breaks off there and has no gap
        // with later lines behind it.
        if (!failure.empty())
            return;
        errno = 0;
        // Flushed after each line, so that a program reading the trace through a pipe sees an
        // event at once, and a full disk shows at the line that met it and not only at the close.
        const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
                             std::fputc('\n', file) != EOF && std::fflush(file) == 0;
        if (!written)
            failure = std::strerror(errno ? errno : EIO);
    }
    // Closes a file trace (not standard output) and keeps a failure of it.
    void Close() {
        // The close can itself report a write that failed late. It runs even after an earlier
        // failure, whose reason is then kept as the first cause. No Write may follow, as the
        // stream is gone.
        if (file != stdout && std::fclose(file) != 0 && failure.empty())
            failure = std::strerror(errno ? errno : EIO);
        file = nullptr;
    }
    bool Works() const { return failure.empty(); }
    const std::string& Failure() const { return failure; }

private:
    std::FILE* file;
    std::string failure;
};

} // namespace

int RunHeadless(const AppOptions& options, const AppConfig& config) {
    std::string error;
    // Opened before the trace, because opening the trace with "w" empties the file: a mistyped
    // script name must not cost the trace of an earlier run.
    const int scriptDescriptor = OpenScript(options.scriptPath, error);
    if (scriptDescriptor < 0) {
        std::fprintf(stderr, "wordstudy: %s\n", error.c_str());
        return static_cast<int>(HeadlessDriver::ExitStatus::BadArguments);
    }
    const auto closeScript = [scriptDescriptor] {
        if (scriptDescriptor != STDIN_FILENO)
            ::close(scriptDescriptor);
    };
    std::FILE* traceStream = stdout;
    if (options.tracePath != "-") {
        traceStream = std::fopen(options.tracePath.c_str(), "w");
        if (!traceStream) {
            std::fprintf(stderr, "wordstudy: cannot write the trace %s: %s\n", options.tracePath.c_str(),
                         std::strerror(errno));
            closeScript();
            return static_cast<int>(HeadlessDriver::ExitStatus::BadArguments);
        }
    }
    TraceFile trace(traceStream);
    HeadlessDriver::ExitStatus status;
    {
        // The block ends the driver before the trace is closed, since the driver's sink writes
        // through a reference to it. The reader, too, is gone before its descriptor is closed.
        HeadlessDriver driver(config, options, [&trace](std::string_view line) { trace.Write(line); });
        ScriptReader script(scriptDescriptor);
        status = driver.RunScript(script, [&trace] { return trace.Works(); });
    }
    closeScript();
    trace.Close();
    // Looked at after Close, so that a failure there counts as well. It overrides the script's own
    // status: a run whose record is incomplete is not reported as a success.
    if (!trace.Works()) {
        std::fprintf(stderr, "wordstudy: the trace %s could not be written: %s\n",
                     options.tracePath == "-" ? "on standard output" : options.tracePath.c_str(),
                     trace.Failure().c_str());
        return static_cast<int>(HeadlessDriver::ExitStatus::CommandFailed);
    }
    return static_cast<int>(status);
}

} // namespace ws
