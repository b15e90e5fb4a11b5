#pragma once

#include <vector>

// Perceived loudness and true peak of a mono signal (samples at full scale
// +-1), measured by libebur128 as ITU-R BS.1770-4 and EBU R 128 say:
// K-weighting, mean square over 400 ms blocks that overlap by 75 %, an
// absolute gate at -70 LUFS and a gate 10 LU below the loudness of the blocks
// above it. A signal shorter than one block is measured as a single block,
// so that a short chime still has a loudness. The true-peak limiter is ours.
namespace Loudness {

// Bump when a change alters the levelled samples: the clip generator keeps
// it in each clip's hash, so every clip is made again. 2: measured by libebur128.
constexpr int Version = 2;

// Loudness of a silent signal, below every gate.
constexpr double Silent = -200.0;

double IntegratedLufs(const std::vector<float>& samples, int sampleRate);

// Largest magnitude of the signal between its samples as well as at them
// (the library interpolates to four times a rate under 96 kHz), as a linear value.
double TruePeak(const std::vector<float>& samples, int sampleRate);

double ToDecibels(double linear);
double FromDecibels(double decibels);

// Lowers the gain around every true peak above `ceiling` (linear) just enough
// to bring it under (the peaks found between samples at 192 kHz or more), looking ahead so the gain is down
// before the peak and recovering slowly after it. The rest of the signal is left as it is.
void LimitTruePeaks(std::vector<float>& samples, int sampleRate, double ceiling);

struct LevelResult {
    double inputLufs = Silent;
    double outputLufs = Silent;
    double outputTruePeakDb = Silent;
    bool limited = false;
};

// Scales the signal to `targetLufs` with its true peak at most
// `ceilingDbtp`; a peak that the gain would lift over the ceiling is limited.
// A silent signal is left as it is.
LevelResult Level(std::vector<float>& samples, int sampleRate, double targetLufs, double ceilingDbtp);

} // namespace Loudness
