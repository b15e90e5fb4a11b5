#pragma once

#include "Scripts/WeekFile.h"

#include <string>
#include <vector>

namespace ws {
class FontMetrics;
}

// Whether a teacher's weeks fit where the screens show them: every tile on
// its tile, every word on its card, in its window and on the build area,
// every jar label on its jar, and the title on the level buttons and in the
// title bar, measured with the fonts that draw them. A week that does not
// fit is taken out of `report.weeks`, and each fault added to its problems,
// naming the week's line.
void CheckWeekFits(WeekFileReport& report, const std::string& fileName, const ws::FontMetrics& metrics);
