/*
 * Tests the loudness meter, limiter and leveller on signals built in memory, then the reading and
 * writing of wave files on disk. The signals are sines because their loudness and peak can be
 * worked out by hand, and Sine, Append and FadedIn assemble them into passages. Levelling is
 * checked by measuring its result again, so it relies on the meter tests above it. The file tests
 * share one temporary path, removed after each.
 */
#include "tools/Loudness.h"
#include "tools/SoundFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <sndfile.h>
#include <unistd.h>

namespace {

// `amplitudeDb` is the peak relative to 1.0, so -20 dB gives 0.1, and `phase` is in radians. The
// sample count is cut to a whole number: 0.25 s at 22050 Hz is 5512 samples.
std::vector<float> Sine(int rate, double seconds, double frequency, double amplitudeDb, double phase = 0) {
    std::vector<float> samples(static_cast<std::size_t>(rate * seconds));
    const double amplitude = Loudness::FromDecibels(amplitudeDb);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate + phase));
    return samples;
}

void Append(std::vector<float>& to, const std::vector<float>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The highest stored sample, which can be lower than the true peak of the wave that runs through
// the samples.
double MaxSample(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::abs(s)));
    return peak;
}

// A full-scale 1 kHz sine in one channel is -3.01 LUFS: the K-weighting is
// about neutral there, and the mean square of a sine is half its peak squared.
TEST(Loudness, SinesMeasureAsTheReferenceSays) {
    struct Case {
        int rate;
        double seconds, amplitudeDb, expectedLufs;
    };
    for (const Case& c : {Case{48000, 3.0, 0.0, -3.01}, Case{48000, 3.0, -20.0, -23.01},
                          Case{22050, 3.0, -20.0, -23.01}, Case{32000, 1.0, -40.0, -43.01},
                          // Shorter than one 400 ms block: measured as one block.
                          Case{22050, 0.25, -20.0, -23.01}}) {
        EXPECT_NEAR(Loudness::IntegratedLufs(Sine(c.rate, c.seconds, 1000, c.amplitudeDb), c.rate),
                    c.expectedLufs, 0.05)
            << c.rate << " Hz, " << c.seconds << " s, " << c.amplitudeDb << " dB";
    }
    // No samples and all-zero samples both give the exact Silent value, so callers can compare
    // with ==.
    EXPECT_EQ(Loudness::IntegratedLufs({}, 48000), Loudness::Silent);
    EXPECT_EQ(Loudness::IntegratedLufs(std::vector<float>(48000, 0.0f), 48000), Loudness::Silent);
}

TEST(Loudness, SilenceAndPassagesFarBelowTheRestAreGatedOut) {
    const int rate = 22050;
    std::vector<float> gated = std::vector<float>(rate, 0.0f); // a second of silence
    Append(gated, Sine(rate, 2.0, 1000, -33.0));               // 13 LU below the rest
    Append(gated, Sine(rate, 20.0, 1000, -20.0));
    Append(gated, Sine(rate, 2.0, 1000, -33.0));
    Append(gated, std::vector<float>(2 * rate, 0.0f));
    // The answer is that of the 20 s passage alone. Were the two -33 dB passages counted, the
    // result would be about -23.8, outside the tolerance, and the silence would lower it further.
    EXPECT_NEAR(Loudness::IntegratedLufs(gated, rate), -23.01, 0.1);

    // A passage only 6 LU below counts, and pulls the loudness down.
    std::vector<float> counted = Sine(rate, 4.0, 1000, -26.0);
    Append(counted, Sine(rate, 4.0, 1000, -20.0));
    // Averaging equal lengths at -20 and -26 dB gives about 2 dB less than the louder one, near
    // -25 LUFS. If the softer half were gated out, the result would stay at -23.01.
    EXPECT_LT(Loudness::IntegratedLufs(counted, rate), -23.5);
}

