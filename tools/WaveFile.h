#pragma once

#include <string>
#include <vector>

// Mono wave files for the clip levelling step: 16-bit or 32-bit float PCM in,
// 32-bit float PCM out, so that no precision is lost between the steps.
struct WaveFile {
    std::vector<float> samples; // full scale is +-1
    int sampleRate = 0;

    // Returns false and fills `error` when the file is missing, not a mono
    // 16-bit or float wave file, or cut short.
    bool Load(const std::string& path, std::string& error);
    bool SaveFloat(const std::string& path, std::string& error) const;
};
