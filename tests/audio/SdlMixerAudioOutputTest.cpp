/*
 * Plays generated sine tones through the SDL mixer output on SDL's dummy driver, so no real sound
 * hardware is needed. The fixture writes two tone files and a manifest into a temporary folder and
 * loads them into a clip store. Each test builds its own output over a store, starts clips and
 * reads back playing state, lengths, cache size or log lines. Where log lines are counted, the
 * capture is created before the output, so messages from its construction are counted too. Tests
 * that need an open output skip when there is none; the last one expects it closed.
 */
#include "platform/audio/SdlMixerAudioOutput.h"

#include "tests/audio/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sends the low bytes of the value first, whatever the byte order of the host: 22050 (0x5622) in
// four bytes goes out as 22 56 00 00.
void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit mono sine tone at 22.05 kHz.
void WriteTone(const fs::path& file, double seconds, double frequency) {
    constexpr std::uint32_t rate = 22050;
    // The fraction is cut off: 3.0 s gives 66150 frames, which is 132300 bytes of sound.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // This size leaves out the eight bytes up to and including itself: 36 more header bytes plus
    // two per frame, so 132336 for 3 s.
    PutLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    // PCM, then one channel. The byte rate, frame size and sample width below must change together
    // with these.
    PutLe(out, 1, 2);
    PutLe(out, 1, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // At half amplitude the peak is about 16383, so the cast to 16 bits cannot overflow.
        const double sample = 0.5 * std::sin(2.0 * 3.14159265358979 * frequency * i / rate);
        // Going through the signed 16-bit type first keeps negative samples well defined: -1
        // becomes 0xffff. Casting a negative double straight to unsigned would be undefined.
        PutLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(sample * 32767.0)) & 0xffff, 2);
    }
}

class SdlMixerAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again for every test, overwriting any earlier value, because the last test in here
        // changes the driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("ws-mixer-test-" + std::to_string(getpid()));
        fs::create_directories(folder / "speech");
        // Three seconds outlasts the checks of a test, so a clip should not end by itself before
        // its state is read.
        WriteTone(folder / "speech" / "a.wav", 3.0, 440.0);
        WriteTone(folder / "speech" / "b.wav", 3.0, 660.0);
        // The unnamed stream is closed at the end of this statement, so the manifest is complete
        // on disk before Load reads it. The last two rows are wrong on purpose: a 3 s tone
        // declared as 1 s, and a file that is never written.
        std::ofstream(folder / ws::ClipStore::ManifestPath) << "Audio/a\tspeech/a.wav\t3.000\n"
                                                               "Audio/b\tspeech/b.wav\t3.000\n"
                                                               "Audio/wrong-length\tspeech/a.wav\t1.000\n"
                                                               "Audio/no-file\tspeech/none.wav\t1.000\n";
        ASSERT_TRUE(store.Load(folder));
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    // Outputs over this store are locals of a test body, so they are destroyed before it.
    ws::ClipStore store;
};

TEST_F(SdlMixerAudioOutputTest, PlaysAGeneratedClipOnTheDummyDevice) {
    ws::SdlMixerAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "the SDL mixer cannot open the dummy device here";
    EXPECT_NEAR(output.Preload("Audio/a"), 3.0, 0.01);
    output.Play("Audio/a");
    EXPECT_TRUE(output.IsCurrentPlaying());
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/a"), 3.0);
    output.StopAll();
    EXPECT_FALSE(output.IsCurrentPlaying());
}

TEST_F(SdlMixerAudioOutputTest, PlayReplacesTheCurrentClipAndOneShotsMixOverIt) {
    // Two one-shot channels, so the third one-shot below finds none free.
    ws::SdlMixerAudioOutput output(store, 2);
    if (!output.IsOpen())
        GTEST_SKIP() << "the SDL mixer cannot open the dummy device here";
    output.Play("Audio/a");
    output.PlayOneShot("Audio/b");
    EXPECT_TRUE(output.IsCurrentPlaying());
    EXPECT_EQ(output.PlayingOneShots(), 1);
    output.Play("Audio/b");
    EXPECT_TRUE(output.IsCurrentPlaying());
    EXPECT_EQ(output.PlayingOneShots(), 1);
    // With every one-shot channel busy, the oldest one-shot gives way.
    output.PlayOneShot("Audio/a");
    output.PlayOneShot("Audio/b");
    EXPECT_EQ(output.PlayingOneShots(), 2);
    EXPECT_TRUE(output.IsCurrentPlaying());
}

