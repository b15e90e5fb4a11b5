#include "Scripts/NavigationBarController.h"

#include "platform/core/Engine.h"

void NavigationBarController::GoToHomeScreen() {
    ws::Engine::Current().LoadScreen(0);
}
