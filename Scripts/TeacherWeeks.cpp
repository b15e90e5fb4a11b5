/*
 * Turns week packs into the list of teacher's weeks. AddPack reads the text of a pack, derives its
 * id from that text, uses the id to name the clips each week needs and takes the pack in only if
 * hasClip knows them all. It also blanks titles that are already taken. The two functions at the
 * end stand apart: one looks at jar labels, the other picks the folder for a user's weeks.
 */
#include "Scripts/TeacherWeeks.h"

#include "tools/ClipNames.h"

#include <cstdint>
#include <set>
#include <utility>

std::string TeacherWeeks::PackId(std::string_view weeksText) {
    // 64-bit FNV-1a: the same on every platform, and enough to tell packs apart.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : weeksText) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, which
        // would give the same text another id on such platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string id;
    // Goes from the top four bits down to the lowest, so the id has 16 digits with leading zeros
    // kept.
    for (int shift = 60; shift >= 0; shift -= 4)
        id += digits[(hash >> shift) & 0xF];
    return id;
}

std::vector<WeekClip> TeacherWeeks::ClipsOf(const TeacherWeek& week, std::string_view packId, int number) {
    const std::string folder = ClipNames::TeacherWeekFolder(packId, number);
    std::vector<WeekClip> clips;
    switch (week.activity) {
    case WeekActivity::WordBuilding: {
        const std::string prefix = ClipNames::TeacherLxcPrefix(folder);
        for (const auto& [word, tiles] : week.words) {
            clips.push_back(
                {ClipNames::LxcClip(prefix, ClipNames::LxcKind::Word, word), WeekClip::Kind::Word, word});
            clips.push_back({ClipNames::LxcClip(prefix, ClipNames::LxcKind::FirstHint, word),
                             WeekClip::Kind::FirstHint, word});
            clips.push_back({ClipNames::LxcClip(prefix, ClipNames::LxcKind::SecondHint, word),
                             WeekClip::Kind::SecondHint, word});
        }
        break;
    }
    case WeekActivity::ClosedSort:
        for (const auto& [word, label] : week.jarWords)
            clips.push_back(
                {ClipNames::TeacherClosedSortSoundBase(folder) + word, WeekClip::Kind::Word, word});
        // One clip serves the whole week, so it stands outside the loop and names no word.
        clips.push_back({ClipNames::TeacherClosedSortWrongAnswer(folder), WeekClip::Kind::WrongJar, ""});
        break;
    case WeekActivity::OpenSort:
        for (const std::string& word : week.openWords)
            clips.push_back({ClipNames::TeacherOpenSortSoundBase(folder) + word, WeekClip::Kind::Word, word});
        break;
    }
    return clips;
}

// Returns true once the pack is added, and problem can be non-empty even then, when a week lost
// its title. On false the list of packs is unchanged. moreChecks may be empty, but hasClip is
// called without a test.
bool TeacherWeeks::AddPack(const std::string& where, std::string_view weeksText,
                           const std::function<bool(std::string_view)>& hasClip,
                           const std::function<void(WeekFileReport&, const std::string& file)>& moreChecks,
                           std::string& problem) {
    problem.clear();
    const std::string file = where + "/" + std::string(WeeksFileName);
    WeekFileReport report = ReadWeekFile(weeksText, file);
    if (moreChecks)
        moreChecks(report, file);
    if (!report.problems.empty()) {
        problem =
            "the week pack " + where + " is broken and left out: " + report.problems.front() +
            (report.problems.size() > 1 ? " (and " + std::to_string(report.problems.size() - 1) + " more)"
                                        : std::string());
        return false;
    }
    if (report.weeks.empty()) {
        problem = "the week pack " + where + " holds no week and is left out";
        return false;
    }
    WeekPack pack{where, PackId(weeksText), {}};
    int missing = 0;
    std::string firstMissing;
    for (std::size_t i = 0; i < report.weeks.size(); ++i)
        for (const WeekClip& clip : ClipsOf(report.weeks[i], pack.id, static_cast<int>(i) + 1))
            if (!hasClip(clip.name) && missing++ == 0)
                firstMissing = clip.name;
    if (missing > 0) {
        problem = "the week pack " + where + " is broken and left out: its speech lacks " +
                  std::to_string(missing) + " clip" + (missing == 1 ? "" : "s") + " (" + firstMissing +
                  "); make the pack again from its week file";
        return false;
    }

    // Titles already shown, by game.
    std::set<std::pair<bool, std::string>> titles;
    // The flag puts both kinds of sort in one group: a closed sort and an open sort cannot share a
    // title, but a word-building week may have the same one as a sort.
    for (const WeekPack& other : packs)
        for (const TeacherWeek& week : other.weeks)
            titles.insert({week.activity == WeekActivity::WordBuilding, week.title});
    for (TeacherWeek& week : report.weeks) {
        if (!titles.insert({week.activity == WeekActivity::WordBuilding, week.title}).second) {
            problem += std::string(problem.empty() ? "" : "; ") + "the week \"" + week.title + "\" of " +
                       where + " is left out: another pack has a week of that title";
            // Kept in place, without a title, so later weeks keep their numbers (and clips).
            week.title.clear();
            continue;
        }
    }
    pack.weeks = std::move(report.weeks);
    packs.push_back(std::move(pack));
    return true;
}

// True for labels drawn from "1" and "2" alone: a list of just "1" passes, "1" with "3" does not,
// and neither does an empty list.
bool CountsConsonants(const std::vector<std::string>& jarLabels) {
    for (const std::string& label : jarLabels)
        if (label != "1" && label != "2")
            return false;
    return !jarLabels.empty();
}

// A relative dataHome is ignored, not resolved: "data" with home "/home/me" gives
// "/home/me/.local/share/wordstudy/weeks". With neither usable the result is empty.
std::string UserWeeksFolder(const char* dataHome, const char* home) {
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/wordstudy/weeks";
    if (home && *home)
        return std::string(home) + "/.local/share/wordstudy/weeks";
    return {};
}
