#include "platform/web/WebAudioOutput.h"

#include "platform/web/PageBridge.h"

#include <string>
#include <utility>

namespace ws {

WebAudioOutput::WebAudioOutput(ClipStore store) : clips(std::move(store)) {
}

void WebAudioOutput::Play(std::string_view resourceName) {
    Start(resourceName, false);
}

void WebAudioOutput::PlayOneShot(std::string_view resourceName) {
    Start(resourceName, true);
}

void WebAudioOutput::Start(std::string_view resourceName, bool oneShot) {
    const Clip* clip = clips.Resolve(resourceName);
    if (!clip)
        return;
    // The store's files are relative to the site's root, which is the asset
    // folder; the page stops the current clip unless this is a one-shot.
    page::PlayClip(clip->file.generic_string().c_str(), oneShot);
    page::Trace(("play " + std::string(resourceName)).c_str());
}

double WebAudioOutput::ClipLength(std::string_view resourceName) const {
    return clips.Length(resourceName);
}

void WebAudioOutput::StopAll() {
    page::StopAllClips();
}

double WebAudioOutput::LoadProgress() const {
    return page::ClipLoadProgress();
}

} // namespace ws
