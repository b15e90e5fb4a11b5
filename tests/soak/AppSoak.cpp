/*
 * Plays the app headless with seeded random input and checks its invariants as it goes. The
 * constructor starts the driver and hooks in listeners; Run then alternates Step, which queues
 * input or loads a screen, with Wait, which runs frames, and calls CheckInvariants whenever frames
 * ran. Press plans a whole gesture from the objects CollectShown finds, and Advance plays it out
 * one event at a time from the four Finger records. The choices here all draw on one generator, so
 * adding or reordering a draw changes the rest of the run for a given seed. Note and Append keep
 * the latest events for the failure text.
 */
#include "AppSoak.h"

#include "SoakInvariants.h"

#include "Screens/AppSetup.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Grabble/Scripts/GrabbleEventReceiver.h"
#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Jars.h"
#include "Scripts/JarFitRule.h"
#include "Scripts/LXC_City12.h"
#include "Scripts/LXC_Data.h"
#include "tools/ClipNames.h"
#ifdef WS_SOAK_CUE_FILE
#include "tools/SpeechClipList.h"
#endif

#include "platform/app/HeadlessDriver.h"
#include "platform/app/SceneQuery.h"
#include "platform/audio/ClipStore.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Text.h"

#include <cstdio>
#include <functional>
#include <set>

namespace soak {
namespace {

// LoadRandomScreen draws from 0 to ScreenCount - 1, so a screen numbered 8 or above would not be
// loaded directly.
constexpr int ScreenCount = 8;
constexpr double FrameSeconds = ws::HeadlessDriver::FrameTime;

// Clip lengths from 0.5 s up, fixed by each clip's name, so that the game's
// waits vary from word to word and yet repeat on every machine.
double LengthFor(const std::string& name, double shortest, double spread) {
    // The hash modulo 1000 gives a fraction from 0 to 0.999. With shortest 0.5 and spread 1.0, a
    // remainder of 250 gives 0.75 s.
    const std::size_t hash = std::hash<std::string>{}(name);
    return shortest + spread * static_cast<double>(hash % 1000) / 1000.0;
}

// Every clip the build makes, where the clip list is at hand (natively);
// empty otherwise.
std::set<std::string, std::less<>> AllClips() {
    // std::less<> lets the log callback look up a string_view without building a string. The set
    // also stays empty when the cue file fails to load, which switches the clip name check off.
    std::set<std::string, std::less<>> names;
#ifdef WS_SOAK_CUE_FILE
    CueFile cues;
    std::string error;
    if (cues.Load(WS_SOAK_CUE_FILE, error))
        for (const SpeechClip& clip : AllSpeechClips(cues))
            names.insert(clip.name);
#endif
    return names;
}

std::map<std::string, double, std::less<>> ClipLengths(const std::set<std::string, std::less<>>& known) {
    // The flat default goes in first and the particular lengths overwrite it; the other way round,
    // every known clip would end up at 1.5 s. Without a clip list the map still holds the words,
    // their hints and the one general cue.
    std::map<std::string, double, std::less<>> lengths;
    for (const std::string& name : known)
        lengths[name] = 1.5;
    // WeekNumbers and LXC_Words run in parallel: the same row gives the week and its words.
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        const int week = LXC_Data::WeekNumbers[row];
        for (const auto& [word, tiles] : LXC_Data::LXC_Words[row]) {
            const std::string wordClip = ClipNames::LxcClip(week, ClipNames::LxcKind::Word, word);
            lengths[wordClip] = LengthFor(wordClip, 0.5, 1.0);
            lengths[ClipNames::LxcClip(week, ClipNames::LxcKind::FirstHint, word)] = 1.2;
            const std::string secondHint = ClipNames::LxcClip(week, ClipNames::LxcKind::SecondHint, word);
            lengths[secondHint] = LengthFor(secondHint, 1.5, 2.0);
        }
    }
    lengths[ClipNames::GeneralCue("LXC_Propeller_63")] = 2.5;
    return lengths;
}

// Counts the drops that a cell takes up: the first request of each drop
// names the dragged item. It sits on every root of every screen and never
// answers a request.
class DropCounter final : public ws::Component, public GrabbleEventReceiver {
public:
    void OnGrabbleEvent(DragAndDropCell::DropEventDescriptor& desc) override {
        if (desc.triggerType == DragAndDropCell::TriggerType::DropRequest && desc.item &&
            desc.item == DragAndDropItem::draggedItem)
            ++*drops;
    }
    // Points at the drops figure of the running AppSoak. It has to be set before the first event
    // arrives, so countDrops fills it in as it adds the component.
    long* drops = nullptr;
};

// Returns a reference, so "no object" and "no text" share one static empty string that outlives
// the call. Inactive texts count too, so a hidden label is still found.
const std::string& LabelOf(const ws::Object* object) {
    static const std::string none;
    const ws::Text* label =
        object ? object->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes) : nullptr;
    return label ? label->text : none;
}

