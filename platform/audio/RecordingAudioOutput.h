#pragma once

#include "platform/audio/AudioEventKind.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipStore.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

struct RecordedAudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string name;
    bool clipExists = false;
};

// An audio output that plays nothing and records what it was asked to play,
// in order: the backend of headless runs and tests. Every request reaches the
// listener, also one for a name that has no clip, because a trace records
// what the app asked for; the recorded event says whether the clip exists.
class RecordingAudioOutput final : public AudioOutput {
public:
    using Listener = std::function<void(AudioEventKind, std::string_view name)>;

    RecordingAudioOutput() = default;
    explicit RecordingAudioOutput(ClipStore clipStore);

    void SetListener(Listener newListener) { listener = std::move(newListener); }

    void Play(std::string_view resourceName) override;
    void PlayOneShot(std::string_view resourceName) override;
    double ClipLength(std::string_view resourceName) const override;
    void StopAll() override;

    bool HasClip(std::string_view resourceName) const { return store.Find(resourceName) != nullptr; }
    // The clip the last Play asked for, empty after StopAll.
    const std::string& CurrentClip() const { return current; }
    const std::vector<RecordedAudioEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }
    const ClipStore& Store() const { return store; }

private:
    void Record(AudioEventKind kind, std::string_view resourceName);

    ClipStore store;
    Listener listener;
    std::vector<RecordedAudioEvent> events;
    std::string current;
};

} // namespace ws
