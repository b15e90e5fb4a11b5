#include "platform/audio/ClipMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

namespace ws {
namespace {

std::vector<std::int16_t> Ramp(std::size_t frames, int start, int step) {
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(start + step * static_cast<int>(i % 100));
    return samples;
}

std::vector<std::int16_t> MixFrames(ClipMixer& mixer, std::size_t frames, std::size_t bufferFrames) {
    std::vector<std::int16_t> out(frames, 12345);
    for (std::size_t at = 0; at < frames; at += bufferFrames)
        mixer.Mix(out.data() + at, std::min(bufferFrames, frames - at));
    return out;
}

// A clip alone comes out exactly as it went in, whatever the device's
// buffer size (here across the mixer's own blocks), then silence.
TEST(ClipMixerTest, AClipAloneComesOutSampleForSampleThenSilence) {
    const std::vector<std::int16_t> clip = Ramp(1000, -20000, 400);
    for (const std::size_t buffer : {std::size_t{1}, std::size_t{300}, std::size_t{1024}}) {
        SCOPED_TRACE(buffer);
        ClipMixer mixer(2);
        ASSERT_TRUE(mixer.Play(0, clip.data(), clip.size()));
        const std::vector<std::int16_t> out = MixFrames(mixer, 1500, buffer);
        EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 1000), clip);
        EXPECT_EQ(std::vector<std::int16_t>(out.begin() + 1000, out.end()),
                  std::vector<std::int16_t>(500, 0));
        EXPECT_FALSE(mixer.Playing(0));
        EXPECT_FALSE(mixer.Plays(clip.data()));
    }
}

TEST(ClipMixerTest, TwoChannelsAddUpAndAHaltedChannelStopsAtOnce) {
    const std::vector<std::int16_t> low(600, 1000), high(600, -3000);
    ClipMixer mixer(3);
    mixer.Play(0, low.data(), low.size());
    mixer.Play(2, high.data(), high.size());
    EXPECT_EQ(MixFrames(mixer, 200, 200), std::vector<std::int16_t>(200, -2000));
    mixer.Halt(2);
    EXPECT_FALSE(mixer.Playing(2));
    EXPECT_FALSE(mixer.Plays(high.data()));
    EXPECT_EQ(MixFrames(mixer, 200, 200), std::vector<std::int16_t>(200, 1000));
    // Played again, a clip starts from its beginning; Halt of every channel stops all.
    mixer.Play(2, high.data(), high.size());
    EXPECT_EQ(MixFrames(mixer, 100, 100), std::vector<std::int16_t>(100, -2000));
    mixer.Halt(ClipMixer::AllChannels);
    EXPECT_EQ(MixFrames(mixer, 100, 100), std::vector<std::int16_t>(100, 0));
    EXPECT_FALSE(mixer.Playing(0));
}

TEST(ClipMixerTest, AGroupGivesAFreeChannelOrItsOldest) {
    const std::vector<std::int16_t> clip(100, 1), shortClip(10, 1);
    ClipMixer mixer(4);
    mixer.GroupChannels(1, 3, 7);
    EXPECT_EQ(mixer.GroupOldest(7), ClipMixer::NoChannel);
    // Channel 0 is outside the group: its clip never counts.
    mixer.Play(0, clip.data(), clip.size());
    for (const int channel : {3, 1, 2}) {
        EXPECT_NE(mixer.GroupAvailable(7), ClipMixer::NoChannel);
        mixer.Play(channel, clip.data(), clip.size());
    }
    EXPECT_EQ(mixer.GroupAvailable(7), ClipMixer::NoChannel);
    EXPECT_EQ(mixer.GroupOldest(7), 3);
    // The oldest replaced, the next oldest is the one started after it.
    mixer.Play(3, shortClip.data(), shortClip.size());
    EXPECT_EQ(mixer.GroupOldest(7), 1);
    // A clip that ended frees its channel.
    MixFrames(mixer, 10, 10);
    EXPECT_EQ(mixer.GroupAvailable(7), 3);
    EXPECT_EQ(mixer.GroupAvailable(9), ClipMixer::NoChannel);
}

TEST(ClipMixerTest, RefusesChannelsThatDoNotExistAndEmptyClips) {
    const std::vector<std::int16_t> clip(10, 1);
    ClipMixer mixer(2);
    EXPECT_FALSE(mixer.Play(2, clip.data(), clip.size()));
    EXPECT_FALSE(mixer.Play(-1, clip.data(), clip.size()));
    EXPECT_FALSE(mixer.Play(0, clip.data(), 0));
    EXPECT_FALSE(mixer.Play(0, nullptr, 10));
    EXPECT_FALSE(mixer.Playing(5));
}