// An object Tile labelled sh reads as Tile "sh"; without a label only the object's name is left.
std::string Name(const ws::Object& object) {
    const std::string& label = LabelOf(&object);
    return label.empty() ? object.GetName() : object.GetName() + " \"" + label + "\"";
}

std::vector<int> WordIndices() {
    std::vector<int> indices;
    if (ApplicationModel::LXC_Levels)
        for (const LXC_Level& level : *ApplicationModel::LXC_Levels)
            indices.push_back(level.CurrentWordIndex());
    return indices;
}

// Word-building levels come first, then the sorts. CountCompletions tells the kinds apart by
// index, so this order must not change on one side only.
std::vector<int> AllProgress() {
    std::vector<int> progress;
    if (ApplicationModel::LXC_Levels)
        for (const LXC_Level& level : *ApplicationModel::LXC_Levels)
            progress.push_back(level.progress);
    if (ApplicationModel::BNF_Levels)
        for (const BNF_Level& level : *ApplicationModel::BNF_Levels)
            progress.push_back(level.progress);
    return progress;
}

} // namespace

std::string SoakFigures::Summary() const {
    // snprintf cuts the line off at the buffer's size, so a longer text here needs a larger buffer
    // to show whole.
    char line[512];
    std::snprintf(
        line, sizeof line,
        "%ld pointer events (%ld presses, %ld moves, %ld releases), %ld keys, %ld loads, %ld frames, %.0f s "
        "of "
        "virtual time; %ld drags, %ld drops; %ld checks at rest; levels completed: %ld word building, "
        "%ld closed sort, %ld open sort; %ld words built",
        pointerEvents, presses, moves, releases, keys, loads, frames, virtualSeconds, drags, drops,
        checksAtRest, wordBuildingCompleted, closedSortsCompleted, openSortsCompleted, wordsBuilt);
    std::string summary = line;
    summary +=
        "\n" + (clipsKnown > 0 ? std::to_string(clipsKnown) + " clips known, every one played among them"
                               : std::string("no clip list at hand: clip names unchecked"));
    summary += "\nscreens opened:";
    for (const auto& [screen, count] : screensOpened)
        summary += " " + std::to_string(screen) + ":" + std::to_string(count);
    summary += "\npointer events by screen:";
    for (const auto& [screen, count] : eventsOnScreen)
        summary += " " + std::to_string(screen) + ":" + std::to_string(count);
    for (const auto& [text, count] : errorLines)
        summary += "\nlog " + text + " (" + std::to_string(count) + "x)";
    return summary;
}

