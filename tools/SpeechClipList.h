#pragma once

#include "tools/CueFile.h"

#include <string>
#include <vector>

struct SpeechClip {
    enum class Kind { Speech, Effect };
    std::string name;
    Kind kind = Kind::Speech;
    std::string text; // the words to say, or the effect's name
};

// Every clip the app can play: the general cues of the cue file, and for
// every word of the content tables its word and hint clips (word building),
// its spoken word (sorting) and each closed-sort week's wrong-jar cue.
std::vector<SpeechClip> AllSpeechClips(const CueFile& cues);
