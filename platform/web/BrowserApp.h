#pragma once

#include "platform/app/AppConfig.h"
#include "platform/audio/ClipStore.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ws {

class CanvasRenderer;
class Engine;
class EventSystem;
class Object;
class Scheduler;
class WebAudioOutput;

// The app in a browser tab: the engine with the canvas renderer, WebAudio
// output and pointer input, run one frame at a time by the page's
// requestAnimationFrame loop (web/shell/app.js). After each frame it says
// how long until the next one is wanted, with the native window's rule
// (FrameWait), so a still screen runs no frames at all.
//
// Times are the page's clock in seconds (performance.now() / 1000), fed to
// the engine's clock as the native window feeds real time.
class BrowserApp {
public:
    enum class PointerKind { Down = 0, Move = 1, Up = 2, Cancel = 3 };
    // The page's pointer ids are small numbers; the mouse is one pointer.
    static constexpr int MousePointer = -1;

    explicit BrowserApp(AppConfig config);
    ~BrowserApp();
    BrowserApp(const BrowserApp&) = delete;
    BrowserApp& operator=(const BrowserApp&) = delete;

    // Builds the app on a fresh engine (audio with the clips of `manifest`,
    // the text of speech/manifest.tsv; screens; screen 0), scanning every
    // `scanSeconds` when above 0 (one-switch play). A `storedModel` the tab
    // kept (see SaveModel) is read back first and opens its screen; a damaged
    // or foreign one is ignored with a warning. False with a message when the
    // app refuses to start.
    bool Start(std::string_view manifest, std::uint64_t seed, double scanSeconds, std::string& error,
               std::string_view storedModel = {});

    // The same start in steps, each short enough to be a task of the page's
    // own, which hands the browser back its thread in between (so a tab
    // that is starting still answers, and its first screen is not one long
    // task): BeginStart takes Start's arguments and makes the engine; every
    // StartStep then does the next part (the content check, the clip list,
    // the content packs, the screens, the first screen) and says whether
    // more remain. The app is the same as after Start once they are done.
    enum class Starting { More, Started, Refused };
    void BeginStart(std::string_view manifest, std::uint64_t seed, double scanSeconds,
                    std::string_view storedModel = {});
    Starting StartStep(std::string& error);
    // The page's content packs (AppConfig::usePacks), read by Start.
    void AddPack(ContentPack pack) { packs.push_back(std::move(pack)); }

    // Runs one frame at `now`; returns the seconds until the next frame is
    // wanted: 0 for the next animation frame, negative for none until input.
    double Frame(double now);

    // A pointer event at canvas pixels (y down); true when it asks for a
    // frame. Moves are coalesced until the next frame.
    bool Pointer(PointerKind kind, int pointer, float x, float y);
    // A key of keyboard and switch play by its name ("Tab", "Shift+Tab",
    // "Left", ... as KeyFromName reads them); true when it was one and asks
    // for a frame.
    bool KeyDown(std::string_view name);
    // Every pointer that is down is released where it was last seen (the
    // tab lost focus or was hidden), so no drag stays open.
    void ReleaseAllPointers();
    // The canvas changed size or was cleared: everything is drawn again.
    void CanvasChanged();
    // Hands the page the application model (the config's dumpModel) when it
    // changed since last handed, for the tab to keep. Frames call it by
    // themselves, at most every SaveSeconds while they run and at the last
    // frame before a pause; the page calls it as the tab is hidden.
    void SaveModel();

    static constexpr double SaveSeconds = 0.5;

    Engine* GetEngine() const { return engine.get(); }

    // What a screen reader says for the focused object, as keys or scanning
    // move the focus, where the app gives no focusName: the text it shows,
    // else its name in words.
    static std::string FocusName(const Object& object);

private:
    // Started and not refused: frames, input and the model's saving run.
    bool Running() const { return engine && !starting; }
    // Hands the page the focused object's name when the focus moved.
    void AnnounceFocus();
    // The screen to open first: the stored model's, read back, or 0.
    int RestoredScreen(std::string_view storedModel);
    Vec2 CanvasToScreen(float x, float y) const;
    void SyncScreenSize();
    void QueueMove(int pointer, Vec2 at);
    void FlushMoves();
    bool MovesWantFrame() const;

    static constexpr std::size_t ClipLinesPerStep = 250;
    // What a start in steps has still to do, and keeps until a step uses it.
    enum class StartStage { Check, Clips, Packs, Screens, FirstScreen };
    struct PendingStart {
        StartStage stage = StartStage::Check;
        std::string manifest;
        std::string storedModel;
        ClipStore clips;
        std::size_t packsRead = 0;
        std::string refusal;
    };

    AppConfig config;
    std::vector<ContentPack> packs;
    std::unique_ptr<PendingStart> starting;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<CanvasRenderer> renderer;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<WebAudioOutput> audio;
    int screenListener = 0;
    double lastFrame = 0;
    double lastSave = 0;
    std::string savedModel;
    std::string announcedFocus;
    bool idled = false;
    bool needsFrame = true;
    long framesRun = 0;
    std::map<int, Vec2> downPointers;
    std::vector<std::pair<int, Vec2>> pendingMoves;
};

} // namespace ws
