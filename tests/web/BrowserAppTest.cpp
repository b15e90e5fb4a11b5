// The browser front end against a recording page (page-stub.js): what a
// frame draws and in which order, when the canvas is left alone, pointer
// input in canvas pixels, clips played by file, and gestures the page
// cancels.

#include "platform/web/BrowserApp.h"
#include "platform/app/SceneQuery.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"
#include "tests/app/TestScreens.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ws::test {
namespace {

// clang-format off
EM_JS(char*, ws_test_take_calls, (), {
  const text = Module.wsCalls.join('\n');
  Module.wsCalls.length = 0;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// Takes the trace and leaves it empty. The page may not have made the list yet, hence the empty
// one in its place. The copy comes from malloc, with a byte more for the closing zero, and the
// caller has to free it, which Lines does.
EM_JS(char*, ws_test_take_trace, (), {
  const text = (Module.wsTrace || []).join('\n');
  Module.wsTrace = [];
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// clang-format on

std::vector<std::string> Lines(char* joined) {
    // Takes over the buffer and frees it once the text is copied, so a pointer may be passed in
    // just once.
    std::vector<std::string> lines;
    std::string text(joined);
    std::free(joined);
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line has no newline after it: find then gives npos, and min cuts that to the
        // end of the text. For "a\nb" the pieces are 0 to 1 and 2 to 3, then start is 4 and the
        // loop ends. Empty text gives no lines at all.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Gives lines.size() when the line is missing. So "less than size" means present and "equal to
// size" absent, and a missing line counts as later than every line present.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class BrowserAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Added before Start, so that lines logged while starting are caught too. The sink holds
        // `this`, which is why TearDown removes it before the fixture goes away.
        logSink = Log::AddSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
        std::string error;
        // A clip takes one line of the manifest, with tabs between its name, its file and its
        // length in seconds.
        ASSERT_TRUE(app.Start("Audio/Test/Play\tspeech/play.opus\t1.5\n", 4, 0, error)) << error;
        // Drops what starting traced, so that a test sees just its own entries.
        Lines(ws_test_take_trace());
    }
    void TearDown() override { Log::RemoveSink(logSink); }

    // Moves the clock on by a sixtieth of a second and gives the app's answer: the seconds until
    // it wants its next frame, or a negative number for none until input.
    double Frame() {
        now += 1.0 / 60;
        return app.Frame(now);
    }
    // The object's centre in canvas pixels (y down).
    Vec2 CanvasCentre(const std::string& selector) {
        std::string error;
        const Object* object = SceneQuery(app.GetEngine()->GetScene()).Select(selector, error);
        EXPECT_NE(object, nullptr) << error;
        // The check above does not stop the test, so a selector that finds nothing must not be
        // followed through a null pointer.
        const Vec2 centre = object ? object->Transform().GetScreenRect().Center() : Vec2{};
        // Screen y runs up and canvas y down, on a canvas 1536 high: a centre at screen y 1000 is
        // at canvas y 536.
        return {centre.x, 1536 - centre.y};
    }
    // Compares whole lines, not parts of them.
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    std::vector<std::string> log;
    int logSink = 0;
    BrowserApp app{TestApp::Config()};
    double now = 10;
};

TEST_F(BrowserAppTest, AFrameDrawsTheLayersInOrderAndAStillFrameLeavesTheCanvas) {
    EXPECT_EQ(Lines(ws_test_take_trace()), std::vector<std::string>{});
    EXPECT_LT(Frame(), 0) << "nothing animates: no frame until input";
    const std::vector<std::string> calls = Lines(ws_test_take_calls());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "begin");
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "picture Art/Test/Tile 120x80"), 2);
    // The banner's layer sorts above the canvas, the hidden popover is not drawn.
    EXPECT_LT(IndexOf(calls, "text ir"), IndexOf(calls, "text Week 6"));
    // The comparison before this would also hold if the banner's text were missing, as IndexOf
    // then gives the size of the list; this rules that out.
    EXPECT_LT(IndexOf(calls, "text Week 6"), calls.size());
    EXPECT_EQ(IndexOf(calls, "text hidden words"), calls.size());

    Frame();
    EXPECT_EQ(Lines(ws_test_take_calls()), std::vector<std::string>{})
        << "an unchanged frame is not drawn again";
    // Nothing in the scene has changed, so without this call the next frame would leave the canvas
    // alone as the last one did.
    app.CanvasChanged();
    Frame();
    EXPECT_EQ(Lines(ws_test_take_calls()), calls) << "a changed canvas is drawn again, the same";
}

// "begin X Y WxH": the region a frame draws again, in canvas pixels.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};
// Gives nothing for an empty list and for a bare "begin", which is how a frame that draws the
// whole canvas starts: all four numbers have to be read for a region. "begin 10 20 300x40" gives x
// 10, y 20, width 300 and height 40.
std::optional<Region> RegionOf(const std::vector<std::string>& calls) {
    Region region;
    if (calls.empty() || std::sscanf(calls.front().c_str(), "begin %d %d %dx%d", &region.x, &region.y,
                                     &region.width, &region.height) != 4)
        return std::nullopt;
    return region;
}

TEST_F(BrowserAppTest, AFrameThatMovesOneTileDrawsOnlyWhereItWasAndIs) {
    Frame();
    // The first frame draws everything; its calls are thrown away so that the next list holds the
    // partial one alone.
    Lines(ws_test_take_calls());
    std::string error;
    Object* tile = SceneQuery(app.GetEngine()->GetScene()).Select("text:ir", error);
    ASSERT_NE(tile, nullptr) << error;
    // A copy taken before the move, as the tile's transform knows just its present place
    // afterwards.
    const Rect was = tile->Transform().GetScreenRect();
    tile->Transform().anchoredPosition.x += 300;
    Frame();
    const Rect is = tile->Transform().GetScreenRect();
    const std::vector<std::string> calls = Lines(ws_test_take_calls());
    const std::optional<Region> region = RegionOf(calls);
    ASSERT_TRUE(region) << (calls.empty() ? "nothing drawn" : calls.front());
    // Canvas pixels are screen pixels here, y turned down.
    for (const Rect& r : {was, is}) {
        // The region must hold both rectangles in full: the old place to wipe the tile away, the
        // new one to draw it.
        EXPECT_LE(region->x, r.x);
        EXPECT_GE(region->x + region->width, r.x + r.w);
        // The top edge in screen terms, r.y + r.h, is the smaller y on the canvas. A rectangle at
        // y 700 and 80 high runs there from 756 to 836.
        EXPECT_LE(region->y, 1536 - (r.y + r.h));
        EXPECT_GE(region->y + region->height, 1536 - r.y);
    }
    // Its word's glyphs may reach a little beyond the tile.
    EXPECT_LE(region->width, static_cast<int>(is.x + is.w - was.x) + 24) << "no wider than the tile's path";
    // The move is sideways only, so the region needs no more height than the tile and the same
    // margin of 24.
    EXPECT_LE(region->height, static_cast<int>(is.h) + 24);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "text ir"), 1) << "every item is given, the page clips";

    // A change over most of the canvas draws all of it again.
    tile->Transform().sizeDelta = {2000, 1400};
    // 2000 x 1400 is 2,800,000 of the canvas's 3,145,728 pixels, about 89 percent. The "begin"
    // expected below has no numbers, which stands for the whole canvas.
    Frame();
    EXPECT_EQ(Lines(ws_test_take_calls()).front(), "begin");
}

