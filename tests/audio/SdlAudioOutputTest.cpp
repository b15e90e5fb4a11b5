#include "platform/audio/SdlAudioOutput.h"

#include "platform/core/WholeFile.h"
#include "tests/audio/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SdlAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder = fs::temp_directory_path() / ("ws-audio-output-test-" + std::to_string(getpid()));
        fs::create_directories(folder / "speech");
        fs::copy_file(fs::path(WS_TEST_CLIP_DIR) / "tone440.opus", folder / "speech" / "a.opus");
        fs::copy_file(fs::path(WS_TEST_CLIP_DIR) / "tone660.opus", folder / "speech" / "b.opus");
        // Ogg Opus at its start (so the start's check passes it), broken after.
        std::string head(36, '\0');
        std::ifstream(folder / "speech" / "a.opus", std::ios::binary).read(head.data(), 36);
        std::ofstream(folder / "speech" / "broken.opus", std::ios::binary) << head << std::string(500, 'x');
        // Whole but damaged in its middle: it decodes well up to there.
        std::string whole;
        ASSERT_TRUE(ws::ReadWholeFile((folder / "speech" / "a.opus").string(), whole, why));
        whole.replace(whole.size() / 2, 200, std::string(200, 'x'));
        std::ofstream(folder / "speech" / "torn.opus", std::ios::binary) << whole;
        std::ofstream(folder / ws::ClipStore::ManifestPath) << "Audio/a\tspeech/a.opus\t3.000\n"
                                                               "Audio/b\tspeech/b.opus\t3.000\n"
                                                               "Audio/wrong-length\tspeech/a.opus\t1.000\n"
                                                               "Audio/no-file\tspeech/none.opus\t1.000\n"
                                                               "Audio/broken\tspeech/broken.opus\t1.000\n"
                                                               "Audio/torn\tspeech/torn.opus\t3.000\n";
        ASSERT_TRUE(store.Load(folder));
    }
    void TearDown() override { fs::remove_all(folder); }

    // The clip's samples decoded whole at once.
    std::vector<std::int16_t> DecodedWhole(const char* file) {
        std::string bytes;
        std::vector<std::int16_t> samples;
        EXPECT_TRUE(ws::ReadWholeFile((folder / "speech" / file).string(), bytes, why));
        EXPECT_TRUE(ws::DecodeOpusClip(bytes, samples, why)) << why;
        return samples;
    }

    fs::path folder;
    ws::ClipStore store;
    std::string why;
};

// The first play decodes only the clip's start before it sounds; each pump
// decodes at most a slice more, into room the clip had from the start,
// until it is whole and sample for sample what a whole decode gives.
TEST_F(SdlAudioOutputTest, AFirstPlayStartsOnItsFirstPartAndPumpingMakesItWhole) {
    ws::SdlAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    output.Play("Audio/a");
    EXPECT_TRUE(output.IsCurrentPlaying());
    EXPECT_EQ(output.ReadyFrames("Audio/a"), ws::SdlAudioOutput::FirstPartFrames);
    const std::size_t whole = 3 * ws::OpusDecodeRate;
    ASSERT_NE(output.CachedSamples("Audio/a"), nullptr);
    EXPECT_EQ(output.CachedSamples("Audio/a")->size(), whole);
    EXPECT_EQ(output.CachedBytes(), whole * sizeof(std::int16_t));
    int pumps = 0;
    for (std::size_t before = output.ReadyFrames("Audio/a"); output.Pump() && pumps < 100; ++pumps) {
        EXPECT_EQ(output.ReadyFrames("Audio/a") - before, ws::SdlAudioOutput::SliceFrames);
        before = output.ReadyFrames("Audio/a");
    }
    EXPECT_EQ(pumps, 5);
    EXPECT_FALSE(output.Pump());
    EXPECT_EQ(output.ReadyFrames("Audio/a"), whole);
    EXPECT_EQ(*output.CachedSamples("Audio/a"), DecodedWhole("a.opus"));
    EXPECT_EQ(output.CachedBytes(), whole * sizeof(std::int16_t));
    // Played again, it is whole already: nothing more to do.
    output.Play("Audio/a");
    EXPECT_FALSE(output.Pump());
}

