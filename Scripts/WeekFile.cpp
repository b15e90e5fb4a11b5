/*
 * Turns the text of a week file into checked weeks and a list of problems, and writes weeks back
 * as text of the same form. Reader takes the text line by line and gathers one Draft at a time;
 * the next "week:" line or the end of the text closes it, and FinishWeek then runs the checks that
 * need the whole week. A draft with any problem is left out of the report and only its messages go
 * there, so a bad week does not stop the others from being read. After the last week, titles are
 * compared across weeks and the messages are put in line order.
 */
#include "Scripts/WeekFile.h"

#include "Scripts/ContentRules.h"
#include "Scripts/JarFitRule.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Takes off "\r" too, so a file with Windows line ends reads the same as one without. "\n" is not
// in the list because Read has already cut the text there.
std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
    };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Changes only the bytes A to Z, so the bytes of accented letters, which are all 0x80 or more in
// UTF-8, pass through whole.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Splits at spaces, tabs, commas and any of `more`.
std::vector<std::string> Items(std::string_view text, std::string_view more = "") {
    // Empty pieces are dropped, so "b, ir,,d" gives b, ir and d, and no item is ever an empty
    // string; WordFault relies on that when it looks at the first letter. The separators are all
    // ASCII, so a cut cannot fall inside a UTF-8 character.
    std::vector<std::string> items;
    std::string item;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == ',' || more.find(c) != std::string_view::npos) {
            if (!item.empty())
                items.push_back(std::move(item));
            // Needed after the move above as well: a moved-from string may hold anything until it
            // is cleared.
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(std::move(item));
    return items;
}

// The separator goes in once the text so far is not empty, so there is none at the front: b, ir, d
// gives "b ir d".
std::string Joined(const std::vector<std::string>& items, std::string_view separator = " ") {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : std::string(separator)) + item;
    return text;
}

// The code points of UTF-8 text; false for text that is not UTF-8.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& points) {
    points.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence: 110xxxxx starts two
        // bytes, 1110xxxx three, 11110xxx four. A continuation byte (10xxxxxx) in this place gets
        // 0 and is refused.
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // Tests that the whole sequence lies inside the text before the loop below reads its later
        // bytes.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        // The mask keeps the payload bits of the first byte, and each later byte adds six. For
        // "é", bytes C3 A9: 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 is 0xE9.
        char32_t point = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // The least code point that needs each length, indexed by length. A smaller value means an
        // overlong form, such as C0 80 for 0, which is not valid UTF-8; neither are the surrogates
        // D800 to DFFF or values above 10FFFF.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// The reverse of DecodeUtf8 for one code point, used to show a refused character in a message. It
// does not check its input, so pass it a point that DecodeUtf8 accepted. 0xE9 becomes C3 A9.
std::string Utf8(char32_t point) {
    std::string text;
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
    return text;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters the app's font draws in titles: ASCII and the accented letters of
// Latin-1 (the web site's font is cut to Latin-1 as well).
bool IsTitleCharacter(char32_t c) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters of Latin-1.
    if (c >= 0xC0 && c <= 0xFF)
        return c != 0xD7 && c != 0xF7;
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') ||
           std::u32string_view(U" '-!?,.&").find(c) != std::u32string_view::npos;
}

// The first character of `text` that `allowed` refuses, as UTF-8; empty when
// there is none.
template <class Allowed>
std::string FirstRefused(const std::vector<char32_t>& points, Allowed allowed) {
    // Stops at the first refusal, so a message names one character. Even a refused U+0000 comes
    // back as a string of length one, so an empty result can only mean that nothing was refused.
    for (const char32_t c : points)
        if (!allowed(c))
            return Utf8(c);
    return {};
}