TEST_F(BrowserAppTest, ATapInCanvasPixelsPlaysTheClipByFileAndOpensTheNextScreen) {
    Frame();
    const Vec2 play = CanvasCentre("PlayButton");
    // Pointer answers whether the event calls for a frame, which is what the page goes by.
    EXPECT_TRUE(app.Pointer(BrowserApp::PointerKind::Down, 1, play.x, play.y));
    EXPECT_LT(Frame(), 0) << "a finger held still needs no frames";
    // One pixel of movement must not turn the tap into a drag, or the button would not be clicked
    // below.
    EXPECT_TRUE(app.Pointer(BrowserApp::PointerKind::Move, 1, play.x + 1, play.y)) << "its moves do";
    EXPECT_TRUE(app.Pointer(BrowserApp::PointerKind::Up, 1, play.x, play.y));
    Frame();
    // A second frame, so that the screen the click asks for has time to open before the lists are
    // read.
    Frame();
    const std::vector<std::string> calls = Lines(ws_test_take_calls());
    // The page is told the file from the manifest given in SetUp, while the trace below has the
    // clip's name.
    EXPECT_LT(IndexOf(calls, "play speech/play.opus"), calls.size());
    EXPECT_EQ(Lines(ws_test_take_trace()), (std::vector<std::string>{"play Audio/Test/Play", "scene 1"}));
}

