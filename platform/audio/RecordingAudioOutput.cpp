#include "platform/audio/RecordingAudioOutput.h"

#include <utility>

namespace ws {

RecordingAudioOutput::RecordingAudioOutput(ClipStore clipStore) : store(std::move(clipStore)) {
}

void RecordingAudioOutput::Play(std::string_view resourceName) {
    current = resourceName;
    Record(AudioEventKind::Play, resourceName);
}

void RecordingAudioOutput::PlayOneShot(std::string_view resourceName) {
    Record(AudioEventKind::OneShot, resourceName);
}

double RecordingAudioOutput::ClipLength(std::string_view resourceName) const {
    return store.Length(resourceName);
}

void RecordingAudioOutput::StopAll() {
    current.clear();
}

void RecordingAudioOutput::Record(AudioEventKind kind, std::string_view resourceName) {
    const bool exists = store.Resolve(resourceName) != nullptr;
    events.push_back(RecordedAudioEvent{kind, std::string(resourceName), exists});
    // The listener may be the trace writer; it runs last so that the event is
    // already recorded if it reads the output.
    if (listener)
        listener(kind, resourceName);
}

} // namespace ws
