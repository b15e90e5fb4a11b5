#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipMixer.h"
#include "platform/audio/ClipStore.h"
#include "platform/audio/OpusClipDecoder.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// The sound backend over an SDL audio device and the app's own mixer. Channel
// 0 holds the current clip (Play replaces it); the other channels play
// one-shots, the oldest one giving way when all are busy. Clips are decoded
// at the Opus rate the device is opened at and cached up to a memory
// budget, least recently used first out. A clip's first play decodes only
// its first FirstPartFrames and starts it; Pump decodes the rest, a slice
// at a time, far faster than it plays, so no first play holds up a frame.
// A clip whose decode breaks off part way ends where its good sound ends. Lengths come
// from the manifest, so the game's timing does not depend on the sound
// device; each clip's decoded length is checked against it when the clip is
// first decoded.
//
// The device sleeps (paused: its callback no longer runs) from its opening
// until the first play, and again once it has mixed SleepAfterSeconds of
// silence; the next play wakes it before its first sample is due, so that
// sample is neither lost nor late.
//
// With no usable sound device the output stays silent after one log line
// and still answers clip lengths.
class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int DefaultOneShotChannels = 8;
    static constexpr std::size_t DefaultCacheBytes = std::size_t{8} << 20;
    // Decoded and manifest lengths may differ by this much before it is logged.
    static constexpr double LengthTolerance = 0.05;
    // Silence the device mixes before it goes to sleep.
    static constexpr double SleepAfterSeconds = 2.0;
    // Decoded at a clip's first play before it starts (a quarter second,
    // about 1 ms of work) and at most by one Pump (half a second, under 2 ms).
    static constexpr std::size_t FirstPartFrames = OpusDecodeRate / 4;
    static constexpr std::size_t SliceFrames = OpusDecodeRate / 2;

    explicit SdlAudioOutput(ClipStore clipStore, int oneShotChannels = DefaultOneShotChannels,
                            std::size_t cacheBytes = DefaultCacheBytes);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(std::string_view resourceName) override;
    void PlayOneShot(std::string_view resourceName) override;
    double ClipLength(std::string_view resourceName) const override;
    void StopAll() override;
    bool Pump() override;

    // False when the device could not be opened: everything is silent.
    bool IsOpen() const { return device != 0; }
    // Decodes the clip now (so that its first play does not wait) and
    // returns its decoded length in seconds, or a negative value.
    double Preload(std::string_view resourceName);
    bool IsCurrentPlaying() const;
    int PlayingOneShots() const;
    // True while the device sleeps (and when there is none).
    bool IsAsleep() const;
    std::size_t CachedBytes() const { return cachedBytes; }
    // Samples of the clip decoded so far (0 when it is not cached), and the
    // clip's samples as cached (null when it is not).
    std::size_t ReadyFrames(std::string_view resourceName) const;
    const std::vector<std::int16_t>* CachedSamples(std::string_view resourceName) const;
    // Samples the mix reached before they were decoded (see ClipMixer).
    std::size_t StarvedFrames() const;

private:
    struct CachedClip {
        // Sized for the whole clip from the start, so it never moves while
        // the mix reads it; the first `ready` samples are written.
        std::vector<std::int16_t> samples;
        std::atomic<std::size_t> ready{0};
        // The rest of the stream while the clip is not whole.
        std::unique_ptr<OpusClipStream> decoding;
        std::uint64_t lastUse = 0;
        std::size_t Bytes() const { return samples.size() * sizeof(std::int16_t); }
    };
    using Cache = std::map<std::string, CachedClip, std::less<>>;

    CachedClip* GetClip(std::string_view resourceName);
    // Decodes up to `budget` more samples of the clip; the count decoded.
    std::size_t Advance(const std::string& name, CachedClip& clip, std::size_t budget);
    void FinishDecoding(const std::string& name, CachedClip& clip, const std::string& brokeBecause);
    // Starts the clip on the channel, up to what is decoded of it.
    bool Start(int channel, const CachedClip& clip);
    void EvictFor(std::size_t bytes);
    // Called with the device locked after a clip was started on it.
    void Wake();
    static void MixInto(void* output, std::uint8_t* stream, int bytes);

    ClipStore store;
    ClipMixer mixer;
    Cache cache;
    std::size_t cachedBytes = 0;
    std::size_t cacheLimit = DefaultCacheBytes;
    std::uint64_t useCounter = 0;
    std::uint32_t device = 0;
    // Changed only with the device locked (the callback holds that lock).
    bool asleep = true;
};

} // namespace ws
