#pragma once

#include "Scripts/WeekFile.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A teacher's week pack: a folder with the checked weeks ("weeks.txt", a
// week file) and the clips they need with their manifest
// ("speech/manifest.tsv"). Its clips are named after the pack's id, which
// comes from the text of its weeks file, so the names of two packs never
// meet and a weeks file changed after the pack was made no longer finds
// clips that say other words.
struct WeekPack {
    // Where the pack came from, for messages.
    std::string where;
    std::string id;
    std::vector<TeacherWeek> weeks;
};

// One clip a teacher's week needs.
struct WeekClip {
    enum class Kind { Word, FirstHint, SecondHint, WrongJar };
    std::string name;
    Kind kind = Kind::Word;
    // The word it says; empty for the wrong-jar cue.
    std::string word;
};

// The packs the app read at start, in the order their weeks are shown
// after the built-in ones. Read once, before the catalogues are built, and
// never changed after: the catalogue's levels refer to their weeks.
class TeacherWeeks {
public:
    static constexpr std::string_view WeeksFileName = "weeks.txt";

    // The id of a pack whose weeks file reads `weeksText`.
    static std::string PackId(std::string_view weeksText);

    // The clips of week `number` (from 1) of pack `packId`.
    static std::vector<WeekClip> ClipsOf(const TeacherWeek& week, std::string_view packId, int number);

    // Reads a pack: its weeks file and whether its manifest holds a clip of
    // a given name. A broken pack (a week refused, a clip missing) is left
    // out and `problem` says why, in one line; a week whose title another
    // pack's week of the same game already has is left out, and said in
    // `problem`, while the rest of the pack is added.
    // `moreChecks` adds what only the app can check (what fits on its screens).
    static bool AddPack(const std::string& where, std::string_view weeksText,
                        const std::function<bool(std::string_view)>& hasClip,
                        const std::function<void(WeekFileReport&, const std::string& file)>& moreChecks,
                        std::string& problem);

    static const std::deque<WeekPack>& Packs() { return packs; }

    // Forgets every pack, to read them again; only while no catalogue is
    // built, since a built catalogue refers to the packs' weeks.
    static void Clear() { packs.clear(); }

private:
    static inline std::deque<WeekPack> packs;
};

// The folder of the user's own packs: ($XDG_DATA_HOME, else
// $HOME/.local/share)/wordstudy/weeks; empty when neither is set. A relative
// XDG_DATA_HOME is ignored, as the base directory rules say.
std::string UserWeeksFolder(const char* dataHome, const char* home);

// Whether a closed sort's jars count consonants ("1", "2") rather than
// name spellings: it then has the counting instructions and wrong-jar cue.
bool CountsConsonants(const std::vector<std::string>& jarLabels);
