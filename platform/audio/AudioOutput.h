#pragma once

#include <string>
#include <string_view>

namespace ws {

// The one audio output of the app. Clips are addressed by resource name
// ("Audio/General/QV_Home_Help_10"); a name that names no clip plays nothing.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Makes the clip the current one and plays it from its start; the clip
    // that was current stops.
    virtual void Play(std::string_view resourceName) = 0;

    // Plays the clip once, mixed over whatever plays; the current clip is
    // neither changed nor stopped.
    virtual void PlayOneShot(std::string_view resourceName) = 0;

    // Length of the named clip in seconds, or a negative value when there is
    // no such clip.
    virtual double ClipLength(std::string_view resourceName) const = 0;

    // Stops everything (leaving the app, tests).
    virtual void StopAll() = 0;

    // Does a slice of the work an output leaves for later (the rest of a
    // clip that already plays); true while some remains. The window's loop
    // calls it on every pass, and passes often while it says true.
    virtual bool Pump() { return false; }

    // Share of the clips loaded so far, from 0 to 1, for a loading screen.
    // Backends that load on demand are always ready.
    virtual double LoadProgress() const { return 1.0; }
};

} // namespace ws
