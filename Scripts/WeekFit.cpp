/*
 * Measures a week's texts in the font and size that will draw them, and takes out of the report a
 * week with a text wider than its place. CheckWeekFits makes one FitCheck per week, gives it the
 * title and then the texts of that week's activity, and reads back the problems it gathered. Only
 * widths are compared, in design units.
 */
#include "Scripts/WeekFit.h"

#include "platform/ui/FontMetrics.h"

#include <utility>

namespace {

// Where a text is shown, in design units: its font, its size and the width
// it must keep within (the place less a margin on either side). These are
// the sizes of the screen designs; the text-fit tests hold the two together.
struct TextRoom {
    const char* place;
    const char* font;
    int fontSize;
    float width;
};

constexpr TextRoom Tile{"its tile", "Andika-Bold", 70, 236};
constexpr TextRoom BuildArea{"the build area", "Andika-Bold", 70, 1170};
constexpr TextRoom Window{"a window of the city", "Andika-Bold", 40, 216};
constexpr TextRoom JarCard{"its word card", "Andika", 64, 280};
constexpr TextRoom JarLabel{"its jar", "Andika", 86, 230};
constexpr TextRoom CorkCard{"its word card", "Andika-Bold", 40, 320};
// The smallest level button of the level choices, with the four spaces a
// started week's label begins with.
constexpr TextRoom LevelButton{"a level button", "Andika-Bold", 46, 262};
constexpr TextRoom TitleBar{"the title bar", "Andika-Bold", 92, 1360};

class FitCheck {
public:
    FitCheck(const std::string& file, const TeacherWeek& week, const ws::FontMetrics& fonts)
        : at(file + " line " + std::to_string(week.line) + " (week \"" + week.title + "\"): "),
          metrics(fonts) {}

    // `shown` is what gets measured and `text` is what the problem quotes, so a prefix takes up
    // room without appearing in the message.
    void Fits(const std::string& text, const TextRoom& room, const std::string& what,
              const std::string& shown) {
        // A text exactly as wide as its room passes: 236 fits a tile, anything above is refused.
        if (metrics.LineWidth(room.font, room.fontSize, shown) > room.width)
            problems.push_back(at + what + " \"" + text + "\" is too wide for " + room.place +
                               ": choose a shorter one");
    }
    void Fits(const std::string& text, const TextRoom& room, const std::string& what) {
        Fits(text, room, what, text);
    }

    std::vector<std::string> problems;

private:
    std::string at;
    const ws::FontMetrics& metrics;
};

} // namespace

void CheckWeekFits(WeekFileReport& report, const std::string& fileName, const ws::FontMetrics& metrics) {
    std::vector<TeacherWeek> kept;
    for (TeacherWeek& week : report.weeks) {
        FitCheck check(fileName, week, metrics);
        check.Fits(week.title, LevelButton, "the title", "    " + week.title);
        const bool building = week.activity == WeekActivity::WordBuilding;
        check.Fits(week.title, TitleBar, "the title", (building ? "Lexicrane! " : "Binnify! ") + week.title);
        switch (week.activity) {
        case WeekActivity::WordBuilding:
            // The tray list already ends with the extra tiles, so `extraTiles` needs no loop of
            // its own.
            for (const std::string& tile : week.tiles)
                check.Fits(tile, Tile, "the tile");
            // The window is the tighter limit: 216 at size 40 is 5.4 times the font size, 1170 at
            // size 70 about 16.7 times. A word too wide for both gives two problems.
            for (const auto& [word, tiles] : week.words) {
                check.Fits(word, Window, "the word");
                check.Fits(word, BuildArea, "the word");
            }
            break;
        case WeekActivity::ClosedSort:
            for (const std::string& label : week.jarLabels)
                check.Fits(label, JarLabel, "the jar label");
            for (const auto& [word, label] : week.jarWords)
                check.Fits(word, JarCard, "the word");
            break;
        case WeekActivity::OpenSort:
            for (const std::string& word : week.openWords)
                check.Fits(word, CorkCard, "the word");
            break;
        }
        // The checks don't stop at the first fault, so a refused week reports them all.
        if (check.problems.empty())
            kept.push_back(std::move(week));
        else
            report.problems.insert(report.problems.end(), check.problems.begin(), check.problems.end());
    }
    // The kept weeks were moved out of the old list, so the whole list is replaced; their order
    // stays the same.
    report.weeks = std::move(kept);
}
