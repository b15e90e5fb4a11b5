#include "tools/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <numbers>

#include <ebur128.h>

namespace Loudness {

namespace {

// One channel measured by libebur128 in the given mode; nullptr when the
// library refuses the rate or runs out of memory.
struct Meter {
    Meter(const std::vector<float>& samples, int sampleRate, int mode) {
        if (samples.empty() || sampleRate <= 0)
            return;
        state = ebur128_init(1, static_cast<unsigned long>(sampleRate), mode);
        if (state && ebur128_add_frames_float(state, samples.data(), samples.size()) != EBUR128_SUCCESS)
            ebur128_destroy(&state);
    }
    ~Meter() {
        if (state)
            ebur128_destroy(&state);
    }
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    ebur128_state* state = nullptr;
};

// The limiter's own estimate of the signal between samples, which shapes its
// gain sample by sample (the meters measure only a whole signal's peak).
int OversamplingFactor(int sampleRate) {
    return std::max(4, (192000 + sampleRate - 1) / sampleRate);
}

// Windowed-sinc interpolation between samples, one set of taps per
// fraction of a sample.
constexpr int InterpolationTaps = 16; // on each side

std::vector<std::vector<double>> InterpolationFilters(int factor) {
    std::vector<std::vector<double>> filters;
    for (int k = 1; k < factor; ++k) {
        const double fraction = static_cast<double>(k) / factor;
        std::vector<double> taps;
        for (int j = -InterpolationTaps + 1; j <= InterpolationTaps; ++j) {
            const double t = j - fraction;
            const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / InterpolationTaps);
            taps.push_back(sinc * window);
        }
        filters.push_back(std::move(taps));
    }
    return filters;
}

// For each sample, the largest magnitude of the signal within a sample of
// it, in between samples included.
std::vector<double> PeakEnvelope(const std::vector<float>& samples, int sampleRate) {
    const std::vector<std::vector<double>> filters = InterpolationFilters(OversamplingFactor(sampleRate));
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(samples.size());
    std::vector<double> between(samples.size(), 0.0); // peak between sample i and i + 1
    for (std::ptrdiff_t i = 0; i + 1 < count; ++i) {
        double peak = 0;
        const bool inside = i - InterpolationTaps + 1 >= 0 && i + InterpolationTaps < count;
        for (const std::vector<double>& taps : filters) {
            double sum = 0;
            if (inside) {
                const float* window = samples.data() + (i - InterpolationTaps + 1);
                for (std::size_t k = 0; k < taps.size(); ++k)
                    sum += static_cast<double>(window[k]) * taps[k];
            } else {
                for (int j = -InterpolationTaps + 1; j <= InterpolationTaps; ++j) {
                    const std::ptrdiff_t at = i + j;
                    if (at >= 0 && at < count)
                        sum += static_cast<double>(samples[static_cast<std::size_t>(at)]) *
                               taps[static_cast<std::size_t>(j + InterpolationTaps - 1)];
                }
            }
            peak = std::max(peak, std::abs(sum));
        }
        between[static_cast<std::size_t>(i)] = peak;
    }
    std::vector<double> envelope(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        envelope[i] = std::max(static_cast<double>(std::abs(samples[i])), between[i]);
        if (i > 0)
            envelope[i] = std::max(envelope[i], between[i - 1]);
    }
    return envelope;
}

// Sliding minimum over [i - radius, i + radius].
std::vector<double> SlidingMinimum(const std::vector<double>& values, std::size_t radius) {
    std::vector<double> result(values.size());
    std::deque<std::size_t> window; // indices of increasing values
    std::size_t next = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (; next < values.size() && next <= i + radius; ++next) {
            while (!window.empty() && values[window.back()] >= values[next])
                window.pop_back();
            window.push_back(next);
        }
        while (window.front() + radius < i)
            window.pop_front();
        result[i] = values[window.front()];
    }
    return result;
}

} // namespace

double ToDecibels(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : Silent;
}

