#pragma once

#include "platform/core/Component.h"

#include <string>

// A button that reads a word (a word a jar holds, shown large): the clip it
// plays when pressed, the one a touch of the word's tile plays, and so also
// what the focus says when it lands on it.
class SpokenWord final : public ws::Component {
public:
    std::string sound;
};
