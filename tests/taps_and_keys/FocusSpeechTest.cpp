// The focus speaks: keys and the scan land the focus on buttons, word tiles
// and jars, and each says its name; a pointer says nothing more than it did.

#include "PlayFixture.h"

#include "Scripts/AudioScript.h"
#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"
#include "Scripts/SpokenName.h"

#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

class FocusSpeech : public PlayFixture {
protected:
    // The clip of the newest "play" line, or empty.
    std::string LastPlayed() const {
        for (auto line = trace.rbegin(); line != trace.rend(); ++line) {
            const std::size_t at = line->find(" play ");
            if (at != std::string::npos)
                return line->substr(at + 6);
        }
        return {};
    }

    // One round of Tab over the screen; each landing says the name of what
    // it landed on, a clip the build has made, unless it has none (a
    // letter-pattern tile, a cell of the board or the build area).
    std::vector<SpokenName> SayRound(const std::string& where) {
        std::vector<SpokenName> said;
        const ws::Object* first = nullptr;
        for (int i = 0; i < 200; ++i) {
            Run("key Tab");
            const ws::Object* focused = Focus().GetFocused();
            if (!focused || focused == first)
                break;
            if (!first)
                first = focused;
            const std::optional<SpokenName> name = SpokenNameFor(*focused);
            const bool mute =
                !focused->GetComponent<ws::Button>() && (!focused->GetComponent<DragAndDropItem>() ||
                                                         Screen() == 3 || Screen() == 6 || Screen() == 7);
            if (!name || name->clip.empty()) {
                EXPECT_TRUE(mute) << where << ": " << focused->GetName() << " says nothing";
                continue;
            }
            EXPECT_FALSE(name->text.empty()) << where << ": " << focused->GetName();
            EXPECT_EQ(LastPlayed(), name->clip) << where << ": " << focused->GetName();
            EXPECT_GT(AudioScript::ClipLength(name->clip), 0) << where << ": no clip " << name->clip;
            said.push_back(*name);
        }
        return said;
    }
};

TEST_F(FocusSpeech, EveryButtonWordTileAndJarTheFocusReachesSaysItsName) {
    for (const int screen : {0, 1, 2, 3, 4, 5, 6, 7}) {
        Start();
        Open(screen);
        Run("wait 3");
        const std::string where = "screen " + std::to_string(screen);
        std::vector<std::string> texts;
        for (const SpokenName& name : SayRound(where))
            texts.push_back(name.text);
        // Each page of weeks too.
        for (int page = 2; page < 10; ++page) {
            const ws::Object* next = Find("NextPageButton");
            const ws::Button* button = next ? next->GetComponent<ws::Button>() : nullptr;
            if (!button || !button->IsInteractable())
                break;
            Run("tap NextPageButton");
            Run("wait 1");
            for (const SpokenName& name : SayRound(where + " page " + std::to_string(page)))
                texts.push_back(name.text);
        }
        const auto said = [&texts](const std::string& text) {
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        };
        EXPECT_TRUE(said("Home")) << where;
        EXPECT_TRUE(said("Help")) << where;
        if (screen == 0) {
            EXPECT_TRUE(said("Lexicrane!"));
            EXPECT_TRUE(said("Binnify!"));
        }
        if (screen == 1 || screen == 2) {
            const std::vector<int>& weeks = screen == 1 ? LXC_Data::WeekNumbers : BNF_Data::WeekNumbers;
            for (const int week : weeks)
                EXPECT_TRUE(said("Week " + std::to_string(week))) << where;
        }
        if (screen == 3 || screen == 6 || screen == 7) {
            EXPECT_TRUE(said("Play")) << where;
        }
    }
}

// By keys from the home screen: the screen a key opens speaks from its first
// button on, as the one before did.
TEST_F(FocusSpeech, AScreenOpenedByAKeySpeaksFromItsFirstButton) {
    Start();
    Run("key Tab");
    EXPECT_EQ(LastPlayed(), "Audio/General/QV_Name_Home");
    TabToName("SortingButton");
    EXPECT_EQ(LastPlayed(), "Audio/General/QV_Name_Binnify");
    Run("key Enter");
    Run("wait 1");
    ASSERT_EQ(Screen(), 2);
    Run("key Tab");
    ASSERT_NE(Focus().GetFocused(), nullptr);
    EXPECT_EQ(Focus().GetFocused()->GetName(), "HomeButton");
    EXPECT_EQ(LastPlayed(), "Audio/General/QV_Name_Home");
}