// Damaged part way, a clip keeps the sound before the damage, counts only
// that in the cache, and says so once.
TEST_F(SdlAudioOutputTest, AClipThatBreaksMidwayEndsWhereItsGoodSoundEnds) {
    LogCapture log;
    ws::SdlAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    output.Play("Audio/torn");
    while (output.Pump()) {
    }
    const std::vector<std::int16_t>* torn = output.CachedSamples("Audio/torn");
    ASSERT_NE(torn, nullptr);
    const std::vector<std::int16_t> good = DecodedWhole("a.opus");
    ASSERT_GT(torn->size(), ws::SdlAudioOutput::FirstPartFrames);
    ASSERT_LT(torn->size(), good.size());
    EXPECT_TRUE(std::equal(torn->begin(), torn->end(), good.begin()));
    EXPECT_EQ(output.CachedBytes(), torn->size() * sizeof(std::int16_t));
    EXPECT_EQ(log.CountContaining("clip Audio/torn breaks off"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
    output.Play("Audio/torn");
    EXPECT_DOUBLE_EQ(output.Preload("Audio/torn"), static_cast<double>(torn->size()) / ws::OpusDecodeRate);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SdlAudioOutputTest, PlaysAGeneratedClipOnTheDummyDevice) {
    ws::SdlAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    // Decoded at the rate it was made at, to the sample.
    EXPECT_DOUBLE_EQ(output.Preload("Audio/a"), 3.0);
    output.Play("Audio/a");
    EXPECT_TRUE(output.IsCurrentPlaying());
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/a"), 3.0);
    output.StopAll();
    EXPECT_FALSE(output.IsCurrentPlaying());
}

TEST_F(SdlAudioOutputTest, PlayReplacesTheCurrentClipAndOneShotsMixOverIt) {
    ws::SdlAudioOutput output(store, 2);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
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

TEST_F(SdlAudioOutputTest, AMissingOrUndecodableClipPlaysNothingAndIsLoggedOnce) {
    LogCapture log;
    ws::SdlAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    for (int i = 0; i < 3; ++i) {
        output.Play("Audio/missing");
        output.PlayOneShot("Audio/no-file");
        output.Play("Audio/broken");
    }
    EXPECT_FALSE(output.IsCurrentPlaying());
    EXPECT_EQ(output.PlayingOneShots(), 0);
    EXPECT_EQ(log.CountContaining("missing clip Audio/missing"), 1);
    EXPECT_EQ(log.CountContaining("cannot decode clip Audio/no-file"), 1);
    EXPECT_EQ(log.CountContaining("cannot decode clip Audio/broken"), 1);
}

// Checked at start, a clip whose file cannot play is reported there, once,
// and the decoder never tries it (no message about it later).
TEST_F(SdlAudioOutputTest, AClipCheckedAsUnplayableIsNeverHandedToTheDecoder) {
    LogCapture log;
    ws::ClipStore checked;
    fs::create_directories(folder / "speech" / "folder.opus");
    checked.Parse("Audio/folder\tspeech/folder.opus\t1.0\n", folder, "manifest");
    EXPECT_EQ(checked.CheckFiles(), 1);
    ws::SdlAudioOutput output(checked);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    output.Play("Audio/folder");
    output.PlayOneShot("Audio/folder");
    EXPECT_FALSE(output.IsCurrentPlaying());
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/folder"), 1.0);
    EXPECT_EQ(
        log.CountContaining("clip Audio/folder cannot play: " + (folder / "speech/folder.opus").string() +
                            " is a folder, not a file; nothing plays for it"),
        1);
    EXPECT_EQ(log.CountContaining("Audio/folder"), 1);
}

TEST_F(SdlAudioOutputTest, ADecodedLengthThatDiffersFromTheManifestIsLoggedOnce) {
    LogCapture log;
    ws::SdlAudioOutput output(store);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    output.Play("Audio/wrong-length");
    output.Play("Audio/wrong-length");
    EXPECT_EQ(log.CountContaining("clip Audio/wrong-length lasts 3.000 s, the manifest says 1.000 s"), 1);
    // The game keeps timing by the manifest.
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/wrong-length"), 1.0);
}

TEST_F(SdlAudioOutputTest, KeepsItsDecodedCacheWithinBudget) {
    // One 3 s clip decodes to about 280 KB; the budget holds one of them.
    ws::SdlAudioOutput output(store, 2, 400 * 1024);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    output.Preload("Audio/a");
    output.Preload("Audio/b");
    EXPECT_LE(output.CachedBytes(), 400u * 1024u);
    EXPECT_GT(output.CachedBytes(), 0u);
}

// Asleep from its opening, the device wakes for a clip that plays and for
// nothing else; it sleeps again once it has mixed SleepAfterSeconds of
// silence, a count the mixer's own test covers.
TEST_F(SdlAudioOutputTest, TheDeviceSleepsUntilAClipPlays) {
    ws::SdlAudioOutput output(store, 2);
    if (!output.IsOpen())
        GTEST_SKIP() << "SDL cannot open the dummy sound device here";
    EXPECT_TRUE(output.IsAsleep());
    output.Preload("Audio/a");
    output.Play("Audio/missing");
    output.PlayOneShot("Audio/broken");
    output.StopAll();
    EXPECT_TRUE(output.IsAsleep());
    output.PlayOneShot("Audio/b");
    EXPECT_FALSE(output.IsAsleep());
    EXPECT_EQ(output.PlayingOneShots(), 1);
    // Woken, it stays awake through a stop: a further play must not wait.
    output.StopAll();
    output.Play("Audio/a");
    EXPECT_FALSE(output.IsAsleep());
    EXPECT_TRUE(output.IsCurrentPlaying());
}

// No sound device: silent, one line, lengths known.
TEST_F(SdlAudioOutputTest, WithoutASoundDeviceItStaysSilentAndStillKnowsLengths) {
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ws::SdlAudioOutput output(store);
    EXPECT_FALSE(output.IsOpen());
    output.Play("Audio/a");
    output.PlayOneShot("Audio/b");
    output.StopAll();
    EXPECT_FALSE(output.IsCurrentPlaying());
    EXPECT_EQ(output.PlayingOneShots(), 0);
    EXPECT_TRUE(output.IsAsleep());
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/b"), 3.0);
    EXPECT_EQ(log.CountContaining("the app runs silent"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