AppSoak::AppSoak(std::uint64_t runSeed, int width, int height) : seed(runSeed), random(runSeed) {
    // The levels and current choices are statics of ApplicationModel that outlive an AppSoak, so
    // the reset comes before the app starts and again in the destructor, to keep one run from
    // colouring the next.
    ApplicationModel::ResetForTests();
    ws::AppOptions options;
    options.headless = true;
    options.seed = runSeed;
    options.width = width;
    options.height = height;
    ws::AppConfig config = WordStudyConfig();
    knownClips = AllClips();
    figures.clipsKnown = static_cast<long>(knownClips.size());
    // Reads knownClips when the app calls it, so the set has to be filled before Start. This
    // callback and the log callback below hold this, which ties them to the object's address.
    config.loadClips = [this] {
        return ws::ClipStore::FromLengths(ClipLengths(knownClips));
    };
    driver = std::make_unique<ws::HeadlessDriver>(config, options, [this](std::string_view line) {
        // "12.345 kind payload": errors are counted, screen changes remembered.
        const std::size_t space = line.find(' ');
        const std::string_view event = space == std::string_view::npos ? line : line.substr(space + 1);
        // substr(4) drops "log ", so "log error: no sound" is counted under "error: no sound".
        // Summary puts the "log " back.
        if (event.rfind("log error: ", 0) == 0)
            ++figures.errorLines[std::string(event.substr(4))];
        // Only the first unknown name is kept. It does not stop the run here, in the middle of a
        // frame; the next CheckInvariants turns it into the failure.
        for (std::string_view kind : {std::string_view("play "), std::string_view("oneshot ")})
            if (event.rfind(kind, 0) == 0 && !knownClips.empty() && unknownClip.empty() &&
                !knownClips.contains(event.substr(kind.size())))
                unknownClip = std::string(event.substr(kind.size()));
        // These go on the end of the input line noted last, so the failure text shows which input
        // led to which screen change or error.
        if (event.rfind("scene ", 0) == 0 || event.rfind("log error: ", 0) == 0)
            Append(" -> " + std::string(event));
    });
    // Note writes by index modulo RememberedEvents, so all the slots must exist before the first
    // event is noted.
    recent.resize(RememberedEvents);
    // Slots 0 to 2 are touches whose id equals their index, and slot 3 is the mouse. Step and
    // Hover rely on that fixed place.
    for (int i = 0; i < 3; ++i)
        fingers[i].id = i;
    fingers[3].id = ws::EventSystem::MousePointerId;

    engine = &driver->GetEngine();
    // Skips roots that already have a counter, so calling it again on the same scene does not
    // count a drop twice.
    const auto countDrops = [this] {
        ws::Scene& scene = engine->GetScene();
        for (std::size_t i = 0; i < scene.GetRootCount(); ++i)
            if (ws::Object* root = scene.GetRoot(i); !root->GetComponent<DropCounter>())
                root->AddComponent<DropCounter>()->drops = &figures.drops;
    };
    screenListener = engine->AddScreenOpenedListener([this, countDrops](int index) {
        ++figures.screensOpened[index];
        countDrops();
    });
    // The event is static and outlives this object, so the destructor has to take the handler off
    // again.
    dragSubscription =
        DragAndDropItem::OnItemDragStartEvent.Subscribe([this](DragAndDropItem&) { ++figures.drags; });
    // Leaving early means events and invariants are not set up. Run tests failure first and so
    // never reaches them.
    if (!driver->Start()) {
        failure = "the app did not start";
        return;
    }
    ++figures.screensOpened[engine->CurrentScreen()];
    countDrops();
    events = ws::EventSystem::Current();
    invariants = std::make_unique<SoakInvariants>(*engine, *ws::Scheduler::Current(), *events);
    // The starting point for CountCompletions: progress already there when the app starts is not
    // counted as made by the run.
    lastProgress = AllProgress();
    lastWordIndex = WordIndices();
}

AppSoak::~AppSoak() {
    DragAndDropItem::OnItemDragStartEvent.Unsubscribe(dragSubscription);
    if (engine)
        engine->RemoveScreenOpenedListener(screenListener);
    // The invariants were built on references to the engine, scheduler and event system, so they
    // go before the driver that supplied the engine.
    invariants.reset();
    driver.reset();
    ApplicationModel::ResetForTests();
}

// The goal is relative, so a second call carries on from the first with fingers, figures and
// generator as they stand. After a failure each further call returns false at once.
bool AppSoak::Run(long pointerEvents) {
    if (!failure.empty())
        return false;
    const long goal = figures.pointerEvents + pointerEvents;
    while (figures.pointerEvents < goal) {
        const long before = figures.pointerEvents;
        // Read before Step, because a load in that step may change the screen; the events belong
        // to the screen they were aimed at.
        const int screen = engine->CurrentScreen();
        // Step does not say what it did, so a grown move count is the sign of a drag move or
        // hover, which gets Wait's shorter pauses.
        const long movesBefore = figures.moves;
        Step();
        figures.eventsOnScreen[screen] += figures.pointerEvents - before;
        // An event only waits in the queue until a frame runs: with no frame
        // since the last check the app is as that check found it.
        if (Wait(figures.moves > movesBefore) > 0 && !CheckInvariants())
            return false;
    }
    // Every finger lifted, and time for everything to end: the app at rest.
    for (Finger& finger : fingers)
        if (finger.down) {
            // Skips the moves still planned, so the Advance below goes straight to the release. A
            // drag at move 3 of 10 is let go at its planned end.
            finger.movesDone = finger.movesPlanned;
            Advance(finger);
        }
    // 1800 frames, as many as the longest pause Wait can draw, so that the final check sees the
    // app settled.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        engine->Frame(FrameSeconds);
        ++figures.frames;
    }
    // The clock is copied here for a run that ends well; CheckInvariants does it for one that
    // fails, since Run then returns early.
    figures.virtualSeconds = engine->GetClock().Now();
    return CheckInvariants();
}

