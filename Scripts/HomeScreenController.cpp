/*
 * Handles the home screen's actions: opening a game screen by index, playing the help clip, and
 * showing or hiding the info popover.
 */
#include "Scripts/HomeScreenController.h"

#include "Scripts/AudioScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <string>

void HomeScreenController::LoadGame(int game) {
    ws::Engine& engine = ws::Engine::Current();
    // An unknown index is logged and the home screen stays, instead of a load being requested.
    if (!engine.GetScreens().Has(game)) {
        ws::Log::Error("home screen: no screen has index " + std::to_string(game));
        return;
    }
    engine.LoadScreen(game);
}

void HomeScreenController::DidTapHelpButton() {
    AudioScript::PlayAudio("Audio/General/QV_Home_Help_10");
}

void HomeScreenController::DidTapInfoButton() {
    // Without a popover to show, the tap does nothing.
    if (ws::Object* popover = infoPopover.Get())
        popover->SetActive(true);
}

void HomeScreenController::DidTapDismissInfoButton() {
    if (ws::Object* popover = infoPopover.Get())
        popover->SetActive(false);
}