// A word as the games use it: letters a to z, which an apostrophe or a hyphen
// may join. Returns what is wrong, or nothing.
std::string WordFault(const std::string& word, std::string_view what) {
    std::vector<char32_t> points;
    // The result can be ignored: ReadLine has already refused lines that are not UTF-8, and words
    // are cut from such lines at ASCII characters only.
    DecodeUtf8(word, points);
    const std::string refused =
        FirstRefused(points, [](char32_t c) { return IsAsciiLetter(c) || c == '\'' || c == '-'; });
    if (!refused.empty())
        return Quoted(word) + ": the character " + Quoted(refused) + " cannot be used in a " +
               std::string(what) + "; write " + std::string(what) +
               "s with the letters a to z (an apostrophe or a hyphen may join them)";
    // The word must not be empty here, or front() would be undefined. Callers see to it: Items
    // gives no empty items, and ReadWords refuses a line with no word before "=".
    if (!IsAsciiLetter(points.front()))
        return Quoted(word) + ": a " + std::string(what) + " begins with a letter";
    // Counts apostrophes and hyphens along with the letters. By now the word is known to be plain
    // ASCII.
    if (points.size() > ContentRules::LongestWord)
        return Quoted(word) + ": a " + std::string(what) + " has at most " +
               std::to_string(ContentRules::LongestWord) + " letters";
    return {};
}