// Does one thing per call: 4 times in 1000 a screen load, otherwise one more event of a held
// gesture, a key, a hover or a new press. Keys and loads are not pointer events, so such a step
// brings Run no nearer its goal.
void AppSoak::Step() {
    if (random.Below(1000) < 4) {
        LoadRandomScreen();
        return;
    }
    std::vector<Finger*> down;
    std::vector<Finger*> up;
    for (Finger& finger : fingers)
        (finger.down ? down : up).push_back(&finger);
    // Mostly one gesture after another; now and then a second finger (or
    // the mouse) comes down during one.
    if (!down.empty() && (up.empty() || random.Percent(97))) {
        // With several fingers down, one is drawn at random, so their moves and releases
        // interleave.
        Advance(*down[static_cast<std::size_t>(random.Below(static_cast<int>(down.size())))]);
        return;
    }
    if (random.Percent(2)) {
        PressKey();
        return;
    }
    // A hover is for a mouse that is up; sent while it is pressed, the move would become part of
    // the gesture Advance is playing.
    const bool mouseUp = !fingers[3].down;
    if (mouseUp && random.Percent(3)) {
        Hover();
        return;
    }
    // Mostly one finger; now and then the mouse, or a second and third
    // finger while one is down.
    Finger* finger = nullptr;
    // If fingers are down, up still has at least one entry here: with all four held, Step has
    // already returned through Advance, so the draw never runs on an empty list.
    if (down.empty())
        finger = random.Percent(96) ? &fingers[0] : &fingers[3];
    else
        finger = up[static_cast<std::size_t>(random.Below(static_cast<int>(up.size())))];
    Press(*finger);
}

// Fixes the start, end and number of moves now and sends only the press. The Finger keeps points
// rather than objects, so a gesture goes on even if its tile or screen disappears meanwhile.
void AppSoak::Press(Finger& finger) {
    // The lists hold plain pointers into the scene, and frames since the last press may have
    // destroyed objects, so they are gathered afresh before anything is chosen.
    CollectShown();
    const Target pressed = ChoosePress();
    // Looks up through the parents, so a press on a part inside a tile also counts as on the tile.
    const bool onTile = pressed.object && pressed.object->GetComponentInParent<DragAndDropItem>();
    // One roll decides against a limit set by the target. A roll of 80 drags the correct tile
    // (below 90) but taps another tile (not below 75) or a button (not below 45); 90 and up is a
    // scribble for all of them.
    const int roll = random.Below(100);
    finger.gesture = roll < (pressed.correct ? 90
                             : onTile        ? 75
                                             : 45)
                         ? Gesture::Drag
                     : roll < 90 ? Gesture::Tap
                                 : Gesture::Scribble;
    finger.start = pressed.point;
    finger.movesDone = 0;
    std::string plan;
    switch (finger.gesture) {
    case Gesture::Tap:
        finger.end = pressed.point;
        finger.movesPlanned = random.Percent(20) ? 1 : 0;
        plan = "tap";
        break;
    case Gesture::Drag: {
        // A child who knows the next tile mostly takes it where it belongs.
        std::optional<Target> fitting;
        if (pressed.correct && random.Percent(85))
            fitting = FittingDestination(pressed);
        // Reached without a fitting place also when none was found. ChooseDrop may then still try
        // for one by its own odds.
        const Target drop = fitting ? *fitting : ChooseDrop(pressed);
        finger.end = drop.point;
        // At least one move, because Advance reaches the end point by moves before it releases.
        finger.movesPlanned = random.Between(1, 10);
        plan = "drag to " + drop.what;
        break;
    }
    case Gesture::Scribble:
        finger.end = RandomPixel().point;
        finger.movesPlanned = random.Between(1, 20);
        plan = "scribble";
        break;
    }
    finger.down = true;
    events->InjectPress(finger.id, pressed.point);
    // Counted before Note, since Describe prints this figure as the event's own number.
    ++figures.pointerEvents;
    ++figures.presses;
    Note(Describe("press", finger, pressed.point, pressed.what + ", " + plan));
}

