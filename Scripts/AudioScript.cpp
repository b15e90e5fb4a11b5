#include "Scripts/AudioScript.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipLengthOr.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace {

ws::AudioOutput* CurrentOutput() {
    AudioSource* source = AudioScript::audioSource.Get();
    return source ? source->GetOutput() : nullptr;
}

} // namespace

void AudioScript::Awake() {
    if (AudioSource* source = GetObject()->GetComponent<AudioSource>())
        audioSource = source;
    else
        ws::Log::Error("audio player \"" + GetObject()->GetName() + "\" has no audio output; it is not used");
}

void AudioScript::PlayAudio(std::string_view audioFile) {
    if (ws::AudioOutput* output = CurrentOutput())
        output->Play(audioFile);
}

void AudioScript::PlayOneShot(std::string_view audioFile) {
    if (ws::AudioOutput* output = CurrentOutput())
        output->PlayOneShot(audioFile);
}

double AudioScript::ClipLength(std::string_view audioFile) {
    const ws::AudioOutput* output = CurrentOutput();
    return output ? output->ClipLength(audioFile) : -1.0;
}

double AudioScript::ClipLengthOr(std::string_view audioFile, double fallbackSeconds) {
    const ws::AudioOutput* output = CurrentOutput();
    return output ? ws::ClipLengthOr(*output, audioFile, fallbackSeconds) : fallbackSeconds;
}
