#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"
#include "platform/audio/AssetFolder.h"
#include "platform/audio/ClipMixer.h"
#include "platform/audio/ClipStore.h"
#include "platform/audio/OpusClipDecoder.h"
#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"
#include "tools/ClipNames.h"
#include "tools/CueFile.h"
#include "tools/Loudness.h"
#include "tools/SpeechClipList.h"

#include <gtest/gtest.h>
#include <opusfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every general cue the screens play, by the names they quote.
const char* const GeneralCues[] = {
    "Home_Help_10",
    "LXC_Selector_Help_20",
    "Sort_Selector_Help_30",
    "LXC_Help_40",
    "Help_Solved_50",
    "LXC_Propeller_63",
    "LXC_Horn-Splash_67",
    "LXC_Completed_68a",
    "LXC_Completed_68b",
    "LXC_Completed_68c",
    "LXC_Completed_68d",
    "LXC_Completed_68e",
    "Word_Move_70",
    "Restart_100",
    "Help_Closed_Spelling_120",
    "Help_Closed_Consonants_122",
    "Closed_Confetti_135",
    "Closed_Completed_140a",
    "Closed_Completed_140b",
    "Closed_Completed_140c",
    "Closed_Completed_140d",
    "Closed_Completed_140e",
    "Open_Help_160",
    "Open_Completed_180a",
    "Open_Completed_180b",
    "Open_Completed_180c",
    "Open_Completed_180d",
    "Open_Completed_180e",
    "Open_Categories_1_190",
    "Open_Categories_2_200",
};

// What the keyboard focus says of the buttons that show a picture or a word.
const char* const FocusNames[] = {
    "Home",       "Help",     "Play",        "Restart",       "Categories", "Next",   "Yes",
    "No",         "Close",    "Information", "Previous_Page", "Next_Page",  "Up",     "Down",
    "Lexicrane!", "Binnify!", "Sounds",      "Letters",       "Meaning",    "Length",
};

// Derived from the content tables directly, not from the clip list.
std::vector<std::string> EveryPlayableName() {
    std::vector<std::string> names;
    for (const char* cue : GeneralCues)
        names.push_back(ClipNames::GeneralCue(cue));
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        for (const auto& [word, tiles] : LXC_Data::LXC_Words[row]) {
            for (const auto kind :
                 {ClipNames::LxcKind::Word, ClipNames::LxcKind::FirstHint, ClipNames::LxcKind::SecondHint})
                names.push_back(ClipNames::LxcClip(LXC_Data::WeekNumbers[row], kind, word));
        }
    }
    for (std::size_t row = 0; row < BNF_Data::WeekNumbers.size(); ++row) {
        const int week = BNF_Data::WeekNumbers[row];
        if (BNF_Data::LevelTypes[row] == 4) {
            for (std::size_t k = 0; k < BNF_Data::CS_WeekNumbers.size(); ++k) {
                if (BNF_Data::CS_WeekNumbers[k] != week)
                    continue;
                for (const auto& [word, label] : BNF_Data::CS_LevelWords[k])
                    names.push_back(ClipNames::ClosedSortSoundBase(week) + word);
            }
            names.push_back(ClipNames::ClosedSortWrongAnswer(week));
        } else {
            for (std::size_t k = 0; k < BNF_Data::OS_WeekNumbers.size(); ++k) {
                if (BNF_Data::OS_WeekNumbers[k] != week)
                    continue;
                for (const std::string& word : BNF_Data::OS_LevelWords[k])
                    names.push_back(ClipNames::OpenSortSoundBase(week) + word);
            }
        }
    }
    for (const char* name : FocusNames)
        names.push_back(ClipNames::FocusName(name));
    // Each week's level button, and each jar's label, says its name once.
    std::set<int> weeks(LXC_Data::WeekNumbers.begin(), LXC_Data::WeekNumbers.end());
    weeks.insert(BNF_Data::WeekNumbers.begin(), BNF_Data::WeekNumbers.end());
    for (const int week : weeks)
        names.push_back(ClipNames::FocusName("Week " + std::to_string(week)));
    std::set<std::string> labels;
    for (const std::vector<std::string>& row : BNF_Data::CS_ContainerLabels)
        labels.insert(row.begin(), row.end());
    for (const std::string& label : labels)
        names.push_back(ClipNames::JarLabelName(label));
    return names;
}

class SpeechClipsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ws::Log::SetStandardErrorEnabled(false);
        ASSERT_TRUE(store.Load(WS_TEST_ASSET_DIR)) << "no generated clips: build the speech_clips target";
        ws::Log::SetStandardErrorEnabled(true);
    }
    static ws::ClipStore store;
};

ws::ClipStore SpeechClipsTest::store;

