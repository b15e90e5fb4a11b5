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

double DecodedSeconds(std::size_t frames) {
    return static_cast<double>(frames) / OpusDecodeRate;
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
    if (Start(CurrentChannel, *clip))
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
    if (channel == ClipMixer::NoChannel || !Start(channel, *clip)) {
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

bool SdlAudioOutput::Start(int channel, const CachedClip& clip) {
    return mixer.Play(channel, clip.samples.data(), clip.samples.size(),
                      clip.decoding ? &clip.ready : nullptr);
}

double SdlAudioOutput::Preload(std::string_view resourceName) {
    CachedClip* clip = GetClip(resourceName);
    if (clip == nullptr)
        return -1.0;
    const auto entry = cache.find(resourceName);
    while (clip->decoding)
        Advance(entry->first, *clip, SliceFrames);
    return DecodedSeconds(clip->samples.size());
}

bool SdlAudioOutput::Pump() {
    std::size_t budget = SliceFrames;
    bool unfinished = false;
    for (auto& [name, clip] : cache) {
        if (!clip.decoding)
            continue;
        if (budget > 0)
            budget -= Advance(name, clip, budget);
        unfinished = unfinished || clip.decoding != nullptr;
    }
    return unfinished;
}

std::size_t SdlAudioOutput::Advance(const std::string& name, CachedClip& clip, std::size_t budget) {
    // Only this thread writes the count; the mix only reads it.
    std::size_t done = clip.ready.load(std::memory_order_relaxed);
    std::size_t spent = 0;
    std::string why;
    while (clip.decoding && spent < budget) {
        // The stream's stated length bounds the clip: a stream that holds
        // more than it says is cut there.
        const std::size_t room = std::min(budget - spent, clip.samples.size() - done);
        const long frames = room == 0 ? 0 : clip.decoding->Read(clip.samples.data() + done, room, why);
        if (frames <= 0) {
            FinishDecoding(name, clip, frames < 0 ? why : std::string());
            break;
        }
        done += static_cast<std::size_t>(frames);
        spent += static_cast<std::size_t>(frames);
        clip.ready.store(done, std::memory_order_release);
    }
    return spent;
}

void SdlAudioOutput::FinishDecoding(const std::string& name, CachedClip& clip,
                                    const std::string& brokeBecause) {
    clip.decoding.reset();
    const std::size_t done = clip.ready.load(std::memory_order_relaxed);
    if (done < clip.samples.size()) {
        // Ends early: whatever plays it ends with its good sound, and the
        // cache counts only that. Shrinking keeps the samples where they are.
        const DeviceLock lock(device);
        mixer.Shorten(clip.samples.data(), done);
        cachedBytes -= (clip.samples.size() - done) * sizeof(std::int16_t);
        clip.samples.resize(done);
    }
    if (!brokeBecause.empty() && done > 0)
        Log::Once(LogLevel::Warning, "clip-broken:" + name,
                  "clip " + name + " breaks off (" + brokeBecause + "): it ends after " +
                      SecondsText(DecodedSeconds(done)) + " s");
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

std::size_t SdlAudioOutput::ReadyFrames(std::string_view resourceName) const {
    const auto found = cache.find(resourceName);
    return found == cache.end() ? 0 : found->second.ready.load(std::memory_order_relaxed);
}

const std::vector<std::int16_t>* SdlAudioOutput::CachedSamples(std::string_view resourceName) const {
    const auto found = cache.find(resourceName);
    return found == cache.end() ? nullptr : &found->second.samples;
}

std::size_t SdlAudioOutput::StarvedFrames() const {
    if (device == 0)
        return 0;
    const DeviceLock lock(device);
    return mixer.StarvedFrames();
}

bool SdlAudioOutput::IsAsleep() const {
    if (device == 0)
        return true;
    const DeviceLock lock(device);
    return asleep;
}

SdlAudioOutput::CachedClip* SdlAudioOutput::GetClip(std::string_view resourceName) {
    const Clip* clip = store.Resolve(resourceName);
    if (clip == nullptr || device == 0)
        return nullptr;
    if (auto found = cache.find(resourceName); found != cache.end()) {
        found->second.lastUse = ++useCounter;
        return &found->second;
    }
    const std::string name(resourceName);
    const auto undecodable = [&](const std::string& why) {
        Log::Once(LogLevel::Warning, "clip-undecodable:" + name,
                  "cannot decode clip " + name + " (" + clip->file.string() + ": " + why +
                      "): nothing plays");
    };
    // The stream says its length before it is decoded: checked at once.
    const auto checkLength = [&](std::size_t frames) {
        if (const double seconds = DecodedSeconds(frames);
            std::fabs(seconds - clip->seconds) > LengthTolerance)
            Log::Once(LogLevel::Warning, "clip-length:" + name,
                      "clip " + name + " lasts " + SecondsText(seconds) + " s, the manifest says " +
                          SecondsText(clip->seconds) + " s");
    };
    std::string bytes;
    std::string why;
    auto stream = std::make_unique<OpusClipStream>();
    if (!ReadWholeFile(clip->file.string(), bytes, why) || !stream->Open(bytes, why)) {
        undecodable(why);
        return nullptr;
    }
    const std::int64_t length = stream->Length();
    std::vector<std::int16_t> whole;
    // A stream that does not say its length is decoded whole, here.
    if (length <= 0) {
        if (!DecodeOpusClip(bytes, whole, why)) {
            undecodable(why);
            return nullptr;
        }
        stream.reset();
    }
    const std::size_t frames = length > 0 ? static_cast<std::size_t>(length) : whole.size();
    EvictFor(frames * sizeof(std::int16_t));
    cachedBytes += frames * sizeof(std::int16_t);
    const auto entry = cache.try_emplace(name).first;
    CachedClip& cached = entry->second;
    cached.lastUse = ++useCounter;
    if (!stream) {
        cached.samples = std::move(whole);
        cached.ready.store(frames, std::memory_order_release);
        checkLength(frames);
        return &cached;
    }
    cached.samples.resize(frames);
    cached.decoding = std::move(stream);
    Advance(name, cached, FirstPartFrames);
    if (cached.samples.empty()) {
        cache.erase(entry);
        undecodable("it holds no sound");
        return nullptr;
    }
    checkLength(frames);
    return &cached;
}

void SdlAudioOutput::EvictFor(std::size_t bytes) {
    const DeviceLock lock(device);
    while (cachedBytes + bytes > cacheLimit && !cache.empty()) {
        auto oldest = cache.end();
        for (auto entry = cache.begin(); entry != cache.end(); ++entry) {
            // Neither a clip that plays nor one still being decoded (it was
            // just started, or soon will be).
            if (entry->second.decoding || mixer.Plays(entry->second.samples.data()))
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
