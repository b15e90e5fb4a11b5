/*
 * Turns a shared library's name into a table of function pointers, so the mixer is called through
 * the table and not linked at build time. Load opens the library, has Find fill one field per
 * symbol, and puts the table in a process-wide map only once every symbol is found. Failures come
 * back as null plus a text that names the library.
 */
#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

#include <map>
#include <memory>

namespace ws {

#if defined(_WIN32)
const char* const MixerLibrary::DefaultName = "SDL2_mixer.dll";
#elif defined(__APPLE__)
const char* const MixerLibrary::DefaultName = "libSDL2_mixer-2.0.0.dylib";
#else
const char* const MixerLibrary::DefaultName = "libSDL2_mixer-2.0.so.0";
#endif

namespace {

// Function is deduced from the field passed in, so the cast takes its signature from the SDL_mixer
// header; nothing checks it at run time.
template <typename Function>
bool Find(void* library, const char* symbol, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, symbol));
    // Only the first missing symbol is reported: with Mix_Quit and Mix_Playing both absent, the
    // text names Mix_Quit.
    if (!function && error.empty())
        error = std::string("its entry point ") + symbol + " is missing";
    return function != nullptr;
}

} // namespace

const MixerLibrary* MixerLibrary::Load(const char* name, std::string& error) {
    // By name: the first output loads it, later ones find it here.
    static std::map<std::string, std::unique_ptr<MixerLibrary>> loaded;
    // A hit leaves `error` as the caller passed it, so success shows in the pointer and not in the
    // text.
    if (const auto known = loaded.find(name); known != loaded.end())
        return known->second.get();
    void* library = SDL_LoadObject(name);
    if (!library) {
        error = std::string(name) + " cannot be loaded (" + SDL_GetError() + ")";
        return nullptr;
    }
    auto mixer = std::make_unique<MixerLibrary>();
    // Find writes only into an empty text, so a leftover message would hide the missing symbol's
    // name.
    error.clear();
    bool found = Find(library, "Mix_Init", mixer->Init, error);
    // Find stands left of && so that it runs even after an earlier miss.
    found = Find(library, "Mix_Quit", mixer->Quit, error) && found;
    found = Find(library, "Mix_OpenAudioDevice", mixer->OpenAudioDevice, error) && found;
    found = Find(library, "Mix_CloseAudio", mixer->CloseAudio, error) && found;
    found = Find(library, "Mix_QuerySpec", mixer->QuerySpec, error) && found;
    found = Find(library, "Mix_AllocateChannels", mixer->AllocateChannels, error) && found;
    found = Find(library, "Mix_ReserveChannels", mixer->ReserveChannels, error) && found;
    found = Find(library, "Mix_GroupChannels", mixer->GroupChannels, error) && found;
    found = Find(library, "Mix_GroupAvailable", mixer->GroupAvailable, error) && found;
    found = Find(library, "Mix_GroupOldest", mixer->GroupOldest, error) && found;
    found = Find(library, "Mix_LoadWAV_RW", mixer->LoadWAV_RW, error) && found;
    found = Find(library, "Mix_FreeChunk", mixer->FreeChunk, error) && found;
    found = Find(library, "Mix_PlayChannelTimed", mixer->PlayChannelTimed, error) && found;
    found = Find(library, "Mix_HaltChannel", mixer->HaltChannel, error) && found;
    found = Find(library, "Mix_Playing", mixer->Playing, error) && found;
    found = Find(library, "Mix_GetChunk", mixer->GetChunk, error) && found;
    if (!found) {
        error = std::string(name) + " cannot be used: " + error;
        // The table was not stored and dies on return, so no pointer into the unloaded library
        // stays behind.
        SDL_UnloadObject(library);
        return nullptr;
    }
    // Kept loaded for the rest of the process: a mixer's audio thread may
    // still be winding down after the last output closes.
    return loaded.emplace(name, std::move(mixer)).first->second.get();
}

} // namespace ws