TEST_F(BrowserAppTest, AGestureTheBrowserEndsStillEndsTheDrag) {
    // Cancels 900 pixels away from the tile: where the event lies must not matter, the drag has to
    // end.
    const auto cancel = [](BrowserApp& target, Vec2 at) {
        target.Pointer(BrowserApp::PointerKind::Cancel, 2, at.x + 900, at.y);
    };
    const auto blur = [](BrowserApp& target, Vec2) {
        target.ReleaseAllPointers();
    };
    // The plus turns each lambda into a plain function pointer. Without it the two have different
    // types and cannot stand in one list.
    for (const auto& end : {+cancel, +blur}) {
        Frame();
        // Without this the second round could pass on lines logged in the first.
        log.clear();
        // Looked up afresh each round, as the drag before may have left the tile elsewhere.
        const Vec2 tile = CanvasCentre("text:ir");
        app.Pointer(BrowserApp::PointerKind::Down, 2, tile.x, tile.y);
        Frame();
        EXPECT_FALSE(app.Pointer(BrowserApp::PointerKind::Move, 3, tile.x + 60, tile.y))
            << "a finger not down";
        // 60 pixels is far enough to begin a drag, unlike the one pixel of the tap test.
        app.Pointer(BrowserApp::PointerKind::Move, 2, tile.x + 60, tile.y);
        Frame();
        EXPECT_TRUE(Logged("begin drag ir"));
        end(app, tile);
        Frame();
        EXPECT_TRUE(Logged("drag end ir"));
        // Ending the gesture must also forget the finger, so its late release is refused like one
        // from a finger that was never down.
        EXPECT_FALSE(app.Pointer(BrowserApp::PointerKind::Up, 2, tile.x, tile.y)) << "already released";
    }
}

// Two buttons side by side; the left one opens screen 1.
AppConfig TwoButtonConfig() {
    AppConfig config = TestApp::Config();
    // Replaces just the screens; the rest of the test app's configuration stays.
    config.registerScreens = [](Screens& screens) {
        screens.Register(0, [](Scene&) {
            Object* canvas = Object::Create("Canvas");
            canvas->AddComponent<Layer>();
            // Only this button has a listener, so "scene 1" in a trace shows that Left, not Right,
            // was pressed.
            TestApp::Box("Left", canvas, {-400, 0}, {200, 200})
                ->AddComponent<Button>()
                ->AddOnClickListener([] { Engine::Current().LoadScreen(1); });
            TestApp::Box("Right", canvas, {400, 0}, {200, 200})->AddComponent<Button>();
        });
        screens.Register(1, TestApp::BuildChoice);
    };
    return config;
}

// The name of the object with the focus ring, or "".
std::string Focused() {
    // There may be no event system, or one with nothing focused; both give the empty string.
    const EventSystem* events = EventSystem::Current();
    const Object* focused = events ? events->Focus().GetFocused() : nullptr;
    return focused ? focused->GetName() : "";
}

