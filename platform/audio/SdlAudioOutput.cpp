#include "platform/audio/SdlAudioOutput.h"

#include "platform/audio/OpusClipDecoder.h"
#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace ws {
namespace {

constexpr int CurrentChannel = 0;
constexpr int OneShotGroup = 1;
// About 21 ms a device buffer at the Opus rate.
constexpr Uint16 DeviceBufferFrames = 1024;
constexpr std::size_t SleepAfterFrames =
    static_cast<std::size_t>(SdlAudioOutput::SleepAfterSeconds * OpusDecodeRate);

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

double DecodedSeconds(const std::vector<std::int16_t>& samples) {
    return static_cast<double>(samples.size()) / OpusDecodeRate;
}

// The mixer's state is shared with the device's callback thread: every
// change and question from the app holds the device's lock.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID locked) : device(locked) { SDL_LockAudioDevice(device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device;
};

} // namespace

SdlAudioOutput::SdlAudioOutput(ClipStore clipStore, int oneShotChannels, std::size_t cacheBytes)
    : store(std::move(clipStore)), mixer(1 + (oneShotChannels > 0 ? oneShotChannels : 1)),
      cacheLimit(cacheBytes) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); the app runs silent");
        return;
    }
    mixer.GroupChannels(1, mixer.Channels() - 1, OneShotGroup);
    SDL_AudioSpec wanted{};
    wanted.freq = OpusDecodeRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = DeviceBufferFrames;
    wanted.callback = &SdlAudioOutput::MixInto;
    wanted.userdata = this;
    // No changes allowed: SDL converts for a device that wants another
    // format, so the mixer always writes mono 16-bit at the Opus rate.
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        Log::Error(std::string("audio: cannot open the sound device (") + SDL_GetError() +
                   "); the app runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // A device opens paused: it stays asleep until there is something to play.
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device == 0)
        return;
    // Closing waits for a callback under way; none comes after it.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::MixInto(void* output, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<SdlAudioOutput*>(output);
    self.mixer.Mix(reinterpret_cast<std::int16_t*>(stream),
                   static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    // Long silent: the device sleeps rather than wake every buffer to mix
    // nothing. The device's lock is held here and is recursive, so pausing
    // from the callback is safe; the pause takes effect from the next buffer.
    if (!self.asleep && self.mixer.QuietFrames() >= SleepAfterFrames) {
        SDL_PauseAudioDevice(self.device, 1);
        self.asleep = true;
    }
}

void SdlAudioOutput::Wake() {
    if (!asleep)
        return;
    SDL_PauseAudioDevice(device, 0);
    asleep = false;
}

void SdlAudioOutput::Play(std::string_view resourceName) {
    const CachedClip* clip = GetClip(resourceName);
    if (clip == nullptr)
        return;
    const DeviceLock lock(device);
    if (mixer.Play(CurrentChannel, clip->samples.data(), clip->samples.size()))
        Wake();
}

void SdlAudioOutput::PlayOneShot(std::string_view resourceName) {
    const CachedClip* clip = GetClip(resourceName);
    if (clip == nullptr)
        return;
    const DeviceLock lock(device);
    int channel = mixer.GroupAvailable(OneShotGroup);
    if (channel == ClipMixer::NoChannel)
        channel = mixer.GroupOldest(OneShotGroup);
    if (channel == ClipMixer::NoChannel || !mixer.Play(channel, clip->samples.data(), clip->samples.size())) {
        Log::Once(LogLevel::Warning, "mixer-oneshot", "audio: no channel free for a one-shot clip");
        return;
    }
    Wake();
}

double SdlAudioOutput::ClipLength(std::string_view resourceName) const {
    return store.Length(resourceName);
}

void SdlAudioOutput::StopAll() {
    if (device == 0)
        return;
    const DeviceLock lock(device);
    mixer.Halt(ClipMixer::AllChannels);
}

double SdlAudioOutput::Preload(std::string_view resourceName) {
    const CachedClip* clip = GetClip(resourceName);
    return clip == nullptr ? -1.0 : DecodedSeconds(clip->samples);
}

bool SdlAudioOutput::IsCurrentPlaying() const {
    if (device == 0)
        return false;
    const DeviceLock lock(device);
    return mixer.Playing(CurrentChannel);
}

int SdlAudioOutput::PlayingOneShots() const {
    if (device == 0)
        return 0;
    const DeviceLock lock(device);
    int playing = 0;
    for (int channel = 1; channel < mixer.Channels(); ++channel)
        playing += mixer.Playing(channel) ? 1 : 0;
    return playing;
}

bool SdlAudioOutput::IsAsleep() const {
    if (device == 0)
        return true;
    const DeviceLock lock(device);
    return asleep;
}

const SdlAudioOutput::CachedClip* SdlAudioOutput::GetClip(std::string_view resourceName) {
    const Clip* clip = store.Resolve(resourceName);
    if (clip == nullptr || device == 0)
        return nullptr;
    if (auto found = cache.find(resourceName); found != cache.end()) {
        found->second.lastUse = ++useCounter;
        return &found->second;
    }
    std::string bytes;
    std::string why;
    std::vector<std::int16_t> samples;
    if (!ReadWholeFile(clip->file.string(), bytes, why) || !DecodeOpusClip(bytes, samples, why)) {
        Log::Once(LogLevel::Warning, "clip-undecodable:" + std::string(resourceName),
                  "cannot decode clip " + std::string(resourceName) + " (" + clip->file.string() + ": " +
                      why + "): nothing plays");
        return nullptr;
    }
    const double decoded = DecodedSeconds(samples);
    if (std::fabs(decoded - clip->seconds) > LengthTolerance)
        Log::Once(LogLevel::Warning, "clip-length:" + std::string(resourceName),
                  "clip " + std::string(resourceName) + " lasts " + SecondsText(decoded) +
                      " s, the manifest says " + SecondsText(clip->seconds) + " s");
    const std::size_t size = samples.size() * sizeof(std::int16_t);
    EvictFor(size);
    cachedBytes += size;
    return &cache.emplace(std::string(resourceName), CachedClip{std::move(samples), ++useCounter})
                .first->second;
}

void SdlAudioOutput::EvictFor(std::size_t bytes) {
    const DeviceLock lock(device);
    while (cachedBytes + bytes > cacheLimit && !cache.empty()) {
        auto oldest = cache.end();
        for (auto entry = cache.begin(); entry != cache.end(); ++entry) {
            if (mixer.Plays(entry->second.samples.data()))
                continue;
            if (oldest == cache.end() || entry->second.lastUse < oldest->second.lastUse)
                oldest = entry;
        }
        // Everything cached is playing: go over budget rather than cut a clip off.
        if (oldest == cache.end())
            return;
        cachedBytes -= oldest->second.Bytes();
        cache.erase(oldest);
    }
}

} // namespace ws
