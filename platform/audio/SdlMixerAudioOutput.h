#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipStore.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace ws {

struct MixerLibrary;

// The sound backend over SDL2_mixer. Channel 0 holds the current clip (Play
// replaces it); the other channels play one-shots, the oldest one giving way
// when all are busy. Decoded clips are cached up to a memory budget, least
// recently used first out. Lengths come from the manifest, so the game's
// timing does not depend on the sound device; each clip's decoded length is
// checked against it when the clip is first loaded.
//
// SDL2_mixer is loaded when the first output is made (see MixerLibrary).
// Without it, or with no usable sound device, the output stays silent after
// one log line and still answers clip lengths.
class SdlMixerAudioOutput final : public AudioOutput {
public:
    static constexpr int DefaultOneShotChannels = 8;
    static constexpr std::size_t DefaultCacheBytes = std::size_t{8} << 20;
    // Decoded and manifest lengths may differ by this much before it is logged.
    static constexpr double LengthTolerance = 0.05;

    // `mixerLibrary`: the name SDL2_mixer is loaded by (null: its usual one).
    explicit SdlMixerAudioOutput(ClipStore clipStore, int oneShotChannels = DefaultOneShotChannels,
                                 std::size_t cacheBytes = DefaultCacheBytes,
                                 const char* mixerLibrary = nullptr);
    ~SdlMixerAudioOutput() override;
    SdlMixerAudioOutput(const SdlMixerAudioOutput&) = delete;
    SdlMixerAudioOutput& operator=(const SdlMixerAudioOutput&) = delete;

    void Play(std::string_view resourceName) override;
    void PlayOneShot(std::string_view resourceName) override;
    double ClipLength(std::string_view resourceName) const override;
    void StopAll() override;

    // False when the device could not be opened: everything is silent.
    bool IsOpen() const { return open; }
    // Decodes the clip now (so that its first play does not wait) and
    // returns its decoded length in seconds, or a negative value.
    double Preload(std::string_view resourceName);
    bool IsCurrentPlaying() const;
    int PlayingOneShots() const;
    std::size_t CachedBytes() const { return cachedBytes; }

private:
    struct CachedChunk {
        Mix_Chunk* chunk = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    Mix_Chunk* GetChunk(std::string_view resourceName);
    bool IsChunkPlaying(const Mix_Chunk* chunk) const;
    void EvictFor(std::size_t bytes);
    double DecodedSeconds(const Mix_Chunk* chunk) const;

    ClipStore store;
    const MixerLibrary* mix = nullptr;
    std::map<std::string, CachedChunk, std::less<>> cache;
    std::size_t cachedBytes = 0;
    std::size_t cacheLimit = DefaultCacheBytes;
    std::uint64_t useCounter = 0;
    int channels = 1 + DefaultOneShotChannels;
    int frequency = 0;
    int bytesPerFrame = 0;
    bool open = false;
};

} // namespace ws
