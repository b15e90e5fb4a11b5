/*
 * Plays clips through one shared audio source and reports clip lengths and the time left. Awake
 * registers the source, and the other calls reach it through CurrentOutput, which gives null while
 * there is none. PlayAudio notes when its clip will end, and SecondsUntilQuiet reads that back;
 * one-shots do not count towards it.
 */
#include "Scripts/AudioScript.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipLengthOr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace {

ws::AudioOutput* CurrentOutput() {
    AudioSource* source = AudioScript::audioSource.Get();
    return source ? source->GetOutput() : nullptr;
}

} // namespace

// The latest object with a source takes over; one without leaves the earlier source in place.
void AudioScript::Awake() {
    if (AudioSource* source = GetObject()->GetComponent<AudioSource>())
        audioSource = source;
    else
        ws::Log::Error("audio player \"" + GetObject()->GetName() + "\" has no audio output; it is not used");
}

void AudioScript::PlayAudio(std::string_view audioFile) {
    ws::AudioOutput* output = CurrentOutput();
    if (!output)
        return;
    output->Play(audioFile);
    const double length = output->ClipLength(audioFile);
    // At 12.0 a clip of 2.5 seconds ends at 14.5; a length of zero or less ends it at once.
    if (const ws::Engine* engine = ws::Engine::CurrentOrNull())
        currentClipEnd = engine->GetClock().Now() + (length > 0 ? length : 0);
}

double AudioScript::SecondsUntilQuiet() {
    const ws::Engine* engine = ws::Engine::CurrentOrNull();
    if (!engine)
        return 0;
    // An end of 900 left from an earlier clock, read at 5, leaves 895 and so counts as quiet.
    const double left = currentClipEnd - engine->GetClock().Now();
    // A clip from another run (an earlier engine's clock) is long over.
    return left > 0 && left < 600 ? left : 0;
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
