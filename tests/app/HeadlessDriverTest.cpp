/*
 * Runs short scripts through the headless driver against the small test app and compares the trace
 * it writes. RunScript collects the lines and the exit status, and WithoutRandom drops the one
 * line that depends on the random generator. The times are virtual and advance by a sixtieth of a
 * second per frame, so an expected time is a count of frames: 0.017 is one and 0.167 is ten. Exact
 * comparison works because nothing depends on the real clock.
 */
#include "platform/app/HeadlessDriver.h"
#include "tests/app/TestScreens.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ws::test {
namespace {

using Lines = std::vector<std::string>;

// What a script leaves behind: every traced line in order, and how the run ended.
struct ScriptRun {
    Lines trace;
    HeadlessDriver::ExitStatus status = HeadlessDriver::ExitStatus::Ok;
};

// Takes the options by value so that it can fill in a seed without touching the caller's. A seed
// set by the test is kept.
ScriptRun RunScript(const std::string& script, const AppConfig& config = TestApp::Config(),
                    AppOptions options = {}) {
    ScriptRun run;
    if (!options.seed)
        options.seed = 7;
    std::istringstream in(script);
    // The callback holds a reference to run, so run has to be declared before the driver and
    // outlive it.
    HeadlessDriver driver(config, options, [&run](std::string_view line) { run.trace.emplace_back(line); });
    run.status = driver.RunScript(in);
    return run;
}

// The trace without the random line of the test screen.
Lines WithoutRandom(Lines lines) {
    // The spaces around the words tie the match to a log line that begins with \"random\", so
    // other lines are kept.
    std::erase_if(lines,
                  [](const std::string& line) { return line.find(" log random ") != std::string::npos; });
    return lines;
}

// The second of waiting is 60 frames and the tap takes two more, so the click shows at 62/60 =
// 1.033. The log, the sound and the new screen all fall in that frame, and their order in the
// trace is checked too.
TEST(HeadlessDriverTest, TapOpensAScreenAndTracesWhatTheUserHearsAtVirtualTimes) {
    const ScriptRun run = RunScript("wait 1\ntap PlayButton\nwait 0.5\n");
    EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::Ok);
    EXPECT_EQ(WithoutRandom(run.trace), (Lines{"0.000 scene 0", "1.033 log clicked play",
                                               "1.033 play Audio/Test/Play", "1.033 scene 1"}));
}

// The drag begins in frame 2, at 2/60 = 0.033, and is released in frame 10, at 0.167. The last
// four lines share that time, so only their order in the trace shows that the drop comes before
// the drag end and the notice after both.
TEST(HeadlessDriverTest, DragDropsBeforeTheDragEndAndTheDropNoticeFollowsTheDrawnFrame) {
    const ScriptRun run = RunScript("drag TilesArea/text:ir DroppableCell\n");
    EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::Ok);
    // Press in frame 1, moves in frames 2 to 9, release in frame 10.
    EXPECT_EQ(WithoutRandom(run.trace), (Lines{"0.000 scene 0", "0.033 log begin drag ir",
                                               "0.167 log drop at 1624", "0.167 oneshot Audio/Test/Drop",
                                               "0.167 log drag end ir", "0.167 log end-of-drop notice"}));
}

// The drag still begins and ends like any other; what must be absent are the drop line and its
// sound.
TEST(HeadlessDriverTest, DragToAPixelAwayFromEveryCellEndsWithoutADrop) {
    const ScriptRun run = RunScript("drag-to text:b 10 1500\n");
    EXPECT_EQ(WithoutRandom(run.trace),
              (Lines{"0.000 scene 0", "0.033 log begin drag b", "0.167 log drag end b"}));
}

// The first move crosses the drag threshold, however short the drag: the
// drag begins in frame 2 and ends with the release in frame 10.
TEST(HeadlessDriverTest, ShortDragsAndADragOntoItsOwnStartBeginAtTheFirstMove) {
    // One expected trace serves all four scripts. Compared with the last target, 324 368, the
    // first lies 20 pixels to the side and the second 5 pixels down, so neither the distance nor
    // the direction may change the timing.
    const Lines beginsAtOnce{"0.000 scene 0", "0.033 log begin drag ir", "0.167 log drag end ir"};
    for (const char* script : {"drag-to text:ir 344 368\n", "drag-to text:ir 324 373\n",
                               "drag text:ir text:ir\n", "drag-to text:ir 324 368\n"}) {
        SCOPED_TRACE(script);
        const ScriptRun run = RunScript(script);
        EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::Ok);
        EXPECT_EQ(WithoutRandom(run.trace), beginsAtOnce);
    }
}

