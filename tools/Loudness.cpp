#include "tools/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <numbers>

namespace Loudness {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting filter (a high shelf for the head's
// effect, a high pass below 38 Hz), derived for any sample rate from their
// analogue prototypes so that 48 kHz gives the published coefficients.
Biquad HighShelf(int sampleRate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / sampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int sampleRate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double BlockLufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : Silent;
}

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
    if (samples.empty() || sampleRate <= 0)
        return Silent;
    Biquad shelf = HighShelf(sampleRate), highPass = HighPass(sampleRate);
    const std::size_t step = static_cast<std::size_t>(sampleRate) / 10; // 100 ms
    // Sums of the weighted squares per 100 ms step; a block is four steps.
    std::vector<double> stepSums((samples.size() + step - 1) / step, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double weighted = highPass.Step(shelf.Step(samples[i]));
        stepSums[i / step] += weighted * weighted;
    }
    std::vector<double> blocks; // mean squares
    if (samples.size() < 4 * step) {
        double sum = 0;
        for (double s : stepSums)
            sum += s;
        blocks.push_back(sum / static_cast<double>(samples.size()));
    } else {
        const std::size_t wholeSteps = samples.size() / step;
        for (std::size_t first = 0; first + 4 <= wholeSteps; ++first)
            blocks.push_back(
                (stepSums[first] + stepSums[first + 1] + stepSums[first + 2] + stepSums[first + 3]) /
                static_cast<double>(4 * step));
    }
    const auto gatedMean = [&blocks](double gateLufs) {
        double sum = 0;
        std::size_t count = 0;
        for (double block : blocks) {
            if (BlockLufs(block) > gateLufs) {
                sum += block;
                ++count;
            }
        }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double absolutelyGated = gatedMean(-70.0);
    if (absolutelyGated <= 0)
        return Silent;
    return BlockLufs(gatedMean(BlockLufs(absolutelyGated) - 10.0));
}

double TruePeak(const std::vector<float>& samples, int sampleRate) {
    double peak = 0;
    for (double value : PeakEnvelope(samples, sampleRate))
        peak = std::max(peak, value);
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
