/*
 * Reads a text file of [section] headers and "name = text" lines, and answers lookups of word
 * templates and wrong answers from it. Load takes in the whole file and hands it to Parse, which
 * fills the object's members line by line and stops at the first error. The members are therefore
 * complete only once true has come back. Fill then puts a word into a template.
 */
#include "tools/CueFile.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// The result is a view into the caller's characters and lives no longer than they do. Dropping
// '\r' lets files with Windows line ends read like others, since the file is opened as binary and
// split at '\n' alone.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsCueName(std::string_view name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Accepts 1 to 999; the limit of three digits also keeps the sum far from overflow. Leading zeros
// are allowed, so "07" is week 7. On false, week may have been changed: "1x" leaves 1 in it.
bool ParseWeek(std::string_view text, int& week) {
    if (text.empty() || text.size() > 3)
        return false;
    week = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        week = week * 10 + (c - '0');
    }
    return week > 0;
}

} // namespace

bool CueFile::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file gives empty text, which Parse then rejects for its missing templates.
    text << in.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + " " + error;
        return false;
    }
    return true;
}

bool CueFile::Parse(std::string_view text, std::string& error) {
    enum class Section { None, Cues, Effects, Words, WrongAnswers };
    Section section = Section::None;
    // Shared by [cues] and [effects], so a name may stand in only one of them, and only once.
    std::set<std::string, std::less<>> generalNames;
    int lineNumber = 0;
    std::size_t start = 0;
    // Returns false so that a check can report and leave in one statement. Blank and comment lines
    // are counted too, so the number matches what an editor shows.
    const auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then lies past the end
        // and the loop stops.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        // Tested before the search for '=', so a line that starts with '[' is never an entry. A
        // section may be opened again later and goes on collecting.
        if (line.front() == '[') {
            if (line == "[cues]")
                section = Section::Cues;
            else if (line == "[effects]")
                section = Section::Effects;
            else if (line == "[words]")
                section = Section::Words;
            else if (line == "[wrong answers]")
                section = Section::WrongAnswers;
            else
                return fail("unknown section " + std::string(line));
            continue;
        }
        // Only the first '=' separates: "a = b = c" has the key "a" and the text "b = c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return fail("expected \"name = text\"");
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (value.empty())
            return fail("\"" + std::string(key) + "\" has no text");
        // Tabs separate the fields that ws_cliplist prints, so one inside the text would add a
        // field.
        if (value.find('\t') != std::string_view::npos)
            return fail("the text holds a tab");
        switch (section) {
        case Section::None:
            return fail("text before the first [section]");
        case Section::Cues:
        case Section::Effects:
            if (!IsCueName(key))
                return fail("\"" + std::string(key) + "\" is not a cue name (letters, digits, '_' and '-')");
            if (!generalNames.emplace(key).second)
                return fail("cue " + std::string(key) + " is listed twice");
            (section == Section::Cues ? cues : effects).emplace_back(std::string(key), std::string(value));
            break;
        case Section::Words:
            if (key != LxcWordKey && key != LxcFirstHintKey && key != LxcSecondHintKey &&
                key != ClosedWordKey && key != OpenWordKey)
                return fail("unknown word template " + std::string(key));
            // Fill puts the word only where the placeholder stands; without one, all words would
            // get the same text.
            if (value.find(WordPlaceholder) == std::string_view::npos)
                return fail("template " + std::string(key) + " must say the word: it has no {word}");
            if (!wordTemplates.emplace(std::string(key), std::string(value)).second)
                return fail("template " + std::string(key) + " is listed twice");
            break;
        case Section::WrongAnswers: {
            int week = 0;
            if (key == "default") {
                // Empty can mean "not listed yet" because an empty value was already refused
                // above.
                if (!defaultWrongAnswer.empty())
                    return fail("the default wrong answer is listed twice");
                defaultWrongAnswer = value;
            } else if (ParseWeek(key, week)) {
                // Compares numbers, not spellings, so "7" and "07" count as the same week.
                if (!wrongAnswers.emplace(week, std::string(value)).second)
                    return fail("the wrong answer of week " + std::string(key) + " is listed twice");
            } else {
                return fail("a wrong answer is keyed \"default\" or by a week number, not \"" +
                            std::string(key) + "\"");
            }
            break;
        }
        }
    }
    // Checked after the last line because sections may come in any order. A missing entry has no
    // line to point at, so the error is set without fail.
    for (const std::string_view key :
         {LxcWordKey, LxcFirstHintKey, LxcSecondHintKey, ClosedWordKey, OpenWordKey}) {
        if (wordTemplates.find(key) == wordTemplates.end()) {
            error = "the [words] section lacks " + std::string(key);
            return false;
        }
    }
    if (defaultWrongAnswer.empty()) {
        error = "the [wrong answers] section lacks \"default\"";
        return false;
    }
    return true;
}

// An unknown key gives an empty string, which is static so that the returned reference stays
// valid.
const std::string& CueFile::WordTemplate(std::string_view key) const {
    static const std::string none;
    const auto found = wordTemplates.find(key);
    return found == wordTemplates.end() ? none : found->second;
}

// A week without an entry of its own gets the default text.
const std::string& CueFile::WrongAnswer(int week) const {
    const auto found = wrongAnswers.find(week);
    return found == wrongAnswers.end() ? defaultWrongAnswer : found->second;
}

std::string CueFile::Fill(std::string_view textTemplate, std::string_view word) {
    std::string text;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = textTemplate.find(WordPlaceholder, start);
        if (at == std::string_view::npos) {
            text += textTemplate.substr(start);
            return text;
        }
        // With "Say {word}." and "cat", the placeholder is found at 4: "Say " and "cat" are added,
        // and the search goes on at 10, where "." is left. The inserted word is not searched
        // itself.
        text += textTemplate.substr(start, at - start);
        text += word;
        start = at + WordPlaceholder.size();
    }
}
