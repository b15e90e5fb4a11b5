/*
 * Sums the clips of the playing channels block by block and bends loud sums so that they stay
 * within 16 bits. Starting a clip points a channel at the caller's samples; mixing moves the
 * channel's position on and drops the pointer when the clip ends, which frees the channel for the
 * group queries. Channels, counters and the block of sums are plain shared state, so the caller
 * must keep calls apart; the count of ready samples is atomic because a decoder may raise it
 * during a mix.
 */
#include "platform/audio/ClipMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ws {

// At least one channel exists even for a count of zero or less.
ClipMixer::ClipMixer(int channelCount) : channels(static_cast<std::size_t>(std::max(channelCount, 1))) {
}

void ClipMixer::GroupChannels(int first, int last, int tag) {
    // The range is cut to the channels that exist: with 4 channels, 2 to 9 groups channels 2 and
    // 3.
    for (int channel = std::max(first, 0); channel <= last && channel < Channels(); ++channel)
        channels[static_cast<std::size_t>(channel)].group = tag;
}

int ClipMixer::GroupAvailable(int tag) const {
    for (int channel = 0; channel < Channels(); ++channel) {
        const Channel& c = channels[static_cast<std::size_t>(channel)];
        if (c.group == tag && !c.Playing())
            return channel;
    }
    return NoChannel;
}

int ClipMixer::GroupOldest(int tag) const {
    int oldest = NoChannel;
    for (int channel = 0; channel < Channels(); ++channel) {
        const Channel& c = channels[static_cast<std::size_t>(channel)];
        if (c.group == tag && c.Playing() &&
            (oldest == NoChannel || c.started < channels[static_cast<std::size_t>(oldest)].started))
            oldest = channel;
    }
    return oldest;
}

bool ClipMixer::Play(int channel, const std::int16_t* samples, std::size_t frames) {
    return Play(channel, samples, frames, nullptr);
}

bool ClipMixer::Play(int channel, const std::int16_t* samples, std::size_t frames,
                     const std::atomic<std::size_t>* ready) {
    if (!Exists(channel) || samples == nullptr || frames == 0)
        return false;
    Channel& c = channels[static_cast<std::size_t>(channel)];
    c.samples = samples;
    c.frames = frames;
    c.position = 0;
    c.ready = ready;
    // The counter grows with every start, so no two playing channels tie in GroupOldest; of starts
    // 5, 3 and 9, the channel with 3 is the oldest.
    c.started = ++starts;
    // Reset here rather than in the next Mix, so a clip that has just started does not look like
    // continued silence to whoever reads QuietFrames.
    quietFrames = 0;
    return true;
}

void ClipMixer::Halt(int channel) {
    for (int each = 0; each < Channels(); ++each) {
        // AllChannels and NoChannel are both -1, so handing on a NoChannel from a group query
        // stops every channel.
        if (channel == AllChannels || channel == each) {
            Channel& c = channels[static_cast<std::size_t>(each)];
            c.samples = nullptr;
            c.frames = 0;
            c.position = 0;
            c.ready = nullptr;
        }
    }
}

void ClipMixer::Shorten(const std::int16_t* samples, std::size_t frames) {
    for (Channel& c : channels) {
        if (c.samples != samples)
            continue;
        c.frames = std::min(c.frames, frames);
        // A channel already past the new end stops at once: at position 500 with the clip cut to
        // 400, nothing is left to play.
        if (c.position >= c.frames)
            c.samples = nullptr;
    }
}

bool ClipMixer::Playing(int channel) const {
    return Exists(channel) && channels[static_cast<std::size_t>(channel)].Playing();
}

bool ClipMixer::Plays(const std::int16_t* samples) const {
    return std::any_of(channels.begin(), channels.end(),
                       [samples](const Channel& c) { return c.Playing() && c.samples == samples; });
}

void ClipMixer::Mix(std::int16_t* out, std::size_t frames) {
    while (frames > 0) {
        const std::size_t block = std::min(frames, sums.size());
        std::fill_n(sums.begin(), block, 0);
        // Samples of this block that some channel played: they end where the
        // longest-lasting clip of the block ends.
        std::size_t sounding = 0;
        for (Channel& c : channels) {
            if (!c.Playing())
                continue;
            // Playing() has made sure that position is below frames, so this unsigned subtraction
            // cannot wrap.
            const std::size_t count = std::min(block, c.frames - c.position);
            sounding = std::max(sounding, count);
            // Samples not decoded yet sound as silence, in their time, so
            // the clip still ends when it is due.
            const std::size_t ready =
                c.ready == nullptr ? c.frames : c.ready->load(std::memory_order_acquire);
            // The comparison keeps the subtraction from wrapping when decoding is behind the
            // position. With position 1000, 1100 samples ready and a count of 256, 100 samples are
            // added and 156 count as starved.
            const std::size_t written = ready > c.position ? std::min(count, ready - c.position) : 0;
            starvedFrames += count - written;
            const std::int16_t* from = c.samples + c.position;
            for (std::size_t i = 0; i < written; ++i)
                sums[i] += from[i];
            // Moves on by count, not by written, so late samples are skipped rather than played
            // late.
            c.position += count;
            // Ended: the channel lets go of the clip.
            if (c.position >= c.frames)
                c.samples = nullptr;
        }
        // If the longest clip fills 100 of 256 samples, 156 are quiet; a silent block of 256 after
        // it makes that 412.
        quietFrames = sounding > 0 ? block - sounding : quietFrames + block;
        for (std::size_t i = 0; i < block; ++i)
            out[i] = SoftClip(sums[i]);
        out += block;
        frames -= block;
    }
}

std::int16_t ClipMixer::SoftClip(std::int32_t sum) {
    const std::int32_t magnitude = sum < 0 ? -sum : sum;
    if (magnitude <= SoftClipKnee)
        return static_cast<std::int16_t>(sum);
    // Above the knee: a tanh curve that leaves it with slope 1 and nears,
    // but never reaches past, full scale however loud the sum.
    constexpr double room = std::numeric_limits<std::int16_t>::max() - SoftClipKnee;
    // A sum of 40000 lies 10509 above the knee with 3276 of room, so it goes out as 32756, and
    // -40000 as -32756.
    const double bent = SoftClipKnee + room * std::tanh((magnitude - SoftClipKnee) / room);
    const auto level = static_cast<std::int32_t>(std::lround(bent));
    return static_cast<std::int16_t>(sum < 0 ? -level : level);
}

} // namespace ws