// Raises the first 10 ms from silence: a sine switched on at once rings
// above its peak between samples, as the meter rightly shows.
std::vector<float> FadedIn(std::vector<float> samples, int rate) {
    // A hundredth of a second, 480 samples at 48 kHz. The gain follows half a cosine from 0 to 1,
    // so it joins the rest without a step.
    const std::size_t fade = static_cast<std::size_t>(rate / 100);
    for (std::size_t i = 0; i < fade && i < samples.size(); ++i)
        samples[i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade));
    return samples;
}

TEST(Loudness, TruePeakFindsThePeakBetweenSamples) {
    // A quarter of the sample rate, 45 degrees off: every sample is at 0.707
    // of the sine's peak.
    const std::vector<float> sine = FadedIn(Sine(48000, 0.5, 12000, -6.0, std::numbers::pi / 4), 48000);
    // 0.707 is -3.01 dB, so the samples of a -6 dB sine reach only -9.01 dB. TruePeak has to
    // recover those 3 dB from between them. The 440 Hz sine below has about 50 samples in each
    // cycle, so there the two kinds of peak nearly agree.
    EXPECT_NEAR(Loudness::ToDecibels(MaxSample(sine)), -9.01, 0.05);
    EXPECT_NEAR(Loudness::ToDecibels(Loudness::TruePeak(sine, 48000)), -6.0, 0.1);
    EXPECT_NEAR(Loudness::ToDecibels(Loudness::TruePeak(Sine(22050, 0.5, 440, -12.0), 22050)), -12.0, 0.05);
}

TEST(Loudness, LimitingLowersOnlyThePeaksOverTheCeiling) {
    const int rate = 22050;
    std::vector<float> signal = Sine(rate, 0.5, 300, -20.0);
    Append(signal, Sine(rate, 0.01, 300, -2.0)); // a burst 18 dB over the rest
    Append(signal, Sine(rate, 0.5, 300, -20.0));
    const std::vector<float> before = signal;
    Loudness::LimitTruePeaks(signal, rate, Loudness::FromDecibels(-10.0));
    // Allows 0.05 dB over the -10 dB ceiling.
    EXPECT_LE(Loudness::ToDecibels(Loudness::TruePeak(signal, rate)), -9.95);
    // Away from the burst (100 ms before it, 400 ms after) the signal is untouched.
    const std::size_t burst = static_cast<std::size_t>(rate * 0.5);
    // The burst starts at sample 11025 and lasts 220. The probes lie at the start, 250 ms and 100
    // ms before the burst, and about 450 ms after its end, where the limiter's gain must be back
    // at 1.
    for (std::size_t i : {std::size_t{0}, burst / 2, burst - rate / 10, signal.size() - 1000})
        EXPECT_FLOAT_EQ(signal[i], before[i]) << i;

    std::vector<float> quiet = Sine(rate, 1.0, 300, -20.0);
    const std::vector<float> untouched = quiet;
    Loudness::LimitTruePeaks(quiet, rate, Loudness::FromDecibels(-10.0));
    // A signal already under the ceiling must come back exactly equal, with no rounding from a
    // gain.
    EXPECT_EQ(quiet, untouched);
}

