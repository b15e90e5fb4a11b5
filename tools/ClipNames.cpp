/*
 * Builds clip resource names by joining fixed parts with a week number, folder, word or label. The
 * functions keep no state and do no file access, so equal arguments give equal names. Names for
 * built-in weeks start from the week number, while those for a teacher's week start from the
 * folder that TeacherWeekFolder returns.
 */
#include "tools/ClipNames.h"

std::string ClipNames::GeneralCue(std::string_view cue) {
    return "Audio/General/QV_" + std::string(cue);
}

std::string ClipNames::LxcPrefix(int week) {
    const std::string w = std::to_string(week);
    return "Audio/LXC/Week_" + w + "/QV_LXC_W" + w;
}

std::string_view ClipNames::LxcKindPart(LxcKind kind) {
    switch (kind) {
    case LxcKind::Word:
        return "_60_";
    case LxcKind::FirstHint:
        return "_WA1_80_";
    case LxcKind::SecondHint:
        return "_WA2_90_";
    }
    // Reached only by a value outside the three enumerators; without it the function could end
    // without returning.
    return "_60_";
}

std::string ClipNames::LxcClip(int week, LxcKind kind, std::string_view word) {
    return LxcClip(LxcPrefix(week), kind, word);
}

// The word is appended unchanged, so its case and spaces become part of the name.
std::string ClipNames::LxcClip(std::string_view prefix, LxcKind kind, std::string_view word) {
    return std::string(prefix) + std::string(LxcKindPart(kind)) + std::string(word);
}

std::string ClipNames::ClosedSortSoundBase(int week) {
    const std::string w = std::to_string(week);
    return "Audio/BNF/Week_" + w + "/QV_Closed_W" + w + "_130_";
}

std::string ClipNames::OpenSortSoundBase(int week) {
    const std::string w = std::to_string(week);
    return "Audio/BNF/Week_" + w + "/QV_Open_W" + w + "_170_";
}

std::string ClipNames::FocusName(std::string_view name) {
    std::string cue;
    bool gap = false;
    for (const char c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!kept) {
            // Stays false until a character has been kept, so leading separators leave no '_'.
            // "(2) Go!" gives "2_Go": ')' and the space share one gap, and the gap after "Go" is
            // never written.
            gap = !cue.empty();
            continue;
        }
        if (gap)
            cue += '_';
        gap = false;
        cue += c;
    }
    return cue.empty() ? std::string() : GeneralCue("Name_" + cue);
}

// "Jar" supplies letters of its own, so even a label without any gives a name, ending in
// "Name_Jar".
std::string ClipNames::JarLabelName(std::string_view label) {
    return FocusName("Jar " + std::string(label));
}

std::string ClipNames::ClosedSortWrongAnswer(int week) {
    const std::string w = std::to_string(week);
    return "Audio/BNF/Week_" + w + "/QV_Closed_W" + w + "_Wrong_Answer_150";
}

// Ends in '/' because the functions that take a folder append to it directly.
std::string ClipNames::TeacherWeekFolder(std::string_view pack, int week) {
    return "Audio/Weeks/" + std::string(pack) + "/Week_" + std::to_string(week) + "/";
}

std::string ClipNames::TeacherLxcPrefix(std::string_view folder) {
    return std::string(folder) + "QV_LXC";
}

std::string ClipNames::TeacherClosedSortSoundBase(std::string_view folder) {
    return std::string(folder) + "QV_Closed_130_";
}

std::string ClipNames::TeacherOpenSortSoundBase(std::string_view folder) {
    return std::string(folder) + "QV_Open_170_";
}

std::string ClipNames::TeacherClosedSortWrongAnswer(std::string_view folder) {
    return std::string(folder) + "QV_Closed_Wrong_Answer_150";
}
