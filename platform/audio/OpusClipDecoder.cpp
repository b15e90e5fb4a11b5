#include "platform/audio/OpusClipDecoder.h"

#include <opusfile.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ws {
namespace {

// Room for the longest Opus packet (120 ms at 48 kHz) in up to eight
// channels; op_read returns what fits, so more channels only read less at once.
constexpr int MostFramesPerRead = 5760;
constexpr int MostChannels = 8;

// Rounded to the nearest step, without dither: a clip played alone then
// comes out exactly as any decoder of the stream gives it, to the step.
std::int16_t ToSample(float value) {
    const long step = std::lrint(static_cast<double>(value) * 32768.0);
    return static_cast<std::int16_t>(std::clamp(step, -32768L, 32767L));
}

std::string OpusErrorText(int error) {
    switch (error) {
    case OP_ENOTFORMAT:
        return "not Ogg Opus";
    case OP_EBADHEADER:
    case OP_EVERSION:
        return "its Opus header is broken or of an unknown version";
    case OP_EBADLINK:
    case OP_ENOSEEK:
    case OP_EREAD:
        return "the stream breaks off";
    case OP_HOLE:
        return "pages are missing or damaged";
    case OP_EBADPACKET:
    case OP_EBADTIMESTAMP:
        return "a packet is damaged";
    case OP_EIMPL:
        return "it uses a feature the decoder lacks";
    default:
        return "the decoder failed (" + std::to_string(error) + ")";
    }
}

} // namespace

OpusClipStream::~OpusClipStream() {
    if (file != nullptr)
        op_free(file);
}

bool OpusClipStream::Open(std::string streamBytes, std::string& why) {
    bytes = std::move(streamBytes);
    int error = 0;
    // The decoder reads the bytes in place: they stay with it until it is freed.
    file = op_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error);
    if (file == nullptr) {
        why = OpusErrorText(error);
        return false;
    }
    read.resize(static_cast<std::size_t>(MostFramesPerRead) * MostChannels);
    return true;
}

std::int64_t OpusClipStream::Length() const {
    // A stream in memory can be seeked, so its length is normally known beforehand.
    const auto total = file == nullptr ? -1 : op_pcm_total(file, -1);
    return total > 0 ? total : -1;
}

long OpusClipStream::Read(std::int16_t* out, std::size_t room, std::string& why) {
    if (file == nullptr || room == 0)
        return 0;
    // Asking for fewer samples than a packet holds is fine: the decoder
    // keeps the rest for the next read.
    const std::size_t wanted = std::min(room, static_cast<std::size_t>(MostFramesPerRead));
    const int current = std::max(op_channel_count(file, -1), 1);
    int link = 0;
    const int frames = op_read_float(file, read.data(), static_cast<int>(wanted) * current, &link);
    if (frames < 0) {
        why = OpusErrorText(frames) + " after " + std::to_string(decoded) + " samples";
        return -1;
    }
    const int channels = op_channel_count(file, link);
    for (int frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += read[static_cast<std::size_t>(frame * channels + channel)];
        out[frame] = ToSample(sum / static_cast<float>(channels));
    }
    decoded += static_cast<std::size_t>(frames);
    return frames;
}

bool DecodeOpusClip(std::string_view bytes, std::vector<std::int16_t>& samples, std::string& why) {
    samples.clear();
    OpusClipStream stream;
    if (!stream.Open(std::string(bytes), why))
        return false;
    if (const std::int64_t total = stream.Length(); total > 0)
        samples.reserve(static_cast<std::size_t>(total) + MostFramesPerRead);
    for (;;) {
        const std::size_t had = samples.size();
        samples.resize(had + MostFramesPerRead);
        const long frames = stream.Read(samples.data() + had, MostFramesPerRead, why);
        samples.resize(had + static_cast<std::size_t>(std::max(frames, 0L)));
        if (frames == 0)
            break;
        if (frames < 0) {
            samples.clear();
            return false;
        }
    }
    if (samples.empty()) {
        why = "it holds no sound";
        return false;
    }
    return true;
}

} // namespace ws
