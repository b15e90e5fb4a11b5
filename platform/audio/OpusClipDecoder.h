#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct OggOpusFile;

namespace ws {

// Every Opus stream decodes at this rate, whatever rate it was made from;
// the sound device is opened at it too, so clips play without resampling.
inline constexpr int OpusDecodeRate = 48000;

// Decodes an Ogg Opus stream a piece at a time into mono 16-bit samples at
// OpusDecodeRate (a stream of several channels is mixed down to one), so
// that a long clip can start playing before it is whole.
class OpusClipStream {
public:
    OpusClipStream() = default;
    ~OpusClipStream();
    OpusClipStream(const OpusClipStream&) = delete;
    OpusClipStream& operator=(const OpusClipStream&) = delete;

    // Takes the stream's bytes; false, with the reason in `why`, when they
    // are not Ogg Opus.
    bool Open(std::string streamBytes, std::string& why);
    // Samples the whole stream decodes to, or -1 when it does not say.
    std::int64_t Length() const;
    // Decodes up to `room` more samples into `out`: the count written, 0 at
    // the stream's end, or -1 with the reason in `why` when it is damaged.
    long Read(std::int16_t* out, std::size_t room, std::string& why);
    // Samples read so far.
    std::size_t Decoded() const { return decoded; }

private:
    std::string bytes;
    OggOpusFile* file = nullptr;
    std::vector<float> read;
    std::size_t decoded = 0;
};

// Decodes a whole Ogg Opus stream held in memory. False, with `samples`
// empty and the reason in `why`, when the bytes are not Ogg Opus, break off
// or are damaged part way, or hold no sound.
bool DecodeOpusClip(std::string_view bytes, std::vector<std::int16_t>& samples, std::string& why);

} // namespace ws
