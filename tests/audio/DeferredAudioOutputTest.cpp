#include "platform/audio/DeferredAudioOutput.h"
#include "platform/audio/RecordingAudioOutput.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

// The output is made at its first use or at Open, once, and every call
// reaches it.
TEST(DeferredAudioOutputTest, TheOutputIsMadeOnceAtItsFirstUseOrAtOpen) {
    for (const bool openFirst : {false, true}) {
        int made = 0;
        RecordingAudioOutput* madeOutput = nullptr;
        DeferredAudioOutput audio([&]() -> std::unique_ptr<AudioOutput> {
            ++made;
            auto output =
                std::make_unique<RecordingAudioOutput>(ClipStore::FromLengths({{"Audio/Hello", 1.5}}));
            madeOutput = output.get();
            return output;
        });
        audio.StopAll(); // nothing plays yet: nothing is made for it
        EXPECT_EQ(made, 0);
        EXPECT_FALSE(audio.IsOpen());
        if (openFirst)
            audio.Open();
        EXPECT_EQ(made, openFirst ? 1 : 0);
        EXPECT_DOUBLE_EQ(audio.ClipLength("Audio/Hello"), 1.5);
        audio.Play("Audio/Hello");
        audio.Open();
        EXPECT_EQ(made, 1);
        ASSERT_NE(madeOutput, nullptr);
        EXPECT_EQ(madeOutput->CurrentClip(), "Audio/Hello");
    }
}

TEST(DeferredAudioOutputTest, AMakerThatGivesNothingLeavesASilentOutput) {
    DeferredAudioOutput audio([]() -> std::unique_ptr<AudioOutput> { return nullptr; });
    audio.Play("Audio/Hello");
    audio.PlayOneShot("Audio/Hello");
    EXPECT_LT(audio.ClipLength("Audio/Hello"), 0);
    EXPECT_TRUE(audio.IsOpen());
}

} // namespace
} // namespace ws
