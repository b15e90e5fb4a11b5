#pragma once

#include <string>
#include <string_view>

// The scheme of clip resource names. The game and the clip generator both
// build names here, so that the clips the build makes are the clips the game
// asks for.
class ClipNames {
public:
    enum class LxcKind { Word, FirstHint, SecondHint };

    // "Audio/General/QV_" + cue, for example "Home_Help_10".
    static std::string GeneralCue(std::string_view cue);

    // "Audio/LXC/Week_6/QV_LXC_W6": the word-building clips of a week.
    static std::string LxcPrefix(int week);
    // "_60_", "_WA1_80_" or "_WA2_90_".
    static std::string_view LxcKindPart(LxcKind kind);
    // LxcPrefix(week) + LxcKindPart(kind) + word.
    static std::string LxcClip(int week, LxcKind kind, std::string_view word);

    // The sorting levels' soundBaseUrl: the spoken word is this prefix + word.
    static std::string ClosedSortSoundBase(int week); // "Audio/BNF/Week_3/QV_Closed_W3_130_"
    static std::string OpenSortSoundBase(int week);   // "Audio/BNF/Week_7/QV_Open_W7_170_"
    // "Audio/BNF/Week_23/QV_Closed_W23_Wrong_Answer_150".
    static std::string ClosedSortWrongAnswer(int week);

    // A teacher's week: its clips are named within the folder of its pack
    // and its place in the pack, "Audio/Weeks/<pack>/Week_<n>/" (n from 1),
    // with the parts of the built-in names after it.
    static std::string TeacherWeekFolder(std::string_view pack, int week);
    // Word building: the prefix of LxcClip's names, "<folder>QV_LXC".
    static std::string TeacherLxcPrefix(std::string_view folder);
    // The prefix + LxcKindPart(kind) + word.
    static std::string LxcClip(std::string_view prefix, LxcKind kind, std::string_view word);
    static std::string TeacherClosedSortSoundBase(std::string_view folder); // "<folder>QV_Closed_130_"
    static std::string TeacherOpenSortSoundBase(std::string_view folder);   // "<folder>QV_Open_170_"
    static std::string TeacherClosedSortWrongAnswer(std::string_view folder);

    // What the keyboard focus says of a button: "Audio/General/QV_Name_" and
    // the name's letters and digits, each run of other characters one '_'
    // ("Week 6": ".../QV_Name_Week_6", "Lexicrane!": ".../QV_Name_Lexicrane").
    // Empty for a name without a letter or digit.
    static std::string FocusName(std::string_view name);
    // A jar's label said as its letters: FocusName("Jar " + label), so "o_e"
    // gives ".../QV_Name_Jar_o_e".
    static std::string JarLabelName(std::string_view label);
};
