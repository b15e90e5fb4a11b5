/*
 * Checks an audio output that keeps a list of what it was asked to play, so that tests can read it
 * back. It answers lengths from a store built from names and seconds, with no clip files needed.
 * Play and PlayOneShot both add an event and tell the listener, but only Play changes the current
 * clip, which StopAll clears.
 */
#include "platform/audio/RecordingAudioOutput.h"

#include "tests/audio/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ws::AudioEventKind;
using ws::ClipStore;
using ws::RecordingAudioOutput;

RecordingAudioOutput MakeOutput() {
    // Returned as a temporary, the output is built directly in the caller's variable, with no copy
    // or move.
    return RecordingAudioOutput(ClipStore::FromLengths(
        {{"Audio/General/QV_Restart_100", 2.5}, {"Audio/LXC/Week_6/QV_LXC_W6_60_bird", 0.6}}));
}

TEST(RecordingAudioOutput, RecordsEveryRequestInOrderAndTellsTheListener) {
    // Must exist before the missing clip is played, both to catch its message and to forget any
    // earlier logging of it.
    LogCapture log;
    RecordingAudioOutput output = MakeOutput();
    std::vector<std::string> heard;
    output.SetListener([&heard](AudioEventKind kind, std::string_view name) {
        // The listener gets a view of the name, so it makes its own string to keep after the call.
        heard.push_back(std::string(ws::AudioEventKindName(kind)) + " " + std::string(name));
    });

    output.Play("Audio/LXC/Week_6/QV_LXC_W6_60_bird");
    output.PlayOneShot("Audio/General/QV_Restart_100");
    // This name is not in the store. The request is still recorded and heard, but with clipExists
    // false and a message in the log.
    output.Play("Audio/General/QV_Nothing_0");

    const std::vector<std::string> expected = {"play Audio/LXC/Week_6/QV_LXC_W6_60_bird",
                                               "oneshot Audio/General/QV_Restart_100",
                                               "play Audio/General/QV_Nothing_0"};
    EXPECT_EQ(heard, expected);
    ASSERT_EQ(output.Events().size(), 3u);
    EXPECT_EQ(output.Events()[1].kind, AudioEventKind::OneShot);
    EXPECT_TRUE(output.Events()[0].clipExists);
    EXPECT_TRUE(output.Events()[1].clipExists);
    EXPECT_FALSE(output.Events()[2].clipExists);
    EXPECT_EQ(log.CountContaining("missing clip Audio/General/QV_Nothing_0"), 1);
}

TEST(RecordingAudioOutput, PlayReplacesTheCurrentClipAndAOneShotLeavesIt) {
    RecordingAudioOutput output = MakeOutput();
    output.Play("Audio/LXC/Week_6/QV_LXC_W6_60_bird");
    // A one-shot is an event of its own and must not take the place of the clip started by Play.
    output.PlayOneShot("Audio/General/QV_Restart_100");
    EXPECT_EQ(output.CurrentClip(), "Audio/LXC/Week_6/QV_LXC_W6_60_bird");
    output.Play("Audio/General/QV_Restart_100");
    EXPECT_EQ(output.CurrentClip(), "Audio/General/QV_Restart_100");
    output.StopAll();
    EXPECT_EQ(output.CurrentClip(), "");
}

TEST(RecordingAudioOutput, AnswersClipLengthsFromItsStore) {
    const RecordingAudioOutput output = MakeOutput();
    EXPECT_DOUBLE_EQ(output.ClipLength("Audio/General/QV_Restart_100"), 2.5);
    EXPECT_LT(output.ClipLength("Audio/General/QV_Nothing_0"), 0.0);
    EXPECT_TRUE(output.HasClip("Audio/LXC/Week_6/QV_LXC_W6_60_bird"));
    // Nothing has been played or preloaded, yet loading already counts as complete.
    EXPECT_DOUBLE_EQ(output.LoadProgress(), 1.0);
}

} // namespace