// Every jar of every closed week, with a word picked: its label as letters,
// or as a number in week 23.
TEST_F(FocusSpeech, EveryJarSaysItsLabelWhileAWordIsPicked) {
    const std::map<std::string, std::string> expected = {
        {"o_e", "o consonant e"}, {"oa", "o a"}, {"igh", "i g h"}, {"y", "y"}, {"1", "one"}, {"2", "two"}};
    for (std::size_t row = 0; row < BNF_Data::CS_WeekNumbers.size(); ++row) {
        const int week = BNF_Data::CS_WeekNumbers[row];
        SCOPED_TRACE("week " + std::to_string(week));
        Start();
        OpenSorting(week);
        Run("wait 6");
        TabTo([](const ws::Object& o) { return o.GetComponent<DragAndDropItem>() != nullptr; }, "a word");
        Run("key Enter");
        ASSERT_NE(Picked(), nullptr);
        const std::vector<std::string>& labels = BNF_Data::CS_ContainerLabels[row];
        for (std::size_t jar = 0; jar < labels.size(); ++jar) {
            const std::string jarName = "Jar" + std::to_string(jar + 1);
            TabTo([&](const ws::Object& o) { return o.GetParent() && o.GetParent()->GetName() == jarName; },
                  jarName);
            const std::optional<SpokenName> name = SpokenNameFor(*Focus().GetFocused());
            ASSERT_TRUE(name);
            EXPECT_EQ(name->clip, "Audio/General/QV_Name_Jar_" + labels[jar]);
            EXPECT_EQ(LastPlayed(), name->clip);
            EXPECT_GT(AudioScript::ClipLength(name->clip), 0) << name->clip;
            if (const auto words = expected.find(labels[jar]); words != expected.end()) {
                EXPECT_EQ(name->text, words->second);
            }
        }
    }
}

// A touch or a click on a word tile says its word once, as before, and a
// button says its own cue only; the focus, hidden by the press, says nothing.
TEST_F(FocusSpeech, APointerSaysNothingMoreThanItDid) {
    Start();
    OpenSorting(3);
    Run("wait 6");
    Run("key Tab");
    const std::size_t before = trace.size();
    const std::string word = Sorting(3).CS_words->Keys().front();
    Run("tap \"WordsContainer/text:" + word + "\"");
    Run("wait 1");
    Run("tap HelpButton");
    Run("wait 1");
    std::vector<std::string> played;
    for (std::size_t i = before; i < trace.size(); ++i)
        if (const std::size_t at = trace[i].find(" play "); at != std::string::npos)
            played.push_back(trace[i].substr(at + 6));
    const std::vector<std::string> expected = {Sorting(3).soundBaseUrl + word,
                                               "Audio/General/QV_Help_Closed_Spelling_120"};
    EXPECT_EQ(played, expected) << AllTrace();
}

// The scan moves on once the name has been said, however long it is.
TEST_F(FocusSpeech, ScanningWaitsForTheNameBeforeItMovesOn) {
    constexpr double Interval = 0.25;
    Start(2048, 1536, Interval);
    OpenSorting(3);
    for (int i = 0;
         i < 4000 && !(Focus().GetFocused() && Focus().GetFocused()->GetComponent<DragAndDropItem>()); ++i)
        Run("frames 1");
    const ws::Object* tile = Focus().GetFocused();
    ASSERT_NE(tile, nullptr);
    const std::string clip = SpokenNameFor(*tile)->clip;
    EXPECT_EQ(LastPlayed(), clip);
    const double length = AudioScript::ClipLength(clip);
    ASSERT_GT(length, Interval + 0.1) << "the word is said for longer than an interval";
    const double landed = Now();
    while (Focus().GetFocused() == tile && Now() < landed + 10)
        Run("frames 1");
    EXPECT_GE(Now(), landed + length - 1e-6);
    EXPECT_LE(Now(), landed + length + 2.0 / 60);
}

} // namespace
