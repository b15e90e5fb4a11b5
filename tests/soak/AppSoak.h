#pragma once

#include "SoakRandom.h"

#include "platform/core/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ws {
class Engine;
class EventSystem;
class HeadlessDriver;
class Object;
class Scheduler;
} // namespace ws

namespace soak {

class SoakInvariants;

// What a soak run did.
struct SoakFigures {
    long pointerEvents = 0;
    long presses = 0;
    long moves = 0;
    long releases = 0;
    // Keys of keyboard and switch play.
    long keys = 0;
    // `load N` of a random screen, as the driver does it.
    long loads = 0;
    long frames = 0;
    double virtualSeconds = 0;
    // Screens opened, and pointer events on each, by index.
    std::map<int, long> screensOpened;
    std::map<int, long> eventsOnScreen;
    // Drags that began (an item's drag set up) and drops that a cell took up.
    long drags = 0;
    long drops = 0;
    // Checks that found the app at rest, so that its at-rest properties held.
    long checksAtRest = 0;
    // Levels that became complete (progress 2), by activity.
    long wordBuildingCompleted = 0;
    // Words built (by the child or by auto-fill) on the word-building screens.
    long wordsBuilt = 0;
    long closedSortsCompleted = 0;
    long openSortsCompleted = 0;
    // Error lines of the app's log, with how often each came.
    std::map<std::string, long> errorLines;
    // The clips the build makes, against which every clip played is checked.
    long clipsKnown = 0;

    std::string Summary() const;
};

// The whole app (every screen, their designs and controllers, the recording
// audio output, the virtual clock), driven in-process by random pointer
// events: taps, drags and releases aimed at shown buttons, tiles, cells and
// popovers or at random pixels, several fingers at once, random waits from
// none to long enough for every ending to finish, and `load N` of every
// screen. After every event the invariants of SoakInvariants are checked.
//
// Everything random comes from the seed, so a run repeats exactly; a failure
// reports the seed and the last events that led to it.
class AppSoak {
public:
    static constexpr std::size_t RememberedEvents = 200;

    explicit AppSoak(std::uint64_t seed, int width = 2048, int height = 1536);
    ~AppSoak();
    AppSoak(const AppSoak&) = delete;
    AppSoak& operator=(const AppSoak&) = delete;

    // Feeds `pointerEvents` pointer events. False at the first broken
    // invariant; Failure() then says which, after which event.
    bool Run(long pointerEvents);

    const SoakFigures& Figures() const { return figures; }
    const std::string& Failure() const { return failure; }

private:
    enum class Gesture { Tap, Drag, Scribble };
    struct Finger {
        int id = 0;
        bool down = false;
        Gesture gesture = Gesture::Tap;
        ws::Vec2 start{};
        ws::Vec2 end{};
        int movesDone = 0;
        int movesPlanned = 0;
    };
    struct Target {
        ws::Vec2 point{};
        std::string what;
        const ws::Object* object = nullptr;
        // The tile that the word being built needs next.
        bool correct = false;
    };

    void Step();
    void Press(Finger& finger);
    void Advance(Finger& finger);
    void Hover();
    void PressKey();
    void LoadRandomScreen();
    // Runs a random number of frames and returns it.
    int Wait(bool afterMove);
    bool CheckInvariants();
    void CountCompletions();

    void CollectShown();
    Target ChoosePress();
    Target ChooseDrop(const Target& pressed);
    std::optional<Target> NextCorrectTile();
    std::optional<Target> LastLevelButton();
    std::optional<Target> FittingDestination(const Target& pressed);
    Target Aim(const ws::Object& object, const char* kind);
    Target RandomPixel();
    Target RandomOf(const std::vector<ws::Object*>& objects, const char* kind);

    // The record of the last events: Note starts an event's line, Append adds
    // what followed it (the wait, a screen opened, an error logged).
    void Note(const std::string& line);
    void Append(const std::string& text);
    std::string RecentEvents() const;
    std::string Describe(const char* action, const Finger& finger, ws::Vec2 at,
                         const std::string& what) const;

    std::uint64_t seed;
    SoakRandom random;
    std::unique_ptr<ws::HeadlessDriver> driver;
    ws::Engine* engine = nullptr;
    ws::EventSystem* events = nullptr;
    std::unique_ptr<SoakInvariants> invariants;
    int dragSubscription = 0;
    int screenListener = 0;

    Finger fingers[4];
    std::vector<ws::Object*> shownTiles, shownButtons, shownCells, shownAll;

    SoakFigures figures;
    std::vector<int> lastProgress;
    std::vector<int> lastWordIndex;
    std::vector<std::string> recent;
    std::size_t recentNext = 0;
    std::string failure;
    // Every clip the build makes (empty where the list is not at hand), and
    // the first other one the app asked for.
    std::set<std::string, std::less<>> knownClips;
    std::string unknownClip;
};

} // namespace soak
