/*
 * Checks that sound requests made through the static AudioScript calls reach the right output.
 * MakePlayer builds a source and a script on one object, and each test then reads what the
 * recording outputs received or what the log sink caught. The current source and the app backend
 * are static and outlive a test, so TearDown clears both. The log sink drops warnings, which lets
 * the tests compare whole lists of lines.
 */
#include "Scripts/AudioScript.h"
#include "Scripts/AudioSource.h"
#include "Scripts/OnTouchScript.h"

#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AudioScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws::Log::SetStandardErrorEnabled(false);
        // Warnings of the recording output about clips it does not have are
        // left out.
        sink = ws::Log::AddSink([this](ws::LogLevel level, std::string_view line) {
            if (level != ws::LogLevel::Warning)
                logLines.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it has to go before the fixture does,
        // or a later log line would write into a destroyed vector.
        ws::Log::RemoveSink(sink);
        ws::Log::SetStandardErrorEnabled(true);
        // The current source is shared by the whole process. Left set, it would still refer to
        // this test's player, and the test that expects silence before any player exists would
        // depend on the order of the tests.
        AudioScript::audioSource.Reset();
        // The backend may point at the fixture's own output, which is destroyed after this.
        AudioSource::SetAppBackend(nullptr);
    }

    // An audio-player object, created as a screen would create it.
    ws::Object* MakePlayer(const char* name, ws::AudioOutput& output) {
        engine.GetScene().BeginBuild();
        ws::Object* player = ws::Object::Create(name);
        // The script needs an output on its own object: one built without a source is reported in
        // the log and does not become current.
        player->AddComponent<AudioSource>(&output);
        player->AddComponent<AudioScript>();
        engine.GetScene().EndBuild();
        return player;
    }

    static std::vector<std::string> Names(const ws::RecordingAudioOutput& output) {
        std::vector<std::string> names;
        // Each event becomes its kind, a space and the clip name, such as "oneshot
        // Audio/General/QV_LXC_Propeller_63", so one comparison covers kind, clip and order.
        for (const ws::RecordedAudioEvent& event : output.Events())
            names.push_back(std::string(ws::AudioEventKindName(event.kind)) + " " + event.name);
        return names;
    }

    ws::Engine engine;
    ws::RecordingAudioOutput first;
    ws::RecordingAudioOutput second;
    std::vector<std::string> logLines;
    int sink = 0;
};

TEST_F(AudioScriptTest, PlaysNothingBeforeTheFirstAudioPlayerExists) {
    AudioScript::PlayAudio("Audio/General/QV_Home_Help_10");
    AudioScript::PlayOneShot("Audio/General/QV_Word_Move_70");
    // With no player there is no clip to measure, and a negative length says so; zero would read
    // as an empty clip.
    EXPECT_LT(AudioScript::ClipLength("Audio/General/QV_Home_Help_10"), 0);
}

TEST_F(AudioScriptTest, EveryRequestGoesToTheOutputOfTheNewestAudioPlayer) {
    MakePlayer("FirstPlayer", first);
    AudioScript::PlayAudio("Audio/General/QV_Home_Help_10");
    MakePlayer("SecondPlayer", second);
    AudioScript::PlayAudio("Audio/General/QV_LXC_Selector_Help_20");
    AudioScript::PlayOneShot("Audio/General/QV_LXC_Propeller_63");

    // The first output keeps just the request made before the second player was built, so requests
    // are neither sent to both nor moved over.
    EXPECT_EQ(Names(first), (std::vector<std::string>{"play Audio/General/QV_Home_Help_10"}));
    EXPECT_EQ(Names(second), (std::vector<std::string>{"play Audio/General/QV_LXC_Selector_Help_20",
                                                       "oneshot Audio/General/QV_LXC_Propeller_63"}));
    // PlayAudio replaced the current clip; the one-shot left it alone.
    EXPECT_EQ(second.CurrentClip(), "Audio/General/QV_LXC_Selector_Help_20");
}

TEST_F(AudioScriptTest, AnOlderPlayerThatIsCreatedAgainDoesNotTakeOverFromANewerOne) {
    ws::Object* older = MakePlayer("FirstPlayer", first);
    MakePlayer("SecondPlayer", second);
    // Showing the older object again is no creation.
    older->SetActive(false);
    older->SetActive(true);
    AudioScript::PlayAudio("Audio/General/QV_Restart_100");
    EXPECT_TRUE(first.Events().empty());
    EXPECT_EQ(second.Events().size(), 1u);
}

TEST_F(AudioScriptTest, AudioSourceWithoutItsOwnOutputUsesTheAppBackend) {
    // The source below is given no output of its own, so this backend, set before the build, is
    // the one it can play through.
    AudioSource::SetAppBackend(&first);
    engine.GetScene().BeginBuild();
    ws::Object* player = ws::Object::Create("AudioPlayer");
    player->AddComponent<AudioSource>();
    player->AddComponent<AudioScript>();
    engine.GetScene().EndBuild();
    AudioScript::PlayAudio("Audio/General/QV_Open_Help_160");
    EXPECT_EQ(Names(first), (std::vector<std::string>{"play Audio/General/QV_Open_Help_160"}));
}

TEST_F(AudioScriptTest, AudioPlayerWithoutAnOutputIsReportedAndLeavesTheCurrentOneInPlace) {
    MakePlayer("FirstPlayer", first);
    engine.GetScene().BeginBuild();
    ws::Object::Create("Broken")->AddComponent<AudioScript>();
    engine.GetScene().EndBuild();
    AudioScript::PlayAudio("Audio/General/QV_Home_Help_10");
    EXPECT_EQ(first.Events().size(), 1u);
    // The sink leaves out warnings, so a size of one means that building both objects and playing
    // the clip logged nothing else.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("\"Broken\" has no audio output"), std::string::npos);
}

TEST_F(AudioScriptTest, TouchedWordTileLogsItsSoundThenSpeaksIt) {
    MakePlayer("AudioPlayer", first);
    first.SetListener([this](ws::AudioEventKind, std::string_view name) {
        // The name is in the log before it is played.
        ASSERT_FALSE(logLines.empty());
        EXPECT_EQ(logLines.back(), name);
    });
    engine.GetScene().BeginBuild();
    ws::Object* tile = ws::Object::Create("too");
    auto* item = tile->AddComponent<DragAndDropItem>();
    item->sound = "Audio/BNF/Week_7/QV_Open_W7_170_too";
    auto* touch = tile->AddComponent<OnTouchScript>();
    engine.GetScene().EndBuild();
    // Drops whatever building the tile logged, so that the comparison below counts only the two
    // calls that follow.
    logLines.clear();

    touch->PlaySoundForItem(item);
    // A null item must add neither a log line nor a sound; both lists below are compared after
    // this call and still hold one entry.
    touch->PlaySoundForItem(nullptr);

    EXPECT_EQ(logLines, (std::vector<std::string>{"Audio/BNF/Week_7/QV_Open_W7_170_too"}));
    EXPECT_EQ(Names(first), (std::vector<std::string>{"play Audio/BNF/Week_7/QV_Open_W7_170_too"}));
}

} // namespace
