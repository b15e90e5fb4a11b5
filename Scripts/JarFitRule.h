#pragma once

#include <string_view>

// Whether a closed-sort word fits a jar, from the word, its sorting value
// (what the word table maps it to) and the jar's label. The first rule whose
// condition the label meets decides:
//
// - count rule, label "1" or "2": the value is that number, and the word
//   holds two vowels with no vowel between them and exactly that many other
//   characters between them (vowels are a, e, i, o and u in lower case; "y"
//   and capitals are not vowels);
// - gap rule, a label with "_" (such as "o_e"): some letter of the word is
//   the label's first character and the letter two further on is its third;
//   the value is not read;
// - value rule, any other label: the value equals the label exactly.
class JarFitRule {
public:
    static bool Fits(std::string_view word, std::string_view value, std::string_view label);

    // The count rule's one pass over the word: true when two vowels with no
    // vowel between them stand `n` characters apart, and `value` reads `n`.
    static bool CountFits(std::string_view word, int value, int n);
};
