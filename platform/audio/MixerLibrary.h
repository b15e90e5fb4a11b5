#pragma once

#include <SDL_mixer.h>

#include <string>

namespace ws {

// SDL2_mixer's entry points, loaded from the shared library when the first
// sound output opens rather than when the program starts: the mixer brings
// more than a dozen libraries of its own (MIDI, tracker and MP3 decoders),
// whose loading would come before the window's first frame, and whose
// memory a run that never opens its sound device does not need.
struct MixerLibrary {
    // The library's name as the dynamic loader looks it up.
    static const char* const DefaultName;

    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_GroupChannels) GroupChannels = nullptr;
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;

    // The library `name`, loaded once for the process and kept (the entry
    // points stay valid); null with the reason in `error` when it or one of
    // its entry points is missing. A failed name is tried again next time.
    static const MixerLibrary* Load(const char* name, std::string& error);
};

} // namespace ws
