/*
 * Turns clip names into decoded chunks and plays them on mixer channels. Play, PlayOneShot and
 * Preload all go through GetChunk, which resolves the name in the clip store, decodes the file on
 * a cache miss and makes room through EvictFor. Eviction asks the channels what is sounding, so
 * the cache depends on playback state. The constructor sets open only after its set-up steps have
 * passed, and mixer calls rely on that flag, since mix can be non-null with no device open.
 */
#include "platform/audio/SdlMixerAudioOutput.h"

#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace ws {
namespace {

constexpr int CurrentChannel = 0;
constexpr int OneShotGroup = 1;
// Speech clips are 22.05 kHz mono; the mixer works at that rate and SDL
// converts for the device, which keeps the decoded cache small.
constexpr int MixFrequency = 22050;
constexpr int MixChannels = 1;
constexpr int MixChunkSize = 1024;

int openOutputs = 0;

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

// At least one one-shot channel is made whatever is asked: 8 gives 9 channels in all, 0 or a
// negative number gives 2.
SdlMixerAudioOutput::SdlMixerAudioOutput(ClipStore clipStore, int oneShotChannels, std::size_t cacheBytes,
                                         const char* mixerLibrary)
    : store(std::move(clipStore)), cacheLimit(cacheBytes),
      channels(1 + (oneShotChannels > 0 ? oneShotChannels : 1)) {
    if (openOutputs > 0) {
        Log::Error("audio: only one SDL mixer output can be open; this one stays silent");
        return;
    }
    std::string missing;
    mix = MixerLibrary::Load(mixerLibrary ? mixerLibrary : MixerLibrary::DefaultName, missing);
    if (!mix) {
        Log::Error("audio: " + missing + "; the app runs silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); the app runs silent");
        return;
    }
    if ((mix->Init(MIX_INIT_OPUS) & MIX_INIT_OPUS) == 0)
        Log::Error(std::string("audio: the mixer cannot decode Opus (") + SDL_GetError() +
                   "); clips will not play");
    if (mix->OpenAudioDevice(MixFrequency, AUDIO_S16SYS, MixChannels, MixChunkSize, nullptr, 0) != 0) {
        Log::Error(std::string("audio: cannot open the sound device (") + SDL_GetError() +
                   "); the app runs silent");
        // Undoes the earlier steps in reverse order here, because the destructor does nothing for
        // an output that never opened.
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    int deviceChannels = 0;
    // Reads back the format really in use, which DecodedSeconds needs: 16-bit mono gives 16 / 8 *
    // 1 = 2 bytes per frame.
    mix->QuerySpec(&frequency, &format, &deviceChannels);
    bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * deviceChannels;
    mix->AllocateChannels(channels);
    mix->ReserveChannels(1);
    // The range is inclusive: with 9 channels the group spans 1 to 8, leaving channel 0 to Play.
    mix->GroupChannels(1, channels - 1, OneShotGroup);
    open = true;
    ++openOutputs;
}

SdlMixerAudioOutput::~SdlMixerAudioOutput() {
    if (!open)
        return;
    mix->HaltChannel(-1);
    for (auto& [name, cached] : cache)
        mix->FreeChunk(cached.chunk);
    cache.clear();
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    --openOutputs;
}

void SdlMixerAudioOutput::Play(std::string_view resourceName) {
    // The chunk is fetched before the channel is halted, so a clip that cannot be loaded leaves
    // the current one playing.
    Mix_Chunk* chunk = GetChunk(resourceName);
    if (chunk == nullptr)
        return;
    mix->HaltChannel(CurrentChannel);
    if (mix->PlayChannelTimed(CurrentChannel, chunk, 0, -1) < 0)
        Log::Once(LogLevel::Warning, "mixer-play",
                  std::string("audio: cannot play a clip (") + SDL_GetError() + ")");
}

void SdlMixerAudioOutput::PlayOneShot(std::string_view resourceName) {
    Mix_Chunk* chunk = GetChunk(resourceName);
    if (chunk == nullptr)
        return;
    int channel = mix->GroupAvailable(OneShotGroup);
    if (channel < 0) {
        channel = mix->GroupOldest(OneShotGroup);
        if (channel >= 0)
            mix->HaltChannel(channel);
    }
    if (channel < 0 || mix->PlayChannelTimed(channel, chunk, 0, -1) < 0)
        Log::Once(LogLevel::Warning, "mixer-oneshot", "audio: no channel free for a one-shot clip");
}

double SdlMixerAudioOutput::ClipLength(std::string_view resourceName) const {
    return store.Length(resourceName);
}

void SdlMixerAudioOutput::StopAll() {
    if (open)
        mix->HaltChannel(-1);
}

double SdlMixerAudioOutput::Preload(std::string_view resourceName) {
    const Mix_Chunk* chunk = GetChunk(resourceName);
    return chunk == nullptr ? -1.0 : DecodedSeconds(chunk);
}

bool SdlMixerAudioOutput::IsCurrentPlaying() const {
    return open && mix->Playing(CurrentChannel) != 0;
}

int SdlMixerAudioOutput::PlayingOneShots() const {
    if (!open)
        return 0;
    int playing = 0;
    for (int channel = 1; channel < channels; ++channel)
        playing += mix->Playing(channel) != 0 ? 1 : 0;
    return playing;
}

// The cache owns the returned chunk and a later miss may evict it, so callers use it at once and
// do not keep it.
Mix_Chunk* SdlMixerAudioOutput::GetChunk(std::string_view resourceName) {
    const Clip* clip = store.Resolve(resourceName);
    if (clip == nullptr || !open)
        return nullptr;
    if (auto found = cache.find(resourceName); found != cache.end()) {
        found->second.lastUse = ++useCounter;
        return found->second.chunk;
    }
    // The final 1 makes the mixer close the file itself. A failure is not cached, so the next
    // request tries the file again.
    Mix_Chunk* chunk = mix->LoadWAV_RW(SDL_RWFromFile(clip->file.string().c_str(), "rb"), 1);
    if (chunk == nullptr) {
        Log::Once(LogLevel::Warning, "clip-undecodable:" + std::string(resourceName),
                  "cannot decode clip " + std::string(resourceName) + " (" + clip->file.string() + ": " +
                      SDL_GetError() + "): nothing plays");
        return nullptr;
    }
    const double decoded = DecodedSeconds(chunk);
    // With a manifest length of 1.20 s, a decoded 1.26 s is logged and 1.24 s is not; the clip is
    // cached and returned either way.
    if (std::fabs(decoded - clip->seconds) > LengthTolerance)
        Log::Once(LogLevel::Warning, "clip-length:" + std::string(resourceName),
                  "clip " + std::string(resourceName) + " lasts " + SecondsText(decoded) +
                      " s, the manifest says " + SecondsText(clip->seconds) + " s");
    // Room is made before the new chunk enters the cache, so it cannot be picked for eviction
    // itself.
    EvictFor(chunk->alen);
    cache.emplace(std::string(resourceName), CachedChunk{chunk, chunk->alen, ++useCounter});
    cachedBytes += chunk->alen;
    return chunk;
}

bool SdlMixerAudioOutput::IsChunkPlaying(const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < channels; ++channel) {
        if (mix->Playing(channel) != 0 && mix->GetChunk(channel) == chunk)
            return true;
    }
    return false;
}

// With a limit of 100, 90 cached and 30 coming, idle clips go until at most 70 remain. A clip
// larger than the whole limit drives out every idle clip and is still stored by GetChunk.
void SdlMixerAudioOutput::EvictFor(std::size_t bytes) {
    while (cachedBytes + bytes > cacheLimit && !cache.empty()) {
        auto oldest = cache.end();
        for (auto entry = cache.begin(); entry != cache.end(); ++entry) {
            // Freeing a chunk halts the channels playing it, so sounding clips are passed over.
            if (IsChunkPlaying(entry->second.chunk))
                continue;
            if (oldest == cache.end() || entry->second.lastUse < oldest->second.lastUse)
                oldest = entry;
        }
        // Everything cached is playing: go over budget rather than cut a clip off.
        if (oldest == cache.end())
            return;
        cachedBytes -= oldest->second.bytes;
        mix->FreeChunk(oldest->second.chunk);
        cache.erase(oldest);
    }
}

// At 2 bytes per frame and 22050 frames per second, 88200 bytes last 2.0 s. An unknown format
// gives 0 instead of a division by zero.
double SdlMixerAudioOutput::DecodedSeconds(const Mix_Chunk* chunk) const {
    if (frequency <= 0 || bytesPerFrame <= 0)
        return 0.0;
    return static_cast<double>(chunk->alen) / static_cast<double>(bytesPerFrame) /
           static_cast<double>(frequency);
}

} // namespace ws
