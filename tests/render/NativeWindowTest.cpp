#include "platform/app/NativeWindow.h"

#include "platform/audio/ClipStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screens.h"
#include "tests/render/DemoScreen.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/VirtualDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The display's system libraries (D-Bus, the GL driver that SDL loads and
// unloads) keep allocations until exit, which the leak checker of sanitizer
// builds would report as ours. Leaks of the drawing code itself are checked
// by the renderer tests, which open no display.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace ws {
namespace {

// The demo screen as the whole app, with no clips.
AppConfig DemoApp() {
    AppConfig config;
    config.registerScreens = [](Screens& screens) {
        screens.Register(0, BuildDemoScreen);
    };
    config.loadClips = [] {
        return ClipStore();
    };
    return config;
}

// A 640 x 480 window of the demo screen that closes itself after 20 s at the
// latest.
NativeWindowSettings DemoWindow() {
    NativeWindowSettings settings;
    settings.fullScreen = false;
    settings.width = 640;
    settings.height = 480;
    settings.maxSeconds = 20;
    settings.extraAssetFolders.push_back(test::SourceFolder() / "tests" / "render" / "data");
    return settings;
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

TEST(NativeWindow, OpensDrawsFollowsTheMouseAndResizesThenQuits) {
    test::VirtualDisplay display;
    if (!display.ready)
        GTEST_SKIP() << display.message;
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const AppConfig config = DemoApp();

    NativeWindowSettings settings = DemoWindow();
    settings.maxFrames = 200;

    int sizeAtStart[2] = {0, 0};
    Vec2 ballBefore{};
    Vec2 ballAfter{};
    int sizeAfterResize[2] = {0, 0};
    // The ball's centre, design (0, -400) from the middle, is at (320, 365)
    // in window points on a 640 x 480 window (y down).
    settings.afterFrame = [&](NativeWindow& window, long frame) {
        Engine& engine = *window.GetEngine();
        Object* ball = engine.GetScene().Find("Ball");
        if (frame == 1) {
            sizeAtStart[0] = engine.ScreenWidth();
            sizeAtStart[1] = engine.ScreenHeight();
            ballBefore = ball->Transform().GetPosition().XY();
            PushMouse(SDL_MOUSEBUTTONDOWN, 320, 365);
        } else if (frame <= 9) {
            PushMouse(SDL_MOUSEMOTION, 320 - 10 * static_cast<int>(frame - 1),
                      365 - 10 * static_cast<int>(frame - 1));
        } else if (frame == 10) {
            PushMouse(SDL_MOUSEBUTTONUP, 240, 285);
        } else if (frame == 11) {
            ballAfter = ball->Transform().GetPosition().XY();
            SDL_SetWindowSize(window.Window(), 800, 600);
            // Without a window manager the resize may come without an
            // event of its own; an exposure asks for the next frame.
            SDL_Event exposed{};
            exposed.type = SDL_WINDOWEVENT;
            exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
            exposed.window.windowID = SDL_GetWindowID(window.Window());
            SDL_PushEvent(&exposed);
        } else {
            sizeAfterResize[0] = engine.ScreenWidth();
            sizeAfterResize[1] = engine.ScreenHeight();
            window.Quit();
        }
    };

    NativeWindow window(settings);
    std::string error;
    ASSERT_TRUE(window.Open(config, error)) << error;
    EXPECT_EQ(0, window.Run(config));

    EXPECT_EQ(640, sizeAtStart[0]);
    EXPECT_EQ(480, sizeAtStart[1]);
    // Moved 80 points left and 80 up, one pixel a point here.
    EXPECT_NEAR(ballBefore.x - 80, ballAfter.x, 1.0f);
    EXPECT_NEAR(ballBefore.y + 80, ballAfter.y, 1.0f);
    EXPECT_EQ(800, sizeAfterResize[0]);
    EXPECT_EQ(600, sizeAfterResize[1]);
    EXPECT_FALSE(window.IsFullScreen());
}

Uint32 PushQuit(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

// A burst of moves while dragging is one frame; moves of a mouse over
// nothing that reacts to hovering are none.
TEST(NativeWindow, CoalescesADragsMovesAndRunsNoFrameForAHoverOverAStillScreen) {
    test::VirtualDisplay display;
    if (!display.ready)
        GTEST_SKIP() << display.message;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AppConfig config = DemoApp();
    NativeWindowSettings settings = DemoWindow();

    long pressFrame = 0;
    long dragFrame = 0;
    long hoverFrame = 0;
    long lastFrame = 0;
    Vec2 ballAtPress{};
    Vec2 ballAfterDrag{};
    settings.afterFrame = [&](NativeWindow& window, long frame) {
        lastFrame = frame;
        Object* ball = window.GetEngine()->GetScene().Find("Ball");
        if (pressFrame == 0) {
            pressFrame = frame;
            ballAtPress = ball->Transform().GetPosition().XY();
            PushMouse(SDL_MOUSEBUTTONDOWN, 320, 365);
            for (int i = 1; i <= 120; ++i)
                PushMouse(SDL_MOUSEMOTION, 320 - i, 365 - i / 2);
        } else if (dragFrame == 0) {
            dragFrame = frame;
            ballAfterDrag = ball->Transform().GetPosition().XY();
            PushMouse(SDL_MOUSEBUTTONUP, 200, 305);
        } else if (hoverFrame == 0) {
            hoverFrame = frame;
            // Over the background only; the window gets nothing to react to
            // and quits after a while.
            for (int i = 0; i < 200; ++i) {
                SDL_Event move{};
                move.type = SDL_MOUSEMOTION;
                move.motion.x = 20 + i % 50;
                move.motion.y = 20;
                SDL_PushEvent(&move);
            }
            SDL_AddTimer(300, PushQuit, nullptr);
        }
    };
    SDL_InitSubSystem(SDL_INIT_TIMER);
    NativeWindow window(settings);
    std::string error;
    ASSERT_TRUE(window.Open(config, error)) << error;
    EXPECT_EQ(0, window.Run(config));
    SDL_QuitSubSystem(SDL_INIT_TIMER);

    EXPECT_EQ(pressFrame + 1, dragFrame);
    EXPECT_NEAR(ballAtPress.x - 120, ballAfterDrag.x, 1.0f);
    EXPECT_NEAR(ballAtPress.y + 60, ballAfterDrag.y, 1.0f);
    ASSERT_GT(hoverFrame, dragFrame);
    EXPECT_EQ(hoverFrame, lastFrame);
}

// The window's size as the X server has it (not SDL's idea of it).
std::pair<int, int> XWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {0, 0};
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
    return {attributes.width, attributes.height};
}

// Full screen covers the display, with no window manager to make it do
// so, on both drawing paths; leaving it gives the window its own size.
TEST(NativeWindow, FullScreenCoversTheDisplayOnBothPaths) {
    test::VirtualDisplay display;
    if (!display.ready)
        GTEST_SKIP() << display.message;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AppConfig config = DemoApp();
    for (const RendererPath path : {RendererPath::Software, RendererPath::Gpu}) {
        NativeWindowSettings settings = DemoWindow();
        settings.fullScreen = true;
        settings.renderer = path;
        std::vector<std::pair<int, int>> engineSizes;
        std::vector<std::pair<int, int>> windowSizes;
        settings.afterFrame = [&](NativeWindow& window, long) {
            const std::pair<int, int> size{window.GetEngine()->ScreenWidth(),
                                           window.GetEngine()->ScreenHeight()};
            if (!engineSizes.empty() && engineSizes.back() == size)
                return;
            engineSizes.push_back(size);
            windowSizes.push_back(XWindowSize(window.Window()));
            if (engineSizes.size() == 1)
                window.SetFullScreen(false);
            else if (engineSizes.size() == 2)
                window.SetFullScreen(true);
            else
                window.Quit();
        };
        NativeWindow window(settings);
        std::string error;
        ASSERT_TRUE(window.Open(config, error)) << error;
        EXPECT_EQ(path == RendererPath::Software, window.IsSoftware());
        SDL_Rect bounds{};
        ASSERT_EQ(0, SDL_GetDisplayBounds(0, &bounds));
        EXPECT_EQ(0, window.Run(config));

        const std::pair<int, int> full{bounds.w, bounds.h};
        const std::vector<std::pair<int, int>> expected{full, {640, 480}, full};
        EXPECT_EQ(expected, engineSizes) << RendererPathName(path);
        EXPECT_EQ(expected, windowSizes) << RendererPathName(path);
    }
}

} // namespace
} // namespace ws
