#pragma once

#include "platform/audio/AudioOutput.h"

#include <functional>
#include <memory>

namespace ws {

// An output made only when it is first needed, or when Open is called: the
// window opens its sound device and reads its clip list after the first
// frame is shown rather than before, and a call that comes earlier makes
// the output at once, so nothing asked of it is lost or late.
class DeferredAudioOutput final : public AudioOutput {
public:
    using Maker = std::function<std::unique_ptr<AudioOutput>()>;

    explicit DeferredAudioOutput(Maker maker) : make(std::move(maker)) {}

    // Makes the output now, if it was not made yet.
    void Open() const;
    bool IsOpen() const { return output != nullptr; }

    void Play(std::string_view resourceName) override { Output().Play(resourceName); }
    void PlayOneShot(std::string_view resourceName) override { Output().PlayOneShot(resourceName); }
    double ClipLength(std::string_view resourceName) const override {
        return Output().ClipLength(resourceName);
    }
    void StopAll() override;
    // Nothing is left to do before the output is made.
    bool Pump() override { return output != nullptr && output->Pump(); }
    double LoadProgress() const override { return output ? output->LoadProgress() : 0.0; }

private:
    AudioOutput& Output() const;

    Maker make;
    mutable std::unique_ptr<AudioOutput> output;
};

} // namespace ws
