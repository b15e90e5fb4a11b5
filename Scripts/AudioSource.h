#pragma once

#include "platform/core/Component.h"

namespace ws {
class AudioOutput;
}

// The audio output of an audio-player object: the engine's sound backend as
// a component, so that a screen design can attach it to an object and the
// audio player can take it from there. The backend is the app's and outlives
// every screen; the app installs it once at start.
class AudioSource final : public ws::Component {
public:
    AudioSource() = default;
    explicit AudioSource(ws::AudioOutput* backend) : output(backend) {}
    AudioSource(const AudioSource&) = default;
    WS_COMPONENT_COPYABLE(AudioSource)

    // The backend this source plays through; when unset, the app's backend.
    ws::AudioOutput* GetOutput() const { return output ? output : appBackend; }

    // The backend of the running app (not owned). Null: nothing plays.
    static void SetAppBackend(ws::AudioOutput* backend) { appBackend = backend; }
    static ws::AudioOutput* GetAppBackend() { return appBackend; }

private:
    ws::AudioOutput* output = nullptr;
    static inline ws::AudioOutput* appBackend = nullptr;
};
