#include "Scripts/JarFitRule.h"

#include <cstddef>

namespace {

bool IsVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// A value such as "1" read as a decimal number; false for anything else
// (an empty value, a sign, letters, a number too large to matter).
bool ReadCount(std::string_view text, int& number) {
    if (text.empty() || text.size() > 6)
        return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

} // namespace

bool JarFitRule::CountFits(std::string_view word, int value, int n) {
    bool vowelSeen = false;
    int between = 0;
    bool result = false;
    for (const char c : word) {
        if (!IsVowel(c)) {
            if (vowelSeen)
                ++between;
            continue;
        }
        if (vowelSeen && between == value && value == n)
            result = true;
        else
            between = 0;
        vowelSeen = true;
    }
    return result;
}

bool JarFitRule::Fits(std::string_view word, std::string_view value, std::string_view label) {
    if (label == "1" || label == "2") {
        int v = 0;
        return ReadCount(value, v) && CountFits(word, v, label[0] - '0');
    }
    if (label.find('_') != std::string_view::npos) {
        // A label too short to have a third character fits no word.
        if (label.size() < 3 || word.size() < 3)
            return false;
        for (std::size_t k = 0; k + 2 < word.size(); ++k)
            if (word[k] == label[0] && word[k + 2] == label[2])
                return true;
        return false;
    }
    return value == label;
}
