#include "platform/audio/DeferredAudioOutput.h"

namespace ws {
namespace {

// What a maker that gives nothing leaves: no clips, no sound.
class SilentOutput final : public AudioOutput {
public:
    void Play(std::string_view) override {}
    void PlayOneShot(std::string_view) override {}
    double ClipLength(std::string_view) const override { return -1; }
    void StopAll() override {}
};

} // namespace

void DeferredAudioOutput::Open() const {
    if (output)
        return;
    if (make)
        output = make();
    if (!output)
        output = std::make_unique<SilentOutput>();
}

AudioOutput& DeferredAudioOutput::Output() const {
    Open();
    return *output;
}

void DeferredAudioOutput::StopAll() {
    // Nothing plays before the output is made.
    if (output)
        output->StopAll();
}

} // namespace ws