TEST(HeadlessDriverTest, FirstFailingCommandEndsTheTraceWithItsLineNumber) {
    const ScriptRun run = RunScript("# a comment\n\nwait 0.1\ntap \"text:Week 9\"\ntap PlayButton\n");
    EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::CommandFailed);
    EXPECT_EQ(run.trace.back(), "0.100 error line 4: no shown object matches \"text:Week 9\"");
    for (const std::string& line : run.trace)
        EXPECT_EQ(line.find("clicked"), std::string::npos);
}

TEST(HeadlessDriverTest, BadCommandsFailWithAMessageThatSaysWhy) {
    // The limits for wait and frames agree: 86400 seconds at 60 frames each are 5184000 frames.
    const std::pair<const char*, const char*> cases[] = {
        {"jump", "unknown command \"jump\""},
        {"wait", "usage: wait SECONDS"},
        {"wait -1", "wait needs seconds from 0 to 86400, not \"-1\""},
        {"wait soon", "wait needs seconds from 0 to 86400, not \"soon\""},
        {"wait 1e9", "wait needs seconds from 0 to 86400, not \"1e9\""},
        {"frames 2.5", "frames needs a whole number from 0 to 5184000, not \"2.5\""},
        {"tap-at 10 north", "tap-at needs two pixel coordinates, not \"10 north\""},
        {"drag PlayButton", "usage: drag SELECTOR SELECTOR"},
        {"drag-to Nowhere 1 2", "no shown object matches \"Nowhere\""},
        {"key", "usage: key NAME"},
        {"key tab", "key needs Tab, Shift+Tab, Left, Right, Up, Down, Enter, Space or Escape, not \"tab\""},
        {"load 9", "no screen 9"},
        {"load -1", "no screen -1"},
        {"dump", "usage: dump model|scene"},
        {"dump memory", "dump needs \"model\" or \"scene\", not \"memory\""},
        {"dump model", "dump model needs the app's model, which this build does not register"},
        {"screenshot home.png", "screenshot needs the renderer, which this build does not have"},
        {"tap \"text:Week 6", "unclosed double quote"},
        {"resize 800", "usage: resize WIDTH HEIGHT"},
        {"resize 0 600", "resize needs a width and a height in pixels, each from 1 to 16384, not \"0 600\""},
        {"resize 800 wide",
         "resize needs a width and a height in pixels, each from 1 to 16384, not \"800 wide\""},
    };
    for (const auto& [line, message] : cases) {
        const ScriptRun run = RunScript(line);
        EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::CommandFailed) << line;
        EXPECT_EQ(run.trace.back(), std::string("0.000 error line 1: ") + message) << line;
    }
}

// 0.99 seconds are 59.4 frames, rounded to 59. One more frame and the one at whose end the screen
// loads make 61, and 61/60 is 1.017. Rounding up would give 1.033.
TEST(HeadlessDriverTest, WaitRoundsToWholeFramesAndLoadOpensTheScreenAtTheEndOfAFrame) {
    const ScriptRun run = RunScript("wait 0.99\nframes 1\nload 1\n");
    EXPECT_EQ(WithoutRandom(run.trace), (Lines{"0.000 scene 0", "1.017 scene 1"}));
}

TEST(HeadlessDriverTest, DumpsGoIntoTheTraceAsOneLine) {
    AppConfig config = TestApp::Config();
    // Stands in for the app's model and returns the screen number, which shows that the hook is
    // asked about the screen now open.
    config.dumpModel = [](int screen) {
        return "{\"screen\":" + std::to_string(screen) + "}";
    };
    AppOptions options;
    options.width = 1024;
    options.height = 768;
    const ScriptRun run = RunScript("dump model\ndump scene\n", config, options);
    ASSERT_EQ(run.status, HeadlessDriver::ExitStatus::Ok);
    const Lines trace = WithoutRandom(run.trace);
    // An assertion, since the checks below read the lines at index 1 and 2.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[1], "0.000 dump {\"screen\":0}");
    // Half the design height: every rectangle is half as big.
    EXPECT_NE(trace[2].find(R"("path":"Canvas/PlayButton","tag":"Nav","x":462,"y":359,"w":100,"h":50)"),
              std::string::npos)
        << trace[2];
}

