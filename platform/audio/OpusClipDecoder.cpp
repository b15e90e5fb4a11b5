#include "platform/audio/OpusClipDecoder.h"

#include <opusfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

bool DecodeOpusClip(std::string_view bytes, std::vector<std::int16_t>& samples, std::string& why) {
    samples.clear();
    int error = 0;
    const std::unique_ptr<OggOpusFile, decltype(&op_free)> file(
        op_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error), &op_free);
    if (!file) {
        why = OpusErrorText(error);
        return false;
    }
    // A stream in memory can be seeked, so its length is known beforehand.
    if (const auto total = op_pcm_total(file.get(), -1); total > 0)
        samples.reserve(static_cast<std::size_t>(total));
    std::vector<float> read(static_cast<std::size_t>(MostFramesPerRead) * MostChannels);
    for (;;) {
        int link = 0;
        const int frames = op_read_float(file.get(), read.data(), static_cast<int>(read.size()), &link);
        if (frames == 0)
            break;
        if (frames < 0) {
            why = OpusErrorText(frames) + " after " + std::to_string(samples.size()) + " samples";
            samples.clear();
            return false;
        }
        const int channels = op_channel_count(file.get(), link);
        for (int frame = 0; frame < frames; ++frame) {
            float sum = 0;
            for (int channel = 0; channel < channels; ++channel)
                sum += read[static_cast<std::size_t>(frame * channels + channel)];
            samples.push_back(ToSample(sum / static_cast<float>(channels)));
        }
    }
    if (samples.empty()) {
        why = "it holds no sound";
        return false;
    }
    return true;
}

} // namespace ws