TEST(Loudness, LevellingReachesTheTargetUnderTheCeiling) {
    const int rate = 22050;
    struct Case {
        const char* what;
        std::vector<float> samples;
        bool limited;
    };
    // The burst peaks 24 dB above the rest. A plain gain that brings the whole to -18 LUFS would
    // lift it past -1.5 dBTP, so this case needs the limiter. The two steady sines peak only about
    // 3 dB above their loudness, near -15 dBTP at the target, and need gain alone.
    std::vector<float> peaky = Sine(rate, 1.0, 200, -30.0);
    Append(peaky, Sine(rate, 0.02, 200, -6.0));
    Append(peaky, Sine(rate, 1.0, 200, -30.0));
    std::vector<Case> cases;
    cases.push_back({"quiet sine", Sine(rate, 1.0, 500, -40.0), false});
    cases.push_back({"loud sine", Sine(rate, 1.0, 500, -1.0), false});
    cases.push_back({"quiet with a loud burst", peaky, true});
    for (Case& c : cases) {
        const Loudness::LevelResult result = Loudness::Level(c.samples, rate, -18.0, -1.5);
        EXPECT_NEAR(result.outputLufs, -18.0, 0.1) << c.what;
        // Measures the samples themselves, so a reported figure that does not match the signal
        // fails.
        EXPECT_NEAR(Loudness::IntegratedLufs(c.samples, rate), -18.0, 0.1) << c.what;
        EXPECT_LE(Loudness::ToDecibels(Loudness::TruePeak(c.samples, rate)), -1.45) << c.what;
        EXPECT_EQ(result.limited, c.limited) << c.what;
    }
    std::vector<float> silence(rate, 0.0f);
    // No finite gain can bring silence to the target, so Level reports Silent and the samples stay
    // zero.
    EXPECT_EQ(Loudness::Level(silence, rate, -18.0, -1.5).inputLufs, Loudness::Silent);
    EXPECT_EQ(MaxSample(silence), 0.0);
}

class SoundFileTest : public ::testing::Test {
protected:
    // Removing a path that does not exist is no error, so a test that wrote nothing ends normally.
    void TearDown() override { std::filesystem::remove(path); }
    // A 16-bit wave file with `channels` interleaved channels.
    void WritePcm16(int channels, const std::vector<short>& samples) {
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // With no open handle, sf_strerror(nullptr) describes the failed open. A failed assertion
        // returns from this helper only, not from the test that called it.
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // Counts single samples, not frames: four values in two channels make two frames.
        sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }
    // The process number keeps test programs running at the same time off each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ws_sound_test_" + std::to_string(::getpid()) + ".wav"))
            .string();
};

TEST_F(SoundFileTest, FloatSamplesSurviveARoundTripAndPcmReadsAtFullScale) {
    MonoSound sound;
    sound.sampleRate = 22050;
    // The last value does not fit a 16-bit step, so exact equality after reading shows that the
    // file holds floats.
    sound.samples = {0.0f, 0.5f, -1.0f, 0.123456789f};
    std::string error;
    ASSERT_TRUE(WriteFloatWave(path, sound, error)) << error;
    MonoSound read;
    ASSERT_TRUE(ReadMonoSound(path, read, error)) << error;
    EXPECT_EQ(read.sampleRate, 22050);
    EXPECT_EQ(read.samples, sound.samples);

    // PCM is divided by 32768: 16384 reads as 0.5 and -32768 as exactly -1.
    WritePcm16(1, {16384, -32768, 0});
    ASSERT_TRUE(ReadMonoSound(path, read, error)) << error;
    EXPECT_EQ(read.samples, (std::vector<float>{0.5f, -1.0f, 0.0f}));
}

TEST_F(SoundFileTest, FilesItCannotReadAreRefusedWithAReason) {
    std::string error;
    MonoSound sound;
    EXPECT_FALSE(ReadMonoSound(path + ".missing", sound, error));
    // The reason names the file, so a failure among many clips can be traced.
    EXPECT_NE(error.find(path + ".missing: "), std::string::npos) << error;

    std::ofstream(path) << "hello there, not a wave";
    EXPECT_FALSE(ReadMonoSound(path, sound, error));
    EXPECT_NE(error.find(path + ": "), std::string::npos) << error;

    WritePcm16(2, {1, 2, 3, 4});
    EXPECT_FALSE(ReadMonoSound(path, sound, error));
    EXPECT_NE(error.find("expected mono, found 2 channels"), std::string::npos) << error;

    // A valid header with no data opens without error, so the reader has to refuse it by its
    // length.
    WritePcm16(1, {});
    EXPECT_FALSE(ReadMonoSound(path, sound, error));
    EXPECT_NE(error.find("holds no samples"), std::string::npos) << error;

    // The folders in this path do not exist, so the file cannot be created.
    EXPECT_FALSE(WriteFloatWave(path + ".folder/none/x.wav", sound, error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

} // namespace
