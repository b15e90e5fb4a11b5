/*
 * While enabled, listens for focus landings on the current event system and plays the clip of the
 * object's spoken name.
 */
#include "Scripts/FocusSpeech.h"

#include "Scripts/AudioScript.h"
#include "Scripts/SpokenName.h"

#include "platform/ui/EventSystem.h"

void FocusSpeech::OnEnable() {
    events = ws::EventSystem::Current();
    if (events)
        landingObserver = events->Focus().AddLandingObserver(&FocusSpeech::SayNameOf);
}

void FocusSpeech::OnDisable() {
    // The event system may have gone first (the app shutting down).
    if (events && events == ws::EventSystem::Current())
        events->Focus().RemoveLandingObserver(landingObserver);
    events = nullptr;
}

void FocusSpeech::SayNameOf(ws::Object& focused) {
    const std::optional<SpokenName> name = SpokenNameFor(focused);
    // An object with no name or no clip starts nothing, so no empty path reaches the player.
    if (name && !name->clip.empty())
        AudioScript::PlayAudio(name->clip);
}
