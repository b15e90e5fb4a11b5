// ws_cliplist CUE_FILE: prints every clip resource name the app can play, one
// a line, as "name<TAB>speech|effect<TAB>text". The clip generator reads it.

#include "tools/CueFile.h"
#include "tools/SpeechClipList.h"

#include <cstdio>
#include <set>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ws_cliplist CUE_FILE\n");
        return 1;
    }
    CueFile cues;
    std::string error;
    if (!cues.Load(argv[1], error)) {
        std::fprintf(stderr, "ws_cliplist: %s\n", error.c_str());
        return 1;
    }
    std::set<std::string> seen;
    for (const SpeechClip& clip : AllSpeechClips(cues)) {
        if (!seen.insert(clip.name).second) {
            std::fprintf(stderr, "ws_cliplist: clip %s is named twice\n", clip.name.c_str());
            return 1;
        }
        std::printf("%s\t%s\t%s\n", clip.name.c_str(),
                    clip.kind == SpeechClip::Kind::Effect ? "effect" : "speech", clip.text.c_str());
    }
    return 0;
}
