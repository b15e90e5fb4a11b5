/*
 * Splits a script line into words in one pass, much as a shell would: blanks separate, quotes and
 * backslashes keep characters together, and a # before the first word makes the rest a comment.
 */
#include "platform/app/ScriptWords.h"

namespace ws {

std::optional<std::vector<std::string>> SplitScriptWords(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's text so that "" yields an empty word instead of none.
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
            continue;
        }
        // Works inside double quotes too, where "a\"b" gives a"b; single quotes were dealt with
        // above. A backslash ending the line stands for itself.
        if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            if (!inWord && words.empty() && c == '#')
                return words;
            word += c;
            inWord = true;
        }
    }
    if (quote) {
        error = std::string("unclosed ") + (quote == '"' ? "double" : "single") + " quote";
        return std::nullopt;
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace ws
