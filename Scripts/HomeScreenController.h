#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ws {
class Object;
}

// The home screen: picks an activity, speaks the help and shows or hides the
// information popover. Its operations are bound to the screen's buttons.
class HomeScreenController final : public ws::Component {
public:
    HomeScreenController() = default;

    ws::Ref<ws::Object> infoPopover;

    // Opens the screen whose index the button passes (a level-choice screen).
    void LoadGame(int game);
    void DidTapHelpButton();
    void DidTapInfoButton();
    void DidTapDismissInfoButton();
};
