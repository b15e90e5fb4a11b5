#include "platform/app/NativeWindow.h"

#include "platform/app/FrameWait.h"
#include "platform/app/RendererChoice.h"
#include "platform/app/VideoStart.h"

#include "platform/audio/AssetFolder.h"
#include "platform/audio/ClipStore.h"
#include "platform/audio/DeferredAudioOutput.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/SdlRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Keys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

namespace ws {

namespace {

double Seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool IsInvisibleVideoDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names the driver.
bool AskedForVideoDriver(std::string_view driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked)
        return false;
    std::string_view names = asked;
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        if (names.substr(0, comma) == driver)
            return true;
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    return false;
}

ClipStore LoadClips(const AppConfig& config) {
    return config.loadClips ? config.loadClips() : LoadAssetFolderClips();
}

} // namespace

NativeWindow::NativeWindow(NativeWindowSettings windowSettings) : settings(std::move(windowSettings)) {
}

NativeWindow::~NativeWindow() {
    if (sdlRenderer)
        SDL_DestroyRenderer(sdlRenderer);
    if (window)
        SDL_DestroyWindow(window);
    if (videoReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool NativeWindow::Open(const AppConfig&, std::string& error) {
    // Touches arrive as finger events only, and the mouse as mouse events
    // only, so neither is delivered twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!StartVideo(error))
        return false;
    videoReady = true;
    // Without a display SDL falls back to drivers that show nothing, and the
    // app would run on with no window at all; only a run that asks for one
    // of them by name gets it.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && IsInvisibleVideoDriver(driver) && !AskedForVideoDriver(driver)) {
        error = std::string("no display found to show the window on (SDL could only offer its \"") + driver +
                "\" video driver): is DISPLAY or WAYLAND_DISPLAY set? Set SDL_VIDEODRIVER=" + driver +
                " to run without a visible window anyway";
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = std::max(1, settings.width);
    int height = std::max(1, settings.height);
    SDL_Rect display{};
    if (settings.fullScreen && SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) {
        // A borderless window made at the display's size, full screen
        // once its first frame is shown: without a window manager nothing
        // else would make it as large as the display, and asking for full
        // screen waits (up to 100 ms) for a window manager to answer.
        flags |= SDL_WINDOW_BORDERLESS;
        x = display.x;
        y = display.y;
        width = display.w;
        height = display.h;
        fullScreenPending = true;
    } else if (settings.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
    if (!window) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    if (!CreateRenderer(error))
        return false;
    windowedWidth = std::max(1, settings.width);
    windowedHeight = std::max(1, settings.height);
    return true;
}

bool NativeWindow::CreateRenderer(std::string& error) {
    RendererChoice choice = ChooseRendererPath(settings.renderer, window);
    if (!choice.software) {
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string gl = sdlRenderer ? CurrentGlRendererName() : std::string();
        if (!sdlRenderer) {
            choice = {true, std::string("no accelerated drawing (") + SDL_GetError() + ")"};
        } else if (settings.renderer == RendererPath::Auto && IsEmulatedGl(gl)) {
            // Found only once GL was loaded; what it loaded stays, but
            // the frames are drawn without it.
            SDL_DestroyRenderer(sdlRenderer);
            sdlRenderer = nullptr;
            choice = {true, "GL is " + gl + ", emulated on the processor"};
        } else if (!gl.empty()) {
            choice.reason += " (GL: " + gl + ")";
        }
    }
    if (choice.software) {
        // The window's own pixels, shown without GL; the hint must come
        // before the window's surface is made.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer) {
        error = std::string("the window cannot be drawn on: ") + SDL_GetError();
        return false;
    }
    software = choice.software;
    Log::Write(LogLevel::Info, std::string("drawing with the ") + (software ? "software" : "GPU") +
                                   " renderer: " + choice.reason);
    return true;
}

bool NativeWindow::IsFullScreen() const {
    return window && (fullScreenPending || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
}

void NativeWindow::SetFullScreen(bool on) {
    if (!window)
        return;
    SDL_Rect display{};
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (on && !IsFullScreen() && SDL_GetDisplayBounds(index, &display) == 0) {
        // Covers the display first, as a window manager would.
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (!on && IsFullScreen()) {
        // And back to the size it had, where a window manager would put it.
        fullScreenPending = false;
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(index),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(index));
    }
    if (renderer)
        renderer->InvalidateOutput();
    needsFrame = true;
}

Vec2 NativeWindow::PointsToScreen(float x, float y) const {
    int pointsWide = 1;
    int pointsHigh = 1;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    const float width = engine ? static_cast<float>(engine->ScreenWidth()) : static_cast<float>(pointsWide);
    const float height = engine ? static_cast<float>(engine->ScreenHeight()) : static_cast<float>(pointsHigh);
    return {x * width / static_cast<float>(std::max(1, pointsWide)),
            height - y * height / static_cast<float>(std::max(1, pointsHigh))};
}

float NativeWindow::DisplayPixelRatio() const {
    // A CSS pixel is 1/96 inch. A display that reports no DPI, or an
    // implausible one, is taken as 96 DPI.
    float diagonal = 0;
    float horizontal = 0;
    float vertical = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0)
        return 1;
    const float ratio = horizontal / 96.0f;
    return ratio >= 0.5f && ratio <= 8.0f ? ratio : 1.0f;
}

void NativeWindow::SyncScreenSize() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &width, &height);
    if (engine)
        engine->SetPixelRatio(DisplayPixelRatio());
    if (engine && width > 0 && height > 0 &&
        (width != engine->ScreenWidth() || height != engine->ScreenHeight()))
        engine->SetScreenSize(width, height);
}

int NativeWindow::FingerPointer(long long fingerId) {
    const auto known = fingerIds.find(fingerId);
    if (known != fingerIds.end())
        return known->second;
    return fingerIds.emplace(fingerId, nextFingerPointer++).first->second;
}

void NativeWindow::ReleaseAllPointers() {
    // A gesture whose end the window will never see (focus went elsewhere)
    // ends where its pointer was last seen, so no drag stays open.
    FlushMoves();
    for (const auto& [pointer, position] : downPointers)
        events->InjectRelease(pointer, position);
    downPointers.clear();
    fingerIds.clear();
    SDL_CaptureMouse(SDL_FALSE);
}

void NativeWindow::QueueMove(int pointer, Vec2 at) {
    for (auto& [queued, position] : pendingMoves) {
        if (queued == pointer) {
            position = at;
            return;
        }
    }
    pendingMoves.emplace_back(pointer, at);
}

void NativeWindow::FlushMoves() {
    for (const auto& [pointer, position] : pendingMoves)
        events->InjectMove(pointer, position);
    pendingMoves.clear();
}

bool NativeWindow::MovesWantFrame() const {
    for (const auto& [pointer, position] : pendingMoves) {
        if (downPointers.count(pointer) != 0 || events->MoveWouldReachHandlers(pointer, position))
            return true;
    }
    return false;
}

// The display's refresh period; 60 Hz when it does not say.
double NativeWindow::RefreshInterval() const {
    SDL_DisplayMode mode{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 && mode.refresh_rate >= 30)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

// The key of keyboard and switch play that an SDL key stands for (the
// keypad's Enter and arrows too), if any.
static std::optional<Key> PlayKey(const SDL_Keysym& key) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    switch (key.sym) {
    case SDLK_TAB:
        return shift ? Key::ShiftTab : Key::Tab;
    case SDLK_LEFT:
    case SDLK_KP_4:
        return Key::Left;
    case SDLK_RIGHT:
    case SDLK_KP_6:
        return Key::Right;
    case SDLK_UP:
    case SDLK_KP_8:
        return Key::Up;
    case SDLK_DOWN:
    case SDLK_KP_2:
        return Key::Down;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_ESCAPE:
        return Key::Escape;
    default:
        return std::nullopt;
    }
}

// Returns whether the event asks for a frame of its own. Moves are only
// queued here; MovesWantFrame decides for them.
bool NativeWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        running = false;
        return true;
    case SDL_KEYDOWN:
        // F11 switches full screen; the keys of keyboard and switch play
        // (Escape among them) go to the app, each asking for a frame.
        if (event.key.keysym.sym == SDLK_F11) {
            SetFullScreen(!IsFullScreen());
            return false;
        }
        if (const std::optional<Key> key = PlayKey(event.key.keysym)) {
            events->InjectKey(*key);
            return true;
        }
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            ReleaseAllPointers();
            SyncScreenSize();
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            // The display lost what it showed; a software window's surface
            // still holds it and is shown again whole, a GPU's back buffer
            // must be drawn again.
            if (software)
                showWholeSurface = true;
            else if (renderer)
                renderer->InvalidateOutput();
            SyncScreenSize();
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // What the window showed may be gone: all of it is drawn again.
            if (renderer)
                renderer->InvalidateOutput();
            SyncScreenSize();
            return true;
        default:
            return false;
        }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        {
            const Vec2 at =
                PointsToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // Captured, the mouse reports its release even outside the window.
            SDL_CaptureMouse(SDL_TRUE);
            FlushMoves();
            downPointers[EventSystem::MousePointerId] = at;
            events->InjectPress(EventSystem::MousePointerId, at);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        {
            const Vec2 at =
                PointsToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            if (auto down = downPointers.find(EventSystem::MousePointerId); down != downPointers.end())
                down->second = at;
            QueueMove(EventSystem::MousePointerId, at);
        }
        return false;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        if (downPointers.erase(EventSystem::MousePointerId) != 0) {
            SDL_CaptureMouse(SDL_FALSE);
            FlushMoves();
            events->InjectRelease(
                EventSystem::MousePointerId,
                PointsToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return true;
        }
        return false;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const float width = static_cast<float>(engine->ScreenWidth());
        const float height = static_cast<float>(engine->ScreenHeight());
        const Vec2 at{std::clamp(event.tfinger.x, 0.0f, 1.0f) * width,
                      height - std::clamp(event.tfinger.y, 0.0f, 1.0f) * height};
        const int pointer = FingerPointer(static_cast<long long>(event.tfinger.fingerId));
        if (event.type == SDL_FINGERDOWN) {
            FlushMoves();
            downPointers[pointer] = at;
            events->InjectPress(pointer, at);
            return true;
        }
        if (event.type == SDL_FINGERMOTION) {
            if (auto down = downPointers.find(pointer); down != downPointers.end()) {
                down->second = at;
                QueueMove(pointer, at);
            }
            return false;
        }
        const bool wasDown = downPointers.erase(pointer) != 0;
        if (wasDown) {
            FlushMoves();
            events->InjectRelease(pointer, at);
        }
        fingerIds.erase(static_cast<long long>(event.tfinger.fingerId));
        return wasDown;
    }
    default:
        return false;
    }
}

