#pragma once

#include "platform/app/AppConfig.h"
#include "platform/app/RendererPath.h"
#include "platform/core/Math.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace ws {

class Engine;
class EventSystem;
class SdlRenderer;

struct NativeWindowSettings {
    static constexpr int DefaultWidth = 1024;
    static constexpr int DefaultHeight = 768;

    bool fullScreen = true;
    // The window's size in screen points when not full screen.
    int width = DefaultWidth;
    int height = DefaultHeight;
    std::string title = "Word Study";
    RendererPath renderer = RendererPath::Auto;
    // One-switch play: seconds between the focus's own steps (0: none).
    double scanSeconds = 0;
    // Searched after the app's own asset folders (the demo's pictures).
    std::vector<std::filesystem::path> extraAssetFolders;
    // Tests and measurements: stop after this many frames, or after this
    // many seconds of real time (0: run until the window is closed).
    long maxFrames = 0;
    double maxSeconds = 0;
    // Called after every frame has been shown (tests drive the window with it).
    std::function<void(class NativeWindow&, long frame)> afterFrame;
};

// The windowed app: an SDL window (full screen unless asked otherwise,
// resizable, drawn at the display's real pixels), the SDL renderer (the
// GPU's, or SDL's software renderer where GL is only emulated), mouse
// and touch as the engine's pointer events, and a frame loop that sleeps
// while nothing is due.
//
// The loop runs a frame when input came that something can react to (a
// press or release, a move while a pointer is down or one that enters or
// leaves a hover handler), when the next routine, delayed call or tween is
// due, or when the window needs drawing again; between those it waits in
// SDL_WaitEventTimeout. Moves queued meanwhile are coalesced into one per
// pointer, and frames start at most once a display refresh whatever the
// input rate (vsync alone does not pace them: many software stacks and
// virtual displays ignore it). A frame whose drawing equals the shown one
// is not presented. Time is real time, fed to the engine's clock.
class NativeWindow {
public:
    explicit NativeWindow(NativeWindowSettings settings);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // Opens SDL's video, the window and its renderer; false with a message.
    bool Open(const AppConfig& config, std::string& error);
    // Builds the app on a fresh engine (audio, screens, screen 0) and runs
    // frames until the window is closed. Returns the exit status.
    int Run(const AppConfig& config);

    SDL_Window* Window() const { return window; }
    Engine* GetEngine() const { return engine; }
    SdlRenderer* Renderer() const { return renderer; }
    // Frames run, and frames that changed what the window shows.
    long FramesDrawn() const { return framesDrawn; }
    long FramesPresented() const { return framesPresented; }
    // Whether drawing went to SDL's software renderer.
    bool IsSoftware() const { return software; }
    bool IsFullScreen() const;
    void SetFullScreen(bool on);
    // Ask the loop to end after the current frame.
    void Quit() { running = false; }

    // Window points (y down) to the engine's screen pixels (y up).
    Vec2 PointsToScreen(float x, float y) const;

private:
    bool HandleEvent(const SDL_Event& event);
    void QueueMove(int pointer, Vec2 at);
    // Hands the coalesced moves to the event system, in the order they came.
    void FlushMoves();
    bool MovesWantFrame() const;
    double RefreshInterval() const;
    void Present();
    // Device pixels per CSS pixel, from the display's DPI (96 DPI is 1).
    float DisplayPixelRatio() const;
    void SyncScreenSize();
    bool CreateRenderer(std::string& error);
    void ReleaseAllPointers();
    int FingerPointer(long long fingerId);

    NativeWindowSettings settings;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SdlRenderer* renderer = nullptr;
    Engine* engine = nullptr;
    EventSystem* events = nullptr;
    bool videoReady = false;
    bool software = false;
    // Made borderless at the display's size, full screen after its first frame.
    bool fullScreenPending = false;
    // The software surface is to be shown whole at the next frame.
    bool showWholeSurface = false;
    // The size in points the window goes back to when full screen ends.
    int windowedWidth = NativeWindowSettings::DefaultWidth;
    int windowedHeight = NativeWindowSettings::DefaultHeight;
    bool running = false;
    bool needsFrame = true;
    long framesDrawn = 0;
    long framesPresented = 0;
    // The last position of each pointer that moved since the last frame,
    // in the order the pointers first moved.
    std::vector<std::pair<int, Vec2>> pendingMoves;
    // Pointers that are down, by the event system's id, with where they are.
    std::map<int, Vec2> downPointers;
    std::map<long long, int> fingerIds;
    int nextFingerPointer = 1;
};

// The NativeRunner: the windowed app with the command line's window settings.
int RunNativeWindow(const AppOptions& options, const AppConfig& config);

} // namespace ws