TEST(BrowserAppStart, AStartInStepsReadsTheClipsAndPacksAPartAtATimeAndRunsNothingUntilDone) {
    // The configuration's function writes to this by reference, so it is declared before the app
    // and outlives it.
    std::vector<std::string> packsRead;
    AppConfig config = TestApp::Config();
    config.usePacks = [&packsRead](std::span<const ContentPack> packs, bool afresh, ClipStore& clips) {
        // Notes the first pack's folder alone. Packs handed over two at a time would give one
        // entry instead of the two expected below.
        packsRead.push_back((afresh ? "afresh" : "more") +
                            std::string(packs.empty() ? "" : " " + packs[0].folder));
        // The pack's clips are read into a store of their own and then added, so those already in
        // `clips` stay beside them.
        ClipStore packClips;
        for (const ContentPack& pack : packs)
            packClips.Parse(pack.manifest, "", pack.folder);
        clips.AddClips(packClips);
    };
    // 600 clips: three steps of the clip list.
    std::string manifest;
    for (int i = 0; i < 600; ++i)
        manifest +=
            "Audio/Test/Clip" + std::to_string(i) + "\tspeech/clip" + std::to_string(i) + ".opus\t1.0\n";
    BrowserApp app{config};
    app.AddPack({"weeks/a", "", "Audio/Weeks/a/owl\tweeks/a/owl.opus\t0.5\n"});
    // A pack with an empty manifest still takes a step of its own.
    app.AddPack({"weeks/b", "", ""});
    Lines(ws_test_take_calls());
    Lines(ws_test_take_trace());
    // Hands over the manifest; the work is done by the StartStep calls in the loop, between which
    // the page can stay responsive.
    app.BeginStart(manifest, 4, 0);
    std::string error;
    int steps = 0;
    BrowserApp::Starting state = BrowserApp::Starting::More;
    // The limit of 20 turns a start that never finishes into a failure at the check after the loop
    // instead of a hang.
    while (state == BrowserApp::Starting::More && steps < 20) {
        ++steps;
        EXPECT_LT(app.Frame(10), 0) << "no frame while starting";
        EXPECT_FALSE(app.KeyDown("Tab")) << "no input while starting";
        state = app.StartStep(error);
    }
    ASSERT_EQ(state, BrowserApp::Starting::Started) << error;
    // The check, three of clips, two packs, the screens, the first screen.
    EXPECT_EQ(steps, 8);
    // Just the first pack is read afresh; doing so again for the second would drop what the first
    // brought.
    EXPECT_EQ(packsRead, (std::vector<std::string>{"afresh weeks/a", "more weeks/b"}));
    EXPECT_EQ(Lines(ws_test_take_trace()), std::vector<std::string>{"scene 0"});
    EXPECT_EQ(Lines(ws_test_take_calls()), std::vector<std::string>{}) << "the first frame is the page's";
    // Clip599 is the last line of the manifest, so its length shows that the final part of the
    // list was read too. The owl's shows that the pack's clips joined the same store.
    EXPECT_DOUBLE_EQ(TestApp::audio->ClipLength("Audio/Test/Clip599"), 1.0);
    EXPECT_DOUBLE_EQ(TestApp::audio->ClipLength("Audio/Weeks/a/owl"), 0.5);
    EXPECT_LT(app.Frame(10), 0);
    EXPECT_EQ(Lines(ws_test_take_calls()).front(), "begin");
}

TEST(BrowserAppStart, ARefusedStartStaysRefusedWithItsReason) {
    AppConfig refusing = TestApp::Config();
    // A text returned here refuses the start and is its reason.
    refusing.startupCheck = [] {
        return std::optional<std::string>("the content is broken");
    };
    BrowserApp refused{refusing};
    refused.BeginStart("", 4, 0);
    std::string error;
    EXPECT_EQ(refused.StartStep(error), BrowserApp::Starting::Refused);
    // Cleared so that the second step has to give the reason again and cannot pass on the text
    // left by the first.
    error.clear();
    EXPECT_EQ(refused.StartStep(error), BrowserApp::Starting::Refused);
    EXPECT_EQ(error, "the content is broken");
    EXPECT_LT(refused.Frame(10), 0);
}