// Sends one event per call. A plan of n moves therefore takes n + 1 calls, the last one being the
// release; a tap with no moves is released at the first call.
void AppSoak::Advance(Finger& finger) {
    if (finger.movesDone < finger.movesPlanned) {
        ++finger.movesDone;
        ws::Vec2 at;
        switch (finger.gesture) {
        case Gesture::Tap:
            // A finger that trembles, short of the drag threshold.
            at = finger.start + ws::Vec2{random.Unit() * 4 - 2, random.Unit() * 4 - 2};
            break;
        case Gesture::Drag: {
            // movesPlanned cannot be 0 here, as movesDone was below it. With 4 moves t runs 0.25,
            // 0.5, 0.75, 1, so the last move lies on the end point before the release.
            const float t = static_cast<float>(finger.movesDone) / static_cast<float>(finger.movesPlanned);
            at = ws::Lerp(finger.start, finger.end, ws::Vec2{t, t});
            break;
        }
        case Gesture::Scribble:
            at = RandomPixel().point;
            break;
        }
        events->InjectMove(finger.id, at);
        ++figures.pointerEvents;
        ++figures.moves;
        Note(Describe("move", finger, at, ""));
        return;
    }
    // The release goes to the planned end: for a tap the pressed point even after a tremble, for a
    // scribble a pixel picked at the press, not the one last moved to.
    finger.down = false;
    events->InjectRelease(finger.id, finger.end);
    ++figures.pointerEvents;
    ++figures.releases;
    Note(Describe("release", finger, finger.end, ""));
}

void AppSoak::Hover() {
    const Target target = RandomPixel();
    events->InjectMove(ws::EventSystem::MousePointerId, target.point);
    ++figures.pointerEvents;
    ++figures.moves;
    Note(Describe("hover", fingers[3], target.point, ""));
}

void AppSoak::PressKey() {
    static constexpr ws::Key keys[] = {ws::Key::Tab,   ws::Key::ShiftTab, ws::Key::Left,
                                       ws::Key::Right, ws::Key::Up,       ws::Key::Down,
                                       ws::Key::Enter, ws::Key::Space,    ws::Key::Escape};
    const ws::Key key = keys[random.Below(static_cast<int>(std::size(keys)))];
    events->InjectKey(key);
    ++figures.keys;
    char line[96];
    std::snprintf(line, sizeof line, "#%ld t=%.3f screen %d: key %s", figures.pointerEvents,
                  engine->GetClock().Now(), engine->CurrentScreen(), ws::KeyName(key));
    Note(line);
}

void AppSoak::LoadRandomScreen() {
    const int screen = random.Below(ScreenCount);
    // Fingers that are down stay down. Their gestures go on over the new screen at the old points,
    // which tests a load in the middle of a drag.
    engine->LoadScreen(screen);
    ++figures.loads;
    char line[96];
    std::snprintf(line, sizeof line, "#%ld t=%.3f screen %d: load %d", figures.pointerEvents,
                  engine->GetClock().Now(), engine->CurrentScreen(), screen);
    Note(line);
}

// Returns the number of frames so that Run can leave out the check after 0. A roll of 9700 means 2
// to 6 frames after a move, but 41 to 240 after anything else.
int AppSoak::Wait(bool afterMove) {
    // A moving finger moves on at once or in the next frames, and now and
    // then rests. Between presses and releases the waits are longer: mostly
    // none or a few frames, so that gestures pile up and overlap, and now
    // and then long enough for any flight, hint or ending to finish.
    const int roll = random.Below(10000);
    int frames = 0;
    if (afterMove)
        frames = roll < 4000   ? 0
                 : roll < 8500 ? 1
                 : roll < 9800 ? random.Between(2, 6)
                 : roll < 9980 ? random.Between(7, 40)
                               : random.Between(41, 240);
    else
        frames = roll < 3000   ? 0
                 : roll < 5000 ? 1
                 : roll < 7600 ? random.Between(2, 6)
                 : roll < 9680 ? random.Between(7, 40)
                 : roll < 9980 ? random.Between(41, 240)
                               : random.Between(1500, 1800);
    for (int frame = 0; frame < frames; ++frame)
        engine->Frame(FrameSeconds);
    figures.frames += frames;
    if (frames > 0)
        Append(", then " + std::to_string(frames) + " frames");
    return frames;
}

