#pragma once

// A test fixture that starts the real app headless under the driver, runs
// script lines against it and keeps its trace, and the check that every
// touch target of a screen is whole, large enough and apart from the others.

#include "Screens/AppSetup.h"

#include "Scripts/ApplicationModel.h"

#include "platform/app/HeadlessDriver.h"
#include "platform/app/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/LayerOrder.h"

#include "tests/support/TemporaryCacheHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scenario {

class AppScenario : public ::testing::Test {
protected:
    // The crash-reporting service keeps its reports in a folder of this
    // test program's own, removed after its tests.
    static void KeepCrashReportsIn(const char* folderName) {
        cacheHome = std::make_unique<test::TemporaryCacheHome>(folderName);
        // Nor do the week packs of whoever runs the tests come in.
        if (!cacheHome->Folder().empty())
            setenv("XDG_DATA_HOME", (cacheHome->Folder() / "data").c_str(), 1);
    }
    static void TearDownTestSuite() { cacheHome.reset(); }
    static inline std::unique_ptr<test::TemporaryCacheHome> cacheHome;

    void SetUp() override { ApplicationModel::ResetForTests(); }
    void TearDown() override {
        driver.reset();
        ApplicationModel::ResetForTests();
    }

    // Starts the app at the given screen size with a fixed seed.
    void StartApp(const ws::AppConfig& config, std::uint64_t seed, int width, int height) {
        ws::AppOptions options;
        options.headless = true;
        options.seed = seed;
        options.width = width;
        options.height = height;
        options.weeksFolder = weeksFolder;
        options.pixelRatio = pixelRatio;
        options.scanSeconds = scanSeconds;
        driver = std::make_unique<ws::HeadlessDriver>(
            config, options, [this](std::string_view line) { trace.emplace_back(line); });
        ASSERT_TRUE(driver->Start()) << Trace();
    }
    // Ends the running app and empties the model and the trace, so that the
    // next start begins as the first did.
    void StopApp() {
        driver.reset();
        ApplicationModel::ResetForTests();
        trace.clear();
        taken = 0;
    }

    void Run(const std::string& line) { ASSERT_TRUE(driver->RunLine(line, ++lineNumber)) << Trace(); }

    // Writes a screenshot of the screen as it stands to `file`. The browser
    // build has no offscreen renderer: its pictures come from the page.
    void Shoot(const std::filesystem::path& file) {
        if (!WordStudyConfig().screenshot)
            return;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::remove(file);
        Run("screenshot \"" + file.string() + "\"");
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }

    std::string Trace() const {
        std::string all;
        for (const std::string& line : trace)
            all += line + "\n";
        return all;
    }

    int Screen() { return driver->GetEngine().CurrentScreen(); }
    ws::Object* Find(const std::string& name) { return driver->GetEngine().GetScene().Find(name); }
    bool Shown(const std::string& name) { return Find(name) != nullptr; }
    // The object a driver selector ("text:too", "HomeCells/HomeCell2") names, if shown.
    const ws::Object* Select(const std::string& selector) {
        std::string error;
        return ws::SceneQuery(driver->GetEngine().GetScene()).Select(selector, error);
    }

    // --weeks: a folder of week packs the next start loads as well.
    std::string weeksFolder;
    // Device pixels per CSS pixel of the next StartApp (a phone's 2 or 3).
    double pixelRatio = 1;
    // Seconds between the steps of one-switch scanning (0: none).
    double scanSeconds = 0;
    std::unique_ptr<ws::HeadlessDriver> driver;
    std::vector<std::string> trace;
    std::size_t taken = 0;
    int lineNumber = 0;
};

// "WxH", as the screenshots' names and the checks' messages give a size.
inline std::string SizeName(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Every drawn object of `scene` that `isTarget` picks lies wholly on the
// screen, is at least `smallestUnits` design units across both ways, and
// overlaps no other. Design units are screen pixels scaled by the short side
// over 1536.
inline void ExpectTargetsFit(const ws::Scene& scene, int width, int height, const std::string& where,
                             const std::function<bool(const ws::Object&)>& isTarget,
                             float smallestUnits = 140) {
    std::vector<std::pair<std::string, ws::Rect>> targets;
    ws::VisitDrawnObjects(scene, [&](ws::Layer&, ws::Object& object) {
        if (isTarget(object))
            targets.emplace_back(object.GetName(), object.Transform().GetScreenRect());
    });
    ASSERT_FALSE(targets.empty()) << where;
    constexpr float slack = 0.5f;
    const float smallestTarget = smallestUnits * static_cast<float>(std::min(width, height)) / 1536.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const auto& [name, r] = targets[i];
        EXPECT_TRUE(r.x >= -slack && r.y >= -slack && r.x + r.w <= static_cast<float>(width) + slack &&
                    r.y + r.h <= static_cast<float>(height) + slack)
            << where << ": " << name << " is cut off";
        EXPECT_GE(std::min(r.w, r.h), smallestTarget - slack)
            << where << ": " << name << " is too small to touch";
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const ws::Rect& o = targets[j].second;
            const bool apart = r.x + r.w <= o.x + slack || o.x + o.w <= r.x + slack ||
                               r.y + r.h <= o.y + slack || o.y + o.h <= r.y + slack;
            EXPECT_TRUE(apart) << where << ": " << name << " overlaps " << targets[j].first;
        }
    }
}

} // namespace scenario