TEST(BrowserAppKeys, KeysByNameMoveTheFocusAndPressAndEachAsksForAFrame) {
    BrowserApp keyed{TwoButtonConfig()};
    std::string error;
    ASSERT_TRUE(keyed.Start("", 4, 0, error)) << error;
    Lines(ws_test_take_trace());
    double now = 10;
    EXPECT_LT(keyed.Frame(now += 0.02), 0);
    EXPECT_FALSE(keyed.KeyDown("F5")) << "not a key of play";
    EXPECT_FALSE(keyed.KeyDown("tab")) << "names are exact";
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(keyed.KeyDown("Tab"));
    // The focus is read after a frame has run, since the key is given to the app between frames.
    keyed.Frame(now += 0.02);
    EXPECT_EQ(Focused(), "Left");
    EXPECT_TRUE(keyed.KeyDown("Right"));
    keyed.Frame(now += 0.02);
    EXPECT_EQ(Focused(), "Right");
    // Both keys go in before the next frame and must work in order: back from Right to Left, then
    // press. Were the first lost, Enter would press Right, which opens nothing, and no "scene 1"
    // would be traced.
    EXPECT_TRUE(keyed.KeyDown("Shift+Tab"));
    EXPECT_TRUE(keyed.KeyDown("Enter"));
    for (int i = 0; i < 3; ++i)
        keyed.Frame(now += 0.02);
    EXPECT_EQ(Lines(ws_test_take_trace()), std::vector<std::string>{"scene 1"});
}

// Picks out the calls that start with "focus " and keeps what follows those six characters: "focus
// Left" gives "Left".
std::vector<std::string> Announced(const std::vector<std::string>& calls) {
    std::vector<std::string> names;
    for (const std::string& call : calls)
        if (call.rfind("focus ", 0) == 0)
            names.push_back(call.substr(6));
    return names;
}

TEST(BrowserAppKeys, TheFocusedObjectsNameGoesToThePageOnceEachTimeTheFocusMoves) {
    BrowserApp keyed{TwoButtonConfig()};
    std::string error;
    ASSERT_TRUE(keyed.Start("", 4, 0, error)) << error;
    double now = 10;
    keyed.Frame(now);
    Lines(ws_test_take_calls());
    keyed.KeyDown("Tab");
    keyed.Frame(now += 0.02);
    // The focus has not moved since the last frame, so this one must announce nothing; otherwise
    // "Left" would be listed twice.
    keyed.Frame(now += 0.02);
    keyed.KeyDown("Right");
    keyed.Frame(now += 0.02);
    EXPECT_EQ(Announced(Lines(ws_test_take_calls())), (std::vector<std::string>{"Left", "Right"}));

    Object* level = Object::Create("LevelButton12");
    // A name is made readable by parting it at capitals and digits and lowering the later words.
    EXPECT_EQ(BrowserApp::FocusName(*level), "Level button 12");
    // Once a child shows a text, that text is used in place of the object's name.
    TestApp::Box("Label", level, {0, 0}, {10, 10})->AddComponent<Text>()->text = "chirp";
    EXPECT_EQ(BrowserApp::FocusName(*level), "chirp") << "the text it shows";
}

