#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ws {

// Mixes mono 16-bit clips on a fixed set of channels into the sound
// device's buffer. Mix is the device callback's work; everything else is
// the app's, called with the device locked so that the two never overlap.
// Nothing allocates after construction, and a clip's samples are only
// read: they belong to the caller, who must not free them while Plays says
// a channel still plays them.
class ClipMixer {
public:
    static constexpr int NoChannel = -1;
    // Halt's argument for every channel at once.
    static constexpr int AllChannels = -1;
    // Mixed sums stay unchanged up to this level and are bent smoothly
    // towards full scale above it, rather than clipped hard. The speech
    // clips are levelled with their true peaks under it, so a clip played
    // alone comes out sample for sample as it was decoded.
    static constexpr std::int32_t SoftClipKnee = 29491; // 0.9 of full scale, -0.9 dBFS

    explicit ClipMixer(int channelCount);

    int Channels() const { return static_cast<int>(channels.size()); }

    // Puts channels first..last (inclusive) in group `tag` (0: no group).
    void GroupChannels(int first, int last, int tag);
    // A channel of the group that plays nothing, or NoChannel.
    int GroupAvailable(int tag) const;
    // The channel of the group whose clip started longest ago among those
    // playing, or NoChannel when none plays.
    int GroupOldest(int tag) const;

    // Plays `frames` samples from `samples` on the channel, from the start,
    // in place of whatever it played. False for a channel that does not
    // exist or an empty clip.
    bool Play(int channel, const std::int16_t* samples, std::size_t frames);
    // The same for a clip still being decoded: only the first `ready`
    // samples are written, a count the decoder raises (release) after
    // writing more and the mix reads (acquire) before reading them. The
    // count must outlive the channel's play of the clip.
    bool Play(int channel, const std::int16_t* samples, std::size_t frames,
              const std::atomic<std::size_t>* ready);
    // Every channel playing these samples ends them after the first
    // `frames` (a clip whose decode broke off there).
    void Shorten(const std::int16_t* samples, std::size_t frames);
    // Stops the channel (or every channel: AllChannels).
    void Halt(int channel);
    bool Playing(int channel) const;
    // True while any channel plays these samples.
    bool Plays(const std::int16_t* samples) const;

    // Writes the next `frames` samples of the mix, silence where nothing
    // plays; channels whose clips end are free again after it.
    void Mix(std::int16_t* out, std::size_t frames);

    // Samples mixed since the last one any channel played (0 while something
    // plays, and again once a clip is started): the device's own measure of
    // how long it has been silent, so that it can be put to sleep.
    std::size_t QuietFrames() const { return quietFrames; }

    // Samples a channel reached before they were decoded and played as
    // silence instead. The decoder keeps far ahead of playing, so this
    // stays 0; anything else means decoding fell behind.
    std::size_t StarvedFrames() const { return starvedFrames; }

    // The mixed sum of one sample as it goes out.
    static std::int16_t SoftClip(std::int32_t sum);

private:
    struct Channel {
        const std::int16_t* samples = nullptr;
        std::size_t frames = 0;
        std::size_t position = 0;
        // Null when every sample is ready.
        const std::atomic<std::size_t>* ready = nullptr;
        std::uint64_t started = 0;
        int group = 0;
        bool Playing() const { return samples != nullptr && position < frames; }
    };

    bool Exists(int channel) const { return channel >= 0 && channel < Channels(); }

    std::vector<Channel> channels;
    std::uint64_t starts = 0;
    std::size_t quietFrames = 0;
    std::size_t starvedFrames = 0;
    // Sums of one block of the mix (a device buffer is mixed in blocks of this).
    std::array<std::int32_t, 256> sums{};
};

} // namespace ws
