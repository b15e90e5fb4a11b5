#pragma once

#include "platform/audio/AudioOutput.h"

#include <string_view>

namespace ws {

// Lengths to time by when a clip that the game waits for is missing, close to
// the generated clips' typical lengths so that a missing clip changes the
// rhythm of a game as little as possible.
struct ClipFallbackSeconds {
    static constexpr double Word = 0.8;
    static constexpr double SecondHint = 3.4;
    static constexpr double Propeller = 3.0;
};

// The clip's length, or `fallbackSeconds` when the output has no such clip
// (or reports a length that is not positive).
double ClipLengthOr(const AudioOutput& output, std::string_view resourceName, double fallbackSeconds);

} // namespace ws
