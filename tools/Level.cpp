// ws_level TARGET_LUFS CEILING_DBTP IN.wav OUT.wav: brings a mono clip to the
// given integrated loudness with its true peak under the ceiling, writes it
// as 32-bit float, and prints "input_lufs output_lufs output_dbtp limited".
// The clip generator runs it on every clip before encoding; "ws_level
// --version" prints the version of the levelling, which goes into each
// clip's hash.

#include "tools/Loudness.h"
#include "tools/SoundFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("%d\n", Loudness::Version);
        return 0;
    }
    double target = 0, ceiling = 0;
    if (argc != 5 || !ParseNumber(argv[1], target) || !ParseNumber(argv[2], ceiling)) {
        std::fprintf(stderr, "usage: ws_level TARGET_LUFS CEILING_DBTP IN.wav OUT.wav\n");
        return 2;
    }
    MonoSound sound;
    std::string error;
    if (!ReadMonoSound(argv[3], sound, error)) {
        std::fprintf(stderr, "ws_level: %s\n", error.c_str());
        return 1;
    }
    const Loudness::LevelResult result = Loudness::Level(sound.samples, sound.sampleRate, target, ceiling);
    if (result.inputLufs <= Loudness::Silent) {
        std::fprintf(stderr, "ws_level: %s is silent\n", argv[3]);
        return 1;
    }
    if (!WriteFloatWave(argv[4], sound, error)) {
        std::fprintf(stderr, "ws_level: %s\n", error.c_str());
        return 1;
    }
    std::printf("%.2f %.2f %.2f %d\n", result.inputLufs, result.outputLufs, result.outputTruePeakDb,
                result.limited ? 1 : 0);
    return 0;
}