TEST_F(SdlMixerAudioOutputTest, AMissingOrUndecodableClipPlaysNothingAndIsLoggedOnce) {
    LogCapture log;
    ws::SdlMixerAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "the SDL mixer cannot open the dummy device here";
    // Repeated so that a message logged on every attempt would be counted three times instead of
    // once.
    for (int i = 0; i < 3; ++i) {
        output.Play("Audio/missing");
        output.PlayOneShot("Audio/no-file");
    }
    EXPECT_FALSE(output.IsCurrentPlaying());
    EXPECT_EQ(output.PlayingOneShots(), 0);
    EXPECT_EQ(log.CountContaining("missing clip Audio/missing"), 1);
    EXPECT_EQ(log.CountContaining("cannot decode clip Audio/no-file"), 1);
}

// Checked at start, a clip whose file cannot play is reported there, once,
// and the mixer never tries it (no library message about it later).
TEST_F(SdlMixerAudioOutputTest, AClipCheckedAsUnplayableIsNeverHandedToTheMixer) {
    LogCapture log;
    ws::ClipStore checked;
    // A folder under a clip's file name: the path exists, yet there is nothing to decode.
    fs::create_directories(folder / "speech" / "folder.opus");
    checked.Parse("Audio/folder\tspeech/folder.opus\t1.0\n", folder, "manifest");
    EXPECT_EQ(checked.CheckFiles(), 1);
    ws::SdlMixerAudioOutput output(checked);
    if (!output.IsOpen())
        GTEST_SKIP() << "the SDL mixer cannot open the dummy device here";
    output.Play("Audio/folder");
    output.PlayOneShot("Audio/folder");
    EXPECT_FALSE(output.IsCurrentPlaying());
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/folder"), 1.0);
    EXPECT_EQ(
        log.CountContaining("clip Audio/folder cannot play: " + (folder / "speech/folder.opus").string() +
                            " is a folder, not a file; nothing plays for it"),
        1);
    // Wider than the search above: a decoding error from either play would also name the clip and
    // raise this to 2.
    EXPECT_EQ(log.CountContaining("Audio/folder"), 1);
}

TEST_F(SdlMixerAudioOutputTest, ADecodedLengthThatDiffersFromTheManifestIsLoggedOnce) {
    LogCapture log;
    ws::SdlMixerAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "the SDL mixer cannot open the dummy device here";
    output.Play("Audio/wrong-length");
    output.Play("Audio/wrong-length");
    EXPECT_EQ(log.CountContaining("clip Audio/wrong-length lasts 3.000 s, the manifest says 1.000 s"), 1);
    // The game keeps timing by the manifest.
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/wrong-length"), 1.0);
}

TEST_F(SdlMixerAudioOutputTest, KeepsItsDecodedCacheWithinBudget) {
    // One 3 s clip decodes to about 130 KB; the budget holds one of them.
    ws::SdlMixerAudioOutput output(store, 2, 200 * 1024);
    if (!output.IsOpen())
        GTEST_SKIP() << "the SDL mixer cannot open the dummy device here";
    output.Preload("Audio/a");
    output.Preload("Audio/b");
    // Both clips together need about 264600 bytes against a budget of 204800, so they cannot both
    // stay.
    EXPECT_LE(output.CachedBytes(), 200u * 1024u);
    // Rules out meeting the budget by caching nothing at all.
    EXPECT_GT(output.CachedBytes(), 0u);
}

// No sound device, or no mixer library to load: silent, one line, lengths known.
TEST_F(SdlMixerAudioOutputTest, WithoutASoundDeviceOrTheMixerItStaysSilentAndStillKnowsLengths) {
    struct Case {
        const char* driver;
        const char* library;
        const char* logged;
    };
    // Each case takes away one thing: first the driver, then, with the dummy driver back, the
    // mixer library.
    for (const Case& lacking :
         {Case{"no-such-driver", nullptr, "the app runs silent"},
          Case{"dummy", "libno-such-mixer.so", "libno-such-mixer.so cannot be loaded"}}) {
        SCOPED_TRACE(lacking.logged);
        LogCapture log;
        setenv("SDL_AUDIODRIVER", lacking.driver, 1);
        ws::SdlMixerAudioOutput output(store, ws::SdlMixerAudioOutput::DefaultOneShotChannels,
                                       ws::SdlMixerAudioOutput::DefaultCacheBytes, lacking.library);
        EXPECT_FALSE(output.IsOpen());
        output.Play("Audio/a");
        output.PlayOneShot("Audio/b");
        output.StopAll();
        EXPECT_FALSE(output.IsCurrentPlaying());
        EXPECT_EQ(output.PlayingOneShots(), 0);
        EXPECT_DOUBLE_EQ(output.ClipLength("Audio/b"), 3.0);
        // In the first case this and the next check look for the same text and count the same
        // line.
        EXPECT_EQ(log.CountContaining("the app runs silent"), 1);
        EXPECT_EQ(log.CountContaining(lacking.logged), 1);
    }
}

} // namespace
