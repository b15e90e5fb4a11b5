#include "platform/app/NativeWindow.h"

#include "platform/audio/ClipStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Screens.h"
#include "tests/render/DemoScreen.h"
#include "tests/render/RenderTestSupport.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ws {
namespace {

// A display for the window: the one in DISPLAY, or an Xvfb started for
// these tests and stopped after them.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            ready = true;
            return;
        }
        // Xvfb picks a free display and writes its number to the pipe once it accepts clients.
        int channel[2] = {-1, -1};
        if (pipe(channel) != 0) {
            message = "no pipe for Xvfb";
            return;
        }
        const std::string fd = std::to_string(channel[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        const int spawned =
            posix_spawnp(&server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
        close(channel[1]);
        if (spawned != 0) {
            close(channel[0]);
            server = 0;
            message = "Xvfb is not installed (Debian package xvfb; scripts/setup installs it)";
            return;
        }
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (number.empty()) {
            message = "Xvfb is installed but did not start";
            return;
        }
        const std::string name = ":" + number;
        setenv("DISPLAY", name.c_str(), 1);
        ready = true;
    }
    ~VirtualDisplay() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }

    bool ready = false;
    std::string message;

private:
    pid_t server = 0;
};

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
    VirtualDisplay display;
    if (!display.ready)
        GTEST_SKIP() << display.message;
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    AppConfig config;
    config.registerScreens = [](Screens& screens) {
        screens.Register(0, BuildDemoScreen);
    };
    config.loadClips = [] {
        return ClipStore();
    };

    NativeWindowSettings settings;
    settings.fullScreen = false;
    settings.width = 640;
    settings.height = 480;
    settings.maxFrames = 200;
    settings.extraAssetFolders.push_back(test::SourceFolder() / "tests" / "render" / "data");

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
        } else if (frame == 12) {
            ballAfter = ball->Transform().GetPosition().XY();
            SDL_SetWindowSize(window.Window(), 800, 600);
            PushMouse(SDL_MOUSEMOTION, 10, 10);
        } else if (engine.ScreenWidth() == 800 || frame > 150) {
            sizeAfterResize[0] = engine.ScreenWidth();
            sizeAfterResize[1] = engine.ScreenHeight();
            window.Quit();
        } else {
            PushMouse(SDL_MOUSEMOTION, 10 + static_cast<int>(frame % 2), 10);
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

} // namespace
} // namespace ws