TEST_F(SpeechClipsTest, TheAppFindsTheClipsOfItsBuildFolder) {
    EXPECT_TRUE(store.Errors().empty());
    const fs::path found = ws::FindAssetFolder();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(fs::canonical(found), fs::canonical(WS_TEST_ASSET_DIR));
}

TEST_F(SpeechClipsTest, EveryClipTheAppCanPlayIsInTheManifestWithALength) {
    const std::vector<std::string> names = EveryPlayableName();
    EXPECT_EQ(names.size(), 960u);
    for (const std::string& name : names) {
        const ws::Clip* clip = store.Find(name);
        ASSERT_NE(clip, nullptr) << "no clip " << name;
        EXPECT_GT(clip->seconds, 0.1) << name;
        EXPECT_LT(clip->seconds, 15.0) << name;
        EXPECT_TRUE(fs::is_regular_file(clip->file)) << name;
    }
}

TEST_F(SpeechClipsTest, TheManifestHoldsExactlyTheListedClips) {
    CueFile cues;
    std::string error;
    ASSERT_TRUE(cues.Load(WS_SPEECH_CUES, error)) << error;
    std::set<std::string> listed;
    for (const SpeechClip& clip : AllSpeechClips(cues))
        listed.insert(clip.name);
    std::set<std::string> inManifest;
    for (const auto& [name, clip] : store.Clips())
        inManifest.insert(name);
    EXPECT_EQ(listed, inManifest);
    const std::vector<std::string> playable = EveryPlayableName();
    EXPECT_EQ(listed, std::set<std::string>(playable.begin(), playable.end()));
}

// "loud" has a rate of its own in the lexicon, slower than the default that
// "lawn" is said at; the rate is for the word said alone, not in a sentence.
TEST_F(SpeechClipsTest, AWordsOwnRateSlowsOnlyTheClipThatSaysItAlone) {
    using Kind = ClipNames::LxcKind;
    const auto seconds = [](Kind kind, const char* word) {
        const ws::Clip* clip = store.Find(ClipNames::LxcClip(8, kind, word));
        return clip != nullptr ? clip->seconds : 0.0;
    };
    EXPECT_GT(seconds(Kind::Word, "loud"), 1.2 * seconds(Kind::Word, "lawn"));
    EXPECT_LT(seconds(Kind::FirstHint, "loud"), 1.1 * seconds(Kind::FirstHint, "lawn"));
    EXPECT_GT(seconds(Kind::FirstHint, "loud"), 0.0);
}

// Words said at the end of a carrier phrase and cut out of it ("Say low.",
// "The word detail.", "The word oil."): each clip holds the word alone,
// about as long as a word of its level said by itself.
TEST_F(SpeechClipsTest, AWordSaidInItsCarrierKeepsOnlyTheWord) {
    struct Case {
        int week;
        const char* carried;
        const char* alone;
    };
    using Kind = ClipNames::LxcKind;
    for (const Case& c : {Case{11, "low", "blow"}, Case{21, "detail", "retail"}, Case{8, "oil", "boil"}}) {
        const ws::Clip* carried = store.Find(ClipNames::LxcClip(c.week, Kind::Word, c.carried));
        const ws::Clip* alone = store.Find(ClipNames::LxcClip(c.week, Kind::Word, c.alone));
        ASSERT_NE(carried, nullptr) << c.carried;
        ASSERT_NE(alone, nullptr) << c.alone;
        EXPECT_LT(carried->seconds, 1.3 * alone->seconds) << c.carried;
        EXPECT_GT(carried->seconds, 0.3) << c.carried;
    }
}

// The decoded samples of an Ogg Opus clip, at 48 kHz, mixed to mono.
std::vector<float> DecodeOpus(const std::string& path) {
    int error = 0;
    OggOpusFile* file = op_open_file(path.c_str(), &error);
    std::vector<float> samples;
    if (file == nullptr)
        return samples;
    const int channels = op_channel_count(file, -1);
    float buffer[5760 * 2];
    for (;;) {
        const int frames = op_read_float(file, buffer, static_cast<int>(std::size(buffer)), nullptr);
        if (frames <= 0)
            break;
        for (int i = 0; i < frames; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += buffer[i * channels + c];
            samples.push_back(sum / static_cast<float>(channels));
        }
    }
    op_free(file);
    return samples;
}