TEST(BrowserAppKeys, ScanningMovesTheFocusOnTheAppsOwnWakeUps) {
    BrowserApp scanning{TwoButtonConfig()};
    std::string error;
    // The last number is the time in seconds between scanning steps; the other tests pass 0, which
    // leaves scanning off.
    ASSERT_TRUE(scanning.Start("", 4, 2.0, error)) << error;
    // The page sleeps as long as each frame says, and no input comes.
    double now = 10;
    double wait = scanning.Frame(now);
    std::vector<std::string> seen;
    // The time is checked before the wait is added, so the last round may end beyond 16.5. With
    // waits of exactly 2 it starts rounds at 10, 12, 14 and 16, four in all.
    while (now < 16.5) {
        ASSERT_GE(wait, 0) << "a scanning screen always has its next step due";
        // Moves on by at least a sixtieth, so that a wait of 0 cannot keep the loop at the same
        // moment for ever.
        now += std::max(wait, 1.0 / 60);
        wait = scanning.Frame(now);
        // Notes a name only when it differs from the last one, so extra frames between two steps
        // do no harm.
        if (seen.empty() || seen.back() != Focused())
            seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Left", "Right", "Left", "Right"}));
}

// The model the page keeps for the tab: a stand-in whose text is a counter.
int modelChanges = 0;

AppConfig KeptModelConfig() {
    AppConfig config = TwoButtonConfig();
    config.dumpModel = [](int screen) {
        return "{\"screen\":" + std::to_string(screen) + ",\"changes\":" + std::to_string(modelChanges) + "}";
    };
    config.restoreModel = [](std::string_view stored, std::string& error) -> std::optional<int> {
        // Exactly one text is accepted, the one dumpModel gives for screen 1 after 7 changes. A
        // kept model therefore dumps to the same text again, which the test of resuming relies on.
        if (stored == "{\"screen\":1,\"changes\":7}") {
            modelChanges = 7;
            return 1;
        }
        error = "damaged";
        return std::nullopt;
    };
    return config;
}

// As Announced, for the calls that start with "store ".
std::vector<std::string> Stores(const std::vector<std::string>& calls) {
    std::vector<std::string> stores;
    for (const std::string& call : calls)
        if (call.rfind("store ", 0) == 0)
            stores.push_back(call.substr(6));
    return stores;
}

TEST(BrowserAppModel, TheModelGoesToThePageWhenAChangeEndsInAStillFrameOrTheTabIsHidden) {
    // The counter is shared by all tests in the program, so it is set back before the expected
    // texts are compared.
    modelChanges = 0;
    BrowserApp app{KeptModelConfig()};
    std::string error;
    ASSERT_TRUE(app.Start("", 4, 0, error)) << error;
    Lines(ws_test_take_calls());
    double now = 10;
    // Nothing has been stored since this start, so the first still frame sends the model even
    // though nothing was played.
    app.Frame(now);
    EXPECT_EQ(Stores(Lines(ws_test_take_calls())), std::vector<std::string>{"{\"screen\":0,\"changes\":0}"});
    // A whole second later the text is the same, so time alone must not store it again.
    app.Frame(now += 1);
    EXPECT_EQ(Stores(Lines(ws_test_take_calls())), std::vector<std::string>{}) << "unchanged";
    // A change that ends in a still frame goes at once.
    ++modelChanges;
    // Raising the counter does not wake the app; the key is what calls for a frame, and the new
    // text goes out with it.
    ASSERT_TRUE(app.KeyDown("Tab"));
    app.Frame(now += 0.02);
    EXPECT_EQ(Stores(Lines(ws_test_take_calls())), std::vector<std::string>{"{\"screen\":0,\"changes\":1}"});
    // A change the page asks for as the tab is hidden goes then.
    ++modelChanges;
    // No frame runs here: a hidden tab may get none, so the model has to go out within the call
    // itself.
    app.SaveModel();
    EXPECT_EQ(Stores(Lines(ws_test_take_calls())), std::vector<std::string>{"{\"screen\":0,\"changes\":2}"});
}

TEST(BrowserAppModel, AKeptModelOpensItsScreenAndADamagedOneIsIgnoredWithAWarning) {
    std::vector<std::string> log;
    // Keeps warnings alone, so that ordinary lines do not upset the check that a good model is
    // resumed quietly.
    const int sink = Log::AddSink([&log](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning)
            log.emplace_back(line);
    });
    {
        // In a block of its own, so that this app is gone before the next one is made.
        BrowserApp resumed{KeptModelConfig()};
        std::string error;
        Lines(ws_test_take_trace());
        ASSERT_TRUE(resumed.Start("", 4, 0, error, "{\"screen\":1,\"changes\":7}")) << error;
        EXPECT_EQ(Lines(ws_test_take_trace()), std::vector<std::string>{"scene 1"});
        Lines(ws_test_take_calls());
        resumed.Frame(10);
        // The restored model dumps to the very text the page handed in, so there is nothing new to
        // store.
        EXPECT_EQ(Stores(Lines(ws_test_take_calls())), std::vector<std::string>{}) << "kept already";
    }
    EXPECT_TRUE(log.empty());
    BrowserApp fresh{KeptModelConfig()};
    std::string error;
    // The text is cut short, so restoreModel refuses it. The start must succeed all the same and
    // open screen 0.
    ASSERT_TRUE(fresh.Start("", 4, 0, error, "{\"screen\":1")) << error;
    EXPECT_EQ(Lines(ws_test_take_trace()), std::vector<std::string>{"scene 0"});
    // The part after the colon is the reason given by restoreModel.
    EXPECT_EQ(log, std::vector<std::string>{"the run kept in this tab is not resumed: damaged"});
    Log::RemoveSink(sink);
}

} // namespace
} // namespace ws::test
