/*
 * Guards timing against clips without a usable length: a zero, negative or NaN length gives way to
 * the caller's fallback.
 */
#include "platform/audio/ClipLengthOr.h"

namespace ws {

double ClipLengthOr(const AudioOutput& output, std::string_view resourceName, double fallbackSeconds) {
    const double seconds = output.ClipLength(resourceName);
    return seconds > 0.0 ? seconds : fallbackSeconds;
}

} // namespace ws