// A jar label: letters, a count ("1" or "2"), or a pattern such as "o_e".
std::string LabelFault(const std::string& label) {
    // An underscore is allowed by the character loop, but then the label must have the exact
    // three-character shape checked after it: "o_e" passes, while "_e" and "oo_e" do not.
    const bool gap = label.find('_') != std::string::npos;
    for (const char c : label) {
        const bool allowed =
            IsAsciiLetter(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            return "the jar label " + Quoted(label) +
                   " can hold only letters, the numbers 1 and 2, or a pattern such as o_e";
    }
    if (gap &&
        !(label.size() == 3 && label[1] == '_' && IsAsciiLetter(static_cast<unsigned char>(label[0])) &&
          IsAsciiLetter(static_cast<unsigned char>(label[2]))))
        return "the jar label " + Quoted(label) +
               ": a pattern is a letter, \"_\" for any one letter, and a letter, such as o_e";
    // Bytes and characters are the same count here, since the loop above let through ASCII only.
    if (label.size() > 4)
        return "the jar label " + Quoted(label) + " is too long for a jar: at most 4 characters";
    return {};
}

// How a jar's label chooses its words, for a teacher.
std::string JarRuleText(const std::string& label) {
    // Expects a label that LabelFault accepted. An underscore then means exactly three characters,
    // so the substr calls below pick the two letters: "o_e" reads as "words with o, one letter,
    // then e".
    if (label == "1" || label == "2")
        return "the jar takes words with " + label + " consonant" + (label == "1" ? "" : "s") +
               " between two vowels";
    if (label.find('_') != std::string::npos)
        return "the jar takes words with " + label.substr(0, 1) + ", one letter, then " + label.substr(2, 1);
    return "the jar takes the words you give it";
}

// One line of the file cut at "=": for word building the items are tiles, for a closed sort they
// should be one jar label, and for a "say:" line they hold the whole respelling as a single item.
struct WordLine {
    std::string word;
    std::vector<std::string> items;
    int line = 0;
};

// A week as read so far, with the lines of its parts for the messages.
struct Draft {
    TeacherWeek week;
    // Becomes true only when ReadActivity recognises the activity; until then week.activity must
    // not be relied on.
    bool hasActivity = false;
    int activityLine = 0;
    // 0 means that no "jars:" line has been read, which works because lines are numbered from 1.
    int jarsLine = 0;
    int extraTilesLine = 0;
    std::vector<WordLine> wordLines;
    // The words of an open sort with their line numbers. They have no tiles or jar, so they are
    // kept apart from wordLines.
    std::vector<std::pair<std::string, int>> openWords;
    std::vector<std::pair<WordLine, int>> sayLines;
    // Finished messages with their line prefix. One entry is enough to keep the whole week out of
    // the report.
    std::vector<std::string> problems;
};

// Good for one Read: the report is moved out at the end, so a second file needs a new Reader.
class Reader {
public:
    explicit Reader(const std::string& fileName) : file(fileName) {}

    WeekFileReport Read(std::string_view text) {
        // Some editors put a UTF-8 byte order mark at the start of a file. Left in, it would
        // become part of the first key, and "week" would not be recognised.
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        int number = 0;
        std::size_t start = 0;
        // A newline at the very end does not produce an extra empty line, because start then
        // equals the size. The last line needs no newline.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            ReadLine(text.substr(start, end - start), ++number);
            start = end + 1;
        }
        // The last week has no "week:" line after it to close it, so it is finished here. This has
        // to come before CheckTitles, which looks only at weeks already in the report.
        FinishWeek();
        CheckTitles();
        // report is a member, not a local variable, so without std::move it would be copied.
        return std::move(report);
    }

private:
    // Every message in the report starts with the file name, " line " and a number, here and in
    // AtWeek. LineOf reads the number back from that position, so a change to this wording must be
    // made there as well.
    std::string At(int line) const { return file + " line " + std::to_string(line) + ": "; }
    std::string AtWeek(const Draft& week) const {
        return file + " line " + std::to_string(week.week.line) + " (week " + Quoted(week.week.title) + "): ";
    }
    // While a week is open, a problem counts against that week and will keep it out. Before the
    // first "week:" line there is no draft, and the message goes straight to the report.
    void Problem(int line, const std::string& message) {
        const std::string text = At(line) + message;
        if (draft)
            draft->problems.push_back(text);
        else
            report.problems.push_back(text);
    }

    void ReadLine(std::string_view raw, int number) {
        std::vector<char32_t> points;
        // Checked on the raw line before anything else, so that the later steps can take UTF-8 for
        // granted. Inside a week, one such line keeps the whole week out, even if it is a "#"
        // comment.
        if (!DecodeUtf8(raw, points)) {
            Problem(number, "this line is not UTF-8 text; save the file as UTF-8 (Unicode) in your editor");
            return;
        }
        const std::string line = Trim(raw);
        if (line.empty() || line.front() == '#')
            return;
        // The key is what stands before the first colon, in any letter case. A line such as "bird
        // = b ir d" has no colon, gets an empty key and falls through to ReadWords below.
        const std::size_t colon = line.find(':');
        const std::string key =
            colon == std::string::npos ? std::string() : Lower(Trim(line.substr(0, colon)));
        const std::string value = colon == std::string::npos ? std::string() : Trim(line.substr(colon + 1));
        if (key == "week") {
            // Closes the week before this one, if there is one, while its draft still exists;
            // emplace then replaces it with an empty draft.
            FinishWeek();
            draft.emplace();
            draft->week.title = value;
            draft->week.line = number;
            return;
        }
        if (!draft) {
            Problem(number, "a week begins with its title, as in \"week: Bossy R\"; write that line first");
            return;
        }
        // "say:" is accepted even before the activity is known, since its word is only looked up
        // when the week is finished. Word lines need the activity first, because it decides how
        // they are cut. An unknown key also ends in ReadWords, which gets the whole line and
        // reports it.
        if (key == "activity")
            ReadActivity(value, number);
        else if (key == "extra tiles")
            ReadExtraTiles(value, number);
        else if (key == "jars")
            ReadJars(value, number);
        else if (key == "say")
            ReadSay(value, number);
        else if (!draft->hasActivity)
            Problem(number, "say which activity the week is before its words, as in \"activity: open sort\"");
        else
            ReadWords(line, number);
    }

    // An activity that is not recognised leaves hasActivity false, so a later "activity:" line can
    // still supply it, though the week is already kept out by the problem.
    void ReadActivity(const std::string& value, int number) {
        if (draft->hasActivity) {
            Problem(number, "the week already has its activity (line " + std::to_string(draft->activityLine) +
                                "); a week has one activity");
            return;
        }
        // Items also splits at commas, so "Word building, 12 words" becomes word, building, 12,
        // words, and the comma is optional.
        const std::vector<std::string> words = Items(Lower(value));
        const std::string joined = Joined(words);
        TeacherWeek& week = draft->week;
        draft->activityLine = number;
        if (joined == "closed sort") {
            week.activity = WeekActivity::ClosedSort;
            week.type = 4;
        } else if (joined == "open sort") {
            week.activity = WeekActivity::OpenSort;
            week.type = 3;
        } else if (words.size() >= 2 && words[0] == "word" && words[1] == "building" &&
                   (words.size() == 3 || (words.size() == 4 && words[3] == "words"))) {
            week.activity = WeekActivity::WordBuilding;
            // For word building, type is the number of words a play asks. 0 marks a number that is
            // not allowed: the problem keeps the week out, and FinishWordBuilding skips its count
            // of words.
            week.type = words[2] == "12" ? 12 : words[2] == "16" ? 16 : words[2] == "20" ? 20 : 0;
            if (week.type == 0)
                Problem(number,
                        "a word-building week asks 12, 16 or 20 words a play, not " + Quoted(words[2]));
        } else if (joined == "word building") {
            week.activity = WeekActivity::WordBuilding;
            Problem(number, "say how many words a play asks: 12, 16 or 20, as in "
                            "\"activity: word building, 12 words\"");
        } else {
            Problem(number, "the activity " + Quoted(value) +
                                " is not one the app plays: write \"word building, 12 words\" (or 16 or 20), "
                                "\"closed sort\" or \"open sort\"");
            return;
        }
        // Also reached when word building came with a wrong or missing number, so the lines that
        // follow are still read and checked as word building and do not each complain about the
        // activity.
        draft->hasActivity = true;
    }

    // Guards lines that suit one activity only. It reports the problem itself, so a caller just
    // returns when it gets false.
    bool NeedsActivity(WeekActivity activity, int number, const std::string& what) {
        if (!draft->hasActivity) {
            Problem(number, "say which activity the week is before its " + what +
                                ", as in \"activity: closed sort\"");
            return false;
        }
        if (draft->week.activity != activity) {
            Problem(number, what + " belong to " +
                                (activity == WeekActivity::WordBuilding ? std::string("word building")
                                                                        : std::string("a closed sort")) +
                                "; this week is " + ActivityText(draft->week));
            return false;
        }
        return true;
    }

    // Several "extra tiles:" lines add up, and a tile given again is skipped without a message.
    // The tiles join the tray in FinishWordBuilding, after those of the words.
    void ReadExtraTiles(const std::string& value, int number) {
        if (!NeedsActivity(WeekActivity::WordBuilding, number, "extra tiles"))
            return;
        draft->extraTilesLine = number;
        for (const std::string& tile : Items(value, "+")) {
            if (const std::string fault = WordFault(tile, "tile"); !fault.empty())
                Problem(number, fault);
            else if (std::find(draft->week.extraTiles.begin(), draft->week.extraTiles.end(), tile) ==
                     draft->week.extraTiles.end())
                draft->week.extraTiles.push_back(tile);
        }
    }

    void ReadJars(const std::string& value, int number) {
        if (!NeedsActivity(WeekActivity::ClosedSort, number, "jars"))
            return;
        if (draft->jarsLine != 0) {
            Problem(number, "the week's jars are already given on line " + std::to_string(draft->jarsLine));
            return;
        }
        // Set before the labels are checked, so that faulty labels are not reported a second time
        // by FinishClosedSort as missing jars.
        draft->jarsLine = number;
        std::vector<std::string>& labels = draft->week.jarLabels;
        for (const std::string& label : Items(value)) {
            if (const std::string fault = LabelFault(label); !fault.empty())
                Problem(number, fault);
            else if (std::find(labels.begin(), labels.end(), label) != labels.end())
                Problem(number, "the jar " + Quoted(label) + " is given twice; each jar has its own label");
            else
                labels.push_back(label);
        }
        // Counts only the labels that were accepted, so a faulty label can bring this message as
        // well. The numbers in the text are written out, so they have to change together with
        // FewestJars and MostJars.
        if (labels.size() < ContentRules::FewestJars || labels.size() > ContentRules::MostJars)
            Problem(number, "a closed sort has 2 to 5 jars, not " + std::to_string(labels.size()));
    }

    void ReadSay(const std::string& value, int number) {
        const std::size_t equals = value.find('=');
        // Without "=", equals is npos and substr takes the whole value; the respelling is then
        // empty and the line is refused below.
        const std::string word = Trim(value.substr(0, equals));
        const std::string respelling =
            equals == std::string::npos ? std::string() : Trim(value.substr(equals + 1));
        if (word.empty() || respelling.empty()) {
            Problem(number, "write how to say a word as \"say: chirp = churp\": the word, \"=\", "
                            "and how it sounds");
            return;
        }
        for (const char c : respelling)
            if (!IsAsciiLetter(static_cast<unsigned char>(c)) && c != ' ' && c != '\'' && c != '-') {
                Problem(number, "write how " + Quoted(word) + " sounds with the letters a to z and spaces");
                return;
            }
        // Kept for FinishWeek instead of being checked now, because the word itself may stand
        // further down in the week.
        draft->sayLines.push_back({WordLine{word, {respelling}, number}, number});
    }

    void ReadWords(const std::string& line, int number) {
        const std::size_t equals = line.find('=');
        if (draft->week.activity == WeekActivity::OpenSort) {
            // A line with "=" or ":" in an open sort is refused as a whole, so none of its words
            // are added.
            if (equals != std::string::npos || line.find(':') != std::string::npos) {
                Problem(number, "an open sort lists its words only, for example \"cloud new proud\"");
                return;
            }
            for (const std::string& word : Items(line))
                draft->openWords.push_back({word, number});
            return;
        }
        // Only word building and a closed sort get this far. ReadLine calls this method only once
        // the activity is known, and an open sort has returned above.
        const bool building = draft->week.activity == WeekActivity::WordBuilding;
        if (equals == std::string::npos) {
            // With a colon but no "=", the line was most likely meant as a key, so the message
            // lists the keys that suit this activity.
            if (line.find(':') != std::string::npos)
                Problem(number, "the line " + Quoted(line) +
                                    " is not one the app knows; the lines of a week are week:, activity:, " +
                                    (building ? "extra tiles:" : "jars:") + ", say: and its words");
            else
                Problem(number, building ? "write a word with its tiles, as in \"bird = b ir d\""
                                         : "write a word with its jar, as in \"boat = oa\"");
            return;
        }
        // Only the first "=" divides the line. In word building "+" separates tiles too, so "bird
        // = b+ir+d" gives b, ir, d.
        WordLine entry{Trim(line.substr(0, equals)), Items(line.substr(equals + 1), building ? "+" : ""),
                       number};
        if (entry.word.empty()) {
            Problem(number, "the word is missing before \"=\"");
            return;
        }
        if (entry.items.empty()) {
            Problem(number,
                    building ? "give the tiles of " + Quoted(entry.word) +
                                   " after \"=\", as in "
                                   "\"bird = b ir d\""
                             : "give the jar of " + Quoted(entry.word) + " after \"=\", as in \"boat = oa\"");
            return;
        }
        draft->wordLines.push_back(std::move(entry));
    }

    // Words: the characters, and each word once.
    bool CheckWord(const std::string& word, int number, std::map<std::string, int>& seen) {
        if (const std::string fault = WordFault(word, "word"); !fault.empty()) {
            Problem(number, fault);
            return false;
        }
        // emplace leaves an earlier entry alone, so a repeated word is reported with the line
        // where it first stood. Upper and lower case count as different words. A word enters seen
        // as soon as its characters are good, even if its tiles or jar are refused later; the word
        // counts below depend on this.
        const auto [where, added] = seen.emplace(word, number);
        if (!added) {
            Problem(number, Quoted(word) + " is in this week twice (also on line " +
                                std::to_string(where->second) + "); each word once");
            return false;
        }
        return true;
    }

    void FinishWordBuilding(std::map<std::string, int>& seen) {
        TeacherWeek& week = draft->week;
        for (const WordLine& entry : draft->wordLines) {
            if (!CheckWord(entry.word, entry.line, seen))
                continue;
            // Collects all the tile faults of a word before giving it up, so the teacher sees them
            // together. For "bird = b ir d" the tiles join to "bird" and the word is kept; "b ir
            // t" would be reported as spelling "birt".
            bool good = true;
            std::string spelled;
            std::set<std::string> used;
            for (const std::string& tile : entry.items) {
                if (const std::string fault = WordFault(tile, "tile"); !fault.empty()) {
                    Problem(entry.line, fault);
                    good = false;
                    continue;
                }
                spelled += tile;
                if (!used.insert(tile).second) {
                    Problem(entry.line,
                            Quoted(entry.word) + " uses the tile " + Quoted(tile) +
                                " twice, but a word may use each tile once: join letters into one "
                                "tile (\"ll\") or choose another word");
                    good = false;
                }
            }
            // Skipped after a tile fault, since a refused tile was not added to spelled and the
            // comparison would only repeat the trouble.
            if (good && spelled != entry.word) {
                Problem(entry.line, "the tiles " + Joined(entry.items) + " spell " + Quoted(spelled) +
                                        ", not " + Quoted(entry.word));
                good = false;
            }
            if (!good)
                continue;
            week.words[entry.word] = entry.items;
            // The tray holds each different tile once, in the order the words first use them.
            // Words that were refused add nothing to it.
            for (const std::string& tile : entry.items)
                if (std::find(week.tiles.begin(), week.tiles.end(), tile) == week.tiles.end())
                    week.tiles.push_back(tile);
        }
        for (const std::string& tile : week.extraTiles)
            if (std::find(week.tiles.begin(), week.tiles.end(), tile) == week.tiles.end())
                week.tiles.push_back(tile);
        // Uses seen, not week.words, so a word refused for its tiles does not also bring a message
        // about too few words. With 12 asked and 9 seen, it says to add 3. The comparison comes
        // first, so the unsigned subtraction cannot wrap.
        if (week.type > 0 && seen.size() < static_cast<std::size_t>(week.type))
            draft->problems.push_back(AtWeek(*draft) + "a play asks " + std::to_string(week.type) +
                                      " words, but the week has " + std::to_string(seen.size()) + ": add " +
                                      std::to_string(static_cast<std::size_t>(week.type) - seen.size()) +
                                      " more, or ask fewer words a play");
        if (week.tiles.size() > ContentRules::MostTrayTiles)
            draft->problems.push_back(
                AtWeek(*draft) + "the tray would hold " + std::to_string(week.tiles.size()) +
                " different tiles, but it has room for " + std::to_string(ContentRules::MostTrayTiles) +
                ": use fewer extra tiles, or words that share more tiles");
    }

    void FinishClosedSort(std::map<std::string, int>& seen) {
        TeacherWeek& week = draft->week;
        // With no jars no word can be judged, so one message stands in for one per word.
        if (draft->jarsLine == 0) {
            draft->problems.push_back(AtWeek(*draft) + "say the jar labels, as in \"jars: o_e oa ow\"");
            return;
        }
        std::map<std::string, std::size_t> inJar;
        for (const WordLine& entry : draft->wordLines) {
            if (!CheckWord(entry.word, entry.line, seen))
                continue;
            if (entry.items.size() != 1) {
                Problem(entry.line, "give " + Quoted(entry.word) + " one jar, as in \"boat = oa\"");
                continue;
            }
            const std::string& label = entry.items.front();
            const auto& labels = week.jarLabels;
            if (std::find(labels.begin(), labels.end(), label) == labels.end()) {
                Problem(entry.line, "the jar " + Quoted(label) + " is not one of this week's jars (" +
                                        Joined(labels) + ")");
                continue;
            }
            // The second argument is the word's own jar and the third the jar to test, so here the
            // word is tried against its own jar; the loop below tries it against each of the
            // others.
            if (!JarFitRule::Fits(entry.word, label, label)) {
                Problem(entry.line, Quoted(entry.word) + " does not fit the jar " + Quoted(label) + ": " +
                                        JarRuleText(label));
                continue;
            }
            // A word must have one right answer, so it is refused if any other jar of the week
            // would take it too. The message names all those jars but explains the rule of the
            // first one only.
            std::vector<std::string> others;
            for (const std::string& other : labels)
                if (other != label && JarFitRule::Fits(entry.word, label, other))
                    others.push_back(other);
            if (!others.empty()) {
                std::vector<std::string> quoted;
                for (const std::string& other : others)
                    quoted.push_back(Quoted(other));
                Problem(entry.line, Quoted(entry.word) + " fits the jar " + Joined(quoted, " and ") +
                                        " as well as its own jar " + Quoted(label) +
                                        ", but a word must fit one jar only (" + JarRuleText(others.front()) +
                                        ")");
                continue;
            }
            // Compares with == so that the message comes once, at the first word too many; with a
            // limit of 6 that would be the seventh word. Only words that passed the checks above
            // are counted.
            if (++inJar[label] == ContentRules::MostWordsInOneJar + 1)
                Problem(entry.line, "the jar " + Quoted(label) + " would take more than " +
                                        std::to_string(ContentRules::MostWordsInOneJar) +
                                        " words, but a jar has room for " +
                                        std::to_string(ContentRules::MostWordsInOneJar));
            week.jarWords[entry.word] = label;
        }
        // Like the count in word building, this uses seen, so words refused for their jar still
        // count.
        if (seen.size() < 2 || seen.size() > ContentRules::MostClosedSortWords)
            draft->problems.push_back(AtWeek(*draft) + "a closed sort has 2 to " +
                                      std::to_string(ContentRules::MostClosedSortWords) + " words, not " +
                                      std::to_string(seen.size()));
    }

    void FinishOpenSort(std::map<std::string, int>& seen) {
        // Keeps the words in the order of the file. A refused or repeated word is left out of both
        // openWords and the count.
        for (const auto& [word, number] : draft->openWords)
            if (CheckWord(word, number, seen))
                draft->week.openWords.push_back(word);
        if (seen.size() != ContentRules::OpenSortWords)
            draft->problems.push_back(AtWeek(*draft) + "an open sort has exactly " +
                                      std::to_string(ContentRules::OpenSortWords) + " words, not " +
                                      std::to_string(seen.size()));
    }

    // Does nothing when no week is open, as at the first "week:" line or at the end of a file
    // without weeks. Otherwise it checks the title, then the words, then the "say:" lines, which
    // need the words the middle step has put in seen.
    void FinishWeek() {
        if (!draft)
            return;
        TeacherWeek& week = draft->week;
        std::vector<char32_t> points;
        DecodeUtf8(week.title, points);
        // The title gets at most one message, since the tests form a chain. Its length is counted
        // in code points, so "é" counts as one character and not as two bytes.
        if (week.title.empty())
            Problem(week.line, "the week has no title: write it after \"week:\", as in \"week: Bossy R\"");
        else if (const std::string refused = FirstRefused(points, IsTitleCharacter); !refused.empty())
            Problem(week.line, "the title cannot show the character " + Quoted(refused) +
                                   "; use letters, numbers, spaces and ' - ! ? , . &");
        else if (points.size() > ContentRules::LongestTitle)
            Problem(week.line, "the title " + Quoted(week.title) +
                                   " is too long for a level button: at most " +
                                   std::to_string(ContentRules::LongestTitle) + " letters and spaces");
        else if (Lower(week.title).rfind("week ", 0) == 0 &&
                 week.title.find_first_not_of("0123456789", 5) == std::string::npos)
            Problem(week.line, "the title " + Quoted(week.title) +
                                   " would look like one of the app's own weeks; choose another title");

        std::map<std::string, int> seen;
        if (!draft->hasActivity)
            draft->problems.push_back(AtWeek(*draft) +
                                      "say which activity the week is, as in \"activity: open sort\"");
        else if (week.activity == WeekActivity::WordBuilding)
            FinishWordBuilding(seen);
        else if (week.activity == WeekActivity::ClosedSort)
            FinishClosedSort(seen);
        else
            FinishOpenSort(seen);

        // All words as written, including refused ones. A "say:" line for a word with a fault of
        // its own is then passed over quietly, and only a word that appears nowhere in the week is
        // reported.
        std::set<std::string> written;
        for (const WordLine& entry : draft->wordLines)
            written.insert(entry.word);
        for (const auto& [word, number] : draft->openWords)
            written.insert(word);
        for (const auto& [entry, number] : draft->sayLines) {
            if (!written.count(entry.word))
                Problem(number,
                        Quoted(entry.word) + " is not a word of this week, so there is nothing to say");
            else if (seen.count(entry.word))
                week.sayAs[entry.word] = entry.items.front();
        }

        // All or nothing: a week enters the report only without a single problem, and otherwise
        // only its messages do. Weeks in the report can therefore be taken as having passed every
        // check here, apart from the comparison of titles.
        if (draft->problems.empty())
            report.weeks.push_back(std::move(week));
        else
            report.problems.insert(report.problems.end(), draft->problems.begin(), draft->problems.end());
        // Ends the week, so that a later call to FinishWeek does not add it again.
        draft.reset();
    }

    // A title names one week of its game: the word-building choice and the
    // sorting choice each list their weeks by title.
    void CheckTitles() {
        // The flag in the key parts word building from sorting, so one title may serve both games.
        // A closed and an open sort share a list and may not have the same title. The first week
        // keeps the title and later ones are left out.
        std::map<std::pair<bool, std::string>, int> titles;
        std::vector<TeacherWeek> kept;
        for (TeacherWeek& week : report.weeks) {
            const bool building = week.activity == WeekActivity::WordBuilding;
            const auto [where, added] = titles.emplace(std::make_pair(building, week.title), week.line);
            if (!added) {
                report.problems.push_back(At(week.line) + "the title " + Quoted(week.title) +
                                          " is already used by the " +
                                          (building ? "word-building" : "sorting") + " week on line " +
                                          std::to_string(where->second) + "; give each week its own title");
                continue;
            }
            kept.push_back(std::move(week));
        }
        report.weeks = std::move(kept);
        // Messages found in FinishWeek come after those found while reading, even when they
        // concern earlier lines, so they are sorted by line here. The sort is stable, so messages
        // for the same line stay in the order they were found.
        std::stable_sort(
            report.problems.begin(), report.problems.end(),
            [this](const std::string& a, const std::string& b) { return LineOf(a) < LineOf(b); });
    }

    int LineOf(const std::string& problem) const { return std::atoi(problem.c_str() + file.size() + 6); }

    std::string file;
    WeekFileReport report;
    std::optional<Draft> draft;
};

} // namespace