// A rotation: the next frame shows the screen at its new size, and every
// rectangle of the dump follows it.
TEST(HeadlessDriverTest, ResizeChangesTheScreenAtTheNextFrame) {
    AppConfig config = TestApp::Config();
    std::string asked;
    // Writes no file; it notes the size it is asked for and reports success, so the script goes on
    // to the dump.
    config.screenshot = [&asked](const std::string&, int width, int height, std::string&) {
        asked = std::to_string(width) + "x" + std::to_string(height);
        return true;
    };
    // The screenshot comes straight after the resize, so it would be given the old size if the
    // resize did not let a frame pass first. In the dump the button stays centred: (768 - 100) / 2
    // = 334 and (1024 - 50) / 2 = 487.
    const ScriptRun run = RunScript("resize 768 1024\nscreenshot a.png\ndump scene\n", config);
    ASSERT_EQ(run.status, HeadlessDriver::ExitStatus::Ok) << run.trace.back();
    EXPECT_EQ(asked, "768x1024");
    // Half the design: the short side is 768 pixels.
    EXPECT_NE(
        run.trace.back().find(R"("path":"Canvas/PlayButton","tag":"Nav","x":334,"y":487,"w":100,"h":50)"),
        std::string::npos)
        << run.trace.back();
    EXPECT_NE(run.trace.back().find("0.017 dump"), std::string::npos) << "one frame passed";
}

TEST(HeadlessDriverTest, ScreenshotGoesToTheRendererHookWithTheScreenSize) {
    AppConfig config = TestApp::Config();
    std::string asked;
    // Fails on purpose: the text it puts into error must come out at the end of the trace line,
    // after the path. The quotes in the script keep the path with its space one argument.
    config.screenshot = [&asked](const std::string& path, int width, int height, std::string& error) {
        asked = path + " " + std::to_string(width) + "x" + std::to_string(height);
        error = "disk full";
        return false;
    };
    const ScriptRun run = RunScript("screenshot \"home screen.png\"\n", config);
    EXPECT_EQ(asked, "home screen.png 2048x1536");
    EXPECT_EQ(run.trace.back(), "0.000 error line 1: screenshot home screen.png: disk full");
}

// Compares the traces with the random line left in, as that is the line a different seed would
// change.
TEST(HeadlessDriverTest, SameSeedRepeatsTheRunAndTheLogReplacesStandardError) {
    const ScriptRun first = RunScript("wait 0.1\n");
    const ScriptRun second = RunScript("wait 0.1\n");
    EXPECT_EQ(first.trace, second.trace);
    // The scene line and the random line; the wait itself traces nothing.
    ASSERT_EQ(first.trace.size(), 2u);
    EXPECT_EQ(first.trace[1].rfind("0.000 log random ", 0), 0u);
}

TEST(HeadlessDriverTest, RefusedStartIsTracedAsAnErrorBeforeAnyScreen) {
    AppConfig config = TestApp::Config();
    // A returned text refuses the start. The trace then holds this one error, marked \"start\"
    // instead of a line number, and neither a scene line nor any effect of the script.
    config.startupCheck = [] {
        return std::optional<std::string>("the table LXC_Words has no row 3");
    };
    const ScriptRun run = RunScript("wait 1\n", config);
    EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::CommandFailed);
    EXPECT_EQ(run.trace, (Lines{"0.000 error start: the table LXC_Words has no row 3"}));
}

TEST(HeadlessDriverTest, AppGetsItsAudioOutputForTheRunAndLosesItAfter) {
    {
        // The inner block sets the driver's lifetime. The app still has its audio output after
        // RunScript returns, and the pointer is null only once the driver has been destroyed at
        // the closing brace.
        std::istringstream script("");
        AppOptions options;
        HeadlessDriver driver(TestApp::Config(), options, [](std::string_view) {});
        driver.RunScript(script);
        EXPECT_EQ(TestApp::audio, &driver.Audio());
        EXPECT_DOUBLE_EQ(driver.Audio().ClipLength("Audio/Test/Play"), 1.5);
    }
    EXPECT_EQ(TestApp::audio, nullptr);
}

} // namespace
} // namespace ws::test
