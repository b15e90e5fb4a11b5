#pragma once

#include "platform/core/Clock.h"
#include "platform/core/LayoutClass.h"
#include "platform/core/Scene.h"
#include "platform/core/Screens.h"

#include <functional>
#include <optional>
#include <vector>

namespace ws {

// The parts of a frame that live in higher layers. The engine calls them in
// its one frame order; each layer plugs its part in when it starts.
class PointerInputPhase {
public:
    virtual ~PointerInputPhase() = default;
    // Delivers the pointer events queued since the last frame. For a release
    // the drop goes to the cell under the pointer before the drag end goes to
    // the dragged object.
    virtual void ProcessPointerInput() = 0;
    // The screen changed size: every gesture in progress ends as a release
    // outside the screen would (a dragged item goes home, a press clicks
    // nothing), and the rest of that finger's moves are ignored.
    virtual void EndGesturesForLayoutChange() {}
};

class TimePhase {
public:
    virtual ~TimePhase() = default;
    virtual void ResumeDueRoutines() = 0;
    virtual void RunDueCalls() = 0;
    virtual void AdvanceTweens() = 0;
    // The screen changed size: tweens in motion land at once (their
    // completion callbacks run); those still waiting for their delay wait on.
    virtual void FinishMovingTweens() {}
    virtual void ResumeEndOfFrameRoutines() = 0;
    // The screen is being left: everything owned by its objects stops.
    virtual void StopForScreenChange() = 0;
    // True when anything waits for a time or the end of a frame; the native
    // loop sleeps until input when nothing does.
    virtual bool HasPendingWork() const = 0;
    // The earliest time something is due, if any.
    virtual std::optional<double> NextDueTime() const = 0;
};

class DrawPhase {
public:
    virtual ~DrawPhase() = default;
    virtual void Draw(const Scene& scene) = 0;
};

// Owns the scene, the clock and the screen registry, and runs frames. One
// engine exists at a time; it makes itself current on construction.
//
// One frame, in this order:
//   pointer input -> updates -> routines whose wait is over -> delayed calls
//   that are due -> tweens (and their completion callbacks) -> deferred
//   destruction -> a requested screen change (its creation steps, then its
//   components' Start steps) -> draw -> routines waiting for the end of the
//   frame.
// A change of screen size or pixel ratio is applied at the start of the next
// frame, before pointer input (see ApplyLayoutChange).
class Engine {
public:
    static constexpr float DesignHeight = 1536;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return *current; }
    static Engine* CurrentOrNull() { return current; }

    Scene& GetScene() { return scene; }
    const Clock& GetClock() const { return clock; }
    Screens& GetScreens() { return screens; }

    // Headless: driven by a script on the virtual clock, so a run with the
    // same script and seed must repeat exactly. Work finished off the main
    // thread is then taken at a fixed frame instead of whenever it is ready,
    // and nothing is written into the user's own folders.
    void SetHeadless(bool value) { headless = value; }
    bool IsHeadless() const { return headless; }

    // The screen's size in device pixels. Changed while a screen is open
    // (a rotation, a window resize), the layout follows at the next frame.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // Device pixels per CSS pixel (1 for a 96 DPI display).
    void SetPixelRatio(float ratio);
    float PixelRatio() const { return pixelRatio; }
    LayoutClass GetLayoutClass() const { return LayoutClassFor(screenWidth, screenHeight, pixelRatio); }
    // Design units to pixels: the screen's short side / 1536, so a landscape
    // design is 1536 units high and an upright one 1536 units wide.
    float ScaleFactor() const;

    void SetPointerInput(PointerInputPhase* phase) { pointerInput = phase; }
    void SetTimePhase(TimePhase* phase) { timePhase = phase; }
    TimePhase* GetTimePhase() const { return timePhase; }
    void SetDrawPhase(DrawPhase* phase) { drawPhase = phase; }

    // Opens the screen at the end of this frame (after destruction, before drawing).
    void LoadScreen(int index) { requestedScreen = index; }
    // Opens the screen at once and runs its once-before-the-first-frame steps;
    // for start-up and tests, outside a frame.
    void LoadScreenNow(int index);
    int CurrentScreen() const { return currentScreen; }

    void Frame(double dt);

    // Called after a screen was opened and its creation steps ran.
    int AddScreenOpenedListener(std::function<void(int)> listener);
    void RemoveScreenOpenedListener(int id);

    // Listeners of the frame's end, after drawing (the native loop's
    // presentation, tests).
    bool IsInFrame() const { return inFrame; }

private:
    void OpenScreen(int index);
    // When the screen changed size since the last frame: ends the gestures
    // and the moving tweens, then tells the scene's layout receivers.
    void ApplyLayoutChange();

    static Engine* current;

    Clock clock;
    Screens screens;
    Scene scene;
    PointerInputPhase* pointerInput = nullptr;
    TimePhase* timePhase = nullptr;
    DrawPhase* drawPhase = nullptr;
    std::optional<int> requestedScreen;
    int currentScreen = -1;
    int screenWidth = 2048;
    int screenHeight = 1536;
    float pixelRatio = 1;
    bool layoutChangePending = false;
    bool inFrame = false;
    bool headless = false;
    std::vector<std::pair<int, std::function<void(int)>>> screenOpenedListeners;
    int nextListenerId = 1;
};

} // namespace ws