// Takes the words from whichever member the week's activity fills. An open sort gives them in the
// order of the file.
std::vector<std::string> TeacherWeek::AllWords() const {
    switch (activity) {
    case WeekActivity::WordBuilding:
        return words.Keys();
    case WeekActivity::ClosedSort:
        return jarWords.Keys();
    case WeekActivity::OpenSort:
        return openWords;
    }
    return {};
}

// Makes a new Reader for each call, so nothing carries over from one file to the next. fileName is
// used only in the messages.
WeekFileReport ReadWeekFile(std::string_view text, const std::string& fileName) {
    return Reader(fileName).Read(text);
}

// Serves the messages and also WriteWeekFile, so what it returns must stay something ReadActivity
// understands: "word building, 12 words" is read back as type 12.
std::string ActivityText(const TeacherWeek& week) {
    switch (week.activity) {
    case WeekActivity::WordBuilding:
        return "word building, " + std::to_string(week.type) + " words";
    case WeekActivity::ClosedSort:
        return "closed sort";
    case WeekActivity::OpenSort:
        return "open sort";
    }
    return {};
}

// Meant for weeks that have passed the checks: it writes what it is given without testing it. The
// line numbers of the weeks are not written, since reading the text again sets new ones.
std::string WriteWeekFile(const std::vector<TeacherWeek>& weeks) {
    std::string text;
    for (const TeacherWeek& week : weeks) {
        if (!text.empty())
            text += "\n";
        text += "week: " + week.title + "\n";
        // Must come before the words, jars and extra tiles, because the reader refuses those until
        // it knows the activity.
        text += "activity: " + ActivityText(week) + "\n";
        switch (week.activity) {
        case WeekActivity::WordBuilding:
            for (const auto& [word, tiles] : week.words)
                text += word + " = " + Joined(tiles) + "\n";
            // The tiles of the words are not listed again, because FinishWordBuilding rebuilds the
            // tray from the word lines and these extras.
            if (!week.extraTiles.empty())
                text += "extra tiles: " + Joined(week.extraTiles) + "\n";
            break;
        case WeekActivity::ClosedSort:
            text += "jars: " + Joined(week.jarLabels) + "\n";
            for (const auto& [word, label] : week.jarWords)
                text += word + " = " + label + "\n";
            break;
        case WeekActivity::OpenSort:
            // Four words to a line; std::min keeps the last slice inside the list. Ten words would
            // give lines of 4, 4 and 2.
            for (std::size_t i = 0; i < week.openWords.size(); i += 4)
                text += Joined(std::vector<std::string>(
                            week.openWords.begin() + static_cast<std::ptrdiff_t>(i),
                            week.openWords.begin() +
                                static_cast<std::ptrdiff_t>(std::min(i + 4, week.openWords.size())))) +
                        "\n";
            break;
        }
        // Reading back does not depend on where these lines stand in the week, since the reader
        // holds them until the week is finished.
        for (const auto& [word, respelling] : week.sayAs)
            text += "say: " + word + " = " + respelling + "\n";
    }
    return text;
}
