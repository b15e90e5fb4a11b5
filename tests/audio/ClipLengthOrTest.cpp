/*
 * Checks that a clip's length comes from the output's store when the clip is known there, and from
 * the caller's fallback when it is not.
 */
#include "platform/audio/ClipLengthOr.h"

#include "platform/audio/RecordingAudioOutput.h"
#include "tests/audio/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipLengthOr, GivesTheClipsLengthOrTheFallbackForAMissingClip) {
    LogCapture log;
    const ws::RecordingAudioOutput output(ws::ClipStore::FromLengths({{"Audio/word", 0.8}}));
    EXPECT_DOUBLE_EQ(ws::ClipLengthOr(output, "Audio/word", ws::ClipFallbackSeconds::Word), 0.8);
    // Audio/gone is not in the store, so the fallback passed in comes back unchanged.
    EXPECT_DOUBLE_EQ(ws::ClipLengthOr(output, "Audio/gone", ws::ClipFallbackSeconds::SecondHint),
                     ws::ClipFallbackSeconds::SecondHint);
    EXPECT_GT(ws::ClipFallbackSeconds::Word, 0.0);
    EXPECT_GT(ws::ClipFallbackSeconds::Propeller, 0.0);
}

} // namespace
