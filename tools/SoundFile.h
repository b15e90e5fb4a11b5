#pragma once

#include <string>
#include <vector>

// Mono sound files for the clip levelling step, through libsndfile: a wave
// file of any sample format in (16-bit or float, as the synthesisers and sox
// write), 32-bit float wave out, so that no precision is lost between steps.
struct MonoSound {
    std::vector<float> samples; // full scale is +-1
    int sampleRate = 0;
};

// Returns false and says why in `error`, naming the file, when it is missing,
// not a sound file, not mono, holds no samples or cannot be read to its end.
bool ReadMonoSound(const std::string& path, MonoSound& sound, std::string& error);

// Returns false and says why in `error` when the file cannot be written whole.
bool WriteFloatWave(const std::string& path, const MonoSound& sound, std::string& error);
