#pragma once

#include "platform/app/AppConfig.h"
#include "platform/app/AppOptions.h"
#include "platform/app/ScriptReader.h"
#include "platform/app/Trace.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/core/Math.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class Engine;
class EventSystem;
class FontMetrics;
class Scheduler;

// Runs the app without a window, driven by a script (see AUTOMATION.md):
// virtual frames of exactly 1/60 s, a recording audio output, pointer input
// injected into the event system, and a trace of screens opened, clips
// played, debug log lines, dumps and the first error.
class HeadlessDriver {
public:
    static constexpr double FrameTime = 1.0 / 60;
    static constexpr int DragMoveFrames = 8;
    // Scripts can wait up to a day of virtual time per command.
    static constexpr long MaxFrames = 60L * 60 * 60 * 24;
    // The largest side `resize` takes, as --size does.
    static constexpr long MaxScreenSide = 16384;

    enum class ExitStatus { Ok = 0, BadArguments = 1, CommandFailed = 2 };

    HeadlessDriver(const AppConfig& config, const AppOptions& options, Trace::Sink traceSink);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Opens screen 0 and runs its creation steps and first frame. False,
    // after an error line, when the app refuses to start.
    bool Start();

    // Runs one script line; false after an error line.
    bool RunLine(std::string_view line, int lineNumber);

    // Starts (if not yet started) and runs every line. A line or script
    // over the reader's bounds, or a read error, fails the run like a
    // command. `outputWorks`, when given, is asked before every line; once
    // it says no (the trace cannot be written) the run stops, failed.
    ExitStatus RunScript(ScriptReader& script, const std::function<bool()>& outputWorks = {});
    ExitStatus RunScript(std::istream& script);

    Engine& GetEngine() { return *engine; }
    RecordingAudioOutput& Audio() { return audio; }

private:
    bool Fail(int lineNumber, const std::string& message);
    void Trace(std::string_view kind, std::string_view payload);
    void Frames(long count);
    bool ResolveCentre(std::string_view selector, Vec2& centre, std::string& error);
    bool RunCommand(const std::vector<std::string>& words, std::string& error);
    void Tap(Vec2 at);
    void Drag(Vec2 from, Vec2 to);
    // For a drag whose eighths are shorter than the drag threshold: its first
    // move, just past the threshold towards the end (away from the start, for
    // a drag onto the point it started from). Empty for a longer drag.
    std::optional<Vec2> ShortDragFirstMove(Vec2 from, Vec2 to) const;

    AppConfig config;
    AppOptions options;
    ws::Trace trace;
    RecordingAudioOutput audio;
    int logSink = 0;
    // The metrics in use before this run installed the app's, put back at its end.
    const FontMetrics* previousMetrics = nullptr;
    int screenListener = 0;
    bool started = false;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<EventSystem> events;
};

// The whole headless run for the command line: opens the script and trace
// files and returns the exit status. A script that cannot be opened, or is
// not a file, a pipe or standard input, is a bad argument (1, after a line
// on standard error); a trace that cannot be written fails the run (2,
// after a line on standard error, since the trace itself is lost).
int RunHeadless(const AppOptions& options, const AppConfig& config);

} // namespace ws
