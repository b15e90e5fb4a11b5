#pragma once

// The app started at one shape of the table, with a checker of the shape
// rules over its scene. With WS_SHAPES_SCREENSHOTS set, every check also
// writes a screenshot next to the test binary.

#include "AppScenario.h"
#include "ShapeChecker.h"
#include "ShapeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace shapes {

// A parameterised test's name for its shape: "1334x750_2".
inline std::string ShapeTestName(const ::testing::TestParamInfo<Shape>& param) {
    std::string name = NameOf(param.param);
    std::replace(name.begin(), name.end(), '@', '_');
    return name;
}

class ShapeScenario : public scenario::AppScenario {
protected:
    void StartAt(const Shape& at, const ws::AppConfig& config, std::uint64_t seed = 11) {
        shape = at;
        checker.emplace(at, KnownShortfalls());
        pixelRatio = at.ratio;
        StartApp(config, seed, at.width, at.height);
    }

    void CheckShape(const std::string& where) {
        checker->Check(driver->GetEngine(), where);
        if (std::getenv("WS_SHAPES_SCREENSHOTS")) {
            const std::filesystem::path folder = WS_SHAPES_SCREENSHOT_DIR;
            std::string file = where;
            std::replace(file.begin(), file.end(), ' ', '_');
            Shoot(folder / (file + "_" + NameOf(shape) + ".png"));
        }
    }

    Shape shape{};
    std::optional<ShapeChecker> checker;
};

} // namespace shapes
