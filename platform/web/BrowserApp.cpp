/*
 * Runs an app on a browser canvas: it builds the engine and its helpers, loads the content in
 * small steps, then drives one frame per call and feeds in the page's input. BeginStart comes
 * before StartStep, which is repeated until it stops answering More; Start does both in one go.
 * Input between frames is injected at once and sets needsFrame, except that moves wait in
 * pendingMoves until the next press, release or frame, which keeps them in order with those. Frame
 * also announces the focus, saves the model and returns the wait before the next frame.
 */
#include "platform/web/BrowserApp.h"

#include "platform/app/FrameWait.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Text.h"
#include "platform/web/CanvasRenderer.h"
#include "platform/web/PageBridge.h"
#include "platform/web/WebAudioOutput.h"

#include <algorithm>
#include <optional>

namespace ws {

BrowserApp::BrowserApp(AppConfig appConfig) : config(std::move(appConfig)) {
}

BrowserApp::~BrowserApp() {
    // The app's objects go first, while the engine, audio and renderer they
    // may use still exist.
    if (events)
        events->Reset();
    events.reset();
    // Unregistered while the engine that holds the listener still exists.
    if (engine && screenListener)
        engine->RemoveScreenOpenedListener(screenListener);
    scheduler.reset();
    engine.reset();
    // The app is handed null before the output it was given in StartStep is destroyed.
    if (config.useAudioOutput && audio)
        config.useAudioOutput(nullptr);
    audio.reset();
    // The current metrics belong to the renderer, so they are withdrawn before it goes.
    FontMetrics::SetCurrent(nullptr);
    renderer.reset();
}

bool BrowserApp::Start(std::string_view manifest, std::uint64_t seed, double scanSeconds, std::string& error,
                       std::string_view storedModel) {
    BeginStart(manifest, seed, scanSeconds, storedModel);
    Starting state = Starting::More;
    while (state == Starting::More)
        state = StartStep(error);
    return state == Starting::Started;
}

void BrowserApp::BeginStart(std::string_view manifest, std::uint64_t seed, double scanSeconds,
                            std::string_view storedModel) {
    Random::Seed(seed);
    engine = std::make_unique<Engine>();
    // Needs the engine made just above; without one it changes nothing.
    SyncScreenSize();
    renderer = std::make_unique<CanvasRenderer>();
    FontMetrics::SetCurrent(&renderer->Metrics());
    engine->SetDrawPhase(renderer.get());
    scheduler = std::make_unique<Scheduler>();
    scheduler->Install(*engine);
    events = std::make_unique<EventSystem>(*engine);
    events->Focus().SetScanHold(config.scanHold);
    events->Focus().SetScanInterval(scanSeconds);
    starting = std::make_unique<PendingStart>();
    // Copied, because the steps read both texts after this call has returned and the views may no
    // longer be valid.
    starting->manifest = std::string(manifest);
    starting->storedModel = std::string(storedModel);
    starting->clips.BeginParse("");
}

// Does one stage's share of the work per call. Once `starting` is gone the answer rests on the
// engine alone: Started when there is one, Refused when BeginStart was never called.
BrowserApp::Starting BrowserApp::StartStep(std::string& error) {
    if (!starting)
        return engine ? Starting::Started : Starting::Refused;
    PendingStart& pending = *starting;
    // A refused start stays refused, with its reason.
    const auto refuse = [&pending, &error](std::string why) {
        // `why` is a value of its own, so a repeated call can pass pending.refusal itself and
        // still assign it back here.
        pending.refusal = std::move(why);
        error = pending.refusal;
        return Starting::Refused;
    };
    if (!pending.refusal.empty())
        return refuse(pending.refusal);
    switch (pending.stage) {
    case StartStage::Check:
        if (config.startupCheck) {
            if (std::optional<std::string> refusal = config.startupCheck())
                return refuse(std::move(*refusal));
        }
        pending.stage = StartStage::Clips;
        return Starting::More;
    case StartStage::Clips:
        // The app's clip list is a thousand lines: a few hundred a step.
        if (!pending.clips.ParseRows(pending.manifest, ClipStore::ManifestPath, ClipLinesPerStep))
            pending.stage = StartStage::Packs;
        return Starting::More;
    case StartStage::Packs: {
        // One pack a step (and one step when there are none).
        const std::size_t next = pending.packsRead++;
        if (config.usePacks) {
            // The offset is clamped and the count drops to 0 past the end. With two packs the
            // steps pass pack 0, then pack 1; with none, the single step passes an empty part,
            // still marked as the first.
            const std::span<const ContentPack> part = std::span<const ContentPack>(packs).subspan(
                std::min(next, packs.size()), next < packs.size() ? 1 : 0);
            config.usePacks(part, next == 0, pending.clips);
        }
        if (pending.packsRead >= packs.size())
            pending.stage = StartStage::Screens;
        return Starting::More;
    }
    case StartStage::Screens:
        // The clips are moved out here, after the packs stage has worked with them, so no later
        // stage may read pending.clips.
        audio = std::make_unique<WebAudioOutput>(std::move(pending.clips));
        if (config.useAudioOutput)
            config.useAudioOutput(audio.get());
        if (config.registerScreens)
            config.registerScreens(engine->GetScreens());
        // Screen 0 is what RestoredScreen falls back to, so a start without it cannot go on.
        if (!engine->GetScreens().Has(0))
            return refuse("the app registers no screen 0");
        pending.stage = StartStage::FirstScreen;
        return Starting::More;
    case StartStage::FirstScreen:
        break;
    }
    screenListener = engine->AddScreenOpenedListener(
        [](int index) { page::Trace(("scene " + std::to_string(index)).c_str()); });
    // The stored model lives inside `starting`, so it must be read before the reset, which also
    // leaves `pending` dangling.
    engine->LoadScreenNow(RestoredScreen(pending.storedModel));
    starting.reset();
    needsFrame = true;
    return Starting::Started;
}

namespace {

// "HomeButton" as "Home button", "LevelButton12" as "Level button 12".
std::string NameInWords(const std::string& name) {
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const char before = i > 0 ? name[i - 1] : ' ';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        // A word starts at a capital after a small letter or at the first digit of a run. A
        // capital after a digit or another capital starts none, so "Level2Button" becomes "Level
        // 2Button".
        const bool wordEnds =
            (upper && before >= 'a' && before <= 'z') || (digit && !(before >= '0' && before <= '9'));
        if (i > 0 && wordEnds)
            words += ' ';
        words += i > 0 && upper && wordEnds ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return words;
}

} // namespace

std::string BrowserApp::FocusName(const Object& object) {
    // The text it shows: a tile's letters, a word, a jar's label.
    if (const Text* text = object.GetComponentInChildren<Text>(); text && !text->text.empty())
        return text->text;
    return NameInWords(object.GetName());
}

void BrowserApp::AnnounceFocus() {
    const Object* focused = events ? events->Focus().GetFocused() : nullptr;
    std::string name;
    if (focused)
        name = config.focusName ? config.focusName(*focused) : FocusName(*focused);
    // Names are compared, not objects: moving between two tiles that both show "A" announces
    // nothing, while losing the focus sends an empty name once.
    if (name == announcedFocus)
        return;
    announcedFocus = std::move(name);
    page::AnnounceFocus(announcedFocus.c_str());
}

int BrowserApp::RestoredScreen(std::string_view storedModel) {
    if (storedModel.empty() || !config.restoreModel)
        return 0;
    std::string why;
    const std::optional<int> screen = config.restoreModel(storedModel, why);
    if (!screen) {
        Log::Warning("the run kept in this tab is not resumed: " + why);
        return 0;
    }
    // What was read back is kept already, so the first frame hands nothing.
    savedModel = std::string(storedModel);
    // The model may name a screen that is not registered; screen 0 opens then.
    return engine->GetScreens().Has(*screen) ? *screen : 0;
}

void BrowserApp::SaveModel() {
    if (!Running() || !config.dumpModel)
        return;
    std::string model = config.dumpModel(engine->CurrentScreen());
    // An unchanged model is not handed to the page again.
    if (model == savedModel)
        return;
    page::StoreModel(model.c_str());
    savedModel = std::move(model);
}

double BrowserApp::Frame(double now) {
    if (!Running())
        return -1;
    // The first frame has no predecessor and counts as 0 seconds, as does a clock that steps
    // backwards.
    const double since = framesRun == 0 ? 0.0 : std::max(0.0, now - lastFrame);
    const double dt = FrameWait::FrameTime(since, idled, framesRun == 0);
    lastFrame = now;
    // Cleared before the work, so that a request made during this frame still counts in the wait
    // below.
    needsFrame = false;
    // Queued moves were converted with the engine's present size, so they go in before that size
    // may change.
    FlushMoves();
    SyncScreenSize();
    engine->Frame(dt);
    ++framesRun;
    AnnounceFocus();
    // Pictures that arrive later ask the page for a frame themselves.
    const double wait = FrameWait::SecondsUntilNextFrame(*engine, needsFrame || MovesWantFrame(), 0.0);
    idled = wait != 0;
    // Every change of the model happens in a frame; the last frame before a
    // pause hands what it left.
    if (idled || now - lastSave >= SaveSeconds) {
        lastSave = now;
        SaveModel();
    }
    return wait;
}

// Flips the y axis and scales to the engine's size: on a 400 by 300 canvas with an 800 by 600
// screen, (100, 75) becomes (200, 450). Points outside the canvas are clamped to its edge, and the
// minimum of 1 avoids a division by zero.
Vec2 BrowserApp::CanvasToScreen(float x, float y) const {
    const float canvasWidth = static_cast<float>(std::max(1, page::CanvasWidth()));
    const float canvasHeight = static_cast<float>(std::max(1, page::CanvasHeight()));
    const float width = engine ? static_cast<float>(engine->ScreenWidth()) : canvasWidth;
    const float height = engine ? static_cast<float>(engine->ScreenHeight()) : canvasHeight;
    return {std::clamp(x, 0.0f, canvasWidth) * width / canvasWidth,
            height - std::clamp(y, 0.0f, canvasHeight) * height / canvasHeight};
}

void BrowserApp::SyncScreenSize() {
    const int width = page::CanvasWidth();
    const int height = page::CanvasHeight();
    if (!engine)
        return;
    // A rotation or a zoom: the layout follows at the next frame.
    engine->SetPixelRatio(static_cast<float>(page::PixelRatio()));
    // A canvas without area leaves the last size in place.
    if (width > 0 && height > 0 && (width != engine->ScreenWidth() || height != engine->ScreenHeight()))
        engine->SetScreenSize(width, height);
}

bool BrowserApp::Pointer(PointerKind kind, int pointer, float x, float y) {
    if (!Running())
        return false;
    const Vec2 at = CanvasToScreen(x, y);
    switch (kind) {
    case PointerKind::Down:
        FlushMoves();
        downPointers[pointer] = at;
        events->InjectPress(pointer, at);
        needsFrame = true;
        return true;
    case PointerKind::Move:
        // A pointer that is not down can move only if it is the mouse; a move from any other is
        // dropped.
        if (auto down = downPointers.find(pointer); down != downPointers.end())
            down->second = at;
        else if (pointer != MousePointer)
            return false;
        QueueMove(pointer, at);
        return MovesWantFrame();
    case PointerKind::Up:
    case PointerKind::Cancel: {
        const auto down = downPointers.find(pointer);
        // A release without a recorded press is ignored, for instance after ReleaseAllPointers.
        if (down == downPointers.end())
            return false;
        // A cancelled gesture ends where it was last seen.
        const Vec2 end = kind == PointerKind::Up ? at : down->second;
        // `end` is a copy, so it outlives the entry erased here.
        downPointers.erase(down);
        FlushMoves();
        events->InjectRelease(pointer, end);
        needsFrame = true;
        return true;
    }
    }
    return false;
}

bool BrowserApp::KeyDown(std::string_view name) {
    const std::optional<Key> key = KeyFromName(name);
    if (!Running() || !key)
        return false;
    events->InjectKey(*key);
    needsFrame = true;
    return true;
}

// Ends each held press at its last seen position.
void BrowserApp::ReleaseAllPointers() {
    if (!Running())
        return;
    FlushMoves();
    for (const auto& [pointer, position] : downPointers)
        events->InjectRelease(pointer, position);
    downPointers.clear();
    needsFrame = true;
}

// May be called before the renderer exists; the frame is requested either way.
void BrowserApp::CanvasChanged() {
    if (renderer)
        renderer->InvalidateOutput();
    needsFrame = true;
}

// Keeps one entry per pointer: moves to (10, 10) and then (30, 10) before a flush inject only (30,
// 10).
void BrowserApp::QueueMove(int pointer, Vec2 at) {
    for (auto& [queued, position] : pendingMoves) {
        if (queued == pointer) {
            position = at;
            return;
        }
    }
    pendingMoves.emplace_back(pointer, at);
}

void BrowserApp::FlushMoves() {
    for (const auto& [pointer, position] : pendingMoves)
        events->InjectMove(pointer, position);
    pendingMoves.clear();
}

// A held pointer's move always asks for a frame, a hovering one only if it would reach a handler.
// Otherwise the move stays queued until something else flushes it.
bool BrowserApp::MovesWantFrame() const {
    for (const auto& [pointer, position] : pendingMoves) {
        if (downPointers.count(pointer) != 0 || events->MoveWouldReachHandlers(pointer, position))
            return true;
    }
    return false;
}

} // namespace ws