bool AppSoak::CheckInvariants() {
    // Comes before the check, so that the figures take in the frames just run even if this check
    // fails.
    CountCompletions();
    std::string broken = invariants->Check();
    // A broken invariant takes precedence; the unknown clip is reported only when nothing else is
    // wrong.
    if (broken.empty() && !unknownClip.empty())
        broken = "the app asks for the clip \"" + unknownClip + "\", which the build does not make";
    // Asked after Check, as it refers to the state that call has just looked at.
    if (invariants->WasAtRest())
        ++figures.checksAtRest;
    if (broken.empty())
        return true;
    figures.virtualSeconds = engine->GetClock().Now();
    failure = "seed " + std::to_string(seed) + ", after pointer event " +
              std::to_string(figures.pointerEvents) + " (t=" + std::to_string(engine->GetClock().Now()) +
              " s, screen " + std::to_string(engine->CurrentScreen()) + "): " + broken + "\n" +
              invariants->DescribeState() + "\nthe last events:\n" + RecentEvents();
    return false;
}

void AppSoak::CountCompletions() {
    // Compares with the snapshot from the last check, so only changes between checks are seen. The
    // loops stop at the shorter list, which covers levels that were not there before.
    const std::vector<int> progress = AllProgress();
    const std::size_t wordBuilding = ApplicationModel::LXC_Levels ? ApplicationModel::LXC_Levels->size() : 0;
    for (std::size_t i = 0; i < progress.size() && i < lastProgress.size(); ++i) {
        // Only the step to 2 counts: 1 to 2 adds one, 2 to 2 nothing. A level that falls back and
        // reaches 2 again is counted again.
        if (progress[i] != 2 || lastProgress[i] == 2)
            continue;
        // Undoes the order of AllProgress: with 10 word-building levels, index 12 is
        // BNF_Levels[2]. An index this high exists only if BNF_Levels is set, so the dereference
        // below needs no test.
        if (i < wordBuilding)
            ++figures.wordBuildingCompleted;
        else if ((*ApplicationModel::BNF_Levels)[i - wordBuilding].CS_words)
            ++figures.closedSortsCompleted;
        else
            ++figures.openSortsCompleted;
    }
    lastProgress = progress;
    const std::vector<int> indices = WordIndices();
    // Only a step of exactly one is a built word, so an index set back to the start adds nothing.
    for (std::size_t i = 0; i < indices.size() && i < lastWordIndex.size(); ++i)
        if (indices[i] == lastWordIndex[i] + 1)
            ++figures.wordsBuilt;
    lastWordIndex = indices;
}

void AppSoak::CollectShown() {
    shownTiles.clear();
    shownButtons.clear();
    shownCells.clear();
    shownAll.clear();
    const ws::SceneQuery query(engine->GetScene());
    // An object can land in several lists, as the kinds are tested separately. A disabled button
    // is left to shownAll, so it still gets pressed now and then.
    for (ws::Object* object : query.Objects()) {
        shownAll.push_back(object);
        if (object->GetComponent<DragAndDropItem>())
            shownTiles.push_back(object);
        if (const ws::Button* button = object->GetComponent<ws::Button>(); button && button->IsEnabled())
            shownButtons.push_back(object);
        if (object->GetComponent<DragAndDropCell>())
            shownCells.push_back(object);
    }
}

AppSoak::Target AppSoak::Aim(const ws::Object& object, const char* kind) {
    const ws::Rect rect = object.Transform().GetScreenRect();
    // Mostly the middle, as the driver aims; sometimes anywhere on the object.
    ws::Vec2 point = rect.Center();
    // Offsets are fractions of the rectangle: at x 100 and width 40, a draw of 0.25 gives x 110.
    if (random.Percent(30))
        point = {rect.x + random.Unit() * rect.w, rect.y + random.Unit() * rect.h};
    return {point, std::string(kind) + " " + Name(object), &object};
}

AppSoak::Target AppSoak::RandomPixel() {
    const ws::Vec2 point{random.Unit() * static_cast<float>(engine->ScreenWidth()),
                         random.Unit() * static_cast<float>(engine->ScreenHeight())};
    // Carries no object, so code that uses a Target must be ready for a null one.
    return {point, "a pixel", nullptr};
}

AppSoak::Target AppSoak::RandomOf(const std::vector<ws::Object*>& objects, const char* kind) {
    // An empty list gives a pixel instead, so callers always have a point to aim at.
    if (objects.empty())
        return RandomPixel();
    return Aim(*objects[static_cast<std::size_t>(random.Below(static_cast<int>(objects.size())))], kind);
}

