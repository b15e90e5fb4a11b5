#pragma once

namespace ws {

// What the app asked an audio output to do with a clip.
enum class AudioEventKind { Play, OneShot };

inline const char* AudioEventKindName(AudioEventKind kind) {
    return kind == AudioEventKind::Play ? "play" : "oneshot";
}

} // namespace ws