double FromDecibels(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

double IntegratedLufs(const std::vector<float>& samples, int sampleRate) {
    Meter meter(samples, sampleRate, EBUR128_MODE_I);
    if (!meter.state)
        return Silent;
    double lufs = -HUGE_VAL;
    // The library gates 400 ms blocks and so has no loudness for a shorter
    // signal: that is measured over its whole length, as one block.
    const auto milliseconds =
        static_cast<unsigned long>(samples.size() * 1000 / static_cast<std::size_t>(sampleRate));
    const bool oneBlock = milliseconds < 400;
    const int status = oneBlock ? ebur128_loudness_window(meter.state, std::max(milliseconds, 1ul), &lufs)
                                : ebur128_loudness_global(meter.state, &lufs);
    // The one block still meets the absolute gate at -70 LUFS.
    if (status != EBUR128_SUCCESS || !std::isfinite(lufs) || (oneBlock && lufs <= -70.0))
        return Silent;
    return lufs;
}

double TruePeak(const std::vector<float>& samples, int sampleRate) {
    Meter meter(samples, sampleRate, EBUR128_MODE_TRUE_PEAK);
    double peak = 0;
    if (!meter.state || ebur128_true_peak(meter.state, 0, &peak) != EBUR128_SUCCESS)
        return 0;
    return peak;
}

void LimitTruePeaks(std::vector<float>& samples, int sampleRate, double ceiling) {
    const std::vector<double> envelope = PeakEnvelope(samples, sampleRate);
    std::vector<double> needed(envelope.size());
    bool any = false;
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        needed[i] = envelope[i] > ceiling ? ceiling / envelope[i] : 1.0;
        any = any || needed[i] < 1.0;
    }
    if (!any)
        return;
    // The gain reaches its low point `radius` samples before a peak and is
    // averaged over 2 * radius + 1 samples: the average at the peak only
    // takes values at or below the gain the peak needs.
    const std::size_t radius = static_cast<std::size_t>(sampleRate * 0.0015);
    std::vector<double> gain = SlidingMinimum(needed, radius);
    // After a peak the gain rises back in a straight line, from no gain to
    // full in 100 ms, so that the limiting ends a known time after the peak.
    const double release = 1.0 / (0.100 * sampleRate);
    for (std::size_t i = 1; i < gain.size(); ++i)
        gain[i] = std::min(gain[i], gain[i - 1] + release);
    // Centred moving average; the gain counts as one outside the signal.
    std::vector<double> prefix(gain.size() + 2 * radius + 1, 0.0);
    for (std::size_t i = 0; i + 1 < prefix.size(); ++i) {
        const bool inside = i >= radius && i - radius < gain.size();
        prefix[i + 1] = prefix[i] + (inside ? gain[i - radius] : 1.0);
    }
    const double width = static_cast<double>(2 * radius + 1);
    std::vector<double> smooth(gain.size());
    for (std::size_t i = 0; i < gain.size(); ++i)
        smooth[i] = (prefix[i + 2 * radius + 1] - prefix[i]) / width;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<double>(samples[i]) * smooth[i]);
}

LevelResult Level(std::vector<float>& samples, int sampleRate, double targetLufs, double ceilingDbtp) {
    LevelResult result;
    result.inputLufs = IntegratedLufs(samples, sampleRate);
    if (result.inputLufs <= Silent)
        return result;
    const double ceiling = FromDecibels(ceilingDbtp);
    double loudness = result.inputLufs;
    // A gain scales the true peak with it, so the peak is measured again
    // only after limiting, the costly part of levelling.
    double peak = TruePeak(samples, sampleRate);
    // Limiting lowers the loudness a little, so the gain is corrected and the
    // peaks limited again until both hold.
    for (int round = 0; round < 6; ++round) {
        const double gain = FromDecibels(targetLufs - loudness);
        for (float& sample : samples)
            sample = static_cast<float>(static_cast<double>(sample) * gain);
        peak *= gain;
        if (peak > ceiling) {
            // A little under the ceiling: interpolation of the limited signal
            // can land slightly above the gain's aim.
            LimitTruePeaks(samples, sampleRate, ceiling * 0.995);
            peak = TruePeak(samples, sampleRate);
            result.limited = true;
        }
        loudness = IntegratedLufs(samples, sampleRate);
        if (std::abs(loudness - targetLufs) < 0.05)
            break;
    }
    result.outputLufs = loudness;
    result.outputTruePeakDb = ToDecibels(peak);
    return result;
}

} // namespace Loudness
