#pragma once

// Drives the word-building screens through the headless driver with the
// app's real screens, real pointer events and the virtual clock. Clips have
// fixed lengths, so every wait can be checked to the frame.

#include "AppScenario.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Scripts/ApplicationModel.h"
#include "Scripts/LXC_City12.h"
#include "Scripts/LXC_Data.h"
#include "Scripts/LXC_Level.h"
#include "platform/audio/ClipStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tools/ClipNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wordbuilding {

// Lengths of the clips, in seconds.
constexpr double WordSeconds = 0.9;
constexpr double SecondHintSeconds = 2.0;
constexpr double PropellerSeconds = 2.5;
constexpr double OtherSeconds = 1.0;
constexpr double Frame = 1.0 / 60;

// Catalogue rows of the three screens: week 6 (12 words), week 8 (16), week 14 (20).
constexpr std::size_t Week6 = 0;
constexpr std::size_t Week8 = 1;
constexpr std::size_t Week14 = 3;

inline std::map<std::string, double, std::less<>> ClipLengths() {
    std::map<std::string, double, std::less<>> lengths;
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        const int week = LXC_Data::WeekNumbers[row];
        for (const auto& [word, tiles] : LXC_Data::LXC_Words[row]) {
            lengths[ClipNames::LxcClip(week, ClipNames::LxcKind::Word, word)] = WordSeconds;
            lengths[ClipNames::LxcClip(week, ClipNames::LxcKind::FirstHint, word)] = OtherSeconds;
            lengths[ClipNames::LxcClip(week, ClipNames::LxcKind::SecondHint, word)] = SecondHintSeconds;
        }
    }
    for (const char* cue : {"LXC_Help_40", "Help_Solved_50", "LXC_Horn-Splash_67", "Word_Move_70",
                            "Restart_100", "LXC_Completed_68a", "LXC_Completed_68b", "LXC_Completed_68c",
                            "LXC_Completed_68d", "LXC_Completed_68e", "Home_Help_10", "LXC_Selector_Help_20"})
        lengths[ClipNames::GeneralCue(cue)] = OtherSeconds;
    lengths[ClipNames::GeneralCue("LXC_Propeller_63")] = PropellerSeconds;
    return lengths;
}

struct TraceEvent {
    double time = 0;
    std::string what; // kind and payload, "play Audio/..."
};

class WordBuildingTest : public scenario::AppScenario {
protected:
    static void SetUpTestSuite() { KeepCrashReportsIn("ws-wordbuilding-cache"); }

    // Starts the app; `clips` replaces the clip lengths (a missing clip, say).
    void Boot(int width = 2048, int height = 1536,
              std::optional<std::map<std::string, double, std::less<>>> clips = std::nullopt) {
        ws::AppConfig config = WordStudyConfig();
        const auto lengths = clips ? *clips : ClipLengths();
        config.loadClips = [lengths] {
            return ws::ClipStore::FromLengths(lengths);
        };
        StartApp(config, 7, width, height);
    }

    // Boots and opens the level of catalogue row `row` from the level choice.
    void Open(std::size_t row, int width = 2048, int height = 1536) {
        Boot(width, height);
        Enter(row);
    }
    void Enter(std::size_t row) {
        Run("load 1");
        Run("tap LevelButton" + std::to_string(row + 1));
        // The screen opens at the end of the release's frame; its first frame follows.
        Run("frames 1");
        ASSERT_NE(Controller(), nullptr) << Trace();
    }

    void Wait(double seconds) { Run("wait " + std::to_string(seconds)); }
    // Runs frames until the clock reads at least `time`.
    void WaitUntil(double time) {
        while (Now() < time - 1e-9)
            Run("frames 1");
    }
    // A child drags the tile that reads `text` onto the build area.
    void Drop(const std::string& text) { Run("drag \"TilesArea/text:" + text + "\" DroppableCell"); }

    double Now() { return driver->GetEngine().GetClock().Now(); }
    LXC_City12* Controller() {
        ws::Object* object = Find("LXC_City12Controller");
        return object ? object->GetComponent<LXC_City12>() : nullptr;
    }
    LXC_Level& Level() { return *ApplicationModel::LXC_CurrentLevel; }
    std::vector<std::string> Tiles() { return Level().GetTilesForCurrentWord(); }
    // A tile of the level that is not `notThis` and not in the current word.
    std::string WrongTile() {
        const std::vector<std::string> word = Tiles();
        for (const std::string& tile : Level().tileStrings)
            if (std::find(word.begin(), word.end(), tile) == word.end())
                return tile;
        return {};
    }
    std::string Clip(ClipNames::LxcKind kind) {
        return ClipNames::LxcClip(Level().weekNumber, kind, Level().currentWord);
    }
    std::string Placed() {
        std::string word;
        const LXC_City12* controller = Controller();
        if (!controller)
            return "<no controller>";
        for (const auto& ref : controller->GetDroppedCells())
            if (const DragAndDropCell* cell = ref.Get())
                if (const auto* text = cell->GetObject()->GetComponentInChildren<ws::Text>())
                    word += text->text;
        return word;
    }
    std::string WindowText(std::size_t i) {
        ws::Object* window = Find("Window" + std::to_string(i + 1));
        const ws::Text* label = window ? window->GetComponentInChildren<ws::Text>() : nullptr;
        return label ? label->text : "<no window>";
    }
    bool TilesDraggable() {
        ws::Object* area = Find("TilesArea");
        const DragAndDropItem* tile = area ? area->GetComponentInChildren<DragAndDropItem>() : nullptr;
        return tile && tile->IsEnabled();
    }
    bool PlayButtonEnabled() {
        ws::Object* object = Find("PlayButton");
        const ws::Button* button = object ? object->GetComponent<ws::Button>() : nullptr;
        return button && button->IsEnabled();
    }
    bool InfoLabelShown() {
        ws::Object* info = Find("InfoLabel");
        const ws::Text* text = info ? info->GetComponent<ws::Text>() : nullptr;
        return text && text->IsDrawn();
    }

    // Trace events since the last call.
    std::vector<TraceEvent> TakeEvents() {
        std::vector<TraceEvent> events;
        for (std::size_t i = taken; i < trace.size(); ++i) {
            const std::size_t space = trace[i].find(' ');
            events.push_back({std::stod(trace[i].substr(0, space)), trace[i].substr(space + 1)});
        }
        taken = trace.size();
        return events;
    }
    // The sounds (play and oneshot events) since the last call.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> sounds;
        for (const TraceEvent& e : TakeEvents())
            if (e.what.rfind("play ", 0) == 0 || e.what.rfind("oneshot ", 0) == 0)
                sounds.push_back(e.what);
        return sounds;
    }

    // Builds the current word tile by tile, as a child would.
    void BuildCurrentWord() {
        for (const std::string& tile : Tiles())
            Drop(tile);
    }
    // Makes the level's last word the current one before the screen opens,
    // so that one word finishes the level.
    static void SkipToLastWord(std::size_t row) {
        LXC_Level& level = (*ApplicationModel::LXC_Levels)[row];
        level.currentWord = level.words.back();
        level.progress = 1;
    }
};

} // namespace wordbuilding
