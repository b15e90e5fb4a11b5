#include "platform/core/Engine.h"

#include "platform/core/Log.h"

namespace ws {

Engine* Engine::current = nullptr;

Engine::Engine() {
    if (current)
        Log::Error("a second engine replaces the current one");
    current = this;
}

Engine::~Engine() {
    // The scene is cleared while this engine is still current, so the last
    // OnDestroy steps can still reach it.
    scene.Clear();
    if (current == this)
        current = nullptr;
}

void Engine::SetScreenSize(int width, int height) {
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    if (w == screenWidth && h == screenHeight)
        return;
    screenWidth = w;
    screenHeight = h;
    // A screen being built reads the new size itself.
    layoutChangePending = currentScreen >= 0;
}

void Engine::LoadScreenNow(int index) {
    requestedScreen.reset();
    OpenScreen(index);
    // As a screen opened in a frame: its once-before-the-first-frame steps
    // run before its first frame takes pointer input, and what they destroy
    // is gone by then.
    scene.RunStarts();
    scene.FlushDestruction();
}

void Engine::OpenScreen(int index) {
    const Screens::Builder* builder = screens.Find(index);
    if (!builder) {
        Log::Error("no screen is registered with index " + std::to_string(index));
        return;
    }
    if (timePhase)
        timePhase->StopForScreenChange();
    scene.ClearForScreenChange();
    currentScreen = index;
    layoutChangePending = false;
    scene.BeginBuild();
    (*builder)(scene);
    scene.EndBuild();
    const auto listeners = screenOpenedListeners;
    for (const auto& [id, listener] : listeners)
        listener(index);
}

void Engine::Frame(double dt) {
    inFrame = true;
    clock.Advance(dt);
    ApplyLayoutChange();
    if (pointerInput)
        pointerInput->ProcessPointerInput();
    scene.RunUpdates();
    if (timePhase) {
        timePhase->ResumeDueRoutines();
        timePhase->RunDueCalls();
        timePhase->AdvanceTweens();
    }
    scene.FlushDestruction();
    if (requestedScreen) {
        const int index = *requestedScreen;
        requestedScreen.reset();
        OpenScreen(index);
        // The new screen takes its once-before-the-first-frame steps before
        // it is drawn; what those steps destroy is gone before the draw too.
        scene.RunStarts();
        scene.FlushDestruction();
    }
    if (drawPhase)
        drawPhase->Draw(scene);
    if (timePhase)
        timePhase->ResumeEndOfFrameRoutines();
    inFrame = false;
}

int Engine::AddScreenOpenedListener(std::function<void(int)> listener) {
    const int id = nextListenerId++;
    screenOpenedListeners.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveScreenOpenedListener(int id) {
    std::erase_if(screenOpenedListeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace ws
