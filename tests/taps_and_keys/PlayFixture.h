// The three games played through the headless driver with the app's real
// screens: by drags, by taps alone or by keys alone, on the virtual clock.
#pragma once

#include "Screens/AppSetup.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Level.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"

#include "platform/app/HeadlessDriver.h"
#include "platform/app/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

#include "tests/support/TemporaryCacheHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// How a child moves a tile.
enum class Gesture { Drag, Taps };

class PlayFixture : public ::testing::Test {
protected:
    // The crash-reporting service keeps its reports in a folder of this
    // test program's own, removed after its tests.
    static void SetUpTestSuite() {
        cacheHome = std::make_unique<test::TemporaryCacheHome>("ws-taps-and-keys-cache");
    }
    static void TearDownTestSuite() { cacheHome.reset(); }
    static inline std::unique_ptr<test::TemporaryCacheHome> cacheHome;

    void SetUp() override { ApplicationModel::ResetForTests(); }
    void TearDown() override {
        driver.reset();
        ApplicationModel::ResetForTests();
    }

    void Start(int width = 2048, int height = 1536, double scanSeconds = 0) {
        driver.reset();
        ApplicationModel::ResetForTests();
        trace.clear();
        lineNumber = 0;
        ws::AppOptions options;
        options.headless = true;
        options.seed = 5;
        options.width = width;
        options.height = height;
        options.scanSeconds = scanSeconds;
        driver = std::make_unique<ws::HeadlessDriver>(
            WordStudyConfig(), options, [this](std::string_view line) { trace.emplace_back(line); });
        ASSERT_TRUE(driver->Start()) << AllTrace();
    }

    void Run(const std::string& line) { ASSERT_TRUE(driver->RunLine(line, ++lineNumber)) << AllTrace(); }
    bool TryRun(const std::string& line) { return driver->RunLine(line, ++lineNumber); }

    static BNF_Level& Sorting(int week) {
        for (BNF_Level& level : *ApplicationModel::BNF_Levels)
            if (level.weekNumber == week)
                return level;
        ADD_FAILURE() << "no sorting week " << week;
        std::abort();
    }
    static std::size_t SortingButton(int week) {
        return static_cast<std::size_t>(&Sorting(week) - &ApplicationModel::BNF_Levels->front()) + 1;
    }
    void OpenSorting(int week) {
        Run("load 2");
        Run("tap LevelButton" + std::to_string(SortingButton(week)));
    }
    // Opens a screen as a child does: a game screen through its level choice,
    // with the first level of its kind.
    void Open(int screen) {
        const auto wordBuildingScreen = [](int type) {
            return type == 12 ? 3 : type == 20 ? 6 : 7;
        };
        const auto sortingScreen = [](int type) {
            return type == 4 ? 4 : 5;
        };
        if (screen == 3 || screen == 6 || screen == 7) {
            Run("load 1");
            const auto& levels = *ApplicationModel::LXC_Levels;
            for (std::size_t i = 0; i < levels.size(); ++i)
                if (wordBuildingScreen(levels[i].type) == screen) {
                    Run("tap LevelButton" + std::to_string(i + 1));
                    break;
                }
        } else if (screen == 4 || screen == 5) {
            Run("load 2");
            const auto& levels = *ApplicationModel::BNF_Levels;
            for (std::size_t i = 0; i < levels.size(); ++i)
                if (sortingScreen(levels[i].type) == screen) {
                    Run("tap LevelButton" + std::to_string(i + 1));
                    break;
                }
        } else {
            Run("load " + std::to_string(screen));
        }
        ASSERT_EQ(Screen(), screen);
    }

    // Moves a tile from one selector's centre to another's, as `gesture` says.
    void Move(Gesture gesture, const std::string& from, const std::string& to) {
        if (gesture == Gesture::Drag) {
            Run("drag \"" + from + "\" \"" + to + "\"");
            return;
        }
        Run("tap \"" + from + "\"");
        Run("tap \"" + to + "\"");
        // The tile flies there, about as long as the drag's moves take.
        Run("frames 10");
    }

    // What the child heard, in order, without the times: clips and the screens opened.
    std::vector<std::string> Cues() const {
        std::vector<std::string> cues;
        for (const std::string& line : trace) {
            const std::string what = line.substr(line.find(' ') + 1);
            if (what.rfind("play ", 0) == 0 || what.rfind("oneshot ", 0) == 0 || what.rfind("scene ", 0) == 0)
                cues.push_back(what);
        }
        return cues;
    }
    std::string Model() {
        const std::size_t before = trace.size();
        Run("dump model");
        return trace.size() > before ? trace.back().substr(trace.back().find(' ') + 1) : std::string();
    }
    std::string AllTrace() const {
        std::string all;
        for (const std::string& line : trace)
            all += line + "\n";
        return all;
    }

    ws::Engine& Engine() { return driver->GetEngine(); }
    int Screen() { return Engine().CurrentScreen(); }
    double Now() { return Engine().GetClock().Now(); }
    ws::Object* Find(const std::string& name) { return Engine().GetScene().Find(name); }
    ws::Object* Select(const std::string& selector) {
        std::string error;
        return const_cast<ws::Object*>(ws::SceneQuery(Engine().GetScene()).Select(selector, error));
    }
    static ws::FocusNavigator& Focus() { return ws::EventSystem::Current()->Focus(); }
    static DragAndDropItem* Picked() { return DragAndDropItem::pickedItem.Get(); }
    static const ws::Object* PickedObject() {
        const DragAndDropItem* picked = Picked();
        return picked ? picked->GetObject() : nullptr;
    }

    // The text of an object's label (the first text on it or below it).
    static std::string LabelOf(const ws::Object* object) {
        const ws::Text* text = object ? object->GetComponentInChildren<ws::Text>() : nullptr;
        return text ? text->text : std::string();
    }

    // Presses Tab until the focus rests on an object that `wanted` accepts;
    // fails after a whole round of the screen.
    void TabTo(const std::function<bool(const ws::Object&)>& wanted, const std::string& what) {
        for (int i = 0; i < 120; ++i) {
            if (const ws::Object* focused = Focus().GetFocused(); focused && wanted(*focused))
                return;
            Run("key Tab");
        }
        FAIL() << "the focus never reached " << what;
    }
    void TabToName(const std::string& name) {
        TabTo([&](const ws::Object& o) { return o.GetName() == name; }, name);
    }
    void TabToLabel(const std::string& text) {
        TabTo([&](const ws::Object& o) { return o.GetComponent<DragAndDropItem>() && LabelOf(&o) == text; },
              "the tile \"" + text + "\"");
    }

    std::unique_ptr<ws::HeadlessDriver> driver;
    std::vector<std::string> trace;
    int lineNumber = 0;
};