// Sums up to the knee pass unchanged; above it they bend smoothly and stay
// under full scale, so loud clips together never wrap round or clip hard.
TEST(ClipMixerTest, SumsOverTheKneeBendUnderFullScale) {
    constexpr std::int32_t knee = ClipMixer::SoftClipKnee;
    for (const std::int32_t sum : {0, 1, -1, 20000, -20000, knee, -knee})
        EXPECT_EQ(ClipMixer::SoftClip(sum), sum);
    std::int32_t previous = knee;
    for (std::int32_t sum = knee + 1; sum <= 9 * 32768; sum += 97) {
        const std::int32_t out = ClipMixer::SoftClip(sum);
        ASSERT_GE(out, previous) << sum;
        ASSERT_LE(out - previous, 97) << sum; // never steeper than the sum itself
        ASSERT_LE(out, std::numeric_limits<std::int16_t>::max()) << sum;
        EXPECT_EQ(ClipMixer::SoftClip(-sum), -out) << sum;
        previous = out;
    }
    EXPECT_GT(previous, 32700);

    const std::vector<std::int16_t> loud(50, 30000);
    ClipMixer mixer(2);
    mixer.Play(0, loud.data(), loud.size());
    mixer.Play(1, loud.data(), loud.size());
    EXPECT_EQ(MixFrames(mixer, 50, 50), std::vector<std::int16_t>(50, ClipMixer::SoftClip(60000)));
}

// The silence counted since the last sample played: it is what puts the
// device to sleep, so it must start where the last clip ends (across the
// mixer's blocks and the device's buffers), not where its buffer ends.
TEST(ClipMixerTest, CountsTheSilenceSinceTheLastSamplePlayed) {
    const std::vector<std::int16_t> shortClip(700, 10), longClip(1000, 20);
    ClipMixer mixer(2);
    MixFrames(mixer, 400, 128);
    EXPECT_EQ(mixer.QuietFrames(), 400u);
    mixer.Play(0, shortClip.data(), shortClip.size());
    EXPECT_EQ(mixer.QuietFrames(), 0u);
    mixer.Play(1, longClip.data(), longClip.size());
    MixFrames(mixer, 900, 300);
    EXPECT_EQ(mixer.QuietFrames(), 0u);
    // The long clip ends 100 samples into this buffer of 1024.
    MixFrames(mixer, 1024, 1024);
    EXPECT_EQ(mixer.QuietFrames(), 924u);
    MixFrames(mixer, 5000, 1024);
    EXPECT_EQ(mixer.QuietFrames(), 5924u);
    // A halted clip is silence from the halt on.
    mixer.Play(0, longClip.data(), longClip.size());
    MixFrames(mixer, 10, 10);
    mixer.Halt(ClipMixer::AllChannels);
    MixFrames(mixer, 300, 300);
    EXPECT_EQ(mixer.QuietFrames(), 300u);
}

// A clip still being decoded plays up to its ready count; samples past it
// sound as silence in their time (and are counted), and the clip resumes
// from where it is due once the count grows.
TEST(ClipMixerTest, AChannelPlaysOnlyUpToTheReadyCountAndResumesAsItGrows) {
    const std::vector<std::int16_t> clip = Ramp(600, 100, 7);
    std::atomic<std::size_t> ready{200};
    ClipMixer mixer(1);
    ASSERT_TRUE(mixer.Play(0, clip.data(), clip.size(), &ready));
    const std::vector<std::int16_t> first = MixFrames(mixer, 300, 128);
    EXPECT_EQ(std::vector<std::int16_t>(first.begin(), first.begin() + 200),
              std::vector<std::int16_t>(clip.begin(), clip.begin() + 200));
    EXPECT_EQ(std::vector<std::int16_t>(first.begin() + 200, first.end()), std::vector<std::int16_t>(100, 0));
    EXPECT_EQ(mixer.StarvedFrames(), 100u);
    EXPECT_TRUE(mixer.Playing(0));

    ready.store(clip.size());
    const std::vector<std::int16_t> rest = MixFrames(mixer, 400, 128);
    EXPECT_EQ(std::vector<std::int16_t>(rest.begin(), rest.begin() + 300),
              std::vector<std::int16_t>(clip.begin() + 300, clip.end()));
    EXPECT_EQ(std::vector<std::int16_t>(rest.begin() + 300, rest.end()), std::vector<std::int16_t>(100, 0));
    EXPECT_EQ(mixer.StarvedFrames(), 100u);
    EXPECT_FALSE(mixer.Playing(0));
}

// A clip found to break off ends there on every channel playing it, at once
// if they are already past that point.
TEST(ClipMixerTest, AShortenedClipEndsWhereItsGoodSoundEnds) {
    const std::vector<std::int16_t> clip = Ramp(600, 100, 7);
    const std::vector<std::int16_t> other = Ramp(600, 50, 1);
    ClipMixer mixer(3);
    mixer.Play(0, clip.data(), clip.size());
    mixer.Play(1, clip.data(), clip.size());
    mixer.Play(2, other.data(), other.size());
    MixFrames(mixer, 100, 100);
    mixer.Shorten(clip.data(), 150);
    const std::vector<std::int16_t> out = MixFrames(mixer, 100, 100);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(out[i], (i < 50 ? 2 * clip[100 + i] : 0) + other[100 + i]) << i;
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_FALSE(mixer.Playing(1));
    EXPECT_TRUE(mixer.Playing(2));
    mixer.Play(0, clip.data(), clip.size());
    MixFrames(mixer, 100, 100);
    mixer.Shorten(clip.data(), 50);
    EXPECT_FALSE(mixer.Playing(0));
}

} // namespace
} // namespace ws