// Out of 100 presses about 45 go to tiles, 25 to buttons, 20 to shown objects of whatever kind and
// 10 to bare pixels. Where the likelier choice finds nothing, a random one of the same kind stands
// in.
AppSoak::Target AppSoak::ChoosePress() {
    const int roll = random.Below(100);
    if (roll < 45) {
        if (random.Percent(30))
            if (std::optional<Target> correct = NextCorrectTile())
                return *correct;
        return RandomOf(shownTiles, "tile");
    }
    if (roll < 70) {
        // A child mostly goes back to the level it played last.
        if (random.Percent(60))
            if (std::optional<Target> last = LastLevelButton())
                return *last;
        // The second draw may pick home again. With five buttons, one of them home, home comes up
        // in 0.2 x (0.1 + 0.9 x 0.2), or about 5.6 percent of draws instead of 20.
        Target button = RandomOf(shownButtons, "button");
        // The way home is one button among several: taken less often, so
        // that a game lasts long enough to be finished now and then.
        if (button.object && button.object->GetName() == "HomeButton" && random.Percent(90))
            button = RandomOf(shownButtons, "button");
        return button;
    }
    if (roll < 90)
        return RandomOf(shownAll, "object");
    return RandomPixel();
}

AppSoak::Target AppSoak::ChooseDrop(const Target& pressed) {
    const int roll = random.Below(100);
    if (roll < 45)
        return RandomOf(shownCells, "cell");
    // If nothing fits, a roll of 45 to 64 falls through to the next test, which it passes too, and
    // the drop goes to some shown object.
    if (roll < 65)
        if (std::optional<Target> fitting = FittingDestination(pressed))
            return *fitting;
    if (roll < 80)
        return RandomOf(shownAll, "object");
    if (roll < 90)
        return {pressed.point, "where it started", pressed.object};
    return RandomPixel();
}

// The tile a child who plays along takes next: on a word-building screen
// the one the current word needs, on the cork board a word still at home.
std::optional<AppSoak::Target> AppSoak::NextCorrectTile() {
    std::vector<ws::Object*> atHome;
    // shownTiles holds only objects with a DragAndDropItem, so the component can be used without a
    // test.
    for (ws::Object* tile : shownTiles)
        if (const DragAndDropCell* cell = tile->GetComponent<DragAndDropItem>()->GetCell();
            cell && cell->cellLocation == DragAndDropCell::CellLocation::Source)
            atHome.push_back(tile);
    if (!atHome.empty()) {
        Target word = RandomOf(atHome, "word at home");
        word.correct = true;
        return word;
    }
    ws::Object* controller = engine->GetScene().Find("LXC_City12Controller");
    const LXC_City12* city = controller ? controller->GetComponent<LXC_City12>() : nullptr;
    const LXC_Level* level = city ? city->GetLevel() : nullptr;
    if (!level)
        return std::nullopt;
    const std::vector<std::string>& tiles = level->GetTilesForCurrentWord();
    // The number of cells already dropped is the index of the next tile. For the tiles sh, i, p
    // with one dropped, the next is tiles[1], i; with three dropped the word is full and there is
    // nothing to take.
    const std::size_t placed = city->GetDroppedCells().size();
    if (placed >= tiles.size())
        return std::nullopt;
    for (ws::Object* tile : shownTiles)
        if (LabelOf(tile) == tiles[placed] && tile->GetName() == "Tile") {
            Target correct = Aim(*tile, "correct tile");
            correct.correct = true;
            return correct;
        }
    return std::nullopt;
}

// On a level-choice screen, the button of the level chosen last there.
std::optional<AppSoak::Target> AppSoak::LastLevelButton() {
    const int screen = engine->CurrentScreen();
    int index = -1;
    // The index is the distance from the start of the vector, which holds only while the current
    // level points into that same vector.
    if (screen == 1 && ApplicationModel::LXC_CurrentLevel && ApplicationModel::LXC_Levels)
        index = static_cast<int>(ApplicationModel::LXC_CurrentLevel - ApplicationModel::LXC_Levels->data());
    if (screen == 2 && ApplicationModel::BNF_CurrentLevel && ApplicationModel::BNF_Levels)
        index = static_cast<int>(ApplicationModel::BNF_CurrentLevel - ApplicationModel::BNF_Levels->data());
    if (index < 0)
        return std::nullopt;
    // Buttons are numbered from 1: the level at index 2 has LevelButton3. If that button is not
    // shown or is disabled, the caller picks another.
    const std::string name = "LevelButton" + std::to_string(index + 1);
    for (ws::Object* button : shownButtons)
        if (button->GetName() == name)
            return Aim(*button, "last level's button");
    return std::nullopt;
}

