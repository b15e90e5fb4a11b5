/*
 * Builds one flat list of clips from the cue file and the app's word tables. General cues and
 * effects come first, then the word-building words, the closed sort and the open sort. Each clip
 * pairs a name made by ClipNames with its text, which for a table word is a cue file template
 * filled with that word. Nothing is sorted or checked for duplicates here.
 */
#include "tools/SpeechClipList.h"

#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"
#include "tools/ClipNames.h"

std::vector<SpeechClip> AllSpeechClips(const CueFile& cues) {
    std::vector<SpeechClip> clips;
    for (const auto& [cue, text] : cues.Cues())
        clips.push_back({ClipNames::GeneralCue(cue), SpeechClip::Kind::Speech, text});
    for (const auto& [cue, effect] : cues.Effects())
        clips.push_back({ClipNames::GeneralCue(cue), SpeechClip::Kind::Effect, effect});

    struct LxcTemplate {
        ClipNames::LxcKind kind;
        std::string_view key;
    };
    const LxcTemplate lxcTemplates[] = {{ClipNames::LxcKind::Word, CueFile::LxcWordKey},
                                        {ClipNames::LxcKind::FirstHint, CueFile::LxcFirstHintKey},
                                        {ClipNames::LxcKind::SecondHint, CueFile::LxcSecondHintKey}};
    // Row n of the week numbers belongs to row n of the word table. The loop stops at the shorter
    // of the two, so a row without a partner gives no clips.
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size() && row < LXC_Data::LXC_Words.size(); ++row) {
        const int week = LXC_Data::WeekNumbers[row];
        for (const auto& [word, tiles] : LXC_Data::LXC_Words[row]) {
            // Each word gives three clips in a row, so a week of 10 words adds 30. The word's
            // tiles play no part in them.
            for (const LxcTemplate& entry : lxcTemplates)
                clips.push_back({ClipNames::LxcClip(week, entry.kind, word), SpeechClip::Kind::Speech,
                                 CueFile::Fill(cues.WordTemplate(entry.key), word)});
        }
    }

    // The template is the same for every week, so it is looked up once, outside the loops.
    const std::string& closedTemplate = cues.WordTemplate(CueFile::ClosedWordKey);
    for (std::size_t row = 0; row < BNF_Data::CS_WeekNumbers.size() && row < BNF_Data::CS_LevelWords.size();
         ++row) {
        const int week = BNF_Data::CS_WeekNumbers[row];
        for (const auto& [word, label] : BNF_Data::CS_LevelWords[row])
            clips.push_back({ClipNames::ClosedSortSoundBase(week) + word, SpeechClip::Kind::Speech,
                             CueFile::Fill(closedTemplate, word)});
        // Added once a week after its words, and even for a week whose word row is empty.
        // `WrongAnswer` picks the text by week number, with no word filled in.
        clips.push_back(
            {ClipNames::ClosedSortWrongAnswer(week), SpeechClip::Kind::Speech, cues.WrongAnswer(week)});
    }

    const std::string& openTemplate = cues.WordTemplate(CueFile::OpenWordKey);
    for (std::size_t row = 0; row < BNF_Data::OS_WeekNumbers.size() && row < BNF_Data::OS_LevelWords.size();
         ++row) {
        const int week = BNF_Data::OS_WeekNumbers[row];
        for (const std::string& word : BNF_Data::OS_LevelWords[row])
            clips.push_back({ClipNames::OpenSortSoundBase(week) + word, SpeechClip::Kind::Speech,
                             CueFile::Fill(openTemplate, word)});
    }
    return clips;
}
