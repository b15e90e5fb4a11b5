#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipStore.h"

namespace ws {

// Plays clips by resource name through the page's WebAudio context
// (Module.wsAudio): the clip store resolves a name to its file in the site
// through the manifest, the page fetches and decodes the file once (Ogg Opus,
// or the AAC copy where the browser cannot decode Opus) and keeps it.
class WebAudioOutput final : public AudioOutput {
public:
    explicit WebAudioOutput(ClipStore clips);

    void Play(std::string_view resourceName) override;
    void PlayOneShot(std::string_view resourceName) override;
    double ClipLength(std::string_view resourceName) const override;
    void StopAll() override;
    double LoadProgress() const override;

private:
    void Start(std::string_view resourceName, bool oneShot);

    ClipStore clips;
};

} // namespace ws
