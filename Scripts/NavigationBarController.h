#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ws {
class Object;
}

// The navigation bar along the top of a screen: its home button returns to
// the home screen from anywhere.
class NavigationBarController final : public ws::Component {
public:
    NavigationBarController() = default;

    // The bar's home button, whose press is bound to GoToHomeScreen.
    ws::Ref<ws::Object> homeButton;

    void GoToHomeScreen();
};
