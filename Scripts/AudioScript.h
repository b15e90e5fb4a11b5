#pragma once

#include "Scripts/AudioSource.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string_view>

// The audio player. Any screen plays a clip by its resource name through the
// two class-level operations; both go to the output of the newest
// audio-player object, the object that carries this component and an
// AudioSource. A name that matches no clip plays nothing.
class AudioScript final : public ws::Component {
public:
    AudioScript() = default;

    // The output of the most recently created audio-player object; null
    // before the first one, and once that object is gone.
    static inline ws::Ref<AudioSource> audioSource;

    // Makes the clip the current one and plays it from its start; the clip
    // that was current stops. For speech: a new instruction cuts the old one off.
    static void PlayAudio(std::string_view audioFile);
    // Plays the clip once over whatever plays, leaving the current clip alone.
    static void PlayOneShot(std::string_view audioFile);
    // The clip's length in seconds, or a negative value when there is no
    // such clip or no output.
    static double ClipLength(std::string_view audioFile);
    // The clip's length in seconds, or `fallbackSeconds` when it is missing
    // or has no positive length, so that nothing waiting for it stalls.
    static double ClipLengthOr(std::string_view audioFile, double fallbackSeconds);
    // Seconds of engine time until the current clip has been said; 0 once
    // it has. One-switch scanning waits for it.
    static double SecondsUntilQuiet();

protected:
    void Awake() override;

private:
    // Engine time at which the current clip ends.
    static inline double currentClipEnd = 0;
};
