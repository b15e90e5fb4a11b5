#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipMixer.h"
#include "platform/audio/ClipStore.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// The sound backend over an SDL audio device and the app's own mixer. Channel
// 0 holds the current clip (Play replaces it); the other channels play
// one-shots, the oldest one giving way when all are busy. Clips are decoded
// whole when first played, at the Opus rate the device is opened at, and
// cached up to a memory budget, least recently used first out. Lengths come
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

    explicit SdlAudioOutput(ClipStore clipStore, int oneShotChannels = DefaultOneShotChannels,
                            std::size_t cacheBytes = DefaultCacheBytes);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(std::string_view resourceName) override;
    void PlayOneShot(std::string_view resourceName) override;
    double ClipLength(std::string_view resourceName) const override;
    void StopAll() override;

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

private:
    struct CachedClip {
        std::vector<std::int16_t> samples;
        std::uint64_t lastUse = 0;
        std::size_t Bytes() const { return samples.size() * sizeof(std::int16_t); }
    };

    const CachedClip* GetClip(std::string_view resourceName);
    void EvictFor(std::size_t bytes);
    // Called with the device locked after a clip was started on it.
    void Wake();
    static void MixInto(void* output, std::uint8_t* stream, int bytes);

    ClipStore store;
    ClipMixer mixer;
    std::map<std::string, CachedClip, std::less<>> cache;
    std::size_t cachedBytes = 0;
    std::size_t cacheLimit = DefaultCacheBytes;
    std::uint64_t useCounter = 0;
    std::uint32_t device = 0;
    // Changed only with the device locked (the callback holds that lock).
    bool asleep = true;
};

} // namespace ws
