#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of every speech clip, read from the cue file (assets/speech/cues.txt):
// "[section]" lines, "key = text" lines, '#' comment lines. Sections:
//   [cues]          general cue name (after "QV_") = the words spoken
//   [effects]       general cue name = the name of a synthesised sound effect
//   [words]         templates of the word clips, "{word}" standing for the word
//   [wrong answers] the closed sort's wrong-jar cue: "default", or a week number
class CueFile {
public:
    static constexpr std::string_view WordPlaceholder = "{word}";
    // The keys of the [words] section; each must be present.
    static constexpr std::string_view LxcWordKey = "LXC_60";
    static constexpr std::string_view LxcFirstHintKey = "LXC_WA1_80";
    static constexpr std::string_view LxcSecondHintKey = "LXC_WA2_90";
    static constexpr std::string_view ClosedWordKey = "Closed_130";
    static constexpr std::string_view OpenWordKey = "Open_170";

    // Returns false and fills `error` ("line N: ...") on the first fault.
    bool Parse(std::string_view text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    // In file order.
    const std::vector<std::pair<std::string, std::string>>& Cues() const { return cues; }
    const std::vector<std::pair<std::string, std::string>>& Effects() const { return effects; }
    const std::string& WordTemplate(std::string_view key) const;
    const std::string& WrongAnswer(int week) const;

    static std::string Fill(std::string_view textTemplate, std::string_view word);

private:
    std::vector<std::pair<std::string, std::string>> cues;
    std::vector<std::pair<std::string, std::string>> effects;
    std::map<std::string, std::string, std::less<>> wordTemplates;
    std::map<int, std::string> wrongAnswers;
    std::string defaultWrongAnswer;
};
