#pragma once

#include <optional>
#include <string>

namespace ws {
class Object;
}

// What the app says of an object when the keyboard or switch focus lands on
// it, and the same name in plain text, for whatever shows it (a screen
// reader's live region in the browser).
struct SpokenName {
    // The clip to play; empty when there is none (a letter-pattern tile).
    std::string clip;
    // The name as words: "Home", "Week 6", "know", "o a".
    std::string text;
};

// The name of a focusable object of the screens, or nothing for one that
// has none (a cell of the board or the build area):
// - a word tile: its word, the clip a touch plays;
// - a word a jar holds, shown large: its word, as its tile says it;
// - a jar (while a word is picked, or on a phone where a jar shows its
//   words when pressed): its label as its letters ("o a", "o consonant e"),
//   and week 23's numbers as words ("one");
// - a button: its short name ("Home", "Help", "Play", "Restart", "Yes",
//   "No", "Close"), or else its label ("Week 6", "Lexicrane!").
std::optional<SpokenName> SpokenNameFor(const ws::Object& object);

// A jar label's plain-text name: "oa" -> "o a", "o_e" -> "o consonant e",
// "1" -> "one".
std::string JarLabelWords(const std::string& label);