// On the software path only the damaged rectangles go to the display.
void NativeWindow::Present() {
    const std::vector<SDL_Rect>& damage = renderer->LastDamage();
    if (!software || damage.empty() || showWholeSurface) {
        showWholeSurface = false;
        SDL_RenderPresent(sdlRenderer);
        return;
    }
    SDL_RenderFlush(sdlRenderer);
    SDL_UpdateWindowSurfaceRects(window, damage.data(), static_cast<int>(damage.size()));
}

int NativeWindow::Run(const AppConfig& config) {
    auto ownEngine = std::make_unique<Engine>();
    engine = ownEngine.get();
    SyncScreenSize();

    AssetPaths assets = AssetPaths::ForApp();
    for (const auto& folder : settings.extraAssetFolders)
        assets.AddFolder(folder);
    auto ownRenderer = std::make_unique<SdlRenderer>(sdlRenderer, std::move(assets));
    renderer = ownRenderer.get();
    // The new surface's pages are taken while the first screen is built
    // and its pictures and text are made, not when it is first drawn.
    if (software)
        renderer->StartWarmingOutput(SDL_GetWindowSurface(window));
    // Pictures rasterised by an earlier run are read back instead of made again.
    PictureCache pictures(PictureCache::DefaultFolder());
    renderer->SetPictureCache(&pictures);
    // The start's own, which a long session's screens do not wear out.
    const std::filesystem::path startFolder =
        pictures.Folder().empty() ? std::filesystem::path() : pictures.Folder() / "start";
    PictureCache startPictures(startFolder, PictureCache::DefaultStartMaxBytes);
    renderer->SetStartPictureCache(&startPictures);
    // A software window's surface keeps its pixels between presents, so
    // only what changed is drawn and shown; a GPU's back buffer does not.
    renderer->SetRedrawPolicy(software ? SdlRenderer::RedrawPolicy::Damage
                                       : SdlRenderer::RedrawPolicy::Changes);
    // Layout measures text with the fonts it is drawn in.
    FontMetrics::SetCurrent(&renderer->Metrics());
    engine->SetDrawPhase(renderer);

    auto scheduler = std::make_unique<Scheduler>();
    scheduler->Install(*engine);
    auto ownEvents = std::make_unique<EventSystem>(*engine);
    events = ownEvents.get();
    events->Focus().SetScanHold(config.scanHold);
    events->Focus().SetScanInterval(settings.scanSeconds);

    int status = 0;
    std::unique_ptr<DeferredAudioOutput> audio;
    if (config.startupCheck) {
        if (const std::optional<std::string> refusal = config.startupCheck()) {
            std::fprintf(stderr, "wordstudy: %s\n", refusal->c_str());
            status = 1;
        }
    }
    if (status == 0) {
        // The sound device and the clip list wait for the first frame to be
        // shown, unless the app asks for a clip before.
        audio = std::make_unique<DeferredAudioOutput>([&config]() -> std::unique_ptr<AudioOutput> {
            return std::make_unique<SdlAudioOutput>(LoadClips(config));
        });
        if (config.useAudioOutput)
            config.useAudioOutput(audio.get());
        if (config.registerScreens)
            config.registerScreens(engine->GetScreens());
        if (!engine->GetScreens().Has(0)) {
            std::fprintf(stderr, "wordstudy: the app registers no screen 0\n");
            status = 1;
        }
    }

    if (status == 0) {
        engine->LoadScreenNow(0);
        running = true;
        needsFrame = true;
        const Uint64 started = SDL_GetPerformanceCounter();
        const double refresh = RefreshInterval();
        Uint64 lastFrame = started;
        bool idled = false;
        const auto elapsed = [](Uint64 since) {
            return Seconds(SDL_GetPerformanceCounter() - since);
        };
        while (running) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                needsFrame = HandleEvent(event) || needsFrame;
            if (!running)
                break;

            // How long until a frame is wanted: now for input that can
            // change something, at the due time of the next timed thing,
            // or never (negative) until input comes.
            const bool wanted = needsFrame || MovesWantFrame();
            double wait = FrameWait::SecondsUntilNextFrame(*engine, wanted, elapsed(lastFrame));
            // Frames start at most once a refresh.
            if (wait >= 0 && framesDrawn > 0)
                wait = std::max(wait, refresh - elapsed(lastFrame));
            // A clip that plays while the rest of it is decoded: a slice a
            // pass, and passes at least this often until it is whole.
            if (audio->Pump()) {
                constexpr double DecodeSliceWait = 0.008;
                wait = wait < 0 ? DecodeSliceWait : std::min(wait, DecodeSliceWait);
            }
            if (wait < 0 || wait > 0) {
                // Nothing to draw now: a good moment to give freed memory back.
                renderer->ReturnFreedMemory();
                if (settings.maxSeconds > 0) {
                    const double left = std::max(0.0, settings.maxSeconds - elapsed(started));
                    wait = wait < 0 ? left : std::min(wait, left);
                }
                const int timeout = wait < 0 ? -1 : std::max(1, static_cast<int>(std::ceil(wait * 1000.0)));
                const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
                if (got != 0)
                    needsFrame = HandleEvent(event) || needsFrame;
                // Waiting with nothing to do: the frame after it takes the
                // whole wait as its time.
                idled = idled || !wanted;
                if (settings.maxSeconds > 0 && elapsed(started) >= settings.maxSeconds)
                    break;
                continue;
            }

            const Uint64 frameStart = SDL_GetPerformanceCounter();
            const double dt = FrameWait::FrameTime(Seconds(frameStart - lastFrame), idled, framesDrawn == 0);
            lastFrame = frameStart;
            idled = false;
            needsFrame = false;
            FlushMoves();
            SyncScreenSize();
            // Read now, after the events: a resize would have replaced it.
            if (software)
                renderer->SetOutputSurface(SDL_GetWindowSurface(window));
            engine->Frame(dt);
            if (renderer->LastFrameDrew() || showWholeSurface) {
                Present();
                ++framesPresented;
            }
            if (fullScreenPending) {
                fullScreenPending = false;
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            if (framesPresented > 0)
                audio->Open();
            ++framesDrawn;
            if (settings.afterFrame)
                settings.afterFrame(*this, framesDrawn);
            if (settings.maxFrames > 0 && framesDrawn >= settings.maxFrames)
                running = false;
            if (settings.maxSeconds > 0 && elapsed(started) >= settings.maxSeconds)
                running = false;
        }
    }

    // The app's objects go first, while the engine, audio and renderer they
    // may use still exist.
    events->Reset();
    ownEvents.reset();
    events = nullptr;
    scheduler.reset();
    ownEngine.reset();
    engine = nullptr;
    if (config.useAudioOutput)
        config.useAudioOutput(nullptr);
    audio.reset();
    FontMetrics::SetCurrent(nullptr);
    ownRenderer.reset();
    renderer = nullptr;
    return status;
}

} // namespace ws
