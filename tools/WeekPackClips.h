#pragma once

#include "Scripts/WeekFile.h"
#include "tools/CueFile.h"

#include <string>
#include <string_view>
#include <vector>

struct SpeechClipLine {
    std::string name;
    std::string text;
};

// Every clip of a pack's weeks (TeacherWeeks::ClipsOf) with the words it
// says: the cue file's templates filled with the word, or with how the week
// says to say it.
std::vector<SpeechClipLine> WeekPackClips(const std::vector<TeacherWeek>& weeks, std::string_view packId,
                                          const CueFile& cues);
