/*
 * Sends the running engine to the home screen on request.
 */
#include "Scripts/NavigationBarController.h"

#include "Scripts/LevelScreens.h"

#include "platform/core/Engine.h"

void NavigationBarController::GoToHomeScreen() {
    ws::Engine::Current().LoadScreen(LevelScreens::Home);
}