// Where the pressed tile belongs: the build area, the jar whose label fits
// the word, or a board cell.
std::optional<AppSoak::Target> AppSoak::FittingDestination(const Target& pressed) {
    // The objects found in the scene decide which game is on: first the build area, then the jars,
    // and otherwise the cork board.
    ws::Scene& scene = engine->GetScene();
    if (ws::Object* drop = scene.Find("DroppableCell"))
        return Aim(*drop, "build area");
    if (ws::Object* controller = scene.Find("BNF_JarsController")) {
        const BNF_Jars* jars = controller->GetComponent<BNF_Jars>();
        const BNF_Level* level = jars ? jars->level : nullptr;
        const std::string& word = LabelOf(pressed.object);
        // Only a level with CS_words knows the right jar for a word, so one without them, or a
        // label that is not in the list, gives no fitting place.
        const std::string* value = level && level->CS_words ? level->CS_words->find(word) : nullptr;
        if (!value)
            return std::nullopt;
        for (ws::Object* cell : shownCells)
            if (cell->GetName() == "JarCell" && JarFitRule::Fits(word, *value, LabelOf(cell)))
                return Aim(*cell, "fitting jar");
        return std::nullopt;
    }
    // On the cork board a word at home goes to a free board cell; a pinned
    // one mostly moves on the board and now and then goes home.
    const DragAndDropItem* item = pressed.object ? pressed.object->GetComponent<DragAndDropItem>() : nullptr;
    // No cell means the pressed thing is not itself a tile, or the tile lies in no cell at the
    // moment, so there is no home or board to reason from.
    const DragAndDropCell* from = item ? item->GetCell() : nullptr;
    if (!from)
        return std::nullopt;
    const bool atHome = from->cellLocation == DragAndDropCell::CellLocation::Source;
    if (!atHome && random.Percent(20))
        if (ws::Object* home = scene.Find("SendHomeCell"))
            return Aim(*home, "home");
    // A word from home needs an empty cell, while a pinned one may also be aimed at a taken cell,
    // its own among them.
    std::vector<ws::Object*> board;
    for (ws::Object* cell : shownCells)
        if (const DragAndDropCell* target = cell->GetComponent<DragAndDropCell>();
            target && target->cellLocation == DragAndDropCell::CellLocation::PlayArea &&
            (!atHome || !target->GetItem()))
            board.push_back(cell);
    if (board.empty())
        return std::nullopt;
    return RandomOf(board, "board cell");
}

// recentNext counts all lines ever noted and is never wrapped; only the slot is. In a ring of 4
// the sixth line, at count 5, overwrites slot 1.
void AppSoak::Note(const std::string& line) {
    recent[recentNext % RememberedEvents] = line;
    ++recentNext;
}

// Before the first Note there is no line to extend, so log lines from the app's start are dropped
// here; their errors are still counted.
void AppSoak::Append(const std::string& text) {
    if (recentNext > 0)
        recent[(recentNext - 1) % RememberedEvents] += text;
}

std::string AppSoak::Describe(const char* action, const Finger& finger, ws::Vec2 at,
                              const std::string& what) const {
    const std::string pointer =
        finger.id == ws::EventSystem::MousePointerId ? "mouse" : "finger " + std::to_string(finger.id);
    char head[160];
    std::snprintf(head, sizeof head, "#%ld t=%.3f screen %d: %s %s at (%.1f, %.1f)", figures.pointerEvents,
                  engine->GetClock().Now(), engine->CurrentScreen(), action, pointer.c_str(),
                  static_cast<double>(at.x), static_cast<double>(at.y));
    return what.empty() ? head : std::string(head) + " " + what;
}

std::string AppSoak::RecentEvents() const {
    std::string all;
    const std::size_t count = std::min(recentNext, RememberedEvents);
    // Goes from the oldest kept line to the newest. With 6 lines noted in a ring of 4, i runs from
    // 2 to 5 and reads slots 2, 3, 0, 1.
    for (std::size_t i = recentNext - count; i < recentNext; ++i)
        all += recent[i % RememberedEvents] + "\n";
    return all;
}

} // namespace soak
