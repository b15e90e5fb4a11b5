#pragma once

#include <array>

namespace ws {
class Object;
}
class BNF_Jars;

// The jar colours, in jar order: each names its lid, jar-tile, label and
// word-card pictures.
inline constexpr std::array<const char*, 5> JarColours{"Coral", "Yellow", "Green", "Blue", "Purple"};

// Where the jars write only the word sorted last on them (a phone), a tap
// on a jar with no word picked up, or Enter on it, shows every word it holds
// on a card over the screen, under the jar's label, as large as the words
// waiting to be sorted. Each word says itself when pressed; the close
// button, or Escape, takes the card away. Made after the jars, whose drop
// cells it listens to.
void BuildJarWordsPopover(ws::Object* canvas, BNF_Jars& controller);