// Every clip as the app decodes it lasts what the manifest says and stays
// under the mixer's soft knee. The general cues, played alone through the
// mixer, come out as the stream's own decoded signal to the 16-bit step and
// as loud as they were made.
TEST_F(SpeechClipsTest, EveryClipPlaysAsLongAndAsLoudAsItWasMade) {
    std::set<std::string> cues;
    for (const char* cue : GeneralCues)
        cues.insert(ClipNames::GeneralCue(cue));
    double mostLuChange = 0;
    int beyondOneStep = 0;
    int loudest = 0;
    for (const auto& [name, clip] : store.Clips()) {
        std::string bytes, why;
        std::vector<std::int16_t> samples;
        ASSERT_TRUE(ws::ReadWholeFile(clip.file.string(), bytes, why)) << why;
        ASSERT_TRUE(ws::DecodeOpusClip(bytes, samples, why)) << name << ": " << why;
        EXPECT_NEAR(static_cast<double>(samples.size()) / ws::OpusDecodeRate, clip.seconds, 0.03) << name;

        for (const std::int16_t sample : samples)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        if (cues.count(name) == 0)
            continue;
        ws::ClipMixer mixer(2);
        mixer.Play(0, samples.data(), samples.size());
        std::vector<std::int16_t> played(samples.size() + 1024);
        for (std::size_t at = 0; at < played.size(); at += 1024)
            mixer.Mix(played.data() + at, std::min<std::size_t>(1024, played.size() - at));
        EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(samples.size()), played.end(),
                                [](std::int16_t s) { return s == 0; }))
            << name;
        const std::vector<float> reference = DecodeOpus(clip.file.string());
        ASSERT_EQ(reference.size(), samples.size()) << name;
        std::vector<float> heard(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            beyondOneStep +=
                std::fabs(reference[i] * 32768.0f - static_cast<float>(played[i])) > 1.0f ? 1 : 0;
            heard[i] = static_cast<float>(played[i]) / 32768.0f;
        }
        mostLuChange =
            std::max(mostLuChange, std::fabs(Loudness::IntegratedLufs(heard, ws::OpusDecodeRate) -
                                             Loudness::IntegratedLufs(reference, ws::OpusDecodeRate)));
    }
    EXPECT_EQ(beyondOneStep, 0);
    EXPECT_LT(mostLuChange, 0.01);
    // No clip reaches the mixer's soft knee, so none is bent when played alone.
    EXPECT_LE(loudest, ws::ClipMixer::SoftClipKnee);
    std::printf(
        "played through the mixer: loudest sample %.3f of full scale; the cues within %.4f LU of their "
        "decoded loudness\n",
        loudest / 32768.0, mostLuChange);
}

// Seconds of a decoded clip before its first sound within 40 dB of its peak.
double LeadingSilence(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    const float threshold = peak * 0.01f;
    std::size_t first = 0;
    while (first < samples.size() && std::fabs(samples[first]) < threshold)
        ++first;
    return static_cast<double>(first) / 48000.0;
}

// "whole" keeps a longer silence before it (its lexicon entry's lead) than
// the other words of its level, which keep the usual 80 ms.
TEST_F(SpeechClipsTest, AWordsOwnLeadKeepsMoreSilenceBeforeIt) {
    const auto lead = [](const char* word) {
        const ws::Clip* clip = store.Find(ClipNames::ClosedSortSoundBase(3) + word);
        return clip != nullptr ? LeadingSilence(DecodeOpus(clip->file.string())) : -1.0;
    };
    EXPECT_GT(lead("whole"), 0.14);
    EXPECT_GT(lead("bowl"), 0.06);
    EXPECT_LT(lead("bowl"), 0.11);
}

// Every clip, speech or effect, is levelled to -18 LUFS with its true peak
// under -1.5 dBTP before encoding; the encoder moves both a little.
TEST_F(SpeechClipsTest, EveryClipIsAsLoudAsTheOthersAndNoneClips) {
    constexpr double TargetLufs = -18.0, WindowLu = 1.0, PeakLimitDbtp = -0.5;
    double quietest = 0, loudest = -100;
    std::string quietestName, loudestName;
    for (const auto& [name, clip] : store.Clips()) {
        const std::vector<float> samples = DecodeOpus(clip.file.string());
        ASSERT_FALSE(samples.empty()) << name << " does not decode";
        const double lufs = Loudness::IntegratedLufs(samples, 48000);
        EXPECT_NEAR(lufs, TargetLufs, WindowLu) << name;
        EXPECT_LE(Loudness::ToDecibels(Loudness::TruePeak(samples, 48000)), PeakLimitDbtp) << name;
        for (float sample : samples)
            ASSERT_LT(std::abs(sample), 1.0f) << name << " clips";
        if (lufs < quietest) {
            quietest = lufs;
            quietestName = name;
        }
        if (lufs > loudest) {
            loudest = lufs;
            loudestName = name;
        }
    }
    std::printf("loudness from %.2f LUFS (%s) to %.2f LUFS (%s)\n", quietest, quietestName.c_str(), loudest,
                loudestName.c_str());
}

} // namespace
