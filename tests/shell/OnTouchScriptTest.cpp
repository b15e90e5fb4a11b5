/*
 * Checks that a word tile speaks when it is touched, using real presses and drags from the shared
 * grabble fixture. SetUp places one tile in the first of two swap cells, connects it to the touch
 * script and provides a recording output as the current player. The tests then compare the
 * recorded sounds with where the tile ends up.
 */
#include "Scripts/OnTouchScript.h"
#include "Scripts/AudioScript.h"
#include "Scripts/AudioSource.h"

#include "platform/audio/RecordingAudioOutput.h"
#include "tests/grabble/GrabbleFixture.h"

#include <string>
#include <vector>

namespace grabble_test {
namespace {

// Word tiles of a sorting screen, wired to speak when touched.
class OnTouchScriptTest : public GrabbleTest {
protected:
    void SetUp() override {
        GrabbleTest::SetUp();
        ws::Object* player = ws::Object::Create("AudioPlayer");
        player->AddComponent<AudioSource>(&output);
        player->AddComponent<AudioScript>();
        touch = ws::Object::Create("Controller")->AddComponent<OnTouchScript>();
        home = MakeCell("Home", screen, CellType::Swap, {300, 300});
        away = MakeCell("Away", screen, CellType::Swap, {900, 300});
        tile = MakeItem("too", home);
        tile->sound = "Audio/BNF/Week_7/QV_Open_W7_170_too";
        touch->SpeakOnTouchOf(*tile);
        Step();
    }
    void TearDown() override {
        // The current source is static, so it is let go before the base fixture takes the scene
        // down.
        AudioScript::audioSource.Reset();
        GrabbleTest::TearDown();
    }

    // Covers the whole test, as the output is not cleared between steps.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const ws::RecordedAudioEvent& event : output.Events())
            names.push_back(std::string(ws::AudioEventKindName(event.kind)) + " " + event.name);
        return names;
    }

    ws::RecordingAudioOutput output;
    OnTouchScript* touch = nullptr;
    DragAndDropCell* home = nullptr;
    DragAndDropCell* away = nullptr;
    DragAndDropItem* tile = nullptr;
};

TEST_F(OnTouchScriptTest, TouchedTileLogsItsSoundAndSpeaksItOnceWhenTheFingerGoesDown) {
    // The sound is checked before the release, which proves that it comes from the finger going
    // down and not from a finished tap.
    Press(CentreOf(tile));
    EXPECT_EQ(Played(), (std::vector<std::string>{"play Audio/BNF/Week_7/QV_Open_W7_170_too"}));
    EXPECT_EQ(debugLines, (std::vector<std::string>{"Audio/BNF/Week_7/QV_Open_W7_170_too"}));
    Release(CentreOf(tile));
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(home->GetItem(), tile);
}

TEST_F(OnTouchScriptTest, TouchAndDragSpeaksOnceAndStillMovesTheTile) {
    // A drag contains a press and a release, yet it must give one sound and not hold up the move.
    Drag(home, away);
    EXPECT_EQ(Played(), (std::vector<std::string>{"play Audio/BNF/Week_7/QV_Open_W7_170_too"}));
    EXPECT_EQ(away->GetItem(), tile);
    EXPECT_EQ(home->GetItem(), nullptr);
    // The icon that follows the finger must not be left behind after the drop.
    EXPECT_EQ(IconCount(), 0u);
}

} // namespace
} // namespace grabble_test
