#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// Every Opus stream decodes at this rate, whatever rate it was made from;
// the sound device is opened at it too, so clips play without resampling.
inline constexpr int OpusDecodeRate = 48000;

// Decodes a whole Ogg Opus stream held in memory into mono 16-bit samples
// at OpusDecodeRate (a stream of several channels is mixed down to one).
// False, with `samples` empty and the reason in `why`, when the bytes are
// not Ogg Opus, break off or are damaged part way, or hold no sound.
bool DecodeOpusClip(std::string_view bytes, std::vector<std::int16_t>& samples, std::string& why);

} // namespace ws
