/*
 * Turns a pack's weeks into the lines its speech is made from, one for each clip that
 * `TeacherWeeks::ClipsOf` lists, in that order. The clip's kind picks the cue file template, and
 * the week's activity decides between the templates for a plain word.
 */
#include "tools/WeekPackClips.h"

#include "Scripts/TeacherWeeks.h"

std::vector<SpeechClipLine> WeekPackClips(const std::vector<TeacherWeek>& weeks, std::string_view packId,
                                          const CueFile& cues) {
    std::vector<SpeechClipLine> lines;
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        const TeacherWeek& week = weeks[i];
        // An activity that is neither word building nor a closed sort takes the open sort's
        // template.
        const std::string_view wordKey = week.activity == WeekActivity::WordBuilding ? CueFile::LxcWordKey
                                         : week.activity == WeekActivity::ClosedSort ? CueFile::ClosedWordKey
                                                                                     : CueFile::OpenWordKey;
        // Weeks are numbered from 1 by their place in `weeks`, so moving a week changes the number
        // passed here.
        for (const WeekClip& clip : TeacherWeeks::ClipsOf(week, packId, static_cast<int>(i) + 1)) {
            // A respelling changes only the spoken text; the clip keeps its name.
            const std::string* respelling = week.sayAs.find(clip.word);
            const std::string said = respelling ? *respelling : clip.word;
            switch (clip.kind) {
            case WeekClip::Kind::Word:
                lines.push_back({clip.name, CueFile::Fill(cues.WordTemplate(wordKey), said)});
                break;
            case WeekClip::Kind::FirstHint:
                lines.push_back(
                    {clip.name, CueFile::Fill(cues.WordTemplate(CueFile::LxcFirstHintKey), said)});
                break;
            case WeekClip::Kind::SecondHint:
                lines.push_back(
                    {clip.name, CueFile::Fill(cues.WordTemplate(CueFile::LxcSecondHintKey), said)});
                break;
            // The wrong-jar cue depends on the week's jars alone, so `said` is not used here.
            case WeekClip::Kind::WrongJar:
                // The cue of the counting week where the jars count; else the default.
                lines.push_back({clip.name, cues.WrongAnswer(CountsConsonants(week.jarLabels) ? 23 : 0)});
                break;
            }
        }
    }
    return lines;
}
